#include "app/map_commands.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_modes.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_objects.h"

#include "linework/figures.h"
#include "map/ui/select_line_toolbar.h"
#include "units/survey_utility.h"

namespace {

/// The frame's side of the line selection bar: its picks, its point names and the requester it answers.
class SelectLineHost : public QObject, public ISelectLineFrame, public IMapPickTarget {
 public:
  SelectLineHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

  void Attach(CSelectLineToolbar* bar) {
    m_bar = bar;
    setParent(bar);
  }

  void Show(int show, LineRequester requester, int segmentOnly) {
    if (show) {
      m_requester = std::move(requester);
      if (m_frame.GetFrameMode() != kModeSelectLine) m_savedMode = m_frame.GetFrameMode();
      m_frame.SetFrameMode(kModeSelectLine);
      m_frame.ShowBars();
      m_bar->Start(segmentOnly);
      return;
    }
    if (m_frame.GetFrameMode() == kModeSelectLine)
      m_frame.SetFrameMode(m_savedMode == kModeSelectLine ? kModeTopo : m_savedMode);
    m_frame.ShowBars();
    if (LineRequester answer = std::exchange(m_requester, {})) answer(m_bar->GetResult(), m_bar->ChosenSegment());
  }

  void SetMouseOperator(int op) override { m_frame.SetMouseOperator(op, this); }
  void ResetMouseOperator() override { m_frame.ResetMouseOperator(); }
  [[nodiscard]] std::optional<Pnt> ResolvePoint(const QString& name, bool tell) override {
    std::optional<Pnt> point;
    if (!m_app.Units().ResolvePoint(name, &point, tell)) return std::nullopt;
    return point;
  }
  void ShowSelectLineToolbar(int show) override { Show(show, {}, 0); }

  /// Lines arrive as the key of their graphics (kind 3), points as the picked point (kind 2).
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (!m_bar) return 0;
    if (kind == 3) {
      segment_pnt* vertex = m_app.GetDocument().GetFigures().FindVertexByKey(static_cast<scene::Key>(object));
      return vertex ? m_bar->InputCallback(code, vertex) : 0;
    }
    if (kind == 2) {
      const std::optional<Pnt> point = MapObjectPoint(object);
      return point ? m_bar->InputCallback(code, &*point) : 0;
    }
    return 0;
  }

 private:
  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  CSelectLineToolbar* m_bar = nullptr;
  LineRequester m_requester;
  int m_savedMode = kModeTopo;
};

SelectLineHost* HostOf(CMainFrame& frame) {
  auto* bar = dynamic_cast<CSelectLineToolbar*>(frame.Bar(FrameBar::SelectLineToolbar));
  return bar ? bar->findChild<SelectLineHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void ShowSelectLineToolbar(CMainFrame& frame, int show, LineRequester requester, int segmentOnly) {
  if (SelectLineHost* host = HostOf(frame)) host->Show(show, std::move(requester), segmentOnly);
}

void ForgetLine(CMainFrame& frame, const linear_info* figure, const segment_pnt* vertex) {
  if (auto* bar = dynamic_cast<CSelectLineToolbar*>(frame.Bar(FrameBar::SelectLineToolbar)))
    bar->Forget(figure, vertex);
}

void InstallMapCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterBar(FrameBar::SelectLineToolbar, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new SelectLineHost(app, frame);
    auto* bar = new CSelectLineToolbar(frame.MapView(), app.GetDocument().GetFigures(), *host);
    host->Attach(bar);
    return bar;
  });
}
