#pragma once

/// Texts of the map's bars.

#include "platform/base/text.h"

namespace text {
inline constexpr Text PointToolClose{23838, "Close"};
inline constexpr Text PointToolOffset{23841, "Offset"};
inline constexpr Text PointToolZoom{23842, "Zoom"};
inline constexpr Text PointToolPrevious{23843, "Previous"};
inline constexpr Text PointToolNext{23844, "Next"};
inline constexpr Text PointToolInverse{23845, "Inverse"};
inline constexpr Text PointToolStoreAs{23847, "Store"};
inline constexpr Text PointToolList{23848, "List"};
inline constexpr Text PointToolNew{23849, "New"};
inline constexpr Text PointToolEdit{23850, "Edit"};
inline constexpr Text PointToolStake{23851, "Stake"};
inline constexpr Text PointToolDraw{23852, "Draw"};
inline constexpr Text PointToolDxfStatus{23853, "Point from a background drawing"};
inline constexpr Text DeletePointQuestion{23859, "Delete point %s?"};
inline constexpr Text StoreDxfPoint{23865, "Store drawing point as a project point"};
inline constexpr Text StoreDesignPoint{23866, "Store design point as a project point"};
inline constexpr Text PointToolStatus{23867, "Point %s  %s"};
inline constexpr Text PointToolDesignStatus{23868, "Design point %s  %s"};
inline constexpr Text DeletePointWithCode{23869, "Delete point %s (%s)?"};
inline constexpr Text MapToolbarMeasure{23103, "Measure"};
inline constexpr Text MapToolbarTurn{23104, "Turn"};
inline constexpr Text MapToolbarStore{23105, "Store"};
inline constexpr Text MapToolbarClose{23106, "Close"};
inline constexpr Text MapToolbarCoordinates{23108, "%s %s  %s %s"};
inline constexpr Text MapToolbarRunning{23109, "Distance %s  Direction %s"};
inline constexpr Text MapViewBack{23131, "Back"};
inline constexpr Text MapViewBackToScreen{23132, "Back to the screen"};
inline constexpr Text ViewReset{26252, "Reset view"};
inline constexpr Text ViewZoom{26253, "Zoom"};
inline constexpr Text ViewZoomWindow{26254, "Zoom window"};
inline constexpr Text ViewPan{26255, "Pan"};
inline constexpr Text ViewFullColour{26256, "Full colour"};
inline constexpr Text ViewOrbitLarge{26257, "Orbit 3D"};
inline constexpr Text ViewOrbit{26258, "Orbit"};
inline constexpr Text ViewNextPage{26269, "More"};
inline constexpr Text ViewPrevious{26270, "Previous view"};
inline constexpr Text ViewMapSettings{26271, "Map settings"};
inline constexpr Text ViewHelp{26272, "Help"};
inline constexpr Text ViewBackgrounds{26273, "Backgrounds"};
inline constexpr Text ViewSurfaces{26274, "Surfaces"};
inline constexpr Text HelpMap{26275, "Map help"};
inline constexpr Text HelpInstrument{26276, "Instrument bar help"};
inline constexpr Text HelpBar{26277, "Help for this bar"};
inline constexpr Text HelpClose{26278, "Close"};
inline constexpr Text ViewObservations{26283, "Observations"};
inline constexpr Text View3DControl{65515, "3D view"};
inline constexpr Text SelectLineWholeFigure{32051, "Whole figure"};
inline constexpr Text SelectLineOneSegment{32052, "One segment"};
inline constexpr Text SelectLineByPoints{32053, "Line by points"};
inline constexpr Text SelectLineStraight{32054, "Straight line"};
inline constexpr Text SelectLineArcClockwise{32055, "Arc by centre, clockwise"};
inline constexpr Text SelectLineArcCounterClockwise{32056, "Arc by centre, counter-clockwise"};
inline constexpr Text SelectLineArcThrough{32057, "Arc through a point"};
inline constexpr Text SelectLineFigure{32058, "Figure %s"};
inline constexpr Text SelectLineFigureHeading{32059, "Whole figure selected:"};
inline constexpr Text SelectLineDrawingLine{32060, "Drawing line %s"};
inline constexpr Text SelectLineName{32061, "\n%s"};
inline constexpr Text SelectLineFrom{32062, "\nFrom %s"};
inline constexpr Text SelectLineTo{32063, "\nTo %s"};
inline constexpr Text SelectLineLength{32064, "\nLength %s"};
inline constexpr Text SelectLineSegmentHeading{32065, "Segment selected:"};
inline constexpr Text SelectLinePickFigure{32071, "Tap the figure to use"};
inline constexpr Text SelectLinePickSegment{32072, "Tap the segment to use"};
inline constexpr Text SelectLineArcPoint{32073, "On arc"};
inline constexpr Text SelectLineCentre{32074, "Centre"};
inline constexpr Text SelectLinePickStart{32077, "Tap the start point"};
inline constexpr Text SelectLinePickEnd{32078, "Tap the end point"};
inline constexpr Text SelectLinePickThird{32079, "Tap the third point"};
inline constexpr Text SelectLineCurvedRefused{
    32080, "\nA figure with curved segments can't be used here. Choose another line."};
inline constexpr Text SelectLineDrawingRefused{32082,
                                               "\nA drawing line has no segments of its own. Choose the whole figure."};
inline constexpr Text SelectLineReverse{65516, "Reverse"};
inline constexpr Text SelectLineMode{65517, "Select"};
inline constexpr Text SelectLineType{65518, "Line type"};
inline constexpr Text SelectLineStart{65519, "Start"};
inline constexpr Text SelectLineEnd{65520, "End"};

// The background layer manager.
inline constexpr Text BackgroundManagerTitle{28839, "Background Layers"};
inline constexpr Text BackgroundProjectGroup{28837, "Project"};
inline constexpr Text BackgroundProjectData{28838, "Project points"};
inline constexpr Text BackgroundDefaultLayer{28840, "Points without a layer"};
inline constexpr Text BackgroundAddTitle{28841, "Add a Background File"};
inline constexpr Text BackgroundDxfGroup{28842, "Drawings (DXF)"};
inline constexpr Text BackgroundLandXmlGroup{28843, "LandXML"};
inline constexpr Text BackgroundImageGroup{65700, "Pictures"};
// Also the surface manager's, when nothing is selected.
inline constexpr Text BackgroundCannotRemove{28845, "Only a loaded file can be removed. Select the file first."};
inline constexpr Text BackgroundAdd{15006, "Add"};
inline constexpr Text BackgroundRemove{15007, "Remove"};
inline constexpr Text BackgroundProperties{15008, "Properties"};
inline constexpr Text BackgroundAlreadyLoaded{15018, "This file is loaded already."};
inline constexpr Text BackgroundUnknownFile{
    15278, "Only DXF drawings, LandXML files and JPEG or TIFF pictures can be shown in the background."};
inline constexpr Text BackgroundNoProperties{15640, "Select a drawing or a picture to see its properties."};
inline constexpr Text BackgroundUnitsDiffer{65701,
                                            "Units do not match!\r\n\r\nLandXML file: %s\r\nCurrent project: "
                                            "%s\r\n\r\nWould you like to continue reading the LandXML file?"};
inline constexpr Text LandXmlNotRead{15009, "The LandXML file cannot be read."};
inline constexpr Text OneLandXmlFile{15010,
                                     "A project shows one LandXML file at a time. Remove the one shown before "
                                     "adding another."};
inline constexpr Text UnitMetres{23593, "Metres"};
inline constexpr Text UnitInternationalFeet{23595, "International feet"};
inline constexpr Text UnitUsFeet{23596, "US survey feet"};
inline constexpr Text OneImage{15011,
                               "A project shows one picture at a time. Remove the one shown before adding another."};
inline constexpr Text ImageLoading{15012, "Loading the picture"};
inline constexpr Text ImageBadWorldFile{
    15013, "The picture's world file does not hold six numbers. Check the file beside the picture."};
inline constexpr Text ImageNoWorldFile{
    15014, "The picture has no world file beside it (.jgw for a JPEG, .tfw for a TIFF), so it cannot be placed."};
inline constexpr Text ImageNotLoaded{15016, "The picture cannot be loaded. Check that it is a JPEG or TIFF file."};
inline constexpr Text ImageTooLarge{65702,
                                    "The picture is too large for the memory of this device. Use a smaller picture."};

// Property dialogs.
inline constexpr Text DxfPropertiesTitle{15004, "Drawing Properties"};
inline constexpr Text ImagePropertiesTitle{15005, "Picture Properties"};
inline constexpr Text DxfShowTexts{65703, "Show the drawing's texts"};
inline constexpr Text ImageFile{65704, "File"};
inline constexpr Text ImageSize{65705, "Size (pixels)"};
inline constexpr Text ImageValue{65706, "Value (0 to 100)"};
inline constexpr Text ImageUpperLeft{65707, "Upper-left corner"};
inline constexpr Text ImageLowerRight{65708, "Lower-right corner"};
inline constexpr Text ImageNorthing{65709, "Northing"};
inline constexpr Text ImageEasting{65710, "Easting"};
inline constexpr Text ImageValueRange{65711, "Enter a value from 0 to 100."};

// DXF export.
inline constexpr Text DxfExportTitle{21295, "Export DXF"};
inline constexpr Text DxfExportFailed{
    21297,
    "The DXF file could not be written. Check that the folder exists, is not full and that the file is not in use."};
inline constexpr Text DxfExportOk{15025, "Export"};
inline constexpr Text DxfExportPoints{65712, "Points"};
inline constexpr Text DxfExportLines{65713, "Linework"};
inline constexpr Text DxfExportContours{65714, "Contours"};
inline constexpr Text DxfExportNames{65715, "Name labels"};
inline constexpr Text DxfExportElevations{65716, "Elevation labels"};
inline constexpr Text DxfExportDescriptions{65717, "Description labels"};
inline constexpr Text DxfExportNotes{65718, "Note labels"};
inline constexpr Text DxfExportLayer{65719, "Layer"};
inline constexpr Text DxfExportTextHeight{65720, "Text height"};
inline constexpr Text DxfExportTextHeightInvalid{65721, "Type the text height as a positive number, for example 0.2."};
}  // namespace text
