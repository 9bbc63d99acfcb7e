#include "gnss/core/base_station.h"

#include "coordsys/gps_position.h"

#include <gtest/gtest.h>

TEST(BaseStation, ReportsTheFirstBrokenLimitOfTheReferenceProfile) {
  const struct {
    int mask;
    double pdop;
    int satellites;
    std::optional<ReferenceLimit> broken;
  } cases[] = {
      {89, 1.0, 3, std::nullopt},
      {90, 4.0, 5, ReferenceLimit::ElevationMask},
      {-1, 4.0, 5, ReferenceLimit::ElevationMask},
      {90, 0.5, 2, ReferenceLimit::ElevationMask},  // only the first is told
      {10, 0.99, 2, ReferenceLimit::Pdop},
      {10, 4.0, 2, ReferenceLimit::Satellites},
  };
  for (const auto& [mask, pdop, satellites, broken] : cases) {
    structToleranceG2 mode;
    mode.SVMask = mask;
    mode.PDOP = pdop;
    mode.SVs = satellites;
    EXPECT_EQ(CheckReferenceLimits(mode), broken) << mask << " " << pdop << " " << satellites;
  }
}

TEST(BaseStation, TestsEachEpochAloneWithModeOnesOtherLimits) {
  structToleranceG2 mode1;
  mode1.Observations = 5;
  mode1.Solution = 0x8000;
  mode1.StdDevHorz = 0.02;
  mode1.StdDevVert = 0.03;
  mode1.SVs = 7;
  mode1.PDOP = 2.5;
  mode1.PostProcess = 1;
  const structToleranceG2 epoch = ReferenceEpochTolerance(mode1);
  EXPECT_EQ(epoch.Observations, 1);
  EXPECT_EQ(epoch.Solution, 8);
  EXPECT_EQ(epoch.StdDevHorz, 1000.0);
  EXPECT_EQ(epoch.StdDevVert, 1000.0);
  EXPECT_EQ(epoch.SVs, 7);
  EXPECT_EQ(epoch.PDOP, 2.5);
  EXPECT_EQ(epoch.PostProcess, 1);
}

TEST(BaseStation, AveragesPositionsPlainlyAndCountsWholeSeconds) {
  ReferenceAverage average;
  average.Restart(1000);
  EXPECT_FALSE(average.IsShown());
  average.Add(47.0, 8.0, 500.0);
  average.Add(47.2, 8.4, 503.0);
  average.Add(47.1, 8.2, 501.5);
  EXPECT_EQ(average.Count(), 3);
  EXPECT_NEAR(average.Latitude(), 47.1, 1e-12);
  EXPECT_NEAR(average.Longitude(), 8.2, 1e-12);
  EXPECT_NEAR(average.Height(), 501.5, 1e-12);
  EXPECT_TRUE(average.IsShown());
  EXPECT_DOUBLE_EQ(average.ElapsedMinutes(1000 + 90900), 1.5);
  average.Restart(5000);
  EXPECT_EQ(average.Count(), 0);
  EXPECT_EQ(average.Latitude(), 0.0);

  ReferenceAverage onTheEquator;
  onTheEquator.Add(0.0, 8.0, 500.0);
  EXPECT_FALSE(onTheEquator.IsShown());
}

// Expected distances from the Earth-centred coordinates that PROJ's cct gives for the same positions.
TEST(BaseStation, MeasuresTheGeocentricDistanceOfTwoPositions) {
  CGPSPosition position;
  const struct {
    double latitude, height, metres;
  } cases[] = {{47.0, 1401.0, 901.0}, {47.0, 1399.0, 899.0}, {47.0081, 500.0, 900.5551}, {47.00809, 500.0, 899.4433}};
  for (const auto& [latitude, height, metres] : cases) {
    const std::optional<double> distance = GeocentricDistance(position, 47.0, 8.0, 500.0, latitude, 8.0, height);
    ASSERT_TRUE(distance);
    EXPECT_NEAR(*distance, metres, 2e-3) << latitude << " " << height;
    EXPECT_EQ(*distance > kReferenceDistanceLimit, metres > 900.0);
  }
}
