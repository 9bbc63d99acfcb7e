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

namespace text {
// The stakeout guidance bar.
inline constexpr Text ZoomToTarget{24600, "Zoom"};
inline constexpr Text EndStaking{24602, "End"};
inline constexpr Text CrossSectionView{24603, "Section"};
inline constexpr Text StakeSettings{24604, "Settings"};
inline constexpr Text SlopeStaking{24605, "Slope"};
inline constexpr Text StakeStore{24610, "Store"};
inline constexpr Text AutoLayoutStore{15670, "Lay out"};
inline constexpr Text CutFillToElevation{24613, "Cut and fill to the elevation"};
inline constexpr Text CutFillToSurface{24621, "Cut and fill to the surface"};
inline constexpr Text OpenStakeListTip{24759, "Back to the stake list"};
inline constexpr Text DisplayModeCaption{24944, "Show"};
inline constexpr Text TargetInformationTip{32129, "About the target and how to sight it"};
}  // namespace text

namespace text {
// The stake point dialog.
inline constexpr Text StakePointDialogTitle{24911, "Stake point"};
inline constexpr Text PreviousPoint{24913, "Previous"};
inline constexpr Text NextPoint{24914, "Next"};
inline constexpr Text OpenStakeList{24916, "Stake list"};
inline constexpr Text StakeThisPoint{24917, "Stake"};
inline constexpr Text NoPointNearPosition{24920,
                                          "No point to stake was found. Check that the project holds design points."};
inline constexpr Text NoListedPointNearPosition{
    32142,
    "No point of the stake list is left to stake. Add points to the list or "
    "turn the list off."};
inline constexpr Text StakePointName{65010, "Point"};
inline constexpr Text StakePointDescription{65011, "Description"};
inline constexpr Text OffsetDirection{65012, "Offset direction"};
inline constexpr Text OffsetDistance{65013, "Offset distance"};
inline constexpr Text UseStakeListBox{65014, "Use the stake list"};
inline constexpr Text HidePointDialogBox{65015, "Skip this screen next time"};
inline constexpr Text NearestPointTip{65016, "The point nearest to your position"};
}  // namespace text
