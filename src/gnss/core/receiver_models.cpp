#include "gnss/core/receiver_models.h"

#include "platform/base/format.h"

namespace {

struct KnownModel {
  std::uint32_t code;
  const char* name;  ///< null: the model is listed by its code
  std::uint32_t roles;
};

// Listing order of the pages.
constexpr KnownModel kModels[] = {
    {0x00010002, "APS-3 Rev 2", 20},
    {0x00010001, "APS-3", 20},
    {0x40000004, nullptr, 20},
    {0x40000002, nullptr, 20},
    {0x40000001, nullptr, 20},
    {0x00020001, nullptr, 20},
    {0x00020002, nullptr, 20},
    {0x00020004, nullptr, 20},
    {0x10000001, nullptr, 20},
    {0x10000002, nullptr, 20},
    {0x00040001, "Crescent", 4},
    {0x00040002, nullptr, 20},
    {0x00040004, nullptr, 20},
    {0x80000001, nullptr, 20},
    {0x00080001, "Triumph-1", 20},
    {0x00100040, "GS15", 20},
    {0x00100100, "GS14", 20},
    {0x00100080, "GS10", 20},
    {0x00100200, "dURU rur 60", 20},
    {0x00100001, "SmartRover", 20},
    {0x00100002, "GPS1200", 20},
    {0x00100004, "GPS900", 20},
    {0x00100008, "SR530", 20},
    {0x00100010, "SR520", 20},
    {0x00100020, "SR510", 20},
    {0x00200001, "ProMark 500/800", 20},
    {0x00200002, "ProMark 100/200", 4},
    {0x00400001, "Basic", 4},
    {0x00800001, "DL4", 20},
    {0x00800002, "OEM3", 20},
    {0x00800004, "OEM4", 20},
    {0x00800008, "ProPak-LB", 20},
    {0x01000001, nullptr, 20},
    {0x01000004, nullptr, 20},
    {0x01000008, nullptr, 20},
    {0x01000010, nullptr, 20},
    {0x00030001, nullptr, 20},
    {0x00030002, nullptr, 20},
    {0x00030003, nullptr, 20},
    {0x00030004, nullptr, 20},
    {0x00030008, nullptr, 20},
    {0x80110001, nullptr, 20},
    {0x80110002, nullptr, 20},
    {0x02000001, nullptr, 20},
    {0x04000001, nullptr, 20},
    {0x04000002, nullptr, 20},
    {0x04000004, nullptr, 20},
    {0x04000008, nullptr, 20},
    {0x08000001, "5800/R8", 20},
    {0x08000002, "5700/R7", 20},
    {0x08000004, "4700/4800", 20},
    {0x20000001, nullptr, 20},
    {0x20000002, nullptr, 20},
    {0x80010001, "Zenith10/20", 20},
    {0x80010002, "Zenith25", 20},
    {0x80020001, nullptr, 20},
    {0x02000002, nullptr, 20},
    {0x80030001, nullptr, 20},
    {0x80040001, nullptr, 20},
    {0x80080001, "X91+/X900+", 20},
    {0x80100001, nullptr, 20},
};

/// What a receiver that speaks plain NMEA offers: its one port, and corrections over the handheld's
/// internet link passed to it unchanged. GGA's quality gives autonomous, DGPS, float and fixed solutions.
void OfferPlainNmea(structG2Model& row) {
  row.receiverPorts = "1";
  row.portNames[0] = QStringLiteral("Data Port");
  row.correctionModes = 1024;
  row.internetPorts = 2;
  row.internetModes = 4 | 8;
  row.flowChoice = "1";
  row.formatMask = 1 | 2 | 4 | 8;
  row.rtcmMask = 1 | 2 | 4;
  row.solutionMask = 8 | 32 | 2048 | 0x8000;
  row.features2[1] = 1;  // GGA carries the reference station id
}

/// What the receiver driven over the receiver SDK offers: its one port, corrections from its serial port,
/// its internal UHF radio (of one of two kinds, which the driver narrows to the one the receiver reports),
/// its own GSM modem connecting to a caster, or the handheld's internet link pushing them in.
void OfferSdkReceiver(structG2Model& row) {
  row.receiverPorts = "1";
  row.portNames[0] = QStringLiteral("Data Port");
  row.correctionModes = 2 | 4 | 8 | 1024;
  row.mode2Ports = row.radioPorts = row.modemPorts = row.internetPorts = 2;
  row.correctionBauds = "00000001110011000";  // 9600, 19200, 38400, 57600, 115200
  row.parityFlag = row.dataBitsFlag = row.stopBitsFlag = 1;
  row.flowChoice = "101";
  row.formatMask = 1 | 2 | 4 | 8 | 16 | 512;
  row.rtcmMask = 1 | 2 | 4;
  row.radioModels = 8 | 128;
  row.mobileKinds = 4;
  row.mobileModes = 8;
  row.internetModes = 4 | 8;
  row.solutionMask = 8 | 32 | 0x8000;
  row.features2[1] = 1;
  row.elevationMask = 1;
}

/// What the Altus receivers offer: the handheld on their port COM3; corrections on COM2 from a serial device
/// or an external UHF radio, from their own GSM/GPRS modem (behind COM2) as a network or NTRIP client, NTRIP
/// server or network base, from SBAS, or from the handheld's internet link into COM3 or COM2; RTCM 2, RTCM 3,
/// CMR and CMR+ in and out; logging to their own disk. A rover may also hand the handheld over to the
/// receiver's internal UHF radio, for the radio's own set-up tool. A receiver holding an L-band subscription adds
/// the L-band link when it connects.
void OfferAltus(structG2Model& row) {
  row.consoleValue = 1;  // it speaks text, so the command console can talk to it
  row.receiverPorts = "1";
  row.portNames = {QStringLiteral("COM3"), QStringLiteral("COM2"), QStringLiteral("Internal")};
  row.powerLabels = {QStringLiteral("Battery A"), QStringLiteral("Battery B"), QStringLiteral("External Power")};
  row.infoLabels[0] = QStringLiteral("Receiver");
  row.infoLabels[1] = QStringLiteral("Version");
  row.infoLabels[2] = QStringLiteral("Serial Number");
  row.correctionModes = 1 | 2 | 4 | 8 | 16 | 1024 | 0x1000;
  row.mode2Ports = 4;
  row.radioPorts = 4 | 8;
  row.fixedPorts = 8;
  row.radioPortModels = 2048;  // the radio of the second command set may sit on the internal port
  row.modemPorts = 8;
  row.internetPorts = 2 | 4;
  row.internetDataPath = 1;
  row.correctionBauds = "00001111110011011";  // 1200 to 460800, the rates the receiver's ports take
  row.flowChoice = "101";
  row.formatMask = 1 | 2 | 4 | 8;
  row.rtcmMask = 1 | 2 | 4;
  row.radioModels = 2 | 8 | 2048 | 0x2000000;
  row.mobileKinds = 4;
  row.modemOptions = 4;  // the PIN
  row.mobileModes = 4 | 8 | 16 | 64;
  row.internetModes = 4 | 8 | 16;
  row.solutionMask = 8 | 32 | 64 | 512 | 1024 | 2048 | 0x8000;
  row.postProcessing = 1;
  // Logging to the receiver's disk under a name of up to the 49 characters the driver keeps of it, at the
  // receiver's ten intervals from 0.1 s to 60 s; its file list tells the file being logged to.
  row.maxLogNameLength = 49;
  row.logIntervals = "01111111111";
  row.logFileList = 1;
  row.logDeleteAll = 1;
  row.logDeleteOne = 1;
  row.logStateReported = 1;
  row.features2[1] = 1;  // the reference station's id comes with its corrections
  row.features2[2] = 1;  // and a reference sends its own
  row.elevationMask = 1;
}

/// What the older Hemisphere receiver offers: the handheld on one of its two ports, SBAS and L-band
/// corrections through the firmware application of each, the receiver's identity from its "$JI" and "$JT"
/// replies and GGA's solution types.
void OfferHemisphere(structG2Model& row) {
  row.consoleValue = 1;  // it speaks text, so the command console can talk to it
  row.receiverPorts = "11";
  row.portNames[0] = QStringLiteral("PORTA");
  row.portNames[1] = QStringLiteral("PORTB");
  row.infoLabels[0] = QStringLiteral("Serial Number");
  row.infoLabels[5] = QStringLiteral("Receiver Type");
  row.correctionModes = 16 | 32;
  row.solutionMask = 8 | 32 | 64 | 2048 | 0x8000;
  row.features2[1] = 1;  // GGA carries the reference station id
  row.elevationMask = 1;
}

/// What the second-generation Hemisphere receivers offer on top: corrections from a device on another port
/// or from the handheld's internet link, RTCM 2, RTCM 3, CMR, CMR+ and ROX in and RTCM 3 out as a reference,
/// and logging to the receiver's own medium. The model with the modules behind its internal port C adds the
/// internal UHF radio and the internal GSM modem (NTRIP or a direct connection).
void OfferHemisphere2(structG2Model& row) {
  OfferHemisphere(row);
  row.receiverPorts = "111";
  row.portNames[2] = QStringLiteral("BTPORT");
  row.correctionModes = 1 | 2 | 16 | 32 | 1024;
  row.mode2Ports = 2 | 4;
  row.internetPorts = 2 | 4 | 8;
  row.internetDataPath = 1;
  row.internetModes = 4 | 8;
  row.correctionBauds = "00000011110011";  // 4800 to 115200, the rates "$JBAUD" takes
  row.flowChoice = "1";
  row.formatMask = 1 | 2 | 4 | 8 | 1024;
  row.lbandServices = 2 | 4;  // VBS and HP
  row.postProcessing = 1;
  // The name is sent with ".bin" appended; the rates of 0.1 s to 10 s are those the receiver's one-decimal
  // output rate can give.
  row.maxLogNameLength = 251;
  row.logIntervals = "01111111";
  row.logFileList = 1;
  row.logStateReported = 1;
  if (row.code == 0x00040004u) {
    row.correctionModes |= 4 | 8;
    row.radioModels = 0x400000;
    row.mobileKinds = 4;
    row.mobileModes = 4 | 8;
  }
}

/// What the CHC receivers offer: their one data port; corrections from a serial device, from their internal
/// UHF radio, from their own GSM modem connecting to an NTRIP caster, or from the handheld's internet link
/// passed on in the receiver's frames; RTCM 2, RTCM 3, CMR and CMR+ in and out; positions at 1, 2 or 5 Hz.
/// The receiver logs raw data by itself. At connection the driver narrows the links to what the receiver's
/// radio and the role allow.
void OfferChc(structG2Model& row) {
  row.receiverPorts = "1";
  row.portNames[0] = QStringLiteral("Data Port");
  row.powerLabels[0] = QStringLiteral("Battery");
  row.infoLabels[0] = QStringLiteral("Serial Number");
  row.infoLabels[1] = QStringLiteral("Hardware Version");
  row.infoLabels[2] = QStringLiteral("Firmware Version");
  row.correctionModes = 2 | 4 | 8 | 1024;
  row.mode2Ports = row.radioPorts = row.modemPorts = row.internetPorts = 2;
  row.fixedPorts = 2;  // the receiver's own ports: no serial settings to send
  row.radioPortModels = 0x800000;
  row.formatMask = 1 | 2 | 4 | 8;
  row.rtcmMask = 1 | 2 | 4;
  row.radioModels = 0x800000;  // the internal radio, of the kind its information block names
  row.mobileKinds = 4;
  row.mobileModes = 8;
  row.internetModes = 4 | 8;
  row.solutionMask = 8 | 32 | 64 | 128 | 512 | 1024 | 2048 | 0x8000;
  row.outputRateMask = 1 | 2 | 4;
  row.postProcessing = 1;
  row.features2[1] = 1;  // the reference station's id comes with its corrections
  row.features2[2] = 1;  // and a reference sends its own
  row.elevationMask = 1;
}

/// What the GeoMax receivers offer, and the NMEA-positioned receiver that speaks their command language: the
/// handheld on their data port; corrections on their external port, from their own UHF radio or their own
/// modem (NTRIP or a raw connection to a server), or from the handheld's internet link, framed over the
/// handheld's own link or through the handheld's data port into the external port; RTCM 2, RTCM 3, CMR and
/// CMR+ in and out (a reference sends no RTCM 2); logging to the receiver's card.
void OfferGeomax(structG2Model& row) {
  row.consoleValue = 1;  // it speaks text, so the command console can talk to it
  const bool nmea = row.code == 0x02000002u;
  row.receiverPorts = "1";
  row.portNames = {QStringLiteral("Data Port"), QStringLiteral("External"), QStringLiteral("Internal")};
  row.powerLabels = {QStringLiteral("Power Source"), QStringLiteral("Power Level"), QString()};
  row.infoLabels[0] = QStringLiteral("Serial Number");
  row.infoLabels[1] = QStringLiteral("Hardware Version");
  row.infoLabels[3] = QStringLiteral("Firmware Version");
  row.infoLabels[5] = QStringLiteral("GNSS Board");
  row.infoLabels[6] = QStringLiteral("GNSS Board Hardware");
  row.infoLabels[8] = QStringLiteral("GNSS Board Firmware");
  row.infoLabels[9] = QStringLiteral("Antenna");
  row.infoLabels[10 + 1] = QStringLiteral("Radio");
  row.infoLabels[10 + 6] = QStringLiteral("Modem");
  row.correctionModes = 1 | 2 | 4 | 8 | 1024;
  row.mode2Ports = 4;
  row.radioPorts = 8;
  row.fixedPorts = 8;
  row.radioPortModels = 0x100000;
  row.modemPorts = 8;
  row.internetPorts = 2;
  row.internetDataPath = 1;
  row.correctionBauds = "00000001110011000";  // 9600, 19200, 38400, 57600, 115200
  row.flowChoice = "1";
  row.formatMask = 1 | 2 | 4 | 8;
  row.radioModels = 0x100000;  // the receiver's own radio
  row.mobileKinds = 4;
  row.mobileModes = 8 | 32;
  row.internetModes = 4 | 8;
  row.solutionMask = nmea ? 4 | 8 | 32 | 64 | 2048 | 0x8000 : 8 | 32 | 64 | 128 | 512 | 1024 | 2048 | 0x8000;
  row.postProcessing = 1;
  // Logging to the receiver's card under a name of up to 32 characters, the length of the receiver's text
  // fields, at rates from 10 Hz to one a minute; it tells whether it records.
  row.maxLogNameLength = 32;
  row.logIntervals = "01111111111";
  row.logStateReported = 1;
  row.features2[1] = 1;  // the reference station's id comes with the corrections
  row.elevationMask = 1;
}

/// What the Javad receivers offer: the handheld on their port; corrections on their serial ports A and B from
/// a serial device or an external UHF radio, from their internal UHF radio modem or their own GSM/GPRS modem
/// (as a raw TCP or NTRIP client) behind the internal port D, or from the handheld's internet link into port
/// A or B; RTCM 2, RTCM 3, CMR, CMR+ and the receiver's own format in and out; logging to its own memory.
void OfferJavad(structG2Model& row) {
  row.consoleValue = 1;  // it speaks text, so the command console can talk to it
  row.receiverPorts = "1";
  row.portNames = {QStringLiteral("Port A"), QStringLiteral("Port B"), QStringLiteral("Internal")};
  row.powerLabels = {QStringLiteral("Battery A"), QStringLiteral("Battery B"), QStringLiteral("External Power")};
  row.infoLabels[0] = QStringLiteral("Serial Number");
  row.infoLabels[1] = QStringLiteral("Receiver");
  row.infoLabels[2] = QStringLiteral("Version");
  row.correctionModes = 1 | 2 | 4 | 8 | 1024;
  row.mode2Ports = 2 | 4;
  row.radioPorts = 2 | 4 | 8;
  row.fixedPorts = 8;
  row.radioPortModels = 0x2000;  // the internal radio modem sits on the internal port
  row.modemPorts = 8;
  row.internetPorts = 2 | 4;
  row.internetDataPath = 1;
  row.correctionBauds = "00001111110011011";
  row.parityFlag = row.dataBitsFlag = row.stopBitsFlag = 1;
  row.flowChoice = "101";
  row.formatMask = 1 | 2 | 4 | 8 | 32;
  row.rtcmMask = 1 | 2 | 4;
  row.radioModels = 2 | 8 | 0x2000 | 0x2000000;
  row.mobileKinds = 4;
  row.modemOptions = 4;  // the PIN
  row.mobileModes = 4 | 8;
  row.internetModes = 4 | 8;
  row.solutionMask = 8 | 32 | 2048 | 0x8000;
  row.postProcessing = 1;
  // Logging into a named file of the receiver's memory at any interval; its file list tells the file being
  // logged to.
  row.maxLogNameLength = 31;
  row.logIntervals = "11111111111";
  row.logFileList = 1;
  row.logDeleteAll = 1;
  row.logDeleteOne = 1;
  row.logStateReported = 1;
  row.features2[1] = 1;  // the reference station's id comes with its corrections
  row.features2[2] = 1;  // and a reference sends its own
  row.elevationMask = 1;
}

std::vector<structG2Model> BuildModels() {
  std::vector<structG2Model> rows;
  rows.reserve(std::size(kModels));
  for (const KnownModel& known : kModels) {
    structG2Model row;
    row.code = known.code;
    row.name = known.name ? QString::fromUtf8(known.name) : QSprintf(QStringLiteral("Model %08X"), known.code);
    row.roles = known.roles;
    // What each make with a driver of its own offers; the other makes stay without any offer.
    if ((known.code & 0xFFFF0000u) == 0x00400000u || known.code == 0x00200002u) OfferPlainNmea(row);
    if (known.code == 0x00100200u) OfferSdkReceiver(row);
    if (known.code == 0x00040001u) OfferHemisphere(row);
    if (known.code == 0x00040002u || known.code == 0x00040004u) OfferHemisphere2(row);
    if ((known.code & 0xFFFF0000u) == 0x00010000u || (known.code >= 0x40000001u && known.code <= 0x40000004u))
      OfferAltus(row);
    if (known.code == 0x80080001u) OfferChc(row);
    if (known.code == 0x80010001u || known.code == 0x80020001u || known.code == 0x02000002u) OfferGeomax(row);
    if ((known.code & 0xFFFF0000u) == 0x00080000u) OfferJavad(row);
    rows.push_back(std::move(row));
  }
  return rows;
}

structG2Antenna Antenna(std::uint32_t make, const char* name, const char* point, double l1, double l2, double vertical,
                        double radius, int integrated) {
  structG2Antenna row;
  row.make = make;
  row.name = QString::fromUtf8(name);
  row.measuringPoint = QString::fromUtf8(point);
  row.offsetL1 = l1;
  row.offsetL2 = l2;
  row.vertical = vertical;
  row.radius = radius;
  row.integrated = integrated;
  return row;
}

std::vector<structG2Antenna> BuildAntennas() {
  structG2Antenna user;
  user.kind = 1;
  user.name = user.measuringPoint = QStringLiteral("User Defined");
  user.calibration = QStringLiteral("USER_DEFINED").leftJustified(120, u' ');
  return {
      user,
      Antenna(0x00010000, "Altus APS-3", "Bottom of antenna mount", 113.5, 94.1, 0.0, 0.0, 1),
      Antenna(0x00010000, "Altus APS-3", "Bottom of grey cap", 113.5, 94.1, -60.6, 89.0, 0),
      Antenna(0x00080000, "Triumph-1", "Slant height point", 111.4, 105.7, -55.0, 88.8, 0),
      Antenna(0x00080000, "Triumph-1", "Bottom of UHF/GSM Antenna", 111.4, 105.7, 182.0, 0.0, 0),
      Antenna(0x00100000, "GS15", "Tripod height hook", 0.0, 0.0, 0.0, 0.0, 1),
      // The receiver reports this antenna's offsets, which its driver writes in at every connection.
      Antenna(0x00100000, "rUZ60", "Bottom of antenna mount", 0.0, 0.0, 0.0, 0.0, 1),
      Antenna(0x00100000, "rUZ60", "Height hook", 0.0, 0.0, 360.0, 0.0, 1),
      Antenna(0x00200000, "ProMark 500", "Height mark (slant)", 103.0, 100.8, -40.0, 98.0, 0),
  };
}

}  // namespace

const std::vector<structG2Model>& ReceiverModels() {
  static const std::vector<structG2Model> rows = BuildModels();
  return rows;
}

const std::vector<structG2Antenna>& AntennaTable() {
  static const std::vector<structG2Antenna> rows = BuildAntennas();
  return rows;
}

int CorrectionBaudOfPosition(int position) {
  static constexpr int kRates[] = {0,     300,   600,   900,   1200,   2400,   4800,   9600,  19200,
                                   38400, 48000, 56000, 57600, 115200, 153600, 230400, 460800};
  return position >= 0 && position < int(std::size(kRates)) ? kRates[position] : -1;
}
