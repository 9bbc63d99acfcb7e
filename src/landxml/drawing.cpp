// The drawing of the geometry elements and alignments into the map, through the map model.

#include "landxml/alignment.h"
#include "map/model.h"
#include "platform/survey/computations.h"
#include "platform/survey/station_calc.h"

#include <algorithm>
#include <cmath>

namespace lx {

void LineQV::DrawGeometry(QLMModel& model) const {
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  if (!start.IsDefined() || !end.IsDefined() || cogoCalc_samePnts(start, end)) return;
  model.InkLine(&start, &end, 1);
}

void CurveQV::DrawGeometry(QLMModel& model) const {
  const Pnt a = PositionOf(getStart());
  const Pnt b = PositionOf(getEnd());
  const Pnt c = PositionOf(getCenter());
  if (!a.IsDefined() || !b.IsDefined() || !c.IsDefined()) return;
  const double chord = dist(a, b);
  const double z = azm(a, b);
  double delta = 0, middleDirection = 0;
  if (getRot() == kCounterClockwise) {
    delta = normang(difazm(azm(c, b), azm(c, a)));
    middleDirection = z + delta / 4;
  } else {
    delta = normang(difazm(azm(c, a), azm(c, b)));
    middleDirection = z - delta / 4;
  }
  // The chord from the start to the arc's middle, a quarter of the central angle off the whole chord.
  const Pnt m = dcalc_trav(a, middleDirection, (chord * 0.5) / std::cos(delta * 0.004363323129985833));
  if ((b.easting == c.easting && b.northing == c.northing) || (m.easting == a.easting && m.northing == a.northing))
    return;
  model.InsertArcThroughPnts(&a, &m, &b);
}

void SpiralQV::DrawGeometry(QLMModel& model, int viewRes) const {
  if (isRadiusStartInfinite() == isRadiusEndInfinite()) return;
  const double length = hasValue_Length() ? getLength() : 0.0;
  if (!(length > 0) || (getRadiusStart() == 0 && getRadiusEnd() == 0)) return;
  const Pnt start = PositionOf(getStart());
  const Pnt end = PositionOf(getEnd());
  const Pnt pi = PositionOf(getPI());
  if (!start.IsDefined() || !end.IsDefined() || !pi.IsDefined()) return;
  const bool fromStart = isRadiusStartInfinite();
  const Pnt& tangent = fromStart ? start : end;
  const Pnt& other = fromStart ? end : start;
  const double radius = fromStart ? getRadiusEnd() : getRadiusStart();
  if (!(radius > 0) || std::isinf(radius)) return;
  const int n = std::clamp(viewRes, 1, 96);
  const double h = length / n;
  const double a0 = azm(tangent, pi);
  model.RestartInk();
  model.InkPoint(&tangent, 1);
  for (double s = h; s < length - h / 2; s += h) {
    const double theta = (90 * s) / ((length / s) * radius * 3.1415926535898);
    const double x = SpiralStationX(s, theta, 8);
    const double y = SpiralStationY(s, theta, 8);
    double deflection = std::atan(y / x) * 57.295779513082195;
    const double chord = std::sqrt(x * x + y * y);
    if (!fromStart) deflection = -deflection;
    const double azimuth = getRot() == kCounterClockwise ? a0 - deflection : a0 + deflection;
    const Pnt point = dcalc_trav(tangent, azimuth, chord);
    model.InkPoint(&point, 1);
  }
  model.InkPoint(&other, 1);
}

void ChainQV::DrawGeometry(QLMModel& model) const {
  for (const Leg& leg : Legs()) {
    if (leg.arc)
      model.InsertArcThroughPntsKeepZ(&leg.from, &leg.through, &leg.to);
    else
      model.InkLine(&leg.from, &leg.to, 1);
  }
}

namespace {

/// Draws a line, curve or spiral of a geometry; an element of another kind draws nothing here.
void DrawElement(const CoordGeomType& element, QLMModel& model, int viewRes) {
  switch (element.kind()) {
    case ElementKind::Spiral:
      static_cast<const SpiralQV&>(element).DrawGeometry(model, viewRes);
      break;
    case ElementKind::Curve:
      static_cast<const CurveQV&>(element).DrawGeometry(model);
      break;
    case ElementKind::Line:
      static_cast<const LineQV&>(element).DrawGeometry(model);
      break;
    default:
      break;
  }
}

}  // namespace

void CoordGeomQV::DrawGeometry(QLMModel& model, int viewRes) const {
  for (const auto& element : GeomList()) DrawElement(*element, model, viewRes);
}

void AlignmentQV::DrawGeometry(QLMModel& model, int viewRes) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!geometry) return;
  scene::Scene& s = model.GetScene();
  for (const auto& element : geometry->GeomList()) {
    if (!element) continue;
    // Each element draws into an unnamed segment that carries it, so that a pick on the map finds the
    // element, and through its parents the alignment.
    const scene::Key key = s.OpenSegment(QString());
    if (key == scene::kFailed) continue;
    s.SetUserValue(key, 0, reinterpret_cast<std::uintptr_t>(static_cast<const Object*>(element.get())));
    model.RestartInk();
    if (element->kind() == ElementKind::Chain)
      static_cast<const ChainQV&>(*element).DrawGeometry(model);
    else
      DrawElement(*element, model, viewRes);
    s.Close();
  }
}

void AlignmentQV::DrawStationMarks(QLMModel& model, bool eraseOnly, bool legacyBitmaps,
                                   const std::function<QString(double)>& formatStation,
                                   const std::function<QString(double)>& formatDistance) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!coordGeoms_ || coordGeoms_->IsEmpty()) return;
  model.ClearBitmapMarkers(7);
  model.ClearBitmapMarkers(8);
  if (eraseOnly || !geometry) return;
  DrawStationMarks(
      model, *geometry, legacyBitmaps, formatStation, formatDistance,
      [this](const CoordGeomType&, double station, Pnt& point) { return PointAtStation(point, station, 0, 0) != 0; });
}

void AlignmentQV::DrawStationMarks(QLMModel& model, const CoordGeom& geometry, bool legacyBitmaps,
                                   const std::function<QString(double)>& formatStation,
                                   const std::function<QString(double)>& formatDistance) const {
  model.ClearBitmapMarkers(7);
  model.ClearBitmapMarkers(8);
  DrawStationMarks(model, geometry, legacyBitmaps, formatStation, formatDistance,
                   [](const CoordGeomType& element, double, Pnt& point) {
                     return element.getPntAtDistanceOffset(point, element.getLength(), 0) != 0;
                   });
}

void AlignmentQV::DrawStationMarks(QLMModel& model, const CoordGeom& geometry, bool legacyBitmaps,
                                   const std::function<QString(double)>& formatStation,
                                   const std::function<QString(double)>& formatDistance,
                                   const std::function<bool(const CoordGeomType&, double, Pnt&)>& endOf) const {
  double station = hasValue_StaStart() && getStaStart() != 0 ? getStaStart() : 0.0;
  if (getStart()) {
    Pnt start;
    start.easting = getStart()->getEasting();
    start.northing = getStart()->getNorthing();
    start.elevation = getStart()->getElevation();
    const QString label = formatStation(station);
    if (start.IsDefined()) model.InsertBitmapMarker(&start, legacyBitmaps ? 3178 : 1448, 7, 1, &label, 1);
  }
  for (const auto& element : geometry.GeomList()) {
    const ElementKind kind = element->kind();
    if (kind != ElementKind::Chain && kind != ElementKind::Spiral && kind != ElementKind::Curve &&
        kind != ElementKind::Line)
      continue;
    station += element->getLength();
    Pnt point;
    if (!endOf(*element, station, point)) continue;
    const QString label = formatDistance(station);
    model.InsertBitmapMarker(&point, legacyBitmaps ? 3176 : 1443, 8, 1, &label, 1);
  }
}

}  // namespace lx

namespace lx {

void CoordGeomQV::BuildFromFigure(const QLMFigureVertex* first) {
  const QLMFigureVertex* p = first;
  while (p) {
    if (p->Kind() != 0 && p->Kind() != 6) {
      p = p->Next();
      continue;
    }
    const QLMFigureVertex* r = p->Next();
    if (!r) break;
    if (r->Kind() == 6) {
      if (!r->Next()) break;
      // A smoothed run gives no element: the walk goes on after its last vertex.
      const QLMFigureVertex* last = r;
      while (last->Next() && last->Next()->Kind() == 6) last = last->Next();
      p = last->Next();
      continue;
    }
    switch (r->Kind()) {
      case 0:
        AddLine(p->Point(), r->Point());
        p = r;
        break;
      case 1:
      case 2:
        if (const QLMFigureVertex* e = r->Next()) {
          AddArcByCentre(p->Point(), r->Point(), e->Point(), r->Kind() == 2);
          p = e;
        } else {
          AddLine(p->Point(), r->Point());
          p = r;
        }
        break;
      case 3:
        if (const QLMFigureVertex* e = r->Next()) {
          AddArcThreePoint(p->Point(), r->Point(), e->Point());
          p = e;
        } else {
          AddLine(p->Point(), r->Point());
          p = r;
        }
        break;
      default:
        p = r;
        break;
    }
  }
}

}  // namespace lx
