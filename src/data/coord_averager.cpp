#include "data/coord_averager.h"

#include "data/point_store.h"
#include "landxml/cgpoint_qv.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"

void CCoordAverager::Add(const QString& name) {
  m_names.push_back(name);
  m_used.push_back(true);
}

bool CCoordAverager::IsUsed(int index) const {
  return index >= 0 && index < GetCount() && m_used[static_cast<size_t>(index)];
}

void CCoordAverager::SetUsed(int index, bool used) {
  if (index >= 0 && index < GetCount()) m_used[static_cast<size_t>(index)] = used;
}

Pnt CCoordAverager::GetObservationPnt(int index) const {
  Pnt point;
  crds_initPnt(point);
  if (index < 0 || index >= GetCount()) return point;
  point.name = m_names[static_cast<size_t>(index)];
  if (const lx::CgPointQV* stored = m_store.FindPoint(point.name)) stored->GetPnt(&point);
  return point;
}

bool CCoordAverager::ComputeAverage(Pnt& mean, const QString& nextName) const {
  double northing = 0, easting = 0, elevation = 0;
  int count = 0, withElevation = 0;
  for (int index = 0; index < GetCount(); ++index) {
    if (!IsUsed(index)) continue;
    const Pnt point = GetObservationPnt(index);
    if (!point.IsDefined()) continue;
    northing += point.northing;
    easting += point.easting;
    ++count;
    if (point.HasElevation()) {
      elevation += point.elevation;
      ++withElevation;
    }
  }
  if (count == 0) return false;
  crds_initPnt(mean);
  mean.northing = northing / count;
  mean.easting = easting / count;
  mean.elevation = withElevation > 0 ? elevation / withElevation : kUndefined;
  mean.name = nextName;
  return true;
}

AverageSpread CCoordAverager::ComputeSpread(const Pnt& mean, int index) const {
  const Pnt point = GetObservationPnt(index);
  AverageSpread spread;
  if (!mean.IsDefined() || !point.IsDefined()) {
    spread.distance = spread.direction = spread.elevationDifference = kUndefined;
    return spread;
  }
  spread.distance = dist(mean, point);
  spread.direction = azm(mean, point);
  spread.elevationDifference =
      mean.HasElevation() && point.HasElevation() ? mean.elevation - point.elevation : kUndefined;
  return spread;
}
