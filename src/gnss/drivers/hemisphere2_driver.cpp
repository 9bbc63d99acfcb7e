// The newer Hemisphere receiver's commands: identification, the firmware application check and the set-up,
// the outputs with the RTK poll thread, satellites, the receiver's information, logging to its flash or SD
// card, the seed position and the forwarding of corrections.
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

constexpr int kCorrectionNone = 1;
constexpr int kCorrectionLBand = 32;
constexpr auto kApplicationBoot = std::chrono::seconds(3);
constexpr auto kPollFirst = std::chrono::seconds(5);
constexpr auto kPollRtk = std::chrono::seconds(30);

QByteArray Line(const std::string& text) { return QByteArray::fromStdString(text); }

/// True when a file name can stand in the receiver's comma-separated command: no control character, no
/// double quote and no comma.
bool FitsFileName(const QByteArray& name) { return !name.isEmpty() && FitsCommand(name) && !name.contains(','); }

}  // namespace

G2Hemisphere2::G2Hemisphere2(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {
  m_bSatellitesUsedFromFix = 1;  // binary message 1 counts the satellites used
}

G2Hemisphere2::~G2Hemisphere2() {
  // The poll thread, the task and the parser use this class's members: all end before the members go.
  StopRtkPollThread();
  StopConfigurationTask();
  StopReceiveThread();
}

ReceiverFraming G2Hemisphere2::Framing() const { return {static_cast<int>(FrameMode::BinLines), "\r\n", 0}; }

QByteArray G2Hemisphere2::MediumPrefix() const { return IsRelayModel() ? "$JRELAY,PORTC,$JSD" : "$JFLASH"; }
QByteArray G2Hemisphere2::LogPort() const { return IsRelayModel() ? "M" : "T"; }

double G2Hemisphere2::AntennaHeight(int kind) const { return m_pConfig ? m_pConfig->ReduceAntennaHeight(kind) : 0.0; }

void G2Hemisphere2::SleepMs(int ms) { Clock::SleepFor(std::chrono::milliseconds(ms)); }

// --- Set-up ----------------------------------------------------------------------------------------------

int G2Hemisphere2::Identify() {
  ApplyFraming();
  return SendLine("$JOFF", 2) == 0 || SendLine("$JOFF", 2) == 0 ? 1 : 0;
}

int G2Hemisphere2::InitializeReceiver() {
  m_Port.EnableInactivityReport(0);
  m_Port.WritePause = 0;
  m_Port.WritePauseEnabled = 0;
  m_Port.InactivityInterval = 5;
  ApplyFraming();
  (void)SendLine("$JAPP");  // the reply sets the application numbers, which the switch below checks
  bool switched = false;
  if (m_nAppRtkSbas != -1 && m_nAppRtkSbas != m_nCurrentApp)
    switched = SendLine("$JAPP," + QByteArray::number(m_nAppRtkSbas)) == 0;
  if (m_nAppRtkSbas == -1 || (m_nAppRtkSbas != m_nCurrentApp && !switched)) {
    // Shown by the screen's thread; the set-up fails.
    if (m_pHost) m_pHost->PostNotice(QString::fromLatin1(kFirmwareCaption), QString::fromLatin1(kFirmwareText));
    return 0;
  }
  if (switched) Clock::SleepFor(kApplicationBoot);
  // Each command below is answered; one the receiver does not take leaves it half set up, so the set-up
  // fails and names it. The port's inactivity report stays off then, as after the firmware check.
  if (!SetUp("$JSHOW,THISPORT")) return 0;
  if (SetGlonass(1) != 1) return NotSetUp("$JMODE,GPSONLY,NO");
  (void)SetDynamics(1, 1);  // nothing to send for this receiver
  (void)SetAntenna();
  if (ApplyTolerances() != 1) return NotSetUp("$JMASK," + QByteArray::number(ToleranceMask()));
  if (IsRelayModel()) {
    if (!SetUp("$JRELAY,PORTC,$POWERSTATE,GSM,OFF")) return 0;
    if (SetUhfRadioPower(false) != 0) return NotSetUp("$JRELAY,PORTC,$POWERSTATE,UHFRADIO,OFF");
    if (!SetUp("$JRELAY,PORTC,$GSM,MOUNTSELECT,MANUAL")) return 0;
  }
  for (const char* line : {"$JNP,7", "$JRTK,12,1", "$JAGE,300"})
    if (!SetUp(line)) return 0;
  QByteArray baud = "$JBAUD," + QByteArray::number(m_pProfile->port.Baud);
  if (!m_szThisPort.startsWith("BT")) baud += ",SAVE";
  if (!SetUp(baud)) return 0;
  // RTCM 2 can't be chosen for this receiver as a reference while the driver lives.
  if (m_pHost && m_pHost->InstrumentKind() == kRoleReference && m_pConfig) m_pConfig->m_Model.formatMask &= ~1u;
  m_Port.EnableInactivityReport(1);
  return 1;
}

bool G2Hemisphere2::SetUp(const QByteArray& line) {
  if (SendLine(line) == 0) return true;
  NotSetUp(line);
  return false;
}

int G2Hemisphere2::NotSetUp(const QByteArray& line) {
  if (m_pHost)
    m_pHost->PostNotice(CLoadStr(text::ReceiverNotSetUpTitle),
                        QSprintf(text::ReceiverCommandNotTaken, QString::fromLatin1(line)));
  return 0;
}

int G2Hemisphere2::Shutdown(int) { return ShutdownByStoppingOutputs(); }

int G2Hemisphere2::SetBaudRate(int baud) {
  // The receiver may answer at the new rate: the identification at that rate that follows is the check.
  (void)SendLine("$JBAUD," + QByteArray::number(baud), 1);
  return 1;
}

int G2Hemisphere2::ApplyTolerances() { return SetElevationMask(ToleranceMask()) ? 1 : 0; }

unsigned G2Hemisphere2::ToleranceMask() const {
  const structProfileG2& p = *m_pProfile;
  const int mode = std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1);
  return static_cast<unsigned>(p.tolerances[std::size_t(mode)].SVMask);
}

bool G2Hemisphere2::SetElevationMask(unsigned degrees) {
  if (degrees > kMaxElevationMask) return true;
  if (SendLine("$JMASK," + QByteArray::number(degrees)) != 0) return false;
  m_nElevationMask = int(degrees);
  return true;
}

int G2Hemisphere2::QueryReceiverInfo() {
  const int info = SendLine("$JI");
  const int type = SendLine("$JT");
  return info == 0 && type == 0 ? 1 : 0;
}

int G2Hemisphere2::QueryLinkStatus() {
  if (m_pProfile->CorrectionMode != kCorrectionLBand) return 1;
  const int beam = SendLine("$JLBEAM");
  const int info = SendLine("$JI");
  const int subscription = SendLine("$JOMS");
  return beam == 0 && info == 0 && subscription == 0 ? 1 : 0;
}

int G2Hemisphere2::RequestSatellites(int) {
  m_bSatRequest = 1;
  (void)SendLine("$JASC,GPGSV,1", 0);
  // The parser answers after the last GLONASS GSV sentence.
  const int result = SendLine("$JASC,GLGSV,1");
  (void)SendLine("$JASC,GPGSV,0", 0);
  (void)SendLine("$JASC,GLGSV,0", 0);
  m_bSatRequest = 0;
  return result == 0 ? 1 : 0;
}

int G2Hemisphere2::SetStaticInit(int on) { return SendLine(on ? "$JHP,STATIC,NO" : "$JHP,STATIC,YES") == 0 ? 1 : 0; }

int G2Hemisphere2::SetGlonass(int on) {
  const int result = SendLine(on == 1 ? "$JMODE,GPSONLY,NO" : "$JMODE,GPSONLY,YES");
  m_bGlonass = on;
  return result == 0 ? 1 : 0;
}

int G2Hemisphere2::SetSeedPosition(const G2DataPosGeod& position, int) {
  const double height = position.height + AntennaHeight(1);
  return SendLine(Line(Sprintf("$JHP,SEED,%.9f,%.9f,%.3f", position.latitude, position.longitude, height))) == 0 ? 1
                                                                                                                 : 0;
}

int G2Hemisphere2::ResetRtk() {
  return SendLine(m_pProfile->CorrectionMode == kCorrectionLBand ? "$JHP,RESET,ENGINE" : "$JRTK,12,FLUSH") == 0 ? 1 : 0;
}

int G2Hemisphere2::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kRoleReference) return 0;
  return kLinkFormat | kLinkMessageCount | kLinkAge | kLinkStatus | kLinkStationId | kLinkBasePosition;
}

int G2Hemisphere2::ForwardCorrections(const char* bytes, int length) {
  if (!bytes || length <= 0) return 0;
  const QByteArray buffer = QByteArray(bytes, length) + "\r\n";
  return WritePort(buffer.constData(), int(buffer.size())) ? 1 : 0;
}

// --- Outputs and the RTK poll thread ----------------------------------------------------------------------

int G2Hemisphere2::StartOutputs() {
  m_pollPaused = false;
  const int mode = m_pProfile->CorrectionMode;
  // A receiver that does not take one of its outputs would leave the screens waiting for a position.
  if (mode == kCorrectionLBand && !SetUp("$JASC,D1,1")) return 0;
  if (mode != kCorrectionNone && !SetUp("$JASC,PSAT,RTKSTAT,1")) return 0;
  for (const char* line : {"$JBIN,1,1", "$JASC,GPGST,1", "$JASC,GPGGA,1", "$JASC,GNGSA,1"})
    if (!SetUp(line)) return 0;
  return 1;
}

int G2Hemisphere2::StopOutputs() {
  m_pollPaused = true;
  (void)SendLine("$JOFF");  // the outputs that follow, or none, show whether it was taken
  return 1;
}

int G2Hemisphere2::StartRtkPollThread() {
  if (m_hPollThread.IsRunning()) return 0;
  m_pollPaused = false;
  m_hPollThread.Start([this](const WorkerThread::Control& control) { RtkPollThread(control); });
  return 1;
}

int G2Hemisphere2::StopRtkPollThread() {
  m_hPollThread.Stop();
  return 1;
}

void G2Hemisphere2::RtkPollThread(const WorkerThread::Control& control) {
  Clock::Duration timeout = kPollFirst;
  while (control.SleepFor(timeout)) {
    int solution = kSolutionNone;
    {
      const std::lock_guard work(m_workDataLock);
      solution = m_WorkData.position.solutionType;
    }
    if (!m_pollPaused && (solution == kSolutionRtkFixed || solution == kSolutionRtkFloat)) {
      (void)SendLine("$JRTK,17", 0);  // the reply fills the reference station's position
      timeout = kPollRtk;
    } else {
      timeout = kPollFirst;
    }
  }
}

// --- Raw data logging ---------------------------------------------------------------------------------------

int G2Hemisphere2::QueryMediumConnected() {
  m_bMediumConnected = 0;
  (void)SendLine(MediumPrefix() + ",QUERYCONNECT");  // the reply sets m_bMediumConnected
  return m_bMediumConnected;
}

int G2Hemisphere2::QueryStorage(void*) {
  if (!m_bMediumConnected) return 0;
  const int result = SendLine(MediumPrefix() + ",FREESPACE");
  SleepMs(200);
  return result == 0 ? 1 : 0;
}

int G2Hemisphere2::ListFiles(void*) {
  {
    const std::lock_guard work(m_workDataLock);
    m_WorkData.files.RemoveAll();
  }
  m_bListingFiles = 1;
  // The first file line answers; the others follow it.
  if (SendLine(MediumPrefix() + ",DIR", 2) == 0) SleepMs(700);
  m_bListingFiles = 0;
  QString current;
  const bool logging = QueryLoggingStatus(current) == 1;
  const std::lock_guard work(m_workDataLock);
  if (logging) m_WorkData.files.SetCurrentFile(current);
  PublishData(0);
  return 1;
}

int G2Hemisphere2::QueryLoggingStatus(QString& fileName) {
  if (QueryMediumConnected()) {
    SleepMs(100);
    fileName = QString::fromLatin1(m_szLogFileName);
    return 1;
  }
  fileName = QStringLiteral("<%1>").arg(IsRelayModel() ? QStringLiteral("<no-sd-card>") : QStringLiteral("<no-flash>"));
  return 0;
}

int G2Hemisphere2::StartLogging(const QByteArray& fileName, double intervalMs) {
  if (!FitsFileName(fileName) || intervalMs <= 0) return 0;
  const QByteArray prefix = MediumPrefix(), port = LogPort().constData();
  const double rate = 1000.0 / intervalMs;
  int opened = SendLine(prefix + ",FILE,NAME," + LoggedFileName(fileName) + ",APPEND", 7);
  if (IsRelayModel()) opened += SendLine(prefix + ",FILE,OPEN");
  int outputs = 1;
  if (opened == 0) {
    // The last two characters are a backslash and the letter n, as the receiver takes the record.
    // Records for the logged file, sent without waiting: the file is no worse without them.
    (void)SendLine(
        Line(Sprintf("$JRELAY,PORT%s,$JSITERECORD,AntHt(APC)=%.03fm\\n", port.constData(), AntennaHeight(1))), 0);
    if (IsRelayModel())
      for (const char* query : {"$JI", "$JT", "$JK", "$JAPP", "$JSHOW"})
        (void)SendLine(query + (",REPLYPORT" + port), 0);
    (void)SendLine("$JMODES,REPLYPORT" + port, 0);
    SleepMs(100);
    outputs = SendLine(Line(Sprintf("$JRELAY,PORTC,$JASC,GPGGA,%.1f,PORT%s", rate, port.constData())));
    for (const int message : {94, 95, 76, 65, 66})
      outputs += SendLine(Line(Sprintf("$JRELAY,PORTC,$JBIN,%d,%.1f,PORT%s", message, rate, port.constData())));
  }
  QString status;
  if (opened == 0 && outputs == 0) {
    QueryLoggingStatus(status);
    return 1;
  }
  // Undoing a start that failed, which is told below whatever these answer.
  (void)SendLine("$JOFF,PORT" + port, 0);
  (void)SendLine(prefix + ",FILE,CLOSE");
  if (m_pHost) m_pHost->PostNotice(CLoadStr(text::RawLoggingTitle), CLoadStr(text::LoggingNotStarted));
  QueryLoggingStatus(status);
  return 0;
}

int G2Hemisphere2::StopLogging() {
  bool closed = false;
  if (IsRelayModel()) {
    (void)SendLine("$JOFF,PORTM", 0);  // the file's close below is the check
    closed = SendLine("$JSD,FILE,CLOSE") == 0;
  } else {
    const int off = SendLine("$JOFF,PORTT");
    closed = SendLine("$JFLASH,FILE,CLOSE") == 0 && off == 0;
  }
  // A closed file is no longer the one being logged to.
  if (closed) m_szLogFileName.clear();
  return closed ? 1 : 0;
}
