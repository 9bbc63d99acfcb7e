#pragma once

/// Texts of stakeout: the map labels of the reference modes, the guidance rows with their direction words,
/// and the results of a stored stake.

#include "platform/base/text.h"

namespace text {
// Map labels of the reference directions.
inline constexpr Text RefLabelNorth{24725, "North up"};
inline constexpr Text RefLabelToInstrument{24726, "Facing the instrument"};
inline constexpr Text RefLabelFromInstrument{24727, "Instrument behind you"};
inline constexpr Text RefLabelToReferencePoint{24728, "Facing the reference point"};
inline constexpr Text RefLabelAlongLine{24597, "Along the line"};

// Display modes of the guidance rows.
inline constexpr Text DisplayTurnAngle{24598, "Angle to turn"};
inline constexpr Text DisplayAlongAcross{24599, "Along and across"};
inline constexpr Text DisplayDirectionDistance{24607, "Direction and distance"};
inline constexpr Text DisplayStationOffset{24608, "Station and offset"};
inline constexpr Text DisplayStationOffsetToGo{24609, "Station and offset to go"};

// Placeholders of the three rows before any guidance.
inline constexpr Text RowPlaceholder1{32107, "--"};
inline constexpr Text RowPlaceholder2{32108, "--"};
inline constexpr Text RowPlaceholder3{32109, "--"};

// Cut and fill.
inline constexpr Text OnGrade{24632, "On grade"};
inline constexpr Text Cut{24637, "Cut"};
inline constexpr Text Fill{24652, "Fill"};
inline constexpr Text ToSurfaceSuffix{24629, " to surface"};
inline constexpr Text ToDesignSuffix{15765, " to design"};

// Row labels.
inline constexpr Text TurnToAngle{24611, "Turn to"};
inline constexpr Text CurrentAngle{24659, "Now at"};
inline constexpr Text Station{24698, "Station"};
inline constexpr Text Offset{24700, "Offset"};
inline constexpr Text MoveNorth{24681, "Go north"};
inline constexpr Text MoveSouth{24668, "Go south"};
inline constexpr Text MoveEast{24691, "Go east"};
inline constexpr Text MoveWest{24683, "Go west"};
inline constexpr Text MoveToward{24666, "Go toward"};
inline constexpr Text MoveAway{24670, "Go away"};
inline constexpr Text MoveRight{24686, "Go right"};
inline constexpr Text MoveLeft{24688, "Go left"};
inline constexpr Text MoveAhead{24710, "Go ahead"};
inline constexpr Text MoveBack{24705, "Go back"};
inline constexpr Text DirectionToPoint{24658, "Direction"};
inline constexpr Text DistanceToPoint{24694, "Distance"};
inline constexpr Text RightPrefix{24718, "R "};
inline constexpr Text LeftPrefix{24719, "L "};
inline constexpr Text NoStation{24619, "Off the line"};
inline constexpr Text StationToGo{24720, "On station"};
inline constexpr Text OffsetToGo{24647, "On offset"};
inline constexpr Text DesignElevation{24617, "Design elev."};
inline constexpr Text NoDesignElevation{24620, "No elevation"};
inline constexpr Text CurrentElevation{27602, "Elevation"};
}  // namespace text

namespace text {
// The layout line's description.
inline constexpr Text SegmentFromTo{15654, "%s from %s to %s"};
inline constexpr Text SegmentAt{15655, "%s at %s"};
inline constexpr Text PickedLine{22769, "Line %d"};
}  // namespace text

namespace text {
// Rows of automatic layout on walls and through pipes.
inline constexpr Text HorizontalOffset{65000, "Horz.Offset"};
inline constexpr Text VerticalOffset{65001, "Vert.Offset"};
inline constexpr Text DistanceToLayout{65002, "DistToAutoLoc"};
}  // namespace text

namespace text {
// Results of a stored stake.
inline constexpr Text DontShowWhenInTolerance{15328, "Don't show this when the point is within tolerance"};
inline constexpr Text ResultsRule{15330, "--------------------------------\r\n"};
inline constexpr Text OutsideTolerance{15331, "OUTSIDE THE STAKE TOLERANCE\r\n"};
inline constexpr Text DistanceAndTolerance{15332, "Off by %s (tolerance %s)\r\n"};
inline constexpr Text SurfaceDescription{15070, "Surface "};
inline constexpr Text ElevationDescription{15071, "Elevation "};
inline constexpr Text HeightToFloor{15776, "Height difference: %s\r\n"};
inline constexpr Text StoreButton{23479, "Store"};
inline constexpr Text OffsetTitlePrefix{24674, "Offset "};
inline constexpr Text OffsetPointName{24675, "Offset point"};
inline constexpr Text DesignValue{24680, "  Design: %s"};
inline constexpr Text StakedValue{24682, "  Staked: %s"};
inline constexpr Text StationHeading{24684, "Station\r\n"};
inline constexpr Text SlopeHeading{24679, " slope\r\n"};
inline constexpr Text HingeHeading{24689, "To the hinge\r\n"};
inline constexpr Text HorizontalValue{24690, "  Horizontal: %s"};
inline constexpr Text CentreLineHeading{24692, "To the centre line\r\n"};
inline constexpr Text OffsetHeading{24701, "Offset\r\n"};
inline constexpr Text OnLine{24706, "On the line"};
inline constexpr Text SideIs{24709, "Side: "};
inline constexpr Text StakedAboveDesign{24711, "Cut: "};
inline constexpr Text StakedBelowDesign{24712, "Fill: "};
inline constexpr Text PointStakeTitle{24791, "Point stake"};
inline constexpr Text LineStakeTitle{24792, "Line stake"};
inline constexpr Text SlopeStakeTitle{24793, "Slope stake"};
inline constexpr Text StationOffsetStakeTitle{24794, "Station and offset stake"};
inline constexpr Text DesignPointLine{24781, "Point %s %s\r\n"};
inline constexpr Text ToDesignLine{24782, "Design minus staked: %s\r\n"};
inline constexpr Text ElevationsHeading{24783, "Elevations\r\n"};
inline constexpr Text DesignElevationLine{24784, "  Design: %s\r\n"};
inline constexpr Text StakedElevationLine{24785, "  Staked: %s\r\n"};
inline constexpr Text NorthDifferenceLine{24786, "North difference: %s\r\n"};
inline constexpr Text EastDifferenceLine{24787, "East difference: %s\r\n"};
inline constexpr Text StationLine{24789, "Station: %s\r\n"};
inline constexpr Text OffsetLine{24790, "Offset: %s\r\n"};
inline constexpr Text OffsetStakeTitle{26558, "Offset stake"};
inline constexpr Text AskOffsetStake{32128, "Stake the offset point beyond the catch point now?"};
}  // namespace text

namespace text {
// Title line of the guidance bar.
inline constexpr Text SideOnLine{24591, "on line"};
inline constexpr Text SideRight{24592, "right"};
inline constexpr Text SideLeft{24593, "left"};
inline constexpr Text SlopeStakePrefix{24594, "Slope "};
inline constexpr Text PointTitle{24595, "Stake %s (%s)"};
inline constexpr Text NoNameOrDescription{24596, "-"};
inline constexpr Text PipeTitle{15671, "Pipe: "};
inline constexpr Text WallTitle{15690, "Wall point %s"};

// Information text.
inline constexpr Text InfoTitle{24606, "Information"};
inline constexpr Text InfoTarget{24636, "Target: "};
inline constexpr Text InfoNoStation{24638, "The position has no station on the line"};
inline constexpr Text InfoPosition{24642, "Now at %s %s %.3f"};
inline constexpr Text InfoStation{24643, "Station: "};
inline constexpr Text InfoOnStation{24644, "on station"};
inline constexpr Text InfoGoAhead{24645, "go ahead "};
inline constexpr Text InfoGoBack{24646, "go back "};
inline constexpr Text InfoGoOut{24648, "go out "};
inline constexpr Text InfoGoIn{24649, "go in "};
inline constexpr Text InfoDesignPoint{24650, "Design point\r\r\n"};
inline constexpr Text InfoName{24651, "Name: "};
inline constexpr Text InfoDescription{24653, "Description: "};
inline constexpr Text InfoNoZenith{24661, "Zenith: no design elevation"};
inline constexpr Text InfoTurnHeading{24662, "Turn the instrument to\r\r\n"};
inline constexpr Text InfoHorizontalAngle{24663, "Horizontal angle: %s"};
inline constexpr Text InfoZenith{24665, "Zenith: %s"};
inline constexpr Text InfoSlopeDistance{24667, "Slope distance: %s"};
inline constexpr Text InfoHorizontalDistance{24669, "Horizontal distance: %s"};
}  // namespace text

namespace text {
// Choosing the point to stake.
inline constexpr Text StakePointTitle{32140, "Stake point"};
inline constexpr Text OccupiedPointRefused{32141,
                                           "The instrument stands on this point. Choose another point to stake."};
inline constexpr Text NotAProjectPointTitle{32131, "Not a project point"};
inline constexpr Text DrawingPointRefused{32132,
                                          "This is a point of the drawing. Store it as a project point to stake it."};
inline constexpr Text OtherCollectionRefused{32133,
                                             "This point belongs to another point collection. Copy it into the "
                                             "project's points to stake it."};
inline constexpr Text AlreadyStaked{32143, "Point %s has been staked already. Stake it again?"};
}  // namespace text

namespace text {
// Starting a stakeout.
inline constexpr Text StakeListTitle{24759, "Stake list"};
inline constexpr Text NoInstrumentTitle{24886, "No instrument"};
inline constexpr Text NoInstrument{24888, "Connect a total station or a GNSS receiver to stake out."};
inline constexpr Text NextPointTitle{15589, "Next point"};
inline constexpr Text StakeListDone{15334, "Every point of the stake list is staked."};
inline constexpr Text StakeListEmpty{65029, "The stake list has no points yet. Add the points to stake to it."};
inline constexpr Text NoPointToStake{15507, "No point is left to stake. Choose one from the point list."};
inline constexpr Text TurnOffStakeList{65025, "Turn off 'Use the stake list'"};
// Staking a road.
inline constexpr Text StakingAlignment{20366, "Stake an alignment"};
inline constexpr Text AlignmentWithoutLength{32138,
                                             "This alignment has no length: there is nothing to stake along it."};
}  // namespace text

namespace text {
// The automatic layout.
inline constexpr Text PipeResultDescription{15656, "Pipe through wall"};
inline constexpr Text WallResultDescription{15691, "Point on wall"};
inline constexpr Text AutoLayoutTitle{15657, "Lay out"};
inline constexpr Text AutoLayoutSearching{15658, "Searching for the point. Keep clear of the laser."};
inline constexpr Text AutoLayoutMeasureTitle{15659, "Measure"};
inline constexpr Text AutoLayoutMeasuring{15660, "Measuring the point once."};
inline constexpr Text AutoLayoutTry{15666, "Shot %d"};
inline constexpr Text AutoLayoutTurning{15667, "Turning the instrument..."};
inline constexpr Text AutoLayoutTryAgain{15668, "Try again"};
inline constexpr Text AutoLayoutPipeNoNextPoint{
    15669, "No better aim point was found along the pipe. Try again from the first aim point?"};
inline constexpr Text AutoLayoutWallNoNextPoint{
    15692, "No better aim point was found on the wall. Try again from the first aim point?"};
inline constexpr Text AutoLayoutStop{23993, "Stop"};
}  // namespace text
