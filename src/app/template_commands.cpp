// The template bars of the data-management menu: the save bar in frame mode 28 and the open bar in frame
// mode 29, with their picks on the map and the points and figures that placing stores.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_mode_bar.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_objects.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "landxml/enumerations.h"
#include "linework/figures.h"
#include "linework/template_file.h"
#include "linework/ui/template_toolbars.h"
#include "map/view.h"
#include "measure/survey_controller.h"

#include <memory>

namespace {

/// The frame's side of one template bar: its frame mode, the map's picks and the main menu after it.
class TemplateBarHost final : public ITemplateBarHost, public IMapPickTarget {
 public:
  TemplateBarHost(CQuenterlodeApp& app, FrameBar bar, int mode) : m_app(app), m_frameBar(app, bar, mode) {}

  void AttachSave(CTemplateSaveToolbar* bar) { m_save = bar; }
  void AttachOpen(CTemplateOpenToolbar* bar) { m_open = bar; }

  /// Shows the bar, saving the frame mode before it, and starts it.
  void Show() {
    if (!m_frameBar.Show()) return;
    if (m_save) m_save->Start();
    if (m_open) m_open->Start();
  }

  [[nodiscard]] QLMView* MapView() const override { return m_frameBar.MapView(); }
  void SetMouseOperator(int op) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetMouseOperator(op, this);
  }
  void EndPickStep() override { map_endPickMode(); }
  [[nodiscard]] bool BarShown() const override { return m_frameBar.Shown(); }
  void HideBar() override { m_frameBar.Hide(); }
  [[nodiscard]] QString ProjectFolder() const override { return m_app.GetDocument().GetProjectFolder(); }

  /// Points arrive as the picked point with the marker tapped (kind 2; a tap on one of the bar's own markers
  /// brings the marker alone), figures as the key of their graphics (kind 3), the end of a window as kind 9.
  int InputCallback(int code, MapObject object, MapObject item, int kind) override {
    if (code != kMapPickCode) return 0;
    if (kind == 2) {
      if (!object) {
        if (m_open) m_open->MarkerPicked(static_cast<Key>(item));
        return 1;
      }
      const std::optional<Pnt> point = MapObjectPoint(object);
      if (!point) return 0;
      if (m_save) m_save->PointPicked(*point);
      if (m_open) m_open->PointPicked(*point);
      return 1;
    }
    if (kind == 3 && m_save) {
      const segment_pnt* vertex = m_app.GetDocument().GetFigures().FindVertexByKey(static_cast<Key>(object));
      if (vertex && vertex->figure) m_save->FigurePicked(*vertex->figure);
      return 1;
    }
    if (kind == 9 && m_save) m_save->WindowPickEnded();
    return 1;
  }

 private:
  static constexpr int kMapPickCode = 2382;
  CQuenterlodeApp& m_app;
  FrameModeBar m_frameBar;
  CTemplateSaveToolbar* m_save = nullptr;
  CTemplateOpenToolbar* m_open = nullptr;
};

/// Placing stores entered points under the measurement controller's next names, and figures with the code
/// of the topo bar.
class TemplatePlacement final : public ITemplatePlacement {
 public:
  explicit TemplatePlacement(CQuenterlodeApp& app) : m_app(app) {}

  [[nodiscard]] QString NextPointName() const override {
    QString name;
    if (const CSurveyController* controller = m_app.GetSurveyController()) controller->CopyNextPointName(name);
    return name;
  }
  [[nodiscard]] bool PointExists(const QString& name) const override { return m_app.GetPointStore().PointExists(name); }
  bool StorePoint(Pnt& point) override {
    // A placed point reaches the table only with its store-point record.
    m_refused = false;
    const PointRecordWriter writeRecord = [this](const Pnt& stored) {
      m_refused = m_app.RawFile().WriteStorePoint(stored) != 1;
      return !m_refused;
    };
    return m_app.GetPointStore().StorePointWithRecord(&point, 1, 1, lx::kRoleEntered, lx::kDtmNull, 0, 1, 0, 0, 1,
                                                      writeRecord) == 1;
  }
  [[nodiscard]] bool RecordRefused() const override { return m_refused; }
  void AdvancePastName(const QString& name) override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(name, 0, 1);
  }
  [[nodiscard]] FEATURE_CONTROL* TopoFeature() const override { return m_app.Linework().GetTopoFeature(); }

 private:
  CQuenterlodeApp& m_app;
  bool m_refused = false;
};

}  // namespace

void InstallTemplateCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto saveHost = std::make_shared<TemplateBarHost>(app, FrameBar::TemplateSaveToolbar, kModeTemplateSave);
  auto openHost = std::make_shared<TemplateBarHost>(app, FrameBar::TemplateOpenToolbar, kModeTemplateOpen);
  auto placement = std::make_shared<TemplatePlacement>(app);
  commands.RegisterBarOnFirstUse(FrameBar::TemplateSaveToolbar, [&app, saveHost](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new CTemplateSaveToolbar(app.Units(), app.GetDocument().GetFigures(), *saveHost, &frame);
    saveHost->AttachSave(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(
      FrameBar::TemplateOpenToolbar, [&app, openHost, placement](CMainFrame& frame) -> CKWToolbar* {
        auto* bar =
            new CTemplateOpenToolbar(app.Units(), app.GetDocument().GetFigures(), *openHost, *placement, &frame);
        openHost->AttachOpen(bar);
        return bar;
      });
  commands.RegisterCommand(kCmdTemplateSave, [saveHost] { saveHost->Show(); });
  commands.RegisterCommand(kCmdTemplateOpen, [openHost] { openHost->Show(); });
}
