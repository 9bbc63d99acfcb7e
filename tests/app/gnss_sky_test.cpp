// The sky plot, the satellite list and the position information in the running program, from the
// demonstration receiver replaying a file of GSV sentences: what they show is what the sentences say.

#include "app/gnss_site.h"

#include "gnss/core/gnss_data.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/position_info.h"
#include "gnss/ui/sky_plot.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

namespace {

/// The satellites of the replayed file: number, elevation, azimuth, signal and whether the fix uses it.
struct Satellite {
  int id, elevation, azimuth, snr;
  bool used;
};
const Satellite kSky[] = {
    {7, 45, 90, 44, true},    {13, 70, 10, 50, true},  {21, 5, 300, 30, false},
    {33, 30, 200, 38, false}, {70, 60, 150, 41, true},
};

QByteArray Sentence(const QByteArray& body) { return simulator::NmeaReceiver::WithChecksum(body) + "\r\n"; }

/// The replay file: an epoch a second of ZDA, GGA, GSA and a series of two GSV sentences.
QByteArray ReplayFile() {
  QByteArray file;
  for (int second = 1; second <= 300; ++second) {
    const QByteArray time = QByteArray::number(170000 + second % 60 + second / 60 * 100) + ".00";
    file += Sentence("$GPZDA," + time + ",15,06,2026,00,00");
    file += Sentence("$GNGGA," + time + ",3403.00000,N,11712.00000,W,1,03,0.9,350.000,M,-32.500,M,,");
    file += Sentence("$GNGSA,A,3,07,13,70,,,,,,,,,,1.8,0.9,1.5");
    const auto block = [](const Satellite& s) {
      return QByteArray::fromStdString(Sprintf(",%02d,%02d,%03d,%02d", s.id, s.elevation, s.azimuth, s.snr));
    };
    QByteArray first = "$GPGSV,2,1,05", second_ = "$GPGSV,2,2,05";
    for (int k = 0; k < 4; ++k) first += block(kSky[k]);
    second_ += block(kSky[4]);
    file += Sentence(first) + Sentence(second_);
  }
  return file;
}

/// Connects the demonstration receiver, replaying `ReplayFile`, in the system UTM83-11 without a geoid.
void ConnectDemo(CQuenterlodeApp& app) {
  CGPSConfig& config = app.GnssConfig();
  for (int i = 0; i < config.ProfileCount(); ++i)
    if (config.ProfileAt(i)->GNSSMode == kRoleDemo) config.SelectProfile(i);
  ASSERT_EQ(config.m_Profile.GNSSMode, kRoleDemo);
  app.SetCoordSys("UTM83-11");
  app.SetGeoidModel(CLoadStr(text::NoGeoidEllipsoidHeights));
  app.SetInstrumentKind(kRoleDemo);
  ASSERT_EQ(app.Commands().gnssConnect(1), 1);
}

void WriteReplay(const QTemporaryDir& home) {
  QFile replay(home.filePath("DemoNMEA.txt"));
  ASSERT_TRUE(replay.open(QIODevice::WriteOnly));
  replay.write(ReplayFile());
}

}  // namespace

TEST(GnssSky, TheSkyPlotAndTheListShowTheReplayedSatellites) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  ASSERT_NO_FATAL_FAILURE(WriteReplay(home));
  const FastClock fast;
  QImage frame;
  int s = 0;  ///< the radius of a satellite's symbol
  SkyPlotGeometry geometry(200, 300);
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        // The pixels below are those of a 200 x 300 plot at the design scale 1.
        CHiDpi::Program().SetScale(1);
        theme::Apply(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        ASSERT_NO_FATAL_FAILURE(ConnectDemo(app));
        app.Commands().resetInstrumentBar();
        app.GetFrame()->ShowBars();
        CGnssBar* bar = app.GetFrame()->Bar(FrameBar::Instrument)->findChild<CGnssBar*>();
        ASSERT_NE(bar, nullptr);
        Press(bar->Button(CGnssBar::kSatelliteButton));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CGPSDlgSkyPlot", [&](Screen& screen) {
          auto& dialog = static_cast<CGPSDlgSkyPlot&>(screen.Dialog());
          // What the five-second timer does, until the replay's first series has come.
          ASSERT_TRUE(RunUntil([&] {
            dialog.Refresh();
            return dialog.Snapshot().satellites.GetCount() == 5;
          }));
          EXPECT_EQ(screen.Title(), CLoadStr(text::SkyPlotTitle));
          dialog.Plot()->resize(200, 300);
          frame = dialog.Plot()->Frame();
          s = std::max(4, static_cast<int>(0.3 * QFontMetrics(dialog.Plot()->font()).height()));

          screen.Tap(CLoadStr(text::ShowList));
          EXPECT_EQ(screen.Title(), CLoadStr(text::SatelliteListTitle));
          // By system, then by number: GPS 7, 13, 21, GLONASS 70, SBAS 33 as 120.
          const QStringList rows[] = {
              {"7", "GPS", "90°", "45°", "44.0"},     {"13", "GPS", "10°", "70°", "50.0"},
              {"21", "GPS", "300°", "5°", "30.0"},    {"70", "GLONASS", "150°", "60°", "41.0"},
              {"120", "SBAS", "200°", "30°", "38.0"},
          };
          ASSERT_EQ(screen.RowCount(), 5);
          for (int row = 1; row <= 5; ++row) EXPECT_EQ(screen.Row(row), rows[row - 1]) << row;
          const int usedRows[] = {1, 2, 4};
          for (const int row : usedRows) EXPECT_EQ(dialog.RowIcon(row), icon::SatelliteUsed.id) << row;
          EXPECT_EQ(dialog.RowIcon(3), icon::SatelliteTracked.id);
          EXPECT_EQ(dialog.RowIcon(5), icon::SatelliteTracked.id);
          screen.Tap(dialog.CancelButton()->text());
        });
      }));

  // Satellite 7 at azimuth 90 and elevation 45 lies at (cx + 40, cy), filled green as used; 21 and 120 are
  // drawn hollow; GLONASS 70 in orange. No built driver reports an elevation mask, so no ring is drawn.
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(geometry.Place(90, 45), QPoint(geometry.cx + 40, geometry.cy));
  const struct {
    int azimuth, elevation;
    QColor centre;
  } drawn[] = {
      {90, 45, QColor(0, 170, 0)}, {10, 70, QColor(0, 170, 0)},  {150, 60, QColor(255, 128, 0)},
      {300, 5, QColor(Qt::white)}, {200, 30, QColor(Qt::white)},
  };
  for (const auto& d : drawn)
    EXPECT_EQ(frame.pixelColor(geometry.Place(d.azimuth, d.elevation)), d.centre) << d.azimuth << "/" << d.elevation;
  EXPECT_NE(frame.pixelColor(geometry.Place(300, 5) + QPoint(s, 0)), QColor(Qt::white)) << "the hollow one's ring";
}

TEST(GnssSky, ThePositionInformationNamesTheReplayedAutonomousSolutionInItsShortForm) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  ASSERT_NO_FATAL_FAILURE(WriteReplay(home));
  const FastClock fast;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(ConnectDemo(app));
        {
          const auto lock = app.GetGnss()->Config().LockAntenna();       // the receive thread reduces by it
          app.GetGnss()->Config().m_Profile.AntennaHeight = kUndefined;  // never entered
        }
        app.Commands().gnss.positionInfo();
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CGPSDlgDatumInfo", [&](Screen& screen) {
          auto& dialog = static_cast<CGPSDlgDatumInfo&>(screen.Dialog());
          const CGridCtrl& grid = *dialog.Grid();
          // What the one-second timer does, until the replay's first epoch has come.
          ASSERT_TRUE(RunUntil([&] {
            dialog.Refresh();
            return grid.GetItemText(CGPSDlgDatumInfo::kSatellites, 1) == "3";
          }));
          EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kSolution, 1), CLoadStr(text::SolutionAutonomousShort));
          const QString antenna = grid.GetItemText(CGPSDlgDatumInfo::kAntennaHeight, 1);
          EXPECT_TRUE(antenna.startsWith('0') && !antenna.contains('-')) << antenna.toStdString();
          screen.Tap(screen.Buttons().last());
        });
      }));
}
