#include "platform/xbase/dbf_table.h"

#include "platform/base/atomic_file.h"
#include "platform/base/numbers.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace xbase {

namespace {

// The library's file hooks carry no context, so a failure is recorded here and collected by the table
// that started the operation. Tables are used from one thread at a time.
thread_local bool g_ioFailed = false;
thread_local int g_ioErrno = 0;
thread_local std::string g_libraryMessage;

SAFile HookOpen(const char* filename, const char* access) {
  FILE* stream = std::fopen(filename, access);
  // Unbuffered: a write that fails (a full disk) must not stay pending and land later at whatever
  // position the next seek chose, over the header or another record.
  if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
  return reinterpret_cast<SAFile>(stream);
}
SAOffset HookRead(void* p, SAOffset size, SAOffset nmemb, SAFile file) {
  return std::fread(p, size, nmemb, reinterpret_cast<FILE*>(file));
}
SAOffset HookWrite(void* p, SAOffset size, SAOffset nmemb, SAFile file) {
  const SAOffset written = std::fwrite(p, size, nmemb, reinterpret_cast<FILE*>(file));
  if (written != nmemb) {
    g_ioFailed = true;
    g_ioErrno = errno;
  }
  return written;
}
SAOffset HookSeek(SAFile file, SAOffset offset, int whence) {
  return std::fseek(reinterpret_cast<FILE*>(file), static_cast<long>(offset), whence);
}
SAOffset HookTell(SAFile file) { return std::ftell(reinterpret_cast<FILE*>(file)); }
int HookFlush(SAFile file) {
  FILE* stream = reinterpret_cast<FILE*>(file);
  if (std::fflush(stream) != 0 || ::fsync(::fileno(stream)) != 0) {
    // fsync on a read-only descriptor is harmless; only a failed write-back is a fault.
    if (errno != EBADF && errno != EINVAL) {
      g_ioFailed = true;
      g_ioErrno = errno;
      return -1;
    }
  }
  return 0;
}
int HookClose(SAFile file) {
  FILE* stream = reinterpret_cast<FILE*>(file);
  const int result = std::fclose(stream);
  if (result != 0) {
    g_ioFailed = true;
    g_ioErrno = errno;
  }
  return result;
}
int HookRemove(const char* filename) { return std::remove(filename); }
void HookError(const char* message) { g_libraryMessage = message ? message : ""; }
double HookAtof(const char* text) { return ReadDouble(std::string_view(text)).value_or(0.0); }

SAHooks MakeHooks() {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = HookOpen;
  hooks.FRead = HookRead;
  hooks.FWrite = HookWrite;
  hooks.FSeek = HookSeek;
  hooks.FTell = HookTell;
  hooks.FFlush = HookFlush;
  hooks.FClose = HookClose;
  hooks.Remove = HookRemove;
  hooks.Error = HookError;
  hooks.Atof = HookAtof;
  return hooks;
}

void ResetIo() {
  g_ioFailed = false;
  g_ioErrno = 0;
  g_libraryMessage.clear();
}

QString IoError() {
  if (g_ioErrno != 0) return QString::fromLocal8Bit(std::strerror(g_ioErrno));
  if (!g_libraryMessage.empty()) return QString::fromStdString(g_libraryMessage);
  return QStringLiteral("write failed");
}

}  // namespace

struct DbfTable::Handle {
  DBFHandle dbf = nullptr;
  ~Handle() {
    if (dbf) DBFClose(dbf);
  }
};

QByteArray FitUtf8(const QString& text, int maxChars, int maxBytes) {
  // Most values fit whole: one encoding then, and no walk over the characters.
  if (text.size() <= maxChars) {
    QByteArray whole = text.toUtf8();
    if (whole.size() <= maxBytes) return whole;
  }
  QByteArray out;
  int chars = 0;
  for (qsizetype i = 0; i < text.size() && chars < maxChars; ++chars) {
    const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QByteArray piece = text.mid(i, length).toUtf8();
    if (out.size() + piece.size() > maxBytes) break;
    out += piece;
    i += length;
  }
  return out;
}

DbfTable::DbfTable() = default;
DbfTable::~DbfTable() { Close(); }

bool DbfTable::IsOpen() const { return m_handle && m_handle->dbf; }

bool DbfTable::Create(const QString& path, const std::vector<FieldDef>& fields, const char* codePage) {
  Close();
  ForgetReadAhead();
  for (const FieldDef& field : fields) {
    const QByteArray name = field.name.toLatin1();
    if (name.isEmpty() || name.size() > 10 || field.width < 1 || field.width > 254 || field.decimals < 0 ||
        (field.type == FieldType::Numeric && field.decimals >= field.width)) {
      m_error = QStringLiteral("field %1 has no valid name or width").arg(field.name);
      return false;
    }
  }
  ResetIo();
  SAHooks hooks = MakeHooks();
  DBFHandle dbf = DBFCreateLL(QFile::encodeName(path).constData(), codePage, &hooks);
  if (!dbf) {
    m_error = IoError();
    return false;
  }
  auto handle = std::make_unique<Handle>();
  handle->dbf = dbf;
  for (const FieldDef& field : fields) {
    if (DBFAddNativeFieldType(dbf, field.name.toLatin1().constData(), static_cast<char>(field.type), field.width,
                              field.decimals) < 0) {
      m_error = QStringLiteral("field %1 could not be added").arg(field.name);
      return false;
    }
  }
  // Other readers find the header complete at once, before the first record.
  DBFUpdateHeader(dbf);
  if (g_ioFailed) {
    m_error = IoError();
    return false;
  }
  m_handle = std::move(handle);
  m_path = path;
  m_readOnly = false;
  return true;
}

OpenResult DbfTable::Open(const QString& path, bool readOnly) {
  Close();
  ForgetReadAhead();
  if (!QFileInfo::exists(path)) return OpenResult::Missing;
  {
    QFile probe(path);
    if (!probe.open(readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite)) {
      m_error = probe.errorString();
      return OpenResult::Unreadable;
    }
    // The library trusts the header's lengths; refuse what can't be a table before it reads.
    const QByteArray head = probe.read(32);
    if (head.size() < 32) {
      m_error = QStringLiteral("the file is too short to be a table");
      return OpenResult::Damaged;
    }
    const int headerLength = static_cast<unsigned char>(head[8]) | (static_cast<unsigned char>(head[9]) << 8);
    const int recordLength = static_cast<unsigned char>(head[10]) | (static_cast<unsigned char>(head[11]) << 8);
    if (headerLength < 33 || recordLength < 1 || headerLength > probe.size()) {
      m_error = QStringLiteral("the table's header is damaged");
      return OpenResult::Damaged;
    }
  }
  ResetIo();
  SAHooks hooks = MakeHooks();
  DBFHandle dbf = DBFOpenLL(QFile::encodeName(path).constData(), readOnly ? "rb" : "rb+", &hooks);
  if (!dbf) {
    m_error = g_libraryMessage.empty() ? QStringLiteral("the table's header is damaged") : IoError();
    return OpenResult::Damaged;
  }
  m_handle = std::make_unique<Handle>();
  m_handle->dbf = dbf;
  m_path = path;
  m_readOnly = readOnly;
  // Record lengths that disagree with the fields mean a damaged header.
  int sum = 1;
  for (int i = 0; i < dbf->nFields; ++i) {
    if (dbf->panFieldSize[i] < 1) sum = -1000000;
    sum += dbf->panFieldSize[i];
  }
  if (sum != dbf->nRecordLength) {
    m_error = QStringLiteral("the table's header is damaged");
    Close();
    return OpenResult::Damaged;
  }
  RecoverRecordCount();
  return OpenResult::Opened;
}

void DbfTable::RecoverRecordCount() {
  DBFHandle dbf = m_handle->dbf;
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const qint64 size = file.size();
  const qint64 whole = (size - dbf->nHeaderLength) / dbf->nRecordLength;
  int count = static_cast<int>(std::min<qint64>(whole, 0x7fffffff));
  if (count < dbf->nRecords) {
    dbf->nRecords = count;  // the last record was cut: keep every whole one
    return;
  }
  // Records written after the header's count was last updated: keep those that look like records.
  int n = dbf->nRecords;
  for (; n < count; ++n) {
    file.seek(dbf->nHeaderLength + static_cast<qint64>(n) * dbf->nRecordLength);
    char mark = 0;
    if (!file.getChar(&mark) || (mark != ' ' && mark != '*')) break;
  }
  dbf->nRecords = n;
}

void DbfTable::Close() {
  DropRecord();
  if (m_holding) HoldWrites(false);
  ForgetReadAhead();
  m_writeBackFrom = 0;
  if (!m_handle) return;
  ResetIo();
  m_handle.reset();
  m_path.clear();
}

bool DbfTable::Flush() {
  if (!IsOpen()) return false;
  if (m_readOnly) return true;
  ForgetReadAhead();
  ResetIo();
  DBFHandle dbf = m_handle->dbf;
  // The header counts only the records that the file has.
  const int count = dbf->nRecords;
  if (m_holding) dbf->nRecords = m_filed;
  DBFUpdateHeader(dbf);
  dbf->nRecords = count;
  if (g_ioFailed) {
    m_error = IoError();
    return false;
  }
  return true;
}

int DbfTable::RecordCount() const { return IsOpen() ? m_handle->dbf->nRecords : 0; }
int DbfTable::FieldCount() const { return IsOpen() ? m_handle->dbf->nFields : 0; }

FieldDef DbfTable::Field(int field) const {
  FieldDef def;
  if (!IsOpen() || field < 0 || field >= FieldCount()) return def;
  char name[XBASE_FLDNAME_LEN_READ + 1] = {};
  int width = 0;
  int decimals = 0;
  DBFGetFieldInfo(m_handle->dbf, field, name, &width, &decimals);
  def.name = QString::fromLatin1(name);
  def.type = static_cast<FieldType>(DBFGetNativeFieldType(m_handle->dbf, field));
  def.width = width;
  def.decimals = decimals;
  return def;
}

int DbfTable::FieldIndex(const QString& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (Field(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int DbfTable::AppendBlank() {
  if (!IsOpen() || m_readOnly || FieldCount() == 0) return -1;
  const int record = RecordCount();
  if (!WriteRaw(record, 0, QByteArray())) return -1;
  return record;
}

bool DbfTable::MarkDeleted(int record, bool deleted) {
  if (!IsOpen() || m_readOnly || record < 0 || record >= RecordCount()) return false;
  if (m_holding) {
    const char* tuple = Tuple(record);
    if (!tuple) return false;
    QByteArray bytes(tuple, m_handle->dbf->nRecordLength);
    bytes[0] = deleted ? '*' : ' ';
    if (m_handle->dbf->nCurrentRecord == record) m_handle->dbf->pszCurrentRecord[0] = bytes[0];
    m_held[record] = std::move(bytes);
    ForgetReadAhead();
    return true;
  }
  ForgetReadAhead();
  ResetIo();
  const bool ok = DBFMarkRecordDeleted(m_handle->dbf, record, deleted ? 1 : 0) && !g_ioFailed;
  if (!ok) m_error = IoError();
  return ok;
}

const char* DbfTable::Tuple(int record) const {
  if (IsStaged(record)) return m_stage.constData();
  if (!IsOpen() || record < 0 || record >= RecordCount()) return nullptr;
  if (!m_held.empty())
    if (const auto held = m_held.find(record); held != m_held.end()) return held->second.constData();
  DBFHandle dbf = m_handle->dbf;
  // The library's copy of a record may hold changes that are not in the file yet.
  if (record == dbf->nCurrentRecord) return dbf->pszCurrentRecord;
  const qint64 length = dbf->nRecordLength;
  if (record >= m_aheadFirst && record < m_aheadFirst + m_aheadCount)
    return m_ahead.constData() + (record - m_aheadFirst) * length;
  // The record that follows the last one read starts a read of many, so that reading through the table in
  // record order costs a system call per block rather than per record; any other is read alone.
  constexpr qint64 kAheadBytes = 128 * 1024;
  const bool following = m_aheadCount > 0 && record == m_aheadFirst + m_aheadCount;
  const int wanted = following ? static_cast<int>(std::min<qint64>(std::max<qint64>(1, kAheadBytes / length),
                                                                   (m_holding ? m_filed : RecordCount()) - record))
                               : 1;
  m_ahead.resize(wanted * length);
  m_aheadCount = 0;
  const int descriptor = ::fileno(reinterpret_cast<FILE*>(dbf->fp));
  const qint64 offset = dbf->nHeaderLength + record * length;
  qint64 got = 0;
  while (got < m_ahead.size()) {
    const ssize_t read = ::pread(descriptor, m_ahead.data() + got, static_cast<size_t>(m_ahead.size() - got),
                                 static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += read;
  }
  // A short read (the file cut behind the table's back) keeps the whole records it brought.
  if (got < length) return nullptr;
  m_aheadFirst = record;
  m_aheadCount = static_cast<int>(got / length);
  return m_ahead.constData();
}

bool DbfTable::IsDeleted(int record) const {
  const char* tuple = Tuple(record);
  return tuple && tuple[0] == '*';
}

QByteArray DbfTable::ReadRaw(int record, int field) const {
  if (!IsOpen() || field < 0 || field >= FieldCount()) return {};
  const char* tuple = Tuple(record);
  if (!tuple) return {};
  return QByteArray(tuple + m_handle->dbf->panFieldOffset[field], m_handle->dbf->panFieldSize[field]);
}

std::optional<std::string_view> DbfTable::FieldText(int record, int field) const {
  if (!IsOpen() || field < 0 || field >= FieldCount()) return std::nullopt;
  DBFHandle dbf = m_handle->dbf;
  // Read in place, from the staged record, the library's copy of the record or the records read ahead.
  const char* tuple = Tuple(record);
  if (!tuple) return std::nullopt;
  const char* begin = tuple + dbf->panFieldOffset[field];
  const char* end = begin + dbf->panFieldSize[field];
  if (dbf->pachFieldType[field] == static_cast<char>(FieldType::Character)) {
    // Most of a wide text field is its blank padding: skip it eight bytes at a time, then up to the first
    // zero byte, which ends the text as the library reads it.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::uint64_t word = 0;
    while (end - begin >= 8) {
      std::memcpy(&word, end - 8, 8);
      if (word != kBlanks) break;
      end -= 8;
    }
    while (end > begin && end[-1] == ' ') --end;
    if (const void* zero = std::memchr(begin, 0, static_cast<size_t>(end - begin))) {
      end = static_cast<const char*>(zero);
      while (end > begin && end[-1] == ' ') --end;
    }
  } else {
    end = begin + qstrnlen(begin, static_cast<size_t>(end - begin));
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (end > begin && space(end[-1])) --end;
    while (begin < end && space(*begin)) ++begin;
  }
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

QString DbfTable::ReadText(int record, int field) const {
  const std::optional<std::string_view> text = FieldText(record, field);
  if (!text) return {};
  const auto size = static_cast<qsizetype>(text->size());
  return m_handle->dbf->pachFieldType[field] == static_cast<char>(FieldType::Character)
             ? QString::fromUtf8(text->data(), size)
             : QString::fromLatin1(text->data(), size);
}

bool DbfTable::IsBlank(int record, int field) const {
  const std::optional<std::string_view> text = FieldText(record, field);
  return !text || text->empty();
}

std::optional<double> DbfTable::ReadNumber(int record, int field) const {
  // Straight from the record's bytes: a number is plain ASCII, so no text needs making.
  const std::optional<std::string_view> text = FieldText(record, field);
  if (!text || text->empty()) return std::nullopt;
  return ReadDouble(*text);
}

bool DbfTable::WriteRaw(int record, int field, const QByteArray& bytes) {
  if (!IsOpen() || m_readOnly || record < 0 || record > RecordCount() || field < 0 || field >= FieldCount())
    return false;
  if (IsStaged(record)) {
    // As the library does it: the value up to its first zero byte, cut to the field, padded with blanks.
    const int offset = m_handle->dbf->panFieldOffset[field];
    const int width = m_handle->dbf->panFieldSize[field];
    const int length =
        static_cast<int>(qstrnlen(bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), width))));
    char* target = m_stage.data() + offset;
    std::memset(target, ' ', static_cast<size_t>(width));
    std::memcpy(target, bytes.constData(), static_cast<size_t>(length));
    return true;
  }
  ForgetReadAhead();
  ResetIo();
  // The library pads the value with blanks to the field's width.
  const bool ok =
      DBFWriteAttributeDirectly(m_handle->dbf, record, field, const_cast<char*>(bytes.constData())) && !g_ioFailed;
  if (!ok) m_error = IoError();
  return ok;
}

bool DbfTable::WriteText(int record, int field, const QString& text) {
  if (!IsOpen() || field < 0 || field >= FieldCount()) return false;
  const int width = m_handle->dbf->panFieldSize[field];
  if (IsStaged(record) && !m_readOnly) {
    // ASCII text, the usual kind, is its own bytes: it goes into the record without being encoded. The
    // value ends at its first zero byte and is padded with blanks, as any other.
    const qsizetype length = std::min<qsizetype>(text.size(), width);
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    if (std::all_of(chars, chars + length, [](char16_t c) { return c < 0x80; })) {
      char* target = m_stage.data() + m_handle->dbf->panFieldOffset[field];
      std::memset(target, ' ', static_cast<size_t>(width));
      for (qsizetype i = 0; i < length && chars[i] != 0; ++i) target[i] = static_cast<char>(chars[i]);
      return true;
    }
  }
  return WriteRaw(record, field, FitUtf8(text, width, width));
}

bool DbfTable::WriteNumber(int record, int field, double value) {
  if (!IsOpen() || field < 0 || field >= FieldCount() || !std::isfinite(value)) return false;
  const int width = m_handle->dbf->panFieldSize[field];
  const int decimals = m_handle->dbf->panFieldDecimals[field];
  // Shortest correctly rounded fixed form, right-aligned in the field as "%*.*f" would write it.
  char digits[400];
  const auto [end, fault] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  const int length = fault == std::errc() ? static_cast<int>(end - digits) : width + 1;
  if (length > width) {
    m_error = QStringLiteral("the number %1 does not fit field %2").arg(value).arg(Field(field).name);
    return false;
  }
  if (IsStaged(record)) {
    char* target = m_stage.data() + m_handle->dbf->panFieldOffset[field];
    std::memset(target, ' ', static_cast<size_t>(width - length));
    std::memcpy(target + width - length, digits, static_cast<size_t>(length));
    return true;
  }
  QByteArray text(width - length, ' ');
  text.append(digits, length);
  return WriteRaw(record, field, text);
}

bool DbfTable::StageRecord(int record, bool blank) {
  DropRecord();
  if (!IsOpen() || m_readOnly || record < 0 || record > RecordCount() || FieldCount() == 0) return false;
  DBFHandle dbf = m_handle->dbf;
  const int length = dbf->nRecordLength;
  m_original.clear();
  const auto held = m_held.find(record);
  if (held != m_held.end()) {
    m_original = held->second;
  } else if (record < RecordCount()) {
    // The library writes a changed record it holds before it reads another.
    ForgetReadAhead();
    ResetIo();
    const char* tuple = DBFReadTuple(dbf, record);
    if (!tuple) {
      m_error = IoError();
      return false;
    }
    m_original = QByteArray(tuple, length);
  }
  if (blank || m_original.isEmpty()) {
    m_stage.fill(' ', length);
    if (!m_original.isEmpty()) m_stage[0] = m_original[0];
  } else {
    m_stage = m_original;
  }
  m_stagedRecord = record;
  return true;
}

namespace {

/// Where the header holds the number of records, 32 bits little-endian.
constexpr qint64 kRecordCountOffset = 4;

/// Writes all of the bytes at that place of the file, or fails with errno set.
bool WriteAt(int descriptor, const char* bytes, qint64 size, qint64 offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(descriptor, bytes, static_cast<size_t>(size), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= written;
    offset += written;
  }
  return true;
}

}  // namespace

bool DbfTable::CommitRecord() {
  const int record = m_stagedRecord;
  DropRecord();
  if (!IsOpen() || m_readOnly || record < 0 || record > RecordCount()) return false;
  ForgetReadAhead();
  DBFHandle dbf = m_handle->dbf;
  const bool append = record == dbf->nRecords;
  if (m_holding) {
    m_held[record] = m_stage;
    if (dbf->nCurrentRecord == record) {
      std::memcpy(dbf->pszCurrentRecord, m_stage.constData(), static_cast<size_t>(dbf->nRecordLength));
      dbf->bCurrentRecordModified = 0;
    }
    if (append) ++dbf->nRecords;
    return true;
  }
  const qint64 offset = dbf->nHeaderLength + static_cast<qint64>(record) * dbf->nRecordLength;
  // A new record carries the end-of-file mark behind it, in the same write.
  const bool mark = append && dbf->bWriteEndOfFileChar;
  if (mark) m_stage.append('\x1a');
  const int descriptor = ::fileno(reinterpret_cast<FILE*>(dbf->fp));
  const bool written = WriteAt(descriptor, m_stage.constData(), m_stage.size(), offset);
  if (mark) m_stage.chop(1);
  if (!written) {
    const int error = errno;
    // Whatever part of the record reached the file goes: a new one is cut off again, with the end-of-file
    // mark put back where it stood; an old one gets its former bytes.
    if (append) {
      if (::ftruncate(descriptor, static_cast<off_t>(offset)) == 0 && dbf->bWriteEndOfFileChar)
        WriteAt(descriptor, "\x1a", 1, offset);
    } else {
      WriteAt(descriptor, m_original.constData(), m_original.size(), offset);
    }
    m_error = QString::fromLocal8Bit(std::strerror(error));
    return false;
  }
  // The library's copy of the record, if it holds this one, takes the written bytes.
  if (dbf->nCurrentRecord == record) {
    std::memcpy(dbf->pszCurrentRecord, m_stage.constData(), static_cast<size_t>(dbf->nRecordLength));
    dbf->bCurrentRecordModified = 0;
  }
  if (append) ++dbf->nRecords;
  dbf->bUpdated = 1;
  StartWriteBack(descriptor, offset + m_stage.size());
  return true;
}

bool DbfTable::HoldWrites(bool on) {
  if (on) {
    if (!m_holding) m_filed = RecordCount();
    m_holding = IsOpen() && !m_readOnly;
    return m_holding;
  }
  const bool written = WriteHeld();
  m_holding = false;
  return written;
}

bool DbfTable::WriteHeld() {
  if (!IsOpen() || m_held.empty()) {
    m_held.clear();
    m_filed = RecordCount();
    return IsOpen();
  }
  ForgetReadAhead();
  DBFHandle dbf = m_handle->dbf;
  const qint64 length = dbf->nRecordLength;
  const int descriptor = ::fileno(reinterpret_cast<FILE*>(dbf->fp));
  const auto place = [&](int record) { return dbf->nHeaderLength + record * length; };
  bool written = true;
  int error = 0;
  auto held = m_held.begin();
  for (; held != m_held.end() && held->first < m_filed; ++held)
    if (!WriteAt(descriptor, held->second.constData(), length, place(held->first))) {
      written = false;
      error = errno;
      break;
    }
  // The new records follow the file's last one without a gap: one write, with the end-of-file mark.
  qint64 end = place(m_filed);
  if (written && held != m_held.end()) {
    QByteArray run;
    run.reserve(static_cast<qsizetype>((RecordCount() - m_filed) * length + 1));
    for (; held != m_held.end(); ++held) run += held->second;
    if (dbf->bWriteEndOfFileChar) run += '\x1a';
    if (WriteAt(descriptor, run.constData(), run.size(), end)) {
      end += run.size();
    } else {
      written = false;
      error = errno;
      if (::ftruncate(descriptor, static_cast<off_t>(end)) == 0 && dbf->bWriteEndOfFileChar)
        WriteAt(descriptor, "\x1a", 1, end);
    }
  }
  if (!written) {
    m_error = QString::fromLocal8Bit(std::strerror(error));
    DropHeld();
    return false;
  }
  m_held.clear();
  m_filed = RecordCount();
  dbf->bUpdated = 1;
  // The header counts each block as it is written, so that other readers, and an opening after the program
  // was stopped, see every record the file has. Only the count changes: the flush writes the rest.
  const std::uint32_t count = static_cast<std::uint32_t>(m_filed);
  const unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                  static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
  // Refused, the count comes back from the file's length at the next opening; the records are written.
  (void)WriteAt(descriptor, reinterpret_cast<const char*>(bytes), sizeof bytes, kRecordCountOffset);
  StartWriteBack(descriptor, end);
  return true;
}

void DbfTable::DropHeld() {
  DropRecord();
  ForgetReadAhead();
  m_held.clear();
  if (!IsOpen()) return;
  DBFHandle dbf = m_handle->dbf;
  dbf->nRecords = m_filed;
  // The library's copy of a record may be one that the file never got, or got otherwise.
  dbf->nCurrentRecord = -1;
  dbf->bCurrentRecordModified = 0;
}

void DbfTable::StartWriteBack(int descriptor, qint64 end) {
  // A long run of records would otherwise wait in memory for the next flush, which then writes them all
  // at once; handing each few megabytes to the disk as they are written lets it work while the table
  // grows. Only a start: the flush still waits for every byte and reports any failure.
  constexpr qint64 kWriteBackBytes = 4 * 1024 * 1024;
  if (end < m_writeBackFrom) m_writeBackFrom = 0;
  if (end - m_writeBackFrom < kWriteBackBytes) return;
  (void)::sync_file_range(descriptor, static_cast<off_t>(m_writeBackFrom), static_cast<off_t>(end - m_writeBackFrom),
                          SYNC_FILE_RANGE_WRITE);
  m_writeBackFrom = end;
}

bool DbfTable::Pack() {
  if (!IsOpen() || m_readOnly) return false;
  DropRecord();
  const int count = RecordCount();
  std::vector<int> kept;
  kept.reserve(static_cast<std::size_t>(count));
  for (int record = 0; record < count; ++record) {
    const char* tuple = Tuple(record);
    if (!tuple) {
      m_error = QStringLiteral("record %1 could not be read").arg(record + 1);
      return false;
    }
    if (tuple[0] != '*') kept.push_back(record);
  }
  if (static_cast<int>(kept.size()) == count) return true;
  if (!Flush()) return false;
  DBFHandle dbf = m_handle->dbf;
  const qint64 length = dbf->nRecordLength;
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_error = file.errorString();
    return false;
  }
  QByteArray contents = file.read(dbf->nHeaderLength);
  file.close();
  if (contents.size() != dbf->nHeaderLength) {
    m_error = QStringLiteral("the table's header could not be read");
    return false;
  }
  const auto packed = static_cast<std::uint32_t>(kept.size());
  for (int i = 0; i < 4; ++i) contents[4 + i] = static_cast<char>((packed >> (8 * i)) & 0xff);
  contents.reserve(contents.size() + static_cast<qsizetype>(packed * length + 1));
  for (const int record : kept) {
    const char* tuple = Tuple(record);
    if (!tuple) {
      m_error = QStringLiteral("record %1 could not be read").arg(record + 1);
      return false;
    }
    contents.append(tuple, length);
  }
  if (dbf->bWriteEndOfFileChar) contents.append('\x1a');
  const QString path = m_path;
  if (const WriteResult written = ReplaceFileAtomically(path, contents); !written) {
    m_error = written.error;
    return false;
  }
  // The open handle still reads the replaced file: open the new one in its place.
  return Open(path) == OpenResult::Opened;
}

QString DbfTable::LastError() const { return m_error; }

}  // namespace xbase
