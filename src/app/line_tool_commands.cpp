// The line command bar's partition bar (frame mode 27) and offset bar (frame mode 12): their frame modes,
// their map picks, and the points they store under the controller's next names, each with its stored-point
// record and, while linework is on, in the active figure.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_mode_bar.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/texts.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/enumerations.h"
#include "linework/figures.h"
#include "linework/ui/line_tool_bars.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/base/format.h"
#include "ui/prompt.h"

#include <QPointer>

#include <memory>

namespace {

constexpr int kMapPickCode = 2382;
constexpr int kPromptKind = 4;

/// The frame's side of one of the two bars.
class LineToolHost final : public ILineToolHost, public IMapPickTarget {
 public:
  LineToolHost(CQuenterlodeApp& app, FrameBar bar, int mode) : m_app(app), m_frameBar(app, bar, mode) {}

  void AttachPartition(CLinePartitionToolbar* bar) { m_partition = bar; }
  void AttachOffset(COffsetToolbar* bar) { m_offset = bar; }

  /// Shows the bar in its frame mode, saving the mode before it; false when there is no bar.
  bool Show() { return m_frameBar.Show(); }
  void ShowPartition(segment_pnt* vertex) {
    if (Show() && m_partition) m_partition->Start(vertex);
  }
  void ShowOffset(int figureId, const Pnt* point) {
    if (Show() && m_offset) m_offset->Start(figureId, point);
  }
  void ShowOffset(std::unique_ptr<linear_info> line) {
    if (Show() && m_offset) m_offset->Start(std::move(line));
  }

  // ILineToolHost
  [[nodiscard]] QLMView* MapView() const override { return m_frameBar.MapView(); }
  void StartPointPick() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetMouseOperator(2, this);
  }
  void EndPickStep() override { map_endPickMode(); }
  [[nodiscard]] bool BarShown() const override { return m_frameBar.Shown(); }
  void HideBar() override { m_frameBar.Hide(); }
  QStringList StorePoints(std::vector<Pnt>& points) override {
    QStringList stored;
    CSvPnts& store = m_app.GetPointStore();
    CSurveyController* controller = m_app.GetSurveyController();
    const LineworkMode linework = m_app.Hosts().GetLineworkMode();
    for (Pnt& point : points) {
      QString name;
      if (controller) controller->CopyNextPointName(name);
      point.name = name;
      point.description = m_app.Hosts().TopoDescription();
      bool refused = false;
      const PointRecordWriter writeRecord = [&](const Pnt& stored) {
        refused = m_app.RawFile().WriteStorePoint(stored) != 1;
        return !refused;
      };
      const bool ok =
          !name.isEmpty() && !store.PointExists(name) &&
          store.StorePointWithRecord(&point, 0, 1, lx::kRoleEntered, lx::kDtmNull, 0, 1, 0, 0, 1, writeRecord) == 1;
      // A refused record has been told by the raw file; the points after it are not stored either.
      if (refused) break;
      if (!ok) {
        QString reason, detail, third;
        store.GetErrorText(reason, detail, third);
        if (reason.isEmpty()) reason = CLoadStr(store.PointExists(name) ? text::DrawNameTaken : text::DrawStoreRefused);
        CPrompt prompt(CLoadStr(text::LineToolNotStoredTitle), kPromptKind, m_app.GetFrame());
        prompt.ShowMessage(QSprintf(text::LineToolNotStored, name, reason));
        break;
      }
      if (controller) controller->SetNextPointName(name, 0, 1);
      if (linework != LineworkMode::None) m_app.Hosts().AddToActiveFigure(point, linework);
      stored << name;
    }
    m_app.Hosts().RedrawMap();
    return stored;
  }

  /// A point tapped on the map goes to the offset bar's point field.
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (code != kMapPickCode || kind != 2 || !m_offset) return 0;
    const std::optional<Pnt> point = MapObjectPoint(object);
    if (!point) return 0;
    m_offset->PointPicked(*point);
    return 1;
  }

 private:
  CQuenterlodeApp& m_app;
  FrameModeBar m_frameBar;
  QPointer<CLinePartitionToolbar> m_partition;
  QPointer<COffsetToolbar> m_offset;
};

}  // namespace

void InstallLineToolCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto partition = std::make_shared<LineToolHost>(app, FrameBar::LinePartitionToolbar, kModeLinePartition);
  auto offset = std::make_shared<LineToolHost>(app, FrameBar::OffsetToolbar, kModeOffset);
  commands.RegisterBarOnFirstUse(FrameBar::LinePartitionToolbar, [&app, partition](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new CLinePartitionToolbar(app.Units(), app.GetDocument().GetFigures(), *partition, &frame);
    partition->AttachPartition(bar);
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::OffsetToolbar, [&app, offset](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new COffsetToolbar(app.Units(), app.GetDocument().GetFigures(), *offset, &frame);
    offset->AttachOffset(bar);
    return bar;
  });
  commands.showLinePartition = [partition](segment_pnt* vertex) { partition->ShowPartition(vertex); };
  commands.offsetFigure = [offset](int figureId, const Pnt* point) { offset->ShowOffset(figureId, point); };
  commands.offsetLine = [offset](std::unique_ptr<linear_info> line) { offset->ShowOffset(std::move(line)); };
}
