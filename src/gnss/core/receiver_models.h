#pragma once
/// What the program knows of receiver models and antennas: two constant tables. The configuration pages
/// build their choice lists from the row of the working profile's model, the profile check coerces the
/// profile to it, and the drivers read it. Masks hold bits of the profile values they offer.
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// One receiver model. The fields in parentheses in the comments are carried for the pages and drivers
/// that read them.
struct structG2Model {
  std::uint32_t code = 0;                  ///< make in the high 16 bits, model in the low 16 bits
  QString name;                            ///< shown in the lists, at most 99 characters
  std::uint32_t roles = 0;                 ///< 4 rover, 16 reference
  std::uint32_t olderFamily = 0;           ///< (set in the rows of older receiver families)
  std::string receiverPorts;               ///< '0'/'1' per port position; the first four may be `GNSSPort`
  std::uint32_t preferredBaud = 0;         ///< rate to switch to after an automatic baud search; 0 none
  std::array<QString, 10> portNames;       ///< by `GNSSPort` and `CorrectionPort`; drivers send them
  std::array<QString, 3> powerLabels;      ///< battery and power rows of the information dialog
  std::array<QString, 25> infoLabels;      ///< hardware and version rows; an empty label is no row
  std::uint32_t count = 0;                 ///< (a count)
  std::uint32_t correctionModes = 0;       ///< `CorrectionMode` bits offered
  std::uint32_t fixedPorts = 0;            ///< port bits whose serial settings are not offered
  std::uint32_t fixedPortBaud = 0;         ///< 1: the baud rate is still offered for those ports
  std::uint32_t radioPorts = 0;            ///< port bits for the UHF radio link
  std::uint32_t modemPorts = 0;            ///< port bits for the mobile modem link
  std::uint32_t internetPorts = 0;         ///< port bits for the internet link
  std::uint32_t mode2Ports = 0;            ///< port bits for corrections from an external device
  std::string correctionBauds;             ///< '0'/'1' per baud position (see `CorrectionBaudOfPosition`)
  std::uint32_t parityFlag = 0;            ///< 1 offers the parity of the correction port
  std::uint32_t dataBitsFlag = 0;          ///< offers the data bits of the correction port
  std::uint32_t stopBitsFlag = 0;          ///< offers the stop bits of the correction port
  std::string flowChoice;                  ///< '0'/'1' per `CorrectionFlow` position (eight)
  std::uint32_t formatMask = 0;            ///< `CorrectionMsg` bits offered
  std::uint32_t rtcmMask = 0;              ///< `CorrectionMsgRTCM` bits offered
  std::uint32_t radioModels = 0;           ///< `RadioModel` bits offered
  std::uint32_t radioPortModels = 0;       ///< radio models that may use the fixed ports
  std::uint32_t driverFlag = 0;            ///< (read by one driver)
  std::uint32_t mobileKinds = 0;           ///< mobile modem kinds offered: 2, 4, 8
  std::uint32_t externalModemAntenna = 0;  ///< 1: an external modem antenna is offered
  /// Items of the modem page: 1 addresses not tested as IPv4, 2 PUK, 4 PIN, 8 data rate, 0x10 element, 0x20
  /// protocol, 0x40 band, 0x100 dial retry, 0x200 modem model list.
  std::uint32_t modemOptions = 0;
  std::uint32_t mobileModes = 0;     ///< `MobileMode` bits offered
  std::uint32_t internetModes = 0;   ///< `InternetMode` bits offered
  std::string optionChoice;          ///< ('0'/'1' per position)
  std::uint32_t referenceLinks = 0;  ///< link kinds of reference profiles; 16, 64, 128 the internet and modem kinds
  /// Data-port flags of the internet link: 1 the handheld's data port can be chosen, 2 a shared port is
  /// offered; 2 alone: internet corrections always use the main port.
  std::uint32_t internetDataPath = 0;
  std::uint32_t consoleValue = 0;         ///< (1, 2 or 6)
  std::array<QString, 3> solutionNames1;  ///< names of the solution types 256, 512 and 1024 of this make
  std::array<std::uint32_t, 3> solutionValues1{};
  std::array<QString, 3> solutionNames2;  ///< names of the solution types 4096, 8192 and 0x4000
  std::array<std::uint32_t, 3> solutionValues2{};
  std::uint32_t postProcessing = 0;          ///< 1: can log raw data for post-processing
  std::uint32_t loggingMask = 0;             ///< (a mask)
  std::string receiverBauds;                 ///< '0'/'1' per baud position of the receiver port
  std::array<std::uint32_t, 8> features1{};  ///< (feature flags)
  std::uint32_t solutionMask = 0;            ///< solution-type bits the model can reach
  /// Position output rates the driver can switch: bit 1 = 1 Hz, 2 = 2 Hz, 4 = 5 Hz.
  std::uint32_t outputRateMask = 0;
  /// (feature flags); the second: 0 means a rover profile can't name a reference station id.
  std::array<std::uint32_t, 4> features2{};
  /// 1: the receiver marks an occupation with the point's name, which the user gives when it begins. No
  /// receiver of the table is known to need it.
  std::uint32_t needsPointName = 0;
  /// 1: the receiver takes an elevation mask for the satellites it uses.
  std::uint32_t elevationMask = 0;
  /// L-band services: bit 2 VBS capable, bit 4 HP capable.
  std::uint32_t lbandServices = 0;
  /// 1: the receiver has the option of an external radio antenna.
  std::uint32_t externalRadioAntenna = 0;

  // The receiver's own raw-data logging.
  /// Characters allowed in a log name; 0: the receiver names its files itself.
  std::uint32_t maxLogNameLength = 0;
  /// '0'/'1' per logging interval (indices 0 to 10 used: 0.05 s to 60 s).
  std::string logIntervals;
  std::uint32_t logFileList = 0;       ///< 1: the receiver lists its files
  std::uint32_t logFormat = 0;         ///< 1: the receiver formats its medium
  std::uint32_t logAppend = 0;         ///< 1: a log may be appended to
  std::uint32_t logAutoStart = 0;      ///< 1: logging can start by itself at power-on
  std::uint32_t logDeleteAll = 0;      ///< 1: all files can be deleted at once
  std::uint32_t logDeleteOne = 0;      ///< 1: a single file can be deleted
  std::uint32_t logStateReported = 0;  ///< 1: the receiver answers the logging-status query
};

/// One antenna at one measuring point. Offsets are in millimetres.
struct structG2Antenna {
  int kind = 0;            ///< 1 the user-defined row, 0 table antennas
  std::uint32_t make = 0;  ///< make part of the receiver codes it belongs to; 0 for the user-defined row
  QString name;            ///< matched against `AntennaModel`
  int integrated = 0;      ///< 1: built into a receiver that reports its own antenna data
  int reserved = 0;
  double offsetL1 = 0;     ///< L1 phase centre above the antenna reference point
  double offsetL2 = 0;     ///< L2 phase centre above the antenna reference point
  QString measuringPoint;  ///< matched against `AntennaDesc`
  double vertical = 0;     ///< from the measuring point up to the antenna reference point
  double radius = 0;       ///< horizontal distance of the measuring point from the axis; 0 vertical
  QString calibration;     ///< the calibration header line, blank-padded; empty when none
};

/// The receiver-model table in the listing order of the pages.
[[nodiscard]] const std::vector<structG2Model>& ReceiverModels();
/// The antenna table; row 0 is the user-defined antenna. Only antennas whose offsets are known are listed:
/// an invented offset would falsify every height measured with it.
[[nodiscard]] const std::vector<structG2Antenna>& AntennaTable();

/// The baud rate of a position of a correction baud choice: 0 automatic, 300 to 460800, -1 no rate.
[[nodiscard]] int CorrectionBaudOfPosition(int position);
