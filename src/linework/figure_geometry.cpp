// The geometry of figure segments: the segment walk, stations and lengths, arcs, areas and the report.

#include "linework/figures.h"
#include "linework/texts.h"
#include "platform/base/format.h"
#include "platform/survey/area_calc.h"
#include "platform/survey/computations.h"

#include <cmath>

namespace {

bool IsArcMiddle(int kind) { return kind >= 1 && kind <= 3; }
bool IsStraightOrCurve(int kind) { return kind == 0 || kind == 6; }

double Normalized(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0 ? degrees + 360.0 : degrees;
}

double PlanDistance(const Pnt& a, const Pnt& b) { return std::hypot(b.easting - a.easting, b.northing - a.northing); }

}  // namespace

int CFigures::GetNextSegmentKind(const segment_pnt* vertex) {
  const segment_pnt* n = vertex ? vertex->next() : nullptr;
  return n ? n->kind : -1;
}

segment_pnt* CFigures::GetSegmentEndVertex(const segment_pnt* vertex) {
  segment_pnt* n = vertex ? vertex->next() : nullptr;
  if (!n) return nullptr;
  if (IsStraightOrCurve(n->kind)) return n;
  if (IsArcMiddle(n->kind)) return n->next();
  return nullptr;
}

segment_pnt* CFigures::GetNextSegmentStart(const segment_pnt* vertex) {
  segment_pnt* end = GetSegmentEndVertex(vertex);
  return end && end->next() ? end : nullptr;
}

bool CFigures::LoadCalc(const segment_pnt* vertex, StationCalc& calc) const {
  const segment_pnt* n = vertex ? vertex->next() : nullptr;
  if (!n) return false;
  if (IsStraightOrCurve(n->kind)) return calc.Init(StationElement::Line, 0, 0, vertex->pnt, Pnt{}, n->pnt);
  const segment_pnt* e = n->next();
  if (!e) return false;
  switch (n->kind) {
    case 1:
      return calc.Init(StationElement::ArcByCentre, 0, 0, vertex->pnt, n->pnt, e->pnt);
    case 2:
      return calc.Init(StationElement::ArcByCentre, 1, 0, vertex->pnt, n->pnt, e->pnt);
    case 3:
      return calc.Init(StationElement::ArcThroughPoint, 0, 0, vertex->pnt, n->pnt, e->pnt);
    default:
      return false;
  }
}

int CFigures::InitSegmentCalc(const segment_pnt* vertex) {
  // A refused segment leaves nothing loaded, so that no query answers from the segment before.
  if (LoadCalc(vertex, m_calc)) return 1;
  m_calc = StationCalc();
  return 0;
}

int CFigures::GetSegmentPointAt(const segment_pnt* vertex, double station, double offset, Pnt& point) {
  if (!InitSegmentCalc(vertex)) return 0;
  return stacalc_xy(m_calc, station, offset, point);
}

int CFigures::GetSegmentStationOffset(const segment_pnt* vertex, const Pnt& point, double& station, double& offset,
                                      Pnt* foot) {
  if (!InitSegmentCalc(vertex)) return 0;
  if (!stacalc_staoff(m_calc, point, station, offset)) return 0;
  if (foot) GetSegmentPointAt(vertex, station, 0, *foot);
  return 1;
}

double CFigures::GetSegmentLength(const segment_pnt* vertex, bool horizontalOnly) {
  if (!vertex || !vertex->next() || !InitSegmentCalc(vertex)) return 0;
  const int kind = vertex->next()->kind;
  double length = 0;
  if (IsStraightOrCurve(kind))
    length = m_calc.TotalLength();
  else if (IsArcMiddle(kind))
    length = m_calc.ArcLength();
  if (horizontalOnly) return length;
  const segment_pnt* end = GetSegmentEndVertex(vertex);
  if (end && vertex->pnt.HasElevation() && end->pnt.HasElevation()) {
    const double dz = end->pnt.elevation - vertex->pnt.elevation;
    return std::sqrt(length * length + dz * dz);
  }
  return length;
}

double CFigures::GetFigureLength(const linear_info* figure, bool horizontalOnly) {
  if (!figure || figure->vertices.empty()) return 0;
  double total = 0;
  for (const segment_pnt* s = &figure->vertices.front(); s; s = GetNextSegmentStart(s))
    total += GetSegmentLength(s, horizontalOnly);
  return total;
}

int CFigures::GetPointAtDistance(const linear_info* figure, double distance, double offset, Pnt& point) {
  if (!figure || figure->vertices.empty()) return 0;
  double before = 0;
  for (const segment_pnt* s = &figure->vertices.front(); s;) {
    const double length = GetSegmentLength(s, true);
    const segment_pnt* following = GetNextSegmentStart(s);
    if (distance <= before + length || !following) return GetSegmentPointAt(s, distance - before, offset, point);
    before += length;
    s = following;
  }
  return 0;
}

int CFigures::GetArcCentre(const segment_pnt* vertex, Pnt& centre) {
  const segment_pnt* n = vertex ? vertex->next() : nullptr;
  if (!n) return 0;
  if (n->kind == 1 || n->kind == 2) {
    centre = n->pnt;
    return 1;
  }
  const segment_pnt* e = n->next();
  if (n->kind != 3 || !e) return 0;
  const Pnt& a = vertex->pnt;
  const Pnt& b = n->pnt;
  const Pnt& c = e->pnt;
  if (!a.IsDefined() || !b.IsDefined() || !c.IsDefined()) return 0;
  double x = 0, y = 0;
  // Differences from the first point keep the digits of coordinates far from the origin.
  if (!CSurveyUtility::CircleCenter(0, 0, b.easting - a.easting, b.northing - a.northing, c.easting - a.easting,
                                    c.northing - a.northing, &x, &y))
    return 0;
  centre = Pnt{};
  centre.easting = a.easting + x;
  centre.northing = a.northing + y;
  centre.elevation = a.HasElevation() && b.HasElevation() && c.HasElevation()
                         ? (a.elevation + b.elevation + c.elevation) / 3
                         : kUndefined;
  return 1;
}

int CFigures::GetArcRadius(const segment_pnt* vertex, double& radius) {
  Pnt centre;
  if (!GetArcCentre(vertex, centre)) return 0;
  radius = PlanDistance(vertex->pnt, centre);
  return 1;
}

int CFigures::IsLargeArc(const Pnt& start, const Pnt& centre, const Pnt& end, int sense) {
  const double toStart = azm(centre, start);
  const double toEnd = azm(centre, end);
  double sweep = sense == 0 ? toEnd - toStart : toStart - toEnd;
  if (sweep < 0) sweep += 360;
  if (std::abs(sweep - 180) <= 0.0000001) return sense == 1 ? 1 : 0;
  return sweep > 180 ? 1 : 0;
}

int CFigures::IsCounterClockwiseArc(const Pnt& start, const Pnt& centre, const Pnt& end, int flag) {
  StationCalc calc;
  if (!calc.Init(StationElement::ArcByCentre, flag, 0, start, centre, end)) return 0;
  Pnt middle;
  if (!stacalc_xy(calc, calc.EndStation() / 2, 0, middle)) return 0;
  double d = azm(start, end) - azm(start, middle);
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  return d < 0 ? 1 : 0;
}

double CFigures::GetArrivalAzimuth(const segment_pnt* vertex) {
  const segment_pnt* p = vertex ? vertex->prev() : nullptr;
  if (!p) return kUndefined;
  if (IsStraightOrCurve(p->kind)) return azm(p->pnt, vertex->pnt);
  if (!IsArcMiddle(p->kind)) return kUndefined;
  // After an arc: the tangent at its end, square to the radius on the side the arc turns to.
  const segment_pnt* start = p->prev();
  StationCalc calc;
  if (!start || !LoadCalc(start, calc)) return azm(p->pnt, vertex->pnt);
  Pnt centre;
  if (p->kind == 3) {
    if (!GetArcCentre(start, centre)) return azm(p->pnt, vertex->pnt);
  } else {
    if (start->pnt.element == 0) return azm(p->pnt, vertex->pnt);
    centre = p->pnt;
  }
  return Normalized(azm(centre, vertex->pnt) + (calc.Direction() == 1 ? 90 : -90));
}

int CFigures::ComputeArea(const linear_info* figure, double& area, double& perimeter) {
  if (!figure || !figure->closed || figure->vertices.empty()) return 0;
  AreaCalc calc;
  const segment_pnt* s = &figure->vertices.front();
  if (!calc.Init(s->pnt)) return 0;
  while (s) {
    const segment_pnt* n = s->next();
    if (!n) break;
    if (IsStraightOrCurve(n->kind)) {
      calc.AddLine(n->pnt);
      s = n;
      continue;
    }
    const segment_pnt* e = n->next();
    if (!e) break;
    if (n->kind == 3)
      calc.AddThreePointArc(n->pnt, e->pnt);
    else
      calc.AddArc(n->pnt, e->pnt, n->kind == 2 ? 1 : 0);  // kind 2 goes the longer way
    s = e;
  }
  AreaCalc::Result result;
  if (!calc.Close(result)) return 0;
  area = result.area;
  perimeter = result.perimeter;
  return 1;
}

QString CFigures::GetSegmentInfo(const segment_pnt* vertex) {
  const segment_pnt* n = vertex ? vertex->next() : nullptr;
  if (!n) return {};
  const linear_info* figure = vertex->figure;
  auto distance = [this](double value) {
    return m_utility ? m_utility->FormatDistance(value) : QSprintf(QStringLiteral("%.3f"), value);
  };
  auto direction = [this](double value) {
    return m_utility ? m_utility->FormatDirection(value) : QSprintf(QStringLiteral("%.4f"), value);
  };
  QString info;
  auto join = [&info](const QString& part) {
    info += part;
    info.remove(u'\r');
    info.remove(u'\n');
  };
  const Pnt& v = vertex->pnt;
  if (IsStraightOrCurve(n->kind)) {
    if (!InitSegmentCalc(vertex)) return {};
    join(figure->figureType == 6 ? CLoadStr(text::ReportDrawingLine) : QSprintf(text::ReportLine, v.name, n->pnt.name));
    join(QSprintf(text::ReportLengthAzimuth, distance(m_calc.TotalLength()), direction(azm(v, n->pnt))));
    if (v.HasElevation() && n->pnt.HasElevation()) {
      const double plan = PlanDistance(v, n->pnt);
      const double dz = n->pnt.elevation - v.elevation;
      const QString grade =
          plan > 0.001 ? QSprintf(QStringLiteral("%.1lf%%"), dz / plan * 100) : CLoadStr(text::ReportNoGrade);
      join(QSprintf(text::ReportSlope, distance(std::sqrt(dz * dz + plan * plan)), grade, distance(dz)));
    }
  } else if (IsArcMiddle(n->kind)) {
    const segment_pnt* e = n->next();
    if (!e || !InitSegmentCalc(vertex)) return {};
    const bool byCentre = n->kind != 3;
    const bool left = stacalc_getDir(m_calc) == -1;
    join(CLoadStr(byCentre ? (left ? text::ReportArcLeft : text::ReportArcRight)
                           : (left ? text::ReportArc3Left : text::ReportArc3Right)));
    if (figure->figureType == 6)
      join(CLoadStr(byCentre ? text::ReportArcDrawing : text::ReportArc3Drawing));
    else
      join(QSprintf(byCentre ? text::ReportArcPoints : text::ReportArc3Points, v.name, n->pnt.name, e->pnt.name));
    join(CLoadStr(byCentre ? text::ReportArcLength : text::ReportArc3Length) + distance(m_calc.ArcLength()));
    join(CLoadStr(byCentre ? text::ReportArcRadius : text::ReportArc3Radius) + distance(m_calc.Radius()));
    // An unknown elevation gives no height difference rather than one computed from the unset value.
    if (v.HasElevation() && e->pnt.HasElevation())
      join(CLoadStr(byCentre ? text::ReportArcHeight : text::ReportArc3Height) +
           distance(e->pnt.elevation - v.elevation));
  } else {
    return {};
  }

  if (!figure->closed) {
    const QString first = figure->vertices.front().pnt.name;
    const QString last = figure->vertices.back().pnt.name;
    const double plan = GetFigureLength(figure, true);
    if (plan > 0) join(QSprintf(text::ReportFigureLength, first, last, distance(plan)));
    const double slope = GetFigureLength(figure, false);
    if (slope > 0) join(QSprintf(text::ReportFigureSlopeLength, first, last, distance(slope)));
  } else {
    double area = 0, perimeter = 0;
    if (ComputeArea(figure, area, perimeter)) {
      const bool metric = !m_utility || m_utility->GetDistanceUnit(false) == 1;
      const double converted = area * (metric ? 0.0001 : 0.00002295684113865932);
      const QString areaText = QSprintf(QStringLiteral("%.3f"), area);
      const QString convertedText = QSprintf(QStringLiteral("%.4f"), converted);
      if (area < 1e9) {
        join(QSprintf(metric ? text::ReportArea : text::ReportAreaFeet, areaText));
        join(QSprintf(metric ? text::ReportHectares : text::ReportAcres, convertedText));
      } else {
        join(QSprintf(metric ? text::ReportHectaresOnly : text::ReportAcresOnly, convertedText));
      }
      join(QSprintf(metric ? text::ReportPerimeter : text::ReportPerimeterFeet, distance(perimeter)));
    }
  }
  return info;
}
