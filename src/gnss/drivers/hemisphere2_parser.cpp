// The newer Hemisphere receiver's frames: binary message 1 with the position, the "$>" replies to the
// driver's commands (also those of the modules behind the internal port C, which come wrapped in
// "$JRELAY,PORTC,"), and the sentences: the L-band status, GGA and GST for the solution and its precisions,
// the two GSA sentences and the GSV groups of an epoch, and the RTK status. The first reply rule that
// matches decides; a line that answers nothing is read as a sentence.
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_link.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "platform/base/format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

constexpr int kNoAnswer = 0, kAnswer = 1;
constexpr qsizetype kRelayPrefix = 14;  ///< "$JRELAY,PORTC,"
constexpr int kBinHeader = 8, kBinData = 52;
constexpr double kRadToDeg = 57.29577951308232;

QString Field(const G2Base::FieldList& fields, int n) {
  QString text;
  fields.GetText(n, text);
  return text;
}

/// Seconds as "1D 2h 3m 4s", or "0".
QString Duration(std::int32_t seconds) {
  if (seconds == 0) return QStringLiteral("0");
  return QSprintf(QStringLiteral("%ldD %ldh %ldm %lds"), long(seconds / 86400), long(seconds / 3600 % 24),
                  long(seconds / 60 % 60), long(seconds % 60));
}

}  // namespace

int G2Hemisphere2::ParseData(const char* frame, int length, int* verdict) {
  if (verdict) *verdict = 0;
  m_nReplyVerdict = 0;
  if (!frame || length <= 0) return 0;
  if (length >= 4 && std::memcmp(frame, "$BIN", 4) == 0)
    return ParseBinary(reinterpret_cast<const std::uint8_t*>(frame), length);
  return ParseText(QString::fromLatin1(frame, qsizetype(strnlen(frame, std::size_t(length)))), verdict);
}

QString G2Hemisphere2::PendingCommand() const {
  QString command = QString::fromLatin1(m_szLastCommand, qsizetype(strnlen(m_szLastCommand, sizeof m_szLastCommand)));
  command = command.remove(u'\r').remove(u'\n').toUpper();
  if (command.startsWith(u"$JRELAY,PORT")) command.remove(0, kRelayPrefix);
  return command;
}

// --- Binary message 1 -----------------------------------------------------------------------------------

int G2Hemisphere2::ParseBinary(const std::uint8_t* frame, int length) {
  // Only a whole message 1 is read: its 52 data bytes and the checksum behind them.
  std::uint16_t block = 0, size = 0, checksum = 0;
  if (!GetUInt16(frame, length, 4, 0, block) || !GetUInt16(frame, length, 6, 0, size) || block != 1 ||
      size != kBinData || !GetUInt16(frame, length, kBinHeader + kBinData, 0, checksum))
    return 0;
  std::uint16_t sum = 0;
  for (int k = kBinHeader; k < kBinHeader + kBinData; ++k) sum = std::uint16_t(sum + frame[k]);
  if (sum != checksum) return 0;
  const std::uint16_t week = GetUInt16(frame, 10, 0);
  const double timeOfWeek = GetDouble(frame, 12, 0);
  G2DataPosition& position = m_WorkData.position;
  if (std::isfinite(timeOfWeek) && timeOfWeek >= 0 && timeOfWeek < 604800.0)
    position.time = GpsTimeToDate(week, unsigned(timeOfWeek + 0.5));
  G2DataCorrection& correction = m_WorkData.correction;
  const std::uint16_t extendedAge = GetUInt16(frame, 58, 0);
  double age = extendedAge != 0 ? extendedAge : frame[8];
  // A fresh correction has come since the last message when the age did not grow.
  if (age != 0 && std::floor(correction.age + 0.5) >= age) ++correction.messageCount;
  if (age == 0) age = -1;
  correction.age = age;
  m_WorkData.satellites.satellitesUsed = frame[9];
  G2DataPosGeod& geodetic = position.geodetic;
  const double latitude = GetDouble(frame, 20, 0), longitude = GetDouble(frame, 28, 0);
  float height = 0, north = 0, east = 0;
  std::memcpy(&height, frame + 36, 4);
  std::memcpy(&north, frame + 40, 4);
  std::memcpy(&east, frame + 44, 4);
  // A position out of its range or not a number is no solution, and the last one stays.
  m_positionRefused = !IsPublishablePosition(latitude, longitude, height);
  if (m_positionRefused) {
    position.solutionType = kSolutionNone;
    PublishData(0);
    return 0;
  }
  geodetic.latitude = latitude;
  geodetic.longitude = longitude;
  const double antenna = AntennaHeight(1);
  geodetic.height = double(height) - antenna;
  position.antennaHeight = antenna;
  position.antennaHeightMode = 1;
  position.speed = std::sqrt(double(north) * north + double(east) * east);
  // North 0, east 90; from -90 to 270, not wrapped.
  position.course = 90.0 - std::atan2(double(north), double(east)) * kRadToDeg;
  const int mode = SetUpCorrectionMode();
  const G2DataPosGeod& base = correction.basePosition;
  if (mode != 1 && mode != 16 && mode != 32 && (base.latitude != 0 || base.longitude != 0 || base.height != 0)) {
    double bx = 0, by = 0, bz = 0, rx = 0, ry = 0, rz = 0;
    if (m_geocentric.GeodeticToCartesian(base.latitude, base.longitude, base.height, &bx, &by, &bz) ==
            CGPSPosition::kDone &&
        m_geocentric.GeodeticToCartesian(geodetic.latitude, geodetic.longitude, geodetic.height, &rx, &ry, &rz) ==
            CGPSPosition::kDone) {
      position.baselineDx = bx - rx;
      position.baselineDy = by - ry;
      position.baselineDz = bz - rz;
    }
  }
  PublishData(1);
  return 0;
}

// --- Text lines -----------------------------------------------------------------------------------------------

int G2Hemisphere2::ParseText(QString line, int* verdict) {
  // The line as received keeps the case of the source table's mountpoint names.
  QString received = line;
  if (received.startsWith(u"$JRELAY,PORT", Qt::CaseInsensitive)) received.remove(0, kRelayPrefix);
  line = received.toUpper();
  const FieldList fields(line);
  int answered = ParseReply(line, fields, verdict);
  if (answered == -1) {
    // The source table relayed from the modem, read from the line as received.
    if (line.startsWith(u"$>NTRIP") && line.mid(8, 4) == u"STR;") {
      G2DataNTRIPMountpoint record;
      if (G2Internet::ParseStrRecord(received.mid(8).toLatin1(), record) == 1) m_SourceTable.AddCopy(record);
    }
    answered = kNoAnswer;
  }
  if (answered == kAnswer) return kAnswer;
  if (!SentenceChecksumHolds(received)) return kNoAnswer;
  return ParseSentence(line, fields);
}

int G2Hemisphere2::ParseReply(const QString& line, const FieldList& fields, int* verdict) {
  const QString command = PendingCommand();
  const FieldList c(command);
  const QString r1 = Field(fields, 1), r2 = Field(fields, 2), c1 = Field(c, 1), c2 = Field(c, 2);
  const auto fail = [&] {
    m_nReplyVerdict = 1;
    if (verdict) *verdict = 1;
  };
  G2Data& w = m_WorkData;

  if (line == u"$>") {
    static const char* const kAcknowledged[] = {"$JNP",  "$JMASK", "$JDIFF", "$JDIFFX", "$JFREQ",  "$JMODE",
                                                "$JAGE", "$JHP",   "$JBIN",  "$JBOOT",  "$JRELAY", "$JOFF"};
    const bool listed = std::any_of(std::begin(kAcknowledged), std::end(kAcknowledged),
                                    [&](const char* name) { return c1 == QLatin1String(name); });
    // GSV requests are answered by their last sentence.
    if (command == u"$JOFF" || listed || (c1 == u"$JASC" && c2 != u"GPGSV" && c2 != u"GLGSV")) {
      PublishData(0);
      return kAnswer;
    }
    return kNoAnswer;
  }
  if (r1 == u"$>JBAUD" && c1 == u"$JBAUD") return kAnswer;
  if (r1 == u"$>JSHOW" && c1 == u"$JSHOW") {
    m_szThisPort = Field(fields, 3).left(kPortNameSize).toLatin1();
    return kAnswer;
  }
  if (line.startsWith(u"$> REBOOTING TO APPLICATION") && c1 == u"$JAPP") return kAnswer;
  if (r1 == u"$>JAPP" && command == u"$JAPP") {
    if (const auto applications = G2Hemisphere::ReadApplications(fields)) {
      m_nCurrentApp = (*applications)[0].number;
      for (const auto& [name, number] : *applications) {
        if (name == u"RTKSBAS") m_nAppRtkSbas = number;
        if (name == u"SBASRTKB") m_nAppSbasRtkb = number;
        if (name == u"AUTODIFF") m_nAppAutoDiff = number;
        if (name == u"RTK") m_nAppRtk = number;
      }
    }
    return kAnswer;
  }
  if (r1 == u"$>JI" && c1 == u"$JI") {
    G2Hemisphere::TakeIdentity(fields, w);
    PublishData(0);
    return kAnswer;
  }
  if (r1 == u"$>JT" && c1 == u"$JT") {
    w.hardware.identityTexts[5] = Field(fields, 2);
    PublishData(0);
    return kAnswer;
  }
  if (r1 == u"$>JRTK" && r2 == u"17" && fields.Count() == 5) {
    double latitude = 0, longitude = 0, height = 0;
    const bool asked = c1 == u"$JRTK" && c2 == u"17";
    // A base position that does not read whole and in range is a failed reply, never a base at 0.
    if (!fields.GetDouble(3, latitude) || !fields.GetDouble(4, longitude) || !fields.GetDouble(5, height) ||
        !IsPublishablePosition(latitude, longitude, height)) {
      if (!asked) return kNoAnswer;
      fail();
      return kAnswer;
    }
    G2DataPosGeod& base = w.correction.basePosition;
    base.latitude = m_BasePosition.latitude = latitude;
    base.longitude = m_BasePosition.longitude = longitude;
    base.height = m_BasePosition.height = height;
    // The poll thread asks without waiting; a waiting request is answered by the position.
    return asked ? kAnswer : kNoAnswer;
  }
  if (r1 == u"$>JRTK" && c1 == u"$JRTK" && r2 == c2) {
    if (Field(fields, 3) == u"FAILED") {
      if (r2 == u"17") w.position.baselineDx = w.position.baselineDy = w.position.baselineDz = 0;
      fail();
    }
    return kAnswer;
  }
  if (r1 == u"$PSAT" && line.contains(u"RTKSTAT")) {
    fields.GetText(4, w.correction.format);
    QString groups = line;
    groups.replace(QStringLiteral("(,"), QStringLiteral("\""))
        .replace(QStringLiteral(",)"), QStringLiteral("\""))
        .replace(QStringLiteral("\"\""), QStringLiteral("\",\""));
    const FieldList grouped(groups);
    QString mode, state;
    if (grouped.GetText(8, mode) && grouped.GetText(9, state))
      w.correction.statusText = QString(mode + QStringLiteral(" / ") + state).remove(u'"');
    PublishData(0);
    return kNoAnswer;
  }
  if (r1 == u"$>JLBEAM") {
    G2DataLBand& lband = w.lband;
    if (r2.startsWith(u"SENT")) {
      if (c1 == u"$JLBEAM") {
        lband.beamFrequency.fill(0);
        m_nBeamCount = lband.beamCount = 0;
      }
      const FieldList beam(QString(line).replace(u' ', u','));
      double value = 0;
      std::int32_t baud = 0;
      if (Field(beam, 10) == u"AUTO")
        lband.frequency = 0;
      else if (beam.GetDouble(3, value))
        lband.frequency = value * 1000000.0;
      if (beam.GetDouble(5, value)) lband.trackedFrequency = value * 1000000.0;
      if (beam.GetInt(7, baud)) lband.baudRate = baud;
      lband.lockTime = -1.0;
      PublishData(0);
      return kAnswer;
    }
    if (fields.Count() == 6) {
      const FieldList beam(QString(line).replace(u'(', u' ').replace(u')', u' '));
      std::int32_t longitude = 0, value = 0;
      double megahertz = 0;
      if (m_nBeamCount < int(lband.beamFrequency.size()) && beam.GetInt(6, longitude) && longitude >= -180 &&
          longitude <= 180 && beam.GetDouble(2, megahertz) && megahertz > 0 && megahertz < 2000) {
        const int frequency = int(std::lround(megahertz * 1000000.0));
        beam.GetInt(5, value);
        bool known = false;
        for (int k = 0; k < m_nBeamCount; ++k)
          known = known || (lband.beamFrequency[std::size_t(k)] == frequency &&
                            lband.beamLongitude[std::size_t(k)] == longitude);
        if (!known) {
          lband.beamFrequency[std::size_t(m_nBeamCount)] = frequency;
          lband.beamValue[std::size_t(m_nBeamCount)] = value;
          lband.beamLongitude[std::size_t(m_nBeamCount)] = longitude;
          lband.beamCount = ++m_nBeamCount;
          PublishData(0);
        }
      }
    }
    return kNoAnswer;
  }
  if (r1 == u"$>JOMS" && c1 == u"$JOMS") {
    G2DataLBand& lband = w.lband;
    QString start, end;
    if (fields.Count() == 11 && fields.GetText(6, start) && fields.GetText(7, end)) {
      const QDateTime term = G2Hemisphere::DateOfText(start), subscription = G2Hemisphere::DateOfText(end);
      if (term.isValid()) lband.serviceTermStart = term;
      if (subscription.isValid()) lband.subscriptionStart = subscription;
      lband.serviceStatus = Field(fields, 2);
      lband.serviceTexts[2] = Field(fields, 4);
      lband.serviceTexts[0] = Field(fields, 4) == u"VBS" ? Field(fields, 3) : QStringLiteral("n/a");
      std::int32_t seconds = 0;
      if (fields.GetInt(8, seconds)) lband.serviceText5 = Duration(seconds);
      if (fields.GetInt(9, seconds)) lband.serviceText6 = Duration(seconds);
      lband.serviceText4 = Field(fields, 11);
    }
    PublishData(0);
    return kAnswer;
  }
  if (r1 == u"$>JFLASH" && m_bListingFiles) {
    QString name;
    if (fields.GetText(2, name)) {
      G2DataFile file;
      file.name = name;
      file.sizeKB = -1;
      file.time = QDateTime(QDate(1900, 1, 1), QTime(1, 1, 1), Qt::UTC);
      w.files.AddCopy(file);
      return kAnswer;
    }
  }
  if (r1 == u"$>JSD" && m_bListingFiles && fields.Count() == 4) {
    G2DataFile file;
    std::int32_t size = 0;
    if (fields.GetText(3, file.name) && fields.GetInt(4, size)) {
      file.sizeKB = size;
      file.time = QDateTime(QDate(1900, 1, 1), QTime(1, 1, 1), Qt::UTC);
      w.files.AddCopy(file);
      return kAnswer;
    }
  }
  if ((r1 == u"$>JFLASH" && c1 == u"$JFLASH") || (r1 == u"$>JSD" && c1 == u"$JSD"))
    return ParseMediumReply(line, fields, verdict);
  if (r1 == u"$>POWERSTATE" && c1 == u"$POWERSTATE") return kAnswer;
  if (r1 == u"$>GSMCFG" && c1 == u"$GSMCFG") {
    if (r2 == u"IDLE") return kAnswer;
    if (r2 == u"NTRIP" && c2 == u"NTRIP")
      return !Field(fields, 5).isEmpty() && Field(fields, 5) == Field(c, 5) ? kAnswer : kNoAnswer;
    if (r2 == u"DIRECT" && c2 == u"DIRECT")
      return !Field(fields, 4).isEmpty() && Field(fields, 4) == Field(c, 4) ? kAnswer : kNoAnswer;
    return kNoAnswer;
  }
  if (r1 == u"$>APNCFG" && c1 == u"$APNCFG") return kAnswer;
  if (r1 == u"$>GSM" && c1 == u"$GSM") {
    if (r2 == u"STATUS") {
      std::int32_t value = 0;
      if (fields.GetInt(3, value)) m_nGsmStatus3 = value;
      if (fields.GetInt(5, value)) m_nGsmStatus5 = value;
      if (fields.GetInt(6, value)) m_nGsmStatus6 = value;
    }
    return kAnswer;
  }
  if (r1 == u"$>NTRIP" && c1 == u"$GSMCFG") {
    if (r2.startsWith(u"SOURCETABLE")) m_SourceTable.RemoveAll();
    if (r2.startsWith(u"ENDSOURCETABLE")) {
      PublishData(0);
      return kAnswer;
    }
    return -1;  // a record, read from the line as received
  }
  if (r1 == u"$>JRADIO" && c1 == u"$JRADIO" && r2 == c2) return ParseInternalRadioReply(line, fields, verdict);
  return kNoAnswer;
}

int G2Hemisphere2::ParseMediumReply(const QString& line, const FieldList& fields, int* verdict) {
  const QString command = PendingCommand();
  const FieldList c(command);
  const QString c2 = Field(c, 2), r2 = Field(fields, 2);
  const auto fail = [&] {
    m_nReplyVerdict = 1;
    if (verdict) *verdict = 1;
  };
  if (c2 == u"QUERYCONNECT") {
    m_bMediumConnected = r2 == u"CONNECTED" ? 1 : 0;
    PublishData(0);
    return kAnswer;
  }
  if (c2 == u"FREESPACE") {
    std::uint32_t bytes = 0;
    if (GetFieldUInt(line, 3, bytes)) m_WorkData.files.freeKB = int(bytes >> 10);
    PublishData(0);
    return kAnswer;
  }
  if (c2 != u"FILE") return kNoAnswer;
  const QString action = Field(c, 3);
  if (action == u"NAME") {
    if (!r2.contains(u"MASS_STORAGE")) {
      fail();
      return kAnswer;
    }
    const FieldList path(QString(r2).replace(u'\\', u','));
    m_szLogFileName = Field(path, 2).left(kLogNameSize).toLatin1();
    return kAnswer;
  }
  // The receiver names the medium in its open and close replies.
  if (action == u"CLOSE" || action == u"OPEN") {
    if (r2.contains(action == u"CLOSE" ? QStringLiteral("CLOSE MASS_STORAGE") : QStringLiteral("MASS_STORAGE")))
      return kAnswer;
    fail();
    return kNoAnswer;
  }
  return kNoAnswer;
}

int G2Hemisphere2::ParseInternalRadioReply(const QString& line, const FieldList& fields, int*) {
  const QString command = PendingCommand();
  const QString r2 = Field(fields, 2);
  const std::lock_guard lock(m_radioLock);
  structRadioSettings* radio = m_radioQueryRuns ? &m_radioReply : nullptr;
  if (r2 == u"VERSION") {
    if (fields.Count() <= 4) return kNoAnswer;
    // The radio's band by its version: the 400 MHz radio names it.
    if (radio) radio->band = Field(fields, 5).startsWith(u"400") ? 400 : 900;
    return kAnswer;
  }
  // The base output through the radio is acknowledged like its mode.
  if (r2 == u"MODE" || r2 == u"BASEOUTPUT") return kAnswer;
  if (r2 == u"MODES") {
    if (!radio) return kNoAnswer;
    radio->protocolCount = 0;
    QString mode;
    for (int n = 3; fields.GetText(n, mode) && radio->protocolCount < int(radio->protocols.size()); ++n) {
      if (mode == u"PC1") radio->protocols[std::size_t(radio->protocolCount++)] = 1;
      if (mode == u"PC2") radio->protocols[std::size_t(radio->protocolCount++)] = 2;
    }
    return kAnswer;
  }
  if (r2 != u"POWER" && r2 != u"FREQUENCY" && r2 != u"CHANNEL") return kNoAnswer;
  if (line.contains(u"WAIT")) return kNoAnswer;
  if (CountFields(command) > 2) return kAnswer;  // a setting was sent
  if (!radio) return kNoAnswer;
  if (r2 == u"POWER") {
    double dbm = 0;
    if (!fields.GetDouble(3, dbm) || !std::isfinite(dbm) || dbm < -30 || dbm > 60) return kNoAnswer;
    radio->power = int(std::pow(10.0, (dbm - 30) / 10) * 1000);
    radio->powerMinimum = 10;
    radio->powerMaximum = 1000;
  } else if (r2 == u"FREQUENCY") {
    double frequency = 0, kilohertz = 0;
    if (!fields.GetDouble(3, frequency) || !fields.GetDouble(4, kilohertz) || !std::isfinite(kilohertz) ||
        kilohertz < 0 || kilohertz > 1000)
      return kNoAnswer;
    radio->frequency = frequency;  // in MHz, as the radio reports it
    radio->channelSpacing = int(kilohertz * 1000 + 0.5);
    radio->frequencyMaximum = 480000000;
    radio->frequencyMinimum = 406100000;
  } else {
    std::int32_t channel = 0;
    if (!fields.GetInt(3, channel)) return kNoAnswer;
    radio->channel = channel;
  }
  return kAnswer;
}

// --- Sentences ------------------------------------------------------------------------------------------------

int G2Hemisphere2::ParseSentence(const QString& line, const FieldList& fields) {
  (void)line;
  const QString name = Field(fields, 1);
  G2Data& w = m_WorkData;
  if (name == u"$RD1") {
    G2Hemisphere::TakeDemodulatorStatus(fields, w.lband);
    PublishData(0);
    return kNoAnswer;
  }
  if (name == u"$GPGGA" && fields.Count() == 16) {
    std::int32_t quality = 0;
    w.position.solutionType =
        fields.GetInt(7, quality) && !m_positionRefused ? G2Hemisphere::SolutionOfQuality(quality) : kSolutionNone;
    QString station;
    if (fields.GetText(15, station)) w.correction.stationId = station;
    PublishData(0);
    return kNoAnswer;
  }
  if (name == u"$GPGST" && fields.Count() == 10) {
    // Precisions that do not read leave the epoch without a solution, never with the epoch before's.
    if (!fields.NumbersRead({7, 8, 9})) w.position.solutionType = kSolutionNone;
    fields.GetDouble(7, w.position.geodetic.sigmaLatitude);
    fields.GetDouble(8, w.position.geodetic.sigmaLongitude);
    fields.GetDouble(9, w.position.geodetic.sigmaHeight);
    PublishData(0);
    return kNoAnswer;
  }
  return ParseSatellites(name, fields);
}

int G2Hemisphere2::ParseSatellites(const QString& name, const FieldList& fields) {
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (name == u"$GNGSA") {
    // During a satellite request the first GSA of an epoch is skipped.
    if (m_bSatRequest && !m_bGsaFirstSeen) return kNoAnswer;
    if (!m_bGsaFirstSeen) {
      m_nUsedSatCount = 0;
      m_bGsaFirstSeen = 1;
      m_bGlonassGsa = 0;
      // Dilutions that do not read are none of this sentence's: those before stay, never 0.
      if (fields.NumbersRead({16, 17, 18})) {
        fields.GetDouble(16, list.pdop);
        fields.GetDouble(17, list.hdop);
        fields.GetDouble(18, list.vdop);
      }
      PublishData(0);
    } else {
      m_bGsaFirstSeen = 0;
      m_bGlonassGsa = 1;
    }
    for (int n = 4; n <= 15 && m_nUsedSatCount < kMaxUsedSatellites; ++n) {
      std::int32_t id = 0;
      if (fields.GetInt(n, id)) m_nUsedSatIds[std::size_t(m_nUsedSatCount++)] = id;
    }
    return kNoAnswer;
  }
  const bool gps = name == u"$GPGSV", glonass = name == u"$GLGSV";
  if (!gps && !(glonass && m_bGlonassGsa)) return kNoAnswer;
  std::int32_t total = 0, number = 0;
  if (!fields.GetInt(2, total) || !fields.GetInt(3, number) || number < 1 || number > total) return kNoAnswer;
  const int system = gps ? kSystemGps : kSystemGlonass;
  // A sentence out of its place in its group adds nothing, so that a stray stream can't grow the list.
  int& next = gps ? m_nextGpsGsv : m_nextGlonassGsv;
  if (number != 1 && number != next) return kNoAnswer;
  next = number + 1;
  if (number == 1) {
    if (gps)
      list.RemoveAll();
    else
      std::erase_if(list.Items(), [](const G2DataSatellite& s) { return s.system == kSystemGlonass; });
  }
  for (int k = 0; k < 4; ++k) {
    G2DataSatellite satellite;
    if (!ReadGsvSatellite(fields, k, satellite)) continue;
    satellite.system = system;
    list.AddCopy(satellite);
  }
  if (number != total) return kNoAnswer;
  next = 0;
  const QString command = PendingCommand();
  const FieldList c(command);
  const bool answers = Field(c, 1) == u"$JASC" && Field(c, 2) == name.mid(1);
  // The used flags go on with the last group of the epoch.
  if (gps != (m_bGlonassGsa != 0)) {
    list.ClearUsedFlags();
    for (int k = 0; k < m_nUsedSatCount; ++k) list.SetUsedFlag(m_nUsedSatIds[std::size_t(k)], 1);
    list.Sort();
    m_bGsaFirstSeen = 0;
    PublishData(0);
  }
  return answers ? kAnswer : kNoAnswer;
}
