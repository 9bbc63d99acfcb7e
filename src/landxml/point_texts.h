#pragma once

/// Texts of the point elements, the point group and its table.

#include "platform/base/text.h"

namespace text {
inline constexpr Text NoDescription{22087, "<no description>"};
inline constexpr Text NoCode{22088, "<no code>"};
inline constexpr Text AttributeNone{22030, "None"};
inline constexpr Text RoleMeasured{22031, "Measured"};
inline constexpr Text RoleToStake{32144, "To stake"};
inline constexpr Text RoleStaked{32145, "Staked"};
inline constexpr Text RoleComputed{22034, "Computed"};
inline constexpr Text RoleAdjusted{22035, "Adjusted"};
inline constexpr Text RoleEntered{22036, "Entered"};
inline constexpr Text RoleControl{22037, "Control"};
inline constexpr Text RoleStakeStored{32146, "Stored while staking"};
inline constexpr Text DtmByFeature{22038, "By feature code"};
inline constexpr Text DtmExcluded{22039, "Not in surfaces"};
inline constexpr Text DtmGround{22041, "Ground"};
inline constexpr Text DuplicateNamesTitle{27516, "Point Table"};
inline constexpr Text DuplicateNames{27517,
                                     "The point table holds two points of the same name. Rename or delete one of "
                                     "them in the coordinate database."};
inline constexpr Text TableNotOpenedTitle{27589, "Point Table"};
inline constexpr Text TableNotOpened{27590,
                                     "The project's point table could not be opened. Points are not being saved; "
                                     "check that the file is not in use or damaged, then open the project again."};
inline constexpr Text LoadingPoints{27591, "Loading %d points..."};
inline constexpr Text LoadingPointsTitle{27592, "Opening Project"};
inline constexpr Text RecordNotUpdatedTitle{27593, "Point Table"};
inline constexpr Text RecordNotUpdated{27594, "\": a point could not be saved in the point table. Try again."};
}  // namespace text
