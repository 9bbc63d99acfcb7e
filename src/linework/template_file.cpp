#include "linework/template_file.h"

#include "map/model.h"
#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/undefined.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <numbers>

namespace {

constexpr char kNodeTangent[] = "Tangent";
constexpr char kNodeArcClockwise[] = "Arc-CW";
constexpr char kNodeArcCounterClockwise[] = "Arc-CCW";
constexpr char kNodeArcThrough[] = "Arc-Pnt";
constexpr char kNodeSpline[] = "Spline";

/// Template points are drawn as "(*)" markers: colour 3 for a read template, 1 for one being collected.
constexpr int kMarkerSize = 3;

bool Is(const QString& field, const char* keyword) {
  return field.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

/// A line of the file: UTF-8 as this program writes it, else each byte its own character as older files are.
QString DecodeLine(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

/// The kind text of a vertex: an arc about it turns clockwise or counter-clockwise from the vertex before
/// it to the one after it; without both neighbours it is written clockwise.
const char* NodeText(const segment_pnt& vertex) {
  switch (static_cast<SegmentKind>(vertex.kind)) {
    case SegmentKind::ArcShort:
    case SegmentKind::ArcLong: {
      const segment_pnt* before = vertex.prev();
      const segment_pnt* after = vertex.next();
      if (!before || !after) return kNodeArcClockwise;
      const int longWay = vertex.kind == static_cast<int>(SegmentKind::ArcLong) ? 1 : 0;
      return CFigures::IsCounterClockwiseArc(before->pnt, vertex.pnt, after->pnt, longWay) ? kNodeArcCounterClockwise
                                                                                           : kNodeArcClockwise;
    }
    case SegmentKind::ArcThrough:
      return kNodeArcThrough;
    case SegmentKind::Curve:
      return kNodeSpline;
    case SegmentKind::Straight:
      break;
  }
  return kNodeTangent;
}

LineworkCommand CommandOf(int kind) {
  switch (static_cast<SegmentKind>(kind)) {
    case SegmentKind::Straight:
      return LineworkCommand::Straight;
    case SegmentKind::ArcShort:
    case SegmentKind::ArcLong:
      return LineworkCommand::ArcByCentre;
    case SegmentKind::ArcThrough:
      return LineworkCommand::ArcThrough;
    case SegmentKind::Curve:
      return LineworkCommand::Curve;
  }
  return LineworkCommand::None;
}

/// A vertex of a template's own figure, appended after the last one.
segment_pnt* AppendVertex(linear_info& figure, const Pnt& point, int kind) {
  figure.vertices.emplace_back();
  segment_pnt& vertex = figure.vertices.back();
  vertex.figure = &figure;
  vertex.pnt = point;
  vertex.kind = kind;
  vertex.index = figure.vertexCount();
  vertex.self = std::prev(figure.vertices.end());
  return &vertex;
}

}  // namespace

void CTemplateFile::AddPoint(const Pnt& source, const Pnt& placed, int base) {
  for (const TemplateSelect& entry : m_entries)
    if (entry.kind == TemplateSelect::Kind::Point && entry.source.name == source.name) return;
  TemplateSelect entry;
  entry.kind = TemplateSelect::Kind::Point;
  entry.source = source;
  entry.placed = placed;
  entry.base = base;
  m_entries.push_back(std::move(entry));
}

void CTemplateFile::AddFigure(const linear_info& figure) {
  for (const TemplateSelect& entry : m_entries)
    if (entry.kind == TemplateSelect::Kind::Figure && entry.figureId != 0 && entry.figureId == figure.id) return;
  TemplateSelect entry;
  entry.kind = TemplateSelect::Kind::Figure;
  entry.figureId = figure.id;
  entry.figure = CFigures::NewFigure();
  entry.figure->feature = figure.feature;
  entry.figure->codeText = figure.codeText;
  for (const segment_pnt& vertex : figure.vertices) AppendVertex(*entry.figure, vertex.pnt, vertex.kind);
  m_entries.push_back(std::move(entry));
}

void CTemplateFile::Clear() { m_entries.clear(); }

QByteArray CTemplateFile::TemplateText() const {
  QByteArray text = "Points_Start\n";
  for (const TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Point) continue;
    const Pnt& p = entry.source;
    text += QSprintf(QStringLiteral("  Point,%s,%.4f,%.4f,%.4f,%s\n"), p.name, p.northing, p.easting, p.elevation,
                     p.description)
                .toUtf8();
  }
  text += "Points_End\n\nFigures_Start\n";
  for (const TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Figure || !entry.figure) continue;
    text += "  Figure_Start\n";
    for (const segment_pnt& vertex : entry.figure->vertices)
      text += "    Node," + vertex.pnt.name.toUtf8() + ',' + NodeText(vertex) + '\n';
    text += "  Figure_End\n";
  }
  text += "Figures_End\n\n";
  return text;
}

bool CTemplateFile::writeTemplate(const QString& path, QString* error) const {
  const WriteResult written = ReplaceFileAtomically(path, TemplateText());
  if (!written && error) *error = written.error;
  return written.ok;
}

std::optional<QString> CTemplateFile::GetField(const QString& line, int index) {
  if (index < 0) return std::nullopt;
  qsizetype start = 0;
  for (int field = 0; field < index; ++field) {
    start = line.indexOf(QLatin1Char(','), start);
    if (start < 0) return std::nullopt;
    ++start;
  }
  qsizetype end = line.indexOf(QLatin1Char(','), start);
  if (end < 0) end = line.size();
  QString field = line.mid(start, end - start);
  if (field.size() >= 2 && field.startsWith(QLatin1Char('{')) && field.endsWith(QLatin1Char('}')))
    field = field.mid(1, field.size() - 2);
  if (field.isEmpty()) return std::nullopt;
  return field;
}

std::optional<double> CTemplateFile::GetFieldDouble(const QString& line, int index) {
  const std::optional<QString> field = GetField(line, index);
  if (!field) return std::nullopt;
  return ReadDouble(*field);
}

bool CTemplateFile::readTemplate(const QString& path, int* unreadLine) {
  Clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bool pointSection = false;
  bool figureSection = false;
  bool firstPoint = true;
  std::unique_ptr<linear_info> figure;  // the figure being read
  int arcWaiting = -1;                  // the sense of an arc about the last node: 0 clockwise, 1 counter
  int lineNumber = 0;
  for (QByteArray bytes : file.readAll().split('\n')) {
    ++lineNumber;
    bytes.replace('\r', QByteArray());
    const QString line = DecodeLine(bytes);
    const std::optional<QString> keyword = GetField(line, 0);
    if (!keyword) continue;
    // Leading blanks indent the records; blanks after a field stay part of it.
    qsizetype blanks = 0;
    while (blanks < keyword->size() && keyword->at(blanks) == QLatin1Char(' ')) ++blanks;
    const QString key = keyword->mid(blanks);
    if (Is(key, "Points_Start")) {
      pointSection = true;
    } else if (Is(key, "Points_End")) {
      pointSection = false;
    } else if (Is(key, "Point") && pointSection) {
      const std::optional<QString> name = GetField(line, 1);
      // A coordinate that is given must be a number: a point in the wrong place would be placed with the rest.
      for (const int index : {2, 3, 4})
        if (GetField(line, index) && !GetFieldDouble(line, index)) {
          Clear();
          if (unreadLine) *unreadLine = lineNumber;
          return false;
        }
      const std::optional<double> n = GetFieldDouble(line, 2), e = GetFieldDouble(line, 3), z = GetFieldDouble(line, 4);
      if (!name || !n || !e || !z) continue;
      Pnt point;
      point.name = *name;
      point.northing = *n;
      point.easting = *e;
      point.elevation = *z;
      point.description = GetField(line, 5).value_or(QString());
      AddPoint(point, point, firstPoint ? 1 : 0);
      firstPoint = false;
    } else if (Is(key, "Figures_Start")) {
      figureSection = true;
    } else if (Is(key, "Figures_End")) {
      figureSection = false;
    } else if (Is(key, "Figure_Start")) {
      figure = CFigures::NewFigure();
      arcWaiting = -1;
    } else if (Is(key, "Figure_End")) {
      // An end without its start has no figure to add.
      if (!figure) continue;
      TemplateSelect entry;
      entry.kind = TemplateSelect::Kind::Figure;
      entry.figure = std::move(figure);
      m_entries.push_back(std::move(entry));
      arcWaiting = -1;
    } else if (Is(key, "Node") && figureSection && figure) {
      const std::optional<QString> name = GetField(line, 1);
      const std::optional<QString> kindText = GetField(line, 2);
      if (!name || !kindText) continue;
      const Pnt* point = FindPlacedPoint(*name);
      if (!point) continue;
      segment_pnt* last = figure->lastVertex();
      if (arcWaiting >= 0 && last && last->prev() &&
          CFigures::IsLargeArc(last->prev()->pnt, last->pnt, *point, arcWaiting))
        last->kind = static_cast<int>(SegmentKind::ArcLong);
      arcWaiting = -1;
      int kind = last ? last->kind : static_cast<int>(SegmentKind::Straight);
      if (kind == static_cast<int>(SegmentKind::ArcLong)) kind = static_cast<int>(SegmentKind::ArcShort);
      if (Is(*kindText, kNodeTangent)) {
        kind = static_cast<int>(SegmentKind::Straight);
      } else if (Is(*kindText, kNodeSpline)) {
        kind = static_cast<int>(SegmentKind::Curve);
      } else if (Is(*kindText, kNodeArcThrough)) {
        kind = static_cast<int>(SegmentKind::ArcThrough);
      } else if (Is(*kindText, kNodeArcClockwise) || Is(*kindText, kNodeArcCounterClockwise)) {
        kind = static_cast<int>(SegmentKind::ArcShort);
        arcWaiting = Is(*kindText, kNodeArcClockwise) ? 0 : 1;
      }
      AppendVertex(*figure, *point, kind);
    }
  }
  return true;
}

std::optional<Pnt> CTemplateFile::GetBasePoint() const {
  for (const TemplateSelect& entry : m_entries)
    if (entry.kind == TemplateSelect::Kind::Point && entry.base == 1) return entry.source;
  return std::nullopt;
}

void CTemplateFile::SelectBaseByKey(Key key) {
  for (TemplateSelect& entry : m_entries)
    if (entry.kind == TemplateSelect::Kind::Point) entry.base = entry.graphicsKey == key ? 1 : 0;
}

const Pnt* CTemplateFile::FindPlacedPoint(const QString& name) const {
  for (const TemplateSelect& entry : m_entries)
    if (entry.kind == TemplateSelect::Kind::Point && entry.source.name == name) return &entry.placed;
  return nullptr;
}

bool CTemplateFile::FillPntFromPlaced(Pnt& point) const {
  for (const TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Point || entry.base != 0 || entry.source.name != point.name) continue;
    point = entry.placed;
    return true;
  }
  return false;
}

void CTemplateFile::Transform(const Pnt& insertion, double rotation) {
  const std::optional<Pnt> base = GetBasePoint();
  if (!base) return;
  const double theta = rotation * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  const bool heights = IsDefined(base->elevation) && IsDefined(insertion.elevation);
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Point) continue;
    const double n = entry.source.northing - base->northing;
    const double e = entry.source.easting - base->easting;
    entry.placed.northing = insertion.northing + n * c - e * s;
    entry.placed.easting = insertion.easting + n * s + e * c;
    entry.placed.elevation = heights && IsDefined(entry.source.elevation)
                                 ? entry.source.elevation + (insertion.elevation - base->elevation)
                                 : kUndefined;
  }
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Figure || !entry.figure) continue;
    for (segment_pnt& vertex : entry.figure->vertices)
      if (const Pnt* placed = FindPlacedPoint(vertex.pnt.name)) {
        const QString name = vertex.pnt.name;
        vertex.pnt = *placed;
        vertex.pnt.name = name;
      }
  }
}

int CTemplateFile::Place(const Pnt& insertion, ITemplatePlacement& placement, CFigures& figures) {
  int stored = 0;
  QSet<QString> placedNames;
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Point || entry.base != 0) continue;
    Pnt point = entry.placed;
    point.element = 0;
    point.name = placement.NextPointName();
    // A name that is taken already is passed over: placing never replaces a stored point.
    for (int tries = 0; placement.PointExists(point.name) && tries < 100000; ++tries) {
      placement.AdvancePastName(point.name);
      point.name = placement.NextPointName();
    }
    if (point.name.isEmpty() || placement.PointExists(point.name)) continue;
    if (!placement.StorePoint(point)) {
      // A refusal of the raw file has been told once; the points after it are not stored either.
      if (placement.RecordRefused()) break;
      continue;
    }
    placement.AdvancePastName(point.name);
    entry.placed.name = point.name;
    placedNames.insert(entry.source.name);
    ++stored;
  }
  FEATURE_CONTROL* feature = placement.TopoFeature();
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Figure || !entry.figure) continue;
    linear_info* figure = nullptr;
    for (const segment_pnt& vertex : entry.figure->vertices) {
      Pnt point;
      point.name = vertex.pnt.name;
      if (!FillPntFromPlaced(point)) {
        point = insertion;
      } else if (!placedNames.contains(vertex.pnt.name)) {
        continue;  // its point could not be stored
      }
      const LineworkCommand command = CommandOf(vertex.kind);
      const int longWay = vertex.kind == static_cast<int>(SegmentKind::ArcLong) ? 1 : 0;
      figure = figures.AddPoint(point, command, feature, figure, 0, longWay);
    }
  }
  return stored;
}

void CTemplateFile::Draw(QLMModel& model, Key segment, CFigures& figures) {
  const int colour = m_owns ? 3 : 1;
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Point) continue;
    entry.graphicsKey =
        model.DrawSketchMarker(segment, &entry.placed, colour, QStringLiteral("(*)"), kMarkerSize, 0, 0);
  }
  for (TemplateSelect& entry : m_entries) {
    if (entry.kind != TemplateSelect::Kind::Figure || !entry.figure) continue;
    const Key group = model.CreateSketchGroup(segment, colour, QStringLiteral("----"), 1);
    figures.DrawFigure(entry.figure.get(), group);
  }
}
