#pragma once

/// The value that marks an unset coordinate, elevation or measurement in every record and file of the
/// program. Test for it before any arithmetic: it is a number, and arithmetic on it gives plausible nonsense.

#include <cmath>

inline constexpr double kUndefined = -99999999.0;

/// True when the value is the undefined marker, or not a finite number at all.
[[nodiscard]] inline bool IsUndefined(double value) { return value == kUndefined || !std::isfinite(value); }
[[nodiscard]] inline bool IsDefined(double value) { return !IsUndefined(value); }
