#pragma once

/// Texts of the settings and project files and of the key map.

#include "platform/base/text.h"

namespace text {
// Project file
inline constexpr Text ProjectFileTitle{22111, "Project file"};
inline constexpr Text ProjectFileNotWritten{22112,
                                            "The project file could not be written. The old file is unchanged; "
                                            "check that the storage card is in place and not full."};
inline constexpr Text ProjectFolderMissing{22115, "The project folder does not exist."};
inline constexpr Text ProjectFileUnreadable{22116, "The project file cannot be opened or has no FILES section."};
inline constexpr Text ProjectNotOpened{22118, "The project could not be opened."};

// Settings file
inline constexpr Text SettingsNotRead{60500,
                                      "The settings file %s could not be read: %s. The program runs with its "
                                      "default settings and will not overwrite that file; repair or remove it "
                                      "and start the program again."};
inline constexpr Text SettingsNotWritten{60501,
                                         "The settings could not be saved to %s: %s. The old file is "
                                         "unchanged."};
inline constexpr Text SettingsTitle{60502, "Settings"};

// Key map: key names
inline constexpr Text KeyNone{22566, "(none)"};
inline constexpr Text KeyEnter{22567, "Enter"};
inline constexpr Text KeyEscape{22568, "Esc"};
inline constexpr Text KeyTab{22569, "Tab"};
inline constexpr Text KeyBackspace{22570, "Backspace"};
inline constexpr Text KeyShift{22571, "Shift"};
inline constexpr Text KeyCtrl{22572, "Ctrl"};
inline constexpr Text KeyAlt{22573, "Alt"};
inline constexpr Text KeySpace{22574, "Space"};
inline constexpr Text KeyEnd{22575, "End"};
inline constexpr Text KeyHome{22576, "Home"};
inline constexpr Text KeyInsert{22577, "Insert"};
inline constexpr Text KeyDelete{22578, "Delete"};
inline constexpr Text KeyPageUp{22579, "Page Up"};
inline constexpr Text KeyPageDown{22580, "Page Down"};
inline constexpr Text KeyLeft{22581, "Left"};
inline constexpr Text KeyUp{22582, "Up"};
inline constexpr Text KeyRight{22583, "Right"};
inline constexpr Text KeyDown{22584, "Down"};
inline constexpr Text KeyF1{22585, "F1"};
inline constexpr Text KeyF2{22586, "F2"};
inline constexpr Text KeyF3{22587, "F3"};
inline constexpr Text KeyF4{22588, "F4"};
inline constexpr Text KeyF5{22589, "F5"};
inline constexpr Text KeyF6{22590, "F6"};
inline constexpr Text KeyF7{22591, "F7"};
inline constexpr Text KeyF8{22592, "F8"};
inline constexpr Text KeyF9{22593, "F9"};
inline constexpr Text KeyF10{22594, "F10"};
inline constexpr Text KeyF11{22595, "F11"};
inline constexpr Text KeyF12{22596, "F12"};
inline constexpr Text KeyApp1{22597, "App button 1"};
inline constexpr Text KeyApp2{22598, "App button 2"};
inline constexpr Text KeyApp3{22599, "App button 3"};
inline constexpr Text KeyApp4{22600, "App button 4"};
inline constexpr Text KeyApp5{22601, "App button 5"};

// Key map: actions
inline constexpr Text ActMeasPnt{22604, "Measure point"};
inline constexpr Text ActSideshotAuto{22608, "Sideshot (auto store)"};
inline constexpr Text ActSideshot{22610, "Sideshot"};
inline constexpr Text ActTempObs{22612, "Temporary observation"};
inline constexpr Text ActDistOffset{22614, "Distance offset"};
inline constexpr Text ActHorzAngOffset{22616, "Horizontal angle offset"};
inline constexpr Text ActMultiSet{22618, "Multiple sets"};
inline constexpr Text ActResection{22620, "Resection"};
inline constexpr Text ActTargetHgt{22622, "Target height"};
inline constexpr Text ActOccupyPnt{22624, "Occupy point"};
inline constexpr Text ActLevel{22625, "Level bubble"};
inline constexpr Text ActChkBacksight{22626, "Check backsight"};
inline constexpr Text ActChkPnt{22628, "Check point"};
inline constexpr Text ActStakePnt{22630, "Stake point"};
inline constexpr Text ActStakeList{22632, "Stake list"};
inline constexpr Text ActInverse{22634, "Inverse"};
inline constexpr Text ActTravInter{22636, "Traverse / intersection"};
inline constexpr Text ActStnOffset{22638, "Station and offset"};
inline constexpr Text ActCalculator{22640, "Calculator"};
inline constexpr Text ActAutomapLib{22642, "Automap library"};
inline constexpr Text ActFigureList{22644, "Figure list"};
inline constexpr Text ActStorePnt{22648, "Store point"};
inline constexpr Text ActDeletePnt{22650, "Delete last point"};
inline constexpr Text ActCoordDB{22652, "Coordinate database"};
inline constexpr Text ActAddComment{22654, "Add comment"};
inline constexpr Text ActRawFileView{22656, "View raw file"};
inline constexpr Text ActCogoHistory{22658, "COGO history"};
inline constexpr Text ActMenuHome{28500, "Main menu"};
inline constexpr Text ActSip{28502, "Keypad"};
inline constexpr Text ActEdmMode1{28504, "EDM mode 1"};
inline constexpr Text ActEdmMode2{28506, "EDM mode 2"};
inline constexpr Text ActEdmMode3{28508, "EDM mode 3"};
inline constexpr Text ActEdmMode4{28510, "EDM mode 4"};
inline constexpr Text ActEdmMode5{28512, "EDM mode 5"};
inline constexpr Text ActEdmMode6{28514, "EDM mode 6"};
inline constexpr Text ActEdmMode7{28516, "EDM mode 7"};
inline constexpr Text ActEdmMode8{28518, "EDM mode 8"};
inline constexpr Text ActMapLayers{28519, "Map layers"};
inline constexpr Text ActPrismSrch{28520, "Prism search"};
inline constexpr Text ActPrismTrk{28521, "Prism tracking"};
inline constexpr Text ActPrismAtr{28522, "Automatic target recognition"};
inline constexpr Text ActLaser{28523, "Laser pointer"};
inline constexpr Text ActEgl{28524, "Guide light"};
inline constexpr Text ActJoystick{28525, "Joystick"};
inline constexpr Text ActEdm{35592, "EDM mode"};
inline constexpr Text ActPositive{35593, "OK in dialogs"};
inline constexpr Text ActNegative{35594, "Cancel in dialogs"};
inline constexpr Text ActMeasMode{35595, "Measurement mode"};
}  // namespace text
