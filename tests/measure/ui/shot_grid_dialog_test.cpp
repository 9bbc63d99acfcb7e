#include "measure/ui/shot_grid_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/screen_driver.h"
#include "ui/static_text.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

class Map : public IShotGridMap {
 public:
  void SetStatusText(const QString& text) override { status = text; }
  void ClearFeedback() override { markers = lines = 0; }
  void InsertMarker(const Pnt&) override { ++markers; }
  void DrawConstructionLine(const Pnt&, const Pnt&) override { ++lines; }
  QString status;
  int markers = 0, lines = 0;
};

/// A mode whose point is the middle of its two line points.
class MiddleDlg : public CShotGridDlg {
 public:
  using CShotGridDlg::CShotGridDlg;

 protected:
  bool ComputePoint(Pnt& point, QString&) override {
    const Pnt& a = Table().Slot(0).point;
    const Pnt& b = Table().Slot(1).point;
    point.northing = (a.northing + b.northing) / 2;
    point.easting = (a.easting + b.easting) / 2;
    return true;
  }
};

/// The instrument 1.5 over point 1 (N 1000, E 1000, Z 100), its circle on north.
struct ShotGridDialog : ::testing::Test, MetricJob<Prompt> {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    Pnt station;
    crds_initPnt(station);
    station.name = "1";
    station.northing = station.easting = 1000;
    station.elevation = 100;
    points.points["1"] = station;
    controller.SetServices(nullptr, &raw, &utility, nullptr);
    OccupyFacingNorth(controller.currentSetup, points, utility, "1");
    driver.SetHeight(1.5, 4);
    services = {&controller,
                &driver,
                &utility,
                &raw,
                &map,
                [this](Pnt& point, const std::function<bool(const Pnt&)>& writeRecords) {
                  stored.push_back(point);
                  return storeAnswer && writeRecords(point);
                },
                {}};
    texts.title = "Middle";
    texts.okCaption = "Measure";
    texts.extraCaption = "Store";
    texts.columns = QStringList{"", "HA", "ZA", "SD", "HR", "HI"};
    texts.rowLabels = QStringList{"Point 1", "Point 2"};
    texts.prompt = "Measure ";
    texts.rowPrompts = QStringList{"the first point", "the second point"};
    texts.storeNote = "Middle of a line";
  }
  /// One modal run in which `script` works the dialog.
  void Run(MiddleDlg& dialog, const std::function<void(Screen&)>& script) {
    screens.Expect("Middle", script);
    dialog.DoModal();
    screens.Finish();
  }

  PointsByName points;
  CSurveyController controller;
  T2 driver;
  Map map;
  ShotGridServices services;
  ShotGridTexts texts;
  std::vector<Pnt> stored;
  bool storeAnswer = true;
  ScreenDriver screens;
};

TEST_F(ShotGridDialog, ShotsFillTheirRowsAndThePointIsStoredWithItsNotes) {
  MiddleDlg dialog(ShotGridKind::LineDistanceOffset, texts, services);
  dialog.SetShot(nullptr, 1);
  Run(dialog, [&](Screen& screen) {
    EXPECT_FALSE(dialog.ExtraButton()->isEnabled());
    screen.Tap("Measure");
  });
  EXPECT_EQ(map.status, "Measure the first point");
  const Shot first = MakeShot(90, 90, 10);
  dialog.SetShot(&first, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_EQ(dialog.Grid()->GetItemText(1, 3), utility.FormatDistance(10));
    EXPECT_EQ(dialog.Grid()->GetSelectedRow(), 2);
    screen.Tap("Measure");
  });
  EXPECT_EQ(map.status, "Measure the second point");
  EXPECT_EQ(map.markers, 1);
  EXPECT_EQ(map.lines, 0);
  // 10 further on, 1 higher: the middle of the line lies half way up.
  const Shot second = MakeShot(90, std::atan2(20, 1) * 180 / M_PI, std::hypot(20, 1));
  dialog.SetShot(&second, 0);
  storeAnswer = false;
  Run(dialog, [&](Screen& screen) {
    ASSERT_TRUE(dialog.ExtraButton()->isEnabled());
    screen.Tap("Store");
    EXPECT_TRUE(dialog.Table().AllComplete()) << "a cancelled store keeps the shots";
    storeAnswer = true;
    screen.Tap("Store");
    EXPECT_FALSE(dialog.Table().IsComplete(0));
    EXPECT_TRUE(dialog.Grid()->GetItemText(1, 3).isEmpty());
    screen.Tap("Close");
  });
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_NEAR(stored[1].easting, 1015, 1e-6);
  EXPECT_NEAR(stored[1].elevation, 100.5, 1e-6);
  const QString notes = RawText();
  EXPECT_EQ(notes.count("--Middle of a line"), 1) << notes.toStdString();
  EXPECT_TRUE(notes.contains("--HI1.500,HR1.500,AR")) << notes.toStdString();
  EXPECT_TRUE(notes.contains(",SD10.0000,--Pnt 1 of Line"));
  EXPECT_TRUE(notes.contains("--Pnt 2 of Line"));
  EXPECT_LT(notes.indexOf("--Pnt 2 of Line"), notes.indexOf("SP,"));
}

TEST_F(ShotGridDialog, ATappedRowTakesTheNextShotAndCancelClearsTheTable) {
  MiddleDlg dialog(ShotGridKind::LineDistanceOffset, texts, services);
  const Shot first = MakeShot(90, 90, 10), other = MakeShot(0, 90, 30);
  dialog.SetShot(nullptr, 1);
  Run(dialog, [](Screen& screen) { screen.Tap("Measure"); });
  dialog.SetShot(&first, 0);
  Run(dialog, [](Screen& screen) { screen.Tap("Measure"); });
  dialog.SetShot(&first, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_EQ(dialog.Table().CurrentRow(), 0) << "the full table starts over";
    EXPECT_EQ(dialog.PromptText()->text(), "Measure the first point");
    screen.TapRow(2);
    EXPECT_EQ(dialog.PromptText()->text(), "Measure the second point") << "the prompt follows the tapped row";
    screen.Tap("Measure");
  });
  dialog.SetShot(&other, 0);
  EXPECT_DOUBLE_EQ(dialog.Table().Slot(0).shot.slopeDistance, 10);
  EXPECT_DOUBLE_EQ(dialog.Table().Slot(1).shot.slopeDistance, 30);
  Run(dialog, [](Screen& screen) { screen.Tap("Close"); });
  EXPECT_FALSE(dialog.Table().IsComplete(0));
  EXPECT_FALSE(dialog.Table().IsComplete(1));
}

}  // namespace
