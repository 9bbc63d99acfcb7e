#include "map/model.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/spline.h"

#include <cmath>
#include <numbers>

using scene::Vec3;

namespace {

QLMModel* g_model = nullptr;

/// What the scene keeps of a local position. The scene holds doubles, so nothing is lost on the way: points a
/// millimetre apart far from the origin stay apart on the screen and under the stylus.
Vec3 Single(double e, double n, double z) { return {e, n, z}; }

/// Line type to pattern: 1 dashed, 2 dotted, anything else solid.
QString PatternOfType(int type) {
  switch (type) {
    case 1:
      return "- -";
    case 2:
      return "....";
    default:
      return "----";
  }
}

/// Draws with `draw` into the construction lines, in the subsegment of `group` unless that is 0, with the
/// pattern of `type`, `colour` and, where given, `weight`.
template <typename Draw>
Key DrawConstruction(scene::Scene& s, int colour, int type, int group, std::optional<double> weight, Draw draw) {
  s.OpenSubsegment("constructionlines");
  if (group != 0) s.OpenSubsegment(QString::number(group));
  s.SetLinePattern(PatternOfType(type));
  if (weight) s.SetLineWeight(*weight);
  s.SetColourByIndex("geometry", colour);
  const Key key = draw();
  if (group != 0) s.Close();
  s.Close();
  return key;
}

/// The weight of a construction arc: only type 8 sets one.
std::optional<double> ArcWeight(int type) { return type == 8 ? std::optional<double>(2.0) : std::nullopt; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Model and segment tree

class QLMModel::WorkArea {
 public:
  explicit WorkArea(QLMModel& model) : m_scene(model.S()) {
    m_opened += m_scene.OpenByKey(model.SceneSegment()) != scene::kFailed;
    m_opened += m_scene.OpenSubsegment("workarea") != scene::kFailed;
  }
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;
  ~WorkArea() {
    for (int i = 0; i < m_opened; ++i) m_scene.Close();
  }

 private:
  scene::Scene& m_scene;
  int m_opened = 0;
};

QLMModel::QLMModel(scene::Scene& scene, QLMModelSettings settings)
    : HBaseModel(scene), m_store(scene), m_settings(std::move(settings)) {
  m_sceneKey = scene.CreateSegment("?include library/map scene");
  g_model = this;
  dblprec_setStore(&m_store);
  Reset();
}

QLMModel::~QLMModel() {
  if (g_model == this) g_model = nullptr;
  if (dblprec_store() == &m_store) dblprec_setStore(nullptr);
}

QLMModel* QLMModel::Instance() { return g_model; }

void QLMModel::Reset() {
  m_originSet = false;
  m_originE = m_originN = m_originZ = 0;
  m_surfaceCapture = false;
  InitStyleLibrary();
}

void QLMModel::InitStyleLibrary() {
  scene::Scene& s = S();
  s.OpenSegment("?style library");
  s.OpenSubsegment("fcode");
  s.OpenSubsegment("nocode");
  s.SetMarkerSymbol(".");
  s.SetColourByIndex("markers,lines,edges", 255);
  s.SetMarkerSize(0.5);
  s.Close();
  s.Close();
  s.OpenSubsegment("layers");
  s.OpenSubsegment("0");
  s.SetMarkerSymbol("x");
  s.SetColourByIndex("markers,lines,edges", 255);
  s.SetMarkerSize(0.5);
  s.Close();
  s.Close();
  const auto font = [&](int pixels) {
    return QSprintf("name = tahoma, size=%dpx, transforms=off",
                    static_cast<int>(std::lround(pixels * m_settings.scaleY)));
  };
  s.OpenSubsegment("mapfont");
  s.SetTextFont(font(9));
  s.Close();
  s.OpenSubsegment("hudfont");
  s.SetTextAlignment("<^");
  s.SetColourByIndex("text", m_settings.foreground);
  s.SetTextFont(font(12));
  s.Close();
  s.Close();
}

void QLMModel::Flush() {
  S().OpenByKey(GetModelKey());
  m_store.PurgeSegment();
  S().Close();
  HBaseModel::Flush();
}

void QLMModel::ToLocal(double* point) {
  if (!point) return;
  if (!m_originSet && IsDefined(point[0]) && IsDefined(point[1])) {
    m_originE = point[0];
    m_originN = point[1];
    if (IsDefined(point[2])) m_originZ = point[2];
    m_originSet = true;
  }
  point[0] -= m_originE;
  point[1] -= m_originN;
  point[2] = IsDefined(point[2]) ? point[2] - m_originZ : 0;
}

void QLMModel::ToLocalFloat(float* point) {
  if (!point) return;
  // The undefined marker does not survive single precision (it rounds to -1e8): a float that holds it is
  // widened back to the marker, so that it neither sets the origin nor passes for a coordinate.
  const auto widen = [](float value) {
    return value == static_cast<float>(kUndefined) ? kUndefined : static_cast<double>(value);
  };
  double p[3] = {widen(point[0]), widen(point[1]), widen(point[2])};
  ToLocal(p);
  for (int i = 0; i < 3; ++i) point[i] = static_cast<float>(p[i]);
}

void QLMModel::ToLocalPnt(Pnt* point) {
  if (!point) return;
  double p[3] = {point->easting, point->northing, point->elevation};
  ToLocal(p);
  point->easting = p[0];
  point->northing = p[1];
  point->elevation = p[2];
}

// ---------------------------------------------------------------------------------------------------------
// Bitmap point markers and labels

std::unique_ptr<structImage> QLMModel::LoadMarkerImage(int bitmapId, int size[2]) {
  if (!m_settings.loadBitmap) return nullptr;
  const QImage bitmap = m_settings.loadBitmap(bitmapId).convertToFormat(QImage::Format_RGB888);
  if (bitmap.isNull()) return nullptr;
  auto image = std::make_unique<structImage>();
  image->bitmapId = bitmapId;
  image->width = bitmap.width();
  image->height = bitmap.height();
  image->pixels.resize(static_cast<std::size_t>(image->width) * image->height * 3);
  const int fg = m_settings.foreground;
  // The bitmaps are drawn on the foreground value; that becomes the map's background so the mark blends in.
  const unsigned char background = fg == 0 ? 255 : 0;
  for (int y = 0; y < image->height; ++y) {
    const uchar* row = bitmap.constScanLine(y);
    for (int x = 0; x < image->width; ++x) {
      unsigned char* out = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 3];
      const uchar r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      const bool isForeground = r == fg && g == fg && b == fg;
      out[0] = isForeground ? background : r;
      out[1] = isForeground ? background : g;
      out[2] = isForeground ? background : b;
    }
  }
  if (size) {
    size[0] = image->width;
    size[1] = image->height;
  }
  return image;
}

QImage QLMModel::ToQImage(const structImage& image) const {
  QImage q(image.pixels.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  return q.copy();  // The scene keeps its own pixels.
}

Key QLMModel::InsertImageAtPnt(const Pnt* point, const structImage& image, int toLocal) {
  if (!point) return scene::kNoKey;
  double p[3] = {point->easting, point->northing, IsDefined(point->elevation) ? point->elevation : 0};
  if (toLocal == 1) ToLocal(p);
  return S().InsertImage(Single(p[0], p[1], p[2]), ToQImage(image));
}

void QLMModel::InsertBitmapMarker(const Pnt* point, int bitmapId, int layer, int showName, const QString* title,
                                  int toLocal) {
  if (!point) return;
  scene::Scene& s = S();
  WorkArea work(*this);
  if (layer < 0 || layer >= kMarkerLayers) return;
  s.OpenSubsegment("markers");
  s.OpenSubsegment(QString::number(layer));
  MarkerLayer& cache = m_layers[layer];
  if (cache.bitmapId != bitmapId && cache.image) cache.image.reset();
  cache.bitmapId = bitmapId;
  if (!cache.image) cache.image = LoadMarkerImage(bitmapId, nullptr);
  if (cache.image) {
    s.SetSelectability("everything=off");
    s.OpenSubsegment(QString::number(bitmapId));
    InsertImageAtPnt(point, *cache.image, toLocal);
    double p[3] = {point->easting, point->northing, IsDefined(point->elevation) ? point->elevation : 0};
    ToLocal(p);
    const Vec3 at = Single(p[0], p[1], p[2]);
    if (showName == 1) s.InsertText(at, "    " + point->name);
    if (title) {
      s.SetVisibility("text=on");
      s.OpenSubsegment("title");
      s.SetTextAlignment("<^");
      s.InsertText(at, "  " + *title);
      s.Close();
    }
    s.Close();
  }
  s.Close();
  s.Close();
}

void QLMModel::ClearBitmapMarkers(int layer) {
  scene::Scene& s = S();
  WorkArea work(*this);
  s.OpenSubsegment("markers");
  for (int l = 0; l < kMarkerLayers; ++l) {
    if (layer >= 0 && l != layer) continue;
    const Key segment = s.FindSubsegment(s.Current(), QString::number(l));
    if (segment == scene::kNoKey) continue;
    s.OpenByKey(segment);
    m_store.FlushContents(".", "everything");
    s.Close();
  }
  s.Close();
}

int QLMModel::MarkerLayerBitmap(int layer) const {
  if (layer < 0 || layer >= kMarkerLayers || !m_layers[layer].image) return 0;
  return m_layers[layer].bitmapId;
}

const structImage* QLMModel::ImageOf(int bitmapId) {
  for (const auto& image : m_images)
    if (image->bitmapId == bitmapId) return image.get();
  auto image = LoadMarkerImage(bitmapId, nullptr);
  if (!image) return nullptr;
  m_images.push_back(std::move(image));
  return m_images.back().get();
}

void QLMModel::InsertImageMarker(const Pnt* point, int bitmapId, int toLocal) {
  if (!point) return;
  double p[3] = {point->easting, point->northing, IsDefined(point->elevation) ? point->elevation : 0};
  if (toLocal == 1) ToLocal(p);
  const Vec3 at = Single(p[0], p[1], p[2]);
  if (!point->name.isEmpty()) S().InsertText(at, "    " + point->name);
  if (const structImage* image = ImageOf(bitmapId)) S().InsertImage(at, ToQImage(*image));
}

void QLMModel::InsertImageMarkerXYZ(double easting, double northing, double elevation, int bitmapId, int toLocal) {
  Pnt p;
  p.easting = easting;
  p.northing = northing;
  p.elevation = elevation;
  InsertImageMarker(&p, bitmapId, toLocal);
}

std::array<int, 2> QLMModel::GetImageSize(int bitmapId) const {
  for (const auto& image : m_images)
    if (image->bitmapId == bitmapId) return {image->width, image->height};
  return {0, 0};
}

// ---------------------------------------------------------------------------------------------------------
// Ink, markers, texts, arcs and circles

void QLMModel::RestartInk() {
  S().RestartInk();
  m_haveLast = false;
  m_lastKey = scene::kNoKey;
}

Key QLMModel::InkXYZ(double east, double north, double elev, int toLocal) {
  if (m_surfaceCapture) {
    if (m_settings.addBreaklinePoint)
      m_newBreakline = m_settings.addBreaklinePoint(m_newBreakline == 1 ? 1 : 0, east, north, elev, 1000);
    return scene::kNoKey;
  }
  double p[3] = {east, north, elev};
  if (toLocal == 1)
    ToLocal(p);
  else if (p[2] <= kUndefined)
    p[2] = 0;
  if (m_haveLast && std::abs(east - m_last[0]) <= 0.001 && std::abs(north - m_last[1]) <= 0.001 &&
      std::abs(elev - m_last[2]) <= 0.001) {
    m_last[0] = east;
    m_last[1] = north;
    m_last[2] = elev;
    return scene::kNoKey;
  }
  m_last[0] = east;
  m_last[1] = north;
  m_last[2] = elev;
  m_haveLast = true;
  m_lastKey = S().InsertInk(Single(p[0], p[1], p[2]));
  return m_lastKey;
}

Key QLMModel::InkPoint(const Pnt* p, int toLocal) {
  return p ? InkXYZ(p->easting, p->northing, p->elevation, toLocal) : scene::kNoKey;
}

Key QLMModel::InkLineXYZ(double e1, double n1, double z1, double e2, double n2, double z2, int toLocal) {
  if (m_surfaceCapture)
    m_newBreakline = 1;
  else
    RestartInk();
  if (IsUndefined(z1)) z1 = 0;
  if (IsUndefined(z2)) z2 = 0;
  const Key first = InkXYZ(e1, n1, z1, toLocal);
  InkXYZ(e2, n2, z2, toLocal);
  return first;
}

Key QLMModel::InkLine(const Pnt* a, const Pnt* b, int toLocal) {
  if (!a || !b) return scene::kNoKey;
  return InkLineXYZ(a->easting, a->northing, a->elevation, b->easting, b->northing, b->elevation, toLocal);
}

Key QLMModel::DrawPatternedLine(const Pnt* a, const Pnt* b, int colour, int type, int toLocal) {
  S().SetLinePattern(PatternOfType(type));
  S().SetColourByIndex("geometry", colour);
  return InkLine(a, b, toLocal);
}

Key QLMModel::DrawPatternedLineXYZ(double e1, double n1, double z1, double e2, double n2, double z2, int colour,
                                   int type, int toLocal) {
  S().SetLinePattern(PatternOfType(type));
  S().SetColourByIndex("geometry", colour);
  return InkLineXYZ(e1, n1, z1, e2, n2, z2, toLocal);
}

Key QLMModel::InsertMarkerXYZ(double east, double north, double elev, int toLocal) {
  double p[3] = {east, north, elev};
  if (toLocal == 1)
    ToLocal(p);
  else if (p[2] <= kUndefined)
    p[2] = 0;
  return S().InsertMarker(Single(p[0], p[1], p[2]));
}

Key QLMModel::InsertPointMarker(const Pnt* p) {
  return p ? InsertMarkerXYZ(p->easting, p->northing, p->elevation, 1) : scene::kNoKey;
}

Key QLMModel::InsertStoredMarker(double east, double north, double elev, int toLocal) {
  // The store keeps the exact local position; only the scene gets it in single precision.
  double p[3] = {east, north, elev};
  if (toLocal == 1)
    ToLocal(p);
  else if (p[2] <= kUndefined)
    p[2] = 0;
  return m_store.InsertMarker(".", p[0], p[1], p[2]);
}

Key QLMModel::InsertTextXYZ(double east, double north, double elev, const QString* text) {
  if (!text) return scene::kNoKey;
  const double z = elev <= kUndefined ? 0 : elev - m_originZ;
  return S().InsertText(Single(east - m_originE, north - m_originN, z), *text);
}

Key QLMModel::InsertStoredPolyline(int count, double* points, int toLocal) {
  if (toLocal == 1 && points)
    for (int i = 0; i < count; ++i) ToLocal(points + 3 * i);
  return m_store.InsertPolyline(".", count, points);
}

namespace {

Pnt PlanPoint(double e, double n) {
  Pnt p;
  p.easting = e;
  p.northing = n;
  return p;
}

}  // namespace

Key QLMModel::InsertStoredArc(double* p1, double* p2, double* p3, int toLocal) {
  if (!p1 || !p2 || !p3) return scene::kNoKey;
  double* points[3] = {p1, p2, p3};
  for (double* p : points) {
    if (toLocal == 1)
      ToLocal(p);
    else if (IsUndefined(p[2]))
      p[2] = 0;
  }
  const auto single = [](const double* p) { return PlanPoint(static_cast<float>(p[0]), static_cast<float>(p[1])); };
  const double a1 = azm(single(p1), single(p2)), a2 = azm(single(p2), single(p3));
  if (std::abs(a1 - a2) > 0.001) return m_store.InsertArc(".", p1, p2, p3);
  RestartInk();
  Key key = scene::kNoKey;
  for (double* p : points) key = m_store.InsertInk(".", p[0], p[1], p[2]);
  return key;
}

Key QLMModel::InsertArcThroughPnts(const Pnt* p1, const Pnt* p2, const Pnt* p3) {
  if (!p1 || !p2 || !p3) return scene::kNoKey;
  double local[3][3] = {{p1->easting, p1->northing, p1->elevation},
                        {p2->easting, p2->northing, p2->elevation},
                        {p3->easting, p3->northing, p3->elevation}};
  for (auto& p : local) ToLocal(p);
  const double a1 = azm(*p1, *p2), a2 = azm(*p2, *p3);
  const Vec3 s = Single(local[0][0], local[0][1], local[0][2]), m = Single(local[1][0], local[1][1], local[1][2]),
             e = Single(local[2][0], local[2][1], local[2][2]);
  if (std::abs(a1 - a2) > 0.001) return S().InsertArc(s, m, e);
  RestartInk();
  S().InsertInk(s);
  S().InsertInk(m);
  m_lastKey = S().InsertInk(e);
  return m_lastKey;
}

Key QLMModel::InsertArcThroughPntsKeepZ(const Pnt* p1, const Pnt* p2, const Pnt* p3) {
  if (!p1 || !p2 || !p3) return scene::kNoKey;
  const auto local = [&](const Pnt* p) {
    return Single(LocalX(p->easting), LocalY(p->northing), LocalZ(p->elevation));
  };
  const double a1 = azm(*p1, *p2), a2 = azm(*p2, *p3);
  if (std::abs(a1 - a2) > 0.001) return S().InsertArc(local(p1), local(p2), local(p3));
  RestartInk();
  S().InsertInk(local(p1));
  S().InsertInk(local(p2));
  m_lastKey = S().InsertInk(local(p3));
  return m_lastKey;
}

Key QLMModel::InsertCircle(float* p1, float* p2, float* p3, int toLocal) {
  if (!p1 || !p2 || !p3) return scene::kNoKey;
  if (toLocal == 1) {
    ToLocalFloat(p1);
    ToLocalFloat(p2);
    ToLocalFloat(p3);
  }
  const double bx = p2[0] - p1[0], by = p2[1] - p1[1], cx = p3[0] - p1[0], cy = p3[1] - p1[1];
  if (std::abs(bx * cy - by * cx) <= 1e-12 * std::max(1.0, bx * bx + by * by + cx * cx + cy * cy)) return 0;
  return S().InsertCircle({p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p3[0], p3[1], p3[2]});
}

Key QLMModel::InsertCircleThroughPnts(Pnt* p1, Pnt* p2, Pnt* p3, int toLocal) {
  if (!p1 || !p2 || !p3) return scene::kNoKey;
  for (Pnt* p : {p1, p2, p3}) {
    if (IsUndefined(p->elevation)) p->elevation = 0;
    if (toLocal == 1) ToLocalPnt(p);
  }
  float a[3] = {static_cast<float>(p1->easting), static_cast<float>(p1->northing), static_cast<float>(p1->elevation)};
  float b[3] = {static_cast<float>(p2->easting), static_cast<float>(p2->northing), static_cast<float>(p2->elevation)};
  float c[3] = {static_cast<float>(p3->easting), static_cast<float>(p3->northing), static_cast<float>(p3->elevation)};
  return InsertCircle(a, b, c, 0);
}

Key QLMModel::InsertShell(int count, float* points, int faceListLength, const int* faces, int toLocal) {
  if (!points || count <= 0) return scene::kNoKey;
  std::vector<Vec3> vertices;
  vertices.reserve(count);
  for (int i = 0; i < count; ++i) {
    if (toLocal == 1) ToLocalFloat(points + 3 * i);
    vertices.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
  }
  const std::vector<int> list(faces, faces + (faces ? std::max(0, faceListLength) : 0));
  return S().InsertShell(vertices, list);
}

int QLMModel::TurnDirection(const Pnt* p1, const Pnt* p2, const Pnt* p3) {
  if (!p1 || !p2 || !p3) return 0;
  double d = azm(*p1, *p2) - azm(*p1, *p3);
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  return d < 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Construction lines and sketch overlays

Pnt QLMModel::WithElevationOrZero(Pnt p) {
  if (!p.HasElevation()) p.elevation = 0;
  return p;
}

Pnt QLMModel::MiddleElevation(Pnt middle, const Pnt& a, const Pnt& b) {
  // An end without an elevation counts as 0, as it does for lines.
  middle.elevation = (WithElevationOrZero(a).elevation + WithElevationOrZero(b).elevation) / 2;
  return middle;
}

Key QLMModel::DrawConstructionLine(const Pnt* a, const Pnt* b, int colour, int type, int group) {
  if (!a || !b) return scene::kNoKey;
  WorkArea work(*this);
  return DrawConstruction(S(), colour, type, group, type == 8 ? 2.0 : 1.0, [&] { return InkLine(a, b, 1); });
}

Key QLMModel::DrawConstructionArc(const Pnt* start, const Pnt* centre, const Pnt* end, int direction, int colour,
                                  int type, int group) {
  if (!start || !centre || !end) return scene::kNoKey;
  WorkArea work(*this);
  return DrawConstruction(S(), colour, type, group, ArcWeight(type), [&] {
    const std::optional<Pnt> middle = ArcMiddle(StationElement::ArcByCentre, direction, *start, *centre, *end);
    return middle ? InsertArcThroughPnts(start, &*middle, end) : scene::kNoKey;
  });
}

Key QLMModel::DrawConstructionArcThroughPoint(const Pnt* start, const Pnt* onArc, const Pnt* end, int direction,
                                              int colour, int type, int group) {
  (void)direction;  // Three points on the arc fix its sense.
  if (!start || !onArc || !end) return scene::kNoKey;
  WorkArea work(*this);
  return DrawConstruction(S(), colour, type, group, ArcWeight(type), [&] {
    // Collinear points have no arc: the middle given is on the straight line that is drawn instead.
    const Pnt middle = ArcMiddle(StationElement::ArcThroughPoint, 0, *start, *onArc, *end)
                           .value_or(MiddleElevation(*onArc, *start, *end));
    return InsertArcThroughPnts(start, &middle, end);
  });
}

void QLMModel::ClearConstructionLines(int group) {
  WorkArea work(*this);
  if (group != 0)
    m_store.FlushContents(QString("constructionlines/%1").arg(group), "geometry");
  else
    m_store.FlushContents("constructionlines", "everything");
}

Key QLMModel::ResetSketchSegment(const QString& name) {
  scene::Scene& s = S();
  WorkArea work(*this);
  s.OpenSubsegment("sketch");
  const Key key = s.OpenSubsegment(name);
  m_store.FlushContents(".", "everything");
  s.Close();
  s.Close();
  return key;
}

void QLMModel::RemoveSketchSegment(const QString& name) {
  scene::Scene& s = S();
  WorkArea work(*this);
  const Key sketch = s.OpenSubsegment("sketch");
  if (name == "*") {
    m_store.FlushContents(".", "everything");
  } else if (const Key segment = s.FindSubsegment(sketch, name); segment != scene::kNoKey) {
    m_store.DeleteByKey(segment);
  }
  s.Close();
}

Key QLMModel::CreateSketchGroup(Key parent, int colour, const QString& pattern, int weight) {
  if (parent == scene::kNoKey) return scene::kNoKey;
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  const Key key = s.OpenSegment("");
  s.SetColourByIndex("geometry", colour);
  s.SetLinePattern(pattern);
  s.SetLineWeight(weight);
  s.Close();
  s.Close();
  return key;
}

void QLMModel::SetSketchSelectability(Key segment, int markers, int lines) {
  scene::Scene& s = S();
  if (s.OpenByKey(segment) == scene::kFailed) return;
  s.SetSelectability("everything=off");
  if (markers == 1) s.SetSelectability("markers=on");
  if (lines == 1) s.SetSelectability("lines=on");
  s.Close();
}

Key QLMModel::DrawSketchLine(Key parent, const Pnt* a, const Pnt* b, int colour, const QString& pattern, int weight,
                             int arrow) {
  if (parent == scene::kNoKey || !a || !b) return scene::kNoKey;
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  const Pnt pa = WithElevationOrZero(*a), pb = WithElevationOrZero(*b);
  const Key key = s.OpenSegment("");
  s.SetColourByIndex("geometry", colour);
  s.SetLinePattern(pattern);
  s.SetLineWeight(weight);
  if (arrow == 1) s.SetCallback("draw dc polyline = arrow_line");
  InkLine(&pa, &pb, 1);
  s.Close();
  s.Close();
  return key;
}

Key QLMModel::DrawSketchArc(Key parent, const Pnt* start, const Pnt* end, const Pnt* centre, int direction, int colour,
                            const QString& pattern, int weight, int arrow) {
  if (parent == scene::kNoKey || !start || !end || !centre) return scene::kNoKey;
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  const double radius = dist(*centre, *start);
  const double a = azm(*centre, *start), b = azm(*centre, *end);
  double half = 0;
  if (direction == 0) {
    double d = b - a;
    if (d < 0) d += 360;
    half = d * 0.5;
  } else if (direction == 1) {
    double d = a - b;
    if (d < 0) d += 360;
    half = d * -0.5;
  }
  const Pnt middle = MiddleElevation(dcalc_trav(*centre, a + half, radius), *start, *end);
  const Key key = s.OpenSegment("");
  s.SetColourByIndex("geometry", colour);
  s.SetLinePattern(pattern);
  s.SetLineWeight(weight);
  if (arrow == 1 && (direction == 0 || direction == 1))
    s.SetCallback(direction == 0 ? "draw dc polyline = arrow_cw" : "draw dc polyline = arrow_ccw");
  InsertArcThroughPnts(start, &middle, end);
  s.Close();
  s.Close();
  return key;
}

Key QLMModel::DrawSketchArcThroughPoint(Key parent, const Pnt* start, const Pnt* end, const Pnt* middle, int colour,
                                        const QString& pattern, int weight, int arrow) {
  if (parent == scene::kNoKey || !start || !end || !middle) return scene::kNoKey;
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  const double turn = ((end->northing - middle->northing) * (middle->easting - start->easting) -
                       (end->easting - middle->easting) * (middle->northing - start->northing)) *
                      2;
  const Key key = s.OpenSegment("");
  s.SetColourByIndex("geometry", colour);
  s.SetLinePattern(pattern);
  s.SetLineWeight(weight);
  if (turn != 0) {
    if (arrow == 1)
      s.SetCallback(TurnDirection(start, end, middle) == 0 ? "draw dc polyline = arrow_cw"
                                                           : "draw dc polyline = arrow_ccw");
    InsertArcThroughPnts(start, middle, end);
  } else {
    if (arrow == 1) s.SetCallback("draw dc polyline = arrow_line");
    InkLine(start, end, 1);
  }
  s.Close();
  s.Close();
  return key;
}

Key QLMModel::DrawSketchCircle(Key parent, const Pnt* centre, double radius, int colour, int faceColour,
                               const QString& pattern, int weight, int filled) {
  if (parent == scene::kNoKey || !centre || !(radius > 0) || !centre->IsDefined()) return scene::kNoKey;
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  const Key key = s.OpenSegment("");
  s.SetColourByIndex("geometry", colour);
  s.SetColourByIndex("face", faceColour);
  s.SetLinePattern(pattern);
  s.SetLineWeight(weight);
  s.SetVisibility(filled == 1 ? "faces=on" : "faces=off");
  const double z = centre->HasElevation() ? centre->elevation : 0;
  Pnt a = PlanPoint(centre->easting, centre->northing + radius),
      b = PlanPoint(centre->easting + radius, centre->northing),
      c = PlanPoint(centre->easting, centre->northing - radius);
  a.elevation = b.elevation = c.elevation = z;
  InsertCircleThroughPnts(&a, &b, &c, 1);
  s.Close();
  s.Close();
  return key;
}

Key QLMModel::DrawSketchMarker(Key parent, const Pnt* p, int colour, const QString& symbol, int size, int outline,
                               int outlineColour) {
  if (parent == scene::kNoKey || !p || !p->IsDefined()) return scene::kNoKey;
  double mainSize = size, innerSize = size - outline;
  if (m_settings.machineType == 1947) {
    mainSize *= 1.5;
    innerSize *= 1.5;
  } else {
    mainSize *= m_settings.scaleY;
    innerSize *= m_settings.scaleY;
  }
  double local[3] = {p->easting, p->northing, p->HasElevation() ? p->elevation : 0};
  ToLocal(local);
  const Vec3 at = Single(local[0], local[1], local[2]);
  scene::Scene& s = S();
  if (s.OpenByKey(parent) == scene::kFailed) return scene::kNoKey;
  s.OpenSegment("");
  s.SetMarkerSymbol(symbol);
  s.OpenSegment("");
  s.SetMarkerSize(mainSize);
  s.SetColourByIndex("geometry", colour);
  const Key key = s.InsertMarker(at);
  s.SetCallback("draw dc marker = sketch_marker");
  s.Close();
  if (outline > 0) {
    s.OpenSegment("");
    s.SetMarkerSize(innerSize);
    s.SetColourByIndex("geometry", outlineColour);
    s.InsertMarker(at);
    s.SetCallback("draw dc marker = sketch_marker_contrast");
    s.Close();
  }
  s.Close();
  s.Close();
  return key;
}

// ---------------------------------------------------------------------------------------------------------
// Figure curves

int QLMModel::CurveResolution() const { return std::clamp(m_settings.curveResolution, 1, 96); }

Key QLMModel::InkArcByStation(double startStation, double endStation) {
  const double length = endStation - startStation;
  if (std::abs(length) < 0.001 || !m_stationCalc.IsLoaded()) return scene::kNoKey;
  // A surface must not take a curve at a made-up elevation: without all of them the arc is left out.
  if (m_surfaceCapture && !(m_arcStart.HasElevation() && m_arcEnd.HasElevation() &&
                            (m_arcType != StationElement::ArcThroughPoint || m_arcMiddle.HasElevation())))
    return scene::kNoKey;
  const auto at = [&](double station) {
    Pnt p = ArcPointAt(station);
    if (!m_surfaceCapture) p.elevation = 0;
    return p;
  };
  const double step = length / CurveResolution();
  if (m_surfaceCapture)
    m_newBreakline = 1;
  else
    RestartInk();
  Pnt p = at(startStation);
  Key key = InkXYZ(p.easting, p.northing, p.elevation, 1);
  for (double station = startStation + step; station < endStation; station += step) {
    p = at(station);
    if (const Key k = InkXYZ(p.easting, p.northing, p.elevation, 1)) key = k;
  }
  p = at(endStation);
  if (const Key k = InkXYZ(p.easting, p.northing, p.elevation, 1)) key = k;
  return key ? key : m_lastKey;
}

Key QLMModel::DrawFigureArc(const QLMFigureVertex* start, int* direction) {
  if (!start || !start->Next() || !start->Next()->Next()) return scene::kNoKey;
  const QLMFigureVertex* centreVertex = start->Next();
  const Pnt s = start->Point(), c = centreVertex->Point(), e = centreVertex->Next()->Point();
  const int flag = centreVertex->Kind() == 2 ? 1 : 0;
  InitStationCalc(static_cast<int>(StationElement::ArcByCentre), flag, s, c, e);
  if (m_surfaceCapture) {
    m_newBreakline = 1;
    return InkArcByStation(0, m_stationCalc.EndStation());
  }
  const std::optional<Pnt> arcMiddle = ArcMiddle(StationElement::ArcByCentre, flag, s, c, e);
  if (!arcMiddle) return InkLine(&s, &e, 1);
  const Pnt& middle = *arcMiddle;
  if (direction) *direction = TurnDirection(&s, &e, &middle);
  const Pnt s0 = WithElevationOrZero(s), e0 = WithElevationOrZero(e);
  return InsertArcThroughPnts(&s0, &middle, &e0);
}

Key QLMModel::DrawFigureArcThroughPoint(const QLMFigureVertex* start, int* direction) {
  if (!start || !start->Next() || !start->Next()->Next()) return scene::kNoKey;
  const Pnt s = start->Point(), m = start->Next()->Point(), e = start->Next()->Next()->Point();
  if (m_surfaceCapture) {
    m_newBreakline = 1;
    if (!InitStationCalc(static_cast<int>(StationElement::ArcThroughPoint), 0, s, m, e)) {
      // Three points in a line: the straight legs, under the same rule for missing elevations as the arc.
      if (!s.HasElevation() || !m.HasElevation() || !e.HasElevation()) return scene::kNoKey;
      InkXYZ(s.easting, s.northing, s.elevation, 1);
      InkXYZ(m.easting, m.northing, m.elevation, 1);
      return InkXYZ(e.easting, e.northing, e.elevation, 1);
    }
    return InkArcByStation(0, m_stationCalc.EndStation());
  }
  const double a1 = azm(s, m), a2 = azm(m, e);
  // An unknown elevation counts as 0, as for straight segments.
  const auto local = [&](const Pnt& p) {
    return Single(LocalX(p.easting), LocalY(p.northing), p.HasElevation() ? LocalZ(p.elevation) : LocalZ(0));
  };
  if (std::abs(a1 - a2) <= 0.001) {
    RestartInk();
    S().InsertInk(local(s));
    S().InsertInk(local(m));
    m_lastKey = S().InsertInk(local(e));
    return m_lastKey;
  }
  if (direction) {
    const Vec3 ls = local(s), lm = local(m), le = local(e);
    const Pnt ps = PlanPoint(ls.x, ls.y), pm = PlanPoint(lm.x, lm.y), pe = PlanPoint(le.x, le.y);
    *direction = TurnDirection(&ps, &pe, &pm);
  }
  return S().InsertArc(local(s), local(m), local(e));
}

Key QLMModel::InkSplineSpan(const Pnt* p0, const Pnt* p1, const Pnt* p2, const Pnt* p3, int first) {
  if (!p1 || !p2) return m_lastKey;
  Spline spline;
  if (spline_init(spline, p0, *p1, *p2, p3, CurveResolution()) != 1) return m_lastKey;
  if (first == 1) InkXYZ(p1->easting, p1->northing, p1->elevation, 1);
  Pnt p;
  while (spline_getNextXY(spline, p) == 1) InkXYZ(p.easting, p.northing, p.elevation, 1);
  InkXYZ(p2->easting, p2->northing, p2->elevation, 1);
  return m_lastKey;
}

int QLMModel::InitStationCalc(int type, int flag, const Pnt& start, const Pnt& middle, const Pnt& end) {
  m_arcType = static_cast<StationElement>(type);
  m_arcStart = start;
  m_arcMiddle = middle;
  m_arcEnd = end;
  return stacalc_initWithPnts(m_stationCalc, type, flag, 0, start, middle, end);
}

Pnt QLMModel::ArcPointAt(double station) const {
  Pnt p;
  if (const std::optional<Pnt> at = m_stationCalc.Point(station, 0)) p = *at;
  p.elevation = kUndefined;
  const double length = m_stationCalc.EndStation();
  const auto between = [&](const Pnt& a, const Pnt& b, double from, double to) {
    return a.elevation + (b.elevation - a.elevation) * (to > from ? (station - from) / (to - from) : 0);
  };
  if (m_arcType == StationElement::ArcThroughPoint) {
    if (!m_arcStart.HasElevation() || !m_arcMiddle.HasElevation() || !m_arcEnd.HasElevation()) return p;
    // The middle point's station along the arc splits the two slopes.
    const auto onArc = m_stationCalc.Station(m_arcMiddle);
    const double m = onArc ? std::clamp(onArc->station, 0.0, length) : length / 2;
    p.elevation = station <= m ? between(m_arcStart, m_arcMiddle, 0, m) : between(m_arcMiddle, m_arcEnd, m, length);
  } else if (m_arcStart.HasElevation() && m_arcEnd.HasElevation()) {
    p.elevation = between(m_arcStart, m_arcEnd, 0, length);
  }
  return p;
}

std::optional<Pnt> QLMModel::ArcMiddle(StationElement type, int flag, const Pnt& start, const Pnt& middle,
                                       const Pnt& end) {
  StationCalc calc;
  if (stacalc_initWithPnts(calc, static_cast<int>(type), flag, 0, start, middle, end) != 1) return std::nullopt;
  Pnt point;
  if (stacalc_xy(calc, stacalc_endStation(calc) / 2, 0, point) != 1) return std::nullopt;
  return MiddleElevation(point, start, end);
}

Key QLMModel::DrawFigureSpline(const QLMFigureVertex* start) {
  if (!start || !start->Next()) return scene::kNoKey;
  const QLMFigureVertex* next = start->Next();
  Pnt p1 = start->Point(), p2 = next->Point();
  if (!next->Next()) return InkLine(&p1, &p2, 1);
  const QLMFigureVertex* holder = next->Next();
  Pnt p3 = holder->Point();
  if (m_surfaceCapture)
    m_newBreakline = 1;
  else
    RestartInk();
  // A closed figure's run wraps round its joint only where it meets it: a run that starts or ends inside the
  // figure takes its outer control point from its own end chord, as an open figure's run does.
  const bool closed = start->FigureClosed();
  const QLMFigureVertex* last = start->FigureLast();
  const bool wrapsAtStart = closed && start == start->FigureFirst() && last && last->Previous();
  Pnt p0 = wrapsAtStart ? last->Previous()->Point() : dcalc_trav(p1, azm(p2, p1), dist(p2, p1));
  InkSplineSpan(&p0, &p1, &p2, &p3, 1);
  while (holder->Next() && holder->Kind() == 6) {
    p0 = p1;
    p1 = p2;
    p2 = p3;
    holder = holder->Next();
    p3 = holder->Point();
    InkSplineSpan(&p0, &p1, &p2, &p3, 0);
  }
  p0 = p1;
  p1 = p2;
  p2 = p3;
  const QLMFigureVertex* firstVertex = start->FigureFirst();
  const bool wrapsAtEnd = closed && holder == last && firstVertex && firstVertex->Next();
  p3 = wrapsAtEnd ? firstVertex->Next()->Point() : dcalc_trav(p2, azm(p1, p2), dist(p1, p2));
  InkSplineSpan(&p0, &p1, &p2, &p3, 0);
  S().SetVisibility("edges=on,markers=on");
  return m_lastKey;
}
