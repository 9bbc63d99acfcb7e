// The ENTITIES section of a drawing, drawn into the segments of its layers.

#include "map/dxf.h"
#include "map/model.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesToRadians = 0.017453292519942997;
constexpr int kVertexBlock = 500;

/// The entity keywords that are drawn or that shape a polyline; every other name is read over.
const struct {
  const char* keyword;
  int kind;
} kEntityKeywords[] = {{"LINE", 1},   {"POINT", 2},  {"CIRCLE", 3}, {"ARC", 4},    {"TEXT", 5},  {"POLYLINE", 6},
                       {"VERTEX", 7}, {"SEQEND", 8}, {"3DFACE", 9}, {"TRACE", 10}, {"SHAPE", 11}};

/// Math angle in degrees (counter-clockwise from east, 0 to 360) from a centre to a point.
double AngleTo(double cx, double cy, double x, double y) {
  double a = std::atan2(y - cy, x - cx) / kDegreesToRadians;
  if (a < 0) a += 360;
  return a;
}

/// Whether an arc of these angles (degrees, as read) and radius is drawn: a sweep under a tenth of a degree
/// or a radius under 0.0001 is not.
bool ArcIsDrawn(double start, double end, double radius) {
  return start != end && std::abs(start - end) >= 0.1 && radius >= 0.0001;
}

/// The arc of a bulged polyline segment from p1 to p2: centre, radius and the angles it runs between
/// counter-clockwise. A positive bulge runs counter-clockwise from the first vertex to the second, a negative
/// one clockwise, which is counter-clockwise from the second to the first.
struct BulgeArc {
  double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
};
BulgeArc ArcOfBulge(double x1, double y1, double x2, double y2, double bulge) {
  BulgeArc arc;
  const double w = (1 / bulge - bulge) / 2;
  arc.cx = ((x1 + x2) - (y2 - y1) * w) / 2;
  arc.cy = ((y1 + y2) + (x2 - x1) * w) / 2;
  arc.radius = std::hypot(x1 - arc.cx, y1 - arc.cy);
  const double a1 = AngleTo(arc.cx, arc.cy, x1, y1), a2 = AngleTo(arc.cx, arc.cy, x2, y2);
  arc.start = bulge > 0 ? a1 : a2;
  arc.end = bulge > 0 ? a2 : a1;
  return arc;
}

}  // namespace

bool QLMDxf::ReadEntities(int /*blocks*/) {
  m_phase = Phase::None;
  m_kind = Kind::None;
  m_layerSegment = scene::kNoKey;
  m_layerIsNew = false;
  m_polylineType = PolylineType::Open;
  m_vertices.clear();
  m_bulges.clear();
  m_vertices.reserve(kVertexBlock);
  m_bulges.reserve(kVertexBlock);
  m_entity = Entity{};
  for (;;) {
    if (m_phase == Phase::Started) {
      ResetEntity();
      m_phase = Phase::InProgress;
    }
    if (m_code == 0) {
      const QString name = ValueOrNoName();
      if (m_phase == Phase::InProgress) FinishEntity();
      if (name == QLatin1String("ENDSEC")) {
        m_vertices = {};
        m_bulges = {};
        return true;
      }
      Kind kind = Kind::None;
      for (const auto& row : kEntityKeywords)
        if (name == QLatin1String(row.keyword)) kind = static_cast<Kind>(row.kind);
      if (kind == Kind::None) {
        m_kind = Kind::None;
        m_phase = Phase::None;
      } else {
        BeginEntity(kind);
      }
    } else {
      // The pairs of an entity that is not read are taken too: its layer is made, and stays the current
      // layer for an entity that names none.
      TakeEntityValue();
    }
    if (!ReadPair()) {
      m_vertices = {};
      m_bulges = {};
      return false;
    }
  }
}

void QLMDxf::ResetEntity() {
  m_entity.colour = 256;
  m_entity.paperSpace = 0;
  m_entity.bulge = 0;
  for (Vec& p : m_entity.points) p = Vec{};
  m_entity.extrusion = Vec{0, 0, 1};
  m_entity.flags70 = 0;
}

void QLMDxf::BeginEntity(Kind kind) {
  m_kind = kind;
  m_phase = Phase::Started;
  switch (kind) {
    case Kind::Circle:
      m_entity.radius = 0;
      break;
    case Kind::Arc:
      m_entity.radius = 0;
      m_entity.angle50 = m_entity.angle51 = 0;
      break;
    case Kind::Text:
      m_entity.value40 = 1.0;
      m_entity.factor41 = m_entity.factor42 = m_entity.factor43 = 1.0;
      m_entity.angle50 = 0;
      break;
    case Kind::Polyline:
      m_polylineType = PolylineType::Open;
      m_vertices.clear();
      m_bulges.clear();
      m_entity.bulge = 0;
      break;
    default:
      break;
  }
}

void QLMDxf::TakeEntityValue() {
  Entity& e = m_entity;
  switch (m_code) {
    case 8:
      SelectLayer(ValueOrNoName().left(kMaxNameLength));
      return;
    case 67:
      e.paperSpace = m_int == 1 ? 1 : 0;
      return;
    case 1: {
      const QString text = GetValueText();
      e.text = text.isEmpty() ? QStringLiteral("?") : text;
      return;
    }
    case 30:
    case 38:
      e.points[0].z = m_double == -999999.0 ? 0 : m_double;
      return;
    case 62:
      e.colour = m_int;
      return;
    case 10:
      e.points[0].x = m_double;
      return;
    case 20:
      e.points[0].y = m_double;
      return;
    case 210:
      e.extrusion.x = m_double;
      return;
    case 220:
      e.extrusion.y = m_double;
      return;
    case 230:
      e.extrusion.z = m_double;
      return;
    case 40:
      e.value40 = m_double;
      break;
    default:
      break;
  }
  switch (m_kind) {
    case Kind::Line:
    case Kind::Trace:
    case Kind::Face:
      switch (m_code) {
        case 11:
          e.points[1].x = m_double;
          break;
        case 21:
          e.points[1].y = m_double;
          break;
        case 31:
          e.points[1].z = m_double;
          break;
        case 12:
          e.points[2].x = m_double;
          break;
        case 22:
          e.points[2].y = m_double;
          break;
        case 32:
          e.points[2].z = m_double;
          break;
        case 13:
          e.points[3].x = m_double;
          break;
        case 23:
          e.points[3].y = m_double;
          break;
        case 33:
          e.points[3].z = m_double;
          break;
        case 70:
          if (m_kind == Kind::Face) e.flags70 = m_int;
          break;
        default:
          break;
      }
      break;
    case Kind::Circle:
      if (m_code == 40) e.radius = m_double;
      break;
    case Kind::Arc:
    case Kind::Text:
    case Kind::Shape:
      switch (m_code) {
        case 50:
          e.angle50 = m_double;
          break;
        case 51:
          e.angle51 = m_double;
          break;
        case 41:
          e.factor41 = m_double;
          break;
        case 42:
          e.factor42 = m_double;
          break;
        case 43:
          e.factor43 = m_double;
          break;
        case 40:
          e.radius = m_double;
          break;
        case 2:
          if (m_kind == Kind::Shape) e.shapeName = GetValueText();
          break;
        default:
          break;
      }
      break;
    case Kind::Polyline:
      if (m_code == 70) {
        const int flags = m_int;
        if (flags & 1)
          m_polylineType = PolylineType::Closed;
        else if (flags & 8)
          m_polylineType = PolylineType::Open;
        else if (flags & 16)
          m_polylineType = PolylineType::Mesh;
        else if (flags & 64)
          m_polylineType = PolylineType::Polyface;
      }
      break;
    case Kind::Vertex:
      if (m_code == 42) e.bulge = m_double;
      if (m_code == 70) e.flags70 = m_int;
      break;
    default:
      break;
  }
}

void QLMDxf::SelectLayer(const QString& name) {
  scene::Key key = m_layers.LayerSegment(name);
  if (key != scene::kNoKey) {
    m_layerSegment = key;
    m_layerIsNew = m_newSegments.contains(key);
    return;
  }
  key = m_layers.AddLayer(name, m_path);
  m_layerSegment = key;
  m_layerIsNew = true;
  if (key == scene::kNoKey) return;
  m_newSegments.insert(key);
  // A layer that the TABLES section did not declare is drawn in the foreground colour.
  scene::Scene& s = m_model->GetScene();
  if (s.OpenByKey(key) == scene::kFailed) return;
  s.SetColourByIndex(QStringLiteral("markers,text,edges,lines,faces,polylines"), m_colours.foreground);
  s.Close();
}

bool QLMDxf::AppendVertex(const Vec& point, double bulge) {
  if (m_vertices.size() == m_vertices.capacity()) {
    m_vertices.reserve(m_vertices.size() + kVertexBlock);
    m_bulges.reserve(m_bulges.size() + kVertexBlock);
  }
  m_vertices.push_back(point);
  m_bulges.push_back(bulge);
  return true;
}

void QLMDxf::FinishEntity() {
  const Entity& e = m_entity;
  if (m_kind == Kind::Vertex) {
    AppendVertex(e.points[0], e.bulge);
    return;
  }
  if (m_kind == Kind::SeqEnd) {
    // The SEQEND that closes an INSERT's attributes must find no vertices of an earlier polyline.
    std::vector<Vec> vertices = std::move(m_vertices);
    std::vector<double> bulges = std::move(m_bulges);
    m_vertices.clear();
    m_bulges.clear();
    if (e.paperSpace == 1) return;
    if (m_polylineType == PolylineType::Mesh || m_polylineType == PolylineType::Polyface) return;
    if (vertices.size() < 2) return;
    // Two vertices closed by a straight segment are one line drawn there and back, and stay open; closed by
    // an arc (two half circles make a round polyline) the closing arc is drawn too.
    if (m_polylineType == PolylineType::Closed && (vertices.size() > 2 || bulges.back() != 0)) {
      vertices.push_back(vertices.front());
      bulges.push_back(bulges.front());
    }
    if (!OpenEntitySegment(e.colour)) return;
    DrawBulgePolyline(vertices, bulges);
    CloseEntitySegment();
    return;
  }
  if (e.paperSpace == 1) return;
  switch (m_kind) {
    case Kind::Line: {
      const double dx = e.points[1].x - e.points[0].x, dy = e.points[1].y - e.points[0].y,
                   dz = e.points[1].z - e.points[0].z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.01) return;
      if (!OpenEntitySegment(e.colour)) return;
      DrawPolyline(e.points, 2);
      CloseEntitySegment();
      return;
    }
    case Kind::Point:
      if (!OpenEntitySegment(e.colour)) return;
      DrawPoint(e.points[0].x, e.points[0].y, e.points[0].z);
      CloseEntitySegment();
      return;
    case Kind::Circle:
      if (!OpenEntitySegment(e.colour)) return;
      DrawCircle(e.points[0], e.radius);
      CloseEntitySegment();
      return;
    case Kind::Arc:
      if (!OpenEntitySegment(e.colour)) return;
      DrawArc(e.points[0].x, e.points[0].y, e.points[0].z, e.radius, e.angle50, e.angle51);
      CloseEntitySegment();
      return;
    case Kind::Text:
      // A text takes its layer's colour.
      if (!OpenEntitySegment(256)) return;
      DrawText(e.text, e.points[0]);
      CloseEntitySegment();
      return;
    default:
      return;
  }
}

bool QLMDxf::OpenEntitySegment(int colour) {
  if (m_layerSegment == scene::kNoKey) {
    // An entity before any layer is named lies on the drawing's layer "0".
    SelectLayer(QStringLiteral("0"));
    if (m_layerSegment == scene::kNoKey) return false;
  }
  scene::Scene& s = m_model->GetScene();
  if (s.OpenByKey(m_layerSegment) == scene::kFailed) return false;
  ++m_openCount;
  if (colour == 256) return true;
  // Entities of one colour on one layer share the subsegment that gives them their colour.
  const int mapped = m_colours.Map(colour);
  const auto slot = std::make_pair(m_layerSegment, mapped);
  const auto found = m_colourSegments.find(slot);
  if (found != m_colourSegments.end() && s.OpenByKey(found->second) != scene::kFailed) {
    ++m_openCount;
    return true;
  }
  const scene::Key sub = s.OpenSegment(QString());
  ++m_openCount;
  s.SetColourByIndex(QStringLiteral("geometry"), mapped);
  m_colourSegments[slot] = sub;
  if (!m_layerIsNew) m_drawnOnOld.push_back(sub);
  return true;
}

void QLMDxf::CloseEntitySegment() {
  scene::Scene& s = m_model->GetScene();
  while (m_openCount > 0) {
    s.Close();
    --m_openCount;
  }
}

void QLMDxf::Drawn(scene::Key key) {
  if (!m_layerIsNew && key != scene::kNoKey && key != scene::kFailed) m_drawnOnOld.push_back(key);
}

void QLMDxf::DrawPolyline(const Vec* vertices, int count) {
  std::vector<double> points(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) {
    points[3 * i] = vertices[i].x;
    points[3 * i + 1] = vertices[i].y;
    points[3 * i + 2] = vertices[i].z;
  }
  Drawn(m_model->InsertStoredPolyline(count, points.data(), 1));
}

void QLMDxf::DrawBulgePolyline(const std::vector<Vec>& vertices, const std::vector<double>& bulges) {
  const int n = static_cast<int>(vertices.size());
  int runStart = 0;
  for (int i = 0; i < n; ++i) {
    if (bulges[i] == 0) continue;
    // A bulge too slight to give an arc that is drawn leaves its segment straight, in the run, rather than
    // a gap in the line.
    if (i < n - 1) {
      const BulgeArc arc = ArcOfBulge(vertices[i].x, vertices[i].y, vertices[i + 1].x, vertices[i + 1].y, bulges[i]);
      if (!ArcIsDrawn(arc.start, arc.end, arc.radius)) continue;
    }
    if (i - runStart + 1 >= 2) DrawPolyline(vertices.data() + runStart, i - runStart + 1);
    if (i < n - 1) DrawBulgeArc(vertices[i], vertices[i + 1], bulges[i]);
    if (i + 2 == n) return;
    runStart = i + 1;
  }
  if (n - runStart >= 2) DrawPolyline(vertices.data() + runStart, n - runStart);
}

void QLMDxf::DrawBulgeArc(const Vec& p1, const Vec& p2, double bulge) {
  // The arc lies at the first vertex's elevation.
  const BulgeArc arc = ArcOfBulge(p1.x, p1.y, p2.x, p2.y, bulge);
  DrawArc(arc.cx, arc.cy, p1.z, arc.radius, arc.start, arc.end);
}

void QLMDxf::DrawArc(double cx, double cy, double cz, double radius, double start, double end) {
  if (!ArcIsDrawn(start, end, radius)) return;
  if (start > end) end += 360;
  // An arc all the way round (0 to 360) is a circle: its three points would have both ends in one place.
  if (end - start >= 360) {
    DrawCircle(Vec{cx, cy, cz}, radius);
    return;
  }
  const double s = start * kDegreesToRadians, e = end * kDegreesToRadians, m = (s + e) / 2;
  double p1[3] = {cx + radius * std::cos(s), cy + radius * std::sin(s), cz};
  double p2[3] = {cx + radius * std::cos(m), cy + radius * std::sin(m), cz};
  double p3[3] = {cx + radius * std::cos(e), cy + radius * std::sin(e), cz};
  Drawn(m_model->InsertStoredArc(p1, p2, p3, 1));
}

void QLMDxf::DrawCircle(const Vec& centre, double radius) {
  // The points are made in double precision about the local origin, and only then narrowed.
  double c[3] = {centre.x, centre.y, centre.z};
  m_model->ToLocal(c);
  float p1[3] = {static_cast<float>(c[0] + radius), static_cast<float>(c[1]), static_cast<float>(c[2])};
  float p2[3] = {static_cast<float>(c[0]), static_cast<float>(c[1] + radius), static_cast<float>(c[2])};
  float p3[3] = {static_cast<float>(c[0] - radius), static_cast<float>(c[1]), static_cast<float>(c[2])};
  Drawn(m_model->InsertCircle(p1, p2, p3, 0));
}

void QLMDxf::DrawText(const QString& text, const Vec& at) {
  static const struct {
    const char* code;
    const char16_t* replacement;
  } kCodes[] = {{"%%d", u"\u00B0"}, {"%%D", u"\u00B0"}, {"%%c", u"\u00D8"}, {"%%C", u"\u00D8"}, {"%%p", u"\u00B1"},
                {"%%P", u"\u00B1"}, {"%%o", u""},       {"%%O", u""},       {"%%u", u""},       {"%%U", u""}};
  QString shown = text;
  for (const auto& row : kCodes) {
    const QLatin1String code(row.code);
    if (!shown.contains(code)) continue;
    shown.replace(code, QString::fromUtf16(row.replacement));
    break;
  }
  // The text needs the local origin set before it is placed, as every other entity does.
  double p[3] = {at.x, at.y, at.z};
  m_model->ToLocal(p);
  Drawn(m_model->InsertTextXYZ(at.x, at.y, at.z, &shown));
}

void QLMDxf::DrawPoint(double x, double y, double z) { Drawn(m_model->InsertStoredMarker(x, y, z, 1)); }
