#pragma once

/// Texts of the application, its frame and its menus.

#include "map/ui/texts.h"
#include "platform/base/text.h"

namespace text {
inline constexpr Text AlreadyRunning{21985, "Quenterlode is already running. Switch to the open window."};
inline constexpr Text ProgramTitle{62000, "Quenterlode"};
inline constexpr Text LanguageMismatch{62001,
                                       "The language resource file \"%s\" version number \"%s\" does not match "
                                       "the application version number \"%s\".\r\n\r\nThe language will "
                                       "default to English."};
inline constexpr Text LanguageNotLoaded{62002,
                                        "Failed to load the language resource. The language will default to English."};
inline constexpr Text LanguageVersion{62003, "1.0.8.5"};
inline constexpr Text ProgramFolderNotFilled{62004, "The program folder %s could not be prepared: %s."};

// Project contents
inline constexpr Text NewProjectFailedTitle{22109, "New Project"};
inline constexpr Text ProjectFolderNotMade{22110, "The project folder could not be created:"};
inline constexpr Text NewProjectNotOpenedTitle{22113, "New Project"};
inline constexpr Text NewProjectNotOpened{22114, "The new project could not be opened. Its folder has been removed."};

// New project
inline constexpr Text ProjectNameForbidden{21531, "A project name may not contain any of these characters: "};
inline constexpr Text ProjectExistsStart{21532, "The name '"};
inline constexpr Text ProjectExistsMiddle{21533, " is already used in the data folder."};
inline constexpr Text ProjectExistsEnd{21535, " Choose another name."};
inline constexpr Text ProjectNameEmpty{21537, "Type a name for the new project."};
inline constexpr Text DataFolderMissingForNew{21539, "The data folder does not exist:"};
inline constexpr Text NewProjectTitle{21540, "New Project"};
inline constexpr Text ProjectNameLabel{62010, "Project name"};

// Menus
inline constexpr Text MenuTopo{15555, "Topo"};
inline constexpr Text MenuLinework{15556, "Linework"};
inline constexpr Text MenuExit{19001, "Exit"};
inline constexpr Text MenuProject{19002, "Project"};
inline constexpr Text MenuDraw{19003, "Draw"};
inline constexpr Text DrawNoPointsTitle{15099, "Draw"};
inline constexpr Text DrawNoPointsQuestion{15100,
                                           "The project holds no point to draw from. Store a point to start at?"};
inline constexpr Text DrawNameTaken{74404, "a point of that name is stored already."};
inline constexpr Text DrawStoreRefused{74405, "the point store refused it."};
inline constexpr Text LineToolNotStoredTitle{74406, "Store points"};
inline constexpr Text LineToolNotStored{74407,
                                        "Point %s could not be stored: %s The points before it are stored, the "
                                        "rest are not."};
inline constexpr Text MenuCalculations{19004, "Calculations"};
inline constexpr Text MenuDataManagement{19005, "Data"};
inline constexpr Text MenuInstrument{19006, "Instrument"};
inline constexpr Text MenuDisconnect{19007, "Disconnect"};
inline constexpr Text MenuExitProgram{19009, "Exit"};
inline constexpr Text MenuRecentProject{19010, "Open %s"};
inline constexpr Text MenuProjectManager{19011, "Projects"};
inline constexpr Text MenuImportExport{19012, "Import / Export"};
inline constexpr Text MenuSettings{19013, "Settings"};
inline constexpr Text MenuCalculationsTitle{19014, "Calculations"};
inline constexpr Text MenuInverse{19015, "Inverse"};
inline constexpr Text MenuCalculator{19016, "Calculator"};
inline constexpr Text MenuOffsets{19017, "Offsets"};
inline constexpr Text MenuTraverse{19019, "Traverse / Intersection"};
inline constexpr Text MenuArea{19020, "Area"};
inline constexpr Text MenuTriangle{19021, "Triangle"};
inline constexpr Text MenuDataManagementTitle{19022, "Data Management"};
inline constexpr Text MenuCoordinateDatabase{19023, "Coordinates"};
inline constexpr Text MenuLayers{19024, "Map Layers"};
inline constexpr Text MenuCutSheet{19025, "Cut Sheet"};
inline constexpr Text MenuImportExportTitle{19031, "Import / Export"};
inline constexpr Text MenuImportAscii{19032, "Import Coordinates"};
inline constexpr Text MenuExportAscii{19033, "Export Coordinates"};
inline constexpr Text MenuImportBackground{19034, "Import Background"};
inline constexpr Text MenuExportDxf{19035, "Export DXF"};
inline constexpr Text MenuSettingsTitle{19036, "Settings"};
inline constexpr Text MenuUnits{19037, "Units"};
inline constexpr Text MenuInstrumentSettings{19038, "Instrument"};
inline constexpr Text MenuJobInfo{19039, "Job Information"};
inline constexpr Text MenuProgramSettings{19040, "Program Settings"};
inline constexpr Text ConfirmExitQuestion{19041, "Close %s?"};
inline constexpr Text MenuTape{19042, "Tape"};
inline constexpr Text MenuTemplateSave{19043, "Save Template"};
inline constexpr Text MenuTemplateOpen{19044, "Open Template"};
inline constexpr Text MenuAlignments{20346, "Alignments"};
inline constexpr Text MenuLocalTransformation{20412, "Localization"};
inline constexpr Text MenuImportLandXml{20418, "Import LandXML"};
inline constexpr Text MenuCurveEditor{20464, "Curve Editor"};
inline constexpr Text MenuGeoCalculator{20470, "Geodetic Calculator"};
inline constexpr Text MenuCoordinateSystem{20483, "Coordinate System"};
inline constexpr Text MenuKeyboardShortcuts{62012, "Keyboard Shortcuts"};

// Project manager
inline constexpr Text ProjectManagerTitle{21706, "Projects"};
inline constexpr Text NewProjectButton{21707, "New"};
inline constexpr Text DeleteProjectButton{21708, "Delete"};
inline constexpr Text ProjectColumn{21722, "Project"};
inline constexpr Text DateColumn{21723, "Date"};
inline constexpr Text DataFolderTitle{21724, "Data Folder"};
inline constexpr Text RecallCalculator{21842, "Calculator"};
inline constexpr Text RecallKeypad{21849, "Keypad"};
inline constexpr Text RecallDistance{21852, "Distance between points"};
inline constexpr Text RecallDirection{32150, "Direction between points"};
inline constexpr Text RecallPointList{21845, "Choose from the points"};
inline constexpr Text RecallMapPoint{21846, "Pick on the map"};
inline constexpr Text RecallNewPoint{21854, "Store a new point"};
inline constexpr Text RecallStationOffset{21847, "Station and offset"};
inline constexpr Text RecallLaserSuffix{15030, " (laser distance)"};
inline constexpr Text RecallClose{21848, "Close"};
inline constexpr Text DataFolderIsProgramFolder{
    22025, "No data folder was found. Projects will be kept in the program's own folder until you choose another."};
inline constexpr Text DataFolderMissing{21725, "The data folder does not exist:"};
inline constexpr Text DataFolderChoose{21726, "Choose another data folder?"};
inline constexpr Text DateUnknown{21727, "(unknown)"};
inline constexpr Text DeleteProjectQuestion{21730, "Delete all files of the project '"};
inline constexpr Text OpenProjectNotDeleted{21733, "The open project cannot be deleted."};
inline constexpr Text ProjectAlreadyOpen{21734, "This project is already open."};
inline constexpr Text ProjectFolderKept{
    21735, "The project's files were deleted, but its folder holds other folders and was kept:"};
inline constexpr Text OpenProjectButton{21736, "Open"};
inline constexpr Text CloseButton{15026, "Close"};

// Key map
inline constexpr Text KeyMapTitle{22548, "Keyboard Shortcuts"};
inline constexpr Text KeyAssign{22549, "Assign"};
inline constexpr Text KeyUserButton{22550, "User Button"};
inline constexpr Text KeyDefaults{22552, "Defaults"};
inline constexpr Text KeyClear{22554, "Clear"};
inline constexpr Text KeyAssignWide{22555, "Assign Key"};
inline constexpr Text KeyClearWide{22556, "Clear Key"};
inline constexpr Text KeyAssignNarrow{22557, "Assign"};
inline constexpr Text KeyClearNarrow{22558, "Clear"};
inline constexpr Text KeyActionColumn{22559, "Command"};
inline constexpr Text KeyKeyColumn{22560, "Key"};
inline constexpr Text EdmModeUnnamed{22561, "(not available)"};
inline constexpr Text EdmModePrefix{22562, "EDM: "};
inline constexpr Text KeyDefaultsQuestion{22563, "Bring back the keys the program came with?"};
inline constexpr Text KeyPressPrompt{22564, "Press the key for %s."};
inline constexpr Text KeyDuplicate{22602,
                                   "The key %s is also bound to another command. The command higher in the list runs."};
inline constexpr Text ShortcutsOff{62013, "Disable shortcuts"};

// Job information
inline constexpr Text JobNoteCrew{21991, "Crew: %s"};
inline constexpr Text JobNoteInstrument{21992, "Instrument: %s"};
inline constexpr Text JobNoteSerial{21993, "Instrument serial number: %s"};
inline constexpr Text JobNoteTemperature{21994, "Temperature: %s"};
inline constexpr Text JobNotePressure{21995, "Pressure: %s"};
inline constexpr Text JobNotePpm{21996, "PPM: %s"};
inline constexpr Text JobNoteNote1{21997, "Note 1: %s"};
inline constexpr Text JobNoteNote2{21998, "Note 2: %s"};
inline constexpr Text JobPageTitle{23386, "Job"};
inline constexpr Text JobInformationTitle{23387, "Job Information"};
inline constexpr Text JobCrew{62020, "Crew"};
inline constexpr Text JobInstrument{62021, "Instrument"};
inline constexpr Text JobSerial{62022, "Serial number"};
inline constexpr Text JobTemperature{62023, "Temperature"};
inline constexpr Text JobPressure{62024, "Pressure"};
inline constexpr Text JobPpm{62025, "PPM"};
inline constexpr Text JobNote1{62026, "Note 1"};
inline constexpr Text JobNote2{62027, "Note 2"};

// Units and scale
inline constexpr Text UnitsTitle{23588, "Units and Scale"};
inline constexpr Text DirectionNorthAzimuth{23590, "North azimuth"};
inline constexpr Text DirectionSouthAzimuth{23591, "South azimuth"};
inline constexpr Text DirectionBearing{23592, "Quadrant bearing"};
inline constexpr Text DefaultsSavedTitle{23597, "Default Settings"};
inline constexpr Text DefaultsSaved{23598, "These units are now the defaults for new projects."};
inline constexpr Text FormDecimal{23600, "Decimal feet"};
inline constexpr Text FormFeetInches{23601, "Feet and inches"};
inline constexpr Text AngleDegrees{23602, "Degrees"};
inline constexpr Text AngleGon{23603, "Gon"};
inline constexpr Text AngleRadians{23604, "Radians"};
inline constexpr Text DontShowUnitsAgain{28560, "Don't show this page for new projects"};
inline constexpr Text DistanceUnitLabel{62030, "Distance"};
inline constexpr Text DistanceFormLabel{62031, "Form"};
inline constexpr Text DistanceDecimalsLabel{62032, "Distance decimals"};
inline constexpr Text AngleUnitLabel{62033, "Angle"};
inline constexpr Text AngleFormatLabel{62034, "Format"};
inline constexpr Text AngleDecimalsLabel{62035, "Angle decimals"};
inline constexpr Text DirectionLabel{62036, "Direction"};
inline constexpr Text ScaleFactorLabel{62037, "Scale factor"};
inline constexpr Text ScaleFactorInvalid{62038, "The scale factor must be a number above 0."};

// Battery
inline constexpr Text BatteryCharging{22051, "The battery is charging. "};
inline constexpr Text BatteryPercent{22052, "Battery: %d%% left."};
inline constexpr Text BatteryHigh{22053, "The battery is high."};
inline constexpr Text BatteryLow{22054, "The battery is low."};
inline constexpr Text BatteryCritical{22055, "The battery is critically low: save your work."};
inline constexpr Text BatteryNone{22056, "The data collector has no battery."};

// Coordinate systems
inline constexpr Text UserCoordSysImported{15397, "%d coordinate systems were imported."};
inline constexpr Text ImportUserCoordSysTitle{15393, "Import User Systems"};
inline constexpr Text UserCoordSysImportTitle{15394, "User Coordinate Systems"};
inline constexpr Text CoordSysTitle{15401, "Coordinate Systems"};
inline constexpr Text CoordSysMissing{15402, "These coordinate systems of your list are not in the dictionaries:\r\n"};
inline constexpr Text CoordSysRestore{15403, "Restore the user coordinate systems from "};
inline constexpr Text ProjectCoordSysMissing{15404, "The project's coordinate system "};
inline constexpr Text ProjectCoordSysMissingEnd{15405, " is not in the dictionaries.\r\n"};
inline constexpr Text CoordSysReplaceAll{62040, "Same answer for all"};

// Memory
inline constexpr Text LowMemory{
    22026, "Less than %d KB of memory is free. Close other programs, or save your work and restart."};
inline constexpr Text LowMemoryTitle{22027, "Low Memory"};
inline constexpr Text LowMemoryCheck{22029, "Warn when memory is low"};

// Start tips
inline constexpr Text StartTipsTitle{24859, "Tip of the Day"};
inline constexpr Text StartTipsOk{24860, "OK"};
inline constexpr Text StartTipsNext{24861, "Next Tip"};
inline constexpr Text StartTipsOff{62011, "Don't show tips at start"};
inline constexpr Text PanModeStatus{22156, "Pan: drag the map"};
inline constexpr Text ZoomModeStatus{22157, "Zoom: drag up to zoom in, down to zoom out"};
inline constexpr Text ZoomWindowStatus{22158, "Zoom window: drag a box round the area to show"};
inline constexpr Text ZoomWindowPerspectiveStatus{22159, "Zoom window: drag a box round the area to look at"};
inline constexpr Text OrbitModeStatus{22162, "Orbit: drag to turn the view"};
inline constexpr Text StakeOccupiedPoint{15291,
                                         "This is the point the instrument stands on. Choose another point to stake."};

// The last setup at the opening of a project
inline constexpr Text UseLastSetupQuestion{32116, "Use the last instrument setup of this project?"};
inline constexpr Text UseLastSetupCheck{32119, "Don't ask again"};

// Instrument choice
inline constexpr Text InstrumentTitle{28680, "Instrument"};
inline constexpr Text InstrumentConnect{28682, "Connect"};
inline constexpr Text InstrumentDisconnect{28683, "Disconnect"};
inline constexpr Text ProfileNameEmpty{28684, "The profile needs a name."};
inline constexpr Text ProfileLastOne{28685, "The last profile of this kind can't be deleted."};
inline constexpr Text ProfileDeleteQuestion{28686, "Delete the selected profile?"};
inline constexpr Text NewProfileTitle{28687, "New Profile"};
inline constexpr Text NewProfilePrompt{28688, "Name of the new profile:"};
inline constexpr Text NewProfileDefault{28689, "My Profile"};
inline constexpr Text ProfileNameTaken{15337, "A profile of that name exists already. Type another name."};
inline constexpr Text KindTotalStation{62041, "Total Station"};
inline constexpr Text KindTotalStationDemo{62042, "Total Station Demo"};
inline constexpr Text KindLaserMeter{62043, "Laser Distance Meter"};
inline constexpr Text KindGnssRover{62044, "GNSS Rover"};
inline constexpr Text KindGnssReference{62045, "GNSS Reference"};
inline constexpr Text KindGnssDemo{62046, "GNSS Demo"};
inline constexpr Text KindNone{62047, "No Instrument"};
inline constexpr Text ProfileNew{62048, "New"};
inline constexpr Text ProfileDelete{62049, "Delete"};
inline constexpr Text ProfileConfigure{62050, "Configure"};
inline constexpr Text LandXmlTitle{62051, "Design file"};
inline constexpr Text SettingsTitle{28871, "Program settings"};
inline constexpr Text SetDisplay{28872, "Display"};
inline constexpr Text SetTheme{32118, "Colour theme"};
inline constexpr Text SetTheme0{28876, "Standard"};
inline constexpr Text SetTheme1{28877, "Sunlight"};
inline constexpr Text SetTheme2{28878, "Dusk"};
inline constexpr Text SetTheme3{28879, "Night"};
inline constexpr Text SetFontSize{28887, "Menu text size"};
inline constexpr Text SetFontNormal{28888, "Normal"};
inline constexpr Text SetFontLarge{28889, "Large"};
inline constexpr Text SetPoints{28923, "Points"};
inline constexpr Text SetCoordinateOrder{28965, "Coordinate order"};
inline constexpr Text SetOrderNE{28966, "North, East"};
inline constexpr Text SetOrderEN{28967, "East, North"};
inline constexpr Text SetOrderXY{28968, "X, Y"};
inline constexpr Text SetAlphaNumeric{28924, "Point names may hold letters"};
inline constexpr Text SetRangeMin{28925, "Lowest automatic point number"};
inline constexpr Text SetRangeMax{28926, "Highest automatic point number"};
inline constexpr Text SetPromptDescription{28928, "Ask for a description new to the project"};
inline constexpr Text SetTimeStamp{28964, "Time stamps in the raw file"};
inline constexpr Text SetMapLabels{28972, "Map labels"};
inline constexpr Text SetLabelId{28973, "Point name"};
inline constexpr Text SetLabelDescription{28974, "Description"};
inline constexpr Text SetLabelElevation{28975, "Elevation"};
inline constexpr Text SetLabelLod{28976, "Fewer labels when zoomed out"};
inline constexpr Text SetHudFont{15289, "Map information text size"};
inline constexpr Text SetUnits{15633, "Units of new projects"};
inline constexpr Text SetDistanceUnit{29002, "Distance unit"};
inline constexpr Text SetDistanceForm{28977, "Distance form"};
inline constexpr Text SetDistanceDecimals{28978, "Distance decimals"};
inline constexpr Text SetAngleUnit{28979, "Angle unit"};
inline constexpr Text SetAngleFormat{28980, "Angle format"};
inline constexpr Text SetAngleDecimals{28981, "Angle decimals"};
inline constexpr Text SetShowUnitsPage{15631, "Show the units page for a new project"};
inline constexpr Text SetDirection{28982, "Direction"};
inline constexpr Text SetScale{29000, "Scale factor"};
inline constexpr Text SetGnss{28918, "GNSS"};
inline constexpr Text SetEpRecord{28919, "Write epoch records to the raw file"};
inline constexpr Text SetPozTagging{29003, "Tag occupations for post-processing"};
inline constexpr Text SetAutoStats{28920, "Take statistics automatically"};
inline constexpr Text SetAutoStore{28921, "Store when the occupation is complete"};
inline constexpr Text SetMaxAge{28922, "Oldest real-time corrections used (s)"};
inline constexpr Text SetPromptRawLogging{29010, "Ask about logging raw data"};
inline constexpr Text SetSkipModem{28874, "Skip the modem settings"};
inline constexpr Text SetRefSetup{15632, "Show the reference receiver set-up"};
inline constexpr Text SetInput{28891, "Input"};
inline constexpr Text SetSipType{28892, "Keyboard"};
inline constexpr Text SetSip1{28893, "Program keypad"};
inline constexpr Text SetSip2{28894, "System keyboard"};
inline constexpr Text SetSip3{28895, "System keyboard, shown at once"};
inline constexpr Text SetExtendedEdit{28896, "Field buttons"};
inline constexpr Text SetEdit1{28897, "None"};
inline constexpr Text SetEdit2{28898, "Recall"};
inline constexpr Text SetEdit3{28899, "Recall and keypad"};
inline constexpr Text SetStations{28952, "Stations"};
inline constexpr Text SetStationFormat{28953, "Station format"};
inline constexpr Text SetStation1{28954, "1+000.000"};
inline constexpr Text SetStation0{28955, "10+00.000"};
inline constexpr Text SetStation2{28956, "1000.000"};
inline constexpr Text SetForceTangential{28957, "Keep alignment elements tangential"};
inline constexpr Text SetDynamicHorizontal{15836, "Horizontal guidance follows the position"};
inline constexpr Text SetStakeout{28969, "Stakeout"};
inline constexpr Text SetTolerance{28930, "Stake tolerance"};
inline constexpr Text SetRefModeTs{28883, "Guidance from (total station)"};
inline constexpr Text SetRefModeGs{28873, "Guidance from (GNSS)"};
inline constexpr Text SetRefNone{28884, "North"};
inline constexpr Text SetRefInstrument{28933, "Instrument"};
inline constexpr Text SetRefBacksight{28934, "Backsight"};
inline constexpr Text SetRefPoint{28935, "Reference point"};
inline constexpr Text SetRefNorth{28936, "Direction of travel"};
inline constexpr Text SetRefPointName{28937, "Reference point name"};
inline constexpr Text SetRefLine1{29005, "Reference line from point"};
inline constexpr Text SetRefLine2{29006, "Reference line to point"};
inline constexpr Text SetAddToId{28939, "Added to staked point names"};
inline constexpr Text SetTurn3D{28940, "Turn the instrument"};
inline constexpr Text SetTurn2D{28941, "Horizontally"};
inline constexpr Text SetTurn3DOn{28942, "To the design elevation"};
inline constexpr Text SetLineMode{28943, "Line staking"};
inline constexpr Text SetLineMode0{28944, "Station and offset"};
inline constexpr Text SetLineMode1{28945, "Nearest point"};
inline constexpr Text SetLineMode2{28946, "Perpendicular"};
inline constexpr Text SetRobotic{26576, "Robotic staking"};
inline constexpr Text SetStakeSurface{26577, "Stake to surface"};
inline constexpr Text SetFade{32147, "Fade staked points"};
inline constexpr Text SetLayoutDialog{15324, "Show the stake point screen"};
inline constexpr Text SetResultsDialog{15338, "Show the stake results"};
inline constexpr Text SetStoreStake{15327, "Store staked points"};
inline constexpr Text SetShowStakeStored{32148, "Show points stored while staking"};
inline constexpr Text SetStakeList{15335, "Use the stake list"};
inline constexpr Text SetNextNearest{15505, "Next point is the nearest"};
inline constexpr Text SetGeneral{28907, "General"};
inline constexpr Text SetLanguage{28959, "Language"};
inline constexpr Text SetLanguageDefault{28960, "English"};
inline constexpr Text SetLanguageTitle{28961, "Language"};
inline constexpr Text SetLanguageChoose{28962, "Choose a language file"};
inline constexpr Text SetLanguageFileTitle{28194, "Language file"};
inline constexpr Text SetStartTips{28908, "Show a tip at the start"};
inline constexpr Text SetTraceLog{28909, "Keep a trace log"};
inline constexpr Text SetLastSetup{15554, "Offer the last instrument set-up"};
inline constexpr Text SetBluetooth{28970, "Leave Bluetooth on at exit"};
inline constexpr Text SetRangeWrong{28971,
                                    "The lowest automatic point number must be below the highest. Change one of them."};
inline constexpr Text SetNotANumber{62053, "This value is not a number. Type a number."};
inline constexpr Text SetNotAPositiveNumber{62054, "This value must be a number above 0. Type another."};
inline constexpr Text SetNotANumberFromZero{81708, "This value must be a number, 0 or more. Type another."};
inline constexpr Text SetNotAWholeNumber{81709, "This value must be a whole number. Type another."};
inline constexpr Text TopoLineworkOff{24394, "Linework off"};
inline constexpr Text TopoNewFigure{24405, "New figure"};
inline constexpr Text TopoLine{24395, "Line"};
inline constexpr Text TopoCurve{24396, "Curve"};
inline constexpr Text TopoArc{24397, "Arc"};
inline constexpr Text TopoFigure{24398, "Figure"};
inline constexpr Text TopoDescription{24399, "Code"};
inline constexpr Text TopoMore{24402, "More"};
inline constexpr Text TopoMenu{24404, "Main menu"};
inline constexpr Text TopoBack{24390, "Back"};
inline constexpr Text TopoViewControl{24391, "View bar"};
inline constexpr Text TopoInstrumentBar{24392, "Instrument bar"};
inline constexpr Text TopoMenuSuffix{24393, " menu"};
inline constexpr Text TopoPointId{62056, "Next point"};
inline constexpr Text TopoDraw{62057, "Drawing"};
inline constexpr Text TopoStaking{62058, "Staking"};
inline constexpr Text TopoInverse{62059, "Inverse"};
inline constexpr Text TopoOffset{62060, "Station and offset"};
inline constexpr Text TopoPattern{62061, "Pattern"};
inline constexpr Text RawPointsNotInTable{
    62095,
    "The raw data file holds %d points that the point table lacks, as an import or a store cut short "
    "leaves them. Store them in the point table now?"};

// Setup procedures of the instrument bar
inline constexpr Text PickTraverseReference{68030, "Tap the reference point of the traverse on the map."};
inline constexpr Text PickResectionPoint{68032, "Tap the known point to measure on the map."};
inline constexpr Text PickTraverseClosingPoint{68031, "Tap the closing point of the traverse on the map."};
inline constexpr Text LocalizationNotFitted{
    70707,
    "The raw data file %s could not be read, so the site was not localized on the known point. Check the "
    "storage card, then set the reference again."};
inline constexpr Text CoordSysBackupTitle{70709, "Coordinate System Backup"};
inline constexpr Text CoordSysBackupNotWritten{
    70710,
    "The backup of your coordinate systems, %s, could not be written: %s. Your systems are kept; free some "
    "space, then save the system again to back them up."};
}  // namespace text
