#pragma once

/// The line command bar of the frame (mode 6) and the figure it shows for a drawing's polyline or arc.

#include "map/map_host.h"

class CMainFrame;
struct segment_pnt;

/// A polyline or arc picked on a drawing layer: the line command bar shows it as a figure of the drawing,
/// from the home mode, the point tool or the bar itself. Any other item changes nothing.
void ShowDrawingChainFor(CMainFrame& frame, MapObject object, std::int64_t key);
/// A figure of the project picked on the map: the line command bar shows it from the segment that starts at
/// `vertex`, from the home mode, the point tool or the bar itself.
void ShowLineCmdBarFor(CMainFrame& frame, segment_pnt* vertex);
/// Hides the line command bar when it shows: the frame returns to the mode before it.
void HideLineCmdBar(CMainFrame& frame);
