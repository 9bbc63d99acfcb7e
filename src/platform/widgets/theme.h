#pragma once

/// The look of every screen, in one place: colours, spacing and type. Flat surfaces, strong contrast for
/// sunlight, one accent colour, and large tabular digits for live values. Colour is never the only sign of a
/// state: an error also says so in words, a checked item also shows its mark. Sizes are design pixels
/// (CHiDpi); at the two larger window sizes every tap target is at least 40 screen pixels.

#include <QColor>
#include <QFont>

class QAbstractItemView;
class QApplication;
class QComboBox;

namespace theme {

// Colours. The display theme sets the surfaces, the borders and the header's run (`SetDisplayTheme`); the
// text, accent and state colours are the same in every theme.
inline QColor kBackground{0xFF, 0xFF, 0xFF};  ///< dialogs and bars
inline QColor kSurface{0xEE, 0xF1, 0xF4};     ///< buttons, header rows, read-only fields
inline QColor kSurfacePressed{0xD5, 0xDB, 0xE1};
inline const QColor kText{0x10, 0x14, 0x18};           ///< body text, values
inline const QColor kTextSecondary{0x45, 0x4D, 0x56};  ///< labels, units, hints
inline const QColor kTextDisabled{0x9A, 0xA1, 0xA8};
inline QColor kBorder{0xB8, 0xC0, 0xC8};
inline const QColor kAccent{0x0A, 0x58, 0xCA};  ///< focus, selection, the default button
inline const QColor kAccentPressed{0x08, 0x45, 0x9E};
inline const QColor kOnAccent{0xFF, 0xFF, 0xFF};
inline const QColor kSelection{0xD6, 0xE4, 0xFA};  ///< selected rows, behind kText
inline const QColor kError{0xB0, 0x1E, 0x1E};
inline const QColor kWarning{0x8A, 0x5A, 0x00};
/// The header strip runs from the first colour at its left edge to the second at its right.
inline QColor kHeaderStart{146, 164, 176};
inline QColor kHeaderEnd{0xFF, 0xFF, 0xFF};

/// The colours of a display theme: the face of buttons and bars, the two fills of the header strip, the
/// accent, and the shadow and highlight of edges. An empty colour keeps the program's own.
struct DisplayThemeColours {
  QColor face, fillA, fillB, accent, shadow, highlight;
};
/// Themes 1, 2 and 3; any other number is the standard theme.
[[nodiscard]] DisplayThemeColours DisplayTheme(int theme);
/// Makes a display theme the program's colours; `Apply` then hands them to the screens.
void SetDisplayTheme(int theme);

// Sizes in design pixels.
inline constexpr int kHeaderHeight = 20;     ///< the header strip
inline constexpr int kButtonBarHeight = 32;  ///< the bottom buttons
inline constexpr int kRowHeight = 22;        ///< a form row, a grid row, a list entry; a tap target
inline constexpr int kNarrowForm = 260;      ///< a form narrower than this puts its labels above their fields
inline constexpr int kFieldWidth = 104;      ///< the least width of a form's entry field: "1000000.000m" and its button
inline constexpr int kSpacing = 4;           ///< between controls
inline constexpr int kMargin = 5;            ///< inside a dialog's body
inline constexpr int kIconSize = 16;         ///< icons in rows and in the header
inline constexpr int kButtonIconSize = 16;   ///< icons of the large buttons
inline constexpr int kBarRowWidth = 400;     ///< the most of its width that a bar across the map lays its row over

// Type, in design pixels of character height.
inline constexpr int kBodyTextSize = 11;
inline constexpr int kSmallTextSize = 9;
inline constexpr int kTitleTextSize = 11;
inline constexpr int kValueTextSize = 18;  ///< live readings

/// The body font at the current scale.
[[nodiscard]] QFont BodyFont();
[[nodiscard]] QFont SmallFont();
[[nodiscard]] QFont TitleFont();
/// Large digits that keep their width, so that a changing reading does not jump.
[[nodiscard]] QFont ValueFont();
/// A fixed-pitch font for text files and instrument terminals.
[[nodiscard]] QFont FixedFont();
/// A font of `design` pixels character height at the current scale.
[[nodiscard]] QFont FontOfSize(int design, bool bold = false);

/// Gives the application the theme's palette, font and style sheet; again after the scale changed.
void Apply(QApplication& application);

/// Gives a drop-down's list rows the style sheet's row height, a finger's tap target, and its closed box the
/// arrow that tells it from a text field. The list's own item painter sizes rows by the font alone; every
/// drop-down takes this once it is made.
void UseRowHeight(QComboBox& combo);
/// Gives a list's or a tree's rows at least the row height, a finger's tap target, whatever their font and
/// icon ask and whenever the rows were filled (a style sheet's row height reaches rows laid out before the
/// view was first shown only after they are filled again).
void UseRowHeight(QAbstractItemView& view);

}  // namespace theme
