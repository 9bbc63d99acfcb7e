#pragma once

/// Texts of the resection, rounds, room setup and traverse screens, which also use those of the
/// measurement controller (measure/texts.h).

#include "platform/base/text.h"

namespace text {
// Traverse definition and closure
inline constexpr Text TraverseTitle{25915, "Traverse"};
inline constexpr Text TraverseClosureButton{25916, "Closure"};
inline constexpr Text TraversePickClosingPoint{25918, "Pick closing point"};
inline constexpr Text TraversePickReference{25919, "Pick reference"};
inline constexpr Text TraverseLastStation{25920, "Last station: %s"};
inline constexpr Text TraverseLastForesight{25921, "Last foresight: %s"};
inline constexpr Text TraverseCloseOnPoint{68010, "On a known point and its reference"};
inline constexpr Text TraverseCloseOnReference{68011, "By a foresight to a known point"};
inline constexpr Text TraverseCloseByAzimuth{68012, "On a known point with an azimuth"};
inline constexpr Text TraverseClosingPoint{68013, "Closing point"};
inline constexpr Text TraverseReference{68014, "Reference point"};
inline constexpr Text TraverseClosingAzimuth{68015, "Closing azimuth"};
inline constexpr Text ClosureLength{68016, "Length"};
inline constexpr Text ClosureLegs{68017, "Legs"};
inline constexpr Text ClosureLinear{68018, "Misclosure"};
inline constexpr Text ClosureNorthEast{68019, "North, east"};
inline constexpr Text ClosureAngular{68020, "Angular"};
inline constexpr Text ClosureHorizontalPrecision{68021, "Precision"};
inline constexpr Text ClosureVertical{68022, "Vertical"};
inline constexpr Text ClosureVerticalPrecision{68023, "Vertical precision"};
inline constexpr Text AdjustPositions{25854, "Adjust the positions in proportion to distance"};
inline constexpr Text AdjustPositionsCaption{25855, "Adjust positions"};
inline constexpr Text AdjustElevations{25856, "Adjust the elevations in proportion to distance"};
inline constexpr Text AdjustElevationsCaption{25857, "Adjust elevations"};
inline constexpr Text AdjustAngles{25858, "Spread the angular misclosure over the angles"};
inline constexpr Text AdjustAnglesCaption{25859, "Adjust angles"};
inline constexpr Text TraverseAdjustmentTitle{25880, "Traverse adjustment"};
inline constexpr Text AdjustPositionsQuestion{25881,
                                              "Adjust the positions of the traverse stations in proportion to "
                                              "distance? The stored points move."};
inline constexpr Text AdjustAnglesQuestion{25884,
                                           "Spread the angular misclosure evenly over the traverse angles? The "
                                           "stored points move."};
inline constexpr Text AdjustElevationsQuestion{25887,
                                               "Adjust the elevations of the traverse stations in proportion to "
                                               "distance? The stored points move."};

// Resection
inline constexpr Text ResectionResidualsTitle{15059, "Resection sights"};
inline constexpr Text ResidualPoint{15060, "Point"};
inline constexpr Text ResidualBacksight{15061, "BS"};
inline constexpr Text ResidualPosition{15062, "Pos."};
inline constexpr Text ResidualElevation{15063, "Elev."};
inline constexpr Text ResidualAngle{15064, "Angle res."};
inline constexpr Text ResidualDistance{15065, "Dist. res."};
inline constexpr Text ResidualHeight{15066, "Elev. res."};
inline constexpr Text ResectionSolvedPrefix{15067, "Solved. "};
inline constexpr Text ResectionFailedPrefix{15068, "Not solved. "};
inline constexpr Text ResectionPickPoint{15069, "Tap the known point to measure, or type its name."};
inline constexpr Text ResectionNote{24154, "Resection"};
inline constexpr Text ResectionSightPosition{24155, "Sight used for the position"};
inline constexpr Text ResectionSightElevationOnly{24156, "Sight used for the elevation only"};
inline constexpr Text ResectionSightWithElevation{24157, " and the elevation"};
inline constexpr Text ResectionSightNoElevation{24158, ", not the elevation"};
inline constexpr Text ResectionPrecisionNote{24159, "Resection precision N %s, E %s"};
inline constexpr Text ResectionStore{68040, "Store"};
inline constexpr Text ResectionClose{68041, "Close"};
inline constexpr Text ResectionPointLabel{68042, "Known point"};
inline constexpr Text ResectionHeightLabel{68043, "Instr. height"};

// Multi-set rounds
inline constexpr Text MultiSetListTitle{23201, "Multi-set rounds"};
inline constexpr Text MultiSetMeasure{23202, "Measure"};
inline constexpr Text MultiSetObservations{23204, "Readings"};
inline constexpr Text MultiSetAdd{23205, "Add target"};
inline constexpr Text MultiSetName{23206, "Target"};
inline constexpr Text MultiSetFaceLeft{23208, "FL"};
inline constexpr Text MultiSetFaceRight{23209, "FR"};
inline constexpr Text MultiSetStored{23210, "Stored"};
inline constexpr Text MultiSetBacksightRow{23211, "Backsight"};
inline constexpr Text MultiSetNameUsed{23212, "A point or a target of that name exists already. Type another name."};
inline constexpr Text MultiSetUnstoredQuestion{23213,
                                               "Some targets have not been stored. Close the rounds all the same?"};
inline constexpr Text MultiSetNextName{23216, "Next free name"};
inline constexpr Text MultiSetSearchRestored{23218, "The prism search settings are back as they were."};
inline constexpr Text MultiSetSearchSwitched{23219,
                                             "The prism search is narrowed for the rounds; it is put back when the "
                                             "rounds close."};
inline constexpr Text MultiSetObservationsTitle{23242, "Readings of the set"};
inline constexpr Text MultiSetStore{23244, "Store mean"};
inline constexpr Text MultiSetFace{23246, "Face"};
inline constexpr Text MultiSetResidualDirection{23247, "HA"};
inline constexpr Text MultiSetResidualZenith{23248, "ZA"};
inline constexpr Text MultiSetResidualDistance{23249, "SD"};
inline constexpr Text MultiSetInfoHeader{23251, "%s %s: %d face left, %d face right\n"};
inline constexpr Text MultiSetInfoMeans{23252, "Mean HA %s  ZA %s  SD %s\n"};
inline constexpr Text MultiSetInfoSpreads{23253, "Spread HA %s  ZA %s  SD %s\n"};
inline constexpr Text MultiSetInfoNoBacksight{23254, "no backsight reading"};
inline constexpr Text MultiSetInfoAngle{23255, "Angle from the backsight %s\n"};
inline constexpr Text MultiSetInfoNoMean{23256, "No reading in use: no mean."};
inline constexpr Text MultiSetNoDirection{23257, "-"};
inline constexpr Text MultiSetNoZenith{23258, "-"};
inline constexpr Text MultiSetNoDistance{23259, "-"};
inline constexpr Text MultiSetNoMean{23260,
                                     "There is no mean to store: the set or the backsight has no reading in use. "
                                     "Measure it or switch a reading on."};
inline constexpr Text MultiSetCheckBacksight{23262, "Check"};
inline constexpr Text MultiSetInfoReciprocal{23263, "Backsight elevation difference %s\n"};
inline constexpr Text MultiSetTurn{68050, "Turn the instrument to the target"};
inline constexpr Text MultiSetNewTarget{68051, "New target"};
inline constexpr Text MultiSetOverLimits{68052,
                                         "The spreads of the set exceed the instrument's tolerances. Store the mean "
                                         "all the same?"};

// Room setup
inline constexpr Text OccupyRoomSecondShot{23319, "Now measure the point on the baseline."};
inline constexpr Text OccupyRoomTitle{23320, "Room setup"};
inline constexpr Text OccupyRoomMeasure{23321, "Measure"};
inline constexpr Text OccupyRoomCompute{23322, "Compute"};
inline constexpr Text OccupyRoomReplaceSetup{23324,
                                             "The instrument is set up already. Replace the setup with a room "
                                             "setup?"};
inline constexpr Text Baseline0{23325, "Baseline at 0 degrees"};
inline constexpr Text Baseline90{23326, "Baseline at 90 degrees"};
inline constexpr Text Baseline180{23327, "Baseline at 180 degrees"};
inline constexpr Text Baseline270{23328, "Baseline at 270 degrees"};
inline constexpr Text OccupyRoomFirstShot{23329, "Measure the origin point."};
inline constexpr Text OccupyRoomStoreTitle{23334, "Room station"};
inline constexpr Text OccupyRoomNote{23335, "Room setup"};
inline constexpr Text OccupyRoomDirectionNote{23336, "Baseline: "};
inline constexpr Text OccupyRoomHeight{68060, "Instrument height"};
inline constexpr Text OccupyRoomEasting{68061, "Origin easting"};
inline constexpr Text OccupyRoomNorthing{68062, "Origin northing"};
inline constexpr Text OccupyRoomElevation{68063, "Origin elevation"};
inline constexpr Text OccupyRoomDirection{68064, "Baseline"};
inline constexpr Text OccupyRoomPointsCoincide{77900,
                                               "The point on the baseline lies on the origin. Press Measure and "
                                               "measure both points again, the second one along the baseline."};
}  // namespace text
