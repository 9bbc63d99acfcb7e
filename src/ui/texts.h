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

// Field entry.
inline constexpr Text RecallMenuTip{61010, "Recall a value"};
}  // namespace text
