#include "measure/traverse.h"

#include "landxml/cgpoints_qv.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {

bool IsClosingLeg(int type) {
  return type == kLegLastStation || type == kLegClosingBacksight || type == kLegClosingForesight;
}

/// The legs that carry the traverse's length and the proportional adjustments.
bool IsCountedLeg(int type) { return type == kLegStation || type == kLegLastStation || type == kLegClosingForesight; }

bool IsAngleLeg(int type) { return type >= kLegStation && type <= kLegClosingForesight; }

/// Walks the counted legs, each with the plan distance from the previous one or from the start station.
template <class Visit>
void WalkCounted(const std::vector<structTravRec>& legs, Visit visit) {
  const Pnt* previous = nullptr;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const structTravRec& leg = legs[i];
    if (leg.type == kLegStart) {
      previous = &leg.point;
    } else if (IsCountedLeg(leg.type) && previous) {
      visit(i, dist(*previous, leg.point));
      previous = &leg.point;
    }
  }
}

/// The leg takes the known point: the last station under a closure on a point, and every closing foresight.
bool TakesKnownPoint(const structTravRec& leg, const TraverseClosure& closure, const TraverseState& state) {
  if (leg.type == kLegStation) return false;
  return !(leg.type == kLegLastStation && closure.angular && state.closureType == kClosureOnReference);
}

QString Ratio(double length, double misclosure) {
  if (misclosure == 0) return CLoadStr(text::TraverseExactClosure);
  return QSprintf(QStringLiteral("1:%.0f"), length / std::fabs(misclosure));
}

}  // namespace

void CTraverse::ResetTraverse() {
  m_state->counter = 0;
  crds_initPnt(m_state->startStation);
  crds_initPnt(m_state->startBacksight);
  crds_initPnt(m_state->lastStation);
  crds_initPnt(m_state->lastForesight);
  if (m_closingPointsReset == 0) {
    crds_initPnt(m_state->closingPoint);
    crds_initPnt(m_state->closingReference);
    m_closingPointsReset = 1;
  }
}

void CTraverse::StartTraverse(COrientate& setup) {
  RemoveAllLegs();
  if (setup.IsComplete(1) != 1) return;
  const Pnt* occupied = setup.GetOccupiedPnt();
  if (!occupied) return;
  m_state->startStation = *occupied;
  crds_initPnt(m_state->startBacksight);
  if (const Pnt* backsight = setup.GetBacksightPnt()) m_state->startBacksight = *backsight;
  m_state->lastStation = *occupied;
  m_state->length = 0;
  m_state->legCount = 0;
  ++m_state->counter;
  if (m_state->startBacksight.IsDefined()) AddLeg(m_state->startBacksight, kLegStartBacksight);
  AddLeg(m_state->startStation, kLegStart);
}

void CTraverse::AddLeg(const Pnt& point, int type) { legs.push_back(structTravRec{point, Shot{}, type}); }

Pnt FindNearestPoint(const lx::CgPointsQV& group, const Pnt& reference, double limit) {
  Pnt found;
  crds_initPnt(found);
  if (!reference.IsDefined()) return found;
  const QString name = reference.name;
  const lx::CgPointQV* nearest = group.FindNearestInPlan(
      reference.northing, reference.easting, [&name](const lx::CgPointQV& point) { return point.getName() != name; });
  if (!nearest) return found;
  nearest->GetPnt(&found);
  if (dist(found, reference) > limit) crds_initPnt(found);
  return found;
}

TraverseClosure SummarizeTraverse(std::vector<structTravRec>& legs, TraverseState& state) {
  TraverseClosure closure;
  closure.angular = state.closingPoint.IsDefined();
  const bool onPoint = closure.angular && state.closureType == kClosureOnPoint;
  closure.known = onPoint ? state.closingPoint : state.closingReference;
  closure.computed = onPoint ? state.lastStation : state.lastForesight;

  // The closing legs of an earlier summary give way to those of the present closing points.
  if (legs.size() > 1 && IsClosingLeg(legs.back().type)) {
    legs.pop_back();
    legs.back().type = kLegStation;
  }
  if (!legs.empty() && legs.back().type == kLegStation) {
    if (closure.angular) {
      legs.back().type = kLegLastStation;
      legs.push_back(structTravRec{state.lastForesight, Shot{},
                                   state.closureType == kClosureOnPoint ? kLegClosingBacksight : kLegClosingForesight});
    } else {
      legs.push_back(structTravRec{state.lastForesight, Shot{}, kLegLastStation});
    }
  }

  WalkCounted(legs, [&closure](std::size_t, double d) {
    closure.length += d;
    ++closure.count;
  });
  state.length = closure.length;
  state.legCount = closure.count;

  closure.linear = closure.known.IsDefined() && closure.computed.IsDefined();
  if (!closure.linear) return closure;
  closure.misclosure = dist(closure.known, closure.computed);
  closure.direction = azm(closure.known, closure.computed);
  closure.north = closure.computed.northing - closure.known.northing;
  closure.east = closure.computed.easting - closure.known.easting;
  // Without a known closing azimuth (a closing point without its reference) there is no angular closure.
  if (closure.angular && IsDefined(state.closingAzimuth) && state.lastStation.IsDefined() &&
      state.lastForesight.IsDefined()) {
    double w = difazm(state.closingAzimuth, azm(state.lastStation, state.lastForesight));
    if (std::fabs(w) < kAngularZeroBand) w = 0;
    closure.angle = w;
  }
  if (closure.known.HasElevation() && closure.computed.HasElevation())
    closure.vertical = closure.known.elevation - closure.computed.elevation;
  return closure;
}

TraverseClosureTexts FormatClosure(const TraverseClosure& closure, const CSurveyUtility& utility) {
  TraverseClosureTexts t;
  t.length = utility.FormatDistance(closure.length);
  t.count = QString::number(closure.count);
  const QString none = CLoadStr(text::TraverseNoClosure);
  if (!closure.linear) {
    t.linear = t.angular = t.horizontalPrecision = t.vertical = t.verticalPrecision = none;
    return t;
  }
  t.linear = QStringLiteral("%1 %2").arg(utility.FormatDistance(closure.misclosure),
                                         utility.FormatDirection(closure.direction));
  t.northEast =
      QSprintf(text::TraverseNorthEast, utility.FormatDistance(closure.north), utility.FormatDistance(closure.east));
  t.angular = IsDefined(closure.angle) ? utility.FormatAngle(closure.angle, 0, 0, 0, -1)
                                       : CLoadStr(text::TraverseNoAngularClosure);
  t.horizontalPrecision = Ratio(closure.length, closure.misclosure);
  if (IsDefined(closure.vertical)) {
    t.vertical = utility.FormatDistance(closure.vertical);
    t.verticalPrecision = Ratio(closure.length, closure.vertical);
  } else {
    t.vertical = t.verticalPrecision = none;
  }
  return t;
}

QStringList ClosureReport(const TraverseClosureTexts& texts, const TraverseState& state,
                          const CSurveyUtility& utility) {
  QStringList notes;
  notes << CLoadStr(text::TraverseClosureTitle);
  notes << CLoadStr(text::ReportLength) + texts.length;
  notes << CLoadStr(text::ReportLegs) + texts.count;
  if (state.closingReference.IsDefined() || state.closingPoint.IsDefined()) {
    if (state.closingReference.IsDefined())
      notes << QSprintf(text::ReportClosingReference, state.closingReference.name);
    else
      notes << QSprintf(text::ReportClosingAzimuth, utility.FormatDirection(state.closingAzimuth));
    if (state.closingPoint.IsDefined()) notes << QSprintf(text::ReportClosingPoint, state.closingPoint.name);
  }
  notes << CLoadStr(text::ReportLinear) + texts.linear;
  notes << QString(29, QLatin1Char(' ')) + texts.northEast;
  notes << CLoadStr(text::ReportAngular) + texts.angular;
  notes << CLoadStr(text::ReportHorizontalPrecision) + texts.horizontalPrecision;
  notes << CLoadStr(text::ReportVertical) + texts.vertical;
  notes << CLoadStr(text::ReportVerticalPrecision) + texts.verticalPrecision;
  return notes;
}

std::vector<Pnt> AdjustHorizontal(const std::vector<structTravRec>& legs, const TraverseClosure& closure,
                                  const TraverseState& state) {
  std::vector<Pnt> adjusted;
  if (!closure.CanAdjustPositions()) return adjusted;
  double sumN = 0, sumE = 0;
  const double dN = closure.known.northing - closure.computed.northing;
  const double dE = closure.known.easting - closure.computed.easting;
  WalkCounted(legs, [&](std::size_t i, double d) {
    const structTravRec& leg = legs[i];
    sumN += dN * d / closure.length;
    sumE += dE * d / closure.length;
    Pnt point = leg.point;
    if (TakesKnownPoint(leg, closure, state)) {
      point.northing = closure.known.northing;
      point.easting = closure.known.easting;
    } else {
      point.northing += sumN;
      point.easting += sumE;
    }
    adjusted.push_back(point);
  });
  return adjusted;
}

std::vector<Pnt> AdjustAngles(std::vector<structTravRec>& legs, const TraverseClosure& closure,
                              const TraverseState& state) {
  std::vector<Pnt> adjusted;
  if (!closure.CanAdjustAngles() || legs.size() < 3) return adjusted;
  const Pnt* previous = nullptr;
  for (structTravRec& leg : legs) {
    if (leg.type == kLegStart) {
      previous = &leg.point;
    } else if (IsAngleLeg(leg.type) && previous) {
      leg.legShot = Shot{azm(*previous, leg.point), kUndefined, dist(*previous, leg.point), leg.legShot.targetHeight};
      previous = &leg.point;
    }
  }
  // The divisor counts every leg of the list, the start backsight too.
  const double share = closure.angle / static_cast<double>(legs.size() - 2);
  double c = 0;
  previous = nullptr;
  for (structTravRec& leg : legs) {
    if (leg.type == kLegStart) {
      previous = &leg.point;
      continue;
    }
    if (!IsAngleLeg(leg.type) || !previous) continue;
    c -= share;
    const double azimuth =
        leg.type == kLegStation || leg.type == kLegLastStation ? leg.legShot.horizontalAngle + c : state.closingAzimuth;
    const Pnt moved = dcalc_trav(*previous, normang(azimuth), leg.legShot.slopeDistance);
    leg.point.northing = moved.northing;
    leg.point.easting = moved.easting;
    adjusted.push_back(leg.point);
    previous = &leg.point;
  }
  return adjusted;
}

std::vector<Pnt> AdjustElevations(std::vector<structTravRec>& legs, const TraverseClosure& closure,
                                  const TraverseState& state) {
  std::vector<Pnt> adjusted;
  if (!closure.CanAdjustElevations()) return adjusted;
  double sumZ = 0;
  WalkCounted(legs, [&](std::size_t i, double d) {
    structTravRec& leg = legs[i];
    sumZ += closure.vertical / closure.length * d;
    if (TakesKnownPoint(leg, closure, state))
      leg.point.elevation = closure.known.elevation;
    else if (leg.point.HasElevation())
      leg.point.elevation += sumZ;
    adjusted.push_back(leg.point);
  });
  return adjusted;
}
