#pragma once

/// Texts of the linework screens.

#include "platform/base/text.h"

namespace text {
inline constexpr Text NewFigureTitle{21506, "New figure"};
inline constexpr Text NewFigureCode{21507, "Code"};
inline constexpr Text NewFigureName{67510, "Name"};
inline constexpr Text FigureListTitle{22184, "Figures"};
inline constexpr Text FigureListNew{22185, "New"};
inline constexpr Text FigureListClose{22186, "Close"};
inline constexpr Text FigureListOpenOnly{22187, "Open only"};
inline constexpr Text FigureListEndReopen{22188, "End / reopen"};
inline constexpr Text FigureListDelete{22189, "Delete"};
inline constexpr Text FigureListNumber{22190, "No."};
inline constexpr Text FigureListOpen{22191, "Open"};
inline constexpr Text FigureListCode{22192, "Code"};
inline constexpr Text FigureListPoints{22193, "Points"};
inline constexpr Text FigureListClosed{22194, "Closed"};
inline constexpr Text Yes{22195, "Yes"};
inline constexpr Text No{22196, "No"};
}  // namespace text
