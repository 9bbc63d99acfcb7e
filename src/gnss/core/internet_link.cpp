#include "gnss/core/internet_link.h"

#include "gnss/core/receiver_driver.h"
#include "gnss/core/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/survey/codes_and_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr int kReceiveCapacity = 1000;
constexpr auto kSlice = 10;  // ms of real time per socket wait, so that a stop is seen at once

/// Cuts a text to a field of `width` bytes, its terminator included.
std::string Fit(const char* text, std::size_t width) {
  std::string value = text ? text : "";
  if (value.size() >= width) value.resize(width - 1);
  return value;
}

/// The whole part of a number read from a field; 0 for a value no integer can hold.
int WholeNumber(const QString& text) {
  const double value = std::trunc(tatof(text));
  return std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<int>(value) : 0;
}

bool HasControl(const std::string& value) {
  for (const unsigned char c : value)
    if (c < 32 || c == 127) return true;
  return false;
}

Clock::Duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

QByteArray Hex(const QByteArray& bytes) { return bytes.toHex(); }
QByteArray Md5(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5); }

}  // namespace

// --- Chunked transfer ---------------------------------------------------------------------------------------

QByteArray ChunkedDecoder::Feed(const QByteArray& bytes) {
  QByteArray out;
  for (qsizetype k = 0; k < bytes.size() && m_state != State::Ended;) {
    const char c = bytes[k];
    switch (m_state) {
      case State::Size:
        ++k;
        if (c == '\n') {
          QByteArray digits = m_sizeLine.trimmed();
          if (const qsizetype semicolon = digits.indexOf(';'); semicolon >= 0) digits.truncate(semicolon);
          bool ok = false;
          m_left = digits.trimmed().toLongLong(&ok, 16);
          m_sizeLine.clear();
          if (!ok || m_left < 0) {
            m_left = 0;  // an unreadable size line: wait for the next one
            break;
          }
          m_state = m_left == 0 ? State::Ended : State::Data;
        } else if (m_sizeLine.size() < 64) {
          m_sizeLine += c;
        }
        break;
      case State::Data: {
        const qsizetype take = std::min<qsizetype>(bytes.size() - k, static_cast<qsizetype>(m_left));
        out += bytes.mid(k, take);
        k += take;
        m_left -= take;
        if (m_left == 0) {
          m_state = State::DataEnd;
          m_endBytes = 0;
        }
        break;
      }
      case State::DataEnd:
        ++k;
        if (c == '\n' || ++m_endBytes > 2) m_state = State::Size;
        break;
      case State::Ended:
        break;
    }
  }
  return out;
}

// --- Set-up -------------------------------------------------------------------------------------------------

G2Internet::G2Internet(IInternetOwner* owner) : m_pOwner(owner) {
  m_SerialSettings.Port = 1;
  m_SerialSettings.Baud = 38400;
  m_SerialSettings.DataBits = 8;
  m_SerialSettings.StopBits = 1;
  m_SerialSettings.Parity = 0;
}

G2Internet::~G2Internet() {
  Stop();
  RemoveAllNtripClients();
}

void G2Internet::SetSerialSettings(int port, int baud, int dataBits, int stopBits, int parity) {
  m_SerialSettings.Port = port;
  m_SerialSettings.Baud = baud;
  m_SerialSettings.DataBits = dataBits;
  m_SerialSettings.StopBits = stopBits;
  m_SerialSettings.Parity = parity;
}

void G2Internet::SetNtripServer(const char* host, int port, const char* mountpoint, const char* password) {
  if (host) m_NtripServer.m_szHost = Fit(host, 200);
  m_NtripServer.m_nPort = static_cast<unsigned short>(port);
  if (mountpoint) m_NtripServer.m_szMountpoint = Fit(mountpoint, 101);
  if (password) m_NtripServer.m_szPassword = Fit(password, 33);
}

void G2Internet::SetNetworkClient(const char* host, int port, const char* user, const char* password, int sendGga) {
  if (host) m_NetworkClient.m_szHost = Fit(host, 200);
  m_NetworkClient.m_nPort = static_cast<unsigned short>(port);
  if (user) m_NetworkClient.m_szUser = Fit(user, 32);
  if (password) m_NetworkClient.m_szPassword = Fit(password, 34);
  m_NetworkClient.m_bSendGGA = sendGga;
}

void G2Internet::AddNtripClient(const char* host, int port, const char* mountpoint, const char* user,
                                const char* password, int sendGga, double dataInterval, int authType, int retries,
                                int enabled) {
  auto entry = std::make_unique<G2InternetNTRIPClient>();
  entry->m_szHost = Fit(host, 200);
  entry->m_nPort = static_cast<unsigned short>(port);
  entry->m_szMountpoint = Fit(mountpoint, 102);
  entry->m_szUser = Fit(user, 32);
  entry->m_szPassword = Fit(password, 32);
  entry->m_bSendGGA = sendGga;
  entry->m_dDataInterval = dataInterval;
  entry->m_nAuthType = authType;
  entry->m_nRetries = retries;
  entry->m_bEnabled = enabled;
  m_NtripClients.push_back(std::move(entry));
}

void G2Internet::RemoveAllNtripClients() {
  m_NtripClients.clear();
  m_nFirstNtripClient = 0;
  m_nCurrentNtripClient = 0;
}

G2InternetNTRIPClient* G2Internet::GetNtripClient(int index) {
  return index >= 0 && index < GetNtripClientCount() ? m_NtripClients[std::size_t(index)].get() : nullptr;
}

G2InternetNTRIPClient* G2Internet::FindEnabledNtripClient(int start, int* index) {
  const int count = GetNtripClientCount();
  if (start < 0 || start >= count) return nullptr;
  for (int step = 0; step < count; ++step) {
    const int k = (start + step) % count;
    if (m_NtripClients[std::size_t(k)]->m_bEnabled == 1) {
      if (index) *index = k;
      return m_NtripClients[std::size_t(k)].get();
    }
  }
  return nullptr;
}

G2InternetNTRIPClient* G2Internet::FindNextNtripClient(int first, int current, int* index) {
  const int count = GetNtripClientCount();
  if (count == 0) return nullptr;
  for (int k = (current + 1) % count; k != first % count; k = (k + 1) % count) {
    if (m_NtripClients[std::size_t(k)]->m_bEnabled == 1) {
      if (index) *index = k;
      return m_NtripClients[std::size_t(k)].get();
    }
    if (k == current) break;
  }
  return nullptr;
}

int G2Internet::IsDottedIPv4(const char* host) {
  if (!host || !*host) return 0;
  int fields = 0, value = -1;
  for (const char* p = host;; ++p) {
    if (*p >= '0' && *p <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (*p - '0');
      if (value > 255) return 0;
    } else if (*p == '.' || *p == '\0') {
      if (value < 0) return 0;
      ++fields;
      value = -1;
      if (*p == '\0') break;
    } else {
      return 0;
    }
  }
  return fields == 4 ? 1 : 0;
}

int G2Internet::GetIPv4Octet(const char* host, int index) {
  if (index < 0 || index > 3 || !IsDottedIPv4(host)) return 0;
  const QList<QByteArray> parts = QByteArray(host).split('.');
  return parts[index].toInt();
}

// --- Wire texts ---------------------------------------------------------------------------------------------

QByteArray G2Internet::BuildGGA(double latitude, double longitude, double height, int solutionType, double age,
                                const QString& stationId) {
  return BuildGGA(latitude, longitude, height, solutionType, age, stationId, QDateTime::currentDateTimeUtc().time());
}

QByteArray G2Internet::BuildGGA(double latitude, double longitude, double height, int solutionType, double age,
                                const QString& stationId, const QTime& utc) {
  int quality = 1;
  switch (solutionType) {
    case kSolutionNone:
      quality = 0;
      break;
    case kSolutionDgps:
      quality = 2;
      break;
    case kSolutionRtkFloat:
      quality = 5;
      break;
    case kSolutionRtkFixed:
      quality = 4;
      break;
    default:
      break;
  }
  const auto split = [](double degrees, const char* pattern, char positive, char negative) {
    const char hemisphere = degrees < 0 ? negative : positive;
    degrees = std::fabs(degrees);
    double whole = std::floor(degrees);
    double minutes = (degrees - whole) * 60;
    if (std::round(minutes * 1e8) >= 60e8) {
      whole += 1;
      minutes = 0;
    }
    return Sprintf(pattern, whole, minutes, hemisphere);
  };
  const std::string latitudeText = split(latitude, "%02.0f%011.8f,%c", 'N', 'S');
  const std::string longitudeText = split(longitude, "%03.0f%011.8f,%c", 'E', 'W');
  std::string tail = ",";
  if (age != -1.0 && !stationId.isEmpty()) tail = Sprintf("%.1f,%04d", age, WholeNumber(stationId));
  char sentence[256];
  const std::string body = Sprintf("$GPGGA,%02d%02d%02d.00,%s,%s,%d,06,2.0,%.3f,M,0.000,M,%s", utc.hour(), utc.minute(),
                                   utc.second(), latitudeText, longitudeText, quality, height, tail);
  std::snprintf(sentence, sizeof sentence - 6, "%s", body.c_str());
  G2Base::AppendNmeaChecksum(sentence);
  return QByteArray(sentence);
}

bool G2Internet::BuildGetRequest(int authType, const std::string& mountpoint, const std::string& user,
                                 const std::string& password, QByteArray& out) {
  if (HasControl(mountpoint) || HasControl(user) || HasControl(password)) return false;
  std::string authorization;
  if (authType == kAuthBasic)
    authorization =
        "Authorization: Basic " + Base64Encode(QByteArray::fromStdString(user + ":" + password)).toStdString() + "\r\n";
  out = QByteArray::fromStdString(
      Sprintf("GET /%s HTTP/1.0\r\nUser-Agent: NTRIP Zandrovelle\r\n%sAccept: */*\r\nConnection: close\r\n\r\n",
              mountpoint, authorization));
  return true;
}

QByteArray G2Internet::BuildSourceTableRequest() {
  return "GET / HTTP/1.0\r\nUser-Agent: NTRIP Zandrovelle\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

bool G2Internet::BuildFixedGetRequest(const std::string& mountpoint, QByteArray& out) const {
  if (HasControl(mountpoint)) return false;
  out = QByteArray::fromStdString(Sprintf("GET /%s HTTP/1.0\r\n", mountpoint)) +
        "User-Agent: NTRIP Zandrovelle\r\nAccept: */*\r\nConnection: close\r\n" + "Authorization: Basic " +
        Base64Encode(QByteArray::fromStdString(m_fixedCredentials)) + "\r\n\r\n";
  return true;
}

bool G2Internet::BuildSourceRequest(const std::string& mountpoint, const std::string& password, QByteArray& out) {
  if (HasControl(mountpoint) || HasControl(password)) return false;
  out = QByteArray::fromStdString(
      Sprintf("SOURCE %s /%s\r\nSource-Agent: NTRIP Zandrovelle\r\n\r\n", password, mountpoint));
  return true;
}

bool G2Internet::BuildFixedSourceRequest(const std::string& mountpoint, QByteArray& out) const {
  return BuildSourceRequest(mountpoint, m_fixedSourcePassword, out);
}

bool G2Internet::BuildLoginSentence(const std::string& user, const std::string& password, QByteArray& out) {
  if (HasControl(user) || HasControl(password)) return false;
  std::string sentence = Sprintf("$GPUID,%s,%s", user, password);
  sentence.resize(sentence.size() + 6, '\0');
  G2Base::AppendNmeaChecksum(sentence.data());
  out = QByteArray(sentence.c_str());
  return true;
}

bool G2Internet::GetDigestParameter(const std::string& parameters, const char* name, std::string& value) {
  const QList<QByteArray> pieces = QByteArray::fromStdString(parameters).split(',');
  for (const QByteArray& piece : pieces) {
    const qsizetype equals = piece.indexOf('=');
    if (equals < 0) continue;
    QByteArray key = piece.left(equals);
    QByteArray found = piece.mid(equals + 1);
    key.replace('"', "");
    found.replace('"', "");
    if (key.trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
    found = found.trimmed();
    if (found.size() > 499) found.truncate(499);
    value = found.toStdString();
    return true;
  }
  return false;
}

QByteArray G2Internet::DigestAuthorization(const DigestChallenge& challenge, const std::string& mountpoint,
                                           const std::string& user, const std::string& password,
                                           const std::string& clientNonce) {
  for (const std::string* value : {&challenge.realm, &challenge.qop, &challenge.nonce, &challenge.opaque,
                                   &challenge.algorithm, &mountpoint, &user, &password})
    if (HasControl(*value)) return {};
  const QByteArray uri = "/" + QByteArray::fromStdString(mountpoint);
  const QByteArray nc = "00000001";
  const QByteArray cnonce = QByteArray::fromStdString(clientNonce);
  const QByteArray nonce = QByteArray::fromStdString(challenge.nonce);
  const QByteArray qop = QByteArray::fromStdString(challenge.qop);
  QByteArray ha1 = Md5(QByteArray::fromStdString(user + ":" + challenge.realm + ":" + password));
  if (QByteArray::fromStdString(challenge.algorithm).compare("md5-sess", Qt::CaseInsensitive) == 0)
    ha1 = Md5(ha1 + ":" + nonce + ":" + cnonce);
  QByteArray a2 = "GET:" + uri;
  if (qop == "auth-int") a2 += ":" + QByteArray(32, '\0');
  const QByteArray ha2 = Md5(a2);
  QByteArray a3 = Hex(ha1) + ":" + nonce + ":";
  if (!qop.isEmpty()) a3 += nc + ":" + cnonce + ":" + qop + ":";
  a3 += Hex(ha2);
  const QByteArray response = Hex(Md5(a3));
  QByteArray line = "Authorization: Digest username=\"" + QByteArray::fromStdString(user) + "\", realm=\"" +
                    QByteArray::fromStdString(challenge.realm) + "\", nonce=\"" + nonce + "\", uri=\"" + uri +
                    "\", qop=" + qop + ", nc=" + nc + ", cnonce=\"" + cnonce + "\", response=\"" + response + "\"";
  if (!challenge.opaque.empty()) line += ", opaque=\"" + QByteArray::fromStdString(challenge.opaque) + "\"";
  return line + "\r\n";
}

int G2Internet::ParseStrRecord(const QByteArray& line, G2DataNTRIPMountpoint& record) {
  QByteArray text = line;
  text.replace("\";\"", ",");
  while (text.endsWith('\r') || text.endsWith('\n')) text.chop(1);
  const QList<QByteArray> fields = text.split(';');
  const auto field = [&](int n, QString& out) {
    if (n >= fields.size() || fields[n].isEmpty()) return false;
    out = QString::fromLatin1(fields[n]);
    return true;
  };
  QString value;
  QString* texts[] = {&record.mountpoint, &record.identifier, &record.format, &record.formatDetails};
  for (int n = 1; n <= 4; ++n) field(n, *texts[n - 1]);
  if (field(5, value)) record.carrier = WholeNumber(value);
  QString* more[] = {&record.navSystem, &record.network, &record.country};
  for (int n = 6; n <= 8; ++n) field(n, *more[n - 6]);
  // The caster's approximate position of the mountpoint; one that does not read whole and in range is
  // none, which the record keeps as 0.
  if (field(9, value)) record.latitude = ReadDouble(value, -90, 90).value_or(0);
  if (field(10, value)) record.longitude = ReadDouble(value, -180, 360).value_or(0);
  bool nmeaRead = false;
  if (field(11, value)) {
    bool ok = false;
    const int flag = value.trimmed().toInt(&ok);
    if (ok) {
      record.nmea = flag;
      nmeaRead = true;
    }
  }
  if (!nmeaRead) record.nmea = 1;
  if (field(12, value)) record.solution = WholeNumber(value);
  QString* tail[] = {&record.generator, &record.compression, &record.authentication,
                     &record.fee,       &record.bitrate,     &record.misc};
  for (int n = 13; n <= 18; ++n) field(n, *tail[n - 13]);
  if (fields.size() > 19) {  // the last field runs to the end of the line
    QByteArray rest;
    for (qsizetype n = 18; n < fields.size(); ++n) rest += (n > 18 ? ";" : "") + fields[n];
    record.misc = QString::fromLatin1(rest);
  }
  if (record.solution == 1) record.nmea = 1;
  QString mountpoint, format;
  return field(1, mountpoint) && field(3, format) ? 1 : 0;
}

// --- Socket -------------------------------------------------------------------------------------------------

bool G2Internet::OpenSocket(const std::string& host, int port) {
  CloseSocket();
  m_Socket = std::make_unique<QTcpSocket>();
  m_Socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
  const auto deadline = Now() + 20s;
  while (!Stopping() && Now() < deadline) {
    if (m_Socket->waitForConnected(kSlice)) {
      m_connected = true;
      return true;
    }
    if (m_Socket->state() == QAbstractSocket::UnconnectedState) break;
  }
  CloseSocket();
  return false;
}

void G2Internet::CloseSocket() {
  if (m_Socket) m_Socket->abort();
  m_Socket.reset();
  m_connected = false;
}

bool G2Internet::Send(const QByteArray& bytes, Clock::Duration timeout) {
  if (!m_Socket || m_Socket->state() != QAbstractSocket::ConnectedState) return false;
  if (m_Socket->write(bytes) != bytes.size()) return false;
  const auto deadline = Now() + timeout;
  while (m_Socket->bytesToWrite() > 0) {
    if (Stopping() || Now() >= deadline) return false;
    if (!m_Socket->waitForBytesWritten(kSlice) && m_Socket->state() != QAbstractSocket::ConnectedState) return false;
  }
  return true;
}

QByteArray G2Internet::Receive(Clock::Duration timeout, bool* closed) {
  if (closed) *closed = false;
  if (!m_Socket) return {};
  const auto deadline = Now() + timeout;
  while (!Stopping()) {
    if (m_Socket->bytesAvailable() > 0) return m_Socket->read(kReceiveCapacity);
    if (m_Socket->state() != QAbstractSocket::ConnectedState) {
      if (closed) *closed = true;
      return {};
    }
    if (Now() >= deadline) return {};
    m_Socket->waitForReadyRead(kSlice);
  }
  return {};
}

G2Internet::ReplyRead G2Internet::ReceiveReply(Clock::Duration timeout, qsizetype (*headerEnd)(const QByteArray&),
                                               QByteArray& reply) {
  reply.clear();
  const Clock::TimePoint deadline = Now() + timeout;
  for (;;) {
    bool closed = false;
    const Clock::Duration left = deadline - Now();
    const QByteArray block = left > Clock::Duration::zero() ? Receive(left, &closed) : QByteArray();
    if (block.isEmpty()) {
      if (closed) return ReplyRead::Closed;
      if (Stopping() || Now() < deadline) return ReplyRead::Failed;
      Report(CLoadStr(text::LinkStartTimedOut));
      return ReplyRead::TimedOut;
    }
    reply += block;
    if (headerEnd(reply) >= 0) return ReplyRead::Whole;
    if (reply.size() >= kReplyHeaderBytes) return ReplyRead::TooLong;
  }
}

bool G2Internet::Sleep(Clock::Duration duration) { return !m_stop.Wait(duration); }

Clock::TimePoint G2Internet::Now() const {
  const ILinkClock* clock = m_clock.load();
  return clock ? clock->Now() : Clock::Now();
}

void G2Internet::Report(const QString& text) {
  if (m_pOwner) m_pOwner->SetWaitError(text);
}

void G2Internet::Notice(const QString& title, const QString& text) {
  if (m_pOwner) m_pOwner->PostNotice(title, text);
}

void G2Internet::Route(const QByteArray& bytes) {
  if (bytes.isEmpty() || m_bPaused.load() == 1) return;
  m_routing = true;
  switch (m_nRouting) {
    case kRouteOwnPort:
      m_Serial.Write(bytes);
      break;
    case kRouteReceiverPort:
      if (m_pOwner) m_pOwner->WritePort(bytes.constData(), int(bytes.size()));
      break;
    case kRouteForward:
      if (m_pOwner) m_pOwner->ForwardCorrections(bytes.constData(), int(bytes.size()));
      break;
    case kRouteForwardService:
      if (m_pOwner) m_pOwner->ForwardServiceCorrections(bytes.constData(), int(bytes.size()));
      break;
    default:
      break;
  }
  m_routing = false;
}

void G2Internet::Deliver(const QByteArray& bytes) {
  if (m_bPaused.load() == 1) {
    // Paused: the stream is read and thrown away, but chunk boundaries are still followed.
    if (m_bChunked) m_chunks.Feed(bytes);
    return;
  }
  Route(m_bChunked ? m_chunks.Feed(bytes) : bytes);
}

void G2Internet::SetPaused(int paused) {
  m_bPaused = paused;
  if (paused == 1 && m_thread.IsRunning()) {
    const auto deadline = Clock::Now() + 500ms;
    while (m_routing.load() && Clock::Now() < deadline) Clock::SleepFor(1ms);
  }
}

// --- Start and stop -----------------------------------------------------------------------------------------

int G2Internet::Stop() {
  m_stop.Set();
  m_thread.Stop();
  CloseSocket();
  const int closed = m_Serial.Close();
  m_Serial.FrameReadyEvent = nullptr;
  m_hConnectedEvent.Reset();
  m_hFailedEvent.Reset();
  m_hSerialEvent.Reset();
  return closed == 1 ? 1 : 0;
}

int G2Internet::Start(int mode) {
  m_bPaused = 0;
  m_nMode = mode;
  Stop();
  m_stop.Reset();
  if (m_nRouting == 0) return 0;
  // Values that would change the request or the login are refused before anything is sent.
  const bool refused = (mode == kModeNtripServer &&
                        (HasControl(m_NtripServer.m_szMountpoint) || HasControl(m_NtripServer.m_szPassword))) ||
                       (mode == kModeNetworkClient &&
                        (HasControl(m_NetworkClient.m_szUser) || HasControl(m_NetworkClient.m_szPassword)));
  if (refused) {
    Report(CLoadStr(text::LinkValueRefused));
    return 0;
  }
  int first = 0;
  G2InternetNTRIPClient* entry = nullptr;
  if (mode == kModeNtripClient && !(entry = FindEnabledNtripClient(m_nFirstNtripClient, &first))) return 0;
  if (m_nRouting == kRouteOwnPort) {
    m_Serial.EnableInactivityReport(0);
    m_Serial.FrameReadyEvent = &m_hSerialEvent;
    if (m_Serial.OpenComPort(m_SerialSettings.Port, m_SerialSettings.Baud, m_SerialSettings.DataBits,
                             m_SerialSettings.StopBits, m_SerialSettings.Parity, 0, 0) != kPortOk) {
      Report(CLoadStr(text::CorrectionPortNotOpened));
      Stop();
      return 0;
    }
    m_Serial.SetFrameMode(static_cast<int>(FrameMode::RawChunks), 200);
  }
  m_outcome.Reset();
  m_result = 0;
  m_thread.Start([this, mode](const WorkerThread::Control&) {
    int ended = 0;
    if (mode == kModeNtripClient) {
      ended = NtripClientLoop();
    } else if (mode == kModeNetworkClient || mode == kModeNtripServer) {
      const bool server = mode == kModeNtripServer;
      if (OpenSocket(server ? m_NtripServer.m_szHost : m_NetworkClient.m_szHost,
                     server ? m_NtripServer.m_nPort : m_NetworkClient.m_nPort))
        ended = server ? NtripServerLoop() : NetworkClientLoop();
    }
    CloseSocket();
    if (ended == 0) m_hFailedEvent.Set();
    int expected = 0;
    m_result.compare_exchange_strong(expected, 2);
    m_outcome.Set();
  });
  // The loops signal a connection through m_hConnectedEvent; watch it without consuming it.
  const auto timeout = mode == kModeNtripClient
                           ? std::chrono::milliseconds(static_cast<long long>(entry->m_dDataInterval * 1000 + 20000))
                           : std::chrono::milliseconds(20000);
  const auto deadline = Now() + timeout;
  while (Now() < deadline) {
    if (m_hConnectedEvent.IsSet()) {
      int expected = 0;
      if (m_result.compare_exchange_strong(expected, 1)) return 1;
    }
    if (m_outcome.Wait(2ms)) break;
  }
  if (m_result.load() == 0) Report(CLoadStr(text::LinkStartTimedOut));
  Stop();
  return 0;
}

// --- NTRIP client -------------------------------------------------------------------------------------------

G2Internet::Reply G2Internet::RequestMountpoint(G2InternetNTRIPClient& entry, int authType) {
  m_bChunked = 0;
  m_chunks.Reset();
  const Clock::Duration timeout = Seconds(std::trunc(entry.m_dDataInterval + 20));
  QByteArray request;
  if (!BuildGetRequest(authType == kAuthDigest ? kAuthNone : authType, entry.m_szMountpoint, entry.m_szUser,
                       entry.m_szPassword, request)) {
    Report(CLoadStr(text::LinkValueRefused));
    return Reply::Failed;
  }
  if (authType == kAuthDigest) {
    const QByteArray digest = DigestAuthorization(m_digest, entry.m_szMountpoint, entry.m_szUser, entry.m_szPassword);
    if (digest.isEmpty()) return Reply::Failed;
    request.insert(request.indexOf("Accept: "), digest);
  }
  if (!Send(request, timeout)) return Reply::Failed;
  // The reply header, and the stream bytes that may follow it in the same receive.
  QByteArray reply;
  const ReplyRead read = ReceiveReply(timeout, CasterHeaderEnd, reply);
  if (read == ReplyRead::TimedOut || read == ReplyRead::Failed || reply.isEmpty()) return Reply::Failed;
  const bool awaitingChallenge = entry.m_nAuthType == kAuthDigest && authType == kAuthNone;
  CasterReply parsed = ParseCasterReply(reply, awaitingChallenge);
  // A header cut short by the caster's close, or one without end, says why it failed but connects nothing.
  if (read != ReplyRead::Whole && parsed.verdict != CasterReply::Verdict::Failed) {
    parsed.verdict = CasterReply::Verdict::Failed;
    parsed.stream.clear();
  }
  for (const Text* error : parsed.errors) Report(CLoadStr(*error));
  m_bChunked = parsed.chunked ? 1 : 0;
  if (parsed.challengeSeen) m_digest = parsed.challenge;
  if (parsed.verdict == CasterReply::Verdict::Connected && !parsed.stream.isEmpty()) {
    m_hConnectedEvent.Set();
    Deliver(parsed.stream);
  }
  switch (parsed.verdict) {
    case CasterReply::Verdict::Connected:
      return Reply::Connected;
    case CasterReply::Verdict::Challenged:
      return Reply::Challenged;
    default:
      return Reply::Failed;
  }
}

qsizetype StatusLineEnd(const QByteArray& reply) {
  const qsizetype end = reply.indexOf('\n');
  return end >= 0 ? end + 1 : -1;
}

qsizetype CasterHeaderEnd(const QByteArray& reply) {
  const qsizetype statusEnd = StatusLineEnd(reply);
  if (statusEnd < 0) return -1;
  // An NTRIP 1.0 caster's header is its status line alone: the stream follows at once and may hold any bytes,
  // a blank line's among them. An HTTP reply's header lines run to the blank line, whether its lines end in
  // CR LF or in a line feed alone.
  if (!reply.first(statusEnd).toUpper().startsWith("HTTP/")) return statusEnd;
  for (qsizetype from = statusEnd;;) {
    const qsizetype lineEnd = reply.indexOf('\n', from);
    if (lineEnd < 0) return -1;
    if (lineEnd == from || (lineEnd == from + 1 && reply[from] == '\r')) return lineEnd + 1;
    from = lineEnd + 1;
  }
}

namespace {

/// A caster's status line: "ICY 200 OK", "HTTP/1.1 401 Unauthorized" or "SOURCETABLE 200 OK". The protocol
/// is the first word and the three-digit code the second, standing alone; anything else is no status.
struct CasterStatus {
  int code = 0;
  bool http = false;
};

CasterStatus ReadCasterStatus(const QByteArray& line) {
  const QList<QByteArray> words = line.split(' ');
  if (words.size() < 2) return {};
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const QByteArray protocol = words[0].toUpper();
  const QByteArray& code = words[1];
  const bool http = protocol.size() == 8 && protocol.startsWith("HTTP/") && digit(protocol[5]) && protocol[6] == '.' &&
                    digit(protocol[7]);
  if (!http && protocol != "ICY" && protocol != "SOURCETABLE") return {};
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), digit)) return {};
  return {code.toInt(), http};
}

}  // namespace

CasterReply ParseCasterReply(const QByteArray& reply, bool awaitingChallenge) {
  CasterReply result;
  const qsizetype headerEnd = CasterHeaderEnd(reply);
  QByteArray header = headerEnd >= 0 ? reply.left(headerEnd) : reply;
  if (headerEnd >= 0) result.stream = reply.mid(headerEnd);
  for (qsizetype k = 0; k < header.size(); ++k) {
    const auto c = static_cast<unsigned char>(header[k]);
    if (!((c >= 32 && c <= 126) || c == '\r' || c == '\n')) {
      header.truncate(k);
      break;
    }
  }
  bool ok = false, failed = false, challenged = false;
  bool statusLine = true;
  for (QByteArray line : header.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QByteArray lower = line.toLower();
    // Only the status line says how the caster answered; a later header line may quote any status.
    const CasterStatus status = std::exchange(statusLine, false) ? ReadCasterStatus(line) : CasterStatus{};
    const auto fail = [&](const Text& message) {
      result.errors.push_back(&message);
      failed = true;
    };
    if (lower.contains("sourcetable")) {
      fail(text::NtripMountpointNotFound);
    } else if (status.code == 200) {
      ok = true;
    } else if (status.http && status.code == 401) {
      if (!awaitingChallenge) fail(text::NtripUnauthorized);
    } else if (status.http && status.code == 404) {
      fail(text::NtripMountpointNotFound);
    } else if (status.http && status.code == 409) {
      fail(text::NtripConflict);
    } else if (status.http && status.code == 500) {
      fail(text::NtripServerError);
    } else if (status.http && status.code == 501) {
      fail(text::NtripNotImplemented);
    } else if (status.http && status.code == 503) {
      fail(text::NtripUnavailable);
    } else if (lower.contains("chunked")) {
      result.chunked = true;
    } else if (const qsizetype at = lower.indexOf("www-authenticate: digest "); at >= 0) {
      const std::string parameters = line.mid(at + 25).toStdString();
      G2Internet::DigestChallenge challenge;
      const bool complete = G2Internet::GetDigestParameter(parameters, "realm", challenge.realm) &&
                            G2Internet::GetDigestParameter(parameters, "qop", challenge.qop) &&
                            G2Internet::GetDigestParameter(parameters, "nonce", challenge.nonce) &&
                            G2Internet::GetDigestParameter(parameters, "algorithm", challenge.algorithm);
      G2Internet::GetDigestParameter(parameters, "opaque", challenge.opaque);
      result.challenge = challenge;
      result.challengeSeen = true;
      const bool clean = !HasControl(challenge.realm) && !HasControl(challenge.qop) && !HasControl(challenge.nonce) &&
                         !HasControl(challenge.algorithm) && !HasControl(challenge.opaque);
      if (awaitingChallenge && complete && clean) challenged = true;
    }
  }
  if (failed)
    result.verdict = CasterReply::Verdict::Failed;
  else if (ok)
    result.verdict = CasterReply::Verdict::Connected;
  else
    result.verdict = challenged ? CasterReply::Verdict::Challenged : CasterReply::Verdict::Failed;
  if (result.verdict != CasterReply::Verdict::Connected) result.stream.clear();
  return result;
}

bool G2Internet::ConnectWithRetries(G2InternetNTRIPClient& entry) {
  const int tries = entry.m_nRetries;
  for (int attempt = 1; attempt <= tries && !Stopping(); ++attempt) {
    Reply reply = Reply::Failed;
    if (OpenSocket(entry.m_szHost, entry.m_nPort)) {
      if (entry.m_nAuthType == kAuthDigest) {
        reply = RequestMountpoint(entry, kAuthNone);
        if (reply == Reply::Challenged) {
          reply = Reply::Failed;
          if (OpenSocket(entry.m_szHost, entry.m_nPort)) reply = RequestMountpoint(entry, kAuthDigest);
        }
      } else {
        reply = RequestMountpoint(entry, entry.m_nAuthType);
      }
    }
    if (reply == Reply::Connected) return true;
    CloseSocket();
    if (attempt < tries && !Sleep(3s)) return false;
  }
  return false;
}

QByteArray G2Internet::LatestGga() {
  G2Data data;
  if (!m_pOwner || !m_pOwner->GetLatestData(data) || data.position.solutionType == kSolutionNone) return {};
  const G2DataPosGeod& p = data.position.geodetic;
  return BuildGGA(p.latitude, p.longitude, p.height, data.position.solutionType, data.correction.age,
                  data.correction.stationId);
}

int G2Internet::NtripClientLoop() {
  const int first = m_nFirstNtripClient;
  int index = 0;
  G2InternetNTRIPClient* entry = FindEnabledNtripClient(first, &index);
  const G2InternetNTRIPClient* preferred = GetNtripClient(first) ? GetNtripClient(first) : entry;
  while (entry && !ConnectWithRetries(*entry)) {
    if (Stopping()) return 1;
    entry = FindNextNtripClient(first, index, &index);
  }
  if (!entry) return 0;
  m_nCurrentNtripClient = index;
  if (entry != preferred)
    Notice(CLoadStr(text::NtripConnectionTitle),
           QSprintf(text::NtripOtherCaster, QString::fromStdString(preferred->m_szMountpoint),
                    QString::fromStdString(preferred->m_szHost), QString::fromStdString(entry->m_szMountpoint),
                    QString::fromStdString(entry->m_szHost)));
  const Clock::Duration timeout = Seconds(std::trunc(entry->m_dDataInterval + 15));
  bool ggaAttempted = false;
  Clock::TimePoint lastGga{};
  while (!Stopping()) {
    bool good = true;
    G2InternetNTRIPClient* current = GetNtripClient(m_nCurrentNtripClient);
    if (current && current->m_bSendGGA == 1 &&
        (!ggaAttempted || Now() - lastGga >= std::chrono::milliseconds(m_nGgaPeriod))) {
      ggaAttempted = true;
      lastGga = Now();
      const QByteArray gga = LatestGga();
      if (!gga.isEmpty() && !Send(gga, timeout)) good = false;
    }
    if (good) {
      const QByteArray block = Receive(timeout);
      if (block.isEmpty()) {
        good = false;
      } else {
        m_hConnectedEvent.Set();
        Deliver(block);
      }
    }
    if (good) continue;
    if (Stopping()) return 1;
    if (!m_hConnectedEvent.IsSet()) return 0;
    m_hConnectedEvent.Reset();
    if (current && ConnectWithRetries(*current)) continue;
    int next = m_nCurrentNtripClient;
    G2InternetNTRIPClient* candidate = nullptr;
    bool reconnected = false;
    while ((candidate = FindNextNtripClient(first, next, &next)) != nullptr && !Stopping()) {
      if (ConnectWithRetries(*candidate)) {
        reconnected = true;
        break;
      }
    }
    if (Stopping()) return 1;
    if (!reconnected) {
      Notice(CLoadStr(text::NtripConnectionTitle), CLoadStr(text::NtripAllCastersFailed));
      return 0;
    }
    m_nCurrentNtripClient = next;
    if (candidate != preferred)
      Notice(CLoadStr(text::NtripReconnectedTitle),
             QSprintf(text::NtripReconnectedElsewhere, QString::fromStdString(candidate->m_szMountpoint),
                      QString::fromStdString(candidate->m_szHost)));
  }
  return 1;
}

int G2Internet::DownloadSourceTable(const char* host, int port, G2DataNTRIPSourcetable& table) {
  table.Clear();
  m_nMode = kModeNtripClient;
  Stop();
  m_stop.Reset();
  bool ok = OpenSocket(Fit(host, 200), port) && Send(BuildSourceTableRequest(), 20s);
  SourceTableReader reader;
  // A caster that keeps sending, or keeps the table open without its end line, is given up on; a stop
  // (the wait window's Cancel) ends the wait at once.
  const Clock::TimePoint deadline = Now() + kSourceTableTime;
  while (ok) {
    bool closed = false;
    const Clock::Duration left = deadline - Now();
    const QByteArray block = left > Clock::Duration::zero() ? Receive(left, &closed) : QByteArray();
    if (block.isEmpty()) {
      // The caster's close ends the table; an error or a stop fails, and so does the time running out.
      ok = closed;
      if (!closed && !Stopping() && Now() >= deadline)
        Report(QSprintf(text::SourceTableTooSlow, static_cast<int>(kSourceTableTime.count())));
      break;
    }
    reader.Feed(block);
    if (reader.Size() > kSourceTableBytes) {
      Report(QSprintf(text::SourceTableTooLarge, static_cast<int>(kSourceTableBytes >> 20)));
      ok = false;
      break;
    }
    // A caster that keeps the connection open has finished with its end line.
    if (reader.Ended()) break;
  }
  CloseSocket();
  ok = ok && reader.Complete();
  if (ok) {
    table = reader.Table();
    table.tableText = reader.Text();
  }
  Stop();
  return ok ? 1 : 0;
}

void SourceTableReader::Feed(const QByteArray& bytes) {
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (!((u >= 32 && u <= 126) || c == '\r' || c == '\n')) continue;
    m_all += c;
    m_line += c;
    if (!m_line.endsWith("\r\n")) continue;
    if (m_line.contains("ENDSOURCETABLE")) m_ended = true;
    if (const qsizetype at = m_line.indexOf("STR;"); at >= 0) {
      G2DataNTRIPMountpoint record;
      if (G2Internet::ParseStrRecord(m_line.mid(at), record))
        m_table.AddCopy(record);
      else
        m_failed = true;
    }
    m_line.clear();
  }
}

// --- NTRIP server and raw network client ------------------------------------------------------------------

bool G2Internet::SendSourceRequest() {
  QByteArray request;
  if (!BuildSourceRequest(m_NtripServer.m_szMountpoint, m_NtripServer.m_szPassword, request) || !Send(request, 20s))
    return false;
  QByteArray reply;
  const ReplyRead read = ReceiveReply(20s, StatusLineEnd, reply);
  if (read == ReplyRead::TimedOut || read == ReplyRead::Failed || reply.isEmpty()) return false;
  const SourceReply parsed = ParseSourceReply(reply);
  if (parsed.accepted) return true;
  Report(QSprintf(text::NtripSourceRefused, parsed.refusal));
  return false;
}

SourceReply ParseSourceReply(const QByteArray& reply) {
  const qsizetype end = StatusLineEnd(reply);
  const QByteArray status = end >= 0 ? reply.first(end) : reply;
  // The status line counts whole, ended by CR LF or by a line feed alone.
  const QByteArray said = status.endsWith("\r\n") ? status.chopped(2) : status.chopped(end >= 0 ? 1 : 0);
  if (end >= 0 && (said == "OK" || said == "ICY 200 OK")) return {true, {}};
  QByteArray shown = status;
  shown.replace("ERROR - ", "");
  return {false, QString::fromLatin1(shown.trimmed())};
}

int G2Internet::NtripServerLoop() {
  int remaining = m_NtripServer.m_nRetries;
  bool connected = SendSourceRequest();
  if (connected) m_hConnectedEvent.Set();
  auto silentSince = Now();
  while (!Stopping()) {
    if (!m_hSerialEvent.Wait(20ms)) {
      if (Now() - silentSince >= 20s) {
        Notice(CLoadStr(text::NtripServerWarningTitle), CLoadStr(text::NtripServerSilent));
        silentSince = Now();
      }
      continue;
    }
    silentSince = Now();
    QByteArray frame;
    if (!m_Serial.TakeFrame(frame) || frame.isEmpty()) continue;
    if (!connected) {
      connected = OpenSocket(m_NtripServer.m_szHost, m_NtripServer.m_nPort) && SendSourceRequest();
      if (!connected) {
        if (--remaining < 0) break;
        continue;
      }
    }
    if (Send(frame, 20s))
      m_hConnectedEvent.Set();
    else
      connected = false;
  }
  m_Serial.Close();
  return 0;
}

int G2Internet::NetworkClientLoop() {
  const G2InternetNetworkClient& client = m_NetworkClient;
  if (!client.m_szUser.empty() || !client.m_szPassword.empty()) {
    QByteArray login;
    if (!BuildLoginSentence(client.m_szUser, client.m_szPassword, login) || !Send(login, 20s)) return 0;
    if (!Sleep(1s)) return 1;
    if (!Send(login, 20s)) return 0;
  }
  if (client.m_bSendGGA == 1) {
    const QByteArray gga = LatestGga();
    if (!gga.isEmpty()) {
      if (!Send(gga, 20s)) return 0;
      if (!Sleep(2s)) return 1;
    }
  }
  m_hConnectedEvent.Set();
  bool ggaAttempted = false;
  Clock::TimePoint lastGga{};
  while (!Stopping()) {
    const QByteArray block = Receive(15s);
    if (block.isEmpty()) return Stopping() ? 1 : 0;
    Route(block);
    if (client.m_bSendGGA == 1 && (!ggaAttempted || Now() - lastGga >= std::chrono::milliseconds(m_nGgaPeriod))) {
      ggaAttempted = true;
      lastGga = Now();
      const QByteArray gga = LatestGga();
      if (!gga.isEmpty() && !Send(gga, 20s)) return 0;
    }
  }
  return 1;
}
