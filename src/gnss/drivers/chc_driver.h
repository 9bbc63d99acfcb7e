#pragma once
/// `G2CHC`: the CHC receivers. The receiver speaks in "$$" frames: "$$", a two-letter identifier, a control
/// byte (channel in the high nibble, kind in the low one), a length byte n, n data bytes, the XOR of the
/// identifier, control, length and data bytes, then CR LF. Inside the receiver sits a GNSS engine board of
/// one of two kinds, which the receiver's information block names: engine type 1 takes STX/ETX
/// configuration packets and sends position-record packets; engine type 2 takes text commands and sends
/// binary logs and NMEA. The driver reaches the engine through "RZ" frames; the engine's output comes back
/// in "RG" frames, at most `m_nOutputRequest` packets per request, so a keep-alive thread asks again before
/// the receiver stops forwarding. The internal radio and modem take "@" packets in "VS" frames and answer
/// in "VI" frames; corrections from the handheld go out raw in "VD" frames.
///
/// Files: chc_driver.cpp the frames, the keep-alive thread and the set-up and commands, chc_link.cpp the
/// correction link, the rover corrections and the base output, chc_parser.cpp the replies and the engine
/// output. Angles in decimal degrees, heights in metres.
#include "coordsys/gps_position.h"
#include "gnss/core/receiver_driver.h"
#include "instruments/frame_assembler.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class G2CHC : public G2Base {
  Q_OBJECT

 public:
  /// Bytes of the information block, of the engine and record buffers, and ids of the used-satellite list.
  static constexpr int kInfoBlockSize = 128;
  static constexpr int kBufferSize = 2000;
  static constexpr int kMaxUsedSatellites = 50;
  /// Data bytes of a cut engine packet frame and of a correction frame.
  static constexpr int kMaxCutFrame = 55;
  /// Engine packets per output request.
  static constexpr std::uint8_t kOutputRequest = 100;
  /// The keep-alive asks again when this many packets of a request are left, and after this long, in ms.
  static constexpr int kBumpCountdown = 10;
  static constexpr int kBumpPeriodMs = 10000;

  /// `m_nEngineType`.
  enum EngineType : int { kEngineUnknown = 0, kEnginePackets = 1, kEngineText = 2 };
  /// `m_nRadioType`.
  enum RadioType : int { kRadioNone = 0, kRadioOwn = 1, kRadioSatel = 2 };
  /// Low nibble of the control byte.
  enum FrameKind : int { kKindCommand = 8, kKindRadio = 11 };

  explicit G2CHC(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Ends the keep-alive thread, the configuration task and the receive thread before the members go.
  ~G2CHC() override;

  // Set-up and commands (chc_driver.cpp).
  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetAntenna() override;
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override { return 1; }
  int CanConfigureLink() override { return 1; }
  /// The satellites come with the engine output.
  int RequestSatellites(int) override { return 1; }
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  /// Rate 1, 2 or 4: 1, 2 or 5 positions a second.
  int SetOutputRate(int rate) override;
  /// The receiver logs by itself; its state is not asked.
  int QueryLoggingStatus(QString& fileName) override;
  /// Code 0 begins an occupation named `first`, code 1 ends it.
  int MarkEvent(int code, const QByteArray& first, const QByteArray& second) override;

  // The correction link and the base output (chc_link.cpp).
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;
  /// A value of the modem link holding a control character, or an address that is not four dotted numbers,
  /// fails the slot before anything is sent.
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int SetRoverCorrections(int format) override;
  /// 0 when a packet engine refused a packet or a text engine refused the fixed position.
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double&, double&, double&) override { return 1; }
  int GetLinkInfoMask() override;
  int ForwardCorrections(const char* bytes, int length) override;

  /// "$$" frames, gathered without terminators.
  [[nodiscard]] ReceiverFraming Framing() const override;
  /// One "$$" frame (chc_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  // Frames and packets.
  /// Sends a "$$" frame; channel and kind -1 take the defaults. A "VD" frame is written and not awaited
  /// (1 written, 2 not); any other frame gives the verdict (0 accepted). `timeout` -1 is the default 5 s.
  int SendFrame(const char* identifier, int channel, int kind, const std::uint8_t* data, int n, int timeout = -1,
                int tries = 1, int pauseMs = 1000);
  /// The "@" packet of command `id` with `m` data bytes into `out` (room for m + 6); its length.
  static int BuildRadioPacket(std::uint8_t id, const std::uint8_t* data, int m, std::uint8_t* out);
  /// The 8-byte position-record output record `record` at the current output rate.
  void BuildOutputRecord(std::uint8_t* out, std::uint8_t record) const;
  /// The engine configuration packet around `records` into `out` (room for length + 13); its length, 0 when
  /// the payload is over 255 bytes.
  static int BuildEnginePacket(std::uint8_t* out, std::uint8_t type, const std::uint8_t* records, int length);
  /// The occupation event record of `kind` with `d` payload bytes into `out` (room for d + 43); its length.
  static int BuildEventRecord(std::uint8_t kind, std::uint32_t week, double seconds, double latitude, double longitude,
                              double height, const std::uint8_t* payload, int d, std::uint8_t* out);

  // What the parser keeps, for the slots and for tests.
  [[nodiscard]] int EngineType() const { return m_nEngineType; }
  [[nodiscard]] int RadioType() const { return m_nRadioType; }
  [[nodiscard]] int OutputCountdown() const { return m_nOutputCountdown; }
  [[nodiscard]] std::vector<int> UsedSatellites() const {
    return {m_UsedSats.begin(), m_UsedSats.begin() + m_nUsedSatCount};
  }
  /// True while the keep-alive thread re-requests the outputs.
  [[nodiscard]] bool KeepAliveOn() const;
  /// How often the parser asked the keep-alive thread for a new request.
  [[nodiscard]] int BumpsSignalled() const { return m_bumps.load(); }

 private:
  /// The keep-alive thread's four signals, each a manual-reset flag.
  struct BumpSignals {
    mutable std::mutex lock;
    std::condition_variable changed;
    bool bump = false, on = false, off = false, close = false;
    bool keepAlive = false;  ///< the thread's own state
  };

  // chc_driver.cpp
  void BumpThread();
  void Signal(bool BumpSignals::*flag);
  /// An engine text command in one "RZ" frame; the verdict.
  int SendEngineText(const char* text);
  /// An engine configuration packet of `records`, cut into frames of at most 55 bytes when `cut`; the sum of
  /// the verdicts (2 when the payload is too long).
  int SendEnginePacket(const std::uint8_t* records, int length, bool cut = false);
  /// An "@" packet to the internal radio or modem; the verdict.
  int SendRadioPacket(std::uint8_t id, const std::uint8_t* data = nullptr, int m = 0, int timeout = -1, int tries = 1,
                      int pauseMs = 1000);
  int SendRadioPacket(std::uint8_t id, const QByteArray& data) {
    return SendRadioPacket(id, reinterpret_cast<const std::uint8_t*>(data.constData()), int(data.size()));
  }
  /// The engine output set-up for the current rate; the sum of the verdicts.
  int ConfigureEngineOutputs();
  [[nodiscard]] double AntennaHeight(int kind) const;
  void SleepMs(int ms);

  // chc_link.cpp
  /// The packets that switch a packet engine's correction outputs off; true when both were accepted.
  bool SwitchCorrectionsOff();
  int StartRadioLink(int kind);
  int StartModemLink();
  int StartInternetLink();

  // chc_parser.cpp
  void SetVerdict(int* verdict, int value);
  int ParseFrame(const std::uint8_t* frame, int length, int* verdict);
  void ParseBattery(const std::uint8_t* data, int n, int* verdict);
  int ParseInfoFrame(const std::uint8_t* data, int n, int* verdict);
  void DecodeInfoBlock();
  int ParseDeviceReply(const std::uint8_t* frame, int length, int* verdict);
  /// Appends engine bytes of an "RG" frame; decodes and counts every packet they complete.
  void TakeEngineBytes(const std::uint8_t* data, int n);
  /// The length of the whole packet at the buffer's front, 0 while it is incomplete, -1 when it can't be one.
  [[nodiscard]] int CompletePacket() const;
  /// The buffer's byte `at` can begin a packet: an STX, a log's sync or an NMEA sentence's "$G".
  [[nodiscard]] bool PacketStartsAt(int at) const;
  void DropEngineBytes(int count);
  void ParseEnginePacket(const std::uint8_t* packet, int length);
  void ParseRecordPacket(const std::uint8_t* packet, int length);
  void ParseRecords();
  void ParseRecord(const std::uint8_t* record, int type, int length);
  void ParseLog(const std::uint8_t* log, int length);
  void ParseBestPosition(const std::uint8_t* body, int length, int week, std::uint32_t ms);
  void ParseDop(const std::uint8_t* body, int length);
  void ParseReferenceStation(const std::uint8_t* body, int length);
  void ParseBaseline(const std::uint8_t* body, int length);
  void ParseNmea(const QByteArray& sentence);
  void TakeUsedSatellites(const FieldList& fields);
  void TakeSatellitesInView(const FieldList& fields);

 protected:
  // Written by the parser and by the frames that start a reply; tests set them as a receiver would.
  std::array<std::uint8_t, kInfoBlockSize> m_InfoBlock{};
  int m_nInfoFrames = 0;
  std::atomic<int> m_nEngineType{kEngineUnknown};
  std::atomic<int> m_nRadioType{kRadioNone};
  std::array<std::uint8_t, kBufferSize> m_EngineBuf{};
  int m_nEngineLen = 0;
  std::atomic<int> m_nOutputCountdown{0};
  int m_nEngineStream = 0;  ///< 0 none, 1 "RG", 2 "RH"
  std::array<std::uint8_t, kBufferSize> m_RecordBuf{};
  int m_nRecordLen = 0;
  BumpSignals m_bumpSignals;
  std::thread m_hBumpThread;
  std::uint8_t m_nOutputRequest = kOutputRequest;
  int m_nUsedSatCount = 0;
  std::array<int, kMaxUsedSatellites> m_UsedSats{};
  std::atomic<int> m_nModemTarget{255};
  QDateTime m_EventStart;
  std::atomic<int> m_bumps{0};
  CGPSPosition m_geocentric;  ///< WGS84 conversions of the reference station's position
};
