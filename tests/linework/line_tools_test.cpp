#include "linework/line_tools.h"

#include "figure_test_support.h"
#include "platform/base/undefined.h"
#include "support/point_record.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

Pnt At(const QString& name, double n, double e, double z = kUndefined) { return Record(name, n, e, z); }

struct Lines {
  FeatureList features;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
  Lines() { fcf_insertFeat(features, nullptr, nullptr); }
  /// A figure through the points, each joined by the command given with it.
  linear_info* Figure(const std::vector<std::pair<Pnt, LineworkCommand>>& points, int large = 0) {
    linear_info* figure = nullptr;
    for (const auto& [point, command] : points) {
      linear_info* made = figures.AddPoint(point, command, nullptr, figure, 0, large);
      if (!figure) figure = made;
    }
    return figure;
  }
};

}  // namespace

TEST(LinePartition, DividesAStraightSegmentOrAnArcAboutItsCentre) {
  Lines lines;
  linear_info* line = lines.Figure({{At("1", 0, 0, 100), LineworkCommand::Straight},
                                    {At("2", 0, 14, 107), LineworkCommand::Straight},
                                    {At("3", 10, 14), LineworkCommand::Straight}});
  segment_pnt* first = line->firstVertex();
  const std::vector<Pnt> seven = PartitionSegment(lines.figures, first, PartitionKind::Count, 7);
  ASSERT_EQ(seven.size(), 6u) << "seven parts, six points between the ends";
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(seven[i].easting, 2.0 * (i + 1), 1e-9);
    EXPECT_NEAR(seven[i].northing, 0, 1e-9);
    EXPECT_NEAR(seven[i].elevation, 101.0 + i, 1e-9) << "evenly from 100 to 107";
  }
  const std::vector<Pnt> every = PartitionSegment(lines.figures, first->next(), PartitionKind::Spacing, 3);
  ASSERT_EQ(every.size(), 3u);
  EXPECT_NEAR(every[2].northing, 9, 1e-9);
  EXPECT_FALSE(IsDefined(every[0].elevation)) << "point 3 has no elevation";
  const struct {
    PartitionKind kind;
    double value;
  } none[] = {{PartitionKind::Count, 1},   {PartitionKind::Count, 5000}, {PartitionKind::Spacing, 14},
              {PartitionKind::Spacing, 0}, {PartitionKind::Spacing, -2}, {PartitionKind::Spacing, 0.001}};
  for (const auto& [kind, value] : none)
    EXPECT_TRUE(PartitionSegment(lines.figures, first, kind, value).empty()) << value;

  // A quarter circle of radius 10 about 11, from 10 to 12, in four parts.
  linear_info* arc = lines.Figure({{At("10", 10, 0), LineworkCommand::Straight},
                                   {At("11", 0, 0), LineworkCommand::ArcByCentre},
                                   {At("12", 0, 10), LineworkCommand::Straight}});
  const std::vector<Pnt> quarter = PartitionSegment(lines.figures, arc->firstVertex(), PartitionKind::Count, 4);
  ASSERT_EQ(quarter.size(), 3u);
  for (const Pnt& p : quarter) EXPECT_NEAR(std::hypot(p.northing, p.easting), 10, 1e-6);
  EXPECT_NEAR(quarter[1].northing, quarter[1].easting, 1e-6) << "the middle point halves the arc";

  linear_info* through = lines.Figure({{At("20", 10, 0), LineworkCommand::Straight},
                                       {At("21", 7.0710678, 7.0710678), LineworkCommand::ArcThrough},
                                       {At("22", 0, 10), LineworkCommand::Straight}});
  EXPECT_FALSE(CanPartitionSegment(through->firstVertex()));
  EXPECT_TRUE(PartitionSegment(lines.figures, through->firstVertex(), PartitionKind::Count, 4).empty());
}

TEST(LineStations, PlacesAndReadsStationsAndOffsetsAlongTheWholeFigure) {
  Lines lines;
  // East 10, then north 10; stations from 100.
  linear_info* line = lines.Figure({{At("1", 0, 0, 50), LineworkCommand::Straight},
                                    {At("2", 0, 10, 60), LineworkCommand::Straight},
                                    {At("3", 10, 10, 60), LineworkCommand::Straight}});
  line->startStation = 100;
  const std::optional<Pnt> right = FigurePointAt(lines.figures, line, 105, 2);
  ASSERT_TRUE(right);
  EXPECT_NEAR(right->easting, 5, 1e-9);
  EXPECT_NEAR(right->northing, -2, 1e-9) << "right of the way east is south";
  EXPECT_NEAR(right->elevation, 55, 1e-9);
  const std::optional<Pnt> second = FigurePointAt(lines.figures, line, 114, -1);
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->easting, 9, 1e-9);
  EXPECT_NEAR(second->northing, 4, 1e-9);

  const struct {
    double n, e;
    double station, offset;
  } cases[] = {{-2, 5, 105, 2}, {4, 9, 114, -1}, {3, 12, 113, 2}, {0, -3, 97, 0}};
  for (const auto& c : cases) {
    const std::optional<FigureStation> found = FigureStationOffset(lines.figures, line, At("x", c.n, c.e));
    ASSERT_TRUE(found) << c.n << " " << c.e;
    EXPECT_NEAR(found->station, c.station, 1e-9) << c.n << " " << c.e;
    EXPECT_NEAR(found->offset, c.offset, 1e-9) << c.n << " " << c.e;
  }
  linear_info lonely;
  EXPECT_FALSE(FigureStationOffset(lines.figures, &lonely, At("x", 0, 0)));

  const std::unique_ptr<linear_info> copy = CopyLine(*line);
  lines.figures.DeleteFigure(line, 1);
  ASSERT_EQ(copy->vertexCount(), 3);
  EXPECT_EQ(copy->lastVertex()->figure, copy.get());
  EXPECT_TRUE(FigurePointAt(lines.figures, copy.get(), 105, 2)) << "the copy outlives its figure";
}
