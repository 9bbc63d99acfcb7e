#pragma once
/// `G2Hemisphere2`: the newer Hemisphere receivers, which run the multi-function firmware application
/// "RTKSBAS". Their command language is the older receiver's ("$J" lines ended by CR LF, "$>" replies); the
/// position comes as binary message 1 ("$BIN" framing), NMEA brings the solution type, the precisions and the
/// satellites. Some models carry a GSM modem and a UHF radio behind the receiver's internal port C, reached by
/// wrapping a command in "$JRELAY,PORTC," and answering wrapped the same way; the model 0x40004 (the relay
/// model) also logs to an SD card there instead of its internal flash. While an RTK solution runs a poll
/// thread asks the RTK engine for the reference station's position every 30 s.
///
/// Files: hemisphere2_driver.cpp the commands, the firmware check, outputs, poll thread and logging,
/// hemisphere2_parser.cpp the replies, binary message 1 and the sentences, hemisphere2_link.cpp the correction
/// link. Angles in decimal degrees, heights in metres.
#include "coordsys/gps_position.h"
#include "gnss/core/link_device.h"
#include "gnss/core/receiver_driver.h"
#include "platform/base/worker_thread.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class G2Hemisphere2 : public G2Base {
  Q_OBJECT

 public:
  /// The model whose SD card, GSM modem and UHF radio sit behind its internal port C.
  static constexpr std::uint32_t kRelayModel = 0x40004;
  /// The model whose forwarded corrections go through `ForwardCorrections`.
  static constexpr std::uint32_t kForwardingModel = 0x40002;
  static constexpr unsigned kMaxElevationMask = 60;
  /// Used satellites kept of an epoch's GSA sentences.
  static constexpr int kMaxUsedSatellites = 24;
  /// Characters kept of the handheld's port name and of the log file's name.
  static constexpr int kPortNameSize = 11;
  static constexpr int kLogNameSize = 255;
  /// The caption and the text shown when the receiver lacks the firmware application the driver needs.
  static constexpr const char* kFirmwareCaption = "Incorrect GNSS Firmware";
  static constexpr const char* kFirmwareText =
      "Unable to find or set the RTKSBAS firmware application.\n\nRTKSBAS is the new Multi-Function-App "
      "required for operation.\n\nPlease use other means to load RTKSBAS onto your GNSS unit.";

  explicit G2Hemisphere2(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the poll thread, the configuration task and the receive thread before the members they use go.
  ~G2Hemisphere2() override;

  // Commands (hemisphere2_driver.cpp).
  int Identify() override;
  /// Fails with the firmware notice when the receiver can't run "RTKSBAS".
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetBaudRate(int baud) override;
  int SetAntenna() override { return 1; }
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override;
  int QueryLBandStatus(int, int) override { return QueryLinkStatus(); }
  int RequestSatellites(int value) override;
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  /// Nonzero: "$JHP,STATIC,NO", as the receiver takes it.
  int SetStaticInit(int on) override;
  int SetGlonass(int on) override;
  int IsGlonassCapable() override { return 1; }
  int ClearBaseMode() override { return 1; }
  int QueryStorage(void* unused) override;
  int ListFiles(void* unused) override;
  int QueryLoggingStatus(QString& fileName) override;
  /// Logs to the file `fileName` with ".bin" appended; a name holding a control character, a comma or a
  /// double quote fails before anything is sent.
  int StartLogging(const QByteArray& fileName, double intervalMs) override;
  int StopLogging() override;
  [[nodiscard]] QByteArray LoggedFileName(const QByteArray& name) const override { return name + ".bin"; }
  int SetSeedPosition(const G2DataPosGeod& position, int mode) override;
  int ResetRtk() override;
  int CanResetRtk(int) override { return 1; }
  int CanConfigureLink() override { return 1; }
  int GetLinkInfoMask() override;
  /// The bytes and CR LF in one write under the send lock; internet worker.
  int ForwardCorrections(const char* bytes, int length) override;

  // The correction link (hemisphere2_link.cpp). A host, mountpoint, access point, user or password holding a
  // control character fails the slot before anything is sent.
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int SetRoverCorrections(int format) override;
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double& latitude, double& longitude, double& height) override;

  /// Text lines, or binary "$BIN" messages by their length.
  [[nodiscard]] ReceiverFraming Framing() const override;
  /// One frame of the receiver (hemisphere2_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  /// Masks above 60 degrees are ignored: 1, nothing sent.
  bool SetElevationMask(unsigned degrees);
  /// The elevation mask of the profile's chosen tolerance, in degrees.
  [[nodiscard]] unsigned ToleranceMask() const;
  /// 1 when the logging medium answered "CONNECTED".
  int QueryMediumConnected();
  /// 0 when the thread runs already.
  int StartRtkPollThread();
  /// Wakes the thread and joins it.
  int StopRtkPollThread();
  /// 0 when the radio is powered as asked (on: once it answers), else nonzero.
  int SetUhfRadioPower(bool on);
  /// A set-up command that the receiver answers; false, after telling the user which command the receiver
  /// did not take, when its answer did not come or said it failed.
  bool SetUp(const QByteArray& line);
  /// Tells the user that the receiver did not take `line`; 0, for the set-up to return.
  int NotSetUp(const QByteArray& line);

  // What the parser kept, for the slots and for tests.
  [[nodiscard]] bool IsRelayModel() const { return m_nModelCode == kRelayModel; }
  [[nodiscard]] int CurrentApp() const { return m_nCurrentApp; }
  [[nodiscard]] int RtkSbasApp() const { return m_nAppRtkSbas; }
  [[nodiscard]] QByteArray ThisPort() const { return m_szThisPort; }
  [[nodiscard]] QByteArray LogFileName() const { return m_szLogFileName; }
  [[nodiscard]] const G2DataPosGeod& BasePosition() const { return m_BasePosition; }
  [[nodiscard]] std::array<int, 3> GsmStatus() const { return {m_nGsmStatus3, m_nGsmStatus5, m_nGsmStatus6}; }
  [[nodiscard]] bool PollThreadRunning() const { return m_hPollThread.IsRunning(); }
  [[nodiscard]] int BeamCount() const { return m_nBeamCount; }

 private:
  /// The medium's command prefix, its log port letter and its text when missing.
  [[nodiscard]] QByteArray MediumPrefix() const;
  [[nodiscard]] QByteArray LogPort() const;
  [[nodiscard]] double AntennaHeight(int kind) const;
  void SleepMs(int ms);
  void RtkPollThread(const WorkerThread::Control& control);

  // hemisphere2_parser.cpp
  /// The pending command as the replies are matched with it: without its line end, upper-cased, and
  /// without the relay prefix.
  [[nodiscard]] QString PendingCommand() const;
  int ParseBinary(const std::uint8_t* frame, int length);
  int ParseText(QString line, int* verdict);
  /// The reply rules; -1 when none decided, else whether the line answers.
  int ParseReply(const QString& line, const G2Base::FieldList& fields, int* verdict);
  int ParseMediumReply(const QString& line, const G2Base::FieldList& fields, int* verdict);
  int ParseInternalRadioReply(const QString& line, const G2Base::FieldList& fields, int* verdict);
  int ParseSentence(const QString& line, const G2Base::FieldList& fields);
  int ParseSatellites(const QString& name, const G2Base::FieldList& fields);

  // hemisphere2_link.cpp
  /// `argument` the settings record of link kinds 3 and 4 (null: none).
  int SetUpCorrectionSource(int kind, void* argument);
  int SendCommonRtkInput(bool waitForIncludes);
  /// The name the model's row gives the correction port.
  [[nodiscard]] QByteArray CorrectionPortName() const;
  int SwitchToCorrectionPort();
  /// The GSM modem's connection: configure with `command`, then ask its state until it connects.
  int WaitForGsm(const QByteArray& command, bool ntrip);
  int ReadUhfRadio(structRadioSettings* settings);
  int WriteUhfRadio(const structRadioSettings& settings);

 protected:
  int m_nCurrentApp = -1;
  int m_nAppRtkSbas = -1;
  int m_nAppSbasRtkb = -1;
  int m_nAppAutoDiff = -1;  ///< only kept
  int m_nAppRtk = -1;
  int m_bGlonassGsa = 0;
  /// The last message 1 held no position that may be published: GGA gives no solution until one does.
  bool m_positionRefused = false;
  int m_nUsedSatCount = 0;
  std::array<int, kMaxUsedSatellites> m_nUsedSatIds{};
  int m_bGsaFirstSeen = 0;
  int m_nextGpsGsv = 0, m_nextGlonassGsv = 0;  ///< the next sentence of each GSV group; 0 none under way
  std::atomic<int> m_bSatRequest{0};
  int m_bMediumConnected = 0;
  std::atomic<int> m_bListingFiles{0};
  QByteArray m_szLogFileName;
  int m_nBeamCount = 0;
  G2DataPosGeod m_BasePosition;
  QByteArray m_szThisPort;
  int m_nGsmStatus3 = -1, m_nGsmStatus5 = -1, m_nGsmStatus6 = -1;
  /// The radio's settings as the replies to a running query fill them, the driver's own: a reply that
  /// comes after its query has ended finds no query and fills nothing.
  std::mutex m_radioLock;
  structRadioSettings m_radioReply;  ///< guarded by m_radioLock
  bool m_radioQueryRuns = false;     ///< guarded by m_radioLock
  std::atomic<bool> m_pollPaused{false};
  WorkerThread m_hPollThread;
  CGPSPosition m_geocentric;  ///< WGS84 geodetic and geocentric conversions of the baseline
};
