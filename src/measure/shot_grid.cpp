#include "measure/shot_grid.h"

#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"

#include <cmath>

namespace {

int SlotsOf(ShotGridKind kind) {
  switch (kind) {
    case ShotGridKind::LineAngleOffset:
    case ShotGridKind::LinePerpendicularPoint:
      return 3;
    case ShotGridKind::LineIntersect:
      return 4;
    case ShotGridKind::LineDistanceOffset:
    case ShotGridKind::AngleOffset:
      return 2;
  }
  return 0;
}

bool AnglesDefined(const Shot& shot) { return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith); }

void ClearAngles(Shot& shot) { shot.horizontalAngle = shot.zenith = kUndefined; }

}  // namespace

CShotGrid::CShotGrid(ShotGridKind kind) : m_kind(kind), m_slots(std::size_t(SlotsOf(kind))) {
  for (ShotSlot& slot : m_slots) crds_initPnt(slot.point);
  // The angle offset's measure buttons choose its slot; until one is pressed a shot is the point's.
  if (kind == ShotGridKind::AngleOffset) m_row = 0;
  Reset();
}

void CShotGrid::SetCurrentRow(int slot) {
  if (slot >= 0 && slot < SlotCount()) m_row = slot;
}

void CShotGrid::Reset() {
  const bool distanceOnly = m_kind == ShotGridKind::LineDistanceOffset || m_kind == ShotGridKind::LineIntersect;
  for (ShotSlot& slot : m_slots) {
    if (!distanceOnly) ClearAngles(slot.shot);
    slot.shot.slopeDistance = kUndefined;
    crds_initPnt(slot.point);
    slot.picked = false;
  }
  if (m_kind == ShotGridKind::LineDistanceOffset) {
    for (int i = 0; i < 3; ++i) {
      offsets[i] = 0.0;
      signs[i] = 1.0;
    }
  }
  m_row = m_kind == ShotGridKind::LinePerpendicularPoint ? 0 : m_kind == ShotGridKind::AngleOffset ? m_row : -1;
}

void CShotGrid::SetShot(const Shot* shot, const Reducer& reduce, double instrumentHeight) {
  const bool perpendicular = m_kind == ShotGridKind::LinePerpendicularPoint;
  if (!shot) {
    if (!perpendicular && m_row >= 0) --m_row;
    return;
  }
  if (m_row < 0 || m_row >= SlotCount()) return;
  ShotSlot& slot = m_slots[std::size_t(m_row)];
  slot.shot = *shot;
  slot.picked = false;
  crds_initPnt(slot.point);
  const bool directionOnly = m_kind == ShotGridKind::LineAngleOffset && m_row == 2;
  bool counts = AnglesDefined(*shot) && (!perpendicular || IsDefined(shot->slopeDistance));
  // A shot that can't be reduced gives no point to compute from; it counts as not measured.
  if (counts && !directionOnly && m_kind != ShotGridKind::AngleOffset)
    counts = reduce && reduce(*shot, slot.point) && IsDefined(slot.point.northing) && IsDefined(slot.point.easting);
  if (!counts) {
    if (m_kind != ShotGridKind::LineDistanceOffset && m_kind != ShotGridKind::LineIntersect) ClearAngles(slot.shot);
    slot.shot.slopeDistance = kUndefined;
    crds_initPnt(slot.point);
    return;
  }
  slot.instrumentHeight = instrumentHeight;
  if (perpendicular) m_row = (m_row + 1) % SlotCount();
}

void CShotGrid::SetStoredPoint(const Pnt* point) {
  if (m_kind != ShotGridKind::LinePerpendicularPoint) return;
  ShotSlot& slot = m_slots.back();
  ClearAngles(slot.shot);
  slot.shot.slopeDistance = kUndefined;
  slot.picked = point != nullptr;
  if (point)
    slot.point = *point;
  else
    crds_initPnt(slot.point);
}

bool CShotGrid::IsComplete(int index) const {
  if (index < 0 || index >= SlotCount()) return false;
  const ShotSlot& slot = m_slots[std::size_t(index)];
  const Shot& shot = slot.shot;
  switch (m_kind) {
    case ShotGridKind::LineAngleOffset:
      return index == 2 ? IsDefined(shot.horizontalAngle) : IsDefined(shot.slopeDistance);
    case ShotGridKind::LineDistanceOffset:
    case ShotGridKind::LineIntersect:
      return IsDefined(shot.slopeDistance);
    case ShotGridKind::LinePerpendicularPoint:
      return slot.picked || (AnglesDefined(shot) && IsDefined(shot.slopeDistance));
    case ShotGridKind::AngleOffset:
      return AnglesDefined(shot);
  }
  return false;
}

bool CShotGrid::AllComplete() const {
  for (int slot = 0; slot < SlotCount(); ++slot)
    if (!IsComplete(slot)) return false;
  return true;
}

void CShotGrid::AfterFill() {
  if (m_kind == ShotGridKind::LinePerpendicularPoint || m_kind == ShotGridKind::AngleOffset) return;
  m_row = (m_row + 1) % SlotCount();
}

QString CShotGrid::SlotNote(int index, const std::function<QString(double)>& angle, const QString& label) const {
  if (index < 0 || index >= SlotCount()) return {};
  const ShotSlot& slot = m_slots[std::size_t(index)];
  const Shot& shot = slot.shot;
  const std::string hz = angle(shot.horizontalAngle).toStdString();
  const std::string zenith = angle(shot.zenith).toStdString();
  switch (m_kind) {
    case ShotGridKind::LineAngleOffset:
      if (index == 2)
        return QString::fromStdString(Sprintf("HI%.3f,HR%.3f,AR%s,ZE%s,--Angle Offset", slot.instrumentHeight,
                                              shot.targetHeight, hz.c_str(), zenith.c_str()));
      [[fallthrough]];
    case ShotGridKind::LineDistanceOffset:
      return QString::fromStdString(Sprintf("HI%.3f,HR%.3f,AR%s,ZE%s,SD%.4f,--Pnt %d of Line", slot.instrumentHeight,
                                            shot.targetHeight, hz.c_str(), zenith.c_str(), shot.slopeDistance,
                                            index + 1));
    case ShotGridKind::LineIntersect:
      return QString::fromStdString(Sprintf("HI%.3f,HR%.3f,AR%s,ZE%s,SD%.4f,--Pnt %d of Line %d", slot.instrumentHeight,
                                            shot.targetHeight, hz.c_str(), zenith.c_str(), shot.slopeDistance,
                                            index % 2 + 1, index / 2 + 1));
    case ShotGridKind::LinePerpendicularPoint: {
      const std::string name = label.toStdString();
      if (slot.picked)
        return QString::fromStdString(Sprintf("SP,PN%s,N %.4f,E %.4f,EL%.4f,--%s",
                                              slot.point.name.toStdString().c_str(), slot.point.northing,
                                              slot.point.easting, slot.point.elevation, name.c_str()));
      return QString::fromStdString(Sprintf("HI%.3f,HR%.3f,AR%s,ZE%s,SD%.4f,--%s", slot.instrumentHeight,
                                            shot.targetHeight, hz.c_str(), zenith.c_str(), shot.slopeDistance,
                                            name.c_str()));
    }
    case ShotGridKind::AngleOffset:
      return {};
  }
  return {};
}

double ElevationAlongLine(const Pnt& p1, const Pnt& p2, const Pnt& q) {
  if (!p1.HasElevation() || !p2.HasElevation()) return kUndefined;
  if (!IsDefined(q.northing) || !IsDefined(q.easting) || !IsDefined(p1.northing) || !IsDefined(p1.easting) ||
      !IsDefined(p2.northing) || !IsDefined(p2.easting))
    return kUndefined;
  const double dn = p2.northing - p1.northing;
  const double de = p2.easting - p1.easting;
  const double length2 = dn * dn + de * de;
  if (length2 < 1e-12) return (p1.elevation + p2.elevation) / 2;
  // How far along the line from p1 towards p2 the foot of the perpendicular from q lies, in line lengths.
  const double t = ((q.northing - p1.northing) * dn + (q.easting - p1.easting) * de) / length2;
  return p1.elevation + t * (p2.elevation - p1.elevation);
}
