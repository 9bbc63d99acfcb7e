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

TEST(Sketch, LayoutShowsThePipeOrTheWallAndTheGuideToIt) {
  const SketchView view = SketchView::AroundTarget({0, 0, 200, 100});
  EXPECT_DOUBLE_EQ(view.maxEasting, 95);
  EXPECT_DOUBLE_EQ(view.minNorthing, -47.5);
  CAutoLocPipeData line;
  line.SetStart(-10, 0, 5);
  line.SetEnd(10, 0, 5);
  StakeGuidance g;
  LayoutSketchContext context;
  context.view = view;
  context.layoutLine = &line;

  context.pipe = true;
  StakeSketch pipe = BuildLayoutSketch(g, context);
  ASSERT_EQ(pipe.markers.size(), 2u);
  ASSERT_EQ(pipe.lines.size(), 2u);
  EXPECT_EQ(pipe.lines[0].pattern, "...") << "between the two ends";
  EXPECT_DOUBLE_EQ(pipe.lines[1].from.easting, -95) << "and their line across the view";
  EXPECT_DOUBLE_EQ(pipe.lines[1].to.easting, 95);

  context.pipe = false;
  g.m_designPnt = At(-20, 0);  // the layout line runs east; the wall runs north at easting 10
  Pnt first = At(-30, 10), second = At(30, 10);
  line.SetWallPoints(&first, &second);
  StakeSketch wall = BuildLayoutSketch(g, context);
  ASSERT_EQ(wall.markers.size(), 3u) << "the design point and both wall points";
  EXPECT_EQ(wall.markers[1].colour, 3);
  ASSERT_EQ(wall.lines.size(), 3u);
  EXPECT_DOUBLE_EQ(wall.lines[0].from.easting, 10) << "the wall line across the view";
  EXPECT_DOUBLE_EQ(wall.lines[0].from.northing, -47.5);
  EXPECT_TRUE(wall.lines[1].arrow);
  EXPECT_NEAR(wall.lines[1].to.northing, -20, 1e-9) << "the guide meets the wall in the line's direction";
  EXPECT_NEAR(wall.lines[1].to.easting, 10, 1e-9);
  EXPECT_NEAR(wall.lines[2].from.easting, -95, 1e-9) << "and its extension crosses the view";

  line.SetWallPoints(nullptr, nullptr);
  g.m_currentPnt = At(-5, 3);
  EXPECT_EQ(BuildLayoutSketch(g, context).lines.size(), 0u) << "no wall known yet";
  context.wallShots = std::make_pair(first, second);
  wall = BuildLayoutSketch(g, context);
  ASSERT_EQ(wall.lines.size(), 2u);
  EXPECT_DOUBLE_EQ(wall.lines[1].to.easting, 3) << "from the shots: a guide to the position";

  EXPECT_FALSE(LineAcrossView(At(200, 0), At(200, 1), view)) << "a line outside the view";
}
