#include "data/raw_processing.h"

#include "data/point_store.h"
#include "data/texts.h"

#include "coordsys/gps_position.h"
#include "coordsys/local_transformation.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "map/redraw_suspend.h"
#include "setup/setup_record.h"
#include "setup/shot_reduction.h"

#include "platform/base/atomic_file.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/text.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/codes_and_files.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"

#include <sys/stat.h>

#include <cmath>
#include <numbers>

using lx::CgPointQV;

namespace {

double SinDeg(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double CosDeg(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

/// The decimal unit of a distance unit: feet for feet and inches, metres for millimetres and centimetres.
RawDistanceUnit DecimalForm(RawDistanceUnit unit) {
  switch (unit) {
    case RawDistanceUnit::FeetInches:
      return RawDistanceUnit::Feet;
    case RawDistanceUnit::UsFeetInches:
    case RawDistanceUnit::UsInches:
      return RawDistanceUnit::UsFeet;
    case RawDistanceUnit::Millimetres:
    case RawDistanceUnit::Centimetres:
      return RawDistanceUnit::Metres;
    default:
      return unit;
  }
}

/// Degrees (8 stands for the family of 6, 7 and 8), radians or gon.
RawAngleUnit AngleFamilyOf(RawAngleUnit unit) {
  switch (unit) {
    case RawAngleUnit::Radians:
    case RawAngleUnit::Gon:
      return unit;
    default:
      return RawAngleUnit::DegreesMinutesSeconds;
  }
}

/// The number of digits after the decimal point of a field text.
int DecimalCount(const QString& text) {
  const qsizetype point = text.indexOf('.');
  if (point < 0) return 0;
  int count = 0;
  for (qsizetype i = point + 1; i < text.size() && text[i].isDigit(); ++i) ++count;
  return count;
}

/// The whole description of a point record: everything after the "--" of field `index`, commas included.
QString DescriptionFrom(const QString& line, int index) {
  QString text = line;
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  int field = 0;
  qsizetype at = 0;
  // Fields are counted as the field parser counts them: a run of commas is one separator.
  while (at < text.size() && text[at] == ',') ++at;
  while (field < index && at < text.size()) {
    while (at < text.size() && text[at] != ',') ++at;
    while (at < text.size() && text[at] == ',') ++at;
    ++field;
  }
  if (field != index || at >= text.size()) return {};
  const QString rest = text.mid(at);
  return rest.startsWith(QLatin1String("--")) ? rest.mid(2) : QString();
}

/// The record types whose point name is field 1 and those whose name is field 2.
bool StoresNameInField1(const QString& type) { return type == "SP" || type == "OC" || type == "GS" || type == "AP"; }
bool StoresNameInField2(const QString& type) { return type == "SS" || type == "TR" || type == "OB"; }

/// The record's type and the point name it stores (empty for a record that stores none); with `deletions`, a
/// DP record's name too.
QString StoredName(const QString& record, QString& type, bool deletions) {
  CTDSRaw::GetField(record, 0, nullptr, type, false);
  QString name;
  if (StoresNameInField1(type))
    CTDSRaw::GetField(record, 1, nullptr, name);
  else if (StoresNameInField2(type))
    CTDSRaw::GetField(record, 2, "FP", name);
  else if (deletions && type == "DP")
    CTDSRaw::GetField(record, 1, "PN", name);
  return name.trimmed();
}

}  // namespace

void CTDSRaw::SetProcessingServices(const RawProcessingServices& services) { m_processing->services = services; }

QString CTDSRaw::ProcessedLastPointName() const { return m_processing->lastPointName; }

const RawGeodetic& CTDSRaw::ProcessedGeodetic() const { return m_processing->geodetic; }

QString CTDSRaw::OutputError() const { return m_processing->outputError; }

int CTDSRaw::ProcessRawFile(int mode, const QString& outputPath, int outputOption) {
  Processing& p = *m_processing;
  CSvPnts* points = p.services.points;
  // Without the application's record the run works on one of its own, so that it is no dry parse.
  TscStat ownState;
  TscStat* state = p.services.surveyState ? p.services.surveyState : &ownState;

  if (mode == static_cast<int>(RawProcessMode::Export)) {
    // The export reads the file in its own pass and changes nothing of the working state.
    p.exportMode = 1;
    const int result = ExportDataCollector(outputPath);
    p.exportMode = 0;
    return result;
  }

  CRedrawSuspend suspend;
  p.outputError.clear();
  const bool openedHere = !IsOpen();
  if (openedHere && !OpenRaw(1)) return 0;

  int result = 1;
  switch (static_cast<RawProcessMode>(mode)) {
    case RawProcessMode::StoreMissing:
      p.store = 1;
      break;
    case RawProcessMode::Recompute:
      p.store = 1;
      p.overwrite = 1;
      break;
    case RawProcessMode::Replay:
      p.replay = 1;
      if (p.services.position && p.services.position->OpenDictionaries(CLoadStr(text::RawProcessingDictionaryTitle)))
        p.services.position->SetupProjection(true, false);
      break;
    case RawProcessMode::Editor:
      p.editor = 1;
      break;
    case RawProcessMode::CutSheet:
      p.cutSheet = 1;
      if (state) {
        state->stake.Clear();
        state->stake.kind = StakeRecordKind::Point;
      }
      // The output option is the report type; the sheet is written in one step at the end.
      if (p.services.utility) {
        p.cutSheetWriter = std::make_unique<CCutSheet>(*p.services.utility, static_cast<CutSheetType>(outputOption));
        WriteCutSheet(nullptr);
      } else {
        result = 0;
      }
      break;
    case RawProcessMode::Statistics:
      p.statistics = 1;
      break;
    default:
      break;
  }

  int groupFlush = -1;
  if (p.store && points && points->Group()) {
    lx::CgPointsQV* group = points->Group();
    // One flush for the whole run.
    groupFlush = group->GetAutoFlush();
    group->SetAutoFlush(0);
    // Recomputing gives every point its kind again from the records. Storing the missing points leaves the
    // stored ones as they are: their kinds would be lost, as no record of theirs is read into them.
    if (p.overwrite)
      for (auto& entry : group->GetPointCollection()) {
        CgPointQV* point = entry.value.get();
        if (point->hasValue_PntSurv() && point->getPntSurv() != 0) {
          point->setPntSurv(0);
          group->UpdatePointRecord(point);
        }
      }
  }

  p.adjustedSeen = 0;
  p.parseFailureTold = false;
  p.keptNotes.clear();
  p.storedInRun.clear();
  {
    // Deleted and changed points rebuild the active surface once, after the whole file.
    const CSvPnts::SurfaceBatch surfaceBatch(p.store ? points : nullptr);
    for (int pass = 1; pass <= 2; ++pass) {
      if (pass == 2 && !(p.store && p.adjustedSeen)) break;
      ProcessPass(state, pass);
    }
  }

  if (p.missingPosition && m_prompt)
    m_prompt->Tell(PromptKind::Information, CLoadStr(text::ReplayMissingPositions),
                   CLoadStr(text::ReplayMissingPositionsTitle));

  if (groupFlush >= 0 && points->Group()) points->Group()->SetAutoFlush(groupFlush);
  if (p.cutSheetWriter && !p.cutSheetWriter->Save(outputPath, &p.outputError)) result = 0;
  p.cutSheetWriter.reset();
  p.store = p.overwrite = p.replay = p.editor = p.cutSheet = p.exportMode = p.statistics = 0;
  p.adjustedSeen = p.secondPass = p.missingPosition = 0;
  p.lastStoreLine.clear();
  p.keptNotes.clear();
  p.storedInRun.clear();
  if (openedHere) CloseRaw();
  return result;
}

int CTDSRaw::ProcessPass(TscStat* state, int pass) {
  Processing& p = *m_processing;
  IRawProcessingHost noHost;
  IRawProcessingHost& host = p.services.host ? *p.services.host : noHost;
  p.secondPass = pass == 2 ? 1 : 0;

  struct stat info {};
  const qint64 length = ::fstat(m_fd, &info) == 0 ? info.st_size : 0;

  const Text& step = p.replay    ? text::RawProcessingReplay
                     : p.editor  ? text::RawProcessingEditor
                     : pass == 1 ? text::RawProcessingFirstPass
                                 : text::RawProcessingSecondPass;
  IProgress* progress = host.BeginProgress(CLoadStr(text::RawProcessingTitle), CLoadStr(step));

  if (!p.replay && !p.editor && !p.cutSheet) {
    // The file rebuilds the traverse and the local transformation from its records.
    host.ClearTraverse();
    if (state) state->localization.SetIdentity();
    if (p.services.localTransformation) p.services.localTransformation->Reset();
  }

  // Which names are stored again later decides what a DP record deletes along with the point.
  p.lastStoreLine.clear();
  SeekRead(0);
  if (p.store) {
    QString record;
    int line = 0;
    while (ReadLine(record) == RawRead::Record) {
      ++line;
      QString type;
      const QString name = StoredName(record, type, false);
      if (!name.isEmpty()) p.lastStoreLine[name] = line;
    }
    SeekRead(0);
  }

  p.lineNumber = 0;
  int lastStep = 0;
  while (ReadRecord(state)) {
    const int percent = length > 0 ? static_cast<int>(m_readPos * 100 / length) : 100;
    if (percent - lastStep >= 5) {
      lastStep = percent;
      host.CheckFreeMemory(1024.0);
      if (progress) progress->SetFraction(std::min(percent, 100) / 100.0);
    }
  }

  ApplyLastPointName(p.lastPointName);
  if (progress) host.EndProgress(progress);
  host.DrawSetup();
  return 1;
}

int CTDSRaw::ReadRecord(TscStat* state) {
  Processing& p = *m_processing;
  QString record;
  const RawRead read = ReadLine(record);
  if (read == RawRead::End) return 0;
  ++p.lineNumber;
  int result = 0;
  if (read == RawRead::Record) {
    if (p.editor) {
      if (p.services.host) p.services.host->AddEditorRecord(record);
      return 1;
    }
    result = ReprocessRecord(record, state);
  }
  if (!result && !p.parseFailureTold && m_prompt) {
    // Processing stops here; everything before this record stays applied.
    p.parseFailureTold = true;
    m_prompt->Tell(PromptKind::Warning, QSprintf(text::RawRecordUnreadable, p.lineNumber),
                   CLoadStr(text::RawProcessingTitle));
  }
  return result;
}

int CTDSRaw::CountPointsNotStored() {
  CSvPnts* points = m_processing->services.points;
  if (!points) return 0;
  const bool openedHere = !IsOpen();
  if (openedHere && !OpenRawForReading()) return 0;
  // Each name's last record decides: a store, or a deletion.
  QHash<QString, bool> stored;
  SeekRead(0);
  QString record;
  while (ReadLine(record) == RawRead::Record) {
    QString type;
    const QString name = StoredName(record, type, true);
    if (!name.isEmpty()) stored[name] = type != "DP";
  }
  SeekRead(0);
  if (openedHere) CloseRaw();
  int missing = 0;
  for (auto named = stored.cbegin(); named != stored.cend(); ++named)
    if (named.value() && !points->PointExists(named.key())) ++missing;
  return missing;
}

bool CTDSRaw::NameStoredLater(const QString& name) const {
  const auto found = m_processing->lastStoreLine.find(name.trimmed());
  return found != m_processing->lastStoreLine.end() && found->second > m_processing->lineNumber;
}

void CTDSRaw::WriteCutSheet(TscStat* state) {
  CCutSheet* sheet = m_processing->cutSheetWriter.get();
  if (!sheet) return;
  if (state)
    sheet->WriteLine(state->stake);
  else
    sheet->WriteHeader();
}

int CTDSRaw::ReprocessRecord(const QString& line, TscStat* givenState) {
  Processing& p = *m_processing;
  const bool dry = givenState == nullptr;
  TscStat local;
  TscStat& state = dry ? local : *givenState;
  IRawProcessingHost noHost;
  IRawProcessingHost& host = p.services.host ? *p.services.host : noHost;
  CSvPnts* points = p.services.points;
  COrientate* setup = dry ? nullptr : p.services.setup;

  QString type;
  GetField(line, 0, nullptr, type, false);
  const bool plain = !p.replay && !p.cutSheet;

  const auto findStored = [points](const QString& name, Pnt& into) {
    crds_initPnt(into);
    return points && !name.isEmpty() && points->GetPntByName(into, name) == 1;
  };
  const auto toDegrees = [this](double value) { return ParseRawAngle(value); };
  // A slope distance is never negative: a record that says so is not read.
  const auto readSlopeDistance = [&line](int index, double& value) {
    return GetFieldDouble(line, index, "SD", value) && value >= 0 ? 1 : 0;
  };
  const auto toMetres = [this](double value) {
    const double perMetre = MetresToCurrent(1.0);
    return IsUndefined(value) || perMetre == 0 ? value : value / perMetre;
  };

  // 1. Units.
  if (type == "MO" && plain) {
    int ad = 0, un = 0, ec = 0, au = 0;
    double sf = 1;
    int ok = GetFieldInt(line, 1, "AD", ad);
    ok &= GetFieldInt(line, 2, "UN", un);
    ok &= GetFieldDouble(line, 3, "SF", sf);
    ok &= GetFieldInt(line, 4, "EC", ec);
    ok &= GetFieldInt(line, 6, "AU", au);
    // A record cut short (a power cut while it was written) changes nothing: its missing fields would read as
    // north azimuths, degrees and no curvature.
    if (!dry && ok) {
      const int direction = ad == 1 ? 1 : ad == 2 ? 2 : 0;
      const RawDistanceUnit distance = un == 0   ? RawDistanceUnit::Feet
                                       : un == 2 ? RawDistanceUnit::UsFeet
                                                 : RawDistanceUnit::Metres;
      const RawAngleUnit angle = au == 1   ? RawAngleUnit::Gon
                                 : au == 2 ? RawAngleUnit::Radians
                                           : RawAngleUnit::DegreesMinutesSeconds;
      // The setup being rebuilt holds its backsight azimuth as shown, which the new direction type shows
      // otherwise.
      const auto setDirection = [&] { host.SetDirectionType(direction); };
      if (p.services.utility)
        KeepAzimuthsThroughDirectionChange(
            *p.services.utility, {setup ? &setup->backsightAzimuth : nullptr, &state.traverse.backsightAzimuth},
            setDirection);
      else
        setDirection();
      RawDistanceUnit newDistance = m_distanceUnit;
      RawAngleUnit newAngle = m_angleUnit;
      // A feet-and-inches display survives a record in feet; so does minutes of a record in degrees.
      if (DecimalForm(m_distanceUnit) != distance) {
        newDistance = distance;
        host.SetDistanceUnit(static_cast<int>(distance));
      }
      if (AngleFamilyOf(m_angleUnit) != angle) {
        newAngle = angle;
        host.SetAngleUnit(static_cast<int>(angle));
      }
      SetUnits(newAngle, newDistance);
      cogoCalc_setScaleFactor(state, sf);
      host.SetEarthCurvature(ec);
    }
    return ok;
  }

  // 2. Coordinate system.
  if (type == "CS" && plain) {
    QString zone;
    const int ok = GetField(line, 3, "ZN", zone);
    if (!dry && ok) {
      host.SetCoordSys(zone);
      if (host.IsReceiverActive() && p.services.position) p.services.position->SetupProjection(true, false);
    }
    return ok;
  }

  // 3. Geodetic position of an epoch or a base.
  if ((type == "EP" || type == "BP") && !p.cutSheet) {
    RawGeodetic geodetic = p.geodetic;
    QString latitudeText;
    int ok = GetField(line, 2, "LA", latitudeText);
    ok &= GetFieldDouble(line, 2, "LA", geodetic.latitude);
    ok &= GetFieldDouble(line, 3, "LN", geodetic.longitude);
    ok &= GetFieldDouble(line, 4, "HT", geodetic.height);
    if (ok && DecimalCount(latitudeText) != 11) {
      // Older files packed the latitude and longitude as angle fields.
      geodetic.latitude = toDegrees(geodetic.latitude);
      geodetic.longitude = toDegrees(geodetic.longitude);
    }
    if (type == "EP") {
      double horizontal = 0;
      if (GetFieldDouble(line, 5, "RH", horizontal)) {
        geodetic.northPrecision = geodetic.eastPrecision = horizontal;
        ok &= GetFieldDouble(line, 6, "RV", geodetic.verticalPrecision);
      } else if (GetFieldDouble(line, 5, "RN", geodetic.northPrecision)) {
        ok &= GetFieldDouble(line, 6, "RE", geodetic.eastPrecision);
        ok &= GetFieldDouble(line, 7, "RV", geodetic.verticalPrecision);
      } else {
        ok = 0;
      }
    }
    if (dry) return ok;
    p.geodetic = geodetic;
    if (p.replay && ok) {
      double north = kUndefined, east = kUndefined, elevation = kUndefined;
      const int converted = p.services.position ? p.services.position->GeodeticToGrid(
                                                      geodetic.latitude, geodetic.longitude, toMetres(geodetic.height),
                                                      &north, &east, &elevation)
                                                : CGPSPosition::kFailed;
      if (converted == CGPSPosition::kFailed) {
        crds_initPnt(p.gnssPosition);
      } else {
        double e = MetresToCurrent(east), n = MetresToCurrent(north), z = MetresToCurrent(elevation);
        if (p.services.localTransformation) p.services.localTransformation->TransformPoint(e, n, z);
        p.gnssPosition.easting = e;
        p.gnssPosition.northing = n;
        p.gnssPosition.elevation = z;
      }
    }
    return ok;
  }

  // 4. Offset from a GNSS position.
  if (type == "GO" && !p.cutSheet) {
    double az = 0, ze = 0, sd = 0, hi = 0, hr = 0;
    int ok = GetFieldDouble(line, 2, "AZ", az);
    ok &= GetFieldDouble(line, 3, "ZE", ze);
    ok &= readSlopeDistance(4, sd);
    ok &= GetFieldDouble(line, 5, "HI", hi);
    ok &= GetFieldDouble(line, 6, "HR", hr);
    if (!dry && ok && p.replay && p.gnssPosition.IsDefined()) {
      const double azimuth = toDegrees(az);
      const double zenith = toDegrees(ze);
      const double horizontal = sd * SinDeg(zenith);
      const double vertical = sd * CosDeg(zenith);
      Pnt moved = dcalc_trav(p.gnssPosition, azimuth, horizontal);
      moved.elevation = p.gnssPosition.HasElevation() ? p.gnssPosition.elevation + (hi - hr) + vertical : kUndefined;
      p.gnssPosition.easting = moved.easting;
      p.gnssPosition.northing = moved.northing;
      p.gnssPosition.elevation = moved.elevation;
    }
    return ok;
  }

  // Point records: name, N, E, EL, description.
  const auto readPoint = [&](Pnt& point) {
    crds_initPnt(point);
    int ok = GetField(line, 1, nullptr, point.name);
    ok &= GetFieldDouble(line, 2, "N ", point.northing);
    ok &= GetFieldDouble(line, 3, "E ", point.easting);
    ok &= GetFieldDouble(line, 4, "EL", point.elevation);
    QString description;
    ok &= GetField(line, 5, "--", description);
    // A description may hold commas: it is the whole rest of the line.
    point.description = DescriptionFrom(line, 5);
    return ok;
  };

  // 5. A GNSS point replayed.
  if (type == "GS" && p.replay && !p.cutSheet) {
    Pnt point;
    const int ok = readPoint(point);
    if (dry || !ok) return ok;
    const QString name = point.name.trimmed();
    if (p.gnssPosition.IsDefined() && p.gnssPosition.HasElevation()) {
      Pnt stored;
      if (findStored(name, stored)) point = stored;
      point.easting = p.gnssPosition.easting;
      point.northing = p.gnssPosition.northing;
      point.elevation = p.gnssPosition.elevation;
      const qint64 at = m_readPos;
      // The record is what moves the point, when the file is processed again: a record the raw file refuses
      // (and tells) moves nothing.
      (void)WriteAdjustedPoint(point);
      SeekRead(at);
    } else {
      const qint64 at = m_readPos;
      WriteNote(QSprintf(text::ReplayNoPosition, name));
      SeekRead(at);
      p.missingPosition = 1;
    }
    return ok;
  }

  // 6. Points stored as they stand.
  if ((type == "SP" || type == "OC" || type == "GS" || type == "AP") && plain && !p.statistics) {
    Pnt point;
    const int ok = readPoint(point);
    if (dry) return ok;
    if (!ok) return ok;
    p.lastPointName = point.name;
    const bool adjusted = type == "AP" && !p.secondPass;
    if (adjusted) p.adjustedSeen = 1;
    const int role = type == "AP" ? 4 : type == "GS" ? 1 : 6;
    StoreReprocessedPoint(point, false, adjusted, role);
    if (type == "GS") SetReprocessedGeodetic(point, p.geodetic);
    return ok;
  }

  // 7. Statistics of one point.
  if (p.statistics && !p.cutSheet && (type == "GS" || type == "GK")) {
    Pnt point;
    const int ok = type == "GS" ? readPoint(point) : 1;
    if (!dry) CollectStatistics(line);
    return ok;
  }

  // 8. A deleted point.
  if (type == "DP" && plain) {
    QString name;
    const int ok = GetField(line, 1, "PN", name);
    if (dry || !ok || !p.store || !points) return ok;
    CgPointQV* point = points->FindPoint(name.trimmed());
    if (!point || !p.MayChange(point->getName())) return ok;
    if (NameStoredLater(name)) {
      // A later record stores the name again: its photo, voice note, note and line work stay for that point.
      p.keptNotes[point->getName()] = point->getNote();
      if (points->Group() && points->Group()->DeletePointRecord(point) != 1 && m_prompt)
        m_prompt->Tell(PromptKind::Error, QSprintf(text::PointNotDeleted, name, points->Group()->TableError()),
                       CLoadStr(text::DeletePointTitle));
    } else {
      (void)points->DeletePoint(point, false);  // the store tells a table that refuses
    }
    return ok;
  }

  // 9. Setup with a backsight by circle.
  if (type == "BK" && plain) {
    QString occupied, backsight;
    double bs = 0, bc = 0;
    int ok = GetField(line, 1, "OP", occupied);
    ok &= GetField(line, 2, "BP", backsight);
    ok &= GetFieldDouble(line, 3, "BS", bs);
    ok &= GetFieldDouble(line, 4, "BC", bc);
    if (setup && ok) {
      setup->Clear();
      setup->SetOccupiedPoint(occupied);
      setup->SetBacksightPoint(backsight);
      setup->backsightAzimuth = toDegrees(bs);
      setup->orientationSet = 1;
      setup->backsightShot.horizontalAngle = toDegrees(bc);
      setup->backsightShot.zenith = 90.0;
      setup->backsightShot.slopeDistance = 0;
      setup->backsightShot.targetHeight = IsDefined(m_lastTargetHeight) ? m_lastTargetHeight : 0;
      setup->backsightMeasured = 1;
      setup->instrumentHeight = IsDefined(m_lastInstrumentHeight) ? m_lastInstrumentHeight : 0;
      setup->heightSet = 1;
    }
    return ok;
  }

  // 10. The backsight observation.
  if (type == "BR" && plain) {
    QString occupied, backsight;
    double ar = 0, ze = 0, sd = 0;
    int ok = GetField(line, 1, "OP", occupied);
    ok &= GetField(line, 2, "BP", backsight);
    ok &= GetFieldDouble(line, 3, "AR", ar);
    ok &= GetFieldDouble(line, 4, "ZE", ze);
    ok &= readSlopeDistance(5, sd);
    if (setup && ok) {
      setup->SetOccupiedPoint(occupied);
      setup->SetBacksightPoint(backsight);
      setup->backsightShot.horizontalAngle = toDegrees(ar);
      setup->backsightShot.zenith = toDegrees(ze);
      setup->backsightShot.slopeDistance = sd;
      setup->backsightShot.targetHeight = IsDefined(m_lastTargetHeight) ? m_lastTargetHeight : 0;
      // A file of an older version may hold the backsight as read in face right.
      setup->backsightShot = FaceLeft(setup->backsightShot);
      setup->backsightMeasured = 1;
    }
    return ok;
  }

  // 11. Heights.
  if (type == "LS" && plain) {
    double hi = 0, hr = 0;
    int ok = GetFieldDouble(line, 1, "HI", hi);
    ok &= GetFieldDouble(line, 2, "HR", hr);
    if (!dry && ok) {
      m_lastInstrumentHeight = hi;
      m_lastTargetHeight = hr;
      host.SetInstrumentHeight(toMetres(hi));
    }
    return ok;
  }

  // 12. Horizontal localization.
  if (type == "HA" && plain) {
    LocalizationParams params = state.localization;
    int ok = GetFieldDouble(line, 1, "N ", params.sourceNorthing);
    ok &= GetFieldDouble(line, 2, "E ", params.sourceEasting);
    ok &= GetFieldDouble(line, 3, "TH", params.targetNorthing);
    ok &= GetFieldDouble(line, 4, "TE", params.targetEasting);
    ok &= GetFieldDouble(line, 5, "RT", params.rotation);
    ok &= GetFieldDouble(line, 6, "SC", params.scale);
    if (!dry && ok) state.localization = params;
    return ok;
  }

  // 13. Vertical adjustment.
  if (type == "VA" && plain) {
    LocalizationParams params = state.localization;
    QString geoid;
    int ok = GetFieldDouble(line, 4, "LZ", params.verticalShift);
    ok &= GetFieldDouble(line, 5, "SO", params.northSlope);
    ok &= GetFieldDouble(line, 6, "SA", params.eastSlope);
    ok &= GetField(line, 7, "GN", geoid);
    if (dry || !ok) return ok;
    state.localization = params;
    host.SetGeoidModelName(geoid);
    if (host.IsReceiverActive() && p.services.position) return p.services.position->SetupProjection(true, true);
    return ok;
  }

  // 14. Use of a control pair.
  if (type == "CT" && plain) {
    QString name;
    int use = 0;
    int ok = GetField(line, 1, "PN", name);
    ok &= GetFieldInt(line, 2, "DM", use);
    if (!dry && ok && p.services.localTransformation) p.services.localTransformation->SetPairUse(name, use);
    return ok;
  }

  // 15. Measured position of a control pair.
  if (type == "RP" && plain) {
    QString name;
    double n = 0, e = 0, z = 0;
    int ok = GetField(line, 1, "PN", name);
    ok &= GetFieldDouble(line, 2, "N ", n);
    ok &= GetFieldDouble(line, 3, "E ", e);
    ok &= GetFieldDouble(line, 4, "EL", z);
    if (!dry && ok && p.services.localTransformation) p.services.localTransformation->SetPairSource(name, n, e, z);
    return ok;
  }

  // 16 to 18. Observed points.
  if ((type == "SS" || type == "TR" || type == "OB") && plain) {
    QString foresight;
    // Outside the store modes only the name counts; a traverse shot still keeps the traverse going.
    const bool nameOnly = !p.store && !dry;
    if (nameOnly) {
      // A shot without a name is no reason to stop reading what follows it.
      if (GetField(line, 2, "FP", foresight)) p.lastPointName = foresight;
      if (type != "TR") return 1;
    }
    QString occupiedName;
    double angle = 0, ze = 0, sd = 0;
    int ok = GetField(line, 1, "OP", occupiedName);
    ok &= GetField(line, 2, "FP", foresight);
    ok &= GetFieldDouble(line, 3, type == "OB" ? "AZ" : "AR", angle);
    ok &= GetFieldDouble(line, 4, "ZE", ze);
    ok &= readSlopeDistance(5, sd);
    QString comment;
    ok &= GetField(line, 6, "--", comment);
    if (nameOnly && !ok) return 1;
    if (dry || !ok) return ok;

    Shot shot;
    shot.horizontalAngle = toDegrees(angle);
    shot.zenith = toDegrees(ze);
    shot.slopeDistance = sd;
    // An azimuth observation carries no heights.
    shot.targetHeight = type != "OB" && IsDefined(m_lastTargetHeight) ? m_lastTargetHeight : 0;

    Pnt point;
    crds_initPnt(point);
    bool reduced = false;
    Pnt occupied;
    findStored(occupiedName, occupied);
    if (type == "OB") {
      if (occupied.IsDefined()) {
        point = calc_pt(shot, 180.0, 0.0, occupied, 0.0, state);
        reduced = true;
      }
    } else if (setup && p.services.utility && !nameOnly) {
      reduced = ReduceShotWithSetup(shot, *setup, state, *p.services.utility, host.GetEarthCurvature(), point);
    }
    point.name = foresight;
    point.description = DescriptionFrom(line, 6);
    point.note.clear();
    p.lastPointName = foresight;
    // A shot that can't be reduced (no complete setup, no from-point) stores nothing.
    if (reduced && !nameOnly) StoreReprocessedPoint(point, true, false, type == "OB" ? 0 : 1);

    if (type == "TR") {
      // Traverse bookkeeping: a shot from the previous foresight continues the traverse.
      TraverseState& traverse = state.traverse;
      Pnt stored;
      findStored(foresight.trimmed(), stored);
      const bool continues = occupied.element != 0 && occupied.element == traverse.lastForesight.element;
      if (continues) {
        traverse.length += hdist(traverse.foresightShot);
        ++traverse.legCount;
        host.AddTraverseLeg(traverse.lastForesight, 2);
      } else if (!(occupied.element != 0 && occupied.element == traverse.lastStation.element) && setup) {
        host.StartTraverse(*setup);
      }
      traverse.instrumentHeight = MetresToCurrent(host.GetInstrumentHeight());
      if (setup) {
        traverse.backsightAzimuth = setup->backsightAzimuth;
        traverse.backsightShot = setup->backsightShot;
        Pnt backsight;
        crds_initPnt(backsight);
        if (const Pnt* b = setup->GetBacksightPnt()) backsight = *b;
        traverse.backsightPoint = backsight;
      }
      traverse.lastStation = occupied;
      traverse.lastForesight = stored;
      traverse.foresightShot = shot;
    }
    return ok;
  }

  // 19. Stake records of the cut sheet.
  if (p.cutSheet) return ReprocessStakeRecord(line, type, state);

  // 20. Real-time statistics notes.
  if (p.statistics && line.startsWith(QLatin1String("--GNSS Statistics RT: "))) {
    if (!dry) CollectStatistics(line);
    return 1;
  }

  // 21. Everything else.
  return 1;
}

int CTDSRaw::ReprocessStakeRecord(const QString& line, const QString& type, TscStat& state) {
  StakeRecord& stake = state.stake;
  const auto side = [](int code) {
    return code == 1 ? OffsetSide::Positive : code == 2 ? OffsetSide::Negative : OffsetSide::OnLine;
  };
  if (type == "CF") {
    double station = 0;
    if (GetFieldDouble(line, 1, "ST", station)) {
      int od = 0;
      int ok = GetFieldInt(line, 2, "OD", od);
      ok &= GetFieldDouble(line, 3, "OL", stake.offset);
      ok &= GetFieldDouble(line, 4, "EL", stake.stakedElevation);
      ok &= GetFieldDouble(line, 5, "GD", stake.designElevation);
      stake.station = station;
      stake.side = side(od);
      return ok;
    }
    int ok = GetFieldDouble(line, 1, "EL", stake.stakedElevation);
    GetFieldDouble(line, 2, "GD", stake.designElevation);
    return ok;
  }
  if (type == "DE") {
    Pnt& design = stake.designPoint;
    int ok = GetField(line, 1, "PN", design.name);
    ok &= GetFieldDouble(line, 2, "N ", design.northing);
    ok &= GetFieldDouble(line, 3, "E ", design.easting);
    ok &= GetFieldDouble(line, 4, "EL", design.elevation);
    QString description;
    ok &= GetField(line, 5, "--", description);
    design.description = description;
    return ok;
  }
  if (type == "SD") {
    int ok = GetFieldDouble(line, 1, "ND", stake.northDifference);
    ok &= GetFieldDouble(line, 2, "ED", stake.eastDifference);
    ok &= GetFieldDouble(line, 3, "LD", stake.elevationDifference);
    return ok;
  }
  if (type == "OE") {
    int ok = GetFieldDouble(line, 1, "ST", stake.station);
    ok &= GetFieldDouble(line, 2, "OE", stake.offsetDifference);
    stake.kind = StakeRecordKind::StationOffset;
    return ok;
  }
  if (type == "SL" || type == "SR") {
    int od = 0;
    int ok = GetFieldDouble(line, 1, "ST", stake.station);
    ok &= GetFieldInt(line, 2, "OD", od);
    ok &= GetFieldDouble(line, 3, "EL", stake.stakedElevation);
    ok &= GetFieldDouble(line, 4, "GD", stake.designElevation);
    ok &= GetFieldDouble(line, 5, "AS", stake.stationDifference);
    ok &= GetFieldDouble(line, 6, "HH", stake.hingeDistance);
    ok &= GetFieldDouble(line, 7, "VH", stake.hingeHeight);
    ok &= GetFieldDouble(line, 8, "HC", stake.absoluteOffset);
    ok &= GetFieldDouble(line, 9, "VC", stake.centreLineHeight);
    ok &= GetFieldInt(line, 10, "CF", stake.fillSlope);
    ok &= GetFieldDouble(line, 11, "DS", stake.designSlope);
    ok &= GetFieldDouble(line, 12, "OB", stake.stakedSlope);
    stake.side = side(od);
    stake.kind = StakeRecordKind::SlopeStake;
    if (type == "SR") {
      ok &= GetFieldDouble(line, 13, "OL", stake.offset);
      stake.kind = StakeRecordKind::SlopeStakeOffset;
    }
    return ok;
  }
  if (type == "SK" || type == "GK") {
    Pnt& staked = stake.stakedPoint;
    int ok = type == "SK" ? GetField(line, 2, "FP", staked.name) : GetField(line, 1, "PN", staked.name);
    QString comment;
    ok &= GetField(line, type == "SK" ? 6 : 5, "--", comment);
    staked.description = comment;
    WriteCutSheet(&state);
    stake.Clear();
    stake.kind = StakeRecordKind::Point;
    return ok;
  }
  return 1;
}

int CTDSRaw::StoreReprocessedPoint(Pnt point, bool observed, bool adjusted, int role) {
  Processing& p = *m_processing;
  CSvPnts* points = p.services.points;
  if (!p.store || !points) return 0;
  point.name = point.name.trimmed();
  point.element = 0;
  point.note.clear();
  if (CgPointQV* stored = points->FindPoint(point.name)) {
    // The records carry no note: the stored point keeps its own.
    point.note = stored->getNote();
    // A point missing from the table takes what each of its records says, up to the last.
    if (!p.MayChange(point.name)) return 0;
    const int kind = stored->hasValue_PntSurv() ? stored->getPntSurv() : 0;
    if (!observed && !adjusted && (kind == 3 || kind == 2)) return 0;
    if (observed && kind == 2) return 0;
  } else if (const auto kept = p.keptNotes.find(point.name); kept != p.keptNotes.end()) {
    point.note = kept->second;
    p.keptNotes.erase(kept);
  }
  const int kind = observed ? 3 : adjusted ? 2 : 0;
  const int stored = points->StorePoint(&point, 1, 1, role, 0, kind, 0, 0, 0, 0);
  if (stored == 1 && !p.overwrite) p.storedInRun.insert(point.name);
  return stored;
}

void CTDSRaw::SetReprocessedGeodetic(const Pnt& point, const RawGeodetic& geodetic) {
  CSvPnts* points = m_processing->services.points;
  if (!m_processing->store || !points) return;
  CgPointQV* stored = points->FindPoint(point.name.trimmed());
  if (!stored || !m_processing->MayChange(stored->getName())) return;
  const double perMetre = MetresToCurrent(1.0);
  const auto toMetres = [perMetre](double value) {
    return IsUndefined(value) || perMetre == 0 ? value : value / perMetre;
  };
  stored->SetGeodetic(geodetic.latitude, geodetic.longitude, toMetres(geodetic.height),
                      toMetres(geodetic.northPrecision), toMetres(geodetic.eastPrecision),
                      toMetres(geodetic.verticalPrecision));
  if (points->Group()) points->Group()->UpdatePointRecord(stored);
}

void CTDSRaw::ApplyLastPointName(const QString& name) {
  const RawProcessingServices& services = m_processing->services;
  QString next = name;
  // Under numeric names a name that is no number, or one below the range, gives way to the range's first.
  const std::optional<double> number = ReadDouble(name);
  if (!services.alphaNumericIds && !(number && *number >= services.pointIdRangeMin))
    next = QSprintf("%d", services.pointIdRangeMin);
  if (services.host) services.host->SetNextPointNameString(next);
}

int CTDSRaw::ResolveRecordPoints(const QString& line, const QString& setupLine, Pnt& backsight,
                                 double& backsightAzimuth, Pnt& occupied, Pnt& point, Pnt& traverseForesight) const {
  crds_initPnt(backsight);
  crds_initPnt(occupied);
  crds_initPnt(point);
  crds_initPnt(traverseForesight);
  backsightAzimuth = kUndefined;
  const CSvPnts* points = m_processing->services.points;
  const auto find = [points](const QString& name, Pnt& into) {
    return points && !name.isEmpty() && points->GetPntByName(into, name) == 1;
  };
  // A backsight named 0 is a backsight by azimuth only.
  const auto findBacksight = [&](const QString& text, Pnt& into) {
    QString name;
    if (!GetField(text, 2, "BP", name)) return false;
    return find(name, into) || name == "0";
  };
  QString type;
  GetField(line, 0, nullptr, type, false);
  QString name;
  if (type == "OC") return GetField(line, 1, "OP", name) && find(name, occupied) ? 1 : 0;
  if (type == "BK") {
    if (!GetField(line, 1, "OP", name) || !find(name, occupied)) return 0;
    return findBacksight(line, backsight) ? 1 : 0;
  }
  if (type == "SS" || type == "SK" || type == "TR") {
    int ok = GetField(line, 1, "OP", name) && find(name, occupied) ? 1 : 0;
    QString foresight;
    if (!GetField(line, 2, "FP", foresight) || !find(foresight, type == "TR" ? traverseForesight : point)) ok = 0;
    if (!setupLine.isEmpty()) {
      if (!findBacksight(setupLine, backsight)) ok = 0;
      double bs = 0;
      if (ok && GetFieldDouble(setupLine, 3, "BS", bs))
        backsightAzimuth = ParseRawAngle(bs);
      else if (ok)
        ok = 0;
    }
    return ok;
  }
  if (type == "SP" || type == "GS" || type == "AP")
    return GetField(line, 1, nullptr, name) && find(name, point) ? 1 : 0;
  return 0;
}
