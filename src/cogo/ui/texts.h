#pragma once

/// Texts of the calculation screens. Ids below 40000 are the program's own; ids from 69100 are the block of
/// this folder.

#include "platform/base/text.h"

namespace text {
inline constexpr Text CogoRestartQuestion{23418,
                                          "The page still holds points and values of an earlier rotation. Start again "
                                          "with the points chosen now?"};
inline constexpr Text CogoInverseTitle{22472, "Inverse"};
// Field labels.
inline constexpr Text CogoFrom{69100, "From"};
inline constexpr Text CogoTo{69101, "To"};
inline constexpr Text CogoStart{69102, "Start"};
inline constexpr Text CogoEnd{69103, "End"};
inline constexpr Text CogoPoint{69104, "Point"};
inline constexpr Text CogoStartStation{69105, "Start station"};
inline constexpr Text CogoStation{69106, "Station"};
inline constexpr Text CogoOffset{69107, "Offset"};
inline constexpr Text CogoPointA{69110, "Point 1"};
inline constexpr Text CogoPointB{69111, "Point 2"};
inline constexpr Text CogoDirectionA{69112, "Direction 1"};
inline constexpr Text CogoDirectionB{69113, "Direction 2"};
inline constexpr Text CogoDistanceA{69114, "Distance 1"};
inline constexpr Text CogoDistanceB{69115, "Distance 2"};
inline constexpr Text CogoMethod{69116, "Method"};
inline constexpr Text CogoMethodTraverse{69117, "Direction and distance"};
inline constexpr Text CogoMethodDirections{69118, "Two directions"};
inline constexpr Text CogoMethodDistances{69119, "Two distances"};
inline constexpr Text CogoMethodDirectionDistance{69120, "Direction and distance from two points"};
// Buttons.
inline constexpr Text CogoStore{69130, "Store"};
inline constexpr Text CogoRecord{69131, "Record"};
inline constexpr Text CogoClose{69132, "Close"};
inline constexpr Text CogoOtherAnswer{69133, "Other answer"};
inline constexpr Text CogoToCrew{69134, "To crew"};
inline constexpr Text CogoBaseline{69136, "Stake out offsets"};
inline constexpr Text CogoUndoPick{69138, "Undo"};
// Read-outs.
inline constexpr Text CogoResultInverse{69140, "Direction %s   Distance %s"};
inline constexpr Text CogoResultHeight{69141, "   Height %s   Slope %s"};
inline constexpr Text CogoResultStationOffset{69142, "Station %s   Offset %s %s"};
inline constexpr Text CogoRight{69143, "right"};
inline constexpr Text CogoLeft{69144, "left"};
inline constexpr Text CogoResultAnswer{69145, "Answer %d of %d: %s"};
inline constexpr Text CogoResultArea{69146, "Area %s   Perimeter %s"};
inline constexpr Text CogoNoCrew{69147, "Waiting for a position of the instrument or the receiver."};
inline constexpr Text CogoPointMissing{69148, "Point %s isn't in the project."};
inline constexpr Text CogoFillFields{69149, "Fill in the fields first."};
inline constexpr Text CogoPickPrompt{69150, "Tap the points in turn, or a figure."};
inline constexpr Text CogoPickedCount{69151, "%d points"};
inline constexpr Text CogoLineLength{69152, "Line %s at %s"};
inline constexpr Text CogoFigureArea{69154, "Figure %s"};
// The area dialog.
inline constexpr Text CogoAreaTitle{69160, "Area"};
inline constexpr Text CogoAreaPoints{69161, "Points"};
inline constexpr Text CogoAreaKind{69162, "Vertex"};
inline constexpr Text CogoAreaCorner{69163, "Corner"};
inline constexpr Text CogoAreaArcThrough{69164, "On an arc"};
inline constexpr Text CogoAreaArcCentre{69165, "Arc centre"};
inline constexpr Text CogoAreaAdd{69166, "Add"};
inline constexpr Text CogoAreaRemove{69167, "Remove"};
inline constexpr Text CogoAreaPick{69168, "Pick on map"};
// The triangle dialog.
inline constexpr Text CogoTriangleTitle{69180, "Triangle"};
inline constexpr Text CogoSideA{69181, "Side a"};
inline constexpr Text CogoSideB{69182, "Side b"};
inline constexpr Text CogoSideC{69183, "Side c"};
inline constexpr Text CogoAngleA{69184, "Angle A"};
inline constexpr Text CogoAngleB{69185, "Angle B"};
inline constexpr Text CogoAngleC{69186, "Angle C"};
inline constexpr Text CogoTriangleArea{69187, "Area"};
inline constexpr Text CogoClear{69189, "Clear"};
inline constexpr Text CogoTriangleNote{69190, "Type any three, one of them a side; each angle lies opposite its side."};
inline constexpr Text CogoTriangleTwo{69191, "Two triangles fit: this is answer %d of 2."};
// The rotate, translate and scale page.
inline constexpr Text CogoRotateTitle{69200, "Rotate, Translate, Scale"};
inline constexpr Text CogoChosenPoints{69201, "Points chosen"};
inline constexpr Text CogoPivot{69202, "About point"};
inline constexpr Text CogoPivotNorth{69203, "About northing"};
inline constexpr Text CogoPivotEast{69204, "About easting"};
inline constexpr Text CogoRotation{69205, "Rotation"};
inline constexpr Text CogoScale{69206, "Scale"};
inline constexpr Text CogoShiftNorth{69207, "Shift north"};
inline constexpr Text CogoShiftEast{69208, "Shift east"};
inline constexpr Text CogoApply{69209, "Apply"};
inline constexpr Text CogoApplyQuestion{
    69210, "Move the %d chosen points? Their raw records are kept; each moved point is written as an adjusted point."};
inline constexpr Text CogoMovedCount{69211, "%d points moved."};
inline constexpr Text CogoMovedOne{71220, "1 point moved."};
inline constexpr Text CogoApplyQuestionOne{
    71221, "Move the chosen point? Its raw record is kept; the moved point is written as an adjusted point."};
inline constexpr Text CogoMissingPoints{69212, "These points are no longer in the project, so nothing was moved: %s"};
inline constexpr Text CogoNoPointsChosen{69213, "Choose the points in the coordinate database first."};
inline constexpr Text CogoRotateNote{
    69214, "Clockwise in degrees; the scale multiplies distances from the point the points turn about."};
// The calculator.
inline constexpr Text CogoCalculatorTitle{69220, "Calculator"};
inline constexpr Text CogoCalcUse{69221, "Use"};
inline constexpr Text CogoCalcExpression{69222, "Expression"};
inline constexpr Text TrilaterationTitle{68530, "Trilateration"};
inline constexpr Text TrilaterationStore{68531, "Store"};
inline constexpr Text TrilaterationCompute{68532, "Compute"};
inline constexpr Text TrilaterationPoint{68533, "Known point"};
inline constexpr Text TrilaterationDistance{68534, "Horizontal distance"};
inline constexpr Text TrilaterationResidual{68535, "Residual"};
inline constexpr Text TrilaterationMeasure{68536, "Measure"};
inline constexpr Text TrilaterationAdd{68537, "Add"};
inline constexpr Text TrilaterationRemove{68538, "Remove"};
inline constexpr Text TrilaterationPosition{68539, "N %s   E %s"};
inline constexpr Text TrilaterationNeeded{68540, "Give the distances to at least %d known points."};
inline constexpr Text TrilaterationNotStored{68541, "\"%s\" is not a stored point of this project."};
inline constexpr Text TrilaterationBadDistance{68542, "The distance must be greater than zero."};
inline constexpr Text TrilaterationSamePlace{68543, "Points %s and %s lie in one place. Nothing was stored."};
inline constexpr Text TrilaterationCannotMeet{68544,
                                              "The distances to %s and %s can't meet: measure them again. "
                                              "Nothing was stored."};
inline constexpr Text TrilaterationOnOneLine{68545,
                                             "The known points lie on one line: the position can't be told from "
                                             "its mirror image. Add a point off the line."};
inline constexpr Text TrilaterationNote{68546, "Trilateration"};
}  // namespace text
