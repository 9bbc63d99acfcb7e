#include "stakeout/stake_sketch.h"

#include "platform/survey/computations.h"

#include <gtest/gtest.h>

namespace {

Pnt At(double northing, double easting) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  return point;
}

StakeGuidance PointStake(const Pnt& position, const Pnt& design) {
  StakeGuidance g;
  g.m_kind = StakeKind::Point;
  g.m_currentPnt = position;
  g.m_designPnt = design;
  g.m_distance = dist(position, design);
  return g;
}

}  // namespace

TEST(Sketch, AGuideLineLeadsToAFarPointAndSplitsWhenLongerThanTheView) {
  SketchContext context;
  context.tolerance = 0.0254;
  const Pnt design = At(1000, 1000);
  const struct {
    double away;
    double viewExtent;
    std::size_t lines;
  } cases[] = {{0.2, 0, 0}, {25, 0, 1}, {25, 100, 1}, {250, 100, 2}};
  for (const auto& c : cases) {
    context.viewExtent = c.viewExtent;
    const StakeSketch sketch = BuildStakeSketch(PointStake(At(1000 - c.away, 1000), design), context);
    ASSERT_EQ(sketch.lines.size(), c.lines) << c.away << " " << c.viewExtent;
    if (c.lines == 2) {
      EXPECT_NEAR(dist(sketch.lines[0].from, sketch.lines[0].to), 50, 1e-9);
      EXPECT_NEAR(sketch.lines[0].from.northing, 750, 1e-9) << "one piece starts at the position";
      EXPECT_NEAR(sketch.lines[1].to.northing, 1000, 1e-9) << "the other ends at the design point";
      EXPECT_NEAR(sketch.lines[1].from.northing, 950, 1e-9);
    }
  }
}

TEST(Sketch, ANilToleranceDrawsNothingForPointsAndLines) {
  SketchContext context;
  const StakeSketch point = BuildStakeSketch(PointStake(At(0, 0), At(100, 0)), context);
  EXPECT_TRUE(point.markers.empty());
  EXPECT_TRUE(point.lines.empty());
  EXPECT_FALSE(point.circle);
  StakeGuidance line;
  line.m_kind = StakeKind::Line;
  line.m_currentPnt = At(0, 0);
  line.m_linePnt = At(5, 5);
  EXPECT_TRUE(BuildStakeSketch(line, context).lines.empty());
}
