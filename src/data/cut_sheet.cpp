#include "data/cut_sheet.h"

#include "data/texts.h"
#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"

#include <cmath>

namespace {

/// A value that no stake record supplied is written as 0.
double Given(double value) { return IsDefined(value) ? value : 0.0; }

QString Slope(double value) { return QSprintf(QStringLiteral(",%.2f:1"), Given(value)); }

int SideIndex(OffsetSide side) {
  const int index = static_cast<int>(side);
  return index >= 0 && index <= 2 ? index : 0;
}

QString SideText(const Text (&texts)[3], OffsetSide side) { return CLoadStr(texts[SideIndex(side)]); }

QString CutFillText(const Text (&texts)[3], double hingeHeight) {
  const double height = Given(hingeHeight);
  return CLoadStr(texts[height < 0 ? 0 : height > 0 ? 1 : 2]);
}

}  // namespace

CCutSheet::CCutSheet(const CSurveyUtility& units, CutSheetType type)
    : m_units(units), m_type(type), m_precision(units.GetDistancePrecision(false)) {}

bool CCutSheet::Selects(StakeRecordKind kind) const {
  switch (m_type) {
    case CutSheetType::Point:
    case CutSheetType::Deltas:
      return kind == StakeRecordKind::Point;
    case CutSheetType::StationOffset:
      return kind == StakeRecordKind::StationOffset;
    case CutSheetType::Combined:
      return kind == StakeRecordKind::Point || kind == StakeRecordKind::StationOffset;
    case CutSheetType::SlopeStake:
      return kind == StakeRecordKind::SlopeStake || kind == StakeRecordKind::SlopeStakeOffset;
  }
  return false;
}

QString CCutSheet::Distance(double value) const {
  return QSprintf(QSprintf(QStringLiteral(",%%.%df"), m_precision), Given(value));
}

QString CCutSheet::Header() const {
  switch (m_type) {
    case CutSheetType::Point:
      return CLoadStr(text::CutSheetHeaderPoint);
    case CutSheetType::StationOffset:
      return CLoadStr(text::CutSheetHeaderStation);
    case CutSheetType::Combined:
      return CLoadStr(text::CutSheetHeaderCombined);
    case CutSheetType::SlopeStake:
      return CLoadStr(text::CutSheetHeaderSlope);
    case CutSheetType::Deltas: {
      const int unit = CSurveyUtility::GetDecimalDistanceUnit(m_units.GetDistanceUnit(false));
      const QString name = unit == units::kMetre      ? QStringLiteral("Metres")
                           : unit == units::kFootIntl ? QStringLiteral("ft-in")
                           : unit == units::kFootUs   ? QStringLiteral("usft-in")
                                                      : QStringLiteral("?");
      return QSprintf(QStringLiteral("NAME,DESC,H-DELTA(%s),V-DELTA(%s),DESIGN-E(x),DESIGN-N(y),DESIGN-z,"
                                     "STAKED-E(x),STAKED-N(y),STAKED-z\n"),
                      name, name);
    }
  }
  return {};
}

void CCutSheet::WriteHeader() { m_text += Header(); }

QString CCutSheet::Line(const StakeRecord& stake) const {
  if (!Selects(stake.kind)) return {};
  const Pnt& design = stake.designPoint;
  const Pnt& staked = stake.stakedPoint;
  // Without a plan position of the design point there are no north and east differences: those fields,
  // and the ones computed from them, stay empty rather than showing the unset value.
  const bool plan = IsDefined(stake.northDifference) && IsDefined(stake.eastDifference);
  const QString nd = plan ? Distance(stake.northDifference) : QStringLiteral(",");
  const QString ed = plan ? Distance(stake.eastDifference) : QStringLiteral(",");
  const QString names = QSprintf(QStringLiteral(",%s,%s"), design.name, staked.name);
  const QString descriptions = QSprintf(QStringLiteral(",%s,%s"), design.description, staked.description);
  const QString station = QSprintf(QSprintf(QStringLiteral("%%.%df"), m_precision), Given(stake.station));
  const QString designValues = Distance(design.northing) + Distance(design.easting) + Distance(design.elevation);
  QString line;
  switch (m_type) {
    case CutSheetType::Point:
      line = names.mid(1) + Distance(stake.elevationDifference) + designValues + nd + ed + descriptions;
      break;
    case CutSheetType::StationOffset:
      line = station + "," + SideText({text::CutSheetOnLine, text::CutSheetRight, text::CutSheetLeft}, stake.side) +
             Distance(stake.offset) + Distance(stake.elevationDifference) + Distance(stake.stakedElevation) +
             Distance(stake.designElevation) + QSprintf(QStringLiteral(",%s"), staked.description);
      break;
    case CutSheetType::Combined: {
      const QString rest = names + designValues + Distance(stake.stakedElevation) +
                           Distance(stake.elevationDifference) + nd + ed + descriptions;
      if (stake.kind == StakeRecordKind::Point)
        line = QStringLiteral(",,") + rest;
      else
        line = station + "," +
               SideText({text::CutSheetCombinedOnLine, text::CutSheetCombinedRight, text::CutSheetCombinedLeft},
                        stake.side) +
               Distance(stake.offset) + rest;
      break;
    }
    case CutSheetType::SlopeStake: {
      const bool withOffset = stake.kind == StakeRecordKind::SlopeStakeOffset;
      const QString side =
          withOffset ? SideText({text::SlopeOffsetOnLine, text::SlopeOffsetRight, text::SlopeOffsetLeft}, stake.side)
                     : SideText({text::SlopeOnLine, text::SlopeRight, text::SlopeLeft}, stake.side);
      const QString cutFill =
          withOffset
              ? CutFillText({text::SlopeOffsetFill, text::SlopeOffsetCut, text::SlopeOffsetAtGrade}, stake.hingeHeight)
              : CutFillText({text::SlopeFill, text::SlopeCut, text::SlopeAtGrade}, stake.hingeHeight);
      line = station + "," + side + "," + cutFill + Slope(stake.designSlope) +
             (withOffset ? Distance(stake.offset) : QStringLiteral(",N/A")) +
             QSprintf(QStringLiteral(",%s"), staked.name) + Distance(stake.stakedElevation) +
             Distance(stake.designElevation) + Distance(stake.stationDifference) + Distance(stake.hingeDistance) +
             Distance(stake.hingeHeight) + Distance(stake.absoluteOffset) + Distance(stake.centreLineHeight) +
             Slope(stake.stakedSlope) + QSprintf(QStringLiteral(",%s"), staked.description);
      break;
    }
    case CutSheetType::Deltas: {
      const double e = Given(design.easting);
      const double n = Given(design.northing);
      const double z = Given(design.elevation);
      const double ld = Given(stake.elevationDifference);
      line = QSprintf(QStringLiteral("%s,%s"), design.name, design.description) +
             (plan ? Distance(std::sqrt(std::fabs(stake.northDifference * stake.northDifference +
                                                  stake.eastDifference * stake.eastDifference)))
                   : QStringLiteral(",")) +
             Distance(ld) + Distance(e) + Distance(n) + Distance(z) +
             (plan ? QSprintf(QStringLiteral(",%.4f,%.4f"), e - stake.eastDifference, n - stake.northDifference)
                   : QStringLiteral(",,")) +
             QSprintf(QStringLiteral(",%.4f"), z - ld);
      break;
    }
  }
  return line;
}

void CCutSheet::WriteLine(StakeRecord& stake) {
  const QString line = Line(stake);
  if (!line.isEmpty()) m_text += line + "\n";
  stake.Clear();
}

bool CCutSheet::Save(const QString& path, QString* error) const {
  const WriteResult result = ReplaceFileAtomically(path, m_text.toUtf8());
  if (!result && error) *error = result.error;
  return result.ok;
}
