#pragma once

/// Texts of the coordinate-system screens.

#include "platform/base/text.h"

namespace text {
inline constexpr Text PredefinedSystemTitle{15479, "Predefined System"};
inline constexpr Text CoordSysGroup{66100, "Group"};
inline constexpr Text CoordSysSystem{66101, "System"};

// The definition details.
inline constexpr Text NewSystemTitle{15456, "New Coordinate System"};
inline constexpr Text EditSystemTitle{15457, "Edit Coordinate System"};
inline constexpr Text SystemDetailsTitle{15458, "Coordinate System Details"};
inline constexpr Text CopySystemTitle{15551, "Copy Coordinate System"};
inline constexpr Text DefinitionIncompleteTitle{15459, "Definition Incomplete"};
inline constexpr Text DefinitionNotStored{15460, "The definition could not be stored."};
inline constexpr Text StoreDefinitionTitle{15461, "Store Definition"};
inline constexpr Text EllipsoidGroup{15462, "Ellipsoid"};
inline constexpr Text DatumGroup{15463, "Datum"};
inline constexpr Text ProjectionGroup{15464, "Projection"};
inline constexpr Text ProjectionChoice{15465, "Projection"};
inline constexpr Text DatumMethodChoice{15466, "Datum method"};
inline constexpr Text ChooseEntry{15467, "(choose one)"};
inline constexpr Text ChooseProjection{15468, "Choose a projection."};
inline constexpr Text ProjectionValueMissing{15469, "Enter a value for the projection field "};
inline constexpr Text ChooseDatumMethod{15470, "Choose a datum method."};
inline constexpr Text DatumValueMissing{15471, "Enter a value for the datum field "};
inline constexpr Text EllipsoidValueMissing{15472, "Enter a value for the ellipsoid field "};
inline constexpr Text ChangesAfterRestart{28958, "The change takes full effect the next time the program starts."};
inline constexpr Text KeyNameLabel{66102, "Key name"};
inline constexpr Text DescriptionLabel{66103, "Description"};

// The list of systems.
inline constexpr Text SystemListTitle{15474, "Coordinate System List"};
inline constexpr Text SystemListRoot{15475, "Coordinate systems"};
inline constexpr Text UserDefinedMark{15476, "User-defined"};
inline constexpr Text PredefinedMark{15477, "Predefined"};
inline constexpr Text NotInListTitle{15478, "This entry is not in the list"};
inline constexpr Text CopyRefusedTitle{15552, "Copy Predefined"};
inline constexpr Text CopyRefused{15553,
                                  "This system uses a projection or datum method that cannot be edited here, so it "
                                  "cannot be copied. Choose another system."};

// The choice of the project's system.
inline constexpr Text CoordSysSelectTitle{27222, "Coordinate System"};
inline constexpr Text SaveAsDefault{27223, "Save as Default"};
inline constexpr Text TurnDisplaySouth{27224,
                                       "The grid axes of this system point south and west. Turn the coordinate "
                                       "display by 180 degrees?"};
inline constexpr Text TurnDisplayNorth{27225,
                                       "The coordinate display is turned by 180 degrees. Turn it back to "
                                       "north up for this system?"};
inline constexpr Text DefaultsSaved{27228,
                                    "The system and vertical model are saved as the defaults for projects that have "
                                    "none."};
inline constexpr Text NoSystemChosenTitle{15480, "No Coordinate System"};
inline constexpr Text ChooseSystem{15481, "Choose a coordinate system from the list, or add one with Edit List."};
inline constexpr Text CoordSysChoice{66104, "Coordinate system"};
inline constexpr Text VerticalModelChoice{66105, "Vertical model"};

// The coordinate calculator.
inline constexpr Text CalculatorTitle{22364, "Coordinate Calculator"};
inline constexpr Text ChooseSystemsButton{22365, "Systems"};
inline constexpr Text ConvertOneToTwo{22366, "Convert 1 to 2"};
inline constexpr Text ConvertTwoToOne{22367, "Convert 2 to 1"};
inline constexpr Text CalculatorSystemsTitle{22368, "Calculator Systems"};
inline constexpr Text LatitudeLabel{22371, "Latitude"};
inline constexpr Text LongitudeLabel{22372, "Longitude"};
inline constexpr Text SystemInfoAtPoint{15034, "%s\n\nGrid scale factor: %.8f\nConvergence: %s"};
inline constexpr Text FirstSideHeading{66106, "System 1"};
inline constexpr Text SecondSideHeading{66107, "System 2"};
inline constexpr Text SystemInfoButton{66108, "System information"};
}  // namespace text
