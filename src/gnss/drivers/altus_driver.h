#pragma once
/// `G2Altus`: the Altus receivers (APS-3 and its second revision, and the three models of the same family
/// under another make). The handheld sits on the receiver's port COM3 and speaks a line-based command
/// language: every command is one line; the receiver acknowledges it with "$R:" (set and get) or "$R;"
/// (list and execute), refuses it with "$R?", sends its reply lines and ends with its prompt, the port's
/// name and ">" ("COM3>"). On the same port come the receiver's binary blocks ("$@", a length in bytes 6
/// and 7) and NMEA sentences.
///
/// The receiver's other ports as the driver uses them: COM1 an internal device answering "#" commands
/// with "@" lines (batteries, the modem's power output), COM2 the internal GSM/GPRS modem or the
/// correction port, DC1 and DC2 two internal connections that join two ports so that the handheld talks
/// straight to the device behind the other one, DSK1 the logging disk, GP1 to GP3 switches of the internal
/// devices.
///
/// Files: altus_driver.cpp the set-up and the commands, altus_parser.cpp the text replies, altus_blocks.cpp
/// the binary blocks, altus_link.cpp the correction link, altus_corrections.cpp the correction formats,
/// the base output and the L-band service. Angles in decimal degrees, heights and offsets in metres.
#include "coordsys/gps_position.h"
#include "gnss/core/receiver_driver.h"
#include "instruments/frame_assembler.h"
#include "platform/base/format.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class G2Altus : public G2Base {
  Q_OBJECT

 public:
  /// The antenna that the receiver reports as its own, and the name the driver gives the receiver for it.
  static constexpr const char* kOwnAntenna = "APS_APS-3       NONE";
  /// Used satellites kept from the GSA sentences or the binary blocks.
  static constexpr int kMaxUsedSatellites = 50;
  /// Characters kept of a port mode or a file naming text.
  static constexpr int kKeptTextSize = 49;
  /// The power output of the COM1 device is switched at most once in this time, in ms.
  static constexpr std::uint32_t kPowerSwitchSpacingMs = 20000;

  /// Binary block numbers (bits 0-12 of the block id).
  enum Block : int {
    kBlockPvtGeodetic = 4007,
    kBlockPvtSatCartesian = 4008,
    kBlockSatVisibility = 4012,
    kBlockReceiverStatus = 4014,
    kBlockPosCart = 4044,
    kBlockLBandTrackerStatus = 4201,
    kBlockLBas1DecoderStatus = 4202,
    kBlockReceiverSetup = 5902,
    kBlockPosCovGeodetic = 5906,
    kBlockDiffCorrIn = 5919,
    kBlockEndOfPvt = 5921,
    kBlockBaseStation = 5949,
  };
  /// The "do not use" value of the receiver's float fields, and of its unsigned and signed small fields.
  static constexpr double kDoNotUse = -2e10;

  /// Internal modem families (`m_nModemKind`).
  enum ModemKind : int { kModemUnknown = 0, kModemE2 = 1, kModemMip = 2, kModemMipC24 = 3 };

  explicit G2Altus(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the configuration task and the receive thread before the members the parser uses go.
  ~G2Altus() override;

  // Set-up and commands (altus_driver.cpp).
  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetBaudRate(int) override { return 0; }
  int SetAntenna() override;
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  /// The receiver reports its link in its blocks: nothing to ask.
  int QueryLinkStatus() override { return 1; }
  int RequestSatellites(int value) override;
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  int SetGlonass(int on) override;
  int IsGlonassCapable() override { return m_bGlonassCapable; }
  int ClearBaseMode() override { return StopOutputs(); }
  int QueryStorage(void* unused) override { return ListFiles(unused); }
  int ListFiles(void* unused) override;
  int QueryLoggingStatus(QString& fileName) override;
  /// A file name holding a control character or a double quote fails before anything is sent.
  int StartLogging(const QByteArray& fileName, double intervalMs) override;
  int StopLogging() override;
  /// Control characters and double quotes of the texts become blanks.
  int MarkEvent(int code, const QByteArray& first, const QByteArray& second) override;
  int DeleteFiles(const QByteArray& name, int index) override;
  int SetSeedPosition(const G2DataPosGeod& position, int mode) override;
  int ResetRtk() override;
  int CanResetRtk(int) override { return 1; }
  int CanConfigureLink() override { return 1; }

  // Correction formats, base output and the L-band service (altus_corrections.cpp).
  int SetRoverCorrections(int format) override;
  /// 0 when the receiver refused the reference position or the static mode.
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double& latitude, double& longitude, double& height) override;
  int GetLinkInfoMask() override;
  int ConfigureLBand() override;
  int QueryLBandConfig() override;

  // The correction link (altus_link.cpp). A link value holding a control character, or a double quote,
  // fails the slot before anything is sent.
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;

  /// Lines ended by CR or by the prompt's ">", and the binary blocks whole.
  [[nodiscard]] ReceiverFraming Framing() const override;
  /// One frame of the receiver: a binary block, a text line or a prompt (altus_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  // Helpers of the set-up and the link.
  bool SetElevationMask(int degrees);
  /// Output levels of GP1 to GP3 by pattern 0 to 3; any other pattern sends nothing and succeeds.
  bool SetGpioPattern(int pattern);
  /// Switches the COM1 device's power output (the modem's power), at most once in 20 s.
  bool SwitchPowerOutput(bool on);
  /// Joins the handheld's port with the modem port COM2, or restores both ports' modes.
  bool SetModemPassThrough(bool on);
  /// Adds and removes "+"-joined PVT mode names in the receiver's rover modes.
  bool EditPvtModes(const QString& add, const QString& remove);

  // What the parser kept, for the slots and for tests.
  [[nodiscard]] int ModemKind() const { return m_nModemKind; }
  [[nodiscard]] std::uint32_t UpTime() const { return m_dwUpTime; }
  [[nodiscard]] int SignalQuality() const { return m_nSignalQuality; }
  [[nodiscard]] const QString& PvtModes() const { return m_strPvtModes; }
  [[nodiscard]] const QString& TrackingList() const { return m_strTracking; }
  [[nodiscard]] const G2DataPosGeod& LastPosition() const { return m_LastPosition; }
  [[nodiscard]] const G2DataPosGeod& BasePosition() const { return m_BasePosition; }
  [[nodiscard]] const QString& AntennaId() const { return m_strAntennaId; }
  /// The used satellites' ids, at most 50.
  [[nodiscard]] std::vector<int> UsedSatellites() const {
    return {m_nUsedSats.begin(), m_nUsedSats.begin() + m_nUsedSatCount};
  }
  /// The kept input and output modes of COM1 to COM3 (index 0 to 2).
  [[nodiscard]] const QByteArray& PortInput(int index) const { return m_portModes[std::size_t(index)].in; }
  [[nodiscard]] const QByteArray& PortOutput(int index) const { return m_portModes[std::size_t(index)].out; }
  /// While an NTRIP request travels through the receiver's modem the parser reads the caster's replies.
  void SetSourceTableMode(bool on) { m_bSourceTableMode = on ? 1 : 0; }

 private:
  struct PortModes {
    QByteArray in, out;
  };

  /// A command line of printf pattern and values, byte for byte.
  template <typename... Args>
  static QByteArray Format(const char* pattern, const Args&... args) {
    return QByteArray::fromStdString(Sprintf(pattern, args...));
  }

  // altus_driver.cpp
  /// The working profile's antenna height, reduced by `kind` (0 when the driver has no store).
  [[nodiscard]] double AntennaHeight(int kind) const;
  /// One command line with the driver's default exchange: 0 accepted, 1 refused, 2 no answer.
  int Send(const QByteArray& line, int timeoutSeconds = -1, int tries = 1, int pauseMs = 1000);
  /// A "#" command of the COM1 device, ended by a line feed alone.
  int SendDevice(const QByteArray& command);
  /// Brings the receiver port back to command mode after a pass-through.
  int SendEscape();
  /// "setDataInOut" for COM1 (0) or COM3 (2) with its kept modes, else `fallback`.
  int RestorePort(int index, const QByteArray& fallback);
  /// Joins COM3 with COM1 and sends `commands` to the device there, then restores both ports; the sum of
  /// the results.
  int TalkToDevice(const std::vector<QByteArray>& commands);
  void SleepMs(int ms);

  // altus_parser.cpp
  /// The verdict of the pending command, written where the receive thread reads it.
  void SetVerdict(int* verdict, int value);
  int ParseText(const QString& text, const QString& command, int* verdict);
  int ParseAcknowledgement(const QString& text, int* verdict);
  int ParseNmea(const QString& text, const FieldList& fields, int result, int* verdict);
  int ParseDeviceReply(const QString& text, const FieldList& fields, int result, int* verdict);
  int ParseModemReply(const QString& text, const QString& command, int result, int* verdict);
  int ParseCasterReply(const QString& text, int result, int* verdict);
  void ParseLBandReply(const QString& text, const QString& command, const FieldList& fields, int* verdict);
  int ParseAntennaInfo(const QString& text, int result, int* verdict);
  void ParseSettingReply(const QString& text, const QString& command, const FieldList& fields, int* verdict);
  void ParseDiskListing(const QString& text);
  /// Appends the GSA fields 4 to 15 that read as integers.
  void TakeUsedSatellites(const FieldList& fields);
  /// One GSV sentence of `system`; true when it was the last of its series.
  bool TakeSatellitesInView(const FieldList& fields, int system, bool emptyOnFirst);
  void FinishSatellites(int* verdict);

  // altus_blocks.cpp
  int ParseBlock(const std::uint8_t* block, int length, int* verdict);
  void ParsePvtGeodetic(const std::uint8_t* block, int length);
  void ParsePosCovGeodetic(const std::uint8_t* block, int length);
  void ParsePosCart(const std::uint8_t* block, int length);
  void ParseBaseStation(const std::uint8_t* block, int length);
  void ParseReceiverSetup(const std::uint8_t* block, int length);
  void ParsePvtSatCartesian(const std::uint8_t* block, int length);
  void ParseSatVisibility(const std::uint8_t* block, int length);
  void ParseLBandTracker(const std::uint8_t* block, int length);
  void ParseLBandDecoder(const std::uint8_t* block, int length);

  // altus_link.cpp
  [[nodiscard]] int ModemFamilyOfModel() const;
  /// Brings the modem from data to command mode; true when it answered.
  bool EscapeModem();
  /// Opens the modem's transparent connection to `host`:`port`.
  int OpenModemConnection(const QByteArray& host, int port, int tries);
  /// A request through the modem with the caster's replies read.
  int SendCasterRequest(const QByteArray& request, int timeoutSeconds, int tries, bool readCaster);
  int StartModemLink(int kind);
  int StartModemMobileMode(int kind);
  int StartInternetLink();
  /// True when every value the profile's link sends is fit for the wire; tells the user otherwise.
  bool LinkValuesFit(bool forMountpoint, const QByteArray& mountpoint);

  int m_nModemKind = kModemUnknown;
  std::uint32_t m_dwLastPowerSwitch = 0;  ///< ms tick of the last "#PSPO"; 0 never
  bool m_powerSwitched = false;           ///< a "#PSPO" went out since construction
  int m_nReplyError = 2;                  ///< 1 after "$R?", 0 after "$R:" or "$R;"
  int m_bGlonassCapable = 1;
  int m_bGnGsaSeen = 0;
  int m_nextGpsGsv = 0, m_nextGlonassGsv = 0;  ///< the next sentence of each GSV series; 0 none under way
  int m_nUsedSatCount = 0;
  std::array<int, kMaxUsedSatellites> m_nUsedSats{};
  QByteArray m_szCorrPort;               ///< "COM2" or "COM3"; empty until a link names it
  std::array<PortModes, 3> m_portModes;  ///< COM1 to COM3 as "getDataInOut" last reported them
  QString m_strTracking;
  QString m_strPvtModes;
  QByteArray m_szFileNamingType;
  QByteArray m_szFileName;
  G2DataPosGeod m_LastPosition;
  G2DataPosGeod m_BasePosition;
  int m_bAntennaFromReceiver = 0;
  double m_dAntennaOffset1 = 0, m_dAntennaOffset2 = 0;
  QString m_strAntennaId;
  int m_bAntennaOffset1Read = 0, m_bAntennaOffset2Read = 0;
  std::uint32_t m_dwUpTime = 0;  ///< s
  int m_nSignalQuality = 99;
  std::atomic<int> m_bSourceTableMode{0};
  CGPSPosition m_geocentric;  ///< WGS84 geodetic and geocentric conversions of the reference position
};
