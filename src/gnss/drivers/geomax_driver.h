#pragma once
/// `G2Geomax`: the GeoMax receivers (the Zenith10/20 and a second model of the family, which report their
/// positions in binary best-position logs) and a receiver of another make that speaks the same command
/// language and reports its positions in NMEA sentences.
///
/// The receiver takes one command line at a time: "SET,key,value", "GET,key", "LOG,message,trigger,period",
/// "GETALL" and "UNLOGALL". It answers each with a line led by "@GNSS" that repeats the verb and the key and
/// ends with "OK" or an error code; its outputs are NMEA sentences and binary logs (0xAA 0x44 0x12, a header
/// length in byte 3 and the message length in bytes 8 and 9). The receiver's own modem relays a caster's
/// source table line by line.
///
/// Files: geomax_driver.cpp the set-up, the commands, logging, base output, the reference poll thread and
/// the correction frames; geomax_link.cpp the correction link; geomax_parser.cpp the replies, sentences and
/// binary logs. Angles in decimal degrees, heights in metres, antenna offsets in millimetres.
#include "coordsys/gps_position.h"
#include "gnss/core/link_device.h"
#include "gnss/core/receiver_driver.h"
#include "platform/base/format.h"
#include "platform/base/sync.h"
#include "platform/base/worker_thread.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class G2Geomax : public G2Base {
  Q_OBJECT

 public:
  /// The model that takes its positions from NMEA sentences; the others read binary best-position logs.
  static constexpr std::uint32_t kNmeaModel = 0x2000002;
  static constexpr std::uint32_t kBinaryLogModels[2] = {0x80010001, 0x80020001};
  /// Used satellites kept from the GSA sentences of one epoch.
  static constexpr int kMaxUsedSatellites = 50;
  /// Characters kept of a value written into a profile text field.
  static constexpr int kProfileTextSize = 32;
  /// Data bytes of one correction frame at most.
  static constexpr int kMaxFrameData = 65535;
  /// The receiver's radio has eight channels, numbered 1 to 8.
  static constexpr int kRadioChannels = 8;
  /// Binary log ids.
  enum Message : int { kBestPosition = 42, kReferenceStation = 175 };
  /// "DEVICE.SYS_MODE" and "DEVICE.CUR_DATALINK" as the parser keeps them.
  enum SysMode : int { kSysOther = -1, kSysStatic = 0, kSysBase = 1, kSysRover = 2 };
  enum DataLink : int { kLinkOther = -1, kLinkNetwork = 1, kLinkUhf = 2, kLinkExt = 3, kLinkBlue = 4, kLinkDual = 5 };

  explicit G2Geomax(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Ends the poll thread, the configuration task and the receive thread before the members they use go.
  ~G2Geomax() override;

  // Set-up and commands (geomax_driver.cpp).
  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetAntenna() override;
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override { return 1; }
  int RequestSatellites(int value) override;
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  int SetGlonass(int on) override;
  int IsGlonassCapable() override { return m_bGlonassCapable; }
  int ResetReceiver() override { return 1; }
  int ClearBaseMode() override { return 1; }
  int QueryStorage(void*) override { return 1; }
  int ListFiles(void*) override { return 1; }
  int QueryLoggingStatus(QString& fileName) override;
  /// A file name holding a control character or a double quote fails before anything is sent.
  int StartLogging(const QByteArray& fileName, double intervalMs) override;
  int StopLogging() override;
  int MarkEvent(int, const QByteArray&, const QByteArray&) override { return 1; }
  int DeleteFiles(const QByteArray&, int) override { return 1; }
  int ResetRtk() override;
  int CanResetRtk(int) override { return 1; }
  int CanConfigureLink() override { return 1; }
  int SetRoverCorrections(int format) override;
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double& latitude, double& longitude, double& height) override;
  int GetLinkInfoMask() override;
  /// Cuts the bytes into correction frames and writes them raw; internet worker.
  int ForwardCorrections(const char* bytes, int length) override;

  // The correction link (geomax_link.cpp). A link value holding a control character or a double quote fails
  // the slot before anything is sent.
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;

  /// Text lines ended by CR or LF, and the binary logs whole.
  [[nodiscard]] ReceiverFraming Framing() const override;
  /// One reply line, sentence or binary log (geomax_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  // The reference poll thread.
  /// Starts the thread when none runs: 1, else 0.
  int StartPollThread();
  /// Wakes the thread and joins it; 1 (also when none ran).
  int StopPollThread();
  [[nodiscard]] bool PollThreadRunning() const { return m_hPollThread.IsRunning(); }
  /// True when the poll thread asks for the reference station: a differential solution that has had more
  /// than four correction messages.
  [[nodiscard]] static bool WantsReferenceStation(const G2Data& data);
  /// Reference minus working position in Earth-centred metres into the working record; 0 (and the baseline
  /// cleared) without a correction link or a reference position.
  int ComputeBaseline();

  /// A correction frame of `count` data bytes (at most 65535): header, the bytes and their CRC-32.
  [[nodiscard]] static QByteArray CorrectionFrame(const char* bytes, int count);
  /// CRC-32 with the reflected polynomial 0xEDB88320, initial value 0 and no final inversion.
  [[nodiscard]] static std::uint32_t Crc32(const char* bytes, int count);

  // What the parser kept, for the slots and for tests.
  [[nodiscard]] int NetworkStatus() const { return m_nNetworkStatus; }
  [[nodiscard]] int MountpointListState() const { return m_nMountpointListState; }
  [[nodiscard]] int RecordStatus() const { return m_nRecordStatus; }
  [[nodiscard]] int SystemMode() const { return m_nSysMode; }
  [[nodiscard]] int CurrentDataLink() const { return m_nDataLink; }
  [[nodiscard]] bool NetworkInitialised() const { return m_bNetworkInit != 0; }
  [[nodiscard]] const QString& LogFile() const { return m_strLogFile; }
  [[nodiscard]] const G2DataPosGeod& BasePosition() const { return m_BasePosition; }
  [[nodiscard]] bool GlonassGsaSeen() const { return m_bGlonassGsa != 0; }
  /// The used satellites' ids, at most 50.
  [[nodiscard]] std::vector<int> UsedSatellites() const {
    return {m_UsedSats.begin(), m_UsedSats.begin() + m_nUsedSatCount};
  }

 private:
  /// A command line of printf pattern and values, byte for byte.
  template <typename... Args>
  static QByteArray Format(const char* pattern, const Args&... args) {
    return QByteArray::fromStdString(Sprintf(pattern, args...));
  }

  // geomax_driver.cpp
  /// One command line: 0 accepted, 1 refused, 2 no answer. `timeoutSeconds` 0 sends without waiting.
  int Send(const QByteArray& line, int timeoutSeconds = -1, int tries = 1, int pauseMs = 1000);
  /// A command line sent without waiting for its reply.
  void SendNoWait(const QByteArray& line) { Send(line, 0); }
  [[nodiscard]] bool IsNmeaModel() const { return m_nModelCode == kNmeaModel; }
  [[nodiscard]] bool IsBinaryLogModel() const {
    return m_nModelCode == kBinaryLogModels[0] || m_nModelCode == kBinaryLogModels[1];
  }
  /// The antenna reduction of this model: to the L1 phase centre for the NMEA model, else to the reference
  /// point; 0 when the driver has no store.
  [[nodiscard]] int AntennaMode() const { return IsNmeaModel() ? 1 : 2; }
  [[nodiscard]] double AntennaReduction() const;
  [[nodiscard]] int SelectedElevationMask() const;
  [[nodiscard]] bool IsRoverWithLink() const;
  void SleepMs(int ms);
  void ReferencePollThread(const WorkerThread::Control& control);
  /// Tells the user why logging did not start.
  void ReportLoggingFailure(const QString& text);

  // geomax_link.cpp
  /// True when every value that `mode`'s link sends is fit for a command line; tells the user otherwise.
  bool LinkValuesFit(const std::vector<const QByteArray*>& values);
  int StartRadioLink(int kind, void* argument);
  int StartModemLink(bool correctionsSet);
  int StartInternetLink();
  /// Waits up to 60 s for the modem's "INIT OK".
  void WaitForNetworkInit();

  // geomax_parser.cpp
  void SetVerdict(int* verdict, int value);
  int ParseText(const QString& text, const QString& command, int* verdict);
  int ParseGnssReply(const QString& text, const QString& command, const FieldList& fields, int* verdict);
  /// Takes the value of a GET reply; false when a number it should hold does not read.
  bool StoreGetValue(const QString& text, const QString& key, const QString& value);
  static bool ParseRadioFrequencies(const QString& value, structRadioSettings& radio);
  int ParseSentence(const QString& text, const QString& command, const FieldList& fields, int* verdict);
  void ParseGga(const FieldList& fields, int* verdict);
  void ParseZda(const FieldList& fields, int* verdict);
  int ParseGsa(const QString& first, const QString& command, const FieldList& fields, int* verdict);
  int ParseGsv(const QString& command, const FieldList& fields, int system, bool emptyOnFirst, int* verdict);
  int ParseOtherLine(const QString& text, const QString& command, int* verdict);
  /// Counts a correction message when the age did not grow since the last one, then keeps the new age.
  void TakeCorrectionAge(double age);
  void ParseBinary(const std::uint8_t* frame, int length, int* verdict);
  void ParseBestPosition(const std::uint8_t* frame, int length, int body);
  void ParseReferenceStation(const std::uint8_t* frame, int length, int body, int* verdict);

  // The parser's state; protected for drivers of related receivers and for probes.
 protected:
  int m_nNetworkStatus = -1;
  int m_nMountpointListState = -1;
  QString m_strLogFile;
  int m_nRecordStatus = -1;
  int m_bGlonassCapable = 1;
  int m_bGlonassGsa = 0;
  int m_nUsedSatCount = 0;
  std::array<int, kMaxUsedSatellites> m_UsedSats{};
  G2DataPosGeod m_BasePosition;
  /// The radio's record as the replies to a running read of the receiver's radio fill it, the driver's own:
  /// a reply that comes after its read has ended finds no read and fills nothing.
  std::mutex m_radioLock;
  structRadioSettings m_radioReply;  ///< guarded by m_radioLock
  bool m_radioQueryRuns = false;     ///< guarded by m_radioLock
  int m_nSysMode = kSysOther;
  int m_nDataLink = kLinkOther;
  std::atomic<int> m_bNetworkInit{0};
  int m_nGsaPending = 0;
  int m_bGsvRequest = 0;
  WorkerThread m_hPollThread;                ///< `ReferencePollThread`
  Event m_hPollPause{Event::Reset::Manual};  ///< "TimerThreadPause": while set, the thread does not poll
  CGPSPosition m_geocentric;                 ///< WGS84 geodetic and geocentric conversions
};
