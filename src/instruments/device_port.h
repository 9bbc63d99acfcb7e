#pragma once
/// The one device port of the program. Every instrument link goes through a `CGPSSerial`: a numbered serial
/// port, a TCP connection to a dotted IPv4 address, or the replay of a recorded text file paced by the ZDA
/// time sentences in it. A reader thread turns the received bytes into frames in the port's frame mode and
/// hands them to the owner one at a time; writes are synchronous on the caller's thread. An optional trace
/// file records every byte that goes in or out, with the values marked as secret shown as asterisks.
#include "instruments/frame_assembler.h"
#include "instruments/port_map.h"
#include "instruments/transmit.h"
#include "platform/base/clock.h"
#include "platform/base/sync.h"
#include "platform/base/worker_thread.h"
#include "platform/devices/bluetooth_radio.h"
#include "platform/devices/serial_device.h"
#include "platform/devices/tcp_stream.h"
#include "platform/devices/wake_pipe.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IUserPrompt;
class IProgress;

/// The settings of one port as profiles store them (keys "Port%d" with the field name).
struct structPortSettings {
  int Port = 1;                ///< 1 to 10 a numbered port; -1 Bluetooth; 0 the expansion slot or no radio
  int Baud = 9600;             ///< bits per second, 1200 to 115200
  int DataBits = 8;            ///< 7 or 8
  int StopBits = 1;            ///< 1 or 2
  int Parity = 0;              ///< 0 none, 1 odd, 2 even (3 mark and 4 space reach the driver unchanged)
  QString BluetoothName;       ///< friendly name of the chosen device, at most 100 characters
  QString BluetoothAddress;    ///< "0x" and 12 upper-case hex digits
  QString BluetoothPIN;        ///< PIN for pairing; empty means no pairing request
  QString BluetoothParameter;  ///< free text, cleared by the device picker

  structPortSettings() = default;
  void SetDefaults() { *this = structPortSettings(); }
};

/// What the port needs to know of the program around it.
struct PortEnvironment {
  bool traceLog = false;      ///< "TraceLog" of section "SETTINGS"
  bool bluetoothOff = false;  ///< "BluetoothOff" of section "SETTINGS": the radio goes off when the port closes
  bool emulator = false;      ///< the program runs without a real handheld
  int handheldModel = 0;      ///< model 1 needs 3 s more round a change of line settings at 1200 baud or less
  int instrumentKind = 0;     ///< 4 and 16 are receivers: the trace notice goes to the wait window
  QString productTitle;       ///< title, version and build date, for the trace header
  IUserPrompt* prompt = nullptr;
  IProgress* wait = nullptr;
  /// The device's default beep. Called on the port's reader thread: it hands the sound to the screen's.
  std::function<void()> beep;
};

/// What the Bluetooth device picker asks of the screens.
class IBluetoothPicker {
 public:
  virtual ~IBluetoothPicker() = default;
  virtual void SetWaitCursor(bool on) = 0;
  /// The device menu with OK (captioned `okCaption`) and Cancel: the chosen entry's index, `kSearchAgain`
  /// for OK, or `kCancelled`.
  virtual int ChooseDevice(const QString& title, const QString& okCaption, const QStringList& entries) = 0;
  /// A prompt with a masked input field for the PIN, empty at first. False when cancelled.
  virtual bool AskPin(const QString& title, const QString& text, QString& pin) = 0;
  static constexpr int kCancelled = -1;
  static constexpr int kSearchAgain = -2;
};

/// Results of `ConfigurePort` and `OpenComPort`.
enum PortResult : int { kPortOk = 1, kPortNotOpened = 4, kPortSettingsRefused = 8 };

/// Directions of a trace line.
enum TraceDirection : int { kTraceTx = 1, kTraceRx = 2, kTraceUser = 3 };

class CGPSSerial : public QObject, public ZAR60UZI::ITransmit {
  Q_OBJECT

 public:
  static constexpr std::size_t kFrameCapacity = 2000;
  static constexpr int kAuxEndpointPort = 48888;

  explicit CGPSSerial(QObject* parent = nullptr);
  /// Stops the reader and closes what is open.
  ~CGPSSerial() override;

  void SetEnvironment(const PortEnvironment& environment) { m_environment = environment; }
  void SetPortMap(const PortMap* map) { m_portMap = map; }

  /// Opens and configures serial port `port` unless a socket is open; starts the reader when
  /// `FrameReadyEvent` is set or frame notices are on. 1, or the result of `ConfigurePort` (4 or 8).
  virtual int OpenComPort(int port, int baud, int dataBits, int stopBits, int parity, int keepSettings, int tag);
  /// Connects to a dotted IPv4 address and starts the socket reader.
  virtual bool OpenSocket(int tcpPort, const QString& host, int tag);
  /// Replays a recorded file. 0 when a serial device or a replay is already open or the file can't be read.
  virtual int OpenReplayFile(const QString& path, int tag);
  /// Stops the reader, joining it, and closes everything. Always 1: every wait of a reader ends on the
  /// stop signal.
  virtual int Close();
  /// Writes `length` bytes (0: up to the first zero byte). Nonzero on success.
  virtual int Write(const char* bytes, int length);
  int Write(const QByteArray& bytes) {
    return bytes.isEmpty() ? Write("", 0) : Write(bytes.constData(), int(bytes.size()));
  }
  /// Takes the delivered frame into `buffer` (2000 bytes) with a closing zero. 0 when nothing is open.
  virtual int TakeFrame(char* buffer, int* length = nullptr);
  /// The same, into a byte array.
  int TakeFrame(QByteArray& frame);

  void Transmit(const std::string& bytes) override;

  /// 1 ok, 4 the device can't be opened (or a replay is open), 8 the line settings were refused.
  int ConfigurePort(int port, int baud, int dataBits, int stopBits, int parity, int handshake, int openFlag,
                    int keepSettings);
  /// New line settings for the open port.
  int ApplyLineSettings(int baud, int dataBits, int stopBits, int parity);
  [[nodiscard]] bool IsOpen() const;
  void SetBreak(int on);

  void SetTerminators(const QByteArray& terminators);
  [[nodiscard]] QByteArray GetTerminators() const;
  /// Stores the mode and the inter-read delay (ms); 1, or 0 when nothing is open.
  int SetFrameMode(int mode, int interReadDelayMs);
  [[nodiscard]] int FrameMode() const { return m_frameMode; }
  void EnableInactivityReport(int on) { m_inactivityReport = on != 0; }
  [[nodiscard]] bool InactivityReportOn() const { return m_inactivityReport; }
  void SetTracePath(const QString& path) { m_tracePath = path; }
  /// One trace line; `length` -1 takes the bytes up to the first zero byte.
  void TraceBytes(const char* bytes, int length, int direction);
  /// A value that the trace shows as asterisks wherever it appears, sent or echoed: PINs and passwords.
  void AddTraceSecret(const QByteArray& secret);
  void ClearTraceSecrets();
  /// A value that the trace of every port shows as asterisks from now on, an open port's too: a secret set
  /// while a port is open is masked from the moment it is set.
  static void AddSharedTraceSecret(const QByteArray& secret);
  /// Keeps the received bytes' trace lines back until `ReleaseReceivedTrace`, which writes them with the
  /// secrets known by then masked: an answer can carry a secret that the program learns only by reading it.
  void HoldReceivedTrace();
  void ReleaseReceivedTrace();
  /// Clears `list` and fills it with the selectable numbers 1 to 10.
  static int ListPortNumbers(std::vector<unsigned>& list);

  // --- Bluetooth ----------------------------------------------------------------------------------------
  /// The radio used; the machine's own unless set.
  void SetBluetoothRadio(IBluetoothRadio* radio) { m_radio = radio; }
  void SetBluetoothPicker(IBluetoothPicker* picker) { m_picker = picker; }
  /// 1 sets the radio connectable and waits until it is on (up to about 15 s); 0 switches it off only with
  /// "BluetoothOff".
  void SetBluetoothPower(int on);
  [[nodiscard]] bool IsBluetoothRadioOn();
  /// Fills `list` with at most 50 devices found in a search of `seconds`; true when the search ran to its
  /// end.
  bool InquireBluetoothDevices(std::vector<BluetoothDeviceEntry>& list, int seconds);
  static void FreeDeviceList(std::vector<BluetoothDeviceEntry>& list) { list.clear(); }
  /// Lets the user search and choose a device and type its PIN; writes the name (at most 99 characters),
  /// the address as "0x" and 12 upper-case hex digits, the PIN (at most 29) and an empty parameter.
  bool PickBluetoothDevice(QString& name, QString& address, QString& pin, QString& parameter, int seconds);
  /// False on a computer with no Bluetooth adapter: then no search or link can work.
  [[nodiscard]] bool HasBluetoothAdapter() { return Radio()->HasAdapter(); }
  /// Pairs when a PIN is given and opens a serial-profile stream to the device, registered under a port
  /// number from 4 to 8 that `OpenComPort` then opens at 115200 baud. The parameter and progress are not
  /// used.
  virtual bool OpenBluetooth(int& port, int& baud, const QString& address, const QString& pin,
                             const QString& parameter = {}, IProgress* progress = nullptr);
  /// Undoes the registration, closes an open socket and switches the radio off with "BluetoothOff".
  virtual void CloseBluetooth();
  /// The number a registered stream stands for; 0 when none.
  [[nodiscard]] int RegisteredBluetoothPort() const { return m_btIndex; }
  static constexpr int kMaxBluetoothDevices = 50;
  static constexpr std::uint32_t kGeneralInquiryCode = 0x9E8B33;

  bool ConnectAuxSocket(const QString& host, int tcpPort);
  int SendAux(const char* bytes, int length);
  void CloseAuxSocket();
  /// Up to three attempts to reach the network-attached device at the endpoint address on port 48888.
  int ProbeDeviceEndpoint();
  void SetDeviceEndpoint(const QString& dottedAddress) { m_deviceEndpoint = dottedAddress; }

  /// The owner's event, signalled for every frame when frame notices are off.
  Event* FrameReadyEvent = nullptr;
  /// Seconds of silence before a "COM_INACTIVE %d" report; the reader thread reads it while a driver sets it.
  std::atomic<int> InactivityInterval{4};
  double WritePause = 0;  ///< seconds after each serial write
  int WritePauseEnabled = 0;
  int DeviceReachable = 0;
  int Tag = 0;
  /// Frame notices go out as the signal `FrameNotice` (queued to the owner's thread) instead of the event.
  void SetFrameNotices(bool on) { m_notices = on; }

 signals:
  /// A frame waits in the delivery buffer; take it with `TakeFrame`.
  void FrameNotice(int slot, int tag);
  /// The owner left a frame untaken for 30 s: the device beeps.
  void Beep();

 private:
  void StartReader(bool socket);
  void SerialReader(const WorkerThread::Control& control);
  void SocketReader(const WorkerThread::Control& control);
  void ReplayReader(const WorkerThread::Control& control);
  void Assemble(const char* bytes, std::size_t count, bool& modeChanged);
  void HandOverFrame(const char* bytes, std::size_t length);
  bool CheckInactivity();
  void DeliverFrame();
  void Deliver(const QByteArray& frame);
  [[nodiscard]] int IdleWaitMs() const;
  bool StopRequested() const { return m_stop.IsSet(); }
  void OpenTrace();
  void CloseTrace();
  void WriteTraceLine(const QByteArray& line);
  void SleepUnlessStopped(Clock::Duration duration);
  void ConfigurationPause(int baud);

  PortEnvironment m_environment;
  const PortMap* m_portMap = nullptr;

  SerialDevice m_serial;
  TcpStream m_socket;
  std::atomic<bool> m_socketOpen{false};
  TcpStream m_aux;
  QString m_deviceEndpoint;
  std::unique_ptr<QFile> m_replay;
  WorkerThread m_reader;
  WakePipe m_wake;
  Event m_stop{Event::Reset::Manual};
  Event m_consumed{Event::Reset::Manual};

  std::atomic<int> m_frameMode{2};
  int m_readerMode = 2;
  std::atomic<int> m_interReadDelay{0};
  FrameAssembler m_assembler;
  mutable std::mutex m_settingsLock;
  QByteArray m_terminators = "\r";
  std::atomic<bool> m_notices{false};
  std::atomic<bool> m_inactivityReport{true};

  std::mutex m_deliveryLock;
  char m_delivery[kFrameCapacity] = {};
  std::size_t m_deliveryLength = 0;
  Clock::TimePoint m_lastFrame{};
  Clock::Duration m_lastReport{};

  struct Applied {
    int port = 0, baud = 0, dataBits = 0, stopBits = 0, parity = 0, handshake = 0;
  } m_applied;

  QString m_tracePath;
  std::mutex m_traceOpenLock;
  std::mutex m_traceLock;
  std::unique_ptr<QFile> m_trace;
  bool m_traceText = true;
  Clock::TimePoint m_traceStart{};
  Clock::TimePoint m_lastTrace{};
  std::vector<QByteArray> m_secrets;
  struct HeldLine {
    QByteArray prefix, bytes;
  };
  bool m_holdReceived = false;
  std::vector<HeldLine> m_held;
  /// Received bytes at the end of a read that could begin a secret: they wait for the next read, so that a
  /// secret cut across two reads is masked whole. Only where a frame is a read or a byte, not a line.
  HeldLine m_receivedTail;
  /// `bytes` with every secret masked and every byte outside printable ASCII written as [0xNN].
  [[nodiscard]] QByteArray TraceText(QByteArray bytes) const;
  /// The secrets of this port and those shared by all ports.
  [[nodiscard]] std::vector<QByteArray> Secrets() const;
  /// Masks every secret in `bytes`; returns where the last masked run ends, 0 when none.
  [[nodiscard]] static qsizetype MaskSecrets(QByteArray& bytes, const std::vector<QByteArray>& secrets);
  [[nodiscard]] static QByteArray Printable(const QByteArray& bytes);
  /// Writes one read's trace line; the bytes that could begin a secret wait for the next read.
  void WriteReceivedLine(const QByteArray& prefix, QByteArray bytes);

  IBluetoothRadio* Radio() { return m_radio ? m_radio : &SystemBluetoothRadio(); }
  IBluetoothRadio* m_radio = nullptr;
  IBluetoothPicker* m_picker = nullptr;
  int m_btIndex = 0;  ///< the registered port number, 4 to 8
  int m_btStream = -1;
};
