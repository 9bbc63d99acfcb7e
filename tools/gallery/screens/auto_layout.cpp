// The automatic layout's screens: the point-on-wall and pipe dialogs in each of their modes, and the results
// of a layout on a wall and through a pipe.

#include "gallery.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/auto_layout_dialogs.h"
#include "support/points_by_name.h"
#include "support/quiet_locator_host.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"

namespace {

/// A job with a socket on the wall of room 2 and a drain through it.
class GalleryLayoutHost : public IAutoLocDialogHost {
 public:
  GalleryLayoutHost() {
    points.Add("S12", 1010, 1003, 101.2);
    points.Add("W1", 1010, 990, 100);
    points.Add("W2", 1010, 1010, 100);
  }
  const IPointLookup& Points() const override { return points; }
  std::optional<PickedSegmentInfo> ResolveLine(const PickedLine&) const override { return std::nullopt; }
  SegmentLookup Segments() const override {
    return [](int) { return std::nullopt; };
  }
  void PickLine(bool) override {}
  PointsByName points;
};

struct Engine {
  Engine() { gallery::UseMetres(units); }
  TscStat state;
  CSurveyUtility units{&state};
  StkManager stake{units};
  T2 driver;
  QuietLocatorHost host;
  CAutoLocator engine{driver, stake, units, state, host};
  GalleryLayoutHost layout;
};

Engine& Shared() {
  static Engine engine;
  return engine;
}

}  // namespace

GALLERY_SCREEN(CAutoLocWallDlg) {
  Engine& e = Shared();
  auto* dialog = new CAutoLocWallDlg(&e.engine, e.layout, &gallery::Frame());
  const Pnt design = *e.layout.points.FindPoint("S12");
  dialog->SetData(e.engine.GetPipeData(), &design);
  dialog->ShowModeless(true);
  return dialog;
}

GALLERY_SCREEN(CAutoLocWallDlgByLine) {
  Engine& e = Shared();
  auto* dialog = new CAutoLocWallDlg(&e.engine, e.layout, &gallery::Frame());
  dialog->SetData(e.engine.GetPipeData(), nullptr);
  dialog->SetLine(std::nullopt);
  return dialog;
}

GALLERY_SCREEN(CAutoLocPipeDlg) {
  Engine& e = Shared();
  auto* dialog = new CAutoLocPipeDlg(&e.engine, e.layout, &gallery::Frame());
  const Pnt start = *e.layout.points.FindPoint("W1");
  dialog->SetData(e.engine.GetPipeData(), &start);
  dialog->ShowModeless(true);
  return dialog;
}

GALLERY_SCREEN(CAutoLocPipeDlgByLine) {
  Engine& e = Shared();
  auto* dialog = new CAutoLocPipeDlg(&e.engine, e.layout, &gallery::Frame());
  dialog->SetData(e.engine.GetPipeData(), nullptr);
  dialog->SetLine(std::nullopt);
  return dialog;
}

GALLERY_SCREEN(CAutoLocResultsDlg) {
  Engine& e = Shared();
  static SilentPrompt prompt;
  static CTDSRaw raw{&prompt};
  static CSvPnts store{&prompt, nullptr, &raw};
  e.engine.GetPipeData()->SetNames("W1", "W2", -1);
  CAutoLocResultsDlg dialog(store, *e.layout.points.FindPoint("S12"), "207", nullptr);
  dialog.SetResults(&e.engine, CAutoLocResultsDlg::kPipe);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CAutoLocResultsDlgWall) {
  Engine& e = Shared();
  static SilentPrompt prompt;
  static CTDSRaw raw{&prompt};
  static CSvPnts store{&prompt, nullptr, &raw};
  Pnt design = *e.layout.points.FindPoint("S12");
  design.description = "Socket";
  CAutoLocResultsDlg dialog(store, design, "208", nullptr);
  dialog.SetResults(&e.engine, CAutoLocResultsDlg::kWall);
  dialog.DoModal();
  return nullptr;
}
