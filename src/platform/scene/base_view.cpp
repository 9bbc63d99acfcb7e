#include "platform/scene/base_view.h"

#include <algorithm>

using scene::Key;
using scene::Vec3;

void HEventInfo::SetPoint(QPointF pixels, unsigned flags) {
  m_pixel = pixels;
  m_flags = flags;
  if (!m_view) return;
  const scene::Projector p = m_view->GetProjector();
  const QPointF w = p.PixelsToWindow(pixels);
  m_window = {w.x(), w.y(), 0};
  m_world = p.ToWorld(pixels);
}

HBaseOperator::HBaseOperator(HBaseView* view, int doRepeat, int doCapture) : m_view(view) {
  (void)doRepeat;
  (void)doCapture;
}

int HBaseOperator::OnLButtonDown(HEventInfo&) {
  m_buttonDown = true;
  return kOperatorContinue;
}

int HBaseOperator::OnMouseMove(HEventInfo& event) {
  return m_buttonDown ? OnLButtonDownAndMove(event) : kOperatorContinue;
}

int HBaseOperator::OnLButtonUp(HEventInfo&) {
  m_buttonDown = false;
  return kOperatorDone;
}

int HBaseOperator::OnLButtonDblClk(HEventInfo&) { return kOperatorContinue; }

int HBaseOperator::OnMouseWheel(HEventInfo&) { return kOperatorContinue; }

int HBaseOperator::OnLButtonDownAndMove(HEventInfo&) { return kOperatorContinue; }

int HOpSelectAperture::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  SelectUnderPointer(event);
  return kOperatorContinue;
}

bool HOpSelectAperture::SelectUnderPointer(HEventInfo& event) {
  HSelectionSet* selection = m_view->GetSelection();
  if (!selection) return false;
  selection->DeSelectAll();
  for (const scene::Hit& hit : m_view->SelectAtPixel(event.GetPixel())) HandleSelection(hit);
  return true;
}

void HOpSelectAperture::HandleSelection(const scene::Hit& hit) {
  if (HSelectionSet* selection = m_view->GetSelection()) selection->Select(hit);
}

int HOpConstructRectangle::OnLButtonDown(HEventInfo& event) {
  HBaseOperator::OnLButtonDown(event);
  m_first = m_current = event.GetPixel();
  m_drawn = false;
  SetOperatorStarted(true);
  return kOperatorContinue;
}

int HOpConstructRectangle::OnLButtonDownAndMove(HEventInfo& event) {
  if (!OperatorStarted()) return HBaseOperator::OnLButtonDownAndMove(event);
  m_current = event.GetPixel();
  m_drawn = m_current != m_first;
  ClearRectangle();
  scene::Scene& s = m_view->GetScene();
  s.OpenByKey(m_view->GetConstructionKey());
  const scene::Projector p = m_view->GetProjector();
  const QPointF a = p.PixelsToWindow(m_first), b = p.PixelsToWindow(m_current);
  HUtility::InsertRectangle(s, a.x(), a.y(), b.x(), b.y());
  s.Close();
  m_view->Update();
  return kOperatorContinue;
}

int HOpConstructRectangle::OnLButtonUp(HEventInfo& event) {
  HBaseOperator::OnLButtonUp(event);
  SetOperatorStarted(false);
  ClearRectangle();
  return kOperatorDone;
}

void HOpConstructRectangle::ClearRectangle() {
  m_view->GetScene().Flush(m_view->GetConstructionKey(), scene::Filter::Parse("geometry"));
}

void HSelectionSet::Select(const scene::Hit& hit) {
  if (!IsSelected(hit.item)) m_items.push_back(hit);
}

bool HSelectionSet::IsSelected(Key key) const {
  return std::any_of(m_items.begin(), m_items.end(), [key](const scene::Hit& h) { return h.item == key; });
}

HBaseView::HBaseView(HBaseModel& model, const QString& alias, const QString& driverType) : m_model(model) {
  scene::Scene& s = GetScene();
  int number = 0;
  while (s.FindSegment(QString("/driver/%1/window%2").arg(driverType).arg(number)) != scene::kNoKey) ++number;
  m_viewKey = s.CreateSegment(QString("/driver/%1/window%2").arg(driverType).arg(number));
  s.OpenByKey(m_viewKey);
  m_sceneKey = s.OpenSubsegment("scene");
  s.Include(model.GetModelKey());
  s.Close();
  m_overlayKey = s.OpenSubsegment("overlay");
  s.SetCamera(scene::Camera{});
  s.Close();
  m_constructionKey = s.OpenSubsegment("construction");
  s.Close();
  s.Close();
  if (!alias.isEmpty()) s.DefineAlias(alias, s.PathOf(m_sceneKey));
}

HBaseView::~HBaseView() = default;

void HBaseView::Init() {
  // The overlay and construction segments draw in the scene's camera.
  scene::Scene& s = GetScene();
  s.OpenByKey(m_overlayKey);
  s.Open().camera.reset();
  s.Close();
  s.Move(m_overlayKey, m_sceneKey);
  s.Move(m_constructionKey, m_viewKey);
}

void HBaseView::Update() {}

void HBaseView::SetOperator(std::unique_ptr<HBaseOperator> op) {
  if (m_handling > 0 && m_operator) m_retired.push_back(std::move(m_operator));
  m_operator = std::move(op);
}

int HBaseView::HandleEvent(int (HBaseOperator::*handler)(HEventInfo&), HEventInfo& event, bool* replaced) {
  HBaseOperator* op = m_operator.get();
  if (replaced) *replaced = false;
  if (!op) return kOperatorContinue;
  ++m_handling;
  const int result = (op->*handler)(event);
  if (replaced) *replaced = m_operator.get() != op;
  if (--m_handling == 0) m_retired.clear();
  return result;
}

void HBaseView::CameraPositionChanged(bool, bool) {}

scene::Camera HBaseView::GetCamera() const {
  const auto& camera = GetScene().AttributesOf(m_sceneKey).camera;
  return camera ? *camera : scene::Camera{};
}

void HBaseView::SetCamera(const scene::Camera& camera) { GetScene().SetCamera(m_sceneKey, camera); }

double HBaseView::AspectRatio() const {
  return m_window.height() > 0 ? static_cast<double>(m_window.width()) / m_window.height() : 1.0;
}

int HBaseView::RelatedSelectionLimit() const {
  const auto& options = GetScene().AttributesOf(m_viewKey).options;
  const auto found = options.find("related selection limit");
  if (found == options.end()) return 0;
  if (found->second == "off") return 0;
  return std::max(0, found->second.toInt());
}

double HBaseView::SelectionProximityPixels() const {
  // "selection proximity" is in centimetres of the screen, as a fraction of one; taken at 96 pixels an inch.
  const auto& options = GetScene().AttributesOf(m_viewKey).options;
  const auto found = options.find("selection proximity");
  const double centimetres = found == options.end() ? 0.15 : found->second.toDouble();
  return std::max(2.0, centimetres * 96 / 2.54);
}

std::vector<scene::Hit> HBaseView::SelectAtPixel(QPointF pixel) const {
  return scene::SelectAtPoint(GetScene(), m_viewKey, m_window, pixel, SelectionProximityPixels(),
                              RelatedSelectionLimit());
}

std::vector<scene::Hit> HBaseView::SelectInPixelArea(const QRectF& area) const {
  return scene::SelectInArea(GetScene(), m_viewKey, m_window, area);
}

void HBaseView::Render(QPainter& painter, const scene::RenderOptions& options) const {
  scene::Render(GetScene(), m_viewKey, painter, m_window, options);
}

namespace HUtility {

void InsertBox(scene::Scene& scene, const scene::Box3& box) {
  if (box.IsEmpty()) return;
  const auto c = box.Corners();
  const int edges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                            {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges) scene.InsertPolyline(std::vector<Vec3>{c[e[0]], c[e[1]]});
}

void InsertRectangle(scene::Scene& scene, double x0, double y0, double x1, double y1) {
  scene.InsertPolyline(std::vector<Vec3>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}});
}

void Order(double& x0, double& y0, double& x1, double& y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
}

Vec3 GeneratePointOnCircle(Vec3 centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z};
}

void SmoothTransition(HBaseView& view, const scene::Camera& from, const scene::Camera& to) {
  (void)from;
  view.SetCamera(to);
}

}  // namespace HUtility
