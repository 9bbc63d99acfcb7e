#pragma once

/// Texts of the stake dialogs.

#include "data/texts.h"
#include "platform/base/text.h"
#include "stakeout/texts.h"

namespace text {
inline constexpr Text StakeElevationTitle{32130, "Stake elevation"};
inline constexpr Text TurnButton{24733, "Turn"};
inline constexpr Text ZeroButton{24734, "Zero"};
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
inline constexpr Text AutoLayoutStore{15670, "Lay out"};
inline constexpr Text CutFillToElevation{24613, "Cut and fill to the elevation"};
inline constexpr Text CutFillToSurface{24621, "Cut and fill to the surface"};
inline constexpr Text DisplayModeCaption{24944, "Show"};
inline constexpr Text TargetInformationTip{32129, "About the target and how to sight it"};
}  // namespace text

namespace text {
// The stake point dialog.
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

namespace text {
// The stake line dialog.
inline constexpr Text StakeLineTitle{22706, "Stake line"};
inline constexpr Text StakeStationButton{22707, "Stake point"};
inline constexpr Text StakeLineButton{22708, "Guide to line"};
inline constexpr Text StationField{22712, "Station"};
inline constexpr Text OffsetField{22713, "Offset"};
inline constexpr Text StationPage{22716, "Station"};
inline constexpr Text NoLineChosen{22718, "No line chosen: pick one on the map."};
inline constexpr Text DrawingLine{22765, "Drawing line %s"};
inline constexpr Text DrawingArc{22766, "Drawing arc %s"};
inline constexpr Text DrawingPolyline{22767, "Drawing polyline %s"};
inline constexpr Text DrawingFigure{22768, "Drawing figure"};
inline constexpr Text ArcThroughTo{22770, "%s: %s, arc through %s to %s"};
inline constexpr Text ArcThrough{22771, "%s: %s, arc through %s"};
inline constexpr Text ArcAboutTo{22772, "%s: %s, arc about %s to %s"};
inline constexpr Text ArcAbout{22782, "%s: %s, arc about %s"};
inline constexpr Text LineFromTo{27572, "%s: %s to %s"};
inline constexpr Text LineAt{22774, "%s: %s"};
inline constexpr Text StartStationField{65017, "Start station"};
inline constexpr Text StationIntervalField{65018, "Station interval"};
inline constexpr Text OffsetIntervalField{65019, "Offset interval"};
inline constexpr Text SelectLineButton{65020, "Pick line"};
inline constexpr Text StepBack{65021, "Back"};
inline constexpr Text StepAhead{65022, "Ahead"};
inline constexpr Text StepLeft{65023, "Left"};
inline constexpr Text StepRight{65024, "Right"};
}  // namespace text

namespace text {
// The stake list.
inline constexpr Text AddListPointsByFind{24761, "Find"};
inline constexpr Text AddListPointFromMap{24763, "From map"};
inline constexpr Text RemoveListPoints{24762, "Remove"};
inline constexpr Text ClearList{24760, "Clear"};
inline constexpr Text MoveListPointUp{24764, "Up"};
inline constexpr Text MoveListPointDown{24765, "Down"};
inline constexpr Text StakeListPoint{15320, "Stake"};
inline constexpr Text SortListByName{24776, "By name"};
inline constexpr Text SortListByPath{24777, "By path"};
inline constexpr Text ListPointColumn{24772, "Point"};
inline constexpr Text ListStakedColumn{24943, "Staked"};
inline constexpr Text ListOrderColumn{24774, "Order"};
inline constexpr Text PickListPoint{32137, "Tap the point to add to the stake list."};
inline constexpr Text ListPointNotAdded{24775,
                                        "That point was not added: it is not a project point, or it is on the list "
                                        "already."};
inline constexpr Text RemoveListPointsQuestion{32149, "Take the selected points off the stake list?"};
inline constexpr Text ClearListQuestion{32139, "Take every point off the stake list?"};
}  // namespace text

namespace text {
// The stake-mode menu and the line pick.
inline constexpr Text StakeModeMenuTitle{19026, "Stake mode"};
inline constexpr Text StakeModePoint{19027, "Stake points"};
inline constexpr Text StakeModeWall{15585, "Lay out on a wall"};
inline constexpr Text StakeModePipe{15653, "Lay out a pipe through a wall"};
inline constexpr Text StakeModeFloor{15586, "Lay out on the floor"};
inline constexpr Text StakeModeCeiling{15587, "Lay out on the ceiling"};
inline constexpr Text PickStakeLine{65026, "Tap the line to stake."};
// The staking menu's entries (its title and its first entry are the stake-mode menu's).
inline constexpr Text StakingLine{19028, "Stake a line"};
// The staking menu's elevation entry has an id of its own: its menu number is the geoid choice's text, which
// projects store as their vertical-model name.
inline constexpr Text StakingElevation{65027, "Stake an elevation"};
inline constexpr Text StakingCutSheet{19030, "Cut sheet"};
inline constexpr Text StakingSurface{20364, "Stake to a surface"};
// A receiver's staked position on a surface or an elevation without a cut or fill.
inline constexpr Text NoElevationToStake{65028,
                                         "There is no cut or fill here: the position is off the staking surface or "
                                         "has no elevation. Move onto the surface, or measure with a height."};
// The stakeout bar's way to the main menu; staking goes on behind it.
inline constexpr Text StakeMainMenu{65030, "Main menu"};
// The tape layout dialog.
inline constexpr Text TapeLayoutTitle{15097, "Tape layout"};
inline constexpr Text TapeBaseLine{15098, "Base line A to B: %s"};
inline constexpr Text ShowMapButton{15052, "Map"};
inline constexpr Text TapePointA{71200, "Base line point A"};
inline constexpr Text TapePointB{71201, "Base line point B"};
inline constexpr Text TapePointC{71202, "Point to lay out, C"};
inline constexpr Text TapeDistanceAC{71203, "Tape A to C"};
inline constexpr Text TapeDistanceBC{71204, "Tape B to C"};
// The point pattern editor and bar.
inline constexpr Text PatternEditorTitle{15043, "Point pattern"};
inline constexpr Text PatternOpen{15044, "Open"};
inline constexpr Text PatternSaveAs{15045, "Save as"};
inline constexpr Text PatternDiscardQuestion{15046, "The pattern has changes that are not saved. Close and lose them?"};
inline constexpr Text PatternPickBase{15047, "Tap the base point of the pattern, or type its name."};
inline constexpr Text PatternNoFreeName{65047,
                                        "Point %s exists and no free point name follows it: %d of the %d pattern "
                                        "points are stored. Choose another next point name for the rest."};
inline constexpr Text PatternPointRefused{65048,
                                          "Point %s could not be stored: %d of the %d pattern points are stored."};
inline constexpr Text PatternPointDescription{15048, "PATTERN"};
inline constexpr Text PatternSaveTitle{20945, "Save the pattern as"};
inline constexpr Text PatternOpenTitle{20946, "Open a pattern"};
inline constexpr Text PatternDeleteRow{71205, "Delete row"};
inline constexpr Text PatternColumnX{71206, "X"};
inline constexpr Text PatternColumnY{71207, "Y"};
inline constexpr Text PatternNotSaved{71208,
                                      "The pattern could not be saved as %s: %s. Choose another folder or name."};
inline constexpr Text PatternBaseLabel{71209, "Base point"};
inline constexpr Text PatternRotationLabel{71210, "Rotation"};
inline constexpr Text PatternEdit{71211, "Edit"};
inline constexpr Text PatternStore{71212, "Store"};
// The reference line mode.
inline constexpr Text ReferenceLineTitle{15050, "Reference line"};
inline constexpr Text ReferenceLineAccept{15051, "Accept"};
inline constexpr Text ReferenceLinePoint1{26579, "Point 1 on the line"};
inline constexpr Text ReferenceLinePoint2{26580, "Point 2 on the line"};
inline constexpr Text ReferenceLineMeasure{26581, "Measure"};
inline constexpr Text ReferenceLineAimPoint1{32135, "Aim at point 1 of the line and measure."};
inline constexpr Text ReferenceLineAimPoint2{32136, "Aim at point 2 of the line and measure."};
inline constexpr Text ReferenceLineHeight{71213, "Instrument height"};
inline constexpr Text ReferenceLineLength{71214, "Mark to mark"};
inline constexpr Text ReferenceLineAzimuth{71215, "Line azimuth"};
inline constexpr Text ReferenceLineStart{71216, "Point 1 to first mark"};
inline constexpr Text ReferenceLineEnd{71217, "Second mark to point 2"};
inline constexpr Text ReferenceLineError{71218, "Error: %s"};
}  // namespace text

namespace text {
// The alignment staking dialog.
inline constexpr Text AlignStakeTitle{32134, "Stake "};
inline constexpr Text AlignSideRight{20243, "Right"};
inline constexpr Text AlignSideLeft{20244, "Left"};
inline constexpr Text AlignSideCentre{20245, "On centre line"};
inline constexpr Text AlignRoadSettingsTip{20247, "Road settings"};
inline constexpr Text AlignRoadSettings{20248, "Road"};
inline constexpr Text AlignStakePointTip{20249, "Stake the design point"};
inline constexpr Text AlignStakePoint{20250, "Stake"};
inline constexpr Text AlignSlopeStakeTip{20251, "Slope stake the catch point at this station"};
inline constexpr Text AlignSlopeStake{20252, "Slope"};
inline constexpr Text AlignMap{20253, "Map"};
inline constexpr Text AlignZoomIn{20254, "Zoom in"};
inline constexpr Text AlignZoomOut{20255, "Zoom out"};
inline constexpr Text AlignZoomExtents{20256, "Zoom extents"};
inline constexpr Text AlignPreviousStation{20257, "Back"};
inline constexpr Text AlignNextStation{20258, "Ahead"};
inline constexpr Text AlignNextVertex{20259, "Right >"};
inline constexpr Text AlignPreviousVertex{20260, "< Left"};
inline constexpr Text AlignSourceSections{20262, "Cross sections: "};
inline constexpr Text AlignSourceTemplate{20263, "Template: "};
inline constexpr Text AlignSourceSurface{20264, "Surface: "};
inline constexpr Text AlignSideField{74200, "Side"};
inline constexpr Text AlignExtraOffsetField{74201, "Extra offset"};
inline constexpr Text AlignTotalOffsetField{74202, "Total offset"};
inline constexpr Text AlignVerticalOffsetField{74203, "Vertical offset"};
inline constexpr Text AlignStakeElevationField{74204, "Stake elevation"};
inline constexpr Text AlignOffStation{74205,
                                      "This station lies off the alignment: there is nothing to stake there. Choose a "
                                      "station between the alignment's ends."};
inline constexpr Text AlignNoDesignElevation{74206,
                                             "The road's design gives no elevation at this station and offset, so "
                                             "nothing is staked. Check the profile, the cross sections or the surface "
                                             "in the road settings."};
inline constexpr Text AlignNoHinge{74207,
                                   "The hinge point of the slopes has no position or no elevation at this station, "
                                   "so there is no catch point to stake."};
inline constexpr Text AlignVertexRow{74208, "Vertex"};
inline constexpr Text AlignNoRoad{74209,
                                  "No road is set up for staking yet. Import a LandXML file with an alignment and "
                                  "choose its profile and cross sections in the road settings."};
// The point-on-wall and pipe-through-wall dialogs.
inline constexpr Text WallDialogTitle{15699, "Point on Wall"};
inline constexpr Text PipeDialogTitle{15674, "Pipe Through Wall"};
inline constexpr Text WallByMeasuring{15829, "Measure wall"};
inline constexpr Text LineByPoints{15823, "Two points"};
inline constexpr Text LineByPick{15824, "Picked line"};
inline constexpr Text AimWherePointing{15825, "Shoot as aimed"};
inline constexpr Text AimAtMiddle{15826, "Aim at middle"};
inline constexpr Text AimWherePointingNote{15827, "The first shot goes where the instrument points now."};
inline constexpr Text AimAtMiddleNote{15828, "The first shot aims at the middle of the pipe."};
inline constexpr Text WallByMeasuringNote{15830, "The instrument measures the wall where it points now."};
inline constexpr Text WallByPointsNote{15831, "The wall runs through two stored points."};
inline constexpr Text WallByPickNote{15832, "The wall runs along a picked line of the linework."};
inline constexpr Text PickLineButton{15675, "Pick line"};
inline constexpr Text NoLinePicked{15673, "No line picked"};
inline constexpr Text WallCheckTitle{15700, "Point on Wall"};
inline constexpr Text PipeCheckTitle{15676, "Pipe Through Wall"};
inline constexpr Text WallDesignNotStored{15701, "The design point is not a stored point. Enter the name of one."};
inline constexpr Text WallFirstNotStored{15702, "The first wall point is not a stored point. Enter the name of one."};
inline constexpr Text WallSecondNotStored{15703, "The second wall point is not a stored point. Enter the name of one."};
inline constexpr Text PipeStartNotStored{15677, "The pipe's first point is not a stored point. Enter the name of one."};
inline constexpr Text PipeEndNotStored{15678, "The pipe's second point is not a stored point. Enter the name of one."};
inline constexpr Text PickALine{15679, "No line is picked. Tap Pick line and pick one on the map."};
inline constexpr Text WallLineTitle{15708, "Point on Wall"};
inline constexpr Text PipeLineTitle{15684, "Pipe Through Wall"};
inline constexpr Text WallLineNoNext{15704, "That vertex ends its line. Pick a segment between two vertices."};
inline constexpr Text WallLineFromDrawing{15705, "A line taken from a drawing can't give the wall. Pick a figure."};
inline constexpr Text WallLineType7{15706, "A line of that kind can't give the wall. Pick a figure."};
inline constexpr Text WallLineArc{15707, "An arc can't give the wall. Pick a straight segment."};
inline constexpr Text PipeLineNoNext{15680, "That vertex ends its line. Pick a segment between two vertices."};
inline constexpr Text PipeLineFromDrawing{15681, "A line taken from a drawing can't give the pipe. Pick a figure."};
inline constexpr Text PipeLineType7{15682, "A line of that kind can't give the pipe. Pick a figure."};
inline constexpr Text PipeLineArc{15683, "An arc can't give the pipe. Pick a straight segment."};
inline constexpr Text WallDesignPoint{74600, "Design point"};
inline constexpr Text WallFirstPoint{74601, "First wall point"};
inline constexpr Text WallSecondPoint{74602, "Second wall point"};
inline constexpr Text PipeFirstPoint{74603, "First pipe point"};
inline constexpr Text PipeSecondPoint{74604, "Second pipe point"};
inline constexpr Text WallDesignNoElevation{74605, "Point %s has no elevation. A point on a wall needs one."};
inline constexpr Text WallPointsCoincide{74606,
                                         "The two wall points lie on one spot in plan. Choose two points along the "
                                         "wall."};
inline constexpr Text PipePointNoElevation{74607, "Point %s has no elevation. Both ends of a pipe need one."};
inline constexpr Text PipePointsCoincide{74608,
                                         "The two pipe points lie on one spot in plan. Choose two points along the "
                                         "pipe."};
inline constexpr Text DefinitionMode{74609, "Wall"};
inline constexpr Text PipeDefinition{74610, "Pipe"};
inline constexpr Text FirstShotAim{74611, "First shot"};
inline constexpr Text PickedLineLabel{74612, "Line"};

// The results of a layout on a wall or through a pipe.
inline constexpr Text PipeResultsTitle{15685, "Store Pipe Point"};
inline constexpr Text WallResultsTitle{15693, "Store Wall Point"};
inline constexpr Text ResultsStore{15686, "Store"};
inline constexpr Text ResultsSkip{15687, "Don't store"};
inline constexpr Text ResultsPipeStart{15688, "Pipe from: "};
inline constexpr Text ResultsPipeEnd{15689, "Pipe to: "};
inline constexpr Text ResultsWallNote1{15694, "The laser dot marks the point on the wall."};
inline constexpr Text ResultsWallNote2{15695, "Store it under this name and description."};
inline constexpr Text ResultsWallNote3{15696, "Laid out for:"};
inline constexpr Text ResultsDesignName{15697, "Design point: "};
inline constexpr Text ResultsDesignDescription{15698, "Description: "};
inline constexpr Text ResultsPointName{74613, "Point name"};
inline constexpr Text ResultsDescription{74614, "Description"};
}  // namespace text
