#pragma once

/// The volume between a surface and a second surface or a fixed elevation, over the whole surface or
/// inside a boundary, and its report.

#include "platform/survey/pnt.h"

#include <QString>

#include <vector>

class CSurveyUtility;
class SurfaceLibrary;

namespace lx {
class SurfaceQV;
}

struct SurfaceVolumeRequest {
  const lx::SurfaceQV* first = nullptr;   ///< The surface whose volume is taken.
  const lx::SurfaceQV* second = nullptr;  ///< Compared with it; null: with the elevation.
  double elevation = 0.0;                 ///< In the project's unit; passed in both cases.
  bool inside = false;                    ///< Inside the boundary, else over the whole surface.
  std::vector<Pnt> boundary;              ///< In order; the polygon closes from the last back to the first.
};

enum class SurfaceVolumeOutcome {
  Done,
  SurfaceFailed,     ///< The whole-surface volume failed: the first surface's name is reported.
  TooFewPoints,      ///< A boundary of fewer than three points.
  AreaFailed,        ///< The volume inside the boundary failed: nothing is reported.
  NothingToCompute,  ///< The surfaces, or the boundary and the surface, share no ground: the message says so.
};

struct SurfaceVolumeReport {
  SurfaceVolumeOutcome outcome = SurfaceVolumeOutcome::Done;
  double results[5] = {};  ///< Cut, fill, net, perimeter, plan area.
  QString text;            ///< The report when done; the message when the surface failed or there was nothing.
};

/// Computes the volume and writes its report: the surface, what it is compared with, the three volumes,
/// the perimeter and the area, each formatted in the current units.
[[nodiscard]] SurfaceVolumeReport ComputeSurfaceVolume(const SurfaceVolumeRequest& request, SurfaceLibrary& library,
                                                       const CSurveyUtility& utility);

/// The block appended to the computation history: the title on a line of its own, then the report.
[[nodiscard]] QString VolumeHistoryBlock(const QString& title, const QString& report);
