#pragma once

/// Texts of the point screens: the store dialog, the coordinate database and the exchange-file screens.

#include "data/texts.h"
#include "platform/base/text.h"

namespace text {
inline constexpr Text StoreNewPointTitle{21242, "Store Point"};
inline constexpr Text EditPointTitle{21243, "Edit Point"};
inline constexpr Text StoreCaption{21248, "Store"};
inline constexpr Text LibraryCaption{21251, "Codes"};
inline constexpr Text NoteCaption{21252, "Note"};
inline constexpr Text ArcCaption{21253, "Arc"};
inline constexpr Text CurveCaption{21254, "Curve"};
inline constexpr Text LineCaption{21255, "Line"};
inline constexpr Text AdvancedCaption{21256, "More"};
inline constexpr Text NoNoteCaption{21261, "Add note"};
inline constexpr Text CoordinatesMissing{21262, "Enter the point's coordinates."};
inline constexpr Text DescriptionBadCharacter{21263, "A description can't hold a comma or a double quote."};
inline constexpr Text TargetHeightLabel{21271, "Target height"};
inline constexpr Text AntennaHeightLabel{21272, "Antenna height"};
inline constexpr Text UseCoincidentPoint{21291, "Point %s lies at these coordinates. Use it?"};
inline constexpr Text AllowAlphaNumericNames{23547, "Allow names with letters"};
inline constexpr Text EmptyDescription{22087, "<no code>"};
inline constexpr Text EmptyDescriptionShown{22088, "<code>"};
inline constexpr Text ResultsTitle{21654, "Results"};
inline constexpr Text ResultsCut{21656, "(Only the end of the file is shown.)\n"};
inline constexpr Text CogoHistoryTitle{22024, "COGO History"};
inline constexpr Text AdvancedOptionsTitle{23769, "Point Options"};

inline constexpr Text PointNameLabel{63300, "Name"};
inline constexpr Text DescriptionLabel{63301, "Code"};
inline constexpr Text CodeListName{63302, "Codes"};
inline constexpr Text TraverseCaption{63303, "Traverse"};
inline constexpr Text ResultsTextName{63304, "Text"};
inline constexpr Text RoleLabel{63305, "Role"};
inline constexpr Text TimeStampLabel{63306, "Time stamp"};
}  // namespace text
