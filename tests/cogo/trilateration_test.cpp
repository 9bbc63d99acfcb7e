#include "cogo/trilateration.h"

#include "platform/survey/computations.h"

#include <gtest/gtest.h>

namespace {

Pnt At(double n, double e) {
  Pnt point;
  crds_initPnt(point);
  point.northing = n;
  point.easting = e;
  return point;
}

std::vector<TrilaterationDistance> To(const Pnt& position, const std::vector<Pnt>& known) {
  std::vector<TrilaterationDistance> distances;
  for (const Pnt& point : known) distances.push_back({point, dist(point, position)});
  return distances;
}

TEST(Trilateration, ExactDistancesGiveTheTruePositionFarFromTheOrigin) {
  const Pnt truth = At(5001040.1234, 601061.4567);
  const auto distances = To(truth, {At(5001000, 601000), At(5001000, 601100), At(5001100, 601050)});
  const TrilaterationResult result = Trilaterate(distances);
  ASSERT_EQ(result.status, TrilaterationStatus::Ok);
  EXPECT_NEAR(result.position.northing, truth.northing, 1e-6);
  EXPECT_NEAR(result.position.easting, truth.easting, 1e-6);
  EXPECT_FALSE(result.position.HasElevation());
  ASSERT_EQ(result.residuals.size(), 3u);
  for (double residual : result.residuals) EXPECT_NEAR(residual, 0, 1e-6);
}

TEST(Trilateration, MoreDistancesAreFittedAndTheirResidualsTold) {
  // The position (N 50, E 50) inside a square; one distance measured 6 mm long.
  auto distances = To(At(50, 50), {At(0, 0), At(0, 100), At(100, 100), At(100, 0)});
  distances[0].distance += 0.006;
  const TrilaterationResult result = Trilaterate(distances);
  ASSERT_EQ(result.status, TrilaterationStatus::Ok);
  // By symmetry the fit moves away from the first point along the diagonal, by 3 mm.
  EXPECT_NEAR(result.position.northing, 50 + 0.003 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(result.position.easting, 50 + 0.003 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(result.residuals[0], 0.003, 1e-5);
  EXPECT_NEAR(result.residuals[2], 0.003, 1e-5) << "the far corner now lies 3 mm nearer";
  EXPECT_NEAR(result.residuals[1], 0, 1e-5);
}

TEST(Trilateration, BadGeometryIsRefused) {
  const struct {
    std::vector<TrilaterationDistance> distances;
    TrilaterationStatus status;
    int first, second;
  } cases[] = {
      {To(At(50, 40), {At(0, 0), At(0, 100)}), TrilaterationStatus::TooFewPoints, -1, -1},
      {{{At(0, 0), 30}, {At(0, 100), 40}, {At(80, 50), 60}}, TrilaterationStatus::CannotMeet, 0, 1},
      {{{At(0, 0), 30}, {At(0, 100), 80}, {At(0, 10), 5}}, TrilaterationStatus::CannotMeet, 0, 2},  // inside
      {To(At(50, 40), {At(0, 0), At(0, 100), At(0, 0)}), TrilaterationStatus::SamePlace, 0, 2},
      {To(At(50, 40), {At(0, 0), At(0, 100), At(0, 50)}), TrilaterationStatus::OnOneLine, -1, -1},
      {{{At(0, 0), 30}, {At(0, 100), kUndefined}, {At(80, 50), 60}}, TrilaterationStatus::TooFewPoints, -1, -1},
  };
  for (const auto& c : cases) {
    const TrilaterationResult result = Trilaterate(c.distances);
    EXPECT_EQ(result.status, c.status) << c.distances.size();
    EXPECT_EQ(result.first, c.first);
    EXPECT_EQ(result.second, c.second);
    EXPECT_FALSE(result.position.IsDefined());
  }
}

}  // namespace
