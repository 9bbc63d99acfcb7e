#pragma once

/// Texts of the platform's widgets. They share the screen kit's block of ids (docs/architecture.md).

#include "platform/base/text.h"

namespace text {
inline constexpr Text Cancel{26291, "Cancel"};
}  // namespace text
