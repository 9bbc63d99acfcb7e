// The CHC receivers in the running program against the scripted receiver on COM3: connecting one, its
// position, satellites and solution, a measured point, rover links through its internal radio and through
// its own modem to an NTRIP caster, and disconnecting; a base on its own averaged position, sending the
// corrections of each format through its radio, with either engine board inside.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/radio_dialog.h"
#include "support/chc_receiver.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

/// The profile of a CHC receiver on COM3.
void UseChc(CQuenterlodeApp& app, int role) { UseReceiverModel(app, 0x80080001, 115200, {}, role); }

/// The connection's offer to log raw data: this receiver logs by itself, which the logging screen says.
void AnswerLoggingOffer(ScreenDriver& driver) {
  driver
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), CLoadStr(text::OfferRawLogging));
                screen.Tap("Yes");
              })
      .Expect("CPrompt", [](Screen& screen) {
        EXPECT_EQ(screen.Message(), CLoadStr(text::LogMessageOnly));
        ASSERT_FALSE(screen.Buttons().isEmpty());
        screen.Tap(screen.Buttons().back());
      });
}

/// The scripted receiver streaming on the port COM3 stands for, with the engine board of `engineCode` and
/// the radio of `radioKind`; COM3 is free again when it goes.
struct ChcOnCom3 {
  ChcOnCom3(int engineCode, int radioKind) {
    receiver.state.engineCode = engineCode;
    receiver.state.radioKind = radioKind;
    EXPECT_TRUE(receiver.Open());
    receiver.StartStreaming();
    PortMap::Shared().Set(3, receiver.Path());
  }
  ~ChcOnCom3() { PortMap::Shared().Set(3, {}); }
  chc_peer::Receiver receiver;
};

}  // namespace

TEST(GnssChcReceiver, ConnectsMeasuresStartsRoverLinksByRadioAndModemAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ChcOnCom3 com3(2, 2);  // the packet engine and the maker's own radio
  chc_peer::Receiver& receiver = com3.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        UseChc(app, kRoleRover);
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.CorrectionMode = 4;
        p.RadioModel = 0x800000;
        p.CorrectionMsg = 2;
        p.MobileModel = 4;
        p.MobileMode = 8;
        p.InternetAPN = "internet";
        p.NTRIPIPAddress = "10.0.0.6";
        p.NTRIPPort = 2101;
        p.NTRIPUsername = "rover";
        p.NTRIPPassword = "pass";
        p.NTRIPCasterMountpoint = "RTCM3";
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2& gnss = *app.GetGnss();
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_NEAR(data.position.geodetic.height, 351.75 - 1.5, 1e-6);
        EXPECT_EQ(data.satellites.satellitesUsed, 9);
        EXPECT_EQ(data.correction.stationId, "12");
        EXPECT_EQ(data.hardware.identityTexts[0], "1234567");

        ASSERT_TRUE(MeasureFirstPoint(app, bar));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        Press(bar->Button(CGnssBar::kTaskButton));
        EXPECT_EQ(p.CorrectionMode, 8);
        EXPECT_EQ(gnss.Driver()->LinkState(), kLinkStarted);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        AnswerLoggingOffer(driver);
        driver.Expect("CPageGPSCfgLnk",
                      [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x800000); });
        MeasureAndStore(driver);
        SkyPlotShowing(driver, 4);
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); })
            // The modem connects to the caster's "RTCM3": the page offers it again.
            .Expect("CMenu1Dlg",
                    [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointReuse) + QStringLiteral("RTCM3'")); });
      }));
  // The radio's input, then the modem's caster connection polled until it stood.
  std::vector<QByteArray> inputs;
  for (const chc_peer::Request& request : receiver.Sent("SG")) inputs.push_back(request.data.toHex());
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), "03"), inputs.end());
  const std::vector<int> modem = receiver.RadioIds();
  EXPECT_NE(std::find(modem.begin(), modem.end(), 107), modem.end()) << "the caster's mountpoint and login";
  EXPECT_EQ(modem.back(), 99);
  // The measured point in the job's raw file: the reference station, the baseline and the covariance the
  // engine reported.
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray rawText = raw.readAll();
  EXPECT_TRUE(rawText.contains("Solution=RTK Fixed")) << rawText.toStdString();
  EXPECT_TRUE(rawText.contains("RefID=12"));
  EXPECT_TRUE(rawText.contains("\nBL,DCROVER,PN1,"));
  EXPECT_TRUE(rawText.contains("\nCV,DCROVER,SV9,SC1,XX0.00039999999,XY0.00010000000,"));
  EXPECT_EQ(receiver.Sent("RG").back().data, QByteArray(1, '\0')) << "disconnecting stops the outputs";
}

TEST(GnssChcReceiver, SetsItsBaseOnItsOwnAveragedPositionAndSendsEachFormatThroughItsRadio) {
  // Each format on the engine board that speaks it: RTCM 2 and CMR+ through the text engine's logs, RTCM 3
  // and CMR through the packet engine's output records.
  const struct { int engine, format; } cases[] = {{2, 2}, {2, 4}, {1, 1}, {1, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
    FastClock fast;
    ChcOnCom3 com3(c.engine, 5);  // a SATEL radio, which a base can send through
    chc_peer::Receiver& receiver = com3.receiver;
    ASSERT_NO_FATAL_FAILURE(RunOnSite(
        home,
        [&](CQuenterlodeApp& app) {
          ASSERT_TRUE(UseRoverOnCom3(app));
          UseChc(app, kRoleReference);
          structProfileG2& p = app.GnssConfig().m_Profile;
          p.CorrectionMode = 4;
          p.RadioModel = 0x800000;
          p.CorrectionMsg = c.format;
          p.CorrectionMsgRTCM = 1;
          ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
          G2& gnss = *app.GetGnss();
          ASSERT_TRUE(RunUntil([&] { return gnss.Driver()->LinkState() == kLinkStarted; }));
          EXPECT_TRUE(gnss.Driver()->HasReferencePosition());
          app.Commands().gnssConnect(0);
        },
        [&](ScreenDriver& driver) {
          AnswerLoggingOffer(driver);
          AverageBasePosition(driver);
          // The SATEL radio's settings, read and written through its own screen, then the base output.
          driver
              .Expect("CPageGPSCfgLnk",
                      [](Screen& screen) {
                        auto& page = static_cast<CPageGPSCfgLnk&>(screen.Dialog());
                        const int index = page.LinkKindList()->findData(
                            QVariant::fromValue(qlonglong(CPageGPSCfgLnk::kRadioItem + 0x800000)));
                        ASSERT_GE(index, 0);
                        page.LinkKindList()->setCurrentIndex(index);
                        screen.Tap(CLoadStr(text::ConfigureLinkDevice));
                        StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 0x800000);
                      })
              .Expect("CGPSDlgRadio", [](Screen& screen) {
                auto& dialog = static_cast<CGPSDlgRadio&>(screen.Dialog());
                for (const char* item :
                     {"Radio Model", "Channel", "Channel Spacing", "Protocol", "FEC", "Transmit Power"})
                  EXPECT_NE(dialog.Item(QString::fromLatin1(item)), nullptr) << item;
                screen.Tap(dialog.OkButton()->text());
              });
        }));
    // The radio's settings as they were read, written back in the radio's commands.
    const std::vector<int> radio = receiver.RadioIds();
    for (const int id : {110, 118, 121, 131, 133, 135, 96, 117, 120, 130, 134})
      EXPECT_NE(std::find(radio.begin(), radio.end(), id), radio.end()) << id;
    // The averaged mark raised by the antenna height goes to the engine, then the format's output.
    if (c.engine == 1) {
      const std::vector<QByteArray> texts = receiver.EngineTexts();
      const auto fix =
          std::find_if(texts.begin(), texts.end(), [](const QByteArray& t) { return t.startsWith("fix position"); });
      ASSERT_NE(fix, texts.end());
      EXPECT_TRUE(fix->startsWith("fix position 34.0500000000 -117.2000000000 351.7500")) << fix->toStdString();
      const QByteArray expected = c.format == 1 ? "log com2 rtcm1819b ontime 1.0" : "log com2 cmrplusb ontime 1";
      EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
      EXPECT_EQ(texts.back(), "saveconfig");
    } else {
      const std::vector<QByteArray> packets = receiver.EnginePackets();
      ASSERT_GE(packets.size(), 2U);
      EXPECT_EQ(packets[packets.size() - 2].mid(11, 2), QByteArray::fromHex("0325")) << "the reference position";
      const QByteArray output = packets.back().mid(11, 10).toHex();
      EXPECT_EQ(output, c.format == 2 ? "07080301030021000000" : "07080201030002000000");
    }
  }
}

// The program closing on the logging screen's message, which the connection's offer opens for this receiver:
// the close takes the driver, and the raw-logging state goes to no driver. The connect ends with no receiver.
TEST(GnssChcReceiver, TheProgramClosingOnTheConnectsLoggingMessageEndsTheConnect) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ChcOnCom3 com3(2, 2);
  ASSERT_NO_FATAL_FAILURE(RunConnectEndedMidway(
      home,
      [](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        UseChc(app, kRoleRover);
        app.GnssConfig().m_Profile.CorrectionMode = 4;
      },
      [](CQuenterlodeApp& app, ScreenDriver& driver) {
        driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); }).Expect("CPrompt", [&app](Screen& screen) {
          EXPECT_EQ(screen.Message(), CLoadStr(text::LogMessageOnly));
          app.CloseApplication();
        });
      }));
}
