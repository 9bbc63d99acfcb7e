#pragma once

/// How a button shows a caption its place cannot hold on one line. Every button of the program takes one of two
/// forms, chosen by where it sits (`CaptionFit`). Run it again after every change of the button's size or font,
/// starting from the button's own font.

#include <QString>

#include <initializer_list>

class CBtn;

/// What a caption gives up when its button cannot hold it on one line.
enum class CaptionFit {
  /// A bar's button: the caption goes onto two lines at its first blank; if it still does not fit, a button
  /// with an icon shows the icon alone and gives the caption as its tooltip.
  GiveWayToIcon,
  /// A menu item or a dialog's bottom button, whose caption must read whole: broken at its blanks onto the
  /// lines the button's height holds, beside the button's picture while there is room for it and alone
  /// otherwise; a caption that still does not fit takes a smaller type, down to the program's small text.
  ReadWhole,
};

/// Puts `caption` (one line, or the line breaks it holds kept) on `button` in the form `fit` that suits the
/// button's present size and font.
void FitCaption(CBtn& button, const QString& caption, CaptionFit fit = CaptionFit::GiveWayToIcon);

/// Fits the captions of a row of buttons that must read whole (a dialog's bottom row), each to its button's
/// present width, so that the row takes one form: every caption beside its picture, or, where one shown
/// caption had to give up its picture, every caption alone. Null buttons, hidden ones and those without a caption
/// are passed over, and a button made without a picture leaves the others theirs.
void FitCaptionRow(std::initializer_list<CBtn*> buttons);
