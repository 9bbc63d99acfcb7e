#pragma once

/// The window that shows the map view: it paints the scene (the still part kept as an image, the live
/// arrow, sketches and head-up display drawn over it), the status text and the scale label, and turns mouse,
/// wheel and touch input into the view's operator calls. Updates merge into one paint.

#include "map/view.h"

#include <QImage>
#include <QTouchEvent>
#include <QWidget>

class QLMMapWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QLMMapWidget(QLMView& view, QWidget* parent = nullptr);
  /// The view outlives its window: it repaints nothing once the window is gone.
  ~QLMMapWidget() override;

  [[nodiscard]] QLMView& View() const { return m_view; }
  /// The map as it would be painted now, at the widget's size.
  [[nodiscard]] QImage Grab();
  /// How often the still part of the map was drawn anew in full; pans and overlays reuse it, and what was
  /// only added is drawn into it where it shows.
  [[nodiscard]] int StillRenders() const { return m_stillRenders; }

 signals:
  /// The current operator finished (3) or was cancelled (2).
  void OperatorFinished(int result);
  void CameraChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintMap(QPainter& painter);
  [[nodiscard]] std::vector<Key> OverlaySegments() const;
  [[nodiscard]] unsigned Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
  void Dispatch(int (HBaseOperator::*handler)(HEventInfo&), QPointF position, unsigned flags);
  bool Touch(QTouchEvent* event);

  QLMView& m_view;
  QImage m_still;
  QImage m_grabbed;  ///< What Grab painted last.
  scene::Camera m_stillCamera;
  std::uint64_t m_stillRevision = 0;  ///< The scene's revision when the still image was last brought up to date.
  QSize m_stillSize;
  bool m_stillAntialias = true;
  int m_stillRenders = 0;
  /// One finger acts as the left mouse button; two pinch. A second finger ends the one-finger stroke.
  bool m_fingerDown = false;
  QPointF m_fingerAt;
  quint64 m_lastTapTime = 0;  ///< Event time of the last one-finger release, milliseconds; 0 none.
  QPointF m_lastTapAt;
  double m_pinchDistance = 0;
  QPointF m_pinchCentre;
};
