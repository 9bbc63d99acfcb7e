// The GNSS screens in the running program: the receiver on the instrument bar, a measured point in the
// project and its raw file, the observation bar's reading.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/gnss_site.h"
#include "app/main_frame.h"

#include "coordsys/texts.h"

#include "data/point_store.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/gnss_bar.h"
#include "gnss/ui/texts.h"
#include "measure/ui/observation_bar.h"
#include "platform/widgets/button.h"
#include "simulator/nmea_receiver.h"

#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

/// The demonstration receiver's recording: half an hour standing, RTK-fixed, where the shipped walk starts
/// (at an ellipsoidal height of 350 m in UTM zone 11 north). A point measured at any moment of the replay
/// stands there, however late a loaded machine gets to it.
QByteArray StandingRecording() {
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350.0, 1e6}, {34.0509, -117.2, 351.5, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  receiver.SetCorrectionsAssumed(true);
  QByteArray recording;
  for (int epoch = 0; epoch < 1800; ++epoch) recording += receiver.NextEpoch(1.0);
  return recording;
}

/// The GNSS Site of `home` with the demonstration receiver's recording `StandingRecording`.
void MakeDemoSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  QFile demo(home.filePath("DemoNMEA.txt"));
  ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
  demo.write(StandingRecording());
}

QStringList RawLines(const QTemporaryDir& home) {
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  if (!raw.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(raw.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
}

qsizetype Find(const QStringList& lines, const QString& start, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i)
    if (lines[i].startsWith(start)) return i;
  return -1;
}

}  // namespace

TEST(GnssScreens, TheDemonstrationReceiverOnTheBarMeasuresAPointIntoTheProjectAndItsRawFile) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDemoSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  const FastClock fast;
  ScreenDriver driver;
  CGnssBar* bar = nullptr;
  G2* manager = nullptr;
  QString observed;
  const auto measure = [&](Screen& screen) {
    CKWDialog& dialog = screen.Dialog();
    ASSERT_TRUE(RunUntil([&] { return dialog.OkButton()->isEnabled(); })) << "the occupation completes";
    screen.Tap(CLoadStr(text::GnssStore));
  };
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                [&] {
                  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                  manager = app.GetGnss();
                  CGPSConfig& config = app.GnssConfig();
                  int demo = -1;
                  for (int i = 0; i < config.ProfileCount(); ++i)
                    if (config.ProfileAt(i)->GNSSMode == kRoleDemo) demo = i;
                  ASSERT_GE(demo, 0);
                  // The project's system, as its selection leaves it.
                  app.SetCoordSys("UTM83-11");
                  app.SetGeoidModel(CLoadStr(text::NoGeoidEllipsoidHeights));
                  app.SetInstrumentKind(kRoleDemo);
                  config.SelectProfile(demo);
                  config.m_Profile.AntennaHeight = 2.0;
                  config.m_Profile.AntennaAPCL1 = 113.0;
                  ASSERT_EQ(app.Commands().gnssConnect(1), 1);
                  app.Commands().resetInstrumentBar();
                  CMainFrame* frame = app.GetFrame();
                  ASSERT_NE(frame, nullptr);
                  frame->ShowBars();
                  bar = frame->Bar(FrameBar::Instrument)->findChild<CGnssBar*>();
                  ASSERT_NE(bar, nullptr);
                  EXPECT_TRUE(bar->isVisibleTo(frame->Bar(FrameBar::Instrument))) << "the receiver's face is shown";
                  CBtn* press = bar->Button(CGnssBar::kMeasureButton);
                  ASSERT_TRUE(RunUntil([&] { return press->isEnabled(); })) << "a position enables measuring";
                  bar->OnMeasure();
                  auto* observation = dynamic_cast<CObservationToolbar*>(frame->Bar(FrameBar::ObservationToolbar));
                  ASSERT_NE(observation, nullptr);
                  const ObservationPage page = observation->Pages().Page(0);
                  observed = page.values[0] + page.values[1] + page.values[2];
                }();
                CQuenterlodeApp::Instance()->Commands().gnssConnect(0);
                screen.Tap("Exit");
              })
      .Expect("CGPSMeasureDlg", measure)
      .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  Pnt stored;
  bool found = false;
  {
    CQuenterlodeApp app;
    ASSERT_TRUE(app.InitInstance());
    QApplication::exec();
    found = app.GetPointStore().GetPntByName(stored, "1") == 1;
    app.ExitInstance();
  }
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  ASSERT_TRUE(found) << "point 1 is stored";
  // The recording stands inside UTM zone 11 north, in a project in US survey feet; the stored elevation is
  // the mark's, 2.113 below the antenna's phase centre.
  const double foot = 1200.0 / 3937.0;
  EXPECT_GT(stored.easting * foot, 166000);
  EXPECT_LT(stored.easting * foot, 834000);
  EXPECT_GT(stored.northing * foot, 3000000);
  EXPECT_NEAR(stored.elevation * foot, 350.0 - 2.113, 0.01) << "the antenna stands at 350 m";
  EXPECT_FALSE(observed.isEmpty()) << "the observation bar shows the receiver's reading";

  const QStringList lines = RawLines(home);
  const qsizetype tolerance = Find(lines, "--GNSS Profile Tolerance RT: Obs=5,");
  ASSERT_GE(tolerance, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[tolerance + 1], "--GNSS Profile Tolerance PP: Not Active");
  const qsizetype statistics = Find(lines, "--GNSS Statistics RT: Obs=5,", tolerance);
  ASSERT_GE(statistics, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[statistics + 1], "--GNSS Statistics PP: Not Active");
  EXPECT_GE(Find(lines, "--Antenna: ", statistics), 0);
  EXPECT_GE(Find(lines, "AH,DC2,MA6.562,ME2,RA6.932", statistics), 0) << lines.join('\n').toStdString();
  const qsizetype epoch = Find(lines, "EP,", statistics);
  ASSERT_GE(epoch, 0);
  const QRegularExpressionMatch height = QRegularExpression(",HT([-0-9.]+),").match(lines[epoch]);
  ASSERT_TRUE(height.hasMatch()) << lines[epoch].toStdString();
  EXPECT_NEAR(height.captured(1).toDouble() * foot, stored.elevation * foot, 1e-3) << "a mark of no geoid model";
  EXPECT_GE(Find(lines, "GS,PN1,", epoch), 0) << lines.join('\n').toStdString();
}

TEST(GnssScreens, TheConfigurationSheetOpensItsPagesAndGreysThoseTheProgramLacks) {
  CQuenterlodeApp app;
  CAppCommands& commands = app.Commands();
  InstallToolCommands(app, commands);
  ASSERT_TRUE(commands.HasCommand(kCmdConfigureGnssProfile));
  CGPSConfig& config = app.GnssConfig();
  config.m_Profile.GNSSMode = kRoleRover;
  config.m_Profile.tolerances[0].Desc = "Topo";
  const auto button = [](Screen& screen, const QString& start) -> QAbstractButton* {
    for (QAbstractButton* candidate : screen.Dialog().findChildren<QAbstractButton*>())
      if (candidate->isVisible() && candidate->text().startsWith(start)) return candidate;
    return nullptr;
  };
  ScreenDriver driver;
  driver
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                ASSERT_NE(button(screen, CLoadStr(text::ReceiverItem)), nullptr);
                EXPECT_TRUE(button(screen, CLoadStr(text::ReceiverItem))->isEnabled());
                EXPECT_TRUE(button(screen, CLoadStr(text::AntennaItem))->isEnabled());
                QAbstractButton* tolerance = button(screen, CLoadStr(text::EditToleranceItem));
                ASSERT_NE(tolerance, nullptr);
                EXPECT_TRUE(tolerance->isEnabled());
                tolerance->click();
              })
      .Expect("CPageGPSCfgTol",
              [](Screen& screen) {
                EXPECT_EQ(screen.Title(), "Tolerance Mode 1");
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Dialog().EndDialog(IdCancel); });
  commands.RunCommand(kCmdConfigureGnssProfile);
  driver.Finish();
}
