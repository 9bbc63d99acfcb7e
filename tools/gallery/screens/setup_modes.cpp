// The screens of the setup procedures: the traverse with its closure, on a job whose traverse has two stations
// and closes on a known point; the resection of four sights; the multi-set rounds; the room setup.

#include "gallery.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "measure/traverse.h"
#include "measure/ui/multi_set_dialogs.h"
#include "measure/ui/occupy_room_dialog.h"
#include "measure/ui/resection_bar.h"
#include "measure/ui/traverse_dialogs.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/resection.h"
#include "support/point_record.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"

namespace {

struct Job {
  Job() {
    gallery::UseMetres(units);
    controller.SetSurveyState(&state);
    TraverseState& t = state.traverse;
    controller.traverse.AddLeg(Record("101", 5100, 2000, 50), kLegStartBacksight);
    controller.traverse.AddLeg(Record("100", 5000, 2000, 50), kLegStart);
    controller.traverse.AddLeg(Record("1001", 5000.00, 2100.02, 51.0), kLegStation);
    controller.traverse.AddLeg(Record("1002", 5049.97, 2200.04, 52.05), kLegStation);
    t.lastStation = Record("1002", 5049.97, 2200.04, 52.05);
    t.lastForesight = Record("1003", 5150.0, 2200.04, 53);
    t.closingPoint = Record("200", 5050.0, 2200.0, 52.0);
    t.closingReference = Record("201", 5150.0, 2200.0, 53);
    t.closingAzimuth = azm(t.closingPoint, t.closingReference);
    t.closureType = kClosureOnPoint;
  }
  TscStat state;
  CSurveyUtility units{&state};
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  CSurveyController controller;
};

/// Each screen has a job of its own: the definition looks its closing points up, which this job does not store.
Job& TheJob(int screen) {
  static Job jobs[2];
  return jobs[screen];
}

}  // namespace

GALLERY_SCREEN(CTravDefineDlg) {
  Job& job = TheJob(0);
  CTravDefineDlg dialog(job.controller, job.raw, job.store, job.units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CTravCloseDlg) {
  Job& job = TheJob(1);
  CTravCloseDlg dialog(job.controller, job.raw, job.units);
  dialog.DoModal();
  return nullptr;
}

namespace {

/// A resection of four sights to known points around the station, solved.
struct ResectionJob {
  ResectionJob() {
    gallery::UseMetres(units);
    controller.SetSurveyState(&state);
  }
  TscStat state;
  CSurveyUtility units{&state};
  SilentPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  CSurveyController controller;
  T2 driver;
};

ResectionJob& TheResectionJob() {
  static ResectionJob job;
  return job;
}

void AddSights(CResection& solver) {
  const struct {
    const char* name;
    double e, n, z, circle, zenith, slope;
  } sights[] = {
      {"21", 600, 450, 52, 40.0349488229, 88.8727136113, 111.8290419182},
      {"22", 420, 520, 48, 302.9110435851, 90.7150574267, 144.2272832601},
      {"23", 380, 330, 55, 216.3418961698, 87.8563956791, 139.0247249210},
      {"24", 560, 300, 51, 125.6370768013, 89.4104520997, 116.6232116826},
  };
  solver.RemoveAll();
  solver.instrumentHeight = 1.6;
  for (const auto& s : sights)
    solver.AddObservation(Record(s.name, s.n, s.e, s.z), Shot{s.circle, s.zenith, s.slope, 1.8});
  solver.solveResection();
}

}  // namespace

GALLERY_SCREEN(CResectionToolbar) {
  ResectionJob& job = TheResectionJob();
  auto* bar = new CResectionToolbar(job.controller, job.store, job.raw, &job.driver, job.units, {}, &gallery::Frame());
  bar->Activate();
  AddSights(bar->Solver());
  bar->Solve();
  // Docked along the foot of the frame, as tall as it asks at the frame's width.
  const int width = gallery::Frame().width();
  bar->resize(width, bar->heightForWidth(width) > 0 ? bar->heightForWidth(width) : bar->sizeHint().height());
  return bar;
}

GALLERY_SCREEN(CResectionDlg) {
  ResectionJob& job = TheResectionJob();
  CResection solver(job.state, job.units);
  AddSights(solver);
  CResectionDlg dialog(job.units);
  dialog.ShowResiduals(&solver);
  return nullptr;
}

GALLERY_SCREEN(CMultiSetListDlg) {
  ResectionJob& job = TheResectionJob();
  CMultiSetRounds& rounds = job.controller.multiSetRounds;
  rounds.ResetWithBacksight("100");
  rounds.AddObservation("100", Shot{0.0003, 89.9990, 120.004, 1.8});
  rounds.AddObservation("100", Shot{180.0001, 270.0012, 120.005, 1.8});
  rounds.selectedSet = rounds.AddSet("1001");
  rounds.AddObservation("1001", Shot{45, 88, 100.002, 1.5});
  CMultiSetListDlg dialog(job.controller, job.store, &job.raw, &job.driver, job.units);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CMultiSetObsDlg) {
  ResectionJob& job = TheResectionJob();
  CMultiSetRounds& rounds = job.controller.multiSetRounds;
  rounds.ResetWithBacksight("100");
  rounds.AddObservation("100", Shot{0.0003, 89.9990, 120.004, 1.8});
  rounds.AddSet("1001");
  rounds.AddObservation("1001", Shot{45, 88, 100.002, 1.5});
  rounds.AddObservation("1001", Shot{225.0004, 272.0002, 100.004, 1.5});
  CMultiSetObsDlg dialog(job.controller, &job.raw, &job.driver, job.units);
  dialog.SetSets(rounds.FindSet("1001"), rounds.backsightSet);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(COccupyRoomDlg) {
  ResectionJob& job = TheResectionJob();
  COccupyRoomDlg dialog(job.controller, job.raw, &job.driver, job.units, {});
  dialog.DoModal();
  return nullptr;
}
