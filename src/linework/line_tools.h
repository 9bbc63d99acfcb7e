#pragma once

/// The arithmetic of the partition and offset bars on a figure: the points that divide one segment, and
/// stations and offsets along a whole figure. Distances are plan distances in the project's unit; a station
/// counts from the figure's start station; an offset is positive to the right of the direction of travel.

#include "linework/figures.h"
#include "platform/survey/pnt.h"

#include <memory>
#include <optional>
#include <vector>

/// How a segment is divided.
enum class PartitionKind : int {
  Count = 0,    ///< into that many equal parts
  Spacing = 1,  ///< a point at every that distance from the segment's start
};

/// The most points one partition makes.
inline constexpr int kMaxPartitionPoints = 1000;

/// The segment that starts at `vertex` can be divided: a straight segment or an arc about its centre.
[[nodiscard]] bool CanPartitionSegment(const segment_pnt* vertex);

/// The points that divide the segment that starts at `vertex`, from its start, without its ends. Their
/// elevations go evenly from the start's to the end's when both are known, else they have none. Empty when
/// the segment can't be divided, the count is below 2, the spacing is not shorter than the segment, or more
/// than `kMaxPartitionPoints` would be made.
[[nodiscard]] std::vector<Pnt> PartitionSegment(CFigures& figures, const segment_pnt* vertex, PartitionKind kind,
                                                double value);

/// A station and offset on a figure.
struct FigureStation {
  double station = 0;
  double offset = 0;
};

/// A copy of a figure that belongs to nobody: a line that a bar keeps while the figure it came from may go.
[[nodiscard]] std::unique_ptr<linear_info> CopyLine(const linear_info& line);

/// The point at the station and offset of the figure; a station before the start or beyond the end extends
/// the first or last segment. The elevation goes evenly along the segment when its ends have one.
[[nodiscard]] std::optional<Pnt> FigurePointAt(CFigures& figures, const linear_info* figure, double station,
                                               double offset);

/// The station and offset of a point from the segment of the figure nearest to it (a station before the start
/// or beyond the end goes on along the first or last segment it is nearest). Nothing for a figure without a
/// segment.
[[nodiscard]] std::optional<FigureStation> FigureStationOffset(CFigures& figures, const linear_info* figure,
                                                               const Pnt& point);
