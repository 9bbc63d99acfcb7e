#pragma once

/// The map's bars as the application hosts them: the line and point selection bars, which tools open to ask
/// the user for a line or a point.

#include "map/map_host.h"
#include "platform/survey/pnt.h"

#include <functional>

class CMainFrame;
class CQuenterlodeApp;
class QPainter;
struct linear_info;
struct segment_pnt;

/// What a tool that asked for a line gets when the bar closes: the chosen figure and the picked segment
/// (which the layout dialogs take), both null after cancel. A segment or a line by points comes as a
/// temporary figure that lives until the bar's next accept.
using LineRequester = std::function<void(linear_info* figure, segment_pnt* segment)>;

/// Shows the line selection bar for a requester (frame mode 10), or hides it and answers the requester;
/// `segmentOnly` 1 for a requester that takes a single segment. Nothing when the frame has no such bar.
void ShowSelectLineToolbar(CMainFrame& frame, int show, LineRequester requester = {}, int segmentOnly = 0);

/// A figure or vertex of the project is about to be freed: the line selection bar and the line command bar
/// let go of it.
void ForgetLine(CMainFrame& frame, const linear_info* figure, const segment_pnt* vertex);

/// The current point in frame modes 3 to 6: the point tool shows it (frame mode 5).
void ShowPointToolFor(CMainFrame& frame, const Pnt& point);
/// Hides the point tool when it shows; the frame goes back to the mode it had before.
void HidePointTool(CMainFrame& frame);

/// Opens the 3D control bar (frame mode 13), as the view control bar's button does.
void Show3DControlBar(CMainFrame& frame);

/// Paints the labels of the project's points over the map, inside the map window's paint.
void PaintProjectPointLabels(CQuenterlodeApp& app, CMainFrame& frame, QPainter& painter);

/// A place tapped on empty ground with the setting "MapToolbar" on: the map toolbar shows it (frame mode 19).
void ShowMapToolbarAt(CMainFrame& frame, const Pnt& point);

/// What a tool that waits for one point is told: the chosen point, or null when the user cancelled.
using PointRequester = std::function<void(const Pnt* point)>;

/// Asks the user for one point with the point selection bar (frame mode 9): `prompt` stands in the map's status
/// line and the bar starts from `name`; the point is tapped on the map, typed by name or stored new. The bar is
/// hidden and the frame's previous mode restored, then `picked` hears of the accepted point, or of none on
/// Cancel. With `askToStore` 1 a design or drawing point is first offered for storing as a project point.
void PickPointWithBar(CMainFrame& frame, const QString& prompt, PointRequester picked, const QString& name = {},
                      int askToStore = 0);
