#pragma once

/// The map's bars as the application hosts them: the line selection bar, which tools open to ask the user
/// for a line.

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

/// A figure or vertex of the project is about to be freed: the bar lets go of it.
void ForgetLine(CMainFrame& frame, const linear_info* figure, const segment_pnt* vertex);

/// A stored point picked on the map in frame modes 3 to 6: the point tool shows it (frame mode 5).
void ShowPointToolFor(CMainFrame& frame, MapObject object);

/// Opens the 3D control bar (frame mode 13), as the view control bar's button does.
void Show3DControlBar(CMainFrame& frame);

/// Paints the labels of the project's points over the map, inside the map window's paint.
void PaintProjectPointLabels(CQuenterlodeApp& app, CMainFrame& frame, QPainter& painter);

/// A place tapped on empty ground with the setting "MapToolbar" on: the map toolbar shows it (frame mode 19).
void ShowMapToolbarAt(CMainFrame& frame, const Pnt& point);
