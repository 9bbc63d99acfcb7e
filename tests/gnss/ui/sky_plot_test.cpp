#include "gnss/ui/sky_plot.h"

#include "gnss/ui/texts.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace {

struct Source : ISkyPlotSource {
  G2Data data;
  bool capable = true, glonass = true;
  int requests = 0, mask = 10, systems = 38;
  std::vector<bool> set;
  void RequestSatellites() override { ++requests; }
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  bool IsGlonassCapable() override { return capable; }
  bool IsGlonassOn() override { return glonass; }
  void SetGlonass(bool on) override {
    set.push_back(on);
    glonass = on;
  }
  int ElevationMask() override { return mask; }
  int ReportedSystems() override { return systems; }
};

void AddSatellite(G2Data& data, int id, int system, int azimuth, int elevation, int used, double snr1,
                  double snr2 = 0) {
  G2DataSatellite satellite;
  satellite.id = id;
  satellite.system = system;
  satellite.azimuth = azimuth;
  satellite.elevation = elevation;
  satellite.used = used;
  satellite.snr = {snr1, snr2, 0, 0, 0, 0};
  data.satellites.AddCopy(satellite);
}

TEST(SkyPlot, PlacesSatellitesAndTheMaskRingOnThePlotArea) {
  const SkyPlotGeometry g(200, 300);
  EXPECT_EQ(g.radius, 80);
  const struct {
    int azimuth, elevation;
    QPoint at;
  } cases[] = {
      {90, 45, {140, 150}}, {0, 90, {100, 150}}, {0, 0, {100, 70}},
      {180, 0, {100, 230}}, {270, 0, {20, 150}}, {0, -10, {100, 62}},  // below the horizon: outside the circle
  };
  for (const auto& c : cases) EXPECT_EQ(g.Place(c.azimuth, c.elevation), c.at) << c.azimuth << " " << c.elevation;
  EXPECT_EQ(g.RingRadius(10), 71);

  Source source;
  AddSatellite(source.data, 7, kSystemGps, 90, 45, 1, 40);
  AddSatellite(source.data, 8, kSystemGps, 270, 45, 0, 40);
  CSkyPlotView view;
  view.resize(200, 300);
  view.SetSatellites(source.data.satellites, 10, 38);
  const QImage frame = view.Frame();
  EXPECT_EQ(frame.pixelColor(140, 150), QColor(0, 170, 0));       // used: filled in its system's colour
  EXPECT_EQ(frame.pixelColor(60, 150), QColor(Qt::white));        // not used: a ring with white fill
  EXPECT_EQ(frame.pixelColor(100 + 71, 150), QColor(255, 0, 0));  // the mask ring, on a dash

  // The identifier's text cell has its bottom-left corner at (x + s, y - s): the digits end a descent
  // above that line, not on it.
  source.data.satellites.Clear();
  AddSatellite(source.data, 7, kSystemGps, 0, 90, 1, 40);
  view.SetSatellites(source.data.satellites, 0, 38);
  const QImage label = view.Frame();
  const QFontMetrics metrics(view.font());
  const int s = std::max(4, static_cast<int>(0.3 * metrics.height()));
  ASSERT_GE(metrics.descent(), 2);
  int lowest = -1;
  for (int y = 150 - s - metrics.height(); y <= 150 - s; ++y)
    for (int x = 100 + s + 1; x <= 100 + s + metrics.horizontalAdvance("7"); ++x)
      if (label.pixelColor(x, y) != QColor(Qt::white)) lowest = std::max(lowest, y);
  EXPECT_GT(lowest, 0) << "the identifier is drawn";
  EXPECT_LE(lowest, 150 - s - metrics.descent());
}

TEST(SkyPlot, ListColumnsFollowTheSignalMaskAndCellsShowUseAndSignals) {
  Source source;
  AddSatellite(source.data, 12, kSystemGlonass, 10, 20, 0, 0);
  AddSatellite(source.data, 3, kSystemGps, 200, 60, 1, 41.26);
  source.data.satellites.signalMask = 1;
  ScreenDriver driver;
  driver.Expect("CGPSDlgSkyPlot", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgSkyPlot&>(screen.Dialog());
    EXPECT_EQ(source.requests, 1);
    EXPECT_EQ(dialog.Timer()->interval(), 5000);
    EXPECT_TRUE(dialog.Timer()->isActive());
    screen.Tap(CLoadStr(text::ShowList));
    EXPECT_EQ(dialog.ViewMode(), CGPSDlgSkyPlot::kList);
    EXPECT_EQ(screen.Row(1), (QStringList{"3", "GPS", "200°", "60°", "41.3"}));  // sorted by system, then id
    EXPECT_EQ(screen.Row(2), (QStringList{"12", "GLONASS", "10°", "20°", ""}));
    EXPECT_EQ(dialog.List()->Model().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "SNR");
    EXPECT_EQ(dialog.RowIcon(1), icon::SatelliteUsed.id);
    EXPECT_EQ(dialog.RowIcon(2), icon::SatelliteTracked.id);
    EXPECT_EQ(dialog.List()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog.List()->selectionMode(), QAbstractItemView::NoSelection) << "the list is read only";
    EXPECT_EQ(dialog.List()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);  // five columns

    source.data.satellites.signalMask = 3;
    source.data.satellites.GetAt(1)->snr[1] = 38;
    dialog.Refresh();  // what the timer runs every five seconds
    EXPECT_EQ(dialog.List()->GetColumnCount(), 6);
    EXPECT_EQ(dialog.List()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);  // sized
    EXPECT_EQ(dialog.List()->GetFixedColumnCount(), 1) << "the satellite stays in view beside the signals";
    EXPECT_GE(dialog.List()->GetColumnWidth(0), dialog.List()->fontMetrics().horizontalAdvance("12") + theme::kIconSize)
        << "sized to the identifiers beside their icons";
    EXPECT_EQ(dialog.List()->Model().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              CLoadStr(text::Signal1Column));
    EXPECT_EQ(screen.Row(1).last(), "38.0");

    screen.Tap(CLoadStr(text::GlonassOff));
    EXPECT_EQ(source.set, std::vector<bool>{false});
    EXPECT_TRUE(screen.Buttons().contains(CLoadStr(text::GlonassOn)));
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgSkyPlot dialog(source);
  dialog.DoModal();
  driver.Finish();

  source.capable = false;
  driver.Expect("CGPSDlgSkyPlot", [&](Screen& screen) {
    EXPECT_FALSE(screen.Buttons().contains(CLoadStr(text::GlonassOn)));
    EXPECT_EQ(screen.Buttons().size(), 2);
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgSkyPlot second(source);
  second.DoModal();
  driver.Finish();
}

TEST(SkyPlot, BackFromTheListThePlotShowsTheSatellitesTheListLastShowed) {
  Source source;
  AddSatellite(source.data, 7, kSystemGps, 90, 45, 1, 40);
  ScreenDriver driver;
  driver.Expect("CGPSDlgSkyPlot", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgSkyPlot&>(screen.Dialog());
    screen.Tap(CLoadStr(text::ShowList));
    source.data.satellites.GetAt(0)->azimuth = 270;  // the satellite moved while the list was shown
    dialog.Refresh();
    EXPECT_EQ(screen.Row(1)[2], "270°");
    screen.Tap(CLoadStr(text::ShowPlot));
    CSkyPlotView& plot = *dialog.Plot();
    const SkyPlotGeometry g(plot.width(), plot.height());
    const QImage frame = plot.Frame();
    EXPECT_EQ(frame.pixelColor(g.Place(270, 45)), QColor(0, 170, 0)) << "drawn where the list said";
    EXPECT_NE(frame.pixelColor(g.Place(90, 45)), QColor(0, 170, 0)) << "not where it was before the list";
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgSkyPlot dialog(source);
  dialog.DoModal();
  driver.Finish();
}

}  // namespace
