#pragma once

/// Texts of the point store, the raw data file and the exchange files.

#include "landxml/point_texts.h"
#include "platform/base/text.h"
#include "platform/base/texts.h"

namespace text {
/// The stake point dialog's title, and the cut sheet's choice of the points staked with it.
inline constexpr Text StakePoint{24911, "Stake point"};
inline constexpr Text ReportNoPoints{27614, "The point table holds no points."};
inline constexpr Text ReportPointCount{27615, "%d points\r\n\r\n"};
inline constexpr Text ReportMinimum{27616, "Smallest coordinates:\r\n  %s%s\r\n  %s%s\r\n  %s%s\r\n\r\n"};
inline constexpr Text ReportMaximum{27617, "Largest coordinates:\r\n  %s%s\r\n  %s%s\r\n  %s%s\r\n\r\n"};
inline constexpr Text ReportUsedNumbers{27618, "Point numbers used:\r\n%s\r\n\r\n"};
inline constexpr Text ReportFreeNumbers{27621, "Point numbers free:\r\n%s\r\n"};
inline constexpr Text FindRadiusTooSmall{15508, "The radius must be at least 0.001. Enter a larger radius."};
inline constexpr Text FindReferenceMissing{
    15509, "The centre point of the circle is not in the project. Enter the name of a stored point."};
inline constexpr Text RawFileTitle{22119, "Raw Data File"};
inline constexpr Text RawFileNotOpened{
    22120, "The raw data file %s could not be opened. Records are not being saved, and no point can be stored."};
inline constexpr Text PrismConstantNote{25750, "Prism: constant %.1fmm, program correction "};
inline constexpr Text PrismConstantNotApplied{25751, "equal to the constant"};

inline constexpr Text RawRecordNotWritten{
    63000,
    "The raw data file %s could not be written: %s. The last records were not saved; free some space or "
    "check the storage card, then measure again."};
inline constexpr Text RawBackupFailed{
    63001, "The backup copy %s of the raw data file could not be made: %s. The raw data file is unchanged."};
inline constexpr Text RawRewriteFailed{63002,
                                       "The raw data file %s could not be saved: %s. The old file is unchanged."};
inline constexpr Text RawRecordTooLong{63003, "A record of %d characters is too long for the encrypted raw data file."};

// Point store errors, by code.
inline constexpr Text PointError1{15081, "The point %s could not be found."};
inline constexpr Text PointError2{15082, "There is no point %s."};
inline constexpr Text PointError4{15083, "The point list could not be read."};
inline constexpr Text PointError5{15084, "A point name may have at most 32 characters."};
inline constexpr Text PointError6{15085, "The point store is not open."};
inline constexpr Text PointError7{15086, "The point could not be saved."};
inline constexpr Text PointError8{15087, "There are no more points."};
inline constexpr Text PointError10{15088, "The point %s already exists."};
inline constexpr Text PointError11{15089, "The point %s has no coordinates."};
inline constexpr Text PointError12{15090, "The point %s has no elevation."};
inline constexpr Text PointError13{15091, "The point %s is not in the list."};
inline constexpr Text PointError14{15092, "The point %s is used by a line."};
inline constexpr Text PointError15{15093, "The point %s is in use."};
inline constexpr Text PointError16{15094, "The point %s is a control point and can't be changed."};
inline constexpr Text PointError17{15095, "The point name %s must be a whole number."};
inline constexpr Text PointErrorOther{15096, "The point %s can't be used."};

inline constexpr Text DeleteOccupied{15301, "Point %s is the occupied point of the current setup. Delete it?"};
inline constexpr Text DeleteOccupiedWithCode{15302,
                                             "Point %s (%s) is the occupied point of the current setup. Delete it?"};
inline constexpr Text DeleteBacksight{15303, "Point %s is the backsight point of the current setup. Delete it?"};
inline constexpr Text DeleteBacksightWithCode{15304,
                                              "Point %s (%s) is the backsight point of the current setup. Delete it?"};
inline constexpr Text DeletePointTitle{23839, "Delete Point"};
inline constexpr Text PointNotDeleted{
    70704, "Point %s could not be deleted from the point table: %s. Check the storage card, then delete it again."};
inline constexpr Text DeleteRecordKept{70705,
                                       "Point %s was kept, but its delete record stays in the raw data file %s: "
                                       "processing the raw data file would delete the point."};
inline constexpr Text PointKeptWithoutRecord{
    63440, "Point %s stays in the point table without its raw record: the table could not take it back (%s)."};
inline constexpr Text VoiceNoteFile{24439, "Voice_%s"};

inline constexpr Text UndoPointTitle{25088, "Undo Point"};
inline constexpr Text NothingToUndo{25089, "No point has been stored since the project was opened."};
inline constexpr Text UndoPointQuestion{25091, "Delete the last stored point, %s?"};
inline constexpr Text CoincidentTitle{25119, "Import Points"};
inline constexpr Text CoincidentQuestion{25120,
                                         "A point of the import lies on a stored point. Skip such points for the "
                                         "rest of this session?"};
inline constexpr Text NewPointNameTitle{15672, "Point Name"};
inline constexpr Text OverwriteCaption{21259, "Overwrite"};
inline constexpr Text UseFreeNameCaption{21260, "Use free name"};
inline constexpr Text NameMissing{21266, "Enter a point name."};
inline constexpr Text NameInvalid{21267, "%s can't be a point name."};
inline constexpr Text NameOutOfRange{21268, "The point number %s is outside the range %d to %d set for this project."};
inline constexpr Text NameInUse{21269, "Point %s exists. Overwrite it, or use the free name %s?"};
inline constexpr Text NameInUseNoneFree{63367, "Point %s exists, and no free point name follows it. Overwrite it?"};
inline constexpr Text NameBlankEnds{21270, "A point name can't begin or end with a blank."};
inline constexpr Text TransformTitle{25100, "Transform Points"};
inline constexpr Text TransformProgress{25101, "Transforming %d points..."};
inline constexpr Text TransformNote{25102, "Local transformation applied to selected points"};
inline constexpr Text TransformedOne{25103, "One point was transformed."};
inline constexpr Text TransformedMany{25104, "%d points were transformed."};
inline constexpr Text TransformedNone{25105, "No point was transformed. Select the points first."};
inline constexpr Text TransformResultTitle{25106, "Transform Points"};
inline constexpr Text NameHasSeparator{63004, "A point name can't hold a comma or a line break."};
// Cut sheet: headers by report type, side texts of station lines, cut and fill texts of slope stakes.
inline constexpr Text CutSheetHeaderPoint{
    25728,
    "DESIGN POINT,STAKED POINT,CUT/FILL,DESIGN NORTH,DESIGN EAST,DESIGN ELEV,DELTA NORTH,DELTA EAST,"
    "DESIGN DESC,STAKED DESC\n"};
inline constexpr Text CutSheetHeaderStation{25729,
                                            "STATION,SIDE,OFFSET,CUT/FILL,STAKED ELEV,DESIGN ELEV,STAKED DESC\n"};
inline constexpr Text CutSheetHeaderSlope{
    25730,
    "STATION,SIDE,CUT/FILL,DESIGN SLOPE,OFFSET,STAKED POINT,STAKED ELEV,DESIGN ELEV,DELTA STATION,"
    "TO HINGE H,TO HINGE V,TO CENTRE H,TO CENTRE V,STAKED SLOPE,STAKED DESC\n"};
inline constexpr Text CutSheetHeaderCombined{
    25731,
    "STATION,SIDE,OFFSET,DESIGN POINT,STAKED POINT,DESIGN NORTH,DESIGN EAST,DESIGN ELEV,STAKED ELEV,"
    "CUT/FILL,DELTA NORTH,DELTA EAST,DESIGN DESC,STAKED DESC\n"};
inline constexpr Text CutSheetOnLine{25732, "ON LINE"};
inline constexpr Text CutSheetRight{25733, "RIGHT"};
inline constexpr Text CutSheetLeft{25734, "LEFT"};
inline constexpr Text SlopeOnLine{25735, "ON LINE"};
inline constexpr Text SlopeRight{25736, "RIGHT"};
inline constexpr Text SlopeLeft{25737, "LEFT"};
inline constexpr Text SlopeFill{25738, "FILL"};
inline constexpr Text SlopeCut{25739, "CUT"};
inline constexpr Text SlopeAtGrade{25740, "AT GRADE"};
inline constexpr Text SlopeOffsetOnLine{25741, "ON LINE"};
inline constexpr Text SlopeOffsetRight{25742, "RIGHT"};
inline constexpr Text SlopeOffsetLeft{25743, "LEFT"};
inline constexpr Text SlopeOffsetFill{25744, "FILL"};
inline constexpr Text SlopeOffsetCut{25745, "CUT"};
inline constexpr Text SlopeOffsetAtGrade{25746, "AT GRADE"};
inline constexpr Text CutSheetCombinedOnLine{25747, "ON LINE"};
inline constexpr Text CutSheetCombinedRight{25748, "RIGHT"};
inline constexpr Text CutSheetCombinedLeft{25749, "LEFT"};
inline constexpr Text RawProcessingTitle{25721, "Raw File"};
inline constexpr Text RawProcessingReplay{25722, "Recomputing GNSS positions..."};
inline constexpr Text RawProcessingEditor{25723, "Loading records..."};
inline constexpr Text RawProcessingFirstPass{25724, "Processing records..."};
inline constexpr Text RawProcessingSecondPass{25725, "Processing records from adjusted points..."};
inline constexpr Text ReplayMissingPositionsTitle{25726, "GNSS Positions"};
inline constexpr Text ReplayMissingPositions{
    25727, "Some GNSS points have no position to recompute them from. Their notes are in the raw data file."};
inline constexpr Text ReplayNoPosition{25752, "No GNSS position to recompute point %s from"};
inline constexpr Text RawRecordUnreadable{
    63005, "Record %d of the raw data file could not be read. Processing stopped there; the records before it apply."};
inline constexpr Text RawProcessingDictionaryTitle{63006, "Raw File"};

// Coordinate files.
inline constexpr Text AllPoints{21321, "All"};
inline constexpr Text ExportFailedTitle{15489, "Export Coordinates"};
inline constexpr Text ExportHeaderLongNE{
    15490,
    "Name%sNorthing%sEasting%sElevation%sCode%sNote%sLatitude%sLongitude%sHeight%sRMS North%sRMS East%sRMS "
    "Height\n"};
inline constexpr Text ExportHeaderLongEN{
    15491,
    "Name%sEasting%sNorthing%sElevation%sCode%sNote%sLatitude%sLongitude%sHeight%sRMS North%sRMS East%sRMS "
    "Height\n"};
inline constexpr Text ExportHeaderShortNE{15492, "Name%sNorthing%sEasting%sElevation%sCode\n"};
inline constexpr Text ExportHeaderShortEN{15493, "Name%sEasting%sNorthing%sElevation%sCode\n"};
inline constexpr Text ExportHeaderGeodeticNE{15494, "Name%sNorthing%sEasting%sElevation%sLatitude%sLongitude%sCode\n"};
inline constexpr Text ExportHeaderGeodeticEN{15495, "Name%sEasting%sNorthing%sElevation%sLatitude%sLongitude%sCode\n"};
inline constexpr Text ExportWriteErrorTitle{25117, "File Error"};
inline constexpr Text ExportWriteError{
    25118, "The file %s could not be written: %s. Check the folder and the free space, then export again."};
inline constexpr Text ImportBadLine{25110, "Line %d could not be imported. Go on with the next line?"};
inline constexpr Text ImportBadLineTitle{25111, "Import Coordinates"};
inline constexpr Text ImportTableNotWritten{
    71230,
    "The point table could not be written: %s. The import stopped at line %d; the points of the lines "
    "before it are kept in the table and the raw data file."};
inline constexpr Text ImportFileNotOpened{63100, "The file %s could not be opened: %s. No points were imported."};

// Voice notes.
inline constexpr Text PlayTitle{24429, "Play Voice Note"};
inline constexpr Text PlayNoFileTitle{24431, "Play Voice Note"};
inline constexpr Text PlayNoFile{24432, "The voice note can't be played; the file is missing or not a voice note:"};
inline constexpr Text PlayDeviceTitle{24433, "Play Voice Note"};
inline constexpr Text RecordNoFileTitle{24436, "Record Voice Note"};
inline constexpr Text RecordNoFile{24437, "The voice note can't be recorded; this file can't be written:"};
inline constexpr Text RecordDeviceTitle{24438, "Record Voice Note"};
inline constexpr Text SoundDeviceMissing{
    63101, "No sound device can be used. Check that a microphone or speaker is connected."};
inline constexpr Text SoundDeviceBusy{63102, "The sound device can't be opened; another program may be using it."};
inline constexpr Text SoundDeviceFailed{63103, "The sound device failed while reading or writing sound."};
}  // namespace text
