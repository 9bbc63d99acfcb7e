#pragma once

/// Texts of the stake dialogs.

#include "platform/base/text.h"

namespace text {
inline constexpr Text StakeElevationTitle{32130, "Stake elevation"};
inline constexpr Text TurnButton{24733, "Turn"};
inline constexpr Text ZeroButton{24734, "Zero"};
inline constexpr Text CancelStakeButton{24735, "Cancel"};
inline constexpr Text AskZeroOnPoint{24736,
                                     "Set the horizontal circle so that the direction to the design point reads 0?"};
inline constexpr Text StakeInfoTitle{24737, "Stake %s"};
inline constexpr Text TurnHorizontalAngle{65003, "Horizontal angle"};
inline constexpr Text TurnVerticalAngle{65004, "Vertical angle"};
inline constexpr Text TurnSlopeDistance{65005, "Slope distance"};
inline constexpr Text TurnHorizontalDistance{65006, "Horizontal distance"};
inline constexpr Text TurnInstrument{65007, "Turn the instrument to the point"};
inline constexpr Text DesignElevationField{65008, "Elevation"};
inline constexpr Text PickElevationPoint{65009, "Elevation of a point"};
}  // namespace text
