// The Javad receiver's set-up and commands: identification, the set-up after the port opened, outputs,
// antenna and tolerances, satellites, the receiver's information, logging to its memory and the occupation
// events written into its log.
#include "gnss/drivers/javad_driver.h"
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "instruments/frame_assembler.h"

#include <algorithm>

namespace {

constexpr int kRequiredDgps = 32;
constexpr int kInactivitySeconds = 5;

}  // namespace

G2Javad::G2Javad(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {}

G2Javad::~G2Javad() {
  // The task and the parser use this class's members: both end before the members go. A task still under
  // way (its window closed) gets no more replies, so that its state polls end at once.
  AbortExchanges();
  StopConfigurationTask();
  StopReceiveThread();
}

ReceiverFraming G2Javad::Framing() const { return {static_cast<int>(FrameMode::PrintableLines), "\r\n", 0}; }

double G2Javad::AntennaHeight(int kind) const { return m_pConfig ? m_pConfig->ReduceAntennaHeight(kind) : 0.0; }

int G2Javad::Send(const QByteArray& line, int timeoutSeconds, int tries, int pauseMs) {
  return SendLineLfCr(line, timeoutSeconds, tries, pauseMs);
}

void G2Javad::SendQuit() { (void)SendLineLfCr("QUIT", 0, 1, 0); }

// --- Identification and set-up -----------------------------------------------------------------------------

int G2Javad::Identify() {
  ApplyFraming();
  SendQuit();
  return Send("%req%print,/par/rcv:on") == 0 ? 1 : 0;
}

int G2Javad::InitializeReceiver() {
  m_Port.EnableInactivityReport(0);
  m_Port.InactivityInterval = kInactivitySeconds;
  ApplyFraming();
  StopOutputs();
  Send("%ack%set,/par/pos/minsnr,30");
  Send("%ack%set,/par/pos/datum/cur,W84");
  Send("%ack%set,/par/nmea/gp,off");
  Send("%req%print,/par/opts:on");
  SetGlonass(1);
  SetDynamics(1, 1);
  SetAntenna();
  ApplyTolerances();
  m_Port.EnableInactivityReport(1);
  return 1;
}

int G2Javad::Shutdown(int powerOff) {
  bool ok = StopOutputs() == 1;
  if (powerOff == 1) ok = Send("%ack%set,/par/power,off") == 0 && ok;
  return ok ? 1 : 0;
}

int G2Javad::SetAntenna() {
  Send(Format("%%ack%%set,/par/ref/ant/offs,{0,0,%.3f}", AntennaHeight(1)));
  Send(Format("%%ack%%set,/par/ref/ant/arpoffs,{0,0,%.3f}", AntennaHeight(2)));
  return 1;
}

bool G2Javad::SetElevationMask(int degrees) {
  int sum = Send(Format("%%ack%%set,/par/pos/elm,%d", degrees));
  sum += Send(Format("%%ack%%set,/par/out/elm/cur/log,%d", degrees));
  sum += Send(Format("%%ack%%set,/par/out/elm/cur/term,%d", degrees));
  if (sum != 0) return false;
  m_nElevationMask = degrees;
  return true;
}

int G2Javad::ApplyTolerances() {
  const structProfileG2& p = *m_pProfile;
  const structToleranceG2& mode = p.tolerances[std::size_t(std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1))];
  SetElevationMask(mode.SVMask);
  Send(Format("%%ack%%set,/par/pos/mode/cur,%s", mode.Solution == kRequiredDgps ? "cd" : "pd"));
  return 1;
}

int G2Javad::QueryReceiverInfo() {
  const int receiver = Send("%req%print,/par/rcv:on");
  const int power = Send("%req%print,/par/pwr:on");
  return receiver == 0 && power == 0 ? 1 : 0;
}

int G2Javad::QueryLinkStatus() {
  if (m_bOutputsOn != 1) return 1;
  return Send("%req%print,/par/pos/pd/ref/pos/geo:on") == 0 ? 1 : 0;
}

int G2Javad::RequestSatellites(int) {
  {
    const std::lock_guard lock(m_workDataLock);
    m_bMultiSystemGsa = 0;
  }
  const int gsa = Send("out,/cur/term,/msg/nmea/GSA:0");
  const int gsv = Send("out,/cur/term,/msg/nmea/GSV:0");
  return gsa == 0 && gsv == 0 ? 1 : 0;
}

int G2Javad::StartOutputs() {
  m_bOutputsOn = 1;
  int sum = 0;
  // Data link, baseline, position covariance and navigation position, once a second.
  for (const char* message : {"DL", "AB", "AP", "NP"})
    sum += Send(QByteArray("%ack%em,/cur/term,/msg/jps/") + message + ":1");
  return sum == 0 ? 1 : 0;
}

int G2Javad::StopOutputs() {
  m_bOutputsOn = 0;
  return Send("%ack%dm,/cur/term") == 0 ? 1 : 0;
}

int G2Javad::SetDynamics(int staticMode, int second) {
  if (second != 1) return 0;
  return Send(staticMode == 1 ? "%ack%set,/par/pos/pd/dyn,1" : "%ack%set,/par/pos/pd/dyn,0") == 0 ? 1 : 0;
}

int G2Javad::SetGlonass(int on) {
  // Twenty GLONASS frequency channels, each locked or not.
  QByteArray channels(39, ',');
  for (int n = 0; n < 20; ++n) channels[2 * n] = on == 1 ? 'y' : 'n';
  const int sent = Send("%ack%set,/par/lock/glo/fcn,{" + channels + '}');
  m_bGlonass = on;
  return sent == 0 ? 1 : 0;
}

int G2Javad::ResetReceiver() { return Send("%ack%set,/par/reset,yes") == 0 ? 1 : 0; }

int G2Javad::ClearBaseMode() {
  const int base = Send("%ack%set,/par/base/mode/,off");
  const int rover = Send("%ack%set,/par/rover/mode/,off");
  return base == 0 && rover == 0 ? 1 : 0;
}

int G2Javad::ResetRtk() {
  const int filter = Send("%ack%set,/par/pos/filt/reset,on");
  const int solution = Send("%ack%set,/par/pos/pd/reset,on");
  return filter == 0 && solution == 0 ? 1 : 0;
}

// --- The receiver's memory ---------------------------------------------------------------------------------

int G2Javad::QueryStorage(void*) { return Send("%req%print,/par/dev/blk/a:on") == 0 ? 1 : 0; }

int G2Javad::ListFiles(void*) {
  StopOutputs();
  const int logs = Send("%req%print,/log:on");
  const int current = Send("%req%print,/cur/log:on");
  StartOutputs();
  return logs == 0 && current == 0 ? 1 : 0;
}

int G2Javad::QueryLoggingStatus(QString& fileName) { return TakeCurrentLogFile(ListFiles(nullptr), fileName); }

int G2Javad::StartLogging(const QByteArray& fileName, double intervalMs) {
  if (!FitsCommand(fileName)) return 0;
  const int created = Send("%ack%create,/log/" + fileName);
  const int started = Send(Format("%%ack%%em,/cur/log,/msg/def:%f", intervalMs * 0.001));
  return created == 0 && started == 0 ? 1 : 0;
}

int G2Javad::StopLogging() { return Send("%ack%dm,/cur/log") == 0 ? 1 : 0; }

int G2Javad::MarkEvent(int code, const QByteArray& name, const QByteArray& description) {
  const auto event = [this](const QByteArray& text) { Send("%ack%event,\"" + BlankedForCommand(text) + '"'); };
  if (code == 0) {
    event("_SIT=" + name);
    event("_DSC=" + description);
    if (const structG2Antenna* antenna = m_pConfig ? m_pConfig->FindAntenna() : nullptr)
      event("_ANT=" + antenna->calibration.left(20).toLatin1());
    event(Format("_ANH=%.3f", AntennaHeight(1)));
    event("_DYN=STATIC");
  } else if (code == 1) {
    event("_SAV=" + name);
    event("_DYN=DYNAMIC");
  } else if (code == 2) {
    event("_CAN=" + name);
    event("_DYN=DYNAMIC");
  }
  return 1;
}

int G2Javad::DeleteFiles(const QByteArray& name, int) {
  if (name == "*") return Send("%ack%remove,/log/") == 0 ? 1 : 0;
  if (!FitsCommand(name)) return 0;
  return Send("%ack%remove," + name) == 0 ? 1 : 0;
}
