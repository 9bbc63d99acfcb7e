#pragma once

/// How a bar's button shows a caption its place cannot hold, the same on every bar: the caption goes onto two
/// lines at its first blank; if it still does not fit, a button with an icon shows the icon alone and gives the
/// caption as its tooltip. Run it again after every change of the button's size or font.

#include <QString>

class CBtn;

/// Puts `caption` (one line) on `button` in the form that fits the button's present size.
void FitCaption(CBtn& button, const QString& caption);
