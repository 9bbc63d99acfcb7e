#include "linework/figures.h"

#include "linework/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsArcMiddle(int kind) { return kind >= 1 && kind <= 3; }

double PlanDistance(const Pnt& a, const Pnt& b) {
  if (!a.IsDefined() || !b.IsDefined()) return 0;
  return std::hypot(b.easting - a.easting, b.northing - a.northing);
}

}  // namespace

segment_pnt* segment_pnt::prev() const {
  if (!figure || self == figure->vertices.begin()) return nullptr;
  return &*std::prev(self);
}

segment_pnt* segment_pnt::next() const {
  if (!figure) return nullptr;
  const auto after = std::next(self);
  return after == figure->vertices.end() ? nullptr : &*after;
}

bool segment_pnt::FigureClosed() const { return figure && figure->closed; }
const QLMFigureVertex* segment_pnt::FigureFirst() const { return figure ? figure->firstVertex() : nullptr; }
const QLMFigureVertex* segment_pnt::FigureLast() const { return figure ? figure->lastVertex() : nullptr; }

CFigures::CFigures(FeatureList& features, IUserPrompt& prompt, IFiguresHost* host)
    : m_features(features), m_prompt(prompt), m_host(host ? host : &m_noHost) {}

CFigures::~CFigures() {
  FreeAll();
  m_table.DBClose();
}

void CFigures::FreeAll() {
  for (auto& figure : m_figures) {
    for (auto& vertex : figure->vertices) m_host->ForgetVertex(&vertex);
    m_host->ForgetFigure(figure.get());
  }
  m_figures.clear();
  m_byId.clear();
  m_ids.clear();
  m_codeNumbers.clear();
  m_byName.clear();
  m_byKey.clear();
  m_activeFigure = nullptr;
  m_pickedVertex = nullptr;
}

linear_info* CFigures::GetFirstFigure() const { return m_figures.empty() ? nullptr : m_figures.front().get(); }

linear_info* CFigures::GetNextFigure(const linear_info* figure) const {
  if (!figure) return nullptr;
  const auto found = m_byId.find(figure->id);
  if (found == m_byId.end() || found->second->get() != figure) return nullptr;
  const auto after = std::next(found->second);
  return after == m_figures.end() ? nullptr : after->get();
}

linear_info* CFigures::FindFigure(int id) const {
  const auto found = m_byId.find(id);
  return found == m_byId.end() ? nullptr : found->second->get();
}

segment_pnt* CFigures::GetLastVertex(linear_info* figure) { return figure ? figure->lastVertex() : nullptr; }

int CFigures::GetVertexCount(const linear_info* figure) { return figure ? figure->vertexCount() : 0; }

bool CFigures::HasCurvedVertex(const linear_info* figure) {
  if (!figure) return false;
  return std::any_of(figure->vertices.begin(), figure->vertices.end(),
                     [](const segment_pnt& v) { return v.kind == static_cast<int>(SegmentKind::Curve); });
}

bool CFigures::IsClosedFigure(linear_info* figure) {
  if (!figure || figure->vertices.empty()) return false;
  return figure->firstVertex()->pnt.name == figure->lastVertex()->pnt.name;
}

segment_pnt* CFigures::FindVertexByKey(Key key) const {
  const auto found = m_byKey.find(key);
  return found == m_byKey.end() ? nullptr : found->second;
}

void CFigures::SetSegmentKey(segment_pnt* vertex, Key key) {
  if (!vertex) return;
  if (vertex->segmentKey) m_byKey.erase(vertex->segmentKey);
  vertex->segmentKey = key;
  if (key) m_byKey[key] = vertex;
}

std::unique_ptr<linear_info> CFigures::NewFigure() { return std::make_unique<linear_info>(); }

segment_pnt* CFigures::NewVertex(linear_info* figure, const Pnt& pnt, int kind, segment_pnt* prev) {
  if (!figure) return nullptr;
  const auto position = prev ? std::next(prev->self) : figure->vertices.begin();
  const auto made = figure->vertices.emplace(position);
  made->self = made;
  made->figure = figure;
  made->pnt = pnt;
  made->kind = kind;
  IndexVertex(&*made);
  return &*made;
}

void CFigures::IndexVertex(segment_pnt* vertex) { m_byName[vertex->pnt.name].append(vertex); }

void CFigures::UnindexVertex(segment_pnt* vertex) {
  const auto found = m_byName.find(vertex->pnt.name);
  if (found == m_byName.end()) return;
  found->removeOne(vertex);
  if (found->isEmpty()) m_byName.erase(found);
}

linear_info* CFigures::InsertFigure(std::unique_ptr<linear_info> figure, bool draw) {
  if (!figure) return nullptr;
  linear_info* f = figure.get();
  if (f->vertexCount() >= 2) {
    const Pnt& first = f->firstVertex()->pnt;
    const Pnt& last = f->lastVertex()->pnt;
    if (first.element == last.element && first.name == last.name) f->closed = 1;
  }
  f->listed = true;
  m_figures.push_front(std::move(figure));
  m_byId[f->id] = m_figures.begin();
  m_ids.insert(f->id);
  m_codeNumbers[f->feature].insert(f->codeNumber);
  if (draw) Redraw(f);
  return f;
}

int CFigures::GetFreeFigureId(int wanted) const {
  if (wanted < 1 || wanted > kMaxFigureId) wanted = 1;
  if (m_figures.empty()) return wanted;
  int candidate = wanted;
  for (auto it = m_ids.lower_bound(wanted); it != m_ids.end() && *it == candidate; ++it) ++candidate;
  return candidate <= kMaxFigureId ? candidate : 0;
}

int CFigures::NewFigureId(int wanted) {
  int id = GetFreeFigureId(wanted);
  if (id == 0) id = GetFreeFigureId(1);
  if (id == 0) m_prompt.Tell(PromptKind::Warning, CLoadStr(text::NoFreeFigureId));
  return id;
}

int CFigures::GetNextCodeNumber(const FEATURE_CONTROL* feature) const {
  if (!feature) return 0;
  const auto found = m_codeNumbers.find(feature);
  if (found == m_codeNumbers.end() || found->second.empty()) return 1;
  return std::max(0, *found->second.rbegin()) + 1;
}

QString CFigures::GetFigureLabel(const linear_info* figure) {
  if (!figure) return {};
  const FEATURE_CONTROL* feature = figure->feature;
  const QString code = feature ? feature->code : QString();
  if (!code.isEmpty()) return QSprintf(QStringLiteral("%s:%d"), code, figure->codeNumber);
  QString name = feature ? feature->descText : QString();
  if (figure->codeText.compare(name, Qt::CaseInsensitive) != 0) name += figure->codeText;
  return QSprintf(QStringLiteral("%s:%d"), name, figure->codeNumber);
}

SegmentRec CFigures::RecordOf(const segment_pnt* vertex) const {
  SegmentRec rec;
  const linear_info* f = vertex->figure;
  rec.figureId = f->id;
  rec.index = vertex->index;
  rec.kind = vertex->kind;
  rec.pointName = vertex->pnt.name;
  rec.codeText = f->codeText;
  rec.code = f->feature ? f->feature->code : QString();
  rec.codeNumber = f->codeNumber;
  rec.figureType = f->figureType;
  rec.finished = f->finished;
  return rec;
}

void CFigures::ReportTableFailure() {
  if (m_tableFailureShown) return;
  m_tableFailureShown = true;
  m_prompt.Tell(PromptKind::Error, QSprintf(text::FigureTableNotWritten, m_tablePath, m_table.LastError()),
                CLoadStr(text::FigureTableTitle));
}

void CFigures::Flush() {
  if (m_table.IsOpen() && !m_table.DBFlush()) ReportTableFailure();
}

void CFigures::SaveVertex(segment_pnt* vertex) {
  if (!vertex || !vertex->figure || !m_table.IsOpen()) return;
  if (!m_table.UpdateSegment(RecordOf(vertex))) ReportTableFailure();
  if (m_autoFlush) Flush();
}

void CFigures::SaveFigure(linear_info* figure) {
  if (!figure || !m_table.IsOpen()) return;
  for (auto& vertex : figure->vertices)
    if (!m_table.UpdateSegment(RecordOf(&vertex))) ReportTableFailure();
  if (m_autoFlush) Flush();
}

void CFigures::ClearGraphics(segment_pnt* vertex) {
  if (!vertex || !vertex->segmentKey) return;
  if (m_model && m_model->GetScene().Exists(vertex->segmentKey)) m_model->GetScene().Delete(vertex->segmentKey);
  m_byKey.erase(vertex->segmentKey);
  vertex->segmentKey = 0;
}

void CFigures::ClearAllGraphics(linear_info* figure) {
  for (auto& vertex : figure->vertices) ClearGraphics(&vertex);
}

void CFigures::Redraw(linear_info* figure) {
  if (!figure) return;
  ClearAllGraphics(figure);
  DrawFigure(figure);
}

void CFigures::DrawAllFigures() {
  for (auto& figure : m_figures) DrawFigure(figure.get());
}

void CFigures::UpdateClosed(linear_info* figure) {
  if (figure->closed && !(figure->vertexCount() >= 2 && IsClosedFigure(figure))) figure->closed = 0;
}

linear_info* CFigures::AddPoint(const Pnt& pnt, LineworkCommand command, FEATURE_CONTROL* feature, linear_info* figure,
                                int /*reserved*/, int largeArc) {
  if (command == LineworkCommand::None) return nullptr;
  if (!figure) {
    const int id = NewFigureId(m_host->CurrentFigureId());
    if (id == 0) return nullptr;
    auto made = NewFigure();
    made->id = id;
    made->valid = 1;
    made->feature = feature ? feature : m_features.FindFeature(QString());
    made->codeNumber = GetNextCodeNumber(made->feature);
    made->codeText = made->feature->code.left(kFigureCodeTextLength);
    segment_pnt* first = NewVertex(
        made.get(), pnt,
        static_cast<int>(command == LineworkCommand::Curve ? SegmentKind::Curve : SegmentKind::Straight), nullptr);
    first->index = 1;
    linear_info* f = InsertFigure(std::move(made), true);
    SaveFigure(f);
    m_host->PostTopoCommand(kTopoFigureCommand);
    return f;
  }

  segment_pnt* last = figure->lastVertex();
  int kind = static_cast<int>(SegmentKind::Straight);
  switch (command) {
    case LineworkCommand::Straight:
      if (last && last->pnt.name == pnt.name) return figure;
      break;
    case LineworkCommand::Curve:
      if (last && (last->pnt.name == pnt.name || PlanDistance(last->pnt, pnt) < 0.00001)) return figure;
      kind = static_cast<int>(SegmentKind::Curve);
      break;
    case LineworkCommand::ArcThrough:
    case LineworkCommand::ArcByCentre:
      if (!last || IsArcMiddle(last->kind) || PlanDistance(last->pnt, pnt) < 0.001) return figure;
      if (command == LineworkCommand::ArcThrough)
        kind = static_cast<int>(SegmentKind::ArcThrough);
      else
        kind = static_cast<int>(largeArc ? SegmentKind::ArcLong : SegmentKind::ArcShort);
      break;
    default:
      break;
  }
  segment_pnt* vertex = NewVertex(figure, pnt, kind, last);
  vertex->index = last ? last->index + 1 : 1;
  UpdateClosed(figure);
  SaveVertex(vertex);
  if (m_autoFlush) DrawTail(figure);
  return figure;
}

void CFigures::SetFigureOpen(linear_info* figure, bool open) {
  if (!figure) return;
  figure->finished = open ? 0 : 1;
  SaveFigure(figure);
}

void CFigures::CloseFigure(linear_info* figure) {
  if (!figure || figure->vertexCount() < 2) return;
  if (figure->vertexCount() < 3) {
    m_prompt.Tell(PromptKind::Warning, CLoadStr(text::CloseFigureTooShort), CLoadStr(text::CloseFigureTitle));
    return;
  }
  AddPoint(figure->firstVertex()->pnt, LineworkCommand::Straight, figure->feature, figure);
  figure->closed = 1;
  figure->finished = 1;
  SaveFigure(figure);
  Redraw(figure);
}

int CFigures::SetFigureCurved(linear_info* figure, bool on) {
  if (!figure) return 0;
  const int from = static_cast<int>(on ? SegmentKind::Straight : SegmentKind::Curve);
  const int to = static_cast<int>(on ? SegmentKind::Curve : SegmentKind::Straight);
  for (auto& vertex : figure->vertices) {
    if (vertex.kind == from) {
      vertex.kind = to;
      if (m_table.IsOpen() && !m_table.UpdateSegment(RecordOf(&vertex))) ReportTableFailure();
    }
    ClearGraphics(&vertex);
  }
  Flush();
  return 1;
}

void CFigures::CurveFigure(linear_info* figure) {
  if (SetFigureCurved(figure, true)) Redraw(figure);
}

void CFigures::StraightenFigure(linear_info* figure) {
  if (SetFigureCurved(figure, false)) Redraw(figure);
}

void CFigures::RemoveVertex(segment_pnt* vertex, int mode) {
  if (!vertex || !vertex->figure) return;
  linear_info* figure = vertex->figure;
  if (m_pickedVertex == vertex) m_pickedVertex = nullptr;
  m_host->ForgetVertex(vertex);
  ClearGraphics(vertex);
  if (mode == 1 && m_table.IsOpen() && !m_table.DeleteSegment(figure->id, vertex->index)) ReportTableFailure();
  UnindexVertex(vertex);
  figure->vertices.erase(vertex->self);
}

void CFigures::FreeFigure(linear_info* figure) {
  if (m_activeFigure == figure) m_activeFigure = nullptr;
  m_host->ForgetFigure(figure);
  const auto found = m_byId.find(figure->id);
  if (found == m_byId.end() || found->second->get() != figure) return;
  auto& numbers = m_codeNumbers[figure->feature];
  if (const auto n = numbers.find(figure->codeNumber); n != numbers.end()) numbers.erase(n);
  m_ids.erase(figure->id);
  const auto where = found->second;
  m_byId.erase(found);
  m_figures.erase(where);
}

void CFigures::DeleteFigure(linear_info* figure, int mode) {
  if (!figure) return;
  if (m_activeFigure == figure) SetActiveFigure(0);
  while (segment_pnt* last = figure->lastVertex()) RemoveVertex(last, mode);
  if (figure->listed) FreeFigure(figure);
  if (mode == 1) Flush();
}

bool CFigures::DeleteSegment(segment_pnt* vertex) {
  if (!vertex || !vertex->figure) return false;
  segment_pnt* n = vertex->next();
  if (!n) return false;
  linear_info* figure = vertex->figure;
  const bool isFirst = vertex == figure->firstVertex();
  if (!IsArcMiddle(n->kind)) {
    if (isFirst) {
      RemoveVertex(vertex, 1);
    } else if (n->next()) {
      if (!SplitFigureAt(n)) return false;
      ClearGraphics(vertex);
    } else {
      RemoveVertex(n, 1);
      ClearGraphics(vertex);
    }
  } else {
    segment_pnt* e = n->next();
    if (!e) {
      RemoveVertex(n, 1);
    } else if (e == figure->lastVertex()) {
      RemoveVertex(e, 1);
      RemoveVertex(n, 1);
      ClearGraphics(vertex);
    } else if (isFirst) {
      RemoveVertex(n, 1);
      RemoveVertex(vertex, 1);
      e->kind = static_cast<int>(SegmentKind::Straight);
      SaveVertex(e);
    } else {
      if (!SplitFigureAt(e)) return false;
      RemoveVertex(n, 1);
      ClearGraphics(vertex);
    }
  }
  UpdateClosed(figure);
  if (figure->vertexCount() <= 1)
    DeleteFigure(figure, 1);
  else
    Redraw(figure);
  Flush();
  return true;
}

linear_info* CFigures::SplitFigureAt(segment_pnt* vertex) {
  if (!vertex || !vertex->figure || vertex == vertex->figure->firstVertex()) return nullptr;
  linear_info* old = vertex->figure;
  const int id = NewFigureId(old->id);
  if (id == 0) return nullptr;
  auto made = NewFigure();
  made->id = id;
  made->valid = 1;
  made->feature = old->feature;
  made->finished = old->finished;
  made->figureType = old->figureType;
  made->codeNumber = GetNextCodeNumber(old->feature);
  made->codeText = old->codeText;
  made->vertices.splice(made->vertices.end(), old->vertices, vertex->self, old->vertices.end());
  old->closed = 0;
  vertex->kind = static_cast<int>(SegmentKind::Straight);
  int index = 0;
  for (auto& moved : made->vertices) {
    const int oldIndex = moved.index;
    moved.figure = made.get();
    moved.index = ++index;
    ClearGraphics(&moved);
    if (!m_table.IsOpen()) continue;
    const bool ok = m_table.RecFind(old->id, oldIndex) ? m_table.RecUpdate(RecordOf(&moved))
                                                       : m_table.UpdateSegment(RecordOf(&moved));
    if (!ok) ReportTableFailure();
  }
  linear_info* f = InsertFigure(std::move(made), true);
  m_host->PostTopoCommand(kTopoFigureCommand);
  return f;
}

bool CFigures::IsExactHalfCircle(const segment_pnt* start, const segment_pnt* centre, const segment_pnt* end) {
  const Pnt& s = start->pnt;
  const Pnt& c = centre->pnt;
  const Pnt& e = end->pnt;
  if (!s.IsDefined() || !c.IsDefined() || !e.IsDefined()) return false;
  const double radius = std::hypot(s.easting - c.easting, s.northing - c.northing);
  const double de = (s.easting - c.easting) + (e.easting - c.easting);
  const double dn = (s.northing - c.northing) + (e.northing - c.northing);
  return std::hypot(de, dn) <= 1e-9 * std::max(1.0, radius);
}

segment_pnt* CFigures::ReverseFigure(linear_info* figure, segment_pnt* current) {
  if (!figure) return nullptr;
  std::vector<segment_pnt*> v;
  v.reserve(figure->vertices.size());
  for (auto& vertex : figure->vertices) v.push_back(&vertex);
  const size_t n = v.size();
  int oldId = figure->id;
  int newId = oldId;
  if (figure->listed) {
    newId = NewFigureId(oldId);
    if (newId == 0) return current;
  }

  // Each segment keeps its kind: a straight or curve segment's kind moves to the vertex it now reaches,
  // an arc's middle keeps its own, and an exact half circle changes its side so that it stays the same arc.
  std::vector<int> kinds(n);
  for (size_t i = 0; i < n; ++i) kinds[i] = v[i]->kind;
  for (size_t s = 0; s + 1 < n;) {
    const size_t m = s + 1;
    if (IsArcMiddle(v[m]->kind)) {
      int kind = v[m]->kind;
      if (m + 1 < n && kind != static_cast<int>(SegmentKind::ArcThrough) && IsExactHalfCircle(v[s], v[m], v[m + 1]))
        kind = kind == 1 ? 2 : 1;
      kinds[m] = kind;
      kinds[s] = 0;
      if (m + 1 >= n) break;
      s = m + 1;
    } else {
      kinds[s] = v[m]->kind;
      s = m;
    }
  }
  if (n > 0) kinds[n - 1] = IsArcMiddle(v[0]->kind) ? 0 : v[0]->kind;
  for (size_t i = 0; i < n; ++i) v[i]->kind = kinds[i];

  figure->vertices.reverse();
  if (figure->listed) {
    figure->id = newId;
    int index = 0;
    for (auto& vertex : figure->vertices) {
      const int oldIndex = vertex.index;
      vertex.index = ++index;
      ClearGraphics(&vertex);
      if (!m_table.IsOpen()) continue;
      const bool found = m_table.RecFind(oldId, oldIndex);
      const bool ok = found ? m_table.RecUpdate(RecordOf(&vertex)) : m_table.UpdateSegment(RecordOf(&vertex));
      if (!ok) ReportTableFailure();
    }
    const auto where = m_byId[oldId];
    m_byId.erase(oldId);
    m_ids.erase(oldId);
    m_byId[newId] = where;
    m_ids.insert(newId);
    Redraw(figure);
    Flush();
    m_host->FigureIdChanged(oldId, newId);
  }

  if (!current) return nullptr;
  segment_pnt* p = current->prev();
  if (!p) return current;
  if (!IsArcMiddle(p->kind)) return p;
  return p->prev() ? p->prev() : current;
}

void CFigures::RenamePoint(const QString& oldName, const QString& newName, const Pnt& point) {
  const auto found = m_byName.find(oldName);
  if (found == m_byName.end()) return;
  const QList<segment_pnt*> vertices = *found;
  m_byName.erase(found);
  for (segment_pnt* vertex : vertices) {
    vertex->pnt = point;
    vertex->pnt.name = newName;
    IndexVertex(vertex);
    SaveVertex(vertex);
  }
}

segment_pnt* CFigures::SegmentHolding(segment_pnt* vertex) const {
  linear_info* figure = vertex->figure;
  segment_pnt* s = figure->firstVertex();
  if (s == vertex) return s;
  while (s) {
    segment_pnt* n = s->next();
    if (!n) return nullptr;
    if (IsArcMiddle(n->kind)) {
      segment_pnt* e = n->next();
      if (n == vertex || e == vertex) return s;
      s = e;
    } else {
      if (n == vertex) return s;
      s = n;
    }
  }
  return nullptr;
}

void CFigures::RemovePoint(const QString& name) {
  bool changed = false;
  for (;;) {
    const auto found = m_byName.find(name);
    if (found == m_byName.end() || found->isEmpty()) break;
    segment_pnt* vertex = found->front();
    linear_info* figure = vertex->figure;
    changed = true;
    if (figure->vertexCount() == 1) {
      DeleteFigure(figure, 1);
      continue;
    }
    segment_pnt* start = SegmentHolding(vertex);
    if (start && DeleteSegment(start)) continue;
    // No segment could go (no id free for the split): the vertex goes alone.
    RemoveVertex(vertex, 1);
    UpdateClosed(figure);
    if (figure->vertexCount() <= 1)
      DeleteFigure(figure, 1);
    else
      Redraw(figure);
  }
  if (changed) Flush();
}

void CFigures::SetActiveFigure(int id) {
  m_activeFigure = id ? FindFigure(id) : nullptr;
  m_host->TopoSetActiveVertex(m_activeFigure ? m_activeFigure->lastVertex() : nullptr);
}

void CFigures::MakeActive(linear_info* figure) {
  m_activeFigure = figure;
  m_host->TopoSetActiveVertex(figure ? figure->lastVertex() : nullptr);
  m_host->TopoShowFigure(figure);
}

void CFigures::SetPickedVertex(segment_pnt* vertex) {
  if (!vertex) return;
  m_pickedVertex = vertex;
  if (m_host->HasMapView()) m_host->ShowLineCmdBar(vertex);
}

int CFigures::DeleteFigureAsk(linear_info* figure) {
  if (!figure) return 0;
  const QString question = figure->vertices.empty()
                               ? CLoadStr(text::DeleteEmptyFigureQuestion)
                               : QSprintf(text::DeleteFigureQuestion, figure->firstVertex()->pnt.name,
                                          figure->lastVertex()->pnt.name, figure->vertexCount() - 1);
  int result = 0;
  if (m_prompt.Ask(question, CLoadStr(text::DeleteFigureTitle))) {
    if (figure == m_activeFigure) m_host->SwitchLineworkOff();
    DeleteFigure(figure, 1);
    result = 1;
  }
  m_host->UpdateMap();
  return result;
}

void CFigures::DeleteSegmentAsk(segment_pnt* vertex) {
  if (!vertex || !vertex->figure) return;
  segment_pnt* n = vertex->next();
  if (!n) return;
  m_host->HighlightVertex(vertex);
  const linear_info* figure = vertex->figure;
  const QString code = figure->feature ? figure->feature->code : QString();
  const QString figureLine = QSprintf(text::SegmentFigure, code, figure->codeNumber, figure->codeText);
  QString segment;
  segment_pnt* e = n->next();
  switch (n->kind) {
    case 1:
    case 2:
      segment = e ? QSprintf(text::SegmentArcByCentre, vertex->pnt.name, e->pnt.name)
                  : QSprintf(text::SegmentArcCentreOnly, vertex->pnt.name, n->pnt.name);
      break;
    case 3:
      segment = e ? QSprintf(text::SegmentArcThroughPoint, vertex->pnt.name, n->pnt.name, e->pnt.name)
                  : QSprintf(text::SegmentArcThroughOnly, vertex->pnt.name, n->pnt.name);
      break;
    default:
      segment = QSprintf(text::SegmentLine, vertex->pnt.name, n->pnt.name);
      break;
  }
  const QString question =
      QSprintf(QStringLiteral("%s\n%s\n%s"), CLoadStr(text::DeleteSegmentQuestion), figureLine, segment);
  if (m_prompt.Ask(question, CLoadStr(text::DeleteSegmentTitle))) {
    DeleteSegment(vertex);
    m_host->UpdateMap();
  }
}

void CFigures::ReportMissingPoint(const QString& name) {
  m_prompt.Tell(PromptKind::Warning, QSprintf(QStringLiteral("%s %s"), CLoadStr(text::MissingPoint), name),
                CLoadStr(text::MissingPointTitle));
}

void CFigures::ForgetFeature(const FEATURE_CONTROL* feature) {
  if (!feature) return;
  FEATURE_CONTROL* fallback = m_features.FindFeature(QString());
  if (fallback == feature) fallback = m_features.BuiltInDefault();
  for (auto& figure : m_figures) {
    if (figure->feature != feature) continue;
    auto& numbers = m_codeNumbers[feature];
    if (const auto n = numbers.find(figure->codeNumber); n != numbers.end()) numbers.erase(n);
    figure->feature = fallback;
    m_codeNumbers[fallback].insert(figure->codeNumber);
    SaveFigure(figure.get());
    Redraw(figure.get());
  }
  m_codeNumbers.erase(feature);
}
