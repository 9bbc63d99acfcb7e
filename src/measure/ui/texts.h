#pragma once

/// Texts of the setup and measuring screens.

#include "platform/base/text.h"

namespace text {
inline constexpr Text SameOccupiedAndBacksight{26159,
                                               "The occupied point and the backsight point are the same point. "
                                               "Choose another backsight."};
inline constexpr Text SetupDialogTitle{28712, "Occupy point"};
inline constexpr Text SetupContinueMultiSet{28714, "Sets"};
inline constexpr Text OccupiedNotFound{28715, "The occupied point is not in this project. Enter a stored point."};
inline constexpr Text BacksightNotFound{28716, "The backsight point is not in this project. Enter a stored point."};
inline constexpr Text NoOccupiedPoint{28717, "Enter the point the instrument stands on."};
inline constexpr Text NoBacksightPoint{28718, "Enter the backsight point, or give the backsight as an azimuth."};
inline constexpr Text SummaryTitle{28719, "Backsight"};
inline constexpr Text SummaryAccept{28720, "Accept"};
inline constexpr Text SummaryMeasureAgain{28721, "Again"};
inline constexpr Text CircleToAzimuth{28722, "Set the circle to the azimuth"};
inline constexpr Text CircleToZero{28723, "Set the circle to zero"};
inline constexpr Text CircleUnchanged{28724, "Leave the circle as it is"};
inline constexpr Text SummaryHorizontalAngle{28725, "HA "};
inline constexpr Text SummaryZenith{28726, "   ZA "};
inline constexpr Text SummarySlopeDistance{28727, "SD "};
inline constexpr Text SummaryHorizontalDistance{28728, "   HD "};
inline constexpr Text SummaryInstrumentHeight{28729, "HI "};
inline constexpr Text SummaryTargetHeight{28730, "   HR "};
inline constexpr Text NotAvailable{64700, "N/A"};
inline constexpr Text OccupiedPointLabel{64701, "Occupied point"};
inline constexpr Text BacksightPointLabel{64702, "Backsight point"};
inline constexpr Text BacksightTargetHeight{64703, "Backsight target height"};
inline constexpr Text InstrumentHeightLabel{64704, "Instrument height"};
inline constexpr Text BacksightDistance{64705, "Horizontal distance"};
inline constexpr Text BacksightAzimuthLabel{64706, "Backsight azimuth"};
inline constexpr Text BacksightByPoint{64707, "Backsight by point"};
inline constexpr Text BacksightByAzimuth{64708, "Backsight by azimuth"};
inline constexpr Text TargetButton{64709, "Target"};
inline constexpr Text CircleOption{64710, "Circle"};
inline constexpr Text CircleReading{64711, "Circle reading at the backsight"};
inline constexpr Text KnownDistance{64712, "Horizontal distance from coordinates"};
inline constexpr Text DistanceResidual{64713, "Distance residual"};
inline constexpr Text MeasuredElevation{64714, "Measured backsight elevation"};
inline constexpr Text HeightResidual{64715, "Height residual"};
inline constexpr Text ReciprocalRecords{64716, "Write the reciprocal traverse records"};
inline constexpr Text Observation{64717, "Observation"};
inline constexpr Text ManualShotTitle{21483, "Manual entry"};
inline constexpr Text ManualDistanceTitle{23080, "Manual distance"};
inline constexpr Text WaitingForRangefinder{15038, "Waiting for the rangefinder: "};
inline constexpr Text ManualHorizontalAngle{64718, "Horizontal angle"};
inline constexpr Text ManualZenith{64719, "Zenith angle"};
inline constexpr Text ManualSlopeDistance{64720, "Slope distance"};
inline constexpr Text ManualDistance{64721, "Distance"};
inline constexpr Text DistanceIsSlope{64722, "Slope distance"};
inline constexpr Text DistanceIsHorizontal{64723, "Horizontal distance"};
// The new and edit target dialog
inline constexpr Text EditTargetTitle{28856, "Edit target"};
inline constexpr Text NewTargetTitle{28858, "New target"};
inline constexpr Text TargetErrorTitle{28863, "Target"};
inline constexpr Text TargetFieldInvalid{28864,
                                         "The %s is not a valid value. Enter it in millimetres, for example -34.4mm."};
inline constexpr Text TargetNotAdded{28860, "The new target could not be added."};
inline constexpr Text TargetName{64730, "Name"};
inline constexpr Text TargetKind{64731, "Type"};
inline constexpr Text TargetPrismModel{64732, "Prism"};
inline constexpr Text TargetConstant{28853, "Prism constant"};
inline constexpr Text TargetConstantGeoCom{15799, "Instrument constant"};
inline constexpr Text TargetConstantZoom{15798, "Constant"};
inline constexpr Text TargetRelativeConstant{15797, "Absolute constant"};
inline constexpr Text TargetRelativeLabel{15805, "Absolute constant"};
inline constexpr Text TargetConstantLabelGeoCom{15806, "Instrument constant"};
inline constexpr Text TargetConstantLabelZoom{15807, "Constant"};
// The target list dialog
inline constexpr Text TargetListTitle{28850, "Targets"};
inline constexpr Text TargetListType{23207, "Type"};
inline constexpr Text TargetListPrism{28854, "Prism"};
inline constexpr Text TargetListNew{24001, "New"};
inline constexpr Text TargetListEdit{64738, "Edit"};
inline constexpr Text TargetListDelete{20789, "Delete"};
inline constexpr Text TargetListCopy{28855, "Copy"};
inline constexpr Text CopyTargetTitle{28859, "Copy target"};
inline constexpr Text DeleteTargetTitle{28861, "Delete target"};
inline constexpr Text DeleteTargetQuestion{26569, "Delete the target \"%s\"?"};
inline constexpr Text DeleteTargetFailed{28862, "The target could not be deleted."};
inline constexpr Text TargetFileNotWritten{64737, "The targets could not be written to their file: %s"};
// The benchmark shot
inline constexpr Text BenchmarkTitle{21678, "Benchmark"};
inline constexpr Text BenchmarkOk{21679, "Set elevation"};
inline constexpr Text BenchmarkPick{21680, "Pick"};
inline constexpr Text BenchmarkConfirm{21681, "Give the occupied point the new elevation?"};
inline constexpr Text BenchmarkTyped{64739, "Typed elevation"};
inline constexpr Text BenchmarkStored{64740, "Stored point"};
inline constexpr Text BenchmarkPoint{64741, "Benchmark point"};
inline constexpr Text BenchmarkElevation{64742, "Benchmark elevation"};
inline constexpr Text BenchmarkTargetHeight{64743, "Target height"};
inline constexpr Text BenchmarkInstrumentHeight{64744, "Instrument height"};
inline constexpr Text BenchmarkNewElevation{64745, "Station elevation"};
inline constexpr Text BenchmarkCurrentElevation{64746, "Current elevation"};
inline constexpr Text BenchmarkDifference{64747, "Difference"};
// The check shot
inline constexpr Text CheckShotTitle{21196, "Check shot"};
inline constexpr Text CheckShotStore{21197, "Store"};
inline constexpr Text CheckShotDelta{21202, "d"};
inline constexpr Text CheckShotHorizontal{21206, "HA "};
inline constexpr Text CheckShotZenith{21207, " ZA "};
inline constexpr Text CheckShotSlope{21208, " SD "};
inline constexpr Text CheckShotTarget{21209, " HR "};
inline constexpr Text CheckShotNoteHead{21210, "Check shot"};
inline constexpr Text CheckShotNotePoint{21211, "Check point: "};
inline constexpr Text CheckShotNoteDelta{21212, "Difference "};
inline constexpr Text CheckShotNoteDistance{21215, "Horizontal distance: "};
inline constexpr Text CheckShotNoteShot{21216, "Shot: "};
inline constexpr Text CheckShotNoteMeasured{21217, "Measured "};
inline constexpr Text CheckShotDistance{64748, "Horizontal distance"};
inline constexpr Text CheckShotPoint{64749, "Check point"};
inline constexpr Text CheckShotDescription{64750, "Description"};
// The check of the backsight
inline constexpr Text CheckBacksightTitle{21154, "Check backsight"};
inline constexpr Text CheckBacksightResetDone{21155, "Backsight reset"};
inline constexpr Text CheckBacksightSummaryHz{21156, "HA "};
inline constexpr Text CheckBacksightSummaryV{21157, " ZA "};
inline constexpr Text CheckBacksightSummarySd{21158, " SD "};
inline constexpr Text CheckBacksightSummaryHr{21159, " HR "};
inline constexpr Text CheckBacksightNoValue{21160, "N/A"};
inline constexpr Text CheckBacksightKept{21163, "kept"};
inline constexpr Text CheckBacksightWasReset{21164, "reset to the check shot"};
inline constexpr Text CheckBacksightNoteHead{21165, "Check backsight"};
inline constexpr Text CheckBacksightNoteShot{21166, "Check shot: "};
inline constexpr Text CheckBacksightNoteSetup{21167, "Backsight: "};
inline constexpr Text CheckBacksightNoteSetupHz{21168, "Setup HA: "};
inline constexpr Text CheckBacksightNoteCheckHz{21169, "Check HA: "};
inline constexpr Text CheckBacksightNoteHzDifference{21170, "HA difference: "};
inline constexpr Text CheckBacksightNoteKnownHd{21171, "HD from coordinates: "};
inline constexpr Text CheckBacksightNoteCheckHd{21172, "Check HD: "};
inline constexpr Text CheckBacksightNoteHdDifference{21173, "HD difference: "};
inline constexpr Text CheckBacksightSetupColumn{64751, "Setup"};
inline constexpr Text CheckBacksightCheckColumn{64752, "Check"};
inline constexpr Text CheckBacksightDifferenceColumn{64753, "Difference"};
inline constexpr Text CheckBacksightDistanceRow{64754, "Horizontal distance"};
inline constexpr Text CheckBacksightHeightRow{64755, "Height difference"};
inline constexpr Text CheckBacksightReset{64756, "Reset backsight"};
inline constexpr Text CheckBacksightHz{64757, "Hz "};
inline constexpr Text CheckBacksightV{64758, "V "};
inline constexpr Text CheckBacksightShotRow{64759, "Check shot"};
// The target manager and the default target heights
inline constexpr Text TargetManagerBacksight{28851, "Backsight"};
inline constexpr Text TargetManagerForesight{28852, "Foresight"};
inline constexpr Text DefaultPrismHeightTip{15801, "Default prism height"};
inline constexpr Text DefaultReflectorlessHeightTip{15802, "Default reflectorless height"};
inline constexpr Text DefaultTemporaryHeightTip{15803, "Default temporary height"};
inline constexpr Text DefaultHeightsTitle{15804, "Default heights"};
inline constexpr Text UseTemporaryHeightTip{15859, "Use the temporary target height for the next shots"};
inline constexpr Text UseTemporaryHeight{15860, "Temporary"};
inline constexpr Text NoEdmMode{25472, "No EDM mode suits this target"};
inline constexpr Text TargetHeightInvalid{26563, "Target height"};
inline constexpr Text TemporaryHeightInvalid{26564, "Temporary height"};
inline constexpr Text ConstantLabelGeoCom{28847, "Instrument constant: "};
inline constexpr Text ConstantLabelZoom{28867, "Constant: "};
inline constexpr Text ConstantLabel{28848, "Prism constant: "};
inline constexpr Text TargetManagerTarget{64760, "Target"};
inline constexpr Text TargetManagerEdm{64761, "EDM mode"};
inline constexpr Text TargetManagerHeight{64762, "Target height"};
inline constexpr Text TargetManagerTemporary{64763, "Temporary height"};
inline constexpr Text TargetManagerDefault{64764, "Default"};
inline constexpr Text DefaultPrismHeight{64765, "Prism height"};
inline constexpr Text DefaultReflectorlessHeight{64766, "Reflectorless height"};
inline constexpr Text DefaultTemporaryHeight{64767, "Temporary height"};
inline constexpr Text ApplyPrismOffsets{64768, "Apply prism offsets on the instrument"};
inline constexpr Text TargetSettingsNotWritten{
    64769, "The targets could not be written to their file: %s\nThe choices apply until the program ends."};
// The target heights of the auto-location mode
inline constexpr Text LaserDotOffsetTitle{15570, "Laser dot offset"};
inline constexpr Text InaccessiblePointTitle{15571, "Inaccessible point"};
inline constexpr Text LaserDotOffsetNote{15573, "The laser dot is on the point, or held above it by height A, B or C."};
inline constexpr Text InaccessibleAutoLocator{15590, "Search for the point automatically"};
inline constexpr Text LaserDotPosition{64880, "Laser dot"};
inline constexpr Text LaserDotOnPoint{64881, "On the point"};
inline constexpr Text LaserDotAtA{64882, "At A"};
inline constexpr Text LaserDotAtB{64883, "At B"};
inline constexpr Text LaserDotAtC{64884, "At C"};
inline constexpr Text LaserDotHeightA{64885, "Height A"};
inline constexpr Text LaserDotHeightB{64886, "Height B"};
inline constexpr Text LaserDotHeightC{64887, "Height C"};
inline constexpr Text LaserDotAutoLocator{64888, "Refine the layout shot automatically"};
// The distance-offset mode
inline constexpr Text DistanceOffsetOk{20963, "Apply"};
inline constexpr Text OffsetLeftRightButton{20964, "Left or right"};
inline constexpr Text OffsetAlongButton{20965, "Farther or nearer"};
inline constexpr Text OffsetVerticalButton{20966, "Up or down"};
inline constexpr Text OffsetRight{20967, "Right"};
inline constexpr Text OffsetLeft{20968, "Left"};
inline constexpr Text OffsetFarther{20969, "Farther"};
inline constexpr Text OffsetNearer{20970, "Nearer"};
inline constexpr Text OffsetUp{20971, "Up"};
inline constexpr Text OffsetDown{20972, "Down"};
inline constexpr Text OffsetAlong{64890, "Along the line of sight"};
inline constexpr Text OffsetLeftRight{64891, "Across the line of sight"};
inline constexpr Text OffsetVertical{64892, "Up or down from the prism"};
inline constexpr Text OffsetFromInstrument{64893, "Seen from the instrument"};
inline constexpr Text OffsetFromPrism{64894, "Seen from the prism"};
inline constexpr Text OffsetViewpointNote{
    71000, "Left and right, farther and nearer: as seen from the instrument, or from the prism facing the instrument."};
inline constexpr Text ObservationNextPage{64895, "Next page"};
inline constexpr Text ObservationLargerText{64896, "Larger text"};
inline constexpr Text ObservationSmallerText{64897, "Smaller text"};
// Angle offset and remote height.
inline constexpr Text AngleOffsetTitle{20287, "Angle offset"};
inline constexpr Text RemoteHeightTitle{20288, "Remote height"};
inline constexpr Text AngleOffsetRowHa{20293, "HA"};
inline constexpr Text AngleOffsetRowZa{20294, "ZA"};
inline constexpr Text AngleOffsetRowSd{20295, "SD"};
inline constexpr Text AngleOffsetRowHr{20296, "HR"};
inline constexpr Text AngleOffsetRowHi{20297, "HI"};
inline constexpr Text AngleOffsetPointColumn{20298, "Corner"};
inline constexpr Text RemoteHeightPointColumn{20299, "Point above"};
inline constexpr Text AngleOffsetPrismColumn{20300, "Prism"};
inline constexpr Text AngleOffsetIncomplete{20301, "Measure the point and the prism."};
inline constexpr Text AngleOffsetPromptPoint{20303, "Sight the corner without a prism, then measure."};
inline constexpr Text RemoteHeightPromptPoint{20304, "Sight the point above the prism, then measure."};
inline constexpr Text AngleOffsetPromptPrism{20305, "Sight the prism, then measure."};
inline constexpr Text AngleOffsetResult{20306, "The corner lies %s from the prism."};
inline constexpr Text RemoteHeightResult{20307, "The point lies %s above the prism's foot."};
inline constexpr Text AngleOffsetMeasurePoint{68500, "Point"};
inline constexpr Text AngleOffsetMeasurePrism{68501, "Prism"};
inline constexpr Text AngleOffsetStore{68502, "Store"};
inline constexpr Text AngleOffsetNoPoint{68503,
                                         "The two sights stand a right angle or more apart, or the point is "
                                         "sighted straight up or down: no point can be derived."};

// Line angle offset.
inline constexpr Text LineAngleOffsetTitle{22663, "Line - angle offset"};
inline constexpr Text LineAngleOffsetOk{22664, "Measure"};
inline constexpr Text LineAngleOffsetStore{22665, "Store"};
inline constexpr Text LineAngleOffsetColumnPoint{22667, "Shot"};
inline constexpr Text LineAngleOffsetColumnHa{22668, "HA"};
inline constexpr Text LineAngleOffsetColumnZa{22669, "ZA"};
inline constexpr Text LineAngleOffsetColumnSd{22670, "SD"};
inline constexpr Text LineAngleOffsetColumnHr{22671, "HR"};
inline constexpr Text LineAngleOffsetColumnHi{22672, "HI"};
inline constexpr Text LineAngleOffsetRow1{22673, "Line 1"};
inline constexpr Text LineAngleOffsetRow2{22674, "Line 2"};
inline constexpr Text LineAngleOffsetRow3{22675, "Corner"};
inline constexpr Text LineAngleOffsetPrompt{22676, "Line - angle offset: "};
inline constexpr Text LineAngleOffsetPrompt1{22677, "measure the first point on the line."};
inline constexpr Text LineAngleOffsetPrompt2{22678, "measure the second point on the line."};
inline constexpr Text LineAngleOffsetPrompt3{22679, "sight the corner on the line (angles only)."};
inline constexpr Text LineAngleOffsetNote{22680, "Line - angle offset"};
inline constexpr Text LineAngleOffsetFailure{22681,
                                             "The line of sight does not meet the line in front of the "
                                             "instrument. Nothing was stored."};

// Line distance offset.
inline constexpr Text LineDistanceOffsetTitle{22802, "Line - distance offset"};
inline constexpr Text LineDistanceOffsetOk{22803, "Measure"};
inline constexpr Text LineDistanceOffsetStore{22804, "Store"};
inline constexpr Text LineOffsetAlongFirst{22806, "Along"};
inline constexpr Text LineOffsetSquareFirst{22807, "Square"};
inline constexpr Text LineOffsetVerticalFirst{22808, "Vertical"};
inline constexpr Text LineDistanceOffsetColumnPoint{22809, "Shot"};
inline constexpr Text LineDistanceOffsetColumnHa{22810, "HA"};
inline constexpr Text LineDistanceOffsetColumnZa{22811, "ZA"};
inline constexpr Text LineDistanceOffsetColumnSd{22812, "SD"};
inline constexpr Text LineDistanceOffsetColumnHr{22813, "HR"};
inline constexpr Text LineDistanceOffsetColumnHi{22814, "HI"};
inline constexpr Text LineDistanceOffsetRow1{22815, "Line 1"};
inline constexpr Text LineDistanceOffsetRow2{22816, "Line 2"};
inline constexpr Text LineOffsetRight{22817, "Right"};
inline constexpr Text LineOffsetLeft{22818, "Left"};
inline constexpr Text LineOffsetBeyond{22819, "Farther"};
inline constexpr Text LineOffsetBefore{22820, "Nearer"};
inline constexpr Text LineOffsetUp{22821, "Up"};
inline constexpr Text LineOffsetDown{22822, "Down"};
inline constexpr Text LineDistanceOffsetPrompt{22823, "Line - distance offset: "};
inline constexpr Text LineDistanceOffsetPrompt1{22824, "measure the first point on the line."};
inline constexpr Text LineDistanceOffsetPrompt2{22825, "measure the second point on the line."};
inline constexpr Text LineDistanceOffsetNote{22826, "Line - distance offset"};
inline constexpr Text LineOffsetAlongNote{22827, "Offset along the line %.4f"};
inline constexpr Text LineOffsetSquareNote{22828, "Offset square to the line %.4f"};
inline constexpr Text LineOffsetVerticalNote{22829, "Offset up from the line %.4f"};
inline constexpr Text LineOffsetAlongLabel{68504, "Along"};
inline constexpr Text LineOffsetSquareLabel{68505, "Across"};
inline constexpr Text LineOffsetVerticalLabel{68506, "Up or down"};

// Line perpendicular point.
inline constexpr Text LinePerpendicularTitle{22930, "Perpendicular point"};
inline constexpr Text LinePerpendicularOk{22931, "Measure"};
inline constexpr Text LinePerpendicularStore{22932, "Store"};
inline constexpr Text LinePerpendicularPick{22934, "Pick"};
inline constexpr Text LinePerpendicularColumnPoint{22935, "Shot"};
inline constexpr Text LinePerpendicularColumnHa{22936, "HA"};
inline constexpr Text LinePerpendicularColumnZa{22937, "ZA"};
inline constexpr Text LinePerpendicularColumnSd{22938, "SD"};
inline constexpr Text LinePerpendicularColumnHr{22939, "HR"};
inline constexpr Text LinePerpendicularColumnHi{22940, "HI"};
inline constexpr Text LinePerpendicularRow1{22941, "Line 1"};
inline constexpr Text LinePerpendicularRow2{22942, "Line 2"};
inline constexpr Text LinePerpendicularRow3{22943, "Point"};
inline constexpr Text LinePerpendicularPrompt{22944, "Line - perpendicular point: "};
inline constexpr Text LinePerpendicularPrompt1{22945, "measure the first point on the line."};
inline constexpr Text LinePerpendicularPrompt2{22946, "measure the second point on the line."};
inline constexpr Text LinePerpendicularPrompt3{22947, "measure the point, or give a stored one."};
inline constexpr Text LinePerpendicularNote{22948, "Line - perpendicular point"};
inline constexpr Text LinePerpendicularSlot{22949, "Pnt %d of Line"};
inline constexpr Text LinePerpendicularThird{22950, "Perpendicular point"};
inline constexpr Text LinePerpendicularFailure{22951, "The perpendicular can't be dropped onto this line."};
inline constexpr Text LinePerpendicularName{68507, "Stored point"};
inline constexpr Text PointGone{68508, "Point %s is no longer in the project. Nothing was stored."};

// Two-line intersection.
inline constexpr Text LineIntersectTitle{22887, "Two-line intersection"};
inline constexpr Text LineIntersectOk{22888, "Measure"};
inline constexpr Text LineIntersectStore{22889, "Store"};
inline constexpr Text LineIntersectColumnPoint{22891, "Shot"};
inline constexpr Text LineIntersectColumnHa{22892, "HA"};
inline constexpr Text LineIntersectColumnZa{22893, "ZA"};
inline constexpr Text LineIntersectColumnSd{22894, "SD"};
inline constexpr Text LineIntersectColumnHr{22895, "HR"};
inline constexpr Text LineIntersectColumnHi{22896, "HI"};
inline constexpr Text LineIntersectRow1{22897, "Line 1, pt 1"};
inline constexpr Text LineIntersectRow2{22898, "Line 1, pt 2"};
inline constexpr Text LineIntersectRow3{22899, "Line 2, pt 1"};
inline constexpr Text LineIntersectRow4{22900, "Line 2, pt 2"};
inline constexpr Text LineIntersectPrompt{22901, "Two-line intersection: "};
inline constexpr Text LineIntersectPrompt1{22902, "measure the first point of line 1."};
inline constexpr Text LineIntersectPrompt2{22903, "measure the second point of line 1."};
inline constexpr Text LineIntersectPrompt3{22904, "measure the first point of line 2."};
inline constexpr Text LineIntersectPrompt4{22905, "measure the second point of line 2."};
inline constexpr Text LineIntersectNote{22906, "Two-line intersection"};
inline constexpr Text LineIntersectFailure{22907, "The two lines are parallel: they do not cross. Nothing was stored."};

// The line modes together.
inline constexpr Text ModeNeedsSetup{68513, "The instrument is not set up: set it up first."};
inline constexpr Text LineWithoutLength{68509,
                                        "The two points of a line lie in one place: measure them again. "
                                        "Nothing was stored."};

// Planar projection.
inline constexpr Text PlanarTitle{23743, "Planar projection"};
inline constexpr Text PlanarPickA{23746, "Pick A"};
inline constexpr Text PlanarPickB{23747, "Pick B"};
inline constexpr Text PlanarPointA{68510, "Wall point A"};
inline constexpr Text PlanarPointB{68511, "Wall point B"};
inline constexpr Text TargetNotChanged{
    70711, "Target %s is no longer in the list, so it was not changed. Open the target list again and edit it there."};
inline constexpr Text MultiSetTargetNotTaken{
    70741,
    "The instrument did not take the target of this set, so its readings would carry another prism constant. "
    "Check the instrument and the target, then try again."};
}  // namespace text
