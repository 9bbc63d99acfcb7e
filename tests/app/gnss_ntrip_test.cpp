// An NTRIP rover in the running program: the correction link page, the modem and network source page and
// the mountpoint choice against a caster on the loopback address, with the simulated receiver on COM3
// taking the corrections.

#include "app/gnss_site.h"

#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/link_page.h"
#include "gnss/ui/modem_page.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/held_link_clock.h"
#include "support/loopback_caster.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

const QByteArray kRtcm = "\xD3\x00\x13RTCM3-FROM-THE-CASTER";

/// Two mountpoints: an RTCM 3 stream on two frequencies for the rover to pick, and a CMR+ one.
const QByteArray kSourceTable = LoopbackCaster::SourceTable({
    "STR;RTCM3NEAR;Riverside;RTCM 3.2;1004(1),1012(1);2;GPS+GLO;LOOPNET;USA;34.05;-117.20;1;0;sNTRIP;none;B;N;9600;",
    "STR;CMRFAR;Barstow;CMR+;;1;GPS;LOOPNET;USA;34.90;-117.02;0;0;sNTRIP;none;N;Y;2400;",
});

/// A caster that serves its source table and streams corrections to a request with the user "crew" and the
/// password "secret", and refuses any other login.
LoopbackCaster::Answer Serve(const QByteArray& request, int) {
  if (request.startsWith("GET / ")) return {{kSourceTable}, false};
  if (!request.contains("Authorization: Basic " + QByteArray("crew:secret").toBase64() + "\r\n"))
    return {{"HTTP/1.0 401 Unauthorized\r\n\r\n"}, false};
  return {{"ICY 200 OK\r\n", kRtcm, kRtcm}, true};
}

/// The profile section of kelvorn.ini that holds the rover profile.
QString RoverSection(const IniFile& ini) {
  for (int n = 1; n < 100; ++n) {
    const QString section = QString("GNSS%1").arg(n, 2, 10, QChar('0'));
    if (!ini.HasGroup(section)) break;
    if (ini.GetItemIntValue(section, "GNSSMode") == kRoleRover) return section;
  }
  return {};
}

/// Connects the rover on COM3 and taps its bar's task button, which opens the GNSS task menu; the receiver's
/// face of the instrument bar, or null when it did not connect.
CGnssBar* OpenTaskMenu(CQuenterlodeApp& app) {
  CGnssBar* bar = ConnectRoverOnCom3(app);
  if (bar) Press(bar->Button(CGnssBar::kTaskButton));
  return bar;
}

}  // namespace

TEST(GnssNtripRover, PicksAnRtcm3MountpointFromTheCastersTableAndTheReceiverGetsItsCorrections) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  LoopbackCaster caster(Serve);
  // The caster sends its two blocks and falls silent: the link's time-outs stand still, so that the link
  // keeps its one connection however long the screens take.
  HeldLinkClock linkClock;
  CGnssBar* bar = nullptr;
  IniFile ini;
  QString section;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        bar = ConnectRoverOnCom3(app);
        ASSERT_NE(bar, nullptr);
        app.GetGnss()->Driver()->Internet().SetClock(&linkClock);
        // The position that the link uploads when it connects.
        ASSERT_TRUE(RunUntil([&] {
          G2Data data;
          return app.GetGnss()->GetLatestData(data) == 1 && data.position.solutionType != kSolutionNone;
        }));
        Press(bar->Button(CGnssBar::kTaskButton));
        // The link runs: the corrections reach the receiver on its own port.
        EXPECT_TRUE(RunUntil([&] { return receiver.Corrections().contains(kRtcm); }));
        EXPECT_TRUE(RunUntil([&] { return caster.Uploads().contains("GGA,"); })) << "the position goes to the caster";
        ASSERT_EQ(ini.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
        section = RoverSection(ini);
        // Another caster port forgets the mountpoint.
        Press(bar->Button(CGnssBar::kTaskButton));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        OpenLinkPageWithCaster(driver, caster.Port(), "secret", [](Screen& screen) {
          auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
          EXPECT_EQ(page.FormatList()->count(), 3);
          screen.Tap(CLoadStr(text::StartLink));
        });
        driver
            .Expect("CMenu1Dlg",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Title(), CLoadStr(text::MountpointMenuTitle));
                      EXPECT_EQ(screen.Button(CLoadStr(text::MountpointReuse)), nullptr) << "none stored yet";
                      screen.Tap(CLoadStr(text::MountpointFromTable));
                    })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) {
              auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
              const CGridCtrl& grid = *dialog.Grid();
              ASSERT_EQ(grid.GetRowCount(), 2);
              const struct {
                int row, column;
                QString shown;
              } cells[] = {
                  {1, 0, "RTCM3NEAR"}, {1, 2, "RTCM 3.2"}, {1, 4, "RTK L1&L2"}, {1, 14, "Basic"}, {1, 15, "No"},
                  {2, 0, "CMRFAR"},    {2, 4, "RTK L1"},   {2, 14, "None"},     {2, 15, "Yes"},
              };
              for (const auto& c : cells)
                EXPECT_EQ(grid.GetItemText(c.row, c.column), c.shown) << c.row << "," << c.column;
              EXPECT_EQ(grid.GetSelectedRow(), 1) << "no stored mountpoint: the first row";
              screen.Tap(CLoadStr(text::NtripConnect));
              ASSERT_EQ(dialog.Step(), 1);
              EXPECT_EQ(dialog.Question()->text(),
                        QString(CLoadStr(text::ConfirmMountpoint)).replace("%s", "RTCM3NEAR"));
              EXPECT_EQ(dialog.FormatList()->currentText(), "RTCM 3");
              EXPECT_EQ(dialog.SendPositionList()->GetSelectedData(), 1);
              screen.Tap(CLoadStr(text::NtripConnect));
            });
        // Again the task menu: the running link shows "Stop link"; the configure button stops it first.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) {
                      auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
                      EXPECT_EQ(page.OkAction(), 0) << "the link runs";
                      screen.Tap(CLoadStr(text::ConfigureLinkDevice));
                      EXPECT_EQ(page.OkAction(), 1) << "the link was stopped";
                      screen.Tap(page.CancelButton()->text());
                    })
            .Expect("CPageGPSCfgMod", [&](Screen& screen) {
              auto& page = static_cast<CPageGPSCfgMod&>(screen.Dialog());
              static_cast<COptionTreeItemEdit*>(page.TreeItem(CPageGPSCfgMod::kNtripPort))
                  ->SetEditText(QString::number(caster.Port() + 1));
              screen.Tap("OK");
            });
      }));

  // The choice as the Parts name its keys, in the rover's profile section.
  ASSERT_FALSE(section.isEmpty());
  EXPECT_EQ(ini.GetItemValue(section, "NTRIPCasterMountpoint"), "RTCM3NEAR");
  EXPECT_EQ(ini.GetItemIntValue(section, "NTRIPCasterFormat"), 2);
  EXPECT_EQ(ini.GetItemIntValue(section, "CorrectionMsg"), 2);
  EXPECT_EQ(ini.GetItemIntValue(section, "NTRIPCasterNMEA"), 1);
  EXPECT_EQ(ini.GetItemIntValue(section, "CorrectionMode"), 1024);
  EXPECT_EQ(ini.GetItemIntValue(section, "NTRIPPort"), caster.Port());
  IniFile after;
  ASSERT_EQ(after.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
  EXPECT_EQ(after.GetItemValue(section, "NTRIPCasterMountpoint"), "") << "another port, another caster";
  EXPECT_EQ(after.GetItemIntValue(section, "NTRIPPort"), caster.Port() + 1);

  // Two fetches of the table (the link's start and the choice), then the mountpoint with the crew's login.
  const std::vector<QByteArray> requests = caster.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].startsWith("GET / HTTP/1.0\r\n"));
  EXPECT_TRUE(requests[1].startsWith("GET / HTTP/1.0\r\n"));
  EXPECT_TRUE(requests[2].startsWith("GET /RTCM3NEAR HTTP/1.0\r\n")) << requests[2].toStdString();
  EXPECT_TRUE(requests[2].contains("Authorization: Basic " + QByteArray("crew:secret").toBase64() + "\r\n"));
}

TEST(GnssNtripRover, AWrongPortAWrongPasswordAndACasterGoneEachSayWhatIsWrongAndConnectNothing) {
  int deadPort = 0;
  {
    TcpListener probe;
    ASSERT_TRUE(probe.Listen(0));
    deadPort = probe.Port();
  }
  const auto error = [](const Text& expected) {
    return [expected](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(expected));
      screen.Tap("OK");
    };
  };
  const auto chooseFromTable = [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); };
  const struct {
    const char* name;
    bool wrongPort;
    const char* password;
    bool casterGoes;  ///< the caster goes once the link has started
    Text message;
    int linkState;  ///< a started link waits for a mountpoint that connects
  } cases[] = {
      {"wrong port", true, "secret", false, text::LinkNotStarted, kLinkNone},
      {"wrong password", false, "guess", false, text::NtripUnauthorized, kLinkStarted},
      {"caster gone", false, "secret", true, text::SourceTableFailed, kLinkStarted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    FastClock fast;
    ReceiverOnCom3 receiver;
    auto caster = std::make_unique<LoopbackCaster>(Serve);
    const int port = c.wrongPort ? deadPort : caster->Port();
    int linkState = -1;
    QByteArray mountpoint;
    ASSERT_NO_FATAL_FAILURE(RunOnSite(
        home,
        [&](CQuenterlodeApp& app) {
          CGnssBar* bar = OpenTaskMenu(app);
          ASSERT_NE(bar, nullptr);
          G2Base* driver = app.GetGnss()->Driver();
          ASSERT_NE(driver, nullptr);
          linkState = driver->LinkState();
          mountpoint = app.GnssConfig().m_Profile.NTRIPCasterMountpoint;
          app.Commands().gnssConnect(0);
        },
        [&](ScreenDriver& driver) {
          OpenLinkPageWithCaster(driver, port, c.password, [&](Screen& screen) {
            auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
            screen.Tap(CLoadStr(text::StartLink));
            EXPECT_TRUE(page.isVisible()) << "the page stays open for another try";
            screen.Tap(page.CancelButton()->text());
          });
          if (c.wrongPort) {
            driver.Expect("CPrompt", error(c.message));
            return;
          }
          driver.Expect("CMenu1Dlg", [&](Screen& screen) {
            if (c.casterGoes) caster.reset();
            chooseFromTable(screen);
          });
          if (c.casterGoes) {
            driver.Expect("CPrompt", error(c.message));
            return;
          }
          driver
              .Expect("CGPSDlgNTRIP",
                      [](Screen& screen) {
                        screen.Tap(CLoadStr(text::NtripConnect));
                        screen.Tap(CLoadStr(text::NtripConnect));
                      })
              .Expect("CPrompt", error(c.message));
        }));
    EXPECT_EQ(linkState, c.linkState);
    EXPECT_TRUE(receiver.Corrections().isEmpty()) << "nothing reached the receiver";
    if (!c.wrongPort && !c.casterGoes) {
      EXPECT_EQ(mountpoint, "RTCM3NEAR") << "the choice is kept for the next try";
    } else {
      EXPECT_TRUE(mountpoint.isEmpty());
    }
  }
}

TEST(GnssNtripRover, ACastersTableOfFiveThousandMountpointsOpensWhole) {
  std::vector<QByteArray> records;
  for (int i = 1; i <= 5000; ++i)
    records.push_back(QString("STR;MP%1;Riverside;RTCM 3.2;1004(1);2;GPS;LOOPNET;USA;34.05;-117.20;1;0;sNTRIP;none;B;N;"
                              "9600;")
                          .arg(i, 4, 10, QChar('0'))
                          .toLatin1());
  const QByteArray table = LoopbackCaster::SourceTable(records);
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  LoopbackCaster caster([&](const QByteArray& request, int) {
    if (request.startsWith("GET / ")) return LoopbackCaster::Answer{{table}, false};
    return Serve(request, 0);
  });
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = OpenTaskMenu(app);
        ASSERT_NE(bar, nullptr);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        OpenLinkPageWithCaster(driver, caster.Port(), "secret", [](Screen& screen) {
          screen.Tap(CLoadStr(text::StartLink));
          screen.Tap(screen.Dialog().CancelButton()->text());
        });
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) {
              CGridCtrl& grid = *static_cast<CGPSDlgNTRIP&>(screen.Dialog()).Grid();
              ASSERT_EQ(grid.GetRowCount(), 5000);
              EXPECT_EQ(grid.GetItemText(1, 0), "MP0001");
              // The rows are drawn as they show: the grid holds the same few widgets for any length of table.
              EXPECT_LT(grid.findChildren<QWidget*>().size(), 50);
              grid.scrollToBottom();
              EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(4999, 0))));
              EXPECT_EQ(grid.GetItemText(5000, 0), "MP5000");
              EXPECT_EQ(grid.GetItemText(5000, 4), "RTK L1&L2");
              screen.Tap("Cancel");
            });
      }));
}

TEST(GnssNtripRover, TheCastersPasswordStaysInTheSettingsFileOfItsOwnerAndIsShownMasked) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  LoopbackCaster caster(Serve);
  QStringList shownInTheClear;
  int masked = 0;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = OpenTaskMenu(app);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(RunUntil([&] { return receiver.Corrections().contains(kRtcm); }));
        Press(bar->Button(CGnssBar::kTaskButton));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        OpenLinkPageWithCaster(driver, caster.Port(), "secret",
                               [](Screen& screen) { screen.Tap(CLoadStr(text::StartLink)); });
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) {
              screen.Tap(CLoadStr(text::NtripConnect));
              screen.Tap(CLoadStr(text::NtripConnect));
            });
        // The stored password on the page again: typed dots, never its letters.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) {
                      screen.Tap(CLoadStr(text::ConfigureLinkDevice));
                      screen.Tap(screen.Dialog().CancelButton()->text());
                    })
            .Expect("CPageGPSCfgMod", [&](Screen& screen) {
              for (const QLineEdit* field : screen.Dialog().findChildren<QLineEdit*>()) {
                if (field->text() != "secret") continue;
                ++masked;
                if (field->echoMode() != QLineEdit::Password || field->displayText().contains("secret"))
                  shownInTheClear << field->displayText();
              }
              screen.Tap("OK");
            });
      }));
  EXPECT_EQ(masked, 1) << "the caster's password field";
  EXPECT_TRUE(shownInTheClear.isEmpty()) << shownInTheClear.join(", ").toStdString();

  // The settings file keeps the password for the next day, readable by its owner alone.
  const QString settings = home.filePath("kelvorn.ini");
  IniFile ini;
  ASSERT_EQ(ini.Load(settings), IniFile::LoadResult::Loaded);
  EXPECT_EQ(ini.GetItemValue(RoverSection(ini), "NTRIPPassword"), "secret");
  EXPECT_EQ(QFile::permissions(settings) &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // No other file of the program folder holds it, nor the login built of it: not the raw file, not a trace.
  const QByteArray login = QByteArray("crew:secret").toBase64();
  QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path == settings) continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray contents = file.readAll();
    EXPECT_FALSE(contents.contains("secret") || contents.contains(login)) << path.toStdString();
  }
}

TEST(GnssNtripRover, WithTheTraceLogOnTheReceiversPortWritesItsTraceWithThePasswordsHiddenAndWithItOffNone) {
  for (const bool traceLog : {true, false}) {
    SCOPED_TRACE(traceLog ? "trace log on" : "trace log off");
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    FastClock fast;
    ReceiverOnCom3 receiver;
    ASSERT_NO_FATAL_FAILURE(RunOnSite(home, [&](CQuenterlodeApp& app) {
      app.Settings().traceLog = traceLog;
      ASSERT_TRUE(UseRoverOnCom3(app));
      app.GnssConfig().m_Profile.NTRIPUsername = "crew";
      app.GnssConfig().m_Profile.NTRIPPassword = "s3cretpw";
      ASSERT_EQ(app.Commands().gnssConnect(1), 1);
      G2Base* driver = app.GetGnss()->Driver();
      ASSERT_NE(driver, nullptr);
      // What a receiver's own modem is sent for a caster: the profile's login and the fixed-credential request.
      QByteArray login, fixed;
      ASSERT_TRUE(G2Internet::BuildGetRequest(kAuthBasic, "MP", "crew", "s3cretpw", login));
      ASSERT_TRUE(driver->Internet().BuildFixedGetRequest("FIXED", fixed));
      driver->Port().Write(login + "$PLOGIN,s3cretpw\r\n" + fixed);
      EXPECT_TRUE(RunUntil([&] { return receiver.Corrections().contains("GET /FIXED"); }));
      app.Commands().gnssConnect(0);
    }));
    QFile trace(home.filePath("TraceGPS.txt"));
    if (!traceLog) {
      EXPECT_FALSE(trace.exists());
      continue;
    }
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.startsWith("** TRACE STARTED ")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("\nRX:")) << "the receiver's sentences";
    EXPECT_TRUE(text.contains("TX:") && text.contains("GET /FIXED HTTP/1.0")) << "what was sent to it";
    EXPECT_TRUE(text.contains("$PLOGIN,********"));
    for (const QByteArray& secret :
         {QByteArray("s3cretpw"), QByteArray("crew:s3cretpw").toBase64(), QByteArray("Kray:Tindlemo").toBase64()})
      EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
  }
}
