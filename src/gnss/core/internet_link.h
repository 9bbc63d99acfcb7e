#pragma once
/// `G2Internet`: the handheld's own TCP link to a correction source or sink, one per receiver driver. It runs
/// one connection at a time on a worker thread of its own, as a raw network client (mode 4), an NTRIP client
/// (8, with failover between caster entries) or an NTRIP server (16, uploading what its own serial port
/// reads). Received corrections go to one destination, the routing. Every wait of the worker ends at once
/// when the link is stopped, and `Stop` joins the worker before it closes anything.
#include "gnss/core/gnss_data.h"
#include "instruments/device_port.h"
#include "platform/base/sync.h"
#include "platform/base/text.h"
#include "platform/base/worker_thread.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;

/// What the link needs of the driver that embeds it and of the program around it. Called on the worker.
class IInternetOwner {
 public:
  virtual ~IInternetOwner() = default;
  /// Routing 2: the bytes go raw to the receiver's port.
  virtual void WritePort(const char* bytes, int length) = 0;
  /// Routing 4 and 8.
  virtual void ForwardCorrections(const char* bytes, int length) = 0;
  virtual void ForwardServiceCorrections(const char* bytes, int length) = 0;
  /// The receiver's latest data; false when none could be had.
  virtual bool GetLatestData(G2Data& data) = 0;
  /// An error for the wait window; the window keeps the first.
  virtual void SetWaitError(const QString& text) = 0;
  /// A notice for the instrument control bar.
  virtual void PostNotice(const QString& title, const QString& text) = 0;
};

/// Modes and routings.
enum InternetMode : int { kModeNetworkClient = 4, kModeNtripClient = 8, kModeNtripServer = 16 };
enum InternetRouting : int {
  kRouteOwnPort = 1,
  kRouteReceiverPort = 2,
  kRouteForward = 4,
  kRouteForwardService = 8,
};
/// Authentication of a caster entry.
enum NtripAuth : int { kAuthNone = 0, kAuthBasic = 1, kAuthDigest = 2 };
/// The defaults of the settings that the fixed-credential mountpoint request ("user:password") and the
/// fixed-password SOURCE request send: the values that the receiver's modem firmware expects.
inline constexpr const char* kDefaultFixedCredentials = "Kray:Tindlemo";
inline constexpr const char* kDefaultFixedSourcePassword = "7plm4okn";
/// The most a source table may hold, and the longest its download may take: a large caster's table is a
/// few megabytes and comes within seconds.
inline constexpr qsizetype kSourceTableBytes = qsizetype{16} << 20;
inline constexpr std::chrono::seconds kSourceTableTime{60};

/// One caster entry. Texts are cut to their field widths (one byte is kept for the terminator).
class G2InternetNTRIPClient {
 public:
  virtual ~G2InternetNTRIPClient() = default;
  std::string m_szHost;  ///< 200
  unsigned short m_nPort = 0;
  std::string m_szUser;        ///< 32
  std::string m_szPassword;    ///< 32
  std::string m_szMountpoint;  ///< 102, without the leading slash
  int m_bSendGGA = 1;
  double m_dDataInterval = 1.0;  ///< seconds between correction messages; every socket wait derives from it
  int m_nAuthType = kAuthBasic;
  int m_nRetries = 3;
  int m_bEnabled = 1;
};

class G2InternetNTRIPServer {
 public:
  virtual ~G2InternetNTRIPServer() = default;
  std::string m_szHost;  ///< 200
  unsigned short m_nPort = 0;
  std::string m_szMountpoint;  ///< 101
  std::string m_szPassword;    ///< 33
  int m_nRetries = 3;          ///< failed reconnections allowed beyond the first
};

class G2InternetNetworkClient {
 public:
  virtual ~G2InternetNetworkClient() = default;
  std::string m_szHost;  ///< 200
  unsigned short m_nPort = 0;
  std::string m_szUser;      ///< 32
  std::string m_szPassword;  ///< 34
  int m_bSendGGA = 1;
};

/// Decodes a chunked transfer as a byte stream: chunks may arrive split over any number of receives.
class ChunkedDecoder {
 public:
  /// The payload bytes that `bytes` completes.
  QByteArray Feed(const QByteArray& bytes);
  void Reset() { *this = ChunkedDecoder(); }
  [[nodiscard]] bool Ended() const { return m_state == State::Ended; }

 private:
  enum class State { Size, Data, DataEnd, Ended } m_state = State::Size;
  QByteArray m_sizeLine;
  long long m_left = 0;
  int m_endBytes = 0;
};

struct CasterReply;

/// What the link's time-outs and upload periods count on: the program's clock, unless a test hands the link
/// a clock of its own, which moves only as the test moves it. The pauses between tries keep the program's
/// clock.
class ILinkClock {
 public:
  virtual ~ILinkClock() = default;
  /// Any thread.
  [[nodiscard]] virtual Clock::TimePoint Now() const = 0;
};

class G2Internet {
 public:
  /// `owner` may be null: routings 2, 4 and 8 then drop the bytes.
  explicit G2Internet(IInternetOwner* owner = nullptr);
  ~G2Internet();
  G2Internet(const G2Internet&) = delete;
  G2Internet& operator=(const G2Internet&) = delete;

  int m_nMode = kModeNtripClient;
  int m_nRouting = 0;
  structPortSettings m_SerialSettings;
  unsigned m_nGgaPeriod = 10000;  ///< ms between GGA uploads
  int m_nFirstNtripClient = 0;
  int m_nCurrentNtripClient = 0;
  G2InternetNTRIPServer m_NtripServer;
  G2InternetNetworkClient m_NetworkClient;

  /// Starts a connection and waits for its first outcome: 1 connected, 0 failed (everything closed).
  int Start(int mode);
  /// Stops and joins the worker, closes the socket and the own serial port. 1 when all closed cleanly.
  int Stop();
  /// Any thread: asks the running job to end, as `Stop` would, without touching the socket it uses; a
  /// source-table download behind the wait window ends with it.
  void RequestStop() { m_stop.Set(); }
  /// 1 drops received bytes instead of routing them; pausing a running link lets a block being routed finish.
  void SetPaused(int paused);
  [[nodiscard]] int IsPaused() const { return m_bPaused.load(); }
  [[nodiscard]] int IsConnected() const { return m_connected.load() ? 1 : 0; }
  /// For tests, while no connection runs: the time-outs count on `clock`, or on the program's clock again
  /// when it is null. `clock` must outlive the connections that count on it.
  void SetClock(const ILinkClock* clock) { m_clock = clock; }
  void SetSerialSettings(int port, int baud, int dataBits, int stopBits, int parity);
  /// Null texts leave their field as it is.
  void SetNtripServer(const char* host, int port, const char* mountpoint, const char* password);
  void SetNetworkClient(const char* host, int port, const char* user, const char* password, int sendGga);

  void AddNtripClient(const char* host, int port, const char* mountpoint, const char* user, const char* password,
                      int sendGga, double dataInterval, int authType, int retries, int enabled);
  void RemoveAllNtripClients();
  [[nodiscard]] int GetNtripClientCount() const { return static_cast<int>(m_NtripClients.size()); }
  [[nodiscard]] G2InternetNTRIPClient* GetNtripClient(int index);
  /// The first enabled entry at or after `start`, circularly; null when `start` is beyond the list or none is
  /// enabled.
  G2InternetNTRIPClient* FindEnabledNtripClient(int start, int* index = nullptr);
  /// The next enabled entry after `current`, stopping before `first` comes round again.
  G2InternetNTRIPClient* FindNextNtripClient(int first, int current, int* index);

  /// Fetches a caster's source table on the caller's thread: 1 and `table` filled, or 0 and `table` empty.
  int DownloadSourceTable(const char* host, int port, G2DataNTRIPSourcetable& table);
  /// One "STR;" line; 1 when mountpoint and format are present.
  static int ParseStrRecord(const QByteArray& line, G2DataNTRIPMountpoint& record);

  // The texts that go on the wire. Each returns false, writing nothing, when a value holds a control
  // character, which would change the request.
  /// GGA with checksum and CR LF, at the current UTC time.
  static QByteArray BuildGGA(double latitude, double longitude, double height, int solutionType, double age,
                             const QString& stationId);
  /// The same at a given UTC time.
  static QByteArray BuildGGA(double latitude, double longitude, double height, int solutionType, double age,
                             const QString& stationId, const QTime& utc);
  static bool BuildGetRequest(int authType, const std::string& mountpoint, const std::string& user,
                              const std::string& password, QByteArray& out);
  static QByteArray BuildSourceTableRequest();
  bool BuildFixedGetRequest(const std::string& mountpoint, QByteArray& out) const;
  static bool BuildSourceRequest(const std::string& mountpoint, const std::string& password, QByteArray& out);
  bool BuildFixedSourceRequest(const std::string& mountpoint, QByteArray& out) const;
  static bool BuildLoginSentence(const std::string& user, const std::string& password, QByteArray& out);
  [[nodiscard]] static QByteArray Base64Encode(const QByteArray& text) { return text.toBase64(); }

  /// The credentials of the fixed-credential requests ("user:password"), and the fixed source password:
  /// settings of the receiver profiles' file, handed in by the driver that owns the link.
  void SetFixedCredentials(const std::string& credentials) { m_fixedCredentials = credentials; }
  void SetFixedSourcePassword(const std::string& password) { m_fixedSourcePassword = password; }

  [[nodiscard]] static int IsDottedIPv4(const char* host);
  [[nodiscard]] static int GetIPv4Octet(const char* host, int index);

  /// The last Digest challenge.
  struct DigestChallenge {
    std::string realm, qop, nonce, opaque, algorithm;
  };
  /// The Digest authorization line for a request of `mountpoint`, or empty when a value holds a control
  /// character. `clientNonce` is eight lower-case hex digits.
  static QByteArray DigestAuthorization(const DigestChallenge& challenge, const std::string& mountpoint,
                                        const std::string& user, const std::string& password,
                                        const std::string& clientNonce = "0a4f113b");
  /// Reads one parameter of a "WWW-Authenticate: Digest" line's rest; false when it is missing.
  static bool GetDigestParameter(const std::string& parameters, const char* name, std::string& value);

 private:
  enum class Reply { Failed, Connected, Challenged };
  bool OpenSocket(const std::string& host, int port);
  void CloseSocket();
  /// Sends every byte; false on an error, a stall beyond `timeout` or a stop.
  bool Send(const QByteArray& bytes, Clock::Duration timeout);
  /// Up to 1000 bytes; empty on time-out, error, close or stop (`closed` tells the close).
  QByteArray Receive(Clock::Duration timeout, bool* closed = nullptr);
  /// How a peer's reply came.
  enum class ReplyRead { Whole, Closed, TooLong, TimedOut, Failed };
  /// Receives a peer's reply, however many receives it takes, until `headerEnd` finds its header whole, the
  /// peer closes, `kReplyHeaderBytes` have come without a whole header, or `timeout` has passed since the
  /// request (told through the wait window); a stop or an error fails without a word. `reply` holds all that
  /// came, the stream bytes that followed the header among them.
  ReplyRead ReceiveReply(Clock::Duration timeout, qsizetype (*headerEnd)(const QByteArray&), QByteArray& reply);
  void Route(const QByteArray& bytes);
  void Deliver(const QByteArray& bytes);

  Reply RequestMountpoint(G2InternetNTRIPClient& entry, int authType);
  bool ConnectWithRetries(G2InternetNTRIPClient& entry);
  int NtripClientLoop();
  int NtripServerLoop();
  int NetworkClientLoop();
  bool SendSourceRequest();
  /// GGA of the receiver's latest data, or empty when there is none or no position.
  QByteArray LatestGga();
  [[nodiscard]] bool Stopping() const { return m_stop.IsSet(); }
  bool Sleep(Clock::Duration duration);
  /// The time that the time-outs count.
  [[nodiscard]] Clock::TimePoint Now() const;

  void Report(const QString& text);
  void Notice(const QString& title, const QString& text);

  IInternetOwner* m_pOwner;
  CGPSSerial m_Serial;
  Event m_hSerialEvent{Event::Reset::Automatic};
  std::unique_ptr<QTcpSocket> m_Socket;  ///< lives on the thread that runs the connection
  WorkerThread m_thread;
  Event m_hConnectedEvent{Event::Reset::Automatic};
  Event m_hFailedEvent{Event::Reset::Automatic};
  Event m_stop{Event::Reset::Manual};
  Event m_outcome{Event::Reset::Manual};  ///< the worker has ended
  std::atomic<int> m_result{0};           ///< 1 connected, 2 ended, as `Start` first saw it
  std::atomic<int> m_bPaused{0};
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_routing{false};  ///< a block is being routed
  std::atomic<const ILinkClock*> m_clock{nullptr};
  int m_bChunked = 0;
  ChunkedDecoder m_chunks;
  DigestChallenge m_digest;
  std::vector<std::unique_ptr<G2InternetNTRIPClient>> m_NtripClients;
  std::string m_fixedCredentials = kDefaultFixedCredentials;
  std::string m_fixedSourcePassword = kDefaultFixedSourcePassword;
};

/// What a caster's reply to a mountpoint request says: connected (with the stream bytes that followed the
/// header), a Digest challenge to answer, or a failure with the texts to show. A line with "sourcetable"
/// means the caster does not know the mountpoint, even when it also says "200 OK".
struct CasterReply {
  enum class Verdict { Failed, Connected, Challenged } verdict = Verdict::Failed;
  std::vector<const Text*> errors;
  bool chunked = false;
  bool challengeSeen = false;
  G2Internet::DigestChallenge challenge;
  QByteArray stream;
};
/// `awaitingChallenge`: the request went without authorization to a Digest caster, so 401 is expected. The
/// status and the HTTP errors are read from the status line alone.
[[nodiscard]] CasterReply ParseCasterReply(const QByteArray& reply, bool awaitingChallenge);
/// The most a peer's reply header may hold before it is given up on.
inline constexpr qsizetype kReplyHeaderBytes = 4000;
/// Where a caster's reply header ends and its stream begins, or -1 while the header is not whole: the status
/// line, and after an HTTP status line the header lines up to the blank line.
[[nodiscard]] qsizetype CasterHeaderEnd(const QByteArray& reply);
/// Where a reply's status line ends, its line feed included, or -1 while it is not whole.
[[nodiscard]] qsizetype StatusLineEnd(const QByteArray& reply);

/// What a caster's reply to a SOURCE request says, read from its status line: accepted ("OK" or "ICY 200 OK"),
/// or refused with the caster's words to show.
struct SourceReply {
  bool accepted = false;
  QString refusal;
};
[[nodiscard]] SourceReply ParseSourceReply(const QByteArray& reply);

/// Reads a source table as it arrives, in one pass: STR records, and whether the end line came.
class SourceTableReader {
 public:
  void Feed(const QByteArray& bytes);
  [[nodiscard]] bool Ended() const { return m_ended; }
  /// Ended, and every STR line had a mountpoint and a format.
  [[nodiscard]] bool Complete() const { return m_ended && !m_failed; }
  /// The records; the table's text is `Text`, made once the table is whole.
  [[nodiscard]] const G2DataNTRIPSourcetable& Table() const { return m_table; }
  [[nodiscard]] QString Text() const { return QString::fromLatin1(m_all); }
  /// Bytes kept so far.
  [[nodiscard]] qsizetype Size() const { return m_all.size(); }

 private:
  G2DataNTRIPSourcetable m_table;
  QByteArray m_all, m_line;
  bool m_ended = false;
  bool m_failed = false;
};
