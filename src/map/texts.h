#pragma once

/// Texts of the map.

#include "platform/base/text.h"

namespace text {
inline constexpr Text NorthLabel{28265, "N"};
inline constexpr Text EastLabel{28266, "E"};
inline constexpr Text SouthLabel{28267, "S"};
inline constexpr Text WestLabel{28268, "W"};
inline constexpr Text MultiplePoints{65500, "Multiple Pts"};

// Map grid settings.
inline constexpr Text GridSettingsTitle{20035, "Map Grid Settings"};
inline constexpr Text PickGridOrigin{20036, "Pick origin"};
inline constexpr Text HorizontalGrid{20037, "Horizontal grid"};
inline constexpr Text VerticalGrid{20038, "Vertical grid"};
inline constexpr Text GridOriginEasting{65501, "Origin easting"};
inline constexpr Text GridOriginNorthing{65502, "Origin northing"};
inline constexpr Text GridOriginElevation{65503, "Origin elevation"};
inline constexpr Text GridExtentX{65504, "Width (east)"};
inline constexpr Text GridExtentY{65505, "Height (north)"};
inline constexpr Text GridSpacingX{65506, "Spacing east"};
inline constexpr Text GridSpacingY{65507, "Spacing north"};
inline constexpr Text GridVerticalHeight{65508, "Vertical grid height"};
inline constexpr Text GridXYFaces{65509, "Fill horizontal grid"};
inline constexpr Text GridVerticalFaces{65510, "Fill vertical grid"};
inline constexpr Text GridVerticalEdges{65511, "Vertical grid lines"};
inline constexpr Text GridDefault{65512, "Fit to drawing"};

// Point selection toolbar.
inline constexpr Text SelectAccept{23797, "Accept"};
inline constexpr Text SelectCancel{23799, "Cancel"};
inline constexpr Text SelectList{23802, "List"};
inline constexpr Text SelectNewPoint{23804, "New point"};
inline constexpr Text DxfPointNotice{23810, "This point is from a background drawing. Store it as a project point?"};
inline constexpr Text DesignPointNotice{23812, "This is a design point. Store it as a project point?"};
inline constexpr Text SelectAcceptAtOnce{65513, "Accept when chosen"};
inline constexpr Text SelectCode{65514, "Code:"};

// 3D control bar.
inline constexpr Text Orbit3D{20000, "Orbit"};
inline constexpr Text XYGridOff{20001, "XY grid"};
inline constexpr Text XYGridOn{20002, "XY grid on"};
inline constexpr Text VertGridOff{20003, "Vertical grid"};
inline constexpr Text VertGridOn{20004, "Vertical grid on"};
inline constexpr Text CentreOnPoint{20005, "Centre on point"};
inline constexpr Text GridSettings3D{20006, "Grid settings"};
inline constexpr Text LookAlongSetup{20007, "Look along set-up"};
inline constexpr Text LookAlongSetupShort{20008, "Look along"};
inline constexpr Text Unused3DButton{20009, "View"};
inline constexpr Text Unused3DButtonShort{20010, "View"};
inline constexpr Text Close3D{20011, "Close"};
inline constexpr Text PickGridOriginPrompt{20012, "Tap the point for the grid origin"};
inline constexpr Text PickCentrePrompt{20013, "Tap the point to look at"};

// Background drawings.
inline constexpr Text DxfNotRead{
    15238, "The drawing cannot be read. Check that it is a DXF file saved as text, whole and not cut."};
inline constexpr Text DxfNotOpened{15239, "The drawing file cannot be opened. Check that it exists and is not in use."};
inline constexpr Text DxfTooManyLayers{
    15290, "The drawing has more than 499 layers, which is more than the map can show. Save it with fewer layers."};
inline constexpr Text DxfNotANumber{65560,
                                    "The drawing cannot be read: line %lld holds no number where a coordinate, "
                                    "size or angle belongs. Nothing of it is drawn."};
inline constexpr Text DxfReading{28193, "Reading the drawing..."};
inline constexpr Text DxfWriting{28191, "Writing the DXF file..."};
inline constexpr Text DxfWritingPoints{28192, "Writing points..."};
inline constexpr Text DxfWritingFigures{28195, "Writing linework..."};
inline constexpr Text DxfWritingContours{28196, "Writing contours..."};
/// What a background picture's progress window says after the picture's file name.
inline constexpr Text ImageReading{15015, ": reading"};
inline constexpr Text ImageCopying{15017, ": preparing"};
}  // namespace text
