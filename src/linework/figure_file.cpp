#include "linework/figure_file.h"

#include "linework/figures.h"
#include "linework/texts.h"
#include "platform/base/atomic_file.h"

#include <QFile>

#include <cstring>

namespace {

template <typename T>
T Read(const QByteArray& data, qint64 at) {
  T value{};
  std::memcpy(&value, data.constData() + at, sizeof(T));
  return value;  // the files are little-endian, as is every machine the program runs on
}

/// A zero-terminated text bounded by its field.
QString ReadText(const QByteArray& data, qint64 at, int size) {
  const char* start = data.constData() + at;
  const void* end = std::memchr(start, 0, static_cast<size_t>(size));
  const int length = end ? static_cast<int>(static_cast<const char*>(end) - start) : size;
  return QString::fromLatin1(start, length);
}

void ShowErrorBox(IUserPrompt& prompt, const QString& title, const QString& message, const QString& hint) {
  prompt.Tell(PromptKind::Error, hint.isEmpty() ? message : message + u'\n' + hint, title);
}

/// A figure's header, in both formats alike but for the width of the feature code, which the flags follow.
FigureFileHeader ReadHeader(const QByteArray& data, qint64 at, int featureCodeWidth) {
  FigureFileHeader h;
  h.id = Read<std::int16_t>(data, at);
  h.codeNumber = Read<std::int16_t>(data, at + 2);
  h.codeText = ReadText(data, at + 4, 36);
  h.startStation = Read<double>(data, at + 40);
  h.featureCode = ReadText(data, at + 48, featureCodeWidth);
  h.flags = Read<std::uint32_t>(data, at + 48 + featureCodeWidth);
  return h;
}

FigureFileHeader ReadFg2Header(const QByteArray& data, qint64 at) { return ReadHeader(data, at, 33); }

FigureFileElement ReadFg2Element(const QByteArray& data, qint64 at) {
  FigureFileElement e;
  e.type = Read<std::int16_t>(data, at);
  e.flags = Read<std::uint32_t>(data, at + 2);
  e.startStation = Read<double>(data, at + 8);
  for (int s = 0; s < 5; ++s) {
    e.names[static_cast<size_t>(s)] = ReadText(data, at + 16 + 33 * s, 33);
    e.refs[static_cast<size_t>(s)] = Read<std::uint32_t>(data, at + 184 + 4 * s);
  }
  return e;
}

/// Bits 10-15 are never written; a figure carrying any reads as not finished, without them.
void CleanFlags(FigureFileHeader& h) {
  constexpr std::uint32_t kStray = 0xFC00u;
  if (h.flags & kStray) h.flags &= ~(kStray | (1u << 9));
}

}  // namespace

void FigureFile::Error(int code) {
  if (code == 2)
    ShowErrorBox(m_prompt, CLoadStr(text::FigureFileNotOpened), m_path, CLoadStr(text::FigureFileNotOpenedHint));
  else
    ShowErrorBox(m_prompt, CLoadStr(text::FigureFileError), m_path, CLoadStr(text::FigureFileErrorHint));
}

qint64 FigureFile::WholeFigures(int recordSize) const {
  qint64 pos = 0;
  const qint64 length = m_data.size();
  while (pos + kFg2HeaderSize <= length) {
    const auto flags = Read<std::uint32_t>(m_data, pos + 81);
    const qint64 end = pos + kFg2HeaderSize + static_cast<qint64>(flags >> 16) * recordSize;
    if (end > length) break;
    pos = end;
  }
  return pos;
}

bool FigureFile::Consistent(int recordSize) const { return WholeFigures(recordSize) == m_data.size(); }

bool FigureFile::Open(const QString& path) {
  Close();
  m_path = path;
  m_recordSize = kFg2ElementSize;
  m_compacted = false;
  if (path.isEmpty()) {
    Error(2);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Error(1);
    return false;
  }
  m_data = file.readAll();
  file.close();
  if (Consistent(kFg2ElementSize)) return true;
  if (!Consistent(kFg2OldElementSize)) {
    // A damaged file: read with the record size that reads further through it, 208 on a tie.
    if (WholeFigures(kFg2OldElementSize) < WholeFigures(kFg2ElementSize)) return true;
    m_recordSize = kFg2OldElementSize;
    return true;
  }
  m_recordSize = kFg2OldElementSize;
  if (!Compact()) return true;  // the original stays, read with 208
  m_recordSize = kFg2ElementSize;
  m_compacted = true;
  return true;
}

bool FigureFile::Compact() {
  QByteArray out;
  qint64 pos = 0;
  while (pos + kFg2HeaderSize <= m_data.size()) {
    const FigureFileHeader h = ReadFg2Header(m_data, pos);
    const qint64 elements = pos + kFg2HeaderSize;
    if (!h.Deleted() && h.id > 0) {
      out.append(m_data.constData() + pos, kFg2HeaderSize);
      for (int i = 0; i < h.ElementCount(); ++i)
        out.append(m_data.constData() + elements + static_cast<qint64>(i) * kFg2OldElementSize, kFg2ElementSize);
    }
    pos = elements + static_cast<qint64>(h.ElementCount()) * kFg2OldElementSize;
  }
  if (!ReplaceFileAtomically(m_path, out)) {
    Error(1);
    return false;
  }
  m_data = out;
  return true;
}

bool FigureFile::Rewind() {
  if (m_data.isNull() && !m_path.isEmpty()) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
      Error(1);
      return false;
    }
    m_data = file.readAll();
  }
  m_pos = 0;
  m_reading = true;
  return true;
}

bool FigureFile::Next(FigureFileHeader& record) {
  if (!m_reading) return false;
  for (;;) {
    if (m_pos + kFg2HeaderSize > m_data.size()) {
      if (m_pos != m_data.size()) Error(1);
      m_reading = false;
      return false;
    }
    FigureFileHeader h = ReadFg2Header(m_data, m_pos);
    const qint64 elements = m_pos + kFg2HeaderSize;
    const qint64 end = elements + static_cast<qint64>(h.ElementCount()) * m_recordSize;
    if (end > m_data.size()) {
      Error(1);
      m_reading = false;
      return false;
    }
    m_pos = end;
    if (h.Deleted()) continue;
    CleanFlags(h);
    for (int i = 0; i < h.ElementCount(); ++i) {
      FigureFileElement e = ReadFg2Element(m_data, elements + static_cast<qint64>(i) * m_recordSize);
      if (e.type == 5 || e.type == 6) {
        Error(1);
        m_reading = false;
        return false;
      }
      h.elements.push_back(std::move(e));
    }
    record = std::move(h);
    return true;
  }
}

void FigureFile::Close() {
  m_data.clear();
  m_data = QByteArray();
  m_pos = 0;
  m_reading = false;
}

// The legacy file.

namespace {

struct LegacyElement {
  int type = 0;
  bool longerWay = false;
  std::array<std::int32_t, 5> points{};
};

LegacyElement ReadLegacyElement(const QByteArray& data, qint64 at) {
  LegacyElement e;
  const auto word = Read<std::uint16_t>(data, at);
  e.type = word & 0x3FFF;
  e.longerWay = (word & 0x8000) != 0;
  for (int s = 0; s < 5; ++s) e.points[static_cast<size_t>(s)] = Read<std::int32_t>(data, at + 10 + 4 * s);
  return e;
}

FigureFileHeader ReadLegacyHeader(const QByteArray& data, qint64 at) { return ReadHeader(data, at, 9); }

bool ReadAll(const QString& path, QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  data = file.readAll();
  return true;
}

}  // namespace

bool LegacyFigureFile::Check(const QString& path) {
  m_error = 0;
  if (path.isEmpty()) {
    m_error = 2;
    return false;
  }
  QByteArray data;
  if (!ReadAll(path, data)) {
    m_error = 1;
    return false;
  }
  qint64 pos = 0;
  while (pos < data.size()) {
    if (pos + kFigHeaderSize > data.size()) return false;
    const FigureFileHeader h = ReadLegacyHeader(data, pos);
    const qint64 elements = pos + kFigHeaderSize;
    const qint64 end = elements + static_cast<qint64>(h.ElementCount()) * kFigElementSize;
    if (end > data.size()) return false;
    pos = end;
    if (h.Deleted()) continue;
    if (h.flags & 0xFC00u) return false;
    if (h.FigureType() != 0 && h.FigureType() != 5) return false;
    if (h.ElementCount() == 0) continue;
    const LegacyElement first = ReadLegacyElement(data, elements);
    const bool line = first.type == 0 && first.points[1] == 0 && first.points[2] == 0 && first.points[3] == 0;
    const bool arc =
        (first.type == 1 || first.type == 2) && first.points[1] == 0 && first.points[3] == 0 && first.points[2] != 0;
    if (!line && !arc) return false;
  }
  return true;
}

bool LegacyFigureFile::Reopen(const QString& path) {
  m_pos = 0;
  return ReadAll(path, m_data);
}

int LegacyFigureFile::ResolvePointName(const QString& name, std::uint32_t& reference) {
  reference = 0;
  QString title, message, hint;
  if (m_points && !m_points->CheckName(name, title, message, hint)) {
    if (!name.isEmpty()) {
      m_errorTitle = title;
      m_errorMessage = message;
      m_errorHint = hint;
    }
    return 0;
  }
  if (!m_points || !m_points->FindPoint(name)) return 1;
  reference = 1;
  return 0;
}

void LegacyFigureFile::ShowPointError() {
  if (m_errorTitle.isEmpty() && m_errorMessage.isEmpty() && m_errorHint.isEmpty()) return;
  ShowErrorBox(m_prompt, m_errorTitle, m_errorMessage, m_errorHint);
}

bool LegacyFigureFile::Next(FigureFileHeader& record) {
  for (;;) {
    if (m_pos + kFigHeaderSize > m_data.size()) return false;
    FigureFileHeader h = ReadLegacyHeader(m_data, m_pos);
    const qint64 elements = m_pos + kFigHeaderSize;
    const qint64 end = elements + static_cast<qint64>(h.ElementCount()) * kFigElementSize;
    if (end > m_data.size()) {
      m_error = 1;
      return false;
    }
    m_pos = end;
    if (h.Deleted()) continue;
    CleanFlags(h);
    for (int i = 0; i < h.ElementCount(); ++i) {
      const LegacyElement le = ReadLegacyElement(m_data, elements + static_cast<qint64>(i) * kFigElementSize);
      FigureFileElement e;
      e.type = le.type;
      auto name = [](std::int32_t value) { return QString::number(value / 1024); };
      e.names[FigureFileElement::kStart] = name(le.points[0]);
      e.names[FigureFileElement::kEnd] = name(le.points[4]);
      ResolvePointName(e.names[FigureFileElement::kStart], e.refs[FigureFileElement::kStart]);
      ResolvePointName(e.names[FigureFileElement::kEnd], e.refs[FigureFileElement::kEnd]);
      if (le.type == 1 || le.type == 2) {
        e.names[FigureFileElement::kMiddle] = name(le.points[2]);
        ResolvePointName(e.names[FigureFileElement::kMiddle], e.refs[FigureFileElement::kMiddle]);
        if (le.type == 1 && le.longerWay) e.flags |= 2u;
      }
      h.elements.push_back(std::move(e));
    }
    record = std::move(h);
    return true;
  }
}

void LegacyFigureFile::Close() {
  m_data = QByteArray();
  m_pos = 0;
}
