#pragma once

/// Texts of the map.

#include "platform/base/text.h"

namespace text {
inline constexpr Text NorthLabel{28265, "N"};
inline constexpr Text EastLabel{28266, "E"};
inline constexpr Text SouthLabel{28267, "S"};
inline constexpr Text WestLabel{28268, "W"};
inline constexpr Text MultiplePoints{65500, "Multiple Pts"};
}  // namespace text
