#pragma once

/// How a menu item or a dialog's bottom button shows a caption its place cannot hold on one line, so that the
/// caption still reads whole: broken at its blanks onto the lines the button's height holds, beside the
/// button's picture while there is room for it and alone otherwise; a caption that still does not fit takes
/// a smaller type, down to the program's small text. Run it again after every change of the button's size,
/// starting from the button's own font.

#include <QString>

class CBtn;

/// Puts `caption` (one line) on `button` in the form that fits the button's present size and font.
void FitWholeCaption(CBtn& button, const QString& caption);
