#pragma once

// The program folder of the tests that run the whole program on a project: a home holding the project "Site"
// in its folder Jobs, which the settings name as the recent project with no start tips, so that the main menu
// offers "Open Site" at start. Each step asserts, so a test calls it under ASSERT_NO_FATAL_FAILURE.

#include "platform/survey/pnt.h"

#include <functional>
#include <vector>

class CMainFrame;
class CQuenterlodeApp;
class IniFile;
class QByteArray;
class QString;
class QTemporaryDir;
class Screen;
class ScreenDriver;

/// Makes the project Jobs/Site in `home` holding `points` (stored as new points of no role), and the settings
/// that reopen it.
void MakeSite(const QTemporaryDir& home, const std::vector<Pnt>& points = {});
/// The same, with `fill` storing what the project holds on the program that makes it.
void MakeSite(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& fill);

/// Makes a further project `name` beside the Site of `home`, holding `points` (stored as new points of no role).
void MakeProject(const QTemporaryDir& home, const QString& name, const std::vector<Pnt>& points = {});

/// Sets a project file's lengths in metres, for `MakeDrawingSite`'s `project`.
void InMetres(IniFile& project);

/// Makes the Site of `home` as `MakeSite` does, with `contents` as its file `name`, which the project names as
/// its first background layer with the layer settings `conf`; `project` sets more of the project file first,
/// and `fill` stores what the project holds, as for `MakeSite`.
void MakeDrawingSite(const QTemporaryDir& home, const QString& name, const QByteArray& contents, const QString& conf,
                     const std::function<void(IniFile&)>& project = {},
                     const std::function<void(CQuenterlodeApp&)>& fill = {});

/// Runs the program in this process with `home` as its folder until it closes; a driver works its screens.
void RunProgram(const QString& home);

/// Runs `app` until it closes, with "Yes" to the question that ends it after the screens that `driver` already
/// expects; then lets go of the program folder that QUENTERLODE_HOME named and checks that every screen expected
/// came.
void RunUntilClosed(CQuenterlodeApp& app, ScreenDriver& driver);

/// Runs the program on the Site of `home`: "Open Site" on the main menu, then `work` on the main menu with the
/// project open, then "Exit". `screens` expects the screens that `work` opens, in their order; the question
/// that ends the program is answered "Yes".
void RunOnSite(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& work,
               const std::function<void(ScreenDriver&)>& screens = {});

/// Taps the frame's map where the world position `easting`, `northing`, `elevation` (project units) is drawn:
/// a press and a release of the left button at that pixel.
void TapMapAt(CMainFrame& frame, double easting, double northing, double elevation);
/// The same where `point` lies.
inline void TapMapAt(CMainFrame& frame, const Pnt& point) {
  TapMapAt(frame, point.easting, point.northing, point.elevation);
}

/// Chooses the point `name` in the coordinate database's list, opened to pick a point, and takes it with "Use".
void UsePointFromList(Screen& list, const QString& name);
