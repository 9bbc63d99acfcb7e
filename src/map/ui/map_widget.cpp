#include "map/ui/map_widget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

/// Puts `still` on the painter's picture at its top left corner. Where that picture has the still picture's
/// size and layout and nothing clips, moves or blends what is drawn, it takes the still picture as one block:
/// drawn, each row of the window's width is a copy of its own, and on some processors a copy of that size is
/// several times slower for some placements of the two pictures in memory.
void DrawStill(QPainter& painter, const QImage& still) {
  QPaintDevice* device = painter.device();
  QPaintEngine* engine = painter.paintEngine();
  if (device && engine && device->devType() == QInternal::Image && !still.hasAlphaChannel() && !painter.hasClipping() &&
      painter.deviceTransform().isIdentity() && painter.opacity() == 1.0 &&
      painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
    auto& picture = *static_cast<QImage*>(device);
    const QRegion clip = engine->systemClip();
    // A picture that shares its pixels would be copied before the copy, and the painter would go on with the old.
    if (picture.isDetached() && picture.size() == still.size() && picture.format() == still.format() &&
        picture.bytesPerLine() == still.bytesPerLine() &&
        (clip.isEmpty() || (QRegion(picture.rect()) - clip).isEmpty())) {
      std::memcpy(picture.bits(), still.constBits(), static_cast<std::size_t>(still.sizeInBytes()));
      return;
    }
  }
  painter.drawImage(0, 0, still);
}

bool SameLook(const scene::Camera& a, const scene::Camera& b) {
  return a.fieldWidth == b.fieldWidth && a.fieldHeight == b.fieldHeight && a.up == b.up &&
         a.projection == b.projection && (a.position - a.target) == (b.position - b.target);
}

}  // namespace

QLMMapWidget::QLMMapWidget(QLMView& view, QWidget* parent) : QWidget(parent), m_view(view) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setMouseTracking(false);
  setMinimumSize(80, 60);
  m_view.SetWindowSize(size());
  // Many updates before the next paint come to one paint.
  m_view.SetRepaint([this] { update(); });
}

QLMMapWidget::~QLMMapWidget() { m_view.SetRepaint({}); }

std::vector<Key> QLMMapWidget::OverlaySegments() const {
  scene::Scene& s = m_view.GetScene();
  std::vector<Key> keys;
  const Key sketch = s.FindSubsegment(m_view.WorkareaSegment(), "sketch");
  for (Key key :
       {sketch, m_view.TargetSegment(), m_view.HudSegment(), m_view.GetConstructionKey(), m_view.GetOverlayKey()})
    if (key != scene::kNoKey) keys.push_back(key);
  return keys;
}

void QLMMapWidget::PaintMap(QPainter& painter) {
  scene::Scene& s = m_view.GetScene();
  const std::vector<Key> overlays = OverlaySegments();
  const scene::Camera camera = m_view.GetCamera();
  const bool dragging = m_view.GetOperator() && m_view.GetOperator()->OperatorStarted();
  scene::RenderOptions options = m_view.DrawOptions();
  options.displayScale = m_view.Model().Settings().scaleY;
  options.antialias = !dragging;
  options.skip = overlays;
  // The still part is everything the view shows but the overlays, and the styles it takes its look from;
  // the camera of the scene segment is followed here.
  const Key styles = s.FindSegment("/style library");
  std::vector<Key> still{m_view.GetViewKey()};
  if (styles != scene::kNoKey) still.push_back(styles);
  std::optional<std::vector<Key>> added;
  if (!m_still.isNull() && m_stillSize == size())
    added = s.InsertedSince(m_stillRevision, still, overlays, m_view.GetSceneKey());
  const bool sameLook = camera.fieldWidth == m_stillCamera.fieldWidth && SameLook(camera, m_stillCamera);
  const bool sameCamera = sameLook && camera.target == m_stillCamera.target;
  if (added && added->empty() && sameLook && (sameCamera || dragging)) {
    // A pan moves the picture it already has; the full drawing follows when the drag ends.
    m_stillRevision = s.Revision();
    const scene::Projector now(camera, size());
    const QPointF shift = now.ToPixels(m_stillCamera.target) - QPointF(width() / 2.0, height() / 2.0);
    if (shift != QPointF(0, 0)) painter.fillRect(rect(), m_still.pixelColor(0, 0));
    // A camera that gives no place (a field of no size) or a picture moved beyond the window shows nothing
    // of it; such a shift would not fit the painter's integers.
    if (std::abs(shift.x()) < width() && std::abs(shift.y()) < height()) painter.drawImage(shift, m_still);
  } else {
    bool drawn = false;
    if (added && sameCamera && options.antialias == m_stillAntialias) {
      // Only what was added since: the picture is drawn again where it shows, not all over.
      QPainter stillPainter(&m_still);
      drawn = scene::RenderAdditions(s, m_view.GetViewKey(), stillPainter, m_view.WindowSize(), options, *added);
    }
    if (!drawn) {
      // The picture of the window's size is drawn over, not given back and taken again.
      if (m_still.size() != size() || !m_still.isDetached()) m_still = QImage(size(), QImage::Format_RGB32);
      QPainter stillPainter(&m_still);
      m_view.Render(stillPainter, options);
      stillPainter.end();
      m_stillCamera = camera;
      m_stillSize = size();
      m_stillAntialias = options.antialias;
      ++m_stillRenders;
    }
    m_stillRevision = s.Revision();
    DrawStill(painter, m_still);
  }
  options.skip.clear();
  for (Key key : overlays) scene::Render(s, key, painter, size(), options, false);
  m_view.Host().PaintPointLabels(painter);
  m_view.DrawWindowTexts(painter, options.displayScale);
}

void QLMMapWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintMap(painter);
}

QImage QLMMapWidget::Grab() {
  // The last grab's picture is painted over once nobody holds it any more.
  if (m_grabbed.size() != size() || !m_grabbed.isDetached()) m_grabbed = QImage(size(), QImage::Format_RGB32);
  QPainter painter(&m_grabbed);
  PaintMap(painter);
  painter.end();
  return m_grabbed;
}

void QLMMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_view.SetWindowSize(size());
  m_view.Update(1);
}

unsigned QLMMapWidget::Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const {
  unsigned window = 0;
  if (buttons & Qt::LeftButton) window |= 1;
  if (buttons & Qt::RightButton) window |= 2;
  if (buttons & Qt::MiddleButton) window |= 0x10;
  if (modifiers & Qt::ShiftModifier) window |= 4;
  if (modifiers & Qt::ControlModifier) window |= 8;
  return QLMView::MouseFlagsToKit(window);
}

void QLMMapWidget::Dispatch(int (HBaseOperator::*handler)(HEventInfo&), QPointF position, unsigned flags) {
  if (!m_view.GetOperator()) return;
  HEventInfo event(&m_view);
  event.SetPoint(position, flags);
  bool replaced = false;
  const int result = m_view.HandleEvent(handler, event, &replaced);
  if (!replaced && (result == kOperatorDone || result == kOperatorCancel)) emit OperatorFinished(result);
  emit CameraChanged();
}

void QLMMapWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Dispatch(&HBaseOperator::OnLButtonDown, event->position(), Flags(event->buttons(), event->modifiers()));
}

void QLMMapWidget::mouseMoveEvent(QMouseEvent* event) {
  Dispatch(&HBaseOperator::OnMouseMove, event->position(), Flags(event->buttons(), event->modifiers()));
}

void QLMMapWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Dispatch(&HBaseOperator::OnLButtonUp, event->position(), Flags(event->buttons(), event->modifiers()));
  update();  // The full drawing after a drag that moved the picture.
}

void QLMMapWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Dispatch(&HBaseOperator::OnLButtonDblClk, event->position(), Flags(event->buttons(), event->modifiers()));
}

void QLMMapWidget::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  // Zoom about the point under the cursor: it stays where it is.
  const scene::Projector before = m_view.GetProjector();
  const scene::Vec3 anchor = before.ToWorld(event->position());
  for (int i = 0; i < std::abs(notches); ++i) {
    scene::Camera camera = m_view.GetCamera();
    scene::Zoom(camera, notches > 0 ? 1.25 : 0.8);
    m_view.LimitZoomOut(camera);
    m_view.SetCamera(camera);
  }
  const scene::Vec3 moved = m_view.GetProjector().ToWorld(event->position());
  scene::Camera camera = m_view.GetCamera();
  scene::Pan(camera, anchor - moved);
  m_view.SetCamera(camera);
  m_view.CameraPositionChanged(false, false);
  m_view.Update(1);
  emit CameraChanged();
  event->accept();
}

bool QLMMapWidget::Touch(QTouchEvent* event) {
  // The whole touch sequence is taken here: a widget that passes on its first touch never hears of a second
  // finger that lands later, so a pinch would be lost.
  const auto& points = event->points();
  const unsigned left = Flags(Qt::LeftButton, event->modifiers());
  if (event->type() == QEvent::TouchCancel) {
    m_fingerDown = false;
    m_pinchDistance = 0;
    return true;
  }
  if (points.size() == 1 && m_pinchDistance == 0) {
    const QEventPoint& finger = points[0];
    const QPointF at = finger.position();
    if (finger.state() == QEventPoint::Pressed) {
      const QStyleHints* hints = QGuiApplication::styleHints();
      const QPointF apart = at - m_lastTapAt;
      const bool second =
          m_lastTapTime != 0 &&
          event->timestamp() - m_lastTapTime <= static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
          std::hypot(apart.x(), apart.y()) <= hints->touchDoubleTapDistance();
      m_lastTapTime = 0;
      m_fingerDown = true;
      m_fingerAt = at;
      Dispatch(second ? &HBaseOperator::OnLButtonDblClk : &HBaseOperator::OnLButtonDown, at, left);
    } else if (finger.state() == QEventPoint::Released) {
      if (m_fingerDown) {
        m_fingerDown = false;
        m_lastTapTime = event->timestamp();
        m_lastTapAt = at;
        Dispatch(&HBaseOperator::OnLButtonUp, at, Flags(Qt::NoButton, event->modifiers()));
        update();  // The full drawing after a drag that moved the picture.
      }
    } else if (m_fingerDown && at != m_fingerAt) {
      m_fingerAt = at;
      Dispatch(&HBaseOperator::OnMouseMove, at, left);
    }
    return true;
  }
  if (points.size() != 2) {
    if (event->type() == QEvent::TouchEnd) m_pinchDistance = 0;
    return true;
  }
  if (m_fingerDown) {
    // The second finger ends the stroke of the first where it stands.
    m_fingerDown = false;
    Dispatch(&HBaseOperator::OnLButtonUp, m_fingerAt, Flags(Qt::NoButton, event->modifiers()));
  }
  m_lastTapTime = 0;
  const QPointF a = points[0].position(), b = points[1].position();
  const double distance = std::hypot(b.x() - a.x(), b.y() - a.y());
  const QPointF centre = (a + b) / 2;
  if (m_pinchDistance > 0 && distance > 0) {
    const scene::Vec3 anchor = m_view.GetProjector().ToWorld(m_pinchCentre);
    scene::Camera camera = m_view.GetCamera();
    scene::Zoom(camera, distance / m_pinchDistance);
    m_view.LimitZoomOut(camera);
    m_view.SetCamera(camera);
    const scene::Vec3 moved = m_view.GetProjector().ToWorld(centre);
    camera = m_view.GetCamera();
    scene::Pan(camera, anchor - moved);
    m_view.SetCamera(camera);
    m_view.CameraPositionChanged(false, false);
    m_view.Update(1);
    emit CameraChanged();
  }
  m_pinchDistance = distance;
  m_pinchCentre = centre;
  // The pinch lasts until every finger is lifted.
  if (event->type() == QEvent::TouchEnd) m_pinchDistance = 0;
  return true;
}

bool QLMMapWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      event->accept();
      return Touch(static_cast<QTouchEvent*>(event));
    default:
      break;
  }
  return QWidget::event(event);
}
