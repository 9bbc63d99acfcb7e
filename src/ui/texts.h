#pragma once

/// Texts of the screen kit: the dialog base, the message box, the controls, the option tree and the file
/// browser. Ids below 40000 are those the screens have always had; the kit's own additions take ids from
/// 61000 (docs/architecture.md).

#include "platform/base/text.h"
#include "platform/widgets/texts.h"

namespace text {
// Bottom buttons and the header strip.
inline constexpr Text Ok{2629, "OK"};
inline constexpr Text Close{26296, "Close"};
inline constexpr Text Accept{26297, "Accept"};
inline constexpr Text Back{20490, "Back"};
inline constexpr Text Create{24601, "Create"};
/// The button that keeps a screen's choice as the default of new projects.
inline constexpr Text SaveAsDefault{23599, "Save as Default"};
inline constexpr Text CancelButton{24735, "Cancel"};
inline constexpr Text HelpPageMissing{26298, "This screen's help page is not installed."};
inline constexpr Text BatteryStatusTitle{61000, "Battery Status"};
inline constexpr Text HelpTapTip{61001, "Help for this screen"};
inline constexpr Text CalculatorTapTip{61002, "Calculator"};
inline constexpr Text DesktopTapTip{61003, "Show the desktop"};
inline constexpr Text KeyboardTapTip{61004, "On-screen keyboard"};
inline constexpr Text BatteryTapTip{61005, "Battery status"};
inline constexpr Text BatteryUnknown{61007, "The data collector battery is in an unknown state."};

// The message box.
inline constexpr Text Yes{24061, "Yes"};
inline constexpr Text No{24062, "No"};
inline constexpr Text Continue{24064, "OK"};
inline constexpr Text HelpPageNotOpened{61006, "The help page %s could not be opened."};

// The keypad.
inline constexpr Text KeypadTitle{15035, "Keypad"};
inline constexpr Text KeypadCalculator{15036, "Calc"};
inline constexpr Text KeypadEnter{61020, "Enter"};
inline constexpr Text KeypadShift{61021, "Shift"};
inline constexpr Text KeypadBackspace{61022, "Delete the character before the cursor"};
inline constexpr Text KeypadCalculatorTip{61023, "Work the value out on the calculator"};

// The option tree.
inline constexpr Text NoItemSelected{61030, "No Item Selected"};
inline constexpr Text SelectAnItem{61031, "Select an item to see its description."};
inline constexpr Text Checked{61032, "Checked"};
inline constexpr Text Unchecked{61033, "UnChecked"};

// The file browser.
inline constexpr Text StorageRoot{22338, "Storage"};
inline constexpr Text FileName{22339, "Name"};
inline constexpr Text FileSize{22340, "Size"};
inline constexpr Text FileDate{22341, "Date"};
inline constexpr Text ViewFile{28535, "View"};
inline constexpr Text SelectFolder{28536, "Select"};
inline constexpr Text OpenFile{28537, "Open"};
inline constexpr Text SaveFile{28538, "Save"};
inline constexpr Text ForbiddenFileName{28539,
                                        "A file name can't contain * ? \\ / : \" ' < > or |. Type another name."};
inline constexpr Text ReplaceFile{28540, "A file of this name exists. Replace it?"};
inline constexpr Text FileExists{28541, "A file of this name exists. Type another name."};
inline constexpr Text FileTooLarge{28542, "The file is too large to view here: more than 500 000 bytes."};
inline constexpr Text ViewFileTitle{28543, "View File"};
inline constexpr Text ResultsTitle{21654, "Results"};
inline constexpr Text ResultsCut{21656, "(Only the end of the file is shown.)\n"};
inline constexpr Text CogoHistoryTitle{22024, "COGO History"};
inline constexpr Text ResultsTextName{61049, "Text"};
inline constexpr Text FileSaved{28544, "The file %s was saved."};
inline constexpr Text FileFailed{61040,
                                 "The file %s could not be read or written. Check that the card is in and not full."};
inline constexpr Text FolderUnreadable{61041, "The folder %s can't be read. Choose another folder."};
inline constexpr Text FolderLoop{61042,
                                 "The folder %s leads back to %s, which is open above it; it is not opened again."};
inline constexpr Text MoreFolders{61046, "More"};
inline constexpr Text FolderList{61047, "Folders"};
inline constexpr Text FileList{61048, "Files"};
inline constexpr Text SizeBytes{61043, "%d bytes"};
inline constexpr Text SizeKilobytes{61044, "%.0f KB"};
inline constexpr Text SizeMegabytes{61045, "%.0f MB"};

// Field entry.
inline constexpr Text TypedNotANumber{81702, "\"%s\" is not a number. Type a number."};
inline constexpr Text RefusedTextReplaced{61050, "\"%s\" was not taken. The field holds the value in force again."};
inline constexpr Text RecallMenuTip{61010, "Recall a value"};
inline constexpr Text ChangesAfterRestart{28958, "The change takes full effect the next time the program starts."};
}  // namespace text
