#pragma once

/// Texts of the measurement controller.

#include "platform/base/text.h"

namespace text {
inline constexpr Text ReciprocalTraverseNote{15102,
                                             "Reciprocal traverse: the leg is reduced again with the mean "
                                             "height difference"};
inline constexpr Text ManualDistanceNote{25985, "Distance entered by hand"};
inline constexpr Text PointNumberOutOfRange{25986,
                                            "Point %s is outside the point numbers of this project (%d to %d). "
                                            "Enter a point number in that range or change the range in the "
                                            "settings."};
inline constexpr Text PointNumberTitle{25987, "Point number"};
}  // namespace text
