#include "app/document_view.h"

#include "app/texts.h"
#include "map/operators.h"

namespace {

/// The map camera's projection: perspective while orbiting, orthographic for the plan and section views.
void SetProjection(QLMView& view, scene::Projection projection) {
  scene::Camera camera = view.GetCamera();
  if (camera.projection == projection) return;
  camera.projection = projection;
  view.SetCamera(camera);
}

}  // namespace

CQuenterlodeView::CQuenterlodeView(QLMView& view, std::function<int()> frameMode)
    : m_view(view), m_frameMode(std::move(frameMode)) {}

void CQuenterlodeView::SetSelectOperator(int mode) {
  m_nCursorKind = kCursorSelect;
  m_nSelectMode = mode;
  m_pPickedItem = 0;
  m_lastTap = {};
  if (mode >= 0 && mode <= 5) {
    m_view.SetOperator(std::make_unique<QLMOpSelectAperture>(&m_view, mode));
  } else if (mode >= 6 && mode <= 8) {
    m_view.SetOperator(std::make_unique<QLMOpSelectArea>(&m_view, mode));
  }
  ApplyCursor();
}

void CQuenterlodeView::ResetNavigation() {
  m_view.SetOperatorId(OperatorId::Select);
  m_view.SetStatusText(m_view.StatusText(), 0);
  // The head-up display (the scale bar) is built again for the camera the operator left.
  m_view.Update(1);
  SetSelectOperator(m_nSelectMode);
}

void CQuenterlodeView::SetZoomMode(int on) {
  if (on != 1) return ResetNavigation();
  m_view.SetOperator(std::make_unique<QLMOpCameraZoom>(&m_view));
  m_view.SetOperatorId(OperatorId::Zoom);
  m_nCursorKind = kCursorZoom;
  ApplyCursor();
  m_view.SetStatusText(CLoadStr(text::ZoomModeStatus), 1);
}

void CQuenterlodeView::SetZoomWindowMode(int on) {
  if (on != 1) return ResetNavigation();
  // The map's box zoom keeps an orthographic camera in plan; in perspective it moves the eye over the box.
  const bool orthographic = m_view.GetCamera().projection != scene::Projection::Perspective;
  m_view.SetOperator(std::make_unique<QLMOpCameraZoomBox>(&m_view));
  m_view.SetOperatorId(OperatorId::ZoomWindow);
  m_nCursorKind = kCursorZoomWindow;
  ApplyCursor();
  m_view.SetStatusText(CLoadStr(orthographic ? text::ZoomWindowStatus : text::ZoomWindowPerspectiveStatus), 1);
}

void CQuenterlodeView::SetPanMode(int on) {
  if (on != 1) return ResetNavigation();
  m_view.SetOperator(std::make_unique<QLMOpCameraPan>(&m_view));
  m_view.SetOperatorId(OperatorId::Pan);
  m_nCursorKind = kCursorPan;
  ApplyCursor();
  m_view.SetStatusText(CLoadStr(text::PanModeStatus), 1);
}

void CQuenterlodeView::SetOrbitMode(int on) {
  if (on != 1) return ResetNavigation();
  m_view.SetOperator(std::make_unique<QLMOpCameraOrbit>(&m_view));
  m_view.SetOperatorId(OperatorId::Orbit);
  SetProjection(m_view, scene::Projection::Perspective);
  m_view.SetStatusText(CLoadStr(text::OrbitModeStatus), 1);
}

void CQuenterlodeView::ZoomExtents() {
  if (m_view.SectionMode()) {
    // The section view looks at the project from the front.
    SetProjection(m_view, scene::Projection::Orthographic);
    m_view.SetStandardView(static_cast<int>(StandardView::Front));
    m_view.FitToObject(m_view.GetSceneKey());
  } else {
    if (m_skipCameraPush) {
      m_skipCameraPush = false;
    } else {
      SaveRestoreCamera(1);
    }
    SetProjection(m_view, scene::Projection::Orthographic);
    m_view.SetStandardView(static_cast<int>(StandardView::Plan));
    m_view.RestoreViewRotation();
    m_view.UpdatePositionArrow(1);
    m_view.SetStatusText(m_view.StatusText(), 0);
    m_view.Update(1);
  }
  if (m_frameMode && m_frameMode() == 9) {
    SetSelectOperator(2);
  } else {
    ResetNavigation();
  }
}

void CQuenterlodeView::SaveRestoreCamera(int push) {
  if (push == 1) {
    if (++m_nCameraTop == kCameraDepth) {
      std::move(m_cameras.begin() + 1, m_cameras.end(), m_cameras.begin());
      m_nCameraTop = kCameraDepth - 1;
    }
    m_cameras[static_cast<std::size_t>(m_nCameraTop)] = m_view.GetCamera();
    return;
  }
  if (m_nCameraTop < 0) return;
  m_view.SetCamera(m_cameras[static_cast<std::size_t>(m_nCameraTop)]);
  m_view.Update(1);
  --m_nCameraTop;
}

Qt::CursorShape CQuenterlodeView::Cursor() const {
  if (m_nCursorKind == kCursorPan) return Qt::SizeAllCursor;
  if (m_nCursorKind == kCursorZoom || m_nCursorKind == kCursorZoomWindow) return Qt::CrossCursor;
  return m_nSelectMode != 0 ? Qt::CrossCursor : Qt::ArrowCursor;
}

void CQuenterlodeView::SetCursorWindow(QWidget* window) {
  m_cursorWindow = window;
  ApplyCursor();
}

void CQuenterlodeView::ApplyCursor() const {
  if (m_cursorWindow) m_cursorWindow->setCursor(Cursor());
}

void CQuenterlodeView::SetPickedItem(MapObject item) {
  if (item != 0) m_pPickedItem = item;
}
