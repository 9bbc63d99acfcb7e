#include "app/landxml_commands.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/map_objects.h"

#include "landxml/document.h"
#include "landxml/ui/parcel_store.h"
#include "landxml/ui/parcel_tool.h"
#include "landxml/ui/parcels_dialog.h"
#include "map/view.h"

#include <QPointer>
#include <QTimer>

namespace {

/// Stores a boundary through the project's point store and figures.
void StoreBoundaryInProject(CQuenterlodeApp& app, const lx::CoordGeomQV& boundary, bool storeOnly) {
  ToPointsAndFigure(boundary, app.GetPointStore(), app.GetDocument().GetFigures(), storeOnly);
}

class ParcelsHost : public IParcelsHost {
 public:
  ParcelsHost(CQuenterlodeApp& app, CMainFrame& frame, std::optional<QStringList>& openGroups)
      : m_app(app), m_frame(frame), m_openGroups(openGroups) {}
  [[nodiscard]] std::optional<QStringList> OpenGroups() const override { return m_openGroups; }
  void KeepOpenGroups(const QStringList& names) override { m_openGroups = names; }
  bool AskYesNo(const QString& title, const QString& question) override { return m_app.Prompt().Ask(question, title); }
  void StoreBoundary(const lx::CoordGeomQV& boundary, bool storeOnly) override {
    StoreBoundaryInProject(m_app, boundary, storeOnly);
  }
  void RedrawMap() override { m_frame.MapView().Update(0); }
  void GroupShown(const lx::ParcelsQV& group) override {
    m_app.LandXml().ApplyParcelVisibility(group);
    m_frame.MapView().Update(0);
  }
  [[nodiscard]] int MachineType() const override { return m_frame.Host().MachineType(); }

 private:
  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  std::optional<QStringList>& m_openGroups;
};

/// The parcels list over the document's parcel groups, shown modelessly; made anew at each opening, so
/// that it never holds a parcel of a design file that was read again or closed meanwhile. The groups
/// left open are kept by name for the next opening.
class ParcelsList : public QObject {
 public:
  explicit ParcelsList(CQuenterlodeApp& app) : m_app(app) {}
  void Show() {
    CMainFrame* frame = m_app.GetFrame();
    lx::ParcelsCollectionQV* groups = m_app.LandXml().GetParcels();
    if (!frame || !groups) return;
    if (m_dialog) m_dialog->DestroyModeless();
    delete m_dialog;
    m_host = std::make_unique<ParcelsHost>(m_app, *frame, m_openGroups);
    m_dialog = new CParcelsDlg(*groups, *m_host, frame);
    m_dialog->ShowModeless(true);
  }

 private:
  CQuenterlodeApp& m_app;
  std::optional<QStringList> m_openGroups;
  std::unique_ptr<ParcelsHost> m_host;
  QPointer<CParcelsDlg> m_dialog;
};

/// The frame's side of the parcel tool: frame mode 20 while it shows, and back to the mode before.
class ParcelToolHost : public QObject, public IParcelToolHost {
 public:
  ParcelToolHost(CQuenterlodeApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

  void Attach(CParcelTool* bar) {
    m_bar = bar;
    setParent(bar);
  }

  void ShowFor(lx::ParcelQV* parcel) {
    if (!m_bar || !parcel) return;
    if (m_frame.GetFrameMode() != kModeParcels) m_savedMode = m_frame.GetFrameMode();
    m_frame.SetFrameMode(kModeParcels);
    m_frame.ShowBars();
    m_bar->SetParcel(parcel);
  }

  bool AskYesNo(const QString& title, const QString& question) override { return m_app.Prompt().Ask(question, title); }
  void StoreBoundary(const lx::CoordGeomQV& boundary, bool storeOnly) override {
    StoreBoundaryInProject(m_app, boundary, storeOnly);
  }
  void HideParcelTool() override {
    m_frame.LeaveFrameMode(kModeParcels, m_savedMode);
    m_frame.ShowBars();
  }
  void PostCommand(int id) override {
    QTimer::singleShot(0, &m_frame, [app = &m_app, id] { app->Commands().RunCommand(id); });
  }
  [[nodiscard]] int ViewResolution() const override { return m_app.Settings().viewRes; }

 private:
  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  CParcelTool* m_bar = nullptr;
  int m_savedMode = kModeTopo;
};

/// The parcel above a picked object: the parcel itself, or the parcel that holds a boundary or its element.
lx::ParcelQV* ParcelOf(MapObject object) {
  for (lx::Object* element = MapElement(object); element; element = element->parent())
    if (element->kind() == lx::ElementKind::Parcel) return static_cast<lx::ParcelQV*>(element);
  return nullptr;
}

}  // namespace

void ShowParcelToolFor(CMainFrame& frame, MapObject object) {
  QWidget* bar = frame.Bar(FrameBar::ParcelTool);
  if (!bar) return;
  for (QObject* child : bar->children())
    if (auto* host = dynamic_cast<ParcelToolHost*>(child)) host->ShowFor(ParcelOf(object));
}

void InstallLandXmlCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto list = std::make_shared<ParcelsList>(app);
  commands.RegisterCommand(kCmdParcelsList, [list] { list->Show(); });
  commands.RegisterBarOnFirstUse(FrameBar::ParcelTool, [&app](CMainFrame& frame) -> CKWToolbar* {
    auto* host = new ParcelToolHost(app, frame);
    auto* bar = new CParcelTool(frame.MapView(), *host);
    host->Attach(bar);
    return bar;
  });
}
