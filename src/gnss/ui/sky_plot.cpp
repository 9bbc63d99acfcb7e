#include "gnss/ui/sky_plot.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"

#include <QHeaderView>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct SystemStyle {
  int system;
  QColor colour;
};
/// Legend order, bottom up.
const SystemStyle kLegend[] = {
    {kSystemSbas, QColor(0, 0, 0)},     {kSystemGlonass, QColor(255, 128, 0)}, {kSystemGalileo, QColor(0, 128, 255)},
    {kSystemBeiDou, QColor(255, 0, 0)}, {kSystemGps, QColor(0, 170, 0)},
};

QColor SystemColour(int system) {
  for (const SystemStyle& style : kLegend)
    if (style.system == system) return style.colour;
  return QColor(0, 0, 0);
}

const Text* const kSignalColumns[] = {&text::Signal1Column, &text::Signal2Column, &text::Signal3Column,
                                      &text::Signal4Column, &text::Signal5Column, &text::Signal6Column};

constexpr int kBaseColumns = 4;

}  // namespace

SkyPlotGeometry::SkyPlotGeometry(int width, int height)
    : cx(width / 2), cy(height / 2), radius(static_cast<int>(0.4 * std::min(width, height))) {}

QPoint SkyPlotGeometry::Place(int azimuth, int elevation) const {
  const int r = RingRadius(elevation);
  const double az = azimuth * std::numbers::pi / 180.0;
  return {cx + static_cast<int>(r * std::sin(az)), cy + static_cast<int>(-r * std::cos(az))};
}

int SkyPlotGeometry::RingRadius(int elevation) const { return static_cast<int>((90 - elevation) * radius / 90.0); }

void G2SkyPlotSource::RequestSatellites() {
  if (G2Base* driver = m_manager.Driver()) driver->RequestSatellites(1);
}
bool G2SkyPlotSource::GetLatestData(G2Data& data) { return m_manager.GetLatestData(data) == 1; }
bool G2SkyPlotSource::IsGlonassCapable() {
  G2Base* driver = m_manager.Driver();
  return driver && driver->IsGlonassCapable() == 1;
}
bool G2SkyPlotSource::IsGlonassOn() {
  G2Base* driver = m_manager.Driver();
  return driver && driver->IsGlonassOn() == 1;
}
void G2SkyPlotSource::SetGlonass(bool on) {
  if (G2Base* driver = m_manager.Driver()) driver->SetGlonass(on ? 1 : 0);
}
int G2SkyPlotSource::ElevationMask() {
  G2Base* driver = m_manager.Driver();
  return driver ? driver->GetElevationMask() : 0;
}
int G2SkyPlotSource::ReportedSystems() {
  G2Base* driver = m_manager.Driver();
  return driver ? driver->GetSatelliteSystems() : 38;
}

CSkyPlotView::CSkyPlotView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CSkyPlotView::SetSatellites(const G2DataSatelliteList& satellites, int elevationMask, int systems) {
  m_satellites.CopyFrom(satellites, 0);
  m_mask = elevationMask;
  if (systems != m_systems) m_background = QPixmap();  // the legend follows the reported systems
  m_systems = systems;
  update();
}

void CSkyPlotView::DrawBackground() {
  m_background = QPixmap(size());
  m_background.fill(palette().color(QPalette::Window));
  QPainter painter(&m_background);
  painter.setFont(font());
  const SkyPlotGeometry g(width(), height());
  const QFontMetrics metrics(font());
  const int t = metrics.height();
  const int s = std::max(4, static_cast<int>(0.3 * t));
  const int r = g.radius;

  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPoint(g.cx, g.cy), r, r);
  painter.setBrush(Qt::NoBrush);
  for (const int ring : {static_cast<int>(r * 2 / 3.0), static_cast<int>(r / 3.0)})
    painter.drawEllipse(QPoint(g.cx, g.cy), ring, ring);
  painter.drawLine(g.cx - r, g.cy, g.cx + r, g.cy);
  painter.drawLine(g.cx, g.cy - r, g.cx, g.cy + r);

  const int big = 10 * t;
  painter.drawText(QRect(g.cx - big, g.cy - r - t, 2 * big, t), Qt::AlignHCenter | Qt::AlignBottom, "N");
  painter.drawText(QRect(g.cx - big, g.cy + r, 2 * big, t), Qt::AlignHCenter | Qt::AlignTop, "S");
  painter.drawText(QRect(g.cx + r + 2, g.cy - t, big, 2 * t), Qt::AlignLeft | Qt::AlignVCenter, "E");
  painter.drawText(QRect(g.cx - r - 2 - big, g.cy - t, big, 2 * t), Qt::AlignRight | Qt::AlignVCenter, "W");

  int line = height() - t;
  for (const SystemStyle& style : kLegend) {
    if (!(m_systems & style.system)) continue;
    painter.setPen(QPen(style.colour, 1));
    painter.setBrush(style.colour);
    painter.drawEllipse(QPoint(t, line), s, s);
    painter.setPen(Qt::black);
    painter.drawText(QRect(t + 2 * s, line - t, big, 2 * t), Qt::AlignLeft | Qt::AlignVCenter,
                     G2DataSatelliteList::GetSystemName(style.system));
    line -= static_cast<int>(1.15 * t);
  }
}

void CSkyPlotView::Compose(QPaintDevice& target) {
  if (m_background.size() != size()) DrawBackground();
  QPainter painter(&target);
  painter.drawPixmap(0, 0, m_background);
  painter.setFont(font());
  const SkyPlotGeometry g(width(), height());
  const int t = QFontMetrics(font()).height();
  const int s = std::max(4, static_cast<int>(0.3 * t));
  if (m_mask != 0) {
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    const int ring = g.RingRadius(m_mask);
    painter.drawEllipse(QPoint(g.cx, g.cy), ring, ring);
  }
  for (const G2DataSatellite& satellite : m_satellites.Items()) {
    const QPoint at = g.Place(satellite.azimuth, satellite.elevation);
    const QColor colour = SystemColour(satellite.system);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(satellite.used ? colour : QColor(Qt::white));
    painter.drawEllipse(at, s, s);
    // The bottom-left corner of the text's cell, not its baseline, sits at (x + s, y - s).
    painter.drawText(QRect(at.x() + s, at.y() - s - t, 10 * t, t), Qt::AlignLeft | Qt::AlignBottom,
                     QSprintf("%d", satellite.id));
  }
}

QImage CSkyPlotView::Frame() {
  QImage image(size(), QImage::Format_RGB32);
  Compose(image);
  return image;
}

void CSkyPlotView::paintEvent(QPaintEvent*) {
  // Composed off screen, then copied in one operation.
  QPixmap frame(size());
  Compose(frame);
  QPainter(this).drawPixmap(0, 0, frame);
}

CGPSDlgSkyPlot::CGPSDlgSkyPlot(ISkyPlotSource& source, QWidget* parent) : CKWDialog(parent), m_source(source) {
  auto* stack = new QStackedLayout(Body());
  m_plot = new CSkyPlotView;
  m_grid = new CGridCtrl;
  stack->addWidget(m_plot);
  stack->addWidget(m_grid);
  m_timer = new QTimer(this);
  m_timer->setInterval(kRefreshMs);
  connect(m_timer, &QTimer::timeout, this, &CGPSDlgSkyPlot::Refresh);
  // The buttons are made with the window, so the GLONASS button is decided here.
  m_glonassCapable = m_source.IsGlonassCapable();
  SetButtonMode(m_glonassCapable ? ButtonMode::ThreeEqual : ButtonMode::OkCancel);
}

void CGPSDlgSkyPlot::OnInitDialog() {
  SetCancelButton(GetAltRightCaption());
  UpdateGlonassButton();
  SetHelpTopic(QStringLiteral("GPS_Satellite_Plot.htm"));
  SetViewMode(kPlot);
  Refresh();
  m_timer->start();
}

void CGPSDlgSkyPlot::SetViewMode(int mode) {
  m_mode = mode;
  auto* stack = static_cast<QStackedLayout*>(Body()->layout());
  if (mode == kPlot) {
    SetTitle(CLoadStr(text::SkyPlotTitle));
    SetOkButton(CLoadStr(text::ShowList), 0);
    SetHelpTopic(QStringLiteral("GPS_Satellite_Plot.htm"));
    // The list's refreshes went to the table only: the plot draws the latest list, not the one it last had.
    m_plot->SetSatellites(m_data.satellites, m_source.ElevationMask(), m_source.ReportedSystems());
    stack->setCurrentWidget(m_plot);
  } else {
    SetTitle(CLoadStr(text::SatelliteListTitle));
    SetOkButton(CLoadStr(text::ShowPlot), 0);
    SetHelpTopic(QStringLiteral("GPS_Satellite_List.htm"));
    FillList();
    stack->setCurrentWidget(m_grid);
  }
  UpdateButtons();
}

void CGPSDlgSkyPlot::OnOK() { SetViewMode(m_mode == kPlot ? kList : kPlot); }

void CGPSDlgSkyPlot::OnExtra() { OnToggleGlonass(); }

void CGPSDlgSkyPlot::OnToggleGlonass() {
  m_source.SetGlonass(!m_source.IsGlonassOn());
  UpdateGlonassButton();
}

void CGPSDlgSkyPlot::UpdateGlonassButton() {
  const bool on = m_source.IsGlonassOn();
  SetExtraButton(CLoadStr(on ? text::GlonassOff : text::GlonassOn));
  SetExtraTooltip(CLoadStr(on ? text::GlonassOffTip : text::GlonassOnTip));
  UpdateButtons();
}

void CGPSDlgSkyPlot::Refresh() {
  m_source.RequestSatellites();
  if (!m_source.GetLatestData(m_data)) return;  // the last picture or table stays
  m_data.satellites.Sort();
  if (m_mode == kPlot)
    m_plot->SetSatellites(m_data.satellites, m_source.ElevationMask(), m_source.ReportedSystems());
  else
    FillList();
}

void CGPSDlgSkyPlot::BuildList() {
  const int mask = m_data.satellites.signalMask;
  QStringList captions{CLoadStr(text::SatelliteColumn), CLoadStr(text::SystemColumn), CLoadStr(text::AzimuthColumn),
                       CLoadStr(text::ElevationColumn)};
  for (int bit = 0; bit < 6; ++bit) {
    if (!(mask & (1 << bit))) continue;
    captions << (bit == 0 && mask == 1 ? QStringLiteral("SNR") : CLoadStr(*kSignalColumns[bit]));
  }
  m_grid->DeleteAllRows();
  m_rowIcons.clear();
  m_grid->SetColumns(captions);
  m_grid->SetFixedColumnCount(1);  // the satellite stays in view while the signals scroll
  m_grid->SetListMode(false);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Up to five columns share the grid's width; more are sized to what they hold. Either way the fixed
  // satellite column is sized to its identifiers and their icons, once the first rows are written.
  m_grid->horizontalHeader()->setSectionResizeMode(m_grid->GetColumnCount() > 5 ? QHeaderView::Interactive
                                                                                : QHeaderView::Stretch);
  m_sizeColumns = true;
  m_listMask = mask;
  m_listBuilt = true;
}

void CGPSDlgSkyPlot::FillList() {
  if (!m_listBuilt || m_listMask != m_data.satellites.signalMask) BuildList();
  const auto& satellites = m_data.satellites.Items();
  const int count = static_cast<int>(satellites.size());
  while (m_grid->GetRowCount() > count) m_grid->DeleteRow(m_grid->GetRowCount());
  m_rowIcons.resize(count, 0);
  while (m_grid->GetRowCount() < count) m_grid->InsertRow({});
  for (int i = 0; i < count; ++i) {
    const G2DataSatellite& satellite = satellites[i];
    const int row = i + 1;
    SetListCell(row, 0, QSprintf("%d", satellite.id),
                satellite.used ? icon::SatelliteUsed.id : icon::SatelliteTracked.id);
    SetListCell(row, 1, G2DataSatelliteList::GetSystemName(satellite.system), 0);
    SetListCell(row, 2, QSprintf("%d°", satellite.azimuth), 0);
    SetListCell(row, 3, QSprintf("%d°", satellite.elevation), 0);
    int column = kBaseColumns;
    for (int bit = 0; bit < 6; ++bit) {
      if (!(m_listMask & (1 << bit))) continue;
      const double value = satellite.snr[bit];
      SetListCell(row, column++, value == 0 ? QString() : QSprintf("%.1f", value), 0);
    }
  }
  if (m_sizeColumns && count > 0) {
    m_grid->AutoSizeColumns();
    m_sizeColumns = false;
  }
}

void CGPSDlgSkyPlot::SetListCell(int row, int column, const QString& text, int iconId) {
  if (column >= m_grid->GetColumnCount()) return;
  if (m_grid->GetItemText(row, column) != text) m_grid->SetItemText(row, column, text);
  if (column != 0) return;
  if (static_cast<int>(m_rowIcons.size()) < row) m_rowIcons.resize(row, 0);
  if (m_rowIcons[row - 1] == iconId) return;
  m_rowIcons[row - 1] = iconId;
  m_grid->SetItemIcon(row, column, iconId);
}
