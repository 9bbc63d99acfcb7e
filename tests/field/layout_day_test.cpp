// A day of building layout on an empty program folder with the simulated total station, through the real
// screens: the crew sets up on a reference line measured from a free station, lays a bolt pattern off a base
// point and reads the tape distances to a corner; the raw file holds the reference line's points and set-up
// and the pattern's points.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"
#include "field/day_screens.h"
#include "field/day_station.h"
#include "field/end_day_on_failure.h"
#include "field/import_screens.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/enumerations.h"
#include "measure/survey_controller.h"
#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "simulator/total_station.h"
#include "stakeout/ui/pattern_toolbar.h"
#include "stakeout/ui/reference_line_dialog.h"
#include "stakeout/ui/tape_dialog.h"
#include "stakeout/ui/texts.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "support/simulated_job.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <tuple>

namespace {

CT2DialogBar& InstrumentBar(CQuenterlodeApp& app) { return *app.GetFrame()->findChild<CT2DialogBar*>(); }

}  // namespace

TEST(LayoutDay, AReferenceLineSetupAPatternAndTapeDistancesAreLaidOutThroughTheScreens) {
  QTemporaryDir home;
  // The pattern's base point 10 and the corners A, B and C of the tape layout.
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("control.csv"),
                                    "10,200.000,100.000,50.000,BP\nA,100.000,100.000,10.000,CO\n"
                                    "B,100.000,110.000,20.000,CO\nC,104.000,103.000,30.000,CO\n"));

  // The instrument stands free at E 1000, N 1000; the two points of the reference line are 12 apart due
  // north, 8 west of it and 6 either side: 10 from each.
  simulator::Site site = SiteOverPointOne();
  site.prisms.clear();
  for (const simulator::Vector& ground : {simulator::Vector{992, 994, 101.5}, simulator::Vector{992, 1006, 101.5}})
    site.prisms.push_back({"prism", ground, {}});
  simulator::TotalStation station(site);
  ASSERT_NO_FATAL_FAILURE(PutOnPort1(station));

  const EndDayOnFailure endOnFailure;
  ScreenDriver driver;
  StartNewMetricProject(driver, "Site");
  ImportCoordinates(driver, home.filePath("control.csv"), lx::kRoleControl, "4 points were imported.");
  ConnectSimulatedInstrument(driver);

  // The reference line: chosen from the instrument bar's modes, both points measured, accepted.
  driver.Expect("CMenu1Dlg", [&](Screen& menu) {
    CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
    ASSERT_EQ(app.GetT2()->isConnected, 1);
    ASSERT_NO_FATAL_FAILURE(
        WriteFile(home.filePath("Site/bolts.pattern"), "Point pattern version=1\n2.000,3.000\n-2.000,3.000\n"));
    CT2DialogBar& bar = InstrumentBar(app);
    driver.Expect("CMenu1Dlg", [](Screen& modes) { modes.Tap("Reference line setup"); })
        .Expect(CLoadStr(text::ReferenceLineTitle), [&](Screen& line) {
          line.Type(CLoadStr(text::ReferenceLineHeight), "1.5");
          line.Type(CLoadStr(text::ReferenceLineAzimuth), "0");
          line.Type(CLoadStr(text::ReferenceLineStart), "1");
          line.Type(CLoadStr(text::ReferenceLineLength), "10");
          line.Type(CLoadStr(text::ReferenceLineEnd), "1");
          // Each measurement brings the dialog back with the observation of the point it was for.
          driver.Expect(CLoadStr(text::ReferenceLineTitle), [&](Screen& again) {
            driver.Expect(CLoadStr(text::ReferenceLineTitle), [&](Screen& solved) {
              auto& dialog = static_cast<CReferenceLineDlg&>(solved.Dialog());
              ASSERT_TRUE(dialog.Solution().solved);
              EXPECT_NEAR(dialog.Solution().station.northing, 5006, 1e-3);
              EXPECT_NEAR(dialog.Solution().station.easting, 5008, 1e-3) << "right of the line, as it stood";
              EXPECT_EQ(dialog.ClosureText(),
                        QSprintf(CLoadStr(text::ReferenceLineError), app.Units().FormatDistance(0)));
              solved.Tap(CLoadStr(text::ReferenceLineAccept));
            });
            static_cast<CReferenceLineDlg&>(again.Dialog()).MeasurePoint(CReferenceLineDlg::kPoint2);
            AimAt(station, site, 1);
            bar.OnMeasure();
          });
          static_cast<CReferenceLineDlg&>(line.Dialog()).MeasurePoint(CReferenceLineDlg::kPoint1);
          EXPECT_EQ(bar.GetMeasureMode(), kMeasureReferenceLine);
          AimAt(station, site, 0);
          bar.OnMeasure();
        });
    bar.ShowMeasureModeMenu();
    QCoreApplication::processEvents();
    EXPECT_NE(bar.GetMeasureMode(), kMeasureReferenceLine) << "accepting ends the mode";
    const std::optional<Pnt> occupied =
        app.GetPointStore().Lookup().FindPoint(app.GetSurveyController()->currentSetup.OccupiedName());
    ASSERT_TRUE(occupied.has_value()) << "the station becomes the occupied point";
    EXPECT_NEAR(occupied->northing, 5006, 1e-3);
    EXPECT_NEAR(occupied->easting, 5008, 1e-3);

    // The pattern off point 10, turned 30 degrees, from the file in the project folder.
    driver.Expect("CFileBrowseQV", [](Screen& browse) {
      for (int row = 1; row <= browse.RowCount("Files"); ++row)
        if (browse.Row(row, "Files").value(0) == "bolts.pattern") browse.TapRow(row, "Files");
      browse.Tap("Open");
    });
    app.Commands().RunCommand(CTopoToolbar3::kCmdPattern);
    QCoreApplication::processEvents();
    auto* pattern = app.GetFrame()->findChild<CPatternToolbar*>();
    ASSERT_NE(pattern, nullptr);
    pattern->Button(CPatternToolbar::kOpen)->click();
    QCoreApplication::processEvents();
    pattern->BaseField()->setText("10");
    pattern->BaseField()->Commit();
    pattern->RotationField()->setText("30");
    emit pattern->RotationField()->textEdited("30");
    ASSERT_TRUE(pattern->Button(CPatternToolbar::kStore)->isEnabled());
    pattern->Button(CPatternToolbar::kStore)->click();
    QCoreApplication::processEvents();
    pattern->Button(CPatternToolbar::kClose)->click();
    QCoreApplication::processEvents();
    // The five points of the reference line took the names after the last one, C; the pattern's two come next.
    const auto stored = [&app](const QString& name) { return app.GetPointStore().Lookup().FindPoint(name); };
    for (const auto& [name, northing, easting] :
         {std::tuple{"C1", 5006.0, 5008.0}, std::tuple{"C2", 5000.0, 5000.0}, std::tuple{"C5", 5012.0, 5000.0},
          std::tuple{"C6", 201.5981, 103.2321}, std::tuple{"C7", 203.5981, 99.7679}}) {
      const std::optional<Pnt> point = stored(name);
      ASSERT_TRUE(point.has_value()) << name;
      EXPECT_NEAR(point->northing, northing, 5e-5) << name;
      EXPECT_NEAR(point->easting, easting, 5e-5) << name;
    }

    // The tape distances to C from the calculations menu.
    driver.Expect("CMenu1Dlg", [](Screen& calculations) { calculations.Tap("Tape"); })
        .Expect(CLoadStr(text::TapeLayoutTitle), [&](Screen& tape) {
          tape.Type(CLoadStr(text::TapePointA), "A");
          tape.Type(CLoadStr(text::TapePointB), "B");
          tape.Type(CLoadStr(text::TapePointC), "C");
          auto& dialog = static_cast<CTapeDlg&>(tape.Dialog());
          EXPECT_EQ(dialog.BaseLineText(), QSprintf(CLoadStr(text::TapeBaseLine), "10.000m"));
          EXPECT_EQ(dialog.FirstDistanceText(), "5.000m");
          EXPECT_EQ(dialog.SecondDistanceText(), "8.062m");
          // Closed, the tape dialog goes back to the main menu, where the crew ends the day.
          driver.Expect("CMenu1Dlg", [](Screen& main) { main.Tap("Exit"); }).Expect("CPrompt", [](Screen& prompt) {
            prompt.Tap("Yes");
          });
          dialog.CancelButton()->click();
        });
    menu.Tap("Calculations");
  });
  RunProgram(home.path());
  driver.Finish();
  station.Stop();
  PortMap::Shared().Set(1, {});
  Clock::SetSpeed(1);

  const QString raw = QString::fromUtf8(ReadFile(home.path() + "/Site/Site.raw"));
  // The set-up on the reference line: the height, the station and the backsight on point 1 of the line.
  EXPECT_TRUE(raw.contains("LS,HI1.500,")) << raw.toStdString();
  EXPECT_TRUE(raw.contains("OC,OPC1,N 5006.0000,E 5008.0000,")) << raw.toStdString();
  EXPECT_TRUE(raw.contains("BK,OPC1,BPC2,")) << raw.toStdString();
}
