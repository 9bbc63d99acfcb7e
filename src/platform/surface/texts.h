#pragma once

/// Texts of the surface library.

#include "platform/base/text.h"

namespace text {
inline constexpr Text TwbNotSurfaceFile{60100, "%s is not a surface file."};
inline constexpr Text TwbDamaged{60101, "The surface file %s is damaged and was not loaded."};
inline constexpr Text TwbNewerVersion{60102, "The surface file %s was written by a newer version of the program."};
inline constexpr Text TwbNoSurface{60103, "There is no surface named %s to write."};
inline constexpr Text TwbNameTooLong{60104, "A surface file holds names of at most %s bytes. Choose a shorter name."};
}  // namespace text
