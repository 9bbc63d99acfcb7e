#include "app/main_frame.h"
#include "app/app_commands.h"
#include "app/document_view.h"
#include "app/frame_modes.h"
#include "app/texts.h"

#include "map/ui/map_widget.h"
#include "map/ui/view_bars.h"
#include "map/ui/view_control_bar.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "platform/widgets/toolbar.h"
#include "ui/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

bool Shows(const FrameBarSet& set, FrameBar bar) { return set.test(static_cast<std::size_t>(bar)); }

FrameBarState Ready(int mode, int kind = kInstrumentTotalStation) {
  FrameBarState state;
  state.mode = mode;
  state.projectReady = true;
  state.instrumentKind = kind;
  return state;
}

FrameEnvironment ReadyEnvironment() {
  FrameEnvironment environment;
  environment.projectReady = [] { return true; };
  environment.instrumentKind = [] { return static_cast<int>(kInstrumentTotalStation); };
  return environment;
}

class HelpApp : public CZUZezeApp {
 public:
  QString folder;
  QStringList opened;
  [[nodiscard]] QString GetHelpFolder() const override { return folder; }
  bool OpenHelpPage(const QString& path) override {
    opened << path;
    return true;
  }
};

/// The program's help folder, a fresh one of its own for as long as this lives.
struct HelpFolder {
  QTemporaryDir dir;
  HelpApp app;
  HelpFolder() {
    app.folder = dir.path();
    SetApp(&app);
  }
  ~HelpFolder() { SetApp(nullptr); }
  HelpFolder(const HelpFolder&) = delete;
  HelpFolder& operator=(const HelpFolder&) = delete;
  /// Puts an empty help page `name` into the folder.
  void AddPage(const QString& name) const {
    QFile page(dir.filePath(name));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  }
};

/// The place of `widget` in the nested layout that holds it; -1 when none does.
int DockIndex(QLayout* layout, QWidget* widget) {
  if (!layout) return -1;
  if (const int index = layout->indexOf(widget); index >= 0) return index;
  for (int i = 0; i < layout->count(); ++i)
    if (const int index = DockIndex(layout->itemAt(i)->layout(), widget); index >= 0) return index;
  return -1;
}

}  // namespace

TEST(FrameModes, EachModeShowsItsToolWithTheInstrumentAndViewControlWhereTheTableSaysSo) {
  const struct {
    int mode;
    FrameBar tool;
    bool instrument, viewControl;
  } cases[] = {
      {3, FrameBar::TopoToolbar3, true, true},      {5, FrameBar::PointTool, false, true},
      {7, FrameBar::StakeBar, true, true},          {9, FrameBar::SelectPointToolbar, false, true},
      {19, FrameBar::MapToolbar, true, true},       {21, FrameBar::MapViewBar, false, true},
      {22, FrameBar::SectionViewBar, true, false},  {24, FrameBar::BaselineToolbar, false, true},
      {26, FrameBar::ResectionToolbar, true, true}, {29, FrameBar::TemplateOpenToolbar, false, true},
      {15, FrameBar::ViewControl, false, true},     {99, FrameBar::ViewControl, false, true},
  };
  for (const auto& c : cases) {
    const FrameBarSet shown = BarsShown(Ready(c.mode));
    EXPECT_TRUE(Shows(shown, c.tool)) << c.mode;
    EXPECT_EQ(Shows(shown, FrameBar::Instrument), c.instrument) << c.mode;
    EXPECT_EQ(Shows(shown, FrameBar::ViewControl), c.viewControl) << c.mode;
    const std::size_t expected = (c.tool != FrameBar::ViewControl) + c.instrument + c.viewControl + (c.mode == 22);
    EXPECT_EQ(shown.count(), expected) << "nothing else shows in mode " << c.mode;
  }
  EXPECT_TRUE(Shows(BarsShown(Ready(22)), FrameBar::StakeBar)) << "the section view stakes on";
}

TEST(FrameModes, TopoRowsAndTheSecondRowFollowTheirFlags) {
  FrameBarState state = Ready(3);
  state.topoRow = 2;
  EXPECT_TRUE(Shows(BarsShown(state), FrameBar::TopoToolbar1));
  EXPECT_FALSE(Shows(BarsShown(state), FrameBar::TopoToolbar3));
  state.mode = 4;
  state.row2ViewControl = false;
  const FrameBarSet row2 = BarsShown(state);
  EXPECT_TRUE(Shows(row2, FrameBar::TopoToolbar2));
  EXPECT_FALSE(Shows(row2, FrameBar::ViewControl));
  EXPECT_TRUE(Shows(row2, FrameBar::Instrument));
}

TEST(FrameModes, NoProjectNoInstrumentOrARangefinderHideTheInstrumentAndTheObservationBarShowsInEveryMode) {
  FrameBarState before = Ready(3);
  before.projectReady = false;
  const FrameBarSet first = BarsShown(before);
  EXPECT_FALSE(Shows(first, FrameBar::TopoToolbar3));
  EXPECT_FALSE(Shows(first, FrameBar::Instrument));
  EXPECT_FALSE(Shows(first, FrameBar::ViewControl));
  for (int mode : {3, 7, 19, 22, 26}) {
    EXPECT_FALSE(Shows(BarsShown(Ready(mode, kInstrumentNone)), FrameBar::Instrument)) << mode;
    FrameBarState rangefinder = Ready(mode, kInstrumentRobotic);
    rangefinder.rangefinder = true;
    EXPECT_FALSE(Shows(BarsShown(rangefinder), FrameBar::Instrument)) << mode;
  }
  for (int mode = 3; mode <= 30; ++mode) {
    FrameBarState state = Ready(mode);
    state.observationBar = true;
    EXPECT_TRUE(Shows(BarsShown(state), FrameBar::ObservationToolbar)) << mode;
  }
}

TEST(FrameBars, TheInstrumentBarComesBeforeTheToolBarsInLandscapeAndAfterThemInPortrait) {
  const auto position = [](const std::vector<BarCreation>& order, FrameBar bar) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i].bar == bar) return static_cast<int>(i);
    return -1;
  };
  const auto landscape = BarCreationOrder(true, true);
  const auto portrait = BarCreationOrder(false, false);
  EXPECT_EQ(landscape.size(), static_cast<std::size_t>(kFrameBarCount));
  EXPECT_EQ(portrait.size(), static_cast<std::size_t>(kFrameBarCount));
  EXPECT_EQ(position(landscape, FrameBar::Instrument), 0);
  EXPECT_EQ(landscape.front().side, DockSide::Right);
  EXPECT_GT(position(portrait, FrameBar::Instrument), position(portrait, FrameBar::TopoToolbar3));
  EXPECT_EQ(portrait[static_cast<std::size_t>(position(portrait, FrameBar::Instrument))].side, DockSide::Left);
  EXPECT_EQ(landscape.back().bar, FrameBar::ObservationToolbar);
  EXPECT_EQ(portrait.back().bar, FrameBar::ObservationToolbar);
  const auto& baseline = landscape[static_cast<std::size_t>(position(landscape, FrameBar::BaselineToolbar))];
  EXPECT_EQ(baseline.templateId, 2813);
  EXPECT_EQ(baseline.windowId, 2696) << "the baseline bar shares the area bar's window id";
}

TEST(MainFrame, BeforeTheFirstProjectTheMapStandsAloneAndAfterItTheViewControlShows) {
  bool ready = false;
  FrameEnvironment environment;
  environment.projectReady = [&ready] { return ready; };
  CMainFrame frame(environment);
  EXPECT_FALSE(frame.Bar(FrameBar::ViewControl)->isVisibleTo(&frame));
  ready = true;
  frame.ShowBars();
  EXPECT_TRUE(frame.Bar(FrameBar::ViewControl)->isVisibleTo(&frame));
  EXPECT_EQ(frame.Bar(FrameBar::StakeBar), nullptr) << "a bar not built is skipped";
  EXPECT_TRUE(frame.Host().IsMapEnabled()) << "map drawing is restored after the pass";
}

TEST(MainFrame, TheMapViewBarAlwaysReturnsToModeThreeAndTheSectionViewToTheStakeBar) {
  CMainFrame frame(ReadyEnvironment());
  frame.SetFrameMode(18);
  CMapViewBar* bar = frame.ShowMapViewBar(1, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame.GetFrameMode(), 21);
  EXPECT_EQ(frame.GetActiveBar(), bar);
  EXPECT_TRUE(bar->isVisibleTo(&frame));
  EXPECT_TRUE(frame.Bar(FrameBar::ViewControl)->isVisibleTo(&frame));
  emit bar->BackRequested();
  EXPECT_EQ(frame.GetFrameMode(), 3);
  EXPECT_EQ(frame.GetActiveBar(), nullptr);
  EXPECT_FALSE(bar->isVisibleTo(&frame));

  frame.SetFrameMode(7);
  EXPECT_NE(frame.ShowSectionView(1), nullptr) << "the window to draw the section into";
  EXPECT_EQ(frame.GetFrameMode(), 22);
  EXPECT_TRUE(frame.Bar(FrameBar::SectionViewBar)->isVisibleTo(&frame));
  EXPECT_FALSE(frame.Bar(FrameBar::ViewControl)->isVisibleTo(&frame));
  EXPECT_EQ(frame.ShowSectionView(0), nullptr);
  EXPECT_EQ(frame.GetFrameMode(), 7);
  EXPECT_FALSE(frame.Bar(FrameBar::SectionViewBar)->isVisibleTo(&frame));
}

// Each kind of target has its own show and hide: a point or line returns to the mode it was shown from,
// an elevation or the surface to mode 3; a point dims the map while it is staked.
TEST(MainFrame, EachStakeBarOperationReturnsToItsOwnModeAndResetsTheSelection) {
  enum Kind { kPoint, kLine, kElevation, kSurface };
  struct Case {
    Kind kind;
    int from;
    bool twice;
    int back;
  } const cases[] = {{kPoint, 18, false, 18}, {kPoint, 18, true, 3},      {kLine, 19, false, 19},
                     {kLine, 7, false, 3},    {kElevation, 18, false, 3}, {kSurface, 18, false, 3}};
  for (const Case& c : cases) {
    std::vector<bool> surfaceFlag;
    FrameEnvironment environment = ReadyEnvironment();
    environment.makeBar = [](FrameBar bar, CMainFrame&) {
      return bar == FrameBar::StakeBar ? new CKWToolbar : static_cast<CKWToolbar*>(nullptr);
    };
    environment.setStakeToSurface = [&](bool on) { surfaceFlag.push_back(on); };
    CMainFrame frame(environment);
    auto* viewControl = qobject_cast<CViewControlDlg*>(frame.Bar(FrameBar::ViewControl));
    ASSERT_NE(viewControl, nullptr);
    const auto op = [&frame](Kind kind, int show) {
      switch (kind) {
        case kPoint:
          return frame.ShowStakeBar(show);
        case kLine:
          return frame.ShowStakeBarForLine(show);
        case kElevation:
          return frame.ShowStakeBarForElevation(show);
        case kSurface:
          return frame.ShowStakeBarForSurface(show);
      }
    };
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from mode " << c.from);
    frame.SetFrameMode(c.from);
    op(c.kind, 1);
    if (c.twice) op(c.kind, 1);
    EXPECT_EQ(frame.GetFrameMode(), 7);
    EXPECT_EQ(frame.GetActiveBar(), frame.Bar(FrameBar::StakeBar));
    EXPECT_TRUE(frame.Bar(FrameBar::StakeBar)->isVisibleTo(&frame));
    EXPECT_EQ(frame.DocumentView().SelectMode(), 0);
    EXPECT_EQ(viewControl->FullColour(), c.kind == kPoint ? 0 : 1);
    EXPECT_EQ(frame.SurfaceStaking(), c.kind == kSurface);
    EXPECT_EQ(surfaceFlag, c.kind == kSurface ? std::vector<bool>{true} : std::vector<bool>{});
    frame.MapView().SetStatusText(QStringLiteral("staking"), 0);
    op(c.kind, 0);
    EXPECT_EQ(frame.GetFrameMode(), c.back);
    EXPECT_EQ(frame.GetActiveBar(), nullptr);
    EXPECT_FALSE(frame.Bar(FrameBar::StakeBar)->isVisibleTo(&frame));
    EXPECT_EQ(frame.DocumentView().SelectMode(), 1);
    EXPECT_EQ(viewControl->FullColour(), 1);
    EXPECT_FALSE(frame.SurfaceStaking());
    EXPECT_TRUE(frame.MapView().StatusText().isEmpty());
  }
}

// Hiding the point staking ends a surface staking that was under way.
TEST(MainFrame, HidingThePointStakeBarEndsASurfaceStaking) {
  FrameEnvironment environment = ReadyEnvironment();
  environment.makeBar = [](FrameBar bar, CMainFrame&) {
    return bar == FrameBar::StakeBar ? new CKWToolbar : static_cast<CKWToolbar*>(nullptr);
  };
  CMainFrame frame(environment);
  frame.ShowStakeBarForSurface(1);
  frame.ShowStakeBar(0);
  EXPECT_FALSE(frame.SurfaceStaking());
  EXPECT_EQ(frame.GetFrameMode(), 3);
}

// The current point is shown by the point tool in modes 3 to 6 only; without a point, the stored point
// of its name is shown again and handed on as the next point to stake.
TEST(MainFrame, TheCurrentPointIsShownInModesThreeToSixAndAgainFromTheStoreWithoutAPoint) {
  std::vector<QString> shown, staked;
  FrameEnvironment environment = ReadyEnvironment();
  environment.showPointTool = [&](const Pnt& point) { shown.push_back(point.name); };
  environment.stakeNextPoint = [&](const Pnt& point) {
    staked.push_back(point.name);
    EXPECT_DOUBLE_EQ(point.northing, 5000.25);
  };
  environment.findStoredPoint = [](const QString& name) -> std::optional<Pnt> {
    if (name != "10") return std::nullopt;
    Pnt point;
    point.name = name;
    point.northing = 5000.25;
    return point;
  };
  CMainFrame frame(environment);
  frame.SetCurrentPoint(nullptr);
  EXPECT_TRUE(shown.empty()) << "no current point yet";

  Pnt picked;
  picked.name = "10";
  for (const int mode : {2, 3, 6, 7}) {
    frame.SetFrameMode(mode);
    frame.SetCurrentPoint(&picked);
  }
  EXPECT_EQ(shown, (std::vector<QString>{"10", "10"}));
  EXPECT_TRUE(staked.empty());
  EXPECT_EQ(frame.CurrentPointName(), "10");

  frame.SetFrameMode(3);
  frame.SetCurrentPoint(nullptr);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(staked, std::vector<QString>{"10"});

  picked.name = "11";  // not in the store
  frame.SetCurrentPoint(&picked);
  frame.SetCurrentPoint(nullptr);
  EXPECT_EQ(staked.size(), 1u);
  frame.ClearCurrentPoint();
  frame.SetCurrentPoint(nullptr);
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(staked.size(), 1u);
}

TEST(MainFrame, ABarsHelpPageIsLookedUpOnceARun) {
  {
    HelpFolder help;
    CMainFrame frame;
    help.AddPage("Point_Toolbar.htm");
    QString path;
    EXPECT_TRUE(frame.HasBarHelp(5, &path));
    EXPECT_EQ(path, help.dir.filePath("Point_Toolbar.htm"));
    EXPECT_FALSE(frame.HasBarHelp(16, nullptr));
    help.AddPage("Draw_Tool.htm");
    EXPECT_FALSE(frame.HasBarHelp(16, nullptr)) << "a page added during the run is found only at the next";
    EXPECT_FALSE(frame.HasBarHelp(15, nullptr));
    EXPECT_FALSE(frame.HasBarHelp(30, nullptr));
  }
  EXPECT_EQ(BarHelpPage(3, true), "stakeout-mode.htm");
  EXPECT_EQ(BarHelpPage(3, false), "linework-mode.htm");
}

// The frame gives the screen up only for a help page, and takes it back when it is activated again or a
// tool asks for it.
TEST(MainFrame, AHelpPageTakesTheScreenUntilTheFrameIsActivatedAgain) {
  HelpFolder help;
  {
    CMainFrame frame;
    help.AddPage("Point_Toolbar.htm");
    frame.SetFullScreen(true);
    frame.show();
    QApplication::processEvents();
    ASSERT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.isFullScreen());
    EXPECT_EQ(frame.size(), QGuiApplication::primaryScreen()->size()) << "the frame covers the screen";
    frame.ShowBarHelp(5);
    EXPECT_EQ(help.app.opened, QStringList{help.dir.filePath("Point_Toolbar.htm")});
    EXPECT_FALSE(frame.IsFullScreen());
    EXPECT_FALSE(frame.isFullScreen()) << "the system's bars come back beside the help page";
    EXPECT_TRUE(frame.isMaximized());
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(&frame, &activated);
    EXPECT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.isFullScreen());
    frame.SetFullScreen(false);
    frame.ReapplyFullScreen();
    EXPECT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.isFullScreen());
  }
}

// The map's select operator hands the frame what it picked: the alignment (and the road settings command
// for it) and the figure of a line pick.
TEST(MainFrame, TheAlignmentAndFigurePickedOnTheMapAreKeptAndTheAlignmentPostsTheRoadSettings) {
  std::vector<int> commands;
  FrameEnvironment environment = ReadyEnvironment();
  environment.runCommand = [&](int id) { commands.push_back(id); };
  CMainFrame frame(std::move(environment));
  EXPECT_EQ(frame.SelectedAlignment(), MapObject{0});
  EXPECT_EQ(frame.SelectedFigure(), 0);
  frame.Host().SetSelectedFigure(77);
  frame.Host().SetSelectedAlignment(MapObject{0x5150});
  EXPECT_EQ(frame.SelectedFigure(), 77);
  EXPECT_EQ(frame.SelectedAlignment(), MapObject{0x5150});
  EXPECT_TRUE(commands.empty()) << "the command runs once the event loop turns";
  QCoreApplication::processEvents();
  EXPECT_EQ(commands, std::vector<int>{kCmdRoadSettings});
}

TEST(MainFrame, TheMapPassesSpeedAndHeadingOnAndDropsARoboticInstrumentsStandingPositions) {
  struct Live {
    double northing, easting, elevation, speed, heading;
  };
  std::vector<Live> live;
  bool canSearch = true;
  FrameEnvironment environment = ReadyEnvironment();
  environment.instrumentKind = [] { return static_cast<int>(kInstrumentRobotic); };
  environment.instrumentCanSearch = [&] { return canSearch; };
  environment.livePosition = [&](double n, double e, double z, double speed, double heading) {
    live.push_back({n, e, z, speed, heading});
  };
  CMainFrame frame(std::move(environment));
  frame.MapView().SetCurrentPosition(1000, 2000, 10, 1.5, 45);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].speed, 1.5);
  EXPECT_EQ(live[0].heading, 45);
  frame.MapView().SetCurrentPosition(1000.0005, 2000.0005, 10.0005, 0, 0);
  EXPECT_EQ(live.size(), 1u) << "a robotic instrument's half-millimetre moves are dropped";
  canSearch = false;
  frame.MapView().SetCurrentPosition(1000.0005, 2000.0005, 10.0005, 0, 0);
  EXPECT_EQ(live.size(), 2u) << "one that cannot search passes every position on";
}

TEST(DocumentView, TheCameraStackKeepsTheLastTenAndAPopOnAnEmptyStackChangesNothing) {
  CMainFrame frame;
  CQuenterlodeView& view = frame.DocumentView();
  QLMView& map = frame.MapView();
  const auto cameraAt = [&](float x) {
    scene::Camera camera = map.GetCamera();
    camera.position.x = x;
    camera.target.x = x;
    camera.fieldWidth = x + 1;
    map.SetCamera(camera);
  };
  for (int i = 0; i < 12; ++i) {
    cameraAt(static_cast<float>(i));
    view.SaveRestoreCamera(1);
  }
  EXPECT_EQ(view.CameraDepth(), 10);
  cameraAt(100);
  for (int expected = 11; expected >= 2; --expected) {
    view.SaveRestoreCamera(0);
    EXPECT_FLOAT_EQ(map.GetCamera().target.x, static_cast<float>(expected));
    EXPECT_FLOAT_EQ(map.GetCamera().position.x, static_cast<float>(expected));
    EXPECT_FLOAT_EQ(map.GetCamera().fieldWidth, static_cast<float>(expected + 1)) << "the field comes back too";
  }
  EXPECT_EQ(view.CameraDepth(), 0);
  view.SaveRestoreCamera(0);
  EXPECT_FLOAT_EQ(map.GetCamera().target.x, 2.0f);
}

TEST(DocumentView, CameraModesSetTheMapsCursorAndOffReturnsToTheSelection) {
  CMainFrame frame;
  CQuenterlodeView& view = frame.DocumentView();
  const auto mapCursor = [&] { return frame.MapWidget().cursor().shape(); };
  EXPECT_EQ(mapCursor(), Qt::CrossCursor) << "the frame starts picking with select mode 1";
  view.SetSelectOperator(3);
  view.SetPanMode(1);
  EXPECT_EQ(view.Cursor(), Qt::SizeAllCursor);
  EXPECT_EQ(mapCursor(), Qt::SizeAllCursor);
  view.SetZoomMode(1);
  EXPECT_EQ(mapCursor(), Qt::CrossCursor);
  view.SetZoomMode(0);
  EXPECT_EQ(view.SelectMode(), 3);
  EXPECT_EQ(view.CursorKind(), CQuenterlodeView::kCursorSelect);
  view.SetSelectOperator(0);
  EXPECT_EQ(mapCursor(), Qt::ArrowCursor);
}

TEST(DocumentView, OrbitingLooksInPerspectiveAndTheWholeProjectReturnsToAnOrthographicPlanOrSection) {
  CMainFrame frame;
  CQuenterlodeView& view = frame.DocumentView();
  QLMView& map = frame.MapView();
  view.SetOrbitMode(1);
  EXPECT_EQ(map.GetCamera().projection, scene::Projection::Perspective);
  view.SetOrbitMode(0);
  EXPECT_EQ(map.GetCamera().projection, scene::Projection::Perspective) << "leaving the orbit keeps the view";
  view.SetZoomWindowMode(1);
  EXPECT_EQ(map.StatusText(), CLoadStr(text::ZoomWindowPerspectiveStatus));

  view.ZoomExtents();
  EXPECT_EQ(map.GetCamera().projection, scene::Projection::Orthographic);
  EXPECT_EQ(view.CameraDepth(), 1) << "the plan view keeps the camera it left";
  view.SetZoomWindowMode(1);
  EXPECT_EQ(map.StatusText(), CLoadStr(text::ZoomWindowStatus));

  // In the section view the whole project is seen from the front, and no camera is kept.
  view.SetOrbitMode(1);
  map.SetSectionMode(1);
  view.ZoomExtents();
  const scene::Camera front = map.GetCamera();
  EXPECT_EQ(front.projection, scene::Projection::Orthographic);
  EXPECT_DOUBLE_EQ(front.up.z, 1) << "seen from the front, elevations upright";
  EXPECT_EQ(view.CameraDepth(), 1);
}

TEST(MainFrame, WheelMiddleButtonAndArrowsMoveTheMapOnlyOnceAProjectIsOpen) {
  bool ready = false;
  FrameEnvironment environment;
  environment.projectReady = [&ready] { return ready; };
  CMainFrame frame(environment);
  frame.resize(640, 480);
  frame.show();
  QLMMapWidget& map = frame.MapWidget();
  const auto target = [&] { return frame.MapView().GetCamera().target; };
  const auto field = [&] { return frame.MapView().GetCamera().fieldWidth; };
  const auto wheel = [&](int delta = 120) {
    QWheelEvent event(QPointF(50, 50), map.mapToGlobal(QPointF(50, 50)), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &event);
  };
  const double before = field();
  const scene::Vec3 start = target();
  wheel();
  QTest::mouseClick(&map, Qt::MiddleButton);
  EXPECT_DOUBLE_EQ(field(), before) << "no zoom before a project is open";
  EXPECT_DOUBLE_EQ(start.y, target().y) << "no pan before a project is open";

  ready = true;
  wheel();
  EXPECT_LT(field(), before) << "the wheel zooms in";
  const double zoomedIn = field();
  wheel(-120);
  EXPECT_GT(field(), zoomedIn) << "turned back, it zooms out";
  const float northBefore = target().y;
  QTest::mouseClick(&map, Qt::MiddleButton);
  EXPECT_NE(target().y, northBefore) << "the middle button pans one step";

  frame.ShowBars();
  auto* bar = static_cast<CViewControlDlg*>(frame.Bar(FrameBar::ViewControl));
  bar->OnCommand(CViewControlDlg::kPan);
  ASSERT_EQ(bar->CameraMode(), CViewControlDlg::kPanMode);
  const float eastBefore = target().x;
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  EXPECT_FALSE(frame.eventFilter(&map, &left)) << "the arrow still reaches its window";
  EXPECT_NE(target().x, eastBefore);

  // On the bar itself, where the tapped button keeps the focus, a key is the bar's: Esc leaves the mode.
  CBtn* pan = bar->Button(CViewControlDlg::kPan);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier), escape(QEvent::KeyPress, Qt::Key_Escape, {});
  const float northOnBar = target().y;
  EXPECT_TRUE(frame.eventFilter(pan, &up)) << "taken by the bar";
  EXPECT_NE(target().y, northOnBar) << "Up pans one step";
  EXPECT_TRUE(frame.eventFilter(pan, &escape));
  EXPECT_EQ(bar->CameraMode(), CViewControlDlg::kNone) << "Esc leaves pan mode";
  EXPECT_FALSE(pan->GetCheck());
  frame.AllowClose();
}

TEST(MainFrame, AKeyThatItsWindowIgnoresActsOnceOnItsWayUpToTheFrame) {
  int keyMapCalls = 0;
  FrameEnvironment environment = ReadyEnvironment();
  // A key-map action that does not take the key (its choice cancelled, the instrument refusing the mode).
  environment.handleKey = [&keyMapCalls](int, int) {
    ++keyMapCalls;
    return false;
  };
  CMainFrame frame(environment);
  frame.resize(640, 480);
  frame.show();
  frame.ShowBars();
  QLMMapWidget& map = frame.MapWidget();
  // A control two levels below the frame's client that takes no key: each key climbs through the map, the
  // client and the frame.
  auto* control = new QWidget(&map);
  const auto press = [&](Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
  };
  auto* bar = static_cast<CViewControlDlg*>(frame.Bar(FrameBar::ViewControl));
  QLMView& view = frame.MapView();

  bar->OnCommand(CViewControlDlg::kPan);
  ASSERT_EQ(bar->CameraMode(), CViewControlDlg::kPanMode);
  const float east = view.GetCamera().target.x;
  view.PanStep(1, 0, 0);
  const float oneStep = view.GetCamera().target.x - east;
  ASSERT_NE(oneStep, 0);
  press(Qt::Key_Left);
  EXPECT_FLOAT_EQ(view.GetCamera().target.x - east, 2 * oneStep) << "Left pans one step";
  EXPECT_EQ(keyMapCalls, 1) << "the key map is asked once for the press";
  press(Qt::Key_Left);
  EXPECT_FLOAT_EQ(view.GetCamera().target.x - east, 3 * oneStep) << "the next press pans one step more";
  EXPECT_EQ(keyMapCalls, 2);

  bar->OnCommand(CViewControlDlg::kZoom);
  ASSERT_EQ(bar->CameraMode(), CViewControlDlg::kZoomMode);
  const double field = view.GetCamera().fieldWidth;
  view.ZoomStep(1, 0);
  const double zoomedOnce = view.GetCamera().fieldWidth;
  ASSERT_LT(zoomedOnce, field);
  press(Qt::Key_Up);
  EXPECT_NEAR(view.GetCamera().fieldWidth, zoomedOnce * (zoomedOnce / field), 1e-9 * field) << "Up zooms in one step";
  EXPECT_EQ(keyMapCalls, 3);
  frame.AllowClose();
}

TEST(MainFrame, TheNotifyIconBringsTheFrameBackAndGoes) {
  CMainFrame frame(ReadyEnvironment());
  frame.resize(640, 480);
  frame.show();
  // The desktop icon of a dialog's header, where the system has a notification area.
  frame.SetFullScreen(false);
  frame.showMinimized();
  frame.SetNotifyIcon(true);
  ASSERT_NE(frame.NotifyIcon(), nullptr);
  emit frame.NotifyIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_FALSE(frame.isMinimized()) << "the tap brings the program back";
  EXPECT_TRUE(frame.IsFullScreen());
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.NotifyIcon(), nullptr) << "and removes the icon";
  frame.AllowClose();
}

TEST(FrameBars, ABarMadeOnFirstUseWaitsUntilAskedForOrShownAndDocksWhereThePlanPutsIt) {
  std::vector<FrameBar> made;
  FrameEnvironment environment = ReadyEnvironment();
  environment.makeBar = [&](FrameBar bar, CMainFrame&) {
    made.push_back(bar);
    return new CKWToolbar;
  };
  // The point tool (mode 5) waits; the map toolbar before it and the topo rows after it are made at once.
  environment.barOnFirstUse = [](FrameBar bar) { return bar == FrameBar::PointTool; };
  CMainFrame frame(environment);
  EXPECT_EQ(std::count(made.begin(), made.end(), FrameBar::PointTool), 0);
  EXPECT_EQ(std::count(made.begin(), made.end(), FrameBar::TopoToolbar1), 1);
  frame.SetFrameMode(kModePointTool);
  frame.ShowBars();
  ASSERT_EQ(std::count(made.begin(), made.end(), FrameBar::PointTool), 1) << "made to be shown";
  CKWToolbar* tool = frame.Bar(FrameBar::PointTool);
  EXPECT_TRUE(tool->isVisibleTo(&frame));
  EXPECT_EQ(std::count(made.begin(), made.end(), FrameBar::PointTool), 1) << "made once";
  // The bottom edge holds the bars in plan order: the map toolbar, the point tool, then the topo rows.
  const auto place = [&](FrameBar bar) { return DockIndex(tool->parentWidget()->layout(), frame.Bar(bar)); };
  EXPECT_GE(place(FrameBar::MapToolbar), 0);
  EXPECT_LT(place(FrameBar::MapToolbar), place(FrameBar::PointTool));
  EXPECT_LT(place(FrameBar::PointTool), place(FrameBar::TopoToolbar1));
  frame.AllowClose();
}
