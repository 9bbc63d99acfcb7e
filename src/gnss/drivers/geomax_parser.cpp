// The GeoMax receiver's replies: "@GNSS" lines matched against the pending command by their verb, key and
// value, the values of "GET" replies, the NMEA sentences, the modem's lines and the caster's source table
// that it relays, and the binary best-position and reference-station logs.
#include "gnss/core/gnss_config.h"
#include "gnss/core/position_type.h"
#include "gnss/drivers/geomax_driver.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr int kNoAnswer = 0, kAnswer = 1;
constexpr double kKmhToMs = 0.2777777777777778;
/// The receiver's card as the "WRITE FILE SUCCESSFUL" line counts it, in KB.
constexpr int kCardSizeKB = 3859968, kCardUsableKB = 3937768;
/// Bytes of the binary header read before the body: id, week and milliseconds of the week.
constexpr int kHeaderFields = 20;
/// Bytes of the two logs' bodies that the parser reads.
constexpr int kBestPositionBytes = 66, kReferenceStationBytes = 41;
constexpr int kStationIdChars = 5;

QString Field(const G2Base::FieldList& fields, int n) {
  QString text;
  fields.GetText(n, text);
  return text;
}

/// `n` megahertz in hertz, or nothing when that is beyond an int.
bool MegahertzToHz(std::int32_t n, int& out) {
  const std::int64_t hz = std::int64_t(n) * 1000000;
  if (hz < std::numeric_limits<int>::min() || hz > std::numeric_limits<int>::max()) return false;
  out = int(hz);
  return true;
}

bool GetFloat(const std::uint8_t* frame, int length, int offset, double& out) {
  std::uint32_t bits = 0;
  if (!G2Base::GetUInt32(frame, length, offset, 0, bits)) return false;
  out = double(std::bit_cast<float>(bits));
  return true;
}

/// Whole seconds of an age, rounded half up.
double WholeSeconds(double age) { return std::floor(age + 0.5); }

}  // namespace

void G2Geomax::SetVerdict(int* verdict, int value) {
  m_nReplyVerdict = value;
  if (verdict) *verdict = value;
}

int G2Geomax::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  if (length >= 3 && bytes[0] == 0xAA && bytes[1] == 0x44 && bytes[2] == 0x12) {
    ParseBinary(bytes, length, verdict);
    return kNoAnswer;
  }
  const QString text = QString::fromLatin1(frame, qsizetype(strnlen(frame, std::size_t(length)))).trimmed();
  QString command = QString::fromLatin1(m_szLastCommand, qsizetype(strnlen(m_szLastCommand, sizeof m_szLastCommand)));
  command.remove(u'\r').remove(u'\n');
  return ParseText(text, command.trimmed(), verdict);
}

int G2Geomax::ParseText(const QString& text, const QString& command, int* verdict) {
  const FieldList fields(text);
  if (Field(fields, 1).startsWith(u'@')) return ParseGnssReply(text, command, fields, verdict);
  return ParseSentence(text, command, fields, verdict);
}

// --- "@" lines ---------------------------------------------------------------------------------------------

int G2Geomax::ParseGnssReply(const QString& text, const QString& command, const FieldList& fields, int* verdict) {
  const QString first = Field(fields, 1);
  if (first == u"@GNSS") {
    const QString verb = Field(fields, 2), key = Field(fields, 3);
    const FieldList pending(command);
    if (verb == u"GET") {
      QString status, value;
      if (!fields.GetText(4, status) || !fields.GetText(5, value)) return kNoAnswer;
      if (status != u"OK") {
        SetVerdict(verdict, 1);
        std::int32_t error = 0;
        if (key == u"NETWORK.MOUNTPOINTLIST" && fields.GetInt(5, error)) m_nMountpointListState = error;
      } else {
        // A value that does not read is a failed reply.
        SetVerdict(verdict, StoreGetValue(text, key, value) ? 0 : 1);
        PublishData(0);
      }
      return command.startsWith(u"GETALL") || command == QStringLiteral("GET,") + key ? kAnswer : kNoAnswer;
    }
    if (verb == u"SET") {
      const QString value = Field(fields, 4), ending = Field(fields, fields.Count() - 1);
      if (Field(pending, 1) != verb || Field(pending, 2) != key) return kNoAnswer;
      if (pending.Count() > 2 && Field(pending, 3) != value) return kNoAnswer;
      if (ending == u"OK") {
        SetVerdict(verdict, 0);
      } else {
        SetVerdict(verdict, 1);
        std::int32_t status = 0;
        if (key == u"DEVICE.RECORD.STARTRECORD" && fields.GetInt(5, status)) m_nRecordStatus = status;
      }
      return kAnswer;
    }
    if (verb == u"UNLOGALL") {
      if (command != u"UNLOGALL") return kNoAnswer;
      SetVerdict(verdict, Field(fields, 3) == u"OK" ? 0 : 1);
      return kAnswer;
    }
    if (verb == u"LOG" || verb == u"UNLOG") {
      QString message, trigger, period;
      if (!fields.GetText(3, message) || !fields.GetText(4, trigger) || !fields.GetText(5, period)) return kNoAnswer;
      QString expected = verb + u',' + message;
      if (fields.Count() > 5) {
        expected += u',' + trigger;
        if (trigger == u"ONTIME") expected += u',' + period;
      }
      if (command != expected) return kNoAnswer;
      SetVerdict(verdict, Field(fields, fields.Count() - 1) == u"OK" ? 0 : 1);
      // Single outputs of these are answered by the data that follow.
      const bool answeredByData =
          trigger == u"ONCE" && (message == u"REFSTATIONB" || message == u"GSA" || message == u"GSV");
      return answeredByData ? kNoAnswer : kAnswer;
    }
    return kNoAnswer;
  }
  if (first == u"@GEREF") {
    // The reference's position is taken whole or not at all.
    double latitude = 0, longitude = 0, height = 0;
    if (fields.GetDouble(2, latitude) && fields.GetDouble(3, longitude) && fields.GetDouble(4, height) &&
        IsPublishablePosition(latitude, longitude, height)) {
      G2DataPosGeod& reference = m_WorkData.correction.basePosition;
      reference.latitude = latitude;
      reference.longitude = longitude;
      reference.height = height;
      PublishData(0);
    }
    SetVerdict(verdict, 0);
    return kNoAnswer;
  }
  if (text.startsWith(u"@SET,NETWORK.RESET,OK") && command == u"SET,NETWORK.RESET") {
    SetVerdict(verdict, 0);
    return kAnswer;
  }
  if (first == u"@GEVCV") {
    std::array<double, 9>& covariance = m_WorkData.position.covariance;
    if (fields.NumbersRead({2, 3, 4, 5, 6, 7, 8, 9, 10})) {
      for (int k = 0; k < 9; ++k) fields.GetDouble(2 + k, covariance[std::size_t(k)]);
      PublishData(0);
    }
    SetVerdict(verdict, 0);
  }
  return kNoAnswer;
}

bool G2Geomax::StoreGetValue(const QString& text, const QString& key, const QString& value) {
  G2DataHardware& hardware = m_WorkData.hardware;
  struct Row {
    const char16_t* key;
    QString* target;
  };
  const Row rows[] = {
      {u"DEVICE.INFO.SERIAL", &hardware.identityTexts[0]},
      {u"DEVICE.INFO.HARDWARE_VER", &hardware.identityTexts[1]},
      {u"DEVICE.INFO.FIRMWARE_VER", &hardware.identityTexts[3]},
      {u"GPS.INFO.MODEL", &hardware.identityTexts[5]},
      {u"GPS.INFO.HARDWARE_VER", &hardware.identityTexts[6]},
      {u"GPS.INFO.FIRMWARE_VER", &hardware.identityTexts[8]},
      {u"ANTENNA.TYPE", &hardware.identityTexts[9]},
      {u"DEVICE.POWER_SOURCE", &hardware.powerTexts[0]},
      {u"DEVICE.POWER_LEVEL", &hardware.powerTexts[1]},
      {u"RADIO.INFO.MODEL", &hardware.optionTexts[1]},
      {u"NETWORK.INFO.MODEL", &hardware.optionTexts[6]},
  };
  for (const Row& row : rows)
    if (key == row.key) {
      *row.target = value;
      return true;
    }
  bool number = false;
  const int integer = value.toInt(&number);
  const std::lock_guard radioLock(m_radioLock);
  structRadioSettings* radio = m_radioQueryRuns ? &m_radioReply : nullptr;
  if (key == u"GPS.BASE.POSITION") {
    // The receiver writes the longitude first.
    // The fields see into the text: it lives as long as they do.
    const QString separated = QString(text).replace(u'|', u',');
    const FieldList position(separated);
    double latitude = 0, longitude = 0, height = 0;
    if (!position.GetDouble(7, latitude) || !position.GetDouble(6, longitude) || !position.GetDouble(8, height) ||
        !IsPublishablePosition(latitude, longitude, height))
      return false;
    m_BasePosition.latitude = latitude;
    m_BasePosition.longitude = longitude;
    m_BasePosition.height = height;
  } else if (radio && key == u"RADIO.CHANNEL_SPACING") {
    double kilohertz = 0;
    if (!FieldList(value).GetDouble(1, kilohertz) || !(std::abs(kilohertz) < 2e6)) return false;
    radio->channelSpacing = int(std::lround(kilohertz * 1000));
  } else if (radio && key == u"RADIO.FREQ_UPPER_LIMIT") {
    if (number) MegahertzToHz(integer, radio->frequencyMaximum);
  } else if (radio && key == u"RADIO.FREQ_LOWER_LIMIT") {
    if (number) MegahertzToHz(integer, radio->frequencyMinimum);
  } else if (radio && key == u"RADIO.CHANNEL") {
    if (number) radio->channel = integer;
  } else if (radio && key == u"RADIO.FREQUENCY") {
    return ParseRadioFrequencies(value, *radio);
  } else if (key == u"DEVICE.SYS_MODE") {
    m_nSysMode = value == u"STATIC"  ? kSysStatic
                 : value == u"BASE"  ? kSysBase
                 : value == u"ROVER" ? kSysRover
                                     : kSysOther;
  } else if (key == u"DEVICE.CUR_DATALINK") {
    m_nDataLink = value == u"NETWORK" ? kLinkNetwork
                  : value == u"UHF"   ? kLinkUhf
                  : value == u"EXT"   ? kLinkExt
                  : value == u"BLUE"  ? kLinkBlue
                  : value == u"DUAL"  ? kLinkDual
                                      : kLinkOther;
  } else if (key == u"DEVICE.RECORD.STATUS") {
    if (number) m_nRecordStatus = integer;
  } else if (key == u"NETWORK.STATUS") {
    if (number) m_nNetworkStatus = integer;
  } else if (key == u"NETWORK.LOCAL_IP") {
    m_pProfile->PPPIPAddress = value.left(kProfileTextSize).toLatin1();
  } else if (key == u"NETWORK.LOCAL_NUMBER") {
    m_pProfile->MobileDialNumber = value.left(kProfileTextSize).toLatin1();
  } else if (key == u"NETWORK.MOUNTPOINTLIST") {
    m_nMountpointListState = 0;
  }
  return true;
}

bool G2Geomax::ParseRadioFrequencies(const QString& value, structRadioSettings& radio) {
  const QString separated = QString(value).remove(u'"').replace(u'|', u',');
  const FieldList frequencies(separated);
  for (int channel = 1; channel <= kRadioChannels; ++channel)
    if (!frequencies.NumbersRead({channel})) return false;
  for (int channel = 1; channel <= kRadioChannels; ++channel) {
    structRadioSettings::Channel& entry = radio.channels[std::size_t(channel - 1)];
    frequencies.GetDouble(channel, entry.frequency);
    entry.name = QString::number(channel);
  }
  radio.channelCount = kRadioChannels;
  return true;
}

// --- Sentences and the modem's lines -----------------------------------------------------------------------

int G2Geomax::ParseSentence(const QString& text, const QString& command, const FieldList& fields, int* verdict) {
  if (text.startsWith(u"-GPRS-")) {
    if (text.contains(u"INIT OK")) m_bNetworkInit = 1;
    return kNoAnswer;
  }
  if (!SentenceChecksumHolds(text)) return kNoAnswer;
  const QString first = Field(fields, 1);
  if (first == u"$GPVTG" || first == u"$GNVTG") {
    G2DataPosition& position = m_WorkData.position;
    fields.GetDouble(2, position.course);
    double kmh = 0;
    if (fields.GetDouble(8, kmh)) position.speed = kmh * kKmhToMs;
    PublishData(0);
    return kNoAnswer;
  }
  if (IsNmeaModel()) {
    if ((first == u"$GPGGA" || first == u"$GNGGA") && fields.Count() == 16) {
      ParseGga(fields, verdict);
      return kNoAnswer;
    }
    if ((first == u"$GPGST" || first == u"$GNGST") && fields.Count() == 10) {
      G2DataPosGeod& geodetic = m_WorkData.position.geodetic;
      // Precisions that do not read leave the epoch without a solution, never with the epoch before's.
      if (!fields.NumbersRead({7, 8, 9})) m_WorkData.position.solutionType = kSolutionNone;
      fields.GetDouble(7, geodetic.sigmaLatitude);
      fields.GetDouble(8, geodetic.sigmaLongitude);
      fields.GetDouble(9, geodetic.sigmaHeight);
      // The position came with GGA: an epoch is announced once.
      PublishData(0);
      return kNoAnswer;
    }
    if ((first == u"$GPZDA" || first == u"$GNZDA") && fields.Count() == 8) {
      ParseZda(fields, verdict);
      return kNoAnswer;
    }
  }
  if (first == u"$GPGSA" || first == u"$GNGSA") return ParseGsa(first, command, fields, verdict);
  if (first == u"$GPGSV") return ParseGsv(command, fields, kSystemGps, true, verdict);
  if (first == u"$GLGSV" && m_bGlonassGsa) return ParseGsv(command, fields, kSystemGlonass, false, verdict);
  return ParseOtherLine(text, command, verdict);
}

void G2Geomax::TakeCorrectionAge(double age) {
  G2DataCorrection& correction = m_WorkData.correction;
  if (IsRoverWithLink() && age != -1.0 && WholeSeconds(correction.age) >= WholeSeconds(age)) ++correction.messageCount;
  correction.age = age;
}

void G2Geomax::ParseGga(const FieldList& fields, int* verdict) {
  G2DataPosition& position = m_WorkData.position;
  G2DataPosGeod& geodetic = position.geodetic;
  GgaPosition fix;
  // A position that does not read is no solution: the last one is not shown as this epoch's.
  if (!ReadGgaPosition(fields, fix)) {
    position.solutionType = kSolutionNone;
    PublishData(0);
    SetVerdict(verdict, 0);
    return;
  }
  if (fix.latitude) geodetic.latitude = *fix.latitude;
  if (fix.longitude) geodetic.longitude = *fix.longitude;
  std::int32_t quality = 0;
  position.solutionType = fields.GetInt(7, quality) ? SolutionOfGgaQuality(quality) : kSolutionNone;
  fields.GetInt(8, m_WorkData.satellites.satellitesUsed);
  const int mode = AntennaMode();
  const double reduction = AntennaReduction();
  // Without an altitude the kept height stays as it is: the antenna was taken off it already.
  if (fix.height) geodetic.height = *fix.height - reduction;
  position.antennaHeight = reduction;
  position.antennaHeightMode = mode;
  std::int32_t age = 0;
  fields.GetInt(14, age);
  TakeCorrectionAge(age == 0 ? -1.0 : double(age));
  m_WorkData.correction.stationId = Field(fields, 15);
  ComputeBaseline();
  PublishData(1);
  SetVerdict(verdict, 0);
}

void G2Geomax::ParseZda(const FieldList& fields, int* verdict) {
  QString time;
  std::int32_t day = 0, month = 0, year = 0;
  if (fields.GetText(2, time) && fields.GetInt(3, day) && fields.GetInt(4, month) && fields.GetInt(5, year) &&
      time.size() >= 4) {
    bool hoursRead = false, minutesRead = false, secondsRead = false;
    const int hours = time.left(2).toInt(&hoursRead), minutes = time.mid(2, 2).toInt(&minutesRead);
    const double seconds = time.mid(4).toDouble(&secondsRead);
    const QDate date(year, month, day);
    const QTime start(hours, minutes);
    if (hoursRead && minutesRead && date.isValid() && start.isValid() && (secondsRead || time.size() == 4) &&
        seconds >= 0 && seconds < 61)
      m_WorkData.position.time = QDateTime(date, start, Qt::UTC).addSecs(std::llround(seconds));
  }
  SetVerdict(verdict, 0);
  PublishData(0);
}

int G2Geomax::ParseGsa(const QString& first, const QString& command, const FieldList& fields, int* verdict) {
  const auto takeUsed = [&] {
    for (int n = 4; n <= 15 && m_nUsedSatCount < kMaxUsedSatellites; ++n) {
      std::int32_t id = 0;
      if (fields.GetInt(n, id)) m_UsedSats[std::size_t(m_nUsedSatCount++)] = id;
    }
  };
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (list.satellitesUsed < 4) {
    m_nUsedSatCount = 0;
  } else if (m_bGsvRequest == 1 && m_nGsaPending == 0) {
    // A satellite request's single output brings no GSA pair.
  } else if (m_nGsaPending != 0) {
    // The second GSA of the epoch: the GLONASS satellites.
    m_nGsaPending = 0;
    m_bGlonassGsa = 1;
    takeUsed();
  } else {
    m_nUsedSatCount = 0;
    if (first == u"$GNGSA") m_nGsaPending = 1;
    m_bGlonassGsa = 0;
    // Dilutions that do not read are none of this sentence's: those before stay, never 0.
    if (fields.NumbersRead({16, 17, 18})) {
      fields.GetDouble(16, list.pdop);
      fields.GetDouble(17, list.hdop);
      fields.GetDouble(18, list.vdop);
    }
    if (list.pdop == 9999.0) list.pdop = list.hdop = list.vdop = 0.0;
    SetVerdict(verdict, 0);
    PublishData(0);
    takeUsed();
  }
  SetVerdict(verdict, 0);
  return command == u"LOG,GSA,ONCE" ? kAnswer : kNoAnswer;
}

int G2Geomax::ParseGsv(const QString& command, const FieldList& fields, int system, bool emptyOnFirst, int* verdict) {
  std::int32_t count = 0, number = 0;
  if (!fields.GetInt(2, count) || !fields.GetInt(3, number)) return kNoAnswer;
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (number == 1 && emptyOnFirst) list.RemoveAll();
  for (int k = 0; k < 4; ++k) {
    G2DataSatellite satellite;
    if (!ReadGsvSatellite(fields, k, satellite)) continue;
    // A GLONASS satellite counts only with its signal.
    double signal = 0;
    if (system == kSystemGlonass && !fields.GetDouble(8 + 4 * k, signal)) continue;
    satellite.system = system;
    list.AddCopy(satellite);
  }
  if (number != count || (system == kSystemGps && m_bGlonassGsa)) return kNoAnswer;
  // The epoch's satellites are complete.
  list.ClearUsedFlags();
  for (int k = 0; k < m_nUsedSatCount; ++k) list.SetUsedFlag(m_UsedSats[std::size_t(k)], 1);
  list.Sort();
  m_nGsaPending = 0;
  SetVerdict(verdict, 0);
  PublishData(0);
  return command == u"LOG,GSV,ONCE" ? kAnswer : kNoAnswer;
}

int G2Geomax::ParseOtherLine(const QString& text, const QString& command, int* verdict) {
  if (text.startsWith(u"WRITE FILE SUCCESSFUL")) {
    const QString separated = QString(text).replace(u' ', u',');
    const FieldList fields(separated);
    G2DataFileList& files = m_WorkData.files;
    std::int32_t used = 0;
    if (fields.GetInt(4, used)) files.freeKB = kCardUsableKB - used;
    files.totalKB = kCardSizeKB;
    SetVerdict(verdict, 0);
    PublishData(0);
    return kAnswer;
  }
  if (command != u"GET,NETWORK.MOUNTPOINTLIST") return kNoAnswer;
  // The caster's source table, relayed by the receiver's modem before it answers the GET.
  if (text.contains(u"SOURCETABLE") && text.contains(u"OK")) {
    m_SourceTable.RemoveAll();
  } else if (text.startsWith(u"STR;")) {
    G2DataNTRIPMountpoint record;
    if (G2Internet::ParseStrRecord(text.toLatin1(), record) == 1) m_SourceTable.AddCopy(record);
  }
  return kNoAnswer;
}

// --- Binary logs -------------------------------------------------------------------------------------------

void G2Geomax::ParseBinary(const std::uint8_t* frame, int length, int* verdict) {
  if (length < kHeaderFields) return;
  const int body = frame[3];
  std::uint16_t id = 0;
  GetUInt16(frame, length, 4, 0, id);
  // A log shorter than the fields read is dropped whole.
  if (id == kBestPosition && FitsFrame(length, body, kBestPositionBytes)) ParseBestPosition(frame, length, body);
  if (id == kReferenceStation && FitsFrame(length, body, kReferenceStationBytes))
    ParseReferenceStation(frame, length, body, verdict);
}

void G2Geomax::ParseBestPosition(const std::uint8_t* frame, int length, int body) {
  G2DataPosition& position = m_WorkData.position;
  G2DataPosGeod& geodetic = position.geodetic;
  std::uint16_t week = 0;
  std::uint32_t milliseconds = 0;
  GetUInt16(frame, length, 14, 0, week);
  GetUInt32(frame, length, 16, 0, milliseconds);
  position.time = GpsTimeToDate(week, unsigned(std::llround(milliseconds * 0.001)));
  std::int32_t status = 0, type = 0;
  GetInt32(frame, length, body, 0, status);
  GetInt32(frame, length, body + 4, 0, type);
  position.solutionType = SolutionOfBestPosition(status, type);
  double latitude = 0, longitude = 0, height = 0, undulation = 0;
  GetDouble(frame, length, body + 8, 0, latitude);
  GetDouble(frame, length, body + 16, 0, longitude);
  GetDouble(frame, length, body + 24, 0, height);
  GetFloat(frame, length, body + 32, undulation);
  // A position out of its range or not a number is no solution, and the last one stays.
  if (!IsPublishablePosition(latitude, longitude, height + undulation)) {
    position.solutionType = kSolutionNone;
    PublishData(0);
    return;
  }
  const double reduction = m_pConfig ? m_pConfig->ReduceAntennaHeight(2) : 0.0;
  geodetic.latitude = latitude;
  geodetic.longitude = longitude;
  geodetic.height = height + undulation - reduction;
  position.antennaHeight = reduction;
  position.antennaHeightMode = 2;
  GetFloat(frame, length, body + 40, geodetic.sigmaLatitude);
  GetFloat(frame, length, body + 44, geodetic.sigmaLongitude);
  GetFloat(frame, length, body + 48, geodetic.sigmaHeight);
  double age = 0;
  GetFloat(frame, length, body + 56, age);
  TakeCorrectionAge(age == 0.0 ? -1.0 : age);
  const int used = frame[body + 65];
  m_WorkData.satellites.satellitesUsed = used;
  if (used < 4) position.solutionType = kSolutionNone;
  ComputeBaseline();
  PublishData(1);
}

void G2Geomax::ParseReferenceStation(const std::uint8_t* frame, int length, int body, int* verdict) {
  G2DataCorrection& correction = m_WorkData.correction;
  if (IsBinaryLogModel()) {
    char id[kStationIdChars + 1] = {};
    std::memcpy(id, frame + body + 36, kStationIdChars);
    correction.stationId = QString::fromLatin1(id, qsizetype(strnlen(id, kStationIdChars)));
  }
  std::int32_t status = 0, health = 0, stationType = 0;
  GetInt32(frame, length, body, 0, status);
  GetInt32(frame, length, body + 28, 0, health);
  GetInt32(frame, length, body + 32, 0, stationType);
  if (status != 0 || health == 7) correction.basePosition.Clear();
  if (status != 0) {
    correction.statusText = QStringLiteral("INVALID");
  } else {
    double x = 0, y = 0, z = 0;
    GetDouble(frame, length, body + 4, 0, x);
    GetDouble(frame, length, body + 12, 0, y);
    GetDouble(frame, length, body + 20, 0, z);
    if (health != 7) {
      G2DataPosGeod& base = correction.basePosition;
      m_geocentric.CartesianToGeodetic(x, y, z, &base.latitude, &base.longitude, &base.height);
    }
    static constexpr int kHealthPercent[] = {100, 75, 50, 33, 20, 10};
    if (health == 6)
      correction.statusText = QStringLiteral("Un-monitored");
    else if (health == 7)
      correction.statusText = QStringLiteral("Not Working");
    else if (correction.age >= 60)
      correction.statusText = QStringLiteral("Suspect");
    else
      correction.statusText =
          QSprintf(QStringLiteral("Health: %d%%"), health >= 0 && health <= 5 ? kHealthPercent[health] : 0);
  }
  static constexpr const char* kStationTypes[] = {"None", "RTCM-2", "RTCA", "CMR", "RTCM-3"};
  correction.format =
      QString::fromLatin1(stationType >= 0 && stationType <= 4 ? kStationTypes[stationType] : "Unknown");
  PublishData(0);
  SetVerdict(verdict, 0);
}
