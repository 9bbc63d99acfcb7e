// The frame's commands, the user key map's actions, map picks, the input owner and the worker threads'
// reports.

#include "app/app_commands.h"
#include "app/key_actions.h"
#include "app/main_frame.h"

#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/ui/view_control_bar.h"
#include "map/view.h"
#include "platform/widgets/toolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <thread>

namespace {

constexpr int kF5 = 0x74;

KeyActionState State(int mode, int kind, bool bar = true, int barMode = 1, bool connected = false) {
  KeyActionState state;
  state.frameMode = mode;
  state.instrumentKind = kind;
  state.instrumentBar = bar;
  state.barMeasureMode = bar ? barMode : -1;
  state.instrumentConnected = connected;
  return state;
}

struct Target : IMapPickTarget {
  std::vector<std::array<std::int64_t, 4>> calls;
  int InputCallback(int code, MapObject object, MapObject item, int kind) override {
    calls.push_back({code, static_cast<std::int64_t>(object), static_cast<std::int64_t>(item), kind});
    return 1;
  }
};

}  // namespace

TEST(KeyActions, EachActionRunsOnlyInItsModesWithItsInstrumentAndNotWhileBusy) {
  using A = KeyMapAction;
  const struct {
    A action;
    int vkey;
    KeyActionState state;
    bool allowed;
  } cases[] = {
      {A::MeasPnt, 13, State(7, 4), true},              // GNSS in the stake bar
      {A::MeasPnt, 13, State(3, 2, false), false},      // no instrument bar
      {A::Sideshot, 74, State(3, 2), true},             // total station, topo
      {A::Sideshot, 74, State(3, 4), false},            // not for a receiver
      {A::Sideshot, 74, State(3, 2, true, 11), false},  // a procedure runs
      {A::Sideshot, 74, State(3, 4, true, 11), false},  // receivers have no procedure, but no sideshot
      {A::ChkPnt, 81, State(4, 4, true, 11), true},     // busy does not count for a receiver
      {A::ChkPnt, 81, State(3, 2, true, 20), true},     // 20 is not a procedure
      {A::ChkPnt, 81, State(3, 2, true, 24), false},
      {A::Calculator, 70, State(3, 2, true, 24), true},  // never refused while busy
      {A::CoordDB, kF5, State(3, 64, false), true},
      {A::CoordDB, kF5, State(7, 64, false), false},
      {A::CogoHistory, 86, State(8, 64), true},     // the traverse bar does not type V
      {A::CogoHistory, 'N', State(18, 64), false},  // the inverse bar types N
      {A::CogoHistory, 'N', State(3, 64), true},
      {A::Sip, 0x72, State(3, 2), false},  // asked for, never run
      {static_cast<A>(31), 50, State(7, 256, true, 1, true), true},
      {static_cast<A>(31), 50, State(7, 256, true, 1, false), false},  // not connected
      {static_cast<A>(31), 50, State(7, 3, true, 1, true), false},     // a manual instrument has no EDM
      {A::PrismTrk, 0x41, State(7, 2), true},                          // taken also when not connected
      {A::Edm, 0x41, State(25, 64, false), true},
      {A::MeasMode, 0x41, State(25, 64, true), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyActionAllowed(c.action, c.vkey, c.state), c.allowed)
        << static_cast<int>(c.action) << " in mode " << c.state.frameMode;
}

TEST(KeyActions, AKeyRunsTheRegisteredCommandOfItsActionAndOnlyEnterWhileShortcutsAreOff) {
  KeyMap keys;
  CAppCommands commands;
  int database = 0, measured = 0;
  commands.RegisterAction(KeyMapAction::CoordDB, [&] { return ++database, true; });
  commands.RegisterAction(KeyMapAction::MeasPnt, [&] { return ++measured, true; });
  const KeyActionState topo = State(3, 2);
  EXPECT_FALSE(HandleKey(keys, 80, topo, commands)) << "shortcuts are off at first";
  EXPECT_TRUE(HandleKey(keys, 13, topo, commands)) << "except Enter";
  keys.disabled = false;
  EXPECT_TRUE(HandleKey(keys, 80, topo, commands));
  EXPECT_FALSE(HandleKey(keys, 0, topo, commands));
  EXPECT_FALSE(HandleKey(keys, 73, topo, commands)) << "nobody registered the automatic sideshot";
  EXPECT_EQ(database, 1);
  EXPECT_EQ(measured, 1);
}

TEST(FrameCommands, F5OpensTheCoordinateDatabaseUnlessThePointIdBoxHasTheFocus) {
  KeyMap keys;
  keys.disabled = false;
  keys.SetKey(22, kF5);  // the CoordDB row
  CAppCommands commands;
  int opened = 0;
  commands.RegisterCommand(kCmdCoordinateDatabase, [&] { ++opened; });
  QLineEdit* pointId = nullptr;
  commands.RegisterBar(FrameBar::TopoToolbar1, [&](CMainFrame&) {
    auto* bar = new CKWToolbar;
    pointId = new QLineEdit(bar);
    pointId->setObjectName("pointId");
    return bar;
  });
  CMainFrame* framePointer = nullptr;
  commands.RegisterAction(KeyMapAction::CoordDB, [&] {
    framePointer->OnCommand(kCmdCoordinateDatabase);
    return true;
  });
  FrameEnvironment environment;
  environment.projectReady = [] { return true; };
  environment.makeBar = [&](FrameBar bar, CMainFrame& frame) { return commands.MakeBar(bar, frame); };
  environment.handleKey = [&](int vkey, int mode) { return HandleKey(keys, vkey, State(mode, 64, false), commands); };
  environment.runCommand = [&](int id) { commands.RunCommand(id); };
  CMainFrame frame(environment);
  framePointer = &frame;
  frame.show();
  ASSERT_NE(pointId, nullptr);
  ASSERT_EQ(frame.Bar(FrameBar::TopoToolbar1), pointId->parentWidget()) << "the registered bar fills its slot";

  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  frame.MapWidget().setFocus();
  EXPECT_TRUE(frame.eventFilter(&frame.MapWidget(), &f5));
  EXPECT_EQ(opened, 1);
  pointId->setFocus();
  EXPECT_FALSE(frame.eventFilter(pointId, &f5)) << "the key goes on to the box";
  EXPECT_EQ(opened, 1);
  frame.SetFrameMode(kModeStake);
  frame.MapWidget().setFocus();
  EXPECT_FALSE(frame.eventFilter(&frame.MapWidget(), &f5)) << "not in the stake bar's mode";
  EXPECT_EQ(opened, 1);
  frame.AllowClose();
}

TEST(FrameCommands, TheMainMenuCommandAndTheViewBarsLayerManagerWhichDoesNotBringTheMenuBack) {
  int menus = 0, suppressed = 0;
  std::vector<int> ran;
  FrameEnvironment environment;
  environment.projectReady = [] { return true; };
  environment.mainMenuCommand = [&] { ++menus; };
  environment.runCommand = [&](int id) { ran.push_back(id); };
  bool managerBuilt = false;
  environment.hasCommand = [&](int id) { return managerBuilt && id == kCmdBackgroundManager; };
  environment.suppressMainMenu = [&] { ++suppressed; };
  CMainFrame frame(environment);
  frame.ShowBars();
  auto* viewBar = static_cast<CViewControlDlg*>(frame.Bar(FrameBar::ViewControl));
  viewBar->OnCommand(CViewControlDlg::kBackgrounds);
  EXPECT_TRUE(ran.empty()) << "no manager, nothing runs and nothing is suppressed";
  EXPECT_EQ(suppressed, 0);
  managerBuilt = true;
  viewBar->OnCommand(CViewControlDlg::kBackgrounds);
  EXPECT_EQ(ran, std::vector<int>{kCmdBackgroundManager});
  EXPECT_EQ(suppressed, 1);

  frame.PostCommand(kCmdMainMenu);
  EXPECT_EQ(menus, 0) << "a posted command waits for the event loop";
  QCoreApplication::sendPostedEvents(&frame);
  EXPECT_EQ(menus, 1);
  frame.OnCommand(kCmdParcelsList);
  EXPECT_EQ(ran.back(), kCmdParcelsList);
  frame.AllowClose();
}

TEST(FrameCommands, PicksGoToTheRecordedTargetAndStopTheArrowsNavigating) {
  CMainFrame frame(FrameEnvironment{});
  frame.ShowBars();
  Target target;
  frame.Host().OnPickDone();
  auto* viewBar = static_cast<CViewControlDlg*>(frame.Bar(FrameBar::ViewControl));
  viewBar->OnCommand(CViewControlDlg::kPan);
  frame.SetMouseOperator(2, &target);
  EXPECT_EQ(viewBar->CameraMode(), CViewControlDlg::kNone);
  EXPECT_EQ(frame.MouseOperator(), 2);
  frame.Host().OnPickPoint(11, 22);
  frame.Host().OnPickLine(0);  // no figure: nothing
  frame.Host().OnPickLine(33);
  frame.Host().OnPickDone();
  const std::vector<std::array<std::int64_t, 4>> expected{{2382, 11, 22, 2}, {2382, 33, 0, 3}, {2382, 0, 0, 9}};
  EXPECT_EQ(target.calls, expected);
  frame.AllowClose();
}

TEST(FrameCommands, WhileAToolOwnsTheInputATapElsewhereOnlyGivesItTheFocus) {
  FrameEnvironment environment;
  environment.projectReady = [] { return true; };
  CMainFrame frame(environment);
  frame.show();
  QWidget owner;
  QWidget other;
  frame.SetInputOwner(&owner);
  frame.SetInputOwner(&other);
  EXPECT_EQ(frame.InputOwner(), &owner) << "a second owner is ignored";
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_TRUE(frame.eventFilter(&frame.MapWidget(), &press));
  EXPECT_FALSE(frame.eventFilter(&owner, &press)) << "taps on the owner reach it";
  frame.ReleaseInputOwner(&other);
  EXPECT_EQ(frame.InputOwner(), &owner);
  frame.ReleaseInputOwner(&owner);
  EXPECT_EQ(frame.InputOwner(), nullptr);
  EXPECT_FALSE(frame.eventFilter(&frame.MapWidget(), &press));
  frame.AllowClose();
}

TEST(FrameCommands, WorkerThreadsReportThroughTheEventLoopAndTheLatestValueWins) {
  std::vector<QString> messages;
  std::vector<double> distances;
  FrameEnvironment environment;
  environment.gnssMessage = [&](const QString& name) { messages.push_back(name); };
  environment.showDistoShot = [&](const Shot& shot) { distances.push_back(shot.slopeDistance); };
  auto frame = std::make_unique<CMainFrame>(environment);
  std::thread worker([&] {
    frame->PostTrackUpdate({1000, 2000, 50, 0, 0});
    Shot first;
    first.slopeDistance = 12.5;
    frame->PostDistoPulse(first);
    Shot second;
    second.slopeDistance = 13.25;
    frame->PostDistoPulse(second);
    frame->PostGnssMessage("G2_Pan");
  });
  worker.join();
  EXPECT_FALSE(frame->MapView().PositionKnown()) << "nothing is shown on the worker thread";
  QCoreApplication::sendPostedEvents(frame.get());
  EXPECT_TRUE(frame->MapView().PositionKnown());
  EXPECT_EQ(distances, (std::vector<double>{13.25, 13.25})) << "each report shows the latest reading";
  EXPECT_EQ(messages, std::vector<QString>{"G2_Pan"});

  frame->PostGnssMessage("G2_SetTrack");
  frame->AllowClose();
  frame.reset();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(messages.size(), 1U) << "a report to a frame that has gone is dropped";
}

TEST(FrameCommands, TheMapReadsTheProgramsSettingsSetupAndUnitsThroughTheFrame) {
  FrameEnvironment environment;
  Pnt occupied;
  occupied.name = "100";
  environment.occupiedPoint = [&] { return std::optional<Pnt>(occupied); };
  environment.formatDistance = [](double value, int) { return QString::number(value * 2); };
  environment.mapToolbarOn = [] { return true; };
  CMainFrame frame(environment);
  IMapHost& host = frame.Host();
  EXPECT_EQ(host.WindowColourIndex(), 7) << "white until the settings say otherwise";
  frame.SetMapHostSettings({1, 2, 15.0, true, "/opt/q"});
  EXPECT_EQ(host.WindowColourIndex(), 0) << "map colour 1 is a black map";
  EXPECT_EQ(host.ForegroundColourIndex(), 7);
  QLMModel& model = frame.MapView().Model();
  EXPECT_EQ(model.Settings().foreground, 255) << "the model's foreground value follows the black map";
  const scene::Attributes& hud = model.GetScene().AttributesOf(model.GetScene().FindSegment("?style library/hudfont"));
  EXPECT_EQ(hud.colour[static_cast<int>(scene::Kind::Text)]->index, 255);
  EXPECT_DOUBLE_EQ(host.CoordinatesOriented(), 15.0);
  EXPECT_TRUE(host.ViewDebug());
  EXPECT_EQ(host.ProgramFolder(), "/opt/q");
  ASSERT_TRUE(host.OccupiedPoint().has_value());
  EXPECT_EQ(host.OccupiedPoint()->name, "100");
  EXPECT_FALSE(host.BacksightPoint().has_value());
  EXPECT_EQ(host.FormatDistance(1.5, 3), "3");
  EXPECT_TRUE(host.MapToolbarOn());
  frame.AllowClose();
}
