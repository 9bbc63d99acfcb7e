#include "app/surface_commands.h"

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "landxml/document.h"
#include "landxml/surface_texts.h"
#include "linework/feature_list.h"
#include "linework/figures.h"
#include "map/view.h"
#include "platform/surface/surface_library.h"
#include "platform/widgets/progress_window.h"
#include "roads/surface_settings.h"
#include "roads/texts.h"
#include "roads/ui/surface_dialogs.h"
#include "settings/project_file.h"
#include "stakeout/stake_manager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

/// A progress window that shows only once a build reports, and goes with the build.
class BuildProgress final : public IProgress {
 public:
  explicit BuildProgress(QWidget* parent) : m_parent(parent) {}
  ~BuildProgress() override {
    if (m_window) m_window->deleteLater();
  }
  void SetText(const QString& text) override {
    Window().SetText(text);
    Pump();
  }
  void SetFraction(double done) override {
    Window().SetFraction(done);
    Pump();
  }
  [[nodiscard]] bool IsCancelled() const override { return m_window && m_window->IsCancelled(); }

 private:
  CProgressWnd& Window() {
    if (!m_window) {
      m_window = new CProgressWnd(CLoadStr(text::BuildingSurfaceTitle), m_parent);
      m_window->show();
    }
    return *m_window;
  }
  static void Pump() { QCoreApplication::processEvents(); }
  QWidget* m_parent;
  QPointer<CProgressWnd> m_window;
};

/// The application's side of the surface screens.
/// It lives as long as its application, as the application's child.
class SurfaceScreens final : public QObject, public ISurfaceHost, public ISurfaceScreens, public IMapPickTarget {
 public:
  explicit SurfaceScreens(CQuenterlodeApp& app) : QObject(&app), m_app(app), m_manager(*this) {
    setObjectName(kObjectName);
  }
  /// The name by which the application's one instance is found among the application's other children.
  static constexpr char kObjectName[] = "SurfaceScreens";

  CSurfaceManager& Manager() { return m_manager; }
  void SetBar(CSurfaceToolbar* bar) { m_bar = bar; }

  // ---- ISurfaceHost
  lx::LXDocQV& Document() override { return m_app.LandXml(); }
  lx::SurfaceBuildContext BuildContext() override {
    lx::SurfaceBuildContext context;
    context.library = &TheSurfaceLibrary();
    context.model = m_app.LandXml().GraphicsModel();
    context.prompt = &m_app.Prompt();
    context.preserveTin = m_app.Settings().surfacePreserveTin;
    context.faceColours = m_app.Settings().surfaceColours;
    context.mapColour = m_app.Settings().mapColour;
    context.formatter = &m_app.Units();
    QWidget* window = m_app.GetFrame() ? m_app.GetFrame()->Window() : nullptr;
    if (window) {
      auto progress = std::make_shared<BuildProgress>(window);
      context.progress = progress.get();
      context.keepAlive = progress;
    }
    CQuenterlodeApp* app = &m_app;
    context.codeKeepsOutOfSurfaces = [app](const QString& code) { return app->CodeKeepsOutOfSurfaces(code); };
    context.figures = [app] {
      std::vector<lx::SurfaceFigure> figures;
      CFigures& all = app->GetDocument().GetFigures();
      for (linear_info* f = all.GetFirstFigure(); f; f = all.GetNextFigure(f))
        if (const segment_pnt* first = f->firstVertex()) figures.push_back({first, f->codeText});
      return figures;
    };
    context.landXmlFile = [app] { return app->GetDocument().GetLandXmlLayerFile(); };
    context.redrawMap = [app] {
      if (CMainFrame* frame = app->GetFrame()) frame->MapView().Update();
    };
    return context;
  }
  lx::SurfaceQV* ActiveSurface() const override {
    const QString& name = m_app.StakeSurface();
    if (name.isEmpty() || !m_app.LandXml().GetSurfaces()) return nullptr;
    lx::SurfaceQV* found = nullptr;
    lx::ForEachSurface(*m_app.LandXml().GetSurfaces(), [&](lx::SurfacesQV&, lx::SurfaceQV& s) {
      if (!found && s.getName() == name) found = &s;
    });
    return found;
  }
  void SetActiveSurface(lx::SurfaceQV* surface) override {
    m_app.StakeSurface() = surface ? surface->getName() : QString();
  }
  void SetSurfaceElevations(bool on) override {
    if (m_app.HasStkManager()) m_app.GetStkManager().StakeToSurface = on ? 1 : 0;
  }
  QString ProjectFolder() const override { return m_app.GetDocument().GetProjectFolder(); }
  QString DataFolder() const override { return m_app.GetDataPath(); }
  const CSurveyUtility& Utility() const override { return m_app.Units(); }
  void SaveProjectIni() override { m_app.GetDocument().SaveProjectIni(); }
  void AppendCogoHistory(const QString& text) override { m_app.AppendCogoHistory(text); }
  void RedrawMap() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().Update();
  }
  bool PreserveTin() const override { return m_app.Settings().surfacePreserveTin; }
  bool FaceColours() const override { return m_app.Settings().surfaceColours; }
  void SetSurfaceDisplaySettings(bool preserveTin, bool faceColours) override {
    m_app.Settings().surfacePreserveTin = preserveTin;
    m_app.Settings().surfaceColours = faceColours;
    m_app.SaveSettings();
  }

  // ---- ISurfaceScreens
  CSurfaceMgrDlg& SurfaceManagerDialog() override {
    if (!m_managerDialog) m_managerDialog = new CSurfaceMgrDlg(m_manager, *this, Window());
    return *m_managerDialog;
  }
  CSurfaceVolumeDlg& SurfaceVolumeDialog() override {
    if (!m_volumeDialog) m_volumeDialog = new CSurfaceVolumeDlg(*this, *this, Window());
    return *m_volumeDialog;
  }
  void ShowSurfaceToolbar(int show) override {
    CMainFrame* frame = m_app.GetFrame();
    // The bar is made on its first use; its factory hands it to these screens.
    if (!frame || !frame->Bar(FrameBar::SurfaceToolbar) || !m_bar) return;
    if (show) {
      if (frame->GetFrameMode() != kModeSurface) m_savedMode = frame->GetFrameMode();
      frame->SetFrameMode(kModeSurface);
      frame->ShowBars();
      m_bar->Show();
      return;
    }
    frame->LeaveFrameMode(kModeSurface, m_savedMode);
    frame->ShowBars();
  }
  void SetMouseOperator(int op, CSurfaceToolbar*) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetMouseOperator(op, this);
  }
  void ResetMouseOperator() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->ResetMouseOperator();
  }
  void ReturnToMainMenu() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }

  // ---- The map's figure picks while the boundary bar is up.
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (!m_bar || kind != 3) return 0;
    const segment_pnt* vertex = m_app.GetDocument().GetFigures().FindVertexByKey(static_cast<scene::Key>(object));
    return vertex ? m_bar->InputCallback(code, vertex) : 0;
  }

  /// Project close: the loaded files go, with the manager's tree and window when it has one.
  void Clear() {
    if (m_managerDialog)
      m_managerDialog->ClearSurfaces();
    else
      m_manager.ClearSurfaces();
    SetActiveSurface(nullptr);
    SetSurfaceElevations(false);
  }

  void OpenManager() {
    CSurfaceMgrDlg& dialog = SurfaceManagerDialog();
    dialog.ShowModeless(true);
    dialog.RefreshTree();
  }

 private:
  QWidget* Window() const { return m_app.GetFrame() ? m_app.GetFrame()->Window() : nullptr; }

  CQuenterlodeApp& m_app;
  CSurfaceManager m_manager;
  QPointer<CSurfaceMgrDlg> m_managerDialog;
  QPointer<CSurfaceVolumeDlg> m_volumeDialog;
  QPointer<CSurfaceToolbar> m_bar;
  int m_savedMode = kModeTopo;
};

SurfaceScreens& Screens(CQuenterlodeApp& app) {
  // Made on first use; its dialogs belong to the frame's window.
  // The class has no meta-object of its own, so a typed search would take any child of the application for
  // it: the instance is found by its name and checked by its type.
  auto* screens = dynamic_cast<SurfaceScreens*>(
      app.findChild<QObject*>(QString::fromLatin1(SurfaceScreens::kObjectName), Qt::FindDirectChildrenOnly));
  return screens ? *screens : *new SurfaceScreens(app);
}

}  // namespace

void InstallSurfaceCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  SetSurfaceDefaults(TheSurfaceLibrary());
  commands.RegisterCommand(kCmdSurfaceManager, [&app] { Screens(app).OpenManager(); });
  commands.RegisterBarOnFirstUse(FrameBar::SurfaceToolbar, [&app](CMainFrame& frame) {
    auto* bar = new CSurfaceToolbar(Screens(app), app.Prompt(), frame.Window());
    Screens(app).SetBar(bar);
    return bar;
  });
}

void WriteSurfaceLayers(CQuenterlodeApp& app, std::vector<ProjectLayer>& layers) {
  std::erase_if(layers, [](const ProjectLayer& layer) { return layer.surface; });
  CSurfaceManager& manager = Screens(app).Manager();
  for (int i = 0;; ++i) {
    const QString entry = manager.GetSurfaceFileEntry(i);
    if (entry.isEmpty()) break;
    layers.push_back({entry, manager.GetSurfaceFileConf(i), true});
  }
}

void LoadSurfaceLayer(CQuenterlodeApp& app, const ProjectLayer& layer) {
  Screens(app).Manager().LoadSurfaceFileEntry(layer.file, layer.configuration);
}

void ClearProjectSurfaces(CQuenterlodeApp& app) { Screens(app).Clear(); }

void FillSurfaceChoice(CQuenterlodeApp& app, CComboEx& list) { ::FillSurfaceList(list, Screens(app)); }

void ShowSurfaceManagerFor(CQuenterlodeApp& app, CComboEx& list) {
  CSurfaceMgrDlg& dialog = Screens(app).SurfaceManagerDialog();
  dialog.ShowModeless(true);
  dialog.RefreshTree();
  dialog.SetCallerList(&list);
}

void SetActiveStakeSurface(CQuenterlodeApp& app, lx::SurfaceQV* surface) { Screens(app).SetActiveSurface(surface); }

void PrepareProjectSurfaces(CQuenterlodeApp& app) {
  Screens(app).SetActiveSurface(app.LandXml().GetPointDatabaseSurface());
}

bool ChooseStakeSurface(CQuenterlodeApp& app) {
  SurfaceScreens& screens = Screens(app);
  CSurfaceSelectDlg dialog(screens, screens, app.GetFrame() ? app.GetFrame()->Window() : nullptr);
  return dialog.DoModal() == IdOk;
}

// ---- The point store keeps the project's own surface, the one made from its points, up to date. The
// surface chosen for staking may be a design or a surface file: a measured point never changes it.

bool CAppHosts::CurrentCodeKeepsOutOfSurfaces() const {
  const FEATURE_CONTROL* feature = m_app.Linework().GetTopoFeature();
  return feature && feature->dtmFlag != 0;
}

bool CAppHosts::ActiveSurfaceBuilt() const {
  const lx::SurfaceQV* surface = m_app.LandXml().GetPointDatabaseSurface();
  return surface && surface->built;
}

void CAppHosts::AddPointToSurface(double easting, double northing, double elevation) {
  lx::SurfaceQV* surface = m_app.LandXml().GetPointDatabaseSurface();
  if (!surface || !surface->built) return;
  const lx::SurfaceBuildContext context = Screens(m_app).BuildContext();
  if (context.Library().twAddPntToSurface(surface->getNameChar(), easting, northing, elevation))
    surface->RefreshGraphics(context);
}

void CAppHosts::RebuildSurface() {
  if (lx::SurfaceQV* surface = m_app.LandXml().GetPointDatabaseSurface())
    surface->Build(1, Screens(m_app).BuildContext());
}
