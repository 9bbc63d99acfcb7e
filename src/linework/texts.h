#pragma once

/// Texts of the linework: figures, their table and the feature-code library.

#include "platform/base/text.h"

namespace text {
inline constexpr Text NewFcfText1{21807, "Description"};
inline constexpr Text NewFcfText2{21808, "Attribute"};
inline constexpr Text NewFcfText3{21809, "Prompt"};
inline constexpr Text NewFcfLayer{21810, "0"};
inline constexpr Text NewFcfText5{21811, "Value"};
inline constexpr Text NewFcfText6{21812, "Default"};
inline constexpr Text NewFcfText7{21813, "Note"};
inline constexpr Text AutomapNotReadTitle{21814, "Feature codes"};
inline constexpr Text AutomapNotRead{21815,
                                     "The feature-code library could not be opened. Points are drawn without their "
                                     "codes' styles; check that the library file is in the project folder."};
inline constexpr Text AutomapNotWrittenTitle{27445, "Automap library"};
inline constexpr Text AutomapNotWritten{27446,
                                        "The automap library %s could not be written: %s. The old file is "
                                        "unchanged; check the storage card and try the change again."};
inline constexpr Text FigureTableProgress{22222, "Loading %d linework records"};
inline constexpr Text FigureTableLoading{22223, "Linework"};
inline constexpr Text FigureTableWriting{22224, "Saving linework"};
inline constexpr Text FigureFileReading{22225, "Reading figure file"};
inline constexpr Text FigureTableTitle{22226, "Linework table"};
inline constexpr Text FigureTableNotOpened{22227,
                                           "The linework table could not be opened. The project opens without "
                                           "linework; copy the table back from a backup to restore it."};
inline constexpr Text MissingPointTitle{22231, "Linework"};
inline constexpr Text MissingPoint{22232, "This point of a figure is not stored:"};
inline constexpr Text ReportArc3Left{22254, "Arc through a point, turning left. "};
inline constexpr Text ReportArc3Right{22255, "Arc through a point, turning right. "};
inline constexpr Text ReportArc3Drawing{22256, "Drawing arc. "};
inline constexpr Text ReportArc3Points{22257, "%s - %s - %s. "};
inline constexpr Text ReportArc3Length{22258, "Arc length "};
inline constexpr Text ReportArc3Radius{22259, ", radius "};
inline constexpr Text ReportArc3Height{22260, ", height difference "};
inline constexpr Text ReportArcLeft{22261, "Arc about a centre, turning left. "};
inline constexpr Text ReportArcRight{22262, "Arc about a centre, turning right. "};
inline constexpr Text ReportArcDrawing{22263, "Drawing arc. "};
inline constexpr Text ReportArcPoints{22264, "%s about %s to %s. "};
inline constexpr Text ReportArcLength{22265, "Arc length "};
inline constexpr Text ReportArcRadius{22266, ", radius "};
inline constexpr Text ReportArcHeight{22267, ", height difference "};
inline constexpr Text ReportDrawingLine{22271, "Drawing line. "};
inline constexpr Text ReportLine{22272, "Line %s - %s. "};
inline constexpr Text ReportLengthAzimuth{22273, "Length %s, azimuth %s. "};
inline constexpr Text ReportNoGrade{22275, "vertical"};
inline constexpr Text ReportSlope{22276, "Slope distance %s, grade %s, height difference %s. "};
inline constexpr Text ReportArea{22277, " Area %s sq m"};
inline constexpr Text ReportHectares{22278, " (%s ha)"};
inline constexpr Text ReportHectaresOnly{22279, " Area %s ha"};
inline constexpr Text ReportPerimeter{22280, ", perimeter %s."};
inline constexpr Text ReportAreaFeet{22281, " Area %s sq ft"};
inline constexpr Text ReportAcres{22282, " (%s acres)"};
inline constexpr Text ReportAcresOnly{22283, " Area %s acres"};
inline constexpr Text ReportPerimeterFeet{22284, ", perimeter %s."};
inline constexpr Text ReportFigureLength{22285, " Figure %s to %s: length %s."};
inline constexpr Text ReportFigureSlopeLength{22286, " Slope length %s to %s: %s."};
inline constexpr Text CloseFigureTitle{22287, "Close figure"};
inline constexpr Text CloseFigureTooShort{22288, "A figure needs at least three points before it can be closed."};
inline constexpr Text DeleteFigureTitle{22289, "Delete figure"};
inline constexpr Text DeleteFigureQuestion{22290, "Delete the figure from %s to %s with %d segments?"};
inline constexpr Text DeleteEmptyFigureQuestion{22291, "Delete this empty figure?"};
inline constexpr Text SegmentFigure{22292, "Figure %s:%d %s"};
inline constexpr Text SegmentLine{22293, "Line %s - %s"};
inline constexpr Text SegmentArcByCentre{22294, "Arc %s - %s"};
inline constexpr Text SegmentArcCentreOnly{22295, "Arc from %s about %s"};
inline constexpr Text SegmentArcThroughPoint{22296, "Arc %s - %s - %s"};
inline constexpr Text SegmentArcThroughOnly{22297, "Arc from %s through %s"};
inline constexpr Text DeleteSegmentTitle{22298, "Delete segment"};
inline constexpr Text DeleteSegmentQuestion{22299, "Delete this segment?"};

inline constexpr Text NoFreeFigureId{67500,
                                     "No figure number is free: the project holds 32,766 figures. Delete figures "
                                     "you no longer need, then try again."};
inline constexpr Text FigureTableNotWritten{67501,
                                            "The linework table %s could not be written: %s. Linework drawn from "
                                            "now on may be lost; check the storage card and its free space."};
inline constexpr Text FeatureFileNotRead{67503, "The feature-code file %s could not be read: %s."};
inline constexpr Text FigureFileError{67504, "File Error"};
inline constexpr Text FigureFileErrorHint{67505, "Check Disk Space"};
inline constexpr Text FigureFileNotOpened{67506, "UNABLE TO OPEN Figure File"};
inline constexpr Text FigureFileNotOpenedHint{67507, "Check Disk Space or File Name"};

// The feature attribute library.
inline constexpr Text AttributesTitlePrefix{21896, "Attributes of point "};
inline constexpr Text NoFeatureType{21897, "(no feature type)"};
inline constexpr Text AttributesTitle{70000, "Feature attributes"};
inline constexpr Text AttributeTableRefused{70001,
                                            "Feature type %s names its attribute table \"%s\", which is not a plain "
                                            "file name in the project folder or is one of the project's own tables. "
                                            "Attributes of that type are not stored; correct the table name in the "
                                            "attribute library."};
inline constexpr Text AttributesNotStored{70002,
                                          "The attributes of point %s were not stored in the table %s: %s. The "
                                          "point itself is stored; enter its attributes again once the table is "
                                          "mended."};
inline constexpr Text AttributesNotRemoved{70003,
                                           "The old attributes of point %s could not be removed from the table %s: "
                                           "%s. Remove them by editing the point's attributes again."};
inline constexpr Text AttributeTableDamaged{70004, "the table is damaged or can't be read"};
inline constexpr Text AttributeFieldsDiffer{70005, "its fields do not match the attribute library"};
inline constexpr Text AttributeNameRefused{70006, "its name can't be used"};
// Drawing on site.
inline constexpr Text DrawCentreCaption{32021, "Store the arc's centre point"};
inline constexpr Text DrawEndCaption{32022, "Store the segment's end point"};
inline constexpr Text DrawExistingTitle{32026, "Stored point"};
inline constexpr Text DrawExistingCentre{32027, "A stored point lies at the arc's centre. Use it as the centre?"};
inline constexpr Text DrawExistingEnd{32028,
                                      "A stored point lies at the end of the segment. Use it to end the segment?"};
inline constexpr Text DrawNotStoredTitle{74400, "Draw"};
inline constexpr Text DrawNotStored{74401,
                                    "Point %s could not be stored: %s Nothing was drawn; the start point and the "
                                    "direction stay as they were."};
}  // namespace text
