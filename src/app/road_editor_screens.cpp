#include "app/road_editor_screens.h"

#include "app/application.h"
#include "app/main_frame.h"
#include "map/view.h"
#include "roads/ui/road_editor_host.h"

namespace {

class RoadEditorScreens final : public QObject, public IRoadEditorHost {
 public:
  explicit RoadEditorScreens(CQuenterlodeApp& app) : QObject(&app), m_app(app) { setObjectName(kObjectName); }
  /// The name by which the application's one instance is found among its children.
  static constexpr char kObjectName[] = "RoadEditorScreens";

  const CSurveyUtility& Units() const override { return m_app.Units(); }
  QLMView* MapView() const override { return m_app.GetFrame() ? &m_app.GetFrame()->MapView() : nullptr; }
  lx::LXDocQV* Document() const override { return &m_app.LandXml(); }
  int MachineType() const override {
    QLMView* view = MapView();
    return view ? view->Host().MachineType() : 0;
  }
  void SetViewControlMode(int mode) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetViewControlMode(mode);
  }
  bool ShowMapViewBar(CKWDialog& dialog) override {
    CMainFrame* frame = m_app.GetFrame();
    return frame && frame->ShowMapViewBar(1, &dialog) != nullptr;
  }

 private:
  CQuenterlodeApp& m_app;
};

}  // namespace

IRoadEditorHost& RoadEditorHost(CQuenterlodeApp& app) {
  // The class has no meta-object of its own: the instance is found by its name and checked by its type.
  auto* host = dynamic_cast<RoadEditorScreens*>(
      app.findChild<QObject*>(QString::fromLatin1(RoadEditorScreens::kObjectName), Qt::FindDirectChildrenOnly));
  return host ? *host : *new RoadEditorScreens(app);
}
