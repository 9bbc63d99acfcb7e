#include "app/map_commands.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/dxf_chain_store.h"
#include "app/frame_modes.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/map_turn.h"
#include "app/settings_dialog.h"
#include "app/topo_toolbars.h"
#include "landxml/point_texts.h"

#include "app/app_hosts.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "data/ui/texts.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "linework/figures.h"
#include "linework/line_tools.h"
#include "linework/ui/line_cmd_bar.h"
#include "map/point_labels.h"
#include "map/ui/control_bar_3d.h"
#include "map/ui/grid_settings_dialog.h"
#include "map/ui/map_toolbar.h"
#include "map/ui/point_tool.h"
#include "map/ui/select_line_toolbar.h"
#include "map/ui/select_point_toolbar.h"
#include "measure/survey_controller.h"
#include "platform/base/user_prompt.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "ui/direction_fields.h"
#include "units/survey_utility.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

/// An edit of a stored point that changes its name, description or position.
bool ChangesPoint(const Pnt& before, const Pnt& after) {
  return after.name != before.name || after.description != before.description || after.northing != before.northing ||
         after.easting != before.easting || after.elevation != before.elevation;
}

/// The frame's side of the line selection bar: its picks, its point names and the requester it answers.
class SelectLineHost : public QObject, public ISelectLineFrame, public IMapPickTarget {
 public:
  SelectLineHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame), m_shown(app.Units()) {
    m_shown.showAgain = [this] {
      if (m_bar) m_bar->ShowInfoAgain();
    };
  }

  void Attach(CSelectLineToolbar* bar) {
    m_bar = bar;
    setParent(bar);
  }

  void Show(int show, LineRequester requester, int segmentOnly) {
    if (show) {
      m_requester = std::move(requester);
      if (m_frame.GetFrameMode() != kModeSelectLine) m_savedMode = m_frame.GetFrameMode();
      m_frame.SetFrameMode(kModeSelectLine);
      m_frame.SetActiveBar(FrameBar::SelectLineToolbar, 1);
      m_frame.ShowBars();
      m_bar->Start(segmentOnly);
      return;
    }
    m_frame.LeaveFrameMode(kModeSelectLine, m_savedMode);
    m_frame.SetActiveBar(FrameBar::SelectLineToolbar, 0);
    m_frame.ShowBars();
    if (LineRequester answer = std::exchange(m_requester, {})) answer(m_bar->GetResult(), m_bar->ChosenSegment());
  }

  void SetMouseOperator(int op) override { m_frame.SetMouseOperator(op, this); }
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  [[nodiscard]] std::optional<Pnt> ResolvePoint(const QString& name, bool tell) override {
    std::optional<Pnt> point;
    if (!m_app.Units().ResolvePoint(name, &point, tell)) return std::nullopt;
    return point;
  }
  void ShowSelectLineToolbar(int show) override { Show(show, {}, 0); }

  /// Lines arrive as the key of their graphics (kind 3): a figure of the project, or a polyline or arc of a
  /// drawing layer (the item picked with it), which the bar gets as the drawing's figure. Points arrive as
  /// the picked point (kind 2).
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (!m_bar) return 0;
    if (kind == 3) {
      const auto key = static_cast<scene::Key>(object);
      segment_pnt* vertex = m_app.GetDocument().GetFigures().FindVertexByKey(key);
      if (!vertex) vertex = DrawingVertex(key);
      return vertex ? m_bar->InputCallback(code, vertex) : 0;
    }
    if (kind == 2) {
      const std::optional<Pnt> point = MapObjectPoint(object);
      return point ? m_bar->InputCallback(code, &*point) : 0;
    }
    return 0;
  }

 private:
  /// The first vertex of the drawing entity `key` on the layer picked with it, as a figure that lives until the
  /// next drawing pick (the requester uses an accepted one before then); null when it is no drawing's line.
  segment_pnt* DrawingVertex(scene::Key key) {
    const MapObject layer = m_frame.DocumentView().PickedItem();
    if (MapObjectKind(layer) != kMapKindDxf) return nullptr;
    const lx::DxfChain* chain = BuildDrawingChain(layer, key);
    std::unique_ptr<linear_info> figure = chain ? DrawingChainFigure(*chain) : nullptr;
    if (!figure) return nullptr;
    if (m_drawing) m_bar->Forget(m_drawing.get(), nullptr);
    m_drawing = std::move(figure);
    return m_drawing->firstVertex();
  }

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  /// The chosen line's length, shown again in the units in force when they change.
  CDirectionFields m_shown;
  CSelectLineToolbar* m_bar = nullptr;
  std::unique_ptr<linear_info> m_drawing;  ///< The drawing's line picked last.
  LineRequester m_requester;
  int m_savedMode = kModeTopo;
};

/// The frame's side of the point tool: the project's points, the store dialog, the raw file and the frame.
/// Inverse, draw, offset, stake and the lists open the bars of other tools: each stays greyed while no tool gives it.
class PointToolHost : public QObject, public IPointToolFrame, public IMapPickTarget {
 public:
  PointToolHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

  void Attach(CPointTool* bar) {
    m_bar = bar;
    setParent(bar);
  }

  /// A point picked on the map in frame modes 3 to 6: the bar shows it.
  void ShowFor(const Pnt& point) {
    if (m_frame.GetFrameMode() < kModeTopo || m_frame.GetFrameMode() > kModeLineCmd) return;
    if (m_frame.GetFrameMode() != kModePointTool) m_savedMode = m_frame.GetFrameMode();
    m_frame.SetFrameMode(kModePointTool);
    m_frame.SetActiveBar(FrameBar::PointTool, 1);
    m_frame.ShowBars();
    m_bar->ShowPoint(&point);
    m_frame.SetMouseOperator(2, this);
  }

  [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override {
    Pnt point;
    if (m_app.GetPointStore().GetPntByName(point, name) != 1) return std::nullopt;
    return point;
  }
  bool GetNextPnt(Pnt& point) const override { return Step(point, true); }
  bool GetPrevPnt(Pnt& point) const override { return Step(point, false); }
  bool DeletePoint(const QString& name) override {
    return m_app.GetPointStore().DeletePointAndRecord(name, false) == 1;
  }
  bool EditPoint(Pnt& point) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), &m_frame);
    const Pnt before = point;
    // A record only when something changed.
    dialog.SetRecordWriter([this, before](const Pnt& stored) {
      return !ChangesPoint(before, stored) || m_app.RawFile().WriteStorePoint(stored) == 1;
    });
    return dialog.DoModalStore(&point, 0) == IdOk;
  }
  bool StoreNewPoint(Pnt& point) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), &m_frame);
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    return dialog.DoModalStore(&point, store_flag::RoleEntered) == IdOk;
  }
  [[nodiscard]] QString NextPointName() const override { return m_app.Hosts().NextPointName(); }
  [[nodiscard]] QString OccupiedName() const override { return m_app.Hosts().OccupiedName(); }
  [[nodiscard]] QString BacksightName() const override { return m_app.Hosts().BacksightName(); }
  bool AskYesNo(const QString& title, const QString& text) override { return m_app.Prompt().Ask(text, title); }
  [[nodiscard]] int FrameMode() const override { return m_frame.GetFrameMode(); }
  [[nodiscard]] int TopoToolbarRow() const override { return m_frame.GetTopoToolbarRow(); }
  void ShowPointTool(int show) override {
    if (show) return;
    m_frame.LeaveFrameMode(kModePointTool, m_savedMode);
    m_frame.SetActiveBar(FrameBar::PointTool, 0);
    m_frame.ResetMouseOperator();
    m_frame.ShowBars();
  }
  void ClearCurrentPoint() override { m_frame.ClearCurrentPoint(); }
  void ShowInverseToolbar(const Pnt& point) override {
    if (m_app.Commands().inverseFrom) m_app.Commands().inverseFrom(point);
  }
  void ShowDrawToolbar(const Pnt& point) override {
    if (m_app.Commands().showDrawToolbar) m_app.Commands().showDrawToolbar(&point, nullptr);
  }
  /// The line selection bar first, on behalf of the offset bar, which then opens on the chosen line.
  void ShowOffsetToolbar(const Pnt&) override {
    CAppCommands& commands = m_app.Commands();
    if (!commands.offsetFigure || !commands.offsetLine) return;
    ::ShowSelectLineToolbar(m_frame, 1, [&commands](linear_info* figure, segment_pnt*) {
      if (!figure) return;
      // A drawing's line lives only until the next pick: the offset bar keeps a copy of its own.
      if (figure->listed)
        commands.offsetFigure(figure->id, nullptr);
      else
        commands.offsetLine(CopyLine(*figure));
    });
  }
  void StakePoint(const Pnt& point) override {
    if (m_app.Commands().stakePoint) m_app.Commands().stakePoint(point);
  }
  void OpenStakeList() override {
    if (m_app.Commands().openStakeList) m_app.Commands().openStakeList();
  }
  [[nodiscard]] std::optional<QString> ChoosePointFromDatabase() override { return ::ChoosePointFromDatabase(m_app); }
  void PostNewPointCommand() override {
    // The topo toolbar shows the next point name afresh once the bar's own work is done.
    QPointer<CTopoToolbar1> topo = dynamic_cast<CTopoToolbar1*>(m_frame.BarIfMade(FrameBar::TopoToolbar1));
    if (topo)
      QMetaObject::invokeMethod(
          topo,
          [topo] {
            if (topo) topo->RefreshPointId();
          },
          Qt::QueuedConnection);
  }
  [[nodiscard]] bool HasTool(int command) const override {
    switch (command) {
      case CPointTool::kList:
        return m_frame.GetTopoToolbarRow() != 1 || static_cast<bool>(m_app.Commands().openStakeList);
      case CPointTool::kStake:
        return static_cast<bool>(m_app.Commands().stakePoint);
      case CPointTool::kInverse:
        return static_cast<bool>(m_app.Commands().inverseFrom);
      case CPointTool::kDraw:
        return static_cast<bool>(m_app.Commands().showDrawToolbar);
      case CPointTool::kOffset:
        return m_app.Commands().offsetFigure && m_app.Commands().offsetLine;
      default:
        return true;
    }
  }

  /// Further points picked while the bar is shown replace its point.
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (kind != 2 || !m_bar) return 0;
    const std::optional<Pnt> point = MapObjectPoint(object);
    return point ? m_bar->InputCallback(code, &*point) : 0;
  }

 private:
  bool Step(Pnt& point, bool forward) const {
    Pnt at = point;
    const int found = forward ? m_app.GetPointStore().GetNextPnt(at) : m_app.GetPointStore().GetPrevPnt(at);
    if (found != 1 || at.name == point.name) return false;
    point = at;
    return true;
  }

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  CPointTool* m_bar = nullptr;
  int m_savedMode = kModeTopo;
};

/// The frame's side of the point selection bar: point names, the coordinate database in pick mode as the
/// point list, the store dialog, and the callback of the bar or tool that asked for a point (frame mode 9).
class SelectPointHost : public QObject, public ISelectPointFrame, public IMapPickTarget {
 public:
  SelectPointHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame), m_shown(app.Units()) {
    // A bar not shown marks nothing on the map: it shows its point again as it starts.
    m_shown.showAgain = [this] {
      if (m_bar && m_bar->isVisible()) m_bar->Refresh();
    };
  }

  void Attach(CSelectPointToolbar* bar) {
    m_bar = bar;
    setParent(bar);
  }

  void Show(int show, const QString& prompt, CSelectPointToolbar::Callback callback, const QString& name = {},
            int askToStore = 1) {
    if (!show) return ShowSelectPointToolbar(0);
    if (m_frame.GetFrameMode() != kModeSelectPoint) m_savedMode = m_frame.GetFrameMode();
    m_frame.SetFrameMode(kModeSelectPoint);
    m_frame.SetActiveBar(FrameBar::SelectPointToolbar, 1);
    m_frame.ShowBars();
    m_frame.ReapplyFullScreen();
    m_frame.SetMouseOperator(2, this);
    m_bar->Start(prompt, name, std::move(callback), askToStore);
  }

  [[nodiscard]] std::optional<Pnt> ResolvePoint(const QString& name) const override {
    std::optional<Pnt> point;
    if (!m_app.Units().ResolvePoint(name, &point, false)) return std::nullopt;
    return point;
  }
  std::optional<QString> ChoosePointFromDatabase() override { return ::ChoosePointFromDatabase(m_app); }
  std::optional<Pnt> StoreNewPoint(const Pnt& offered) override {
    Pnt point = offered;
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), &m_frame);
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    // A design point keeps its name; a new point, or a drawing's point that has none, is offered the next one.
    const int keep = offered.name.isEmpty() ? 0 : store_flag::KeepName;
    if (dialog.DoModalStore(&point, store_flag::RoleEntered | keep) != IdOk) return std::nullopt;
    return point;
  }
  bool AskYesNo(const QString& title, const QString& text) override { return m_app.Prompt().Ask(text, title); }
  void PlaySoundEvent(int event) override { m_app.PlaySoundEvent(event); }
  void ShowSelectPointToolbar(int show) override {
    if (show) return;
    m_frame.LeaveFrameMode(kModeSelectPoint, m_savedMode);
    m_frame.SetActiveBar(FrameBar::SelectPointToolbar, 0);
    m_frame.ResetMouseOperator();
    m_frame.ShowBars();
  }
  [[nodiscard]] QString CoordinateLabel(int axis) const override {
    return m_app.Units().GetCoordinateLabel(axis, 1, false, -1);
  }
  [[nodiscard]] QString FormatCoordinate(const Pnt& point, int axis) const override {
    m_app.Units().SetCoordinate(point);
    return m_app.Units().FormatCoordinate(axis, 0, 0, -1);
  }
  [[nodiscard]] int ColourState() const override { return m_frame.MapView().FullColour(); }
  void SetColourState(int state) override {
    m_frame.MapView().SetFullColour(state, 1);
    m_frame.MapView().Update(0);
  }

  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (kind != 2 || !m_bar) return 0;
    const std::optional<Pnt> point = MapObjectPoint(object);
    return point ? m_bar->InputCallback(code, &*point) : 0;
  }

 private:
  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  /// The chosen point's coordinates, shown again in the units in force when they change.
  CDirectionFields m_shown;
  CSelectPointToolbar* m_bar = nullptr;
  int m_savedMode = kModeTopo;
};

/// The frame's side of the 3D control bar (frame mode 13): the survey set-up, the grid settings and the point
/// selection bar for its picks.
class Control3DHost : public QObject, public I3DBarFrame {
 public:
  Control3DHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

  void Attach(C3DCtrlBar* bar) {
    m_bar = bar;
    setParent(bar);
  }

  void Show3DControlBar(int show) override {
    if (show) {
      if (m_frame.GetFrameMode() != kMode3D) m_savedMode = m_frame.GetFrameMode();
      m_frame.SetFrameMode(kMode3D);
      m_frame.SetActiveBar(FrameBar::Control3D, 1);
      m_frame.ShowBars();
      m_bar->Setup();
      return;
    }
    m_frame.LeaveFrameMode(kMode3D, m_savedMode);
    m_frame.SetActiveBar(FrameBar::Control3D, 0);
    m_frame.ShowBars();
  }
  void ShowSelectPointToolbar(int show, const QString& prompt,
                              std::function<void(int code, const Pnt* point)> callback) override;
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  void SetOrbitFlag(bool on) override { m_orbit = on; }
  [[nodiscard]] int RecordedOperator() const override { return m_operator; }
  void RecordOperator(int id) override { m_operator = id; }
  void SetOrbitMode(int on) override { m_frame.DocumentView().SetOrbitMode(on); }
  [[nodiscard]] bool IsSetupComplete() const override {
    CSurveyController* controller = m_app.GetSurveyController();
    return controller && controller->currentSetup.IsComplete(1) == 1;
  }
  [[nodiscard]] std::pair<Pnt, Pnt> SetupPoints() const override {
    const CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return {};
    return {controller->currentSetup.occupiedPnt, controller->currentSetup.backsightPnt};
  }
  [[nodiscard]] std::optional<Pnt> OccupiedPoint() const override { return m_frame.Host().OccupiedPoint(); }
  int RunGridSettings() override {
    C3DSettingsDlg dialog(m_frame.GridSettings(), m_frame.Host(), &m_frame);
    return dialog.DoModal();
  }

 private:
  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  C3DCtrlBar* m_bar = nullptr;
  int m_savedMode = kModeTopo;
  bool m_orbit = false;
  int m_operator = 0;
};

/// The frame's side of the map toolbar (frame mode 19) for a place tapped on the map, and its way to the
/// instrument for the turn.
class MapToolbarHost : public QObject, public IMapToolbarFrame {
 public:
  MapToolbarHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame), m_shown(app.Units()) {
    m_shown.showAgain = [this] {
      if (m_bar) m_bar->ShowReadout();
    };
  }

  void Attach(CMapToolbar* bar) {
    m_bar = bar;
    setParent(bar);
    // An instrument connected or lost while the bar is shown enables or greys the turn at once.
    if (T2* driver = m_app.GetT2())
      connect(
          driver, &T2::RefreshRequested, this,
          [this] {
            if (m_bar && m_bar->isVisible()) m_bar->Refresh();
          },
          Qt::QueuedConnection);
  }

  void Show(const Pnt& point) {
    if (m_frame.GetFrameMode() != kModeMapToolbar) m_savedMode = m_frame.GetFrameMode();
    m_frame.SetFrameMode(kModeMapToolbar);
    m_frame.SetActiveBar(FrameBar::MapToolbar, 1);
    m_frame.ShowBars();
    m_bar->SetPoint(&point);
  }

  [[nodiscard]] QString CoordinateLabel(int axis) const override {
    return m_app.Units().GetCoordinateLabel(axis, 0, false, -1);
  }
  [[nodiscard]] QString FormatCoordinate(const Pnt& point, int axis) const override {
    m_app.Units().SetCoordinate(point);
    return m_app.Units().FormatCoordinate(axis, 0, 0, -1);
  }
  [[nodiscard]] QString FormatDistance(double value) const override { return m_app.Units().FormatDistance(value); }
  [[nodiscard]] QString FormatDirection(double azimuth) const override {
    return m_app.Units().FormatDirection(azimuth);
  }
  [[nodiscard]] int InstrumentKind() const override { return m_app.GetInstrumentKind(); }
  [[nodiscard]] bool CanTurn() const override { return Turn().CanTurn(); }
  [[nodiscard]] std::optional<Setup> CurrentSetup() const override { return Turn().CurrentSetup(); }
  void TurnToAngles(double horizontal, double zenith) override { Turn().TurnToAngles(horizontal, zenith); }
  bool StoreNewPoint(Pnt& point) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), &m_frame);
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    return dialog.DoModalStore(&point, store_flag::RoleEntered) == IdOk;
  }
  void HideMapToolbar() override {
    m_frame.LeaveFrameMode(kModeMapToolbar, m_savedMode);
    m_frame.SetActiveBar(FrameBar::MapToolbar, 0);
    m_frame.ShowBars();
  }

 private:
  /// The instrument and the controller as they are now: either may come or go during the run.
  [[nodiscard]] CMapToolbarTurn Turn() const {
    return CMapToolbarTurn(m_app.GetT2(), m_app.GetSurveyController(), m_app.Units());
  }

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  /// The bar's coordinates and running distance, shown again in the units in force when they change.
  CDirectionFields m_shown;
  CMapToolbar* m_bar = nullptr;
  int m_savedMode = kModeTopo;
};

/// The host that a bar of the frame was made with: a child object of the bar.
template <class Host>
Host* HostOf(CMainFrame& frame, FrameBar kind) {
  const QWidget* bar = frame.Bar(kind);
  if (!bar) return nullptr;
  for (QObject* child : bar->children())
    if (auto* host = dynamic_cast<Host*>(child)) return host;
  return nullptr;
}

void Control3DHost::ShowSelectPointToolbar(int show, const QString& prompt,
                                           std::function<void(int code, const Pnt* point)> callback) {
  auto* host = HostOf<SelectPointHost>(m_frame, FrameBar::SelectPointToolbar);
  if (!host) return;
  if (!show) return host->Show(0, {}, {});
  // The 3D bar hides the point selection bar itself when its callback hears of the pick.
  host->Show(1, prompt, [callback](int code, const Pnt* point) {
    if (callback) callback(code, point);
    return 1;
  });
}

}  // namespace

namespace {

/// The names labelled when the map labels only its special points, and whether they keep their labels
/// whatever their role.
struct StakeTargets {
  QStringList names;
  bool exempt = false;
};

/// The current stakeout targets: in the modes on a wall and through a wall the stake bar's design point
/// (the automatic layout names no points of its own in this program), otherwise the stake bar's design
/// point while that bar has the screen.
StakeTargets CurrentStakeTargets(CQuenterlodeApp& app, CMainFrame& frame) {
  StakeTargets targets;
  const int mode = app.GetStkManager().GetStakeMode();
  targets.exempt = mode == static_cast<int>(StakeMode::Wall) || mode == static_cast<int>(StakeMode::Pipe);
  CStakeBar* bar = targets.exempt ? dynamic_cast<CStakeBar*>(frame.BarIfMade(FrameBar::StakeBar))
                                  : dynamic_cast<CStakeBar*>(frame.GetActiveBar());
  if (mode != static_cast<int>(StakeMode::Pipe) && bar && bar->Guidance().m_designPnt.IsDefined())
    targets.names.push_back(bar->Guidance().m_designPnt.name);
  return targets;
}

/// The label of one point of a group.
QLMLabelPoint LabelOf(CQuenterlodeApp& app, const lx::CgPointQV& point, const StakeTargets& targets) {
  const CSurveyController* controller = app.GetSurveyController();
  const int instrument = app.GetInstrumentKind();
  QLMLabelPoint label;
  label.name = point.getName();
  label.code = point.getCode();
  label.easting = point.getEasting();
  label.northing = point.getNorthing();
  label.elevation = point.getElevation();
  label.shown = point.IsShown();
  label.role = point.hasValue_Role() ? point.getRole() : 0;
  const bool target = !label.name.isEmpty() && targets.names.contains(label.name);
  label.special = target || (controller && !label.name.isEmpty() &&
                             (controller->currentSetup.IsOccupiedPoint(label.name, instrument) ||
                              controller->currentSetup.IsBacksightPoint(label.name, instrument)));
  label.exempt = target && targets.exempt;
  return label;
}

/// The labels of points of `group`, each once and in collection order.
std::vector<QLMLabelPoint> LabelsOf(CQuenterlodeApp& app, const lx::CgPointsQV& group,
                                    std::vector<const lx::CgPointQV*> points, const StakeTargets& targets) {
  group.SortInCollectionOrder(points);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::vector<QLMLabelPoint> labels;
  labels.reserve(points.size());
  for (const lx::CgPointQV* point : points) labels.push_back(LabelOf(app, *point, targets));
  return labels;
}

/// The labels of a group's points that lie in the window, in collection order. The group's index of plan
/// positions finds them, so a paint costs what the window shows, whatever the job holds. None once the shown
/// points crowd the window so that the level of detail drops every label: the search ends there, and neither
/// this group nor any after it is labelled, since the count only grows.
std::optional<std::vector<QLMLabelPoint>> LabelPoints(CQuenterlodeApp& app, const lx::CgPointsQV& group,
                                                      const QLMView& view, const StakeTargets& targets,
                                                      const QLMPointLabels& drawer, const QLMLabelSettings& settings,
                                                      int reset) {
  const QLMLabelWindow window(view);
  const bool levelOfDetail = QLMPointLabels::LevelOfDetail(view, settings, 1);
  std::vector<const lx::CgPointQV*> inside;
  int shown = 0;
  bool crowded = false;
  group.VisitInPlan(window.minNorthing, window.minEasting, window.maxNorthing, window.maxEasting,
                    [&](const lx::CgPointQV& point) {
                      scene::Vec3 local;
                      if (!window.Holds(point.getEasting(), point.getNorthing(), point.getElevation(), &local))
                        return true;
                      inside.push_back(&point);
                      crowded = levelOfDetail && point.IsShown() && drawer.Crowds(view, settings, reset, 1, ++shown);
                      return !crowded;
                    });
  if (crowded) return std::nullopt;
  return LabelsOf(app, group, std::move(inside), targets);
}

/// The labels of a group's special points that lie in the window, found by their names: all that a dimmed
/// map labels.
std::vector<QLMLabelPoint> SpecialLabelPoints(CQuenterlodeApp& app, const lx::CgPointsQV& group, const QLMView& view,
                                              const StakeTargets& targets) {
  QStringList names = targets.names;
  if (const CSurveyController* controller = app.GetSurveyController())
    names << controller->currentSetup.OccupiedName() << controller->currentSetup.BacksightName();
  const QLMLabelWindow window(view);
  std::vector<const lx::CgPointQV*> inside;
  for (const QString& name : names) {
    const lx::CgPointQV* point = name.isEmpty() ? nullptr : group.Find(name);
    scene::Vec3 local;
    if (point && window.Holds(point->getEasting(), point->getNorthing(), point->getElevation(), &local))
      inside.push_back(point);
  }
  return LabelsOf(app, group, std::move(inside), targets);
}

}  // namespace

void PaintProjectPointLabels(CQuenterlodeApp& app, CMainFrame& frame, QPainter& painter) {
  const lx::CgPointsQV* group = app.GetPointStore().Group();
  if (!group) return;
  QLMView& view = frame.MapView();
  const AppSettings& settings = app.Settings();
  QLMLabelSettings labels;
  labels.labelId = settings.labelId;
  labels.labelDesc = settings.labelDescription;
  labels.labelElev = settings.labelElevation;
  labels.levelOfDetail = settings.labelLod;
  labels.mapColour = settings.mapColour;
  labels.fontPoints = settings.hudFontSize;
  labels.fadeStakedOut = settings.fadeStakedOut;
  labels.showStakedStored = settings.showStakedStoredPoints;
  if (!labels.labelId && !labels.labelDesc && !labels.labelElev) return;
  const StakeTargets targets = CurrentStakeTargets(app, frame);
  QLMPointLabels drawer([&app](double elevation) { return app.Units().FormatDistance(elevation); },
                        {CLoadStr(text::NoDescription), CLoadStr(text::NoCode)}, view.Model().Settings().scaleY);
  // A dimmed map labels only the special points of the project's own group.
  if (view.FullColour() != 1) {
    drawer.DrawPointLabels(painter, view, SpecialLabelPoints(app, *group, view, targets), labels, 0, 0);
    return;
  }
  const std::optional<std::vector<QLMLabelPoint>> own = LabelPoints(app, *group, view, targets, drawer, labels, 1);
  if (!own) return;
  drawer.DrawPointLabels(painter, view, *own, labels, 1, 1);
  if (const lx::CgPointsCollectionQV* others = app.LandXml().GetCgPoints())
    for (const auto& entry : *others)
      if (entry.value && entry.value.get() != group && entry.value->isVisible()) {
        const std::optional<std::vector<QLMLabelPoint>> points =
            LabelPoints(app, *entry.value, view, targets, drawer, labels, 0);
        if (!points) return;
        drawer.DrawPointLabels(painter, view, *points, labels, 0, 1);
      }
}

void ShowMapToolbarAt(CMainFrame& frame, const Pnt& point) {
  if (auto* host = HostOf<MapToolbarHost>(frame, FrameBar::MapToolbar)) host->Show(point);
}

void PickPointWithBar(CMainFrame& frame, const QString& prompt, PointRequester picked, const QString& name,
                      int askToStore) {
  auto* host = HostOf<SelectPointHost>(frame, FrameBar::SelectPointToolbar);
  if (!host) {
    if (picked) picked(nullptr);
    return;
  }
  host->Show(
      1, prompt,
      [host, picked](int code, const Pnt* point) {
        // Copies first: the requester may ask for the next point, which replaces this callback.
        const PointRequester requester = picked;
        const std::optional<Pnt> chosen =
            code == CSelectPointToolbar::kPicked && point ? std::optional(*point) : std::nullopt;
        // The bar goes and the frame's mode comes back before the requester shows its screen again.
        host->Show(0, {}, {});
        if (requester) requester(chosen ? &*chosen : nullptr);
        return 1;
      },
      name, askToStore);
}

void Show3DControlBar(CMainFrame& frame) {
  if (auto* host = HostOf<Control3DHost>(frame, FrameBar::Control3D)) host->Show3DControlBar(1);
}

void ShowSelectLineToolbar(CMainFrame& frame, int show, LineRequester requester, int segmentOnly) {
  if (auto* host = HostOf<SelectLineHost>(frame, FrameBar::SelectLineToolbar))
    host->Show(show, std::move(requester), segmentOnly);
}

void ForgetLine(CMainFrame& frame, const linear_info* figure, const segment_pnt* vertex) {
  if (auto* bar = dynamic_cast<CSelectLineToolbar*>(frame.Bar(FrameBar::SelectLineToolbar)))
    bar->Forget(figure, vertex);
  // The line command bar is made on its first use; one not made yet holds no figure.
  if (auto* bar = dynamic_cast<CLineCmdBar*>(frame.BarIfMade(FrameBar::LineCmdBar))) bar->Forget(figure, vertex);
}

void ShowPointToolFor(CMainFrame& frame, const Pnt& point) {
  if (auto* host = HostOf<PointToolHost>(frame, FrameBar::PointTool)) host->ShowFor(point);
}

void HidePointTool(CMainFrame& frame) {
  if (frame.GetFrameMode() != kModePointTool) return;
  if (auto* host = HostOf<PointToolHost>(frame, FrameBar::PointTool)) host->ShowPointTool(0);
}

void InstallMapCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterCommand(kCmdMapLabelSettings, [&app] { app.OpenSettingsDlg(CSettingsDlg::MapLabelsOnly); });
  commands.RegisterBarOnFirstUse(FrameBar::SelectPointToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new SelectPointHost(app, frame);
    auto* bar = new CSelectPointToolbar(frame.MapView(), *host);
    host->Attach(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::MapToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new MapToolbarHost(app, frame);
    auto* bar = new CMapToolbar(frame.MapView(), *host);
    host->Attach(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::Control3D, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new Control3DHost(app, frame);
    auto* bar = new C3DCtrlBar(frame.MapView(), frame.GridSettings(), *host);
    host->Attach(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::PointTool, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new PointToolHost(app, frame);
    auto* bar = new CPointTool(frame.MapView(), *host);
    host->Attach(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::SelectLineToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new SelectLineHost(app, frame);
    auto* bar = new CSelectLineToolbar(frame.MapView(), app.GetDocument().GetFigures(), *host);
    host->Attach(bar);
    return bar;
  });
}
