// The record group of a stored GNSS point, and the statistics of one point read back from the file.

#include "data/raw_file.h"

#include "units/survey_utility.h"

#include "platform/base/numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

constexpr int kSolutionDifferential = 32;
constexpr int kSolutionRtkFloat = 2048;
constexpr int kSolutionRtkFixed = 32768;
constexpr char kRealTimeNote[] = "--GNSS Statistics RT: ";
/// Beyond any dilution of precision or count of satellites a receiver reports.
constexpr double kMaxDop = 1000;
constexpr int kMaxSatellites = 1000;

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

int CTDSRaw::WriteGnssStatistics(Pnt point, double trueHeight, double measuredHeight, double timeOfDay,
                                 const RawGnssStatistics& s, const RawGnssOffset& offset, bool check,
                                 const QStringList& toleranceNotes, const RawAntennaInfo* antenna,
                                 bool occupationTagging) {
  int ok = 1;
  for (const QString& note : toleranceNotes) ok = ok && WriteNote(note);

  QString realTime = QStringLiteral("GNSS Statistics RT: Not Active");
  if (s.realTimeActive) {
    const QString receiver =
        s.receiverSolution == -1 ? QString() : ToQString(Sprintf(",SolutionBrevin=%d", s.receiverSolution));
    QString reference;
    if (s.solutionType == kSolutionDifferential || s.solutionType == kSolutionRtkFloat ||
        s.solutionType == kSolutionRtkFixed) {
      const QString latitude = m_formatter ? m_formatter->FormatAngle(s.referenceLatitude, 0, 6, 9, -1)
                                           : ToQString(Sprintf("%.8f", s.referenceLatitude));
      const QString longitude = m_formatter ? m_formatter->FormatAngle(s.referenceLongitude, 0, 6, 10, -1)
                                            : ToQString(Sprintf("%.8f", s.referenceLongitude));
      reference = ToQString(Sprintf(",RefID=%s,RefLat=%s,RefLon=%s,RefHgt=%s,RefFormat=%s", s.referenceId.toStdString(),
                                    latitude.toStdString(), longitude.toStdString(),
                                    DistanceText(MetresToCurrent(s.referenceHeight)).toStdString(),
                                    s.referenceFormat.toStdString()));
    }
    const double horizontal = std::sqrt(s.sigmaNorth * s.sigmaNorth + s.sigmaEast * s.sigmaEast);
    realTime =
        ToQString(Sprintf("GNSS Statistics RT: Obs=%d,Solution=%s%s,PDOPMax=%.2f,SVMin=%d,StdDevH=%s,"
                          "StdDevV=%s%s",
                          s.epochs, s.solutionText.toStdString(), receiver.toStdString(), s.maxPdop, s.minSatellites,
                          DistanceText(MetresToCurrent(horizontal)).toStdString(),
                          DistanceText(MetresToCurrent(s.sigmaVertical)).toStdString(), reference.toStdString()));
  }
  QString postProcessing = QStringLiteral("GNSS Statistics PP: Not Active");
  QString window;
  if (s.postProcessingActive)
    postProcessing = ToQString(Sprintf("GNSS Statistics PP: File=%s,Time=%.1fmin,SVMin=%d", s.ppFile.toStdString(),
                                       s.ppOccupationMs / 60000.0, s.ppMinSatellites));
  if (s.postProcessingActive || occupationTagging)
    window = ToQString(Sprintf("PP Time: StartWeek=%d,StartSec=%.1f,StopWeek=%d,StopSec=%.1f", s.ppStartWeek,
                               s.ppStartSeconds, s.ppStopWeek, s.ppStopSeconds));
  ok = ok && WriteNote(realTime);
  ok = ok && WriteNote(postProcessing);
  if (!window.isEmpty()) ok = ok && WriteNote(window);

  ok = ok && WriteAntennaRecords(trueHeight, measuredHeight, true, antenna);
  RawEpoch epoch;
  epoch.timeOfDay = timeOfDay;
  epoch.latitude = s.latitude;
  epoch.longitude = s.longitude;
  epoch.height = s.height;
  epoch.northPrecision = s.sigmaNorth;
  epoch.eastPrecision = s.sigmaEast;
  epoch.verticalPrecision = s.sigmaVertical;
  epoch.hdop = s.hdop;
  epoch.vdop = s.vdop;
  epoch.solutionCode = s.solutionCode;
  ok = ok && WriteEpoch(epoch);
  ClearPlaceholderDescription(point);
  ok = ok && WriteBaseline(point.name, point.description, s.dx, s.dy, s.dz, s.solutionCode,
                           std::max(s.sigmaNorth, s.sigmaEast), s.sigmaVertical);
  ok = ok && WriteCovariance(s.minSatellites, s.covariance);
  ok = ok && WriteGnssOffsetShot(point.name, offset.azimuth, offset.zenith, offset.slopeDistance,
                                 offset.instrumentHeight, offset.targetHeight);
  ok = ok && (check ? WriteGnssCheck(point) : WriteGnssPoint(point));
  return ok;
}

void CTDSRaw::SetStatisticsPoint(const QString& name) {
  m_statistics = Statistics{};
  m_statistics.pointName = name;
}

void CTDSRaw::CollectStatistics(const QString& record) {
  Statistics& s = m_statistics;
  const auto clearCandidates = [&s] {
    s.candidateSolution.clear();
    s.candidateSatellites = 0;
    s.candidatePdop = 0;
  };
  if (record.startsWith(QLatin1String(kRealTimeNote))) {
    // A point without statistics of its own must not report the previous point's.
    clearCandidates();
    const QStringList pieces =
        record.mid(static_cast<qsizetype>(std::strlen(kRealTimeNote))).split(QRegularExpression("[,\\n]"));
    for (const QString& piece : pieces) {
      const qsizetype equals = piece.indexOf('=');
      if (equals < 0) continue;
      const QString key = piece.left(equals);
      const QString value = piece.mid(equals + 1);
      if (key == "Solution") s.candidateSolution = value;
      // A value that does not read whole is none, which the statistics keep as 0.
      else if (key == "PDOPMax")
        s.candidatePdop = ReadDouble(value, 0, kMaxDop).value_or(0);
      else if (key == "SVMin")
        s.candidateSatellites = ReadInt(value, 0, kMaxSatellites).value_or(0);
    }
    return;
  }
  const bool stored = record.startsWith(QLatin1String("GS,"));
  if (!stored && !record.startsWith(QLatin1String("GK,"))) return;
  QString name;
  if (stored && GetField(record, 1, "PN", name) && name == s.pointName) {
    s.found = true;
    s.solution = s.candidateSolution;
    s.minSatellites = s.candidateSatellites;
    s.maxPdop = s.candidatePdop;
  }
  clearCandidates();
}

int CTDSRaw::CollectAllGnssStatistics(QHash<QString, PointStatistics>& found) {
  const bool openedHere = !IsOpen();
  if (openedHere && !OpenRawForReading()) return 0;
  const qint64 resume = m_readPos;
  const Statistics saved = m_statistics;
  SeekRead(0);
  m_statistics = Statistics{};
  QString record;
  int result = 1;
  for (;;) {
    const RawRead read = ReadLine(record);
    if (read == RawRead::End) break;
    if (read == RawRead::Error) {
      result = 0;
      break;
    }
    QString name;
    if (record.startsWith(QLatin1String("GS,")) && GetField(record, 1, "PN", name)) {
      m_statistics.pointName = name;
      m_statistics.found = false;
      CollectStatistics(record);
      if (m_statistics.found)
        found.insert(name, {m_statistics.solution, m_statistics.minSatellites, m_statistics.maxPdop});
    } else {
      CollectStatistics(record);
    }
  }
  m_statistics = saved;
  if (openedHere)
    CloseRaw();
  else
    SeekRead(resume);
  return result;
}

bool CTDSRaw::GetGnssStatistics(QString& solution, int& minSatellites, double& maxPdop) const {
  solution = m_statistics.solution;
  minSatellites = m_statistics.minSatellites;
  maxPdop = m_statistics.maxPdop;
  return m_statistics.found;
}
