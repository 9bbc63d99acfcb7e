// The Hemisphere receivers in the running program against the scripted receiver on COM3. The older one:
// connecting it, its position, satellites and solution, a measured point, its SBAS and L-band links with the
// firmware application switch, and disconnecting.

#include "app/gnss_site.h"

#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/sky_plot.h"
#include "support/hemisphere_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool WasSent(const hemisphere_peer::Receiver& receiver, const QByteArray& line) {
  const std::vector<QByteArray> sent = receiver.Sent();
  return std::find(sent.begin(), sent.end(), line) != sent.end();
}

}  // namespace

TEST(GnssHemisphereReceiver, TheOlderOneConnectsMeasuresSwitchesItsApplicationsForItsLinksAndDisconnects) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  hemisphere_peer::Receiver receiver;
  ASSERT_TRUE(receiver.Open());
  receiver.StartStreaming(false);
  PortMap::Shared().Set(3, receiver.Path());
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app));
        structProfileG2& p = app.GnssConfig().m_Profile;
        p.GNSSModel = 0x40001;
        app.GnssConfig().ReloadReceiverModel();
        p.port.Baud = 19200;
        p.AntennaModel = "User Defined";
        p.AntennaDesc = "User Defined";
        p.AntennaHeight = 2.0;
        p.CorrectionMode = 16;
        ASSERT_EQ(app.Commands().gnssConnect(1), 1);
        app.Commands().resetInstrumentBar();
        app.GetFrame()->ShowBars();
        CGnssBar* bar = app.GetFrame()->Bar(FrameBar::Instrument)->findChild<CGnssBar*>();
        ASSERT_NE(bar, nullptr);
        G2& gnss = *app.GetGnss();
        ASSERT_TRUE(RunUntil([&] {
          G2Data data;
          return bar->Button(CGnssBar::kMeasureButton)->isEnabled() && gnss.GetLatestData(data) == 1 &&
                 data.position.solutionType == kSolutionSbas;
        }));
        G2Data data;
        ASSERT_EQ(gnss.GetLatestData(data), 1);
        EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
        EXPECT_NEAR(data.position.geodetic.height, 280.0 - 2.0, 1e-9);
        EXPECT_EQ(data.satellites.satellitesUsed, 9);

        bar->SetMeasureMode(kBarModeMeasure);
        Press(bar->Button(CGnssBar::kMeasureButton));
        ASSERT_TRUE(RunUntil([&] { return app.GetPointStore().GetCount() == 1; }));
        Press(bar->Button(CGnssBar::kSatelliteButton));
        Press(bar->Button(CGnssBar::kTaskButton));
        ASSERT_TRUE(RunUntil([&] {
          G2Data latest;
          return gnss.GetLatestData(latest) == 1 && latest.position.solutionType == kSolutionDgps;
        }));
        EXPECT_EQ(p.CorrectionMode, 32);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 16); })
            .Expect("CGPSMeasureDlg",
                    [](Screen& screen) {
                      ASSERT_TRUE(RunUntil([&] { return screen.Dialog().OkButton()->isEnabled(); }));
                      screen.Tap(screen.Dialog().OkButton()->text());
                    })
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); })
            .Expect("CGPSDlgSkyPlot",
                    [](Screen& screen) {
                      auto& dialog = static_cast<CGPSDlgSkyPlot&>(screen.Dialog());
                      ASSERT_TRUE(RunUntil([&] {
                        dialog.Refresh();
                        return dialog.Snapshot().satellites.GetCount() == 5;
                      }));
                      screen.Tap(dialog.CancelButton()->text());
                    })
            .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::TaskLinkSettings)); })
            .Expect("CPageGPSCfgLnk", [](Screen& screen) { StartLinkOfKind(screen, 32); });
      }));
  // SBAS ran at once; L-band needed the receiver to reboot into its application.
  EXPECT_TRUE(WasSent(receiver, "$JDIFF,WAAS"));
  EXPECT_FALSE(WasSent(receiver, "$JAPP,2"));
  EXPECT_TRUE(WasSent(receiver, "$JAPP,1"));
  EXPECT_TRUE(WasSent(receiver, "$JDIFF,LBAND"));
  EXPECT_EQ(receiver.Sent().back(), "$JOFF") << "disconnecting stops the outputs";
  PortMap::Shared().Set(3, {});
}
