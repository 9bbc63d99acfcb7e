// The DXF reader: the file, its group pairs, the section structure and the TABLES section.

#include "map/dxf.h"
#include "map/model.h"
#include "map/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool InRange(int code, int low, int high) { return code >= low && code <= high; }

}  // namespace

/// Lines of the open file, each read whole whatever its length, without its line end.
class QLMDxf::LineSource {
 public:
  explicit LineSource(std::FILE* file) : m_file(file), m_buffer(kBufferSize) {}
  ~LineSource() { std::fclose(m_file); }
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  /// The next line and the number of bytes it took in the file; false at the end of the file.
  bool Next(std::string& line, long long& bytes) {
    line.clear();
    bytes = 0;
    bool any = false;
    for (;;) {
      if (m_pos == m_end && !Fill()) return any;
      any = true;
      const char* begin = m_buffer.data() + m_pos;
      const void* found = std::memchr(begin, '\n', m_end - m_pos);
      if (found) {
        const std::size_t length = static_cast<const char*>(found) - begin;
        line.append(begin, length);
        m_pos += length + 1;
        bytes += static_cast<long long>(length) + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
      }
      line.append(begin, m_end - m_pos);
      bytes += static_cast<long long>(m_end - m_pos);
      m_pos = m_end;
    }
  }

 private:
  bool Fill() {
    m_pos = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    return m_end > 0;
  }

  std::FILE* m_file;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
};

DxfColours DxfColours::ForForeground(int foreground) {
  DxfColours colours;
  colours.foreground = foreground == 0 ? 0 : 255;
  colours.background = foreground == 0 ? 255 : 0;
  colours.mapColour = foreground == 0 ? 2 : 1;
  return colours;
}

int DxfColours::Map(int colour) const {
  if (colour < 0 || colour > 255) return foreground;
  if (mapColour == 2 && (colour == 7 || colour == 255)) return foreground;
  if (colour == background) return foreground;
  return colour;
}

QLMDxf::QLMDxf(IDxfLayers& layers) : m_layers(layers) {}

QLMDxf::~QLMDxf() = default;

int QLMDxf::Read(QLMModel& model, const QString& path, QString* message) {
  m_model = &model;
  m_path = path;
  if (message) *message = CLoadStr(text::DxfNotRead);
  m_lineCount = m_charCount = 0;
  m_layerTable.clear();
  m_linetypes.clear();
  m_tooManyLayers = false;
  m_badNumberLine = 0;
  m_cancelled = false;
  m_newSegments.clear();
  m_colourSegments.clear();
  m_drawnOnOld.clear();
  m_openCount = 0;
  if (!OpenFile()) {
    if (message) *message = CLoadStr(text::DxfNotOpened);
    return 0;
  }
  m_progressStep = std::max<long long>(1, m_fileSize / 100);
  m_progressNext = m_progressStep;
  if (m_progress) {
    m_progress->SetText(CLoadStr(text::DxfReading));
    m_progress->SetFraction(0);
  }
  m_layers.BeginRead();

  bool ok = false;
  for (;;) {
    if (!ReadPair()) break;
    if (m_code == 0 && ValueOrNoName() == QLatin1String("SECTION")) {
      if (!ReadSection()) break;
      continue;
    }
    ok = m_code == 0 && ValueOrNoName() == QLatin1String("EOF");
    break;
  }
  CloseFile();
  scene::Scene& s = model.GetScene();
  while (m_openCount > 0) {
    s.Close();
    --m_openCount;
  }
  if (!ok) {
    TakeBack();
    if (message && m_tooManyLayers) *message = CLoadStr(text::DxfTooManyLayers);
    if (message && m_badNumberLine > 0) *message = QSprintf(text::DxfNotANumber, m_badNumberLine);
  }
  if (m_progress) m_progress->SetFraction(1);
  m_vertices = {};
  m_bulges = {};
  return ok ? 1 : 0;
}

void QLMDxf::TakeBack() {
  // What this read drew on layers of earlier drawings goes first, then the layers it made.
  scene::Scene& s = m_model->GetScene();
  for (auto it = m_drawnOnOld.rbegin(); it != m_drawnOnOld.rend(); ++it) {
    if (!s.Exists(*it)) continue;
    if (s.IsSegment(*it)) {
      s.OpenByKey(*it);
      m_model->Store().PurgeSegment();
      s.Close();
      s.Delete(*it);
    } else if (!m_model->Store().DeleteByKey(*it)) {
      s.Delete(*it);
    }
  }
  m_drawnOnOld.clear();
  m_layers.DiscardRead();
}

bool QLMDxf::OpenFile() {
  if (m_path.isEmpty() || m_file) return false;
  const QFileInfo info(m_path);
  if (!info.exists() || !info.isFile()) return false;
  m_fileSize = info.size();
  std::FILE* file = std::fopen(QFile::encodeName(m_path).constData(), "rb");
  if (!file) return false;
  m_file = std::make_unique<LineSource>(file);
  return true;
}

void QLMDxf::CloseFile() { m_file.reset(); }

bool QLMDxf::ReadLine() {
  if (!m_file || m_cancelled) return false;
  long long bytes = 0;
  if (!m_file->Next(m_line, bytes)) return false;
  m_charCount += bytes;
  ++m_lineCount;
  if (m_charCount >= m_progressNext) {
    while (m_progressNext <= m_charCount) m_progressNext += m_progressStep;
    if (m_progress) {
      m_progress->SetFraction(std::min(0.99, static_cast<double>(m_charCount) / static_cast<double>(m_fileSize)));
      if (m_progress->IsCancelled()) {
        m_cancelled = true;
        return false;
      }
    }
  }
  return true;
}

int QLMDxf::ParseInt(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error == std::errc::result_out_of_range)
    return line.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  if (error != std::errc()) return 0;
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool QLMDxf::ReadPair() {
  for (;;) {
    if (!ReadLine()) return false;
    m_code = ParseInt(m_line);
    if (!ReadLine()) return false;
    const int c = m_code;
    if (InRange(c, 0, 9) || InRange(c, 1000, 1009)) return true;
    if (InRange(c, 60, 79) || InRange(c, 170, 175) || InRange(c, 1060, 1079)) {
      m_int = ParseInt(m_line);
      return true;
    }
    if (InRange(c, 10, 59) || InRange(c, 140, 147) || InRange(c, 210, 239) || InRange(c, 1010, 1059)) {
      // A coordinate, a size or an angle that is not a finite number read whole makes the drawing
      // unreadable: taken as 0, as its digits before a letter or as the value before it, it would draw
      // the entity in the wrong place.
      const std::optional<double> value = ReadDouble(std::string_view(m_line));
      if (!value) {
        m_badNumberLine = m_lineCount;
        return false;
      }
      m_double = *value;
      return true;
    }
  }
}

QString QLMDxf::GetValueText() const {
  const std::string_view text = Trimmed(m_line);
  auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString value = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (decoder.hasError()) value = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return value;
}

QString QLMDxf::ValueOrNoName() const {
  QString value = GetValueText();
  return value.isEmpty() ? QStringLiteral("NO_NAME") : value;
}

bool QLMDxf::IsPair(int code, const char* value) const {
  if (m_code != code) return false;
  const std::string_view text = Trimmed(m_line);
  return text == value;
}

bool QLMDxf::ReadSection() {
  if (!ReadPair() || m_code != 2) return false;
  const QString name = ValueOrNoName();
  if (name == QLatin1String("TABLES")) return ReadTables();
  if (name == QLatin1String("ENTITIES")) {
    if (!ReadPair()) return false;
    return ReadEntities(0);
  }
  return SkipSection();
}

bool QLMDxf::SkipSection() {
  // Raw line pairs: a section the reader does not take may hold codes of any kind.
  for (;;) {
    if (!ReadLine()) return false;
    const int code = ParseInt(m_line);
    if (!ReadLine()) return false;
    m_code = code;
    if (IsPair(0, "ENDSEC")) return true;
  }
}

bool QLMDxf::ReadTables() {
  bool tableRead = false;
  for (;;) {
    if (!ReadPair() || m_code != 0) return false;
    if (IsPair(0, "ENDSEC")) break;
    if (IsPair(0, "TABLE")) {
      if (!ReadTable()) return false;
      tableRead = true;
    } else if (!tableRead) {
      return false;
    }
  }
  ApplyLayers();
  return true;
}

bool QLMDxf::ReadTable() {
  if (!ReadPair() || m_code != 2) return false;
  const QString name = ValueOrNoName();
  if (name == QLatin1String("LAYER")) return ReadLayerTable();
  if (name == QLatin1String("LTYPE")) return ReadLinetypeTable();
  for (;;) {
    if (!ReadPair()) return false;
    if (IsPair(0, "ENDTAB")) return true;
  }
}

bool QLMDxf::StoreLayer(const LayerRecord& record) {
  if (static_cast<int>(m_layerTable.size()) >= kMaxLayers) {
    m_tooManyLayers = true;
    return false;
  }
  m_layerTable.push_back(record);
  return true;
}

bool QLMDxf::ReadLayerTable() {
  LayerRecord working;
  working.colour = m_colours.foreground;
  for (;;) {
    if (!ReadPair()) return false;
    if (IsPair(0, "ENDTAB")) return true;
    if (IsPair(0, "LAYER")) break;
  }
  // The working values carry over: an entry that leaves a value out takes the previous entry's.
  for (;;) {
    if (!ReadPair()) return false;
    switch (m_code) {
      case 0:
        if (!StoreLayer(working)) return false;
        if (IsPair(0, "ENDTAB")) return true;
        break;
      case 2:
        working.name = ValueOrNoName().left(kMaxNameLength);
        break;
      case 6:
        working.linetypeName = ValueOrNoName().left(kMaxNameLength);
        break;
      case 62:
        working.colour = m_int;
        break;
      case 70:
        working.flags = m_int;
        break;
      default:
        break;
    }
  }
}

bool QLMDxf::ReadLinetypeTable() {
  // (0, "ENDTAB") ends the table wherever it stands, an empty table included.
  for (;;) {
    if (!ReadPair()) return false;
    if (IsPair(0, "ENDTAB")) return true;
    if (IsPair(0, "LTYPE")) break;
  }
  for (;;) {
    Linetype entry;
    for (;;) {
      if (!ReadPair()) return false;
      if (m_code == 0) break;
      if (m_code == 2) entry.name = ValueOrNoName().left(kMaxNameLength);
      if (m_code == 3) entry.description = GetValueText().left(kMaxNameLength);
      if (m_code == 70) entry.flags = m_int;
    }
    m_linetypes.push_back(entry);
    if (IsPair(0, "ENDTAB")) return true;
    while (!IsPair(0, "LTYPE")) {
      if (!ReadPair()) return false;
      if (IsPair(0, "ENDTAB")) return true;
    }
  }
}

void QLMDxf::ApplyLayers() {
  scene::Scene& s = m_model->GetScene();
  for (LayerRecord& record : m_layerTable) {
    const auto found = std::find_if(m_linetypes.begin(), m_linetypes.end(),
                                    [&](const Linetype& t) { return t.name == record.linetypeName; });
    record.linetype = found == m_linetypes.end() ? -1 : static_cast<int>(found - m_linetypes.begin());
    const scene::Key key = m_layers.AddLayer(record.name, m_path);
    if (key == scene::kNoKey) continue;
    m_newSegments.insert(key);
    if (s.OpenByKey(key) == scene::kFailed) continue;
    int colour = record.colour;
    if (record.flags == 65) s.SetVisibility(QStringLiteral("everything=off"));
    if (colour < 0) {
      // A negative colour is a layer switched off.
      s.SetVisibility(QStringLiteral("everything=off"));
      colour = colour == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -colour;
    }
    s.SetColourByIndex(QStringLiteral("markers,text,edges,lines,faces,polylines"), m_colours.Map(colour));
    s.Close();
    m_layers.SetLayerVisible(record.name, record.flags != 65);
  }
}
