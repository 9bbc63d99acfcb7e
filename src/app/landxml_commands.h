#pragma once

/// The design file's screens in the application: the parcels list and the parcel tool.

#include "map/map_host.h"

class CMainFrame;

/// A parcel's boundary (or the parcel itself) picked on the map: the parcel tool shows that parcel.
void ShowParcelToolFor(CMainFrame& frame, MapObject object);
