#pragma once

/// Texts of the coordinate-system screens.

#include "platform/base/text.h"

namespace text {
inline constexpr Text PredefinedSystemTitle{15479, "Predefined System"};
inline constexpr Text CoordSysGroup{66100, "Group"};
inline constexpr Text CoordSysSystem{66101, "System"};

// The definition details.
inline constexpr Text NewSystemTitle{15456, "New System"};
inline constexpr Text EditSystemTitle{15457, "Edit System"};
inline constexpr Text SystemDetailsTitle{15458, "System Details"};
inline constexpr Text CopySystemTitle{15551, "Copy System"};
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
inline constexpr Text KeyNameLabel{66102, "Key name"};
inline constexpr Text DescriptionLabel{66103, "Description"};

// The list of systems.
inline constexpr Text SystemListTitle{15474, "List of Systems"};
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
inline constexpr Text TurnDisplaySouth{27224,
                                       "The grid axes of this system point south and west. Turn the coordinate "
                                       "display by 180 degrees?"};
inline constexpr Text TurnDisplayNorth{27225,
                                       "The coordinate display is turned by 180 degrees. Turn it back to "
                                       "north up for this system?"};
inline constexpr Text SystemDefaultsSaved{
    27228,
    "The system and vertical model are saved as the defaults for projects that have "
    "none."};
inline constexpr Text NoSystemChosenTitle{15480, "No Coordinate System"};
inline constexpr Text ChooseSystem{15481, "Choose a coordinate system from the list, or add one with Edit List."};
inline constexpr Text SystemNotDeleted{66142, "The definition of %s could not be deleted: %s"};
inline constexpr Text CoordSysChoice{66104, "Coordinate system"};
inline constexpr Text VerticalModelChoice{66105, "Vertical model"};

// The coordinate calculator.
inline constexpr Text CalculatorTitle{22364, "Geodetic Calculator"};
inline constexpr Text ChooseSystemsButton{22365, "Systems"};
inline constexpr Text ConvertOneToTwo{22366, "Convert 1 to 2"};
inline constexpr Text ConvertTwoToOne{22367, "Convert 2 to 1"};
inline constexpr Text CalculatorSystemsTitle{22368, "Calculator Systems"};
inline constexpr Text LatitudeLabel{22371, "Latitude"};
inline constexpr Text LongitudeLabel{22372, "Longitude"};
inline constexpr Text SystemInfoAtPoint{15034, "%s\n\nGrid scale factor: %.8f\nConvergence: %s"};
inline constexpr Text NoFactorsAtPoint{66141,
                                       "%s\n\nThe grid scale factor and the convergence cannot be computed at this "
                                       "point."};
inline constexpr Text FirstSideHeading{66106, "System 1"};
inline constexpr Text SecondSideHeading{66107, "System 2"};
inline constexpr Text SystemInfoButton{66108, "System information"};

// The local transformation.
inline constexpr Text SourceOriginNorth{23020, "Source origin N"};
inline constexpr Text SourceOriginEast{23021, "Source origin E"};
inline constexpr Text TargetOriginNorth{23022, "Target origin N"};
inline constexpr Text TargetOriginEast{23023, "Target origin E"};
inline constexpr Text RotationLabel{23024, "Rotation"};
inline constexpr Text ScaleLabel{23025, "Scale factor"};
inline constexpr Text VerticalShiftLabel{23026, "Vertical shift"};
inline constexpr Text NorthSlopeLabel{23027, "North slope"};
inline constexpr Text EastSlopeLabel{23028, "East slope"};
inline constexpr Text ScaleFromGnssButton{23029, "GNSS Scale"};
inline constexpr Text ReprocessButton{23030, "Re-process"};
inline constexpr Text PointPairsButton{23031, "Point Pairs"};
inline constexpr Text NoGnssPosition{23032,
                                     "There is no valid GNSS position. Wait for the receiver to report a fixed or "
                                     "float solution and try again."};
inline constexpr Text ReprocessQuestion{23033,
                                        "Re-process the raw file now? Every point computed from GNSS observations "
                                        "is computed again with the current parameters."};
inline constexpr Text ReprocessNote{23034, "Raw file re-processed with the localization parameters"};
inline constexpr Text ComputeButton{22975, "Compute"};
inline constexpr Text EditPairButton{22976, "Edit"};
inline constexpr Text NewPairButton{22977, "New"};
inline constexpr Text PickFromMapButton{22978, "Pick from Map"};
inline constexpr Text PairPointColumn{22979, "Point"};
inline constexpr Text PairHorizontalColumn{22980, "Hz"};
inline constexpr Text PairVerticalColumn{22981, "Vt"};
inline constexpr Text PairNorthResidual{22982, "dN"};
inline constexpr Text PairEastResidual{22983, "dE"};
inline constexpr Text PairElevationResidual{22984, "dEl"};
inline constexpr Text PairNotUsable{22987, "n/a"};
inline constexpr Text PairNameTaken{22990, "Another pair already uses this point. Choose another point."};
inline constexpr Text SelectPairFirst{22991, "Select a pair in the list first."};
inline constexpr Text PickPairPoint{22992, "Tap the project point of the pair."};
inline constexpr Text EnterPairPoint{22993, "Enter the name of the project point of the pair."};
inline constexpr Text PairsNotFitted{22994,
                                     "The pairs changed since the parameters were last computed. Tap Compute in "
                                     "Point Pairs to fit the parameters to them."};
inline constexpr Text PairsNote{22995, "Localization point pairs"};
inline constexpr Text NoPairPoint{21851, "(no point)"};
inline constexpr Text PairPointLabel{66109, "Point"};
inline constexpr Text SourceNorthLabel{66110, "Measured N"};
inline constexpr Text SourceEastLabel{66111, "Measured E"};
inline constexpr Text SourceElevationLabel{66112, "Measured El"};
inline constexpr Text UseHorizontally{66113, "Use horizontally"};
inline constexpr Text UseVertically{66114, "Use vertically"};
inline constexpr Text HoldScale{66115, "Hold scale at 1"};
inline constexpr Text ShiftOnly{66116, "Vertical shift only"};
inline constexpr Text PairUsed{66117, "Yes"};
inline constexpr Text PairNotUsed{66118, "No"};
inline constexpr Text LocalScaleNotRead{81700, "Type the scale as a number above 0, such as 0.9996."};
inline constexpr Text LocalSlopeNotRead{81701, "Type the slope as a plain number, such as 0.00012."};
}  // namespace text
