#include "stakeout/stake_title.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {
const QString kInfoEnd = QStringLiteral("\r\r\n");

QString StationText(const CSurveyUtility& units, double station) {
  DistanceFormat format;
  format.mode = 1;
  return units.FormatDistance(station, format);
}
}  // namespace

QString OffsetSideWord(double offset) {
  if (std::abs(offset) < 0.001) return CLoadStr(text::SideOnLine);
  return CLoadStr(offset > 0 ? text::SideRight : text::SideLeft);
}

QString StationOffsetTitle(bool slopeObject, double designStation, double designOffset, const CSurveyUtility& units) {
  return QSprintf(QStringLiteral("%s%s %s %s"), slopeObject ? CLoadStr(text::SlopeStakePrefix) : QString(),
                  StationText(units, designStation), OffsetSideWord(designOffset),
                  units.FormatDistance(std::abs(designOffset)));
}

QString PointTitle(const Pnt& design) {
  const QString none = CLoadStr(text::NoNameOrDescription);
  return QSprintf(text::PointTitle, design.name.isEmpty() ? none : design.name,
                  design.description.isEmpty() ? none : design.description);
}

QString DisplayedTitle(StakeGuidance& g, const QString& titleText, const StkManager& settings,
                       const CSurveyUtility& units, const QString& pipeDescription) {
  QString title = titleText;
  const bool slopeOnObject = g.m_slopeStake && g.m_stakeObject && g.m_stakeObject->Alignment() &&
                             (g.m_kind == StakeKind::Line || g.m_byStation);
  if (slopeOnObject && g.m_currentPnt.IsDefined() && g.m_designPnt.IsDefined()) {
    double station = 0, offset = 0;
    if (g.m_stakeObject->StationOffset(g.m_designPnt, &g.m_designStation, station, offset)) {
      g.m_designStation = station;
      g.m_designOffset = offset;
      title = QSprintf(QStringLiteral("Stk: CP %s %s %.3f"), StationText(units, station), OffsetSideWord(offset),
                       std::abs(offset));
    }
  }
  if (settings.IsStakeMode(static_cast<int>(StakeMode::Pipe)))
    title = CLoadStr(text::PipeTitle) + pipeDescription;
  else if (settings.IsStakeMode(static_cast<int>(StakeMode::Wall)))
    title = QSprintf(text::WallTitle, g.m_designPnt.name);
  return title;
}

QString BuildStakeInfoText(const StakeGuidance& g, const QString& titleText, const Shot& turnShot, int instrumentKind,
                           CSurveyUtility& units) {
  QString t;
  const bool onObject = g.m_stakeObject && g.m_stakeObject->Alignment();
  if (g.m_byStation) {
    t += CLoadStr(text::InfoTarget) + titleText + kInfoEnd;
    if (onObject && g.m_currentPnt.IsDefined() && g.m_designPnt.IsDefined()) {
      double station = kUndefined, offset = kUndefined;
      g.m_stakeObject->StationOffset(g.m_currentPnt, &g.m_designStation, station, offset);
      if (!IsDefined(station) || !IsDefined(offset) || !IsDefined(g.m_designStation) || !IsDefined(g.m_designOffset)) {
        t += CLoadStr(text::InfoNoStation) + kInfoEnd;
      } else {
        t += QSprintf(text::InfoPosition, StationText(units, station), OffsetSideWord(offset), std::abs(offset)) +
             kInfoEnd;
        const double toGo = g.m_designStation - station;
        t += CLoadStr(text::InfoStation);
        if (std::abs(toGo) < 0.001)
          t += CLoadStr(text::InfoOnStation);
        else
          t += CLoadStr(toGo > 0 ? text::InfoGoAhead : text::InfoGoBack) + units.FormatDistance(std::abs(toGo));
        t += kInfoEnd;
        if (offset != 0) {
          const double offsetToGo = g.m_designOffset < 0 ? offset - g.m_designOffset : g.m_designOffset - offset;
          t += QStringLiteral("        ");
          if (std::abs(offsetToGo) < 0.001)
            t += CLoadStr(text::OffsetToGo);
          else
            t += CLoadStr(offsetToGo > 0 && std::abs(g.m_designOffset) > 0.05 ? text::InfoGoOut : text::InfoGoIn) +
                 units.FormatDistance(std::abs(offsetToGo));
          t += kInfoEnd;
        }
      }
    }
    t += kInfoEnd;
  }
  if (!g.m_slopeStake) {
    t += CLoadStr(text::InfoDesignPoint);
    if (!g.m_designPnt.name.isEmpty()) {
      t += CLoadStr(text::InfoName) + g.m_designPnt.name + kInfoEnd;
      t += CLoadStr(text::InfoDescription) + g.m_designPnt.description + kInfoEnd;
    }
    units.SetCoordinate(g.m_designPnt);
    for (int axis = 0; axis < 3; ++axis)
      t += QStringLiteral("  ") + units.GetCoordinateLabel(axis, 1, false, 12) +
           units.FormatCoordinate(axis, 0, 0, -1) + kInfoEnd;
    t += kInfoEnd;
  }
  if (IsTotalStationKind(instrumentKind) && !(g.m_kind == StakeKind::Line && g.m_byStation)) {
    const auto angle = [&](double value) {
      return IsDefined(value) ? units.FormatAngle(value, 0, 0, 0, -1) : QString();
    };
    const auto distance = [&](double value) { return IsDefined(value) ? units.FormatDistance(value) : QString(); };
    t += CLoadStr(text::InfoTurnHeading);
    t += QSprintf(text::InfoHorizontalAngle, angle(turnShot.horizontalAngle)) + kInfoEnd;
    if (g.m_designPnt.HasElevation())
      t += QSprintf(text::InfoZenith, angle(turnShot.zenith)) + kInfoEnd;
    else
      t += CLoadStr(text::InfoNoZenith) + kInfoEnd;
    t += QSprintf(text::InfoSlopeDistance, distance(turnShot.slopeDistance)) + kInfoEnd;
    t += QSprintf(text::InfoHorizontalDistance, distance(hdist(turnShot))) + kInfoEnd;
  }
  return t;
}

std::optional<TurnPlan> ComputeTurnShot(const Pnt& occupied, double backsightCircle, double backsightAzimuth,
                                        double instrumentHeight, double targetHeight, const Pnt& design,
                                        const TscStat& state) {
  TurnPlan plan;
  // Without an elevation at either end the sight is level: zenith 90 and the plan distance.
  if (!shotcalc_shotToPnt(plan.turnShot, backsightCircle, backsightAzimuth, occupied, instrumentHeight, targetHeight,
                          design, state))
    return std::nullopt;
  plan.levelSight = !design.HasElevation() || !occupied.HasElevation();
  return plan;
}

double TurnZenith(const TurnPlan& plan, int turn3D, std::optional<double> instrumentZenith) {
  if (turn3D == 1 && !plan.levelSight && IsDefined(plan.turnShot.zenith)) return plan.turnShot.zenith;
  if (instrumentZenith && IsDefined(*instrumentZenith)) return *instrumentZenith;
  return 90.0;
}

Shot TurnAim(const TurnPlan& plan, int turn3D, std::optional<double> instrumentZenith) {
  const bool faceRight = instrumentZenith && IsDefined(*instrumentZenith) && *instrumentZenith > 180.0;
  if (faceRight) instrumentZenith = 360.0 - *instrumentZenith;
  Shot aim;
  aim.horizontalAngle = plan.turnShot.horizontalAngle;
  aim.zenith = TurnZenith(plan, turn3D, instrumentZenith);
  return faceRight ? OtherFace(aim) : aim;
}
