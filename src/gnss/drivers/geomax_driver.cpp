// The GeoMax receiver's set-up and commands: identification, the set-up after the port opened, outputs,
// antenna and tolerances, logging to the receiver's card, correction formats and the base output, the poll
// thread that asks for the reference station while a differential solution lasts, and the frames that carry
// corrections from the handheld's internet link into the receiver.
#include "gnss/drivers/geomax_driver.h"
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr char kOwnAntenna[] = "GeoMax Zenith10/20";
constexpr int kLoggingStartTimeout = 7;  // s
constexpr int kUnlogTimeout = 3;         // s
/// A start the receiver still prepares is asked after again this many times, a second apart.
constexpr int kStartingQueries = 6;
constexpr int kFirstPollMs = 5000, kNextPollMs = 10000;
constexpr int kStaleMessageCount = 4;

/// Recording status codes of "DEVICE.RECORD.STATUS" and of a refused start.
enum RecordStatus : int {
  kRecordStarted = 208,
  kRecordNoMedium = 501,
  kRecordRunning = 502,
  kRecordStarting = 503,
  kRecordFull = 504,
  kRecordRunningToo = 505,
  kRecordStartingToo = 506,
  kRecordProtected = 507,
  kRecordBusy = 508,
};

/// The receiver's word for a logging interval in milliseconds: a rate below one second, whole seconds above.
QByteArray LoggingInterval(double intervalMs) {
  if (intervalMs < 1000) return QByteArray::fromStdString(Sprintf("%.0lfHZ", 1.0 / (intervalMs * 0.001)));
  return QByteArray::fromStdString(Sprintf("%dS", int(intervalMs / 1000)));
}

/// The command that sets correction format `format` (1 RTCM 2, 2 RTCM 3, 4 CMR, 8 CMR+); empty for another.
QByteArray DiffTypeCommand(int format) {
  switch (format) {
    case 1:
      return "SET,GPS.BASE.DIFF_TYPE,RTCM2";
    case 2:
      return "SET,GPS.BASE.DIFF_TYPE,RTCM3";
    case 4:
      return "SET,GPS.BASE.DIFF_TYPE,CMR";
    case 8:
      return "SET,GPS.BASE.DIFF_TYPE,CMRPLUS";
    default:
      return {};
  }
}

/// The CRC-32 table of the reflected polynomial 0xEDB88320.
struct Crc32Table {
  std::array<std::uint32_t, 256> entries{};
  constexpr Crc32Table() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
  }
};
constexpr Crc32Table kCrc32;

}  // namespace

G2Geomax::G2Geomax(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {}

G2Geomax::~G2Geomax() {
  // The poll thread sends, the task and the parser use this class's members: all end before the members go.
  StopPollThread();
  StopConfigurationTask();
  StopReceiveThread();
}

int G2Geomax::Send(const QByteArray& line, int timeoutSeconds, int tries, int pauseMs) {
  return SendLine(line, timeoutSeconds, tries, pauseMs);
}

void G2Geomax::SleepMs(int ms) { Clock::SleepFor(std::chrono::milliseconds(ms)); }

double G2Geomax::AntennaReduction() const { return m_pConfig ? m_pConfig->ReduceAntennaHeight(AntennaMode()) : 0.0; }

int G2Geomax::SelectedElevationMask() const {
  const structProfileG2& p = *m_pProfile;
  return p.tolerances[std::size_t(std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1))].SVMask;
}

bool G2Geomax::IsRoverWithLink() const { return SetUpGnssMode() == kRoleRover && SetUpCorrectionMode() != 1; }

// --- Identification and set-up -----------------------------------------------------------------------------

ReceiverFraming G2Geomax::Framing() const { return {static_cast<int>(FrameMode::StrictBinary), "\r\n", 0}; }

int G2Geomax::Identify() {
  ApplyFraming();
  // The line end in front clears what the receiver's input holds.
  if (Send("\r\nSET,DEVICE.CUR_LANGUAGE,ENGLISH") == 0) return 1;
  return Send("SET,DEVICE.CUR_LANGUAGE,ENGLISH") == 0 ? 1 : 0;
}

int G2Geomax::InitializeReceiver() {
  m_Port.EnableInactivityReport(0);
  m_Port.WritePause = 0;
  m_Port.WritePauseEnabled = 0;
  m_Port.InactivityInterval = 5;
  ApplyFraming();
  StopOutputs();
  SendNoWait("SET,DEVICE.STOPBASE");
  SendNoWait("SET,GPS.BASE.AUTO_BASE,NO");
  SendNoWait("SET,DEVICE.CUR_DATALINK,NO_DATALINK");
  Send("SET,DEVICE.RECORD.PDOP_THRESHOLD,99.0");
  Send("SET,GPS.BASE.PDOP_THRESHOLD,99.0");
  Send("SET,DEVICE.RTK.RECORD_RAW,NO");
  Send("SET,NETWORK.AUTO_CONNECT,NO");
  SendNoWait("SET,GPS.RTKTIMEOUT,60");
  SendNoWait("SET,NETWORK.UPLOADGGA,0");
  Send("SET,NETWORK.RESET");
  SetAntenna();
  ApplyTolerances();
  SetGlonass(1);
  // A reference receiver sends no RTCM 2.
  if (m_pHost && m_pConfig && m_pHost->InstrumentKind() == kRoleReference) m_pConfig->m_Model.formatMask &= ~1u;
  m_Port.EnableInactivityReport(1);
  return 1;
}

int G2Geomax::Shutdown(int how) {
  const bool stopped = StopOutputs() == 1;
  if (how != 1) return stopped ? 1 : 0;
  const bool off = Send("SET,DEVICE.POWEROFF") == 0;
  return stopped && off ? 1 : 0;
}

int G2Geomax::SetAntenna() {
  const structProfileG2& p = *m_pProfile;
  if (Send(Format("SET,DEVICE.ANT_HEIGHT,%.0lf", AntennaReduction() * 1000)) != 0) return 0;
  const structG2Antenna* row = m_pConfig ? m_pConfig->FindAntenna() : nullptr;
  double l2Offset = p.AntennaAPCL1;
  if (row && row->kind == 0 && row->name == QLatin1String(kOwnAntenna)) {
    SendNoWait("SET,ANTENNA.TYPE,GMXZENITH");
    l2Offset = row->offsetL2;
  } else {
    SendNoWait("SET,ANTENNA.TYPE,USER");
  }
  // The receiver takes the offsets in tenths of a millimetre above its own reference height of 71.1 mm.
  SendNoWait(Format("SET,ANTENNA.HL2,%.0lf", (l2Offset - 71.1) * 10));
  SendNoWait(Format("SET,ANTENNA.R,%.0lf", p.AntennaARPHorz * 10));
  SendNoWait("SET,ANTENNA.H,711");
  SendNoWait(Format("SET,ANTENNA.HL1,%.0lf", (p.AntennaAPCL1 - 71.1) * 10));
  return 1;
}

int G2Geomax::ApplyTolerances() {
  const int mask = SelectedElevationMask();
  SendNoWait(Format("SET,GPS.ELE_MASK,%d", mask));
  m_nElevationMask = mask;
  return 1;
}

int G2Geomax::QueryReceiverInfo() { return Send("GETALL") == 0 ? 1 : 0; }

int G2Geomax::RequestSatellites(int) {
  {
    const std::lock_guard lock(m_workDataLock);
    m_bGsvRequest = 1;
  }
  Send("LOG,GSV,ONCE");
  const std::lock_guard lock(m_workDataLock);
  m_bGsvRequest = 0;
  return 1;
}

int G2Geomax::StartOutputs() {
  const bool rover = IsRoverWithLink();
  if (IsBinaryLogModel()) {
    SendNoWait("LOG,BESTPOSB,ONTIME,1HZ");
    SendNoWait("LOG,GEVCV,ONTIME,1S");
    if (rover) m_hPollPause.Reset();
  } else {
    if (rover && IsNmeaModel()) SendNoWait("LOG,GEREF,ONTIME,10S");
    SendNoWait("LOG,GGA,ONTIME,1HZ");
    SendNoWait("LOG,ZDA,ONTIME,1HZ");
    SendNoWait("LOG,GST,ONTIME,1HZ");
  }
  SendNoWait("LOG,GSA,ONTIME,1HZ");
  SendNoWait("LOG,VTG,ONTIME,1HZ");
  return 1;
}

int G2Geomax::StopOutputs() {
  if (m_hPollThread.IsRunning()) m_hPollPause.Set();
  Send("UNLOGALL", kUnlogTimeout);
  return 1;
}

int G2Geomax::SetGlonass(int on) {
  const int sent = Send(on ? "SET,GPS.GLONASS,ENABLE" : "SET,GPS.GLONASS,DISABLE");
  m_bGlonass = on;
  return sent == 0 ? 1 : 0;
}

int G2Geomax::ResetRtk() { return Send("SET,GPS.RTKRESET") == 1 ? 0 : 1; }

// --- Logging to the receiver's card ------------------------------------------------------------------------

int G2Geomax::QueryLoggingStatus(QString& fileName) {
  fileName = m_strLogFile;
  m_nRecordStatus = -1;
  Send("GET,DEVICE.RECORD.STATUS");
  if ((m_nRecordStatus == kRecordRunning || m_nRecordStatus == kRecordRunningToo) && fileName.isEmpty())
    fileName = QStringLiteral("*unknown*");
  return 1;
}

void G2Geomax::ReportLoggingFailure(const QString& text) {
  if (m_pHost) m_pHost->TellUser(CLoadStr(text::RawLoggingTitle), text);
}

int G2Geomax::StartLogging(const QByteArray& fileName, double intervalMs) {
  if (!FitsCommand(fileName) || fileName.isEmpty() || !(intervalMs > 0)) {
    ReportLoggingFailure(CLoadStr(text::LoggingNotStarted));
    return 0;
  }
  Send("SET,DEVICE.RECORD.POINTNAME," + fileName);
  Send("SET,DEVICE.RECORD.INTERVAL," + LoggingInterval(intervalMs));
  Send(Format("SET,DEVICE.RECORD.CUTANGLE,%d", SelectedElevationMask()));
  int failures = 0;
  m_nRecordStatus = -1;
  failures += Send("SET,DEVICE.RECORD.STARTRECORD", kLoggingStartTimeout) != 0;
  int status = m_nRecordStatus;
  if (status == 107 || status == 110) status = kRecordBusy;
  if (status < kRecordNoMedium && status != kRecordStarted) {
    m_nRecordStatus = -1;
    failures += Send("GET,DEVICE.RECORD.STATUS") != 0;
    status = m_nRecordStatus;
  }
  bool started = false;
  Text message = text::LoggingNotStarted;
  switch (status) {
    case kRecordStarted:
    case kRecordRunning:
    case kRecordRunningToo:
      started = failures == 0;
      break;
    case kRecordStarting:
    case kRecordStartingToo: {
      // The receiver still prepares its card: ask again a second apart until it records.
      SleepMs(1000);
      m_nRecordStatus = -1;
      bool asked = Send("GET,DEVICE.RECORD.STATUS") == 0 && failures == 0;
      for (int query = 0; asked && m_nRecordStatus == kRecordStarting && query < kStartingQueries; ++query) {
        SleepMs(1000);
        asked = Send("GET,DEVICE.RECORD.STATUS") == 0;
      }
      started = asked && m_nRecordStatus == kRecordRunning;
      break;
    }
    case kRecordNoMedium:
      message = text::LoggingNoMedium;
      break;
    case kRecordFull:
      message = text::LoggingMediumFull;
      break;
    case kRecordProtected:
      message = text::LoggingMediumProtected;
      break;
    case kRecordBusy:
      message = text::LoggingBusy;
      break;
    default:
      break;
  }
  if (started) {
    m_strLogFile = QString::fromLatin1(fileName);
    return 1;
  }
  SendNoWait("SET,DEVICE.RECORD.STOPRECORD");
  m_strLogFile.clear();
  ReportLoggingFailure(CLoadStr(message));
  return 0;
}

int G2Geomax::StopLogging() {
  m_strLogFile.clear();
  return Send("SET,DEVICE.RECORD.STOPRECORD") == 0 ? 1 : 0;
}

// --- Correction formats and the base output ----------------------------------------------------------------

int G2Geomax::SetRoverCorrections(int format) {
  int failures = 0;
  const QByteArray diffType = DiffTypeCommand(format);
  if (!diffType.isEmpty()) failures += Send(diffType) != 0;
  failures += Send("SET,DEVICE.SYS_MODE,ROVER") != 0;
  failures += ResetRtk() != 1;
  if (IsBinaryLogModel() && m_pProfile->CorrectionMode != 1) StartPollThread();
  return failures == 0 ? 1 : 0;
}

int G2Geomax::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  int failures = 0;
  m_nSysMode = kSysOther;
  failures += Send("GET,DEVICE.SYS_MODE") != 0;
  if (m_nSysMode != kSysBase) failures += Send("SET,DEVICE.SYS_MODE,BASE") != 0;
  // The receiver takes the longitude first.
  failures += Send(Format("SET,GPS.BASE.POSITION,REPEAT,%.8lf|%.8lf|%.3lf", longitude, latitude,
                          height + AntennaReduction())) != 0;
  const int format = m_pProfile->CorrectionMsg;
  const QByteArray diffType = DiffTypeCommand(format);
  if (!diffType.isEmpty())
    failures += Send(diffType) != 0;
  else if (format != 0)
    ++failures;  // a format the receiver has no word for
  failures += Send(Format("SET,GPS.BASE.SITE_ID,%d", std::max(referenceId, 0))) != 0;
  return failures == 0 ? 1 : 0;
}

int G2Geomax::QueryBasePosition(double& latitude, double& longitude, double& height) {
  {
    const std::lock_guard lock(m_workDataLock);
    m_BasePosition.Clear();
  }
  if (Send("GET,GPS.BASE.POSITION") != 0) return 0;
  const std::lock_guard lock(m_workDataLock);
  latitude = m_BasePosition.latitude;
  longitude = m_BasePosition.longitude;
  height = m_BasePosition.height;
  return 1;
}

int G2Geomax::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kRoleReference) return 0;
  if (IsNmeaModel()) return 102;
  if (IsBinaryLogModel()) return 119;
  return 38;
}

// --- Corrections from the handheld's internet link ---------------------------------------------------------

std::uint32_t G2Geomax::Crc32(const char* bytes, int count) {
  std::uint32_t crc = 0;
  for (int k = 0; k < count; ++k) crc = kCrc32.entries[(crc ^ static_cast<std::uint8_t>(bytes[k])) & 0xFF] ^ (crc >> 8);
  return crc;
}

QByteArray G2Geomax::CorrectionFrame(const char* bytes, int count) {
  count = std::clamp(count, 0, kMaxFrameData);
  QByteArray frame("\xCC\x33\x00\x00\x01\x00", 6);
  frame += char(count & 0xFF);
  frame += char((count >> 8) & 0xFF);
  frame.append(bytes, count);
  const std::uint32_t crc = Crc32(bytes, count);
  for (int shift = 0; shift < 32; shift += 8) frame += char((crc >> shift) & 0xFF);
  return frame;
}

int G2Geomax::ForwardCorrections(const char* bytes, int length) {
  for (int start = 0; bytes && start < length; start += kMaxFrameData) {
    const QByteArray frame = CorrectionFrame(bytes + start, std::min(kMaxFrameData, length - start));
    WritePort(frame.constData(), int(frame.size()));
  }
  return 1;
}

// --- The reference poll thread -----------------------------------------------------------------------------

int G2Geomax::StartPollThread() {
  if (m_hPollThread.IsRunning()) return 0;
  m_hPollPause.Reset();
  m_hPollThread.Start([this](const WorkerThread::Control& control) { ReferencePollThread(control); });
  return 1;
}

int G2Geomax::StopPollThread() {
  // The thread sleeps on its stop signal: it wakes at once and is joined.
  m_hPollThread.Stop();
  return 1;
}

void G2Geomax::ReferencePollThread(const WorkerThread::Control& control) {
  int wait = kFirstPollMs;
  while (control.SleepFor(std::chrono::milliseconds(wait))) {
    wait = kFirstPollMs;
    if (m_hPollPause.IsSet()) continue;
    G2Data data;
    if (GetData(data) && WantsReferenceStation(data)) {
      SendNoWait("LOG,REFSTATIONB,ONCE");
      wait = kNextPollMs;
    }
  }
}

bool G2Geomax::WantsReferenceStation(const G2Data& data) {
  const int type = data.position.solutionType;
  const bool differential = type == kSolutionDgps || type == kSolutionRtkFloat || type == kSolutionRtkFixed;
  return differential && data.correction.messageCount > kStaleMessageCount;
}

int G2Geomax::ComputeBaseline() {
  G2DataPosition& position = m_WorkData.position;
  const G2DataPosGeod& reference = m_WorkData.correction.basePosition;
  const bool noReference = reference.latitude == 0.0 && reference.longitude == 0.0 && reference.height == 0.0;
  if (SetUpCorrectionMode() == 1 || noReference) {
    position.baselineDx = position.baselineDy = position.baselineDz = 0;
    return 0;
  }
  double rx = 0, ry = 0, rz = 0, wx = 0, wy = 0, wz = 0;
  m_geocentric.GeodeticToCartesian(reference.latitude, reference.longitude, reference.height, &rx, &ry, &rz);
  const G2DataPosGeod& working = position.geodetic;
  m_geocentric.GeodeticToCartesian(working.latitude, working.longitude, working.height, &wx, &wy, &wz);
  position.baselineDx = rx - wx;
  position.baselineDy = ry - wy;
  position.baselineDz = rz - wz;
  return 1;
}
