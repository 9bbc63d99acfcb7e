#pragma once

/// Texts of the resection, rounds, room setup and traverse screens, which also use those of the
/// measurement controller (measure/texts.h).

#include "platform/base/text.h"

namespace text {
// Traverse definition and closure
inline constexpr Text TraverseTitle{25915, "Traverse"};
inline constexpr Text TraverseClosureButton{25916, "Closure"};
inline constexpr Text TraversePickClosingPoint{25918, "Pick closing point"};
inline constexpr Text TraversePickReference{25919, "Pick reference"};
inline constexpr Text TraverseLastStation{25920, "Last station: %s"};
inline constexpr Text TraverseLastForesight{25921, "Last foresight: %s"};
inline constexpr Text TraverseCloseOnPoint{68010, "On a known point and its reference"};
inline constexpr Text TraverseCloseOnReference{68011, "By a foresight to a known point"};
inline constexpr Text TraverseCloseByAzimuth{68012, "On a known point with an azimuth"};
inline constexpr Text TraverseClosingPoint{68013, "Closing point"};
inline constexpr Text TraverseReference{68014, "Reference point"};
inline constexpr Text TraverseClosingAzimuth{68015, "Closing azimuth"};
inline constexpr Text ClosureLength{68016, "Length"};
inline constexpr Text ClosureLegs{68017, "Legs"};
inline constexpr Text ClosureLinear{68018, "Misclosure"};
inline constexpr Text ClosureNorthEast{68019, "North, east"};
inline constexpr Text ClosureAngular{68020, "Angular"};
inline constexpr Text ClosureHorizontalPrecision{68021, "Precision"};
inline constexpr Text ClosureVertical{68022, "Vertical"};
inline constexpr Text ClosureVerticalPrecision{68023, "Vertical precision"};
inline constexpr Text AdjustPositions{25854, "Adjust the positions in proportion to distance"};
inline constexpr Text AdjustPositionsCaption{25855, "Adjust positions"};
inline constexpr Text AdjustElevations{25856, "Adjust the elevations in proportion to distance"};
inline constexpr Text AdjustElevationsCaption{25857, "Adjust elevations"};
inline constexpr Text AdjustAngles{25858, "Spread the angular misclosure over the angles"};
inline constexpr Text AdjustAnglesCaption{25859, "Adjust angles"};
inline constexpr Text TraverseAdjustmentTitle{25880, "Traverse adjustment"};
inline constexpr Text AdjustPositionsQuestion{25881,
                                              "Adjust the positions of the traverse stations in proportion to "
                                              "distance? The stored points move."};
inline constexpr Text AdjustAnglesQuestion{25884,
                                           "Spread the angular misclosure evenly over the traverse angles? The "
                                           "stored points move."};
inline constexpr Text AdjustElevationsQuestion{25887,
                                               "Adjust the elevations of the traverse stations in proportion to "
                                               "distance? The stored points move."};
}  // namespace text
