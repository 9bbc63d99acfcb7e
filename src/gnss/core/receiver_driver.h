#pragma once
/// `G2Base`, the base of every receiver driver. A driver speaks one receiver family's command language;
/// everything else is shared and lives here: the device port, the working and published GNSS records, the
/// internet correction link, the receive thread that feeds the driver's parser, the command exchange with
/// its reply verdict, the periodic sender, the port opening and the configuration worker, and the stateless
/// helpers for text replies, checksums, binary fields, NMEA sentences and GPS time.
///
/// Threads: the receive thread is the only one that parses; commands are sent from the screen's thread or
/// the configuration worker and serialised by the send lock; the internet link's worker writes corrections.
/// Every thread of the driver is stopped and joined in the destructor before any member goes.
#include "gnss/core/gnss_data.h"
#include "gnss/core/internet_link.h"
#include "gnss/core/link_device.h"
#include "instruments/device_port.h"
#include "platform/base/progress.h"
#include "platform/base/sync.h"
#include "platform/base/worker_thread.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CGPSConfig;
struct structProfileG2;

/// The wait window of the configuration tasks and the settings file, which a driver asks of the manager and
/// the manager of the application. Calls marked "any thread" come from the driver's threads; the
/// application passes what they show on to the screen's thread.
class IReceiverTaskHost {
 public:
  virtual ~IReceiverTaskHost() = default;
  /// Makes the wait window, then calls `start` with the run's number (the job reports with it), and runs
  /// the window modally. True when it ended without an error. A `cancellable` window has a Cancel button.
  virtual bool RunWaitDlg(const QString& title, const QString& message, const std::function<void(int run)>& start,
                          bool cancellable) = 0;
  /// Any thread. Reports of a run that is no longer on screen are dropped.
  virtual void SetWaitMessage(int run, const QString& text) = 0;
  /// Any thread; the first error of a run counts.
  virtual void SetWaitError(int run, const QString& text) = 0;
  /// Any thread: a result text for the wait window to show when it ends; the first one counts.
  virtual void SetWaitResult(int run, const QString& text) {
    (void)run;
    (void)text;
  }
  /// Any thread: records `error` when not empty and ends the window.
  virtual void FailWaitDlg(int run, const QString& error) = 0;
  /// Writes the application's settings with the profiles (the user is told of a failure).
  virtual void SaveSettings() = 0;
};

/// What a driver needs of the manager and the application.
class IReceiverHost : public IReceiverTaskHost {
 public:
  /// Any thread: the instrument control bar queries the manager again.
  virtual void RefreshControlBar() = 0;
  /// Any thread: a notice for the instrument control bar.
  virtual void PostNotice(const QString& title, const QString& text) = 0;
  /// Any thread: a message that needs only an acknowledgement, shown on the screen's thread (from there at
  /// once, from another thread as soon as the screen's thread takes it up).
  virtual void TellUser(const QString& title, const QString& text) {
    (void)title;
    (void)text;
  }
  /// A note record ("--" and the text) in the job's raw data file.
  virtual void WriteRawNote(const QString& text) = 0;
  /// Receive thread: the driver published a new position (the working record).
  virtual void OnNewPosition(const G2Data& data) = 0;
  /// The application's instrument kind (4 a rover receiver).
  [[nodiscard]] virtual int InstrumentKind() const = 0;
  /// The setting "GPSSkipModemSetting".
  [[nodiscard]] virtual bool SkipModemSetting() const = 0;
};

/// Configuration tasks of `G2Base::RunConfigurationTask`.
enum ConfigTask : int {
  kTaskOpenPort = 1,
  kTaskStartRoverLink = 2,
  kTaskStopLink = 3,
  kTaskStartReferenceLink = 4,
  kTaskSourceTable = 5,
  kTaskConnectMountpoint = 6,
  kTaskFormatStorage = 7,
  kTaskConfigureLBand = 8,
  kTaskQueryLBand = 9,
};

/// Link kinds of `StartLink` (`m_nLinkKind`).
enum LinkKind : int { kLinkRover = 1, kLinkReference = 2, kLinkReadRadio = 3, kLinkWriteRadio = 4 };

/// Which parser gets the incoming frames (`m_nReplyKind`).
enum ReplyKind : int { kReplyDriver = 0, kReplyRadio = 1, kReplyCaretPacket = 2, kReplyDollarPacket = 3 };

/// The paths to a radio behind the receiver (`QueryRadioViaRelay`, `ConfigureRadioViaRelay`).
enum RelayRadioKind : int {
  kRelaySatel = 32,                     ///< "SL" commands through a receiver command, replies in "#PASS" records
  kRelayHopping = 256,                  ///< the receiver's frequency-hopping radio modem
  kRelayLinkText = 4096,                ///< "link" commands
  kRelayControllerChannels = 0x10000,   ///< the controller's radio module, by channel
  kRelayControllerFrequency = 0x20000,  ///< the controller's radio module, by frequency
  kRelaySync = 0x80000,                 ///< binary 55 AA frames, 8 channels
};

/// How a receiver's output is cut into frames for the parser: a `FrameMode`, the line terminators of the
/// modes that have lines, and the pause between reads that the port waits for more bytes of a frame.
struct ReceiverFraming {
  int mode = 2;  ///< `FrameMode::PrintableLines`
  QByteArray terminators = "\r";
  int interReadDelayMs = 0;
};

/// `m_nLinkState`.
enum LinkState : int { kLinkNone = 0, kLinkAlreadyWorking = 1, kLinkStarted = 2 };

class G2Base : public QObject {
  Q_OBJECT

 public:
  /// The data lock's wait for publishing and reading, in ms.
  static constexpr int kDataLockWaitMs = 100;
  /// Bytes of a command, a periodic command and a received frame.
  static constexpr int kCommandCapacity = 2000;
  static constexpr int kPeriodicSlots = 8;

  /// A driver of the working profile of `config` (null: a default profile), reporting to `host` (null:
  /// nothing is shown and no wait window runs). Starts the receive thread.
  explicit G2Base(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the internet link, the periodic sender and the receive thread, joining each, before the port
  /// closes and the members go.
  ~G2Base() override;

  // --- The driver contract. Defaults: 0, not supported, unless said otherwise. -------------------------
  /// 1 when the receiver answered the first contact after the port opened.
  virtual int Identify() { return 0; }
  /// 1 when the receiver is set up for the program; another value is the port opening's result.
  virtual int InitializeReceiver() { return 0; }
  /// Stops outputs or powers the receiver off at disconnect; `how` comes from the manager.
  virtual int Shutdown(int how);
  /// 1 when the receiver switched its current port to `baud`.
  virtual int SetBaudRate(int baud);
  virtual int SetAntenna() { return 0; }
  virtual int ApplyTolerances() { return 0; }
  virtual int QueryReceiverInfo() { return 0; }
  virtual int QueryLinkStatus() { return 0; }
  virtual int QueryLBandStatus(int first, int second);
  virtual int QueryServiceStatus(int flags);
  virtual int RequestSatellites(int value);
  /// Starts the periodic outputs the parser expects; called after every port opening.
  virtual int StartOutputs() { return 0; }
  virtual int ReservedSlot13() { return 0; }
  virtual int StopOutputs() { return 0; }
  /// `dynamics` 0 static, 1 kinematic; `second` 1 when the setting is to be sent.
  virtual int SetDynamics(int dynamics, int second);
  virtual int SetStaticInit(int on);
  virtual int SetOutputRate(int choice);
  virtual int SetGlonass(int on);
  virtual int IsGlonassCapable() { return 0; }
  /// GLONASS use as last set (1 on), the elevation mask in whole degrees, and the satellite systems the
  /// driver reports, as a mask of `SatelliteSystem` codes.
  [[nodiscard]] int IsGlonassOn() const { return m_bGlonass; }
  [[nodiscard]] int GetElevationMask() const { return m_nElevationMask; }
  [[nodiscard]] int GetSatelliteSystems() const { return m_nSatSystems; }
  virtual int SetGlonassBias(int make, double value);
  virtual int GetGlonassBias(int& make, double& value);
  virtual int SupportsGlonassBias() { return 0; }
  virtual int ResetReceiver() { return 0; }
  virtual int ClearBaseMode() { return 0; }
  virtual int QueryStorage(void* unused);
  virtual int ListFiles(void* unused);
  /// 1 when read; `fileName` empty when no logging runs.
  virtual int QueryLoggingStatus(QString& fileName);
  virtual int FormatStorage() { return 0; }
  virtual int StartLogging(const QByteArray& fileName, double interval);
  /// The name of the file that `StartLogging` with `name` logs to, as the raw data file notes it.
  [[nodiscard]] virtual QByteArray LoggedFileName(const QByteArray& name) const { return name; }
  virtual int StopLogging() { return 0; }
  virtual int SetLogAutoStart(int on);
  virtual int GetLogAutoStart(int& state);
  /// Writes an occupation event into the receiver's raw file.
  virtual int MarkEvent(int code, const QByteArray& first, const QByteArray& second);
  /// `name` "*" and `index` -1 delete every file.
  virtual int DeleteFiles(const QByteArray& name, int index);
  /// `mode` 1 seeds with the given position.
  virtual int SetSeedPosition(const G2DataPosGeod& position, int mode);
  virtual int ResetRtk() { return 0; }
  virtual int CanResetRtk(int unused);
  virtual int ConfigureLBand() { return 0; }
  virtual int QueryLBandConfig() { return 0; }
  virtual int OffersSourceTableChoice(int unused);
  /// 1 when `m_SourceTable` was filled.
  virtual int GetSourceTable(int answer);
  virtual int ConnectMountpoint(const QByteArray& mountpoint, int format, int nmea);
  virtual int CanConfigureLink() { return 0; }
  /// 1 when the correction link runs; sets `m_nLinkState` 2. Latitude and longitude in degrees, height in
  /// metres, of the reference; `referenceId` -1 any.
  virtual int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId);
  /// Stops the correction link; sets `m_nLinkState` 0.
  virtual int StopLink() { return 0; }
  /// Rover correction input; -1 none.
  virtual int SetRoverCorrections(int format);
  virtual int StartBaseOutput(double latitude, double longitude, double height, int referenceId);
  virtual int QueryBasePosition(double& latitude, double& longitude, double& height);
  /// Bits of the link-information rows that the driver reports; 0 hides the link information.
  virtual int GetLinkInfoMask() { return 127; }
  /// Corrections received by the internet link for the receiver; internet worker.
  virtual int ForwardCorrections(const char* bytes, int length);
  virtual int ForwardServiceCorrections(const char* bytes, int length);
  /// The parser of every frame while `m_nReplyKind` is 0; receive thread only. 1 when the frame answered
  /// the pending command, whose verdict it writes to `verdict` (0 success, else its own code).
  virtual int ParseData(const char* frame, int length, int* verdict);
  /// Stops the link and returns the receiver's device port to plain serial settings.
  virtual int ResetDevicePort() { return 0; }
  /// How this receiver's output is cut into frames. The driver puts it on its port (`ApplyFraming`) when it
  /// makes contact, and a recorded stream of the receiver is cut the same way.
  [[nodiscard]] virtual ReceiverFraming Framing() const { return {}; }
  /// Announces an epoch that the parser still collects, as at the end of a recorded stream; for drivers
  /// that publish a position only once a later message of its epoch has come.
  virtual void FlushEpoch() {}

  // --- Command exchange ----------------------------------------------------------------------------------
  /// Sends and waits for the parser's verdict: 0 success, 2 no reply, the send lock busy or a command that
  /// does not fit 2000 bytes, or the parser's own code. `length` 0 takes the bytes up to the first zero,
  /// `timeoutSeconds` -1 the driver's reply timeout; `pauseMs` lies between tries.
  [[nodiscard]] int SendCommand(const char* command, int length, int timeoutSeconds, int tries, int pauseMs);
  /// The command and CR LF.
  [[nodiscard]] int SendLine(const QByteArray& line, int timeoutSeconds = -1, int tries = 1, int pauseMs = 0);
  /// The command and LF CR, as some receivers want it.
  [[nodiscard]] int SendLineLfCr(const QByteArray& line, int timeoutSeconds = -1, int tries = 1, int pauseMs = 0);
  /// Raw write without waiting for a reply; nonzero when written, 0 when the send lock was busy for 2 s.
  int WritePort(const char* bytes, int length);

  // --- The receiver controller's packets ----------------------------------------------------------------
  /// A caret packet: '^', `id`, its complement, the length, the data and the XOR of everything before it.
  [[nodiscard]] static QByteArray BuildCaretPacket(int id, const std::uint8_t* data, int length);
  /// A dollar packet: '$', `channel`, its complement, the length, 0, the data and the XOR of all before it.
  [[nodiscard]] static QByteArray BuildDollarPacket(int channel, const std::uint8_t* data, int length);
  /// Sends a caret packet to the controller, up to five times while it gets no reply: 1 when it answered
  /// with verdict 0. With both `reply` (room for 2000 bytes) and `replyLength` given, the reply frame the
  /// controller captured is copied out. `timeoutSeconds` counts for id 11 only, whose reply goes to the
  /// driver's own parser.
  int SendCaretPacket(int id, const std::uint8_t* data, int length, int timeoutSeconds, std::uint8_t* reply,
                      int* replyLength);
  /// Sends a dollar packet once, with the port set up for the channel: 1 when it was answered with 0.
  int SendDollarPacket(int channel, const std::uint8_t* data, int length);
  /// Stops (`resume` 0) or restarts (1) the controller's forwarding of internet corrections around
  /// controller work; only for the receiver that takes them on its main port while the link runs.
  void PauseCorrections(int resume);

  // --- Radios ----------------------------------------------------------------------------------------------
  /// Reads the external radio of `radioKind` (2, 8, 2048, 0x2000000) into `RadioConfig`: 1 when it answered.
  int QueryRadio(int radioKind);
  /// Writes the choices in `RadioConfig` to the radio: 1 when every write was acknowledged.
  int ConfigureRadio(int radioKind);
  /// Reads a radio behind the receiver (relay kinds 32, 256, 4096, 0x10000, 0x20000, 0x80000) into
  /// `RadioSettings`, copied into `out` when given. `prefix` is the receiver command that passes a text to the
  /// radio's port (kind 32).
  int QueryRadioViaRelay(int kind, const QByteArray& prefix, structRadioSettings* out);
  /// Writes a radio behind the receiver. `frequencyOrChannel` is the frequency in Hz for kind 32, the hopping
  /// base channel 1 to 5 for kind 256 and the channel index for kind 4096; `hopMode` 1 selects hopping type
  /// 1, anything else type 2. `record`, when given, is written from and copied back; kinds 4096, 0x10000,
  /// 0x20000 and 0x80000 take their settings from it.
  int ConfigureRadioViaRelay(int kind, const QByteArray& prefix, int hopMode, double frequencyOrChannel, int protocol,
                             int power, structRadioSettings* record);
  [[nodiscard]] const structRadioSettings& RadioSettings() const { return m_RadioSettings; }

  // --- The controller's GSM modem ---------------------------------------------------------------------------
  /// Sets the modem up for the profile's `MobileMode` (4 network client, 8 NTRIP client): 1 when every
  /// command was answered with 0.
  int ModemSetUp();
  /// Closes the modem's connection; always 1.
  int ModemClose();
  /// Fetches the caster's source table through the modem into `SourceTable`: 1 when it came whole.
  int ModemGetSourceTable();
  /// Connects the modem to `mountpoint` of the profile's caster, uploading the position when `sendPosition`
  /// is 1: 1 when the caster accepted. An empty name only closes the connection.
  int ModemConnectMountpoint(const QByteArray& mountpoint, int sendPosition);

  // --- Periodic sender -----------------------------------------------------------------------------------
  void StartPeriodicSender();
  /// Replaces the whole queue of eight commands; a length 0 is an empty slot. `timeoutSeconds` -1 is 2.
  void QueuePeriodicCommands(const std::array<QByteArray, kPeriodicSlots>& commands, int timeoutSeconds);
  void StopPeriodicSender();

  // --- Publication ---------------------------------------------------------------------------------------
  /// Copies the working record into the published one under the data lock. `positionUpdate` 1 also
  /// announces a new position to the manager. False when the lock was not had within 100 ms.
  bool PublishData(int positionUpdate);
  /// A private copy of the published record. False (and `out` untouched) when the lock was busy.
  /// `positions`, when given, receives how many positions had been announced when the copy was published,
  /// so that a reader can tell an epoch it has had before.
  bool GetData(G2Data& out, std::uint64_t* positions = nullptr);

  // --- Port opening and configuration tasks -------------------------------------------------------------
  /// Runs task `task` behind the wait window; a non-empty `title` replaces the task's own. True when the
  /// window ended without an error. Without a host the task runs on this thread. The window lets the screen
  /// run: the program closing or a disconnect may delete this driver there, and the call then returns false
  /// without touching it again.
  bool RunConfigurationTask(int task, const QString& title = {});
  /// Opens, identifies and sets up the receiver: 1, else 0 or the set-up's own result. Worker thread.
  int OpenPort();

  // --- Raw data logging and occupation events ------------------------------------------------------------
  /// Starts the receiver's logging into `name` every `intervalMs`; the slot's result (1 started). A start
  /// leaves a note in the raw data file.
  int StartRawLogging(const QString& name, int intervalMs);
  /// Writes the stop note for `name`, counts logging as stopped whatever the receiver answers, and returns
  /// the slot's result.
  int StopRawLogging(const QString& name);
  /// Records the state without asking the receiver: 1 logging, anything else not.
  void SetRawLogState(int on);
  /// 1 when logging runs; only an unknown state asks the receiver.
  int IsRawLoggingActive();
  /// The file being logged to; empty when none.
  QString GetRawLogFileName();
  /// Marks an occupation event in the receiver's file; the slot's result.
  int WriteEvent(int code, const QString& first, const QString& second);
  /// Saves a mountpoint choice into the working profile ("NTRIPCasterMountpoint", at most 101 characters,
  /// "NTRIPCasterNMEA", "NTRIPCasterFormat" and "CorrectionMsg") and writes the settings.
  void StoreSelectedMountpoint(const QByteArray& name, int format, int upload);

  [[nodiscard]] CGPSSerial& Port() { return m_Port; }
  [[nodiscard]] G2Internet& Internet() { return m_Internet; }
  [[nodiscard]] structProfileG2* Profile() const { return m_pProfile; }
  /// The profile's `GNSSMode` and `CorrectionMode` as the receiver was last set up with them: what the receive
  /// thread's parsers go by, since the screens change the profile itself while the receiver runs. Taken when
  /// the driver is made and as each configuration task (the port's opening, a link's start or stop) begins
  /// and ends.
  [[nodiscard]] int SetUpGnssMode() const { return m_setUpGnssMode.load(); }
  [[nodiscard]] int SetUpCorrectionMode() const { return m_setUpCorrectionMode.load(); }
  [[nodiscard]] std::uint32_t ModelCode() const { return m_nModelCode; }
  [[nodiscard]] bool IsPortActive() const { return m_bPortActive.load(); }
  [[nodiscard]] int LinkState() const { return m_nLinkState; }
  [[nodiscard]] int OutputRate() const { return m_nOutputRate; }
  [[nodiscard]] const G2DataLBandConfig& LBandConfig() const { return m_LBandConfig; }
  /// The L-band configuration and the radio's settings as the screens edit them between the driver's read
  /// and write tasks (link sub-kinds 3 and 4 without a record, tasks 9 and 8).
  [[nodiscard]] G2DataLBandConfig& EditLBandConfig() { return m_LBandConfig; }
  [[nodiscard]] G2DataRadioConfig& RadioConfig() { return m_RadioConfig; }
  /// The caster's source table that configuration task 5 fetched; not changed until the next fetch.
  [[nodiscard]] const G2DataNTRIPSourcetable& SourceTable() const { return m_SourceTable; }
  /// How task 5 fetches the table when the driver offers two ways (`OffersSourceTableChoice`).
  void SetSourceTableAnswer(int answer) { m_nSourceTableArg = answer; }
  void SetLinkState(int state) { m_nLinkState = state; }
  /// The role of the next link start (`LinkKind`) and its sub-kind (null: none).
  void SetLinkKind(int kind, void* subKind = nullptr) {
    m_nLinkKind = kind;
    m_pLinkArg = subKind;
  }
  /// Whether the reference position was given to this driver; a reference link can't start without it.
  [[nodiscard]] bool HasReferencePosition() const { return m_bReferencePositionSet != 0; }
  void SetReferencePositionSet(int set) { m_bReferencePositionSet = set; }
  void SetKeepLineSettings(int keep) { m_bKeepLineSettings = keep; }
  /// The store of profiles and of the link's settings, which the link takes from it now and at every opening.
  void SetConfig(CGPSConfig* config);
  /// What the receiver's port learns of the program (the trace switch among it), asked at every opening so
  /// that the current settings hold; without it the port keeps its own defaults and writes no trace.
  void SetPortEnvironment(std::function<PortEnvironment()> environment) { m_portEnvironment = std::move(environment); }
  /// The program folder that the trace and the demonstration file lie in; empty: the program's own.
  void SetProgramFolder(const QString& folder) { m_programFolder = folder; }
  /// The frames the receive thread handed to a parser since construction.
  [[nodiscard]] long FramesParsed() const { return m_framesParsed.load(); }

  // Text replies. Fields are split by ',' ';' and '*', numbered from 1; braces and double quotes protect
  // separators; an empty field can't be read.
  [[nodiscard]] static int CountFields(const QString& text);
  static int GetField(const QString& text, int n, QString& out);
  static int GetFieldInt(const QString& text, int n, std::int32_t& out);
  static int GetFieldUInt(const QString& text, int n, std::uint32_t& out);
  /// The field read whole as a finite number; 0, `out` untouched, for a missing or empty field and for one
  /// that holds anything else.
  static int GetFieldDouble(const QString& text, int n, double& out);
  /// The field as zero-terminated bytes, one per character. A field that does not fit `size` bytes with
  /// its terminator fails and leaves `out` untouched.
  static int GetFieldChars(const QString& text, int n, char* out, std::size_t size);
  /// The number written just before the first `unit` of a reply, as "438.125" in "F=438.125 MHz", read
  /// whole; nothing when the reply has no such unit, no number before it or one run on from a letter.
  [[nodiscard]] static std::optional<double> NumberBeforeUnit(const QString& reply, QLatin1String unit);

  /// The fields of one reply, split once by the same rules, for parsers that read many of them.
  class FieldList {
   public:
    explicit FieldList(const QString& text);
    [[nodiscard]] int Count() const { return m_count; }
    /// False for a missing or empty field; one pair of outer braces is removed.
    bool Get(int n, QStringView& out) const;
    bool GetText(int n, QString& out) const;
    bool GetInt(int n, std::int32_t& out) const;
    /// The field read whole as a finite number; false, `out` untouched, for a missing or empty field and
    /// for one that holds anything else.
    bool GetDouble(int n, double& out) const;
    /// True when each of these fields is missing, empty or a finite number read whole; a field that holds
    /// anything else makes the record it belongs to unreadable.
    [[nodiscard]] bool NumbersRead(std::initializer_list<int> numbers) const;

   private:
    static constexpr int kMaxFields = 64;
    QString m_text;  ///< its own copy: a list made of a temporary text (an edited line) outlives it
    int m_count = 0;
    std::array<qsizetype, kMaxFields + 1> m_separators{};  ///< m_separators[n] ends field n
  };

  // Checksums.
  /// Appends "*", the XOR of the bytes after the first as two upper-case hex digits, CR and LF; `sentence`
  /// must have room for 5 more bytes.
  static void AppendNmeaChecksum(char* sentence);
  /// 1 when the frame's STX sum, NMEA "*hh", rotating "@hh" or "#...*crc32" checksum holds, or when it has
  /// none of these forms; 0 when a checksum it carries is wrong.
  [[nodiscard]] static int VerifyChecksum(const char* frame, int length);
  /// False when `line`, its line end aside, is a "$" sentence ending in a "*hh" checksum that does not
  /// hold; true for one whose checksum holds and for a line that carries none.
  [[nodiscard]] static bool SentenceChecksumHolds(QStringView line);
  [[nodiscard]] static std::uint8_t ByteSum(const std::uint8_t* bytes, int start, int count);

  // Binary fields; `bigEndian` 1 means most significant byte first, any other value least significant first.
  [[nodiscard]] static std::uint8_t GetByte(const std::uint8_t* bytes, int offset) { return bytes[offset]; }
  static void PutByte(std::uint8_t* bytes, int offset, unsigned value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
  }
  [[nodiscard]] static std::uint16_t GetUInt16(const std::uint8_t* bytes, int offset, int bigEndian);
  static void PutUInt16(std::uint8_t* bytes, int offset, std::uint16_t value, int bigEndian);
  [[nodiscard]] static std::uint32_t GetUInt32(const std::uint8_t* bytes, int offset, int bigEndian);
  [[nodiscard]] static std::int32_t GetInt32(const std::uint8_t* bytes, int offset, int bigEndian) {
    return static_cast<std::int32_t>(GetUInt32(bytes, offset, bigEndian));
  }
  [[nodiscard]] static std::uint64_t GetUInt64(const std::uint8_t* bytes, int offset, int bigEndian);
  static void PutUInt64(std::uint8_t* bytes, int offset, std::uint32_t low, std::uint32_t high, int bigEndian);
  /// 8 bytes as an IEEE 754 double; `reverse` 1 reverses their order first.
  [[nodiscard]] static double GetDouble(const std::uint8_t* bytes, int offset, int reverse);
  static void ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* source, int offset, int reverse,
                        int terminate);
  static void WriteBytes(const std::uint8_t* source, int count, std::uint8_t* destination, int offset, int reverse);
  /// 1 after copying `count` bytes, zero-terminated; 0 (destination untouched) when they don't fit.
  static int CopyField(const std::uint8_t* source, std::uint8_t* destination, int destinationSize, int offset,
                       int count);
  static void ReadString(QString& out, const std::uint8_t* source, int offset, int count);

  /// A number read from a reply as an int, its fraction dropped; 0 for one outside the int range or no number.
  [[nodiscard]] static int NumberToInt(double number) {
    return number > -2147483649.0 && number < 2147483648.0 ? static_cast<int>(number) : 0;
  }

  /// True when `width` bytes at `offset` lie inside a received frame of `frameLength` bytes.
  [[nodiscard]] static bool FitsFrame(int frameLength, int offset, int width) {
    return offset >= 0 && width >= 0 && frameLength >= 0 && offset <= frameLength - width;
  }
  // The same readers for a received frame of `frameLength` bytes: a read past its end fails, and `out` is
  // left as it was.
  static bool GetUInt16(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint16_t& out);
  static bool GetUInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint32_t& out);
  static bool GetInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::int32_t& out);
  static bool GetUInt64(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint64_t& out);
  static bool GetDouble(const std::uint8_t* frame, int frameLength, int offset, int reverse, double& out);
  static bool ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* frame, int frameLength, int offset,
                        int reverse, int terminate);
  static bool ReadString(QString& out, const std::uint8_t* frame, int frameLength, int offset, int count);

  // NMEA and GPS time.
  /// Takes a GSA sentence or one GSV sentence; 1 when it took a GSA or completed a GSV series, else `result`.
  int ParseNmeaSatellites(const QString& sentence, int result);
  /// The same for a sentence whose fields the parser has already split.
  int ParseNmeaSatellites(const FieldList& fields, int result);
  /// Satellite `block` (0 to 3) of a GSV sentence: id, elevation, azimuth and the first signal-to-noise
  /// value (0 when empty); false, `out` untouched, when id, elevation or azimuth does not read.
  static bool ReadGsvSatellite(const FieldList& fields, int block, G2DataSatellite& out);
  /// The UTC date-time of date ddmmyy (empty: today) and time hhmmss[.ss]; parts out of range become today's.
  [[nodiscard]] static QDateTime ParseNmeaDateTime(const QString& date, const QString& time);
  /// The solution type of a GGA quality indicator: 1 autonomous, 2 DGPS, 3 and 4 RTK fixed, 5 RTK float,
  /// 7 manual, 9 SBAS; anything else no solution.
  [[nodiscard]] static int SolutionOfGgaQuality(int quality);
  /// Decimal degrees of dddmm.mmmm, negative for "S" and "W". Nothing unless the text is whole degrees (at
  /// most three digits), two digits of whole minutes, a decimal point and at least one digit, the minutes
  /// below 60, the hemisphere one of "N", "S", "E" and "W", and the value within 90 degrees for a latitude
  /// or 180 for a longitude.
  [[nodiscard]] static std::optional<double> ParseNmeaCoordinate(QStringView text, QStringView hemisphere);
  [[nodiscard]] static std::optional<double> ParseNmeaCoordinate(const QString& text, const QString& hemisphere) {
    return ParseNmeaCoordinate(QStringView(text), QStringView(hemisphere));
  }
  /// The position of a GGA sentence; each part is nothing when its fields are empty. The height is the
  /// altitude plus the geoid separation (the altitude alone when no separation is given).
  struct GgaPosition {
    std::optional<double> latitude, longitude, height;
    std::optional<double> hdop, correctionAge;
  };
  /// Reads the position fields of a GGA sentence and its HDOP and correction age; false, when a coordinate,
  /// the altitude, the separation, the HDOP or the age is given and does not read whole, in its range: the
  /// sentence is then refused as a whole.
  [[nodiscard]] static bool ReadGgaPosition(const FieldList& fields, GgaPosition& out);
  /// Whether a position that a receiver sent may be published: latitude within 90 degrees, longitude
  /// within 180 and a height, all finite. A position that is not is never published as a solution.
  [[nodiscard]] static bool IsPublishablePosition(double latitude, double longitude, double height);
  [[nodiscard]] static QDateTime GpsTimeToDate(int week, unsigned seconds);
  static void DateToGpsTime(const QDateTime& time, int& week, unsigned& seconds);
  [[nodiscard]] static int DateToGpsWeek(const QDateTime& time);
  [[nodiscard]] static unsigned DateToGpsSecondOfWeek(const QDateTime& time);
  /// A time-dependent seven-parameter similarity transformation of one Earth-centred point, in place.
  /// Rotations in radians, scale as the part added to 1, epochs in the caller's unit (decimal years);
  /// `reverse` 1 negates every parameter.
  static void HelmertTransform(double t0, double tx, double ty, double tz, double dtx, double dty, double dtz,
                               double rx, double ry, double rz, double drx, double dry, double drz, double s, double ds,
                               int reverse, double t, double& x, double& y, double& z);

  // Helpers of the text-command drivers.
  /// Decimal degrees of a text such as "N49d12m34.5678s"; S or W first makes it negative. Nothing unless
  /// degrees, minutes and seconds all read whole, none negative, minutes and seconds below 60, nothing follows
  /// and the value lies within `limit` degrees (90 for a latitude).
  [[nodiscard]] static std::optional<double> ParseDmsText(const QString& text, double limit = 180);
  /// Date ddmmyy (empty: today's local date) and time hhmmss, fractions dropped.
  static void DateTimeFromText(QDateTime& out, const QString& date, const QString& time);

 signals:
  /// A new position stands in the published record.
  void PositionUpdated();

 protected:
  // Parsers of the other reply forms, called by the receive thread by `m_nReplyKind` instead of the driver's:
  // 1 when the frame answers the pending command, whose verdict they write into `m_nReplyVerdict`.
  /// The radio of `m_nRadioCommandSet`, direct or behind the receiver.
  int ParseRadioReply(const char* frame, int length);
  /// The controller's reply to a caret packet.
  int ParseCaretReply(const char* frame, int length);
  /// The controller's reply to a dollar packet, or the modem's to a modem command.
  int ParseDollarReply(const char* frame, int length);
  /// Puts `Framing` on the port.
  void ApplyFraming();
  /// The result of a file listing, `listed`; when it is 1, `fileName` becomes the current file of the
  /// published file list (empty when none is logged to).
  int TakeCurrentLogFile(int listed, QString& fileName);
  /// The shutdown of the receivers that are only told to stop their outputs: 1 when `StopOutputs` gave 1.
  int ShutdownByStoppingOutputs() { return StopOutputs() == 1 ? 1 : 0; }
  /// Sets the message line of the running configuration task's wait window.
  void ShowWaitMessage(const QString& text);
  /// Records an error of the running configuration task; the first one counts.
  void RecordWaitError(const QString& text);
  /// Records a result text of the running configuration task, which the wait window shows when it ends.
  void RecordWaitResult(const QString& text);
  /// Stops the receive thread and joins it; a driver whose own members its parser uses calls this first
  /// in its destructor.
  void StopReceiveThread();
  /// Ends the exchange under way and every later one at once, with no reply: the driver is going.
  void AbortExchanges();
  /// Joins a configuration task that still runs (its wait window closed); a driver whose own members the
  /// task uses calls this in its destructor, once it has made the task's waits end.
  void StopConfigurationTask() { m_hConfigThread.Stop(); }

  /// Hands the link the fixed-credential settings of the store, when there is one.
  void HandLinkSettings();
  /// Copies the profile's roles into `SetUpGnssMode` and `SetUpCorrectionMode`.
  void TakeSetUpRoles();

  /// The running configuration task's wait window as the port sees it: its texts become the wait message.
  class WaitWindow final : public IProgress {
   public:
    explicit WaitWindow(G2Base& driver) : m_driver(driver) {}
    void SetText(const QString& text) override { m_driver.ShowWaitMessage(text); }
    void SetFraction(double) override {}
    [[nodiscard]] bool IsCancelled() const override { return false; }

   private:
    G2Base& m_driver;
  };

  CGPSSerial m_Port;
  WaitWindow m_waitWindow{*this};
  std::function<PortEnvironment()> m_portEnvironment;
  Event m_hDataReady;  ///< the port signals it for every frame
  /// Held by the receive thread while a frame is parsed, and by whoever else writes the working record;
  /// never while waiting for a reply.
  std::recursive_mutex m_workDataLock;
  G2Data m_WorkData;  ///< written by the parser only
  structProfileG2* m_pProfile = nullptr;
  std::atomic<int> m_setUpGnssMode{0}, m_setUpCorrectionMode{1};
  CGPSConfig* m_pConfig = nullptr;
  IReceiverHost* m_pHost = nullptr;
  std::uint32_t m_nModelCode = 0;
  int m_nReplyTimeout = 5;  ///< s
  int m_nReplyVerdict = 2;  ///< 0 accepted, 2 none yet; written by the parser before "Response"
  std::atomic<bool> m_bPortActive{true};
  int m_nOutputRate = 0;
  Event m_hResponse;                            ///< "Response"
  TimedRecursiveMutex m_hSendMutex;             ///< "MutexForSendingData"
  char m_szLastCommand[kCommandCapacity] = {};  ///< the pending command; written under `m_workDataLock`
  std::atomic<int> m_nLastCommandLen{0};
  std::atomic<int> m_nReplyKind{kReplyDriver};
  int m_nPeriodicTimeout = 2;    ///< s
  double m_dPeriodicRate = 1.0;  ///< cycles per second
  int m_nElevationMask = 0;      ///< degrees
  int m_nRawLogState = 0;        ///< 0 unknown, 1 off, 2 on
  QString m_strRawLogFile;
  std::atomic<int> m_nLinkState{kLinkNone};
  int m_nSatSystems = 38;
  int m_bGlonass = 1;
  int m_nConfigTask = 0;
  int m_bKeepLineSettings = 0;
  G2DataSatelliteList m_Satellites;  ///< the GSV series being collected
  int m_nNextGsv = 0;                ///< the number of the series' next sentence; 0 while none is collected
  int m_nLinkKind = 0;
  int m_bReferencePositionSet = 0;
  void* m_pLinkArg = nullptr;
  int m_nSourceTableArg = 0;
  int m_bLinkPrompted = 0;
  int m_nRadioCommandSet = 1;
  G2DataRadioConfig m_RadioConfig;
  structRadioSettings m_RadioSettings;  ///< the radio behind the receiver, as the relay operations read it
  G2DataLBandConfig m_LBandConfig;
  G2DataNTRIPSourcetable m_SourceTable;
  int m_bModemSourceTable = 0, m_bModemNtripConnect = 0;
  QString m_strReply;
  /// The reply frame that the controller's last caret packet captured; receive thread while one is pending.
  std::uint8_t m_ReplyBuffer[kCommandCapacity] = {};
  int m_nReplyBufferLen = 0;

  /// 1 when the receiver's position sentence gives the satellites used, so that a GSA sentence (one per
  /// constellation from a combined receiver) leaves the count alone.
  int m_bSatellitesUsedFromFix = 0;
  /// The satellites that the last GSA sentence listed: at most 12.
  struct UsedSatellites {
    std::array<int, 12> ids{};
    int count = 0;
  } m_UsedSatellites;

 private:
  /// Passes the internet link's requests to the driver's slots.
  class InternetOwner : public IInternetOwner {
   public:
    explicit InternetOwner(G2Base& driver) : m_driver(driver) {}
    void WritePort(const char* bytes, int length) override { m_driver.WritePort(bytes, length); }
    void ForwardCorrections(const char* bytes, int length) override { m_driver.ForwardCorrections(bytes, length); }
    void ForwardServiceCorrections(const char* bytes, int length) override {
      m_driver.ForwardServiceCorrections(bytes, length);
    }
    bool GetLatestData(G2Data& data) override { return m_driver.GetData(data); }
    void SetWaitError(const QString& text) override { m_driver.RecordWaitError(text); }
    void PostNotice(const QString& title, const QString& text) override {
      if (m_driver.m_pHost) m_driver.m_pHost->PostNotice(title, text);
    }

   private:
    G2Base& m_driver;
  };

  bool SendAndWait(const char* command, int length, int timeoutSeconds);
  /// The port's settings that the packet, radio and modem exchanges change, to be put back on every exit.
  struct KeptPortSettings {
    int frameMode = 0;
    QByteArray terminators;
    bool inactivityReport = false;
  };
  KeptPortSettings KeepPortSettings();
  void RestorePortSettings(const KeptPortSettings& kept);
  /// The device's beep, through the port's environment.
  void SoundBeep();
  /// Source-table text of the controller or the modem: every whole "STR;" record goes into `m_SourceTable`.
  void TakeSourceTableText(const QString& text);
  int ParseModemReply(const QString& reply);
  /// A radio command sent once: its verdict (0 answered, 2 no reply).
  int SendRadioText(const QByteArray& command, int timeoutSeconds);
  // The radio command sets, each with its read, write and reply parser.
  int QueryBinaryRadio(int radioKind);
  int ConfigureBinaryRadio(int radioKind);
  int ParseBinaryRadioReply(const std::uint8_t* frame, int length);
  int QuerySlRadio();
  int ConfigureSlRadio();
  int ParseSlRadioReply(const QString& reply);
  int EscapeLinkRadio();
  int QueryLinkRadio();
  int ConfigureLinkRadio();
  int ParseLinkRadioReply(const QString& reply);
  /// What the "link" radios share: the channel spacing of a "link space" code (0 unknown), the verdict of a
  /// status code "@00" to "@05" in a reply (-1 none; "@00" counts only when the pending command is not
  /// "state temp"), and a channel line "C<number> F<frequency> . ." of "map".
  [[nodiscard]] static int LinkSpacingOfCode(int code);
  [[nodiscard]] static int LinkRadioStatus(const QString& reply, bool temperaturePending);
  static bool ParseChannelMapLine(const QString& reply, QString& name, double& frequency);
  // The relay kinds.
  int EscapeRelayLinkRadio();
  int QueryRelaySatel(const QByteArray& prefix);
  int QueryRelayLinkRadio();
  int QueryControllerRadio();
  int QuerySyncRadio();
  int ConfigureRelayLinkRadio(int index, int protocol, int power);
  int ConfigureSyncRadio();
  int ParseRelaySatelReply(const QString& reply);
  int ParseRelayLinkReply(const QString& reply);
  int ParseSyncRadioReply(const std::uint8_t* frame, int length);
  /// The modem's command exchange: the routing packet, the port set up for its lines and put back after.
  int RunModemOperation(int firstWaitMs, const std::function<int()>& commands);
  /// The GGA sentence of the working position, for the modem to upload.
  QByteArray WorkingGga();
  void ReceiveThread();
  void HandleFrame(const char* frame, int length);
  void PeriodicSendThread(const WorkerThread::Control& control);
  /// Runs the configuration task `m_nConfigTask`; a link start reads and fills `linkSettings` (null: none).
  /// `linkDone`, when given, is set once `linkSettings` holds the link's outcome, before the window is ended.
  void ConfigureThread(int run, structRadioSettings* linkSettings, std::atomic<bool>* linkDone = nullptr);
  int OpenAtAutomaticRate(const structPortSettings& port, int profileBaud);
  [[nodiscard]] QString ProgramPath(const QString& name) const;

  std::unique_ptr<structProfileG2> m_ownProfile;  ///< the profile of a driver made without a store
  TimedRecursiveMutex m_dataLock;                 ///< "MutexForGettingGPSData"
  G2Data m_SharedData;
  std::uint64_t m_sharedPositions = 0;  ///< positions announced with `m_SharedData`, under `m_dataLock`
  std::mutex m_verdictLock;
  bool m_verdictLatched = false;
  int m_latchedVerdict = 2;
  std::atomic<bool> m_abortExchange{false};  ///< the driver stops: no exchange waits any more
  InternetOwner m_internetOwner{*this};
  G2Internet m_Internet{&m_internetOwner};
  QString m_programFolder;
  QString m_relayText;           ///< a relayed Satel reply collected over several pass-through records
  int m_relayProtocolBlock = 0;  ///< 1 while the protocol lines of "link /?" come

  Event m_hReceiveStop{Event::Reset::Manual};  ///< "ThreadMonitorStop"
  std::thread m_hReceiveThread;
  bool m_wentInactive = false;  ///< receive thread only
  std::atomic<long> m_framesParsed{0};

  WorkerThread m_hPeriodicThread;
  TimedRecursiveMutex m_hQueueMutex;  ///< "MutexForThreadStatus"
  std::array<std::array<char, kCommandCapacity>, kPeriodicSlots> m_PeriodicCmd{};
  std::array<int, kPeriodicSlots> m_nPeriodicLen{};
  bool m_periodicStarted = false;

  WorkerThread m_hConfigThread;
  std::atomic<int> m_configRun{0};
  std::mutex m_waitErrorLock;
  QString m_configError;  ///< the first error of the running task when there is no host
  /// Lives as long as this driver: a task's window, which may outlive it, asks it after the window.
  std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};
