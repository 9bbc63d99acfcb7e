// A road staked on an empty program folder with the simulated total station, through the real screens: the
// job takes its control and a LandXML road with profile and cross sections, the crew sets up, stakes the
// first section's left edge by station and offset, slope stakes its catch point, and the raw file and the
// cut sheets hold the records of both.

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
#include "landxml/alignment.h"
#include "landxml/document.h"
#include "landxml/enumerations.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/texts.h"
#include "measure/survey_controller.h"
#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "simulator/total_station.h"
#include "stakeout/ui/align_stake_dialog.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "support/simulated_job.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Main Street: 100 due north from N 1000, E 1050, rising 1 %; sections "FG" at stations 20 and 40, 6 each side,
// the edges 0.3 below the crown.
constexpr char kRoad[] =
    R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter"
 angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Alignments name="Roads"><Alignment name="Main" length="100" staStart="0"><CoordGeom>
<Line><Start>1000 1050</Start><End>1100 1050</End></Line></CoordGeom>
<Profile name="P"><ProfAlign name="FG"><PVI>0 100</PVI><PVI>100 101</PVI></ProfAlign></Profile>
<CrossSects>
<CrossSect sta="20"><CrossSectSurf name="FG"><PntList2D>-6 99.9 -3.5 100.13 0 100.2 3.5 100.13 6 99.9</PntList2D>
</CrossSectSurf></CrossSect>
<CrossSect sta="40"><CrossSectSurf name="FG"><PntList2D>-6 100.1 0 100.4 6 100.1</PntList2D></CrossSectSurf>
</CrossSect></CrossSects></Alignment></Alignments></LandXML>
)";

CT2DialogBar& InstrumentBar(CQuenterlodeApp& app) { return *app.GetFrame()->findChild<CT2DialogBar*>(); }
CStakeBar* StakeBar(CQuenterlodeApp& app) { return app.GetFrame()->findChild<CStakeBar*>(); }

}  // namespace

TEST(RoadDay, AStationOffsetAndASlopeStakeOfARoadAreStakedAndRecorded) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(
      WriteFile(home.filePath("control.csv"), "1,1000.000,1000.000,100.000,CP\n2,1100.000,1000.000,100.000,CP\n"));
  ASSERT_NO_FATAL_FAILURE(WriteFile(home.filePath("road.xml"), kRoad));

  // Prisms held at the ground with no target height, as the stakeout on this day is measured: at the left edge of
  // station 20 (E 1044, N 1020, 99.9), and 2 beyond it and 2 lower, where a slope of 1 in 1 from the edge
  // meets the ground.
  simulator::Site site = SiteOverPointOne();
  for (const simulator::Vector& ground : {simulator::Vector{1044, 1020, 99.9}, simulator::Vector{1042, 1020, 97.9}})
    site.prisms.push_back({"prism", ground, {}});
  simulator::TotalStation station(site);
  ASSERT_NO_FATAL_FAILURE(PutOnPort1(station));

  const EndDayOnFailure endOnFailure;
  ScreenDriver driver;
  StartNewMetricProject(driver, "Road");
  ImportCoordinates(driver, home.filePath("control.csv"), lx::kRoleControl, "2 points were imported.");
  OpenImportExport(driver, "Import LandXML");
  driver.Expect("CBackGndMgrDlg", [](Screen&) {}).Expect(CLoadStr(text::BackgroundAddTitle), [](Screen& screen) {
    for (int row = 1; row <= screen.RowCount("Files"); ++row)
      if (screen.Row(row, "Files").value(0) == "road.xml") screen.TapRow(row, "Files");
    screen.Tap("Open");
  });
  // Connecting the simulated instrument on port 1, and setting up over point 1 on point 2.
  ConnectSimulatedInstrument(driver);
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    CQuenterlodeApp* app = CQuenterlodeApp::Instance();
    ASSERT_EQ(app->GetT2()->isConnected, 1);
    app->GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    station.Aim(0, M_PI / 2);
    InstrumentBar(*app).OnMeasure();
    EXPECT_EQ(app->GetSurveyController()->currentSetup.IsComplete(1), 1);
    screen.Tap("Project");
  });
  ExpectSetupOnPointOne(driver);

  // The road as the road settings leave it: its cross sections give the shape. Then the staking menu.
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
    lx::AlignmentQV* road = app.LandXml().FindAlignment("Main");
    ASSERT_NE(road, nullptr);
    road->roadUseXsect = 1;
    road->roadXsectName = "FG";
    road->roadProfile = road->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG");
    driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakingAlignment)); })
        .Expect("CAlignStakeDlg", [&](Screen& dialog) {
          auto& stake = static_cast<CAlignStakeDlg&>(dialog.Dialog());
          EXPECT_EQ(stake.Values().station, 20) << "the first cross section";
          // The first opening has no vertex chosen: the left edge is the first vertex.
          stake.Button(1772)->click();
          QCoreApplication::processEvents();
          EXPECT_EQ(stake.Values().side, -1);
          EXPECT_EQ(stake.Values().offset, 6);
          EXPECT_NEAR(stake.Values().stakePoint.easting, 1044, 1e-9);
          EXPECT_NEAR(stake.Values().stakeElevation, 99.9, 1e-9);
          stake.Button(1016)->click();
        });
    app.Commands().RunCommand(CTopoToolbar3::kCmdStaking);
    QCoreApplication::processEvents();
    CStakeBar* bar = StakeBar(app);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Guidance().m_byStation);
    bar->OnTimer();
    AimAt(station, site, 1);
    InstrumentBar(app).OnMeasure();
    ASSERT_TRUE(bar->Rows().canStore) << bar->Rows().values[0].toStdString();
    // Stored, the stakeout goes back to the dialog where it left off; from there the slope stake.
    driver.Expect(CLoadStr(text::StationOffsetStakeTitle), [](Screen& results) { results.Tap("Store"); })
        .Expect("CAlignStakeDlg", [](Screen& dialog) {
          auto& stake = static_cast<CAlignStakeDlg&>(dialog.Dialog());
          EXPECT_EQ(stake.Values().station, 20) << "resumed";
          static_cast<CAlignStakeDlg&>(dialog.Dialog()).Button(1017)->click();
        });
    bar->OnStore();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->Guidance().m_slopeStake);
    bar->OnTimer();
    AimAt(station, site, 2);
    InstrumentBar(app).OnMeasure();
    EXPECT_TRUE(IsDefined(bar->Guidance().m_designPnt.easting)) << "a catch point";
    EXPECT_NEAR(bar->Guidance().m_designPnt.easting, 1042, 0.01) << "the catch point";
    ASSERT_TRUE(bar->Rows().canStore) << bar->Rows().values[0].toStdString();
    driver.Expect(CLoadStr(text::SlopeStakeTitle), [](Screen& results) { results.Tap("Store"); })
        .Expect("CAlignStakeDlg",
                [](Screen& dialog) { static_cast<CAlignStakeDlg&>(dialog.Dialog()).Button(IdCancel)->click(); });
    bar->OnStore();
    QCoreApplication::processEvents();
    // Both stakes are in the cut sheets of their kinds.
    QStringList stationRow, slopeRow;
    WriteCutSheet(driver, app, "Stations and offsets", "stations", stationRow);
    WriteCutSheet(driver, app, "Slope stakes", "slopes", slopeRow);
    EXPECT_TRUE(stationRow.join(',').contains("20.000")) << stationRow.join(',').toStdString();
    EXPECT_TRUE(slopeRow.join(',').contains("20.000")) << slopeRow.join(',').toStdString();
    driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Exit"); }).Expect("CPrompt", [](Screen& prompt) {
      prompt.Tap("Yes");
    });
    screen.Tap("Close");
  });
  RunProgram(home.path());
  driver.Finish();
  station.Stop();
  PortMap::Shared().Set(1, {});
  Clock::SetSpeed(1);

  const QString raw = QString::fromUtf8(ReadFile(home.path() + "/Road/Road.raw"));
  const QStringList lines = raw.split('\n');
  const auto first = [&lines](const QString& start) {
    for (const QString& line : lines)
      if (line.startsWith(start)) return line.trimmed();
    return QString();
  };
  EXPECT_TRUE(first("CF,ST").startsWith("CF,ST20.000,OD")) << raw.toStdString();
  EXPECT_TRUE(first("OE,ST").startsWith("OE,ST20.000,")) << raw.toStdString();
  EXPECT_TRUE(first("DE,").startsWith("DE,")) << raw.toStdString();
  EXPECT_TRUE(first("SD,").startsWith("SD,")) << raw.toStdString();
  EXPECT_TRUE(first("SL,ST").startsWith("SL,ST20.000,")) << raw.toStdString();
  // The catch point 2 out and 2 down from the edge, 2.3 below the crown on the centre line.
  EXPECT_TRUE(first("SL,ST").contains(",HH2.000,VH-2.000,HC8.000,VC-2.300,")) << raw.toStdString();
  EXPECT_EQ(raw.count("SK,OP1,"), 2) << "the two stake shots";
}
