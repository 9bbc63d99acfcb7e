#include "gnss/core/occupation.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "gnss/core/texts.h"
#include "platform/base/format.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr double kLatitude = 34.05, kLongitude = -117.2;
constexpr double kMetresPerDegree = 110922.0;  // of latitude at 34 degrees, to 0.1 %

G2Data Epoch(double northMetres = 0, int satellites = 8, int solution = kSolutionRtkFixed) {
  G2Data data;
  data.position.solutionType = solution;
  data.position.geodetic = {kLatitude + northMetres / kMetresPerDegree, kLongitude, 350, 0.01, 0.01, 0.02};
  data.satellites.satellitesUsed = satellites;
  data.satellites.pdop = 1.8;
  return data;
}

/// A program folder whose system is UTM zone 11 on NAD 83, with the clock standing still unless a test moves it.
class Occupation : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUENTERLODE_HOME", home.path().toUtf8());
    QDir().mkpath(home.filePath("mapping"));
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(home.filePath("mapping"));
    ASSERT_EQ(coordsys::CCoordSysLibrary::Instance().SetDictionaryFolder(home.filePath("mapping")), 0);
    QString error;
    ASSERT_TRUE(position.SetProjection("UTM83-11", CLoadStr(text::NoGeoidModel), error));
    Clock::SetSpeed(1e-9);
  }
  void TearDown() override {
    Clock::SetSpeed(1);
    qunsetenv("QUENTERLODE_HOME");
  }
  /// Moves the program clock on by a good while.
  static void Wait() {
    Clock::SetSpeed(1e7);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Clock::SetSpeed(1e-9);
  }

  int Offer(const G2Data& data, G2DataStatistics& statistics, int start) {
    return occupation.ProcessOccupationEpoch(&data, &statistics, start);
  }

  QTemporaryDir home;
  CGPSPosition position;
  OccupationContext context;
  GnssOccupation occupation{position, [this] { return context; }};
};

TEST_F(Occupation, RealTimeOccupationCountsDownAndCompletes) {
  structToleranceG2 tolerance;
  tolerance.Solution = kSolutionRtkFixed;
  occupation.ResetOccupation(tolerance);
  G2DataStatistics statistics;
  for (int left = 4; left >= 1; --left) {
    ASSERT_EQ(Offer(Epoch(0.001 * left), statistics, 0), kOccupationGoesOn);
    EXPECT_EQ(statistics.toleranceStatus,
              left == 1 ? QStringLiteral("1 epoch to go") : QSprintf(text::EpochsToGo, left));
  }
  G2Data last = Epoch();
  last.satellites.satellitesUsed = tolerance.SVs;  // exactly the fewest allowed
  EXPECT_EQ(occupation.ProcessOccupationEpoch(&last, &statistics, 0), kOccupationComplete);
  EXPECT_EQ(statistics.toleranceStatus, CLoadStr(text::OccupationComplete));
  EXPECT_EQ(statistics.acceptedEpochs, 5);
  EXPECT_EQ(statistics.satellitesUsed, tolerance.SVs);
  EXPECT_EQ(statistics.baselineEpochs, 5);
  EXPECT_NEAR(statistics.grid.y, 3768233, 1000);  // north of the zone's equator origin
  EXPECT_EQ(occupation.ProcessOccupationEpoch(nullptr, &statistics, 0), kOccupationGoesOn);
}

TEST_F(Occupation, ChecksInOrderWithTheirTexts) {
  context.maxCorrectionAge = 5;
  context.referenceId = 7;
  const auto verdict = [&](G2Data data, int solution = kSolutionRtkFixed) {
    structToleranceG2 tolerance;
    tolerance.Solution = solution;
    occupation.ResetOccupation(tolerance);
    G2DataStatistics statistics;
    occupation.ProcessOccupationEpoch(&data, &statistics, 0);
    return statistics.toleranceStatus;
  };
  G2Data data = Epoch(0, 4);
  EXPECT_EQ(verdict(data), CLoadStr(text::TooFewSatellites));
  data = Epoch();
  data.correction.age = 9;
  EXPECT_EQ(verdict(data), CLoadStr(text::CorrectionsTooOld));
  EXPECT_EQ(verdict(data, kSolutionAutonomous), QSprintf(text::EpochsToGo, 4));  // age doesn't matter
  data.correction.age = -1.0;                                                    // unknown never rejects
  data.correction.stationId = "12";
  EXPECT_EQ(verdict(data), CLoadStr(text::WrongReferenceStation));
  data.correction.stationId = "7";
  data.position.solutionType = kSolutionRtkFloat;
  EXPECT_EQ(verdict(data), CLoadStr(text::SolutionTooLow));
  data.position.solutionType = kSolutionRtkFixed;
  data.satellites.pdop = 4.5;
  EXPECT_EQ(verdict(data), CLoadStr(text::PdopTooHigh));
  data.satellites.pdop = 2;
  data.position.geodetic.sigmaHeight = 6;
  EXPECT_EQ(verdict(data), CLoadStr(text::DeviationsTooLarge));
  EXPECT_EQ(occupation.Statistics().geodetic.sigmaHeight, 6);
  data.position.geodetic.sigmaHeight = 0;  // can't be weighted
  EXPECT_EQ(verdict(data), CLoadStr(text::EpochNotAveraged));
}

TEST_F(Occupation, TimedOccupationStartsAfterRejectionsAndNeedsTheFewestSatellitesTime) {
  structToleranceG2 tolerance;
  tolerance.Solution = kSolutionRtkFixed;
  tolerance.PostProcess = 1;
  tolerance.PPUsage = 1;
  occupation.ResetOccupation(tolerance);
  context.logFileName = [] { return QStringLiteral("LOG001"); };
  G2DataStatistics statistics;
  for (int k = 0; k < 5; ++k) Offer(Epoch(0, 8, kSolutionRtkFloat), statistics, 0);
  EXPECT_EQ(statistics.timerStatus, "Not Required");
  EXPECT_EQ(statistics.timerStartTick, 0u);
  // After five rejections an accepted epoch no longer resets the count.
  Offer(Epoch(0, 7), statistics, 0);
  EXPECT_EQ(statistics.rejectedEpochs, 5);
  Offer(Epoch(0, 7, kSolutionRtkFloat), statistics, 0);
  EXPECT_EQ(statistics.timerRunning, 1);
  EXPECT_EQ(statistics.timerMinSatellites, 7);
  EXPECT_EQ(statistics.logFileName, "LOG001");
  EXPECT_EQ(statistics.timerStatus, "15 min Remain");
  Offer(Epoch(0, 6, kSolutionRtkFloat), statistics, 0);
  EXPECT_EQ(statistics.timerStatus, "20 min Remain");
  Offer(Epoch(0, 3, kSolutionRtkFloat), statistics, 0);
  EXPECT_EQ(statistics.timerStatus, CLoadStr(text::TooFewSatellites));
  Wait();
  EXPECT_EQ(Offer(Epoch(0, 8, kSolutionRtkFloat), statistics, 0), kOccupationComplete);
  EXPECT_EQ(statistics.timerComplete, 1);
}

TEST_F(Occupation, TimedOccupationWaitsForItsStartAndNeedsAnAveragedEpoch) {
  structToleranceG2 tolerance;
  tolerance.RealTime = 0;
  tolerance.PostProcess = 1;
  tolerance.PPUsage = 2;
  tolerance.PPTime8SV = 1;
  occupation.ResetOccupation(tolerance);
  G2DataStatistics statistics;
  Offer(Epoch(), statistics, 0);
  EXPECT_EQ(statistics.timerStatus, "Waiting to start");
  EXPECT_EQ(statistics.timerStartTick, 0u);
  // Exactly a minute left is written in minutes.
  Offer(Epoch(0, 8, kSolutionNone), statistics, 1);
  EXPECT_EQ(statistics.timerStatus, "1 min Remain");
  Wait();
  // The time is up, but no epoch of this occupation could be averaged.
  EXPECT_EQ(Offer(Epoch(0, 8, kSolutionNone), statistics, 1), kOccupationGoesOn);
  EXPECT_EQ(statistics.timerComplete, 0);
  EXPECT_EQ(Offer(Epoch(), statistics, 1), kOccupationComplete);
}

TEST_F(Occupation, AutomaticRecordingByDistanceAndByTime) {
  occupation.SetAutoRecord(kSolutionRtkFixed, 5, 4.0, 1, 5, 5.0);
  double north = 0, east = 0, elevation = 0;
  QString message;
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(0), north, east, elevation, &message), kOccupationComplete);
  EXPECT_EQ(message, CLoadStr(text::RecordingNow));
  const double firstNorth = north;
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(3), north, east, elevation, &message), kOccupationGoesOn);
  EXPECT_EQ(message, QSprintf(text::MetresToGo, 5.0 - (north - firstNorth)));
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(5.1), north, east, elevation, &message), kOccupationComplete);
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(20, 4), north, east, elevation, &message), kOccupationGoesOn);
  EXPECT_EQ(message, CLoadStr(text::TooFewSatellites));

  occupation.SetAutoRecord(kSolutionRtkFixed, 5, 4.0, 0, 5, 5.0);
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(), north, east, elevation, &message), kOccupationComplete);
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(), north, east, elevation, &message), kOccupationGoesOn);
  EXPECT_EQ(message, QSprintf(text::SecondsToWait, 5.0));
  Wait();
  EXPECT_EQ(occupation.CheckAutoRecord(Epoch(), north, east, elevation, &message), kOccupationComplete);
}

}  // namespace
