#include "data/coordinate_import.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/texts.h"

#include "coordsys/gps_position.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/codes_and_files.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QFile>
#include <QStringView>

#include <string>
#include <string_view>

namespace {

constexpr char kImportNote[] = "Import Coordinate File: ";
constexpr int kLongColumns = 12;
constexpr int kShortColumns = 5;
/// Imported points reach the table in blocks of this many, each once their raw records are on the disk.
constexpr int kBlockPoints = 1000;

/// One field of a line and where it starts in the line; a view of the line, which outlives it.
struct Field {
  QStringView text;
  qsizetype start = 0;
};

/// With `keepEmpty` a comma keeps every later field in its place, empty ones included; otherwise a run of
/// delimiters separates like one. A line that starts with its delimiter has no empty first field.
std::vector<Field> SplitFields(const QString& line, QChar delimiter, int limit, bool keepEmpty) {
  std::vector<Field> fields;
  fields.reserve(static_cast<size_t>(limit));
  const QStringView view(line);
  const qsizetype size = line.size();
  if (keepEmpty && delimiter == QLatin1Char(',')) {
    // A delimiter that ends the line starts no field.
    for (qsizetype at = line.startsWith(delimiter) ? 1 : 0; at < size && static_cast<int>(fields.size()) < limit;) {
      qsizetype end = line.indexOf(delimiter, at);
      if (end < 0) end = size;
      fields.push_back({view.sliced(at, end - at), at});
      at = end + 1;
    }
    return fields;
  }
  for (qsizetype at = 0; static_cast<int>(fields.size()) < limit;) {
    while (at < size && line[at] == delimiter) ++at;
    if (at >= size) break;
    qsizetype end = line.indexOf(delimiter, at);
    if (end < 0) end = size;
    fields.push_back({view.sliced(at, end - at), at});
    at = end;
  }
  return fields;
}

/// The numeric test of the file format: minus, digits, point and blanks only.
bool IsNumeric(QStringView field) {
  for (const QChar c : field)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char(' '))
      return false;
  return true;
}

/// The ranges of a latitude and of a longitude, in decimal degrees; a longitude may count east to a full turn.
constexpr double kQuarterTurn = 90;
constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;

/// A numeric field as a value, read whole: an empty or blank field is not given, nor is one that is no
/// number ("1 234.5", "-", ".", "1.2.3", a number beyond a double), which `IsMalformedNumber` tells.
std::optional<double> NumericValue(QStringView field) {
  if (!IsNumeric(field) || field.trimmed().isEmpty()) return std::nullopt;
  return ReadDouble(field.toString());
}

/// A field that passed the numeric test but does not read whole as a number: its line can't be imported.
bool IsMalformedNumber(QStringView field) {
  return IsNumeric(field) && !field.trimmed().isEmpty() && !NumericValue(field);
}

}  // namespace

/// The working values of one line.
struct CCoordinateImport::Line {
  Pnt point;
  double latitude = kUndefined;
  double longitude = kUndefined;
  double height = kUndefined;  ///< current distance unit
  double rms[3] = {0, 0, 0};   ///< north, east, vertical; current distance unit
  bool error = false;
  int fieldCount = 0;

  [[nodiscard]] bool HasGeodetic() const { return IsDefined(latitude) && IsDefined(longitude) && IsDefined(height); }
};

CCoordinateImport::CCoordinateImport(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, CGPSPosition* position,
                                     IUserPrompt* prompt)
    : m_store(store), m_units(units), m_raw(raw), m_position(position), m_prompt(prompt) {}

bool CCoordinateImport::ReadFields(const QString& text, const CoordinateImportOptions& options, Line& line) const {
  const bool longFormat =
      options.format == CoordinateImportFormat::LongWithHeader || options.format == CoordinateImportFormat::Long;
  // Only the long formats keep an empty column in its place.
  const std::vector<Field> fields =
      SplitFields(text, options.delimiter, longFormat ? kLongColumns : kShortColumns, longFormat);
  line.fieldCount = static_cast<int>(fields.size());
  const bool northFirst = m_units.CoordinateOrder == units::kNorthEast;
  Pnt& point = line.point;
  // The short format's description runs from its field to the end of the line.
  const auto restOfLine = [&](const Field& field) {
    const QString rest = text.mid(field.start).trimmed().left(kPntDescriptionLength);
    const CodeAndRest split = fcode_brkDesc(rest);
    if (!split.code.isEmpty()) {
      point.description = split.code;
      point.note = split.rest.left(kPntNoteLength);
    } else {
      point.description = split.rest;
    }
  };

  for (int column = 0; column < line.fieldCount; ++column) {
    const QStringView field = fields[column].text;
    const std::optional<double> value = NumericValue(field);
    // The name, the description and the note are texts; every other field that looks like a number must
    // be one, but for an elevation of "." (none).
    const bool text = column == 0 || column == 4 || column == 5;
    if (!text && IsMalformedNumber(field) && !(column == 3 && field.trimmed() == QLatin1String("."))) line.error = true;
    switch (column) {
      case 0:
        point.name = field.trimmed().left(kPntNameLength).toString();
        break;
      case 1:
      case 2: {
        double& target = (column == 1) == northFirst ? point.northing : point.easting;
        if (value)
          target = *value;
        else if (!longFormat)
          line.error = true;
        break;
      }
      case 3:
        if (IsNumeric(field)) {
          point.elevation = field.trimmed() == QLatin1String(".") || !value ? kUndefined : *value;
        } else if (longFormat) {
          point.description = field.trimmed().left(kPntDescriptionLength).toString();
        } else {
          restOfLine(fields[column]);
        }
        break;
      case 4:
        if (longFormat)
          point.description = field.trimmed().left(kPntDescriptionLength).toString();
        else
          restOfLine(fields[column]);
        break;
      case 5:
        point.note = field.trimmed().left(kPntNoteLength).toString();
        break;
      // A latitude beyond a pole, a longitude beyond a turn or a negative precision is no position.
      case 6:
        if (value) line.latitude = *value;
        if (value && !IsInRange(*value, -kQuarterTurn, kQuarterTurn)) line.error = true;
        break;
      case 7:
        if (value) line.longitude = *value;
        if (value && !IsInRange(*value, -kHalfTurn, kFullTurn)) line.error = true;
        break;
      case 8:
        if (value) line.height = *value;
        break;
      default:
        if (value) line.rms[column - 9] = *value;
        if (value && *value < 0) line.error = true;
        break;
    }
  }
  return longFormat;
}

bool CCoordinateImport::ConvertGeodetic(Line& line, const QString& title) {
  if (!m_position) return true;
  if (m_projection == Projection::NotTried) {
    if (!m_position->OpenDictionaries(title))
      m_projection = Projection::DictionariesFailed;
    else
      m_projection = m_position->SetupProjection(true, false) ? Projection::Ready : Projection::Unavailable;
  }
  if (m_projection == Projection::DictionariesFailed) return false;
  // Without a projection the line keeps the grid values it has; the service has said why.
  if (m_projection == Projection::Unavailable) return true;
  const int unit = m_units.GetDistanceUnit(false);
  const double metres = m_units.ConvertDistance(line.height, unit, units::kMetre);
  double north = 0, east = 0, elevation = 0;
  if (m_position->GeodeticToGrid(line.latitude, line.longitude, metres, &north, &east, &elevation) ==
      CGPSPosition::kFailed)
    return false;
  line.point.northing = m_units.ConvertDistance(north, units::kMetre, unit);
  line.point.easting = m_units.ConvertDistance(east, units::kMetre, unit);
  line.point.elevation = IsDefined(elevation) ? m_units.ConvertDistance(elevation, units::kMetre, unit) : kUndefined;
  return true;
}

void CCoordinateImport::StoreLine(Line& line, const Pnt& written, const CoordinateImportOptions& options, int& stored,
                                  QString& lastName) {
  ++stored;
  lastName = line.point.name;
  const int unit = m_units.GetDistanceUnit(false);
  const auto metres = [&](double value) { return m_units.ConvertDistance(value, unit, units::kMetre); };
  if (line.HasGeodetic()) {
    if (lx::CgPointQV* element = m_store.FindPoint(line.point.name)) {
      element->SetGeodetic(line.latitude, line.longitude, metres(line.height), metres(line.rms[0]), metres(line.rms[1]),
                           metres(line.rms[2]));
      // The record was written before the point had its geodetic values.
      if (m_store.Group()) m_store.Group()->UpdatePointRecord(element);
    }
    if (options.writeRaw && m_raw) {
      const QTime now = m_now();
      RawEpoch epoch;
      epoch.timeOfDay = now.hour() * 10000 + now.minute() * 100 + now.second();
      epoch.latitude = line.latitude;
      epoch.longitude = line.longitude;
      epoch.height = metres(line.height);
      epoch.northPrecision = metres(line.rms[0]);
      epoch.eastPrecision = metres(line.rms[1]);
      epoch.verticalPrecision = metres(line.rms[2]);
      epoch.solutionCode = 1;
      // A block of records the disk refuses is told by the raw file and found by WriteFailed below.
      (void)m_raw->WriteEpoch(epoch);
      (void)m_raw->WriteGnssPoint(written);
    }
  } else if (options.writeRaw && m_raw) {
    // A block of records the disk refuses is told by the raw file and found by WriteFailed below.
    (void)m_raw->WriteStorePoint(written);
  }
}

CoordinateImportResult CCoordinateImport::Import(const CoordinateImportOptions& options, IProgress* progress) {
  CoordinateImportResult result;
  QFile file(options.path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (m_prompt)
      m_prompt->Tell(PromptKind::Error, QSprintf(text::ImportFileNotOpened, options.path, file.errorString()),
                     options.title);
    return result;
  }
  result.opened = true;
  m_projection = Projection::NotTried;

  lx::CgPointsQV* group = m_store.Group();
  const int groupFlush = group ? group->GetAutoFlush() : 0;
  if (group) group->SetAutoFlush(0);
  bool rawOpenedHere = false;
  int rawFlush = 0;
  int rawTimeStamp = 0;
  if (m_raw) {
    rawOpenedHere = !m_raw->IsOpen();
    m_raw->OpenRaw(1);
    if (options.writeRaw && !m_raw->IsOpen() && !m_raw->GetPath().isEmpty()) {
      // No point goes in without its raw record: the note's refusal tells the user why.
      m_raw->WriteNote(kImportNote + options.path);
      if (group) group->SetAutoFlush(groupFlush);
      result.failed = true;
      return result;
    }
    rawFlush = m_raw->GetFlush();
    m_raw->SetFlush(0);
    m_raw->WriteNote(kImportNote + options.path);
    rawTimeStamp = m_raw->GetTimeStamp();
    // One job record for the whole import, in place of one before each point.
    if (rawTimeStamp) (void)m_raw->WriteJobRecord(m_raw->GetProjectName(), false);
    m_raw->SetTimeStamp(0);
    m_raw->HoldRecords(true);
  }
  // A point reaches the table only after its raw record has reached the disk, so that the raw file holds
  // every point of the table whenever the program is stopped. A block that can't be written leaves neither
  // the table nor the raw file with any of it, and ends the import with one message.
  CTDSRaw* raw = m_raw && m_raw->IsOpen() ? m_raw : nullptr;
  if (group) group->HoldRecords(true);
  qint64 rawLength = raw ? raw->FileLength() : -1;
  int inBlock = 0, storedBefore = 0;
  QString nameBefore;
  bool failed = false;
  const auto dropBlock = [&] {
    // A cut that fails leaves records the table lacks; processing the raw file stores them again.
    if (raw && rawLength >= 0) (void)raw->CutBack(rawLength);
    if (group) group->DropHeldRecords();
    result.stored = storedBefore;
    result.failed = failed = true;
  };
  QString lastName;
  const auto writeBlock = [&](int atLine) {
    inBlock = 0;
    if (raw && !raw->WriteHeldRecords()) {  // the raw file has told the user why
      dropBlock();
      return false;
    }
    if (group && !group->WriteHeldRecords()) {
      const QString reason = group->TableError();
      dropBlock();
      if (m_prompt)
        m_prompt->Tell(PromptKind::Error, QSprintf(text::ImportTableNotWritten, reason, atLine), options.title);
      return false;
    }
    rawLength = raw ? raw->FileLength() : -1;
    storedBefore = result.stored;
    nameBefore = lastName;
    return true;
  };

  const qint64 size = std::max<qint64>(1, file.size());
  // Room for the names of the points to come, at the shortest lines they are likely to have, so that the
  // collection is not rebuilt as it grows.
  constexpr qint64 kShortLine = 24;
  if (group)
    group->GetPointCollection().Reserve(
        static_cast<int>(std::min<qint64>(group->getCount() + size / kShortLine, 1 << 24)));
  const qint64 step = size / 20;
  qint64 bytesRead = 0, sinceUpdate = 0;
  const bool withHeader = options.format == CoordinateImportFormat::LongWithHeader ||
                          options.format == CoordinateImportFormat::ShortWithHeader;
  bool first = true;
  int lineNumber = 0;
  const auto askGoOn = [&](int number) {
    if (!m_prompt) return true;
    return m_prompt->Ask(QSprintf(text::ImportBadLine, number), CLoadStr(text::ImportBadLineTitle));
  };

  QByteArray bytes;
  while (!file.atEnd()) {
    // One buffer serves every line; a line longer than a piece is read in pieces.
    bytes.truncate(0);
    char piece[4096];
    for (;;) {
      const qint64 got = file.readLine(piece, sizeof piece);
      if (got <= 0) break;
      bytes.append(piece, static_cast<qsizetype>(got));
      if (piece[got - 1] == '\n') break;
    }
    bytesRead += bytes.size();
    sinceUpdate += bytes.size();
    if (first && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const bool header = first && withHeader;
    first = false;
    if (header) continue;
    while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
    if (bytes.isEmpty()) continue;

    // A line of more than the longest a line may be goes on as the next line.
    const QString whole = QString::fromUtf8(bytes);
    bool stop = false;
    for (qsizetype from = 0; from < whole.size() && !stop; from += kMaxLineLength) {
      const QString text = whole.mid(from, kMaxLineLength);
      ++lineNumber;
      Line line;
      crds_initPnt(line.point);
      const bool longFormat = ReadFields(text, options, line);
      if (longFormat && (!IsDefined(line.point.northing) || !IsDefined(line.point.easting)) && line.HasGeodetic() &&
          !ConvertGeodetic(line, options.title))
        line.error = true;
      if (line.fieldCount < 3 || line.error) {
        stop = !askGoOn(lineNumber);
        continue;
      }
      Pnt point = line.point;
      if (!m_store.StorePoint(&point, options.overwrite ? 1 : 0, 0, options.role, crds_dtmDeterminebyfeature(), 0, 1, 0,
                              0, 0)) {
        stop = !askGoOn(lineNumber);
        continue;
      }
      // The store hands back the point as it keeps it, which its raw record shows.
      line.point.name = point.name;
      StoreLine(line, point, options, result.stored, lastName);
      if (raw && raw->WriteFailed()) {  // a block of records the system refused, told by the raw file
        dropBlock();
        stop = true;
      } else if (++inBlock == kBlockPoints) {
        stop = !writeBlock(lineNumber);
      }
    }
    if (stop) break;

    if (progress) {
      if (sinceUpdate > step) {
        progress->SetFraction(static_cast<double>(bytesRead) / size);
        sinceUpdate = 0;
      }
      if (progress->IsCancelled()) break;
    }
  }

  if (!failed) writeBlock(lineNumber);
  if (failed) lastName = nameBefore;
  if (group) group->HoldRecords(false);
  // Advancing the name once at the end keeps a long run of numbered names linear.
  if (!lastName.isEmpty()) {
    (void)m_store.MakeUniqueName(lastName);  // Only a proposal: storing under a taken name asks first.
    result.nextName = lastName;
  }
  file.close();
  if (m_raw) {
    m_raw->HoldRecords(false);
    m_raw->SetFlush(rawFlush);
    m_raw->SetTimeStamp(rawTimeStamp);
    if (rawOpenedHere) m_raw->CloseRaw();
  }
  if (group) group->SetAutoFlush(groupFlush);
  if (progress) progress->SetFraction(1.0);
  return result;
}
