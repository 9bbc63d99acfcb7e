#pragma once

/// The host of the editors' tests: the editors' road, with a map of its own and metric units.

#include "../editor_road.h"
#include "landxml/document.h"
#include "landxml/grade_model.h"
#include "landxml/reader.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/scene/scene.h"
#include "roads/ui/road_editor_host.h"
#include "support/screen_driver.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <functional>

class TestRoadHost : public IRoadEditorHost {
 public:
  explicit TestRoadHost(const char* file = kEditorRoad) {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    lx::LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(file), document));
    road = document.FindAlignment("Road");
    if (road)
      for (const auto& p : *road->GetProfiles())
        for (const auto& v : *p.value->GetProfAligns()) profile = v.value.get();
    if (document.GetGradeModels()->GetCount())
      surface = document.GetGradeModels()->GetHead()->GetGradeSurfaces()->Lookup("Grade surface 1");
    if (road) lx::ActiveProfAlign(*road);
    view.Init();
  }
  const CSurveyUtility& Units() const override { return units; }
  QLMView* MapView() const override { return withMap ? &view : nullptr; }
  lx::LXDocQV* Document() const override { return &document; }
  int MachineType() const override { return mapHost.machineType; }
  void SetViewControlMode(int mode) override { viewControlModes.push_back(mode); }
  bool ShowMapViewBar(CKWDialog& dialog) override {
    mapFor.push_back(&dialog);
    return frameHasMap;
  }

  CSurveyUtility units;
  mutable lx::LXDocQV document;
  lx::AlignmentQV* road = nullptr;
  lx::ProfAlignQV* profile = nullptr;
  lx::GradeSurfaceQV* surface = nullptr;
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  mutable QLMView view{model, mapHost};
  bool withMap = true;
  std::vector<int> viewControlModes;
  /// The dialogs the full map was shown for, and whether the frame has a map to show.
  std::vector<CKWDialog*> mapFor;
  bool frameHasMap = true;
};

/// Does `type`, which types `typed`, no number, into a cell: the program says so, and the user taps OK.
inline void TypeNoNumber(const QString& typed, const std::function<void()>& type) {
  ScreenDriver driver;
  driver.Expect("CPrompt", [&](Screen& screen) {
    EXPECT_EQ(screen.Message(), QSprintf(text::TypedNotANumber, typed));
    screen.Tap(CLoadStr(text::Ok));
  });
  type();
  driver.Finish();
}
