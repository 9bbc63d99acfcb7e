#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/inst_prof_dialog.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/map_objects.h"
#include "app/setup_drawing.h"
#include "app/setup_modes.h"
#include "app/shot_grid_map.h"
#include "app/shot_store_host.h"
#include "app/topo_toolbars.h"
#include "cogo/ui/trilateration_dialog.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/instrument_dialogs.h"
#include "instruments/ui/progress_windows.h"
#include "linework/figures.h"
#include "map/ui/map_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/angle_offset_dialog.h"
#include "measure/ui/auto_location_dialog.h"
#include "measure/ui/benchmark_dialog.h"
#include "measure/ui/check_backsight_dialog.h"
#include "measure/ui/check_shot_dialog.h"
#include "measure/ui/distance_offset_dialog.h"
#include "measure/ui/line_mode_dialogs.h"
#include "measure/ui/manual_entry_dialogs.h"
#include "measure/ui/observation_bar.h"
#include "measure/ui/planar_projection_dialog.h"
#include "measure/ui/resection_bar.h"
#include "measure/ui/setup_dialogs.h"
#include "measure/ui/target_manager_dialog.h"
#include "platform/base/posted_calls.h"
#include "setup/targets.h"
#include "stakeout/stake_manager.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "ui/text_viewer.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

/// The target manager on one side: 1 after OK, with the EDM mode of that side's current target; else 0.
int RunTargetManager(CQuenterlodeApp& app, int backsightSide, int* edmMode) {
  T2* driver = app.GetT2();
  if (!driver) return 0;
  AppSettings& settings = app.Settings();
  TargetIndexes defaults{settings.currentForesightIndex, settings.currentBacksightIndex};
  TargetManagerContext context;
  context.targetFile = app.AppFolder() + QStringLiteral("/Settings.xml");
  context.indexesInDefaults = app.GetInstrumentKind() == kKindManual;
  context.defaultIndexes = &defaults;
  context.saveSettings = [&app] { return app.SaveSettings(); };
  CTargetManager dialog(*driver, app.Targets(), app.Units(), std::move(context), backsightSide);
  if (dialog.DoModal() != IdOk) return 0;
  settings.currentForesightIndex = defaults.foresight;
  settings.currentBacksightIndex = defaults.backsight;
  if (edmMode) {
    const CTarget* target = app.Targets().GetCurrentTarget(backsightSide == 1 ? 2 : 1);
    *edmMode = target ? target->GetEdmMode() : 0;
  }
  return 1;
}

/// The instrument bar's and the setup flow's view of the frame. It lives as long as the bar.
class InstrumentHost : public QObject,
                       public IInstrumentBarHost,
                       public IProcedureHost,
                       public IInstrumentScreens,
                       public IMapPickTarget {
 public:
  InstrumentHost(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent)
      : QObject(parent),
        m_app(app),
        m_frame(frame),
        m_setupModes(new CSetupModes(app, frame, this)),
        m_posted(new PostedCalls(this)) {}

  void SetBar(CT2DialogBar* bar) {
    m_bar = bar;
    m_setupModes->SetBar(bar);
  }
  /// The line modes' feedback on the map, kept as long as the bar.
  IShotGridMap* ShotGridMap() {
    if (!m_shotGridMap) m_shotGridMap = std::make_unique<CShotGridMap>(m_frame.MapView());
    return m_shotGridMap.get();
  }
  CSetupScreens* screens = nullptr;

  // The instrument bar.
  void ShowTotalStationReading(const Shot& shot) override {
    if (CObservationToolbar* bar = ObservationBar()) bar->ShowTotalStationReading(shot, shot, {});
  }
  void SetStakeInstrumentShot(const Shot& reading) override {
    if (m_app.Commands().stakeInstrumentShot) m_app.Commands().stakeInstrumentShot(reading);
  }
  void SetCurrentPosition(const Pnt& point) override {
    m_frame.MapView().SetCurrentPosition(point.northing, point.easting, point.elevation, 0, 0);
  }
  bool EnterManualShot(const Shot& last, Shot& shot) override {
    CDlgManualShot::SetLastShot(last.horizontalAngle, last.zenith, last.slopeDistance);
    return RunManualShot(1, shot);
  }
  bool EnterManualDistance(const Shot&, double& distance, int& kind) override {
    if (!m_app.GetT2()) return false;
    CManualDistanceDlg dialog(*m_app.GetT2(), m_app.Units());
    if (dialog.DoModal() != IdOk) return false;
    distance = dialog.Distance();
    kind = dialog.Kind();
    return true;
  }
  bool EnterDistanceOffsets(const Shot&, double& along, double& leftRight, double& vertical) override {
    if (!m_app.GetT2()) return false;
    // One dialog for the run, so that the direction buttons keep their last use.
    if (!m_distanceOffset) {
      m_distanceOffset = std::make_unique<CDistOffsetDlg>(*m_app.GetT2(), m_app.Units());
      m_distanceOffset->saveSettings = [this] { m_app.SaveSettings(); };
    }
    if (m_distanceOffset->DoModal() != IdOk) return false;
    along = m_distanceOffset->AlongOffset();
    leftRight = m_distanceOffset->LeftRightOffset();
    vertical = m_distanceOffset->VerticalOffset();
    return true;
  }
  int RunCheckShot(const Shot& shot, const Pnt& checkPoint) override {
    CDlgCheckShot dialog(m_app.Units(), m_app.GetT2(), &m_app.RawFile());
    return dialog.RunCheck(checkPoint, &shot, nullptr);
  }
  bool RunSetup(int step, Shot* shot) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return false;
    if (step == 4) controller->ReleasePrismLock();
    controller->RunSetup(step, nullptr, shot);
    return true;
  }
  bool TurnToBacksight() override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->TurnToBacksight();
    return true;
  }
  bool MoveInstrument(int step, const Pnt* station) override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->MoveInstrument(step, station);
    return true;
  }
  /// The modes whose screens this program builds.
  [[nodiscard]] bool HasProcedure(int mode) const override {
    switch (mode) {
      case kMeasureTemporary:
      case kMeasureSideShotAuto:
      case kMeasureSideShot:
      case kMeasureStoreDialog:
      case kMeasureDistanceOffset:
      case kMeasureManualDistance:
      case kMeasureManualShot:
      case kMeasureStake:
      case kMeasureSetupBacksight:
      case kMeasureBenchmarkShot:
      case kMeasureCheckBacksightShot:
      case kMeasureCheckPointShot:
      case kMeasureMoveInstrument:
      case kMeasureTraverseClosure:
      case kMeasureMultiSet:
      case kMeasureResection:
      case kMeasureOccupyRoom:
      case kMeasureAngleOffset:
      case kMeasureRemoteHeight:
      case kMeasurePlanarProjection:
      case kMeasureLineIntersect:
      case kMeasureLineAngleOffset:
      case kMeasureLineDistanceOffset:
      case kMeasureLinePerpendicular:
      case kMeasureTrilateration:
        return true;
      case kMeasureReferenceLine:
        return static_cast<bool>(m_app.Commands().referenceLine);
      default:
        return false;
    }
  }
  bool RunReferenceLine(const Shot* shot) override {
    const auto& run = m_app.Commands().referenceLine;
    return run && m_bar && run(shot, *m_bar);
  }
  bool RunMultiSet(int step, Shot* shot) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return false;
    controller->RunMultiSet(step, shot);
    return true;
  }
  bool ShowResectionToolbar(bool show) override { return m_setupModes->ShowResection(show); }
  void AddResectionShot(const Shot& shot) override {
    if (CResectionToolbar* bar = m_setupModes->ResectionBar()) bar->AddObservation(shot);
  }
  [[nodiscard]] bool ResectionHasChosenPoint() const override {
    const CResectionToolbar* bar = m_setupModes->ResectionBar();
    return bar && bar->HasChosenPoint() == 1;
  }
  bool RunOccupyRoom(const Shot* shot, bool start) override {
    m_setupModes->RunOccupyRoom(shot, start);
    return true;
  }
  bool RunTraverse() override {
    m_setupModes->OpenTraverse();
    return true;
  }
  bool GetStakeTargetShot(Shot& shot, double& tolerance) override {
    if (!m_bar || m_bar->GetMeasureMode() != kMeasureStake) return false;
    const auto& turnShot = m_app.Commands().stakeTurnShot;
    if (!turnShot || !m_app.HasStkManager() || !turnShot(shot)) return false;
    tolerance = m_app.GetStkManager().GetStakeTolerance(0);
    return true;
  }
  int EditTargets(int backsightSide, int& edmMode) override { return RunTargetManager(m_app, backsightSide, &edmMode); }
  int EditLaserDotOffset(CTH_Data& record) override { return RunLaserDotOffset(record, m_app.Units()); }

  // The driver, while it connects and polls.
  void SetTargetFamily(int family) override { m_app.Targets().ValidateCurrent(family); }
  void SetObservationMode(int mode) override {
    if (CObservationToolbar* bar = ObservationBar()) bar->SetDisplayMode(mode);
  }
  void ShowObservationReadout(bool on) override { m_frame.ShowObservationToolbar(on); }
  void DrawSetup() override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->DrawSetup(nullptr);
  }
  void ResetControlBar() override {
    if (m_bar) m_bar->ResetForInstrument();
  }
  void ShowLevelDialog() override {
    if (!m_app.GetT2()) return;
    CT2LevelDlg level(*m_app.GetT2());
    level.DoModal();
  }
  void TiltUpdated() override { CT2LevelBaseDlg::NotifyTilt(); }
  void SetWaitCursor(bool on) override {
    if (on) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  }
  void TellWithHelp(const QString& message, const QString& title, const QString& helpPage) override {
    CPrompt prompt(title, 4);
    prompt.SetHelpTopic(helpPage);
    prompt.ShowMessage(message);
  }
  [[nodiscard]] bool IsSetupComplete() const override {
    CSurveyController* controller = m_app.GetSurveyController();
    return controller && controller->currentSetup.IsComplete(1) == 1;
  }
  bool EnterManualShot(int kind, const Shot* offered, Shot& shot) override {
    if (offered) CDlgManualShot::SetLastShot(offered->horizontalAngle, offered->zenith, offered->slopeDistance);
    return RunManualShot(kind, shot);
  }
  void ClearPositionArrow() override { m_frame.MapView().PostClearPositionArrow(); }
  int ShowIconMenu(const QString& title, const QString& helpPage, const std::vector<MenuItem>& items,
                   bool alternativeRightCaption) override {
    CMenu1Dlg menu;
    menu.SetTitle(title);
    menu.SetHelpTopic(helpPage);
    if (alternativeRightCaption) menu.SetCancelButton(menu.GetAltRightCaption());
    for (const MenuItem& item : items) menu.AddItem(item.label, item.id, item.icon);
    if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return kMenuClosed;
    return menu.GetSelectedId();
  }
  /// The driver's configuration menu: the make, EDM and search pages and the target manager.
  int ShowConfigurationPage(int page) override {
    T2* driver = m_app.GetT2();
    if (!driver) return 0;
    switch (page) {
      case 0: {
        CT2CfgMakeDlg dialog(*driver);
        return dialog.DoModal() == IdOk ? 1 : 0;
      }
      case 1: {
        CT2CfgEDMDlg dialog(*driver, &m_app.Units());
        return dialog.DoModal() == IdOk ? 1 : 0;
      }
      case 3: {
        CT2CfgSearchDlg dialog(*driver);
        return dialog.DoModal() == IdOk ? 1 : 0;
      }
      case 4:
        if (driver->IsAutoLocationOn())
          return RunLaserDotOffset(driver->CurrentProfile().GetTargetHeightData(), m_app.Units());
        return RunTargetManager(m_app, 0, nullptr);
      default:
        return 0;
    }
  }
  /// At the end of a connect the bar's mode goes to the instrument; after the target manager of the
  /// configuration menu the bar's mode target is taken again and its EDM mode recorded in the driver without
  /// sending it.
  void ApplyModeTarget(bool apply) override {
    if (apply) {
      // The driver's worker calls this: the bar's mode and the target settings it gives the driver belong
      // to the screen thread and are taken there, while the EDM exchange stays on the worker.
      m_posted->Post([this] {
        if (m_bar) m_bar->ApplyModeTarget(false, nullptr);
      });
      T2* driver = m_app.GetT2();
      // A mode or constant not taken now goes again before the next distance, which reports the failure.
      if (driver && driver->isConnected && IsTotalStationKind(driver->InstrumentKind()))
        (void)driver->ApplyEdmMode(nullptr);
      return;
    }
    T2* driver = m_app.GetT2();
    if (!driver) return;
    if (m_bar) m_bar->ApplyModeTarget(false, nullptr);
    const CTarget* target = m_app.Targets().GetCurrentTarget(driver->GetTargetSide() == 2 ? 2 : 1);
    if (target && target->GetEdmMode() >= 0) driver->SetEdmMode(target->GetEdmMode(), 0);
  }
  void SaveSettings() override { m_app.SaveSettings(); }
  void OfferSearchSettings() override {
    T2* driver = m_app.GetT2();
    if (!driver) return;
    CT2CfgSearchDlg dialog(*driver);
    if (dialog.DoModal() == IdOk) m_app.SaveSettings();
  }
  void ShowInstrumentDialog(InstrumentDialog which) override {
    T2* driver = m_app.GetT2();
    if (!driver) return;
    switch (which) {
      case InstrumentDialog::InstrumentChoice: {
        CInstProfDlg dialog(m_app, m_app.GetFrame());
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::SetAngle: {
        CT2SetAngleDlg dialog(*driver, &m_app.Units());
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::Joystick: {
        CT2JoystickDlg dialog(*driver);
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::Level: {
        CT2LevelDlg dialog(*driver);
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::EdmSettings: {
        CT2CfgEDMDlg dialog(*driver, &m_app.Units());
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::SearchSettings: {
        CT2CfgSearchDlg dialog(*driver);
        dialog.DoModal();
        break;
      }
      case InstrumentDialog::InstrumentSettings:
        // Made on first use and kept for later calls.
        if (!m_settingsDialog) m_settingsDialog = std::make_unique<CT2SettingDlg>(*driver);
        m_settingsDialog->DoModal();
        break;
    }
  }
  void ShowText(const QString& title, const QString& text) override {
    CTextDlg viewer(m_app.GetFrame());
    viewer.ShowText(title, text);
  }

  // The measurement controller's procedures.
  void StartPointPick(const QString& prompt, PickPurpose purpose) override {
    m_pickPurpose = purpose;
    SetStatusText(prompt);
    m_frame.SetMouseOperator(kPickPointsOperator, this);
  }
  void EndPointPick() override {
    m_frame.SetMouseOperator(kSelectOperator, nullptr);
    m_frame.ResetMouseOperator();
  }
  /// A point picked on the map. The pick is handed on once the map's operator has returned, since what
  /// follows ends the pick and replaces that operator.
  int InputCallback(int, MapObject object, MapObject, int kind) override {
    if (kind != kPickedPoint) return 0;
    const std::optional<Pnt> point = MapObjectPoint(object);
    if (!point) return 0;
    QMetaObject::invokeMethod(
        this,
        [purpose = m_pickPurpose, picked = *point] { CSurveyController::OnPointPicked(purpose, kPickPoint, &picked); },
        Qt::QueuedConnection);
    return 1;
  }
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  void SetStatusText(const QString& text) override { m_frame.MapView().SetStatusText(text, 0); }
  void SetMeasureMode(int mode) override {
    if (m_bar) m_bar->SetMeasureMode(mode);
  }
  void RestoreMeasureMode() override {
    if (m_bar) m_bar->RestoreMeasureMode();
  }
  void ReapplyFullScreen() override { m_frame.ReapplyFullScreen(); }
  void RunCheckBacksightDialog(const Shot& shot) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return;
    CDlgCheckBs dialog(*controller, m_app.Units(), &m_app.RawFile());
    dialog.SetShot(shot);
    dialog.DoModal();
  }
  int RunBenchmarkDialog(double& instrumentHeight, const Pnt&, const Shot&) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return IdCancel;
    CDlgShootBm dialog(m_app.GetPointStore(), &m_app.RawFile(), m_app.Units(), controller->currentSetup, m_app.GetT2(),
                       controller->referencePoint, controller->pendingShot, instrumentHeight);
    return dialog.DoModal();
  }
  int RunPlanarProjectionDialog(Pnt& pointA, Pnt& pointB) override {
    CPlaneMap map(m_frame.MapView());
    CPlanarProjDlg dialog(pointA, pointB, m_app.Units(), &map, m_app.GetFrame());
    return dialog.DoModal();
  }
  [[nodiscard]] double InstrumentHeightMetres() const override {
    return m_app.GetT2() ? m_app.GetT2()->GetHeight(4) : 0.0;
  }
  [[nodiscard]] int InstrumentKind() const override { return m_app.GetInstrumentKind(); }

 private:
  [[nodiscard]] CObservationToolbar* ObservationBar() const {
    return dynamic_cast<CObservationToolbar*>(m_frame.Bar(FrameBar::ObservationToolbar));
  }
  bool RunManualShot(int kind, Shot& shot) {
    CDlgManualShot dialog(m_app.Units());
    dialog.SetMeasureKind(kind == 2 ? 2 : 1);
    if (dialog.DoModal() != IdOk) return false;
    shot.horizontalAngle = dialog.HorizontalAngle();
    shot.zenith = dialog.Zenith();
    shot.slopeDistance = dialog.SlopeDistance();
    return true;
  }

  /// The map's select operators: points only while a point is picked, else the usual selection.
  static constexpr int kPickPointsOperator = 2;
  static constexpr int kSelectOperator = 1;
  /// The kind of map callback that carries a picked point.
  static constexpr int kPickedPoint = 2;

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  QPointer<CT2DialogBar> m_bar;
  PickPurpose m_pickPurpose = PickPurpose::CheckPoint;
  std::unique_ptr<CT2SettingDlg> m_settingsDialog;
  std::unique_ptr<CDistOffsetDlg> m_distanceOffset;
  CSetupModes* m_setupModes;
  PostedCalls* m_posted;  ///< what the driver's worker hands to the screen's thread
  std::unique_ptr<CShotGridMap> m_shotGridMap;
};

/// The measurement-mode dialogs that the controller makes on first use: the hidden-point modes and the
/// trilateration tool, on the program's map, store dialog and raw file.
std::unique_ptr<IKeptDialog> MakeModeDialog(CQuenterlodeApp& app, CMainFrame& frame, IShotGridMap* map,
                                            QPointer<CT2DialogBar> bar, KeptDialog which) {
  CSurveyController* controller = app.GetSurveyController();
  if (!controller) return nullptr;
  const auto storePoint = [&app](int flags) {
    return [&app, flags](Pnt& point, const std::function<bool(const Pnt&)>& writeRecords) {
      CDlgEditPnts dialog(app.GetPointStore(), app.Units(), app.Hosts(), app.GetFrame());
      dialog.SetRecordWriter(writeRecords);
      return dialog.DoModalStore(&point, flags, nullptr, nullptr, {}) == IdOk;
    };
  };
  ShotGridServices services{controller, app.GetT2(), &app.Units(), &app.RawFile(), map, storePoint(1), {}};
  services.setMeasureKind = [bar](int kind) {
    if (bar) bar->lineAngleOffsetMeasureKind = kind;
  };
  switch (which) {
    case KeptDialog::LineIntersect:
      return std::make_unique<CLineIntersectDlg>(services);
    case KeptDialog::LineAngleOffset:
      return std::make_unique<CLineAngOffsetDlg>(services);
    case KeptDialog::LineDistanceOffset:
      return std::make_unique<CLineDistOffsetDlg>(services);
    case KeptDialog::LinePerpendicularPoint:
      return std::make_unique<CLinePerpPntDlg>(services);
    case KeptDialog::AngleOffset: {
      auto dialog = std::make_unique<CAngleOffsetDlg>(*controller, app.Units(), app.GetT2());
      dialog->setMeasureKind = [bar](int kind) {
        if (bar) bar->angleOffsetMeasureKind = kind;
      };
      dialog->setStatusText = [&frame](const QString& text) { frame.MapView().SetStatusText(text, 0); };
      return dialog;
    }
    case KeptDialog::Trilateration: {
      TrilaterationServices tool{&app.Units(),
                                 &controller->SurveyState(),
                                 app.GetT2(),
                                 &app.RawFile(),
                                 storePoint(kTrilaterationStoreFlags),
                                 [controller] {
                                   QString name;
                                   controller->CopyNextPointName(name);
                                   return name;
                                 }};
      return std::make_unique<CTrilaterationDlg>(std::move(tool));
    }
    default:
      return nullptr;
  }
}

/// The driver's live readings, which come from its status thread, reach the screens on their own thread:
/// the observation bar and the stake bar take each reading, the map the tracked prism and its loss. The
/// connections end with the instrument bar.
void ConnectLiveReadings(CQuenterlodeApp& app, CMainFrame& frame, T2& driver, CT2DialogBar& bar) {
  const auto showReading = [&app, &frame](const Shot& current, const Shot& distance, const QString& message,
                                          const Shot& staked) {
    if (auto* readout = dynamic_cast<CObservationToolbar*>(frame.Bar(FrameBar::ObservationToolbar)))
      readout->ShowTotalStationReading(current, distance, message);
    if (app.Commands().stakeInstrumentShot) app.Commands().stakeInstrumentShot(staked);
  };
  QObject::connect(&driver, &T2::ReadingPublished, &bar,
                   [showReading](TrackReading given, TrackReading shown, const QString& message, TrackReading staked) {
                     Shot current;
                     current.horizontalAngle = given.horizontalAngle;
                     current.zenith = given.zenith;
                     Shot distance;
                     distance.horizontalAngle = shown.horizontalAngle;
                     distance.zenith = shown.zenith;
                     distance.slopeDistance = shown.slopeDistance;
                     // The stakeout guidance takes the given reading itself.
                     Shot stake;
                     stake.horizontalAngle = staked.horizontalAngle;
                     stake.zenith = staked.zenith;
                     stake.slopeDistance = staked.slopeDistance;
                     showReading(current, distance, message, stake);
                   });
  // A continuous distance and a tracked position are kept by the frame on the status thread, under its lock,
  // and shown on the user-interface thread: the latest one wins when the screens fall behind.
  QObject::connect(
      &driver, &T2::ContinuousReading, &bar, [&frame](const Shot& shot) { frame.PostDistoPulse(shot); },
      Qt::DirectConnection);
  QObject::connect(
      &driver, &T2::TrackUpdated, &bar,
      [&frame](double easting, double northing, double elevation, double speed, double direction, bool) {
        frame.PostTrackUpdate({northing, easting, elevation, speed, direction});
      },
      Qt::DirectConnection);
  QObject::connect(&driver, &T2::TrackUpdated, &bar,
                   [&frame](double easting, double northing, double elevation, double, double, bool follow) {
                     if (!follow) return;
                     Pnt centre;
                     crds_initPnt(centre);
                     centre.northing = northing;
                     centre.easting = easting;
                     centre.elevation = elevation;
                     frame.MapView().CenterOnPoint(centre, 0);
                   });
  QObject::connect(&driver, &T2::PositionArrowCleared, &bar, [&frame] { frame.MapView().ClearPositionArrow(); });
  QObject::connect(&driver, &T2::LayoutRequested, &bar, &CT2DialogBar::OnSize);
}

}  // namespace

void InstallInstrumentCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterCommand(kCmdConfigureStationProfile, [&app] {
    if (T2* driver = app.GetT2()) driver->ShowConfiguration();
  });
  commands.RegisterBarOnFirstUse(FrameBar::ObservationToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new CObservationToolbar(app.Units());
    bar->Pages().SetDriver(app.GetT2());
    bar->Pages().setupComplete = [&app] {
      CSurveyController* controller = app.GetSurveyController();
      return controller && controller->currentSetup.IsComplete(1) == 1;
    };
    bar->readFontSize = [&app] { return app.Settings().observationFontSize; };
    bar->storeFontSize = [&app](int size) {
      if (app.Settings().observationFontSize == size) return;
      app.Settings().observationFontSize = size;
      app.SaveSettings();
    };
    bar->isBarShown = [&frame] { return frame.ObservationToolbarShown(); };
    bar->showBar = [&frame](bool on) { frame.ShowObservationToolbar(on); };
    bar->recalcLayout = [bar] { bar->updateGeometry(); };
    return bar;
  });
  commands.RegisterBar(FrameBar::Instrument, [&app, &commands](CMainFrame& frame) -> CKWToolbar* {
    T2* driver = app.GetT2();
    CSurveyController* controller = app.GetSurveyController();
    if (!driver || !controller) return nullptr;
    auto* host = new InstrumentHost(app, frame, nullptr);
    auto* bar = new CT2DialogBar(*driver, *controller, *host);
    host->setParent(bar);
    host->SetBar(bar);
    bar->SetSurveyUtility(&app.Units());
    auto* windows = new CInstrumentProgressWindows(&frame);
    driver->SetProgressWindows(windows);
    bar->SetProgressWindows(windows);
    auto* store = new CShotStoreHost(app.GetPointStore(), app.Units(), app.Hosts());
    store->SetDriver(driver);
    store->centreMap = [&frame](const Pnt& point) { frame.MapView().CenterOnPoint(point, 0); };
    store->handToMultiSet = [&app](const Pnt& stored) {
      CSurveyController* controller = app.GetSurveyController();
      if (controller && controller->multiSetObsDlg) controller->multiSetObsDlg->WriteSetRecords(stored);
    };
    store->activeFigure = [&app] {
      const CFigures* figures = app.Linework().Figures();
      const linear_info* figure = figures ? figures->GetActiveFigure() : nullptr;
      return figure ? figure->id : 0;
    };
    store->topoCodeIsLine = [&app] {
      return app.Commands().gnss.topoFeatureIsLine && app.Commands().gnss.topoFeatureIsLine();
    };
    store->topoCommand = [&app](int command) {
      if (CTopoToolbar1* topo = app.TopoBar()) topo->OnCommand(command);
    };
    controller->SetStoreHost(store, &app.Prompt());
    auto* screens = new CSetupScreens(*controller, *driver, app.Units());
    screens->drawSetup = [&frame, &app, driver](const COrientate& setup) {
      COrientate drawn = setup;
      DrawSetupOnMap(frame.MapView(), drawn, app.Units(), driver->isConnected != 0);
      // A set-up completed, cancelled or read back decides whether the shown map toolbar offers its turn.
      if (auto* mapBar = qobject_cast<CMapToolbar*>(frame.BarIfMade(FrameBar::MapToolbar));
          mapBar && mapBar->isVisible())
        mapBar->Refresh();
    };
    screens->clearPositionArrow = [&frame] { frame.MapView().ClearPositionArrow(); };
    screens->postMeasure = [bar] { bar->PostMeasure(); };
    screens->reciprocalWanted = [controller] { return controller->traverseReciprocate == 1; };
    screens->editTargets = [&app] { RunTargetManager(app, 1, nullptr); };
    screens->hidePointTool = [&frame] { HidePointTool(frame); };
    screens->clearCurrentPoint = [&frame] { HidePointTool(frame); };
    screens->selectInstrument = [&app] {
      CInstProfDlg dialog(app, app.GetFrame());
      dialog.DoModal();
    };
    controller->SetDriver(driver);
    for (const KeptDialog which :
         {KeptDialog::LineIntersect, KeptDialog::LineDistanceOffset, KeptDialog::LineAngleOffset,
          KeptDialog::LinePerpendicularPoint, KeptDialog::AngleOffset, KeptDialog::Trilateration})
      controller->SetDialogMaker(which, [&app, &frame, map = host->ShotGridMap(), guard = QPointer<CT2DialogBar>(bar),
                                         which] { return MakeModeDialog(app, frame, map, guard, which); });
    driver->SetScreens(host);
    controller->SetProcedureHost(host);
    controller->SetSetupScreens(screens);
    // The program's exit releases the driver and the controller before the frame and its bars.
    QObject::connect(bar, &QObject::destroyed, [&app, screens, store, windows] {
      if (T2* driver = app.GetT2()) {
        driver->SetScreens(nullptr);
        driver->SetProgressWindows(nullptr);
      }
      if (CSurveyController* controller = app.GetSurveyController()) {
        controller->SetSetupScreens(nullptr);
        controller->SetProcedureHost(nullptr);
        controller->SetStoreHost(nullptr, &app.Prompt());
      }
      delete screens;
      delete store;
      delete windows;
    });
    ConnectLiveReadings(app, frame, *driver, *bar);
    QPointer<CT2DialogBar> guard(bar);
    commands.instrumentBarMode = [guard] { return guard ? guard->GetMeasureMode() : -1; };
    commands.showDistoShot = [guard](const Shot& shot) {
      if (guard) guard->ShowShot(shot);
    };
    return bar;
  });
}
