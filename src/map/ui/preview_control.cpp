#include "map/ui/preview_control.h"

#include "platform/base/format.h"
#include "ui/dialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <array>

void InsertPreviewLine(scene::Scene& s, double x1, double y1, double x2, double y2) {
  const std::array<scene::Vec3, 2> points{scene::Vec3{x1, y1, 0}, scene::Vec3{x2, y2, 0}};
  s.InsertPolyline(points);
}

CQLMControl::CQLMControl(QLMView& view, QWidget* parent) : QWidget(parent), m_view(view) {
  m_key = m_view.CreateWindowDriver(this);
  m_ready = m_key != 0;
  if (m_key) {
    scene::Scene& s = m_view.GetScene();
    s.OpenByKey(m_key);
    s.SetCamera(scene::Camera{});
    s.Close();
  }
}

CQLMControl::~CQLMControl() {
  if (m_key) m_view.DeleteByKey(m_key);
  m_key = 0;
}

scene::Projector CQLMControl::Projector() const { return {scene::CameraAt(m_view.GetScene(), m_key), size()}; }

void CQLMControl::Redraw() {
  if (!m_key || !isVisible()) return;
  m_view.GetScene().MarkRedraw(m_key);
  update();
}

void CQLMControl::FitCameraToBox(double x1, double x2, double y1, double y2, double margin, int stretched) {
  if (!m_key) return;
  m_view.FitCameraToBox(x1, x2, y1, y2, m_key, margin, stretched == 1 ? 1 : 0);
  SetPhysicalSize();
}

void CQLMControl::LookAt(double x, double y) {
  if (!m_key) return;
  scene::Scene& s = m_view.GetScene();
  scene::Camera camera = scene::CameraAt(s, m_key);
  camera.target = {x, y, 0};
  camera.position = {x, y, -5};
  s.EditAttributes(m_key).camera = camera;
}

void CQLMControl::SetPhysicalSize() {
  if (!m_key) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize pixels = screen ? screen->size() : QSize(1024, 640);
  scene::Scene& s = m_view.GetScene();
  s.OpenByKey(m_key);
  s.SetDriverOptions(QSprintf("physical size = (%f, %f)", pixels.width() / 41.0, pixels.height() / 41.0));
  s.Close();
}

void CQLMControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (!m_ready || !isVisible()) return;
  scene::Render(m_view.GetScene(), m_key, painter, size(), m_view.DrawOptions(), false);
}

void CQLMControl::mousePressEvent(QMouseEvent* event) {
  if (!m_key) return;
  const scene::Vec3 world = Projector().ToWorld(event->position());
  m_dragStart.easting = world.x;
  m_dragStart.northing = world.y;
  m_dragging = true;
}

void CQLMControl::mouseMoveEvent(QMouseEvent* event) {
  if (!m_key || !m_dragging || !m_panEnabled) return;
  const scene::Vec3 world = Projector().ToWorld(event->position());
  const float dx = static_cast<float>(world.x - m_dragStart.easting);
  const float dy = static_cast<float>(world.y - m_dragStart.northing);
  scene::Scene& s = m_view.GetScene();
  scene::Camera camera = scene::CameraAt(s, m_key);
  scene::Pan(camera, {-dx, -dy, 0});
  s.EditAttributes(m_key).camera = camera;
  update();
}

void CQLMControl::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

void CQLMControl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!m_key) return;
  const QPointF p = event->position();
  // Strictly inside: a tap on the border does not open the map.
  if (p.x() > 0 && p.y() > 0 && p.x() < width() - 1 && p.y() < height() - 1) {
    // The dialog that owns the preview hides itself through its owner, which shows the map for it; a
    // preview with no dialog about it (a bar of the frame) has no screen to give up for the map.
    if (auto* dialog = qobject_cast<CKWDialog*>(window())) emit MapRequested(dialog);
  }
}
