#pragma once

/// The gallery: a picture of every dialog and bar at the three window sizes, filled with a believable job,
/// and the checks that keep them one product (no clipped or empty caption, no overlapping controls, no
/// missing icon or help page, no tap target under 40 pixels at the two larger sizes).
///
/// A screen joins with one entry in a file of tools/gallery/screens:
///
///   GALLERY_SCREEN(CPrompt) { CPrompt("Delete point", 4).AskYesNo("Delete point 12 and its raw records?"); }
///
/// The body opens the screen as the program does. A modal dialog is pictured when it opens and then
/// closed; a body that returns a widget (a bar, a modeless window) has that widget pictured.

#include <QWidget>

#include <functional>

class CSurveyUtility;

namespace gallery {

/// The window the screens are shown in; dialogs cover it.
[[nodiscard]] QWidget& Frame();

/// Sets `units` up as the gallery's job has them: distances in metres to three decimals, so that every value
/// pictured agrees with the "m" beside it.
void UseMetres(CSurveyUtility& units);

/// A survey utility set up by UseMetres, for the screens that need no survey state of their own.
[[nodiscard]] CSurveyUtility& MetricUnits();

using Body = std::function<QWidget*()>;
struct Registration {
  Registration(const char* name, Body body);
};

}  // namespace gallery

#define GALLERY_CONCAT2(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT2(a, b)
/// Registers the screen `Name`; the braces that follow are its body and may return a widget to picture.
#define GALLERY_SCREEN(Name)                                                     \
  static QWidget* GALLERY_CONCAT(GalleryBody_, Name)();                          \
  static const gallery::Registration GALLERY_CONCAT(galleryRegistration_, Name)( \
      #Name, [] { return GALLERY_CONCAT(GalleryBody_, Name)(); });               \
  static QWidget* GALLERY_CONCAT(GalleryBody_, Name)()
