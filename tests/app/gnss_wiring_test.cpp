// The GNSS manager in the program: its notices from the receive thread, its profiles and its hooks.

#include "app/application.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/gnss_host.h"
#include "app/linework_host.h"
#include "app/topo_toolbars.h"

#include "coordsys/geo_coord_sys.h"

#include "gnss/drivers/gnss_manager.h"

#include "support/full_disk.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

TEST(GnssWiring, TheManagersNoticesFromTheReceiveThreadRunTheirHandlersOnTheScreensThread) {
  CQuenterlodeApp app;
  std::map<QString, int> runs;
  QThread* ranOn = nullptr;
  for (const char* name : {"G2_SetTrack", "G2_Pan", "G2_AutoRecord"})
    app.Commands().RegisterMessage(name, [&runs, &ranOn, name] {
      ++runs[name];
      ranOn = QThread::currentThread();
    });
  G2* manager = app.GetGnss();
  ASSERT_NE(manager, nullptr);
  std::thread receiver([manager] {
    emit manager->SetTrackNotice();
    emit manager->PanNotice();
    emit manager->AutoRecordNotice();
  });
  receiver.join();
  EXPECT_TRUE(runs.empty()) << "nothing runs on the receive thread";
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, (std::map<QString, int>{{"G2_SetTrack", 1}, {"G2_Pan", 1}, {"G2_AutoRecord", 1}}));
  EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(GnssWiring, AReceiversNoticeShowsThroughTheInstrumentBarWhichThenOpensTheFollowUpItOffers) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(
      home,
      [](CQuenterlodeApp& app) {
        // As the manager posts it from its receive thread.
        std::thread receiver([&app] {
          app.GetGnssHost().PostBarNotice("Coordinate system", "The position is outside the system", true, false);
        });
        receiver.join();
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
      },
      [](ScreenDriver& driver) {
        driver
            .Expect("CPrompt",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Message(), "The position is outside the system");
                      screen.Tap("OK");
                    })
            .Expect("CGeoSelectDlg", [](Screen& screen) { screen.Tap("Cancel"); });
      });
}

TEST(GnssWiring, TheProfilesAreTheManagersAndWithNothingConnectedTheHooksSaySo) {
  CQuenterlodeApp app;
  EXPECT_EQ(&app.GnssConfig(), &app.GetGnss()->Config());
  // One conversion service: the receiver's positions go through the project's system and calibration.
  EXPECT_EQ(&app.GetGnss()->Position(), &app.CoordSys().Position());
  EXPECT_FALSE(app.Commands().gnssActive());
  ASSERT_TRUE(app.Commands().gnssConnect);
  EXPECT_EQ(app.Commands().gnssConnect(0), 1);
  EXPECT_FALSE(app.Commands().gnssActive());
}

TEST(GnssWiring, AnAutomaticallyRecordedPointCarriesItsReferenceStationPostProcessingAndToleranceNotes) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  ASSERT_TRUE(app.GetDocument().CreateProject(home.filePath("Site")));
  G2DataStatistics statistics;
  statistics.acceptedEpochs = 5;
  statistics.solutionType = kSolutionRtkFixed;
  statistics.satellitesUsed = 9;
  statistics.pdop = 1.5;
  statistics.geodetic.sigmaLatitude = 0.003;
  statistics.geodetic.sigmaLongitude = 0.004;
  statistics.geodetic.sigmaHeight = 0.01;
  statistics.correction.stationId = "BASE7";
  statistics.correction.format = "RTCM3";
  statistics.toleranceComplete = 1;
  statistics.timerComplete = 1;
  statistics.logFileName = "occupation.T02";
  statistics.timerElapsed = 120000;
  statistics.timerMinSatellites = 6;
  statistics.navigationMode = 4;  // the receiver's own number for its solution
  // Week 2000 began on 2018-05-06; an hour into it, and two minutes later.
  statistics.startTime = QDateTime(QDate(2018, 5, 6), QTime(1, 0), Qt::UTC);
  statistics.endTime = QDateTime(QDate(2018, 5, 6), QTime(1, 2), Qt::UTC);
  Pnt point;
  point.name = "40";
  point.northing = 1000;
  point.easting = 2000;
  point.elevation = 30;
  CGnssHost(app).WriteGnssStatistics(point, 1.8, 1.8, 120000, statistics);

  QFile raw(home.filePath("Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(raw.readAll());
  EXPECT_TRUE(written.contains(
      QRegularExpression("GNSS Statistics RT: Obs=5,Solution=[^,]+,SolutionBrevin=4,PDOPMax=1.50,SVMin=9,"
                         "StdDevH=[^,]+,StdDevV=[^,]+,RefID=BASE7,.*RefFormat=RTCM3")))
      << written.toStdString();
  EXPECT_TRUE(written.contains("GNSS Statistics PP: File=occupation.T02,Time=2.0min,SVMin=6"));
  EXPECT_TRUE(written.contains("PP Time: StartWeek=2000,StartSec=3600.0,StopWeek=2000,StopSec=3720.0"));
  const QStringList lines = written.split('\n');
  const auto rt =
      std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.contains("Statistics RT:"); });
  ASSERT_NE(rt, lines.begin());
  EXPECT_TRUE((rt - 1)->startsWith("--GNSS Profile Tolerance")) << "the profile's tolerance notes come first";
  EXPECT_TRUE(written.contains(QRegularExpression("\nEP,[^\n]*,RN0\\.00[1-9]"))) << "the epoch has its precisions";
  app.GetDocument().OnCloseDocument();
}

TEST(GnssWiring, ToleranceNotesThatAFullDiskRefusedGoWithTheNextPoint) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  ASSERT_TRUE(app.GetDocument().CreateProject(home.filePath("Site")));
  const QString path = home.filePath("Site/Site.raw");
  G2DataStatistics statistics;
  statistics.acceptedEpochs = 5;
  statistics.solutionType = kSolutionRtkFixed;
  Pnt point;
  point.name = "40";
  {
    const DiskFullAfter full(path, 0);
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
    EXPECT_FALSE(CGnssHost(app).WriteGnssStatistics(point, 1.8, 1.8, 120000, statistics));
    driver.Finish();
  }
  point.name = "41";
  EXPECT_TRUE(CGnssHost(app).WriteGnssStatistics(point, 1.8, 1.8, 120000, statistics));
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(raw.readAll());
  EXPECT_TRUE(written.contains("--GNSS Profile Tolerance RT:")) << written.toStdString();
  EXPECT_TRUE(written.contains("--GNSS Profile Tolerance PP:")) << written.toStdString();
  app.GetDocument().OnCloseDocument();
}

TEST(GnssWiring, AnAutomaticallyRecordedPointTakesTheLineworkModeAsItsLineCommand) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  ASSERT_TRUE(app.GetDocument().CreateProject(home.filePath("Site")));
  const struct {
    int mode;
    int geometry;
  } cases[] = {{kLineworkLine, 1}, {kLineworkCurve, 2}, {kLineworkArc, 2}, {kLineworkOff, 1}};
  int number = 50;
  for (const auto& [mode, geometry] : cases) {
    app.Linework().SetLineworkMode(mode);  // as the topo bar sets it
    Pnt point;
    point.name = QString::number(++number);
    point.northing = 1000 + number;
    point.easting = 2000;
    point.elevation = 30;
    ASSERT_TRUE(CGnssHost(app).StoreMeasuredPoint(point, 12, {})) << mode;
    EXPECT_EQ(app.GetPointStore().FindPoint(point.name)->getPointGeometry(), geometry) << mode;
  }
  app.GetDocument().OnCloseDocument();
}
