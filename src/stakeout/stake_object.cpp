#include "stakeout/stake_object.h"

#include "landxml/alignment.h"
#include "landxml/cross_sections.h"
#include "landxml/road_elements.h"

void StakeObject::Forget(const lx::AlignmentQV* alignment) {
  if (alignment && alignment == m_alignment) {
    m_alignment = nullptr;
    crossSection = nullptr;
  }
}

bool StakeObject::StationOffset(const Pnt& point, const double* hint, double& station, double& offset) const {
  if (!m_alignment || !point.IsDefined()) return false;
  double s = kUndefined, o = kUndefined;
  if (!m_alignment->StationOffsetOfPoint(&s, &o, point, 0, hint) || !IsDefined(s) || !IsDefined(o)) return false;
  station = s;
  offset = o;
  return true;
}

bool StakeObject::PointAt(double stationValue, double offset, Pnt& point) const {
  if (!m_alignment || !IsDefined(stationValue) || !IsDefined(offset)) return false;
  Pnt out;
  if (!m_alignment->PointAtStation(out, stationValue, offset, 0) || !out.IsDefined()) return false;
  point = out;
  return true;
}

int StakeObject::IntersectRay(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  if (!m_alignment || !from.IsDefined() || !IsDefined(azimuth)) return 0;
  return m_alignment->IntersectRay(from, azimuth, first, second);
}

double StakeObject::NormalAzimuthAt(double stationValue) const {
  return m_alignment ? m_alignment->NormalAzimuthAt(stationValue) : kUndefined;
}

double StakeObject::StartStation() const {
  if (!m_alignment) return kUndefined;
  return m_alignment->hasValue_StaStart() ? m_alignment->getStaStart() : 0;
}

double StakeObject::Length() const {
  if (!m_alignment || !m_alignment->FirstCoordGeom()) return kUndefined;
  double length = 0;
  for (const auto& element : m_alignment->FirstCoordGeom()->GeomList())
    if (element) length += element->getLength();
  return length;
}

double StakeObject::CentreLineElevation(double stationValue) const {
  if (!m_alignment || !IsDefined(stationValue)) return kUndefined;
  // The road's profile, else the centre-line elevation that alignment staking kept for its station.
  double z = 0;
  if (m_alignment->roadProfile &&
      m_alignment->roadProfile->GetElevationAt(&z, m_alignment->StationToDistance(stationValue)) && IsDefined(z))
    return z;
  if (IsDefined(m_alignment->centreLineElevation) && m_alignment->stakeStation == stationValue)
    return m_alignment->centreLineElevation;
  Pnt onLine;
  return PointAt(stationValue, 0, onLine) ? onLine.elevation : kUndefined;
}

bool StakeObject::KeepCrossSectionAt(double stationValue) {
  if (crossSection) return true;
  if (!m_alignment || !IsDefined(stationValue) || !m_alignment->GetCrossSects()) return false;
  const lx::CrossSectQV* section = m_alignment->FindCrossSect(stationValue);
  if (!section || section->GetSurfaces()->GetCount() == 0) return false;
  crossSection = section->GetSurfaces()->GetHead();
  crossSectionStation = section->getSta();
  return crossSection != nullptr;
}

int StakeObject::HingeVertexFor(double offset) const {
  if (!crossSection || !IsDefined(offset)) return -1;
  const int count = crossSection->getCount();
  if (count == 0) return -1;
  if (const int vertex = crossSection->VertexIndexAt(offset); vertex >= 0) return vertex;
  return offset < 0 ? 0 : count - 1;
}
