// The dURU rur 60 receiver, which speaks the receiver SDK's framed remote procedure calls, in the running
// program against a scripted receiver on COM3: connecting it, its position and satellites, a measured point,
// the correction link in each of its four ways, and a second connection after a disconnection.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "data/ui/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/link_page.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/radio_dialog.h"
#include "gnss/ui/reference_dialogs.h"
#include "gnss/ui/sky_plot.h"
#include "gnss/ui/texts.h"
#include "platform/widgets/grid.h"
#include "support/loopback_caster.h"
#include "support/sdk_receiver.h"
#include "ui/option_tree_items.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using sdk_peer::List;

namespace {

/// The receiver's own antenna, its height taken to the bottom of its mount.
constexpr TestAntenna kRuz60{"rUZ60", "Bottom of antenna mount", 0};

/// The receiver on the pseudo-terminal that COM3 stands for: autonomous positions until a correction link
/// is routed into it, fixed ones after, every 20 ms of real time while its notifications are on.
class SdkReceiverOnCom3 {
 public:
  static constexpr double kLatitude = 34.05, kLongitude = -117.2, kHeight = 350;

  SdkReceiverOnCom3() {
    sdk_peer::ScriptReceiver(m_peer, m_state);
    m_peer.Script("rusa_InterfaceSet", [this](const BListC& arguments) {
      m_corrected = AsAtom(arguments.At(1))->intValue != 0;
      return List(0);
    });
    m_peer.Script("rusa_NotifyEnable", [this](const BListC& arguments) {
      m_notifying = AsAtom(arguments.At(0))->intValue == 1;
      if (!m_notifying) m_corrected = false;
      return List(0);
    });
    EXPECT_TRUE(m_peer.Open());
    PortMap::Shared().Set(3, m_peer.Path());
    m_thread = std::thread([this] {
      double second = 345600;
      while (!m_stop) {
        if (m_notifying) sdk_peer::SendPosition(m_peer, kLatitude, kLongitude, kHeight, m_corrected ? 3 : 1, ++second);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~SdkReceiverOnCom3() {
    m_stop = true;
    m_thread.join();
    m_peer.Stop();
    PortMap::Shared().Set(3, {});
  }
  /// Every route of corrections that was set up, "6,1" and the like; the stops left out.
  [[nodiscard]] std::vector<std::string> Routes() const {
    std::vector<std::string> routes;
    for (const sdk_peer::Request& request : m_peer.Requests())
      if (request.function == "rusa_InterfaceSet" && AsAtom(request.arguments->At(1))->intValue != 0)
        routes.push_back(std::to_string(AsAtom(request.arguments->At(0))->intValue) + "," +
                         std::to_string(AsAtom(request.arguments->At(1))->intValue));
    return routes;
  }
  [[nodiscard]] int Count(const std::string& function) const {
    int n = 0;
    for (const sdk_peer::Request& request : m_peer.Requests()) n += request.function == function ? 1 : 0;
    return n;
  }

 private:
  sdk_peer::ReceiverState m_state;
  sdk_peer::TerminalPeer m_peer;
  std::atomic<bool> m_stop{false}, m_notifying{false}, m_corrected{false};
  std::thread m_thread;
};

/// The caster of the handheld's internet link.
LoopbackCaster::Answer Serve(const QByteArray& request, int) {
  if (request.startsWith("GET / "))
    return {
        {LoopbackCaster::SourceTable(
            {"STR;RTCM3NEAR;Riverside;RTCM 3.2;1004(1);2;GPS;LOOPNET;USA;34.05;-117.20;1;0;sNTRIP;none;B;N;9600;"})},
        false};
  return {{"ICY 200 OK\r\n\r\n", "\xD3\x00\x13RTCM3"}, true};
}

/// The mountpoint from the caster's table, sent the position.
void ConnectFirstMountpoint(ScreenDriver& driver) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
      .Expect("CGPSDlgNTRIP", [](Screen& screen) {
        auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
        EXPECT_GE(dialog.Grid()->GetRowCount(), 1);
        screen.Tap(CLoadStr(text::NtripConnect));
        screen.Tap(CLoadStr(text::NtripConnect));
      });
}

}  // namespace

TEST(GnssSdkReceiver, ConnectsMeasuresStartsEachCorrectionLinkAndConnectsAgain) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  SdkReceiverOnCom3 receiver;
  LoopbackCaster caster(Serve);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x100200, 115200, kRuz60);
        p.CorrectionMode = 2;
        p.MobileMode = 8;
        p.InternetMode = kModeNtripClient;
        p.NTRIPIPAddress = "127.0.0.1";
        p.NTRIPPort = std::uint16_t(caster.Port());
        // Connecting: the link page comes up, and the serial link starts from it.
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, SdkReceiverOnCom3::kLatitude, 1e-9);
        EXPECT_EQ(data.satellites.satellitesUsed, 14);

        ASSERT_TRUE(MeasureFirstPoint(app, bar));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        for (int link = 0; link < 3; ++link) Press(bar->Button(CGnssBar::kTaskButton));

        app.Commands().gnssConnect(0);
        EXPECT_EQ(app.Commands().gnssConnect(1), 1) << "and again";
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 2); })
            .Expect("CGPSMeasureDlg", MeasureOnceReady)
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CGPSDlgSkyPlot", [](Screen& screen) { SeeSatellites(screen, 2); });
        // The internal radio, the receiver's own modem with the caster's table, the handheld's internet link.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8); });
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); });
        ConnectFirstMountpoint(driver);
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 1024); });
        ConnectFirstMountpoint(driver);
        driver.Expect("CPageGPSCfgLnk", [](Screen& screen) {
          screen.Tap(static_cast<CPageGPSCfgLnk&>(screen.Dialog()).CancelButton()->text());
        });
      }));
  EXPECT_EQ(receiver.Routes(), (std::vector<std::string>{"6,1", "6,3", "6,4", "6,6"}));
  EXPECT_EQ(receiver.Count("rusa_NTRIPClientConfigurationSet"), 2) << "the table, then the mountpoint";
  EXPECT_EQ(caster.Requests().size(), 3U) << "the table twice, then the mountpoint";
  EXPECT_EQ(receiver.Count("rusa_Ping"), 2);
}

namespace {

QStringList RawLines(const QTemporaryDir& home) {
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  if (!raw.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(raw.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
}

}  // namespace

/// Connects the receiver as a reference with a radio link and returns the receiver's face of the bar.
CGnssBar* ConnectAsReference(CQuenterlodeApp& app) {
  if (!UseRoverOnCom3(app)) return nullptr;
  structProfileG2& p = UseReceiverModel(app, 0x100200, 115200, kRuz60, kRoleReference);
  p.CorrectionMode = 4;
  p.RadioModel = 8;
  app.SetInstrumentKind(kRoleReference);
  app.GetGnss()->m_bShowRefSetup = 0;
  return ConnectReceiver(app);
}

/// Connects the receiver as a reference and starts a reference mode from the bar's measure button, which the
/// receiver's own positions enable.
void MeasureAsReference(CQuenterlodeApp& app, int mode) {
  CGnssBar* bar = ConnectAsReference(app);
  ASSERT_NE(bar, nullptr);
  CBtn* measure = bar->Button(CGnssBar::kMeasureButton);
  ASSERT_TRUE(RunUntil([&] { return measure->isEnabled(); })) << "an autonomous position may be measured";
  bar->SetMeasureMode(mode);
  Press(measure);
}

TEST(GnssSdkReceiver, SetsItsBaseOnItsOwnAveragedPositionAndStartsTheBaseOutputThroughItsRadio) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  SdkReceiverOnCom3 receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = ConnectAsReference(app);
        ASSERT_NE(bar, nullptr);
        G2& gnss = *app.GetGnss();
        ASSERT_TRUE(RunUntil([&] {
          G2Data data;
          return gnss.GetLatestData(data) == 1 && data.position.solutionType >= kSolutionAutonomous;
        }));
        // The reference modes of the bar's mode menu go to the manager's measure entry.
        gnss.OnMeasureButton(kGnssMeasureReferenceHere);
        ASSERT_TRUE(RunUntil([&] { return receiver.Count("rusa_GNSSBaseCoordinateLLHSet") == 1; }));
        EXPECT_TRUE(app.GetGnss()->Driver()->HasReferencePosition());
        EXPECT_NEAR(app.GnssConfig().m_Profile.ReferenceLatitude, SdkReceiverOnCom3::kLatitude, 1e-9);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        AverageBasePosition(driver)
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) {
                      // The internal radio, read and written through its own screen, then the base output.
                      ConfigureLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8);
                      StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8);
                    })
            .Expect("CGPSDlgRadio", [](Screen& screen) {
              EditSatelRadio(screen, "Channel", "5", "7", {"Frequency", "Transmit Power"});
            });
      }));
  EXPECT_EQ(receiver.Count("rusa_RadioChannelSet"), 1);
  EXPECT_EQ(receiver.Count("rusa_RadioTxPowerSet"), 1);
  const QStringList lines = RawLines(home);
  const auto has = [&](const QString& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
  };
  EXPECT_TRUE(has("AH,DC1,")) << lines.join('\n').toStdString();
  EXPECT_TRUE(has(QStringLiteral("BP,PN0,LA%1").arg(SdkReceiverOnCom3::kLatitude, 0, 'f', 11)));
  EXPECT_FALSE(has("GS,")) << "declined: no point";
}

TEST(GnssSdkReceiver, TheAveragedBaseStoredAsAPointGoesWithItsStorePointRecord) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  SdkReceiverOnCom3 receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(MeasureAsReference(app, kBarModeReferenceHere));
        ASSERT_TRUE(RunUntil([&] { return app.GetGnss()->Driver()->HasReferencePosition(); }));
        EXPECT_EQ(app.GetPointStore().GetCount(), 1);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        TakeAveragedBase(driver)
            .Expect("CPrompt",
                    [](Screen& prompt) {
                      EXPECT_EQ(prompt.Message(), CLoadStr(text::RefAutoStorePoint));
                      prompt.Tap("Yes");
                    })
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { screen.Tap(screen.Buttons().last()); });
      }));
  const QStringList lines = RawLines(home);
  const auto at = [&](const QString& start) {
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (lines[i].startsWith(start)) return i;
    return qsizetype(-1);
  };
  const qsizetype store = at("SP,PN");
  ASSERT_GE(store, 0) << "the base point has no store-point record:\n" << lines.join('\n').toStdString();
  const QString name = lines[store].section(',', 1, 1).mid(2);
  EXPECT_GT(at("GS,PN" + name + ","), store) << lines.join('\n').toStdString();
}

TEST(GnssSdkReceiver, SetsItsBaseOnStoredPointOneAndFitsTheSiteToGroundDistances) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  SdkReceiverOnCom3 receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        Pnt known;
        crds_initPnt(known);
        known.name = "1";
        known.northing = 1000;
        known.easting = 2000;
        known.elevation = 300;
        ASSERT_EQ(app.GetPointStore().StorePoint(&known, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
        ASSERT_NO_FATAL_FAILURE(MeasureAsReference(app, kBarModeReferenceAveraged));
        ASSERT_TRUE(RunUntil([&] { return app.GetGnss()->Driver()->HasReferencePosition(); }));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CGPSDlgRefAuto",
                    [](Screen& screen) {
                      auto& dialog = static_cast<CGPSDlgRefAuto&>(screen.Dialog());
                      screen.Type(CLoadStr(text::RefKnownPoint), "1");
                      ASSERT_TRUE(RunUntil([&] { return dialog.Average().Count() >= 10; }));
                      screen.Tap(dialog.OkButton()->text());
                    })
            .Expect("CPrompt",
                    [](Screen& prompt) {
                      EXPECT_EQ(prompt.Message(), CLoadStr(text::RefAutoStoreMeasured));
                      prompt.Tap(prompt.Buttons().first());
                    })
            .Expect("CDlgEditPnts",
                    [](Screen& screen) {
                      screen.Type(CLoadStr(text::PointNameLabel), "1001");
                      screen.Tap("Store");
                    })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { screen.Tap(screen.Buttons().last()); });
      }));
  const QStringList lines = RawLines(home);
  const auto line = [&](const QString& start) {
    for (const QString& each : lines)
      if (each.startsWith(start)) return each;
    return QString();
  };
  const QString all = lines.join('\n');
  EXPECT_TRUE(line("BP,PN1001,LA34.05").size() > 0) << all.toStdString();
  EXPECT_TRUE(line("GS,PN1001,").size() > 0) << all.toStdString();
  EXPECT_EQ(line("CT,"), "CT,PN1,DM4,RH0.000,RV0.000");
  EXPECT_TRUE(line("RP,PN1,").size() > 0) << all.toStdString();
  // The combined factor of the site at 350 m: the grid factor of UTM zone 11 at 34.05 N 117.2 W, 0.99960420
  // by proj -V, and (R + h) / R with R = 6370121.4730 m, the Gaussian mean radius of WGS84 at 34.05 degrees,
  // a sqrt(1 - e2) / (1 - e2 sin2).
  const double elevationFactor = (6370121.4730 + 350) / 6370121.4730;
  const double gridFactor = 1 / 0.99960420;
  const QRegularExpressionMatch note =
      QRegularExpression("elevation factor ([0-9]+\\.[0-9]+) times the grid factor ([0-9]+\\.[0-9]+)").match(all);
  ASSERT_TRUE(note.hasMatch()) << all.toStdString();
  EXPECT_NEAR(note.captured(1).toDouble(), elevationFactor, 1e-8);
  EXPECT_NEAR(note.captured(2).toDouble(), gridFactor, 1e-8);
  const QString ha = line("HA,");
  const qsizetype sc = ha.indexOf(",SC");
  ASSERT_GT(sc, 0) << ha.toStdString();
  EXPECT_NEAR(ha.mid(sc + 3).toDouble(), elevationFactor * gridFactor, 1e-8) << ha.toStdString();
  EXPECT_TRUE(line("VA,").size() > 0) << all.toStdString();
}

TEST(GnssSdkReceiver, SetsItsBaseOnATypedPositionOnlyWithin900MetresOfItself) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  SdkReceiverOnCom3 receiver;
  CQuenterlodeApp* program = nullptr;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        program = &app;
        ASSERT_NO_FATAL_FAILURE(MeasureAsReference(app, kBarModeReferenceKnown));
        ASSERT_TRUE(RunUntil([&] { return app.GetGnss()->Driver()->HasReferencePosition(); }));
        EXPECT_NEAR(app.GnssConfig().m_Profile.ReferenceHeight, 1249, 1e-4);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CGPSDlgRefKnown",
                    [&](Screen& screen) {
                      const structProfileG2& profile = program->GnssConfig().m_Profile;
                      const double heightBefore = profile.ReferenceHeight;
                      // Straight above the receiver, in the site's US survey feet: 1251 m, then 1249 m.
                      screen.Type(CLoadStr(text::RefLatitude), "N34°03'00.00000\"");
                      screen.Type(CLoadStr(text::RefLongitude), "W117°12'00.00000\"");
                      screen.Type(CLoadStr(text::RefHeight), "4104.3225");
                      screen.Tap(screen.Dialog().OkButton()->text());
                      EXPECT_EQ(profile.ReferenceHeight, heightBefore) << "the profile is unchanged";
                      EXPECT_FALSE(program->GetGnss()->Driver()->HasReferencePosition()) << "nor is the receiver's";
                      EXPECT_TRUE(screen.Dialog().isVisible());
                      screen.Type(CLoadStr(text::RefHeight), "4097.7608");
                      screen.Tap(screen.Dialog().OkButton()->text());
                    })
            .Expect("CPrompt",
                    [](Screen& prompt) {
                      EXPECT_EQ(prompt.Message(), QSprintf(text::RefKnownTooFar, 0.901));
                      prompt.Tap(prompt.Buttons().first());
                    })
            .Expect("CPrompt",
                    [](Screen& prompt) {
                      EXPECT_EQ(prompt.Message(), CLoadStr(text::RefKnownStorePoint));
                      prompt.Tap("No");
                    })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { screen.Tap(screen.Buttons().last()); });
      }));
  const QStringList lines = RawLines(home);
  const QString all = lines.join('\n');
  EXPECT_TRUE(all.contains("BP,PN,LA34.05000000000,LN-117.20000000000,HT")) << all.toStdString();
  EXPECT_TRUE(all.contains("\nGS,PN,")) << all.toStdString();
}
