// Values that cross between the project's unit and the metres that settings, drivers and GNSS values hold,
// worked through the program's screens under the friendly and the unfriendly project.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/units_page.h"
#include "data/point_store.h"
#include "gnss/ui/seed_dialog.h"
#include "gnss/ui/texts.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "map/texts.h"
#include "map/ui/grid_settings_dialog.h"
#include "measure/survey_controller.h"
#include "platform/base/ini_file.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class UnitsUnderProject : public testing::TestWithParam<ProjectKind> {};

}  // namespace

TEST_P(UnitsUnderProject, TheGridSettingsReadWhatTheyShowAndKeepTheFieldsLeftAlone) {
  const ProjectForm form = FormOf(GetParam());
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ASSERT_NO_FATAL_FAILURE(UseProjectOnSite(form, home));
  const QString path = home.filePath("Jobs/Site/Site.ini");
  // A grid of 2000 by 1500 in the project's unit, spaced 100 and 50, with its origin at 5000.123456, 3000.
  const struct {
    const char* key;
    double value;
  } grid[] = {{"GridHorzOriginX", 5000.123456}, {"GridHorzOriginY", 3000}, {"GridHorzOriginZ", 10},
              {"GridHorzLengthX", 2000},        {"GridHorzLengthY", 1500}, {"GridHorzIntervalX", 100},
              {"GridHorzIntervalY", 50}};
  {
    IniFile project;
    project.Load(path);
    for (const auto& [key, value] : grid) project.SetItemDblValue("SETTINGS", key, value);
    ASSERT_TRUE(project.Save(path));
  }
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [](CQuenterlodeApp& app) {
        CMainFrame& frame = *app.GetFrame();
        C3DSettingsDlg dialog(frame.GridSettings(), frame.Host(), &frame);
        dialog.DoModal();
      },
      [](ScreenDriver& driver) {
        driver.Expect("C3DSettingsDlg", [](Screen& screen) {
          screen.Type(CLoadStr(text::GridSpacingX), "250");
          screen.Tap("OK");
        });
      }));
  IniFile project;
  project.Load(path);
  for (const auto& [key, value] : grid) {
    const double expected = QString(key) == "GridHorzIntervalX" ? 250 : value;
    EXPECT_NEAR(project.GetItemDblValue("SETTINGS", key), expected, 1e-9) << key;
  }
}

TEST_P(UnitsUnderProject, TheSeedsPickedPointKeepsItsDeviationsInMetres) {
  const ProjectForm form = FormOf(GetParam());
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [](CQuenterlodeApp& maker) {
    Pnt point = Record("7", 1000, 2000, 100);
    ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    lx::CgPointQV* stored = maker.GetPointStore().FindPoint("7");
    ASSERT_NE(stored, nullptr);
    // As a GNSS measurement stores them: the height and the deviations in metres.
    stored->SetGeodetic(34.05, -117.25, 350, 0.02, 0.03, 0.04);
    ASSERT_EQ(maker.GetPointStore().Group()->UpdatePointRecord(stored), 1);
  }));
  ASSERT_NO_FATAL_FAILURE(UseProjectOnSite(form, home));
  G2DataPosGeod seed;
  bool seeded = false;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home, [&](CQuenterlodeApp& app) { seeded = app.Commands().gnss.seedDialog(1, seed); },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CGPSDlgSeed",
                    [&](Screen& screen) {
                      auto& dialog = static_cast<CGPSDlgSeed&>(screen.Dialog());
                      screen.Tap(CLoadStr(text::SeedPick));
                      DistanceFormat fromMetres;
                      fromMetres.fromUnit = units::kMetre;
                      const CSurveyUtility& units = CQuenterlodeApp::Instance()->Units();
                      QStringList shown, expected;
                      for (int k = 0; k < 3; ++k) shown << dialog.Deviation(k)->text();
                      for (double metres : {0.02, 0.03, 0.04}) expected << units.FormatDistance(metres, fromMetres);
                      shown.sort();
                      EXPECT_EQ(shown, expected);
                      screen.Tap(CLoadStr(text::SeedOk));
                    })
            .Expect("CSmartMenu", [](Screen& screen) {
              ASSERT_EQ(screen.RowCount(), 1);
              screen.TapRow(1);
              screen.Dialog().OkButton()->click();
            });
      }));
  ASSERT_TRUE(seeded);
  EXPECT_NEAR(seed.sigmaLatitude, 0.02, 1e-9);
  EXPECT_NEAR(seed.sigmaLongitude, 0.03, 1e-9);
  EXPECT_NEAR(seed.sigmaHeight, 0.04, 1e-9);
  EXPECT_NEAR(seed.height, 350, 1e-9);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(UnitsUnderProject);

TEST(ProjectUnits, ASetupByAzimuthKeepsItsDirectionWhenTheProjectTurnsToSouthAzimuthsAndBack) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100)}));
  const int types[] = {units::kSouthAzimuth, units::kQuadrantBearing, units::kNorthAzimuth};
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CSurveyController& controller = *app.GetSurveyController();
        ASSERT_EQ(app.Units().GetDirectionType(false), units::kNorthAzimuth);
        // Set up on 1 by the azimuth 90 alone, the circle reading 0 on it; the last traverse leg was
        // measured from the same setup.
        COrientate& setup = controller.currentSetup;
        setup.SetOccupiedPoint("1");
        setup.backsightAzimuth = 90;
        setup.backsightShot = Shot{0, 90, 0, 0};
        setup.instrumentHeight = 0;
        setup.orientationSet = setup.backsightMeasured = setup.heightSet = 1;
        controller.SurveyState().traverse.backsightAzimuth = 90;
        const auto east = [&](int type) {
          Pnt point;
          ASSERT_TRUE(controller.ReduceShot(Shot{0, 90, 10, 0}, point, false)) << type;
          EXPECT_NEAR(point.northing, 1000, 1e-6) << type;
          EXPECT_NEAR(point.easting, 1010, 1e-6) << type << ": the reading 0 still looks due east";
          EXPECT_NEAR(app.Units().FromDisplayDirection(controller.SurveyState().traverse.backsightAzimuth), 90, 1e-9)
              << type << ": the traverse leg's azimuth as shown";
        };
        east(units::kNorthAzimuth);
        for (const int type : types) {
          app.ShowUnitsDialog(false);
          ASSERT_EQ(app.Units().GetDirectionType(false), type);
          east(type);
        }
      },
      [&](ScreenDriver& screens) {
        for (const int type : types)
          screens.Expect("CPageSettingsMisc", [type](Screen& screen) {
            static_cast<CPageSettingsMisc&>(screen.Dialog()).directionType = type;
            screen.Tap("OK");
          });
      });
}
