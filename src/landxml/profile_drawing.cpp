// The profile graph of a vertical alignment and its 3D line on the map, through the map model.

#include "landxml/alignment.h"
#include "landxml/profile.h"
#include "map/model.h"
#include "platform/base/undefined.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

const AlignmentQV* OwningAlignment(const Object* element) {
  for (const Object* up = element ? element->parent() : nullptr; up; up = up->parent())
    if (const auto* alignment = dynamic_cast<const AlignmentQV*>(up)) return alignment;
  return nullptr;
}

/// A graph stretch is drawn in this many steps.
constexpr int kGraphSteps = 48;

}  // namespace

std::optional<ProfAlignQV::CurveExtent> ProfAlignQV::CurveOf(const PVI& element, double at) {
  if (element.kind() == ElementKind::ParaCurve) {
    const double length = static_cast<const ParaCurve&>(element).getLength();
    if (!std::isfinite(length) || IsUndefined(length)) return std::nullopt;
    return CurveExtent{at - length / 2, at + length / 2};
  }
  if (element.kind() == ElementKind::UnsymParaCurve) {
    const auto& curve = static_cast<const UnsymParaCurve&>(element);
    const double li = curve.getLengthIn(), lo = curve.getLengthOut();
    if (!std::isfinite(li) || !std::isfinite(lo) || IsUndefined(li) || IsUndefined(lo)) return std::nullopt;
    return CurveExtent{at - li, at + lo};
  }
  return std::nullopt;
}

void ProfAlignQV::ComputeBounds() {
  stationMin_ = elevationMin_ = 99999999.0;
  stationMax_ = elevationMax_ = -99999999.0;
  ResetExtremes();
  double station = 0, elevation = 0;
  int isHigh = 0;
  while (NextExtreme(&station, &elevation, &isHigh)) {
    stationMin_ = std::min(stationMin_, station);
    stationMax_ = std::max(stationMax_, station);
    elevationMin_ = std::min(elevationMin_, elevation);
    elevationMax_ = std::max(elevationMax_, elevation);
  }
}

void ProfAlignQV::DrawGraphRange(QLMModel& model, double s1, double s2) const {
  if (!std::isfinite(s1) || !std::isfinite(s2) || std::abs(s2 - s1) < 0.0001) return;
  model.RestartInk();
  const auto add = [&](double station) {
    double elevation = 0;
    if (GetElevationAt(&elevation, StationToDistance(station))) model.InkXYZ(station, elevation * exaggeration_, 0, 0);
  };
  const double step = (s2 - s1) / kGraphSteps;
  add(s1);
  for (int k = 1; k < kGraphSteps; ++k) {
    const double station = s1 + k * step;
    if (step > 0 ? station >= s2 : station <= s2) break;
    add(station);
  }
  add(s2);
}

void ProfAlignQV::DrawGraph(QLMModel& model, double exaggeration, int foregroundColourIndex) {
  exaggeration_ = exaggeration;
  ComputeBounds();
  const auto& list = PVIElements();
  for (int i = 0; i + 1 < list.GetCount(); ++i) {
    const PVI& q = *list.GetAt(i);
    const PVI& r = *list.GetAt(i + 1);
    double tangentStart = q.getStation();
    if (const auto curve = CurveOf(q, q.getStation())) {
      DrawGraphRange(model, curve->start, curve->end);
      tangentStart = curve->end;
    }
    const auto next = CurveOf(r, r.getStation());
    DrawGraphRange(model, tangentStart, next ? next->start : r.getStation());
  }
  if (stationMin_ > stationMax_) return;
  scene::Scene& s = model.GetScene();
  s.OpenSubsegment(QStringLiteral("axis"));
  s.SetColourByIndex(QStringLiteral("lines"), foregroundColourIndex);
  const double low = elevationMin_ * exaggeration_, high = elevationMax_ * exaggeration_;
  model.InkLineXYZ(stationMin_, low, 0, stationMax_, low, 0, 0);
  model.InkLineXYZ(stationMin_, low, 0, stationMin_, high, 0, 0);
  s.Close();
}

void ProfAlignQV::DrawMapRange(QLMModel& model, double d1, double d2, int viewRes) const {
  if (!std::isfinite(d1) || !std::isfinite(d2) || std::abs(d2 - d1) < 0.001) return;
  const int n = std::max(viewRes, 1);
  const double step = (d2 - d1) / n;
  model.RestartInk();
  Pnt point;
  const auto add = [&](double distance) {
    if (PointAtDistance(point, distance)) model.InkPoint(&point, 1);
  };
  add(d1);
  for (int k = 1; k < n; ++k) {
    const double distance = d1 + k * step;
    if (step > 0 ? distance >= d2 : distance <= d2) break;
    add(distance);
  }
  add(d2);
}

void ProfAlignQV::DrawOnMap(QLMModel& model, int viewRes) const {
  const auto& list = PVIElements();
  if (list.GetCount() < 2 || !segmentKey()) return;
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(segmentKey()) == scene::kFailed) return;
  model.Store().FlushContents(QStringLiteral("."), QStringLiteral("geometry"));
  s.SetSelectability(QStringLiteral("everything=off"));
  const AlignmentQV* alignment = OwningAlignment(this);
  const CoordGeomQV* geometry = alignment ? alignment->FirstCoordGeom() : nullptr;
  const double length = geometry ? geometry->getLength() : kUndefined;
  Pnt point;
  for (int i = 0; i + 1 < list.GetCount(); ++i) {
    const PVI& q = *list.GetAt(i);
    const PVI& r = *list.GetAt(i + 1);
    double tangentStart = DistanceOf(q);
    if (const auto curve = CurveOf(q, DistanceOf(q))) {
      DrawMapRange(model, curve->start, curve->end, viewRes);
      tangentStart = curve->end;
    }
    const auto next = CurveOf(r, DistanceOf(r));
    double tangentEnd = next ? next->start : DistanceOf(r);
    if (IsDefined(length) && tangentEnd > length) tangentEnd = length;
    if (PointAtDistance(point, tangentStart)) model.InsertPointMarker(&point);
    if (PointAtDistance(point, tangentEnd)) model.InsertPointMarker(&point);
    DrawMapRange(model, tangentStart, tangentEnd, viewRes);
  }
  s.Close();
}

}  // namespace lx
