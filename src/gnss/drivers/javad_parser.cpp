// The Javad receiver's replies and messages: acknowledgements, the periodic navigation position, baseline,
// covariance and data link messages, the NMEA satellites, the parameter replies, the internal modem's
// settings, the modem and TCP client states and the caster's table relayed by the receiver. A long reply
// comes in pieces, each but the last ending with "," or "{"; they are joined before the reply is read.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/javad_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/numbers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr int kNoAnswer = 0, kAnswer = 1;
/// A reply whose pieces grow beyond this is no reply of the receiver: its pieces are dropped.
constexpr qsizetype kMaxReplyLength = 256 * 1024;
/// Satellites kept in view; a receiver has far fewer.
constexpr int kMaxSatellites = 255;

QString WithoutQuotes(QString text) { return text.remove(u'"'); }

/// The field after the one named `name` in a group of alternating names and values.
bool ValueOf(const QString& group, const QString& name, QString& value) {
  const int count = G2Base::CountFields(group);
  for (int n = 1; n < count; n += 2) {
    QString field;
    if (G2Base::GetField(group, n, field) && field == name) return G2Base::GetField(group, n + 1, value) == 1;
  }
  return false;
}

bool ValueOf(const QString& group, const QString& name, double& value) {
  QString text;
  bool ok = false;
  if (!ValueOf(group, name, text)) return false;
  const double parsed = text.toDouble(&ok);
  if (ok && std::isfinite(parsed)) value = parsed;
  return ok && std::isfinite(parsed);
}

/// Whole kilobytes of a byte count, within an int.
int Kilobytes(double bytes, double unit) {
  const double kb = std::floor(bytes / unit);
  return kb < 0 ? 0 : kb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(kb);
}

/// The identifier of a reply: the text from its first "%" to the second, both included; empty without one.
QString Identifier(const QString& text) {
  const qsizetype first = text.indexOf(u'%');
  const qsizetype second = first >= 0 ? text.indexOf(u'%', first + 1) : -1;
  return second > first ? text.mid(first, second - first + 1) : QString();
}

}  // namespace

void G2Javad::SetVerdict(int* verdict, int value) {
  m_nReplyVerdict = value;
  if (verdict) *verdict = value;
}

bool G2Javad::AssembleReply(QString& text) {
  if (!m_strPartialReply.isEmpty() && text.startsWith(u"RE")) {
    // A further piece: its header (RE and the three-digit length) and its identifier go.
    text.remove(0, 5);
    while (text.startsWith(u' ')) text.remove(0, 1);
    if (text.startsWith(u'%')) {
      const qsizetype second = text.indexOf(u'%', 1);
      text.remove(0, second >= 0 ? second + 1 : text.size());
      while (text.startsWith(u' ')) text.remove(0, 1);
    }
  }
  if (text.endsWith(u',') || text.endsWith(u'{')) {
    if (m_strPartialReply.size() + text.size() > kMaxReplyLength)
      m_strPartialReply.clear();
    else
      m_strPartialReply += text;
    return false;
  }
  if (!m_strPartialReply.isEmpty()) {
    text = m_strPartialReply + text;
    m_strPartialReply.clear();
  }
  text.replace(QStringLiteral("}{"), QStringLiteral("},{"));
  return true;
}

int G2Javad::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0) return kNoAnswer;
  QString text = QString::fromLatin1(frame, qsizetype(strnlen(frame, std::size_t(length))));
  if (!AssembleReply(text)) return kNoAnswer;
  int result = kNoAnswer;
  if (text.endsWith(u"%ack%") && std::strncmp(m_szLastCommand, "%ack%", 5) == 0) {
    SetVerdict(verdict, text.startsWith(u"RE") ? 0 : 1);
    result = kAnswer;
  }
  {
    const FieldList fields(text);
    QString kind;
    fields.GetText(2, kind);
    if (kind == u"NAVPOS") ParseNavigationPosition(text);
    if (kind == u"BASLIN") ParseBaseline(fields);
    if (kind == u"POSCOV") ParseCovariance(fields);
    if (kind == u"DLINK") ParseDataLink(text, verdict);
  }
  if (text.contains(u"$GPGSA") || text.contains(u"$GNGSA")) result |= ParseGsa(text, verdict);
  if (text.contains(u"$GPGSV") || text.contains(u"$GLGSV")) result |= ParseGsv(text, verdict);
  if (text.contains(u"%req%/par/net/tcpcl/ntrip/table="))
    result |= ParseSourceTableLine(text, verdict);
  else if (text.contains(u"%req%/"))
    result |= ParseParameterReply(text, verdict);
  if (text.contains(u"%/par/modem/c/state") || text.contains(u"%/par/net/tcpcl/state"))
    result |= ParseStateReply(text, verdict);
  return result;
}

// --- Periodic messages -------------------------------------------------------------------------------------

void G2Javad::ParseNavigationPosition(QString text) {
  text.remove(u'"');
  const FieldList fields(text);
  G2DataPosition& position = m_WorkData.position;
  G2DataSatelliteList& satellites = m_WorkData.satellites;
  QString field;
  if (fields.GetText(4, field)) {
    QDateTime time;
    DateTimeFromText(time, {}, field.left(6));
    if (time.isValid()) position.time = time;
  }
  std::int32_t status = -1;
  if (!fields.GetInt(5, status) || status != 0) {
    m_WorkData.ResetSolution();
    PublishData(1);
    return;
  }
  if (fields.GetText(6, field)) {
    const QChar letter = field[0];
    position.solutionType = letter == u'A'                     ? kSolutionAutonomous
                            : letter == u'C' || letter == u'D' ? kSolutionDgps
                            : letter == u'F'                   ? kSolutionRtkFloat
                            : letter == u'R'                   ? kSolutionRtkFixed
                                                               : kSolutionNone;
  }
  if (fields.GetText(7, field)) {
    std::int32_t gps = 0, glonass = 0;
    if (GetFieldInt(field, 1, gps) && GetFieldInt(field, 2, glonass)) satellites.satellitesUsed = gps + glonass;
  }
  // A position that does not read whole and in range is no solution, and the last one stays.
  std::optional<double> latitude = position.geodetic.latitude, longitude = position.geodetic.longitude;
  if (fields.GetText(9, field)) latitude = ParseDmsText(field, 90);
  if (fields.GetText(10, field)) longitude = ParseDmsText(field);
  double value = 0;
  QStringView given;
  // So is one whose height, dilutions, precisions or age are given and do not read: never published with 0.
  if (!latitude || !longitude || (fields.Get(11, given) && !fields.GetDouble(11, value)) ||
      !fields.NumbersRead({14, 15, 16, 17, 26})) {
    position.solutionType = kSolutionNone;
    PublishData(1);
    return;
  }
  position.geodetic.latitude = *latitude;
  position.geodetic.longitude = *longitude;
  // Without a height the kept one stays: it has had the antenna height taken off already.
  if (fields.GetDouble(11, value)) {
    const double reduction = m_pConfig ? m_pConfig->ReduceAntennaHeight(1) : 0.0;
    position.geodetic.height = value - reduction;
    position.antennaHeight = reduction;
    position.antennaHeightMode = 1;
  }
  double hdop = 0, vdop = 0;
  const bool hasHdop = fields.GetDouble(14, hdop), hasVdop = fields.GetDouble(15, vdop);
  if (hasHdop) satellites.hdop = hdop;
  if (hasVdop) satellites.vdop = vdop;
  if (hasHdop && hasVdop) satellites.pdop = std::sqrt(hdop * hdop + vdop * vdop);
  if (fields.GetDouble(16, value)) position.geodetic.sigmaLatitude = position.geodetic.sigmaLongitude = value;
  if (fields.GetDouble(17, value)) position.geodetic.sigmaHeight = value;
  if (fields.GetDouble(18, value)) position.speed = value / 3.6;
  if (fields.GetDouble(20, value)) position.course = value;
  if (fields.GetDouble(26, value)) m_WorkData.correction.age = value;
  PublishData(1);
}

void G2Javad::ParseBaseline(const FieldList& fields) {
  G2DataPosition& position = m_WorkData.position;
  QString status;
  double dx = 0, dy = 0, dz = 0;
  // A baseline that does not read is none, as one the receiver marks not valid.
  if (fields.GetText(5, status) && status == u"V" && fields.GetDouble(7, dx) && fields.GetDouble(8, dy) &&
      fields.GetDouble(9, dz)) {
    position.baselineDx = dx;
    position.baselineDy = dy;
    position.baselineDz = dz;
  } else {
    position.baselineDx = position.baselineDy = position.baselineDz = 0;
  }
  PublishData(0);
}

void G2Javad::ParseCovariance(const FieldList& fields) {
  std::array<double, 9>& c = m_WorkData.position.covariance;
  QString status;
  // A covariance with a term that does not read is none, as one the receiver marks not valid.
  if (fields.GetText(5, status) && status == u"V" && fields.NumbersRead({7, 8, 9, 11, 12, 14})) {
    double value = 0;
    if (fields.GetDouble(7, value)) c[0] = value;
    if (fields.GetDouble(8, value)) c[4] = value;
    if (fields.GetDouble(9, value)) c[8] = value;
    if (fields.GetDouble(11, value)) c[1] = c[3] = value;
    if (fields.GetDouble(12, value)) c[2] = c[6] = value;
    if (fields.GetDouble(14, value)) c[5] = c[7] = value;
  } else {
    c.fill(0);
  }
  PublishData(0);
}

int G2Javad::ParseDataLink(QString text, int*) {
  text.replace(u'@', u',');
  const FieldList fields(text);
  G2DataCorrection& correction = m_WorkData.correction;
  std::int32_t links = 0;
  if (!fields.GetInt(3, links) || links < 1) {
    correction.stationId.clear();
    correction.age = -1.0;
    correction.format = QStringLiteral("None");
    correction.messageCount = 0;
    correction.linkQuality = 0;
  } else {
    // The link that brought the latest message.
    QString chosen;
    double latest = 0;
    for (int n = 4; n < 4 + links && n <= fields.Count(); ++n) {
      QString group;
      double since = 0;
      if (!fields.GetText(n, group) || !GetFieldDouble(group, 4, since)) continue;
      if (chosen.isEmpty() || since < latest) {
        chosen = group;
        latest = since;
      }
    }
    if (!chosen.isEmpty()) {
      QString letter;
      GetField(chosen, 2, letter);
      correction.format = letter == u"R"   ? QStringLiteral("RTCM2")
                          : letter == u"T" ? QStringLiteral("RTCM3")
                          : letter == u"C" ? QStringLiteral("CMR")
                          : letter == u"J" ? QStringLiteral("JPS")
                                           : QStringLiteral("Unknown");
      QString station;
      if (GetField(chosen, 3, station)) correction.stationId = station;
      std::uint32_t count = 0;
      if (GetFieldUInt(chosen, 5, count)) correction.messageCount = int(std::min<std::uint32_t>(count, INT32_MAX));
      std::int32_t quality = 0;
      if (GetFieldInt(chosen, 7, quality)) correction.linkQuality = quality;
    }
  }
  // A periodic message: it answers no command.
  PublishData(0);
  return kNoAnswer;
}

// --- NMEA satellites ---------------------------------------------------------------------------------------

int G2Javad::ParseGsa(const QString& text, int* verdict) {
  const bool multi = !text.contains(u"$GPGSA");
  const QString sentence = text.mid(text.indexOf(multi ? u"$GNGSA" : u"$GPGSA"));
  const FieldList fields(sentence);
  const bool first = !multi || m_bMultiSystemGsa == 0;
  if (multi) m_bMultiSystemGsa = 1;
  if (first) m_nGsaCount = 0;
  for (int n = 4; n <= 15 && m_nGsaCount < kMaxGsaIds; ++n) {
    std::int32_t id = 0;
    if (fields.GetInt(n, id)) m_GsaIds[std::size_t(m_nGsaCount++)] = id;
  }
  // One combined sentence per system: the request is answered by the second.
  if (multi && first) return kNoAnswer;
  SetVerdict(verdict, 0);
  return kAnswer;
}

int G2Javad::ParseGsv(const QString& text, int* verdict) {
  const bool gps = text.contains(u"$GPGSV");
  if (!gps && m_bMultiSystemGsa != 1) return kNoAnswer;
  const FieldList fields(text.mid(text.indexOf(gps ? u"$GPGSV" : u"$GLGSV")));
  std::int32_t count = 0, number = 0;
  if (!fields.GetInt(2, count) || !fields.GetInt(3, number)) return kNoAnswer;
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (gps && number == 1) list.RemoveAll();
  for (int k = 0; k < 4 && list.GetCount() < kMaxSatellites; ++k) {
    G2DataSatellite satellite;
    if (!ReadGsvSatellite(fields, k, satellite)) continue;
    satellite.system = gps ? kSystemGps : kSystemGlonass;
    list.AddCopy(satellite);
  }
  const bool lastOfRequest = number == count && (gps ? m_bMultiSystemGsa == 0 : m_bMultiSystemGsa == 1);
  if (!lastOfRequest) return kNoAnswer;
  list.ClearUsedFlags();
  for (int n = 0; n < m_nGsaCount; ++n) list.SetUsedFlag(m_GsaIds[std::size_t(n)], 1);
  list.Sort();
  SetVerdict(verdict, 0);
  PublishData(0);
  return kAnswer;
}

// --- Parameter replies -------------------------------------------------------------------------------------

void G2Javad::ParseGeodeticPosition(const QString& value, G2DataPosGeod& position) {
  QString datum, latitude, longitude, height;
  if (!GetField(value, 1, datum) || datum != u"W84") {
    position.Clear();
    return;
  }
  // A position that does not read whole and in range is no position.
  std::optional<double> north = position.latitude, east = position.longitude, up = position.height;
  if (GetField(value, 2, latitude)) north = ParseDmsText(latitude, 90);
  if (GetField(value, 3, longitude)) east = ParseDmsText(longitude);
  if (GetField(value, 4, height)) up = ReadDouble(height);
  if (!north || !east || !up) {
    position.Clear();
    return;
  }
  position.latitude = *north;
  position.longitude = *east;
  position.height = *up;
}

void G2Javad::ParseFileList(const QString& value) {
  G2DataFileList& files = m_WorkData.files;
  files.RemoveAll();
  const int count = CountFields(value);
  for (int n = 1; n + 1 <= count; n += 2) {
    G2DataFile file;
    QString description;
    if (!GetField(value, n, file.name)) continue;
    if (GetField(value, n + 1, description)) {
      double size = 0;
      if (GetFieldDouble(description, 1, size) && size != 0) file.sizeKB = Kilobytes(size, 1000.0);
      QString stamp;
      if (GetField(description, 2, stamp)) {
        for (const QChar letter : {u'Y', u'M', u'D', u'h', u'm', u's'}) stamp.replace(letter, u',');
        std::array<std::int32_t, 6> part{};
        bool all = true;
        for (int k = 0; k < 6 && all; ++k) all = GetFieldInt(stamp, k + 1, part[std::size_t(k)]) == 1;
        const QDate day(part[0], part[1], part[2]);
        const QTime clock(part[3], part[4], part[5]);
        if (all && day.isValid() && clock.isValid()) file.time = QDateTime(day, clock, Qt::UTC);
      }
    }
    files.AddCopy(file);
  }
}

int G2Javad::ParseParameterReply(const QString& reply, int* verdict) {
  // The base mode is read before "=" becomes a separator.
  const bool baseModeOn = reply.contains(u"=on");
  QString text = reply;
  text.replace(u'=', u',');
  const FieldList fields(text);
  if (text.contains(u"%req%/par/modem/c/uhf/")) return ParseUhfReply(text, fields, verdict);
  if (fields.Count() != 2) return kNoAnswer;
  QString value;
  fields.GetText(2, value);
  G2DataHardware& hardware = m_WorkData.hardware;
  bool publish = true;
  if (text.contains(u"%req%/par/pwr")) {
    double volts = 0;
    if (ValueOf(value, QStringLiteral("ext"), volts)) hardware.powerTexts[2] = QString::asprintf("%.1fV", volts);
    QString batteries;
    if (ValueOf(value, QStringLiteral("bat"), batteries)) {
      if (ValueOf(batteries, QStringLiteral("a"), volts)) hardware.powerTexts[0] = QString::asprintf("%.1fV", volts);
      if (ValueOf(batteries, QStringLiteral("b"), volts)) hardware.powerTexts[1] = QString::asprintf("%.1fV", volts);
    }
  } else if (text.contains(u"%req%/par/rcv")) {
    const int count = CountFields(value);
    for (int n = 1; n < count; n += 2) {
      QString name, item;
      if (!GetField(value, n, name) || !GetField(value, n + 1, item)) continue;
      if (name == u"id" || name == u"sn") hardware.identityTexts[0] = item;
      if (name == u"model") hardware.identityTexts[1] = item;
      QString main;
      if (name == u"ver" && ValueOf(item, QStringLiteral("main"), main))
        hardware.identityTexts[2] = WithoutQuotes(main);
    }
  } else if (text.contains(u"%req%/par/opts")) {
    QString glonass;
    double current = 0;
    if (ValueOf(value, QStringLiteral("_GLO"), glonass) && ValueOf(glonass, QStringLiteral("cur"), current) &&
        current > 0)
      m_bGlonassOption = 1;
    publish = false;
  } else if (text.contains(u"%req%/par/pos/pd/ref/pos/geo")) {
    ParseGeodeticPosition(value, m_WorkData.correction.basePosition);
  } else if (text.contains(u"%req%/par/base/mode")) {
    m_bBaseMode = baseModeOn ? 1 : 0;
    publish = false;
  } else if (text.contains(u"%req%/par/ref/pos/gps/geo")) {
    ParseGeodeticPosition(value, m_BasePosition);
  } else if (text.contains(u"%req%/par/dev/blk/a")) {
    double bytes = 0;
    if (ValueOf(value, QStringLiteral("size"), bytes)) m_WorkData.files.totalKB = Kilobytes(bytes, 1024.0);
    if (ValueOf(value, QStringLiteral("free"), bytes)) m_WorkData.files.freeKB = Kilobytes(bytes, 1024.0);
  } else if (text.contains(u"%req%/log")) {
    ParseFileList(value);
  } else if (text.contains(u"%req%/cur/log")) {
    m_WorkData.files.SetCurrentFile(value.mid(5));
  } else if (text.contains(u"%req%/par/modem/c/err") || text.contains(u"%req%/par/net/tcpcl/error")) {
    m_WorkData.correction.statusText = QStringLiteral("Errors: ") + WithoutQuotes(value);
  } else {
    return kNoAnswer;
  }
  SetVerdict(verdict, 0);
  if (publish) PublishData(0);
  return kAnswer;
}

int G2Javad::ParseUhfReply(const QString& text, const FieldList& fields, int* verdict) {
  const std::lock_guard lock(m_radioLock);
  UhfSettings* radio = m_radioQueryRuns ? &m_radioReply : nullptr;
  QString value;
  if (!radio || !fields.GetText(2, value)) return kNoAnswer;
  bool ok = false;
  if (text.contains(u"/link/freq,")) {
    const std::optional<double> hz = ReadDouble(value);
    ok = hz && *hz > 0;
    if (ok) radio->frequency = *hz;
  } else if (text.contains(u"/link/pwr,")) {
    const std::optional<double> dbm = ReadDouble(value);
    ok = dbm && *dbm > -100 && *dbm < 100;
    if (ok) {
      radio->power = unsigned(std::pow(10.0, (*dbm - 30) * 0.1) * 1000.0);
      radio->minPower = 100;
      radio->maxPower = 1000;
    }
  } else if (text.contains(u"/link/prot,")) {
    constexpr struct {
      const char* word;
      int number;
    } kWords[] = {{"simrx", 1},  {"simtx", 2},  {"trmrx", 7},  {"trmtx", 8},
                  {"tmorx", 12}, {"tmotx", 13}, {"stlrx", 14}, {"stltx", 15}};
    radio->protocol = 0;
    for (const auto& word : kWords)
      if (value == QLatin1String(word.word)) radio->protocol = word.number;
    constexpr int kOffered[] = {1, 2, 7, 8, 12, 13};
    radio->protocolCount = int(std::size(kOffered));
    for (std::size_t n = 0; n < std::size(kOffered); ++n) radio->protocolValues[n] = kOffered[n];
    ok = true;
  } else if (text.contains(u"link/protst/sim/scr,") || text.contains(u"link/protst/trm/scr,") ||
             text.contains(u"link/protst/tmo/scr,")) {
    const int scrambling = value.toInt(&ok);
    if (ok) radio->scrambling = scrambling;
  } else if (text.contains(u"link/protst/sim/space,") || text.contains(u"link/protst/trm/space,") ||
             text.contains(u"link/protst/tmo/space,") || text.contains(u"link/protst/stl/space,")) {
    const int spacing = value.toInt(&ok);
    if (ok) radio->channelSpacing = spacing;
  }
  if (!ok) return kNoAnswer;
  SetVerdict(verdict, 0);
  PublishData(0);
  return kAnswer;
}

// --- States and the caster's table -------------------------------------------------------------------------

int G2Javad::ParseStateReply(const QString& reply, int* verdict) {
  QString text = reply;
  text.replace(u'=', u',');
  const FieldList fields(text);
  QString state;
  if (fields.Count() != 2 || !fields.GetText(2, state)) return kNoAnswer;
  const QString id = Identifier(text);
  bool reached = false;
  if (text.contains(u"%/par/modem/c/state")) {
    reached = (id == u"%req-ready%" && state == u"ready") || (id == u"%req-connect%" && state == u"connect") ||
              (id == u"%req-off%" && state == u"off") || (id == u"%req-detect%" && state == u"detect");
    if (id == u"%req-connect%") {
      if (state == u"detect") ShowWaitMessage(CLoadStr(text::DetectingModem));
      if (state.contains(u"registration")) ShowWaitMessage(CLoadStr(text::RegisteringModem));
    }
  } else {
    reached = (id == u"%req-connected%" && state == u"connected") || (id == u"%req-off%" && state == u"off");
  }
  SetVerdict(verdict, reached ? 0 : 1);
  return kAnswer;
}

int G2Javad::ParseSourceTableLine(const QString& text, int* verdict) {
  const QString line = text.mid(text.indexOf(u'=') + 1);
  if (line.startsWith(u"SOURCETABLE")) m_SourceTable.Clear();
  if (line.contains(u"STR;")) {
    G2DataNTRIPMountpoint record;
    if (G2Internet::ParseStrRecord(line.mid(line.indexOf(u"STR;")).toLatin1(), record) == 1)
      m_SourceTable.AddCopy(record);
  }
  if (!line.contains(u"ENDSOURCETABLE")) return kNoAnswer;
  SetVerdict(verdict, 0);
  PublishData(0);
  return kAnswer;
}
