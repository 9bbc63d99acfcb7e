#pragma once

/// Texts of the document's surfaces: building, drawing and statistics.

#include "platform/base/text.h"

namespace text {
inline constexpr Text StatName{15115, "Surface: %s\r\n"};
inline constexpr Text StatKind{15116, "Model: %s\r\n"};
inline constexpr Text StatMinEasting{15117, "Lowest easting: %s\r\n"};
inline constexpr Text StatMinNorthing{15118, "Lowest northing: %s\r\n"};
inline constexpr Text StatMinElevation{15119, "Lowest elevation: %s\r\n"};
inline constexpr Text StatMaxEasting{15120, "Highest easting: %s\r\n"};
inline constexpr Text StatMaxNorthing{15121, "Highest northing: %s\r\n"};
inline constexpr Text StatMaxElevation{15122, "Highest elevation: %s\r\n"};
inline constexpr Text StatPoints{15123, "Points: %u\r\n"};
inline constexpr Text StatTriangles{15124, "Triangles: %u\r\n"};
inline constexpr Text StatBreaklines{15125, "Breakline segments: %u\r\n"};
inline constexpr Text StatMinSlope{15126, "Gentlest slope: %s\r\n"};
inline constexpr Text StatMaxSlope{15127, "Steepest slope: %s\r\n"};
inline constexpr Text StatPlanArea{15128, "Plan area: %s\r\n"};
inline constexpr Text StatSurfaceArea{15129, "Surface area: %s\r\n"};
inline constexpr Text StatVolumeAboveLowest{15130, "Volume above the lowest point: %s\r\n"};
inline constexpr Text StatVolumeBelowHighest{15131, "Volume below the highest point: %s\r\n"};
inline constexpr Text StatEdges{15132, "Edges: %u\r\n"};

inline constexpr Text KeepingTriangles{15565, "Keeping the design's triangles"};
inline constexpr Text ManyBreaklines{
    15566, "The design's triangles need %d breaklines to be kept. That can take a long time. Add them?"};
inline constexpr Text ManyBreaklinesTitle{15567, "Surface triangles"};
inline constexpr Text AddingBreakline{15568, "Adding breakline %d of %d"};
inline constexpr Text SourceDataSegment{28071, "SourceData %d"};
inline constexpr Text BuildingSurfaceTitle{28117, "Surface"};
inline constexpr Text BuildingSurface{28118, "Building the surface"};
inline constexpr Text SurfaceHud{28121, "Surface: "};
inline constexpr Text AddingFigures{28221, "Adding the figures as breaklines"};
}  // namespace text
