// The GNSS manager in the program: its notices from the receive thread, its profiles and its hooks.

#include "app/application.h"
#include "app/coordsys_host.h"

#include "gnss/drivers/gnss_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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
