// The setup, target, measuring and instrument screens, on a generic instrument with the default targets and a
// job that holds no stored points yet.

#include "gallery.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/instrument_dialogs.h"
#include "measure/survey_controller.h"
#include "measure/ui/benchmark_dialog.h"
#include "measure/ui/check_backsight_dialog.h"
#include "measure/ui/check_shot_dialog.h"
#include "measure/ui/manual_entry_dialogs.h"
#include "measure/ui/observation_bar.h"
#include "measure/ui/setup_dialogs.h"
#include "measure/ui/target_dialogs.h"
#include "measure/ui/target_manager_dialog.h"
#include "platform/base/text.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"

#include "support/quiet_bar_host.h"

#include <QDir>
#include <QFontMetrics>

namespace {

struct Job {
  Job() {
    gallery::UseMetres(units);
    targets.AddDefaultTargets();
    targets.GetAt(0)->SetHeight(1.8);
    driver.SetTargetCollection(&targets);
  }
  TscStat state;
  CSurveyUtility units{&state};
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  CTargetCollection targets;
  T2 driver;
  CSurveyController controller;
  TargetIndexes defaults;
};

Job& TheJob() {
  static Job job;
  return job;
}

Shot MeasuredShot() { return {90.0, 90.0, 50.0, 1.8}; }
}  // namespace

GALLERY_SCREEN(CTargetManager) {
  Job& job = TheJob();
  TargetManagerContext context;
  context.targetFile = QDir::temp().filePath("gallery-Settings.xml");
  context.defaultIndexes = &job.defaults;
  context.saveSettings = [] { return true; };
  CTargetManager dialog(job.driver, job.targets, job.units, context, 0);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CTargetListDlg) {
  Job& job = TheJob();
  CTargetListDlg dialog(job.units);
  dialog.SetParams(&job.targets, 0, kFamilyGeneric, QDir::temp().filePath("gallery-Settings.xml"));
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CNewTargetDlg) {
  Job& job = TheJob();
  CNewTargetDlg dialog(job.units, kFamilyGeneric);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CTargetHeightDefaults) {
  CTargetHeightDefaults dialog(TheJob().driver, TheJob().units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgManualShot) {
  CDlgManualShot dialog(TheJob().units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CManualDistanceDlg) {
  CManualDistanceDlg dialog(TheJob().driver, TheJob().units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgCheckShot) {
  Job& job = TheJob();
  CDlgCheckShot dialog(job.units, &job.driver, &job.raw);
  Pnt checkPoint;
  crds_initPnt(checkPoint);
  checkPoint.name = "2";
  checkPoint.northing = 1100;
  checkPoint.easting = 1000;
  checkPoint.elevation = 100;
  Pnt measured = checkPoint;
  measured.northing += 0.004;
  measured.easting -= 0.002;
  dialog.RunCheck(checkPoint, nullptr, &measured);
  return nullptr;
}

GALLERY_SCREEN(CDlgCheckBs) {
  Job& job = TheJob();
  CDlgCheckBs dialog(job.controller, job.units, &job.raw);
  dialog.SetShot({0.01, 90.0, 99.98, 1.5});
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgShootBm) {
  Job& job = TheJob();
  Pnt benchmark;
  crds_initPnt(benchmark);
  COrientate setup;
  Shot shot = MeasuredShot();
  double instrumentHeight = 1.5;
  CDlgShootBm dialog(job.store, &job.raw, job.units, setup, &job.driver, benchmark, shot, instrumentHeight);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(COrientateSetupDlg) {
  Job& job = TheJob();
  COrientateSetupDlg dialog(job.controller, job.driver, job.units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(COrientateResultDlg) {
  Job& job = TheJob();
  COrientateResultDlg dialog(job.driver, job.units, true);
  CSetupObs setup;
  // A backsight by azimuth: no point to compare with.
  setup.setup.instrumentHeight = 1.5;
  setup.setup.backsightShot = {0.0, 90.0, 100.004, 1.5};
  dialog.SetSetup(setup);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CObservationToolbar) {
  auto* bar = new CObservationToolbar(TheJob().units, &gallery::Frame());
  bar->SetDisplayMode(kObservationTotalStation);
  bar->Activate();
  const Shot shot = MeasuredShot();
  bar->Pages().ShowTotalStationReading(shot, shot, {});
  bar->ShowPage(0);
  // Docked across the top of the frame, as tall as its text asks.
  bar->resize(gallery::Frame().width(), bar->DefaultHeight());
  return bar;
}

GALLERY_SCREEN(CT2DialogBar) {
  static QuietBarHost host;
  // The manual instrument, a total station whose readings are typed, on a driver of its own.
  static T2 driver;
  driver.SetTargetCollection(&TheJob().targets);
  driver.SetInstrumentKind(kKindManual);
  auto* bar = new CT2DialogBar(driver, TheJob().controller, host, &gallery::Frame());
  bar->ResetForInstrument();
  // In the mode of the menu whose name is widest, as narrow as the frame ever docks it beside the map.
  const QFontMetrics metrics(bar->font());
  int widest = -1;
  for (const CT2DialogBar::ModeRow& row : CT2DialogBar::ModeTable()) {
    if (row.mode == kMeasureStoreDialog || row.mode == kMeasureStake) continue;
    if (widest < 0 || metrics.horizontalAdvance(CLoadStr(*row.name)) >
                          metrics.horizontalAdvance(CLoadStr(*CT2DialogBar::FindMode(widest)->name)))
      widest = row.mode;
  }
  bar->SetMeasureMode(widest);
  bar->resize(bar->sizeHint().width(), gallery::Frame().height());
  return bar;
}

GALLERY_SCREEN(CT2CfgMakeDlg) {
  CT2CfgMakeDlg dialog(TheJob().driver);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2CfgEDMDlg) {
  CT2CfgEDMDlg dialog(TheJob().driver, &TheJob().units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2CfgSearchDlg) {
  CT2CfgSearchDlg dialog(TheJob().driver);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2LevelDlg) {
  CT2LevelDlg dialog(TheJob().driver);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2SetAngleDlg) {
  CT2SetAngleDlg dialog(TheJob().driver, &TheJob().units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2JoystickDlg) {
  CT2JoystickDlg dialog(TheJob().driver);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CT2SettingDlg) {
  CT2SettingDlg dialog(TheJob().driver);
  dialog.DoModal();
  return nullptr;
}
