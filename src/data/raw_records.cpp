// The records of the raw data file, one writer for each.

#include "data/raw_file.h"
#include "platform/survey/computations.h"

#include "data/texts.h"

#include "landxml/cgpoint_qv.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

const char* UnitSuffix(RawDistanceUnit unit) {
  switch (unit) {
    case RawDistanceUnit::Feet:
    case RawDistanceUnit::FeetInches:
      return "ft";
    case RawDistanceUnit::UsFeet:
    case RawDistanceUnit::UsFeetInches:
      return "sft";
    case RawDistanceUnit::Millimetres:
      return "mm";
    case RawDistanceUnit::Centimetres:
      return "cm";
    case RawDistanceUnit::UsInches:
      return "in";
    case RawDistanceUnit::Metres:
      break;
  }
  return "m";
}

double OrZero(double value) { return IsDefined(value) ? value : 0.0; }

/// 0 for a value that prints as zero to `decimals` places, so that a tiny negative value is written
/// "0.000" and not "-0.000"; any other value as it is.
double RoundedZeroUnsigned(double value, int decimals) {
  const std::string printed = Sprintf("%.*f", decimals, value);
  return printed.find_first_not_of("-0.") == std::string::npos ? 0.0 : value;
}

}  // namespace

QString CTDSRaw::DistanceText(double value) const {
  if (m_formatter) return m_formatter->FormatDistance(value);
  return ToQString(Sprintf("%.3f%s", value, UnitSuffix(m_distanceUnit)));
}

int CTDSRaw::WriteTimeStamp() { return m_timeStamp ? WriteJobRecord(m_projectName, false) : 1; }

int CTDSRaw::WriteJobRecord(const QString& projectName, bool withProgramNote, const QString& programTitle,
                            const QString& version, const QString& buildDate) {
  m_projectName = projectName;
  int ok = 1;
  if (withProgramNote) ok = ok && WriteLine("--%s v%s (%s)", programTitle, version, buildDate);
  const QDateTime now = m_now();
  const QDate date = now.date();
  const QTime time = now.time();
  ok = ok && WriteLine("JB,NM%s,DT%02d-%02d-%d,TM%02d:%02d:%02d", projectName, date.month(), date.day(), date.year(),
                       time.hour(), time.minute(), time.second());
  return ok;
}

int CTDSRaw::WriteModeRecord(int directionType, int distanceUnit, int angleUnit, double scaleFactor, int curvature) {
  const int direction = directionType == 1 || directionType == 2 ? directionType : 0;
  int unitCode = 1;
  if (distanceUnit == 2 || distanceUnit == 3) unitCode = 0;
  if (distanceUnit == 4 || distanceUnit == 5) unitCode = 2;
  const int angleCode = angleUnit == 11 ? 2 : angleUnit == 12 ? 1 : 0;
  // The records that follow are written in these units.
  m_distanceUnit = static_cast<RawDistanceUnit>(distanceUnit);
  m_angleUnit = static_cast<RawAngleUnit>(angleUnit);
  return WriteLine("MO,AD%d,UN%d,SF%lf,EC%d,EO0.0,AU%d", direction, unitCode, scaleFactor, curvature, angleCode);
}

int CTDSRaw::WriteNote(const QString& note) { return WriteLine("--" + note); }

int CTDSRaw::WriteOccupyBacksight(const Pnt& occupied, const Pnt* backsight, double backsightAzimuth, double circle,
                                  double zenith, double slopeDistance, bool backsightOnly) {
  int ok = 1;
  // The setup's backsight reading is kept, and so written, in face left.
  const Shot reading = FaceLeft(Shot{circle, zenith, slopeDistance});
  const QString az = FormatAngle(backsightAzimuth);
  const QString ar = FormatAngle(reading.horizontalAngle);
  const bool named = backsight && !backsight->name.isEmpty();
  if (!backsightOnly) {
    Pnt point = occupied;
    ClearPlaceholderDescription(point);
    ok = ok && WriteLine("OC,OP%s,N %.4f,E %.4f,EL%.4f,--%s", point.name, point.northing, point.easting,
                         point.elevation, point.description);
  }
  if (named)
    ok = ok && WriteLine("BK,OP%s,BP%s,BS%s,BC%s", occupied.name, backsight->name, az, ar);
  else
    ok = ok && WriteLine("BK,OP%s,BP0,BS%s,BC%s", occupied.name, az, ar);
  if (!backsightOnly) {
    if (named)
      ok = ok && WriteLine("BR,OP%s,BP%s,AR%s,ZE%s,SD%.4f", occupied.name, backsight->name, ar,
                           FormatAngle(reading.zenith), slopeDistance);
    else
      ok = ok &&
           WriteLine("BR,OP%s,BP0,AR%s,ZE%s,SD%.4f", occupied.name, ar, FormatAngle(reading.zenith), slopeDistance);
  }
  m_lastOccupied = occupied;
  m_lastBacksight = backsight ? *backsight : Pnt{};
  return ok;
}

int CTDSRaw::WriteHeights(double instrumentHeight, double targetHeight, bool force) {
  const bool changed = std::abs(instrumentHeight - m_lastInstrumentHeight) > 0.0001 ||
                       std::abs(targetHeight - m_lastTargetHeight) > 0.0001;
  if (!changed && !force) return 1;
  if (!WriteLine("LS,HI%.3f,HR%.3f", instrumentHeight, targetHeight)) return 0;
  m_lastInstrumentHeight = instrumentHeight;
  m_lastTargetHeight = targetHeight;
  return 1;
}

int CTDSRaw::WriteSetupRecords(const Pnt& occupied, const Pnt* backsight, double backsightAzimuth,
                               const Shot& backsightShot, double instrumentHeightMetres) {
  if (occupied.name.isEmpty() && !occupied.IsDefined()) return 1;
  int ok = WriteHeights(MetresToCurrent(instrumentHeightMetres), backsightShot.targetHeight, true);
  ok = ok && WriteOccupyBacksight(occupied, backsight, backsightAzimuth, backsightShot.horizontalAngle,
                                  backsightShot.zenith, backsightShot.slopeDistance);
  return ok;
}

int CTDSRaw::WritePointRecord(const char* type, Pnt point) {
  ClearPlaceholderDescription(point);
  // "%s,PN%s,N %.4f,E %.4f,EL%.4f,--%s", put together piece by piece: an import writes one for each point.
  std::string line;
  const std::string name = point.name.toStdString();
  const std::string description = point.description.toStdString();
  line.reserve(std::strlen(type) + name.size() + description.size() + 64);
  const auto number = [&line](double value) {
    char digits[400];
    const auto [end, fault] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    if (fault == std::errc())
      line.append(digits, end);
    else
      line += Sprintf("%.4f", value);
  };
  line.append(type).append(",PN").append(name).append(",N ");
  number(point.northing);
  line.append(",E ");
  number(point.easting);
  line.append(",EL");
  number(point.elevation);
  line.append(",--").append(description);
  return WriteUtf8Line(line);
}

int CTDSRaw::WriteStorePoint(Pnt point) {
  const int ok = WriteTimeStamp();
  return ok && WritePointRecord("SP", std::move(point));
}

int CTDSRaw::WriteStorePointFromElement(const lx::CgPointQV& element) {
  Pnt point;
  element.GetPnt(&point);
  return WriteStorePoint(std::move(point));
}

int CTDSRaw::WriteAdjustedPoint(Pnt point) { return WritePointRecord("AP", std::move(point)); }

int CTDSRaw::WriteDeletePoint(const QString& name) { return WriteLine("DP,PN%s", name); }

int CTDSRaw::WriteSideShot(const Pnt& occupied, Pnt stored, const Shot& shot, double instrumentHeightMetres) {
  ClearPlaceholderDescription(stored);
  int ok = WriteHeights(MetresToCurrent(instrumentHeightMetres), shot.targetHeight);
  ok = ok && WriteTimeStamp();
  ok = ok &&
       WriteLine("SS,OP%s,FP%s,AR%s,ZE%s,SD%.4f,--%s", occupied.name, stored.name, FormatAngle(shot.horizontalAngle),
                 FormatAngle(shot.zenith), shot.slopeDistance, stored.description);
  return ok;
}

int CTDSRaw::WriteTraverseShot(const Pnt& occupied, Pnt stored, const Shot& shot, double instrumentHeightMetres,
                               bool withHeights) {
  ClearPlaceholderDescription(stored);
  int ok = withHeights ? WriteHeights(MetresToCurrent(instrumentHeightMetres), shot.targetHeight) : 1;
  ok = ok && WriteTimeStamp();
  ok = ok &&
       WriteLine("TR,OP%s,FP%s,AR%s,ZE%s,SD%.4f,--%s", occupied.name, stored.name, FormatAngle(shot.horizontalAngle),
                 FormatAngle(shot.zenith), shot.slopeDistance, stored.description);
  return ok;
}

int CTDSRaw::WriteStakeShot(const Pnt& occupied, const Pnt* staked, const Shot& shot, double instrumentHeightMetres) {
  int ok = WriteHeights(MetresToCurrent(instrumentHeightMetres), shot.targetHeight);
  ok = ok && WriteTimeStamp();
  const QString ar = FormatAngle(shot.horizontalAngle);
  const QString ze = FormatAngle(shot.zenith);
  if (staked) {
    Pnt point = *staked;
    ClearPlaceholderDescription(point);
    ok = ok && WriteLine("SK,OP%s,FP%s,AR%s,ZE%s,SD%.4f,--%s", occupied.name, point.name, ar, ze, shot.slopeDistance,
                         point.description);
  } else {
    ok = ok && WriteLine("SK,OP%s,FP,AR%s,ZE%s,SD%.4f,--", occupied.name, ar, ze, shot.slopeDistance);
  }
  return ok;
}

int CTDSRaw::WriteAzimuthObservation(const Pnt& from, Pnt point, double azimuth, double zenith, double distance) {
  ClearPlaceholderDescription(point);
  return WriteLine("OB,OP%s,FP%s,AZ%s,ZE%s,SD%.4f,--%s", from.name, point.name, FormatAngle(azimuth),
                   FormatAngle(zenith), distance, point.description);
}

int CTDSRaw::WriteResectionShot(const QString& name, double circle, double zenith, double slopeDistance) {
  if (IsUndefined(slopeDistance)) return WriteLine("RS,PN%s,CR%s", name, FormatAngle(circle));
  return WriteLine("RS,PN%s,CR%s,ZE%s,SD%.4f", name, FormatAngle(circle), FormatAngle(zenith), slopeDistance);
}

namespace {

/// A shot of a round to a backsight or foresight, by the record's `pattern`; an unknown target is named "0".
int WriteRoundShot(CTDSRaw& raw, const char* pattern, const QString& occupied, const Pnt* target, const Shot& shot) {
  const QString distance = IsDefined(shot.slopeDistance) ? ToQString(Sprintf("%.4f", shot.slopeDistance)) : QString();
  Pnt point = target ? *target : Pnt{};
  CTDSRaw::ClearPlaceholderDescription(point);
  return raw.WriteLine(pattern, occupied, target ? point.name : QStringLiteral("0"),
                       raw.FormatAngle(shot.horizontalAngle), raw.FormatAngle(shot.zenith), distance, shot.targetHeight,
                       point.description);
}

}  // namespace

int CTDSRaw::WriteRoundBacksight(const QString& occupied, const Pnt* backsight, const Shot& shot) {
  return WriteRoundShot(*this, "RB,OP%s,BP%s,AR%s,ZE%s,SD%s,HR%.3f,--%s", occupied, backsight, shot);
}

int CTDSRaw::WriteRoundForesight(const QString& occupied, const Pnt* foresight, const Shot& shot) {
  return WriteRoundShot(*this, "RF,OP%s,FP%s,AR%s,ZE%s,SD%s,HR%.3f,--%s", occupied, foresight, shot);
}

int CTDSRaw::WriteRemoteElevation(const QString& occupied, double elevation, double zenith, double slopeDistance) {
  return WriteLine("RE,OP%s,FE%.3f,ZE%s,SD%.4f,--Remote elev", occupied, elevation, FormatAngle(zenith), slopeDistance);
}

int CTDSRaw::WriteOffsetRecords(const TscStat& state) {
  const auto shot = [&] {
    return WriteLine("OF,AR%s,ZE%s,SD%.4f", FormatAngle(state.offsetShot.horizontalAngle),
                     FormatAngle(state.offsetShot.zenith), state.offsetShot.slopeDistance);
  };
  const StakeRecord& stake = state.stake;
  switch (state.measureMode) {
    case MeasureModeCode::AngleOffset:
      return shot() && WriteLine("OF,OL%s,--Right Angle Offset", FormatAngle(state.pointHorizontalAngle));
    case MeasureModeCode::RemoteHeight:
      return shot() && WriteLine("OF,ZE%s,--Vert Angle Offset", FormatAngle(state.pointZenith));
    case MeasureModeCode::DistanceOffset:
      return shot() && WriteLine("OF,HD%.4f,--Horizontal Distance Offset", state.horizontalDistanceOffset) &&
             WriteLine("OF,LR%.4f,--Left / Right Offset", state.leftRightOffset) &&
             WriteLine("OF,VD%.4f,--Elevation Offset", state.elevationOffset);
    case MeasureModeCode::PlanarProjection:
      return WriteLine("--VS,PA%s,PB%s", state.planePointA.name, state.planePointB.name);
    case MeasureModeCode::PointStake:
      return WriteCutFill(stake, false) && WriteDesignPoint(stake.designPoint) && WriteStakeDelta(stake);
    case MeasureModeCode::StationOffsetStake:
      return WriteCutFill(stake, true) && WriteOffsetElevation(stake) && WriteDesignPoint(stake.designPoint) &&
             WriteStakeDelta(stake);
    case MeasureModeCode::SlopeStake:
      if (stake.offset == 0) return WriteSlopeStake(stake);
      return WriteSlopeStakeOffset(stake) && WriteDesignPoint(stake.designPoint) && WriteStakeDelta(stake);
    default:
      return 1;
  }
}

int CTDSRaw::WriteCutFill(const StakeRecord& stake, bool withStation) {
  if (IsUndefined(stake.stakedElevation)) return 1;
  if (withStation)
    return WriteLine("CF,ST%.3f,OD%d,OL%.3f,EL%.4f,GD%.4f", stake.station, static_cast<int>(stake.side), stake.offset,
                     stake.stakedElevation, OrZero(stake.designElevation));
  return WriteLine("CF,EL%.4f,GD%.4f", stake.stakedElevation, OrZero(stake.designElevation));
}

int CTDSRaw::WriteDesignPoint(Pnt design) {
  ClearPlaceholderDescription(design);
  return WriteLine("DE,PN%s,N %.3f,E %.3f,EL%.3f,--%s", design.name, design.northing, design.easting,
                   OrZero(design.elevation), design.description);
}

int CTDSRaw::WriteStakeDelta(const StakeRecord& stake) {
  const Pnt& design = stake.designPoint;
  const Pnt& staked = stake.stakedPoint;
  double north = kUndefined;
  double east = kUndefined;
  if (design.IsDefined() && staked.IsDefined()) {
    north = design.northing - staked.northing;
    east = design.easting - staked.easting;
  }
  const double level = design.HasElevation() && staked.HasElevation() ? design.elevation - staked.elevation : 0.0;
  return WriteLine("SD,ND%.3f,ED%.3f,LD%.3f", RoundedZeroUnsigned(north, 3), RoundedZeroUnsigned(east, 3),
                   RoundedZeroUnsigned(level, 3));
}

int CTDSRaw::WriteOffsetElevation(const StakeRecord& stake) {
  return WriteLine("OE,ST%.3f,OE%.3f", stake.station, stake.offsetDifference);
}

int CTDSRaw::WriteSlopeStake(const StakeRecord& stake) {
  return WriteLine("SL,ST%.3f,OD%d,EL%.3f,GD%.3f,AS%.3f,HH%.3f,VH%.3f,HC%.3f,VC%.3f,CF%d,DS%.6f,OB%.6f", stake.station,
                   stake.side == OffsetSide::Positive ? 1 : 2, stake.stakedElevation, stake.designElevation,
                   stake.stationDifference, stake.hingeDistance, stake.hingeHeight, stake.absoluteOffset,
                   stake.centreLineHeight, stake.fillSlope, stake.designSlope, stake.stakedSlope);
}

int CTDSRaw::WriteSlopeStakeOffset(const StakeRecord& stake) {
  return WriteLine("SR,ST%.3f,OD%d,EL%.3f,GD%.3f,AS%.3f,HH%.3f,VH%.3f,HC%.3f,VC%.3f,CF%d,DS%.6f,OB%.6f,OL%.3f",
                   stake.station, stake.side == OffsetSide::Positive ? 1 : 2, stake.stakedElevation,
                   stake.designElevation, stake.stationDifference, stake.hingeDistance, stake.hingeHeight,
                   stake.absoluteOffset, stake.centreLineHeight, stake.fillSlope, stake.designSlope, stake.stakedSlope,
                   stake.offset);
}

int CTDSRaw::WriteAntennaRecords(double trueHeight, double measuredHeight, bool rover, const RawAntennaInfo* antenna) {
  const QString name = antenna ? antenna->name : QString();
  if (rover && trueHeight == m_lastAntennaHeight && name == m_lastAntennaName) return 1;
  int ok = 1;
  if (antenna) {
    ok = ok && WriteLine(
                   "--Antenna: Desc=%s,True=%s,Meas=%s,ARP_V=%.1fmm,ARP_H=%.1fmm,NGS_ID=\"%s\","
                   "NGS_L1=%.1fmm,NGS_L2=%.1fmm",
                   antenna->name, DistanceText(trueHeight), DistanceText(measuredHeight), antenna->arpVertical * 1000.0,
                   antenna->arpHorizontal * 1000.0, antenna->ngsId.left(20), antenna->l1Offset * 1000.0,
                   antenna->l2Offset * 1000.0);
  } else {
    ok = ok && WriteLine("--Antenna: No information");
  }
  ok = ok && WriteLine("AH,DC%d,MA%.3f,ME2,RA%.3f", rover ? 2 : 1, measuredHeight, trueHeight);
  if (ok && rover) {
    m_lastAntennaHeight = trueHeight;
    m_lastAntennaName = name;
  }
  return ok;
}

int CTDSRaw::WriteGnssPoint(Pnt point) { return WritePointRecord("GS", std::move(point)); }

int CTDSRaw::WriteGnssCheck(Pnt point) {
  const int ok = WriteTimeStamp();
  return ok && WritePointRecord("GK", std::move(point));
}

int CTDSRaw::WriteGnssOffsetShot(const QString& name, double azimuth, double zenith, double slopeDistance,
                                 double instrumentHeight, double targetHeight) {
  if (slopeDistance == 0) return 1;
  return WriteLine("GO,PN%s,AZ%s,ZE%s,SD%.4f,HI%.3f,HR%.3f,--", name, FormatAngle(azimuth), FormatAngle(zenith),
                   slopeDistance, instrumentHeight, targetHeight);
}

int CTDSRaw::WriteEpoch(const RawEpoch& epoch) {
  const int ok = WriteTimeStamp();
  // A position without a valid time comes packed from hour, minute and second of -1 each; cutting
  // towards zero writes each as -1, where flooring would borrow them into a time of -2:98:99.
  const double hours = std::trunc(epoch.timeOfDay * 0.0001);
  const double rest = epoch.timeOfDay - hours * 10000;
  const double minutes = std::trunc(rest * 0.01);
  const double seconds = rest - minutes * 100;
  const double height = MetresToCurrent(epoch.height);
  const double north = MetresToCurrent(epoch.northPrecision);
  const double east = MetresToCurrent(epoch.eastPrecision);
  const double vertical = MetresToCurrent(epoch.verticalPrecision);
  if (m_epochForm)
    return ok && WriteLine(
                     "EP,TM%02.0f:%02.0f:%07.4f,LA%.11f,LN%.11f,HT%.4f,RN%.4f,RE%.4f,RV%.4f,DH%.1f,DV%.1f,"
                     "GM%d,CL1",
                     hours, minutes, seconds, epoch.latitude, epoch.longitude, height, north, east, vertical,
                     epoch.hdop, epoch.vdop, epoch.solutionCode);
  return ok && WriteLine("EP,TM%02.0f:%02.0f:%07.4f,LA%.11f,LN%.11f,HT%.4f,RH%.4f,RV%.4f,DH%.1f,DV%.1f,GM%d,CL1", hours,
                         minutes, seconds, epoch.latitude, epoch.longitude, height, std::max(north, east), vertical,
                         epoch.hdop, epoch.vdop, epoch.solutionCode);
}

int CTDSRaw::WriteBaseline(const QString& name, const QString& description, double dx, double dy, double dz,
                           int solutionCode, double horizontalPrecision, double verticalPrecision) {
  if (dx == 0 && dy == 0 && dz == 0) return 1;
  return WriteLine("BL,DCROVER,PN%s,DX%.4f,DY%.4f,DZ%.4f,--%s,GM%d,CL1,HP%.3f,VP%.3f", name, MetresToCurrent(dx),
                   MetresToCurrent(dy), MetresToCurrent(dz), description, solutionCode,
                   MetresToCurrent(horizontalPrecision), MetresToCurrent(verticalPrecision));
}

int CTDSRaw::WriteCovariance(int satellites, const double terms[6]) {
  if (std::all_of(terms, terms + 6, [](double term) { return term == 0; })) return 1;
  return WriteLine("CV,DCROVER,SV%d,SC1,XX%.11f,XY%.11f,XZ%.11f,YY%.11f,YZ%.11f,ZZ%.11f", satellites, terms[0],
                   terms[1], terms[2], terms[3], terms[4], terms[5]);
}

int CTDSRaw::WriteGnssBase(const Pnt* base, double trueHeight, double measuredHeight, double latitude, double longitude,
                           double height, const RawAntennaInfo* antenna) {
  int ok = WriteAntennaRecords(trueHeight, measuredHeight, false, antenna);
  const double converted = MetresToCurrent(height);
  if (base) {
    ok = ok && WriteLine("BP,PN%s,LA%.11f,LN%.11f,HT%.4f,SG0", base->name, latitude, longitude, converted);
    ok = ok && WriteGnssPoint(*base);
  } else {
    ok = ok && WriteLine("BP,PN0,LA%.11f,LN%.11f,HT%.4f,SG0", latitude, longitude, converted);
  }
  return ok;
}

int CTDSRaw::WriteLocalizationParams(const LocalizationParams& params) {
  return WriteLine("HA,N %.4f,E %.4f,TH%.4f,TE%.4f,RT%.9f,SC%.10f", params.sourceNorthing, params.sourceEasting,
                   params.targetNorthing, params.targetEasting, params.rotation, params.scale);
}

int CTDSRaw::WriteVerticalAdjustment(const LocalizationParams& params, const QString& geoidName) {
  return WriteLine("VA,PV3,N %.4f,E %.4f,LZ%.4f,SO%.5f,SA%.5f,GN%s", params.sourceNorthing, params.sourceEasting,
                   params.verticalShift, params.northSlope, params.eastSlope, geoidName);
}

int CTDSRaw::WriteControlPair(const ControlPair& pair) {
  return WriteLine("CT,PN%s,DM%d,RH%.3f,RV%.3f", pair.controlPoint.name, pair.useMode, pair.horizontalResidual,
                   pair.verticalResidual);
}

int CTDSRaw::WriteLocalPoint(const ControlPair& pair) {
  // The measured (source) side of the pair: processing the file gives it back to the pair as its source.
  return WriteLine("RP,PN%s,N %.4f,E %.4f,EL%.4f,--", pair.controlPoint.name, pair.measuredNorthing,
                   pair.measuredEasting, pair.measuredElevation);
}

int CTDSRaw::WriteCoordSysRecord(const QString& group, const QString& name) {
  QString plainGroup = group;
  QString plainName = name;
  return WriteLine("CS,CO3,ZG%s,ZN%s,DN", plainGroup.remove(','), plainName.remove(','));
}

int CTDSRaw::WritePrismNote(const RawPrismState& prism) {
  const int kind = prism.applyFlag ? 1 : 0;
  if (prism.constant == m_lastPrismConstant && kind == m_lastPrismKind) return 1;
  const QString note =
      QSprintf(text::PrismConstantNote, prism.constant * 1000.0) +
      (prism.modelFlag && prism.applyFlag ? QStringLiteral("0.0mm") : CLoadStr(text::PrismConstantNotApplied));
  if (!WriteNote(note)) return 0;
  m_lastPrismConstant = prism.constant;
  m_lastPrismKind = kind;
  return 1;
}
