// The older Hemisphere receiver's commands: identification and set-up, the periodic outputs, the receiver's
// information and L-band status, the elevation mask, and the SBAS and L-band links with their firmware
// application switch.
#include "gnss/drivers/hemisphere_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/link_device.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int kCorrectionSbas = 16;
constexpr int kCorrectionLBand = 32;
/// The receiver boots the newly chosen application in this time.
constexpr auto kApplicationBoot = std::chrono::seconds(3);

}  // namespace

G2Hemisphere::G2Hemisphere(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {
  m_bSatellitesUsedFromFix = 1;  // GGA counts the satellites used
}

G2Hemisphere::~G2Hemisphere() {
  // The task and the parser use this class's members: both end before the members go.
  StopConfigurationTask();
  StopReceiveThread();
}

int G2Hemisphere::Identify() {
  m_Port.SetFrameMode(static_cast<int>(FrameMode::PrintableLines), 0);
  return SendLine("$JOFF", 5) == 0 ? 1 : 0;
}

int G2Hemisphere::InitializeReceiver() {
  m_Port.WritePause = 0;
  m_Port.WritePauseEnabled = 0;
  m_Port.EnableInactivityReport(0);
  m_Port.InactivityInterval = 5;
  m_Port.EnableInactivityReport(1);
  (void)SetAntenna();  // nothing to send for this receiver
  // Each command below is answered; one the receiver does not take leaves it half set up, so the set-up
  // fails and names it.
  if (ApplyTolerances() != 1) return NotSetUp("$JMASK," + QByteArray::number(ToleranceMask()));
  return SetUp("$JNP,7") ? 1 : 0;  // seven decimals in the NMEA positions
}

bool G2Hemisphere::SetUp(const QByteArray& line) {
  if (SendLine(line) == 0) return true;
  NotSetUp(line);
  return false;
}

int G2Hemisphere::NotSetUp(const QByteArray& line) {
  if (m_pHost)
    m_pHost->PostNotice(CLoadStr(text::ReceiverNotSetUpTitle),
                        QSprintf(text::ReceiverCommandNotTaken, QString::fromLatin1(line)));
  return 0;
}

int G2Hemisphere::Shutdown(int) { return ShutdownByStoppingOutputs(); }

int G2Hemisphere::ApplyTolerances() { return SetElevationMask(ToleranceMask()) ? 1 : 0; }

unsigned G2Hemisphere::ToleranceMask() const {
  const structProfileG2& p = *m_pProfile;
  const int mode = std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1);
  return static_cast<unsigned>(p.tolerances[std::size_t(mode)].SVMask);
}

bool G2Hemisphere::SetElevationMask(unsigned degrees) {
  if (degrees > kMaxElevationMask) return false;
  if (SendLine(QByteArray("$JMASK,") + QByteArray::number(degrees)) != 0) return false;
  m_nElevationMask = int(degrees);
  return true;
}

int G2Hemisphere::QueryReceiverInfo() {
  StopOutputs();
  const int info = SendLine("$JI");
  const int type = SendLine("$JT");
  StartOutputs();
  return info == 0 && type == 0 ? 1 : 0;
}

int G2Hemisphere::QueryLinkStatus() {
  // Asked only while the outputs run, and with them stopped, so that the replies are not buried in them.
  if (m_bOutputsOn != 1) return 1;
  StopOutputs();
  // The replies fill the published record; one that does not come leaves the status as it was.
  (void)SendLine("$JI");
  (void)SendLine("$JFREQ");
  (void)SendLine("$JOMS");
  StartOutputs();
  return 1;
}

int G2Hemisphere::StartOutputs() {
  StopOutputs();
  m_bOutputsOn = 1;
  // A receiver that does not take one of its outputs would leave the screens waiting for a position.
  for (const char* line : {"$JASC,D1,1", "$JASC,GPZDA,1", "$JASC,GPGSA,1", "$JASC,GPGSV,1", "$JASC,GPVTG,1",
                           "$JASC,GPGST,1", "$JASC,GPGGA,1"})
    if (!SetUp(line)) return 0;
  return 1;
}

int G2Hemisphere::StopOutputs() {
  m_bOutputsOn = 0;
  (void)SendLine("$JOFF");  // the outputs that follow, or none, show whether it was taken
  return 1;
}

int G2Hemisphere::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kRoleReference) return 0;
  return kLinkAge | kLinkStatus | kLinkStationId;
}

int G2Hemisphere::SelectApplication(int app, const QByteArray& diff) {
  if (app == -1) return 1;
  if (app != m_nCurrentApp && SendLine("$JAPP," + QByteArray::number(app)) != 0) return 1;
  Clock::SleepFor(kApplicationBoot);
  return SendLine(diff);
}

int G2Hemisphere::StartLink(int kind, void* argument, double, double, double, int) {
  StopOutputs();
  m_nLinkState = kLinkNone;
  (void)SendLine("$JAPP");  // the reply refreshes the application numbers; the switch below checks them
  bool ok = false;
  const int mode = m_pProfile->CorrectionMode;
  auto* settings = static_cast<structRadioSettings*>(argument);
  if (mode == kCorrectionSbas) {
    ok = SelectApplication(m_nAppWaas, "$JDIFF,WAAS") == 0;
  } else if (mode == kCorrectionLBand) {
    int sum = SelectApplication(m_nAppLBand, "$JDIFF,LBAND");
    if (sum == 0 && settings && kind == kLinkReadRadio) {
      ShowWaitMessage(CLoadStr(text::ReadingLBand));
      sum += SendLine("$JFREQ");
      G2Data published;
      if (GetData(published)) settings->frequency = published.lband.trackedFrequency;
      settings->linkRate = 1200;
    } else if (sum == 0 && settings && kind == kLinkWriteRadio) {
      ShowWaitMessage(CLoadStr(text::SendingLBand));
      sum += SendLine(
          QByteArray::fromStdString(Sprintf("$JFREQ,%.0f,%d", settings->frequency * 0.001, settings->linkRate)));
    }
    ok = sum == 0;
  }
  StartOutputs();
  m_nLinkState = kLinkStarted;
  return ok ? 1 : 0;
}

int G2Hemisphere::StopLink() {
  (void)SendLine("$JDIFF,NONE");  // the link counts as stopped whatever the receiver answers
  m_nLinkState = kLinkNone;
  return 1;
}
