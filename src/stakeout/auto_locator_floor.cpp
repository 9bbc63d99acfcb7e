// The search for a point on the floor or the ceiling: the elevation where the laser met the surface becomes
// the next assumption, a bisection on the zenith between hits short of and beyond the design keeps it from
// swinging, a 0.1 nudge breaks a stall, and it stops once further turns would be smaller than half the
// tolerance seen at the working distance.
#include "instruments/t2.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "stakeout/auto_locator.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"

#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 57.295779513082195;
}

int CAutoLocator::RunFloorShots(int stakeMode, Pnt& design, Shot* lastShot) {
  ShowStepProgress(stakeMode);
  Shot shot;
  Pnt hit;
  QString error;
  if (TakeSingleShot(&shot, &hit, &error, nullptr, 0, 1) != 1) {
    m_host.OnMeasurementResult(&shot, error);
    return kAutoLocFailed;
  }
  int code = kAutoLocDone;
  if (m_targetHeights && m_targetHeights->UseAutoLocator(1, stakeMode) == 1) {
    code = IterateFloor(design, hit, shot, stakeMode);
  } else {
    m_host.PlaySoundEvent(kSoundSingleMeasurement);
  }
  if (lastShot) *lastShot = shot;
  return code;
}

int CAutoLocator::IterateFloor(Pnt& design, Pnt& hit, Shot& shot, int stakeMode) {
  Pnt next;
  int stop = 0;
  if (CheckTolerances(design, hit, stakeMode, next, stop) == 1) return stop == 1 ? kAutoLocNoNextPoint : kAutoLocDone;
  // No number of tries limits the search: the tolerance, the stall tests, Cancel or the instrument end it.
  for (;;) {
    if (!m_host.PeekAndPump()) return kAutoLocCancelled;
    if (RotateToPoint(stakeMode, next, nullptr) == 0) return kAutoLocFailed;
    if (!m_host.PeekAndPump()) return kAutoLocCancelled;
    m_host.SetProgressText(QSprintf(text::AutoLayoutTry, int(m_shots.size()) + 1));
    QString error;
    if (TakeSingleShot(&shot, &hit, &error, nullptr, 0, 1) != 1) {
      m_host.OnMeasurementResult(&shot, error);
      return kAutoLocFailed;
    }
    stop = 0;
    if (CheckTolerances(design, hit, stakeMode, next, stop) == 1) return stop == 1 ? kAutoLocNoNextPoint : kAutoLocDone;
  }
}

int CAutoLocator::CheckTolerances(const Pnt& design, const Pnt& hit, int stakeMode, Pnt& next, int& stop) {
  double along = kUndefined, across = kUndefined;
  // The miss along the line of sight and across it, in plan: a box, each compared on its own.
  stacalc_lineDistOff(hit, Occupied(), design, along, across);
  const double t = Tolerance();
  const bool within = IsDefined(along) && IsDefined(across) && std::fabs(along) <= t && std::fabs(across) <= t;
  if (within) {
    WriteLog(QStringLiteral("; CheckTolerances SUCCESS"));
    return 1;
  }
  WriteLog(QString::fromStdString(Sprintf("; CheckTolerances %.3f %.3f", along, across)));
  if (DetermineNextPoint_Floor(design, stakeMode, next) == 0) {
    stop = 1;
    return 1;
  }
  return 0;
}

int CAutoLocator::IsAtLeastAsFar(const Pnt& p, const Pnt& q) const {
  return dist(Occupied(), p) >= dist(Occupied(), q) ? 1 : 0;
}

int CAutoLocator::AreLastShotsClose() const {
  if (m_shots.size() < 2) return 0;
  const Pnt& l = m_shots.back().point;
  const Pnt& p = m_shots[m_shots.size() - 2].point;
  const double half = Tolerance() / 2;
  if (std::fabs(l.easting - p.easting) > half || std::fabs(l.northing - p.northing) > half) return 0;
  return 1;
}

double CAutoLocator::GetAngularTolerance() const {
  if (m_shots.empty()) return 0;
  double sum = 0;
  for (const structAutoLocShot& s : m_shots) sum += s.shot.slopeDistance;
  const double mean = sum / double(m_shots.size());
  return kDegreesPerRadian * std::sin((Tolerance() * 0.5) / mean);
}

int CAutoLocator::DetermineNextPoint_Floor(const Pnt& design, int stakeMode, Pnt& next) {
  next.easting = design.easting;
  next.northing = design.northing;
  if (m_shots.empty()) {
    next.elevation = design.elevation;
    return 1;
  }
  const bool ceiling = stakeMode == static_cast<int>(StakeMode::Ceiling);
  const structAutoLocShot& last = m_shots.back();
  const structAutoLocShot* previous = m_shots.size() >= 2 ? &m_shots[m_shots.size() - 2] : nullptr;
  next.elevation = last.point.elevation;
  // A stall: move the assumed surface by 0.1 towards where the design point must lie.
  if (AreLastShotsClose() == 1) {
    const bool lastShort = IsAtLeastAsFar(design, last.point) == 1;
    const double step = (lastShort ? -0.1 : 0.1) * (ceiling ? 1 : -1);
    next.elevation += step;
  }
  const auto zenithOf = [this](const Pnt& p) {
    const std::optional<Shot> aim = AimShot(p);
    return aim ? aim->zenith : kUndefined;
  };
  double z = zenithOf(next);
  const double zLast = zenithOf(last.point);
  const double zPrevious = previous ? zenithOf(previous->point) : kUndefined;
  const structAutoLocShot* shortShot = nullptr;
  const structAutoLocShot* beyondShot = nullptr;
  for (const structAutoLocShot& s : m_shots) {
    if (IsAtLeastAsFar(design, s.point) == 1)
      shortShot = &s;
    else
      beyondShot = &s;
  }
  const double tau = GetAngularTolerance();
  if (shortShot && beyondShot) {
    const double zShort = zenithOf(shortShot->point);
    const double zBeyond = zenithOf(beyondShot->point);
    if (z > zShort || z < zBeyond) {
      const Pnt& s = shortShot->point;
      const Pnt& f = beyondShot->point;
      next.easting = s.easting - (s.easting - f.easting) * 0.5;
      next.northing = s.northing - (s.northing - f.northing) * 0.5;
      next.elevation = s.elevation - (s.elevation - f.elevation) * 0.5;
      z = zenithOf(next);
    }
    if (std::fabs(z - zShort) < tau && std::fabs(z - zBeyond) < tau) return 0;
  } else if (previous && std::fabs(z - zLast) < tau && std::fabs(z - zPrevious) < tau) {
    return 0;
  }
  // The next aim would look up from a floor or down from a ceiling.
  if (stakeMode == static_cast<int>(StakeMode::Floor) && z < 90.0) return 0;
  if (ceiling && z > 90.0) return 0;
  return 1;
}
