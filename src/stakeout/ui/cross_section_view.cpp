#include "stakeout/ui/cross_section_view.h"

#include "landxml/cross_sections.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "stakeout/guidance.h"

#include <algorithm>
#include <array>

namespace {

/// How far the slopes run from the hinge, vertically, so that they leave any view.
constexpr double kSlopeReach = 5000.0;
/// The centre line runs this many elevation ranges beyond the range at both ends.
constexpr double kCentreLineReach = 20.0;
constexpr double kFitMargin = 0.05;

[[nodiscard]] bool HasPlace(const Pnt& point) {
  return IsDefined(point.northing) && IsDefined(point.easting) && IsDefined(point.elevation);
}

void Polyline(scene::Scene& s, double x1, double y1, double x2, double y2) {
  const std::array<scene::Vec3, 2> points{scene::Vec3{x1, y1, 0}, scene::Vec3{x2, y2, 0}};
  s.InsertPolyline(points);
}

}  // namespace

SectionExtents CompleteSectionExtents(SectionExtents r) {
  const bool noOffsetMin = r.offsetMin > kNoSectionMinimum;
  const bool noOffsetMax = r.offsetMax < kNoSectionMaximum;
  if (noOffsetMin) r.offsetMin = noOffsetMax ? -50.0 : -r.offsetMax;
  if (noOffsetMax) r.offsetMax = r.offsetMin + 100.0;
  if (r.elevationMin > kNoSectionMinimum) r.elevationMin = -20.0;
  if (r.elevationMax < kNoSectionMaximum) {
    r.elevationMax = 20.0;
    r.elevationMin = -10.0;
  }
  if (r.elevationMin == r.elevationMax) {
    r.elevationMax += 1.0;
    r.elevationMin -= 1.0;
  }
  return r;
}

SectionExtents SurfaceSectionExtents(const lx::CrossSectSurfQV& surface) {
  SectionExtents r{kNoSectionMinimum + 1, kNoSectionMaximum - 1, kNoSectionMinimum + 1, kNoSectionMaximum - 1};
  SectionExtents found;
  if (surface.CalcMinMax(found.offsetMin, found.offsetMax, found.elevationMin, found.elevationMax)) r = found;
  return r;
}

void DrawCrossSectionView(CQLMControl& window, const lx::CrossSectSurfQV& surface, const StakeGuidance& guidance,
                          const SectionViewInput& input) {
  if (!guidance.m_stakeObject || window.GetKey() == 0) return;
  const StakeObject& object = *guidance.m_stakeObject;
  QLMView& view = window.View();
  scene::Scene& s = view.GetScene();
  if (s.OpenByKey(window.GetKey()) == scene::kFailed) return;

  // The surface line, redrawn from nothing.
  s.Flush(window.GetKey(), scene::Filter::Parse(QStringLiteral("geometry,segments")));
  s.SetColour(QStringLiteral("markers=blue,lines=blue"));
  s.SetMarkerSymbol(QStringLiteral("[*]"));
  s.SetMarkerSize(3.0);
  surface.DrawSection(view.Model(), 1.0, view.Host().LegacyBitmaps());

  SectionExtents range = CompleteSectionExtents(SurfaceSectionExtents(surface));

  s.OpenSubsegment(QStringLiteral("current"));
  s.SetMarkerSymbol(QStringLiteral("(*)"));
  s.SetColour(QStringLiteral("markers=black"));
  s.SetMarkerSize(5.0);
  const double* hint = &guidance.m_designStation;
  double station = 0, offset = 0;
  if (HasPlace(input.position) &&
      object.StationOffset(input.position, IsDefined(*hint) ? hint : nullptr, station, offset)) {
    const double elevation = input.position.elevation;
    const int side = offset < 0 ? -1 : 1;
    range.offsetMin = std::min(range.offsetMin, offset);
    range.offsetMax = std::max(range.offsetMax, offset);
    range.elevationMin = std::min(range.elevationMin, elevation);
    range.elevationMax = std::max(range.elevationMax, elevation);

    double hingeStation = 0, hingeOffset = 0;
    if (HasPlace(input.hinge) &&
        object.StationOffset(input.hinge, IsDefined(*hint) ? hint : nullptr, hingeStation, hingeOffset)) {
      // Beyond the hinge the view looks outward from it: the side toward the alignment ends there.
      if (side > 0 && offset > hingeOffset) range.offsetMin = hingeOffset;
      if (side < 0 && offset < hingeOffset) range.offsetMax = hingeOffset;
      const double hingeElevation = input.hinge.elevation;
      s.OpenSubsegment(QStringLiteral("cutfill"));
      s.SetColour(QStringLiteral("line=black"));
      s.SetLinePattern(QStringLiteral("- -"));
      Polyline(s, hingeOffset, hingeElevation, hingeOffset + side * input.cutSlope * kSlopeReach,
               hingeElevation + kSlopeReach);
      Polyline(s, hingeOffset, hingeElevation, hingeOffset + side * input.fillSlope * kSlopeReach,
               hingeElevation - kSlopeReach);
      s.Close();
    }

    s.OpenSubsegment(QStringLiteral("position"));
    s.SetMarkerSymbol(input.inTolerance ? QStringLiteral("(*)") : QStringLiteral("()"));
    s.SetColour(QStringLiteral("markers=red"));
    s.InsertMarker(scene::Vec3{offset, elevation, 0});
    s.Close();
  }
  s.Close();

  const double height = range.elevationMax - range.elevationMin;
  s.OpenSubsegment(QStringLiteral("cl"));
  s.SetColour(QStringLiteral("line=black"));
  Polyline(s, 0, range.elevationMin - kCentreLineReach * height, 0, range.elevationMax + kCentreLineReach * height);
  s.Close();
  s.Close();

  window.FitCameraToBox(range.offsetMin, range.offsetMax, range.elevationMin - height / 10,
                        range.elevationMax + height / 10, kFitMargin, 0);
  view.RedrawEverything(window.GetKey());
  window.Redraw();
}
