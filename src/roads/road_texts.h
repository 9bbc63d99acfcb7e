#pragma once

/// Texts of the road editors' arithmetic: the curve calculator's methods and the gap report. Ids below
/// 40000 are the program's own; ids from 75000 are this work's block.

#include "platform/base/text.h"

namespace text {
inline constexpr Text CurveByRadiusDelta{20851, "Radius and delta"};
inline constexpr Text CurveByRadiusChord{20852, "Radius and chord"};
inline constexpr Text CurveByRadiusLength{20853, "Radius and length"};
inline constexpr Text CurveByArcDegreeDelta{20854, "Degree (arc) and delta"};
inline constexpr Text CurveByArcDegreeChord{20855, "Degree (arc) and chord"};
inline constexpr Text CurveByArcDegreeLength{20856, "Degree (arc) and length"};
inline constexpr Text CurveByChordDegreeDelta{20857, "Degree (chord) and delta"};
inline constexpr Text CurveByChordDegreeChord{20858, "Degree (chord) and chord"};
inline constexpr Text CurveByChordDegreeLength{20859, "Degree (chord) and length"};
inline constexpr Text CurveByChordDelta{20860, "Chord and delta"};
inline constexpr Text CurveByLengthDelta{20861, "Length and delta"};
inline constexpr Text CurveByCentreEnd{20862, "Centre point and end point"};
inline constexpr Text CurveByCentreDelta{20863, "Centre point and delta"};
inline constexpr Text CurveByCentreChord{20864, "Centre point and chord"};
inline constexpr Text CurveByCentreLength{20865, "Centre point and length"};
}  // namespace text
