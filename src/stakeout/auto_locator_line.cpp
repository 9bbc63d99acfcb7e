// The search along a layout line, for a point on a wall and where a pipe passes through a wall: each hit is
// judged by how far it lies across the line and above or below it, and the next aim is the foot of the last
// hit, a mirror step when the search went the wrong way, the crossing of a trace fitted through the last
// three hits, or a step along the line when that trace runs parallel to it, always inside the bracket that
// short and long hits have set along the line. Also the measurement of the wall trace.
#include "instruments/t2.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "setup/setup_record.h"
#include "stakeout/auto_locator.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"

#include <algorithm>
#include <array>
#include <cmath>

Pnt CAutoLocator::Crossing(const CAutoLocPipeData& line, const structAutoLocShot& shot) const {
  Pnt crossing;
  if (!m_setup || line.IntersectSight(Occupied(), shot.GetAzimuth(*m_setup, m_units), crossing) == 0)
    crds_initPnt(crossing);
  return crossing;
}

int CAutoLocator::RunLineShots(const Pnt* aim, CAutoLocPipeData& line, Shot* lastShot) {
  const int stakeMode = m_stake.GetStakeMode();
  ShowStepProgress(stakeMode);
  const double limit = 127.0;
  if (aim && RotateToPoint(static_cast<int>(StakeMode::Pipe), *aim, IsLaserModel() ? &limit : nullptr) == 0)
    return kAutoLocFailed;
  Shot shot;
  Pnt hit;
  QString error;
  if (TakeSingleShot(&shot, &hit, &error, &line, 1, 1) != 1) {
    m_host.OnMeasurementResult(&shot, error);
    return kAutoLocFailed;
  }
  int code = kAutoLocDone;
  if (!m_targetHeights || m_targetHeights->UseAutoLocator(1, stakeMode) == 0) {
    m_host.PlaySoundEvent(kSoundSingleMeasurement);
  } else {
    code = IterateLine(line, hit, shot);
  }
  if (lastShot) *lastShot = shot;
  return code;
}

int CAutoLocator::IterateLine(CAutoLocPipeData& line, Pnt& hit, Shot& shot) {
  if (CheckTolerances_Pipe(line, hit) == 1) return kAutoLocDone;
  // No number of tries limits the search.
  for (;;) {
    if (!m_host.PeekAndPump()) return kAutoLocCancelled;
    Pnt next;
    if (DetermineNextPoint_Pipe(line, next) == 0) return kAutoLocNoNextPoint;
    LogNextShot(hit, next);
    if (RotateToPoint(static_cast<int>(StakeMode::Pipe), next, nullptr) == 0) return kAutoLocFailed;
    if (!m_host.PeekAndPump()) return kAutoLocCancelled;
    m_host.SetProgressText(QSprintf(text::AutoLayoutTry, int(m_shots.size()) + 1));
    QString error;
    if (TakeSingleShot(&shot, &hit, &error, &line, 0, 1) != 1) {
      m_host.OnMeasurementResult(&shot, error);
      return kAutoLocFailed;
    }
    if (CheckTolerances_Pipe(line, hit) == 1) return kAutoLocDone;
  }
}

void CAutoLocator::ClassifyShot(structAutoLocShot& record, const CAutoLocPipeData& line) const {
  const Pnt crossing = Crossing(line, record);
  record.isShort = 0;
  record.offset = 0;
  record.station = 0;
  if (crossing.IsDefined())
    record.isShort = dist(Occupied(), record.point) < dist(Occupied(), crossing) - 0.000001 ? 1 : 0;
  Pnt foot;
  if (m_setup && line.PerpendicularFoot(Occupied(), record.GetAzimuth(*m_setup, m_units), record.point, foot) == 1)
    record.offset = dist(record.point, foot);
  if (m_shots.empty()) return;
  const Pnt first = Crossing(line, m_shots.front());
  if (!first.IsDefined() || !crossing.IsDefined()) return;
  record.station = dist(first, crossing);
  if (line.IsAlongLine(azm(first, crossing)) == 0) record.station = -record.station;
}

int CAutoLocator::CheckTolerances_Pipe(const CAutoLocPipeData& line, const Pnt& hit, const double* tolerance) {
  const double limit = tolerance ? *tolerance : Tolerance();
  double offset = 0, heightDifference = 0;
  Pnt foot;
  if (line.StationOffset(hit, offset, heightDifference, foot) == 0) return 0;
  if (std::fabs(offset) <= limit && std::fabs(heightDifference) <= limit) {
    WriteLog(QStringLiteral("; CheckTolerances_Pipe SUCCESS"));
    return 1;
  }
  WriteLog(QString::fromStdString(Sprintf("; CheckTolerances_Pipe %.3f %.3f", offset, heightDifference)));
  return 0;
}

int CAutoLocator::AdjustNextToTryIfWithinTol(const Pnt& crossing, Pnt& next) {
  if (!crossing.IsDefined() || !next.IsDefined()) return 0;
  const double t = Tolerance();
  if (dist(crossing, next) - t >= -0.001) return 0;
  next = dcalc_trav(crossing, azm(crossing, next), t);
  WriteLog(QStringLiteral("; AdjustNextToTryIfWithinTol - Move NextToTry to at least StakingTol away from PrevShot"));
  return 1;
}

int CAutoLocator::GetStationOnLine(const CAutoLocPipeData& line, const Pnt& point, double& station) const {
  if (m_shots.empty()) return 0;
  const Pnt first = Crossing(line, m_shots.front());
  if (!first.IsDefined()) return 0;
  station = dist(first, point);
  if (line.IsAlongLine(azm(first, point)) == 0) station = -station;
  return 1;
}

int CAutoLocator::DeterminePipeShotLimits(const structAutoLocShot** lower, const structAutoLocShot** upper) {
  *lower = nullptr;
  *upper = nullptr;
  if (m_shots.size() < 2) return 0;
  const auto logShot = [this](const structAutoLocShot& s) {
    WriteLog(QString::fromStdString(
        Sprintf("; DeterminePipeShotLimits - Short:%d\t\tSta:%.3f\t\tOffset:%.3f", s.isShort, s.station, s.offset)));
  };
  logShot(m_shots.front());
  for (std::size_t i = 0; i + 1 < m_shots.size(); ++i) {
    const structAutoLocShot& b = m_shots[i];
    const structAutoLocShot& c = m_shots[i + 1];
    const structAutoLocShot* q = i > 0 ? &m_shots[i - 1] : nullptr;
    logShot(c);
    if (b.isShort != c.isShort) {
      if (b.station - c.station < 0.0001) {
        *lower = &b;
        *upper = &c;
      } else {
        *lower = &c;
        *upper = &b;
      }
      continue;
    }
    const bool backwards = c.station - b.station < 0.0001;
    const bool offsetKept = c.offset - b.offset < 0.01;
    const bool previousKept = q && b.offset - q->offset < 0.01;
    if (backwards) {
      if (offsetKept)
        *upper = &c;
      else if (previousKept)
        *lower = &c;
      else
        *lower = &b;
    } else {
      if (offsetKept)
        *lower = &c;
      else if (previousKept)
        *upper = &c;
      else
        *upper = &b;
    }
  }
  return 1;
}

int CAutoLocator::IsPointOnLineWithinLimits(const CAutoLocPipeData& line, const Pnt& point) {
  const structAutoLocShot* lower = nullptr;
  const structAutoLocShot* upper = nullptr;
  DeterminePipeShotLimits(&lower, &upper);
  double station = 0;
  int result = GetStationOnLine(line, point, station);
  if (lower && station < lower->station) result = 0;
  if (upper && station > upper->station) result = 0;
  if (result == 0) WriteLog(QStringLiteral("; IsPointOnLineWithinLimits failed"));
  return result;
}

int CAutoLocator::HaveEqualOffsets(const structAutoLocShot& a, const structAutoLocShot& b, const structAutoLocShot& c) {
  return std::fabs(a.offset - b.offset) - 0.005 < 0.001 && std::fabs(a.offset - c.offset) - 0.005 < 0.001 ? 1 : 0;
}

int CAutoLocator::FitHitLine(const structAutoLocShot& a, const structAutoLocShot& b, const structAutoLocShot& c,
                             Pnt& traceStart, double& traceAzimuth) {
  std::array<const structAutoLocShot*, 3> shots{&a, &b, &c};
  std::stable_sort(shots.begin(), shots.end(),
                   [](const structAutoLocShot* x, const structAutoLocShot* y) { return x->station < y->station; });
  const Pnt& p = shots[0]->point;
  const Pnt& r = shots[2]->point;
  CAutoLocPipeData trace;
  trace.SetStart(p.easting, p.northing, p.elevation);
  trace.SetEnd(r.easting, r.northing, r.elevation);
  const double collinear = 0.01;
  if (CheckTolerances_Pipe(trace, shots[1]->point, &collinear) == 0) return 0;
  traceStart = p;
  traceAzimuth = azm(p, r);
  return 1;
}

int CAutoLocator::DetermineNextPoint_Pipe(const CAutoLocPipeData& line, Pnt& next) {
  const std::size_t n = m_shots.size();
  double offset = 0, heightDifference = 0;
  if (n == 0) {
    if (m_referenceShot) return line.StationOffset(m_referenceShot->point, offset, heightDifference, next);
    line.GetMidpoint(next);
    return 1;
  }
  const structAutoLocShot& first = m_shots.front();
  const structAutoLocShot& last = m_shots.back();
  if (n == 1) {
    line.StationOffset(first.point, offset, heightDifference, next);
    AdjustNextToTryIfWithinTol(Crossing(line, first), next);
    return 1;
  }
  if (n == 2) {
    line.StationOffset(last.point, offset, heightDifference, next);
    const Pnt crossing = Crossing(line, first);
    if (last.offset - first.offset - 0.01 > 0.0001 && crossing.IsDefined()) {
      // The search went the wrong way along the line: step as far the other way.
      next = dcalc_trav(crossing, normang(azm(crossing, next) + 180), dist(crossing, next));
      WriteLog(QStringLiteral("; DetermineNextPoint_Pipe - Offset in opposite direction along pipeline"));
    }
    AdjustNextToTryIfWithinTol(crossing, next);
    return 1;
  }
  const structAutoLocShot& secondLast = m_shots[n - 2];
  const structAutoLocShot& thirdLast = m_shots[n - 3];
  line.StationOffset(last.point, offset, heightDifference, next);
  Pnt traceStart;
  double traceAzimuth = 0;
  if (FitHitLine(last, secondLast, thirdLast, traceStart, traceAzimuth) == 1) {
    if (HaveEqualOffsets(thirdLast, secondLast, last) == 1) {
      // The hits run parallel to the line: go on along it as far as they moved.
      line.StepAlongLine(last.point, secondLast.point, next);
    } else {
      WriteLog(QStringLiteral("; DetermineNextPoint_Pipe - Intersect points-on-line with pipe line"));
      Pnt crossing;
      if (line.IntersectSight(traceStart, traceAzimuth, crossing) == 0) return 0;
      next = crossing;
      if (IsPointOnLineWithinLimits(line, next) == 0) return 0;
    }
  }
  AdjustNextToTryIfWithinTol(Crossing(line, last), next);
  return IsPointOnLineWithinLimits(line, next);
}

int CAutoLocator::CheckTolerances_Wall(const Pnt& design, const Pnt& hit) {
  const double de = design.easting - hit.easting;
  const double dn = design.northing - hit.northing;
  const double dz = design.elevation - hit.elevation;
  const double t = Tolerance();
  if (std::fabs(de) <= t && std::fabs(dn) <= t && std::fabs(dz) <= t) {
    WriteLog(QStringLiteral("; CheckTolerances_Wall SUCCESS"));
    return 1;
  }
  WriteLog(QString::fromStdString(Sprintf("; CheckTolerances_Wall %.3f %.3f %.3f", de, dn, dz)));
  return 0;
}

int CAutoLocator::MeasureWall(Pnt& first, Pnt& second, const Pnt& design, Shot* shot) {
  crds_initPnt(first);
  crds_initPnt(second);
  Shot own;
  Pnt h1;
  QString error;
  if (TakeSingleShot(&own, &h1, &error, nullptr, 0, 0) != 1) {
    m_host.OnMeasurementResult(&own, error);
    return 0;
  }
  if (shot) *shot = own;
  if (CheckTolerances_Wall(design, h1) == 1) return 1;
  // A second hit beside the first, across the line of sight, gives the wall's direction.
  const Pnt beside = dcalc_trav(h1, normang(azm(Occupied(), h1) + 90), 0.1);
  const std::optional<Shot> aim = AimShot(beside);
  if (!aim) return 0;
  Pnt h2;
  Shot measured;
  if (TurnAndShoot(*aim, &h2, &measured, 0) != kAutoLocDone) return 0;
  if (shot) *shot = measured;
  if (CheckTolerances_Wall(design, h2) == 1) return 1;
  if (m_shots.size() == 2) {
    m_firstWallShot = m_shots[0];
    m_secondWallShot = m_shots[1];
    m_shots.clear();
  }
  first = h1;
  second = h2;
  return 1;
}
