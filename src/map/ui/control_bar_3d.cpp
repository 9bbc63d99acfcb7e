#include "map/ui/control_bar_3d.h"

#include "map/operators.h"
#include "map/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"

namespace {
constexpr int kCentreMark = 1448, kCentreMarkLegacy = 3178;
constexpr int kOrbitOperator = 12;

/// Whether the map orbits now: the orbit button and the close follow the map, which a pick or another bar
/// may have returned to the selection or put into orbit.
bool MapOrbits(const QLMView& view) { return dynamic_cast<const QLMOpCameraOrbit*>(view.GetOperator()) != nullptr; }
}  // namespace

C3DCtrlBar::C3DCtrlBar(QLMView& view, C3DGridSettings& grids, I3DBarFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_grids(grids), m_frame(frame) {
  SetHelpTopic("3D_Control_Bar.htm");
  const struct {
    int id;
    int bitmap;
    Text caption;
    bool toggle;
  } buttons[] = {{kOrbit, 691, text::Orbit3D, true},
                 {kXYGrid, 0, text::XYGridOff, true},
                 {kVertGrid, 0, text::VertGridOff, true},
                 {kCentre, 633, text::CentreOnPoint, false},
                 {kGridSettings, 589, text::GridSettings3D, false},
                 {kLookAlong, 0, text::LookAlongSetup, false},
                 {kHidden, 0, text::Unused3DButton, false},
                 {kClose, 595, text::Close3D, false}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.bitmap, CLoadStr(b.caption), CBtn::Align::IconBeside, 32);
    button->setCheckable(b.toggle);
    m_buttons[b.id] = button;
  }
  m_buttons[kXYGrid]->SetCaption(CLoadStr(text::XYGridOn));
  m_buttons[kVertGrid]->SetCaption(CLoadStr(text::VertGridOn));
  m_buttons[kLookAlong]->SetCaption(CLoadStr(text::LookAlongSetupShort));
  m_buttons[kHidden]->SetCaption(CLoadStr(text::Unused3DButtonShort));
  m_buttons[kHidden]->hide();
  for (const auto& [id, button] : m_buttons) m_captions[id] = button->text();
  connect(m_buttons[kClose], &CBtn::Command, this, &C3DCtrlBar::OnClose);
  connect(m_buttons[kOrbit], &CBtn::Command, this, &C3DCtrlBar::OnOrbit);
  connect(m_buttons[kXYGrid], &CBtn::Command, this, &C3DCtrlBar::OnXYGrid);
  connect(m_buttons[kVertGrid], &CBtn::Command, this, &C3DCtrlBar::OnVertGrid);
  connect(m_buttons[kLookAlong], &CBtn::Command, this, &C3DCtrlBar::OnLookAlongSetup);
  connect(m_buttons[kGridSettings], &CBtn::Command, this, &C3DCtrlBar::OnGridSettings);
  connect(m_buttons[kCentre], &CBtn::Command, this, &C3DCtrlBar::OnPickPoint);
}

CBtn* C3DCtrlBar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void C3DCtrlBar::Setup() {
  Layout();
  Refresh();
}

bool C3DCtrlBar::SetupDiffers() const {
  const auto [occupied, backsight] = m_frame.SetupPoints();
  return occupied.name != backsight.name;
}

void C3DCtrlBar::Refresh() {
  m_buttons[kOrbit]->setEnabled(true);
  m_buttons[kOrbit]->SetCheck(MapOrbits(m_view));
  m_buttons[kVertGrid]->setEnabled(SetupDiffers());
  m_buttons[kLookAlong]->setEnabled(SetupDiffers() && m_frame.IsSetupComplete());
}

QSize C3DCtrlBar::sizeHint() const {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  return {static_cast<int>(400 * scale), 2 * static_cast<int>(32 * scale) + 3 * gap};
}

void C3DCtrlBar::Layout() {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  const int used = std::min(width(), static_cast<int>(400 * scale));
  const int w = used / 4 - gap, h = height() / 2 - gap;
  int x = gap;
  for (int id : {kOrbit, kXYGrid, kVertGrid}) {
    m_buttons[id]->setGeometry(x, gap, w, h);
    x += w + gap;
  }
  m_buttons[kGridSettings]->setGeometry(x, gap, used - gap - x, h);
  const int y = height() - gap - h;
  m_buttons[kCentre]->setGeometry(gap, y, w, h);
  m_buttons[kLookAlong]->setGeometry(2 * gap + w, y, 2 * w + gap, h);
  const int closeX = 3 * gap + 3 * w + gap;
  m_buttons[kClose]->setGeometry(closeX, y, used - gap - closeX, h);
  for (const auto& [id, caption] : m_captions) FitCaption(*m_buttons[id], caption);
}

void C3DCtrlBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  Layout();
}

void C3DCtrlBar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}

void C3DCtrlBar::showEvent(QShowEvent* event) {
  CKWToolbar::showEvent(event);
  Refresh();
}

void C3DCtrlBar::OnOrbit() {
  m_orbit = m_buttons[kOrbit]->GetCheck() ? 1 : 0;
  m_frame.SetOrbitFlag(m_orbit == 1);
  if (m_orbit == 1)
    m_frame.RecordOperator(kOrbitOperator);
  else if (m_frame.RecordedOperator() == kOrbitOperator)
    m_frame.RecordOperator(0);
  m_frame.SetOrbitMode(m_orbit);
  Refresh();
}

void C3DCtrlBar::OnXYGrid() { m_grids.BuildXYGrid(m_buttons[kXYGrid]->GetCheck() ? 1 : 0); }

void C3DCtrlBar::OnVertGrid() { m_grids.BuildVertGrid(m_buttons[kVertGrid]->GetCheck() ? 1 : 0); }

void C3DCtrlBar::OnLookAlongSetup() {
  if (!SetupDiffers() || !m_frame.IsSetupComplete()) return;
  const auto [occupied, backsight] = m_frame.SetupPoints();
  const std::optional<Pnt> station = m_frame.OccupiedPoint();
  m_view.LookFromPoints(occupied, backsight, station ? *station : occupied, m_grids.verticalHeight);
  m_grids.BuildVertGrid(m_buttons[kVertGrid]->GetCheck() ? 1 : 0);
  m_view.Update(0);
}

void C3DCtrlBar::OnGridSettings() {
  const int result = m_frame.RunGridSettings();
  if (result == 1) {
    m_grids.BuildXYGrid(m_buttons[kXYGrid]->GetCheck() ? 1 : 0);
    m_grids.BuildVertGrid(m_buttons[kVertGrid]->GetCheck() ? 1 : 0);
  } else if (result == 3) {
    m_pickPurpose = 2;
    m_frame.ShowSelectPointToolbar(1, CLoadStr(text::PickGridOriginPrompt),
                                   [this](int code, const Pnt* point) { PointPicked(code, point); });
  }
}

void C3DCtrlBar::OnPickPoint() {
  m_pickPurpose = 1;
  m_frame.ShowSelectPointToolbar(1, CLoadStr(text::PickCentrePrompt),
                                 [this](int code, const Pnt* point) { PointPicked(code, point); });
}

void C3DCtrlBar::PointPicked(int code, const Pnt* point) {
  if (code != kPickCode) m_frame.ResetMouseOperator();
  if (point && m_pickPurpose == 2) m_grids.origin = *point;
  m_frame.ShowSelectPointToolbar(0, {}, {});
  if (m_pickPurpose == 2)
    OnGridSettings();
  else
    CenterOnPickedPoint(point);
  Refresh();
}

void C3DCtrlBar::CenterOnPickedPoint(const Pnt* point) {
  if (!point) return;
  QLMModel& model = m_view.Model();
  model.ClearBitmapMarkers(7);
  m_centredName = point->name;
  scene::Camera camera = m_view.GetCamera();
  camera.target = {model.LocalX(point->easting), model.LocalY(point->northing),
                   point->HasElevation() ? model.LocalZ(point->elevation) : model.LocalZ(0)};
  m_view.SetCamera(camera);
  model.InsertBitmapMarker(point, m_view.Host().LegacyBitmaps() ? kCentreMarkLegacy : kCentreMark, 7, 0, nullptr, 1);
}

void C3DCtrlBar::OnClose() {
  m_frame.SetOrbitFlag(false);
  if (MapOrbits(m_view)) {
    m_frame.RecordOperator(0);
    m_frame.SetOrbitMode(0);
  }
  m_view.Model().ClearBitmapMarkers(7);
  m_frame.Show3DControlBar(0);
}
