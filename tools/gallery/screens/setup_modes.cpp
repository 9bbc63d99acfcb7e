// The screens of the setup procedures: the traverse with its closure, on a job whose traverse has two stations
// and closes on a known point.

#include "gallery.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "measure/traverse.h"
#include "measure/ui/traverse_dialogs.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "units/survey_utility.h"

namespace {

class SilentPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

Pnt Station(const char* name, double n, double e, double z) {
  Pnt p;
  p.name = name;
  p.northing = n;
  p.easting = e;
  p.elevation = z;
  return p;
}

struct Job {
  Job() {
    gallery::UseMetres(units);
    controller.SetSurveyState(&state);
    TraverseState& t = state.traverse;
    controller.traverse.AddLeg(Station("101", 5100, 2000, 50), kLegStartBacksight);
    controller.traverse.AddLeg(Station("100", 5000, 2000, 50), kLegStart);
    controller.traverse.AddLeg(Station("1001", 5000.00, 2100.02, 51.0), kLegStation);
    controller.traverse.AddLeg(Station("1002", 5049.97, 2200.04, 52.05), kLegStation);
    t.lastStation = Station("1002", 5049.97, 2200.04, 52.05);
    t.lastForesight = Station("1003", 5150.0, 2200.04, 53);
    t.closingPoint = Station("200", 5050.0, 2200.0, 52.0);
    t.closingReference = Station("201", 5150.0, 2200.0, 53);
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
