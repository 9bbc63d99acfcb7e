#pragma once

/// Texts of the measurement controller.

#include "platform/base/text.h"

namespace text {
inline constexpr Text ReciprocalTraverseNote{15102,
                                             "Reciprocal traverse: the leg is reduced again with the mean "
                                             "height difference"};
}  // namespace text
