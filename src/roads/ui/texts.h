#pragma once

/// Texts of the road editors: the profile editor, the template tool and the zone editor. Ids below 40000 are
/// the program's own; ids from 75500 are the block of these screens.

#include "platform/base/text.h"

namespace text {
// The profile editor.
inline constexpr Text ProfileAdd{23889, "Add"};
inline constexpr Text ProfileInsert{23890, "Insert"};
inline constexpr Text ProfileDelete{23891, "Delete"};
inline constexpr Text ProfileStationFields{23892, "Station"};
inline constexpr Text ProfileHighLow{23894, "High/Low"};
inline constexpr Text ProfileTitle{23895, "Profile: "};
inline constexpr Text ProfileColumnKind{23896, "Element"};
inline constexpr Text ProfileColumnStation{23897, "Station"};
inline constexpr Text ProfileColumnElevation{23898, "Elevation"};
inline constexpr Text ProfileColumnGrade{23899, "Grade %"};
inline constexpr Text ProfileColumnLength{23900, "Length (in)"};
inline constexpr Text ProfileColumnLengthOut{23901, "Length out"};
inline constexpr Text ProfilePvi{23902, "PVI"};
inline constexpr Text ProfileSymmetricCurve{23903, "Symmetric curve"};
inline constexpr Text ProfileUnsymmetricCurve{23904, "Unsymmetric curve"};
inline constexpr Text ProfileCircularCurve{23905, "Circular curve"};
inline constexpr Text ProfileColumnPoint{23906, "Point"};
inline constexpr Text ProfileHighPoint{23909, "High"};
inline constexpr Text ProfileLowPoint{23910, "Low"};
inline constexpr Text ProfileInvalid{23911,
                                     "The selected element needs a station and an elevation, a station beyond the "
                                     "one before it, and a curve that stays clear of its neighbours. Correct it "
                                     "and press OK again."};
inline constexpr Text ProfileDeleteTitle{23912, "Delete Element"};
inline constexpr Text ProfileDeleteQuestion{23913, "Delete the element at station %s, elevation %s?"};
inline constexpr Text ProfileAddTitle{75500, "New Element"};
inline constexpr Text ProfileStationLabel{75501, "Station:"};
inline constexpr Text ProfileElevationLabel{75502, "Elevation:"};

// The template tool.
inline constexpr Text TemplateToolTitle{25777, "Template"};
inline constexpr Text TemplateMenu{25778, "Zones"};
inline constexpr Text TemplatePlan{25780, "Plan"};
inline constexpr Text Template3D{25781, "3D"};
inline constexpr Text TemplateFilled{25782, "Filled"};
inline constexpr Text TemplatePreview{25783, "Preview"};
inline constexpr Text TemplateColumnType{25784, "Type"};
inline constexpr Text TemplateSelectZone{25785, "Select a zone in the list first."};
inline constexpr Text TemplateCopyTitle{25789, "Copy Zones"};
inline constexpr Text TemplateCopyLeftToRight{25790,
                                              "Replace the zones on the right by copies of the zones on the "
                                              "left?"};
inline constexpr Text TemplateCopyRightToLeft{25793,
                                              "Replace the zones on the left by copies of the zones on the "
                                              "right?"};
inline constexpr Text TemplateTitle{25795, "Template: "};
inline constexpr Text TemplateLeftZones{25796, "Left zone"};
inline constexpr Text TemplateRightZones{25797, "Right zone"};
inline constexpr Text TemplateColumnWidth{25798, "Width"};
inline constexpr Text TemplateColumnGrade{25799, "Grade"};
inline constexpr Text TemplateColumnOffset{25800, "Offset"};
inline constexpr Text TemplateSideLeft{25802, "left"};
inline constexpr Text TemplateSideRight{25803, "right"};
inline constexpr Text TemplateDeleteAllQuestion{25804, "Delete all %s zones?"};
inline constexpr Text TemplateNewZone{25805, "Zone %d"};
inline constexpr Text TemplateDeleteQuestion{25809, "Delete the %s zone %s?"};
inline constexpr Text TemplateAddZone{75510, "Add zone"};
inline constexpr Text TemplateEditZone{75511, "Edit zone"};
inline constexpr Text TemplateDeleteZone{75512, "Delete zone"};
inline constexpr Text TemplateDeleteAllZones{75513, "Delete all zones"};
inline constexpr Text TemplateCopyToRight{75514, "Copy left to right"};
inline constexpr Text TemplateCopyToLeft{75515, "Copy right to left"};
inline constexpr Text TemplateMoveOut{75516, "Move out"};
inline constexpr Text TemplateMoveIn{75517, "Move in"};
inline constexpr Text TemplateLeft{75518, "Left"};
inline constexpr Text TemplateRight{75519, "Right"};
inline constexpr Text TemplateAtStation{75520, "At station"};
inline constexpr Text TemplateStationLabel{75521, "Station:"};
inline constexpr Text TemplateMenuTitle{75522, "Zones"};

// The zone editor.
inline constexpr Text ZoneVertGrade{15110, "Grade"};
inline constexpr Text ZoneVertOffset{15111, "Offset"};
inline constexpr Text ZoneNumberFormat{15112, "%.3f"};
inline constexpr Text ZoneEditorTitle{26351, "Zone: "};
inline constexpr Text ZoneWidthCount{26352, "Widths (%d)"};
inline constexpr Text ZoneSlopeCount{26353, "Slopes (%d)"};
inline constexpr Text ZoneCutFillCount{26354, "Cut/Fill (%d)"};
inline constexpr Text ZoneDeleteTitle{26355, "Delete Change"};
inline constexpr Text ZoneDeleteSlope{26356, "Delete the selected slope change?"};
inline constexpr Text ZoneDeleteWidth{26357, "Delete the selected width change?"};
inline constexpr Text ZoneDeleteCutFill{26358, "Delete the selected cut/fill change?"};
inline constexpr Text ZoneDeleteAllTitle{26359, "Delete All Changes"};
inline constexpr Text ZoneDeleteAllSlopes{26360, "Delete every slope change of this zone?"};
inline constexpr Text ZoneDeleteAllWidths{26361, "Delete every width change of this zone?"};
inline constexpr Text ZoneDeleteAllCutFills{26362, "Delete every cut/fill change of this zone?"};
inline constexpr Text ZoneSlopes{26363, "Slopes"};
inline constexpr Text ZoneWidths{26364, "Widths"};
inline constexpr Text ZoneCutFills{26365, "Cut/Fill"};
inline constexpr Text ZoneAdd{26366, "Add"};
inline constexpr Text ZoneDeleteAll{26367, "Delete all"};
inline constexpr Text ZoneDelete{26368, "Delete"};
inline constexpr Text ZoneCutSlope{26381, "Cut slope"};
inline constexpr Text ZoneFillSlope{26382, "Fill slope"};
inline constexpr Text ZoneName{26383, "Name"};
inline constexpr Text ZonePriority{26384, "Priority"};
inline constexpr Text ZoneStartStation{26385, "Start station"};
inline constexpr Text ZoneStartWidth{26386, "Start width"};
inline constexpr Text ZoneStartGrade{26387, "Start grade"};
inline constexpr Text ZoneStartOffset{26388, "Start offset"};
inline constexpr Text ZoneEndStation{26389, "End station"};
inline constexpr Text ZoneEndWidth{26390, "End width"};
inline constexpr Text ZoneEndGrade{26391, "End grade"};
inline constexpr Text ZoneEndOffset{26392, "End offset"};
inline constexpr Text ZoneColumnType{26393, "Type"};
}  // namespace text
