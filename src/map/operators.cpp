#include "map/operators.h"

#include "map/redraw_suspend.h"

#include <cmath>

using scene::Vec3;

namespace {

/// Every camera operator makes the model's geometry selectable on construction.
void ModelGeometrySelectable(QLMView* view) {
  scene::Scene& s = view->GetScene();
  s.OpenByKey(view->GetModel().GetModelKey());
  s.SetSelectability("geometry=on");
  s.Close();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Orbit

QLMOpCameraOrbit::QLMOpCameraOrbit(QLMView* view, int doRepeat, int doCapture)
    : HBaseOperator(view, doRepeat, doCapture), m_qlm(view) {
  ModelGeometrySelectable(view);
}

Vec3 QLMOpCameraOrbit::ToTrackball(double x, double y) {
  const double r = std::sqrt(x * x + y * y);
  if (r > 1) return {x / r, y / r, 0};
  return {x, y, std::sqrt(1 - (x * x + y * y))};
}

int QLMOpCameraOrbit::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  SetOperatorStarted(true);
  scene::Scene& s = m_qlm->GetScene();
  if (showBox) {
    s.OpenByKey(m_qlm->GetOverlayKey());
    m_qlm->Model().Store().FlushContents(".", "geometry");
    scene::Box3 box;
    for (Key child : s.Subsegments(m_qlm->GetSceneKey()))
      if (child != m_qlm->HudSegment() && child != m_qlm->GetOverlayKey()) box.Add(s.BoundingBox(child));
    HUtility::InsertBox(s, box);
    s.Close();
    m_qlm->Update(0);
  }
  const Vec3 w = event.GetMouseWindowPos();
  m_previous = ToTrackball(w.x, w.y);
  m_raw = {w.x, w.y, 0};
  return kOperatorContinue;
}

int QLMOpCameraOrbit::OnLButtonDownAndMove(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  m_qlm->SetViewMode(ViewMode::Free);
  const Vec3 w = event.GetMouseWindowPos();
  const Vec3 next = ToTrackball(w.x, w.y);
  Vec3 axis = scene::Cross(m_previous, next);
  const double v = 90 * std::hypot(w.x - m_raw.x, w.y - m_raw.y);
  if (scene::Length(axis) > 0) {
    if (m_qlm->GetHandedness() == 1) {
      axis.y = -axis.y;
      axis.z = -axis.z;
    }
    axis = scene::Normalized(axis);
    const auto angle = [v](double argument) { return std::abs(argument) < 0.999 ? std::acos(argument) * v : 0.0; };
    double vertical = angle(axis.y * axis.y + axis.z * axis.z);
    if (axis.x < 0) vertical = -vertical;
    double horizontal = angle(axis.x * axis.x + axis.z * axis.z);
    if (!(axis.y < 0)) horizontal = -horizontal;
    double roll = angle(axis.x * axis.x + axis.y * axis.y);
    if (!(axis.z < 0)) roll = -roll;
    scene::Camera camera = m_qlm->GetCamera();
    if (!disableHorizontal) scene::Orbit(camera, horizontal, 0);
    if (!disableVertical) scene::Orbit(camera, 0, vertical);
    if (!disableRoll) scene::Roll(camera, roll);
    m_qlm->SetCamera(camera);
    m_qlm->CameraPositionChanged(false, false);
  }
  m_previous = next;
  m_raw = {w.x, w.y, 0};
  m_qlm->Update(0);
  return kOperatorContinue;
}

int QLMOpCameraOrbit::OnLButtonUp(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  SetOperatorStarted(false);
  HBaseOperator::OnLButtonUp(event);
  if (showBox) {
    scene::Scene& s = m_qlm->GetScene();
    s.OpenByKey(m_qlm->GetOverlayKey());
    m_qlm->Model().Store().FlushContents(".", "geometry");
    s.Close();
    m_qlm->Update(0);
  }
  m_qlm->CameraPositionChanged(true, true);
  return kOperatorDone;
}

// ---------------------------------------------------------------------------------------------------------
// Realtime pan

QLMOpCameraPan::QLMOpCameraPan(QLMView* view, int doRepeat, int doCapture)
    : HBaseOperator(view, doRepeat, doCapture), m_qlm(view) {
  ModelGeometrySelectable(view);
}

int QLMOpCameraPan::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  m_qlm->Host().PushCamera();
  SetOperatorStarted(true);
  m_first = m_current = event.GetMouseWorldPos();
  return kOperatorContinue;
}

int QLMOpCameraPan::OnLButtonDownAndMove(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  m_current = event.GetMouseWorldPos();
  const Vec3 d = m_current - m_first;
  scene::Camera camera = m_qlm->GetCamera();
  camera.target = camera.target - d;
  camera.position = camera.position - d;
  m_qlm->SetCamera(camera);
  m_qlm->CameraPositionChanged(false, false);
  m_qlm->Update(0);
  return kOperatorContinue;
}

int QLMOpCameraPan::OnLButtonUp(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  SetOperatorStarted(false);
  HBaseOperator::OnLButtonUp(event);
  m_qlm->CameraPositionChanged(true, true);
  m_qlm->Update(0);
  return kOperatorDone;
}

// ---------------------------------------------------------------------------------------------------------
// Realtime zoom

QLMOpCameraZoom::QLMOpCameraZoom(QLMView* view, int doRepeat, int doCapture)
    : HBaseOperator(view, doRepeat, doCapture), m_qlm(view) {
  ModelGeometrySelectable(view);
}

int QLMOpCameraZoom::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  m_qlm->Host().PushCamera();
  SetOperatorStarted(true);
  m_first = m_current = event.GetMouseWindowPos();
  const scene::Camera camera = m_qlm->GetCamera();
  m_target = camera.target;
  const Vec3 e = camera.position - camera.target;
  m_distance = scene::Length(e);
  m_direction = m_distance > 0 ? e * (1 / m_distance) : Vec3{0, 0, 1};
  m_width = camera.fieldWidth;
  m_height = camera.fieldHeight;
  return kOperatorContinue;
}

int QLMOpCameraZoom::OnLButtonDownAndMove(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  m_current = event.GetMouseWindowPos();
  const double a = m_current.y - m_first.y;
  scene::Camera camera = m_qlm->GetCamera();
  if (camera.fieldWidth >= 0.01 && camera.fieldHeight >= 0.01) {
    if (scene::Length(camera.position - camera.target) > 1e-7 && a < 0.99)
      camera.position = m_target + m_direction * (m_distance * (1 - a));
    double w = m_width * (1 - a), h = m_height * (1 - a);
    if (w > 0 && w < 0.05) w = 0.05;
    if (h > 0 && h < 0.05) h = 0.05;
    if (a <= 0.99) {
      camera.fieldWidth = w;
      camera.fieldHeight = h;
    }
    m_qlm->LimitZoomOut(camera);
    m_qlm->SetCamera(camera);
    m_qlm->CameraPositionChanged(false, false);
    m_qlm->Update(1);
  }
  return kOperatorContinue;
}

int QLMOpCameraZoom::OnLButtonUp(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  SetOperatorStarted(false);
  HBaseOperator::OnLButtonUp(event);
  m_qlm->CameraPositionChanged(true, true);
  m_qlm->Update(1);
  return kOperatorDone;
}

// ---------------------------------------------------------------------------------------------------------
// Zoom window

QLMOpCameraZoomBox::QLMOpCameraZoomBox(QLMView* view, int doRepeat, int doCapture)
    : HBaseOperator(view, doRepeat, doCapture), m_qlm(view) {
  ModelGeometrySelectable(view);
  scene::Scene& s = view->GetScene();
  s.OpenByKey(view->GetSceneKey());
  s.SetSelectability("geometry=on");
  s.Close();
}

int QLMOpCameraZoomBox::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  m_first = m_current = event.GetMouseWindowPos();
  m_firstPixel = event.GetPixel();
  if (!OperatorStarted()) {
    m_boxPending = false;
    SetOperatorStarted(true);
  }
  return kOperatorContinue;
}

int QLMOpCameraZoomBox::OnLButtonDownAndMove(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  m_current = event.GetMouseWindowPos();
  scene::Scene& s = m_qlm->GetScene();
  s.OpenByKey(m_qlm->GetConstructionKey());
  m_qlm->Model().Store().FlushContents(".", "geometry");
  HUtility::InsertRectangle(s, m_first.x, m_first.y, m_current.x, m_current.y);
  if (showCentre) {
    s.InsertMarker({(m_first.x + m_current.x) / 2, (m_first.y + m_current.y) / 2, 0});
    s.SetVisibility("markers = on");
  }
  s.Close();
  m_qlm->Update(1);
  return kOperatorContinue;
}

int QLMOpCameraZoomBox::OnLButtonUp(HEventInfo& event) {
  m_qlm->Host().PushCamera();
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  HBaseOperator::OnLButtonUp(event);
  const Vec3 up = event.GetMouseWindowPos();
  if (up.x == m_first.x && up.y == m_first.y) {
    SetOperatorStarted(false);
    return kOperatorCancel;  // A tap does not zoom.
  }
  m_current = up;
  m_boxPending = true;
  scene::Scene& s = m_qlm->GetScene();
  s.OpenByKey(m_qlm->GetConstructionKey());
  m_qlm->Model().Store().FlushContents(".", "geometry");
  s.Open().visible[static_cast<int>(scene::Kind::Markers)].reset();
  s.Close();
  const double aspect = m_qlm->AspectRatio();
  const scene::Camera old = m_qlm->GetCamera();
  double x0 = m_first.x, y0 = m_first.y, x1 = m_current.x, y1 = m_current.y;
  HUtility::Order(x0, y0, x1, y1);
  if (x0 == x1 && y0 == y1) {
    SetOperatorStarted(false);
    return kOperatorDone;
  }
  std::vector<scene::Hit> hits;
  if (!m_qlm->ZoomBusy()) {
    auto& selectable = s.EditAttributes(m_qlm->GetSceneKey()).selectable;
    const auto remembered = selectable;
    s.OpenByKey(m_qlm->GetSceneKey());
    s.SetSelectability("geometry=on");
    s.Close();
    m_qlm->SetZoomBusy(true);
    const scene::Projector p = m_qlm->GetProjector();
    hits = m_qlm->SelectInPixelArea(QRectF(p.WindowToPixels({x0, y0}), p.WindowToPixels({x1, y1})));
    m_qlm->SetZoomBusy(false);
    s.EditAttributes(m_qlm->GetSceneKey()).selectable = remembered;
  }
  if (!hits.empty()) {
    scene::Camera camera = old;
    Vec3 u = camera.position - camera.target;
    if (u.x == 0 && u.y == 0) u = {0, 1, 0};
    u = scene::Normalized(u);
    const Vec3 sel = hits.front().point;
    const scene::Projector p = m_qlm->GetProjector();
    const Vec3 a = p.WindowToWorld(x0, y0), b = p.WindowToWorld(x1, y1);
    const double t = std::hypot(b.x - a.x, b.y - a.y);
    if (t >= 0.01) {
      camera.target = {sel.x, sel.y, old.target.z};
      double eyeZ = old.position.z;
      if (old.position.z == old.target.z) eyeZ = old.target.z != 0 ? 2.5 * old.target.z : 2.5 * t;
      if (camera.projection == scene::Projection::Orthographic)
        camera.position = {sel.x + u.x * 2.5 * t, sel.y + u.y * 2.5 * t, eyeZ};
      else
        camera.position = {sel.x, sel.y, eyeZ};
      const double dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
      double w, h;
      if (aspect > 1) {
        if (dx > dy) {
          w = dx;
          h = dx / aspect;
        } else {
          w = aspect * dy;
          h = dy;
        }
      } else if (dx > dy) {
        w = dx;
        h = aspect * dx;
      } else {
        w = dx / aspect;
        h = dy;
      }
      camera.fieldWidth = std::max(w, 0.05);
      camera.fieldHeight = std::max(h, 0.05);
      if (m_qlm->GetSmoothTransition())
        HUtility::SmoothTransition(*m_qlm, old, camera);
      else
        m_qlm->SetCamera(camera);
    }
  }
  m_boxPending = false;
  SetOperatorStarted(false);
  m_qlm->UpdatePositionArrow(1);
  m_qlm->Update(1);
  return kOperatorDone;
}

// ---------------------------------------------------------------------------------------------------------
// Pick by aperture

QLMOpSelectAperture::QLMOpSelectAperture(QLMView* view, int kind, int doRepeat, int doCapture)
    : HOpSelectAperture(view, doRepeat, doCapture), m_qlm(view), m_kind(kind) {
  view->ClearSelection();
  if (HSelectionSet* selection = view->GetSelection()) {
    selection->highlight = QColor(0, 0, 255);
    selection->highlightEdgeWeight = 2.0;
    selection->highlightMarkerSize = 0.5;
  }
  scene::Scene& s = view->GetScene();
  s.OpenByKey(view->GetModel().GetModelKey());
  switch (kind) {
    case 0:
    case 5:
      s.SetSelectability("everything=off");
      break;
    case 2:
      s.SetSelectability("everything=off, markers=on");
      break;
    case 3:
      s.SetSelectability("everything=off, lines=on");
      break;
    case 4:
      s.SetSelectability("everything=off, markers=on, lines=on");
      break;
    default:
      s.SetSelectability("geometry=on");
      if (!view->MarkersSelectable()) s.SetSelectability("markers=off");
      if (!view->LinesSelectable()) s.SetSelectability("lines=off");
      break;
  }
  s.Close();
}

int QLMOpSelectAperture::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  CRedrawSuspend suspend;
  if (!SelectUnderPointer(event)) return kOperatorContinue;
  HSelectionSet* selection = m_qlm->GetSelection();
  IMapHost& host = m_qlm->Host();
  const QPoint screen = event.GetPixel().toPoint();
  host.SetLastTapPoint(screen);
  if (m_kind == 5 && selection->GetSize() > 0) {
    host.OnPickPoint(0, selection->GetAt(0).item);
    selection->DeSelectAll();
    return kOperatorContinue;
  }
  const bool empty = selection->GetSize() == 0;
  const MapObject object = m_qlm->PickObject(selection, &screen);
  selection->DeSelectAll();
  if (empty && (host.FrameMode() == 3 || host.FrameMode() == 19) && host.MapToolbarOn()) {
    // A tap on empty ground: the map toolbar for that place, or its next place while it is shown.
    const scene::Vec3 local = event.GetMouseWorldPos();
    const auto origin = m_qlm->Model().Origin();
    Pnt point;
    point.easting = local.x + origin[0];
    point.northing = local.y + origin[1];
    host.ShowMapToolbar(point);
    return kOperatorContinue;
  }
  if (!object) return kOperatorContinue;
  host.SetPickedItem(object);
  const Key key = m_qlm->LastPickedKey();
  const int instrumentKind = host.InstrumentKind();
  const auto pointPick = [&](bool honourFrameMode19) {
    if (honourFrameMode19 && host.FrameMode() == 19) return;
    if ((m_kind == 2 || m_kind == 4) && host.FrameMode() != 5)
      host.OnPickPoint(object, key);
    else
      host.SetCurrentPoint(object);
  };
  (void)instrumentKind;
  const int kind = host.ObjectKind(object);
  const auto elementOrParcel = [&](MapObject owner) {
    if (!owner) return;
    if (host.ObjectKind(owner) == 1)
      host.SetSelectedAlignment(object);
    else if (host.ObjectKind(owner) == kMapKindParcelRelated)
      host.ShowParcelTool(object);
  };
  switch (kind) {
    case kMapKindPoint:
      pointPick(true);
      break;
    case kMapKindPointGroup:
      host.SetPickedVertex(object, key);
      if (m_kind == 3 || m_kind == 4) {
        host.SetSelectedFigure(key);
        host.OnPickLine(key);
      }
      break;
    case kMapKindSpiral:
    case kMapKindCurve:
    case kMapKindLine: {
      const MapObject parent = host.ObjectParent(object);
      const MapObject grand = parent ? host.ObjectParent(parent) : 0;
      if (parent && host.ObjectKind(parent) == 21 && grand && host.ObjectKind(grand) == 66) {
        const MapObject top = host.ObjectParent(grand);
        if (top && host.ObjectKind(top) == 1) host.SetSelectedAlignment(object);
      } else if (grand && host.ObjectKind(grand) == kMapKindParcelRelated) {
        host.ShowParcelTool(object);
      }
      break;
    }
    case 21: {
      MapObject parent = host.ObjectParent(object);
      if (parent && host.ObjectKind(parent) == 71) parent = host.ObjectParent(parent);
      elementOrParcel(parent);
      break;
    }
    case kMapKindDxf: {
      const QString type = m_qlm->GetScene().TypeOf(key);
      if (type == "marker") {
        pointPick(false);
      } else if (type == "polyline" || type == "circular arc") {
        host.SetPickedVertex(object, key);
        if (m_kind == 3) {
          host.SetSelectedFigure(key);
          host.OnPickLine(key);
        }
      }
      break;
    }
    default:
      break;
  }
  return kOperatorContinue;
}

int QLMOpSelectAperture::OnLButtonUp(HEventInfo& event) {
  HBaseOperator::OnLButtonUp(event);
  return kOperatorDone;
}

// ---------------------------------------------------------------------------------------------------------
// Select by window

QLMOpSelectArea::QLMOpSelectArea(QLMView* view, int kind, int doRepeat, int doCapture)
    : HOpConstructRectangle(view, doRepeat, doCapture), m_qlm(view), m_kind(kind) {
  scene::Scene& s = view->GetScene();
  s.OpenByKey(view->GetModel().GetModelKey());
  switch (kind) {
    case 6:
      s.SetSelectability("everything=off, markers=on");
      break;
    case 7:
      s.SetSelectability("everything=off, lines=on");
      break;
    case 8:
      s.SetSelectability("everything=off, markers=on, lines=on");
      break;
    default:
      s.SetSelectability("everything=off");
      break;
  }
  s.Close();
}

int QLMOpSelectArea::OnLButtonDown(HEventInfo& event) { return HOpConstructRectangle::OnLButtonDown(event); }

int QLMOpSelectArea::OnLButtonDownAndMove(HEventInfo& event) {
  return HOpConstructRectangle::OnLButtonDownAndMove(event);
}

void QLMOpSelectArea::ClearRectangle() {
  scene::Scene& s = m_qlm->GetScene();
  s.OpenByKey(m_qlm->GetConstructionKey());
  m_qlm->Model().Store().FlushContents(".", "geometry");
  s.Close();
}

int QLMOpSelectArea::OnLButtonUp(HEventInfo& event) {
  HOpConstructRectangle::OnLButtonUp(event);
  scene::Scene& s = m_qlm->GetScene();
  HSelectionSet* selection = m_qlm->GetSelection();
  const bool keep = event.GetFlags() & (HEventInfo::kShift | HEventInfo::kControl);
  const bool shift = event.GetFlags() & HEventInfo::kShift;
  if (selection && !keep) {
    selection->DeSelectAll();
    m_qlm->EmitDeSelectAllMessage();
  }
  s.OpenByKey(m_qlm->GetViewKey());
  s.SetHeuristics("no related selection limit");
  s.Close();
  const std::vector<scene::Hit> hits = m_drawn
                                           ? m_qlm->SelectInPixelArea(QRectF(m_first, event.GetPixel()).normalized())
                                           : m_qlm->SelectAtPixel(event.GetPixel());
  IMapHost& host = m_qlm->Host();
  for (const scene::Hit& hit : hits) {
    if (!selection) break;
    if (shift) {
      selection->Select(hit);
      continue;
    }
    if (selection->IsSelected(hit.item)) continue;
    selection->Select(hit);
    const MapObject object = m_qlm->FindObjectForKey(hit.item);
    if (!object) continue;
    const int kind = host.ObjectKind(object);
    if (kind == kMapKindPoint && (m_kind == 6 || m_kind == 8)) host.OnPickPoint(object, hit.item);
    if (kind == kMapKindPointGroup && (m_kind == 7 || m_kind == 8)) host.OnPickLine(hit.item);
  }
  if (!hits.empty()) host.OnPickDone();
  // Back to the view's own limit, so that a later pick can offer several points again.
  s.OpenByKey(m_qlm->GetViewKey());
  s.SetHeuristics("related selection limit=5");
  s.Close();
  m_qlm->Update(0);
  return kOperatorDone;
}
