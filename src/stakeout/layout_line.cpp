#include "stakeout/layout_line.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "stakeout/texts.h"

#include <cmath>

namespace {
constexpr double kDegreesToRadians = 0.017453292519943334;

Pnt Point(double easting, double northing, double elevation) {
  Pnt point;
  point.easting = easting;
  point.northing = northing;
  point.elevation = elevation;
  return point;
}
}  // namespace

CAutoLocPipeData::CAutoLocPipeData(const CAutoLocPipeData& other) { *this = other; }

CAutoLocPipeData& CAutoLocPipeData::operator=(const CAutoLocPipeData& other) {
  if (this == &other) return *this;
  m_start = other.m_start;
  m_end = other.m_end;
  m_midpointFirst = other.m_midpointFirst;
  m_startName = other.m_startName;
  m_endName = other.m_endName;
  m_segmentKey = other.m_segmentKey;
  SetWallPoints(other.m_wall1.get(), other.m_wall2.get());
  return *this;
}

void CAutoLocPipeData::Clear() {
  m_start = Pnt{};
  m_end = Pnt{};
  m_startName.clear();
  m_endName.clear();
  m_wall1.reset();
  m_wall2.reset();
}

void CAutoLocPipeData::SetStart(double easting, double northing, double elevation) {
  m_start = Point(easting, northing, elevation);
}
void CAutoLocPipeData::SetEnd(double easting, double northing, double elevation) {
  m_end = Point(easting, northing, elevation);
}
void CAutoLocPipeData::GetStart(Pnt& point) const {
  point.easting = m_start.easting;
  point.northing = m_start.northing;
  point.elevation = m_start.elevation;
}
void CAutoLocPipeData::GetEnd(Pnt& point) const {
  point.easting = m_end.easting;
  point.northing = m_end.northing;
  point.elevation = m_end.elevation;
}

void CAutoLocPipeData::GetMidpoint(Pnt& point) const {
  point.easting = m_start.easting + (m_end.easting - m_start.easting) * 0.5;
  point.northing = m_start.northing + (m_end.northing - m_start.northing) * 0.5;
  point.elevation = m_start.elevation + (m_end.elevation - m_start.elevation) * 0.5;
}

void CAutoLocPipeData::SetNames(const QString& startName, const QString& endName, int segmentKey) {
  m_startName = startName;
  m_endName = endName;
  m_segmentKey = segmentKey;
}

void CAutoLocPipeData::SetWallPoints(const Pnt* first, const Pnt* second) {
  std::unique_ptr<Pnt> one = first && second ? std::make_unique<Pnt>(*first) : nullptr;
  std::unique_ptr<Pnt> two = first && second ? std::make_unique<Pnt>(*second) : nullptr;
  m_wall1 = std::move(one);
  m_wall2 = std::move(two);
}

int CAutoLocPipeData::GetWallPoints(Pnt& first, Pnt& second) const {
  if (!m_wall1 || !m_wall2 || !m_wall1->IsDefined() || !m_wall2->IsDefined()) return 0;
  first = *m_wall1;
  second = *m_wall2;
  return 1;
}

int CAutoLocPipeData::GetDescription(QString& text, const SegmentLookup& lookup) const {
  if (!lookup) return 0;
  const std::optional<PickedSegment> vertex = lookup(m_segmentKey);
  if (!vertex || !vertex->hasFigure) return 0;
  // The code is the user's own text, so it is never read as a pattern.
  QString label;
  if (!vertex->codeName.isEmpty())
    label = vertex->codeName + QLatin1Char(':') + QString::number(vertex->number);
  else if (!vertex->codeText.isEmpty())
    label = vertex->codeText + QLatin1Char(':') + QString::number(vertex->number);
  else
    label = QSprintf(text::PickedLine, vertex->number);
  if (vertex->nextPointName)
    text = QSprintf(text::SegmentFromTo, label, vertex->pointName, *vertex->nextPointName);
  else
    text = QSprintf(text::SegmentAt, label, vertex->pointName);
  return 1;
}

bool CAutoLocPipeData::Defined() const { return m_start.IsDefined() && m_end.IsDefined(); }

double CAutoLocPipeData::ElevationAt(const Pnt& onLine) const {
  const double length = dist(m_start, m_end);
  if (!(length > 0) || !m_start.HasElevation() || !m_end.HasElevation()) return kUndefined;
  double s = dist(m_start, onLine);
  if (!IsAlongLine(azm(m_start, onLine))) s = -s;
  return m_start.elevation + (m_end.elevation - m_start.elevation) * s / length;
}

int CAutoLocPipeData::GetAzimuth(double& azimuth) const {
  if (!Defined()) return 0;
  azimuth = azm(m_start, m_end);
  return 1;
}

int CAutoLocPipeData::IsAlongLine(double azimuth) const {
  const double u = normang(azm(m_start, m_end) - azimuth);
  return (u > 1 && u < 359) ? 0 : 1;
}

int CAutoLocPipeData::IntersectSight(const Pnt& origin, double azimuth, Pnt& crossing) const {
  if (!Defined() || !origin.IsDefined()) return 0;
  const double w = azm(m_start, m_end);
  const double s = azm(origin, m_start);
  const double t = dist(origin, m_start);
  const double alpha = normang(w - (s - 180));
  const double beta = normang((azimuth + 180) - (w + 180));
  const double sinBeta = std::sin(beta * kDegreesToRadians);
  // A sight parallel to the line, as when a wall is faced squarely along it, has no crossing.
  if (std::abs(sinBeta) < 1e-12) return 0;
  const double r = t * std::sin(alpha * kDegreesToRadians) / sinBeta;
  Pnt hit = dcalc_trav(origin, azimuth, r);
  hit.elevation = ElevationAt(hit);
  crossing.easting = hit.easting;
  crossing.northing = hit.northing;
  crossing.elevation = hit.elevation;
  return 1;
}

int CAutoLocPipeData::StationOffset(const Pnt& point, double& offset, double& heightDifference, Pnt& foot) const {
  if (!Defined() || !point.IsDefined()) return 0;
  const double h = azm(m_start, m_end);
  const double l = azm(m_start, point);
  const double m = dist(m_start, point);
  const double theta = normang(l - h) * kDegreesToRadians;
  Pnt f = dcalc_trav(m_start, h, m * std::cos(theta));
  f.elevation = ElevationAt(f);
  foot.easting = f.easting;
  foot.northing = f.northing;
  foot.elevation = f.elevation;
  offset = m * std::sin(theta);
  heightDifference = IsDefined(f.elevation) && point.HasElevation() ? f.elevation - point.elevation : kUndefined;
  return 1;
}

int CAutoLocPipeData::PerpendicularFoot(const Pnt& origin, double azimuth, const Pnt& point, Pnt& foot) const {
  if (!Defined()) return 0;
  const double w = azm(m_start, m_end);
  Pnt sight;
  const bool crossed = IntersectSight(origin, azimuth, sight);
  const double perpendicular =
      crossed && dist(origin, sight) < dist(origin, point) - 1e-12 ? normang(w + 90) : normang(w - 90);
  return IntersectSight(point, perpendicular, foot);
}

void CAutoLocPipeData::OrientToInstrument(const Pnt& occupied) {
  if (!Defined()) return;
  if (dist(occupied, m_end) < dist(occupied, m_start) - 0.001) std::swap(m_start, m_end);
}

int CAutoLocPipeData::StepAlongLine(const Pnt& lastHit, const Pnt& previousHit, Pnt& point) const {
  double w = 0;
  if (!GetAzimuth(w)) return 0;
  const double v = dist(previousHit, lastHit);
  const double u = azm(previousHit, lastHit);
  if (!IsDefined(v) || !point.IsDefined()) return 0;
  if (!IsAlongLine(u)) w = normang(w + 180);
  const Pnt moved = dcalc_trav(point, w, v);
  point.easting = moved.easting;
  point.northing = moved.northing;
  return 1;
}
