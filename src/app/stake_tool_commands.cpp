// The stakeout tools that stand beside the map: the tape layout dialog of the calculations menu, the point
// pattern bar of the third topo row, and the frame's side of them (sketches, picks, the map view bar).

#include "app/stake_tool_commands.h"
#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/topo_toolbars.h"

#include "app/document.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/alignment.h"
#include "landxml/design_elements.h"
#include "landxml/document.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/survey/survey_state.h"
#include "stakeout/point_pattern.h"
#include "stakeout/stake_manager.h"
#include "stakeout/stake_start.h"
#include "stakeout/surface_elevation.h"
#include "stakeout/ui/align_stake_dialog.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/pattern_toolbar.h"
#include "stakeout/ui/reference_line_dialog.h"
#include "stakeout/ui/sketch_drawing.h"
#include "stakeout/ui/tape_dialog.h"
#include "stakeout/ui/texts.h"
#include "ui/prompt.h"

#include <memory>

namespace {

/// The frame as the tools see it; before the frame exists there is no map, and nothing is drawn.
class MapToolHost final : public IMapToolHost, public IMapPickTarget {
 public:
  explicit MapToolHost(CQuenterlodeApp& app) : m_app(app) {}

  [[nodiscard]] QLMView* MapView() const override {
    CMainFrame* frame = m_app.GetFrame();
    return frame ? &frame->MapView() : nullptr;
  }
  void DrawSketch(const QString& segment, const StakeSketch& sketch, const std::optional<SketchImage>& image,
                  bool fit) override {
    QLMView* view = MapView();
    if (!view) return;
    QLMModel& model = view->Model();
    const Key key = DrawSketchSegment(model, segment, sketch);
    if (image) model.InsertImageMarker(&image->at, image->bitmap, 1);
    if (fit) view->FitToObject(key);
    view->Update();
  }
  void RemoveSketch(const QString& segment) override {
    if (QLMView* view = MapView()) {
      view->Model().RemoveSketchSegment(segment);
      view->Update();
    }
  }
  void SetStatusText(const QString& text) override {
    if (QLMView* view = MapView()) view->SetStatusText(text, text.isEmpty() ? 0 : 1);
  }
  void ShowMapViewBar(CKWDialog& dialog) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->ShowMapViewBar(1, &dialog);
  }
  void PostMainMenu() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }
  void StartPointPick(const QString& prompt, std::function<void(const Pnt&)> picked) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    m_picked = std::move(picked);
    frame->MapView().SetStatusText(prompt, 1);
    frame->SetMouseOperator(2, this);
  }
  void EndPointPick() override {
    m_picked = nullptr;
    CMainFrame* frame = m_app.GetFrame();
    if (frame && frame->MouseOperator() == 2) frame->ResetMouseOperator();
  }

  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    return PassPickedPoint(code, object, kind, m_picked);
  }

 private:
  CQuenterlodeApp& m_app;
  std::function<void(const Pnt&)> m_picked;
};

/// The frame's side of the point pattern bar: frame mode 17 and the points it stores.
class PatternBarHost final : public IPatternBarHost {
 public:
  explicit PatternBarHost(CQuenterlodeApp& app) : m_app(app) {}

  void Attach(CPatternToolbar* bar) { m_bar = bar; }

  /// Shows the bar for a pattern file (empty keeps the bar's own), saving the frame mode before it.
  void ShowPatternToolbar(const QString& path) {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    auto* bar = static_cast<CPatternToolbar*>(frame->Bar(FrameBar::PatternToolbar));
    if (!bar) return;
    if (frame->GetFrameMode() != kModePattern) m_savedMode = frame->GetFrameMode();
    frame->SetFrameMode(kModePattern);
    frame->SetActiveBar(FrameBar::PatternToolbar, 1);
    frame->ShowBars();
    bar->Show(path);
  }

  [[nodiscard]] bool BarShown() const override {
    const CMainFrame* frame = m_app.GetFrame();
    return frame && frame->GetFrameMode() == kModePattern;
  }
  void HideBar() override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    frame->SetFrameMode(m_savedMode == kModePattern ? kModeTopo : m_savedMode);
    frame->SetActiveBar(FrameBar::PatternToolbar, 0);
    frame->ShowBars();
    frame->PostCommand(kCmdMainMenu);
  }
  [[nodiscard]] QString ProjectFolder() const override { return m_app.GetDocument().GetProjectFolder(); }
  pattern::StoreResult StorePoints(const Pnt& base, const PatternList& patterns, double rotation) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return {};
    return pattern::StorePoints(m_app.GetPointStore(), *controller, m_app.RawFile(), base, patterns, rotation,
                                CLoadStr(text::PatternPointDescription));
  }

 private:
  CQuenterlodeApp& m_app;
  CPatternToolbar* m_bar = nullptr;
  int m_savedMode = kModeTopo;
};

/// The reference line mode's side of the program: the dialog, kept for the run, the instrument bar it
/// returns to and the setup it makes.
class ReferenceLineTool final : public IReferenceLineHost {
 public:
  ReferenceLineTool(CQuenterlodeApp& app, IMapToolHost& map) : m_app(app), m_map(map) {}

  bool Run(const Shot* shot, CT2DialogBar& bar) {
    m_bar = &bar;
    if (!m_dialog) m_dialog = std::make_unique<CReferenceLineDlg>(m_app.Units(), m_map, *this, m_app.GetFrame());
    if (shot) {
      m_dialog->SetObservation(*shot);
      return true;
    }
    m_dialog->ShowModeless();
    m_dialog->Reset();
    return true;
  }

  void ShowTopoToolbars(bool show) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->ShowTopoToolbars(show ? 1 : 0);
  }
  void RestoreMeasureMode() override {
    if (m_bar) m_bar->RestoreMeasureMode();
  }
  std::vector<QString> Accept(const ReferenceLineSolution& solution, const Shot& point1,
                              double instrumentHeight) override {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return {};
    T2* driver = m_app.GetT2();
    return AcceptReferenceLine(
        solution, point1, instrumentHeight,
        {m_app.GetPointStore(), *controller, m_app.RawFile(), m_app.Units(), [driver](double metres) {
           // Later shots and the raw file's height record take the height entered here.
           if (driver) driver->SetHeight(metres, 4);
         }});
  }
  [[nodiscard]] double ScaleFactor() const override {
    const CSurveyController* controller = m_app.GetSurveyController();
    return controller ? controller->SurveyState().scaleFactor : 1;
  }
  /// The dialog lives on the frame: it goes before the frame does.
  void DeleteDialog() { m_dialog.reset(); }

 private:
  CQuenterlodeApp& m_app;
  IMapToolHost& m_map;
  CT2DialogBar* m_bar = nullptr;
  std::unique_ptr<CReferenceLineDlg> m_dialog;
};

/// Staking a road: the alignment staking dialog, kept for the run (a fresh opening makes it anew), and what
/// it reaches of the program.
class AlignStakeTool final : public IAlignStakeHost {
 public:
  AlignStakeTool(CQuenterlodeApp& app, CAppCommands& commands, IMapToolHost& map)
      : m_app(app), m_commands(commands), m_map(map) {
    if (m_app.HasStkManager())
      m_app.GetStkManager().ObserveAlignmentDeletion([this](const lx::AlignmentQV* alignment) {
        if (m_dialog) m_dialog->ForgetAlignment(alignment);
      });
  }

  /// Without an alignment: the project's first, when the road settings made it a road; else the list.
  bool StakeAlignment(lx::AlignmentQV* alignment, int reset) {
    if (!alignment) {
      lx::AlignmentQV* first = FirstAlignment();
      if (!first || !IsRoadReady(*first)) {
        if (m_commands.HasCommand(kCmdAlignmentList)) {
          if (CMainFrame* frame = m_app.GetFrame()) frame->OnCommand(kCmdAlignmentList);
        } else {
          m_app.Prompt().Tell(PromptKind::Warning, CLoadStr(text::AlignNoRoad), CLoadStr(text::StakingAlignment));
        }
        return false;
      }
      alignment = first;
    }
    if (!m_dialog || reset == 1)
      m_dialog = std::make_unique<CAlignStakeDlg>(m_app.Units(), m_map, *this, m_app.GetFrame());
    m_dialog->ShowModeless();
    m_dialog->SetAlignment(alignment, reset);
    return true;
  }
  [[nodiscard]] CAlignStakeDlg* Dialog() const { return m_dialog.get(); }
  void DeleteDialog() { m_dialog.reset(); }

  // IAlignStakeHost.
  bool EnsureInstrument() override { return m_commands.ensureStakeInstrument && m_commands.ensureStakeInstrument(); }
  bool EnsureSetup() override { return m_commands.ensureStakeSetup && m_commands.ensureStakeSetup(); }
  void LeaveForStaking() override {
    CMainFrame* frame = m_app.GetFrame();
    if (frame && frame->GetFrameMode() == kModeMapViewBar) frame->ShowMapViewBar(0, nullptr);
    if (m_commands.hideAlignmentList) m_commands.hideAlignmentList();
  }
  void StakeStation(const Pnt& stakePoint, lx::AlignmentQV& alignment, double station, double offset,
                    const Pnt& hinge) override {
    if (m_commands.stakeStation) m_commands.stakeStation(stakePoint, alignment, station, offset, hinge);
  }
  [[nodiscard]] bool CanShowRoadSettings() const override { return static_cast<bool>(m_commands.showRoadSettings); }
  void ShowRoadSettings(lx::AlignmentQV& alignment) override {
    if (m_commands.showRoadSettings) m_commands.showRoadSettings(alignment);
  }
  [[nodiscard]] double StationInterval() const override { return m_app.GetStkManager().StationInterval; }
  void SetStationInterval(double interval) override {
    m_app.GetStkManager().StationInterval = interval;
    m_app.SaveSettings();
  }
  void SetCurrentSurface(lx::SurfaceQV* surface) override {
    m_app.StakeSurface() = surface ? surface->getName() : QString();
  }
  [[nodiscard]] std::optional<double> SurfaceHeight(double easting, double northing) const override {
    if (m_app.StakeSurface().isEmpty()) return std::nullopt;
    return DocumentSurfaceElevation(m_app.LandXml()).ElevationAt(m_app.StakeSurface(), easting, northing);
  }
  [[nodiscard]] bool LegacyBitmaps() const override {
    const QLMView* view = m_map.MapView();
    return view && view->Host().LegacyBitmaps();
  }

 private:
  [[nodiscard]] lx::AlignmentQV* FirstAlignment() const {
    if (const lx::AlignmentQV* kept = m_app.GetStkManager().GetDocumentAlignment())
      return const_cast<lx::AlignmentQV*>(kept);
    const lx::AlignmentsCollectionQV* groups = m_app.LandXml().GetAlignments();
    if (!groups) return nullptr;
    for (const auto& group : *groups)
      if (group.value)
        for (const auto& entry : *group.value->GetAlignments())
          if (entry.value) return entry.value.get();
    return nullptr;
  }

  CQuenterlodeApp& m_app;
  CAppCommands& m_commands;
  IMapToolHost& m_map;
  std::unique_ptr<CAlignStakeDlg> m_dialog;
};

}  // namespace

void InstallStakeToolCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto host = std::make_shared<MapToolHost>(app);
  if (CSurveyController* controller = app.GetSurveyController())
    controller->SetDialogMaker(KeptDialog::Tape, [&app, host]() -> std::unique_ptr<IKeptDialog> {
      return std::make_unique<CTapeDlg>(app.Units(), *host, app.GetFrame());
    });
  auto patternHost = std::make_shared<PatternBarHost>(app);
  commands.RegisterBarOnFirstUse(FrameBar::PatternToolbar, [&app, host, patternHost](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new CPatternToolbar(app.Units(), *host, *patternHost, &frame);
    patternHost->Attach(bar);
    return bar;
  });
  commands.RegisterCommand(CTopoToolbar3::kCmdPattern, [patternHost] { patternHost->ShowPatternToolbar({}); });
  auto referenceLine = std::make_shared<ReferenceLineTool>(app, *host);
  commands.referenceLine = [host, referenceLine](const Shot* shot, CT2DialogBar& bar) {
    return referenceLine->Run(shot, bar);
  };
  auto roads = std::make_shared<AlignStakeTool>(app, commands, *host);
  commands.stakeAlignment = [host, roads](lx::AlignmentQV* alignment, int reset) {
    return roads->StakeAlignment(alignment, reset);
  };
  commands.deleteStakeDialogs = [roads, referenceLine] {
    roads->DeleteDialog();
    referenceLine->DeleteDialog();
  };
  commands.canStakeAlignment = [&app](const lx::AlignmentQV* alignment) {
    return CanStakeAlignment(alignment, app.Prompt());
  };
  commands.RegisterCommand(kCmdTapeLayout, [&app] {
    CSurveyController* controller = app.GetSurveyController();
    if (auto* tape = controller ? dynamic_cast<CTapeDlg*>(controller->GetTapeDlg()) : nullptr) tape->ShowAndRefresh();
  });
}
