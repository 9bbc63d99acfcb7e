// The Javad receiver, which speaks its own text command language, in the running program against the scripted
// receiver on COM3: connecting it, logging raw data into its memory from the connection's offer, its position,
// satellites and solution, a measured point whose occupation is marked in the receiver's log, rover links by
// an external radio and by NTRIP through the receiver's own modem with the caster's table relayed by the
// receiver, stopping the logging and disconnecting. A base set on its own averaged position sends its
// corrections through a radio.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/raw_logging_dialog.h"
#include "platform/widgets/grid.h"
#include "support/javad_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using JavadOnCom3 = ScriptedOnCom3<javad_peer::Receiver>;

/// The Triumph-1 on COM3 with the given antenna height.
void UseTriumph(CQuenterlodeApp& app, double antennaHeight) {
  UseReceiverModel(app, 0x80001, 115200, {.height = antennaHeight});
}

/// The lines sent that begin with `start`, in order.
std::vector<QByteArray> Starting(const std::vector<QByteArray>& sent, const QByteArray& start) {
  std::vector<QByteArray> lines;
  std::copy_if(sent.begin(), sent.end(), std::back_inserter(lines),
               [&](const QByteArray& line) { return line.startsWith(start); });
  return lines;
}

}  // namespace

TEST(GnssJavadReceiver, ConnectsLogsMeasuresStartsRadioAndModemLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  JavadOnCom3 site;
  javad_peer::Receiver& receiver = site.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        UseTriumph(app, 1.8);
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.RawLoggingRate = 1.0;
        p.CorrectionMode = 4;
        p.RadioModel = 8;
        p.correctionPort.Port = 0;
        p.correctionPort.Baud = 38400;
        p.CorrectionMsg = 2;
        p.MobileMode = 8;
        p.InternetAPN = "internet";
        p.NTRIPIPAddress = "caster.example";
        p.NTRIPPort = 2101;
        CGnssBar* bar = ConnectReceiver(app);
        ASSERT_NE(bar, nullptr);
        G2Data data;
        ASSERT_NO_FATAL_FAILURE(TakeEpochOfSolution(app, bar, kSolutionRtkFixed, data));
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_EQ(data.satellites.satellitesUsed, 14);
        EXPECT_EQ(data.correction.format, "RTCM3");

        ASSERT_TRUE(MeasureFirstPoint(app, bar));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        for (int task = 0; task < 2; ++task) Press(bar->Button(CGnssBar::kTaskButton));
        EXPECT_EQ(p.CorrectionMode, 8);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        StartOfferedRawLog(driver, "LOG001").Expect("CPageGPSCfgLnk", [](Screen& screen) {
          StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8);
        });
        MeasureAndStore(driver);
        SkyPlotShowing(driver, 5);
        // NTRIP through the receiver's own modem, with the caster's table as the receiver relays it.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kMobileItem + 4); })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MountpointFromTable)); })
            .Expect("CGPSDlgNTRIP", [](Screen& screen) {
              auto& dialog = static_cast<CGPSDlgNTRIP&>(screen.Dialog());
              EXPECT_EQ(dialog.Grid()->GetRowCount(), 2);
              screen.Tap(CLoadStr(text::NtripConnect));
              screen.Tap(CLoadStr(text::NtripConnect));
            });
        // The logging stops from the receiver's tools.
        driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskRawLogging)); })
            .Expect("CGPSDlgLogCtrl", [](Screen& screen) {
              screen.Tap(CLoadStr(text::LogStop));
              screen.Tap(screen.Dialog().CancelButton()->text());
            });
      }));
  const std::vector<QByteArray> sent = receiver.Sent();
  // Logging into the receiver's memory, noted in the raw file when it starts and when it stops.
  EXPECT_EQ(Starting(sent, "%ack%create,/log/"), std::vector<QByteArray>{"%ack%create,/log/LOG001"});
  EXPECT_EQ(Starting(sent, "%ack%em,/cur/log,"), std::vector<QByteArray>{"%ack%em,/cur/log,/msg/def:1.000000"});
  EXPECT_EQ(Starting(sent, "%ack%dm,/cur/log").size(), 1U);
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray rawText = raw.readAll();
  EXPECT_TRUE(rawText.contains("--GNSS Raw Data Logging Started: File=LOG001,Rate=1000mSec")) << rawText.toStdString();
  EXPECT_TRUE(rawText.contains("--GNSS Raw Data Logging Stopped: File=LOG001"));
  // The measured point's occupation in the receiver's log, between the start and the stop.
  const std::vector<QByteArray> events = Starting(sent, "%ack%event,");
  ASSERT_GE(events.size(), 7U);
  EXPECT_TRUE(events[0].startsWith("%ack%event,\"_SIT="));
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const QByteArray& e) { return e.startsWith("%ack%event,\"_ANH=1.8"); }));
  EXPECT_TRUE(std::find(events.begin(), events.end(), "%ack%event,\"_DYN=STATIC\"") != events.end());
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const QByteArray& e) { return e.startsWith("%ack%event,\"_SAV="); }));
  const auto position = [&](const QByteArray& line) {
    return std::find(sent.begin(), sent.end(), line) - sent.begin();
  };
  EXPECT_LT(position("%ack%create,/log/LOG001"), position(events[0]));
  EXPECT_LT(position(events.back()), position("%ack%dm,/cur/log"));
  // The radio on port A, then the modem to the caster and its mountpoint.
  EXPECT_FALSE(Starting(sent, "%ack%set,/par/dev/ser/a/rate,38400").empty());
  EXPECT_FALSE(Starting(sent, "%ack%set,/par/dev/ser/a/imode,rtcm3").empty());
  EXPECT_FALSE(Starting(sent, "%ack%set,/par/modem/c/mode,gprs").empty());
  EXPECT_FALSE(Starting(sent, "%req%print,/par/net/tcpcl/ntrip/table:on").empty());
  EXPECT_EQ(Starting(sent, "%ack%set,/par/net/tcpcl/ntrip/mountpt,"),
            (std::vector<QByteArray>{"%ack%set,/par/net/tcpcl/ntrip/mountpt,\"\"",
                                     "%ack%set,/par/net/tcpcl/ntrip/mountpt,Near"}));
  EXPECT_FALSE(Starting(sent, "%ack%set,/par/dev/tcpcl/a/imode,rtcm3").empty());
  EXPECT_EQ(sent.back(), "%ack%dm,/cur/term") << "disconnecting stops the outputs";
  EXPECT_FALSE(receiver.MessagesOn());
}

TEST(GnssJavadReceiver, SetsItsBaseOnItsOwnAveragedPositionAndSendsCorrectionsThroughARadio) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  JavadOnCom3 site;
  javad_peer::Receiver& receiver = site.receiver;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.GNSSMode = kRoleReference;
        UseTriumph(app, 1.5);
        p.CorrectionMode = 4;
        p.RadioModel = 8;
        p.correctionPort.Port = 1;
        p.correctionPort.Baud = 38400;
        p.CorrectionMsg = 2;
        ASSERT_NO_FATAL_FAILURE(ConnectBaseHere(app));
        ASSERT_TRUE(RunUntil([&] { return !receiver.SentStartingWith("%ack%em,/dev/ser/b,").empty(); }));
        EXPECT_TRUE(app.GetGnss()->Driver()->HasReferencePosition());
        app.Commands().gnssConnect(0);
      },
      [](ScreenDriver& driver) {
        AverageBaseWithoutLogging(driver);
        driver.Expect("CPageGPSCfgLnk",
                      [](Screen& screen) { StartLinkOfKind(screen, CPageGPSCfgLnk::kRadioItem + 8); });
      }));
  // The averaged position of the ground mark, raised to the phase centre, then the RTCM 3 output on port B.
  const std::vector<QByteArray> position = receiver.SentStartingWith("%ack%set,/par/ref/pos/gps/geo,{W84,N34d3m");
  ASSERT_EQ(position.size(), 1U);
  EXPECT_TRUE(position[0].endsWith(",W117d12m00.00000s,+351.500}")) << position[0].toStdString();
  EXPECT_EQ(receiver.SentStartingWith("%ack%em,/dev/ser/b,"),
            std::vector<QByteArray>{"%ack%em,/dev/ser/b,/msg/rtcm3{/1004:1,/1012:1,/1006:10,/1008:10}"});
}
