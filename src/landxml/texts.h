#pragma once

/// Texts of the LandXML document model. Ids below 40000 are the program's own; ids from 63500 are the
/// block of this folder.

#include "platform/base/text.h"

namespace text {
inline constexpr Text GapsClosedTitle{15837, "Alignment"};
inline constexpr Text GapsClosed{15838, "Elements of the alignment %s did not meet tangentially and were joined:"};
inline constexpr Text LineRejoined{15839, "Line turned and moved at station "};
inline constexpr Text CurveRejoined{15840, "Curve turned and moved at station "};
inline constexpr Text SpiralRejoined{15841, "Spiral turned and moved at station "};
}  // namespace text

namespace text {
inline constexpr Text LineworkSurface{27641, "Linework"};
inline constexpr Text ReaderTitle{27845, "LandXML"};
inline constexpr Text FileNotOpened{27846, "The file %s could not be opened. Check that it is there and not in use."};
inline constexpr Text ReadingLandXml{27847, "Reading the design file"};
inline constexpr Text ParseError{
    27848, "The design file is not valid XML (%s, line %d). What came before that line was read."};
inline constexpr Text DefaultProfile{27849, "Profile"};
inline constexpr Text DefaultProfAlign{27850, "Design profile"};
inline constexpr Text DefaultProfSurf{27851, "Ground profile"};
inline constexpr Text DefaultPlanFeatures{27852, "Plan features"};
inline constexpr Text DefaultPlanFeature{27853, "Plan feature"};
inline constexpr Text ReadingGradeModels{27854, "Reading grade models"};
inline constexpr Text DefaultGradeSurface{27855, "Grade surface %d"};
inline constexpr Text ReadingParcels{27856, "Reading parcels"};
inline constexpr Text DefaultParcels{27857, "Parcels"};
inline constexpr Text DefaultParcel{27858, "Parcel"};
inline constexpr Text ReadingAlignments{27859, "Reading alignments"};
inline constexpr Text ReadingPoints{27865, "Reading points"};
inline constexpr Text DefaultPoints{27866, "Design points"};
inline constexpr Text DefaultFaces{27868, "Faces"};
inline constexpr Text ReadingSurfaces{27869, "Reading surfaces"};
inline constexpr Text ReadingSurface{27871, "Reading a surface"};
inline constexpr Text DefaultSurface{27872, "Surface"};
inline constexpr Text ChainTitle{15113, "Chain"};
inline constexpr Text ChainTooLong{15114, "A chain names more points than can be read; it was left out."};
inline constexpr Text Saving{27917, "Saving the design file"};
inline constexpr Text SaveTitle{27927, "Save design file"};
inline constexpr Text NoLandXmlFile{27928, "The project has no design file yet. Choose where to save it."};
inline constexpr Text OtherProgramFile{
    27930,
    "This design file may have been written by another program. Its surfaces and roadways are not saved back. "
    "Save to a new file instead?"};
inline constexpr Text LandXmlNotWritten{63500,
                                        "The design file %s could not be written: %s. The old file is unchanged."};
}  // namespace text

namespace text {
inline constexpr Text HudAlignment{27417, "Alignment: "};
inline constexpr Text HudStartStation{27418, "Start station: "};
inline constexpr Text HudEndStation{27419, "  End station: "};
inline constexpr Text HudLength{27420, "Length: "};
inline constexpr Text HudCurve{27732, "\r\nCurve"};
inline constexpr Text HudLine{27895, "\r\nLine, length %s"};
inline constexpr Text HudSpiral{27949, "\r\nSpiral"};
inline constexpr Text HudProfAlign{28024, "\r\nDesign profile: "};
inline constexpr Text HudPvi{28046, "\r\nVertical point at station "};
inline constexpr Text HudParaCurve{28047, "\r\nVertical curve at station "};
inline constexpr Text HudCrossSect{27663, "\r\nCross section at station "};
inline constexpr Text HudCrossSectSurf{27710, "Cross-section line: "};
inline constexpr Text HudParcel{27971, "Parcel: "};
// The head-up display of a point.
inline constexpr Text HudPoint{27473, "Point: "};
inline constexpr Text HudCode{27479, "Code: "};
inline constexpr Text HudRole{27482, "  Role: "};
inline constexpr Text HudDtmAttribute{27483, "  DTM: "};
inline constexpr Text HudNote{27484, "Note: "};

// Background drawing layers.
inline constexpr Text DxfStoreChainTitle{27802, "Store Drawing Line"};
inline constexpr Text DxfStorePointsOnly{27803,
                                         "Store the points only?\r\n\r\nAnswer No to join them into a figure as well."};
inline constexpr Text DxfImportedNote{27806, "From drawing"};
inline constexpr Text DxfPointName{27820, "DXF Point"};
inline constexpr Text DxfHudTitle{27826, "Drawing\r\n"};
inline constexpr Text DxfHudLayer{27827, "Layer: "};
}  // namespace text
