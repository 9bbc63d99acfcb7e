// The total station's connect in the running program against the simulated instrument, when the program closes
// while a screen of the connect shows.

#include "app/application.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "platform/base/clock.h"
#include "simulator/total_station.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "support/simulated_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

/// What the connect left behind when it returned.
struct ConnectEnd {
  int result = -1;
  int connected = -1;
  bool receiveThread = true;
  bool statusThread = true;
};

}  // namespace

// The progress window lets the screen run as the connect begins, and the level screen shows once the
// instrument answered: the program closing in either disconnects the instrument and takes its port, so the
// connect ends there and reports no connection, with no thread of it left running and no screen after it.
TEST(StationConnect, TheProgramClosingWhileTheConnectsProgressOrLevelShowsEndsTheConnect) {
  for (const bool onLevel : {false, true}) {
    SCOPED_TRACE(onLevel ? "closed on the level screen" : "closed as the progress window showed");
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeSite(home));
    simulator::TotalStation station{RoomOverPointOne()};
    ASSERT_TRUE(station.OpenTerminal());
    PortMap::Shared().Set(1, station.TerminalPath());
    Clock::SetSpeed(50);
    qputenv("QUENTERLODE_HOME", home.path().toUtf8());
    ConnectEnd end;
    {
      CQuenterlodeApp app;
      ScreenDriver driver;
      driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen&) {
        app.SetInstrumentKind(kKindTotalStation);
        T2* t2 = app.GetT2();
        ASSERT_EQ(t2->SelectModel(0x10001, 1), 1);
        t2->CurrentProfile().instrumentPort.Port = 1;
        // Handled at the first events the connect lets run: those of its progress window.
        if (!onLevel) QTimer::singleShot(0, &app, [&app] { app.CloseApplication(); });
        end.result = t2->Connect();
        end.connected = t2->isConnected;
        end.receiveThread = t2->ReceiveThreadRunning();
        end.statusThread = t2->StatusThreadRunning();
      });
      if (onLevel) driver.Expect("CT2LevelDlg", [&app](Screen&) { app.CloseApplication(); });
      ASSERT_TRUE(app.InitInstance());
      QApplication::exec();
      app.ExitInstance();
      driver.Finish();
    }
    qunsetenv("QUENTERLODE_HOME");
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
    EXPECT_EQ(end.result, 0) << "the connect ends with the connection";
    EXPECT_EQ(end.connected, 0);
    EXPECT_FALSE(end.receiveThread);
    EXPECT_FALSE(end.statusThread);
  }
}
