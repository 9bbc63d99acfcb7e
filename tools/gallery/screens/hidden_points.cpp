// The hidden-point measuring modes and the trilateration tool, on an instrument set up over point S with its
// circle on north, part way through each mode.

#include "gallery.h"

#include "cogo/ui/trilateration_dialog.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "measure/ui/angle_offset_dialog.h"
#include "measure/ui/line_mode_dialogs.h"
#include "measure/ui/planar_projection_dialog.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <map>

namespace {

class Points : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = points.find(name);
    if (found == points.end()) return std::nullopt;
    return found->second;
  }
  void Add(const QString& name, double n, double e, double z) {
    Pnt point;
    crds_initPnt(point);
    point.name = name;
    point.northing = n;
    point.easting = e;
    point.elevation = z;
    points[name] = point;
  }
  std::map<QString, Pnt> points;
};

struct Job {
  Job() {
    gallery::UseMetres(units);
    points.Add("S", 1000, 1000, 100);
    points.Add("BS", 1100, 1000, 100);
    points.Add("W1", 1020, 990, 101.2);
    points.Add("W2", 1020, 1015, 101.3);
    points.Add("CP1", 1050, 980, 99.8);
    points.Add("CP2", 1045, 1030, 100.4);
    points.Add("CP3", 990, 1040, 100.1);
    units.SetPointLookup(&points);
    controller.SetServices(nullptr, nullptr, &units, nullptr);
    controller.SetSurveyState(&state);
    COrientate& setup = controller.currentSetup;
    setup.SetServices(&points, &units);
    setup.SetOccupiedPoint("S");
    setup.SetBacksightPoint("BS");
    setup.backsightShot = Shot{0, 90, 100, 1.5};
    setup.instrumentHeight = 1.55;
    setup.orientationSet = setup.backsightMeasured = setup.heightSet = 1;
    setup.ComputeBacksightAzimuth();
    driver.SetHeight(1.55, 4);
  }
  ShotGridServices Services() {
    return {&controller, &driver, &units,
            nullptr,     nullptr, [](Pnt&, const std::function<bool(const Pnt&)>&) { return false; },
            {}};
  }
  TscStat state;
  CSurveyUtility units{&state};
  Points points;
  T2 driver;
  CSurveyController controller;
};

Job& TheJob() {
  static Job job;
  return job;
}

}  // namespace

GALLERY_SCREEN(CLineIntersectDlg) {
  CLineIntersectDlg dialog(TheJob().Services());
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {{350.1, 88.2, 20.112, 1.5}, {12.4, 88.1, 21.87, 1.5}, {61.2, 89.5, 18.302, 1.5}};
  for (const Shot& shot : shots) {
    dialog.Table().AfterFill();
    dialog.SetShot(&shot, 0);
  }
  dialog.Table().SetCurrentRow(2);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CLineAngOffsetDlg) {
  CLineAngOffsetDlg dialog(TheJob().Services());
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {{350.1, 88.2, 20.112, 1.5}, {12.4, 88.1, 21.87, 1.5}, {3.25, 86.5, kUndefined, 1.5}};
  for (const Shot& shot : shots) {
    dialog.Table().AfterFill();
    dialog.SetShot(&shot, 0);
  }
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CLineDistOffsetDlg) {
  CLineDistOffsetDlg dialog(TheJob().Services());
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {{350.1, 88.2, 20.112, 1.5}, {12.4, 88.1, 21.87, 1.5}};
  for (const Shot& shot : shots) {
    dialog.Table().AfterFill();
    dialog.SetShot(&shot, 0);
  }
  dialog.Table().offsets[0] = 2.5;
  dialog.Table().offsets[1] = 0.35;
  dialog.Table().signs[1] = -1;
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CLinePerpPntDlg) {
  CLinePerpPntDlg dialog(TheJob().Services());
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {{350.1, 88.2, 20.112, 1.5}, {12.4, 88.1, 21.87, 1.5}};
  for (const Shot& shot : shots) dialog.PrepareShot(&shot, nullptr, 0, 0);
  const std::optional<Pnt> third = TheJob().points.FindPoint("CP2");
  dialog.PrepareShot(nullptr, &*third, 0, 0);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CAngleOffsetDlg) {
  Job& job = TheJob();
  CAngleOffsetDlg dialog(job.controller, job.units, &job.driver);
  dialog.SetShot(nullptr, kAngleOffset, 1);
  const Shot prism{20.0, 89.2, 31.406, 1.5};
  const Shot corner{17.5, 88.9, kUndefined, 0};
  dialog.SelectSlot(1);
  dialog.SetShot(&prism, kAngleOffset, 0);
  dialog.SelectSlot(0);
  dialog.SetShot(&corner, kAngleOffset, 0);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CPlanarProjDlg) {
  Job& job = TheJob();
  Pnt a = *job.points.FindPoint("W1");
  Pnt b = *job.points.FindPoint("W2");
  CPlanarProjDlg dialog(a, b, job.units, nullptr);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CTrilaterationDlg) {
  Job& job = TheJob();
  TrilaterationServices services{&job.units, &job.state, &job.driver,
                                 nullptr,    {},         [] { return QStringLiteral("101"); }};
  auto* dialog = new CTrilaterationDlg(std::move(services), &gallery::Frame());
  dialog->ShowAndStart();
  dialog->AddDistance("CP1", 42.428);
  dialog->AddDistance("CP2", 32.015);
  dialog->AddDistance("CP3", 42.423);
  dialog->Compute();
  return dialog;
}
