#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/inst_prof_dialog.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/survey/survey_state.h"
#include "stakeout/next_point.h"
#include "stakeout/stake_list.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/stake_dialogs.h"
#include "stakeout/ui/stake_line_dialog.h"
#include "stakeout/ui/texts.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QPointer>

namespace {

/// The turn-to-point dialog's view of the total-station driver.
class StakeTurnInstrument : public IStakeTurnInstrument {
 public:
  explicit StakeTurnInstrument(T2& driver) : m_driver(driver) {}
  std::optional<double> ReadHorizontalAngle() override {
    Shot shot{kUndefined, kUndefined, kUndefined, 0};
    if (m_driver.ReadAngles(shot, nullptr) != 1 || !IsDefined(shot.horizontalAngle)) return std::nullopt;
    return shot.horizontalAngle;
  }
  bool SetHorizontalCircle(double degrees) override { return m_driver.SetAngle(degrees) == 1; }
  [[nodiscard]] bool IsMotorised() const override { return m_driver.IsMotorised() != 0; }
  [[nodiscard]] bool CanTrack() const override { return m_driver.CanTrack() != 0; }
  /// Every connection lets the user decline the turn.
  [[nodiscard]] bool CanCancel() const override { return true; }
  void StopTracking() override {
    m_driver.SetPrismLock(0, nullptr);
    m_driver.SetTracking(0, 0, nullptr);
  }

 private:
  T2& m_driver;
};

/// The stakeout bar's and the stake point dialog's view of the application and the frame. It lives as long
/// as the bar.
class StakeBarHost : public QObject, public IStakeBarHost, public IStakePointHost, public IStakeLineHost {
 public:
  StakeBarHost(CQuenterlodeApp& app, CAppCommands& commands, CMainFrame& frame)
      : m_app(app), m_commands(commands), m_frame(frame), m_list(app.GetPointStore()) {}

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
  [[nodiscard]] double AngleToleranceSeconds() const override { return 0; }
  void SetStakeMeasureMode(bool on) override {
    CKWToolbar* slot = m_frame.Bar(FrameBar::Instrument);
    auto* bar = qobject_cast<CT2DialogBar*>(slot);
    if (!bar && slot) bar = slot->findChild<CT2DialogBar*>();
    if (!bar) return;
    if (on) {
      bar->SetMeasureMode(kMeasureStake);
    } else if (bar->GetMeasureMode() == kMeasureStake) {
      bar->RestoreMeasureMode();
    }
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
    return ComputeTurnShot(*occupied, setup.backsightShot.horizontalAngle, setup.backsightAzimuth,
                           setup.instrumentHeight, targetHeight, design, controller->SurveyState(),
                           units.GetDirectionType(false) == 1);
  }
  TurnDialogEnd RunTurnDialog(const QString& pointName, Shot& shot) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller || !Driver()) return TurnDialogEnd::NoTurn;
    StakeTurnInstrument instrument(*Driver());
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
    return Driver() && Driver()->TurnToAngles(horizontalAngle, zenith, 1) == 1;
  }

  // The frame and the map.
  void ShowBar(bool show) override { m_frame.ShowStakeBar(show ? 1 : 0); }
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
    m_frame.MapView().SetViewRotation(azimuth, label.isEmpty() ? nullptr : &label);
  }
  void ForceNextPosition() override { m_frame.MapView().SetForcePosition(true); }
  void RedrawMap() override { m_frame.MapView().Update(); }
  void FitViewToPoints(const Pnt& first, const Pnt& second) override {
    m_frame.Host().PushCamera();
    m_frame.MapView().FitToLine(first, second, 0.2);
  }
  void UpdatePositionArrow() override { m_frame.MapView().UpdatePositionArrow(1); }
  void DrawSketch(const StakeSketch& sketch) override {
    QLMModel& model = m_frame.MapView().Model();
    const Key segment = model.ResetSketchSegment(QStringLiteral("staking"));
    const QString marker = QStringLiteral("(*)");
    for (const SketchMarker& m : sketch.markers)
      model.DrawSketchMarker(segment, &m.at, m.colour, marker, m.size, m.outline, m.colour);
    for (const SketchLine& l : sketch.lines)
      model.DrawSketchLine(segment, &l.from, &l.to, l.colour, l.pattern, l.weight, l.arrow ? 1 : 0);
    if (const auto& c = sketch.circle)
      model.DrawSketchCircle(segment, &c->centre, c->radius, c->colour, c->faceColour, c->pattern, c->weight,
                             c->faceColour != 0 ? 1 : 0);
    m_frame.MapView().Update();
  }
  void ClearSketch() override { m_frame.MapView().Model().RemoveSketchSegment(QStringLiteral("staking")); }
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const override {
    const StkManager& settings = m_app.GetStkManager();
    Pnt first, second;
    const CSurveyUtility& units = m_app.Units();
    if (!units.LoadPointByName(settings.GetRefLine1(), &first, false) ||
        !units.LoadPointByName(settings.GetRefLine2(), &second, false))
      return std::nullopt;
    return std::make_pair(first, second);
  }
  [[nodiscard]] int MapOrientation() const override { return 0; }

  // The project.
  GuidanceContext Guidance() override {
    GuidanceContext context;
    context.settings = &m_app.GetStkManager();
    if (const Pnt* occupied = Occupied()) context.occupied = *occupied;
    context.points = &m_app.GetPointStore().Lookup();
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
    return context;
  }
  [[nodiscard]] QString SurfaceName() const override { return {}; }
  bool StorePoint(Pnt& position) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_frame.Window());
    CSurveyController* controller = m_app.GetSurveyController();
    Shot shot = controller ? controller->SurveyState().lastShot : Shot{};
    const bool stored = dialog.DoModalStore(&position, store_flag::RoleStaked | store_flag::KeepName, &shot) == 1;
    if (m_resumeTracking && CanTrack() && !IsTracking()) StartTracking();
    return stored;
  }

  // Screens and chaining.
  [[nodiscard]] bool CanOpenSettings() const override { return false; }
  [[nodiscard]] bool CanOpenStakeList() const override { return false; }
  void OpenSettings() override {}
  void OpenStakeList() override {}
  void StakeNextPoint(const Pnt& last) override { StakeNext(&last); }
  void ReopenStakeLine() override {
    if (!m_lineDialog) return;
    m_lineDialog->ShowModeless(true);
    m_lineDialog->SetLine(m_lineDialog->LineId(), false);
  }
  void ReopenAlignment(const StakeObject&) override {}
  std::optional<double> AskElevation() override {
    CStakeHgtDlg dialog(
        m_app.Units(), [] { return std::optional<Pnt>(); }, m_frame.Window());
    if (dialog.DoModal() != IdOk) return std::nullopt;
    return dialog.Elevation();
  }
  bool ReopenMenu() override {
    if (!m_app.GetMenuApp().m_bReturnToMenu) return false;
    m_frame.PostCommand(kCmdMainMenu);
    return true;
  }

  // The stake point dialog.
  NextPointContext NextPoints() override {
    NextPointContext context;
    context.points = &m_points;
    if (const Pnt* occupied = Occupied()) {
      context.occupied = *occupied;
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
    return std::nullopt;
  }
  [[nodiscard]] bool HasPosition() const override {
    Pnt position;
    return Driver() && Driver()->isConnected != 0 && Driver()->GetLastPoint(&position) == 1;
  }
  void OpenStakeList(const Pnt&) override {}
  void StakePoint(const Pnt& point) override {
    if (m_bar) m_bar->StakePoint(point, false, kUndefined, kUndefined, true);
  }
  void MainMenu() override { m_frame.PostCommand(kCmdMainMenu); }

  // The stake line dialog.
  void SaveSettings() override { m_app.SaveSettings(); }
  void StakePoint(const Pnt& point, const StakeObject& line, double station, double offset) override {
    if (m_bar) m_bar->StakePoint(point, true, station, offset, false, &line);
  }
  void StakeLine(const StakeObject& line) override {
    if (m_bar) m_bar->StakeLine(line, -1, false, false);
  }
  void AlignmentReplaced(const lx::AlignmentQV* alignment) override {
    if (m_bar) m_bar->ForgetAlignment(alignment);
  }
  [[nodiscard]] bool CanSelectLine() const override { return false; }
  void SelectLine() override {}
  void ClearLineReturn() override {
    if (m_bar) m_bar->ClearLineReturn();
  }

  /// The stake line dialog on a figure of the project's linework, for the select-line toolbar and the
  /// linework bar to hand their figure to.
  void OpenLineDialog(int figureId) {
    if (!m_lineDialog)
      m_lineDialog = std::make_unique<CStkLineDlg>(m_app.GetDocument().GetFigures(), m_app.GetStkManager(),
                                                   m_app.Units(), *this, m_frame.Window());
    m_lineDialog->ShowModeless(true);
    m_lineDialog->SetLine(figureId, true);
  }

  /// A total station is connected, or a receiver is working; else the instrument choice is offered.
  bool EnsureInstrument() {
    const auto connected = [this] { return (Driver() && Driver()->isConnected != 0) || m_commands.gnssActive(); };
    if (connected()) return true;
    CPrompt(CLoadStr(text::NoInstrumentTitle), 4, m_frame.Window()).ShowMessage(CLoadStr(text::NoInstrument));
    CInstProfDlg choice(m_app, m_frame.Window());
    choice.DoModal();
    return connected();
  }

  /// The next point to stake from the position of the last reading (or the occupied point), after `last`,
  /// through the stake point dialog while it is wanted.
  bool StakeNext(const Pnt* last) {
    if (!m_bar || !EnsureInstrument()) return false;
    CSurveyController* controller = m_app.GetSurveyController();
    const bool totalStation = Driver() && Driver()->isConnected != 0;
    if (totalStation && (!controller || controller->EnsureSetup(0) != 1)) return false;
    StkManager& settings = m_app.GetStkManager();
    const NextPointContext context = NextPoints();
    Pnt position;
    const bool havePosition = m_bar->GetInstrumentPosition(position);
    NextPointChoice choice = ChooseNextPoint(havePosition ? &position : nullptr, last, settings.FindNextNearest == 1,
                                             settings.UseStakeList == 1, context);
    if (!choice.found && settings.UseStakeList == 1) {
      CPrompt done(CLoadStr(text::NextPointTitle), 4, m_frame.Window());
      done.ShowMessage(CLoadStr(text::StakeListDone), CLoadStr(text::TurnOffStakeList));
      // The stake list screen is not part of the program; an unticked box ends here.
      if (!done.IsChecked()) return false;
      settings.UseStakeList = 0;
      choice = ChooseNextPoint(havePosition ? &position : nullptr, last, settings.FindNextNearest == 1, false, context);
    }
    if (!choice.found) {
      CPrompt(CLoadStr(text::NextPointTitle), 4, m_frame.Window()).ShowMessage(CLoadStr(text::NoPointToStake));
      return false;
    }
    if (!choice.point) return false;
    const bool wallOrPipe = settings.IsStakeMode(static_cast<int>(StakeMode::Wall)) ||
                            settings.IsStakeMode(static_cast<int>(StakeMode::Pipe));
    if (settings.ShowPointLayoutDlg == 1 && !wallOrPipe) {
      if (!m_pointDialog)
        m_pointDialog = std::make_unique<CStkPntDlg>(settings, m_app.Units(), *this, m_frame.Window());
      m_pointDialog->ShowModeless(true);
      m_pointDialog->SetPoint(&*choice.point);
      return true;
    }
    m_bar->StakePoint(*choice.point, false, kUndefined, kUndefined, true);
    return true;
  }

 private:
  [[nodiscard]] T2* Driver() const { return m_app.GetT2(); }
  [[nodiscard]] const Pnt* Occupied() const {
    CSurveyController* controller = m_app.GetSurveyController();
    return controller ? controller->currentSetup.GetOccupiedPnt() : nullptr;
  }

  CQuenterlodeApp& m_app;
  CAppCommands& m_commands;
  CMainFrame& m_frame;
  PointStoreStakeList m_list;
  PointStoreStakePoints m_points{m_app.GetPointStore()};
  QPointer<CStakeBar> m_bar;
  std::unique_ptr<CStkPntDlg> m_pointDialog;
  std::unique_ptr<CStkLineDlg> m_lineDialog;
  bool m_resumeTracking = true;
  bool m_redraws = true;
};

}  // namespace

void InstallStakeCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterBar(FrameBar::StakeBar, [&app, &commands](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new StakeBarHost(app, commands, frame);
    auto* bar = new CStakeBar(*host, app.GetStkManager(), app.Units());
    host->setParent(bar);
    host->SetBar(bar);
    bar->hide();
    QPointer<CStakeBar> guard(bar);
    commands.livePosition = [guard](double northing, double easting, double elevation) {
      if (guard && guard->isVisible()) guard->SetCurrentPosition(northing, easting, elevation);
    };
    commands.stakeInstrumentShot = [guard](const Shot& reading) {
      if (guard) guard->SetInstrumentShot(reading);
    };
    QPointer<StakeBarHost> hostGuard(host);
    commands.RegisterAction(KeyMapAction::StakePnt, [hostGuard] { return hostGuard && hostGuard->StakeNext(nullptr); });
    return bar;
  });
}
