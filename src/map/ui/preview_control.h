#pragma once

/// A small map window inside a dialog, for previews such as a cross-section, a profile or a stake pattern.
/// It has its own driver segment with its own camera: callers draw into it by opening Key(), inserting
/// their geometry and closing it. A drag pans it; a double tap inside asks for the full map.

#include "map/view.h"
#include "platform/survey/pnt.h"

#include <QWidget>

class CKWDialog;

/// A straight line in the plane of a preview, from (x1, y1) to (x2, y2), into the segment open in `s`.
void InsertPreviewLine(scene::Scene& s, double x1, double y1, double x2, double y2);

class CQLMControl : public QWidget {
  Q_OBJECT

 public:
  explicit CQLMControl(QLMView& view, QWidget* parent = nullptr);
  ~CQLMControl() override;

  [[nodiscard]] Key GetKey() const { return m_key; }
  /// The map view whose scene holds the control's segment and whose model draws into it.
  [[nodiscard]] QLMView& View() const { return m_view; }
  void SetPanEnabled(bool on) { m_panEnabled = on; }
  void Redraw();
  /// Camera by volume around the box (corners in any order) grown by `margin` of its size on each side.
  void FitCameraToBox(double x1, double x2, double y1, double y2, double margin, int stretched);
  void LookAt(double x, double y);
  void SetPhysicalSize();

 signals:
  /// A double tap inside the control of a dialog: the owner hides the dialog as a modeless one and has the
  /// frame show the map view bar for it, whose back button shows the dialog again. The control hides nothing.
  void MapRequested(CKWDialog* dialog);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  [[nodiscard]] scene::Projector Projector() const;

  QLMView& m_view;
  Key m_key = 0;
  bool m_dragging = false;
  bool m_panEnabled = true;
  bool m_ready = false;
  Pnt m_dragStart;
};
