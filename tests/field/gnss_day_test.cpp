// A GNSS field day on an empty program folder with the simulated receiver and a caster on the loopback
// address, worked through the real screens as a new user works them: a new job chooses its coordinate
// system and vertical model, the rover starts its NTRIP link, measures a point, records automatically
// along a walk and writes its points to an ASCII file.

#include "app/gnss_site.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "coordsys/ui/texts.h"
#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/gnss_bar.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "support/loopback_caster.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

/// While it lives, the first failure closes the running program, so that a day that goes wrong ends there
/// instead of running on through screens that no script expects.
class EndDayOnFailure : public ::testing::EmptyTestEventListener {
 public:
  EndDayOnFailure() { ::testing::UnitTest::GetInstance()->listeners().Append(this); }
  ~EndDayOnFailure() override { ::testing::UnitTest::GetInstance()->listeners().Release(this); }
  EndDayOnFailure(const EndDayOnFailure&) = delete;
  EndDayOnFailure& operator=(const EndDayOnFailure&) = delete;
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (CQuenterlodeApp* app = CQuenterlodeApp::Instance(); app && result.failed()) app->CloseApplication();
  }
};

const QByteArray kRtcm = "\xD3\x00\x13RTCM3-FROM-THE-CASTER";

/// The caster's one mountpoint, an RTCM 3 stream near the site, for the crew's login.
LoopbackCaster::Answer Serve(const QByteArray& request, int) {
  if (request.startsWith("GET / "))
    return {{LoopbackCaster::SourceTable({"STR;RTCM3NEAR;Riverside;RTCM 3.2;1004(1),1012(1);2;GPS+GLO;LOOPNET;USA;"
                                          "34.05;-117.20;1;0;sNTRIP;none;B;N;9600;"})},
            false};
  if (!request.contains("Authorization: Basic " + QByteArray("crew:secret").toBase64() + "\r\n"))
    return {{"HTTP/1.0 401 Unauthorized\r\n\r\n"}, false};
  return {{"ICY 200 OK\r\n\r\n", kRtcm, kRtcm}, true};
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

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

/// A spot `east` and `north` metres from the receiver's start, `up` above it.
simulator::Waypoint Offset(double east, double north, double up, double pause = 1e6) {
  constexpr double kMetresPerDegree = 111320.0;
  const double latitude = ReceiverOnCom3::kLatitude;
  return {latitude + north / kMetresPerDegree,
          ReceiverOnCom3::kLongitude + east / (kMetresPerDegree * std::cos(latitude * M_PI / 180)),
          ReceiverOnCom3::kHeight + up, pause};
}

/// The project coordinates of the ground mark under an antenna `antenna` metres above it at `spot`.
Pnt MarkUnder(CQuenterlodeApp& app, const simulator::Waypoint& spot, double antenna) {
  Pnt mark;
  EXPECT_EQ(app.GetGnss()->Position().GeodeticToGrid(spot.latitude, spot.longitude, spot.height - antenna,
                                                     &mark.northing, &mark.easting, &mark.elevation),
            CGPSPosition::kDone);
  return mark;
}

constexpr double kAntennaHeight = 2.0;

/// The day's points as an ASCII file "points" in the job folder, from the project menu; then the program ends.
void ExportAndExit(ScreenDriver& driver) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Export Coordinates"); })
      .Expect("Export Coordinates", [](Screen& screen) { screen.Tap("Export"); })
      .Expect("Export Coordinates",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("points");
                screen.Tap("Save");
              })
      .Expect("Export Coordinates", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
}

}  // namespace

TEST(GnssDay, ANewJobTakesItsSystemStartsTheLinkMeasuresRecordsAlongAWalkAndExports) {
  QTemporaryDir home;
  Clock::SetSpeed(50);
  ReceiverOnCom3 receiver;
  receiver.KeepFixOnceCorrected();
  LoopbackCaster caster(Serve);
  // The measured spot is the start; the walk goes 20 m east and 1 m up.
  const simulator::Waypoint start = Offset(0, 0, 0), end = Offset(20, 0, 1);
  Pnt measured, walkStart, walkEnd;
  int recorded = 0;

  const EndDayOnFailure endOnFailure;
  ScreenDriver driver;
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CDlgStart", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CDlgNewProj",
              [](Screen& screen) {
                screen.Type("Project name", "Rover");
                screen.Tap("OK");
              })
      .Expect("CPageSettingsMisc", [](Screen& screen) {
        auto* family = screen.Dialog().findChild<CComboEx*>("distanceFamily");
        ASSERT_NE(family, nullptr);
        family->SelectByData(1, true);
        emit family->SelectionChanged(family->currentIndex());
        screen.Tap("OK");
      });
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
    // A point measured where the receiver stands.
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
    measured = MarkUnder(app, start, kAntennaHeight);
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
    walkStart = MarkUnder(app, start, kAntennaHeight);
    walkEnd = MarkUnder(app, end, kAntennaHeight);
    app.Commands().gnssConnect(0);
    ExportAndExit(driver);
    screen.Tap("Project");
  });
  RunProgram(home.path());
  driver.Finish();
  Clock::SetSpeed(1);

  // The measured point is the mark under the receiver's true position; the recorded ones lie on the walk.
  const QStringList lines =
      QString::fromUtf8(ReadAll(home.path() + "/Rover/points.txt")).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + recorded) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0].section(',', 0, 3), QString::fromStdString(Sprintf("100,%.3f,%.3f,%.3f", measured.northing,
                                                                        measured.easting, measured.elevation)));
  EXPECT_GE(recorded, 4);
  const double length = std::hypot(walkEnd.easting - walkStart.easting, walkEnd.northing - walkStart.northing);
  double along = -1;
  for (qsizetype k = 1; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k].toStdString());
    const QStringList fields = lines[k].split(',');
    ASSERT_GE(fields.size(), 4);
    const double north = fields[1].toDouble(), east = fields[2].toDouble(), elevation = fields[3].toDouble();
    const double share = ((east - walkStart.easting) * (walkEnd.easting - walkStart.easting) +
                          (north - walkStart.northing) * (walkEnd.northing - walkStart.northing)) /
                         (length * length);
    EXPECT_GE(share, -1e-6);
    EXPECT_LE(share, 1 + 1e-6);
    EXPECT_GT(share, along) << "in the order walked";
    along = share;
    EXPECT_NEAR(north, walkStart.northing + share * (walkEnd.northing - walkStart.northing), 2e-3);
    EXPECT_NEAR(east, walkStart.easting + share * (walkEnd.easting - walkStart.easting), 2e-3);
    EXPECT_NEAR(elevation, walkStart.elevation + share * (walkEnd.elevation - walkStart.elevation), 2e-3);
  }
}
