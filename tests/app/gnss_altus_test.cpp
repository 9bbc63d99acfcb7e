// The Altus receiver, which speaks its own command language and binary blocks, in the running program against
// the scripted receiver on COM3: connecting it, its position, satellites and solution, a measured point, rover
// links by its correction port, by an external radio and by NTRIP through its own modem, and disconnecting.
// The occupation of the measured point is marked in the receiver's file, logging starts from the connection's
// offer, and the modem's port settings are kept in the profile. A base set on its own averaged position sends
// its corrections through a radio on the receiver's COM2, which the radio dialog reads and writes through the
// receiver first; one on its correction port sends RTCM 2, CMR or CMR+. A raw log is started, listed and
// stopped, and the L-band service is chosen and seeded from the task menu.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/command_console.h"
#include "gnss/ui/lband_dialog.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/radio_dialog.h"
#include "gnss/ui/raw_logging_dialog.h"
#include "gnss/ui/reference_dialogs.h"
#include "gnss/ui/seed_dialog.h"
#include "gnss/ui/sky_plot.h"
#include "platform/widgets/grid.h"
#include "support/altus_receiver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"

#include <gtest/gtest.h>

namespace {

/// Makes the rover profile drive the Altus receiver on COM3 with its own antenna 1.8 m up.
bool UseAltusRover(CQuenterlodeApp& app) {
  if (!UseRoverOnCom3(app)) return false;
  UseReceiverModel(app, 0x10002, 115200, {"Altus APS-3", "Bottom of antenna mount", 1.8});
  return true;
}

/// The reference profile of an Altus receiver on COM3, 1.5 m above its mark, sending the corrections of
/// `format` by correction mode `mode` out of its COM2.
structProfileG2& UseAltusBase(CQuenterlodeApp& app, int mode, int format) {
  structProfileG2& p = UseReceiverModel(app, 0x10002, 115200, {}, kRoleReference);
  p.CorrectionMode = mode;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 38400;
  p.CorrectionMsg = format;
  return p;
}

}  // namespace

TEST(GnssAltusReceiver, ConnectsMeasuresStartsRoverLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  ScriptedOnCom3<altus_peer::Receiver> com3;
  altus_peer::Receiver& receiver = com3.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseAltusRover(app));
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.CorrectionMode = 2;
        p.correctionPort.Port = 1;
        p.correctionPort.Baud = 38400;
        p.CorrectionMsg = 2;
        p.MobileMode = 8;
        p.InternetAPN = "internet";
        p.NTRIPIPAddress = "10.0.0.6";
        p.NTRIPPort = 2101;
        // Connecting: the link page comes up, and the serial link starts from it.
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_EQ(data.satellites.satellitesUsed, 14);

        ASSERT_TRUE(MeasureFirstPoint(app, bar));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        for (int link = 0; link < 2; ++link) Press(bar->Button(CGnssBar::kTaskButton));
        // The modem's link stands on its internal port at the rate it takes, kept in the profile.
        EXPECT_EQ(p.CorrectionMode, 8);
        EXPECT_EQ(p.correctionPort.Port, 2);
        EXPECT_EQ(p.correctionPort.Baud, 115200);
        EXPECT_EQ(p.CorrectionFlow, 2);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        StartOfferedRawLog(driver, "site7")
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 2); })
            .Expect("CGPSMeasureDlg", MeasureOnceReady)
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CGPSDlgSkyPlot", [](Screen& screen) { SeeSatellites(screen, 5); });
        // An external UHF radio, then NTRIP through the receiver's own modem with the caster's table.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8); });
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) {
              auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
              EXPECT_EQ(dialog.Grid()->GetRowCount(), 2);
              screen.Tap(CLoadStr(text::NtripConnect));
              screen.Tap(CLoadStr(text::NtripConnect));
            });
      }));
  using Via = altus_peer::Request::Via;
  // Logging started from the offer: to the receiver's disk, and noted in the raw file.
  EXPECT_FALSE(receiver.SentStartingWith("setFileNaming, DSK1, FileName, site7").empty());
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_TRUE(raw.readAll().contains("GNSS Raw Data Logging Started: File=site7,Rate="));
  // The measured point's occupation is marked in the receiver's own file.
  EXPECT_EQ(receiver.SentStartingWith("setObserverComment, \"BEGIN_POINT;;;").size(), 1U);
  EXPECT_EQ(receiver.SentStartingWith("setObserverComment, \"END_POINT;").size(), 1U);
  EXPECT_FALSE(receiver.SentStartingWith("setCOMSettings, COM2, baud38400").empty()) << "the serial link";
  EXPECT_EQ(receiver.SentStartingWith("setRTCMv3Usage").size(), 4U) << "each rover link and the mountpoint";
  EXPECT_EQ(receiver.SentStartingWith("at+mipodm", Via::Modem).size(), 2U) << "the table, then the mountpoint";
  const std::vector<QByteArray> caster = receiver.Sent(Via::Caster);
  ASSERT_EQ(caster.size(), 2U);
  EXPECT_TRUE(caster[1].startsWith("GET /NEAR HTTP/1.0\r\n"));
  EXPECT_EQ(receiver.Sent().back(), "setSBFOutput, Stream6, none, none, off") << "disconnecting stops the outputs";
}

TEST(GnssAltusReceiver, SetsItsBaseOnItsOwnAveragedPositionAndSendsCorrectionsThroughARadio) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  TenTimesFast fast;
  altus_peer::Receiver receiver;
  // The Satel radio on the receiver's COM2, read and written through the receiver from the radio dialog.
  receiver.state.radioCut = [](const QByteArray& pending) { return pending.indexOf('\n') + 1; };
  receiver.state.radio = [](const QByteArray& request) -> QByteArray {
    if (request == "SL%D?\r\n") return "M3-R4\r\n";
    if (request == "SL%V?\r\n") return "V3.45\r\n";
    if (request == "SL&F?\r\n") return "438.12500 MHz\r\n";
    if (request == "SL@P?\r\n") return "1000 mW\r\n";
    return request.endsWith("?\r\n") ? QByteArray("ERROR\r\n") : QByteArray("OK\r\n");
  };
  CableOnCom3 com3(receiver);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseAltusBase(app, 4, 2);
        p.RadioModel = 8;
        ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
        ASSERT_TRUE(RunUntil([&] { return !receiver.SentStartingWith("setRTCMv3Output").empty(); }));
        EXPECT_TRUE(app.GetGnss()->Driver()->HasReferencePosition());
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        AverageBaseWithoutLogging(driver);
        driver
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) {
                      ConfigureLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8);
                      StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8);
                    })
            .Expect("CGPSDlgRadio", [](Screen& screen) {
              EditSatelRadio(screen, "Frequency (MHz)", "438.1250", "445.5000", {"Transmit Power"});
            });
      }));
  using Via = altus_peer::Request::Via;
  EXPECT_EQ(receiver.SentStartingWith("SL&F?", Via::Radio).size(), 1U);
  EXPECT_EQ(receiver.SentStartingWith("SL&F=", Via::Radio), (std::vector<QByteArray>{"SL&F=445.50000\r\n"}));
  EXPECT_EQ(receiver.SentStartingWith("SL@P=", Via::Radio), (std::vector<QByteArray>{"SL@P=1000\r\n"}));
  // The averaged position of the ground mark, raised by the antenna height, then the RTCM 3 output on COM2.
  const std::vector<QByteArray> position = receiver.SentStartingWith("setStaticPosGeodetic, Geodetic1, 34.0500");
  ASSERT_EQ(position.size(), 1U);
  EXPECT_TRUE(position[0].endsWith(", 351.750, WGS84")) << position[0].toStdString();
  EXPECT_EQ(receiver.SentStartingWith("setRTCMv3Output"),
            (std::vector<QByteArray>{"setRTCMv3Output, COM2, RTCM1004+RTCM1006+RTCM1008+RTCM1012+RTCM1013+RTCM1033"}));
  EXPECT_FALSE(receiver.SentStartingWith("setGPIOFunctionality, GP1, Output, none, LevelHigh").empty());
}

TEST(GnssAltusReceiver, ACommandTypedInTheConsoleIsAnsweredThere) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  ScriptedOnCom3<altus_peer::Receiver> com3;
  altus_peer::Receiver& receiver = com3.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseAltusRover(app));
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        Press(bar->Button(CGnssBar::kTaskButton));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("No"); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { screen.Tap(screen.Buttons().last()); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskCommandConsole)); })
            .Expect("CGPSDlgTerminal", [&](Screen& screen) {
              auto& console = static_cast<CGPSDlgTerminal&>(screen.Dialog());
              console.SendCommand("getPVTMode");
              EXPECT_TRUE(RunUntil([&] { return console.LogText().contains("PVTMode, Rover"); }))
                  << console.LogText().toStdString();
              const std::vector<QByteArray> sent = receiver.Sent();
              EXPECT_NE(std::find(sent.begin(), sent.end(), "getPVTMode"), sent.end());
              screen.Tap(console.CancelButton()->text());
            });
      }));
}

TEST(GnssAltusReceiver, ABaseOnItsCorrectionPortSendsEachOtherFormat) {
  // RTCM 2 for RTK, CMR and CMR+ (which the receiver sends without an output command of its own), each from
  // the link page's serial link; RTCM 3 goes through the radio above.
  const struct {
    int format;
    std::vector<QByteArray> output;
  } cases[] = {
      {1, {"setRTCMv2Output, COM2, RTCM3+RTCM18|19+RTCM22+RTCM23|24"}},
      {4, {"setCMRv2Output, COM2, CMR0+CMR1+CMR3"}},
      {8, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    ScriptedOnCom3<altus_peer::Receiver> com3;
    altus_peer::Receiver& receiver = com3.receiver;
    ASSERT_NO_FATAL_FAILURE(RunOnSite(
        home,
        [&](CQuenterlodeApp& app) {
          ASSERT_TRUE(UseRoverOnCom3(app));
          UseAltusBase(app, 2, c.format).CorrectionMsgRTCM = 1;
          ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
          G2& gnss = *app.GetGnss();
          ASSERT_TRUE(RunUntil([&] { return gnss.Driver()->LinkState() == kLinkStarted; }));
          EXPECT_TRUE(gnss.Driver()->HasReferencePosition());
          app.Commands().gnssConnect(0);
        },
        [&](ScreenDriver& driver) {
          AverageBaseWithoutLogging(driver);
          driver.Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 2); });
        }));
    const std::vector<QByteArray> position = receiver.SentStartingWith("setStaticPosGeodetic, Geodetic1, 34.0500");
    ASSERT_EQ(position.size(), 1U);
    EXPECT_TRUE(position[0].endsWith(", 351.750, WGS84")) << position[0].toStdString();
    EXPECT_EQ(receiver.SentStartingWith("setRTCMv2Output"), c.format == 1 ? c.output : std::vector<QByteArray>{});
    EXPECT_EQ(receiver.SentStartingWith("setCMRv2Output"), c.format == 4 ? c.output : std::vector<QByteArray>{});
    EXPECT_TRUE(receiver.SentStartingWith("setRTCMv3Output").empty());
  }
}

TEST(GnssAltusReceiver, LogsRawDataAndChoosesAndSeedsItsLBandServiceFromTheScreens) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  TenTimesFast fast;
  altus_peer::Receiver receiver;
  receiver.state.lbandAccess = true;
  receiver.state.pvtModes = "StandAlone+DGPS+PPP";
  CableOnCom3 com3(receiver);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseAltusRover(app));
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        // The service's entry, then the seed's, which the receiver's precise positioning offers.
        Press(bar->Button(CGnssBar::kTaskButton));
        Press(bar->Button(CGnssBar::kTaskButton));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        // A raw log started from the connection's offer, found among the receiver's files, and stopped.
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
            .Expect("CGPSDlgLogCtrl",
                    [](Screen& screen) {
                      screen.Type(CLoadStr(text::LogName), "srv-01_a");
                      screen.Tap(CLoadStr(text::LogStart));
                      screen.Tap(CLoadStr(text::LogFiles));
                      screen.Tap(CLoadStr(text::LogStop));
                      screen.Tap(screen.Dialog().CancelButton()->text());
                    })
            .Expect("CGPSDlgLogView",
                    [](Screen& files) {
                      ASSERT_EQ(files.RowCount(), 2);
                      EXPECT_EQ(files.Row(1)[0], "site01.sbf");
                      EXPECT_EQ(files.Row(2)[0], "srv-01_a.sbf");
                      files.Tap(files.Dialog().CancelButton()->text());
                    })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { screen.Tap(screen.Buttons().last()); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLBand)); })
            .Expect("CGPSDlgLBand",
                    [](Screen& screen) {
                      auto& dialog = static_cast<CGPSDlgLBand&>(screen.Dialog());
                      auto* beam = static_cast<COptionTreeItemComboBox*>(dialog.Item("Beam"));
                      ASSERT_NE(beam, nullptr);
                      EXPECT_EQ(beam->Combo()->currentText(), "User1") << "as the receiver selects";
                      beam->Combo()->setCurrentIndex(beam->Combo()->findText("1545.0050 MHz (AORE)"));
                      auto* user = dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Band - User2"));
                      ASSERT_NE(user, nullptr);
                      EXPECT_EQ(user->GetEditText(), "1546.0000 MHz");
                      user->SetEditText("1546.25");
                      screen.Tap(dialog.OkButton()->text());
                    })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLBandSeed)); })
            .Expect("CGPSDlgSeed", [](Screen& screen) {
              // In the site's own latitude and longitude format, as the fields show them.
              screen.Type(CLoadStr(text::SeedLatitude), "N34°03'04.32\"");
              screen.Type(CLoadStr(text::SeedLongitude), "W117°12'12.24\"");
              screen.Type(CLoadStr(text::SeedHeight), "351.25");
              screen.Tap(CLoadStr(text::SeedOk));
            });
      }));
  EXPECT_EQ(receiver.SentStartingWith("setLBandSelectMode"),
            (std::vector<QByteArray>{"setLBandSelectMode, manual, LBAS1, LBAS1|AORE"}));
  EXPECT_EQ(receiver.SentStartingWith("SetLBandBeams, User2"),
            (std::vector<QByteArray>{"SetLBandBeams, User2, 1546250000, baud1200, User2, , Enabled"}));
  EXPECT_FALSE(receiver.SentStartingWith("setFileNaming, DSK1, FileName, srv-01_a").empty());
  EXPECT_FALSE(receiver.SentStartingWith("setSBFOutput, Stream7, none, none, off").empty()) << "the log stopped";
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray notes = raw.readAll();
  EXPECT_TRUE(notes.contains("GNSS Raw Data Logging Started: File=srv-01_a,Rate=")) << notes.toStdString();
  EXPECT_EQ(notes.count("GNSS Raw Data Logging Stopped: File=srv-01_a"), 1) << notes.toStdString();
  const std::vector<QByteArray> seeds = receiver.SentStartingWith("exePPPSetSeedGeod");
  ASSERT_EQ(seeds.size(), 1U);
  // 351.25 US survey feet, the site's unit, in metres.
  EXPECT_EQ(seeds[0].toStdString(), "exePPPSetSeedGeod, 34.051200000, -117.203400000, 107.0612");
}
