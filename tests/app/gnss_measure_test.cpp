// Measuring a point with the rover through the running program: the raw file's epoch and stored point agree
// with an independent projection of the receiver's position, and a fix lost during the occupation keeps the
// point from being stored; an offset point in a job in feet lies at the typed offsets and replays to itself;
// without a coordinate system the receiver says so and connects only once one is chosen.

#include "app/gnss_site.h"

#include "coordsys/texts.h"
#include "data/point_store.h"
#include "data/raw_processing.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/measure_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/numbers.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

/// UTM zone 11 north on NAD83 of the receiver's spot (34.05 N, 117.2 W, 350 m), as PROJ's cs2cs gives it:
/// "-117.2 34.05 350" through +proj=longlat +datum=NAD83 +to +proj=utm +zone=11 +datum=NAD83.
constexpr double kNorth = 3767717.9396, kEast = 481541.2479;

QStringList RawLines(const QTemporaryDir& home) {
  QFile raw(home.filePath("Jobs/Site/Site.raw"));
  if (!raw.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(raw.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
}

QStringList Records(const QStringList& lines, const QString& kind) {
  QStringList found;
  for (const QString& line : lines)
    if (line.startsWith(kind)) found << line;
  return found;
}

/// The number after `key` in a comma-separated record; NaN when the record has none.
double Field(const QString& record, const QString& key) {
  for (const QString& field : record.split(','))
    if (field.startsWith(key)) return ReadDouble(field.mid(key.size()).trimmed()).value_or(NAN);
  return NAN;
}

/// Lets the program run until the receiver stands at its spot with a fix that allows measuring.
void WaitForFix(G2& manager, CGnssBar& bar) {
  ASSERT_TRUE(RunUntil([&] {
    G2Data data;
    return bar.Button(CGnssBar::kMeasureButton)->isEnabled() && manager.GetLatestData(data) == 1 &&
           std::abs(data.position.geodetic.latitude - ReceiverOnCom3::kLatitude) < 1e-9;
  }));
}

/// An antenna of no height and no offsets: the point measured is where the receiver stands. Under the
/// antenna lock, as the receive thread reduces each position by these.
void NoAntennaOffsets(CGPSConfig& config) {
  const auto lock = config.LockAntenna();
  structProfileG2& profile = config.m_Profile;
  profile.AntennaHeight = 0;
  profile.AntennaAPCL1 = profile.AntennaARPHorz = profile.AntennaARPVert = 0;
}

/// Stands the receiver on its spot with a fix and taps the bar's measure button in the bar's `mode`.
void MeasureOnTheSpot(CQuenterlodeApp& app, CGnssBar& bar, ReceiverOnCom3& receiver, int mode) {
  receiver.MoveTo(ReceiverOnCom3::kLatitude, ReceiverOnCom3::kLongitude, ReceiverOnCom3::kHeight);
  ASSERT_NO_FATAL_FAILURE(WaitForFix(*app.GetGnss(), bar));
  bar.SetMeasureMode(mode);
  Press(bar.Button(CGnssBar::kMeasureButton));
}

/// Accepts the occupation on the measure screen once its epochs allow it.
void AcceptTheOccupation(Screen& screen) {
  ASSERT_TRUE(RunUntil([&] { return screen.Dialog().OkButton()->isEnabled(); }));
  screen.Tap(screen.Dialog().OkButton()->text());
}

}  // namespace

/// The measurement under the friendly and the unfriendly project.
class GnssMeasureUnderProject : public testing::TestWithParam<ProjectKind> {};

TEST_P(GnssMeasureUnderProject, TheEpochAndStoredPointOfAMeasuredPointAgreeWithAnIndependentProjection) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  ASSERT_NO_FATAL_FAILURE(UseProjectOnSite(FormOf(GetParam()), home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  double toMetres = 0;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = ConnectRoverOnCom3(app);
        ASSERT_NE(bar, nullptr);
        NoAntennaOffsets(app.GnssConfig());
        toMetres = app.Units().ConvertDistance(1.0, units::kCurrentUnit, units::kMetre);
        ASSERT_NO_FATAL_FAILURE(MeasureOnTheSpot(app, *bar, receiver, kBarModeMeasure));
        ASSERT_TRUE(RunUntil([&] { return app.GetPointStore().GetCount() == 1; }));
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CGPSMeasureDlg", AcceptTheOccupation).Expect("CDlgEditPnts", [](Screen& screen) {
          screen.Tap("Store");
        });
      }));

  const QStringList lines = RawLines(home);
  const QStringList epochs = Records(lines, "EP,"), points = Records(lines, "GS,");
  ASSERT_EQ(epochs.size(), 1) << lines.join('\n').toStdString();
  ASSERT_EQ(points.size(), 1) << lines.join('\n').toStdString();
  EXPECT_NEAR(Field(epochs[0], "LA"), ReceiverOnCom3::kLatitude, 1e-9) << epochs[0].toStdString();
  EXPECT_NEAR(Field(epochs[0], "LN"), ReceiverOnCom3::kLongitude, 1e-9) << epochs[0].toStdString();
  EXPECT_NEAR(Field(epochs[0], "HT") * toMetres, ReceiverOnCom3::kHeight, 0.001) << epochs[0].toStdString();
  EXPECT_NEAR(Field(points[0], "N ") * toMetres, kNorth, 0.001) << points[0].toStdString();
  EXPECT_NEAR(Field(points[0], "E ") * toMetres, kEast, 0.001) << points[0].toStdString();
  EXPECT_NEAR(Field(points[0], "EL") * toMetres, ReceiverOnCom3::kHeight, 0.001) << "no geoid: ellipsoidal heights";
}

INSTANTIATE_UNDER_BOTH_PROJECTS(GnssMeasureUnderProject);

TEST(GnssMeasure, AFixLostDuringTheOccupationIsShownAndNoPointIsStored) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  QString before, after;
  QColor solutionColour;
  bool okWhileLost = true;
  int stored = -1;
  bool abandoned = false;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = ConnectRoverOnCom3(app);
        ASSERT_NE(bar, nullptr);
        structProfileG2& profile = app.GnssConfig().m_Profile;
        // An RTK tolerance, and an occupation long enough that the fix is lost in its course.
        structToleranceG2& tolerance = profile.tolerances[std::clamp(profile.Tolerance, 0, 2)];
        tolerance.Solution = kSolutionRtkFixed;
        tolerance.Observations = 100000;
        ASSERT_NO_FATAL_FAILURE(MeasureOnTheSpot(app, *bar, receiver, kBarModeMeasure));
        ASSERT_TRUE(RunUntil([&] { return abandoned; }));
        QCoreApplication::processEvents();
        stored = app.GetPointStore().GetCount();
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CGPSMeasureDlg",
                    [&](Screen& screen) {
                      auto& dialog = static_cast<CGPSMeasureDlg&>(screen.Dialog());
                      CStaticEx* status = dialog.Value(CGPSMeasureDlg::kRealTimeStatus);
                      const QRegularExpression counting("^[0-9]+ epochs? to go$");
                      ASSERT_TRUE(RunUntil([&] { return counting.match(status->text()).hasMatch(); }))
                          << status->text().toStdString();
                      before = status->text();
                      receiver.LoseFix();
                      ASSERT_TRUE(RunUntil([&] { return status->text() == CLoadStr(text::SolutionTooLow); }))
                          << status->text().toStdString();
                      after = status->text();
                      solutionColour = dialog.Value(CGPSMeasureDlg::kSolution)->TextColor();
                      okWhileLost = dialog.OkButton()->isEnabled();
                      screen.Tap(dialog.CancelButton()->text());
                    })
            .Expect("CPrompt", [&](Screen& screen) {
              EXPECT_EQ(screen.Message(), CLoadStr(text::AbandonMeasurement));
              screen.Tap("Yes");
              abandoned = true;
            });
      }));

  EXPECT_FALSE(before.isEmpty()) << "epochs were accepted while the fix held";
  EXPECT_EQ(after, CLoadStr(text::SolutionTooLow)) << "the status names what is wrong";
  EXPECT_EQ(solutionColour, QColor(255, 0, 0)) << "the solution below tolerance is shown red";
  EXPECT_FALSE(okWhileLost) << "the point cannot be stored";
  EXPECT_EQ(stored, 0);
  const QStringList lines = RawLines(home);
  EXPECT_TRUE(Records(lines, "EP,").isEmpty()) << lines.join('\n').toStdString();
  EXPECT_TRUE(Records(lines, "GS,").isEmpty()) << lines.join('\n').toStdString();
}

TEST(GnssMeasure, AnOffsetPointInAJobInFeetLiesAtTheTypedOffsetsAndReplaysToTheSameCoordinates) {
  constexpr double kFoot = 0.3048;
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(
      MakeGnssSite(home, [](CQuenterlodeApp& maker) { maker.Units().SetDistanceUnit(units::kFootIntl, false); }));
  FastClock fast;
  ReceiverOnCom3 receiver;
  Pnt stored;
  crds_initPnt(stored);
  QStringList replayed;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_EQ(app.Units().GetDistanceUnit(false), units::kFootIntl) << "the job is in international feet";
        CGnssBar* bar = ConnectRoverOnCom3(app);
        ASSERT_NE(bar, nullptr);
        NoAntennaOffsets(app.GnssConfig());
        ASSERT_NO_FATAL_FAILURE(MeasureOnTheSpot(app, *bar, receiver, kBarModeOffset));
        ASSERT_TRUE(RunUntil([&] { return app.GetPointStore().GetCount() == 1; }));
        app.Commands().gnssConnect(0);
        const QStringList points = Records(RawLines(home), "GS,");
        ASSERT_EQ(points.size(), 1);
        const QString name = points[0].section(',', 1, 1).mid(2);
        ASSERT_TRUE(app.GetPointStore().GetPntByName(stored, name)) << name.toStdString();
        ASSERT_NE(app.RawFile().ProcessRawFile(static_cast<int>(RawProcessMode::Replay), {}, 1), 0);
        replayed = Records(RawLines(home), "AP,");
      },
      [&](ScreenDriver& driver) {
        driver.Expect("CGPSMeasureDlg", AcceptTheOccupation)
            .Expect("CGPSOffsetDlg",
                    [](Screen& screen) {
                      screen.Type(CLoadStr(text::OffsetAzimuth), "90");
                      screen.Type(CLoadStr(text::OffsetHorizontal), "30");
                      screen.Type(CLoadStr(text::OffsetVertical), "40");
                      EXPECT_EQ(screen.Read(CLoadStr(text::OffsetHorizontal)), "30.000'") << "shown in feet";
                      screen.Tap(CLoadStr(text::GnssStore));
                    })
            .Expect("CDlgEditPnts", [](Screen& screen) { screen.Tap("Store"); });
      }));

  // The occupied spot, as in the metric test, in feet.
  const double north = kNorth / kFoot, east = kEast / kFoot, height = ReceiverOnCom3::kHeight / kFoot;
  EXPECT_NEAR(stored.easting - east, 30.0, 0.0005);
  EXPECT_NEAR(stored.northing - north, 0.0, 0.0005);
  EXPECT_NEAR(stored.elevation - height, 40.0, 0.0005);

  const QStringList lines = RawLines(home);
  const QStringList offsets = Records(lines, "GO,");
  ASSERT_EQ(offsets.size(), 1) << lines.join('\n').toStdString();
  // 36.8699 degrees, as the raw file writes angles: packed degrees, minutes and seconds.
  EXPECT_TRUE(offsets[0].contains(",AZ90.00000,ZE36.52116,")) << offsets[0].toStdString();
  EXPECT_TRUE(offsets[0].contains(",SD50.0000,HI0.000,HR0.000,")) << offsets[0].toStdString();

  ASSERT_EQ(replayed.size(), 1) << lines.join('\n').toStdString();
  EXPECT_NEAR(Field(replayed[0], "N "), stored.northing, 0.0001) << replayed[0].toStdString();
  EXPECT_NEAR(Field(replayed[0], "E "), stored.easting, 0.0001) << replayed[0].toStdString();
  EXPECT_NEAR(Field(replayed[0], "EL"), stored.elevation, 0.0001) << replayed[0].toStdString();
}

TEST(GnssMeasure, WithoutACoordinateSystemTheReceiverSaysWhatIsWrongAndConnectsOnlyOnceOneIsChosen) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  int connected = -1;
  bool connectedBeforeTheChoice = true;
  QString system;
  CQuenterlodeApp* program = nullptr;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_TRUE(UseRoverOnCom3(app, QString()));
        program = &app;
        connected = app.Commands().gnssConnect(1);
        system = app.GetCoordSys();
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CPrompt",
                    [&](Screen& screen) {
                      EXPECT_EQ(screen.Message(), CLoadStr(text::NoCoordSysConfigured));
                      screen.Tap("OK");
                    })
            .Expect("CGeoSelectDlg", [&](Screen& screen) {
              connectedBeforeTheChoice = program->GetGnss()->IsConnected();
              auto* systems = screen.Dialog().findChild<CComboEx*>();
              ASSERT_NE(systems, nullptr);
              const int utm = systems->findText("UTM83-11");
              ASSERT_GE(utm, 0);
              systems->setCurrentIndex(utm);
              emit systems->activated(utm);
              screen.Tap("OK");
            });
      }));
  EXPECT_FALSE(connectedBeforeTheChoice) << "the connection waits for the choice";
  EXPECT_EQ(connected, 1) << "connected in the chosen system";
  EXPECT_EQ(system, "UTM83-11");
}
