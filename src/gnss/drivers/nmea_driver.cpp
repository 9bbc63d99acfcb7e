#include "gnss/drivers/nmea_driver.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_profile.h"
#include "instruments/frame_assembler.h"

#include <cstring>

namespace {

constexpr int kCorrectionInternet = 1024;
constexpr double kKnotsToMetresPerSecond = 0.514444;
constexpr double kKmhToMetresPerSecond = 1 / 3.6;

/// A sentence is "$", a five-letter address and a "*hh" checksum that holds.
bool IsValidSentence(const char* frame, int length) {
  const int L = static_cast<int>(strnlen(frame, static_cast<std::size_t>(length)));
  if (L < 10 || frame[0] != '$' || frame[L - 3] != '*') return false;
  return G2Base::VerifyChecksum(frame, L) == 1;
}

}  // namespace

int G2NMEA::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0 || !IsValidSentence(frame, length)) return 0;
  const QString sentence = QString::fromLatin1(frame, static_cast<qsizetype>(strnlen(frame, std::size_t(length))));
  const FieldList fields(sentence);
  QStringView address;
  if (!fields.Get(1, address) || address.size() != 6) return 0;
  ++m_validSentences;
  m_nReplyVerdict = 0;
  if (verdict) *verdict = 0;
  const QStringView type = address.mid(3);
  if (type == u"GGA")
    ParseGga(fields);
  else if (type == u"GST")
    ParseGst(fields);
  else if (type == u"VTG")
    ParseVtg(fields);
  else if (type == u"RMC")
    ParseRmc(fields);
  else if (type == u"ZDA")
    ParseZda(fields);
  else if (type == u"GSA" || type == u"GSV")
    ParseNmeaSatellites(fields, 0);
  return 1;
}

void G2NMEA::FlushEpoch() {
  if (!m_epochPending) return;
  m_epochPending = false;
  CommitEpoch();
  PublishData(1);
}

void G2NMEA::CommitEpoch() {
  G2DataPosition& position = m_WorkData.position;
  position.time = m_epoch.time;
  position.geodetic = m_epoch.geodetic;
  position.solutionType = m_epoch.solutionType;
  position.antennaHeight = m_epoch.antennaHeight;
  position.antennaHeightMode = 1;
  m_WorkData.satellites.satellitesUsed = m_epoch.satellitesUsed;
  m_WorkData.satellites.hdop = m_epoch.hdop;
  m_WorkData.correction.age = m_epoch.correctionAge;
  if (m_WorkData.correction.stationId != m_epoch.stationId) m_WorkData.correction.stationId = m_epoch.stationId;
}

void G2NMEA::ParseGga(const FieldList& fields) {
  if (fields.Count() < 16) return;
  if (m_epochPending && m_gst == Gst::Unknown) m_gst = Gst::NotSent;
  FlushEpoch();
  GgaPosition fix;
  // A position that does not read is no solution: the last one is not shown as this epoch's.
  if (!ReadGgaPosition(fields, fix)) {
    m_WorkData.position.solutionType = kSolutionNone;
    PublishData(0);
    return;
  }
  // A field the sentence leaves empty keeps the value of the epoch before.
  Epoch& epoch = m_epoch;
  const G2DataPosition& last = m_WorkData.position;
  epoch.time = last.time;
  epoch.geodetic = last.geodetic;
  epoch.satellitesUsed = m_WorkData.satellites.satellitesUsed;
  epoch.hdop = m_WorkData.satellites.hdop;
  QStringView time;
  if (fields.Get(2, time)) {
    if (m_epochTime != time) m_epochTime = time.toString();
    epoch.time = ParseNmeaDateTime(m_strNmeaDate, m_epochTime);
  }
  if (fix.latitude) epoch.geodetic.latitude = *fix.latitude;
  if (fix.longitude) epoch.geodetic.longitude = *fix.longitude;
  std::int32_t quality = 0;
  epoch.solutionType = fields.GetInt(7, quality) ? G2Base::SolutionOfGgaQuality(quality) : kSolutionNone;
  std::int32_t used = 0;
  if (fields.GetInt(8, used)) epoch.satellitesUsed = used;
  if (fix.hdop) epoch.hdop = *fix.hdop;
  // The working profile's antenna, reduced to the phase centre, when the driver has one.
  const double antenna = m_pConfig ? m_pConfig->ReduceAntennaHeight(1) : m_antennaHeight;
  if (fix.height) epoch.geodetic.height = *fix.height - antenna;
  epoch.antennaHeight = antenna;
  epoch.correctionAge = fix.correctionAge.value_or(-1.0);
  QStringView station;
  if (!fields.Get(15, station)) station = {};
  if (epoch.stationId != station) epoch.stationId = station.toString();
  const bool gstOfThisEpoch = m_gst == Gst::Sent && !m_gstTime.isEmpty() && m_gstTime == m_epochTime;
  G2DataPosGeod& g = epoch.geodetic;
  g.sigmaLatitude = gstOfThisEpoch ? m_gstSigmas[0] : 0;
  g.sigmaLongitude = gstOfThisEpoch ? m_gstSigmas[1] : 0;
  g.sigmaHeight = gstOfThisEpoch ? m_gstSigmas[2] : 0;
  // An epoch that waits for its GST stays out of the published record, so that no reader sees its
  // position without its precisions.
  if (m_gst != Gst::NotSent && !gstOfThisEpoch) {
    m_epochPending = true;
    return;
  }
  CommitEpoch();
  PublishData(1);
}

void G2NMEA::ParseGst(const FieldList& fields) {
  if (fields.Count() != 10) return;
  QStringView time;
  if (!fields.Get(2, time)) time = {};
  // Precisions that are given and do not read leave the epoch they belong to without a solution: it is
  // never published with none or with another epoch's.
  if (!fields.NumbersRead({7, 8, 9})) {
    if (m_epochPending && m_epochTime == time) {
      m_epochPending = false;
      m_WorkData.position.solutionType = kSolutionNone;
      PublishData(0);
    }
    return;
  }
  double sigmas[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k)
    if (!fields.GetDouble(7 + k, sigmas[k])) return;
  m_gst = Gst::Sent;
  if (m_gstTime != time) m_gstTime = time.toString();
  std::memcpy(m_gstSigmas, sigmas, sizeof sigmas);
  if (m_gstTime != m_epochTime) return;
  G2DataPosGeod& geodetic = m_epochPending ? m_epoch.geodetic : m_WorkData.position.geodetic;
  geodetic.sigmaLatitude = sigmas[0];
  geodetic.sigmaLongitude = sigmas[1];
  geodetic.sigmaHeight = sigmas[2];
  if (m_epochPending) {
    m_epochPending = false;
    CommitEpoch();
    PublishData(1);
  } else {
    PublishData(0);
  }
}

void G2NMEA::ParseVtg(const FieldList& fields) {
  double course = 0, speed = 0;
  if (fields.GetDouble(2, course)) m_WorkData.position.course = course;
  if (fields.GetDouble(8, speed)) m_WorkData.position.speed = speed * kKmhToMetresPerSecond;
}

void G2NMEA::ParseRmc(const FieldList& fields) {
  double speed = 0, course = 0;
  if (fields.GetDouble(8, speed)) m_WorkData.position.speed = speed * kKnotsToMetresPerSecond;
  if (fields.GetDouble(9, course)) m_WorkData.position.course = course;
  QString date;
  if (fields.GetText(10, date)) m_strNmeaDate = date;
}

void G2NMEA::ParseZda(const FieldList& fields) {
  QStringView day, month, year;
  if (fields.Get(3, day) && fields.Get(4, month) && fields.Get(5, year)) {
    QChar date[6] = {u'0', u'0', u'0', u'0', u'0', u'0'};
    const auto put = [&date](QStringView part, int at, int width) {
      part = part.right(width);
      for (qsizetype k = 0; k < part.size(); ++k) date[at + width - part.size() + k] = part[k];
    };
    put(day, 0, 2);
    put(month, 2, 2);
    put(year, 4, 2);
    const QStringView text(date, 6);
    if (m_strNmeaDate != text) m_strNmeaDate = text.toString();
  }
}

G2NMEA::~G2NMEA() {
  // The parser uses this class's members: no frame may reach it once they go.
  StopReceiveThread();
}

int G2NMEA::Identify() {
  // Plain NMEA receivers take no command: the first valid sentence is the answer.
  ApplyFraming();
  return SendCommand("", 0, -1, 1, 0) == 0 ? 1 : 0;
}

// The receiver takes corrections as they come: the handheld's internet link passes them on unchanged,
// on the receiver's own port or on a port of their own.
int G2NMEA::CanConfigureLink() { return 1; }

int G2NMEA::SetRoverCorrections(int) { return 1; }

int G2NMEA::StartLink(int, void*, double, double, double, int) {
  const structProfileG2& profile = *m_pProfile;
  int result = 1;
  if (profile.CorrectionMode == kCorrectionInternet) {
    G2Internet& link = Internet();
    if (profile.InternetDataPort != 0) {
      link.m_nRouting = kRouteOwnPort;
      link.SetSerialSettings(profile.InternetDataPort, profile.correctionPort.Baud, 8, 1, 0);
    } else {
      link.m_nRouting = kRouteReceiverPort;
    }
    if (profile.InternetMode == kModeNetworkClient) {
      link.SetNetworkClient(profile.NetworkIPAddress.constData(), profile.NetworkPort,
                            profile.NetworkUsername.constData(), profile.NetworkPassword.constData(),
                            profile.NetworkNMEA);
      result = link.Start(kModeNetworkClient);
    } else if (profile.InternetMode == kModeNtripClient) {
      result = link.DownloadSourceTable(profile.NTRIPIPAddress.constData(), profile.NTRIPPort, m_SourceTable);
    }
  }
  if (result != 1) return 0;
  m_nLinkState = kLinkStarted;
  return 1;
}

int G2NMEA::GetSourceTable(int) {
  const structProfileG2& profile = *m_pProfile;
  if (profile.CorrectionMode != kCorrectionInternet) return 1;
  return DownloadCasterTable(Internet(), profile, m_SourceTable) == 1 ? 1 : 0;
}

int G2NMEA::ConnectMountpoint(const QByteArray& mountpoint, int, int sendGga) {
  const structProfileG2& profile = *m_pProfile;
  if (profile.CorrectionMode != kCorrectionInternet) return 0;
  G2Internet& link = Internet();
  link.RemoveAllNtripClients();
  link.AddNtripClient(profile.NTRIPIPAddress.constData(), profile.NTRIPPort, mountpoint.constData(),
                      profile.NTRIPUsername.constData(), profile.NTRIPPassword.constData(), sendGga, 1.0, kAuthBasic, 3,
                      1);
  if (link.Start(kModeNtripClient) != 1) return 0;
  return SetRoverCorrections(profile.CorrectionMsg);
}

int G2NMEA::StopLink() {
  Internet().Stop();
  m_nLinkState = kLinkNone;
  const std::lock_guard lock(m_workDataLock);
  m_WorkData.position.baselineDx = m_WorkData.position.baselineDy = m_WorkData.position.baselineDz = 0;
  m_WorkData.correction.Clear();
  PublishData(0);
  return 1;
}
