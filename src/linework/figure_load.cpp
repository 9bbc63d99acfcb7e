// Loading the figure collection at project open: from the figure table, or once from an older figure file.

#include "linework/figure_file.h"
#include "linework/figures.h"
#include "linework/texts.h"
#include "platform/base/format.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

bool IsArcMiddle(int kind) { return kind >= 1 && kind <= 3; }

QString WithSuffix(const QString& dbfPath, const QString& suffix) {
  QString path = dbfPath;
  if (path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) path.chop(4);
  return path + suffix;
}

}  // namespace

void CFigures::Open(IFigurePoints* points, const QString& projectDbf) {
  FreeAll();
  m_loadedFromFile = false;
  m_tableFailureShown = false;
  m_points = points;
  m_table.DBClose();
  m_tablePath = WithSuffix(projectDbf, QStringLiteral("_figures.dbf"));

  auto tableFailed = [this] {
    m_prompt.Tell(PromptKind::Warning, CLoadStr(text::FigureTableNotOpened), CLoadStr(text::FigureTableTitle));
  };
  if (QFileInfo::exists(m_tablePath)) {
    if (m_table.DBOpen(m_tablePath))
      LoadFromTable();
    else
      tableFailed();
    return;
  }
  if (!m_table.DBCreate(m_tablePath)) {
    tableFailed();
    return;
  }
  m_table.DBClose();
  if (!m_table.DBOpen(m_tablePath)) {
    tableFailed();
    return;
  }
  const QString figPath = WithSuffix(projectDbf, QStringLiteral(".fig"));
  const QString fg2Path = WithSuffix(projectDbf, QStringLiteral(".fg2"));
  if (!QFileInfo::exists(figPath) && !QFileInfo::exists(fg2Path)) return;
  LoadFigureFiles(figPath, fg2Path);
}

void CFigures::LoadFigureFiles(const QString& figPath, const QString& fg2Path) {
  const bool autoFlush = m_autoFlush;
  m_autoFlush = false;
  bool readFg2 = true;
  if (QFileInfo::exists(figPath) && !QFileInfo::exists(fg2Path)) {
    LegacyFigureFile legacy(m_prompt, m_points);
    if (legacy.Check(figPath)) {
      readFg2 = false;
      if (legacy.Reopen(figPath)) {
        FigureFileHeader record;
        while (legacy.Next(record))
          if (auto figure = CreateFromFileRecord(record)) InsertFigure(std::move(figure), false);
        legacy.Close();
      }
    } else {
      // Older projects rely on a file that fails the check being taken for a figure file.
      QFile::rename(figPath, fg2Path);
    }
  }
  if (readFg2) {
    FigureFile file(m_prompt);
    IProgress* progress = m_host->Progress();
    if (file.Open(fg2Path) && file.Rewind()) {
      const qint64 steps = (file.Size() - 941) / 350;
      if (progress) progress->SetText(CLoadStr(text::FigureFileReading));
      qint64 done = 0;
      FigureFileHeader record;
      while (file.Next(record)) {
        done += record.ElementCount();
        if (auto figure = CreateFromFileRecord(record)) InsertFigure(std::move(figure), false);
        if (progress && steps > 0) progress->SetFraction(std::min(1.0, static_cast<double>(done) / steps));
      }
      file.Close();
    }
  }
  for (auto& figure : m_figures) {
    if (figure->figureType != 5) continue;
    for (auto& vertex : figure->vertices)
      if (vertex.kind == static_cast<int>(SegmentKind::Straight)) vertex.kind = static_cast<int>(SegmentKind::Curve);
  }
  m_autoFlush = autoFlush;
  WriteAllToTable();
  DrawAllFigures();
  m_loadedFromFile = true;
  m_host->PostTopoCommand(kTopoFigureCommand);
}

std::unique_ptr<linear_info> CFigures::CreateFromFileRecord(const FigureFileHeader& record) {
  auto figure = NewFigure();
  // A repeated or non-positive id would be lost at the next load: such a figure gets a free one.
  figure->id = record.id;
  if (figure->id <= 0 || figure->id > kMaxFigureId || FindFigure(figure->id)) {
    figure->id = GetFreeFigureId(record.id > 0 ? record.id : 1);
    if (figure->id == 0) figure->id = GetFreeFigureId(1);
    if (figure->id == 0) return nullptr;
  }
  figure->valid = 1;
  figure->codeNumber = record.codeNumber;
  figure->figureType = record.FigureType();
  figure->finished = record.Finished() ? 1 : 0;
  figure->codeText = record.codeText.left(kFigureCodeTextLength);
  figure->feature = m_features.FindFeature(record.featureCode);

  auto find = [this](const QString& name) -> std::optional<Pnt> {
    std::optional<Pnt> found = m_points ? m_points->FindPoint(name) : std::nullopt;
    if (!found) ReportMissingPoint(name);
    return found;
  };
  const int type = figure->figureType;
  if (type == 0 || type == 3 || type == 5) {
    for (const FigureFileElement& e : record.elements) {
      if (figure->vertices.empty()) {
        const auto start = find(e.names[FigureFileElement::kStart]);
        if (!start) break;
        NewVertex(figure.get(), *start, 0, nullptr);
      }
      const auto end = find(e.names[FigureFileElement::kEnd]);
      if (!end) break;
      segment_pnt* last = figure->lastVertex();
      if (e.type == 0) {
        if (!(last->pnt.element == end->element && last->pnt.name == end->name)) NewVertex(figure.get(), *end, 0, last);
      } else if (e.type == 1 || e.type == 2) {
        const auto middle = find(e.names[FigureFileElement::kMiddle]);
        if (!middle) break;
        const int kind = e.type == 2 ? 3 : (e.LongerWay() ? 2 : 1);
        segment_pnt* m = NewVertex(figure.get(), *middle, kind, last);
        m->curveType = e.type == 1 ? 1 : 2;
        segment_pnt* v = NewVertex(figure.get(), *end, 0, m);
        v->curveType = m->curveType;
      } else {
        if (e.type == 3) find(e.names[FigureFileElement::kMiddle]);
        break;
      }
    }
  }
  int index = 0;
  for (auto& vertex : figure->vertices) vertex.index = ++index;
  if (figure->finished && !figure->vertices.empty()) {
    const Pnt& first = figure->firstVertex()->pnt;
    const Pnt& last = figure->lastVertex()->pnt;
    if (figure->vertexCount() >= 2 && first.element == last.element && first.name == last.name) figure->closed = 1;
  }
  return figure;
}

void CFigures::LoadFromTable() {
  const int count = m_table.RecCount();
  if (count == 0 || !m_table.RecFirst()) return;
  IProgress* progress = m_host->Progress();
  if (progress) progress->SetText(QSprintf(text::FigureTableProgress, count));

  // The records of one figure are gathered first, so that an arc whose start or end point is gone loses
  // its middle vertex too instead of joining the wrong points.
  std::vector<SegmentRec> records;
  int read = 0, lastStep = 0;
  auto finish = [this, &records] {
    if (records.empty()) return;
    const SegmentRec& head = records.front();
    auto figure = NewFigure();
    figure->id = head.figureId;
    figure->valid = 1;
    figure->codeNumber = head.codeNumber;
    figure->figureType = head.figureType;
    figure->finished = head.finished;
    figure->codeText = head.codeText;
    figure->feature = m_features.FindFeature(head.code);
    std::vector<std::optional<Pnt>> found;
    found.reserve(records.size());
    for (const SegmentRec& rec : records) found.push_back(m_points ? m_points->FindPoint(rec.pointName) : std::nullopt);
    segment_pnt* last = nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!found[i]) continue;
      const SegmentRec& rec = records[i];
      if (IsArcMiddle(rec.kind) && ((i > 0 && !found[i - 1]) || (i + 1 < records.size() && !found[i + 1]))) continue;
      last = NewVertex(figure.get(), *found[i], rec.kind, last);
      last->index = rec.index;
      if (m_points) m_points->SetPointGeometry(rec.pointName, (IsArcMiddle(rec.kind) || rec.kind == 6) ? 2 : 1);
    }
    records.clear();
    InsertFigure(std::move(figure), true);
  };

  do {
    SegmentRec rec;
    if (!m_table.RecGet(rec)) break;
    ++read;
    const int percent = static_cast<int>(static_cast<long long>(read) * 100 / count);
    if (percent - lastStep >= 5) {
      lastStep = percent;
      m_host->CheckFreeMemory();
      if (progress) progress->SetFraction(percent / 100.0);
    }
    if (rec.figureId <= 0) continue;
    if (!records.empty() && records.front().figureId != rec.figureId) finish();
    records.push_back(std::move(rec));
  } while (m_table.RecNext());
  finish();
}

void CFigures::WriteAllToTable() {
  IProgress* progress = m_host->Progress();
  if (progress) progress->SetText(CLoadStr(text::FigureTableWriting));
  int done = 0;
  const int count = GetFigureCount();
  for (auto& figure : m_figures) {
    int index = 0;
    for (auto& vertex : figure->vertices) {
      vertex.index = ++index;
      if (m_table.IsOpen() && !m_table.AddSegment(RecordOf(&vertex))) ReportTableFailure();
    }
    if (progress && count > 0) progress->SetFraction(static_cast<double>(++done) / count);
  }
  Flush();
}
