#pragma once

/// The map's mouse operators: four that move the camera (orbit, realtime pan, realtime zoom, zoom window) and
/// two that pick (by aperture, by window). The hosting window turns each mouse or touch event into an
/// HEventInfo and calls the current operator of the view.

#include "map/view.h"

class QLMOpCameraOrbit : public HBaseOperator {
 public:
  explicit QLMOpCameraOrbit(QLMView* view, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpCameraOrbit>(m_qlm); }
  QString GetName() const override { return "Orbit Camera"; }
  /// A window point on the trackball: inside the unit circle lifted onto the sphere, outside on its rim.
  [[nodiscard]] static scene::Vec3 ToTrackball(double x, double y);

  bool disableHorizontal = false, disableRoll = false, disableVertical = false, showBox = true;

 private:
  QLMView* m_qlm;
  scene::Vec3 m_previous, m_raw;
};

class QLMOpCameraPan : public HBaseOperator {
 public:
  explicit QLMOpCameraPan(QLMView* view, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpCameraPan>(m_qlm); }
  QString GetName() const override { return "Realtime 2D Camera Pan"; }

 private:
  QLMView* m_qlm;
  scene::Vec3 m_first, m_current;
};

class QLMOpCameraZoom : public HBaseOperator {
 public:
  explicit QLMOpCameraZoom(QLMView* view, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpCameraZoom>(m_qlm); }
  QString GetName() const override { return "Realtime Zoom"; }

 private:
  QLMView* m_qlm;
  scene::Vec3 m_first, m_current, m_target, m_direction;
  double m_distance = 0, m_width = 0, m_height = 0;
};

class QLMOpCameraZoomBox : public HBaseOperator {
 public:
  explicit QLMOpCameraZoomBox(QLMView* view, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpCameraZoomBox>(m_qlm); }
  QString GetName() const override { return "Zoom Window"; }

  bool showCentre = true;

 private:
  QLMView* m_qlm;
  scene::Vec3 m_first, m_current;
  QPointF m_firstPixel;
  bool m_boxPending = false;
};

class QLMOpSelectAperture : public HOpSelectAperture {
 public:
  /// Kinds: 0 and 5 nothing selectable, 1 geometry under the view's marker and line switches, 2 markers,
  /// 3 lines, 4 markers and lines; 5 hands the picked key on without an object.
  QLMOpSelectAperture(QLMView* view, int kind, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpSelectAperture>(m_qlm, m_kind); }
  QString GetName() const override { return "Select"; }

 private:
  QLMView* m_qlm;
  int m_kind;
};

class QLMOpSelectArea : public HOpConstructRectangle {
 public:
  /// Kinds: 6 markers, 7 lines, 8 markers and lines.
  QLMOpSelectArea(QLMView* view, int kind, int doRepeat = 0, int doCapture = 1);
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<QLMOpSelectArea>(m_qlm, m_kind); }
  QString GetName() const override { return "Select By Window"; }

 protected:
  /// The construction segment is emptied through the map's store, which also keeps its doubles.
  void ClearRectangle() override;

 private:
  QLMView* m_qlm;
  int m_kind;
};
