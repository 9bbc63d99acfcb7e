#pragma once

/// The document's view of the map: the camera operators of the view control bar, the selection operator
/// that picks program objects, the stack of the last ten cameras and the whole-project view. The window
/// that paints the map and turns input into operator calls is the map widget; this class decides which
/// operator it feeds.

#include "map/view.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CQuenterlodeView {
 public:
  /// Cursor kinds: the move cursor for panning, the cross for zooming and while picking.
  enum CursorKind : int {
    kCursorDefault = 0,
    kCursorZoom = 1,
    kCursorZoomWindow = 2,
    kCursorSelect = 4,
    kCursorPan = 6
  };
  static constexpr int kCameraDepth = 10;

  /// `frameMode` reads the frame mode when the whole project is shown (9 keeps the point selection).
  CQuenterlodeView(QLMView& view, std::function<int()> frameMode);

  [[nodiscard]] QLMView& MapView() const { return m_view; }

  /// Mode 0-5 an aperture pick, 6-8 an area pick, any other mode no operator.
  void SetSelectOperator(int mode);
  [[nodiscard]] int SelectMode() const { return m_nSelectMode; }
  /// From a camera operator back to the selection of the current select mode.
  void ResetNavigation();
  /// 1 installs the camera operator; any other value returns to the selection.
  void SetZoomMode(int on);
  void SetZoomWindowMode(int on);
  void SetPanMode(int on);
  void SetOrbitMode(int on);
  /// The whole project in plan, the current camera kept on the stack first.
  void ZoomExtents();
  /// 1 pushes the current camera (the oldest of ten drops out); any other value pops and applies the top.
  void SaveRestoreCamera(int push);
  [[nodiscard]] int CameraDepth() const { return m_nCameraTop + 1; }
  /// The next ZoomExtents keeps the stack as it is.
  void SkipNextCameraPush() { m_skipCameraPush = true; }

  [[nodiscard]] int CursorKind() const { return m_nCursorKind; }
  [[nodiscard]] Qt::CursorShape Cursor() const;
  /// The map's window, whose cursor follows the operator from then on; null for none.
  void SetCursorWindow(QWidget* window);

  void SetPickedItem(MapObject item);
  void SetLastTapPoint(QPoint point) { m_lastTap = point; }
  [[nodiscard]] MapObject PickedItem() const { return m_pPickedItem; }
  [[nodiscard]] QPoint LastTapPoint() const { return m_lastTap; }

 private:
  void ApplyCursor() const;

  QLMView& m_view;
  QPointer<QWidget> m_cursorWindow;
  std::function<int()> m_frameMode;
  std::array<scene::Camera, kCameraDepth> m_cameras{};
  int m_nCameraTop = -1;
  bool m_skipCameraPush = false;
  int m_nSelectMode = 1;
  int m_nCursorKind = kCursorDefault;
  MapObject m_pPickedItem = 0;
  QPoint m_lastTap;
};
