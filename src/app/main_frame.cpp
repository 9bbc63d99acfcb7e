#include "app/main_frame.h"

#include "app/app_commands.h"
#include "app/dock_layout.h"
#include "app/document_view.h"
#include "app/map_objects.h"
#include "app/setup_drawing.h"
#include "app/surface_commands.h"
#include "app/texts.h"
#include "linework/ui/line_cmd_bar.h"
#include "map/model.h"
#include "map/ui/grid_settings_dialog.h"
#include "map/ui/map_widget.h"
#include "map/ui/view_bars.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWheelEvent>

/// The point of a picked marker of a drawing layer (background_commands.cpp).
MapObject PickDrawingMarker(MapObject layer, std::int64_t key);

namespace {
/// The code of every pick a tool hears of.
constexpr int kPickCode = 2382;
}  // namespace

/// The map's view of the frame: the frame mode, map drawing and the camera stack. What it does not answer
/// here keeps the plain values of a map with no program around it.
class CMainFrame::FrameMapHost : public QLMBasicHost {
 public:
  explicit FrameMapHost(CMainFrame& frame) : m_frame(frame) {}
  [[nodiscard]] int FrameMode() const override { return m_frame.m_nFrameMode; }
  [[nodiscard]] int InstrumentKind() const override { return m_frame.m_environment.instrumentKind(); }
  [[nodiscard]] QString ProgramTitle() const override { return CLoadStr(text::ProgramTitle); }
  void PushCamera() override {
    if (m_frame.m_documentView) m_frame.m_documentView->SaveRestoreCamera(1);
  }
  void SetLastTapPoint(QPoint screen) override {
    if (m_frame.m_documentView) m_frame.m_documentView->SetLastTapPoint(screen);
  }
  void SetPickedItem(MapObject object) override {
    if (m_frame.m_documentView) m_frame.m_documentView->SetPickedItem(object);
  }
  [[nodiscard]] std::optional<Pnt> OccupiedPoint() const override { return m_frame.m_environment.occupiedPoint(); }
  [[nodiscard]] std::optional<Pnt> BacksightPoint() const override { return m_frame.m_environment.backsightPoint(); }
  [[nodiscard]] std::optional<std::array<double, 4>> BackgroundExtents() const override {
    return m_frame.m_environment.backgroundExtents();
  }
  [[nodiscard]] QString FormatDistance(double value, int decimals) const override {
    const auto& format = m_frame.m_environment.formatDistance;
    return format ? format(value, decimals) : QLMBasicHost::FormatDistance(value, decimals);
  }
  [[nodiscard]] std::optional<double> ParseDistance(const QString& text) const override {
    const auto& parse = m_frame.m_environment.parseDistance;
    return parse ? parse(text) : QLMBasicHost::ParseDistance(text);
  }
  [[nodiscard]] bool MapToolbarOn() const override { return m_frame.m_environment.mapToolbarOn(); }
  void ShowMapToolbar(const Pnt& point) override { m_frame.m_environment.showMapToolbar(point); }
  [[nodiscard]] bool InstrumentCanSearch() const override { return m_frame.m_environment.instrumentCanSearch(); }
  [[nodiscard]] bool ReceiverReversesArrow() const override { return m_frame.m_environment.receiverReversesArrow(); }
  void SetCurrentPosition(double northing, double easting, double elevation, double speed, double heading) override {
    m_frame.m_environment.livePosition(northing, easting, elevation, speed, heading);
  }
  [[nodiscard]] int ObjectKind(MapObject object) const override { return MapObjectKind(object); }
  [[nodiscard]] MapObject ObjectParent(MapObject object) const override { return MapObjectParent(object); }
  [[nodiscard]] QString ObjectLabel(MapObject object) const override { return MapObjectLabel(object); }
  [[nodiscard]] MapObject ChildForKey(MapObject object, std::int64_t key) override {
    return m_frame.m_environment.childForKey(object, key);
  }
  [[nodiscard]] MapObject PickRecordForMarker(MapObject layer, std::int64_t key) override {
    return PickDrawingMarker(layer, key);
  }
  // A pick goes to the tool that took the picks (SetMouseOperator), with the object and its item: a point
  // (kind 2), a figure (kind 3; none, nothing), or the end of a selection (kind 9).
  void OnPickPoint(MapObject point, std::int64_t item) override {
    if (m_frame.m_pPickTarget) m_frame.m_pPickTarget->InputCallback(kPickCode, point, static_cast<MapObject>(item), 2);
  }
  void OnPickLine(std::int64_t figure) override {
    if (figure && m_frame.m_pPickTarget)
      m_frame.m_pPickTarget->InputCallback(kPickCode, static_cast<MapObject>(figure), 0, 3);
  }
  void OnPickDone() override {
    if (m_frame.m_pPickTarget) m_frame.m_pPickTarget->InputCallback(kPickCode, 0, 0, 9);
  }
  void PaintPointLabels(QPainter& painter) override { m_frame.m_environment.paintPointLabels(painter); }
  void SetCurrentPoint(MapObject object) override {
    if (const std::optional<Pnt> point = MapObjectPoint(object)) m_frame.SetCurrentPoint(&*point);
  }
  void SetPickedVertex(MapObject object, std::int64_t key) override { m_frame.m_environment.pickedVertex(object, key); }
  void ShowParcelTool(MapObject object) override { m_frame.m_environment.showParcelTool(object); }
  void SetSelectedAlignment(MapObject element) override { m_frame.SetSelectedAlignment(element); }
  void SetSelectedFigure(std::int64_t vertexKey) override { m_frame.SetSelectedFigure(vertexKey); }
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  int ChooseFromPopup(const QString& title, const QStringList& entries, QPoint at) override {
    CMenuPopup popup;
    QStringList lines = entries;
    if (!title.isEmpty()) lines.prepend(title);
    if (!popup.Build(lines, !title.isEmpty(), -1)) return -1;
    return popup.Track(at.x(), at.y(), &m_frame);
  }

 private:
  CMainFrame& m_frame;
};

std::vector<BarCreation> BarCreationOrder(bool landscape, bool instrumentRight) {
  const DockSide instrumentSide = instrumentRight ? DockSide::Right : DockSide::Left;
  const BarCreation instrument{FrameBar::Instrument, 2059, 2059, instrumentSide};
  const BarCreation stake{FrameBar::StakeBar, 2076, 2076, DockSide::Bottom};
  const BarCreation viewControl{FrameBar::ViewControl, 2065, 2065, DockSide::Top};
  const auto bottom = [](FrameBar bar, int id) { return BarCreation{bar, id, id, DockSide::Bottom}; };
  std::vector<BarCreation> order;
  if (landscape) order.insert(order.end(), {instrument, stake, viewControl});
  order.insert(order.end(), {
                                bottom(FrameBar::TravIntersect, 2032),
                                {FrameBar::SectionViewBar, 2636, 2636, DockSide::Top},
                                bottom(FrameBar::DrawToolbar, 2902),
                                bottom(FrameBar::PatternToolbar, 2906),
                                bottom(FrameBar::ResectionToolbar, 2975),
                                bottom(FrameBar::LinePartitionToolbar, 2979),
                                bottom(FrameBar::TemplateSaveToolbar, 2983),
                                bottom(FrameBar::TemplateOpenToolbar, 2986),
                                bottom(FrameBar::LineCmdBar, 2027),
                                bottom(FrameBar::ParcelTool, 2028),
                                bottom(FrameBar::SelectPointToolbar, 2069),
                                bottom(FrameBar::SelectLineToolbar, 2905),
                                bottom(FrameBar::OffsetIntersect, 2057),
                                bottom(FrameBar::OffsetToolbar, 2889),
                                bottom(FrameBar::Control3D, 2109),
                                bottom(FrameBar::InvertTool, 2113),
                                bottom(FrameBar::InverseToolbar, 2163),
                                bottom(FrameBar::AreaToolbar, 2696),
                                bottom(FrameBar::SurfaceToolbar, 2850),
                                // The baseline bar takes the area bar's window id; tools rely on it.
                                {FrameBar::BaselineToolbar, 2813, 2696, DockSide::Bottom},
                                bottom(FrameBar::MapToolbar, 2189),
                                bottom(FrameBar::PointTool, 2031),
                                bottom(FrameBar::MapViewBar, 2578),
                                bottom(FrameBar::TopoToolbar1, 2029),
                                bottom(FrameBar::TopoToolbar2, 2147),
                                bottom(FrameBar::TopoToolbar3, 2901),
                            });
  if (!landscape) order.insert(order.end(), {viewControl, stake, instrument});
  order.push_back({FrameBar::ObservationToolbar, 2992, 2992, DockSide::Top});
  return order;
}

CMainFrame::CMainFrame(FrameEnvironment environment, QWidget* parent)
    : QMainWindow(parent), m_environment(std::move(environment)) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(CLoadStr(text::ProgramTitle));
  // The instrument's and receiver's threads report through these, so that a report carries nothing of its
  // own across threads but the message's name, which the signal copies.
  connect(this, &CMainFrame::TrackUpdatePosted, this, &CMainFrame::ApplyTrackUpdate, Qt::QueuedConnection);
  connect(this, &CMainFrame::DistoPulsePosted, this, &CMainFrame::ApplyDistoPulse, Qt::QueuedConnection);
  connect(
      this, &CMainFrame::GnssMessagePosted, this, [this](const QString& name) { m_environment.gnssMessage(name); },
      Qt::QueuedConnection);
  setMinimumSize(240, 240);  // 320 x 240 either way up.
  resize(OpeningSize());
  ApplyWindowScale();
  m_helpExists.fill(2);

  m_scene = std::make_unique<scene::Scene>();
  QLMModelSettings modelSettings;
  modelSettings.loadBitmap = LoadMapBitmap;
  modelSettings.scaleY = CHiDpi::Program().Scale();
  m_model = std::make_unique<QLMModel>(*m_scene, std::move(modelSettings));
  m_host = std::make_unique<FrameMapHost>(*this);
  m_view = std::make_unique<QLMView>(*m_model, *m_host);
  m_documentView = std::make_unique<CQuenterlodeView>(*m_view, [this] { return m_nFrameMode; });
  m_gridSettings = std::make_unique<C3DGridSettings>(*m_view);

  auto* client = new QWidget(this);
  m_dock = new FrameDockLayout(client);
  m_dock->setContentsMargins(0, 0, 0, 0);
  m_dock->SetRowWidth(CHiDpi::Program().ScaleX(theme::kBarRowWidth));
  m_mapWidget = new QLMMapWidget(*m_view, client);
  m_mapWidget->setObjectName(QStringLiteral("map"));
  m_mapWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_dock->SetCentre(m_mapWidget);
  setCentralWidget(client);
  m_documentView->SetCursorWindow(m_mapWidget);

  m_view->SetWindowSize(m_mapWidget->size());
  m_view->Init();
  CreateControlBars();
  m_documentView->SetSelectOperator(1);
  ShowBars();
  qApp->installEventFilter(this);
}

QSize CMainFrame::OpeningSize() {
  // The frame covers the whole screen; without one it takes the size the screens are designed for.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
  return {1024, 640};
}

CMainFrame::~CMainFrame() {
  // The bars and the map window refer to the view; they go before it does. The client is deleted where it
  // stands: taking it out of the frame first would restyle every bar once more on the way out.
  delete centralWidget();
}

IMapHost& CMainFrame::Host() const { return *m_host; }

void CMainFrame::ApplyWindowScale() {
  // The design scale follows the window's short side; the screens and the bars take a changed scale at once.
  CHiDpi& dpi = CHiDpi::Program();
  const double before = dpi.Scale();
  dpi.SetWindowSize(size());
  if (dpi.Scale() == before) return;
  // The map's labels, markers and window texts follow the design scale as the bars do.
  if (m_model) m_model->Settings().scaleY = dpi.Scale();
  if (m_dock) m_dock->SetRowWidth(dpi.ScaleX(theme::kBarRowWidth));
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) theme::Apply(*application);
  for (CKWToolbar* bar : m_bars)
    if (bar) bar->ApplyScaling();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ApplyWindowScale();
}

void CMainFrame::SetMapHostSettings(const MapHostSettings& settings) {
  // Colour indexes of the map: black drawing on white, or white drawing on black.
  const bool black = settings.mapColour == 1;
  m_host->windowColour = black ? 0 : 7;
  m_host->foreground = black ? 7 : 0;
  // The model's foreground value, which blends the marker bitmaps, colours the head-up font and maps the
  // DXF drawing colours, follows the map: 255 on a black map, 0 on a white one.
  const int foregroundValue = black ? 255 : 0;
  if (m_model->Settings().foreground != foregroundValue) {
    m_model->Settings().foreground = foregroundValue;
    m_model->InitStyleLibrary();
  }
  m_host->displayTheme = settings.displayTheme;
  m_host->oriented = settings.coordinatesOriented;
  m_host->viewDebug = settings.viewDebug;
  m_host->folder = settings.programFolder;
  m_view->Update(1);
}

bool CMainFrame::CreateControlBars() {
  // The bars this program builds; every other entry of the plan stays empty and is skipped. The view control
  // and the bars whose tools make them on first use are made when they are first shown or asked for.
  m_mapViewBar = new CMapViewBar;
  m_sectionViewBar = new CQLMSectionViewbar(*m_view);
  connect(m_mapViewBar, &CMapViewBar::BackRequested, this, [this] { ShowMapViewBar(0, nullptr); });
  const bool instrumentRight = m_environment.instrumentControlsSide() == 1;
  m_barOrder = BarCreationOrder(height() < width(), instrumentRight);
  for (const BarCreation& creation : m_barOrder) {
    if (creation.bar == FrameBar::ViewControl || m_environment.barOnFirstUse(creation.bar)) {
      m_barWaits[static_cast<std::size_t>(creation.bar)] = true;
      continue;
    }
    // A bar that nothing makes yet waits for its first use too: its maker may come with a bar made later in
    // the order (the resection's with the instrument bar, which a portrait screen makes last).
    if (CKWToolbar* bar = MakeBar(creation.bar))
      AddBar(creation, bar);
    else
      m_barWaits[static_cast<std::size_t>(creation.bar)] = true;
  }
  return true;
}

CKWToolbar* CMainFrame::MakeBar(FrameBar bar) {
  switch (bar) {
    case FrameBar::ViewControl: {
      m_viewControl = new CViewControlDlg(*m_view, *this);
      // Nothing in this program manages backgrounds yet, and the 3D control bar is not hosted.
      for (int id : {CViewControlDlg::kBackgrounds, CViewControlDlg::k3DControl})
        if (CBtn* button = m_viewControl->Button(id)) button->setEnabled(false);
      return m_viewControl;
    }
    case FrameBar::MapViewBar:
      return m_mapViewBar;
    case FrameBar::SectionViewBar:
      return m_sectionViewBar;
    default:
      return m_environment.makeBar(bar, *this);
  }
}

void CMainFrame::AddBar(const BarCreation& creation, CKWToolbar* bar) {
  const auto index = static_cast<std::size_t>(creation.bar);
  m_bars[index] = bar;
  m_windowIds[index] = creation.windowId;
  bar->setObjectName(QStringLiteral("bar%1").arg(creation.templateId));
  bar->setParent(centralWidget());
  // A bar lays out its own buttons; the frame gives it its height along an edge, the rest goes to the map.
  // Its border faces the map: the edge opposite the side it docks on.
  const bool across = creation.side == DockSide::Top || creation.side == DockSide::Bottom;
  const Qt::Edge facing = across ? (creation.side == DockSide::Top ? Qt::BottomEdge : Qt::TopEdge)
                                 : (creation.side == DockSide::Left ? Qt::RightEdge : Qt::LeftEdge);
  bar->SetBorderEdge(facing);
  // A bar at a side may be widened to meet the rows of the bars across.
  bar->setSizePolicy(QSizePolicy::Preferred, across ? QSizePolicy::Fixed : QSizePolicy::Preferred);
  // The bars dock in the order of the plan, each on its edge of the room the bars before it left; a bar made on
  // first use takes its place in that order.
  int position = 0;
  for (const BarCreation& earlier : m_barOrder) {
    if (earlier.bar == creation.bar) break;
    if (m_bars[static_cast<std::size_t>(earlier.bar)]) ++position;
  }
  m_dock->InsertBar(position, bar, creation.side);
  bar->hide();
}

CKWToolbar* CMainFrame::Bar(FrameBar bar) const {
  const auto index = static_cast<std::size_t>(bar);
  if (m_barWaits[index]) {
    auto* frame = const_cast<CMainFrame*>(this);
    frame->m_barWaits[index] = false;
    for (const BarCreation& creation : m_barOrder)
      if (creation.bar == bar) {
        if (CKWToolbar* made = frame->MakeBar(bar)) frame->AddBar(creation, made);
        break;
      }
  }
  return m_bars[index];
}

void CMainFrame::ShowBars() {
  ++m_showBarsRuns;
  IMapHost& host = *m_host;
  const bool mapWas = host.IsMapEnabled();
  host.SetMapEnabled(false);
  FrameBarState state;
  state.mode = m_nFrameMode;
  state.topoRow = m_nTopoRow;
  state.row2ViewControl = m_bRow2ViewControl;
  state.row2Instrument = m_bRow2InstrumentBar;
  state.observationBar = m_bObservationBar;
  state.projectReady = m_environment.projectReady();
  state.instrumentKind = m_environment.instrumentKind();
  state.rangefinder = m_environment.rangefinder();
  const FrameBarSet shown = BarsShown(state);
  // One layout pass for the lot, once every bar has its visibility.
  centralWidget()->setUpdatesEnabled(false);
  // A bar that waits for its first use is made only when it is to be shown.
  for (FrameBar bar : ShowOrder()) {
    const bool show = shown.test(static_cast<std::size_t>(bar));
    if (CKWToolbar* widget = show ? Bar(bar) : m_bars[static_cast<std::size_t>(bar)]) widget->setVisible(show);
  }
  centralWidget()->setUpdatesEnabled(true);
  host.SetMapEnabled(mapWas);
}

void CMainFrame::SetSelectOperator(int mode) { m_documentView->SetSelectOperator(mode); }

void CMainFrame::ShowToolBar(FrameBar bar, int mode, int show, int& savedMode) {
  CKWToolbar* widget = Bar(bar);
  if (!widget) return;
  if (show) {
    savedMode = m_nFrameMode;
    m_pActiveBar = widget;
    m_nFrameMode = mode;
  } else {
    m_nFrameMode = savedMode == mode ? kModeTopo : savedMode;
    m_pActiveBar = nullptr;
  }
}

void CMainFrame::ShowTopoToolbars(int show, int row) {
  if (m_nFrameMode != kModeTopo && m_nFrameMode != kModeTopoRow2) return ShowBars();
  if (m_nFrameMode == kModeTopo && show && row >= 0 && row != m_nTopoRow) {
    m_nTopoRow = row;
    // The line command bar lays itself out in one row or two by the topo row.
    if (auto* lineBar = dynamic_cast<CLineCmdBar*>(BarIfMade(FrameBar::LineCmdBar))) lineBar->SetRowMode(row);
  }
  // The topo rows follow the mode in the visibility pass; which one shows is `m_nTopoRow`.
  SetSelectOperator(show ? 1 : 0);
  ShowBars();
}

void CMainFrame::ShowTopoRow2(int show) {
  if (show) {
    m_nFrameMode = kModeTopoRow2;
    m_pActiveBar = Bar(FrameBar::TopoToolbar2);
  } else {
    m_nFrameMode = kModeTopo;
    m_pActiveBar = nullptr;
  }
  ShowBars();
}

void CMainFrame::SetRow2ViewControl(int value) {
  m_bRow2ViewControl = value != 0;
  ShowBars();
}

void CMainFrame::SetRow2InstrumentBar(int value) {
  m_bRow2InstrumentBar = value != 0;
  ShowBars();
}

void CMainFrame::ShowObservationToolbar(bool show) {
  m_bObservationBar = show;
  ShowBars();
}

CQLMControl* CMainFrame::ShowSectionView(int show) {
  if (!m_sectionViewBar) {
    ShowBars();
    return nullptr;
  }
  if (show) {
    m_sectionViewSaved = m_nFrameMode;
    m_nFrameMode = kModeSectionView;
    m_pActiveBar = m_sectionViewBar;
  } else {
    m_nFrameMode = kModeStake;
    m_pActiveBar = nullptr;
  }
  ShowBars();
  if (!show) return nullptr;
  CQLMControl& window = m_sectionViewBar->Prepare();
  m_sectionViewBar->update();
  return &window;
}

void CMainFrame::SetViewControlMode(int mode) {
  if (auto* viewControl = qobject_cast<CViewControlDlg*>(Bar(FrameBar::ViewControl))) viewControl->SetFullColour(mode);
}

void CMainFrame::ShowStakeBar(int show) {
  CKWToolbar* bar = Bar(FrameBar::StakeBar);
  if (!bar) return ShowBars();
  if (show) {
    ShowToolBar(FrameBar::StakeBar, kModeStake, 1, m_stakeBarSaved);
    if (auto* viewControl = qobject_cast<CViewControlDlg*>(Bar(FrameBar::ViewControl))) viewControl->SetFullColour(0);
    SetSelectOperator(0);
  } else {
    m_nFrameMode = m_stakeBarSaved == kModeStake ? kModeTopo : m_stakeBarSaved;
    if (auto* viewControl = qobject_cast<CViewControlDlg*>(Bar(FrameBar::ViewControl))) viewControl->SetFullColour(1);
    SetSelectOperator(1);
    m_bSurfaceStaking = false;  // a surface staking ends with the bar
    SetActiveBar(FrameBar::StakeBar, 0);
    m_view->SetStatusText({}, 0);
  }
  ShowBars();
}

void CMainFrame::ShowStakeBarForLine(int show) {
  if (!Bar(FrameBar::StakeBar)) return ShowBars();
  ShowToolBar(FrameBar::StakeBar, kModeStake, show, m_stakeLineSaved);
  if (!show) m_view->SetStatusText({}, 0);
  SetSelectOperator(show ? 0 : 1);
  ShowBars();
}

void CMainFrame::ShowStakeBarForElevation(int show) {
  CKWToolbar* bar = Bar(FrameBar::StakeBar);
  if (!bar) return ShowBars();
  if (show) {
    m_pActiveBar = bar;
    m_nFrameMode = kModeStake;
  } else {
    m_nFrameMode = kModeTopo;
    m_pActiveBar = nullptr;
    m_view->SetStatusText({}, 0);
  }
  SetSelectOperator(show ? 0 : 1);
  ShowBars();
}

void CMainFrame::ShowStakeBarForSurface(int show) {
  CKWToolbar* bar = Bar(FrameBar::StakeBar);
  if (!bar) return ShowBars();
  if (show) {
    m_bSurfaceStaking = true;
    m_environment.setStakeToSurface(true);
    m_pActiveBar = bar;
    m_nFrameMode = kModeStake;
  } else {
    m_nFrameMode = kModeTopo;
    m_pActiveBar = nullptr;
    m_bSurfaceStaking = false;
    m_view->SetStatusText({}, 0);
  }
  SetSelectOperator(show ? 0 : 1);
  ShowBars();
}

CMapViewBar* CMainFrame::ShowMapViewBar(int show, CKWDialog* requester) {
  if (!m_mapViewBar) {
    ShowBars();
    return nullptr;
  }
  if (show) {
    m_mapViewRequester = requester;
    ShowToolBar(FrameBar::MapViewBar, kModeMapViewBar, 1, m_mapViewBarSaved);
    m_mapViewBar->Show(requester);
    ShowBars();
    ReapplyFullScreen();
  } else {
    m_mapViewRequester = nullptr;
    m_nFrameMode = kModeTopo;
    m_pActiveBar = nullptr;
    ShowBars();
  }
  return m_mapViewBar;
}

bool CMainFrame::HasBarHelp(int type, QString* path) {
  if (type < 0 || type >= kBarHelpTypes) return false;
  const QString page = BarHelpPage(type, m_environment.stakeoutMode());
  const QString full = App().GetHelpFolder() + u'/' + page;
  auto& cached = m_helpExists[static_cast<std::size_t>(type)];
  if (cached == 2) cached = !page.isEmpty() && !App().GetHelpFolder().isEmpty() && QFileInfo(full).isFile() ? 1 : 0;
  if (cached != 1) return false;
  if (path) *path = full;
  return true;
}

bool CMainFrame::HasBarHelp(int type) const { return const_cast<CMainFrame*>(this)->HasBarHelp(type, nullptr); }

void CMainFrame::ShowBarHelp(int type) {
  QString path;
  if (HasBarHelp(type, &path)) {
    SetFullScreen(false);
    App().OpenHelpPage(path);
    return;
  }
  CPrompt prompt(CLoadStr(text::ProgramTitle), 4, this);
  prompt.ShowMessage(CLoadStr(text::HelpPageMissing));
}

void CMainFrame::ZoomExtents() { m_documentView->ZoomExtents(); }
void CMainFrame::SetZoomMode(int on) { m_documentView->SetZoomMode(on); }
void CMainFrame::SetZoomWindowMode(int on) { m_documentView->SetZoomWindowMode(on); }
void CMainFrame::SetPanMode(int on) { m_documentView->SetPanMode(on); }
void CMainFrame::SetOrbitMode(int on) { m_documentView->SetOrbitMode(on); }
void CMainFrame::RestorePreviousCamera() { m_documentView->SaveRestoreCamera(0); }

void CMainFrame::OpenMapSettings() {
  // The map labels of the program settings; the grid settings open from the 3D bar.
  if (!m_environment.hasCommand(kCmdMapLabelSettings)) return;
  m_environment.suppressMainMenu();
  OnCommand(kCmdMapLabelSettings);
}

bool CMainFrame::InstrumentBarVisible() const {
  const CKWToolbar* bar = Bar(FrameBar::Instrument);
  return bar && bar->isVisible();
}

int CMainFrame::CurrentBarType() const {
  // The bar types of the help pages follow the frame modes; the topo rows share type 3.
  return m_nFrameMode == kModeTopoRow2 ? kModeTopo : m_nFrameMode;
}

int CMainFrame::ChooseFromMenu(const std::vector<std::pair<int, QString>>& items, QPoint at) {
  QMenu menu(this);
  for (const auto& [number, label] : items) {
    if (number == 0) menu.addSeparator();
    menu.addAction(label)->setData(number);
  }
  const QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toInt() : -1;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (PointerInputHeld(watched, *event)) return true;
  if (watched == m_mapWidget && MapInput(*event)) return true;
  m_keyClaim.Seen(*event);
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  // Keys typed in this window only, and not while a dialog runs modally over it.
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this || QApplication::activeModalWidget()) return false;
  if (!m_keyClaim.Claim(*widget, *event)) return false;
  // A key typed on the view control bar (its button keeps the focus after a tap) is the bar's first: in a
  // camera mode it steps the camera or leaves the mode with Esc, and goes no further.
  auto& key = *static_cast<QKeyEvent*>(event);
  if (m_viewControl && m_viewControl->isAncestorOf(widget) && m_viewControl->PreTranslateKey(key)) return true;
  return PreTranslateKey(key);
}

bool CMainFrame::MapInput(QEvent& event) {
  const bool ready = m_environment.projectReady();
  if (event.type() == QEvent::Wheel) {
    // Before a project is open the map does not zoom; after, each turn of the wheel is one zoom step about
    // the centre: out when turned towards the user, else in.
    if (ready) m_view->ZoomStep(static_cast<QWheelEvent&>(event).angleDelta().y() < 0 ? -1 : 1, 0);
    return true;
  }
  if (event.type() == QEvent::MouseButtonPress && static_cast<QMouseEvent&>(event).button() == Qt::MiddleButton) {
    if (ready) m_view->PanStep(0, 1, 0);
    return true;
  }
  return false;
}

bool CMainFrame::PointerInputHeld(QObject* watched, QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      break;
    default:
      return false;
  }
  if (!m_pInputOwner || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget == m_pInputOwner || m_pInputOwner->isAncestorOf(widget)) return false;
  // A list opened from a grid cell, and a progress window tapped inside, keep their input.
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->inherits("QComboBox") && focus->parentWidget() && focus->parentWidget()->inherits("CGridCtrl"))
    return false;
  if (event.type() != QEvent::Wheel && focus &&
      focus->window()->objectName().compare(u"CProgressWnd", Qt::CaseInsensitive) == 0) {
    const QPoint at = static_cast<QMouseEvent&>(event).globalPosition().toPoint();
    if (focus->window()->frameGeometry().contains(at)) return false;
  }
  m_pInputOwner->setFocus();
  return true;
}

bool CMainFrame::PreTranslateKey(QKeyEvent& key) {
  // The key map, unless the topo toolbar's point-ID box is being typed in.
  const QWidget* focus = focusWidget();
  const CKWToolbar* topo = Bar(FrameBar::TopoToolbar1);
  const bool pointIdBox = focus && topo && topo->isAncestorOf(focus) && focus->objectName() == u"pointId";
  if (!pointIdBox && m_environment.handleKey(VirtualKeyFromQt(key.key()), m_nFrameMode)) return true;
  if (App().IsActionKey(KeyAction::Sip, key)) {
    switch (App().GetKeyboardType()) {
      case KeyboardType::Keypad:
        if (QWidget* focus = QApplication::focusWidget()) App().EditWithKeypad(focus, false, 0);
        break;
      case KeyboardType::InputPanel:
      case KeyboardType::InputPanelAlt:
        App().SetInputPanel(!App().IsInputPanelUp());
        break;
    }
    return true;
  }
  // The arrows move the map in the view control's navigation mode and still reach the focused control.
  switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (m_viewControl) m_viewControl->PreTranslateKey(key);
      break;
    default:
      break;
  }
  return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_closeAllowed) {
    event->accept();
    return;
  }
  event->ignore();
  emit CloseRequested();
}

bool CMainFrame::HasSurfaceManager() const { return m_environment.hasCommand(kCmdSurfaceManager); }

void CMainFrame::OpenSurfaceManager() {
  if (!m_environment.hasCommand(kCmdSurfaceManager)) return;
  m_environment.suppressMainMenu();
  OnCommand(kCmdSurfaceManager);
}

bool CMainFrame::HasBackgroundManager() const { return m_environment.hasCommand(kCmdBackgroundManager); }

void CMainFrame::OpenBackgroundManager() {
  if (!m_environment.hasCommand(kCmdBackgroundManager)) return;
  m_environment.suppressMainMenu();
  OnCommand(kCmdBackgroundManager);
}

void CMainFrame::OnCommand(int id) {
  if (id == kCmdMainMenu) {
    m_environment.mainMenuCommand();
    return;
  }
  m_environment.runCommand(id);
}

void CMainFrame::PostCommand(int id) {
  QMetaObject::invokeMethod(
      this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::SetSelectedAlignment(MapObject element) {
  m_pSelectedAlignment = element;
  PostCommand(kCmdRoadSettings);
}

void CMainFrame::SetFullScreen(bool on) {
  // The system's task bar gives way to a full-screen window and comes back when the window leaves that state,
  // which leaves the frame as large as the bars let it be; the frame has no menu bar of its own to hide.
  m_fullScreen = on;
  const Qt::WindowStates state = windowState();
  setWindowState(on ? state | Qt::WindowFullScreen : (state & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
  if (on && isVisible()) {
    raise();
    activateWindow();
  }
}

void CMainFrame::SetNotifyIcon(bool on) {
  if (!on) {
    delete m_notifyIcon;
    m_notifyIcon = nullptr;
    return;
  }
  if (!m_notifyIcon) {
    m_notifyIcon = new QSystemTrayIcon(QIcon(IconPixmap(icon::Desktop.id, 32, theme::kText)), this);
    m_notifyIcon->setToolTip(CLoadStr(text::ProgramTitle));
    connect(m_notifyIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
      // The tap brings the program back over the whole screen; the icon has done its work.
      showMaximized();
      SetFullScreen(true);
      QMetaObject::invokeMethod(
          this, [this] { SetNotifyIcon(false); }, Qt::QueuedConnection);
    });
  }
  m_notifyIcon->show();
}

bool CMainFrame::event(QEvent* event) {
  // Coming back to the frame (from a help page, say) takes the screen again; it is active already.
  if (event->type() == QEvent::WindowActivate) {
    m_fullScreen = true;
    setWindowState(windowState() | Qt::WindowFullScreen);
  }
  return QMainWindow::event(event);
}

void CMainFrame::SetInputOwner(QWidget* owner) {
  if (!m_pInputOwner) m_pInputOwner = owner;
}

void CMainFrame::ReleaseInputOwner(QWidget* owner) {
  if (owner == m_pInputOwner) m_pInputOwner = nullptr;
  raise();
  activateWindow();
}

void CMainFrame::SetCurrentPoint(const Pnt* point) {
  std::optional<Pnt> stored;
  if (!point) {
    if (m_strCurrentPoint.isEmpty()) return;
    stored = m_environment.findStoredPoint(m_strCurrentPoint);
    if (!stored) return;
    point = &*stored;
  }
  m_strCurrentPoint = point->name;
  if (m_nFrameMode >= kModeTopo && m_nFrameMode <= kModeLineCmd) m_environment.showPointTool(*point);
  if (stored) m_environment.stakeNextPoint(*stored);
}

void CMainFrame::SetMouseOperator(int op, IMapPickTarget* target) {
  m_nMouseOperator = op;
  m_pPickTarget = target;
  m_documentView->SetSelectOperator(op);
  if (m_viewControl) m_viewControl->ClearCameraMode();
}

void CMainFrame::ResetMouseOperator() {
  // The tool that took the picks lets go of them: later picks reach no one that has finished.
  m_pPickTarget = nullptr;
  m_view->SetStatusText({}, 0);
  m_documentView->SetSelectOperator(1);
}

void CMainFrame::PostTrackUpdate(const TrackUpdate& update) {
  {
    const std::lock_guard lock(m_trackLock);
    m_track = update;
  }
  emit TrackUpdatePosted();
}

void CMainFrame::ApplyTrackUpdate() {
  TrackUpdate update;
  {
    const std::lock_guard lock(m_trackLock);
    update = m_track;
  }
  m_view->SetCurrentPosition(update.northing, update.easting, update.elevation, update.speed, update.heading);
}

void CMainFrame::PostDistoPulse(const Shot& shot) {
  {
    const std::lock_guard lock(m_distoLock);
    m_pDistoShot = shot;
  }
  emit DistoPulsePosted();
}

void CMainFrame::ApplyDistoPulse() {
  Shot shot;
  {
    const std::lock_guard lock(m_distoLock);
    shot = m_pDistoShot;
  }
  m_environment.showDistoShot(shot);
}

void CMainFrame::PostGnssMessage(const QString& name) { emit GnssMessagePosted(name); }
