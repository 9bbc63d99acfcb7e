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
inline constexpr Text LineBarClose{22749, "Close"};
inline constexpr Text LineBarStorePoints{22750, "Store"};
inline constexpr Text LineBarOffset{22760, "Offset"};
inline constexpr Text LineBarStake{22762, "Stake"};
inline constexpr Text LineBarPartition{22751, "Partition"};
inline constexpr Text LineBarContinue{22752, "Continue"};
inline constexpr Text LineBarReverse{22753, "Reverse"};
inline constexpr Text LineBarCloseFigure{22754, "Close figure"};
inline constexpr Text LineBarFinish{22755, "Finish"};
inline constexpr Text LineBarDeleteSegment{22756, "Delete segment"};
inline constexpr Text LineBarDeleteFigure{22757, "Delete figure"};
inline constexpr Text LineBarOtherFigure{22759, "Other figure"};
inline constexpr Text LineBarCurves{22761, "Curves / lines"};
inline constexpr Text LineBarDrawOn{22764, "Draw on"};
inline constexpr Text LineBarDeleteSegmentTitle{22775, "Delete segment"};
inline constexpr Text LineBarDeleteSegmentQuestion{22776, "Delete the picked segment from the figure?"};
inline constexpr Text LineBarCurvesTitle{22778, "Curves and lines"};
inline constexpr Text LineBarCurvesQuestion{22779,
                                            "Turn the figure's curves into straight lines, or its straight lines "
                                            "into curves when it has no curve?"};
inline constexpr Text LineBarCloseTitle{22780, "Close figure"};
inline constexpr Text LineBarCloseQuestion{22781,
                                           "Join the figure's last point to its first? Yes closes and finishes the "
                                           "figure; No closes it and leaves it open for more points."};
inline constexpr Text LineBarFinishTitle{27552, "Finish figure"};
inline constexpr Text LineBarFinishQuestion{27553, "Finish the figure? New points then start a new figure."};
inline constexpr Text SegmentReportTitle{15037, "Segment report"};
inline constexpr Text AutomapDeleteQuestion{15023, "Delete the code %s from the library?"};
inline constexpr Text AutomapAttributesTitle{20940, "Code "};
inline constexpr Text AutomapSymbol{20942, "Symbol"};
inline constexpr Text AutomapSymbolColour{20943, "Symbol colour"};
inline constexpr Text AutomapLineColour{20944, "Line colour"};
inline constexpr Text AutomapNewCodePrompt{21030, "New code:"};
inline constexpr Text AutomapCodeRefused{21031, "A code can't be empty or hold a comma or a double quote."};
inline constexpr Text AutomapCodeExists{21032, "The library holds that code already."};
inline constexpr Text AutomapListTitle{21036, "Codes: "};
inline constexpr Text AutomapAddMissingTitle{21037, "Code library"};
inline constexpr Text AutomapAddMissing{21038, " is not in the library. Add it?"};
inline constexpr Text AutomapDescColumn{21040, "Description"};
inline constexpr Text AutomapLayerColumn{21042, "Layer"};
inline constexpr Text AutomapCodeColumn{21044, "Code"};
inline constexpr Text AutomapNone{67520, "None"};
inline constexpr Text AutomapUsedOnly{67521, "Used codes only"};
inline constexpr Text AutomapAdd{67522, "Add"};
inline constexpr Text AutomapEdit{67523, "Edit"};
inline constexpr Text AutomapDelete{67524, "Delete"};
inline constexpr Text AutomapSize{67525, "Size"};
inline constexpr Text AutomapDescription{67526, "Description"};
inline constexpr Text AutomapLayer{67527, "Layer"};
inline constexpr Text AutomapConnect{67528, "Connect"};
inline constexpr Text AutomapKeepOutOfSurfaces{67529, "Keep out of surfaces"};
inline constexpr Text AutomapTextRefused{67530, "A description or layer can't hold a comma or a control character."};

// The attribute entry grid.
inline constexpr Text AttributeYes{21925, "Yes"};
inline constexpr Text AttributeNo{21926, "No"};
inline constexpr Text AttributeRequired{21927, "This attribute must be entered before the point is stored."};
inline constexpr Text AttributeBelowMinimum{21928, "The value is too small: enter at least %.*f."};
inline constexpr Text AttributeAboveMaximum{21929, "The value is too large: enter at most %.*f."};
inline constexpr Text AttributeTooLong{21931, "The text is too long: enter at most %d characters."};
inline constexpr Text AttributeNotANumber{70010, "\"%s\" is not a number. Enter a number, or leave the cell empty."};

// The template bars.
inline constexpr Text TemplateSaveStatus{21045, "Tap or frame the points and lines to keep in the template."};
inline constexpr Text TemplateSaveTitle{21046, "Save template"};
inline constexpr Text TemplateByWindow{21047, "Frame points and lines"};
inline constexpr Text TemplateByWindowPoints{21048, "Frame points"};
inline constexpr Text TemplateByTap{21049, "Tap points and lines"};
inline constexpr Text TemplateByTapPoints{21050, "Tap points"};
inline constexpr Text TemplateOpenTitle{21051, "Open template"};
inline constexpr Text TemplateChooseInsertion{21052, "Tap or type the point to place the template on."};
inline constexpr Text TemplateChooseBase{21053, "Tap the template point that goes on the insertion point."};
inline constexpr Text TemplateNext{21054, "Next"};
inline constexpr Text TemplatePlace{21055, "Place"};
inline constexpr Text TemplateNotWritten{70030,
                                         "The template %s could not be written: %s. It is not saved; choose "
                                         "another folder or free some space and save it again."};
inline constexpr Text TemplateLineUnread{70480,
                                         "Line %d of the template %s could not be read: a coordinate of its point "
                                         "is not a number. The template is not opened."};
inline constexpr Text TemplateAddLabel{70031, "Add"};
inline constexpr Text TemplatePointLabel{70032, "Point"};
inline constexpr Text TemplateRotationLabel{70033, "Rotation"};
inline constexpr Text TemplateClear{70034, "Clear"};
inline constexpr Text TemplateSave{70035, "Save"};
// The drawing toolbar.
inline constexpr Text DrawModeLine{32001, "Line"};
inline constexpr Text DrawModeArc{32002, "Arc"};
inline constexpr Text DrawModePointsOnLine{32003, "Points on a line"};
inline constexpr Text DrawModePointsOnArc{32004, "Points on an arc"};
inline constexpr Text DrawModeConnect{32005, "Join stored points"};
inline constexpr Text DrawArcDelta{32006, "Delta"};
inline constexpr Text DrawArcChord{32007, "Chord"};
inline constexpr Text DrawArcLength{32008, "Length"};
inline constexpr Text DrawJoinStraight{32009, "Straight"};
inline constexpr Text DrawJoinClockwise{32010, "Arc by centre, clockwise"};
inline constexpr Text DrawJoinCounterClockwise{32011, "Arc by centre, counter-clockwise"};
inline constexpr Text DrawJoinThrough{32012, "Arc through a point"};
inline constexpr Text DrawJoinCurve{32013, "Curve"};
inline constexpr Text DrawHintStart{32014, "Tap the start point on the map, or type its name."};
inline constexpr Text DrawThirdUnused{32015, "Third point"};
inline constexpr Text DrawCentreLabel{32016, "Centre point"};
inline constexpr Text DrawOnArcLabel{32017, "Point on arc"};
inline constexpr Text DrawHintSecond{32018, "Tap the point to join to, or type its name."};
inline constexpr Text DrawHintCentre{32019, "Tap the arc's centre point, or type its name."};
inline constexpr Text DrawHintOnArc{32020, "Tap a point on the arc, or type its name."};
inline constexpr Text DrawCentreShort{32024, "Centre"};
inline constexpr Text DrawJoinShort{32025, "Join"};
inline constexpr Text DrawHintRadius{15276, "Type the arc's radius."};
inline constexpr Text DrawHintCurveNext{15277, "Tap the next point of the curve, or type its name."};
inline constexpr Text DrawHintDistance{15279, "Type the length of the segment, or measure it with the laser meter."};
inline constexpr Text DrawHintDirection{15280, "Type the direction of the segment."};
inline constexpr Text DrawHintMode{15281, "Choose what to draw."};
inline constexpr Text DrawHintTurn{15282, "Choose or type the angle by which the turn buttons turn."};
inline constexpr Text DrawHintArcKind{15283, "Choose what the arc's value gives: its delta, chord or length."};
inline constexpr Text DrawHintJoin{15284, "Choose how the points are joined."};
inline constexpr Text DrawHintStartDirection{15285, "Type the direction in which the arc starts."};
inline constexpr Text DrawHintDelta{15286, "Type the arc's delta angle."};
inline constexpr Text DrawHintArcLength{15287, "Type the length of the arc."};
inline constexpr Text DrawHintChord{15288, "Type the arc's chord length."};
inline constexpr Text DrawNegativeDistance{15496, "The distance can't be negative: type a length of 0 or more."};
inline constexpr Text DrawNegativeDistanceTitle{15498, "Distance"};
inline constexpr Text DrawStartLabel{74410, "Start"};
inline constexpr Text DrawModeLabel{74411, "Draw"};
inline constexpr Text DrawDistanceLabel{74412, "Distance"};
inline constexpr Text DrawDirectionLabel{74413, "Direction"};
inline constexpr Text DrawStartDirectionLabel{74414, "Start dir."};
inline constexpr Text DrawRadiusLabel{74415, "Radius"};
inline constexpr Text DrawJoinLabel{74416, "Join by"};
inline constexpr Text DrawToPointLabel{74417, "To point"};
inline constexpr Text DrawStore{74418, "Store"};
inline constexpr Text DrawStoreWithDialog{74419, "Store..."};
inline constexpr Text DrawUndo{74420, "Undo"};
inline constexpr Text DrawTurnLeft{74421, "Turn left"};
inline constexpr Text DrawTurnRight{74422, "Turn right"};
inline constexpr Text DrawClockwise{74423, "Clockwise"};
inline constexpr Text DrawCounterClockwise{74424, "Counter-clockwise"};
inline constexpr Text DrawTurnAngle{74425, "Turn angle"};
inline constexpr Text DrawArcValue{74426, "Arc value"};
inline constexpr Text DrawClose{74427, "Close"};
// The partition and offset bars.
inline constexpr Text PartitionKindLabel{74430, "Divide by"};
inline constexpr Text PartitionCount{74431, "Equal parts"};
inline constexpr Text PartitionSpacing{74432, "Spacing"};
inline constexpr Text PartitionCountLabel{74433, "Parts"};
inline constexpr Text PartitionSpacingLabel{74434, "Every"};
inline constexpr Text PartitionStore{74435, "Store"};
inline constexpr Text LineToolClose{74436, "Close"};
inline constexpr Text PartitionStatus{74437, "%s to %s, %s long: %d points."};
inline constexpr Text OffsetStationLabel{74440, "Station"};
inline constexpr Text OffsetOffsetLabel{74441, "Offset"};
inline constexpr Text OffsetPointLabel{74442, "Point"};
inline constexpr Text OffsetStore{74443, "Store"};
inline constexpr Text OffsetReadout{74444, "Station %s, offset %s"};
inline constexpr Text OffsetStatus{74445, "Station and offset on %s."};
}  // namespace text
