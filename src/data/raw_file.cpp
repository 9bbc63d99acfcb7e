#include "data/raw_file.h"
#include "data/raw_processing.h"

#include "data/texts.h"

#include "platform/base/atomic_file.h"
#include "platform/base/numbers.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/blowfish.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct CTDSRaw::Cipher {
  CBlowFish blowfish;
  explicit Cipher(const QByteArray& key) : blowfish(key) {}
};

namespace {

/// The records held for one write to the file.
constexpr qsizetype kHeldBytes = 64 * 1024;

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

/// A field's number, read whole and finite: "1000x5", "nan" and "inf" are no number, so that the record
/// that holds one is not read.
bool ReadFieldNumber(const QString& text, double& value) {
  const std::optional<double> read = ReadDouble(text);
  if (!read) return false;
  value = *read;
  return true;
}
bool ReadFieldNumber(const QString& text, int& value) {
  const std::optional<int> read = ReadInt(text);
  if (!read) return false;
  value = *read;
  return true;
}

}  // namespace

CTDSRaw::CTDSRaw(IUserPrompt* prompt)
    : m_prompt(prompt),
      m_now([] { return QDateTime::currentDateTime(); }),
      m_processing(std::make_unique<Processing>()) {
  ResetState();
}

CTDSRaw::~CTDSRaw() { CloseRaw(); }

void CTDSRaw::ResetState() {
  m_path.clear();
  m_fd = -1;
  m_lastInstrumentHeight = kUndefined;
  m_lastTargetHeight = kUndefined;
  m_lastAntennaHeight = kUndefined;
  m_lastPrismConstant = kUndefined;
  m_lastPrismKind = 1;
  m_epochForm = 1;
  m_lastPointName.clear();
  m_lastAntennaName.clear();
  m_flush = 1;
  m_failureReported = false;
  m_readPos = 0;
  m_readBuffer.clear();
  m_hold = false;
  m_held.clear();
}

void CTDSRaw::Reset() {
  m_flush = 1;
  CloseRaw();
  ResetState();
  m_encrypted = 0;
  m_timeStamp = 0;
  m_cipher.reset();
}

void CTDSRaw::SetEncrypted(int on) { m_encrypted = on ? 1 : 0; }

void CTDSRaw::SetCipherKey(const QByteArray& key) {
  m_cipherKey = key;
  m_cipher.reset();
}

void CTDSRaw::SetUnits(RawAngleUnit angle, RawDistanceUnit distance) {
  m_angleUnit = angle;
  m_distanceUnit = distance;
}

bool CTDSRaw::OpenFile(bool append) {
  const QByteArray path = QFile::encodeName(m_path);
  // A link in the project folder could lead the job's records into any file.
  const int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (append ? 0 : O_TRUNC);
  m_fd = ::open(path.constData(), flags, 0644);
  if (m_fd < 0) return false;
  m_readPos = 0;
  m_readBuffer.clear();
  m_notWrittenBack = 0;
  if (append) RepairCutEnd();
  return true;
}

// A power loss can cut the last record. A plain file then gets a line end, so that the next record starts
// on a line of its own; an encrypted file loses the cut block, which could never be read.
void CTDSRaw::RepairCutEnd() {
  struct stat info {};
  if (::fstat(m_fd, &info) != 0 || info.st_size == 0) return;
  if (!m_encrypted) {
    char last = 0;
    // Refused, the next record is refused too, and told.
    if (::pread(m_fd, &last, 1, info.st_size - 1) == 1 && last != '\n') (void)WriteBytes("\n");
    return;
  }
  qint64 at = 0;
  while (at + 2 <= info.st_size) {
    unsigned char length[2];
    if (::pread(m_fd, length, 2, at) != 2) return;
    const qint64 next = at + 2 + (length[0] | (length[1] << 8));
    if (next > info.st_size) break;
    at = next;
  }
  if (at < info.st_size) (void)::ftruncate(m_fd, at);
}

int CTDSRaw::OpenRaw(int append) {
  if (IsOpen()) return 1;
  if (m_path.isEmpty()) return 0;
  if (!OpenFile(append == 1)) return 0;
  if (m_encrypted && !m_cipher) m_cipher = std::make_unique<Cipher>(m_cipherKey);
  return 1;
}

int CTDSRaw::OpenRawForReading() {
  if (IsOpen()) return 1;
  if (m_path.isEmpty()) return 0;
  m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (m_fd < 0) return 0;
  m_readPos = 0;
  m_readBuffer.clear();
  if (m_encrypted && !m_cipher) m_cipher = std::make_unique<Cipher>(m_cipherKey);
  return 1;
}

void CTDSRaw::CloseRaw() {
  if (!IsOpen()) return;
  (void)WriteHeld();  // a block refused is told inside
  if (m_flush) ForceToDisk();
  ::close(m_fd);
  m_fd = -1;
}

int CTDSRaw::OpenProjectRaw(const QString& path) {
  CloseRaw();
  ResetState();
  m_path = path;
  if (!OpenRaw(1)) {
    const int error = errno;
    if (m_prompt)
      m_prompt->Tell(PromptKind::Error, QSprintf(text::RawFileNotOpened, path) + "\n" + SystemError(error),
                     CLoadStr(text::RawFileTitle));
    // The path stays, so that every later record is refused and told and no point is stored without one.
    return 0;
  }
  CloseRaw();
  return 1;
}

void CTDSRaw::SetFlush(int on) {
  m_flush = on ? 1 : 0;
  // The records held back reach the disk now; a failure is told as a failed write would be.
  if (m_flush && IsOpen() && WriteHeld() && !ForceToDisk()) ReportFailure(SystemError(errno));
}

void CTDSRaw::HoldRecords(bool on) {
  m_hold = on;
  if (on) {
    m_held.reserve(kHeldBytes + 1024);
  } else {
    if (IsOpen()) (void)WriteHeld();  // a block refused is told inside
    m_held = QByteArray();
  }
}

bool CTDSRaw::WriteHeld() {
  if (m_held.isEmpty()) return true;
  const bool ok = WriteBytes(m_held);
  const int error = errno;
  const qsizetype size = m_held.size();
  m_held.truncate(0);  // keeps its room for the next block
  if (!ok) {
    ReportFailure(SystemError(error));
    return false;
  }
  if (!m_flush) StartWriteBack(size);
  m_failureReported = false;
  return true;
}

qint64 CTDSRaw::FileLength() const {
  struct stat status {};
  return m_fd >= 0 && ::fstat(m_fd, &status) == 0 ? static_cast<qint64>(status.st_size) : -1;
}

bool CTDSRaw::CutBack(qint64 length) {
  m_held.truncate(0);
  return m_fd >= 0 && length >= 0 && ::ftruncate(m_fd, static_cast<off_t>(length)) == 0;
}

bool CTDSRaw::WriteBytes(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      TakeBack(done);
      errno = error;
      return false;
    }
    done += written;
  }
  return true;
}

void CTDSRaw::TakeBack(qint64 bytes) {
  // A disk that fills in the middle of a record takes its start: the cut record would run into the next.
  if (bytes <= 0) return;
  struct stat status {};
  if (::fstat(m_fd, &status) == 0 && status.st_size >= bytes)
    (void)::ftruncate(m_fd, static_cast<off_t>(status.st_size - bytes));
}

void CTDSRaw::StartWriteBack(qsizetype written) {
  // Records held back from the disk are handed to it every few megabytes without waiting, so that the
  // flush at the end of a long run finds most of them written.
  constexpr qint64 kWriteBackBytes = 4 * 1024 * 1024;
  m_notWrittenBack += written;
  if (m_notWrittenBack < kWriteBackBytes) return;
  (void)::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  m_notWrittenBack = 0;
}

bool CTDSRaw::ForceToDisk() { return ::fsync(m_fd) == 0 || errno == EINVAL; }

void CTDSRaw::ReportFailure(const QString& reason) {
  // Every refused record is told: each is a measurement or an action the crew has to take again.
  m_failureReported = true;
  if (m_prompt)
    m_prompt->Tell(PromptKind::Error, QSprintf(text::RawRecordNotWritten, m_path, reason),
                   CLoadStr(text::RawFileTitle));
}

QByteArray CTDSRaw::EncodeRecord(const QString& record, QString* error) const {
  if (!m_encrypted) return record.toUtf8() + '\n';
  QByteArray block = CBlowFish::Convert2(record);
  CBlowFish::Pad(block);
  if (block.size() > kRawBlockLimit || !m_cipher->blowfish.Encrypt(block)) {
    if (error) *error = QSprintf(text::RawRecordTooLong, static_cast<int>(record.size()));
    return {};
  }
  QByteArray out;
  out.append(static_cast<char>(block.size() & 0xff));
  out.append(static_cast<char>((block.size() >> 8) & 0xff));
  return out + block;
}

int CTDSRaw::WriteLine(const QString& record) { return WriteRecord(&record, nullptr); }

int CTDSRaw::WriteUtf8Line(const std::string& record) {
  // A plain file takes the record's bytes as they are, once they are text as the file holds it.
  const QByteArrayView bytes(record.data(), static_cast<qsizetype>(record.size()));
  if (m_encrypted || !bytes.isValidUtf8() || bytes.startsWith("\xEF\xBB\xBF"))
    return WriteLine(QString::fromStdString(record));
  return WriteRecord(nullptr, &record);
}

int CTDSRaw::WriteRecord(const QString* text, const std::string* plain) {
  if (m_path.isEmpty()) return 0;
  const bool openedHere = !IsOpen();
  if (openedHere && !OpenRaw(1)) {
    ReportFailure(SystemError(errno));
    return 0;
  }
  if (m_encrypted && !m_cipher) m_cipher = std::make_unique<Cipher>(m_cipherKey);
  QString error;
  QByteArray bytes;
  if (plain) {
    bytes.reserve(static_cast<qsizetype>(plain->size()) + 1);
    bytes.append(plain->data(), static_cast<qsizetype>(plain->size()));
    // A record is one line: a line end inside a name or a description must not start a record of its own.
    if (plain->find_first_of("\r\n") != std::string::npos) bytes.replace('\r', ' ').replace('\n', ' ');
    bytes.append('\n');
  } else if (text->contains(u'\r') || text->contains(u'\n')) {
    QString line = *text;
    bytes = EncodeRecord(line.replace(u'\r', u' ').replace(u'\n', u' '), &error);
  } else {
    bytes = EncodeRecord(*text, &error);
  }
  bool ok = !bytes.isEmpty();
  if (ok && m_hold && !openedHere) {
    // Held records go to the file a block at a time.
    m_held += bytes;
    if (m_held.size() < kHeldBytes) return 1;
    return WriteHeld() ? 1 : 0;
  }
  if (ok && !WriteBytes(bytes)) {
    error = SystemError(errno);
    ok = false;
  }
  if (ok && m_flush && !ForceToDisk()) {
    // A record the disk did not keep is not written: it goes, so that a later record can't follow it.
    error = SystemError(errno);
    TakeBack(bytes.size());
    ok = false;
  }
  if (ok && !m_flush) StartWriteBack(bytes.size());
  if (openedHere) {
    if (::close(m_fd) != 0 && ok) {
      error = SystemError(errno);
      ok = false;
    }
    m_fd = -1;
  }
  if (!ok) {
    ReportFailure(error);
    return 0;
  }
  m_failureReported = false;
  return 1;
}

RawRead CTDSRaw::ReadLine(QString& record, qint64* position) {
  record.clear();
  if (!IsOpen()) return RawRead::Error;
  (void)WriteHeld();  // a block refused is told inside; the file is read as it stands
  if (position) *position = m_readPos;
  // Reads go through a buffer of the file from the read position on.
  const auto fill = [this](qint64 wanted) {
    const qint64 offset = m_readPos - m_readBufferStart;
    if (offset < 0 || offset > m_readBuffer.size()) {
      m_readBuffer.clear();
      m_readBufferStart = m_readPos;
    } else if (offset > 0) {
      m_readBuffer.remove(0, offset);
      m_readBufferStart = m_readPos;
    }
    while (m_readBuffer.size() < wanted) {
      char chunk[65536];
      const ssize_t got = ::pread(m_fd, chunk, sizeof chunk, m_readBufferStart + m_readBuffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      m_readBuffer.append(chunk, got);
    }
    return true;
  };
  if (m_encrypted) {
    if (!m_cipher) m_cipher = std::make_unique<Cipher>(m_cipherKey);
    if (!fill(2)) return m_readBuffer.isEmpty() ? RawRead::End : RawRead::Error;
    const int length = static_cast<unsigned char>(m_readBuffer[0]) | (static_cast<unsigned char>(m_readBuffer[1]) << 8);
    if (length == 0 || length > kRawBlockLimit || length % 8 != 0 || !fill(2 + length)) return RawRead::Error;
    QByteArray block = m_readBuffer.mid(2, length);
    if (!m_cipher->blowfish.Decrypt(block) || CBlowFish::PadRemove(block) < 0) return RawRead::Error;
    record = CBlowFish::Convert1(block);
    m_readPos += 2 + length;
    return RawRead::Record;
  }
  qsizetype end = -1;
  for (qint64 wanted = 4096;; wanted *= 2) {
    const bool more = fill(wanted);
    end = m_readBuffer.indexOf('\n');
    if (end >= 0 || !more) break;
  }
  if (m_readBuffer.isEmpty()) return RawRead::End;
  const qsizetype length = end >= 0 ? end + 1 : m_readBuffer.size();
  QByteArray line = m_readBuffer.left(length);
  m_readPos += length;
  while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
  record = QString::fromUtf8(line);
  return RawRead::Record;
}

QString CTDSRaw::NextBackupPath() const {
  const QFileInfo info(m_path);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf('.');
  const QString folder = m_path.left(m_path.size() - name.size());
  for (int n = 1;; ++n) {
    const QString suffix = QStringLiteral("_bak%1").arg(n);
    const QString candidate = folder + (dot < 0 ? suffix + name : name.left(dot) + suffix + name.mid(dot));
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

int CTDSRaw::RewriteWithBackup(const QStringList& records) {
  CloseRaw();
  if (m_path.isEmpty()) return 0;
  const auto tell = [this](const Text& pattern, const QString& path, const QString& reason) {
    if (m_prompt) m_prompt->Tell(PromptKind::Error, QSprintf(pattern, path, reason), CLoadStr(text::RawFileTitle));
  };
  const QString backup = NextBackupPath();
  if (QFileInfo::exists(m_path)) {
    QFile source(m_path);
    if (!source.copy(backup)) {
      tell(text::RawBackupFailed, backup, source.errorString());
      return 0;
    }
  }
  if (m_encrypted && !m_cipher) m_cipher = std::make_unique<Cipher>(m_cipherKey);
  QByteArray contents;
  for (const QString& record : records) {
    QString error;
    const QByteArray bytes = EncodeRecord(record, &error);
    if (bytes.isEmpty()) {
      tell(text::RawRewriteFailed, m_path, error);
      return 0;
    }
    contents += bytes;
  }
  const WriteResult written = ReplaceFileAtomically(m_path, contents);
  if (!written) {
    tell(text::RawRewriteFailed, m_path, written.error);
    return 0;
  }
  return 1;
}

int CTDSRaw::GetField(const QString& line, int index, const char* tag, QString& value, bool tagged) {
  value.clear();
  QString text = line;
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  if (text.isEmpty()) return 1;
  if (text.startsWith(QLatin1String("--"))) {
    value = index == 0 ? QStringLiteral("--") : text.mid(2);
    return 1;
  }
  const QStringList tokens = text.split(',', Qt::SkipEmptyParts);
  if (index < 0 || index >= tokens.size()) return 0;
  const QString& token = tokens[index];
  if (!tagged) {
    value = token;
    return 1;
  }
  value = token.mid(2);
  return tag == nullptr || token.left(2) == QLatin1String(tag) ? 1 : 0;
}

int CTDSRaw::GetFieldDouble(const QString& line, int index, const char* tag, double& value, bool tagged) {
  QString text;
  const int result = GetField(line, index, tag, text, tagged);
  return ReadFieldNumber(text, value) ? result : 0;
}

int CTDSRaw::GetFieldInt(const QString& line, int index, const char* tag, int& value, bool tagged) {
  QString text;
  const int result = GetField(line, index, tag, text, tagged);
  return ReadFieldNumber(text, value) ? result : 0;
}

void CTDSRaw::ClearPlaceholderDescription(Pnt& point) {
  if (IsText(point.description, text::NoDescription)) point.description.clear();
}
