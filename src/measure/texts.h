#pragma once

/// Texts of the measurement controller.

#include "platform/base/text.h"

namespace text {
inline constexpr Text ReciprocalTraverseNote{15102,
                                             "Reciprocal traverse: the leg is reduced again with the mean "
                                             "height difference"};
inline constexpr Text ManualDistanceNote{25985, "Distance entered by hand"};
inline constexpr Text PointNumberOutOfRange{25986,
                                            "Point %s is outside the point numbers of this project (%d to %d). "
                                            "Enter a point number in that range or change the range in the "
                                            "settings."};
inline constexpr Text PointNumberTitle{25987, "Point number"};
inline constexpr Text OccupiedPointNotCheckPoint{15497,
                                                 "The instrument stands on this point. Pick another point to "
                                                 "check."};
inline constexpr Text CheckingPoint{25982, "Check shot to point %s: measure the point."};
inline constexpr Text BenchmarkStatus{25993, "Benchmark: measure the point of known elevation."};
inline constexpr Text PickBenchmark{25994, "Pick the benchmark point on the map."};
inline constexpr Text PickCheckPoint{25995, "Pick the point to check on the map."};
inline constexpr Text PickPlanePointA{25978, "Pick the first point of the wall on the map."};
inline constexpr Text PickPlanePointB{25979, "Pick the second point of the wall on the map."};
inline constexpr Text PickPerpendicularPoint{25983, "Pick the point to drop onto the line on the map."};
inline constexpr Text CheckShotTitle{26084, "Check shot"};
inline constexpr Text SetupNote{15101, "Instrument setup"};
inline constexpr Text TurnAndSearchQuestion{15103, "Turn the instrument to the backsight and search for the prism?"};
inline constexpr Text LaserMeterSetupTitle{15763, "Laser setup"};
inline constexpr Text MeasureBacksightStatus{25953, "Sight the backsight and measure."};
inline constexpr Text SetupTitle{25954, "Instrument setup"};
inline constexpr Text CircleNotSet{25955,
                                   "The horizontal circle could not be set. Check the instrument and set up again."};
inline constexpr Text TurnedOffBacksight{25956,
                                         "The instrument has been turned off the backsight. Sight the backsight "
                                         "and measure it again."};
inline constexpr Text AnglesNotRead{25957, "The instrument's angles could not be read. Check the link and try again."};
inline constexpr Text StoreBacksightTitle{25958, "Store backsight"};
inline constexpr Text NoteBacksight{25959, "Backsight"};
inline constexpr Text NoteHorizontalAngle{25960, " HA "};
inline constexpr Text NoteZenith{25961, " ZA "};
inline constexpr Text NoteSlopeDistance{25962, " SD "};
inline constexpr Text NoteHorizontalDistance{25963, " HD "};
inline constexpr Text NoteTargetHeight{25964, " HR "};
inline constexpr Text NoteObservation{25965, "Backsight observation:"};
inline constexpr Text NoteBacksightStored{25966, " stored as a point"};
inline constexpr Text NoteBacksightAzimuth{25967, " by azimuth"};
inline constexpr Text NoteBacksightPoint{25968, " to a known point"};
inline constexpr Text NoteBacksightKind{25969, "Backsight"};
inline constexpr Text NoteKnownDistance{25970, "Known horizontal distance "};
inline constexpr Text NoteDistanceResidual{25971, "Horizontal distance residual "};
inline constexpr Text NoteMeasuredElevation{25972, "Measured backsight elevation "};
inline constexpr Text NoteElevationResidual{25973, "Elevation residual "};
inline constexpr Text TurnQuestion{25974, "Turn the instrument to the backsight?"};
inline constexpr Text SetupNeededTitle{25989, "Setup"};
inline constexpr Text SetupNeededQuestion{25990, "The instrument is not set up. Set it up now?"};
inline constexpr Text SetupNeeded{25991, "The instrument is not set up. Set it up first."};
inline constexpr Text CheckBacksightTitle{25997, "Check backsight"};
inline constexpr Text NoSetupToCheck{25998, "There is no complete setup to check. Set up the instrument first."};
inline constexpr Text CheckBacksightStatus{25999, "Measure the backsight to check it."};
inline constexpr Text MoveTitle{26000, "Move instrument"};
inline constexpr Text MoveStart{26001, "Measure the point the instrument will stand on next."};
inline constexpr Text MoveStatus{26002, "Measure the new station."};
inline constexpr Text MoveCarry{26003, "Carry the instrument to the new station and set it up there."};
inline constexpr Text MoveReconnect{26004, "Reconnect the instrument now?"};
inline constexpr Text MoveRetry{26005, "The instrument did not connect. Try again?"};
inline constexpr Text MoveSetup{26006, "Set up on the new station now?"};
inline constexpr Text StoreBacksightQuestion{26009, "Store the backsight target as a point?"};
inline constexpr Text ObsHorizontalAngle{24188, "HA"};
inline constexpr Text ObsZenithAngle{24189, "ZA"};
inline constexpr Text ObsSlopeDistance{24190, "SD"};
inline constexpr Text ObsHorizontalDistance{24191, "HD"};
inline constexpr Text ObsHeightDifference{24192, "VD"};
inline constexpr Text ObsLatitude{24193, "Lat"};
inline constexpr Text ObsLongitude{24194, "Long"};
inline constexpr Text ObsEllipsoidalHeight{24195, "Ell. ht"};
inline constexpr Text ObsHorizontalPrecision{24196, "H prec"};
inline constexpr Text ObsHeightPrecision{24197, "V prec"};
inline constexpr Text ObsPdop{24198, "PDOP"};
inline constexpr Text ObsSpeed{24199, "Speed"};
inline constexpr Text ObsCourse{24200, "Course"};
inline constexpr Text ObsTime{24201, "Time"};
inline constexpr Text ObsNoPosition{24202, "No position"};
inline constexpr Text ObsWaitingForSolution{24203, "Waiting for a solution"};
inline constexpr Text ObsConversionBusy{24205, "Coordinates are being"};
inline constexpr Text ObsConversionBusyMore{24206, "converted; wait a moment"};

// Multi-set rounds
inline constexpr Text BacksightByAzimuthSet{23214, "Backsight"};
inline constexpr Text MultiSetTitle{26007, "Multi-set rounds"};
inline constexpr Text MultiSetFromSetupQuestion{26008, "Measure the rounds from the current setup?"};
inline constexpr Text MultiSetMeasureNext{68005, "Rounds: measure %s."};
inline constexpr Text SpreadOverLimit{15040, " (!)"};
inline constexpr Text StoredSetNote{15041, "Rounds: spread HA %s%s, ZA %s%s, SD %s%s"};

// Traverse closure and its report
inline constexpr Text TraverseClosureTitle{25852, "Traverse closure"};
inline constexpr Text TraverseNoClosure{25860, "None"};
inline constexpr Text TraverseNorthEast{25863, "N %s  E %s"};
inline constexpr Text TraverseNoAngularClosure{25864, "No closing azimuth"};
inline constexpr Text TraverseExactClosure{25865, "Exact"};
inline constexpr Text ReportLength{25870, "Traverse length:             "};
inline constexpr Text ReportLegs{25871, "Legs:                        "};
inline constexpr Text ReportClosingReference{25872, "Closing reference:           %s"};
inline constexpr Text ReportClosingAzimuth{25873, "Closing azimuth:             %s"};
inline constexpr Text ReportClosingPoint{25874, "Closing point:               %s"};
inline constexpr Text ReportLinear{25875, "Linear misclosure:           "};
inline constexpr Text ReportAngular{25876, "Angular misclosure:          "};
inline constexpr Text ReportHorizontalPrecision{25877, "Horizontal precision:        "};
inline constexpr Text ReportVertical{25878, "Vertical misclosure:         "};
inline constexpr Text ReportVerticalPrecision{25879, "Vertical precision:          "};
inline constexpr Text AdjustedPositionsNote{25882, "Traverse adjusted: positions in proportion to distance"};
inline constexpr Text AdjustedAnglesNote{25885, "Traverse adjusted: angular misclosure spread over the angles"};
inline constexpr Text AdjustedElevationsNote{25888, "Traverse adjusted: elevations in proportion to distance"};
}  // namespace text
