#include "map/ui/map_toolbar.h"

#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"

#include <QLabel>

namespace {
constexpr int kMark = 1448, kMarkLegacy = 3178;
constexpr int kLayer = 1;
}  // namespace

CMapToolbar::CMapToolbar(QLMView& view, IMapToolbarFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_frame(frame) {
  SetHelpTopic("Map_Toolbar.htm");
  crds_initPnt(m_previous);
  crds_initPnt(m_current);
  const struct {
    int id;
    int icon;
    Text caption;
  } buttons[] = {{kTurn, 0, text::MapToolbarTurn},
                 {kClose, 595, text::MapToolbarClose},
                 {kMeasure, 0, text::MapToolbarMeasure},
                 {kStore, 0, text::MapToolbarStore}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.icon, CLoadStr(b.caption), CBtn::Align::IconBeside, 32);
    button->EnableLargeFont();
    m_buttons[b.id] = button;
    m_captions[b.id] = button->text();
  }
  m_buttons[kMeasure]->setCheckable(true);
  connect(m_buttons[kTurn], &CBtn::Command, this, &CMapToolbar::OnTurn);
  connect(m_buttons[kClose], &CBtn::Command, this, &CMapToolbar::OnClose);
  connect(m_buttons[kMeasure], &CBtn::Command, this, &CMapToolbar::OnMeasure);
  connect(m_buttons[kStore], &CBtn::Command, this, &CMapToolbar::OnStore);
  m_coordinates = new QLabel(this);
  m_measure = new QLabel(this);
}

CBtn* CMapToolbar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

QString CMapToolbar::CoordinateLine() const { return m_coordinates->text(); }

QString CMapToolbar::MeasureLine() const { return m_measure->text(); }

void CMapToolbar::Mark(const Pnt& point) {
  m_view.Model().InsertBitmapMarker(&point, m_view.Host().LegacyBitmaps() ? kMarkLegacy : kMark, kLayer, 0, nullptr, 1);
}

void CMapToolbar::SetPoint(const Pnt* point) {
  const bool measuring = m_buttons[kMeasure]->GetCheck();
  if (measuring) m_previous = m_current;
  crds_initPnt(m_current);
  if (point) m_current = *point;
  m_view.Model().ClearBitmapMarkers(kLayer);
  Mark(m_current);
  m_pointShown = true;
  // Only two known points make a leg: an unknown one adds no line and nothing to the sum.
  if (measuring && m_previous.IsDefined() && m_current.IsDefined()) {
    Mark(m_previous);
    m_view.Model().DrawConstructionLine(&m_previous, &m_current, 5, 1, 0);
    m_running += dist(m_previous, m_current);
    m_legAzimuth = azm(m_previous, m_current);
    m_legShown = true;
  }
  ShowReadout();
  m_view.Update(0);
  Refresh();
}

void CMapToolbar::ShowReadout() {
  if (m_pointShown)
    m_coordinates->setText(QSprintf(text::MapToolbarCoordinates, m_frame.CoordinateLabel(0),
                                    m_frame.FormatCoordinate(m_current, 0), m_frame.CoordinateLabel(1),
                                    m_frame.FormatCoordinate(m_current, 1)));
  if (m_legShown)
    m_measure->setText(
        QSprintf(text::MapToolbarRunning, m_frame.FormatDistance(m_running), m_frame.FormatDirection(m_legAzimuth)));
  Layout();
}

void CMapToolbar::Refresh() {
  m_buttons[kTurn]->setEnabled((m_frame.InstrumentKind() == 2 || m_frame.InstrumentKind() == 256) && m_frame.CanTurn());
  m_buttons[kStore]->setEnabled(m_current.element == 0);
  m_buttons[kClose]->setEnabled(true);
  m_buttons[kMeasure]->setEnabled(true);
}

void CMapToolbar::OnMeasure() {
  if (m_buttons[kMeasure]->GetCheck()) return;
  m_view.Model().ClearConstructionLines(0);
  m_view.Update(0);
  m_running = 0;
  m_legShown = false;
  m_measure->clear();
}

void CMapToolbar::OnTurn() {
  const int kind = m_frame.InstrumentKind();
  if (kind == 4 || kind == 16 || kind == 32) return;
  const std::optional<IMapToolbarFrame::Setup> setup = m_frame.CurrentSetup();
  if (!setup || !m_current.IsDefined()) return;
  Shot shot;
  if (!shotcalc_shotToPnt(shot, setup->circleOnBacksight, setup->backsightAzimuth, setup->occupied,
                          setup->instrumentHeight, setup->targetHeight, m_current, setup->state))
    return;
  // The shot's horizontal angle is a circle reading, whatever direction type the project shows.
  m_frame.TurnToAngles(shot.horizontalAngle, shot.zenith);
}

void CMapToolbar::OnStore() {
  if (m_current.element != 0) return;
  Pnt point = m_current;
  m_frame.StoreNewPoint(point);
}

void CMapToolbar::OnClose() {
  m_view.Model().ClearBitmapMarkers(kLayer);
  m_view.Model().ClearConstructionLines(0);
  m_view.Update(0);
  m_frame.HideMapToolbar();
}

QSize CMapToolbar::sizeHint() const {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  return {static_cast<int>(400 * scale), 2 * static_cast<int>(32 * scale) + 3 * gap};
}

void CMapToolbar::Layout() {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  const int used = std::min(width(), static_cast<int>(400 * scale));
  if (used <= 0 || height() <= 0) return;
  const int h = height() / 2 - gap, w = (used - 5 * gap) * 2 / 7;
  int x = gap;
  const int y = height() - gap - h;
  for (int id : {kMeasure, kTurn, kStore}) {
    m_buttons[id]->setGeometry(x, y, w, h);
    x += w + gap;
  }
  m_buttons[kClose]->setGeometry(x, y, used - gap - x, h);
  const QSize line(used - 4 * gap, m_coordinates->sizeHint().height());
  m_coordinates->setGeometry(QRect(QPoint(2 * gap, 2 * gap), line));
  m_measure->setGeometry(QRect(QPoint(2 * gap, 2 * gap + line.height()), line));
  for (const auto& [id, caption] : m_captions) FitCaption(*m_buttons[id], caption);
}

void CMapToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  Layout();
}

void CMapToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}
