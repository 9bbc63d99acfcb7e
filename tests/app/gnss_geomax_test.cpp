// The GeoMax receivers, which speak their own "SET/GET/LOG" commands, in the running program against the
// scripted receiver on COM3: connecting it, logging to its card from the connection's offer, its position,
// satellites and solution, a measured point, rover links by its own radio, by NTRIP through its own modem with
// the caster's table that the modem relays, and by the handheld's internet link, whose corrections reach the
// receiver in frames it takes only with their CRC-32 right, and disconnecting. A base of the NMEA-positioned
// model is set on its own averaged position and sends its corrections through its radio.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/radio_page.h"
#include "platform/widgets/grid.h"
#include "support/geomax_receiver.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

/// The caster's table, then the mountpoint: the menu, the table and the two taps that choose and confirm.
void ChooseFromTable(ScreenDriver& driver, int rows) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
      .Expect("CGPSDlgNTRIP", [rows](Screen& screen) {
        auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
        EXPECT_EQ(dialog.Grid()->GetRowCount(), rows);
        EXPECT_EQ(dialog.Grid()->GetItemText(1, 0), "Near_Mixed");
        screen.Tap(CLoadStr(text::NtripConnect));
        screen.Tap(CLoadStr(text::NtripConnect));
      });
}

const QByteArray kRtcm(
    "\xD3\x00\x13\x3E\xD7\xD3\x02\x02\x98\x0E\xDE\xEF\x34\xB4\xBD\x62\xAC\x09\x41\x98\x6F\x33\x36\x0B\x98", 25);

}  // namespace

TEST(GnssGeomaxReceiver, ConnectsLogsMeasuresStartsRoverLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  TenTimesFast fast;
  geomax_peer::Receiver receiver;
  ASSERT_TRUE(receiver.Open());
  receiver.StartStreaming();
  const QByteArray table = LoopbackCaster::SourceTable(receiver.state.sourceTable);
  LoopbackCaster caster([&](const QByteArray& request, int) {
    if (request.startsWith("GET / ")) return LoopbackCaster::Answer{{table}, false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", kRtcm, kRtcm}, true};
  });
  PortMap::Shared().Set(3, receiver.Path());
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.GNSSModel = 0x80010001;
        app.GnssConfig().ReloadReceiverModel();
        p.port.Baud = 115200;
        p.AntennaHeight = 1.8;
        p.CorrectionMode = 4;
        p.RadioModel = 0x100000;
        p.CorrectionMsg = 2;
        p.MobileModel = 4;
        p.MobileMode = 8;
        p.InternetMode = 8;
        p.InternetAPN = "internet";
        p.NTRIPIPAddress = "127.0.0.1";
        p.NTRIPPort = std::uint16_t(caster.Port());
        p.RawLoggingRate = 1.0;
        // Connecting: logging is offered, then the link page comes up and the receiver's radio link starts.
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_NEAR(data.position.geodetic.height, 350.0 - 1.8, 1e-6) << "to the ground mark";
        EXPECT_EQ(data.satellites.satellitesUsed, 12);

        ASSERT_TRUE(MeasureFirstPoint(app, bar));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        // The receiver's modem to the caster, then the handheld's internet link.
        for (int link = 0; link < 2; ++link) Press(bar->Button(CGnssBar::kTaskButton));
        ASSERT_TRUE(RunUntil([&] { return receiver.FramesTaken() > 0; }));
        EXPECT_EQ(receiver.FramesDropped(), 0);
        EXPECT_TRUE(receiver.Corrections().startsWith(kRtcm)) << "the caster's bytes, unframed";
        EXPECT_EQ(p.CorrectionMode, 1024);
        EXPECT_EQ(p.NTRIPCasterMountpoint, "Near_Mixed");
        EXPECT_EQ(p.RawLoggingRate, 1.0);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CPrompt",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Message(), CLoadStr(text::OfferRawLogging));
                      screen.Tap("Yes");
                    })
            .Expect("CGPSDlgLogCtrl",
                    [](Screen& screen) {
                      screen.Type(CLoadStr(text::LogName), "LOG001");
                      screen.Tap(CLoadStr(text::LogStart));
                      screen.Tap(CLoadStr(text::LogStop));
                      // Logging again for the rest of the session.
                      screen.Type(CLoadStr(text::LogName), "LOG001");
                      screen.Tap(CLoadStr(text::LogStart));
                      screen.Tap(screen.Dialog().CancelButton()->text());
                    })
            .Expect("CPageGPSCfgLnk",
                    [](Screen& screen) {
                      // The receiver's radio: read, shown by its channel, and written on another.
                      screen.Tap(CLoadStr(text::ConfigureLinkDevice));
                      StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x100000);
                    })
            .Expect("CPageGPSCfgRad", [](Screen& screen) {
              auto& page = static_cast<CPageGPSCfgRad&>(screen.Dialog());
              EXPECT_EQ(page.ChannelList()->GetSelectedData(), 2);
              EXPECT_EQ(page.FrequencyList()->currentText(), "431.250 MHz");
              // As a tap on the list's entry chooses it.
              CComboEx& channels = *page.ChannelList();
              channels.setCurrentIndex(channels.findData(5));
              emit channels.activated(channels.currentIndex());
              EXPECT_EQ(page.FrequencyList()->currentText(), "434.625 MHz");
              screen.Tap(page.OkButton()->text());
            });
        MeasureAndStore(driver);
        SkyPlotShowing(driver, 7);
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); });
        ChooseFromTable(driver, 2);
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 1024); });
        ChooseFromTable(driver, 2);
      }));
  // Logging from the offer: to the receiver's card, and noted in the raw file at its start and stop.
  EXPECT_EQ(receiver.SentStartingWith("SET,DEVICE.RECORD.POINTNAME,LOG001").size(), 2U);
  EXPECT_EQ(receiver.SentStartingWith("SET,DEVICE.RECORD.INTERVAL,1S").size(), 2U);
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray notes = raw.readAll();
  EXPECT_TRUE(notes.contains("--GNSS Raw Data Logging Started: File=LOG001,Rate=1000mSec"));
  EXPECT_TRUE(notes.contains("--GNSS Raw Data Logging Stopped: File=LOG001"));
  // The three links as the receiver took them.
  EXPECT_FALSE(receiver.SentStartingWith("SET,DEVICE.CUR_DATALINK,UHF").empty()) << "the radio";
  EXPECT_EQ(receiver.SentStartingWith("SET,RADIO.CHANNEL,"), std::vector<QByteArray>{"SET,RADIO.CHANNEL,5"});
  EXPECT_FALSE(receiver.SentStartingWith("SET,NETWORK.MOUNTPOINT,Near_Mixed").empty()) << "the modem";
  EXPECT_FALSE(receiver.SentStartingWith("SET,DEVICE.CUR_DATALINK,BLUE").empty()) << "the internet link";
  const std::vector<QByteArray> requests = caster.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.back().startsWith("GET /Near_Mixed HTTP/1.")) << requests.back().toStdString();
  EXPECT_EQ(receiver.Sent().back(), "UNLOGALL") << "disconnecting stops the outputs";
  PortMap::Shared().Set(3, {});
}

TEST(GnssGeomaxReceiver, TheNmeaModelSetsItsBaseOnItsOwnAveragedPositionAndSendsThroughItsRadio) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  TenTimesFast fast;
  geomax_peer::Receiver receiver(true);
  CableOnCom3 com3(receiver);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.GNSSModel = 0x2000002;
        p.GNSSMode = kRoleReference;
        app.GnssConfig().ReloadReceiverModel();
        p.port.Baud = 115200;
        p.AntennaHeight = 1.5;
        p.AntennaAPCL1 = 100.0;
        p.CorrectionMode = 4;
        p.RadioModel = 0x100000;
        p.CorrectionMsg = 2;
        p.ReferenceID = 12;
        ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
        G2& gnss = *app.GetGnss();
        ASSERT_TRUE(RunUntil([&] { return !receiver.SentStartingWith("SET,DEVICE.STARTBASE").empty(); }));
        EXPECT_TRUE(gnss.Driver()->HasReferencePosition());
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        AverageBaseWithoutLogging(driver);
        driver.Expect("CPageGPSCfgLnk",
                      [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x100000); });
      }));
  // The averaged ground mark raised again by the antenna to its L1 phase centre, longitude first; RTCM 3 out.
  EXPECT_EQ(receiver.SentStartingWith("SET,GPS.BASE.POSITION"),
            (std::vector<QByteArray>{"SET,GPS.BASE.POSITION,REPEAT,-117.20000000|34.05000000|350.000"}));
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"SET,DEVICE.SYS_MODE,BASE", "SET,GPS.BASE.DIFF_TYPE,RTCM3", "SET,GPS.BASE.SITE_ID,12", "SET,EXTERNAL.BAUD,38400",
       "SET,DEVICE.CUR_DATALINK,UHF", "GET,DEVICE.CUR_DATALINK", "SET,DEVICE.STARTBASE"}));
  EXPECT_TRUE(receiver.SentStartingWith("SET,GPS.BASE.DIFF_TYPE,RTCM2").empty());
}

// The program closing while the receiver's own message of a refused start of logging is shown (no card in it):
// the message lets the screen run, and the close removes the driver whose start of logging showed it. The start
// ends there without touching the removed driver, and the connect that offered the logging ends with no
// receiver. Freed memory is filled, so that a touch of the removed driver fails here.
TEST(GnssGeomaxReceiver, TheProgramClosingOnItsMessageOfARefusedLogEndsTheConnect) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  TenTimesFast fast;
  geomax_peer::Receiver receiver;
  receiver.state.recordStartError = 501;
  CableOnCom3 com3(receiver);
  mallopt(M_PERTURB, 0xA5);
  ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(
      home,
      [](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = UseReceiverModel(app, 0x80010001, 115200);
        p.CorrectionMode = 4;
      },
      [](CQuenterlodeApp& app, ScreenDriver& driver) {
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
            .Expect("CGPSDlgLogCtrl",
                    [](Screen& screen) {
                      screen.Type(CLoadStr(text::LogName), "LOG001");
                      screen.Tap(CLoadStr(text::LogStart));
                    })
            .Expect("CPrompt", [&app](Screen& screen) {
              EXPECT_EQ(screen.Message(), CLoadStr(text::LoggingNoMedium));
              app.CloseApplication();
            });
      }));
  mallopt(M_PERTURB, 0);
}
