// A GNSS field day on an empty program folder with the simulated receiver and a caster on the loopback
// address, worked through the real screens as a new user works them: a new job chooses its coordinate
// system and vertical model and imports its control, the rover starts its NTRIP link, calibrates the site
// on two control points, measures a point, records automatically along a walk, writes its points to an
// ASCII file and stakes a listed peg. The coordinates checked are the marks under the receiver's true
// positions, in the site grid.

#include "app/gnss_site.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "coordsys/ui/local_transformation_dialogs.h"
#include "coordsys/ui/texts.h"
#include "data/point_store.h"
#include "field/day_screens.h"
#include "field/day_station.h"
#include "field/end_day_on_failure.h"
#include "field/import_screens.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/gnss_bar.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/texts.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/enumerations.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "stakeout/ui/stake_bar.h"
#include "support/loopback_caster.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QByteArray kRtcm = "\xD3\x00\x13RTCM3-FROM-THE-CASTER";

/// The caster's one mountpoint, an RTCM 3 stream near the site, for the crew's login.
LoopbackCaster::Answer Serve(const QByteArray& request, int) {
  if (request.startsWith("GET / "))
    return {{LoopbackCaster::SourceTable({"STR;RTCM3NEAR;Riverside;RTCM 3.2;1004(1),1012(1);2;GPS+GLO;LOOPNET;USA;"
                                          "34.05;-117.20;1;0;sNTRIP;none;B;N;9600;"})},
            false};
  if (!request.contains("Authorization: Basic " + QByteArray("crew:secret").toBase64() + "\r\n"))
    return {{"HTTP/1.0 401 Unauthorized\r\n\r\n"}, false};
  return {{"ICY 200 OK\r\n", kRtcm, kRtcm}, true};
}

/// Chooses the entry `text` of the list beside the form label `label`, as a tap on it would.
void Choose(Screen& screen, const QString& label, const QString& text) {
  auto* combo = qobject_cast<CComboEx*>(screen.Field(label));
  ASSERT_NE(combo, nullptr) << label.toStdString();
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  emit combo->SelectionChanged(index);
}

/// A spot `east` and `north` metres from the receiver's start, `up` above it.
simulator::Waypoint Offset(double east, double north, double up, double pause = 1e6) {
  constexpr double kMetresPerDegree = 111320.0;
  const double latitude = ReceiverOnCom3::kLatitude;
  return {latitude + north / kMetresPerDegree,
          ReceiverOnCom3::kLongitude + east / (kMetresPerDegree * std::cos(latitude * M_PI / 180)),
          ReceiverOnCom3::kHeight + up, pause};
}

/// The site grid: the receiver's grid turned by 30 degrees and shifted, 12 m higher, as the site's own
/// control has it.
Pnt ToSite(double north, double east, double elevation) {
  const double turn = 30.0 * M_PI / 180;
  const double n = north - 3768000, e = east - 481000;
  Pnt site;
  site.northing = 2000 + n * std::cos(turn) + e * std::sin(turn);
  site.easting = 5000 + e * std::cos(turn) - n * std::sin(turn);
  site.elevation = elevation + 12.0;
  return site;
}

/// The site coordinates of the ground mark under an antenna `antenna` metres above `spot`, from a conversion
/// of the test's own.
Pnt MarkUnder(const simulator::Waypoint& spot, double antenna) {
  CGPSPosition grid;
  QString error;
  EXPECT_TRUE(grid.SetProjection("UTM83-11", CLoadStr(text::NoGeoidEllipsoidHeights), error)) << error.toStdString();
  double north = 0, east = 0, elevation = 0;
  EXPECT_EQ(grid.GeodeticToGrid(spot.latitude, spot.longitude, spot.height - antenna, &north, &east, &elevation),
            CGPSPosition::kDone);
  return ToSite(north, east, elevation);
}

/// The shown screen of `Kind`, modeless in the main window; null when none is shown.
template <typename Kind>
Kind* Shown() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* screen = qobject_cast<Kind*>(widget); screen && screen->isVisible()) return screen;
  return nullptr;
}

/// Walks the receiver to `spot` and lets the program run until its position is there and it may measure.
void WalkThere(ReceiverOnCom3& receiver, G2& manager, CGnssBar& bar, const simulator::Waypoint& spot) {
  receiver.WalkTo({spot});
  ASSERT_TRUE(RunUntil([&] {
    G2Data data;
    return bar.Button(CGnssBar::kMeasureButton)->isEnabled() && manager.GetLatestData(data) == 1 &&
           std::abs(data.position.geodetic.latitude - spot.latitude) < 1e-9 &&
           std::abs(data.position.geodetic.longitude - spot.longitude) < 1e-9;
  }));
}

/// The measurement dialog: OK once the occupation is complete.
void Occupy(Screen& screen) {
  ASSERT_TRUE(RunUntil([&] { return screen.Dialog().OkButton()->isEnabled(); })) << "the occupation completes";
  screen.Tap(screen.Dialog().OkButton()->text());
}

constexpr double kAntennaHeight = 2.0;

}  // namespace

TEST(GnssDay, ANewJobTakesItsSystemStartsTheLinkCalibratesMeasuresRecordsAlongAWalkExportsAndStakesAPeg) {
  QTemporaryDir home;
  Clock::SetSpeed(50);
  ReceiverOnCom3 receiver;
  receiver.KeepFixOnceCorrected();
  LoopbackCaster caster(Serve);
  // The site's control K1 and K2, known in its own grid, where the receiver starts and 40 m north; a point
  // measured between them, and a walk from there 20 m east and 1 m up.
  const simulator::Waypoint control[] = {Offset(0, 0, 0), Offset(0, 40, 1.5)};
  const simulator::Waypoint point = Offset(10, 20, 0.5), end = Offset(30, 20, 1.5);
  const Pnt known[] = {MarkUnder(control[0], kAntennaHeight), MarkUnder(control[1], kAntennaHeight)};
  {
    QFile file(home.filePath("control.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int k = 0; k < 2; ++k)
      file.write(QByteArray::fromStdString(
          Sprintf("K%d,%.4f,%.4f,%.4f,CP\n", k + 1, known[k].northing, known[k].easting, known[k].elevation)));
  }
  const Pnt measured = MarkUnder(point, kAntennaHeight), walkStart = measured, walkEnd = MarkUnder(end, kAntennaHeight);
  // Peg P1 to stake, and where the rod stands when it is staked, 5 mm east of it.
  const simulator::Waypoint peg = Offset(15, 30, 0.8), rod = Offset(15.005, 30, 0.8);
  const Pnt pegMark = MarkUnder(peg, kAntennaHeight), rodMark = MarkUnder(rod, kAntennaHeight);
  {
    QFile file(home.filePath("pegs.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(
        Sprintf("P1,%.4f,%.4f,%.4f,PEG\n", pegMark.northing, pegMark.easting, pegMark.elevation)));
  }
  int recorded = 0;
  QStringList residuals;

  const EndDayOnFailure endOnFailure;
  ScreenDriver driver;
  StartNewMetricProject(driver, "Rover");
  // The system and the vertical model: UTM zone 11 on NAD83, ellipsoidal heights.
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinate System"); })
      .Expect("CGeoSelectDlg", [](Screen& screen) {
        ASSERT_NO_FATAL_FAILURE(Choose(screen, CLoadStr(text::CoordSysChoice), "UTM83-11"));
        ASSERT_NO_FATAL_FAILURE(
            Choose(screen, CLoadStr(text::VerticalModelChoice), CLoadStr(text::NoGeoidEllipsoidHeights)));
        screen.Tap("OK");
      });
  // The control comes in as control points, the peg as a point to stake.
  ImportCoordinates(driver, home.filePath("control.csv"), lx::kRoleControl, "2 points were imported.");
  ImportCoordinates(driver, home.filePath("pegs.csv"), lx::kRoleDesign, "1 points were imported.");
  // The rover on COM3 and its internet link to the caster, with the mountpoint picked from its table.
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
    EXPECT_EQ(app.GetCoordSys(), "UTM83-11") << "the choice on the selection screen";
    CGnssBar* bar = ConnectRoverOnCom3(app);
    ASSERT_NE(bar, nullptr);
    app.GnssConfig().m_Profile.AntennaHeight = kAntennaHeight;
    OpenLinkPageWithCaster(driver, caster.Port(), "secret", [](Screen& link) { link.Tap(CLoadStr(text::StartLink)); });
    driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::MountpointFromTable)); })
        .Expect("CGPSDlgNTRIP", [](Screen& table) {
          table.Tap(CLoadStr(text::NtripConnect));
          table.Tap(CLoadStr(text::NtripConnect));
        });
    Press(bar->Button(CGnssBar::kTaskButton));
    ASSERT_TRUE(RunUntil([&] { return receiver.Corrections().contains(kRtcm); })) << "the link runs";
    G2& gnss = *app.GetGnss();
    ASSERT_TRUE(RunUntil([&] { return bar->Button(CGnssBar::kMeasureButton)->isEnabled(); }));
    // The calibration: K1 and K2 measured in the pair mode become the pairs of the local transformation.
    bar->SetMeasureMode(kBarModePair);
    for (int k = 0; k < 2; ++k) {
      driver.Expect("CGPSMeasureDlg", Occupy).Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::StoreMeasuredPointToo));
        prompt.Tap("No");
      });
      if (k == 0) driver.Expect("CLTParamScreen", [](Screen&) {}).Expect("CLTPairsDlg", [](Screen&) {});
      ASSERT_NO_FATAL_FAILURE(WalkThere(receiver, gnss, *bar, control[k]));
      Press(bar->Button(CGnssBar::kMeasureButton));
      ASSERT_TRUE(RunUntil([] {
        const CLTPairsDlg* shown = Shown<CLTPairsDlg>();
        return shown && shown->GetView() == CLTPairsDlg::kEditNew;
      }));
      Screen pair(*Shown<CLTPairsDlg>());
      pair.Type(CLoadStr(text::PairPointLabel), QString("K%1").arg(k + 1));
      pair.Tap("OK");
    }
    CLTPairsDlg* pairs = Shown<CLTPairsDlg>();
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->Grid()->GetRowCount(), 2);
    Screen(*pairs).Tap(CLoadStr(text::ComputeButton));
    for (int row = 1; row <= 2; ++row)
      for (int column = 3; column <= 5; ++column) residuals << pairs->Grid()->GetItemText(row, column);
    Screen(*pairs).Tap(pairs->GetAltRightCaption());
    CLTParamScreen* params = Shown<CLTParamScreen>();
    ASSERT_NE(params, nullptr);
    Screen(*params).Tap(params->GetAltRightCaption());
    // A point measured between the control points.
    ASSERT_NO_FATAL_FAILURE(WalkThere(receiver, gnss, *bar, point));
    driver
        .Expect("CGPSMeasureDlg",
                [](Screen& measure) {
                  ASSERT_TRUE(RunUntil([&] { return measure.Dialog().OkButton()->isEnabled(); }))
                      << "the occupation completes";
                  measure.Tap(CLoadStr(text::GnssStore));
                })
        .Expect("CDlgEditPnts", [](Screen& store) {
          store.Type("Name", "100");
          store.Tap("Store");
        });
    bar->SetMeasureMode(kBarModeMeasure);
    bar->OnMeasure();
    // Recording by distance along a walk of 20 m east, until the receiver stands at its end.
    const int before = app.GetPointStore().GetCount();
    bar->SetMeasureMode(kBarModeAutoRecord);
    bar->OnMeasure();
    ASSERT_EQ(gnss.m_bMeasuring.load(), 1);
    receiver.WalkTo({end});
    ASSERT_TRUE(RunUntil([&] {
      const simulator::Waypoint here = receiver.Here();
      return here.longitude == end.longitude && app.GetPointStore().GetCount() - before >= 4;
    }));
    bar->OnMeasure();
    EXPECT_EQ(gnss.m_bMeasuring.load(), 0) << "a second press ends the recording";
    recorded = app.GetPointStore().GetCount() - before;
    // The points as an ASCII file; then, back on the main menu, peg P1 is staked and the day ends.
    ExportPoints(driver);
    driver.Expect("CMenu1Dlg", [&, bar](Screen& menu) {
      CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
      G2& gnss = *app.GetGnss();
      const int before = app.GetPointStore().GetCount();
      // Peg P1 staked from the stake list: the guidance leads to it, and the rod 5 mm off is stored.
      driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Stake list"); })
          .Expect("CStakeListDlg", [](Screen& list) {
            ASSERT_EQ(list.RowCount(), 1);
            EXPECT_EQ(list.Row(1).value(0), "P1");
            list.TapRow(1);
            list.Tap("Stake");
          });
      app.Commands().RunCommand(CTopoToolbar3::kCmdStaking);
      QCoreApplication::processEvents();
      CStakeBar* stake = app.GetFrame()->findChild<CStakeBar*>();
      ASSERT_NE(stake, nullptr);
      EXPECT_EQ(stake->Guidance().m_designPnt.name, "P1");
      EXPECT_EQ(bar->GetMeasureMode(), kBarModeStake);
      ASSERT_NO_FATAL_FAILURE(WalkThere(receiver, gnss, *bar, rod));
      // The manager has the rod's position before the bar does: the rows are read once the bar's guidance
      // stands on the rod's mark, not on a position of the walk there.
      ASSERT_TRUE(RunUntil([&] {
        const Pnt& shown = stake->Guidance().m_currentPnt;
        return shown.IsDefined() &&
               std::hypot(shown.northing - rodMark.northing, shown.easting - rodMark.easting) < 2e-4 &&
               stake->Rows().canStore;
      })) << "the bar shows the rod's position";
      EXPECT_NEAR(stake->Guidance().m_distance, 0.005, 1e-3) << "the rod's offset from the peg";
      driver.Expect("CGPSMeasureDlg", Occupy)
          .Expect("Point stake", [](Screen& results) { results.Tap("Store"); })
          .Expect("Next point",
                  [](Screen& prompt) {
                    EXPECT_EQ(prompt.Message(), "Every point of the stake list is staked.");
                    prompt.Tap("OK");
                  })
          .Expect("CStakeListDlg", [](Screen& list) { list.Dialog().close(); });
      Press(bar->Button(CGnssBar::kMeasureButton));
      EXPECT_EQ(app.GetPointStore().GetCount(), before) << "a stake shot, no new point";
      const lx::CgPointQV* staked = app.GetPointStore().FindPoint("P1");
      ASSERT_NE(staked, nullptr);
      EXPECT_EQ(staked->getRole(), lx::kRoleStaked);
      app.Commands().gnssConnect(0);
      driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
      menu.Tap("Exit");
    });
    screen.Tap("Project");
  });
  RunProgram(home.path());
  driver.Finish();
  Clock::SetSpeed(1);

  // The measured point is the mark under the receiver's true position; the recorded ones lie on the walk.
  const QStringList lines =
      QString::fromUtf8(ReadFile(home.path() + "/Rover/points.txt")).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(residuals, QStringList(6, "0.000")) << "two pairs of one similarity fit without residuals";
  // The measured point and the recorded ones after it, by name, and the control as imported.
  ASSERT_EQ(lines.size(), 4 + recorded) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0].section(',', 0, 3), QString::fromStdString(Sprintf("100,%.3f,%.3f,%.3f", measured.northing,
                                                                        measured.easting, measured.elevation)));
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ(lines[recorded + 1 + k], QString::fromStdString(Sprintf("K%d,%.3f,%.3f,%.3f,CP", k + 1, known[k].northing,
                                                                      known[k].easting, known[k].elevation)));
  EXPECT_GE(recorded, 4);
  const double length = std::hypot(walkEnd.easting - walkStart.easting, walkEnd.northing - walkStart.northing);
  // The file holds millimetres: a point recorded where the walk ends may round to half a millimetre past it.
  const double rounding =
      0.0005 * (std::abs(walkEnd.easting - walkStart.easting) + std::abs(walkEnd.northing - walkStart.northing)) /
      (length * length);
  double along = -1;
  for (qsizetype k = 1; k <= recorded; ++k) {
    SCOPED_TRACE(lines[k].toStdString());
    const QStringList fields = lines[k].split(',');
    ASSERT_GE(fields.size(), 4);
    const double north = fields[1].toDouble(), east = fields[2].toDouble(), elevation = fields[3].toDouble();
    const double share = ((east - walkStart.easting) * (walkEnd.easting - walkStart.easting) +
                          (north - walkStart.northing) * (walkEnd.northing - walkStart.northing)) /
                         (length * length);
    EXPECT_GE(share, -rounding);
    EXPECT_LE(share, 1 + rounding);
    EXPECT_GT(share, along) << "in the order walked";
    along = share;
    EXPECT_NEAR(north, walkStart.northing + share * (walkEnd.northing - walkStart.northing), 2e-3);
    EXPECT_NEAR(east, walkStart.easting + share * (walkEnd.easting - walkStart.easting), 2e-3);
    EXPECT_NEAR(elevation, walkStart.elevation + share * (walkEnd.elevation - walkStart.elevation), 2e-3);
  }
}
