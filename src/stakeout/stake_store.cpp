#include "stakeout/stake_store.h"

#include "data/raw_file.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/slope_stake.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {

double Difference(double a, double b) { return IsDefined(a) && IsDefined(b) ? a - b : kUndefined; }
double Absolute(double a) { return IsDefined(a) ? std::abs(a) : kUndefined; }

/// The differences the SD record and the cut sheet show: design minus staked.
void FillDifferences(StakeRecord& record) {
  const Pnt& design = record.designPoint;
  const Pnt& staked = record.stakedPoint;
  const bool plan = design.IsDefined() && staked.IsDefined();
  record.northDifference = plan ? design.northing - staked.northing : kUndefined;
  record.eastDifference = plan ? design.easting - staked.easting : kUndefined;
  record.elevationDifference =
      design.HasElevation() && staked.HasElevation() ? design.elevation - staked.elevation : 0.0;
}

OffsetSide SideOf(double offset, bool allowOnLine) {
  if (allowOnLine && std::abs(offset) < 0.001) return OffsetSide::OnLine;
  return offset > 0 ? OffsetSide::Positive : OffsetSide::Negative;
}

/// Leading digits of a name as a signed whole number; a name without them counts 0.
long long LeadingInteger(const QString& text) {
  const QString trimmed = text.trimmed();
  int i = 0;
  if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) ++i;
  const int digitsStart = i;
  while (i < trimmed.size() && trimmed[i].isDigit()) ++i;
  if (i == digitsStart) return 0;
  return trimmed.left(i).toLongLong();
}

void FillSlopeStake(StakeGuidance& g, const Pnt& position, const StkManager& settings, StakeRecord& record) {
  const StakeObject& object = *g.m_stakeObject;
  double station = kUndefined, offset = kUndefined;
  object.StationOffset(position, &g.m_designStation, station, offset);
  if (object.crossSection && IsDefined(object.crossSectionStation)) g.m_designStation = object.crossSectionStation;
  record.designPoint = g.m_designPnt;
  record.station = g.m_designStation;
  record.side = SideOf(IsDefined(offset) ? offset : 0, false);
  record.stakedElevation = position.elevation;
  record.designElevation = g.m_designPnt.elevation;
  record.stationDifference = Difference(station, g.m_designStation);
  record.hingeDistance = dist(position, g.m_hingePnt);
  record.hingeHeight = Difference(position.elevation, g.m_hingePnt.elevation);
  record.absoluteOffset = Absolute(offset);
  record.centreLineHeight =
      Difference(position.elevation, IsDefined(station) ? object.CentreLineElevation(station) : kUndefined);
  const bool cut = slopestk_getUsingCutSlope(g.m_slope) == 1;
  record.fillSlope = cut ? 0 : 1;
  record.designSlope = cut ? settings.GetCutSlope() : std::abs(settings.GetFillSlope());
  // A position level with the hinge has no slope to it.
  record.stakedSlope = IsDefined(record.hingeDistance) && IsDefined(record.hingeHeight) && record.hingeHeight != 0
                           ? std::abs(record.hingeDistance / record.hingeHeight)
                           : 0;
  record.offset = object.offsetStakeDistance;
  record.kind = record.offset > 0 ? StakeRecordKind::SlopeStakeOffset : StakeRecordKind::SlopeStake;
}

}  // namespace

namespace {
void FillRecordByKind(StakeGuidance& g, StakeSession& session, const Pnt& position, const StkManager& settings,
                      TscStat& state) {
  StakeRecord& record = state.stake;
  record.stakedPoint = position;
  const bool haveObject = g.m_stakeObject && g.m_stakeObject->Alignment();
  switch (g.m_kind) {
    case StakeKind::Line:
      if (!g.m_slopeStake) {
        state.measureMode = MeasureModeCode::LineStake;
        return;
      }
      if (!haveObject) {
        state.measureMode = MeasureModeCode::LineStake;
        return;
      }
      state.measureMode = MeasureModeCode::SlopeStake;
      FillSlopeStake(g, position, settings, record);
      return;
    case StakeKind::Surface:
    case StakeKind::Elevation: {
      state.measureMode = MeasureModeCode::PointStake;
      record.kind = StakeRecordKind::Point;
      Pnt design = g.m_designPnt;
      // An unknown cut or fill leaves the design elevation unknown; the raw file then writes 0.
      design.elevation = Difference(position.elevation, g.m_cutFill);
      design.description =
          CLoadStr(g.m_kind == StakeKind::Surface ? text::SurfaceDescription : text::ElevationDescription) +
          session.titleText;
      record.designPoint = design;
      record.stakedElevation = position.elevation;
      record.designElevation = design.elevation;
      return;
    }
    default:
      break;
  }
  record.designPoint = g.m_designPnt;
  record.stakedElevation = position.elevation;
  record.designElevation = g.m_designPnt.elevation;
  if (g.m_byStation && haveObject) {
    state.measureMode = MeasureModeCode::StationOffsetStake;
    record.kind = StakeRecordKind::StationOffset;
    double station = kUndefined, offset = kUndefined;
    g.m_stakeObject->StationOffset(position, &g.m_designStation, station, offset);
    record.side = IsDefined(offset) ? SideOf(offset, true) : OffsetSide::OnLine;
    // The design station keeps its sign: station -5 is not station 5.
    record.station = g.m_designStation;
    record.stationDifference = Difference(station, g.m_designStation);
    record.offset = Absolute(offset);
    record.offsetDifference = Difference(Absolute(offset), Absolute(g.m_designOffset));
    return;
  }
  if (session.reopenAlignment && session.nextAlignment && session.nextAlignment->Alignment()) {
    session.titleText = session.offsetTitle;
    double station = kUndefined, offset = kUndefined;
    session.nextAlignment->StationOffset(position, &g.m_designStation, station, offset);
    state.measureMode = MeasureModeCode::SlopeStake;
    record.stakedElevation = position.elevation;
    record.hingeDistance = dist(position, g.m_hingePnt);
    record.absoluteOffset = Absolute(offset);
    return;
  }
  state.measureMode = MeasureModeCode::PointStake;
  record.kind = StakeRecordKind::Point;
}
}  // namespace

void FillStakeRecord(StakeGuidance& g, StakeSession& session, const Pnt& position, const StkManager& settings,
                     TscStat& state) {
  FillRecordByKind(g, session, position, settings, state);
  FillDifferences(state.stake);
}

StakeResults BuildStakeResults(const StakeGuidance& g, const TscStat& state, const StkManager& settings,
                               const CSurveyUtility& units) {
  StakeResults results;
  const StakeRecord& record = state.stake;
  const double tolerance = settings.GetStakeTolerance(0);
  // Judged from the position being recorded: a receiver's averaged shot can lie away from the last live
  // position that the guidance followed, and the summary must speak of what is stored.
  const Pnt& judged = IsDefined(record.stakedPoint.northing) && IsDefined(record.stakedPoint.easting)
                          ? record.stakedPoint
                          : g.m_currentPnt;
  const double off = dist(judged, g.m_designPnt);
  results.withinTolerance = state.measureMode == MeasureModeCode::LineStake || (IsDefined(off) && off < tolerance);
  const auto distance = [&](double value) { return IsDefined(value) ? units.FormatDistance(value) : QString(); };
  const auto station = [&](double value) {
    DistanceFormat format;
    format.mode = 1;
    return IsDefined(value) ? units.FormatDistance(value, format) : QString();
  };
  const auto line = [](const Text& pattern, const QString& value) { return QSprintf(pattern, value); };
  const QString end = QStringLiteral("\r\n");
  QString& t = results.text;
  // Surfaces and elevations have no plan position to be off from.
  if (!results.withinTolerance && g.m_kind != StakeKind::Surface && g.m_kind != StakeKind::Elevation) {
    t += CLoadStr(text::ResultsRule) + CLoadStr(text::OutsideTolerance) +
         QSprintf(text::DistanceAndTolerance, distance(off), distance(tolerance)) + CLoadStr(text::ResultsRule);
  }
  const Pnt& design = record.designPoint;
  const Pnt& staked = record.stakedPoint;
  switch (state.measureMode) {
    case MeasureModeCode::LineStake:
      results.title = CLoadStr(text::LineStakeTitle);
      t += line(text::StationLine, station(g.m_along));
      t += line(text::OffsetLine, distance(Absolute(g.m_across)));
      t += line(text::ToDesignLine, distance(IsDefined(g.m_cutFill) ? -g.m_cutFill : kUndefined));
      break;
    case MeasureModeCode::StationOffsetStake: {
      results.title = CLoadStr(text::StationOffsetStakeTitle);
      t += CLoadStr(text::StationHeading);
      t += line(text::DesignValue, station(record.station)) + end;
      t += line(text::StakedValue, station(Difference(record.station, -record.stationDifference))) + end;
      t += CLoadStr(text::OffsetHeading);
      t += line(text::DesignValue, distance(Absolute(g.m_designOffset))) + end;
      t += line(text::StakedValue, distance(record.offset)) + end;
      const Text& side = record.side == OffsetSide::OnLine     ? text::OnLine
                         : record.side == OffsetSide::Positive ? text::MoveRight
                                                               : text::MoveLeft;
      t += CLoadStr(text::SideIs) + CLoadStr(side) + end;
      const double dz = Difference(record.designElevation, record.stakedElevation);
      t += CLoadStr(IsDefined(dz) && dz < 0 ? text::StakedAboveDesign : text::StakedBelowDesign) +
           distance(Absolute(dz)) + end;
      break;
    }
    case MeasureModeCode::SlopeStake: {
      results.title = CLoadStr(text::SlopeStakeTitle);
      const QString word = CLoadStr(record.fillSlope ? text::Fill : text::Cut);
      t += word + CLoadStr(text::SlopeHeading);
      t += line(text::DesignValue, QString::fromStdString(Sprintf("%.4f", record.designSlope))) + end;
      t += line(text::StakedValue, QString::fromStdString(Sprintf("%.4f", record.stakedSlope))) + end;
      t += CLoadStr(text::StationHeading);
      t += line(text::DesignValue, station(record.station)) + end;
      t += line(text::StakedValue, station(Difference(record.station, -record.stationDifference))) + end;
      t += CLoadStr(text::HingeHeading);
      t += line(text::HorizontalValue, distance(record.hingeDistance)) + end;
      t += QStringLiteral("  ") + word + QStringLiteral("        ") + distance(Absolute(record.hingeHeight)) + end;
      t += CLoadStr(text::CentreLineHeading);
      t += line(text::HorizontalValue, distance(record.absoluteOffset)) + end;
      t += QStringLiteral("  ") + word + QStringLiteral("        ") + distance(Absolute(record.centreLineHeight)) + end;
      break;
    }
    default: {
      results.title = CLoadStr(text::PointStakeTitle);
      t += QSprintf(text::DesignPointLine, design.name, design.description);
      const bool floorOrCeiling = settings.IsStakeMode(static_cast<int>(StakeMode::Floor)) ||
                                  settings.IsStakeMode(static_cast<int>(StakeMode::Ceiling));
      t += line(floorOrCeiling ? text::HeightToFloor : text::ToDesignLine,
                distance(Difference(record.designElevation, record.stakedElevation)));
      t += CLoadStr(text::ElevationsHeading);
      t += line(text::DesignElevationLine, distance(record.designElevation));
      t += line(text::StakedElevationLine, distance(record.stakedElevation));
      if (design.IsDefined()) {
        t += line(text::NorthDifferenceLine, distance(Difference(design.northing, staked.northing)));
        t += line(text::EastDifferenceLine, distance(Difference(design.easting, staked.easting)));
      }
      break;
    }
  }
  return results;
}

StakeResultChoice DecideStakeResults(const StakeResults& results, StkManager& settings, IStakeStoreScreens& screens) {
  const StakeResultChoice keep =
      settings.StoreStakePoint == 1 ? StakeResultChoice::StoreWithDialog : StakeResultChoice::RecordsOnly;
  if (results.withinTolerance && settings.ShowPointResultsDlg == 0) return keep;
  bool ticked = false;
  const ResultsDialogEnd end = screens.ShowResults(results, ticked);
  if (!results.withinTolerance) ticked = false;
  switch (end) {
    case ResultsDialogEnd::Ok:
      if (ticked) settings.ShowPointResultsDlg = 0;
      return keep;
    case ResultsDialogEnd::Cancel:
      return StakeResultChoice::Cancelled;
    case ResultsDialogEnd::Other:
      break;
  }
  if (ticked) {
    settings.ShowPointResultsDlg = 0;
    settings.StoreStakePoint = 0;
  }
  return StakeResultChoice::RecordsOnly;
}

QString StakedPointName(const Pnt& design, const QString& addToId, const QString& nextPointName) {
  if (design.IsDefined() && !addToId.isEmpty())
    return QString::number(LeadingInteger(design.name) + LeadingInteger(addToId));
  return nextPointName;
}

std::optional<Pnt> OffsetStakePoint(const StakeObject& object, const StakeRecord& record) {
  double offset = object.offsetStakeDistance + (IsDefined(record.absoluteOffset) ? record.absoluteOffset : 0);
  if (record.side == OffsetSide::Negative) offset = -offset;
  Pnt point;
  if (!object.PointAt(record.station, offset, point)) return std::nullopt;
  point.elevation = record.stakedElevation;
  point.name = CLoadStr(text::OffsetPointName);
  return point;
}

Pnt AutoLayoutStorePoint(const Pnt& measured, const QString& name, const QString& description) {
  Pnt point;
  point.easting = measured.easting;
  point.northing = measured.northing;
  point.elevation = measured.elevation;
  point.name = name;
  point.description = description;
  return point;
}

namespace {

/// The stake records of the shot; false, with the user told by the raw file, when they were not written. A
/// point whose records are not written is not staked: it stays the target.
bool WriteStakeRecords(const StakeStoreContext& context, const Pnt* stored) {
  const TscStat& state = *context.state;
  return context.raw->WriteOffsetRecords(state) &&
         context.raw->WriteStakeShot(context.occupied, stored, state.lastShot, context.instrumentHeightMetres);
}

}  // namespace

AfterStoreStep AfterStore(StakeGuidance& g, StakeSession& session, const StakeStoreContext& context) {
  const StakeRecord& record = context.state->stake;
  const bool haveObject = g.m_stakeObject && g.m_stakeObject->Alignment();
  if (g.m_kind == StakeKind::Line && g.m_slopeStake && record.offset > 0 && haveObject &&
      context.screens->AskOffsetStake()) {
    const std::optional<Pnt> offsetPoint = OffsetStakePoint(*g.m_stakeObject, record);
    if (offsetPoint) {
      session.offsetTitle = CLoadStr(text::OffsetTitlePrefix) + session.titleText;
      session.offsetPnt = *offsetPoint;
      session.reopenAlignment = true;
      session.restarting = true;
      session.nextAlignment = *g.m_stakeObject;
      return AfterStoreStep::StakeOffset;
    }
  }
  if (session.fromList && context.settings->UseStakeList == 1 && context.stakeList)
    context.stakeList->MarkStaked(g.m_designPnt.name);
  if (g.m_byStation || session.reopenAlignment || session.fromList) return AfterStoreStep::EndAndChain;
  return AfterStoreStep::StayOnTarget;
}

AfterStoreStep StoreStakedPoint(StakeGuidance& g, StakeSession& session, Pnt position,
                                const StakeStoreContext& context) {
  static bool running = false;
  if (running || !position.IsDefined()) return AfterStoreStep::StayOnTarget;
  running = true;
  TscStat& state = *context.state;
  FillStakeRecord(g, session, position, *context.settings, state);
  const StakeResults results = BuildStakeResults(g, state, *context.settings, *context.units);
  const StakeResultChoice choice = DecideStakeResults(results, *context.settings, *context.screens);
  AfterStoreStep step = AfterStoreStep::StayOnTarget;
  if (choice == StakeResultChoice::StoreWithDialog) {
    position.name = StakedPointName(g.m_designPnt, context.settings->GetAddToId(), context.nextPointName);
    position.description = context.topoDescription;
    const auto writeRecords = [&](const Pnt& stored) {
      FillStakeRecord(g, session, stored, *context.settings, state);
      return WriteStakeRecords(context, &stored);
    };
    if (context.screens->StorePoint(position, writeRecords)) step = AfterStore(g, session, context);
  } else if (choice == StakeResultChoice::RecordsOnly) {
    FillStakeRecord(g, session, position, *context.settings, state);
    if (WriteStakeRecords(context, nullptr)) step = AfterStore(g, session, context);
  }
  running = false;
  return step;
}
