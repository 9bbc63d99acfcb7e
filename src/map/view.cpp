#include "map/view.h"

#include "map/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/posted_calls.h"
#include "platform/scene/errors.h"
#include "platform/survey/computations.h"

#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>

#include <chrono>
#include <cmath>
#include <numbers>

using scene::Vec3;

namespace {

QLMView* g_view = nullptr;

/// The calls that other threads hand to the screen's thread; made there with the first view.
PostedCalls& ScreenCalls() {
  static PostedCalls calls;
  return calls;
}
constexpr double kDegree = 0.01745329251994;

/// The bitmaps of the north arrow and of the centred point, by screen and bitmap set.
constexpr int kNorthArrow = 2868, kNorthArrowLegacy = 3189, kNorthArrowLarge = 2869, kNorthArrowLargeLegacy = 3190;
constexpr int kCentreMark = 521, kCentreMarkLegacy = 3175;

bool IsGnss(int kind) { return kind == 4 || kind == 16 || kind == 32; }
bool IsTotalStation(int kind) { return kind == 2 || kind == 3 || kind == 256; }

}  // namespace

const std::vector<QColor>& QLMView::Palette() {
  static const std::vector<QColor> palette = [] {
    std::vector<QColor> p(256);
    const QColor first[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},   {0, 255, 255},
                              {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {99, 101, 99}, {181, 178, 181}};
    for (int i = 0; i < 10; ++i) p[i] = first[i];
    // 24 hues, 15 degrees apart from red; full and half saturation at five brightnesses.
    const int brightness[5] = {255, 165, 123, 74, 33};
    for (int i = 10; i < 250; ++i) {
      const int hue = ((i - 10) / 10) * 15;
      const int step = (i - 10) % 10;
      const bool half = step % 2 == 1;
      p[i] = QColor::fromHsv(hue, half ? 132 : 255, brightness[step / 2]);
    }
    const QColor given[12] = {{255, 0, 0}, {255, 130, 123}, {165, 8, 0}, {165, 89, 82}, {123, 12, 0}, {123, 69, 57},
                              {74, 8, 0},  {74, 44, 33},    {33, 4, 0},  {33, 20, 16},  {255, 60, 0}, {255, 162, 123}};
    for (int i = 0; i < 12; ++i) p[10 + i] = given[i];
    const QColor greys[6] = {{57, 60, 57},    {99, 101, 99},   {140, 142, 140},
                             {181, 178, 181}, {222, 219, 222}, {255, 255, 255}};
    for (int i = 0; i < 6; ++i) p[250 + i] = greys[i];
    return p;
  }();
  return palette;
}

QLMView::QLMView(QLMModel& model, IMapHost& host, const QString& alias, const QString& driver)
    : HBaseView(model, alias, driver), m_qlmModel(model), m_host(host) {
  SetSmoothTransition(host.MachineType() == 1947);
  g_view = this;
  ScreenCalls();
  SetMapHost(&host);
}

QLMView::~QLMView() {
  if (g_view == this) g_view = nullptr;
  if (MapHost() == &m_host) SetMapHost(nullptr);
  scene::SetErrorHandler({});
  // The log is kept for later runs: closed here, never removed.
  if (m_errorLog) m_errorLog->close();
}

QLMView* QLMView::Instance() { return g_view; }

void QLMView::DefineCallbacks() {
  const double along = 12 * m_qlmModel.Settings().scaleY, across = 4 * m_qlmModel.Settings().scaleY;
  auto head = [along, across](scene::DevicePolyline& d, QPointF tip, QPointF from) {
    const QPointF direction = tip - from;
    const double length = std::hypot(direction.x(), direction.y());
    if (length <= 0) return;
    const QPointF u = direction / length, n(-u.y(), u.x());
    const QPointF back = tip - u * along;
    const QPointF triangle[3] = {tip, back + n * across, back - n * across};
    const QColor colour = d.state.colour[static_cast<int>(scene::Kind::Lines)];
    d.painter.setPen(QPen(colour, 1));
    d.painter.setBrush(colour);
    d.painter.drawPolygon(triangle, 3);
  };
  auto inside = [](const scene::DevicePolyline& d, QPointF p) {
    return p.x() > 0 && p.x() < d.window.width() && p.y() > 0 && p.y() < d.window.height();
  };
  m_drawOptions.polylineCallbacks["arrow_line"] = [=](scene::DevicePolyline& d) {
    d.drawStandard();
    const auto& p = d.points;
    if (p.size() >= 2 && inside(d, p.back())) head(d, p.back(), p[p.size() - 2]);
  };
  m_drawOptions.polylineCallbacks["arrow_ccw"] = [=](scene::DevicePolyline& d) {
    d.drawStandard();
    const auto& p = d.points;
    if (p.size() >= 3 && inside(d, p.back())) head(d, p.back(), p[p.size() - 3]);
  };
  m_drawOptions.polylineCallbacks["arrow_cw"] = [=](scene::DevicePolyline& d) {
    d.drawStandard();
    const auto& p = d.points;
    if (p.size() >= 3 && inside(d, p.front())) head(d, p.front(), p[2]);
  };
  m_drawOptions.markerCallbacks["sketch_marker"] = [](scene::DeviceMarker& m) {
    m.sizePixels = m.state.markerSize;
    m.depth = 1.0;
    m.drawStandard(m);
  };
  m_drawOptions.markerCallbacks["sketch_marker_contrast"] = [](scene::DeviceMarker& m) {
    m.sizePixels = m.state.markerSize;
    m.depth = 0;
    m.drawStandard(m);
  };
}

void QLMView::Init() {
  scene::SetErrorHandler([this](const scene::ErrorReport& r) { ErrorHandler(r.category, r.code, r.severity); });
  DefineCallbacks();
  LoadPalette(1);
  HBaseView::Init();
  auto selection = std::make_unique<HSelectionSet>(this);
  selection->Init();
  SetSelection(std::move(selection));
  scene::Scene& s = GetScene();
  const int foreground = m_host.ForegroundColourIndex();

  s.OpenByKey(GetViewKey());
  s.SetHeuristics("related selection limit=5");
  SetHandedness(1);
  s.SetDriverOptions(QSprintf("selection proximity=0.%d", static_cast<int>(std::lround(15 * PixelScaleY()))));
  s.SetDriverOptions("no double-buffering, debug=80, disable input");
  s.SetRenderingOptions("no lighting interpolation, hsra = software z buffer, technology = sfb");
  s.SetHeuristics("no backplane culls, no concave polygons, hidden surfaces=on");
  s.SetVisibility("lines=on, faces=on, text=on, edges=on, markers=on");
  s.SetColourByIndex("windows", m_host.WindowColourIndex());
  s.SetColourByIndex("lines,edges,markers,text", foreground);
  s.SetSelectability("everything=off,geometry=on");
  s.Close();

  m_qlmModel.SetSceneSegment(GetSceneKey());
  s.OpenByKey(GetSceneKey());
  s.SetColour("ambient=white");
  scene::Camera camera;
  camera.target = {0, 0, 0};
  camera.position = {0, 0, 1000};
  camera.projection = scene::Projection::Orthographic;
  s.SetCamera(camera);
  s.SetRenderingOptions("no color interpolation, no color index interpolation");
  s.SetVisibility("lights=off, markers=on, faces=on, edges=on, lines=on, text=on, images=on");
  s.SetSelectability("everything = off");
  m_workareaKey = s.OpenSubsegment("workarea");
  s.Close();
  s.Close();
  BuildArrowSegments();

  s.OpenByKey(GetSceneKey());
  m_hudKey = s.OpenSubsegment("hud");
  s.SetCameraByVolume(scene::Projection::Stretched, -1, 1, -1, 1);
  s.SetSelectability("everything=off");
  s.SetVisibility("text=on,faces=on,lines=on,edges=on,markers=on,images=on");
  s.Style("?style library/hudfont");
  s.SetColourByIndex("text", foreground);
  s.SetColourByIndex("geometry", foreground);
  s.Close();
  s.Close();

  s.OpenByKey(GetConstructionKey());
  s.SetCameraByVolume(scene::Projection::Stretched, -1, 1, -1, 1);
  s.SetColourByIndex("geometry", m_host.DisplayTheme() == 2 ? 5 : 2);
  s.SetMarkerSymbol("+");
  s.Close();

  m_sectionKey = s.OpenSegment("?include library/section");
  s.Style("?style library/mapfont");
  s.SetColourByIndex("geometry", 5);
  s.Close();

  SetFullColour(1, 1);
  SetViewRotation(m_viewRotation, nullptr);
}

void QLMView::LoadPalette(int onRoot) {
  if (onRoot != 1) return;
  std::vector<QString> names = {"black", "red",     "yellow", "green", "cyan",
                                "blue",  "magenta", "white",  "gray",  "gray light"};
  GetScene().SetColourMap(Palette(), names);
}

void QLMView::Update(int flags) {
  if (!m_host.IsMapEnabled()) return;
  // A redraw that cannot start at once is dropped: the next one shows the state.
  if (!m_updateLock.try_lock_for(std::chrono::milliseconds(10))) return;
  Redraw(flags);
  m_updateLock.unlock();
}

void QLMView::RedrawEverything(Key segment) {
  GetScene().MarkRedraw(segment == 0 ? GetScene().Root() : segment);
  Update(0);
}

void QLMView::Redraw(int flags) {
  HBaseOperator* op = GetOperator();
  if (m_operatorId != OperatorId::Select && op && op->OperatorStarted()) {
    UpdatePositionArrow(1);
    if (m_repaint) m_repaint();
    return;
  }
  if (flags & 1) UpdateScaleBar(&m_scaleLabel, &m_scaleLabelX);
  m_host.RefreshPointMarkers(m_fullColour == 1);
  if (m_host.StakeGraphicsActive()) m_host.DrawStakeSketch();
  if (m_repaint) m_repaint();
}

Key QLMView::CreateWindowDriver(const void* window) {
  if (!window) return 0;
  ++m_windowCounter;
  scene::Scene& s = GetScene();
  const Key key = s.OpenSegment(QString("/driver/msw/window0+%1").arg(m_windowCounter));
  s.SetDriverOptions(QSprintf("disable input = all, use window id =0x%p", window));
  s.SetDriverOptions("no double-buffering, debug=80, disable input");
  s.SetRenderingOptions("no lighting interpolation, hsra = software z buffer, technology = sfb");
  s.SetHeuristics("no concave polygons, no hidden surfaces, no backplane culls, no quick moves");
  s.Close();
  return key;
}

void QLMView::SetFullColour(int mode, int apply) {
  scene::Scene& s = GetScene();
  if (mode == 1) {
    m_fullColour = 1;
    s.OpenByKey(GetModel().GetModelKey());
    s.UnsetColour();
    s.UnsetColourLock();
    s.Close();
    return;
  }
  if (!GetModel().HasObjects()) return;
  m_fullColour = 0;
  if (apply != 1) return;
  s.OpenByKey(GetModel().GetModelKey());
  s.SetColourByIndex("geometry", m_host.DisplayTheme() == 2 ? 253 : 249);
  s.SetRenderingOptions("attribute lock=color");
  s.Close();
}

void QLMView::SetMarkersSelectable(int on) {
  scene::Scene& s = GetScene();
  s.OpenByKey(GetModel().GetModelKey());
  s.SetSelectability(on ? "markers=on" : "markers=off");
  s.Close();
  m_markersSelectable = on;
}

void QLMView::SetLinesSelectable(int on) {
  scene::Scene& s = GetScene();
  s.OpenByKey(GetModel().GetModelKey());
  s.SetSelectability(on ? "lines=on" : "lines=off");
  s.Close();
  m_linesSelectable = on;
}

void QLMView::SetOperator(std::unique_ptr<HBaseOperator> op) { HBaseView::SetOperator(std::move(op)); }

unsigned QLMView::MouseFlagsToKit(unsigned flags) {
  unsigned kit = 0;
  if (flags & 1) kit |= 0x10;
  if (flags & 2) kit |= 0x40;
  if (flags & 0x10) kit |= 0x20;
  if (flags & 4) kit |= 4;
  if (flags & 8) kit |= 2;
  return kit;
}

void QLMView::ClearSelection() {
  if (GetSelection()) GetSelection()->DeSelectAll();
}

void QLMView::HighlightItem(Key key) {
  if (!GetSelection() || !GetScene().Exists(key)) return;
  scene::Hit hit;
  hit.item = GetScene().OriginalKey(key);
  hit.segment = GetScene().ParentOf(hit.item);
  GetSelection()->Select(hit);
}

bool QLMView::DeleteByKey(Key key) { return m_qlmModel.Store().DeleteByKey(key); }

Key QLMView::IncludeInWorkarea(Key segment) {
  scene::Scene& s = GetScene();
  s.OpenByKey(GetSceneKey());
  s.OpenSubsegment("workarea");
  const Key key = s.Include(segment);
  s.Close();
  s.Close();
  return key;
}

void QLMView::SetupForInstrumentKind() {
  const int kind = m_host.InstrumentKind();
  scene::Scene& s = GetScene();
  s.OpenByKey(m_orientationKey);
  if (IsTotalStation(kind)) {
    s.SetVisibility("everything=on");
  } else {
    if (IsGnss(kind)) SetStatusText({}, 0);
    s.SetVisibility("everything=off");
  }
  s.Close();
  ClearPositionArrow();
  Update(0);
}

void QLMView::ClearHud() {
  scene::Scene& s = GetScene();
  s.OpenByKey(m_hudKey);
  m_qlmModel.Store().FlushContents(".", "text,geometry");
  s.Close();
  Update(0);
}

// ---------------------------------------------------------------------------------------------------------
// Camera

QLMView::WorldBox QLMView::FittedBox() {
  scene::Scene& s = GetScene();
  const Key navcube = s.FindSubsegment(GetSceneKey(), "navcube");
  const Key library = s.CreateSegment("/include library");
  if (navcube != scene::kNoKey) s.Move(navcube, library);
  // The box of what is drawn, leaving out the heads-up display, which has its own camera.
  scene::Box3 box;
  for (Key child : s.Subsegments(GetSceneKey())) {
    if (child == m_hudKey || child == GetOverlayKey()) continue;
    if (child != m_workareaKey) {
      box.Add(s.BoundingBox(child));
      continue;
    }
    // The position arrow is a unit shape scaled at drawing time: not part of the drawing's extent.
    for (Key part : s.Subsegments(child))
      if (part != m_targetKey) box.Add(s.BoundingBox(part));
    for (Key item : s.Contents(child, scene::Filter::Parse("includes,geometry")))
      if (const scene::Item* i = s.ItemOf(item)) box.Add(s.ItemBox(*i));
  }
  for (Key item : s.Contents(GetSceneKey(), scene::Filter::Parse("includes,geometry")))
    if (const scene::Item* i = s.ItemOf(item)) box.Add(s.ItemBox(*i));
  if (navcube != scene::kNoKey) s.Move(navcube, GetSceneKey());
  WorldBox world;
  world.drawn = !box.IsEmpty();
  if (world.drawn) world = {box.min.x, box.max.x, box.min.y, box.max.y, true};
  if (const auto extents = m_host.BackgroundExtents()) {
    world.minX = m_qlmModel.LocalX((*extents)[0]);
    world.minY = m_qlmModel.LocalY((*extents)[1]);
    world.maxX = m_qlmModel.LocalX((*extents)[2]);
    world.maxY = m_qlmModel.LocalY((*extents)[3]);
    if (world.minX > world.maxX) std::swap(world.minX, world.maxX);
    if (world.minY > world.maxY) std::swap(world.minY, world.maxY);
    world.drawn = true;
  }
  const double w = world.maxX - world.minX, h = world.maxY - world.minY;
  const double f = (w <= 2 && h <= 2) ? 500 : 1;
  world.minX -= w * 0.05 * f;
  world.maxX += w * 0.05 * f;
  world.minY -= h * 0.05 * f;
  world.maxY += h * 0.05 * f;
  return world;
}

void QLMView::FitWorld(Vec3* centre) {
  const double aspect = AspectRatio();
  const WorldBox world = FittedBox();
  const double gw = world.maxX - world.minX, gh = world.maxY - world.minY;
  const double d = std::hypot(gw, gh);
  const double cx = (world.minX + world.maxX) / 2, cy = (world.minY + world.maxY) / 2;
  scene::Camera camera = GetCamera();
  if (d != 0) {
    const Vec3 direction = scene::Normalized(camera.position - camera.target);
    camera.target = {cx, cy, 0};
    camera.position = camera.target + (scene::Length(direction) > 0 ? direction : Vec3{0, 0, 1}) * (d * 2.5);
    // A box without height (points along one northing) is wider than any window.
    if (gh <= 0 || gw / gh > aspect) {
      camera.fieldWidth = gw;
      camera.fieldHeight = gw / aspect;
    } else {
      camera.fieldWidth = gh * aspect;
      camera.fieldHeight = gh;
    }
    SetCamera(camera);
  }
  if (centre) *centre = {cx, cy, 0};
}

void QLMView::LimitZoomOut(scene::Camera& camera) {
  const WorldBox world = FittedBox();
  const double aspect = AspectRatio();
  // The width of the field that shows the whole project and its backgrounds, as a fit makes it; a project
  // with nothing drawn, or with one point alone, counts as a square of kSmallestWorld across.
  double fitted = std::max(world.maxX - world.minX, (world.maxY - world.minY) * aspect);
  if (!world.drawn || !(fitted > 0)) fitted = kSmallestWorld;
  const double widest = kWidestZoomOut * fitted;
  const double across = std::max(camera.fieldWidth, camera.fieldHeight * aspect);
  if (!(across > widest) && std::isfinite(across)) return;
  const double k = std::isfinite(across) ? widest / across : 0;
  if (k > 0) {
    camera.fieldWidth *= k;
    camera.fieldHeight *= k;
  } else {
    camera.fieldWidth = widest;
    camera.fieldHeight = widest / aspect;
  }
  if (camera.projection == scene::Projection::Perspective && k > 0)
    camera.position = camera.target + (camera.position - camera.target) * k;
}

void QLMView::FitCameraToBox(double x1, double x2, double y1, double y2, Key segment, double margin, int stretched) {
  scene::Scene& s = GetScene();
  if (s.OpenByKey(segment == 0 ? GetSceneKey() : segment) == scene::kFailed) return;
  const double mx = std::abs(x2 - x1) * margin, my = std::abs(y2 - y1) * margin;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  s.SetCameraByVolume(stretched ? scene::Projection::Stretched : scene::Projection::Orthographic, x1 - mx, x2 + mx,
                      y1 - my, y2 + my);
  s.Close();
}

void QLMView::FitToObject(Key key) {
  scene::Scene& s = GetScene();
  key = s.OriginalKey(key);
  scene::Box3 box;
  if (s.IsSegment(key)) {
    box = s.BoundingBox(key);
  } else if (const scene::Item* item = s.ItemOf(key)) {
    box = s.ItemBox(*item);
  }
  if (box.IsEmpty()) return;
  // Into the scene's space: the modelling of the segments between.
  for (Key at = s.IsSegment(key) ? s.ParentOf(key) : s.ParentOf(key); at != scene::kNoKey && at != GetSceneKey();
       at = s.ParentOf(at)) {
    if (const auto& m = s.AttributesOf(at).modelling) {
      scene::Box3 moved;
      for (const Vec3& c : box.Corners()) moved.Add(m->Apply(c));
      box = moved;
    }
  }
  const Vec3 c = box.Centre();
  scene::Camera camera = GetCamera();
  const Vec3 u = scene::Normalized(c - camera.position);
  const double d = scene::Length(box.max - box.min);
  if (d == 0) {
    // An item without size (one point): centre on it, keeping field and eye distance.
    scene::CentreOn(camera, c);
  } else {
    if (GetViewMode() == ViewMode::Plan)
      camera.position = {c.x, c.y, c.z + std::abs(u.z * 2.5 * d)};
    else
      camera.position = c - u * (2.5 * d);
    camera.target = c;
    camera.fieldWidth = camera.fieldHeight = d;
  }
  SetCamera(camera);
  Update(0);
}

void QLMView::FitToLine(const Pnt& a, const Pnt& b, double margin) {
  const double ax = m_qlmModel.LocalX(a.easting), ay = m_qlmModel.LocalY(a.northing);
  const double bx = m_qlmModel.LocalX(b.easting), by = m_qlmModel.LocalY(b.northing);
  if (std::hypot(bx - ax, by - ay) < 0.01) {
    CenterOnPoint(a, 0);
    return;
  }
  const double length = dist(a, b), azimuth = azm(b, a);
  const double aspect = AspectRatio();
  scene::Camera camera = GetCamera();
  const Vec3 u = scene::Normalized(camera.position - camera.target);
  const double s = std::max(std::hypot(bx - ax, by - ay), 1e-5);
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  camera.target = {mx, my, 0};
  camera.position = {mx + u.x * s * 2.5, my + u.y * s * 2.5, camera.position.z};
  const double t = (azimuth - (m_viewRotation - m_host.CoordinatesOriented())) * kDegree;
  const double across = std::abs(length * std::sin(t)), along = std::abs(length * std::cos(t));
  if (across > along * aspect) {
    camera.fieldWidth = across * (1 + margin);
    camera.fieldHeight = camera.fieldWidth / aspect;
  } else {
    camera.fieldHeight = along * (1 + margin);
    camera.fieldWidth = camera.fieldHeight * aspect;
  }
  SetCamera(camera);
  // A new field: the scale bar and its label follow it.
  CameraPositionChanged(false, false);
  Update(1);
}

void QLMView::CenterOnPoint(const Pnt& point, int mark) {
  Pnt local = point;
  m_qlmModel.ToLocalPnt(&local);
  scene::Camera camera = GetCamera();
  camera.target = {local.easting, local.northing, local.elevation};
  camera.position = {local.easting, local.northing, local.elevation + 5 * camera.fieldWidth};
  SetCamera(camera);
  if (mark != 0) {
    m_qlmModel.ClearBitmapMarkers(0);
    m_qlmModel.InsertBitmapMarker(&point, m_host.LegacyBitmaps() ? kCentreMarkLegacy : kCentreMark, 0, 1, nullptr, 1);
  }
  CameraPositionChanged(false, false);
}

void QLMView::PanStep(int x, int y, Key segment) {
  scene::Scene& s = GetScene();
  const Key at = segment == 0 ? GetSceneKey() : segment;
  scene::Camera camera = scene::CameraAt(s, at);
  const double dx = camera.fieldWidth * 0.1 * x, dy = camera.fieldHeight * 0.1 * y;
  const double targetZ = camera.target.z;
  camera.target = {camera.target.x - dx, camera.target.y - dy, 0};
  camera.position = {camera.position.x - dx, camera.position.y - dy, camera.position.z - targetZ};
  s.EditAttributes(at).camera = camera;
  if (segment == 0) CameraPositionChanged(false, false);
  Update(0);
}

void QLMView::ZoomStep(int direction, Key segment) {
  scene::Scene& s = GetScene();
  const Key at = segment == 0 ? GetSceneKey() : segment;
  scene::Camera camera = scene::CameraAt(s, at);
  scene::Zoom(camera, direction >= 1 ? 1.25 : 0.75);
  if (segment == 0) LimitZoomOut(camera);
  s.EditAttributes(at).camera = camera;
  if (segment != 0) return;
  CameraPositionChanged(false, false);
  Update(1);
}

void QLMView::OrbitStep(int horizontal, int vertical) {
  scene::Camera camera = GetCamera();
  scene::Orbit(camera, 5.0 * horizontal, 5.0 * vertical);
  SetCamera(camera);
  CameraPositionChanged(false, false);
  Update(0);
}

void QLMView::SetStandardView(int view) {
  SetViewMode(static_cast<ViewMode>(view));
  if (view == 1) return;
  FitWorld();
  scene::Camera camera = GetCamera();
  const Vec3 t = camera.target;
  const double a = scene::Length(camera.position - t);
  const bool right = GetHandedness() == 1;
  switch (view) {
    case 2:
      camera.position = {t.x, t.y, right ? t.z + a : t.z - a};
      camera.up = {0, 1, 0};
      break;
    case 3:
      camera.position = {t.x, t.y, right ? t.z - a : t.z + a};
      camera.up = {0, 1, 0};
      break;
    case 4:
      camera.position = {t.x, right ? t.y - a : t.y + a, t.z};
      camera.up = {0, 0, 1};
      break;
    case 5:
      camera.position = {t.x, right ? t.y + a : t.y - a, t.z};
      camera.up = {0, 0, 1};
      break;
    case 6:
      camera.position = {right ? t.x + a : t.x - a, t.y, t.z};
      camera.up = {0, 1, 0};
      break;
    case 7:
      camera.position = {right ? t.x - a : t.x + a, t.y, t.z};
      camera.up = {0, 1, 0};
      break;
    case 8:
      camera.position = t + Vec3{a * 0.5774, a * 0.5774, a * 0.5774};
      camera.up = {0, 1, 0};
      break;
    default:
      break;
  }
  SetCamera(camera);
  CameraPositionChanged(true, false);
}

QString QLMView::RotationLabel(double azimuth) const {
  if (!m_northLabel.isEmpty()) return m_northLabel;
  if (azimuth == 0) return CLoadStr(text::NorthLabel);
  if (azimuth == 90) return CLoadStr(text::EastLabel);
  if (azimuth == 180) return CLoadStr(text::SouthLabel);
  if (azimuth == 270) return CLoadStr(text::WestLabel);
  return QSprintf("%3.0f°", azimuth);
}

void QLMView::SetViewRotation(double azimuth, const QString* label) {
  m_viewRotation = azimuth;
  const double r = (m_viewRotation - m_host.CoordinatesOriented()) * std::numbers::pi / 180;
  scene::Camera camera = GetCamera();
  camera.up = r != 0 ? Vec3{std::sin(r), std::cos(r), 0} : Vec3{0, 1, 0};
  SetCamera(camera);
  QString shown;
  if (label) {
    shown = *label;
    m_northLabel = *label;
  } else {
    shown = RotationLabel(azimuth);
  }
  DrawNorthArrow(shown);
}

void QLMView::DrawNorthArrow(const QString& label) {
  scene::Scene& s = GetScene();
  if (s.OpenByKey(m_hudKey) == scene::kFailed) return;
  s.OpenSubsegment("northarrow");
  m_qlmModel.Store().FlushContents(".", "everything");
  s.SetVisibility("faces=on,markers=off,edges=off,lines=off,text=on");
  s.SetColourByIndex("geometry", 5);
  s.OpenSubsegment("arrow");
  const bool large = m_host.MachineType() == 1947;
  const int bitmap = large ? (m_host.LegacyBitmaps() ? kNorthArrowLargeLegacy : kNorthArrowLarge)
                           : (m_host.LegacyBitmaps() ? kNorthArrowLegacy : kNorthArrow);
  m_qlmModel.InsertImageMarkerXYZ(0, 0, 0, bitmap, 0);
  const auto size = m_qlmModel.GetImageSize(bitmap);
  // Pixels of the bitmap as a share of the window (-1..1 across it).
  const double wx = 2.0 * size[0] / std::max(1, WindowSize().width());
  const double wy = 2.0 * size[1] / std::max(1, WindowSize().height());
  s.Translate(1 - wx, 1 - wy, -1000);
  s.Close();
  // The arrow stands a bitmap's width in from the right edge; a label ends a bitmap's width left of it.
  m_northArrowReach = 2 * size[0];
  if (!label.isEmpty() && label != "N") {
    const int pixels = static_cast<int>(std::lround(10 * PixelScaleY()));
    QFont font(QStringLiteral("sans serif"));
    font.setPixelSize(std::max(1, pixels));
    m_northArrowReach += QFontMetrics(font).horizontalAdvance(label);
    s.OpenSubsegment("text");
    s.SetTextFont(QSprintf("name=sans serif,size=%dpx", pixels));
    s.SetTextAlignment(">*");
    s.InsertText({0, 0, 0}, label);
    s.Translate(1 - (2 * wx), 1 - wy, -1000);
    s.Close();
  }
  s.Close();
  s.Close();
}

void QLMView::ReadCamera(float position[3], float target[3], float* width, float* height) const {
  const scene::Camera camera = GetCamera();
  if (position) {
    position[0] = static_cast<float>(camera.position.x);
    position[1] = static_cast<float>(camera.position.y);
    position[2] = static_cast<float>(camera.position.z);
  }
  if (target) {
    target[0] = static_cast<float>(camera.target.x);
    target[1] = static_cast<float>(camera.target.y);
    target[2] = static_cast<float>(camera.target.z);
  }
  if (width) *width = static_cast<float>(camera.fieldWidth);
  if (height) *height = static_cast<float>(camera.fieldHeight);
}

void QLMView::ApplyCamera(const float position[3], const float target[3], float width, float height) {
  scene::Camera camera = GetCamera();
  camera.position = {position[0], position[1], position[2]};
  camera.target = {target[0], target[1], target[2]};
  camera.fieldWidth = width;
  camera.fieldHeight = height;
  SetCamera(camera);
}

void QLMView::GetCameraFieldAndTarget(float* width, float* height, double target[3]) const {
  const scene::Camera camera = GetCamera();
  if (width) *width = static_cast<float>(camera.fieldWidth);
  if (height) *height = static_cast<float>(camera.fieldHeight);
  if (target) {
    const auto origin = m_qlmModel.Origin();
    target[0] = camera.target.x + origin[0];
    target[1] = camera.target.y + origin[1];
    target[2] = camera.target.z + origin[2];
  }
}

void QLMView::LookFromPoints(const Pnt& a, const Pnt& b, const Pnt& c, double height) {
  Pnt la = a, lb = b, lc = c;
  m_qlmModel.ToLocalPnt(&la);
  m_qlmModel.ToLocalPnt(&lb);
  m_qlmModel.ToLocalPnt(&lc);
  const double ac = dist(la, lc), bc = dist(lb, lc);
  // The occupied point may be given as both a and c: then there is no ratio to take.
  double k = (ac == 0 || bc == 0 || !std::isfinite(ac / bc)) ? 1 : ac / bc;
  if (k < 1) k = 1 / k;
  const double l = dist(la, lb);
  scene::Camera camera = GetCamera();
  camera.target = {(la.easting + lb.easting) / 2, (la.northing + lb.northing) / 2,
                   (la.elevation + lb.elevation + height) / 2};
  camera.fieldWidth = l * k * 1.1;
  camera.fieldHeight = height * k * 1.1;
  camera.position = {lc.easting, lc.northing, lc.elevation + 0.1};
  camera.up = {0, 0, 1};
  camera.projection = scene::Projection::Perspective;
  SetCamera(camera);
}

Key QLMView::SetSectionLine(const double p1[3], const double p2[3], double height) {
  const float a[3] = {static_cast<float>(p1[0]), static_cast<float>(p1[1]), static_cast<float>(p1[2])};
  const float b[3] = {static_cast<float>(p2[0]), static_cast<float>(p2[1]), static_cast<float>(p2[2])};
  bool equal = true;
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) >= 1e-5) equal = false;
  if (equal) return 0;
  return SetSectionGrid(a, b, static_cast<float>(height));
}

Key QLMView::SetSectionGrid(const float p1[3], const float p2[3], float height) {
  const Vec3 c0{p1[0], p1[1], p1[2]}, c1{p2[0], p2[1], p2[2]};
  const Vec3 c3 = c0 + Vec3{0, 0, height};
  m_sectionGrid = GetScene().InsertGrid(c0, c0 + (c1 - c0) * 0.1, c0 + (c3 - c0) * 0.1, 10, 10);
  return m_sectionGrid;
}

// ---------------------------------------------------------------------------------------------------------
// Heads-up display and position arrow

void QLMView::SetStatusText(const QString& text, int flag) {
  QString shown = text;
  if (flag == 0) m_rememberedStatus = text;
  if (flag == 1 && text.isEmpty()) shown = m_rememberedStatus;
  m_statusColour = m_host.InstrumentModeUnconfirmed() ? QColor(255, 0, 0) : QColor(0, 0, 255);
  m_statusText = shown;
  Update(0);
}

void QLMView::BuildArrowSegments() {
  scene::Scene& s = GetScene();
  s.OpenByKey(m_workareaKey);
  m_qlmModel.Store().FlushContents(".", "everything");
  s.Style("?style library/mapfont");
  s.SetTextAlignment("<v");
  s.SetColourByIndex("geometry", 5);
  s.SetColourByIndex("text", m_host.ForegroundColourIndex());
  s.SetMarkerSymbol("()");
  s.SetMarkerSize((m_host.MachineType() == 1947 ? 0.2 : 0.5) * PixelScaleY());
  s.SetVisibility("text=off");
  m_orientationKey = s.OpenSubsegment("orientation");
  s.Close();
  m_targetKey = s.OpenSubsegment("target");
  s.SetVisibility("everything=off");
  s.SetColourByIndex("geometry", 5);
  s.OpenSubsegment("arrow");
  s.InsertPolygon(std::vector<Vec3>{{-0.5, -0.5, 0}, {0, 0.5, 0}, {0.5, -0.5, 0}});
  s.Close();
  s.Close();
  s.Close();
}

void QLMView::SetCurrentPosition(double northing, double easting, double elevation, double speed, double heading) {
  if (m_positionKnown) {
    const int kind = m_host.InstrumentKind();
    const bool mayskip = (kind == 2 || kind == 256) ? m_host.InstrumentCanSearch() : kind != 3;
    // Measured from the last position passed on, not from the last one dropped: a pole moved slowly onto a
    // mark, a millimetre a reading, would otherwise never move at all.
    if (mayskip && !m_forcePosition && std::abs(northing - m_previousPosition[0]) <= 0.001 &&
        std::abs(easting - m_previousPosition[1]) <= 0.001 && std::abs(elevation - m_previousPosition[2]) <= 0.001)
      return;
  }
  m_forcePosition = false;
  m_host.SetCurrentPosition(northing, easting, elevation, speed, heading);
  UpdatePositionArrow(0, northing, easting, elevation, speed, heading);
  m_previousPosition[0] = northing;
  m_previousPosition[1] = easting;
  m_previousPosition[2] = elevation;
}

void QLMView::UpdatePositionArrow(int mode, double northing, double easting, double elevation, double speed,
                                  double heading) {
  if (mode == 1 && !m_positionKnown) return;
  bool knownBefore = true;
  if (mode == 0) {
    knownBefore = m_positionKnown;
    m_position[0] = northing;
    m_position[1] = easting;
    m_position[2] = elevation;
    m_position[3] = heading;
    m_position[4] = speed;
    m_positionKnown = true;
  }
  northing = m_position[0];
  easting = m_position[1];
  elevation = m_position[2];
  heading = m_position[3];
  speed = m_position[4];
  float w = 0, h = 0;
  GetCameraFieldAndTarget(&w, &h, nullptr);
  const double m = std::min(w, h);
  if (mode == 0 && knownBefore && std::abs(m_drawnArrow[0] - northing) < m * 0.01 &&
      std::abs(m_drawnArrow[1] - easting) < m * 0.01 && speed < 0.1 && m_drawnArrow[3] < 0.1)
    return;
  m_drawnArrow[0] = northing;
  m_drawnArrow[1] = easting;
  m_drawnArrow[2] = elevation;
  m_drawnArrow[3] = speed;
  ++m_arrowDraws;

  scene::Scene& s = GetScene();
  s.OpenByKey(m_targetKey);
  const Key arrow = s.OpenSubsegment("arrow");
  s.UnsetModelling();
  s.Close();
  m_qlmModel.Store().FlushContents(".", "markers,polylines,polygons,text");
  s.SetVisibility("everything=on");
  s.SetMarkerSymbol(".");
  s.SetVisibility("edges=on,lines=on,markers=on");
  s.SetLinePattern("....");
  s.SetColourByIndex("edges", 5);
  s.SetColourByIndex("lines", m_host.ForegroundColourIndex());
  const auto origin = m_qlmModel.Origin();
  const Vec3 p{easting - origin[0], northing - origin[1], IsDefined(elevation) ? elevation - origin[2] : 0};
  s.InsertMarker(p);
  const int kind = m_host.InstrumentKind();
  const std::optional<Pnt> occupied = IsGnss(kind) ? std::nullopt : m_host.OccupiedPoint();
  Pnt here;
  here.easting = easting;
  here.northing = northing;
  here.elevation = elevation;
  if (occupied && occupied->IsDefined()) m_qlmModel.InkLine(&here, &*occupied, 1);
  s.OpenByKey(arrow);
  if (m_host.ReceiverReversesArrow()) s.Rotate(0, 0, 180);
  if (speed > 0.1) {
    s.SetVisibility("faces=on");
    s.Rotate(0, 0, -heading);
  } else {
    s.SetVisibility("faces=off");
    if (occupied && occupied->IsDefined()) s.Rotate(0, 0, -azm(here, *occupied));
  }
  const double k = m / std::max(1, WindowSize().height()) * 15;
  s.Scale(k, k, 0);
  s.Translate(p.x, p.y, p.z);
  s.Close();
  s.Close();
  if (mode == 0 && m_repaint) m_repaint();
}

int QLMView::ClearPositionArrow() {
  const bool known = m_positionKnown;
  m_positionKnown = false;
  for (double& v : m_position) v = 0;
  scene::Scene& s = GetScene();
  if (s.OpenByKey(m_targetKey) == scene::kFailed) return known ? 1 : 0;
  s.OpenSubsegment("arrow");
  s.UnsetModelling();
  s.Close();
  m_qlmModel.Store().FlushContents(".", "markers,polylines,polygons,text");
  s.SetVisibility("geometry=off");
  s.Close();
  return known ? 1 : 0;
}

void QLMView::PostClearPositionArrow() {
  ScreenCalls().Post([] {
    // The view may be gone by the time the screen's thread gets to it.
    if (QLMView* view = QLMView::Instance())
      if (view->ClearPositionArrow() == 1) view->Update(0);
  });
}

void QLMView::ResetPositionArrow() {
  ClearPositionArrow();
  BuildArrowSegments();
}

QLMView::ScaleBar QLMView::RoundScaleBar(double f) {
  ScaleBar bar;
  if (!(f > 0) || !std::isfinite(f)) return bar;
  if (f < 1) {
    const double exponent = std::floor(std::log10(f));
    bar.unit = std::pow(10.0, exponent);
    bar.decimals = static_cast<int>(std::abs(exponent));
    if (std::ceil(f / bar.unit) * bar.unit == 1.0) bar.decimals = 0;
  } else if (f < 10) {
    bar.unit = 2;
  } else if (f < 100) {
    bar.unit = 10;
  } else {
    bar.unit = 5 * std::pow(10.0, std::floor(std::log10(f)) - 1);
  }
  // Rounding of f / u that lands a hair above a whole number must not add a unit.
  const double units = f / bar.unit;
  bar.length = std::ceil(units - 1e-9 * units) * bar.unit;
  return bar;
}

void QLMView::UpdateScaleBar(QString* label, int* labelX) {
  const scene::Projector p = GetProjector();
  const Vec3 left = p.WindowToWorld(-1, -1), right = p.WindowToWorld(1, -1);
  const double a = scene::Length(right - left) / 2;
  scene::Scene& s = GetScene();
  s.OpenByKey(m_hudKey);
  s.OpenSubsegment("scalebar");
  m_qlmModel.Store().FlushContents(".", "everything");
  s.SetColourByIndex("geometry", 5);
  s.SetLineWeight((m_host.MachineType() == 1947 ? 4.0 : 2.0) * PixelScaleY());
  QString text;
  int x = 0;
  m_scaleBarY = -1;
  if (m_host.ScaleBarOn() && GetViewMode() == ViewMode::Plan && a > 0) {
    const ScaleBar bar = RoundScaleBar(a * 0.35);
    const double y = m_host.MachineType() == 1947 ? -0.97 : -0.95;
    const Key line = m_qlmModel.DrawPatternedLineXYZ(0.95, y, -1000, 0.95 - bar.length / a, y, -1000, 5, 0, 0);
    text = m_host.FormatDistance(bar.length, bar.decimals);
    if (const scene::Item* item = s.ItemOf(line); item && item->points.size() >= 2) {
      const scene::Projector hud(scene::CameraAt(s, m_hudKey), WindowSize());
      x = static_cast<int>(std::lround((hud.ToPixels(item->points[0]).x() + hud.ToPixels(item->points[1]).x()) / 2));
      m_scaleBarY = static_cast<int>(std::lround(hud.ToPixels(item->points[0]).y()));
    }
  }
  s.Close();
  s.Close();
  if (label) *label = text;
  if (labelX) *labelX = x;
}

QRect QLMView::StatusTextRoom(double displayScale) const {
  const int margin = static_cast<int>(5 * displayScale);
  const int left = margin;
  const int right = WindowSize().width() - m_northArrowReach - margin;
  return {left, 0, std::max(1, right - left), WindowSize().height()};
}

void QLMView::DrawWindowTexts(QPainter& painter, double displayScale) const {
  QFont font("Tahoma");
  font.setPointSizeF(10 * PixelScaleY());
  font.setBold(true);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRect client(QPoint(0, 0), WindowSize());
  if (!m_statusText.isEmpty()) {
    painter.setPen(m_statusColour);
    // A prompt longer than a narrow map is wide goes on over the next lines rather than off the edge or under
    // the north arrow.
    const QRect room = StatusTextRoom(displayScale);
    const QStringList lines = m_statusText.split('\n');
    int top = client.top();
    for (const QString& line : lines) {
      const QRect box(room.left(), top, room.width(), client.height());
      const QRect used = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
      top += std::max(used.height(), metrics.height());
    }
  }
  if (!m_scaleLabel.isEmpty()) {
    painter.setPen(QColor(0, 0, 255));
    // Centred under its bar, but kept as far from the map's edges, and so from the bars beside the map, as the
    // status text is. A label longer than the map is wide (a far zoom out on a narrow map) takes a smaller type.
    const int margin = static_cast<int>(5 * displayScale);
    const int room = std::max(1, client.width() - 2 * margin);
    // Measured by its ink, which can reach a pixel past the advance.
    QFont smaller = font;
    for (int width = metrics.tightBoundingRect(m_scaleLabel).right() + 1; width > room && smaller.pointSizeF() > 1;
         width = painter.fontMetrics().tightBoundingRect(m_scaleLabel).right() + 1) {
      smaller.setPointSizeF(std::max(1.0, smaller.pointSizeF() * 0.95 * room / width));
      painter.setFont(smaller);
    }
    const int width = painter.fontMetrics().horizontalAdvance(m_scaleLabel);
    int left = std::min(m_scaleLabelX - width / 2, client.right() - margin - width);
    left = std::max(left, client.left() + margin);
    // 20 pixels above the bottom, unless the bar stands that high: on a tall map the label goes above the bar
    // instead of being struck through by it.
    int top = client.bottom() - static_cast<int>(20 * PixelScaleY());
    if (m_scaleBarY >= 0) {
      const int barTop =
          m_scaleBarY - static_cast<int>(std::ceil((m_host.MachineType() == 1947 ? 2.0 : 1.0) * PixelScaleY())) - 1;
      top = std::min(top, barTop - metrics.height());
    }
    painter.drawText(QPoint(left, top + metrics.ascent()), m_scaleLabel);
    painter.setFont(font);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Picking and the error log

MapObject QLMView::ObjectOfItem(Key key, QString* type) const {
  scene::Scene& s = GetScene();
  if (type) *type = s.TypeOf(key);
  // The nearest segment above the item that an element drew.
  for (Key at = s.ParentOf(key); at != scene::kNoKey; at = s.ParentOf(at))
    if (const MapObject object = s.UserValue(at, 0)) return object;
  return 0;
}

MapObject QLMView::FindObjectForKey(Key key) const {
  QString type;
  const MapObject object = ObjectOfItem(key, &type);
  if (object && type != "marker") return object;
  if (object && m_host.ObjectKind(object) == kMapKindPointGroup)
    if (const MapObject child = m_host.ChildForKey(object, key)) return child;
  return object;
}

MapObject QLMView::PickObject(HSelectionSet* selection, const QPoint* screen) {
  if (!selection || selection->GetSize() == 0) return 0;
  QString type;
  const Key first = selection->GetAt(0).item;
  const MapObject firstObject = ObjectOfItem(first, &type);
  if (firstObject && type != "marker") {
    m_lastPickedKey = first;
    return firstObject;
  }
  std::vector<MapObject> candidates;
  for (const scene::Hit& hit : selection->Items()) {
    if (candidates.size() >= 10) break;
    const MapObject object = ObjectOfItem(hit.item, &type);
    if (!object || type != "marker") continue;
    MapObject found = 0;
    const int kind = m_host.ObjectKind(object);
    if (kind == kMapKindPointGroup)
      found = m_host.ChildForKey(object, hit.item);
    else if (kind == kMapKindDxf)
      found = m_host.PickRecordForMarker(object, hit.item);
    if (found) {
      candidates.push_back(found);
      m_lastPickedKey = hit.item;
    }
  }
  if (candidates.size() > 1 && screen) {
    QStringList entries;
    for (const MapObject candidate : candidates) entries << m_host.ObjectLabel(candidate);
    const int chosen = m_host.ChooseFromPopup(CLoadStr(text::MultiplePoints), entries, *screen);
    return chosen >= 0 && chosen < static_cast<int>(candidates.size()) ? candidates[chosen] : 0;
  }
  if (!candidates.empty()) return candidates.front();
  for (const scene::Hit& hit : selection->Items())
    if (const MapObject object = ObjectOfItem(hit.item, nullptr)) return object;
  return 0;
}

void QLMView::ErrorHandler(int category, int specific, int severity) {
  if (!m_host.ViewDebug()) return;
  const QString message = QSprintf("Hoops Error cat:%d  specific:%d  severity:%d\n", category, specific, severity);
  if (!m_errorLog || !m_errorLog->isOpen()) {
    m_errorLog = std::make_unique<QFile>(QDir(m_host.ProgramFolder()).filePath("HoopsErrorOutput.log"));
    if (!m_errorLog->open(QIODevice::Append | QIODevice::Text)) {
      m_errorLog.reset();
      return;
    }
  }
  const QString line = m_host.ProgramTitle() + "  " + m_host.ProgramVersion() + "  " +
                       QDateTime::currentDateTime().toString("yy-MM-dd HH:mm:ss") + "  " + message;
  m_errorLog->write(line.toUtf8());
  m_errorLog->flush();
}

const CQLMCameraView* QLMViewCollection::Lookup(const QString& name) const {
  const auto found = m_views.find(name);
  return found == m_views.end() ? nullptr : &found->second;
}

void map_endPickMode() {
  QLMView* view = QLMView::Instance();
  if (!view) return;
  view->SetStatusText(QString(), 0);
  view->Host().ResetMouseOperator();
}
