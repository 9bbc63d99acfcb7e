// The data collector's fixed-width records, converted from the raw file.

#include "data/raw_file.h"

#include "data/texts.h"

#include "platform/base/atomic_file.h"
#include "platform/base/user_prompt.h"
#include "units/feet.h"

#include <QLocale>

#include <cmath>

/// What one export keeps from record to record; every export starts from zero.
struct CTDSRaw::ExportState {
  bool headerWritten = false;
  double instrumentHeight = 0;
  double targetHeight = 0;
  int qualityClass = 0;
  int solutionCode = 0;
  double eastPrecision = 0;
  RawAngleUnit angleUnit = RawAngleUnit::DegreesMinutesSeconds;
  int distanceCode = 1;  ///< The MO record's UN: 0 feet, 1 metres, 2 US survey feet.
};

namespace {

int QualityClass(double metres) {
  if (metres < 0) return 5;
  if (metres <= 0.025) return 1;
  if (metres <= 0.05) return 2;
  if (metres <= 0.1) return 3;
  if (metres <= 0.25) return 4;
  return 5;
}

int SolutionCode(int gm) {
  switch (gm) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 5;
    case 4:
      return 6;
    case 6:
    case 7:
      return 4;
    default:
      return gm;
  }
}

void Append(QByteArray& out, const std::string& line) { out += QByteArray::fromStdString(line); }

}  // namespace

void CTDSRaw::WriteHeader(ExportState& state, QByteArray& out) const {
  const QDateTime now = m_now();
  const QLocale locale = QLocale::system();
  const QString stamp = locale.toString(now.date(), QStringLiteral("dd-MMM-yy")) + ' ' +
                        locale.toString(now.time(), QStringLiteral("HH:mm"));
  const bool feet = m_distanceUnit == RawDistanceUnit::Feet || m_distanceUnit == RawDistanceUnit::FeetInches ||
                    m_distanceUnit == RawDistanceUnit::UsFeet || m_distanceUnit == RawDistanceUnit::UsFeetInches;
  const int angleCode = m_angleUnit == RawAngleUnit::Radians ? 4 : m_angleUnit == RawAngleUnit::Gon ? 2 : 1;
  Append(out, Sprintf("00NM%-16s%-4s%-16s%1d%1d1111\n", "QTR52  V04-04.00", "", stamp.toStdString(), angleCode,
                      feet ? 2 : 1));
  Append(out, Sprintf("10NM%-16s021111\n", m_projectName.toStdString()));
  state.headerWritten = true;
}

int CTDSRaw::ExportQtr52Record(const QString& record, ExportState& state, QByteArray& out) const {
  if (!state.headerWritten) WriteHeader(state, out);
  // Angle fields are read in the unit of the latest mode record, without touching the project's units.
  CTDSRaw reader;
  reader.SetUnits(state.angleUnit, m_distanceUnit);
  const auto angle = [&reader](const QString& line, int index, const char* tag, double& degrees) {
    double value = 0;
    if (!GetFieldDouble(line, index, tag, value)) return false;
    degrees = reader.ParseRawAngle(value);
    return true;
  };
  const auto text = [](const QString& line, int index, const char* tag, QString& value) {
    return GetField(line, index, tag, value) == 1;
  };
  const auto number = [](const QString& line, int index, const char* tag, double& value) {
    return GetFieldDouble(line, index, tag, value) == 1;
  };
  const auto s = [](const QString& value) { return value.toStdString(); };
  // A point's name under `nameTag`, its northing, easting and elevation, and its description, in fields 1 to 5.
  struct Position {
    QString name, description;
    double n = 0, e = 0, el = 0;
  };
  const auto position = [&](const QString& line, const char* nameTag, Position& p) {
    return text(line, 1, nameTag, p.name) && number(line, 2, "N ", p.n) && number(line, 3, "E ", p.e) &&
           number(line, 4, "EL", p.el) && text(line, 5, "--", p.description);
  };

  if (record.startsWith(QLatin1String("--"))) {
    Append(out, Sprintf("13NM%s\n", s(record.mid(2))));
    return 1;
  }
  QString type;
  GetField(record, 0, nullptr, type, false);
  if (type == "AH") {
    int dc = 0;
    double ra = 0;
    if (GetFieldInt(record, 1, "DC", dc) && number(record, 4, "RA", ra)) Append(out, Sprintf("57RK%16.4f\n", ra));
  } else if (type == "BK") {
    QString op, bp;
    double bs = 0, bc = 0;
    if (text(record, 1, "OP", op) && text(record, 2, "BP", bp) && angle(record, 3, "BS", bs) &&
        angle(record, 4, "BC", bc))
      Append(out, Sprintf("07NM%16s%16s%16.7f%16.7f\n", s(op), s(bp), bs, bc));
  } else if (type == "EP") {
    double la = 0, ln = 0, ht = 0, north = 0, east = 0, vertical = 0;
    int gm = 0;
    bool read = number(record, 2, "LA", la) && number(record, 3, "LN", ln) && number(record, 4, "HT", ht);
    if (read && number(record, 5, "RH", north) && number(record, 6, "RV", vertical) &&
        GetFieldInt(record, 9, "GM", gm)) {
      east = state.eastPrecision;
    } else if (read && number(record, 5, "RN", north) && number(record, 6, "RE", east) &&
               number(record, 7, "RV", vertical) && GetFieldInt(record, 10, "GM", gm)) {
      state.eastPrecision = east;
    } else {
      return 1;
    }
    double q = std::sqrt(north * north + east * east + vertical * vertical);
    if (state.distanceCode == 0) q *= units::kMetresPerFootIntl;
    if (state.distanceCode == 2) q *= units::kMetresPerFootUs;
    state.qualityClass = QualityClass(q);
    state.solutionCode = SolutionCode(gm);
  } else if (type == "LS") {
    double hi = 0, hr = 0;
    if (number(record, 1, "HI", hi) && number(record, 2, "HR", hr)) {
      state.instrumentHeight = hi;
      state.targetHeight = hr;
      Append(out, Sprintf("03NM%16.4f\n", hr));
    }
  } else if (type == "GS" || type == "GK") {
    Position p;
    if (position(record, "PN", p))
      Append(out, Sprintf("18RK%16s%-16.4f%-16.4f%-16.4f%-16s%1d%1d\n", s(p.name), p.n, p.e, p.el, s(p.description),
                          state.qualityClass, state.solutionCode));
  } else if (type == "MO") {
    double sf = 0;
    int au = 0, un = 1;
    if (GetFieldInt(record, 6, "AU", au)) {
      state.angleUnit = au == 2   ? RawAngleUnit::Radians
                        : au == 1 ? RawAngleUnit::Gon
                                  : RawAngleUnit::DegreesMinutesSeconds;
    }
    if (GetFieldInt(record, 2, "UN", un)) state.distanceCode = un;
    if (number(record, 3, "SF", sf)) Append(out, Sprintf("06NM%16.10f\n", sf));
  } else if (type == "OB" || type == "SK" || type == "SS" || type == "TR") {
    QString op, fp, comment;
    double horizontal = 0, zenith = 0, sd = 0;
    const char* tag = type == "OB" ? "AZ" : "AR";
    if (!(text(record, 1, "OP", op) && text(record, 2, "FP", fp) && angle(record, 3, tag, horizontal) &&
          angle(record, 4, "ZE", zenith) && number(record, 5, "SD", sd) && text(record, 6, "--", comment)))
      return 1;
    const std::string kind = type == "OB" ? "MC" : type == "SK" ? "SO" : (zenith < 180.0 ? "F1" : "F2");
    Append(out,
           Sprintf("09%2s%16s%16s%16.4f%16.7f%16.7f%-16s\n", kind, s(op), s(fp), sd, zenith, horizontal, s(comment)));
  } else if (type == "OC") {
    Position p;
    if (position(record, "OP", p))
      Append(out, Sprintf("02NM%16s%-16.4f%-16.4f%-16.4f%16.4f%-16s\n", s(p.name), p.n, p.e, p.el,
                          state.instrumentHeight, s(p.description)));
  } else if (type == "SP" || type == "AP") {
    Position p;
    if (position(record, "PN", p))
      Append(out, Sprintf("08NM%16s%-16.4f%-16.4f%-16.4f%-16s\n", s(p.name), p.n, p.e, p.el, s(p.description)));
  }
  return 1;
}

int CTDSRaw::ExportDataCollector(const QString& outputPath) {
  const auto tell = [this](const Text& pattern, const QString& path, const QString& reason) {
    if (m_prompt) m_prompt->Tell(PromptKind::Error, QSprintf(pattern, path, reason), CLoadStr(text::RawFileTitle));
  };
  CTDSRaw reader;
  reader.SetPath(m_path);
  reader.SetEncrypted(m_encrypted);
  reader.SetCipherKey(m_cipherKey);
  if (!reader.OpenRawForReading()) {
    tell(text::FileNotRead, m_path, QStringLiteral("cannot be opened"));
    return 0;
  }
  ExportState state;
  state.angleUnit = m_angleUnit;
  state.distanceCode = m_distanceUnit == RawDistanceUnit::Feet || m_distanceUnit == RawDistanceUnit::FeetInches ? 0
                       : m_distanceUnit == RawDistanceUnit::UsFeet || m_distanceUnit == RawDistanceUnit::UsFeetInches
                           ? 2
                           : 1;
  QByteArray out;
  QString record;
  RawRead result;
  while ((result = reader.ReadLine(record)) == RawRead::Record) ExportQtr52Record(record, state, out);
  if (!state.headerWritten) WriteHeader(state, out);
  if (result == RawRead::Error) {
    tell(text::FileNotRead, m_path, QStringLiteral("a record is damaged"));
    return 0;
  }
  const WriteResult written = ReplaceFileAtomically(outputPath, out);
  if (!written) {
    tell(text::RawRewriteFailed, outputPath, written.error);
    return 0;
  }
  return 1;
}
