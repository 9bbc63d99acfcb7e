#include "gnss/core/epoch_average.h"

#include "coordsys/gps_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kLatitude = 34.05, kLongitude = -117.2;
constexpr double kMetresPerDegree = 110922.0;  // of latitude at 34 degrees, to 0.1 %

G2Data Epoch(double northMetres, double sigma, int solution = kSolutionRtkFixed) {
  G2Data data;
  data.position.solutionType = solution;
  data.position.geodetic = {kLatitude + northMetres / kMetresPerDegree, kLongitude, 350, sigma, sigma, 2 * sigma};
  return data;
}

}  // namespace

TEST(EpochAverage, LocalFrameRoundTrip) {
  CGPSPosition position;
  double east = 0, north = 0, up = 0;
  ASSERT_EQ(GeodeticToLocal(position, kLatitude, kLongitude, kLatitude + 100 / kMetresPerDegree, kLongitude, 10, east,
                            north, up),
            1);
  EXPECT_NEAR(north, 100, 0.2);
  EXPECT_NEAR(east, 0, 1e-6);
  EXPECT_NEAR(up, 10, 0.01);
  double latitude = 0, longitude = 0, height = 0;
  ASSERT_EQ(LocalToGeodetic(position, kLatitude, kLongitude, east, north, up, latitude, longitude, height), 1);
  EXPECT_NEAR(latitude, kLatitude + 100 / kMetresPerDegree, 1e-10);
  EXPECT_NEAR(longitude, kLongitude, 1e-10);
  EXPECT_NEAR(height, 10, 1e-6);
}

TEST(EpochAverage, WeightsEpochsAndScalesByTheVarianceFactor) {
  CGPSPosition position;
  EpochList epochs;
  G2DataPosGeod mean;
  const G2Data first = Epoch(0, 0.02);
  ASSERT_EQ(AveragePosition(position, &first, epochs, mean), 1);
  EXPECT_NEAR(mean.latitude, first.position.geodetic.latitude, 1e-10);
  EXPECT_NEAR(mean.sigmaLatitude, 0.02, 1e-9);
  EXPECT_NEAR(mean.sigmaHeight, 0.04, 1e-9);

  const G2Data second = Epoch(0.01, 0.02);  // residuals well inside the deviations: the factor stays 1
  ASSERT_EQ(AveragePosition(position, &second, epochs, mean), 1);
  EXPECT_NEAR((mean.latitude - kLatitude) * kMetresPerDegree, 0.005, 1e-4);
  EXPECT_NEAR(mean.sigmaLatitude, 0.02 / std::sqrt(2.0), 1e-9);

  // Two epochs a metre apart with 2 cm deviations: the factor scales the deviations up.
  EpochList spread;
  const G2Data a = Epoch(0, 0.02), b = Epoch(1, 0.02);
  AveragePosition(position, &a, spread, mean);
  AveragePosition(position, &b, spread, mean);
  EXPECT_GT(mean.sigmaLatitude, 0.3);
}

TEST(EpochAverage, RefusesZeroDeviationsAndPoorSolutions) {
  CGPSPosition position;
  EpochList epochs;
  G2DataPosGeod mean{1, 2, 3, 4, 5, 6};
  G2Data zero = Epoch(0, 0.02);
  zero.position.geodetic.sigmaHeight = 0;
  const G2Data manual = Epoch(0, 0.02, kSolutionManual);
  EXPECT_EQ(AveragePosition(position, &zero, epochs, mean), 0);
  EXPECT_EQ(AveragePosition(position, &manual, epochs, mean), 0);
  EXPECT_EQ(AveragePosition(position, nullptr, epochs, mean), 0);
  EXPECT_TRUE(epochs.empty());
  EXPECT_EQ(mean.latitude, 1);
}

TEST(EpochAverage, CompressionKeepsEveryEpochsWeight) {
  CGPSPosition position;
  EpochList epochs;
  G2DataPosGeod mean;
  for (int k = 0; k < 30; ++k) {
    const G2Data epoch = Epoch(0, 0.02);
    ASSERT_EQ(AveragePosition(position, &epoch, epochs, mean), 1);
  }
  ASSERT_EQ(epochs.size(), 29u);
  EXPECT_NEAR(epochs.front().sigmaLatitude, 0.02 / std::sqrt(2.0), 1e-9);  // the two oldest, merged
  for (int k = 30; k < 60; ++k) {
    const G2Data epoch = Epoch(0, 0.02);
    ASSERT_EQ(AveragePosition(position, &epoch, epochs, mean), 1);
  }
  EXPECT_LE(epochs.size(), 29u);
  EXPECT_NEAR(mean.sigmaLatitude, 0.02 / std::sqrt(60.0), 2e-5);  // 0.0026 m, not 0.0007 m
  EXPECT_NEAR(mean.latitude, kLatitude, 1e-10);
}

TEST(EpochAverage, RotationsAndRunningMean) {
  Matrix3 m{9, 9, 9, 9, 9, 9, 9, 9, 9};
  RotationMatrix(0.5, m, 'q');
  EXPECT_EQ(m[0], 9);
  RotationMatrix(std::acos(-1.0) / 2, m, 'Z');
  Matrix3 v{1, 0, 0, 0, 0, 0, 0, 0, 0}, w;
  MultiplyVector(m, v, w);
  EXPECT_NEAR(w[0], 0, 1e-15);
  EXPECT_NEAR(w[3], -1, 1e-15);
  Matrix3 identity;
  Matrix3 back;
  RotationMatrix(-std::acos(-1.0) / 2, back, 'z');
  MultiplyMatrix(m, back, identity);
  EXPECT_NEAR(identity[0], 1, 1e-15);
  EXPECT_NEAR(identity[1], 0, 1e-15);
  EXPECT_DOUBLE_EQ(RunningMean(2, 3, 6), 3);
}
