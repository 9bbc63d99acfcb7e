#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/shot_store_host.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/instrument_dialogs.h"
#include "instruments/ui/progress_windows.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/benchmark_dialog.h"
#include "measure/ui/check_backsight_dialog.h"
#include "measure/ui/check_shot_dialog.h"
#include "measure/ui/manual_entry_dialogs.h"
#include "measure/ui/observation_bar.h"
#include "measure/ui/setup_dialogs.h"
#include "setup/targets.h"
#include "ui/prompt.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

/// The instrument bar's and the setup flow's view of the frame. It lives as long as the bar.
class InstrumentHost : public QObject, public IInstrumentBarHost, public IProcedureHost, public IInstrumentScreens {
 public:
  InstrumentHost(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent)
      : QObject(parent), m_app(app), m_frame(frame) {}

  void SetBar(CT2DialogBar* bar) { m_bar = bar; }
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
      case kMeasureManualDistance:
      case kMeasureManualShot:
      case kMeasureStake:
      case kMeasureSetupBacksight:
      case kMeasureBenchmarkShot:
      case kMeasureCheckBacksightShot:
      case kMeasureMoveInstrument:
        return true;
      default:
        return false;
    }
  }
  bool GetStakeTargetShot(Shot&, double&) override { return false; }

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
  void ApplyMeasureMode() override {
    if (m_bar) m_bar->ApplyMeasureMode();
  }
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

  // The measurement controller's procedures.
  void StartPointPick(const QString& prompt, PickPurpose) override { SetStatusText(prompt); }
  void EndPointPick() override { m_frame.ResetMouseOperator(); }
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  void SetStatusText(const QString& text) override { m_frame.MapView().SetStatusText(text, 0); }
  void SetMeasureMode(int mode) override {
    if (m_bar) m_bar->SetMeasureMode(mode);
  }
  void RestoreMeasureMode() override {
    if (m_bar) m_bar->RestoreMeasureMode();
  }
  void RestoreFullScreen() override { m_frame.RestoreFullScreen(); }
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

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  QPointer<CT2DialogBar> m_bar;
};

}  // namespace

void InstallInstrumentCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterBar(FrameBar::ObservationToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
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
    controller->SetStoreHost(store, &app.Prompt());
    auto* screens = new CSetupScreens(*controller, *driver, app.Units());
    screens->drawSetup = [&frame](const COrientate& setup) {
      COrientate drawn = setup;
      DrawSetupOnMap(frame.MapView(), drawn);
    };
    screens->clearPositionArrow = [&frame] { frame.MapView().ClearPositionArrow(); };
    screens->postMeasure = [bar] { QMetaObject::invokeMethod(bar, &CT2DialogBar::OnMeasure, Qt::QueuedConnection); };
    screens->reciprocalWanted = [controller] { return controller->traverseReciprocate == 1; };
    controller->SetDriver(driver);
    driver->SetScreens(host);
    controller->SetProcedureHost(host);
    controller->SetSetupScreens(screens);
    QObject::connect(bar, &QObject::destroyed, [&app, driver, controller, screens, store, windows] {
      driver->SetScreens(nullptr);
      driver->SetProgressWindows(nullptr);
      controller->SetSetupScreens(nullptr);
      controller->SetProcedureHost(nullptr);
      controller->SetStoreHost(nullptr, &app.Prompt());
      delete screens;
      delete store;
      delete windows;
    });
    QPointer<CT2DialogBar> guard(bar);
    commands.instrumentBarMode = [guard] { return guard ? guard->GetMeasureMode() : -1; };
    commands.showDistoShot = [guard](const Shot& shot) {
      if (guard) guard->ShowShot(shot);
    };
    return bar;
  });
}
