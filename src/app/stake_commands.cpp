#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/auto_layout_host.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/inst_prof_dialog.h"
#include "app/instrument_slot.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/menu_app.h"
#include "app/point_file_commands.h"
#include "app/settings_dialog.h"
#include "app/surface_commands.h"
#include "app/texts.h"
#include "app/topo_toolbars.h"
#include "coordsys/gps_position.h"
#include "coordsys/local_transformation.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/gnss_bar.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/alignment.h"
#include "landxml/cross_sections.h"
#include "linework/figures.h"
#include "map/ui/point_tool.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/observation_bar.h"
#include "platform/base/posted_calls.h"
#include "platform/scene/scene.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "stakeout/auto_locator.h"
#include "stakeout/next_point.h"
#include "stakeout/stake_list.h"
#include "stakeout/stake_manager.h"
#include "stakeout/stake_start.h"
#include "stakeout/surface_elevation.h"
#include "stakeout/texts.h"
#include "stakeout/ui/sketch_drawing.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/stake_dialogs.h"
#include "stakeout/ui/stake_line_dialog.h"
#include "stakeout/ui/stake_list_dialog.h"
#include "stakeout/ui/stake_turn_driver.h"
#include "stakeout/ui/texts.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QPointer>
#include <QThread>

#include <cmath>
#include <functional>

namespace {

/// The menus' cancel button without a caption.
constexpr int kCloseIcon = 2922;

/// The stakeout bar's and the stake point dialog's view of the application and the frame. It lives as long
/// as the bar.
class StakeBarHost : public QObject,
                     public IStakeBarHost,
                     public IStakePointHost,
                     public IStakeLineHost,
                     public IStakeStart,
                     public IStakeListDlgHost,
                     public IMapPickTarget {
 public:
  StakeBarHost(CQuenterlodeApp& app, CAppCommands& commands, CMainFrame& frame)
      : m_app(app), m_commands(commands), m_frame(frame), m_list(app.GetPointStore(), app.GetStakeList()) {}
  /// The host goes with the bar, whose own part is gone by then: the dialogs that close after this tell it
  /// nothing.
  ~StakeBarHost() override { m_bar = nullptr; }

  void SetBar(CStakeBar* bar) { m_bar = bar; }

  // The instrument.
  [[nodiscard]] int InstrumentKind() const override { return m_app.GetInstrumentKind(); }
  [[nodiscard]] bool CanTrack() const override { return Driver() && Driver()->CanTrack() != 0; }
  [[nodiscard]] bool IsTracking() const override { return Driver() && Driver()->IsTracking(); }
  [[nodiscard]] bool IsAutoLocationOn() const override { return Driver() && Driver()->IsAutoLocationOn() != 0; }
  void StartTracking() override {
    if (Driver()) Driver()->SetTracking(1, 1, nullptr);
  }
  void SetResumeTracking(bool resume) override { m_resumeTracking = resume; }
  bool ReduceShot(const Shot& reading, Pnt& position) override {
    return Driver() && Driver()->ReduceShot(reading, &position, 0) == 1;
  }
  [[nodiscard]] double AngleToleranceSeconds() const override {
    return Driver() ? Driver()->CurrentProfile().ToleranceHorzAngle : 0.0;
  }
  void SetStakeMeasureMode(bool on) override {
    // A receiver stores the staked position through its staking mode.
    if (auto* gnss = InstrumentSlotFace<CGnssBar>(&m_frame)) {
      if (on && gnss->GetMeasureMode() != kBarModeStake) {
        m_gnssModeBefore = gnss->GetMeasureMode();
        gnss->SetMeasureMode(kBarModeStake);
      } else if (!on && gnss->GetMeasureMode() == kBarModeStake) {
        gnss->SetMeasureMode(m_gnssModeBefore);
      }
    }
    auto* bar = InstrumentSlotFace<CT2DialogBar>(&m_frame);
    if (!bar) return;
    if (on) {
      bar->SetMeasureMode(kMeasureStake);
    } else if (bar->GetMeasureMode() == kMeasureStake) {
      bar->RestoreMeasureMode();
    }
  }

  void SetStakingDisplay(bool on) override {
    if (CObservationToolbar* readout = ObservationBar()) readout->SetStakingDisplay(on);
  }
  void ShowGuidanceRows(const GuidanceRows& rows) override {
    CObservationToolbar* readout = ObservationBar();
    if (!readout) return;
    const std::array<int, 3> colours{static_cast<int>(rows.colours[0]), static_cast<int>(rows.colours[1]),
                                     static_cast<int>(rows.colours[2])};
    readout->SetStakePage(0, rows.labels, rows.values, colours, true);
  }

  // Turning to the design point.
  std::optional<TurnPlan> ComputeTurnPlan(const Pnt& design) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller || !Driver()) return std::nullopt;
    COrientate& setup = controller->currentSetup;
    const Pnt* occupied = setup.GetOccupiedPnt();
    if (!occupied) return std::nullopt;
    CSurveyUtility& units = m_app.Units();
    const double targetHeight = units.ConvertDistance(Driver()->GetHeight(Driver()->GetCurrentHeightKind()),
                                                      units::kMetre, units::kCurrentUnit);
    return ComputeTurnShot(*occupied, FaceLeft(setup.backsightShot).horizontalAngle, setup.backsightAzimuth,
                           setup.instrumentHeight, targetHeight, design, controller->SurveyState());
  }
  TurnDialogEnd RunTurnDialog(const QString& pointName, Shot& shot) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller || !Driver()) return TurnDialogEnd::NoTurn;
    CStakeTurnDriver instrument(*Driver());
    CStakeInfoDlg dialog(m_app.Units(), instrument, controller->currentSetup, &m_app.RawFile(), m_frame.Window());
    dialog.SetPointName(pointName);
    dialog.SetShot(shot);
    if (dialog.DoModal() != IdOk) return TurnDialogEnd::Cancelled;
    shot = dialog.GetShot();
    return dialog.Turn() == 1 ? TurnDialogEnd::Turn : TurnDialogEnd::NoTurn;
  }
  std::optional<double> ReadZenith() override {
    if (!Driver()) return std::nullopt;
    Shot shot{kUndefined, kUndefined, kUndefined, 0};
    if (Driver()->ReadAngles(shot, nullptr) != 1 || !IsDefined(shot.zenith)) return std::nullopt;
    return shot.zenith;
  }
  bool TurnInstrument(double horizontalAngle, double zenith) override {
    return Driver() &&
           TurnToDesignAngles(*Driver(), InstrumentSlotFace<CT2DialogBar>(&m_frame), horizontalAngle, zenith);
  }

  // The frame and the map.
  void ShowBar(bool show) override {
    if (show) {
      // A target chained while the bar is up keeps the mode the bar was first shown from.
      if (m_shownFor != StakeKind::None) return m_frame.ShowBars();
      m_shownFor = m_bar ? m_bar->Guidance().m_kind : StakeKind::Point;
      ShowStakeBarFor(m_shownFor, 1);
    } else {
      if (m_shownFor == StakeKind::None) return m_frame.ShowBars();
      // Staking is over: the automatic layout's points are no longer marked.
      m_app.Hosts().SetLayoutMarks({});
      const StakeKind kind = m_shownFor;
      m_shownFor = StakeKind::None;
      ShowStakeBarFor(kind, 0);
    }
  }
  /// The frame's show or hide operation of the kind of target.
  void ShowStakeBarFor(StakeKind kind, int show) {
    switch (kind) {
      case StakeKind::Line:
        return m_frame.ShowStakeBarForLine(show);
      case StakeKind::Elevation:
        return m_frame.ShowStakeBarForElevation(show);
      case StakeKind::Surface:
        return m_frame.ShowStakeBarForSurface(show);
      default:
        return m_frame.ShowStakeBar(show);
    }
  }
  void SetMapStatusText(const QString& text) override { m_frame.MapView().SetStatusText(text, 0); }
  void SetMapRedraws(bool on) override {
    if (on == m_redraws) return;
    m_redraws = on;
    if (on) {
      m_app.ResumeRedraw();
    } else {
      m_app.SuspendRedraw();
    }
  }
  void SetFullColour(bool full) override { m_frame.MapView().SetFullColour(full ? 1 : 0, 1); }
  void RotateMap(double azimuth, const QString& label) override {
    // An empty label is given as such: it replaces the reference direction's label, which would otherwise stay
    // on the map after staking.
    m_frame.MapView().SetViewRotation(azimuth, &label);
  }
  void ForceNextPosition() override { m_frame.MapView().SetForcePosition(true); }
  void RedrawMap() override { m_frame.MapView().Update(); }
  void FitToLine(const Pnt& first, const Pnt& second) override {
    m_frame.Host().PushCamera();
    m_frame.MapView().FitToLine(first, second, 0.2);
  }
  void UpdatePositionArrow() override { m_frame.MapView().UpdatePositionArrow(1); }
  void DrawSketch(const StakeSketch& sketch) override {
    DrawSketchSegment(m_frame.MapView().Model(), QStringLiteral("staking"), sketch);
    m_frame.MapView().Update();
  }
  void DrawStakeLine(const StakeObject& object) override { DrawInStakeLineSegment(object.Alignment()); }
  void ClearStakeLine() override { DrawInStakeLineSegment(nullptr); }
  [[nodiscard]] std::optional<MapCamera> Camera() const override {
    float width = 0, height = 0;
    double target[3] = {0, 0, 0};
    m_frame.MapView().GetCameraFieldAndTarget(&width, &height, target);
    return MapCamera{target[0], target[1], width, height};
  }
  void ClearSketch() override { m_frame.MapView().Model().RemoveSketchSegment(QStringLiteral("staking")); }
  CQLMControl* ShowSectionView(bool show) override { return m_frame.ShowSectionView(show ? 1 : 0); }
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const override {
    const StkManager& settings = m_app.GetStkManager();
    Pnt first, second;
    const CSurveyUtility& units = m_app.Units();
    if (!units.LoadPointByName(settings.GetRefLine1(), &first, false) ||
        !units.LoadPointByName(settings.GetRefLine2(), &second, false))
      return std::nullopt;
    return std::make_pair(first, second);
  }
  [[nodiscard]] int MapOrientation() const override {
    return std::lround(m_app.Settings().coordinatesOriented) == 180 ? 180 : 0;
  }

  // The project.
  GuidanceContext Guidance() override {
    // A line deleted while it is staked leaves the guidance without a line.
    if (m_lineDialog) m_lineDialog->ForgetAlignmentOfGoneLine();
    GuidanceContext context;
    context.settings = &m_app.GetStkManager();
    if (const Pnt* occupied = Occupied()) context.occupied = *occupied;
    context.points = &m_app.GetPointStore().Lookup();
    // The document the surface is read from is the one open now.
    context.surface = &m_surface.emplace(m_app.LandXml());
    context.surfaceName = m_app.StakeSurface();
    return context;
  }
  StakeStoreContext StoreContext() override {
    StakeStoreContext context;
    CSurveyController* controller = m_app.GetSurveyController();
    context.raw = &m_app.RawFile();
    context.state = controller ? &controller->SurveyState() : &m_app.SurveyState();
    if (const Pnt* occupied = Occupied()) context.occupied = *occupied;
    context.instrumentHeightMetres = Driver() ? Driver()->GetHeight(4) : 0.0;
    context.stakeList = &m_list;
    context.nextPointName = m_app.Hosts().NextPointName();
    context.topoDescription = m_app.Hosts().TopoDescription();
    context.points = &m_app.GetPointStore();
    return context;
  }
  [[nodiscard]] QString SurfaceName() const override { return m_app.StakeSurface(); }
  bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_frame.Window());
    dialog.SetRecordWriter(writeRecords);
    CSurveyController* controller = m_app.GetSurveyController();
    Shot shot = controller ? controller->SurveyState().lastShot : Shot{};
    const bool stored =
        dialog.DoModalStore(&position, store_flag::RoleStaked | store_flag::KeepName | store_flag::DefaultOkButton,
                            &shot) == 1;
    if (m_resumeTracking && CanTrack() && !IsTracking()) StartTracking();
    return stored;
  }

  // Screens and chaining.
  [[nodiscard]] bool CanOpenSettings() const override { return true; }
  [[nodiscard]] bool CanOpenStakeList() const override { return true; }
  /// The staking settings, shown modelessly; the bar hears from them whether they were accepted.
  void OpenSettings() override { m_app.OpenSettingsDlg(CSettingsDlg::StakeoutOnly); }
  void StakeNextPoint(const Pnt& last) override {
    if (!m_bar) return;
    m_last = last;
    ::StakeNextPoint(m_app.GetStkManager(), nullptr, *this);
    m_last.reset();
  }
  /// The project closes: nothing staked goes on into the next one, whose points and lines only share names
  /// and ids with these.
  void ProjectClosed() {
    if (m_bar) m_bar->StopForClosedProject();
    if (m_pointDialog) m_pointDialog->ForgetProject();
    if (m_lineDialog) {
      if (m_lineDialog->isVisible()) m_lineDialog->HideModeless();
      m_lineDialog->DropLine();
    }
    m_last.reset();
  }
  void ReopenStakeLine() override {
    if (!m_lineDialog) return;
    m_lineDialog->ShowModeless(true);
    m_lineDialog->SetLine(m_lineDialog->LineId(), false);
  }
  void ReopenAlignment(const StakeObject& alignment) override {
    // Staking goes on in the alignment staking dialog, where it left off.
    auto* road = const_cast<lx::AlignmentQV*>(alignment.Alignment());
    if (road && m_commands.stakeAlignment) m_commands.stakeAlignment(road, 0);
  }
  /// The bar on a design point of an alignment at a station and offset, or slope staking there from the
  /// hinge when the alignment's slope-stake flag is set.
  void StakeStation(const Pnt& stakePoint, lx::AlignmentQV& alignment, double station, double offset,
                    const Pnt& hinge) {
    if (!m_bar) return;
    StakeObject object(&alignment);
    object.station = station;
    object.useSurface = alignment.useSurface != 0;
    object.offsetStakeDistance = alignment.offsetStakeDistance;
    // The section the dialog staked on, when it is one of the alignment's own.
    const lx::CrossSectSurfQV* section = alignment.currentSectionSurface;
    const auto* holder = section ? dynamic_cast<const lx::CrossSectQV*>(section->parent()) : nullptr;
    if (alignment.roadUseXsect && holder && holder->hasValue_Sta() && holder->getSta() == station &&
        alignment.FindCrossSect(station) == holder) {
      object.crossSection = section;
      object.crossSectionStation = station;
    }
    if (m_bar->StakePoint(stakePoint, false, station, offset, false, &object, alignment.slopeStake == 1, &hinge) == 1)
      LayOutStationPoint(stakePoint);
  }
  std::optional<double> AskElevation() override {
    CStakeHgtDlg dialog(
        m_app.Units(), [this] { return ChoosePointFromDatabase(); }, m_frame.Window());
    if (dialog.DoModal() != IdOk) return std::nullopt;
    return dialog.Elevation();
  }
  bool ReopenMenu() override {
    if (!m_app.GetMenuApp().m_bReturnToMenu) return false;
    m_frame.PostCommand(kCmdMainMenu);
    return true;
  }
  [[nodiscard]] bool CanOpenMainMenu() const override { return true; }
  void OpenMainMenu() override {
    // Topo or Linework on the menu leave the frame in its staking mode, so the bar comes back with its target.
    // Staking opened from a menu still ends back at the menu.
    CMenuApp& menus = m_app.GetMenuApp();
    const bool returnToMenu = menus.m_bReturnToMenu;
    menus.RunMainMenu();
    if (returnToMenu) menus.m_bReturnToMenu = true;
  }

  // The stake point dialog.
  NextPointContext NextPoints() override {
    NextPointContext context;
    context.points = &m_points;
    if (const Pnt* occupied = Occupied()) {
      context.occupied = *occupied;
      // A GNSS rover occupies no point, whatever setup a total station left behind.
      if (m_app.GetSurveyController()->currentSetup.IsOccupiedPoint(occupied->name, m_app.GetInstrumentKind()))
        context.occupiedName = occupied->name;
    }
    context.totalStationConnected = Driver() && Driver()->isConnected != 0;
    context.stakeMode = m_app.GetStkManager().GetStakeMode();
    context.prompt = &m_app.Prompt();
    return context;
  }
  std::optional<Pnt> CurrentPosition() override {
    Pnt position;
    if (Driver() && Driver()->isConnected != 0 && Driver()->GetLastPoint(&position) == 1 && position.IsDefined())
      return position;
    if (ReceiverActive()) return ReceiverPosition();
    return std::nullopt;
  }
  [[nodiscard]] bool HasPosition() const override {
    Pnt position;
    return ReceiverActive() || (Driver() && Driver()->isConnected != 0 && Driver()->GetLastPoint(&position) == 1);
  }
  void OpenStakeList(const Pnt& design) override { OpenStakeListDialog(m_pointDialog.get(), design.name); }
  /// The stake point and stake list dialogs stake their point as the staking menu does, so that an instrument
  /// that locates by itself lays it out.
  void StakePoint(const Pnt& point) override { ShowStakeBar(&point); }
  void MainMenu() override { m_frame.PostCommand(kCmdMainMenu); }

  // The stake line dialog.
  void SaveSettings() override { m_app.SaveSettings(); }
  void StakePoint(const Pnt& point, const StakeObject& line, double station, double offset) override {
    if (m_bar && m_bar->StakePoint(point, true, station, offset, false, &line) == 1) LayOutStationPoint(point);
  }
  void StakeLine(const StakeObject& line) override {
    if (m_bar) m_bar->StakeLine(line, -1, false, false);
  }
  void AlignmentReplaced(const lx::AlignmentQV* alignment) override {
    if (m_bar) m_bar->ForgetAlignment(alignment);
  }
  [[nodiscard]] bool CanSelectLine() const override { return true; }
  void SelectLine() override {
    if (m_lineDialog) m_lineDialog->HideModeless();
    m_pickKind = PickKind::Line;
    m_frame.MapView().SetStatusText(CLoadStr(text::PickStakeLine), 1);
    m_frame.SetMouseOperator(3, this);
  }
  void ClearLineReturn() override {
    if (m_bar) m_bar->ClearLineReturn();
  }

  /// The stake line dialog on a figure of the project's linework, or, without one and with `pick`, on the
  /// line the user picks on the map.
  void OpenLineDialog(int figureId, bool pick) override {
    if (!m_lineDialog)
      m_lineDialog = std::make_unique<CStkLineDlg>(m_app.GetDocument().GetFigures(), m_app.GetStkManager(),
                                                   m_app.Units(), *this, m_frame.Window());
    m_lineDialog->ShowModeless(true);
    m_lineDialog->SetLine(figureId, pick);
  }

  /// The stake line dialog on a line that is no figure of the project, once an instrument and its setup are
  /// there.
  bool StakeDrawingLine(std::unique_ptr<linear_info> line) {
    if (!line || !EnsureStakeInstrument(*this) || !EnsureSetup()) return false;
    OpenLineDialog(0, false);
    m_lineDialog->SetLine(std::move(line));
    return true;
  }

  /// Stakes the given point, or the next one.
  bool StakeNext(const Pnt* point) {
    if (!m_bar) return false;
    m_last.reset();
    return ::StakeNextPoint(m_app.GetStkManager(), point, *this);
  }

  // Starting a stakeout.
  [[nodiscard]] bool TotalStationConnected() const override { return Driver() && Driver()->isConnected != 0; }
  [[nodiscard]] bool ReceiverActive() const override { return m_commands.gnssActive(); }
  void ChooseInstrument() override {
    CInstProfDlg choice(m_app, m_frame.Window());
    choice.DoModal();
  }
  bool EnsureSetup() override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!TotalStationConnected()) return true;
    return controller && controller->EnsureSetup(0) == 1;
  }
  std::optional<Pnt> TotalStationPosition() override {
    T2* driver = Driver();
    if (!driver || !m_bar) return std::nullopt;
    const int wanted = driver->GetTrackDataWanted();
    if (!wanted) driver->SetTrackDataWanted(1);
    Pnt position;
    bool found = m_bar->GetInstrumentPosition(position);
    if (!found) {
      auto* instrumentBar = InstrumentSlotFace<CT2DialogBar>(&m_frame);
      found = instrumentBar && instrumentBar->GetLastPosition(position) == 1;
    }
    driver->SetTrackDataWanted(wanted);
    if (!found || !position.IsDefined()) return std::nullopt;
    return position;
  }
  std::optional<Pnt> ReceiverPosition() override {
    G2* receiver = m_app.GetGnss();
    G2Data data;
    if (!receiver || receiver->GetLatestData(data) != 1 || data.valid != 1 ||
        data.position.solutionType == kSolutionNone)
      return std::nullopt;
    double north = kUndefined, east = kUndefined, elevation = kUndefined;
    const G2DataPosGeod& geodetic = data.position.geodetic;
    if (m_app.CoordSys().Position().GeodeticToGrid(geodetic.latitude, geodetic.longitude, geodetic.height, &north,
                                                   &east, &elevation) != 1)
      return std::nullopt;
    CSurveyUtility& units = m_app.Units();
    const int unit = units.GetDistanceUnit(false);
    Pnt position;
    position.northing = units.ConvertDistance(north, units::kMetre, unit);
    position.easting = units.ConvertDistance(east, units::kMetre, unit);
    position.elevation = IsDefined(elevation) ? units.ConvertDistance(elevation, units::kMetre, unit) : kUndefined;
    m_app.CoordSys().Transformation().TransformPoint(position.easting, position.northing, position.elevation);
    return position;
  }
  [[nodiscard]] std::optional<Pnt> CurrentTarget() const override {
    if (m_last) return m_last;
    if (m_bar && m_bar->IsActive()) return m_bar->Guidance().m_designPnt;
    return std::nullopt;
  }
  IUserPrompt& Prompt() override { return m_app.Prompt(); }
  bool TellWithCheckBox(const QString& title, const QString& message, const QString& box) override {
    CPrompt prompt(title, 4, m_frame.Window());
    prompt.ShowMessage(message, box);
    return prompt.IsChecked();
  }
  std::optional<Pnt> ChoosePointFromDatabase() override {
    const std::optional<QString> name = ::ChoosePointFromDatabase(m_app);
    const lx::CgPointQV* chosen = name ? m_app.GetPointStore().FindPoint(*name) : nullptr;
    if (!chosen) return std::nullopt;
    Pnt point;
    chosen->FillPnt(&point);
    point.source = PntSource::MainGroup;
    return point;
  }
  void ShowPoint(const QString& name) override {
    const lx::CgPointQV* stored = m_app.GetPointStore().FindPoint(name);
    auto* tool = qobject_cast<CPointTool*>(m_frame.Bar(FrameBar::PointTool));
    if (!stored || !tool) return;
    Pnt point;
    stored->FillPnt(&point);
    tool->ShowPoint(&point);
  }
  void OpenStakeList() override { OpenStakeListDialog(nullptr, {}); }
  void OpenPointDialog(const Pnt& point) override {
    if (!m_pointDialog) {
      m_pointDialog = std::make_unique<CStkPntDlg>(m_app.GetStkManager(), m_app.Units(), *this, m_frame.Window());
      // The dialog goes with the bar; the manager outlives both.
      m_app.GetStkManager().SetPointOffsetQuery(
          [dialog = QPointer<CStkPntDlg>(m_pointDialog.get())] { return dialog && dialog->HasOffset(); });
    }
    m_pointDialog->ShowModeless(true);
    m_pointDialog->SetPoint(&point);
  }
  void ShowStakeBar(const Pnt* point) override { ShowStakeBar(point, std::nullopt); }
  /// With a picked line, a layout on a wall or through a pipe takes that line rather than asking for one.
  void ShowStakeBar(const Pnt* point, const std::optional<PickedLine>& line) {
    if (point && StandsOn(*point)) {
      m_app.Prompt().Tell(PromptKind::Warning, CLoadStr(text::StakeOccupiedPoint), CLoadStr(text::ProgramTitle));
      m_frame.ShowBars();
      return;
    }
    if (!m_bar) return;
    // A layout on a wall or through a pipe starts without a point: its dialog says what to lay out.
    const bool autoLocation = IsAutoLocationOn();
    if (!point && !autoLocation) return;
    Pnt design = point ? *point : Pnt();
    const int started = m_bar->StakePoint(design, false, kUndefined, kUndefined, point != nullptr);
    if (started == 1 && autoLocation) RunAutoLayout(point ? &design : nullptr, line);
  }
  /// A figure's segment staked while the instrument locates by itself: a pipe through a wall along the
  /// segment that starts at the vertex, whose dialog takes the segment as its line. False when the instrument
  /// does not locate by itself or the vertex begins no segment, for the stake line dialog to take over.
  bool StakeSegmentByAutoLayout(int figureId, int vertexIndex) {
    if (!IsAutoLocationOn() || !TotalStationConnected()) return false;
    const linear_info* figure = m_app.GetDocument().GetFigures().FindFigure(figureId);
    if (!figure || vertexIndex < 1 || vertexIndex >= figure->vertexCount()) return false;
    auto vertex = figure->vertices.begin();
    std::advance(vertex, vertexIndex - 1);
    const std::optional<PickedLine> line = PickedLineAt(*vertex, false);
    return line && LayOutAlong(vertex->pnt, *line);
  }
  /// The same for a segment of a drawing's line, which the line selection bar holds as its chosen line.
  bool StakeDrawingSegmentByAutoLayout(const segment_pnt& vertex) {
    if (!IsAutoLocationOn() || !TotalStationConnected() || !vertex.figure || !vertex.next()) return false;
    const std::optional<PickedLine> line = PickedLineAt(vertex, true);
    return line && LayOutAlong(vertex.pnt, *line);
  }
  /// Stake mode 5 and the stake bar on the segment's first point, with the segment as the picked line.
  bool LayOutAlong(const Pnt& point, const PickedLine& line) {
    if (!EnsureSetup()) return true;
    m_app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Pipe));
    ShowStakeBar(&point, line);
    return true;
  }
  /// The automatic layout on the target just started: the dialog of a wall or pipe, or the whole run of a
  /// point on the floor or ceiling, after which the bar follows the instrument again or staking ends.
  void RunAutoLayout(const Pnt* design, const std::optional<PickedLine>& line) {
    CAutoLocator* ready = ReadyAutoLocator();
    if (!ready) return;
    CAutoLocator& engine = *ready;
    StkManager& stake = m_app.GetStkManager();
    if (stake.GetStakeMode() == static_cast<int>(StakeMode::None))
      stake.SetStakeMode(static_cast<int>(StakeMode::Point));
    const int mode = stake.GetStakeMode();
    if (mode == static_cast<int>(StakeMode::Pipe)) {
      if (line)
        engine.StartPipeFromLine(line);
      else
        engine.StartPipe(design);
      return;
    }
    if (mode == static_cast<int>(StakeMode::Wall)) {
      if (line)
        engine.StartWallFromLine(line);
      else
        engine.StartWall(design);
      return;
    }
    if (design) RunPointLayout(mode, *design);
  }
  /// A point of a line or an alignment, staked at a station and offset while the instrument locates by
  /// itself: the instrument turns to it and measures it once (the point mode), whatever the stake mode.
  void LayOutStationPoint(const Pnt& point) {
    if (IsAutoLocationOn() && TotalStationConnected() && ReadyAutoLocator()) RunPointLayout(1, point);
  }
  /// The engine on the current setup, target height and instrument height; null without an instrument.
  CAutoLocator* ReadyAutoLocator() {
    T2* driver = Driver();
    CSurveyController* controller = m_app.GetSurveyController();
    if (!driver || !controller) return nullptr;
    CAutoLocator& engine = m_app.GetAutoLocator();
    CSurveyUtility& units = m_app.Units();
    engine.Init(&driver->CurrentProfile().GetTargetHeightData(), &controller->currentSetup,
                units.ConvertDistance(driver->GetHeight(4), units::kMetre, units::kCurrentUnit));
    return &engine;
  }
  /// The run of one point in `mode`, after which the bar follows the instrument again or staking ends.
  void RunPointLayout(int mode, const Pnt& design) {
    CAutoLocator& engine = m_app.GetAutoLocator();
    Pnt target = design;
    Shot last;
    const int result = engine.RunPoint(mode, &target, &last);
    if (!m_bar) return;
    if (result == 1)
      m_bar->SetActive(true);
    else
      m_bar->EndStaking(1);
    // A run that ended before its first pulse has no shot to show.
    if (IsDefined(last.horizontalAngle) && IsDefined(last.zenith) && IsDefined(last.slopeDistance))
      if (auto* bar = InstrumentSlotFace<CT2DialogBar>(&m_frame)) bar->ShowShot(last);
    m_frame.MapView().Update();
  }
  [[nodiscard]] CAutoLocator* AutoLocator() override { return &m_app.GetAutoLocator(); }
  void SetNextPointName(const QString& name) override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(name);
  }
  void RestartAutoLayout() override {
    if (IsAutoLocationOn()) ShowStakeBar(nullptr);
  }
  [[nodiscard]] const CAutoLocPipeData* LayoutLine() const override {
    return IsAutoLocationOn() ? m_app.GetAutoLocator().GetPipeData() : nullptr;
  }
  [[nodiscard]] bool LayoutWithinTolerance(const Pnt& position) override {
    if (!IsAutoLocationOn()) return false;
    CAutoLocator& engine = m_app.GetAutoLocator();
    return engine.CheckTolerances_Pipe(*engine.GetPipeData(), position) == 1;
  }
  [[nodiscard]] QString LayoutLineDescription() const override {
    QString description;
    if (IsAutoLocationOn())
      m_app.GetAutoLocator().GetPipeData()->GetDescription(description, m_app.AutoLayout().Segments());
    return description;
  }
  [[nodiscard]] bool AutoLocatorStakes() const override {
    // Floor and ceiling (stake modes 2 and 3) are the modes the rule is asked for.
    return Driver() &&
           Driver()->CurrentProfile().GetTargetHeightData().UseAutoLocator(1, static_cast<int>(StakeMode::Floor)) == 1;
  }
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> WallShots() const override {
    Pnt first, second;
    if (!IsAutoLocationOn() || m_app.GetAutoLocator().GetWallShots(&first, &second) == 0) return std::nullopt;
    return std::pair{first, second};
  }
  /// The connected total station stands on `point`: it can't be staked.
  [[nodiscard]] bool StandsOn(const Pnt& point) const {
    const CSurveyController* controller = m_app.GetSurveyController();
    const T2* driver = m_app.GetT2();
    return controller && driver && driver->isConnected == 1 &&
           controller->currentSetup.IsOccupiedPoint(point.name, m_app.GetInstrumentKind());
  }
  std::optional<int> StakeModeMenu() override {
    CMenu1Dlg menu(m_frame.Window());
    menu.SetTitle(CLoadStr(text::StakeModeMenuTitle));
    menu.SetHelpTopic(QStringLiteral("Staking_Menu.htm"));
    menu.SetButtonMode(ButtonMode::CancelOnly);
    menu.SetCancelButton(CLoadStr(text::CloseButton), kCloseIcon);
    menu.SetLargeFont(m_app.Settings().largeFont);
    menu.AddItem(CLoadStr(text::StakeModePoint), static_cast<int>(StakeMode::Point), 0);
    const std::pair<Text, StakeMode> layouts[] = {{text::StakeModeWall, StakeMode::Wall},
                                                  {text::StakeModePipe, StakeMode::Pipe},
                                                  {text::StakeModeFloor, StakeMode::Floor},
                                                  {text::StakeModeCeiling, StakeMode::Ceiling}};
    for (const auto& [caption, mode] : layouts) menu.AddItem(CLoadStr(caption), static_cast<int>(mode), 0);
    if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return std::nullopt;
    return menu.GetSelectedId();
  }

  /// The staking menu of the topo bar. False when an entry was run, true when it was cancelled or the
  /// surface choice was.
  bool StakingMenu() {
    enum Entry : int {
      kPoint = 0,
      kLine,
      kElevation,
      kList,
      kCutSheet,
      kSurface,
      kAlignment,
      kWall,
      kPipe,
      kFloor,
      kCeiling
    };
    CMenu1Dlg menu(m_frame.Window());
    menu.SetTitle(CLoadStr(text::StakeModeMenuTitle));
    menu.SetHelpTopic(QStringLiteral("Staking_Menu.htm"));
    menu.SetButtonMode(ButtonMode::CancelOnly);
    menu.SetCancelButton(CLoadStr(text::CloseButton), kCloseIcon);
    menu.SetLargeFont(m_app.Settings().largeFont);
    menu.AddItem(CLoadStr(text::StakeModePoint), kPoint, 2943);
    // The automatic layout's entries while the instrument offers it.
    if (const T2* driver = Driver(); driver && driver->IsAutoLocationOn()) {
      const std::tuple<Text, int, int> layouts[] = {{text::StakeModeWall, kWall, 3318},
                                                    {text::StakeModePipe, kPipe, 3351},
                                                    {text::StakeModeFloor, kFloor, 3319},
                                                    {text::StakeModeCeiling, kCeiling, 3317}};
      for (const auto& [caption, id, bitmap] : layouts) menu.AddItem(CLoadStr(caption), id, bitmap);
    }
    menu.AddItem(CLoadStr(text::StakingLine), kLine, 2946);
    menu.AddItem(CLoadStr(text::StakingElevation), kElevation, 3229);
    menu.AddItem(CLoadStr(text::StakeListTitle), kList, 3075);
    menu.AddItem(CLoadStr(text::StakingCutSheet), kCutSheet, 2944);
    menu.AddItem(CLoadStr(text::StakingSurface), kSurface, 3074);
    menu.SetItemEnabled(menu.AddItem(CLoadStr(text::StakingAlignment), kAlignment, 3076),
                        static_cast<bool>(m_commands.stakeAlignment));
    if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return true;
    switch (menu.GetSelectedId()) {
      case kPoint:
        m_app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Point));
        StakeNext(nullptr);
        break;
      case kWall:
      case kPipe:
      case kFloor:
      case kCeiling: {
        const StakeMode modes[] = {StakeMode::Wall, StakeMode::Pipe, StakeMode::Floor, StakeMode::Ceiling};
        m_app.GetStkManager().SetStakeMode(static_cast<int>(modes[menu.GetSelectedId() - kWall]));
        StakeNext(nullptr);
        break;
      }
      case kLine:
        ::StakeLine(0, true, *this);
        break;
      case kElevation:
        if (const std::optional<double> elevation = AskElevation(); elevation && m_bar)
          m_bar->StakeElevation(*elevation);
        break;
      case kList:
        m_app.GetMenuApp().m_bReturnToMenu = true;
        OpenStakeList();
        break;
      case kCutSheet:
        RunCutSheetReport(m_app);
        break;
      case kAlignment:
        if (m_commands.stakeAlignment) m_commands.stakeAlignment(nullptr, 0);
        break;
      case kSurface:
        if (!ChooseStakeSurface(m_app)) return true;
        // Cut and fill are taken against the surface just chosen from now on.
        if (m_bar) m_bar->StakeSurface();
        break;
      default:
        break;
    }
    return false;
  }
  // The stake list.
  void OpenStakeListDialog(CKWDialog* owner, const QString& pointName) {
    if (!m_listDialog)
      m_listDialog =
          std::make_unique<CStakeListDlg>(m_app.GetStakeList(), m_app.GetStkManager(), *this, m_frame.Window());
    m_listDialog->ShowModeless(true);
    m_listDialog->Load(owner, pointName);
  }
  [[nodiscard]] QString OccupiedName() const override {
    const Pnt* occupied = Occupied();
    return occupied ? occupied->name : QString();
  }
  [[nodiscard]] lx::CgPointQV* StoredPoint(const QString& name) const override {
    return m_app.GetPointStore().FindPoint(name);
  }
  [[nodiscard]] bool CanFindPoints() const override { return true; }
  void PickPointOnMap(const QString& prompt, std::function<void(std::optional<QString> name)> picked) override {
    m_pickedPoint = std::move(picked);
    m_pickKind = PickKind::ListPoint;
    m_frame.MapView().SetStatusText(prompt, 1);
    m_frame.SetMouseOperator(2, this);
  }
  bool RunSetup() override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return false;
    controller->RunSetup(0);
    return controller->EnsureSetup(1) == 1;
  }
  // Picks on the map: a point for the stake list, a line for the stake line dialog.
  int InputCallback(int code, MapObject object, MapObject item, int kind) override {
    (void)code;
    (void)item;
    const PickKind pick = m_pickKind;
    if (pick == PickKind::None) return 0;
    if (pick == PickKind::ListPoint && kind == 2) {
      const std::optional<Pnt> point = MapObjectPoint(object);
      EndPick();
      const bool project = point && (point->source == PntSource::None || point->source == PntSource::MainGroup);
      if (m_pickedPoint) std::exchange(m_pickedPoint, {})(project ? std::optional(point->name) : std::nullopt);
      return 1;
    }
    if (pick == PickKind::Line && kind == 3) {
      const segment_pnt* vertex = m_app.GetDocument().GetFigures().FindVertexByKey(static_cast<Key>(object));
      if (!vertex || !vertex->figure) return 0;
      EndPick();
      OpenLineDialog(vertex->figure->id, false);
      return 1;
    }
    if (kind == 9) {
      EndPick();
      if (pick == PickKind::ListPoint && m_pickedPoint) std::exchange(m_pickedPoint, {})(std::nullopt);
      if (pick == PickKind::Line && m_lineDialog) m_lineDialog->ShowModeless(true);
    }
    return 0;
  }

 private:
  enum class PickKind { None, ListPoint, Line };
  /// Empties the workarea's "stakeline" segment and draws the alignment there, in the theme's foreground.
  void DrawInStakeLineSegment(const lx::AlignmentQV* alignment) {
    QLMModel& model = m_frame.MapView().Model();
    scene::Scene& scene = model.GetScene();
    if (scene.OpenByKey(model.SceneSegment()) == scene::kFailed) return;
    scene.OpenSubsegment(QStringLiteral("workarea"));
    scene.OpenSubsegment(QStringLiteral("stakeline"));
    scene.Flush(scene.Current(), scene::Filter::Parse(QStringLiteral("everything")));
    if (alignment) {
      scene.SetColourByIndex(QStringLiteral("geometry"), m_frame.Host().ForegroundColourIndex());
      alignment->DrawGeometry(model, m_app.Settings().viewRes);
    }
    scene.Close();
    scene.Close();
    scene.Close();
    m_frame.MapView().Update();
  }

  void EndPick() {
    m_pickKind = PickKind::None;
    m_frame.ResetMouseOperator();
    m_frame.SetMouseOperator(1, nullptr);
  }

  [[nodiscard]] T2* Driver() const { return m_app.GetT2(); }
  [[nodiscard]] CObservationToolbar* ObservationBar() const {
    return dynamic_cast<CObservationToolbar*>(m_frame.Bar(FrameBar::ObservationToolbar));
  }
  [[nodiscard]] const Pnt* Occupied() const {
    CSurveyController* controller = m_app.GetSurveyController();
    return controller ? controller->currentSetup.GetOccupiedPnt() : nullptr;
  }

  CQuenterlodeApp& m_app;
  CAppCommands& m_commands;
  CMainFrame& m_frame;
  PointStoreStakeList m_list;
  PointStoreStakePoints m_points{m_app.GetPointStore(), m_app.GetStakeList()};
  QPointer<CStakeBar> m_bar;
  std::unique_ptr<CStkPntDlg> m_pointDialog;
  std::unique_ptr<CStkLineDlg> m_lineDialog;
  std::unique_ptr<CStakeListDlg> m_listDialog;
  std::optional<Pnt> m_last;  ///< The target whose stakeout just ended.
  std::optional<DocumentSurfaceElevation> m_surface;
  PickKind m_pickKind = PickKind::None;
  std::function<void(std::optional<QString>)> m_pickedPoint;
  bool m_resumeTracking = true;
  int m_gnssModeBefore = kBarModeMeasure;
  bool m_redraws = true;
  /// The kind of target the bar was shown for; none while it is hidden.
  StakeKind m_shownFor = StakeKind::None;
};

/// The stakeout bar, made now when it has not been; null before the frame.
CStakeBar* StakeBarOf(CQuenterlodeApp& app) {
  CMainFrame* frame = app.GetFrame();
  return frame ? qobject_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar)) : nullptr;
}

/// The stakeout bar only when it has been made: one that has not holds no stakeout.
CStakeBar* StakeBarIfMade(CQuenterlodeApp& app) {
  CMainFrame* frame = app.GetFrame();
  return frame ? qobject_cast<CStakeBar*>(frame->BarIfMade(FrameBar::StakeBar)) : nullptr;
}

StakeBarHost* StakeHostOf(CQuenterlodeApp& app) {
  CStakeBar* bar = StakeBarOf(app);
  if (!bar) return nullptr;
  for (QObject* child : bar->children())
    if (auto* host = dynamic_cast<StakeBarHost*>(child)) return host;
  return nullptr;
}

/// Runs `change` on the stakeout bar on the screen's thread, where the bar is made when it has not been; the
/// instrument's and receiver's reports may come from their own threads, and reach it through `calls`, the
/// application's.
void ChangeStakeBar(CQuenterlodeApp& app, PostedCalls& calls, std::function<void(CStakeBar&)> change) {
  if (QThread::currentThread() != app.thread()) {
    calls.Post([&app, &calls, change = std::move(change)] { ChangeStakeBar(app, calls, change); });
    return;
  }
  // Once the program closes no stakeout starts again: a bar that has not been made is not made for it.
  if (CStakeBar* bar = app.IsClosing() ? StakeBarIfMade(app) : StakeBarOf(app)) change(*bar);
}

}  // namespace

void InstallStakeCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  // The bar is made when it is first shown or asked for; what reaches it from the rest of the program is
  // set up here, from the start.
  auto* calls = new PostedCalls(&app);
  commands.RegisterBarOnFirstUse(FrameBar::StakeBar, [&app, &commands](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new StakeBarHost(app, commands, frame);
    auto* bar = new CStakeBar(*host, app.GetStkManager(), app.Units());
    host->setParent(bar);
    host->SetBar(bar);
    bar->hide();
    return bar;
  });
  commands.livePosition = [&app](double northing, double easting, double elevation, double, double) {
    CStakeBar* bar = StakeBarIfMade(app);
    if (bar && bar->isVisible()) bar->SetCurrentPosition(northing, easting, elevation);
  };
  commands.stakeInstrumentShot = [&app, calls](const Shot& reading) {
    ChangeStakeBar(app, *calls, [reading](CStakeBar& bar) { bar.SetInstrumentShot(reading); });
  };
  commands.stakeTurnShot = [&app](Shot& shot) {
    CStakeBar* bar = StakeBarIfMade(app);
    return bar && bar->GetTurnShot(shot);
  };
  commands.stakePositionLost = [&app, calls](bool gnss) {
    ChangeStakeBar(app, *calls, [gnss](CStakeBar& bar) { bar.PositionLost(gnss); });
  };
  // The total station's own reports reach the bar on its thread, after any reading queued before them.
  if (T2* driver = app.GetT2()) {
    QObject::connect(driver, &T2::PositionArrowCleared, &app,
                     [&app, calls] { ChangeStakeBar(app, *calls, [](CStakeBar& bar) { bar.PositionLost(false); }); });
    QObject::connect(driver, &T2::RefreshRequested, &app, [&app, calls, driver] {
      if (driver->isConnected == 0) ChangeStakeBar(app, *calls, [](CStakeBar& bar) { bar.PositionLost(false); });
    });
  }
  commands.RegisterAction(KeyMapAction::StakePnt, [&app] {
    StakeBarHost* host = StakeHostOf(app);
    if (!host) return false;
    ChooseStakeMode(app.GetStkManager(), *host);
    return host->StakeNext(nullptr);
  });
  commands.RegisterAction(KeyMapAction::StakeList, [&app] {
    StakeBarHost* host = StakeHostOf(app);
    if (!host) return false;
    host->OpenStakeList();
    return true;
  });
  commands.RegisterCommand(CTopoToolbar3::kCmdStaking, [&app] {
    if (StakeBarHost* host = StakeHostOf(app)) host->StakingMenu();
  });
  commands.openStakeList = [&app] {
    if (StakeBarHost* host = StakeHostOf(app)) host->OpenStakeList();
  };
  commands.stakeProjectClosed = [&app] {
    CStakeBar* bar = StakeBarIfMade(app);
    if (!bar) return;
    for (QObject* child : bar->children())
      if (auto* host = dynamic_cast<StakeBarHost*>(child)) host->ProjectClosed();
  };
  commands.stakeNextPoint = [&app](const Pnt& point) {
    StakeBarHost* host = StakeHostOf(app);
    return host && host->StakeNext(&point);
  };
  commands.stakeLine = [&app](std::unique_ptr<linear_info> line) {
    StakeBarHost* host = StakeHostOf(app);
    return host && host->StakeDrawingLine(std::move(line));
  };
  commands.stakeFigure = [&app](int figureId, int vertexIndex) {
    StakeBarHost* host = StakeHostOf(app);
    if (!host) return false;
    if (host->StakeSegmentByAutoLayout(figureId, vertexIndex)) return true;
    return ::StakeLine(figureId, true, *host);
  };
  commands.layOutDrawingSegment = [&app](const segment_pnt& vertex) {
    StakeBarHost* host = StakeHostOf(app);
    return host && host->StakeDrawingSegmentByAutoLayout(vertex);
  };
  commands.ensureStakeInstrument = [&app] {
    StakeBarHost* host = StakeHostOf(app);
    return host && EnsureStakeInstrument(*host);
  };
  commands.ensureStakeSetup = [&app] {
    StakeBarHost* host = StakeHostOf(app);
    return host && host->EnsureSetup();
  };
  commands.stakeStation = [&app](const Pnt& stakePoint, lx::AlignmentQV& alignment, double station, double offset,
                                 const Pnt& hinge) {
    if (StakeBarHost* host = StakeHostOf(app)) host->StakeStation(stakePoint, alignment, station, offset, hinge);
  };
  commands.stakePoint = [&app](const Pnt& point) {
    StakeBarHost* host = StakeHostOf(app);
    if (!host) return false;
    ChooseStakeMode(app.GetStkManager(), *host);
    return host->StakeNext(&point);
  };
}
