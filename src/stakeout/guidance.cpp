#include "stakeout/guidance.h"

#include "landxml/cross_sections.h"
#include "platform/survey/computations.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/point_lookup.h"

#include <cmath>

namespace {
constexpr double kDegreesToRadians = 3.1415926535898 / 180.0;
/// Reference point of the north-up modes: this far due north of the position.
constexpr double kNorthReferenceDistance = 1000000.0;
/// The map turns only when the reference direction moved by more than this (degrees).
constexpr double kRotationStep = 5.0;
/// A slope of 0 is stored as a ratio this steep.
constexpr double kFlatRatio = 99999999999.0;

double Difference(double a, double b) { return IsDefined(a) && IsDefined(b) ? a - b : kUndefined; }

std::optional<Pnt> Lookup(const GuidanceContext& context, const QString& name) {
  if (!context.points || name.isEmpty()) return std::nullopt;
  std::optional<Pnt> point = context.points->FindPoint(name);
  if (point && !point->IsDefined()) return std::nullopt;
  return point;
}

/// Along and offset of `p` on the line a->b, both undefined when it cannot be said.
void LineDistOff(const Pnt& a, const Pnt& b, const Pnt& p, double& along, double& offset) {
  double s = 0, o = 0;
  if (stacalc_lineDistOff(a, b, p, s, o)) {
    along = s;
    offset = o;
  } else {
    along = kUndefined;
    offset = kUndefined;
  }
}
}  // namespace

void StakeGuidance::ResetTarget(StakeKind kind) {
  m_kind = kind;
  m_designPnt = Pnt{};
  m_stakeObject.reset();
  m_slopeStake = false;
  m_slopeChanged = false;
  m_byStation = false;
  m_designStation = kUndefined;
  m_designOffset = kUndefined;
  m_targetElevation = kUndefined;
  m_crossSectionIndex = -1;
  m_hingePnt = Pnt{};
  m_outwardAzimuth = kUndefined;
  m_side = 1;
  m_slope.Done();
  // The last target's position is not this one's: nothing is judged until a new position arrives.
  m_currentPnt = Pnt{};
  m_distance = m_along = m_across = m_cutFill = kUndefined;
  m_linePnt = Pnt{};
  m_crossPnt1 = m_crossPnt2 = Pnt{};
  m_crossCount = -1;
  m_crossDist1 = m_crossDist2 = kUndefined;
  m_inTolerance = false;
  m_active = false;
}

void StakeGuidance::StakePoint(const Pnt& design, StakeKind kind) {
  ResetTarget(kind);
  m_designPnt = design;
}

void StakeGuidance::StakeLine(const StakeObject& object, bool slopeStake) {
  ResetTarget(StakeKind::Line);
  m_stakeObject = object;
  m_slopeStake = slopeStake;
  m_slopeChanged = true;
  m_designStation = object.station;
}

void StakeGuidance::StakeSurface() { ResetTarget(StakeKind::Surface); }

void StakeGuidance::StakeElevation(double elevation) {
  ResetTarget(StakeKind::Elevation);
  m_targetElevation = elevation;
}

void StakeGuidance::Stop() {
  m_active = false;
  m_slope.Done();
}

void StakeGuidance::ForgetAlignment(const lx::AlignmentQV* alignment) {
  if (m_stakeObject) m_stakeObject->Forget(alignment);
}

bool StakeGuidance::Direction(int mode, bool defined, const GuidanceContext& context, double& azimuth, QString& label) {
  StkManager& settings = *context.settings;
  const Pnt& position = m_currentPnt;
  switch (mode) {
    case 0:
    case 3:
      azimuth = 0;
      label = CLoadStr(text::RefLabelNorth);
      if (defined) {
        m_referencePnt = Pnt{};
        m_referencePnt.northing = position.northing + kNorthReferenceDistance;
        m_referencePnt.easting = position.easting;
        m_referencePnt.elevation = 0;
      }
      return true;
    case 1:
      label = CLoadStr(text::RefLabelToInstrument);
      m_referencePnt = context.occupied;
      azimuth = azm(position, m_referencePnt);
      return true;
    case 2:
      label = CLoadStr(text::RefLabelFromInstrument);
      m_referencePnt = context.occupied;
      azimuth = azm(m_referencePnt, position);
      return true;
    case 4: {
      const std::optional<Pnt> reference = Lookup(context, settings.GetRefPoint());
      if (!reference) return false;
      label = CLoadStr(text::RefLabelToReferencePoint);
      m_referencePnt = *reference;
      azimuth = azm(position, m_referencePnt);
      return true;
    }
    case 6: {
      double station = 0, offset = 0;
      Pnt onLine;
      if (!m_stakeObject || !m_stakeObject->Alignment()) return false;
      if (!m_stakeObject->StationOffset(position, &m_designStation, station, offset) ||
          !m_stakeObject->PointAt(station, 0, onLine))
        return false;
      label = CLoadStr(text::RefLabelAlongLine);
      const double toPosition = azm(onLine, position);
      azimuth = offset >= 0 ? toPosition - 90 : toPosition + 90;
      m_referencePnt = onLine;
      m_referencePnt.northing = onLine.northing + 100 * std::cos(azimuth * kDegreesToRadians);
      m_referencePnt.easting = onLine.easting + 100 * std::sin(azimuth * kDegreesToRadians);
      return true;
    }
    case 7: {
      const std::optional<Pnt> first = Lookup(context, settings.GetRefLine1());
      const std::optional<Pnt> second = Lookup(context, settings.GetRefLine2());
      if (!first || !second) return false;
      label = CLoadStr(text::RefLabelAlongLine);
      m_referencePnt = *first;
      azimuth = azm(*first, *second);
      return true;
    }
    default:
      azimuth = 0;
      label.clear();
      return true;
  }
}

GuidanceUpdate StakeGuidance::SetCurrentPosition(double northing, double easting, double elevation,
                                                 const GuidanceContext& context) {
  GuidanceUpdate update;
  if (!m_active) {
    m_across = m_along = m_cutFill = m_crossDist1 = kUndefined;
    return update;
  }
  StkManager& settings = *context.settings;
  m_crossCount = -1;
  m_inTolerance = false;
  m_currentPnt.northing = northing;
  m_currentPnt.easting = easting;
  m_currentPnt.elevation = elevation;
  const bool defined = m_currentPnt.IsDefined();

  int mode = defined ? settings.GetRefMode() : 0;
  double azimuth = 0;
  QString label;
  if (!Direction(mode, defined, context, azimuth, label)) {
    // A reference that is gone leaves the family on north-up guidance, as the settings then show.
    if (mode == 4 || mode == 7) settings.SetRefMode(0);
    mode = 0;
    Direction(0, defined, context, azimuth, label);
  }
  m_refMode = mode;

  if (!settings.IsStakeMode(static_cast<int>(StakeMode::Wall)) &&
      !settings.IsStakeMode(static_cast<int>(StakeMode::Pipe)) && IsDefined(azimuth) &&
      std::abs(m_viewAzimuth - azimuth) > kRotationStep) {
    m_viewAzimuth = azimuth;
    update.rotateMap = true;
    update.viewAzimuth = azimuth;
    update.mapLabel = label;
  }
  if (!defined) {
    // No position (the prism or the fix is lost): the guidance is undefined, never the last position's.
    m_along = m_across = m_cutFill = m_distance = m_crossDist1 = kUndefined;
    return update;
  }

  const bool line = m_kind == StakeKind::Line && m_stakeObject && m_stakeObject->Alignment();
  if (line && m_slopeStake) {
    ComputeSlopeStake(m_currentPnt, m_designPnt, 0, settings);
    m_linePnt = m_designPnt;
  }
  m_crossDist1 = kUndefined;
  if (line && !m_slopeStake)
    LinePath(mode, context);
  else
    PointPath(mode, context);
  m_cutFill = ComputeCutFill(m_currentPnt, context);
  update.accepted = true;
  return update;
}

void StakeGuidance::LinePath(int mode, const GuidanceContext& context) {
  const StakeObject& object = *m_stakeObject;
  const Pnt& position = m_currentPnt;
  double station = 0, offset = 0;
  if (mode == 6) {
    Pnt onLine;
    if (!object.StationOffset(position, &m_designStation, station, offset) || !object.PointAt(station, 0, onLine)) {
      m_crossCount = 0;
      m_along = m_across = m_distance = kUndefined;
      m_linePnt = Pnt{};
      return;
    }
    m_linePnt = onLine;
    m_crossDist1 = offset;
    m_crossCount = 0;
    m_crossPnt1 = m_linePnt;
    m_along = station;
    m_across = offset;
    m_distance = std::abs(offset);
    return;
  }

  const double sight = azm(m_referencePnt, position);
  Pnt first, second;
  m_crossCount = object.IntersectRay(position, sight, first, second);
  if (m_crossCount >= 2) {
    const double d1 = dist(position, first);
    const double d2 = dist(position, second);
    const bool secondNearer = d2 < d1;
    m_crossPnt1 = secondNearer ? second : first;
    m_crossDist1 = secondNearer ? d2 : d1;
    m_crossPnt2 = secondNearer ? first : second;
    m_crossDist2 = secondNearer ? d1 : d2;
  } else {
    if (m_crossCount == 1) {
      m_crossPnt1 = first;
      m_crossDist1 = dist(position, first);
    }
    const int lineMode = context.settings->LineMode;
    Pnt foot, other;
    if (object.IntersectRay(position, normang(sight + 90), foot, other) == 1) {
      const double d = dist(position, foot);
      const bool replace = m_crossCount == 0
                               ? lineMode != static_cast<int>(LineMode::SightLine)
                               : lineMode != static_cast<int>(LineMode::SightLine) &&
                                     (d < m_crossDist1 || lineMode == static_cast<int>(LineMode::Perpendicular));
      if (replace) {
        m_crossPnt1 = foot;
        m_crossDist1 = d;
        m_crossCount = 0;
      }
    }
  }

  m_along = m_across = m_distance = kUndefined;
  m_linePnt = Pnt{};
  Pnt onLine;
  if (object.StationOffset(position, nullptr, station, offset) && object.PointAt(station, 0, onLine)) {
    m_linePnt = onLine;
    m_along = station;
    m_across = offset;
    m_distance = std::abs(offset);
  }
}

void StakeGuidance::PointPath(int mode, const GuidanceContext& context) {
  const Pnt& position = m_currentPnt;
  m_distance = dist(position, m_designPnt);
  double along = kUndefined, across = kUndefined;
  switch (mode) {
    case 0:
    case 3:
      along = Difference(m_designPnt.northing, position.northing);
      across = Difference(m_designPnt.easting, position.easting);
      break;
    case 2:
      LineDistOff(m_referencePnt, position, m_designPnt, along, across);
      along = Difference(along, dist(m_referencePnt, position));
      break;
    case 7: {
      if (m_kind != StakeKind::Point) return;
      const std::optional<Pnt> first = Lookup(context, context.settings->GetRefLine1());
      const std::optional<Pnt> second = Lookup(context, context.settings->GetRefLine2());
      if (!first || !second) return;
      double designAlong = kUndefined, designOffset = kUndefined, alongHere = kUndefined, offsetHere = kUndefined;
      LineDistOff(*first, *second, m_designPnt, designAlong, designOffset);
      LineDistOff(*first, *second, position, alongHere, offsetHere);
      along = Difference(designAlong, alongHere);
      across = Difference(designOffset, offsetHere);
      break;
    }
    default:
      LineDistOff(position, m_referencePnt, m_designPnt, along, across);
      break;
  }
  m_along = along;
  m_across = across;
}

double StakeGuidance::ComputeCutFill(const Pnt& position, const GuidanceContext& context) {
  const StkManager& settings = *context.settings;
  const bool objectUsesSurface = m_stakeObject && m_stakeObject->useSurface;
  double result = kUndefined;
  if ((settings.StakeToSurface == 1 || objectUsesSurface || m_kind == StakeKind::Surface) && context.surface &&
      !context.surfaceName.isEmpty()) {
    const std::optional<double> z =
        position.IsDefined() ? context.surface->ElevationAt(context.surfaceName, position.easting, position.northing)
                             : std::nullopt;
    m_designPnt.elevation = z && IsDefined(*z) ? *z : kUndefined;
    result = Difference(position.elevation, m_designPnt.elevation);
  } else {
    switch (m_kind) {
      case StakeKind::Elevation:
        m_designPnt.elevation = m_targetElevation;
        result = Difference(position.elevation, m_targetElevation);
        break;
      case StakeKind::Point:
        result = Difference(position.elevation, m_designPnt.elevation);
        break;
      case StakeKind::Line:
        if (m_slopeStake) {
          const double toSlope = slopestk_getCutFillToSlope(m_slope, position);
          result = IsDefined(toSlope) ? -toSlope : kUndefined;
        } else if (m_stakeObject && m_stakeObject->Alignment() && position.IsDefined()) {
          result = Difference(position.elevation, m_linePnt.elevation);
        }
        break;
      default:
        break;
    }
  }
  // A total station set up on a point without elevation gives elevations that mean nothing.
  if (IsTotalStationKind(settings.GetInstrumentKind()) && !context.occupied.HasElevation()) return kUndefined;
  return result;
}

int StakeGuidance::ComputeSlopeStake(const Pnt& position, Pnt& catchPoint, int hingeOnly, StkManager& settings) {
  if (!m_stakeObject || !m_stakeObject->Alignment()) return 0;
  const StakeObject& object = *m_stakeObject;
  const double station =
      object.crossSection && IsDefined(object.crossSectionStation) ? object.crossSectionStation : object.station;
  if (m_crossSectionIndex >= 0) GetCrossSectionPoint(m_crossSectionIndex, m_hingePnt);
  double hingeStation = 0, hingeOffset = 0;
  if (!object.StationOffset(m_hingePnt, &m_designStation, hingeStation, hingeOffset)) return 0;
  m_outwardAzimuth = object.NormalAzimuthAt(station);
  m_side = 1;
  if (hingeOffset < 0) {
    m_outwardAzimuth = normang(m_outwardAzimuth + 180);
    m_side = -1;
  }
  if (hingeOnly == 1) return 0;

  if (m_slopeChanged) {
    if (object.crossSection) {
      const double cut = object.crossSection->cutSlope;
      const double fill = object.crossSection->fillSlope;
      const bool cutGiven = IsDefined(cut) && cut != 0;
      const bool fillGiven = IsDefined(fill) && fill != 0;
      if (cutGiven || fillGiven) {
        if (IsDefined(cut)) settings.SetCutSlope(cut);
        if (IsDefined(fill)) settings.SetFillSlope(fill);
      }
    }
    const double cutRatio = settings.GetCutSlope() == 0 ? kFlatRatio : 1 / settings.GetCutSlope();
    const double fillRatio = settings.GetFillSlope() == 0 ? kFlatRatio : 1 / settings.GetFillSlope();
    slopestk_done(m_slope);
    slopestk_activate(m_slope, m_side, m_hingePnt, m_outwardAzimuth, std::abs(cutRatio), std::abs(fillRatio));
    m_slopeChanged = false;
  }
  slopestk_pnt(m_slope, position);
  return slopestk_getCalcdCatchPnt(m_slope, catchPoint);
}

int StakeGuidance::GetCrossSectionPoint(int vertex, Pnt& point) const {
  if (!m_stakeObject || !m_stakeObject->Alignment() || !m_stakeObject->crossSection) return 0;
  point = Pnt{};
  m_stakeObject->crossSection->GetPointAtOffset(point, vertex, 0, 0);
  return 1;
}
