#pragma once

/// Texts of the base layer. Ids from 60000 are the program's own additions; each folder takes its block
/// from docs/architecture.md.

#include "platform/base/text.h"

namespace text {
inline constexpr Text FileNotWritten{60000, "The file %s could not be written: %s. The old file is unchanged."};
inline constexpr Text FileNotRead{60001, "The file %s could not be read: %s."};
}  // namespace text
