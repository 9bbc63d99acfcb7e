#include "linework/ui/figure_list_dialog.h"

#include "landxml/point_texts.h"
#include "linework/ui/texts.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Silent = YesPrompt;

struct Host : IFigureDialogsHost {
  [[nodiscard]] int CurrentFigureId() const override { return currentId; }
  void SwitchLineworkOff() override { ++off; }
  segment_pnt* LineCommandVertex() const override { return vertex; }
  void ClearLineCommandVertex() override { vertex = nullptr; }
  int off = 0;
  int currentId = 0;
  segment_pnt* vertex = nullptr;
};

class FigureList : public ::testing::Test {
 protected:
  void SetUp() override {
    fcf_insertFeat(features, nullptr, nullptr);
    fence = fcf_insertFeat(features, features.First(), nullptr);
    features.SetCode(fence, "FENCE");
  }
  linear_info* Figure(int number, const QStringList& names, bool finished = false) {
    auto f = CFigures::NewFigure();
    f->id = figures.GetFreeFigureId(1);
    f->feature = fence;
    f->codeNumber = number;
    f->codeText = "FENCE";
    f->finished = finished;
    for (const QString& name : names) {
      Pnt p;
      p.name = name;
      figures.NewVertex(f.get(), p, 0, f->lastVertex());
    }
    return figures.InsertFigure(std::move(f), false);
  }
  FeatureList features;
  FEATURE_CONTROL* fence = nullptr;
  Silent prompt;
  CFigures figures{features, prompt};
  Host host;
  ScreenDriver driver;
};

TEST_F(FigureList, ListsFiguresByNumberAsTextAndHidesEndedOnes) {
  Figure(2, {"1", "2"});
  Figure(10, {"3", "4", "5"}, true);
  Figure(1, {"6"});
  linear_info* picked = nullptr;
  driver.Expect("CFigureListDlg", [](Screen& screen) {
    ASSERT_EQ(screen.RowCount(), 3);
    EXPECT_EQ(screen.Row(1), QStringList({"1", "Yes", "FENCE", "   1", "No"}));
    EXPECT_EQ(screen.Row(2)[0], "10");
    EXPECT_EQ(screen.Row(2)[1], "No");
    EXPECT_EQ(screen.Row(3)[0], "2");
    screen.Tap("Open only");
    EXPECT_EQ(screen.RowCount(), 2);
    screen.Tap("Open only");
    EXPECT_EQ(screen.RowCount(), 3);
    screen.TapRow(3);
    screen.Tap("OK");
  });
  EXPECT_TRUE(PickFigure(figures, host, picked, true));
  driver.Finish();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->codeNumber, 2);
}

TEST_F(FigureList, EndingAFigureHidesItWhileOnlyOpenOnesShow) {
  linear_info* f = Figure(1, {"1", "2"});
  figures.MakeActive(f);
  driver.Expect("CFigureListDlg", [](Screen& screen) {
    ASSERT_EQ(screen.RowCount(), 1);
    screen.TapRow(1);
    screen.Tap("End / reopen");
    EXPECT_EQ(screen.RowCount(), 0);
    screen.Tap("Cancel");
  });
  linear_info* picked = nullptr;
  EXPECT_FALSE(PickFigure(figures, host, picked, false));
  driver.Finish();
  EXPECT_EQ(f->finished, 1);
  EXPECT_EQ(host.off, 1);
}

TEST_F(FigureList, CloseEndsTheFigureAndLineworkOnlyWhenTheFigureCouldBeClosed) {
  const struct {
    QStringList names;
    int finished, off;
  } cases[] = {{{"1", "2", "3"}, 1, 1}, {{"1", "2"}, 0, 0}};
  for (const auto& c : cases) {
    linear_info* f = Figure(1, c.names);
    figures.MakeActive(f);
    host.off = 0;
    driver.Expect("CFigureListDlg", [](Screen& screen) {
      screen.TapRow(1);
      screen.Tap(CLoadStr(text::FigureListClose));
      screen.Tap("Cancel");
    });
    linear_info* picked = nullptr;
    PickFigure(figures, host, picked, true);
    driver.Finish();
    EXPECT_EQ(f->closed, c.finished) << c.names.size();
    EXPECT_EQ(f->finished, c.finished) << c.names.size();
    EXPECT_EQ(host.off, c.off) << c.names.size();
    figures.DeleteFigure(f, 1);
  }
}

TEST_F(FigureList, NewMakesAnEmptyActiveFigureWithTheNoCodeName) {
  driver.Expect("CFigureListDlg", [](Screen& screen) {
    screen.Tap("New");
    EXPECT_EQ(screen.RowCount(), 1);
    screen.Tap("Cancel");
  });
  driver.Expect("CDlgNewFig", [](Screen& screen) {
    EXPECT_EQ(screen.Button(CLoadStr(text::NoDescription)) != nullptr, true);
    screen.Type("Name", "Kerb line");
    screen.Tap("OK");
  });
  linear_info* picked = nullptr;
  PickFigure(figures, host, picked, true);
  driver.Finish();
  linear_info* made = figures.GetActiveFigure();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->vertexCount(), 0);
  EXPECT_EQ(made->codeText, "Kerb line");
  EXPECT_EQ(made->feature, features.First());
}

TEST_F(FigureList, NewSearchesFromOneWhenNoIdAboveTheCurrentFigureIsFree) {
  ASSERT_EQ(Figure(1, {"1", "2"})->id, 1);
  auto top = CFigures::NewFigure();
  top->id = kMaxFigureId;
  top->feature = fence;
  figures.InsertFigure(std::move(top), false);
  host.currentId = kMaxFigureId;
  driver.Expect("CFigureListDlg", [](Screen& screen) {
    screen.Tap("New");
    screen.Tap("Cancel");
  });
  driver.Expect("CDlgNewFig", [](Screen& screen) { screen.Tap("OK"); });
  linear_info* picked = nullptr;
  PickFigure(figures, host, picked, true);
  driver.Finish();
  EXPECT_EQ(figures.GetFigureCount(), 3);
  ASSERT_NE(figures.GetActiveFigure(), nullptr);
  EXPECT_EQ(figures.GetActiveFigure()->id, 2);
}

TEST_F(FigureList, DeletingTheLineCommandBarsFigureLetsGoOfItsVertexFirst) {
  linear_info* f = Figure(1, {"1", "2"});
  host.vertex = f->firstVertex();
  driver.Expect("CFigureListDlg", [](Screen& screen) {
    screen.TapRow(1);
    screen.Tap("Delete");
    EXPECT_EQ(screen.RowCount(), 0);
    screen.Tap("Cancel");
  });
  linear_info* picked = nullptr;
  PickFigure(figures, host, picked, true);
  driver.Finish();
  EXPECT_EQ(host.vertex, nullptr);
  EXPECT_EQ(figures.GetFigureCount(), 0);
}

}  // namespace
