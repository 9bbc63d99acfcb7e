#pragma once

/// The layout that the point-and-direction bars share: one row widget that fills the bar within a pixel's
/// margin, and in the first row of its grid two labelled entry fields side by side, each label and field
/// taking an equal column. The bar puts its buttons in the grid's rows below.

class CEditEx;
class QGridLayout;
class QLabel;
class QWidget;
struct Text;

struct CBarFieldRow {
  QWidget* row = nullptr;
  QGridLayout* grid = nullptr;
  QLabel* firstLabel = nullptr;
  CEditEx* firstField = nullptr;
  QLabel* secondLabel = nullptr;
  CEditEx* secondField = nullptr;
};

/// A bar's label: it wraps, and takes no more width than the bar gives it.
[[nodiscard]] QLabel* MakeBarLabel(const Text& caption, QWidget* parent);
/// Keeps `label` as narrow as the bar gives it, but never narrower than its longest word: it wraps between
/// words and no word is cut. Call it again when the text or the font changes.
void FitBarLabel(QLabel& label);
/// A bar's entry field in `mode`, owned by `owner` for its recalls, as narrow as the bar needs; with a
/// label, the label's buddy, named for the screen reader by it.
[[nodiscard]] CEditEx* MakeBarField(int mode, QWidget* owner, QLabel* label, QWidget* parent);

/// Lays `bar` out so, with labels and fields as above; each field takes its entry mode with the bar as its
/// owner and its label as its accessible name.
[[nodiscard]] CBarFieldRow MakeBarFieldRow(QWidget* bar, const Text& firstLabel, int firstMode, const Text& secondLabel,
                                           int secondMode);
