#pragma once

/// Texts of the coordinate-geometry computations: why a computation gave no answer, and the lines of the
/// history file. Ids from 69000 are the block of this folder.

#include "platform/base/text.h"

namespace text {
inline constexpr Text CogoSamePoints{69000, "The two points are in one place: there is no line between them."};
inline constexpr Text CogoParallel{69001, "The two directions are parallel: they never meet."};
inline constexpr Text CogoBehind{69002, "The lines meet only behind a point, not ahead of it."};
inline constexpr Text CogoNoMeeting{69003, "The circles or the line and the circle don't meet."};
inline constexpr Text CogoBadDistance{69004, "A distance must be greater than zero."};
inline constexpr Text CogoNoPosition{69005, "A point has no northing and easting."};
inline constexpr Text CogoBadTriangle{69006, "No triangle has these sides and angles."};
inline constexpr Text CogoTriangleGiven{69007, "Give exactly three of the six values, at least one of them a side."};
inline constexpr Text CogoTooFewPoints{69008, "An area needs at least three points."};
inline constexpr Text CogoNoArea{69009, "The points enclose no area."};
inline constexpr Text CogoBadArc{69010, "An arc's points don't make an arc."};
inline constexpr Text CogoBadScale{69011, "The scale factor must be greater than zero."};
inline constexpr Text CogoCalcSyntax{69012, "The expression can't be read."};
inline constexpr Text CogoCalcDomain{
    69013, "The expression has no value (a division by zero or a root of a negative number)."};
inline constexpr Text CogoCalcEmpty{69014, "Type an expression first."};
// The history blocks.
inline constexpr Text CogoHistInverse{69020, "Inverse"};
inline constexpr Text CogoHistFrom{69021, "From"};
inline constexpr Text CogoHistTo{69022, "To"};
inline constexpr Text CogoHistAzimuth{69023, "Direction"};
inline constexpr Text CogoHistDistance{69024, "Distance"};
inline constexpr Text CogoHistElevation{69025, "Elevation difference"};
inline constexpr Text CogoHistSlope{69026, "Slope distance"};
inline constexpr Text CogoHistStationOffset{69027, "Station and offset"};
inline constexpr Text CogoHistLine{69028, "Line"};
inline constexpr Text CogoHistPoint{69029, "Point"};
inline constexpr Text CogoHistStation{69030, "Station"};
inline constexpr Text CogoHistOffset{69031, "Offset"};
inline constexpr Text CogoHistTraverse{69032, "Traverse"};
inline constexpr Text CogoHistIntersection{69033, "Intersection"};
inline constexpr Text CogoHistResult{69034, "Result"};
inline constexpr Text CogoHistArea{69035, "Area"};
inline constexpr Text CogoHistPerimeter{69036, "Perimeter"};
inline constexpr Text CogoHistPoints{69037, "Points"};
inline constexpr Text CogoHistTriangle{69038, "Triangle"};
inline constexpr Text CogoHistSolution{69039, "Solution %d"};
inline constexpr Text CogoHistTransform{69040, "Rotate, translate and scale"};
inline constexpr Text CogoHistPivot{69041, "About"};
inline constexpr Text CogoHistRotation{69042, "Rotation"};
inline constexpr Text CogoHistScale{69043, "Scale"};
inline constexpr Text CogoHistShift{69044, "Shift"};
inline constexpr Text CogoHistMoved{69045, "Points moved"};
inline constexpr Text CogoHistArcThrough{69046, "arc through"};
inline constexpr Text CogoHistArcCentre{69047, "arc about"};
inline constexpr Text CogoHistFigure{69048, "Figure"};
inline constexpr Text CogoHistBaseline{69049, "Baseline point"};
inline constexpr Text CogoHistScaleFactor{69050, "Project scale factor"};
}  // namespace text
