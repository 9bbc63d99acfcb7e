// What the Altus receiver does with corrections: the rover's correction input, the reference receiver's
// position and correction output, the reference position read back, the link information it reports, and
// the L-band correction service's configuration.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "platform/base/format.h"

namespace {

constexpr int kInstrumentKindReference = 16;
constexpr int kCorrectionModem = 8;

/// Correction format codes of `CorrectionMsg`.
enum CorrectionFormat : int { kRtcm2 = 1, kRtcm3 = 2, kCmr = 4, kCmrPlus = 8 };
/// `CorrectionMsgRTCM`: which RTCM 2 messages a reference sends.
enum RtcmKind : int { kRtcmRtk = 1, kRtcmDgps = 2, kRtcmRtkAndDgps = 4 };

bool SendsCorrections(const QByteArray& outputMode) {
  return outputMode.contains("CMR") || outputMode.contains("RTCM");
}

const char* AutoSeedWord(int seed) {
  switch (seed) {
    case 1:
      return "DGPS";
    case 2:
      return "RTKFixed";
    case 3:
      return "All";
    default:
      return "none";
  }
}

/// The commands of a reference receiver's correction output; `%1` stands for the port, `%2` for the station.
std::vector<QByteArray> BaseOutputCommands(int format, int rtcmKind) {
  static const std::vector<QByteArray> kRtcm2Intervals = {
      "setRTCMv2Interval, RTCM1, 1", "setRTCMv2Interval, RTCM3, 15", "setRTCMv2Interval, RTCM16, 15",
      "setRTCMv2Interval, RTCM22, 15", "setRTCMv2Interval, RTCM23|24, 30"};
  std::vector<QByteArray> commands;
  if (format == kRtcm2) {
    // RTK sends observations (18 and 19), DGPS pseudorange corrections (1), the third kind both.
    const char* output = nullptr;
    switch (rtcmKind) {
      case kRtcmRtk:
        output = "RTCM3+RTCM18|19+RTCM22+RTCM23|24";
        break;
      case kRtcmDgps:
        output = "RTCM1+RTCM3+RTCM22+RTCM23|24";
        break;
      case kRtcmRtkAndDgps:
        output = "RTCM1+RTCM3+RTCM18|19+RTCM22+RTCM23|24";
        break;
      default:
        return commands;
    }
    commands = kRtcm2Intervals;
    if (rtcmKind != kRtcmDgps) commands.push_back("setRTCMv2IntervalObs, RTCM18|19, 1");
    commands.push_back("setRTCMv2Formatting, %2");
    commands.push_back("setDataInOut, %1, none, RTCMv2");
    commands.push_back(QByteArray("setRTCMv2Output, %1, ") + output);
  } else if (format == kRtcm3) {
    commands = {"setRTCMv3Interval, RTCM1001|2, 1",
                "setRTCMv3Interval, RTCM1003|4, 1",
                "setRTCMv3Interval, RTCM1005|6, 15",
                "setRTCMv3Interval, RTCM1007|8, 15",
                "setRTCMv3Interval, RTCM1009|10, 1",
                "setRTCMv3Interval, RTCM1011|12, 1",
                "setRTCMv3Interval, RTCM1013, 60",
                "setRTCMv3Interval, RTCM1033, 15",
                "setRTCMv3Formatting, %2",
                "setDataInOut, %1, none, RTCMv3",
                "setRTCMv3Output, %1, RTCM1004+RTCM1006+RTCM1008+RTCM1012+RTCM1013+RTCM1033"};
  } else if (format == kCmr) {
    commands = {"setCMRv2Interval, CMR0, 1", "setCMRv2Interval, CMR1, 15",    "setCMRv2Interval, CMR3, 1",
                "setCMRv2Formatting, %2",    "setDataInOut, %1, none, CMRv2", "setCMRv2Output, %1, CMR0+CMR1+CMR3"};
  }
  return commands;
}

}  // namespace

int G2Altus::SetRoverCorrections(int format) {
  int sum = Send("setPVTMode, Rover");
  sum += Send("getDataInOut, COM2");
  sum += Send("getDataInOut, COM3");
  // A port that sent corrections goes back to binary and NMEA output.
  if (SendsCorrections(m_portModes[1].out)) sum += Send("setDataInOut, COM2, , SBF+NMEA");
  if (SendsCorrections(m_portModes[2].out)) sum += Send("setDataInOut, COM3, , SBF+NMEA");
  if (format == -1 || m_szCorrPort.isEmpty()) return sum == 0 ? 1 : 0;
  const char* input = "none";
  if (format == kRtcm2) {
    sum += Send("setRTCMv2Usage, all");
    input = "RTCMv2";
  } else if (format == kRtcm3) {
    sum += Send("setRTCMv3Usage, all");
    input = "RTCMv3";
  } else if (format == kCmr || format == kCmrPlus) {
    sum += Send("setCMRv2Usage, all");
    input = "CMRv2";
  }
  sum += Send("setDataInOut, " + m_szCorrPort + ", " + input + ", SBF+NMEA");
  return sum == 0 ? 1 : 0;
}

int G2Altus::StartBaseOutput(double latitude, double longitude, double height, int referenceId) {
  const double antenna = AntennaHeight(m_bAntennaFromReceiver ? 2 : 1);
  const int position =
      Send(Format("setStaticPosGeodetic, Geodetic1, %.8f, %.8f, %.3f, WGS84", latitude, longitude, height + antenna));
  const int mode = Send("setPVTMode, Static, , Geodetic1");
  const structProfileG2& p = *m_pProfile;
  for (QByteArray command : BaseOutputCommands(p.CorrectionMsg, p.CorrectionMsgRTCM)) {
    command.replace("%1", m_szCorrPort).replace("%2", QByteArray::number(referenceId));
    Send(command);
  }
  // A base whose position was refused sends nothing a rover could use.
  return position == 0 && mode == 0 ? 1 : 0;
}

int G2Altus::QueryBasePosition(double& latitude, double& longitude, double& height) {
  const int com2 = Send("getDataInOut, COM2");
  const int com3 = Send("getDataInOut, COM3");
  if (com2 != 0 || com3 != 0) return 0;
  if (!SendsCorrections(m_portModes[1].out) && !SendsCorrections(m_portModes[2].out)) return 0;
  if (Send("getStaticPosGeodetic, Geodetic1") != 0) return 0;
  latitude = m_BasePosition.latitude;
  longitude = m_BasePosition.longitude;
  height = m_BasePosition.height;
  return 1;
}

int G2Altus::GetLinkInfoMask() {
  if (m_pHost && m_pHost->InstrumentKind() == kInstrumentKindReference) return 0;
  const int rows = kLinkFormat | kLinkMessageCount | kLinkAge | kLinkStationId | kLinkBasePosition;
  return m_pProfile->CorrectionMode == kCorrectionModem ? rows | kLinkStatus : rows;
}

int G2Altus::QueryLBandConfig() {
  m_LBandConfig.beams.RemoveAll();
  int sum = 0;
  for (const char* command :
       {"lstInternalFile, Identification", "lstInternalFile, LBAS1Access", "getLBAS1AccessCtrl",
        "setLBandBeams, User1, , baud1200, User1, , Enabled", "setLBandBeams, User2, , baud1200, User2, , Enabled",
        "setLBandBeams, User3, , baud1200, User3, , Enabled", "lstLBandBeams", "getLBandBeams", "getLBandSelectMode",
        "getPPPDatumOffset", "getPPPAutoSeed"})
    sum += Send(command);
  return sum == 0 ? 1 : 0;
}

int G2Altus::ConfigureLBand() {
  const G2DataLBandConfig config = m_LBandConfig;
  int sum = 0;
  for (const char* user : {"User1", "User2", "User3"})
    for (const G2DataLBandBeamConfig& beam : config.beams.Items())
      if (beam.beamId == QLatin1String(user))
        sum += Send(Format("SetLBandBeams, %s, %.0f, baud1200, %s, , Enabled", user, beam.frequency, user));
  // The selected beam's index is kept in the configuration's frequency field.
  const bool inList = config.frequency >= 0 && config.frequency < config.beams.GetCount();
  const G2DataLBandBeamConfig* selected = inList ? config.beams.GetAt(int(config.frequency)) : nullptr;
  if (selected)
    sum += Send("setLBandSelectMode, manual, LBAS1, " + selected->beamId.left(49).toLatin1());
  else
    ++sum;
  sum += Send(Format("setPPPDatumOffset, manual, %.3f, %.3f, %.3f", config.datumOffsetX, config.datumOffsetY,
                     config.datumOffsetZ));
  sum += Send(QByteArray("setPPPAutoSeed, ") + AutoSeedWord(config.pppAutoSeed));
  sum += Send("setLBAS1RefStations, RTCMV, \"all\"");
  if (config.pppMode == 1)
    EditPvtModes(QStringLiteral("PPP"), {});
  else
    EditPvtModes({}, QStringLiteral("PPP"));
  sum += Send("exeLBAS1AccessCtrl, " + config.accessText.left(19).toLatin1());
  return sum == 0 ? 1 : 0;
}
