#pragma once

/// Texts of the point screens: the store dialog, the coordinate database and the exchange-file screens.

#include "data/texts.h"
#include "platform/base/text.h"

namespace text {
inline constexpr Text StoreNewPointTitle{21242, "Store Point"};
inline constexpr Text EditPointTitle{21243, "Edit Point"};
inline constexpr Text StoreCaption{21248, "Store"};
// The store button of the stakeout bar and of the averaging screen.
inline constexpr Text StakeStore{24610, "Store"};
inline constexpr Text LibraryCaption{21251, "Codes"};
inline constexpr Text NoteCaption{21252, "Note"};
inline constexpr Text ArcCaption{21253, "Arc"};
inline constexpr Text CurveCaption{21254, "Curve"};
inline constexpr Text LineCaption{21255, "Line"};
inline constexpr Text AdvancedCaption{21256, "More"};
inline constexpr Text NoNoteCaption{21261, "Add note"};
inline constexpr Text CoordinatesMissing{21262, "Enter the point's coordinates."};
inline constexpr Text DescriptionBadCharacter{21263, "A description can't hold a comma or a double quote."};
inline constexpr Text TargetHeightLabel{21271, "Target height"};
inline constexpr Text AntennaHeightLabel{21272, "Antenna height"};
inline constexpr Text UseCoincidentPoint{21291, "Point %s lies at these coordinates. Use it?"};
inline constexpr Text AllowAlphaNumericNames{23547, "Allow names with letters"};
inline constexpr Text AdvancedOptionsTitle{23769, "Point Options"};

inline constexpr Text PointNameLabel{63300, "Name"};
inline constexpr Text DescriptionLabel{63301, "Code"};
inline constexpr Text CodeListName{63302, "Codes"};
inline constexpr Text TraverseCaption{63303, "Traverse"};
inline constexpr Text RoleLabel{63305, "Role"};
inline constexpr Text TimeStampLabel{63306, "Time stamp"};

inline constexpr Text ImportTitle{21401, "Import Coordinates"};
inline constexpr Text ImportFormatLongHeader{21402, "Name, N, E, Elev, Code, Note, Lat, Long, Ht, RMS (header line)"};
inline constexpr Text ImportFormatLong{21403, "Name, N, E, Elev, Code, Note, Lat, Long, Ht, RMS"};
inline constexpr Text ImportFormatShortHeader{21404, "Name, N, E, Elev, Code (header line)"};
inline constexpr Text ImportFormatShort{21405, "Name, N, E, Elev, Code"};
inline constexpr Text ImportDelimiterComma{21406, "Comma"};
inline constexpr Text ImportDelimiterBlank{21407, "Space"};
inline constexpr Text ImportCaption{21409, "Import"};
inline constexpr Text ImportSummary{22006, "%d points were imported."};
inline constexpr Text ExportTitle{21322, "Export Coordinates"};
inline constexpr Text ExportDelimiterComma{21323, "Comma"};
inline constexpr Text ExportDelimiterBlank{21324, "Space"};
inline constexpr Text ExportFormatLongHeader{21325, "Name, N, E, Elev, Code, Note, Lat, Long, Ht, RMS (header line)"};
inline constexpr Text ExportFormatLong{21326, "Name, N, E, Elev, Code, Note, Lat, Long, Ht, RMS"};
inline constexpr Text ExportFormatShortHeader{21327, "Name, N, E, Elev, Code (header line)"};
inline constexpr Text ExportFormatShort{21328, "Name, N, E, Elev, Code"};
inline constexpr Text ExportFormatGeodeticHeader{15487, "Name, N, E, Elev, Lat, Long (DMS), Code (header line)"};
inline constexpr Text ExportFormatGeodetic{15488, "Name, N, E, Elev, Lat, Long (DMS), Code"};
inline constexpr Text ExportFormatGnssReportHeader{15849, "GNSS quality report (header line)"};
inline constexpr Text ExportFormatGnssReport{15848, "GNSS quality report"};
inline constexpr Text ExportCaption{21329, "Export"};
inline constexpr Text ExportSummary{22009, "%d points were exported."};

inline constexpr Text FileLabel{63307, "File"};
inline constexpr Text BrowseTip{63308, "Choose the file"};
inline constexpr Text FormatLabel{63309, "Format"};
inline constexpr Text DelimiterLabel{63310, "Delimiter"};
inline constexpr Text ImportRoleLabel{63311, "Role"};
inline constexpr Text OverwriteLabel{63312, "Replace points of the same name"};
inline constexpr Text WriteRawLabel{63313, "Write to the raw data file"};
inline constexpr Text PointsLabel{63314, "Points"};
inline constexpr Text DecimalsLabel{63315, "Decimals"};

inline constexpr Text RawEditorTitle{24087, "Raw File Editor"};
inline constexpr Text RawEditorApplyTip{24088, "Save the change to the raw file"};
inline constexpr Text RawEditorApply{24089, "Apply"};
inline constexpr Text RawEditorCancelEditTip{24090, "Leave the record as it was"};
inline constexpr Text RawEditorCancelEdit{24091, "Undo"};
inline constexpr Text RawEditorEditTip{24092, "Edit the selected record"};
inline constexpr Text RawEditorEdit{24093, "Edit"};
inline constexpr Text RawEditorInsertHeightsTip{24094,
                                                "Insert instrument and target heights before the selected record"};
inline constexpr Text RawEditorInsertHeights{24095, "Add LS"};
inline constexpr Text RawEditorInsertComment{24096, "Insert note"};
inline constexpr Text RawEditorAppendComment{24097, "Add note"};
inline constexpr Text RawEditorInsertCommentShort{24100, "Insert"};
inline constexpr Text RawEditorAppendCommentShort{24101, "Note"};
inline constexpr Text RawEditorListView{24102, "List"};
inline constexpr Text RawEditorMapView{24103, "Map"};
inline constexpr Text RawEditorProcessTip{24104, "Recompute the points and setups from the raw file"};
inline constexpr Text RawEditorProcess{24105, "Process"};
inline constexpr Text RawEditorBadRecord{24107,
                                         "The record can't be read as it stands. Check its fields and apply again."};
inline constexpr Text RawEditorConfirm{
    24108,
    "Save the change at line %d? The %d lines above it stay as they are; a backup copy of the raw file is made first."};
inline constexpr Text RawEditorUncheckedType{
    24109, "This kind of record is not used in processing. You can still edit it; it is checked when you apply."};
inline constexpr Text RawEditorAuditEdited{24110, "--Record edited, it was: "};
inline constexpr Text RawEditorAuditHeights{24111, "--Heights record inserted"};
inline constexpr Text RawCommentPrompt{24112, "Type the note for the raw file."};
inline constexpr Text RawCommentTitle{24113, "Raw File Note"};
inline constexpr Text RawEditorLines{63316, "Records"};
inline constexpr Text RawEditorRecordField{63317, "Record"};

inline constexpr Text NoteTitle{23286, "Note: %s"};
inline constexpr Text RecordCaption{23287, "Record"};
inline constexpr Text PlayCaption{23289, "Play"};
inline constexpr Text StopCaption{23291, "Stop"};
inline constexpr Text DeleteVoiceCaption{23293, "Delete"};
inline constexpr Text DeleteVoiceTitle{23295, "Voice Note"};
inline constexpr Text DeleteVoiceQuestion{23296, "Delete the voice note of this point?"};
inline constexpr Text DeletePhotoQuestion{15042, "Delete the photo of this point?"};
inline constexpr Text NoteLabel{63318, "Note"};
inline constexpr Text KeepNoteLabel{63319, "Keep the note for the next points"};
inline constexpr Text PhotoCaption{63320, "Photo"};
inline constexpr Text DeletePhotoCaption{63321, "Delete photo"};

inline constexpr Text GridName{27551, "Name"};
inline constexpr Text GridCode{27555, "Code"};
inline constexpr Text GridDescription{27556, "Description"};
inline constexpr Text GridRole{27557, "Role"};
inline constexpr Text GridDtmAttribute{27558, "Surface"};
inline constexpr Text GridNote{27559, "Note"};
inline constexpr Text GridTimeStamp{27560, "Time"};
inline constexpr Text GridState{27561, "State"};
inline constexpr Text GridPointRef{27562, "Reference"};
inline constexpr Text GridGeometry{27563, "Geometry"};
inline constexpr Text GridObjectId{27564, "Object"};
inline constexpr Text GridSurveyOrder{27565, "Survey order"};
inline constexpr Text GridSurveyedKind{27566, "Surveyed by"};
inline constexpr Text GridZone{27567, "Zone"};
inline constexpr Text GridHorizontalOrder{27568, "Horizontal order"};
inline constexpr Text GridVerticalOrder{27569, "Vertical order"};
inline constexpr Text PickName{27598, "Name"};
inline constexpr Text PickCode{27599, "Code"};
inline constexpr Text PickNorthing{27600, "Northing"};
inline constexpr Text PickEasting{27601, "Easting"};
inline constexpr Text PickLatitude{27603, "Latitude"};
inline constexpr Text PickLongitude{27604, "Longitude"};
inline constexpr Text PickHeight{27605, "Height"};
inline constexpr Text PickLatitudeDeviation{27606, "Latitude SD"};
inline constexpr Text PickLongitudeDeviation{27607, "Longitude SD"};
inline constexpr Text PickHeightDeviation{27608, "Height SD"};
inline constexpr Text PickTitle{27609, "Choose a Point"};
inline constexpr Text PickCancel{27610, "Cancel"};
inline constexpr Text PickOk{27611, "Use"};
inline constexpr Text DeletingPointsTitle{27612, "Deleting Points"};
inline constexpr Text PickElevation{63330, "Elevation"};
inline constexpr Text DeletingPoints{63331, "Deleting the selected points..."};

inline constexpr Text DatabaseSummary{15021, "Sum"};
inline constexpr Text DatabaseTransformShort{15022, "Trans"};
inline constexpr Text DatabaseFind{20715, "Find"};
inline constexpr Text DatabaseEdit{20716, "Edit"};
inline constexpr Text DatabaseDelete{20717, "Delete"};
inline constexpr Text DatabaseMap{20718, "Map"};
inline constexpr Text DatabaseRotate{20719, "Rotate"};
inline constexpr Text DatabaseTransform{20720, "Transform"};
inline constexpr Text DatabaseSummaryLong{20721, "Summary"};
inline constexpr Text DatabaseStake{20722, "Stake"};
inline constexpr Text DatabaseAdd{20724, "Add"};
inline constexpr Text DatabaseTitle{20725, "Coordinates"};
inline constexpr Text DatabaseOk{20726, "Use"};
inline constexpr Text DatabaseTransformQuestion{20727, "Apply the local transformation to the selected points?"};
inline constexpr Text DatabaseDeleteQuestion{20728, "Delete the selected points?"};
inline constexpr Text DatabaseAverage{63332, "Average"};
inline constexpr Text DatabaseMore{63333, "More commands"};
inline constexpr Text DatabaseBack{63334, "First commands"};
inline constexpr Text DatabaseClose{63335, "Close"};
inline constexpr Text AverageTitle{15510, "Average Points"};
inline constexpr Text AverageDistance{15511, "Distance"};
inline constexpr Text AverageDirection{15512, "Direction"};
inline constexpr Text AverageElevationDifference{15513, "Elev. diff."};
inline constexpr Text AverageNorthing{15514, "Mean northing: "};
inline constexpr Text AverageEasting{15515, "Mean easting: "};
inline constexpr Text AverageElevation{15516, "Mean elevation: "};
inline constexpr Text AverageNoteNorthing{15517, ", dN "};
inline constexpr Text AverageNoteEasting{15518, ", dE "};
inline constexpr Text AverageNoteElevation{15519, ", dZ "};
inline constexpr Text AverageNotePoint{15520, "Averaged point "};
inline constexpr Text AverageDescription{15076, "Code"};
inline constexpr Text AverageUse{23245, "Use"};
inline constexpr Text FindNamesPage{15031, "Names"};
inline constexpr Text FindCoordinatesPage{15032, "Coordinates"};
inline constexpr Text FindCodePage{15033, "Code"};
inline constexpr Text FindTitle{28983, "Find Points"};
inline constexpr Text FindCaption{28984, "Find"};
inline constexpr Text FindClearQuestion{28985, "Clear the criteria of the last search?"};
inline constexpr Text FindResult{28986, "%d points found."};
inline constexpr Text FindByNames{63336, "Points by name"};
inline constexpr Text FindNamesLabel{63337, "Names"};
inline constexpr Text FindNamesNote{63338, "Names and ranges, such as 1-20 105 A7"};
inline constexpr Text FindByCircle{63339, "Points in a circle"};
inline constexpr Text FindCentreLabel{63340, "Centre point"};
inline constexpr Text FindRadiusLabel{63341, "Radius"};
inline constexpr Text FindRangesNote{63342, "Only a range with both values filters."};
inline constexpr Text FindFromLabel{63343, "%s from"};
inline constexpr Text FindToLabel{63344, "%s to"};
inline constexpr Text FindCodeLabel{63345, "Code"};
inline constexpr Text FindCodeNote{63346, "Points whose code holds this text"};
inline constexpr Text FindMatchCase{63347, "Match case"};
inline constexpr Text FindWholeText{63348, "Whole code"};
inline constexpr Text CsvViewerTitleFailed{20826, "File Viewer"};
inline constexpr Text CsvViewerCannotOpen{20827, "The file can't be opened. Check that it exists and is not in use: '"};
inline constexpr Text CsvViewerTitle{20829, "%s"};
inline constexpr Text CutSheetTitle{20932, "Cut Sheet"};
inline constexpr Text CutSheetReport{20933, "Report"};
inline constexpr Text CutSheetView{20934, "View file"};
inline constexpr Text CutSheetNotWritten{
    20937, "The cut sheet could not be made: the raw data file or the report file could not be opened."};
inline constexpr Text CutSheetViewTitle{20938, "View a File"};
inline constexpr Text CutSheetSaveTitle{20941, "Save Cut Sheet"};
inline constexpr Text CutSheetDesignAndStaked{26582, "Points: design and staked coordinates"};
inline constexpr Text CutSheetStationOffsets{63350, "Stations and offsets"};
inline constexpr Text CutSheetSlopeStakes{63351, "Slope stakes"};
inline constexpr Text CutSheetPointsAndStations{63352, "Points, stations and offsets"};
inline constexpr Text AttributesCaption{70020, "Attributes"};
inline constexpr Text CutSheetFileNotWritten{
    70708, "The cut sheet %s could not be written: %s. Check the folder and the free space, then save it again."};
inline constexpr Text RawEditorNotRecomputed{70706,
                                             "The raw data file %s could not be read, so the points were not "
                                             "recomputed. Check the storage card, then tap Process again."};
}  // namespace text
