#pragma once

/// Texts of the road screens: the road settings, the alignment list, the alignment editor and its line,
/// curve, spiral-curve-spiral, spiral and chain panels. Ids below 40000 are the program's own; ids from
/// 75000 are this work's block.

#include "platform/base/text.h"

namespace text {
// The road settings.
inline constexpr Text RoadSettingsTitle{20199, "Road Settings"};
inline constexpr Text RoadMenuProfile{20201, "Profile"};
inline constexpr Text RoadMenuTemplate{20202, "Template"};
inline constexpr Text RoadMenuSurface{20203, "Surface"};
inline constexpr Text RoadMenuOptions{20204, "Options"};
inline constexpr Text RoadMenuEdit{20205, "Edit"};
inline constexpr Text RoadPickStart{20206, "Pick the start point on the map"};
inline constexpr Text RoadPickStartCaption{20207, "Pick"};
inline constexpr Text RoadTitlePrefix{20208, "Road: "};
inline constexpr Text RoadProfileUnnamed{20209, "Profile"};
inline constexpr Text RoadNewProfileName{20210, "Profile %d"};
inline constexpr Text RoadNewProfileMessage{20211, "Name of the new profile:"};
inline constexpr Text RoadNewProfileTitle{20212, "New Profile"};
inline constexpr Text RoadTemplateUnnamed{20216, "Template"};
inline constexpr Text RoadNewTemplateName{20217, "Template %d"};
inline constexpr Text RoadNewTemplateMessage{20218, "Name of the new template:"};
inline constexpr Text RoadNewTemplateTitle{20219, "New Template"};
inline constexpr Text RoadTemplateTakenTitle{20223, "New Template"};
inline constexpr Text RoadTemplateTaken{20224, "There is already a template named"};
inline constexpr Text RoadStartPickPrompt{20227, "Tap the point where the road starts"};
inline constexpr Text RoadStake{26578, "Stake"};
inline constexpr Text RoadStartStation{75000, "Start station"};
inline constexpr Text RoadStartName{75001, "Start point"};
inline constexpr Text RoadLength{75002, "Length"};
inline constexpr Text RoadProfileList{75003, "Profile"};
inline constexpr Text RoadTemplateList{75004, "Template"};
inline constexpr Text RoadXsectList{75005, "Cross sections"};
inline constexpr Text RoadSurfaceList{75006, "Surface"};
inline constexpr Text RoadUseXsect{75007, "Use the cross sections"};
inline constexpr Text RoadUseTemplate{75008, "Use the template"};
inline constexpr Text RoadUseSurface{75009, "Use the surface"};
inline constexpr Text RoadEditAlignment{75010, "Edit the alignment"};
inline constexpr Text RoadEditProfile{75011, "Edit the profile"};
inline constexpr Text RoadEditTemplate{75012, "Edit the template"};
inline constexpr Text RoadNewProfile{75013, "New profile"};
inline constexpr Text RoadNewTemplate{75014, "New template"};
inline constexpr Text RoadSurfaceManager{75015, "Surface manager"};
inline constexpr Text RoadOptions{75016, "Road options"};
inline constexpr Text RoadProfileTaken{
    75017, "The profile %s already holds a vertical alignment of that name. Choose another name."};

// The alignment list.
inline constexpr Text AlignmentNewName{20121, "Alignment %d"};
inline constexpr Text AlignmentNewTitle{20122, "New alignment in %s"};
inline constexpr Text AlignmentNewMessage{20123, "Name of the new alignment:"};
inline constexpr Text AlignmentTakenTitle{20127, "New Alignment"};
inline constexpr Text AlignmentTaken{20128, "This group already holds an alignment named "};
inline constexpr Text AlignmentListTitle{20129, "Alignments"};
inline constexpr Text AlignmentListNew{20131, "New"};
inline constexpr Text AlignmentListOpen{20133, "Open"};
inline constexpr Text AlignmentListDelete{20135, "Delete"};
inline constexpr Text AlignmentListMap{20139, "Map"};
inline constexpr Text AlignmentDeleteTitle{20144, "Delete Alignment"};
inline constexpr Text AlignmentDeleteQuestion{20145, "Delete the alignment %s and all its elements?"};

// The alignment editor.
inline constexpr Text AlignEditorTitle{20063, "Alignment"};
inline constexpr Text AlignEditorEdit{20064, "Edit"};
inline constexpr Text AlignEditorEditTip{20065, "Edit the chosen element"};
inline constexpr Text AlignEditorAdd{20066, "Add"};
inline constexpr Text AlignEditorAddTip{20067, "Add an element after the chosen one"};
inline constexpr Text AlignEditorMap{20068, "Map"};
inline constexpr Text AlignEditorView{20070, "View"};
inline constexpr Text AlignEditorDelete{20071, "Delete"};
inline constexpr Text AlignEditorDeleteTip{20072, "Delete the chosen element"};
inline constexpr Text AlignEditorTitlePrefix{20074, "Alignment: "};
inline constexpr Text AlignEditorMarksOn{20075, "Stations"};
inline constexpr Text AlignEditorMarksOff{20076, "No stations"};
inline constexpr Text AlignEditorPreviewOn{20077, "Preview"};
inline constexpr Text AlignEditorPreviewOff{20078, "List"};
inline constexpr Text AlignEditorKind{20079, "Element"};
inline constexpr Text AlignEditorLength{20080, "Length"};
inline constexpr Text AlignEditorStation{20081, "End station"};
inline constexpr Text ElementLine{20082, "Line"};
inline constexpr Text ElementCurve{20083, "Curve"};
inline constexpr Text ElementSpiral{20084, "Spiral"};
inline constexpr Text ElementChain{20085, "Chain"};
inline constexpr Text ElementIrregularLine{20086, "Irregular line"};
inline constexpr Text AlignEditorDeleteTitle{20088, "Delete Element"};
inline constexpr Text AlignEditorDeleteQuestion{20089, "Delete element %d?"};
inline constexpr Text AddLine{75020, "Line"};
inline constexpr Text AddCurve{75021, "Curve"};
inline constexpr Text AddSpiral{75022, "Spiral"};
inline constexpr Text AddSpiralCurveSpiral{75023, "Spiral-curve-spiral"};
inline constexpr Text AddChain{75024, "Chain of points"};

// The line panel.
inline constexpr Text LineEditorTitle{22852, "Line"};
inline constexpr Text LineStartStation{22853, "Start station"};
inline constexpr Text LineStartName{22854, "Start point"};
inline constexpr Text LineStartNorthing{22855, "Start north"};
inline constexpr Text LineStartEasting{22856, "Start east"};
inline constexpr Text LineDirection{22857, "Direction"};
inline constexpr Text LineLength{22858, "Length"};
inline constexpr Text LineEndNorthing{22859, "End north"};
inline constexpr Text LineEndEasting{22860, "End east"};
inline constexpr Text LineEndStation{22861, "End station"};
inline constexpr Text LineEndName{22862, "End point"};
inline constexpr Text LinePickPrompt{22865, "Tap the point where the line ends"};

// The curve panel and calculator.
inline constexpr Text CurveCalculatorTitle{20850, "Curve Calculator"};
inline constexpr Text CurveCalculatorMode{20866, "Curve Calculator"};
inline constexpr Text CurveStoreEnd{20867, "Store end"};
inline constexpr Text CurveStoreCentre{20869, "Store centre"};
inline constexpr Text CurveEditorTitle{20870, "Curve"};
inline constexpr Text CurveRotation{20873, "Rotation"};
inline constexpr Text CurveLength{20874, "Length"};
inline constexpr Text CurveRadius{20875, "Radius"};
inline constexpr Text CurveChord{20876, "Chord"};
inline constexpr Text CurveChordDir{20877, "Chord direction"};
inline constexpr Text CurveDelta{20878, "Delta"};
inline constexpr Text CurveDegreeArc{20879, "Degree of curve (arc)"};
inline constexpr Text CurveDegreeChord{20880, "Degree of curve (chord)"};
inline constexpr Text CurveDegreeArcShort{20881, "D (arc)"};
inline constexpr Text CurveDegreeChordShort{20882, "D (chord)"};
inline constexpr Text CurveTangent{20883, "Tangent"};
inline constexpr Text CurveCentreName{20884, "Centre point"};
inline constexpr Text CurveCentreNorthing{20885, "Centre north"};
inline constexpr Text CurveCentreEasting{20886, "Centre east"};
inline constexpr Text CurveStartName{20887, "Start point"};
inline constexpr Text CurveStartStation{20888, "Start station"};
inline constexpr Text CurveStartNorthing{20889, "Start north"};
inline constexpr Text CurveStartEasting{20890, "Start east"};
inline constexpr Text CurveStartDir{20891, "Start direction"};
inline constexpr Text CurveEndName{20892, "End point"};
inline constexpr Text CurveEndStation{20893, "End station"};
inline constexpr Text CurveEndNorthing{20894, "End north"};
inline constexpr Text CurveEndEasting{20895, "End east"};
inline constexpr Text CurveEndDir{20896, "End direction"};
inline constexpr Text CurvePIStation{20897, "PI station"};
inline constexpr Text CurvePINorthing{20898, "PI north"};
inline constexpr Text CurvePIEasting{20899, "PI east"};
inline constexpr Text CurveNotSolved{20900, "These values give no curve. Check the values of the method."};
inline constexpr Text CurveClockwise{20901, "Right"};
inline constexpr Text CurveCounterClockwise{20902, "Left"};
inline constexpr Text CurvePickCentre{20903, "Tap the centre point"};
inline constexpr Text CurvePickStart{20904, "Tap the start point"};
inline constexpr Text CurvePickEnd{20905, "Tap the end point"};
inline constexpr Text CurveClockwiseLower{20906, "right"};
inline constexpr Text CurvePointMissing{20907, "The project has no point "};
inline constexpr Text CurvePointMissingEnd{20908, ". Type another name or pick the point."};
inline constexpr Text CurveMethod{75030, "Method"};

// The spiral-curve-spiral panel.
inline constexpr Text ScsTitle{24233, "Spiral-Curve-Spiral"};
inline constexpr Text ScsRotation{24234, "Rotation"};
inline constexpr Text ScsSpiralInLength{24235, "Entry spiral length"};
inline constexpr Text ScsSpiralOutLength{24236, "Exit spiral length"};
inline constexpr Text ScsRadius{24237, "Radius"};
inline constexpr Text ScsCurveLength{24238, "Curve length"};
inline constexpr Text ScsTsStation{24239, "TS station"};
inline constexpr Text ScsTsNorthing{24240, "TS north"};
inline constexpr Text ScsTsEasting{24241, "TS east"};
inline constexpr Text ScsTsDirection{24242, "TS direction"};
inline constexpr Text ScsScStation{24243, "SC station"};
inline constexpr Text ScsScNorthing{24244, "SC north"};
inline constexpr Text ScsScEasting{24245, "SC east"};
inline constexpr Text ScsCsStation{24246, "CS station"};
inline constexpr Text ScsCsNorthing{24247, "CS north"};
inline constexpr Text ScsCsEasting{24248, "CS east"};
inline constexpr Text ScsStStation{24249, "ST station"};
inline constexpr Text ScsStNorthing{24250, "ST north"};
inline constexpr Text ScsStEasting{24251, "ST east"};
inline constexpr Text ScsStDirection{24252, "ST direction"};
inline constexpr Text ScsNotSolved{24253,
                                   "These values give no spiral-curve-spiral group. Check the lengths and the radius."};
inline constexpr Text ScsClockwise{24254, "Right"};
inline constexpr Text ScsCounterClockwise{24255, "Left"};
inline constexpr Text ScsClockwiseLower{24256, "right"};

// The spiral panel.
inline constexpr Text SpiralTitle{24466, "Spiral"};
inline constexpr Text SpiralRotation{24467, "Rotation"};
inline constexpr Text SpiralRadiusStart{24468, "Start radius"};
inline constexpr Text SpiralRadiusEnd{24469, "End radius"};
inline constexpr Text SpiralLength{24470, "Length"};
inline constexpr Text SpiralTheta{24471, "Total angle"};
inline constexpr Text SpiralStartStation{24472, "Start station"};
inline constexpr Text SpiralStartNorthing{24473, "Start north"};
inline constexpr Text SpiralStartEasting{24474, "Start east"};
inline constexpr Text SpiralStartDir{24475, "Start direction"};
inline constexpr Text SpiralEndStation{24476, "End station"};
inline constexpr Text SpiralEndNorthing{24477, "End north"};
inline constexpr Text SpiralEndEasting{24478, "End east"};
inline constexpr Text SpiralEndDir{24479, "End direction"};
inline constexpr Text SpiralPINorthing{24480, "PI north"};
inline constexpr Text SpiralPIEasting{24481, "PI east"};
inline constexpr Text SpiralNotSolved{24482, "These values give no spiral. Check the radii and the length."};
inline constexpr Text SpiralClockwise{24483, "Right"};
inline constexpr Text SpiralCounterClockwise{24484, "Left"};
inline constexpr Text SpiralInfinite{24485, "Infinite"};
inline constexpr Text SpiralClockwiseLower{24487, "right"};
inline constexpr Text SpiralInfiniteStart{24488, "inf"};
inline constexpr Text SpiralInfiniteEnd{24489, "inf"};

// The chain panel.
inline constexpr Text ChainTitle{20784, "Chain of Points"};
inline constexpr Text ChainPickLine{20785, "Line"};
inline constexpr Text ChainPickPoint{20786, "Point"};
inline constexpr Text ChainRemoveAll{20787, "Remove all"};
inline constexpr Text ChainRemoveCreate{20788, "Remove"};
inline constexpr Text ChainPoint{20790, "Point"};
inline constexpr Text ChainNorthing{20791, "North"};
inline constexpr Text ChainEasting{20792, "East"};
inline constexpr Text ChainProfileTitle{20793, "Chain of Points"};
inline constexpr Text ChainProfileQuestion{20794, "Build a vertical profile from the elevations of the points?"};
inline constexpr Text ChainPickPrompt{20795, "Tap the next point of the chain"};
inline constexpr Text ChainRemoveAllTitle{20797, "Remove All"};
inline constexpr Text ChainRemoveAllQuestion{20798, "Remove every point from the chain?"};
inline constexpr Text ChainRemoveTitle{20799, "Remove Point"};
inline constexpr Text ChainRemoveQuestion{20800, "Remove the point %s from the chain?"};
inline constexpr Text ChainProfileName{20802, "Chain profile %d"};
inline constexpr Text ChainProfileNameMessage{20803, "Name of the new profile:"};
inline constexpr Text ChainProfileNameTitle{20804, "New Profile"};
inline constexpr Text ChainProfileTaken{75040, "The alignment already has a profile named %s. Choose another name."};
inline constexpr Text ChainCentresLeftOut{
    75041, "The line's arc centres are not points of the road and were left out of the chain."};
}  // namespace text
