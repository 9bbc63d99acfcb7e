#include "linework/figure_table.h"

#include <vector>

namespace {

enum Field : int { kFigId, kIndex, kKind, kPoint, kCodeText, kCode, kCodeNumber, kFigType, kFinished, kFieldCount };

const std::vector<xbase::FieldDef>& Layout() {
  static const std::vector<xbase::FieldDef> fields = {
      {QStringLiteral("FIGID"), xbase::FieldType::Numeric, 6, 0},
      {QStringLiteral("VINDEX"), xbase::FieldType::Numeric, 10, 0},
      {QStringLiteral("KIND"), xbase::FieldType::Numeric, 2, 0},
      {QStringLiteral("POINT"), xbase::FieldType::Character, 132, 0},
      {QStringLiteral("CODETEXT"), xbase::FieldType::Character, 132, 0},
      {QStringLiteral("CODE"), xbase::FieldType::Character, 200, 0},
      {QStringLiteral("CODENUM"), xbase::FieldType::Numeric, 6, 0},
      {QStringLiteral("FIGTYPE"), xbase::FieldType::Numeric, 4, 0},
      {QStringLiteral("FINISHED"), xbase::FieldType::Numeric, 1, 0},
  };
  return fields;
}

}  // namespace

bool FigureDB::DBCreate(const QString& path) {
  DBClose();
  m_error.clear();
  if (!m_table.Create(path, Layout())) return false;
  return BuildIndex();
}

bool FigureDB::DBOpen(const QString& path) {
  DBClose();
  m_error.clear();
  if (m_table.Open(path) != xbase::OpenResult::Opened) return false;
  const auto& layout = Layout();
  if (m_table.FieldCount() != static_cast<int>(layout.size())) {
    m_error = QStringLiteral("not a linework table");
    m_table.Close();
    return false;
  }
  for (int f = 0; f < kFieldCount; ++f) {
    if (m_table.FieldIndex(layout[static_cast<size_t>(f)].name) != f) {
      m_error = QStringLiteral("not a linework table");
      m_table.Close();
      return false;
    }
  }
  return BuildIndex();
}

bool FigureDB::BuildIndex() {
  m_index.clear();
  for (int r = 0; r < m_table.RecordCount(); ++r) {
    if (m_table.IsDeleted(r)) continue;
    const auto id = m_table.ReadNumber(r, kFigId);
    const auto index = m_table.ReadNumber(r, kIndex);
    if (!id || !index) continue;
    const std::pair<int, int> key{static_cast<int>(*id), static_cast<int>(*index)};
    const auto [where, added] = m_index.emplace(key, r);
    if (!added) {
      // Two records of one vertex: the later one was written last.
      m_table.MarkDeleted(where->second);
      where->second = r;
    }
  }
  m_current = m_index.end();
  return true;
}

void FigureDB::DBClose() {
  if (m_table.IsOpen()) m_table.Close();
  m_index.clear();
  m_current = m_index.end();
  m_writeFailed = false;
}

bool FigureDB::DBFlush() {
  if (!m_table.IsOpen()) return false;
  const bool flushed = m_table.Flush();
  const bool ok = flushed && !m_writeFailed;
  m_writeFailed = false;
  return ok;
}

bool FigureDB::Write(int record, const SegmentRec& rec) {
  bool ok = m_table.WriteNumber(record, kFigId, rec.figureId) && m_table.WriteNumber(record, kIndex, rec.index) &&
            m_table.WriteNumber(record, kKind, rec.kind) && m_table.WriteText(record, kPoint, rec.pointName) &&
            m_table.WriteText(record, kCodeText, rec.codeText) && m_table.WriteText(record, kCode, rec.code) &&
            m_table.WriteNumber(record, kCodeNumber, rec.codeNumber) &&
            m_table.WriteNumber(record, kFigType, rec.figureType) &&
            m_table.WriteNumber(record, kFinished, rec.finished ? 1 : 0);
  if (!ok) m_writeFailed = true;
  return ok;
}

bool FigureDB::AddSegment(const SegmentRec& rec) {
  if (!m_table.IsOpen()) return false;
  const std::pair<int, int> key{rec.figureId, rec.index};
  if (const auto found = m_index.find(key); found != m_index.end()) return Write(found->second, rec);
  const int record = m_table.AppendBlank();
  if (record < 0) {
    m_writeFailed = true;
    return false;
  }
  m_index[key] = record;
  m_current = m_index.end();
  return Write(record, rec);
}

bool FigureDB::UpdateSegment(const SegmentRec& rec) { return AddSegment(rec); }

bool FigureDB::DeleteSegment(int figureId, int index) {
  if (!m_table.IsOpen()) return false;
  const auto found = m_index.find({figureId, index});
  if (found == m_index.end()) return true;
  const bool ok = m_table.MarkDeleted(found->second);
  if (!ok) m_writeFailed = true;
  if (m_current == found) m_current = m_index.end();
  m_index.erase(found);
  return ok;
}

bool FigureDB::RecFind(int figureId, int index) {
  m_current = m_index.find({figureId, index});
  return m_current != m_index.end();
}

bool FigureDB::RecUpdate(const SegmentRec& rec) {
  if (m_current == m_index.end()) return false;
  const int record = m_current->second;
  const std::pair<int, int> key{rec.figureId, rec.index};
  if (m_current->first != key) {
    m_index.erase(m_current);
    if (const auto taken = m_index.find(key); taken != m_index.end()) {
      // A record left under the new key by an earlier run gives way.
      m_table.MarkDeleted(taken->second);
      m_index.erase(taken);
    }
    m_current = m_index.emplace(key, record).first;
  }
  return Write(record, rec);
}

bool FigureDB::RecFirst() {
  m_current = m_index.begin();
  return m_current != m_index.end();
}

bool FigureDB::RecNext() {
  if (m_current == m_index.end()) return false;
  ++m_current;
  return m_current != m_index.end();
}

bool FigureDB::RecGet(SegmentRec& rec) const {
  if (m_current == m_index.end()) return false;
  const int r = m_current->second;
  rec.figureId = m_current->first.first;
  rec.index = m_current->first.second;
  rec.kind = static_cast<int>(m_table.ReadNumber(r, kKind).value_or(0));
  rec.pointName = m_table.ReadText(r, kPoint);
  rec.codeText = m_table.ReadText(r, kCodeText);
  rec.code = m_table.ReadText(r, kCode);
  rec.codeNumber = static_cast<int>(m_table.ReadNumber(r, kCodeNumber).value_or(0));
  rec.figureType = static_cast<int>(m_table.ReadNumber(r, kFigType).value_or(0));
  rec.finished = static_cast<int>(m_table.ReadNumber(r, kFinished).value_or(0));
  return true;
}
