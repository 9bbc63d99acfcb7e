#include "figure_test_support.h"

#include "linework/figures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

/// A project with points on a grid, its feature list and a figure table in a temporary folder.
class Figures : public ::testing::Test {
 protected:
  void SetUp() override {
    noCode = fcf_insertFeat(features, nullptr, nullptr);
    fence = fcf_insertFeat(features, noCode, nullptr);
    features.SetCode(fence, "FENCE");
    fence->connect = u'y';
    for (int i = 1; i <= 12; ++i) points.Add(QString::number(i), 100.0 * i, 1000.0 + 10.0 * (i % 3));
    for (const char* name : {"A", "B", "C", "D", "E"}) points.Add(name, name[0] * 10.0, 5.0);
    dbf = dir.filePath("job.dbf");
    figures.Open(&points, dbf);
  }
  linear_info* Line(const QStringList& names, FEATURE_CONTROL* feature = nullptr) {
    linear_info* f = nullptr;
    for (const QString& name : names) f = figures.AddPoint(points.Get(name), LineworkCommand::Straight, feature, f);
    return f;
  }
  /// The figures as a second collection reads them back from the table.
  std::vector<std::string> ReadBack() {
    RecordingPrompt prompt2;
    CFigures other(features, prompt2);
    other.Open(&points, dbf);
    return DescribeAll(other);
  }

  QTemporaryDir dir;
  QString dbf;
  FeatureList features;
  FEATURE_CONTROL* noCode = nullptr;
  FEATURE_CONTROL* fence = nullptr;
  FakePoints points;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
};

TEST_F(Figures, CodedLineworkIsClosedWrittenAndReadBack) {
  linear_info* f = Line({"1", "2", "3", "4"}, fence);
  figures.CloseFigure(f);
  EXPECT_EQ(Describe(f), "1 2 3 4 1");
  EXPECT_EQ(f->closed, 1);
  EXPECT_EQ(f->finished, 1);
  EXPECT_EQ(CFigures::GetFigureLabel(f), "FENCE:1");
  EXPECT_EQ(figures.Table().RecCount(), 5);

  const auto back = ReadBack();
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back, DescribeAll(figures));
  RecordingPrompt prompt2;
  CFigures other(features, prompt2);
  other.Open(&points, dbf);
  EXPECT_EQ(other.GetFirstFigure()->closed, 1);
  EXPECT_EQ(other.GetFirstFigure()->feature, fence);
}

TEST_F(Figures, AddPointRefusesWhatCannotJoin) {
  // An arc command on a new figure starts it with a straight vertex.
  linear_info* f = figures.AddPoint(points.Get("1"), LineworkCommand::ArcThrough, nullptr, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Describe(f), "1");
  EXPECT_EQ(f->feature, noCode);
  figures.AddPoint(points.Get("2"), LineworkCommand::ArcThrough, nullptr, f);
  figures.AddPoint(points.Get("3"), LineworkCommand::ArcThrough, nullptr, f);  // right after a middle
  EXPECT_EQ(Describe(f), "1 2:3");
  figures.AddPoint(points.Get("3"), LineworkCommand::Straight, nullptr, f);  // ends the arc
  figures.AddPoint(points.Get("3"), LineworkCommand::Straight, nullptr, f);  // the same point again
  EXPECT_EQ(Describe(f), "1 2:3 3");

  points.Add("near", 300.0005, 1000.0);
  points.Add("far", 300.002, 1000.0);
  figures.AddPoint(points.Get("near"), LineworkCommand::ArcByCentre, nullptr, f, 0, 0);
  figures.AddPoint(points.Get("far"), LineworkCommand::ArcByCentre, nullptr, f, 0, 1);
  EXPECT_EQ(Describe(f), "1 2:3 3 far:2");

  EXPECT_EQ(figures.AddPoint(points.Get("4"), LineworkCommand::None, nullptr, f), nullptr);
  linear_info* curve = figures.AddPoint(points.Get("5"), LineworkCommand::Curve, nullptr, nullptr);
  figures.AddPoint(points.Get("5"), LineworkCommand::Curve, nullptr, curve);
  figures.AddPoint(points.Get("6"), LineworkCommand::Curve, nullptr, curve);
  EXPECT_EQ(Describe(curve), "5:6 6:6");
  EXPECT_TRUE(CFigures::HasCurvedVertex(curve));
}

TEST_F(Figures, FreeIdsAndCodeNumbers) {
  RecordingPrompt p;
  CFigures loose(features, p);
  EXPECT_EQ(loose.GetFreeFigureId(7), 7);
  for (int id : {1, 2, 4}) {
    auto f = CFigures::NewFigure();
    f->id = id;
    f->feature = fence;
    f->codeNumber = id == 4 ? 5 : 1;
    loose.InsertFigure(std::move(f), false);
  }
  const struct { int wanted, expected; } cases[] = {{1, 3}, {0, 3}, {-5, 3}, {4, 5}, {32767, 3}, {32766, 32766}};
  for (const auto& [wanted, expected] : cases) EXPECT_EQ(loose.GetFreeFigureId(wanted), expected) << wanted;
  EXPECT_EQ(loose.GetNextCodeNumber(fence), 6);
  EXPECT_EQ(loose.GetNextCodeNumber(noCode), 1);
  EXPECT_EQ(loose.GetNextCodeNumber(nullptr), 0);

  auto top = CFigures::NewFigure();
  top->id = 32766;
  loose.InsertFigure(std::move(top), false);
  EXPECT_EQ(loose.GetFreeFigureId(32766), 0);
}

TEST_F(Figures, ANewFigureSearchesFromOneWhenNoIdAboveTheWishIsFree) {
  struct Host : IFiguresHost {
    int CurrentFigureId() const override { return 32766; }
  } host;
  figures.SetHost(&host);
  linear_info* high = Line({"1", "2"});
  EXPECT_EQ(high->id, 32766);
  linear_info* next = Line({"3", "4"});
  EXPECT_EQ(next->id, 1);
  figures.SetHost(nullptr);
}

TEST_F(Figures, CloseNeedsThreeVertices) {
  linear_info* f = Line({"1", "2"});
  figures.CloseFigure(f);
  EXPECT_EQ(Describe(f), "1 2");
  EXPECT_EQ(f->closed, 0);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].contains("at least three")) << prompt.told[0].toStdString();
}

TEST_F(Figures, DeletingAMiddleSegmentSplitsTheFigure) {
  linear_info* f = Line({"1", "2", "3", "4", "5"}, fence);
  const int oldId = f->id;
  figures.DeleteSegment(&*std::next(f->vertices.begin(), 2));  // 3-4
  EXPECT_EQ(DescribeAll(figures), ReadBack());
  ASSERT_EQ(figures.GetFigureCount(), 2);
  linear_info* split = figures.GetFirstFigure();
  EXPECT_NE(split->id, oldId);
  EXPECT_EQ(Describe(split), "4 5");
  EXPECT_EQ(split->codeNumber, 2);
  EXPECT_EQ(split->firstVertex()->index, 1);
  EXPECT_EQ(Describe(figures.FindFigure(oldId)), "1 2 3");
  EXPECT_TRUE(figures.Table().RecFind(split->id, 2));
}

TEST_F(Figures, DeleteSegmentOfTheLastVertexDoesNothing) {
  linear_info* f = Line({"1", "2", "3"});
  EXPECT_FALSE(figures.DeleteSegment(f->lastVertex()));
  EXPECT_EQ(Describe(f), "1 2 3");
}

TEST_F(Figures, AFigureThatNoLongerEndsOnItsFirstPointIsOpen) {
  linear_info* f = Line({"1", "2", "3", "4"});
  figures.CloseFigure(f);
  ASSERT_EQ(f->closed, 1);
  figures.DeleteSegment(f->firstVertex());
  EXPECT_EQ(Describe(f), "2 3 4 1");
  EXPECT_EQ(f->closed, 0);

  linear_info* g = Line({"5", "6", "7"});
  figures.CloseFigure(g);
  figures.AddPoint(points.Get("8"), LineworkCommand::Straight, nullptr, g);
  EXPECT_EQ(g->closed, 0);
}

TEST_F(Figures, RemovingAPointTakesAwayEverySegmentThatTouchesIt) {
  const struct {
    QStringList figure;
    QString removed;
    QStringList left;
  } cases[] = {
      {{"A", "B", "C", "D"}, "B", {"C D"}},
      {{"A", "B", "C"}, "B", {}},
      {{"A", "B", "C", "D", "E"}, "C", {"A B", "D E"}},
      {{"A", "B", "C", "A"}, "A", {"B C"}},
      {{"A"}, "A", {}},
  };
  for (const auto& c : cases) {
    figures.FreeAll();
    figures.Open(&points, dbf);
    while (linear_info* f = figures.GetFirstFigure()) figures.DeleteFigure(f, 1);
    Line(c.figure);
    Line({"1", "2"});
    figures.RemovePoint(c.removed);
    std::vector<std::string> left, expected;
    for (linear_info* f = figures.GetFirstFigure(); f; f = figures.GetNextFigure(f))
      if (Describe(f) != "1 2") left.push_back(Describe(f));
    for (const QString& e : c.left) expected.push_back(e.toStdString());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected) << c.figure.join(' ').toStdString() << " without " << c.removed.toStdString();
    EXPECT_EQ(DescribeAll(figures), ReadBack());
  }
}

TEST_F(Figures, RemovingAnArcsPointTakesTheWholeArc) {
  linear_info* f = Line({"1", "2"});
  figures.AddPoint(points.Get("3"), LineworkCommand::ArcThrough, nullptr, f);
  figures.AddPoint(points.Get("4"), LineworkCommand::Straight, nullptr, f);
  figures.AddPoint(points.Get("5"), LineworkCommand::Straight, nullptr, f);
  figures.AddPoint(points.Get("6"), LineworkCommand::Straight, nullptr, f);
  figures.RemovePoint("3");
  std::vector<std::string> left;
  for (linear_info* g = figures.GetFirstFigure(); g; g = figures.GetNextFigure(g)) left.push_back(Describe(g));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"1 2", "4 5 6"}));
}

TEST_F(Figures, RenamingTheClosingPointKeepsTheFigureClosed) {
  linear_info* f = Line({"1", "2", "3"});
  figures.CloseFigure(f);
  Pnt renamed = points.Get("1");
  renamed.name = "100";
  figures.RenamePoint("1", "100", renamed);
  EXPECT_EQ(Describe(f), "100 2 3 100");
  EXPECT_TRUE(CFigures::IsClosedFigure(f));
  figures.RenamePoint("missing", "x", renamed);
  EXPECT_EQ(Describe(f), "100 2 3 100");
}

TEST_F(Figures, ReversingKeepsEachSegmentsKindAndGivesANewId) {
  // 1 -curve- 2 -line- 3 -arc about C (half circle)- 5 -line- 6
  points.Add("s", 0, 0);
  points.Add("c", 10, 0);
  points.Add("e", 20, 0);
  linear_info* f = figures.AddPoint(points.Get("1"), LineworkCommand::Straight, nullptr, nullptr);
  figures.AddPoint(points.Get("2"), LineworkCommand::Curve, nullptr, f);
  figures.AddPoint(points.Get("s"), LineworkCommand::Straight, nullptr, f);
  figures.AddPoint(points.Get("c"), LineworkCommand::ArcByCentre, nullptr, f, 0, 0);
  figures.AddPoint(points.Get("e"), LineworkCommand::Straight, nullptr, f);
  figures.AddPoint(points.Get("6"), LineworkCommand::Straight, nullptr, f);
  EXPECT_EQ(Describe(f), "1 2:6 s c:1 e 6");
  const int oldId = f->id;
  segment_pnt* two = &*std::next(f->vertices.begin());  // starts 2-s
  segment_pnt* result = figures.ReverseFigure(f, two);
  EXPECT_EQ(Describe(f), "6 e c:2 s 2 1:6");
  EXPECT_EQ(result->pnt.name, "s");
  EXPECT_NE(f->id, oldId);
  EXPECT_EQ(figures.FindFigure(f->id), f);
  EXPECT_EQ(figures.FindFigure(oldId), nullptr);
  EXPECT_EQ(DescribeAll(figures), ReadBack());
  EXPECT_EQ(figures.ReverseFigure(f, nullptr), nullptr);
}

TEST_F(Figures, AnyRunOfEditsReadsBackFromTheTable) {
  QRandomGenerator random(20250611);
  for (int step = 0; step < 400; ++step) {
    const int op = random.bounded(10);
    const QString name = QString::number(random.bounded(1, 13));
    linear_info* active = figures.GetActiveFigure();
    if (op < 5) {
      const LineworkCommand commands[] = {LineworkCommand::Straight, LineworkCommand::Curve,
                                          LineworkCommand::ArcThrough, LineworkCommand::ArcByCentre};
      linear_info* f = figures.AddPoint(points.Get(name), commands[random.bounded(4)], fence,
                                        random.bounded(6) == 0 ? nullptr : active, 0, random.bounded(2));
      if (f) figures.SetActiveFigure(f->id);
    } else if (op == 5 && active) {
      figures.CloseFigure(active);
    } else if (op == 6 && active && active->vertexCount() > 1) {
      figures.DeleteSegment(&*std::next(active->vertices.begin(), random.bounded(active->vertexCount())));
    } else if (op == 7 && active) {
      figures.ReverseFigure(active, active->firstVertex());
    } else if (op == 8) {
      figures.RemovePoint(name);
    } else if (op == 9 && active && active->vertexCount() > 2) {
      figures.SplitFigureAt(&*std::next(active->vertices.begin(), 1 + random.bounded(active->vertexCount() - 1)));
    }
    for (linear_info* f = figures.GetFirstFigure(); f; f = figures.GetNextFigure(f)) {
      int index = 0;
      for (const auto& v : f->vertices) {
        ASSERT_GT(v.index, index) << step;
        index = v.index;
        ASSERT_EQ(v.figure, f);
      }
    }
    if (step % 25 == 0) {
      ASSERT_EQ(DescribeAll(figures), ReadBack()) << step;
    }
  }
  EXPECT_EQ(DescribeAll(figures), ReadBack());
}

TEST_F(Figures, ATableThatWillNotOpenIsReportedAndTheProjectOpensWithoutLinework) {
  const QString other = dir.filePath("other.dbf");
  ASSERT_TRUE(QDir(dir.path()).mkdir("other_figures.dbf"));  // the table's place is taken
  RecordingPrompt p;
  CFigures figures2(features, p);
  figures2.Open(&points, other);
  ASSERT_EQ(p.told.size(), 1);
  EXPECT_TRUE(p.told[0].startsWith("Linework table|"));
  EXPECT_NE(figures2.AddPoint(points.Get("1"), LineworkCommand::Straight, nullptr, nullptr), nullptr);
  EXPECT_EQ(p.told.size(), 1);
}

TEST_F(Figures, DeleteFigureAskAndDeleteSegmentAsk) {
  struct Host : IFiguresHost {
    void SwitchLineworkOff() override { ++off; }
    void ForgetFigure(const linear_info*) override { ++forgotten; }
    int off = 0, forgotten = 0;
  } host;
  figures.SetHost(&host);
  linear_info* f = Line({"1", "2", "3"});
  figures.SetActiveFigure(f->id);
  prompt.answer = false;
  EXPECT_EQ(figures.DeleteFigureAsk(f), 0);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_TRUE(prompt.asked[0].contains("from 1 to 3 with 2 segments")) << prompt.asked[0].toStdString();
  figures.DeleteSegmentAsk(f->firstVertex());
  EXPECT_TRUE(prompt.asked[1].contains("Line 1 - 2"));
  EXPECT_EQ(Describe(f), "1 2 3");
  prompt.answer = true;
  EXPECT_EQ(figures.DeleteFigureAsk(f), 1);
  EXPECT_EQ(host.off, 1);
  EXPECT_EQ(host.forgotten, 1);
  EXPECT_EQ(figures.GetActiveFigure(), nullptr);
  EXPECT_EQ(figures.GetFigureCount(), 0);
  figures.SetHost(nullptr);
}

TEST_F(Figures, CurvingAndStraightening) {
  linear_info* f = Line({"1", "2", "3"});
  figures.CurveFigure(f);
  EXPECT_EQ(Describe(f), "1:6 2:6 3:6");
  figures.StraightenFigure(f);
  EXPECT_EQ(Describe(f), "1 2 3");
  EXPECT_EQ(figures.SetFigureCurved(nullptr, true), 0);
}

}  // namespace
