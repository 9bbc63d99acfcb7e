#include "stakeout/guidance_rows.h"

#include "platform/survey/computations.h"
#include "stakeout/layout_line.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {

class RowFiller {
 public:
  RowFiller(const StakeGuidance& guidance, const RowContext& context, GuidanceRows& rows)
      : g(guidance),
        c(context),
        u(*context.units),
        r(rows),
        tolerance(context.settings->GetStakeTolerance(0)),
        refMode(guidance.m_refMode) {}

  int Fill();

 private:
  [[nodiscard]] QString Distance(double value) const { return u.FormatDistance(value); }
  [[nodiscard]] QString StationText(double value) const {
    DistanceFormat station;
    station.mode = 1;
    return u.FormatDistance(value, station);
  }
  /// The value as shown, read back: what the crew sees decides the word.
  [[nodiscard]] double Displayed(double value) const {
    return u.ParseDistance(Distance(value), 0, 0, false, nullptr, false, true).value_or(value);
  }
  [[nodiscard]] RowColour Judge(double value) const {
    if (!IsDefined(value)) return RowColour::None;
    return std::abs(value) <= tolerance ? RowColour::Green : RowColour::Red;
  }
  /// Compass words swap when the map is shown south up.
  [[nodiscard]] QString Compass(const Text& word) const {
    if (c.orientation != 180) return CLoadStr(word);
    if (word.id == text::MoveNorth.id) return CLoadStr(text::MoveSouth);
    if (word.id == text::MoveSouth.id) return CLoadStr(text::MoveNorth);
    if (word.id == text::MoveEast.id) return CLoadStr(text::MoveWest);
    if (word.id == text::MoveWest.id) return CLoadStr(text::MoveEast);
    return CLoadStr(word);
  }
  [[nodiscard]] bool StationInRange(double station) const {
    const StakeObject& object = *g.m_stakeObject;
    const double start = object.StartStation();
    const double length = object.Length();
    if (!IsDefined(start) || !IsDefined(length)) return false;
    return station >= start && station <= start + length;
  }
  [[nodiscard]] bool HasObject() const { return g.m_stakeObject && g.m_stakeObject->Alignment(); }
  [[nodiscard]] QString SidePrefix(double offset) const {
    const double shown = Displayed(offset);
    if (shown > 0) return CLoadStr(text::RightPrefix);
    if (shown < 0) return CLoadStr(text::LeftPrefix);
    return {};
  }

  int WallOrPipe(bool wall);
  void CutFill();
  void TurnAngle();
  void AlongAcross();
  void DirectionDistance();
  void StationOffset();
  void StationOffsetToGo();
  void Elevation();
  void NoStation() {
    r.values[0] = CLoadStr(text::NoStation);
    r.values[1].clear();
    r.values[2].clear();
  }

  const StakeGuidance& g;
  const RowContext& c;
  const CSurveyUtility& u;
  GuidanceRows& r;
  const double tolerance;
  const int refMode;
};

int RowFiller::Fill() {
  r = GuidanceRows{};
  r.values = {CLoadStr(text::RowPlaceholder1), CLoadStr(text::RowPlaceholder2), CLoadStr(text::RowPlaceholder3)};
  const QString placeholder = r.values[0];
  const StkManager& settings = *c.settings;
  if (settings.IsStakeMode(static_cast<int>(StakeMode::Wall))) return WallOrPipe(true);
  if (settings.IsStakeMode(static_cast<int>(StakeMode::Pipe))) return WallOrPipe(false);

  CutFill();
  switch (static_cast<DisplayMode>(c.displayMode)) {
    case DisplayMode::TurnAngle:
      TurnAngle();
      break;
    case DisplayMode::AlongAcross:
      AlongAcross();
      break;
    case DisplayMode::DirectionDistance:
      DirectionDistance();
      break;
    case DisplayMode::StationOffset:
      StationOffset();
      break;
    case DisplayMode::StationOffsetToGo:
      StationOffsetToGo();
      break;
    case DisplayMode::Elevation:
      Elevation();
      break;
  }
  r.canStore = r.values[0] != placeholder;
  // A surface or an elevation is staked only by its cut or fill: without the design elevation (off the
  // surface) or the position's elevation there is none, and a store would record design elevation 0.
  if ((g.m_kind == StakeKind::Surface || g.m_kind == StakeKind::Elevation) && !IsDefined(g.m_cutFill))
    r.canStore = false;
  if (c.autoLocatorStakes && (settings.IsStakeMode(static_cast<int>(StakeMode::Floor)) ||
                              settings.IsStakeMode(static_cast<int>(StakeMode::Ceiling)))) {
    if (r.colours[0] == RowColour::Red || r.colours[1] == RowColour::Red) r.canStore = false;
  }
  return 1;
}

int RowFiller::WallOrPipe(bool wall) {
  r.canStore = false;
  r.labels = {CLoadStr(text::HorizontalOffset), CLoadStr(text::VerticalOffset), QString()};
  const Pnt& position = g.m_currentPnt;
  if (IsDefined(position.easting)) {
    double h = kUndefined, v = kUndefined;
    Pnt foot;
    if (!c.layoutLine || !c.layoutLine->StationOffset(position, h, v, foot)) return 0;
    r.values[0] = Distance(h);
    r.colours[0] = Judge(h);
    r.values[1] = IsDefined(v) ? Distance(v) : QString();
    r.colours[1] = Judge(v);
    r.values[2].clear();
    if (wall) {
      r.labels[2] = CLoadStr(text::DistanceToLayout);
      const double toDesign = dist(g.m_designPnt, position);
      r.values[2] = IsDefined(toDesign) ? Distance(toDesign) : QString();
      r.colours[2] = Judge(toDesign);
    }
  }
  if (c.layoutWithinTolerance) r.canStore = true;
  return 1;
}

void RowFiller::CutFill() {
  if (!IsDefined(g.m_cutFill)) return;
  r.values[0].clear();
  r.values[1].clear();
  r.colours[2] = Judge(g.m_cutFill);
  r.values[2] = Distance(std::abs(g.m_cutFill));
  if (r.colours[2] == RowColour::Green) {
    r.labels[2] = CLoadStr(text::OnGrade);
    return;
  }
  const QString suffix = CLoadStr(c.settings->StakeToSurface == 1 ? text::ToSurfaceSuffix : text::ToDesignSuffix);
  r.labels[2] = CLoadStr(g.m_cutFill > 0 ? text::Cut : text::Fill) + suffix;
}

void RowFiller::TurnAngle() {
  r.labels[0] = CLoadStr(text::TurnToAngle);
  r.labels[1] = CLoadStr(text::CurrentAngle);
  r.labels[2].clear();
  r.values[1].clear();
  r.values[2].clear();
  r.colours[2] = RowColour::None;
  r.values[0] =
      IsDefined(c.turnShot.horizontalAngle) ? u.FormatAngle(c.turnShot.horizontalAngle, 0, 0, 0, -1) : QString();
  if (!IsDefined(c.reading.horizontalAngle)) return;
  // The angle to turn to is a face-left circle reading; a telescope in face right is compared in face left.
  const double current = FaceLeft(c.reading).horizontalAngle;
  r.values[1] = u.FormatAngle(current, 0, 0, 0, -1);
  r.colours[1] = RowColour::Red;
  if (IsDefined(c.turnShot.horizontalAngle) &&
      std::abs(difazm(c.turnShot.horizontalAngle, current)) <= c.angleToleranceSeconds / 3600.0)
    r.colours[1] = RowColour::Green;
}

void RowFiller::AlongAcross() {
  if (g.m_kind == StakeKind::Surface || g.m_kind == StakeKind::Elevation) return;
  const bool lineWithoutSlope = g.m_kind == StakeKind::Line && !g.m_slopeStake && HasObject();
  if (IsDefined(g.m_along)) {
    if (lineWithoutSlope) {
      r.labels[0] = CLoadStr(text::Station);
      r.values[0] = StationText(g.m_along);
      r.colours[0] = StationInRange(g.m_along) ? RowColour::Green : RowColour::Red;
    } else {
      r.values[0] = Distance(std::abs(g.m_along));
      r.colours[0] = Judge(g.m_along);
      if (g.m_along >= 0)
        r.labels[0] = refMode == 0   ? Compass(text::MoveNorth)
                      : refMode == 2 ? CLoadStr(text::MoveAway)
                      : refMode == 7 ? CLoadStr(text::MoveAhead)
                                     : CLoadStr(text::MoveToward);
      else
        r.labels[0] = refMode == 0   ? Compass(text::MoveSouth)
                      : refMode == 2 ? CLoadStr(text::MoveToward)
                      : refMode == 7 ? CLoadStr(text::MoveBack)
                                     : CLoadStr(text::MoveAway);
    }
  }

  if (g.m_crossCount >= 0 && IsDefined(g.m_crossDist1))
    r.values[1] = Distance(std::abs(g.m_crossDist1));
  else if (IsDefined(g.m_across))
    r.values[1] = Distance(std::abs(g.m_across));
  r.colours[1] = Judge(g.m_across);
  if (!lineWithoutSlope) {
    if (!IsDefined(g.m_across)) return;
    if (g.m_across > 0)
      r.labels[1] = refMode != 0 ? CLoadStr(text::MoveRight) : Compass(text::MoveEast);
    else
      r.labels[1] = refMode != 0 ? CLoadStr(text::MoveLeft) : Compass(text::MoveWest);
    return;
  }
  if (g.m_crossCount >= 1) {
    const bool beyond = dist(g.m_referencePnt, g.m_currentPnt) > dist(g.m_referencePnt, g.m_crossPnt1);
    if (beyond)
      r.labels[1] = refMode != 0 ? CLoadStr(text::MoveToward) : Compass(text::MoveNorth);
    else
      r.labels[1] = refMode != 0 ? CLoadStr(text::MoveAway) : Compass(text::MoveSouth);
    return;
  }
  if (!g.m_crossPnt1.IsDefined()) return;
  const double d = difazm(azm(g.m_referencePnt, g.m_currentPnt), azm(g.m_referencePnt, g.m_crossPnt1));
  if (d > 0)
    r.labels[1] = refMode == 2   ? CLoadStr(text::MoveRight)
                  : refMode != 0 ? CLoadStr(text::MoveLeft)
                                 : Compass(text::MoveWest);
  else
    r.labels[1] = refMode == 2   ? CLoadStr(text::MoveLeft)
                  : refMode != 0 ? CLoadStr(text::MoveRight)
                                 : Compass(text::MoveEast);
}

void RowFiller::DirectionDistance() {
  if (!g.m_currentPnt.IsDefined() || !g.m_designPnt.IsDefined()) return;
  r.labels[0] = CLoadStr(text::DirectionToPoint);
  r.values[0] = u.FormatDirection(azm(g.m_currentPnt, g.m_designPnt));
  const double distance = dist(g.m_currentPnt, g.m_designPnt);
  r.labels[1] = CLoadStr(text::DistanceToPoint);
  r.values[1] = Distance(distance);
  r.colours[1] = Judge(distance);
}

void RowFiller::StationOffset() {
  if (!g.m_currentPnt.IsDefined() || !HasObject()) return;
  r.labels[0] = CLoadStr(text::Station);
  r.labels[1] = CLoadStr(text::Offset);
  if (g.m_byStation) {
    double station = 0, offset = 0;
    if (!g.m_stakeObject->StationOffset(g.m_currentPnt, &g.m_designStation, station, offset)) return NoStation();
    r.values[0] = StationText(station);
    r.values[1] = SidePrefix(offset) + Distance(std::abs(offset));
    r.colours[0] = Judge(IsDefined(g.m_designStation) ? g.m_designStation - station : kUndefined);
    r.colours[1] = Judge(IsDefined(g.m_designOffset) ? g.m_designOffset - offset : kUndefined);
    return;
  }
  if (!IsDefined(g.m_along) || !IsDefined(g.m_across)) return NoStation();
  r.values[0] = StationText(g.m_along);
  r.values[1] = SidePrefix(g.m_across) + Distance(std::abs(g.m_across));
  r.colours[0] = StationInRange(g.m_along) ? RowColour::Green : RowColour::Red;
  r.colours[1] = Judge(g.m_across);
}

void RowFiller::StationOffsetToGo() {
  if (!g.m_currentPnt.IsDefined() || !HasObject()) return;
  if (g.m_byStation) {
    double station = 0, offset = 0;
    if (!g.m_stakeObject->StationOffset(g.m_currentPnt, &g.m_designStation, station, offset) ||
        !IsDefined(g.m_designStation) || !IsDefined(g.m_designOffset))
      return NoStation();
    const double dS = g.m_designStation - station;
    const double dO = g.m_designOffset - offset;
    r.values[0] = Distance(std::abs(dS));
    r.values[1] = Distance(std::abs(dO));
    const double shownS = Displayed(dS);
    const double shownO = Displayed(dO);
    r.labels[0] = CLoadStr(shownS > 0 ? text::MoveAhead : shownS < 0 ? text::MoveBack : text::StationToGo);
    r.labels[1] = CLoadStr(shownO > 0 ? text::MoveRight : shownO < 0 ? text::MoveLeft : text::OffsetToGo);
    r.colours[0] = Judge(dS);
    r.colours[1] = Judge(dO);
    return;
  }
  if (!IsDefined(g.m_along) || !IsDefined(g.m_across)) return NoStation();
  r.labels[0] = CLoadStr(text::Station);
  r.values[0] = StationText(g.m_along);
  r.values[1] = Distance(std::abs(g.m_across));
  const double shown = Displayed(g.m_across);
  // The words name the move back to the line.
  r.labels[1] = shown > 0 ? CLoadStr(text::MoveLeft) : shown < 0 ? CLoadStr(text::MoveRight) : QString();
  r.colours[0] = StationInRange(g.m_along) ? RowColour::Green : RowColour::Red;
  r.colours[1] = Judge(g.m_across);
}

void RowFiller::Elevation() {
  if (!g.m_currentPnt.IsDefined()) return;
  r.labels[0] = CLoadStr(text::DesignElevation);
  const double design = g.m_designPnt.elevation;
  if (!IsDefined(design)) {
    r.values[0] = CLoadStr(text::NoDesignElevation);
    r.colours[0] = RowColour::Red;
    r.values[2].clear();
  } else {
    r.values[0] = Distance(design);
  }
  r.labels[1] = CLoadStr(text::CurrentElevation);
  r.values[1] = g.m_currentPnt.HasElevation() ? Distance(g.m_currentPnt.elevation) : QString();
  r.colours[1] =
      IsDefined(design) && g.m_currentPnt.HasElevation() ? Judge(g.m_currentPnt.elevation - design) : RowColour::None;
}

}  // namespace

int FillGuidanceRows(const StakeGuidance& guidance, const RowContext& context, GuidanceRows& rows) {
  RowFiller filler(guidance, context, rows);
  return filler.Fill();
}
