#pragma once

/// Texts of the LandXML document model. Ids below 40000 are the program's own; ids from 63500 are the
/// block of this folder.

#include "platform/base/text.h"

namespace text {
inline constexpr Text GapsClosedTitle{15837, "Alignment"};
inline constexpr Text GapsClosed{15838, "Elements of the alignment %s did not meet tangentially and were joined:"};
inline constexpr Text LineRejoined{15839, "Line turned and moved at station "};
inline constexpr Text CurveRejoined{15840, "Curve turned and moved at station "};
inline constexpr Text SpiralRejoined{15841, "Spiral turned and moved at station "};
}  // namespace text
