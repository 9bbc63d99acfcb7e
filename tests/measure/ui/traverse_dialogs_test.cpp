#include "measure/ui/traverse_dialogs.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "support/metric_job.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "dialog_services.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

struct TraverseDefinition : testing::Test, MetricJob<Prompt> {
  CSurveyController controller;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetPointLookup(&store.Lookup());
    controller.SetSurveyState(&state);
    controller.SetServices(&store, &raw, &utility, nullptr);
  }
};

}  // namespace

// A closing azimuth is typed as directions are shown; the closure holds it as a north azimuth, which is what it
// compares the traverse's last sight with.
TEST_F(TraverseDefinition, ATypedClosingAzimuthIsHeldAsANorthAzimuthWhateverTheDirectionsShown) {
  const struct {
    int direction;
    double north;
  } cases[] = {{units::kNorthAzimuth, 30}, {units::kSouthAzimuth, 210}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    utility.SetDirectionType(c.direction, false);
    QString shown;
    ScreenDriver driver;
    driver.Expect("CTravDefineDlg", [&](Screen& screen) {
      auto& dialog = static_cast<CTravDefineDlg&>(screen.Dialog());
      dialog.ModeButton(2)->click();
      dialog.AzimuthField()->setText(QStringLiteral("30"));
      dialog.AzimuthField()->Commit();
      shown = dialog.AzimuthField()->text();
      screen.Tap(dialog.CancelButton()->text());
    });
    CTravDefineDlg dialog(controller, raw, store, utility);
    dialog.DoModal();
    driver.Finish();
    EXPECT_NEAR(state.traverse.closingAzimuth, c.north, 1e-9);
    EXPECT_EQ(shown, utility.FormatAngle(30, 1, 0, 0, -1)) << "the field shows what was typed";
  }
}

// With no closing points there is no closing azimuth, and the azimuth field stays empty under south azimuths too,
// rather than showing a direction that nobody measured or typed.
TEST_F(TraverseDefinition, NoClosingAzimuthShowsAnEmptyFieldWhateverTheDirectionsShown) {
  for (const int direction : {units::kNorthAzimuth, units::kSouthAzimuth}) {
    SCOPED_TRACE(direction);
    utility.SetDirectionType(direction, false);
    QString shown = QStringLiteral("not read");
    ScreenDriver driver;
    driver.Expect("CTravDefineDlg", [&](Screen& screen) {
      auto& dialog = static_cast<CTravDefineDlg&>(screen.Dialog());
      dialog.ModeButton(2)->click();
      shown = dialog.AzimuthField()->text();
      screen.Tap(dialog.CancelButton()->text());
    });
    CTravDefineDlg dialog(controller, raw, store, utility);
    dialog.DoModal();
    driver.Finish();
    EXPECT_EQ(shown, QString());
    EXPECT_FALSE(IsDefined(state.traverse.closingAzimuth));
  }
}
