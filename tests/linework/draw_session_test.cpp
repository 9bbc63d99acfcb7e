#include "linework/draw_session.h"

#include "figure_test_support.h"
#include "platform/base/undefined.h"
#include "support/point_record.h"

#include <QMap>
#include <QStringList>

#include <cmath>
#include <deque>

#include <gtest/gtest.h>

namespace {

Pnt At(const QString& name, double n, double e, double z = 100) { return Record(name, n, e, z); }

/// The point store, raw file and controller of a job whose next point name is `next`.
class DrawPoints : public IDrawPoints, public IFigurePoints {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = stored.find(name);
    if (found == stored.end()) return std::nullopt;
    return *found;
  }
  std::optional<Pnt> FindPointNear(const Pnt& at, double tolerance) const override {
    for (const Pnt& p : stored)
      if (std::abs(p.northing - at.northing) <= tolerance && std::abs(p.easting - at.easting) <= tolerance &&
          std::abs(p.elevation - at.elevation) <= tolerance)
        return p;
    return std::nullopt;
  }
  double Millimetre() const override { return 0.001; }
  double ScaleFactor() const override { return scale; }
  QString NextPointName() const override { return QString::number(next); }
  void AdvancePastName(const QString& name) override { next = std::max(next, name.toInt() + 1); }
  bool StorePoint(Pnt& point, QString& reason, const RecordWriter& writeRecord) override {
    if (refuse.contains(point.name) || stored.contains(point.name)) {
      reason = QStringLiteral("refused.");
      return false;
    }
    if (writeRecord && !writeRecord(point)) return false;
    stored[point.name] = point;
    return true;
  }
  DialogStore StoreWithDialog(Pnt& point, const QString& caption, const RecordWriter& writeRecord) override {
    captions << caption;
    const DialogStore answer = dialogAnswers.empty() ? DialogStore::StoredNew : dialogAnswers.front();
    if (!dialogAnswers.empty()) dialogAnswers.pop_front();
    if (answer != DialogStore::StoredNew) return answer;
    if (writeRecord && !writeRecord(point)) return DialogStore::Cancelled;
    stored[point.name] = point;
    return answer;
  }
  bool WriteObservation(const Pnt& from, const Pnt& to, double azimuth, double, double distance) override {
    if (rawRefuses) return false;
    raw << QStringLiteral("OB %1 %2 %3 %4").arg(from.name, to.name).arg(azimuth, 0, 'f', 4).arg(distance, 0, 'f', 4);
    return true;
  }
  void DeletePoint(const QString& name) override {
    raw << "DP " + name;
    stored.remove(name);
  }
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }
  bool AskYesNo(const QString& title, const QString& question) override {
    asked << title + u'|' + question;
    return answerYes;
  }
  void Tell(const QString& title, const QString& message) override { told << title + u'|' + message; }

  QMap<QString, Pnt> stored;
  QStringList raw, asked, told, captions;
  QStringList refuse;
  bool rawRefuses = false;  ///< the raw file refuses every observation
  std::deque<DialogStore> dialogAnswers;
  bool answerYes = true;
  double scale = 1;
  int next = 2;
};

struct Fixture {
  FeatureList features;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
  DrawPoints points;
  CDrawSession session{figures, points};
  Fixture() {
    fcf_insertFeat(features, nullptr, nullptr);
    points.stored["1"] = At("1", 1000, 1000);
    session.startName = "1";
  }
  void Line(double direction, double distance) {
    session.values.mode = DrawMode::Line;
    session.values.direction = direction;
    session.values.distance = distance;
  }
  [[nodiscard]] std::vector<std::string> Figures() const { return DescribeAll(figures); }
};

}  // namespace

TEST(DrawSegment, ComputesLinesAndArcsFromTheirValues) {
  const Pnt start = At("1", 1000, 1000);
  const struct {
    const char* what;
    DrawMode mode;
    ArcValueKind kind;
    int rotation;
    double direction, distance, radius, value, scale;
    double north, east, endDirection;
  } cases[] = {
      {"line east", DrawMode::Line, ArcValueKind::Delta, 0, 90, 10, 0, 0, 1, 1000, 1010, 90},
      {"line at scale", DrawMode::PointsOnLine, ArcValueKind::Delta, 0, 180, 10, 0, 0, 2, 980, 1000, 180},
      {"arc clockwise by delta", DrawMode::Arc, ArcValueKind::Delta, 0, 0, 0, 10, 90, 1, 1010, 1010, 90},
      {"arc counter-clockwise by delta", DrawMode::Arc, ArcValueKind::Delta, 1, 0, 0, 10, 90, 1, 1010, 990, 270},
      {"arc by length", DrawMode::PointsOnArc, ArcValueKind::Length, 0, 0, 0, 10, 5 * M_PI, 1, 1010, 1010, 90},
      {"arc by chord", DrawMode::Arc, ArcValueKind::Chord, 0, 0, 0, 10, 10 * M_SQRT2, 1, 1010, 1010, 90},
  };
  for (const auto& c : cases) {
    DrawValues values;
    values.mode = c.mode;
    values.arcKind = c.kind;
    values.rotation = c.rotation;
    values.direction = c.direction;
    values.distance = c.distance;
    values.radius = c.radius;
    values.arcValue = c.value;
    const std::optional<DrawnSegment> segment = ComputeDrawSegment(values, start, c.scale);
    ASSERT_TRUE(segment) << c.what;
    EXPECT_NEAR(segment->end.northing, c.north, 1e-6) << c.what;
    EXPECT_NEAR(segment->end.easting, c.east, 1e-6) << c.what;
    EXPECT_NEAR(segment->end.elevation, 100, 1e-9) << c.what;
    EXPECT_NEAR(segment->endDirection, c.endDirection, 1e-6) << c.what;
    EXPECT_EQ(segment->centre.has_value(), c.radius > 0) << c.what;
    if (segment->centre) {
      EXPECT_NEAR(segment->centre->easting, c.rotation == 0 ? 1010 : 990, 1e-6) << c.what;
    }
  }
}

TEST(DrawSegment, ComputesNothingWithoutAUsableValue) {
  const Pnt start = At("1", 1000, 1000);
  DrawValues line;
  line.mode = DrawMode::Line;
  line.direction = 90;
  line.distance = 0;
  EXPECT_FALSE(ComputeDrawSegment(line, start, 1)) << "no distance";
  line.distance = 10;
  line.direction = kUndefined;
  EXPECT_FALSE(ComputeDrawSegment(line, start, 1)) << "a figure of one vertex gives no direction";
  DrawValues arc;
  arc.mode = DrawMode::Arc;
  arc.radius = 10;
  arc.arcKind = ArcValueKind::Chord;
  arc.arcValue = 25;
  EXPECT_FALSE(ComputeDrawSegment(arc, start, 1)) << "a chord longer than the diameter";
  arc.arcValue = 5;
  arc.radius = 0;
  EXPECT_FALSE(ComputeDrawSegment(arc, start, 1)) << "no radius";
  DrawValues join;
  join.mode = DrawMode::Connect;
  EXPECT_FALSE(ComputeDrawSegment(join, start, 1));
}

TEST(DrawSession, StoresASegmentWithItsRecordAndUndoTakesItBack) {
  Fixture f;
  f.Line(90, 10);
  ASSERT_TRUE(f.session.StoreSegment());
  ASSERT_TRUE(f.points.stored.contains("2"));
  EXPECT_NEAR(f.points.stored["2"].easting, 1010, 1e-9);
  EXPECT_NEAR(f.points.stored["2"].northing, 1000, 1e-9);
  EXPECT_EQ(f.points.raw, QStringList{"OB 1 2 90.0000 10.0000"});
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2"});
  EXPECT_EQ(f.session.startName, "2");

  // Two more sides turned by 90 degrees, then three undos back to the first start and direction.
  f.session.values.direction = 180;
  ASSERT_TRUE(f.session.StoreSegment());
  f.session.values.direction = 270;
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2 3 4"});
  // The fourth side ends on point 1, which is offered and taken: the figure is closed, until that side goes.
  f.session.values.direction = 0;
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_EQ(f.figures.GetFirstFigure()->closed, 1);
  f.session.Undo();
  EXPECT_EQ(f.figures.GetFirstFigure()->closed, 0);
  EXPECT_TRUE(f.points.stored.contains("1"));
  f.session.Undo();
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2 3"});
  EXPECT_EQ(f.session.startName, "3");
  EXPECT_EQ(f.session.values.direction, 270);
  f.session.Undo();
  f.session.Undo();
  EXPECT_TRUE(f.Figures().empty());
  EXPECT_EQ(f.session.startName, "1");
  EXPECT_EQ(f.session.values.direction, 90);
  EXPECT_EQ(f.points.stored.keys(), QStringList{"1"});
  EXPECT_EQ(f.points.raw.mid(4), (QStringList{"DP 4", "DP 3", "DP 2"}));
  f.session.Undo();  // nothing left to undo
  EXPECT_EQ(f.points.raw.size(), 7);
}

TEST(DrawSession, AnUndoThatLeavesAFigureOfFewerThanThreeVerticesStartsTheNextSegmentInANewFigure) {
  Fixture f;
  f.Line(90, 10);
  ASSERT_TRUE(f.session.StoreSegment());
  f.session.values.direction = 180;
  ASSERT_TRUE(f.session.StoreSegment());
  f.session.values.direction = 270;
  ASSERT_TRUE(f.session.StoreSegment());
  // Four vertices: the undo leaves three, and the figure goes on.
  f.session.Undo();
  f.session.values.direction = 270;
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2 3 5"});
  // Down to three vertices and back to two: the next segment is a figure of its own.
  f.session.Undo();
  f.session.Undo();
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2"});
  f.session.values.direction = 180;
  ASSERT_TRUE(f.session.StoreSegment());
  ASSERT_EQ(f.Figures().size(), 2U);
  EXPECT_EQ(f.Figures()[0], "1  #1 f0: 1 2");
}

TEST(DrawSession, AnEndOnAStoredPointIsOfferedAndUndoThenKeepsThatPoint) {
  Fixture f;
  f.points.stored["7"] = At("7", 1000, 1010.0004);
  f.Line(90, 10);
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_EQ(f.points.asked.size(), 1);
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 7"});
  EXPECT_EQ(f.points.raw, QStringList{"OB 1 7 90.0000 10.0004"});
  EXPECT_EQ(f.session.UndoSteps().back().kind, 4);
  f.session.Undo();
  EXPECT_TRUE(f.points.stored.contains("7")) << "the step did not store it";
  EXPECT_TRUE(f.Figures().empty());

  // Refused: a new point is stored on top of it.
  f.points.answerYes = false;
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2"});
}

TEST(DrawSession, ARefusedPointIsToldAndLeavesTheStartAndDirection) {
  Fixture f;
  f.points.refuse << "2";
  f.Line(90, 10);
  EXPECT_FALSE(f.session.StoreSegment());
  ASSERT_EQ(f.points.told.size(), 1);
  EXPECT_TRUE(f.points.told[0].contains("2")) << f.points.told[0].toStdString();
  EXPECT_EQ(f.session.startName, "1");
  EXPECT_EQ(f.session.values.direction, 90);
  EXPECT_TRUE(f.session.UndoSteps().empty());
  EXPECT_TRUE(f.Figures().empty());
  EXPECT_TRUE(f.points.raw.isEmpty());
  // An undo after it takes nothing back that was there before.
  f.session.Undo();
  EXPECT_EQ(f.points.stored.keys(), QStringList{"1"});
}

TEST(DrawSession, AnEndPointWhoseObservationTheRawFileRefusesIsNotStored) {
  Fixture f;
  f.points.rawRefuses = true;
  f.Line(90, 10);
  EXPECT_FALSE(f.session.StoreSegment());
  EXPECT_EQ(f.points.stored.keys(), QStringList{"1"});
  EXPECT_TRUE(f.points.told.isEmpty()) << "the raw file tells its own refusal";
  EXPECT_TRUE(f.Figures().empty());
  EXPECT_TRUE(f.session.UndoSteps().empty());
  EXPECT_EQ(f.session.startName, "1");
  // Through the store dialog the same.
  EXPECT_FALSE(f.session.StoreSegmentWithDialog());
  EXPECT_EQ(f.points.stored.keys(), QStringList{"1"});
  EXPECT_TRUE(f.Figures().empty());
}

TEST(DrawSession, ArcsStoreTheirCentreAndPointsOnlyModesDrawNoFigure) {
  Fixture f;
  f.session.values.mode = DrawMode::Arc;
  f.session.values.direction = 0;
  f.session.values.radius = 10;
  f.session.values.arcValue = 90;
  ASSERT_TRUE(f.session.StoreSegment());
  // Centre 2, end 3; the arc about its centre is short.
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2:1 3"});
  EXPECT_NEAR(f.points.stored["2"].easting, 1010, 1e-6);
  EXPECT_EQ(f.points.raw, QStringList{"OB 1 3 45.0000 14.1421"});
  EXPECT_NEAR(f.session.values.direction, 90, 1e-6);
  f.session.Undo();
  EXPECT_EQ(f.points.stored.keys(), QStringList{"1"});

  f.session.values.mode = DrawMode::PointsOnArc;
  f.session.values.direction = 0;
  ASSERT_TRUE(f.session.StoreSegment());
  f.session.values.mode = DrawMode::PointsOnLine;
  f.session.values.distance = 5;
  ASSERT_TRUE(f.session.StoreSegment());
  EXPECT_TRUE(f.Figures().empty());
  EXPECT_EQ(f.points.stored.size(), 4);
}

TEST(DrawSession, JoinsStoredPointsAndUndoRemovesOnlyTheSegment) {
  Fixture f;
  f.points.stored["5"] = At("5", 1010, 1010);
  f.points.stored["6"] = At("6", 1000, 1010);
  f.session.values.mode = DrawMode::Connect;
  f.session.values.connect = ConnectKind::ArcThrough;
  f.session.secondName = "6";
  EXPECT_FALSE(f.session.ConnectPoints()) << "the point on the arc is missing";
  f.session.thirdName = "5";
  ASSERT_TRUE(f.session.ConnectPoints());
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 5:3 6"});
  EXPECT_EQ(f.session.startName, "6");
  EXPECT_TRUE(f.session.secondName.isEmpty());
  // A join to the point it starts at adds no segment, and its undo step names no vertex.
  f.session.values.connect = ConnectKind::Straight;
  f.session.secondName = "6";
  ASSERT_TRUE(f.session.ConnectPoints());
  EXPECT_EQ(f.session.UndoSteps().back().figureId, 0);
  f.session.Undo();
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 5:3 6"});
  f.session.Undo();
  EXPECT_TRUE(f.Figures().empty());
  EXPECT_EQ(f.points.stored.size(), 3) << "a join stores and deletes no point";
  EXPECT_TRUE(f.points.raw.isEmpty());
}

TEST(DrawSession, TheStoreDialogCanBeCancelledAndNeverLosesAPointStoredBefore) {
  Fixture f;
  f.session.values.mode = DrawMode::Arc;
  f.session.values.direction = 0;
  f.session.values.radius = 10;
  f.session.values.arcValue = 90;
  f.points.dialogAnswers = {DialogStore::Cancelled};
  EXPECT_FALSE(f.session.StoreSegmentWithDialog());
  EXPECT_EQ(f.points.stored.size(), 1);
  EXPECT_TRUE(f.Figures().empty());

  // After an accepted centre the end point is asked again until it is accepted.
  f.points.dialogAnswers = {DialogStore::StoredNew, DialogStore::Cancelled, DialogStore::StoredNew};
  ASSERT_TRUE(f.session.StoreSegmentWithDialog());
  EXPECT_EQ(f.points.captions.mid(1), (QStringList{"Store the arc's centre point", "Store the segment's end point",
                                                   "Store the segment's end point"}));
  EXPECT_EQ(f.Figures(), std::vector<std::string>{"1  #1 f0: 1 2:1 3"});
  f.session.Undo();

  // An arc that ends on a stored point still gets its centre; the taken end point is never deleted.
  f.points.stored["9"] = At("9", 1010, 1010);
  f.session.values.direction = 0;
  f.points.captions.clear();
  f.points.dialogAnswers = {DialogStore::StoredNew, DialogStore::Existing};
  ASSERT_TRUE(f.session.StoreSegmentWithDialog());
  EXPECT_EQ(f.points.captions.size(), 2);
  ASSERT_EQ(f.Figures().size(), 1u);
  EXPECT_EQ(f.Figures()[0].substr(f.Figures()[0].find(':') + 2), "1 4:1 9");
  f.session.Undo();
  EXPECT_TRUE(f.points.stored.contains("9"));
  EXPECT_FALSE(f.points.stored.contains("4")) << "the centre the step stored goes with it";
}
