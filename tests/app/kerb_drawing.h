#pragma once

// The background drawing of the tests that tap a drawing's polyline on the map of the running program.

#include "app/main_frame.h"
#include "map/model.h"
#include "map/view.h"

/// A kerb of three straight vertices at northings near 4,000,000, with elevations 1.5, 2.5 and 3.5, on the
/// layer KERB.
inline constexpr char kKerb[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nPOLYLINE\n8\nKERB\n66\n1\n70\n0\n"
    "0\nVERTEX\n8\nKERB\n10\n500000.1234\n20\n4000000.5678\n30\n1.5\n"
    "0\nVERTEX\n8\nKERB\n10\n500010.1234\n20\n4000000.5678\n30\n2.5\n"
    "0\nVERTEX\n8\nKERB\n10\n500010.1234\n20\n4000010.5678\n30\n3.5\n"
    "0\nSEQEND\n8\nKERB\n"
    "0\nENDSEC\n0\nEOF\n";

/// Shows the whole kerb on the frame's map.
inline void FitKerb(CMainFrame& frame) {
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  view.FitCameraToBox(499995 - origin[0], 500015 - origin[0], 3999995 - origin[1], 4000015 - origin[1], 0, 0, 0);
}
