#include "roads/surface_volumes.h"

#include "landxml/surface_elements.h"
#include "platform/base/format.h"
#include "platform/surface/surface_library.h"
#include "roads/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

SurfaceVolumeReport ComputeSurfaceVolume(const SurfaceVolumeRequest& request, SurfaceLibrary& library,
                                         const CSurveyUtility& utility) {
  SurfaceVolumeReport report;
  if (!request.first) {
    report.outcome = SurfaceVolumeOutcome::SurfaceFailed;
    report.text = CLoadStr(text::VolumeFailed);
    return report;
  }
  const std::string name1 = request.first->getNameChar();
  const std::string name2 = request.second ? request.second->getNameChar() : std::string();
  double* r = report.results;
  // A volume over no common ground is not 0: the user hears that there is nothing to compute.
  const auto nothing = [&] {
    report.outcome = SurfaceVolumeOutcome::NothingToCompute;
    if (request.second == nullptr)
      report.text = QSprintf(text::VolumeAreaOffSurface, request.first->getName());
    else
      report.text = QSprintf(request.inside ? text::VolumeAreaOffOverlap : text::VolumeNoOverlap,
                             request.first->getName(), request.second->getName());
    return report;
  };
  if (!request.inside) {
    if (!library.twVolSurface(name1, name2, request.elevation, &r[0], &r[1], &r[2], &r[3], &r[4])) {
      if (library.twVolOutcome() == VolumeOutcome::NoOverlap) return nothing();
      report.outcome = SurfaceVolumeOutcome::SurfaceFailed;
      report.text = CLoadStr(text::VolumeFailed) + QString::fromStdString(name1);
      return report;
    }
  } else {
    if (request.boundary.size() < 3) {
      report.outcome = SurfaceVolumeOutcome::TooFewPoints;
      report.text = CLoadStr(text::VolumeTooFewPoints);
      return report;
    }
    library.twVolAreaStart(name1, name2, request.elevation);
    library.twVolAreaResetVertexList();
    // The library takes a boundary vertex northing first.
    for (const Pnt& p : request.boundary) library.twVolAreaAddVertex(p.northing, p.easting, p.elevation);
    if (!library.twVolAreaEnd(&r[0], &r[1], &r[2], &r[3], &r[4])) {
      if (library.twVolOutcome() == VolumeOutcome::NoOverlap) return nothing();
      report.outcome = SurfaceVolumeOutcome::AreaFailed;
      return report;
    }
  }
  const int volumeUnit = lx::SurfaceVolumeUnit(utility);
  const int areaUnit = lx::SurfaceAreaUnit(utility);
  QString text = QSprintf(text::VolumeSurface, request.first->getName());
  if (request.second)
    text += QSprintf(text::VolumeAgainstSurface, request.second->getName());
  else
    text += QSprintf(text::VolumeAgainstElevation, utility.FormatDistance(request.elevation));
  text += QSprintf(text::VolumeCut, utility.FormatVolume(r[0], volumeUnit, units::kCurrentUnit));
  text += QSprintf(text::VolumeFill, utility.FormatVolume(r[1], volumeUnit, units::kCurrentUnit));
  text += QSprintf(text::VolumeNet, utility.FormatVolume(r[2], volumeUnit, units::kCurrentUnit));
  text += QSprintf(text::VolumePerimeter, utility.FormatDistance(r[3]));
  text += QSprintf(text::VolumeArea, utility.FormatArea(r[4], areaUnit, units::kCurrentUnit));
  report.text = text;
  return report;
}

QString VolumeHistoryBlock(const QString& title, const QString& report) {
  return title + QStringLiteral("\r\n") + report;
}
