#pragma once

/// Texts of the coordinate-system screens.

#include "platform/base/text.h"

namespace text {
inline constexpr Text PredefinedSystemTitle{15479, "Predefined System"};
inline constexpr Text CoordSysGroup{66100, "Group"};
inline constexpr Text CoordSysSystem{66101, "System"};
}  // namespace text
