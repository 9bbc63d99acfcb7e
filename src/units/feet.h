#pragma once

/// The two feet of the program, in metres, as every conversion, instrument reading and file uses them.

namespace units {

/// Metres in one international foot.
inline constexpr double kMetresPerFootIntl = 0.3048;
/// Metres in one US survey foot.
inline constexpr double kMetresPerFootUs = 1200.0 / 3937.0;

}  // namespace units
