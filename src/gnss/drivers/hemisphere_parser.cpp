// The older Hemisphere receiver's text lines: the "$>" replies to the driver's commands, the L-band
// demodulator's "$RD1" status and the NMEA sentences. A line that answers no command is read as a sentence.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/hemisphere_driver.h"

#include <cstring>

namespace {

QString Field(const G2Base::FieldList& fields, int n) {
  QString text;
  fields.GetText(n, text);
  return text;
}

bool Begins(const QByteArray& command, const char* start) { return command.startsWith(start); }

}  // namespace

int G2Hemisphere::SolutionOfQuality(std::int32_t quality) {
  // The receiver has no manual position: quality 7 is no solution.
  return quality == 7 ? kSolutionNone : SolutionOfGgaQuality(quality);
}

void G2Hemisphere::TakeIdentity(const FieldList& fields, G2Data& data) {
  auto& identity = data.hardware.identityTexts;
  identity[0] = Field(fields, 2);
  data.lband.serviceTexts[1] = identity[0];
  identity[1] = Field(fields, 4);
  identity[2] = Field(fields, 5);
  identity[3] = Field(fields, 8);
  identity[4] = Field(fields, 9);
}

std::optional<std::array<G2Hemisphere::Application, 2>> G2Hemisphere::ReadApplications(const FieldList& fields) {
  std::array<Application, 2> applications;
  auto& [running, other] = applications;
  if (!fields.GetText(2, running.name) || !fields.GetText(3, other.name) || !fields.GetInt(4, running.number) ||
      !fields.GetInt(5, other.number))
    return std::nullopt;
  return applications;
}

void G2Hemisphere::TakeDemodulatorStatus(const FieldList& fields, G2DataLBand& lband) {
  std::int32_t status = 0;
  if (!fields.GetInt(6, status))
    lband.trackingStatus = QStringLiteral("Error");
  else if (status == 500)
    lband.trackingStatus = QStringLiteral("No Lock");
  else if (status > 20)
    lband.trackingStatus = QStringLiteral("Poor Data");
  else
    lband.trackingStatus = QStringLiteral("Excellent Data");
  fields.GetDouble(7, lband.cn0);
}

QDateTime G2Hemisphere::DateOfText(QString text) {
  const FieldList parts(text.replace(u'/', u','));
  std::int32_t month = 0, day = 0, year = 0;
  if (!parts.GetInt(1, month) || !parts.GetInt(2, day) || !parts.GetInt(3, year)) return {};
  return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

int G2Hemisphere::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0) return 0;
  const QString line = QString::fromLatin1(frame, qsizetype(strnlen(frame, std::size_t(length))));
  const QByteArray command(m_szLastCommand, qsizetype(strnlen(m_szLastCommand, sizeof m_szLastCommand)));
  if (ParseReply(line, command, verdict)) return 1;
  ParseSentence(line);
  return 0;
}

int G2Hemisphere::ParseReply(const QString& line, const QByteArray& command, int* verdict) {
  bool reply = false;
  if (line == u"$>" && (command == "$JOFF\r\n" || command == "$JNP,7\r\n" || Begins(command, "$JMASK,") ||
                        Begins(command, "$JASC,") || Begins(command, "$JDIFF,") || Begins(command, "$JFREQ,")))
    reply = true;
  if (line.startsWith(u"$> Rebooting to Application") && Begins(command, "$JAPP,")) reply = true;
  const FieldList fields(line);
  if (line.startsWith(u"$>JAPP,")) {
    reply = true;
    if (const auto applications = ReadApplications(fields)) {
      m_nCurrentApp = (*applications)[0].number;
      for (const auto& [name, number] : *applications) {
        if (name == u"LBAND") m_nAppLBand = number;
        if (name == u"WAAS") m_nAppWaas = number;
        if (name == u"AUTODIFF") m_nAppAutoDiff = number;
        if (name == u"LOCDIFF") m_nAppLocDiff = number;
        if (name == u"RTKBAS") m_nAppRtkBase = number;
      }
    }
  }
  if (line.startsWith(u"$>JI,")) {
    reply = true;
    TakeIdentity(fields, m_WorkData);
  }
  if (line.startsWith(u"$>JT,")) {
    reply = true;
    m_WorkData.hardware.identityTexts[5] = Field(fields, 2);
  }
  if (line.contains(u"$>JLBEAM,Sent")) {
    reply = true;
    const FieldList beam(QString(line).replace(u' ', u','));
    G2DataLBand& lband = m_WorkData.lband;
    double value = 0;
    std::int32_t baud = 0;
    if (beam.GetDouble(3, value)) lband.frequency = value * 1000000.0;
    if (beam.GetDouble(5, value)) lband.trackedFrequency = value * 1000000.0;
    if (beam.GetInt(7, baud)) lband.baudRate = baud;
    lband.lockTime = -1.0;
  }
  if (line.startsWith(u"$>JOMS,")) {
    reply = true;
    QString date;
    if (fields.GetText(7, date)) {
      const QDateTime start = DateOfText(date);
      if (start.isValid()) {
        m_WorkData.lband.subscriptionStart = start;
        if (m_pProfile->CorrectionMode == 32) m_WorkData.lband.serviceStatus = QStringLiteral("OmniSTAR");
      }
    }
    m_WorkData.lband.serviceTexts[2] = Field(fields, 2);
  }
  if (!reply) return 0;
  PublishData(0);
  m_nReplyVerdict = 0;
  if (verdict) *verdict = 0;
  return 1;
}

void G2Hemisphere::ParseSentence(const QString& line) {
  if (!SentenceChecksumHolds(line)) return;
  const FieldList fields(line);
  const QString name = Field(fields, 1);
  G2DataPosition& position = m_WorkData.position;
  if (name == u"$RD1") {
    TakeDemodulatorStatus(fields, m_WorkData.lband);
    PublishData(0);
  } else if (name == u"$GPGGA" && fields.Count() == 16) {
    ParseGga(fields);
    PublishData(0);
  } else if (name == u"$GPGST" && fields.Count() == 10) {
    // Precisions that do not read leave the epoch without a solution, never with the epoch before's.
    if (!fields.NumbersRead({7, 8, 9})) position.solutionType = kSolutionNone;
    fields.GetDouble(7, position.geodetic.sigmaLatitude);
    fields.GetDouble(8, position.geodetic.sigmaLongitude);
    fields.GetDouble(9, position.geodetic.sigmaHeight);
    // GST closes the receiver's epoch: the position goes to the manager now.
    PublishData(1);
  }
  ParseNmeaSatellites(fields, 0);
  if (name == u"$GPVTG") {
    double speed = 0;
    fields.GetDouble(2, position.course);
    if (fields.GetDouble(8, speed)) position.speed = speed / 3.6;
    PublishData(0);
  } else if (name == u"$GPRMC") {
    double speed = 0;
    if (fields.GetDouble(8, speed)) position.speed = speed * 0.514444;
    fields.GetDouble(9, position.course);
    QString date;
    if (fields.GetText(10, date)) m_strNmeaDate = date;
    PublishData(0);
  } else if (name == u"$GPZDA") {
    QString day, month, year;
    if (fields.GetText(3, day) && fields.GetText(4, month) && fields.GetText(5, year)) {
      if (day.size() == 1) day.prepend(u'0');
      if (month.size() == 1) month.prepend(u'0');
      m_strNmeaDate = day + month + year.right(2);
    }
    PublishData(0);
  }
}

void G2Hemisphere::ParseGga(const FieldList& fields) {
  G2DataPosition& position = m_WorkData.position;
  GgaPosition fix;
  // A position that does not read is no solution: the last one is not shown as this epoch's.
  if (!ReadGgaPosition(fields, fix)) {
    position.solutionType = kSolutionNone;
    return;
  }
  position.time = ParseNmeaDateTime(m_strNmeaDate, Field(fields, 2));
  if (fix.latitude) position.geodetic.latitude = *fix.latitude;
  if (fix.longitude) position.geodetic.longitude = *fix.longitude;
  std::int32_t quality = 0;
  position.solutionType = fields.GetInt(7, quality) ? SolutionOfQuality(quality) : kSolutionNone;
  std::int32_t used = 0;
  if (fields.GetInt(8, used)) m_WorkData.satellites.satellitesUsed = used;
  if (fix.hdop) m_WorkData.satellites.hdop = *fix.hdop;
  // Without an altitude the height stays as it was, already reduced by the antenna height.
  if (fix.height) {
    const double antenna = m_pConfig ? m_pConfig->ReduceAntennaHeight(1) : 0.0;
    position.geodetic.height = *fix.height - antenna;
    position.antennaHeight = antenna;
    position.antennaHeightMode = 1;
  }
  if (fix.correctionAge) m_WorkData.correction.age = *fix.correctionAge;
  QString station;
  if (fields.GetText(15, station)) m_WorkData.correction.stationId = station;
}
