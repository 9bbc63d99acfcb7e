// The Altus receiver's set-up and commands: identification, the set-up after the port opened, outputs,
// antenna and tolerances, satellites, the receiver's information, logging to its disk, occupation events,
// and the helpers that re-route the receiver's ports to reach its internal devices.
#include "gnss/drivers/altus_driver.h"
#include "gnss/core/command_text.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int kReceiverStatusTries = 10;
/// The receiver's internal devices are ready this long after it was switched on, in s.
constexpr std::uint32_t kStartUpSeconds = 20;
constexpr int kAntennaInfoTimeout = 60;  // s
constexpr int kDeviceTimeout = 1;        // s
constexpr int kEscapeTries = 3;
constexpr int kMaxPvtModeList = 200;

constexpr char kEscape[] = "SSSSSSSSSS";
constexpr char kCommandMode[] = "CMD, SBF+NMEA";

/// The receiver's logging intervals, in ms, with their words.
constexpr struct {
  int ms;
  const char* word;
} kLoggingIntervals[] = {{100, "msec100"}, {200, "msec200"}, {500, "msec500"}, {1000, "sec1"},   {2000, "sec2"},
                         {5000, "sec5"},   {10000, "sec10"}, {15000, "sec15"}, {30000, "sec30"}, {60000, "sec60"}};

/// The receiver's word of the logging interval nearest to `ms`.
const char* LoggingIntervalWord(double ms) {
  const auto* nearest =
      std::min_element(std::begin(kLoggingIntervals), std::end(kLoggingIntervals),
                       [ms](const auto& a, const auto& b) { return std::abs(a.ms - ms) < std::abs(b.ms - ms); });
  return nearest->word;
}

/// Output levels of GP1, GP2 and GP3 by pattern.
constexpr bool kGpioPatterns[4][3] = {
    {true, false, false}, {false, true, true}, {true, true, true}, {false, false, true}};

}  // namespace

G2Altus::G2Altus(CGPSConfig* config, IReceiverHost* host) : G2Base(config, host) {}

G2Altus::~G2Altus() {
  // The task and the parser use this class's members: both end before the members go.
  StopConfigurationTask();
  StopReceiveThread();
}

double G2Altus::AntennaHeight(int kind) const { return m_pConfig ? m_pConfig->ReduceAntennaHeight(kind) : 0.0; }

int G2Altus::Send(const QByteArray& line, int timeoutSeconds, int tries, int pauseMs) {
  return SendLine(line, timeoutSeconds, tries, pauseMs);
}

int G2Altus::SendDevice(const QByteArray& command) {
  const QByteArray bytes = command + '\n';
  return SendCommand(bytes.constData(), int(bytes.size()), kDeviceTimeout, 1, 0);
}

int G2Altus::SendEscape() { return Send(kEscape, -1, kEscapeTries, 1000); }

void G2Altus::SleepMs(int ms) { Clock::SleepFor(std::chrono::milliseconds(ms)); }

int G2Altus::RestorePort(int index, const QByteArray& fallback) {
  const PortModes& kept = m_portModes[std::size_t(index)];
  const QByteArray modes = !kept.in.isEmpty() && !kept.out.isEmpty() ? kept.in + ", " + kept.out : fallback;
  return Send("setDataInOut, COM" + QByteArray::number(index + 1) + ", " + modes);
}

// --- Port helpers ------------------------------------------------------------------------------------------

bool G2Altus::SetGpioPattern(int pattern) {
  if (pattern < 0 || pattern > 3) return true;
  int sum = 0;
  for (int output = 0; output < 3; ++output)
    sum += Send(Format("setGPIOFunctionality, GP%d, Output, none, %s", output + 1,
                       kGpioPatterns[pattern][output] ? "LevelHigh" : "LevelLow"));
  return sum == 0;
}

bool G2Altus::SetModemPassThrough(bool on) {
  int sum = 0;
  if (on) {
    sum += Send("getDataInOut, COM2");
    sum += Send("getDataInOut, COM3");
    sum += Send("setDataInOut, COM2, CMD, SBF+NMEA");
    sum += Send("setDataInOut, COM2, DC1, DC2");
    sum += Send("setDataInOut, COM3, DC2, DC1");
  } else {
    sum += SendEscape();
    sum += RestorePort(2, kCommandMode);
    sum += RestorePort(1, "none, none");
  }
  return sum == 0;
}

int G2Altus::TalkToDevice(const std::vector<QByteArray>& commands) {
  int sum = Send("getDataInOut, COM1");
  sum += Send("getDataInOut, COM3");
  sum += Send("setDataInOut, COM1, DC1, DC2");
  sum += Send("setDataInOut, COM3, DC2, DC1");
  // The device answers in lines ended by a line feed.
  const QByteArray terminators = m_Port.GetTerminators();
  m_Port.SetFrameMode(static_cast<int>(FrameMode::PrintableLines), 0);
  m_Port.SetTerminators("\n");
  for (const QByteArray& command : commands) {
    if (command.startsWith("#PSPO")) {
      // The device takes a switch of its power output at most once in 20 s.
      const std::uint32_t since = Clock::TickCount() - m_dwLastPowerSwitch;
      if (m_powerSwitched && since < kPowerSwitchSpacingMs) SleepMs(int(kPowerSwitchSpacingMs - since));
      sum += SendDevice(command);
      m_dwLastPowerSwitch = Clock::TickCount();
      m_powerSwitched = true;
    } else {
      sum += SendDevice(command);
    }
  }
  m_Port.SetTerminators(terminators);
  m_Port.SetFrameMode(static_cast<int>(FrameMode::PromptLines), 0);
  sum += SendEscape();
  sum += RestorePort(2, kCommandMode);
  sum += RestorePort(0, kCommandMode);
  return sum;
}

bool G2Altus::SwitchPowerOutput(bool on) { return TalkToDevice({on ? "#PSPO,1" : "#PSPO,0"}) == 0; }

bool G2Altus::SetElevationMask(int degrees) {
  const int pvt = Send("setElevationMask, PVT," + QByteArray::number(degrees));
  const int tracking = Send("setElevationMask, Tracking," + QByteArray::number(std::min(degrees, 5)));
  if (pvt != 0 || tracking != 0) return false;
  m_nElevationMask = degrees;
  return true;
}

bool G2Altus::EditPvtModes(const QString& add, const QString& remove) {
  if (Send("getPVTMode") == 0) {
    QString modes = m_strPvtModes.toLower();
    const QString adding = add.toLower().replace(u'+', u','), removing = remove.toLower().replace(u'+', u',');
    bool changed = false;
    for (int n = 1; n <= CountFields(adding); ++n) {
      QString mode;
      if (GetField(adding, n, mode) && !mode.isEmpty() && !modes.contains(mode)) {
        modes += u'+' + mode;
        changed = true;
      }
    }
    for (int n = 1; n <= CountFields(removing); ++n) {
      QString mode;
      if (GetField(removing, n, mode) && !mode.isEmpty() && modes.contains(mode)) {
        modes.remove(u'+' + mode);
        changed = true;
      }
    }
    if (changed) Send("setPVTMode, Rover, " + modes.left(kMaxPvtModeList).toLatin1());
  }
  return Send("getPVTMode") == 0;
}

// --- Identification and set-up -----------------------------------------------------------------------------

int G2Altus::Identify() {
  ApplyFraming();
  SleepMs(2000);
  if (StopOutputs() != 1) {
    // The port is not in command mode: bring it back.
    Send(kEscape, kDeviceTimeout);
    Send("setDataInOut, COM3, CMD, SBF+NMEA", kDeviceTimeout);
  }
  return Send("getReceiverCapabilities") == 0 ? 1 : 0;
}

int G2Altus::InitializeReceiver() {
  m_dPeriodicRate = 1.0;
  m_Port.WritePause = 0;
  m_Port.WritePauseEnabled = 0;
  m_Port.EnableInactivityReport(0);
  m_Port.InactivityInterval = 5;
  ApplyFraming();
  bool status = false;
  for (int attempt = 0; attempt < kReceiverStatusTries && !status; ++attempt) {
    status = Send("exeSBFOnce, COM3, ReceiverStatus") == 0;
    if (!status) SleepMs(1000);
  }
  if (!status) {
    m_Port.EnableInactivityReport(1);
    return 0;
  }
  SleepMs(2000);
  if (m_dwUpTime < kStartUpSeconds) {
    ShowWaitMessage(CLoadStr(text::ReceiverStartingUp));
    SleepMs(int(kStartUpSeconds - m_dwUpTime) * 1000);
    ShowWaitMessage(CLoadStr(text::SettingUpReceiver));
  }
  // NMEA stream 8 and binary stream 7, which the link and the logging use, stay as they are.
  for (const char* command :
       {"setCOMSettings, COM1, baud2400, bits8, No, bit1, none",
        "setNMEAOutput, Stream1+Stream2+Stream3+Stream4+Stream5+Stream6+Stream7+Stream9+Stream10, none, none, off",
        "setSBFOutput, Stream1+Stream2+Stream3+Stream4+Stream5+Stream6+Stream8+Stream9+Stream10, none, none, off",
        "setDatainOut, COM1, CMD, SBF", "setDataInOut, COM3, CMD, SBF+NMEA"})
    Send(command);
  StopOutputs();
  for (const char* command :
       {"setGeodeticDatum, WGS84", "setSatelliteUsage, GPS+GLONASS+GALILEO", "setGeoidUndulation, manual, 0.0",
        "setNMEATalkerID, GN", "SetSmoothingInterval, all, 0, 0", "lstInternalFile, LBAS1Access"})
    Send(command);
  if (Send("setDiffCorrMaxAge, 120, 20, 360, 600") != 0) Send("setDiffCorrUsage, LowLatency, 20, auto, 0, off");
  const bool modes = EditPvtModes(QStringLiteral("StandAlone+DGPS"), {});
  const bool glonass = SetGlonass(1) == 1;
  const bool antenna = SetAntenna() == 1;
  const bool tolerances = ApplyTolerances() == 1;
  m_Port.EnableInactivityReport(1);
  return modes && glonass && antenna && tolerances ? 1 : 0;
}

int G2Altus::Shutdown(int) { return ShutdownByStoppingOutputs(); }

int G2Altus::StartOutputs() {
  const int position = Send("setSBFOutput, Stream5, COM3, PVTGeodetic+PosCovGeodetic+PosCart+EndOfPVT, sec1");
  const int base = Send("setSBFOutput, Stream6, COM3, BaseStation+DiffCorrIn, Onchange");
  Send("setSBFOutput, Stream6, COM3, +LBandTrackerStatus+LBAS1DecoderStatus, Onchange");
  return position == 0 && base == 0 ? 1 : 0;
}

int G2Altus::StopOutputs() {
  const int position = Send("setSBFOutput, Stream5, none, none, off");
  const int base = Send("setSBFOutput, Stream6, none, none, off");
  return position == 0 && base == 0 ? 1 : 0;
}

int G2Altus::SetGlonass(int on) {
  const int sent = Send(on == 1 ? "setSatelliteTracking, all" : "setSatelliteTracking, GPS+GALILEO+SBAS");
  m_bGlonass = on;
  return sent == 0 ? 1 : 0;
}

int G2Altus::SetAntenna() {
  m_bAntennaFromReceiver = 0;
  structG2Antenna* row = m_pConfig ? m_pConfig->FindAntennaRow() : nullptr;
  int sum = 0;
  double height = AntennaHeight(1);
  if (row && row->integrated == 1) {
    sum += Send("lstAntennaInfo, Main", kAntennaInfoTimeout);
    SleepMs(1000);
    if (m_strAntennaId == QLatin1String(kOwnAntenna)) {
      // The receiver knows its own antenna's phase centres: it reduces the height to the reference point.
      height = AntennaHeight(2);
      m_bAntennaFromReceiver = 1;
      row->offsetL1 = m_dAntennaOffset1;
      row->offsetL2 = m_dAntennaOffset2;
    }
  }
  sum += Send(Format("setAntennaOffset, MAIN, 0.0000, 0.0000, %.4f, \"%s\", APS-3", height, kOwnAntenna));
  return sum == 0 ? 1 : 0;
}

int G2Altus::ApplyTolerances() {
  const structProfileG2& p = *m_pProfile;
  const int mode = std::clamp(p.Tolerance, 0, int(p.tolerances.size()) - 1);
  return SetElevationMask(p.tolerances[std::size_t(mode)].SVMask) ? 1 : 0;
}

int G2Altus::QueryReceiverInfo() {
  StopOutputs();
  int sum = Send("exeSBFOnce, COM3, ReceiverSetup");
  sum += TalkToDevice({"#BAFG", "#BBFG", "#BEFG"});
  if (m_Port.InactivityReportOn()) StartOutputs();
  return sum == 0 ? 1 : 0;
}

int G2Altus::RequestSatellites(int) {
  {
    const std::lock_guard lock(m_workDataLock);
    m_bGnGsaSeen = 0;
  }
  StopOutputs();
  Send("exeNMEAOnce, COM3, GSA");
  Send("exeNMEAOnce, COM3, GSV");
  SleepMs(500);
  StartOutputs();
  return 1;
}

// --- The receiver's disk -----------------------------------------------------------------------------------

int G2Altus::ListFiles(void*) { return Send("lstDiskInfo, DSK1") == 0 ? 1 : 0; }

int G2Altus::QueryLoggingStatus(QString& fileName) { return TakeCurrentLogFile(ListFiles(nullptr), fileName); }

int G2Altus::StartLogging(const QByteArray& fileName, double intervalMs) {
  if (!FitsCommand(fileName)) return 0;
  Send("getFileNaming");
  int sum = Send("setFileNaming, DSK1, FileName, " + fileName);
  sum += Send("setMarkerParameters, \"" + fileName + '"');
  sum += Send(QByteArray("setSBFOutput, Stream7, DSK1, Rinex+Support+PVTCartesian+PosCart+SatVisibility, ") +
              LoggingIntervalWord(intervalMs));
  sum += Send("setObserverComment, \"ANTENNA;APS_APS-3       NONE;0.114;0.094\"");
  return sum == 0 ? 1 : 0;
}

int G2Altus::StopLogging() {
  int sum = Send("setSBFOutput, Stream1, none, none, off");
  sum += Send("setSBFOutput, Stream7, none, none, off");
  // The naming that was in force before the logging started.
  if (!m_szFileNamingType.isEmpty() && !m_szFileName.isEmpty())
    sum += Send("setFileNaming, DSK1, " + m_szFileNamingType + ", \"" + m_szFileName + '"');
  return sum == 0 ? 1 : 0;
}

int G2Altus::MarkEvent(int code, const QByteArray& first, const QByteArray& second) {
  const double height = AntennaHeight(1);
  if (code == 0) {
    Send(Format("setObserverComment, \"BEGIN_POINT;;;%.3f\"", height));
    G2DataPosGeod last;
    {
      const std::lock_guard lock(m_workDataLock);
      last = m_LastPosition;
    }
    double x = 0, y = 0, z = 0;
    if (m_geocentric.GeodeticToCartesian(last.latitude, last.longitude, last.height, &x, &y, &z) == CGPSPosition::kDone)
      Send(Format("setObserverComment, \"XYZ;%.4f;%.4f;%.4f\"", x, y, z));
  } else if (code == 1) {
    Send("setObserverComment, \"END_POINT;" + BlankedForCommand(first) + ';' + BlankedForCommand(second) + ';' +
         Format("%.3f", height) + '"');
  }
  return 1;
}

int G2Altus::DeleteFiles(const QByteArray& name, int) {
  if (name != "*" && !FitsCommand(name)) return 0;
  return Send("exeRemoveFile, DSK1, " + (name == "*" ? QByteArray("all") : name)) == 0 ? 1 : 0;
}

int G2Altus::SetSeedPosition(const G2DataPosGeod& position, int mode) {
  const QByteArray command =
      mode == 1 ? Format("exePPPSetSeedGeod, %.9f, %.9f, %.4f", position.latitude, position.longitude, position.height)
                : QByteArray("exePPPSetSeedGeod, 0.000000000,0.000000000, 0.0000");
  return Send(command) == 0 ? 1 : 0;
}

int G2Altus::ResetRtk() {
  const int reset = Send("exeResetNavFilter, all");
  const int tracking = Send("getSatelliteTracking");
  if (reset != 0 || tracking != 0) return 0;
  if (m_strTracking.isEmpty()) return 1;
  if (Send("setSatelliteTracking, none") != 0) return 0;
  return Send("setSatelliteTracking, " + m_strTracking.toLatin1()) == 0 ? 1 : 0;
}
