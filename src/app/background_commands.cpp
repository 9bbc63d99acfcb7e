// The background layers of the project: the layer manager, importing a background file and the DXF export,
// and the manager's side of the project file.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/dxf_chain_store.h"
#include "app/linework_host.h"
#include "app/main_frame.h"

#include "data/point_store.h"
#include "landxml/alignment.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "linework/feature_library.h"
#include "linework/figures.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/texts.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/dxf_export_dialog.h"
#include "map/ui/texts.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/surface/surface_library.h"
#include "platform/widgets/progress_window.h"
#include "settings/settings_file.h"
#include "ui/file_browser.h"
#include "units/survey_utility.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

/// The progress window of a drawing's read or write: shown when the job starts, gone when it ends.
class DrawingProgress final : public IProgress {
 public:
  explicit DrawingProgress(CQuenterlodeApp& app) : m_app(app) {}
  ~DrawingProgress() override { Close(); }
  void SetText(const QString& text) override {
    Window().SetText(text);
    QCoreApplication::processEvents();
  }
  void SetFraction(double done) override {
    if (done >= 1) {
      Close();
      return;
    }
    Window().SetFraction(done);
    QCoreApplication::processEvents();
  }
  [[nodiscard]] bool IsCancelled() const override { return m_window && m_window->IsCancelled(); }

 private:
  CProgressWnd& Window() {
    if (!m_window) {
      m_window = new CProgressWnd(CLoadStr(text::DxfReading), m_app.GetFrame());
      m_window->show();
    }
    return *m_window;
  }
  void Close() {
    if (m_window) m_window->deleteLater();
    m_window = nullptr;
  }
  CQuenterlodeApp& m_app;
  QPointer<CProgressWnd> m_window;
};

/// The program's side of the background layers, made when the map's model is first there.
class BackgroundLayers final : public IBackgroundHost, public IBackgroundLayers, public IDxfExportSource {
 public:
  explicit BackgroundLayers(CQuenterlodeApp& app) : m_app(app) {}

  [[nodiscard]] bool Ready() {
    QLMModel* model = m_app.LandXml().GraphicsModel();
    if (!model) return false;
    if (!m_layers) {
      m_dxf = std::make_unique<lx::DXFCollectionQV>(model, 0);
      m_dxf->redrawMap = [this] { m_app.Hosts().RedrawMap(); };
      m_dxf->Reader().SetProgress(&m_progress);
      m_layers = std::make_unique<CBackGndLayers>(*this, *model, m_app.LandXml(), *m_dxf);
    }
    // The document makes its segments again for every project.
    scene::Scene& s = model->GetScene();
    m_dxf->SetSegment(s.FindSegment(s.PathOf(model->GetModelKey()) + QStringLiteral("/lxdoc/DXF layers")));
    m_dxf->Reader().SetColours(DxfColours::ForForeground(model->Settings().foreground));
    return true;
  }

  CBackGndMgrDlg* Manager() {
    if (!Ready()) return nullptr;
    if (!m_manager) {
      CBackGndMgrDlg::Services services;
      services.chooseFile = [this] { return ChooseFile(); };
      services.formatDistance = [this](double v) { return m_app.Units().FormatDistance(v); };
      services.closed = [this] {
        m_app.GetDocument().SaveProjectIni();
        // Posted: the main menu comes up once the manager is hidden, not over it.
        if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
      };
      m_manager = new CBackGndMgrDlg(*m_layers, std::move(services), m_app.GetFrame());
    }
    return m_manager;
  }

  void ShowManager(int runAdd) {
    if (CBackGndMgrDlg* manager = Manager()) manager->ShowManager(1, runAdd);
  }

  /// The import and export menu's file import: the manager adds the chosen file and closes again, so that the
  /// menus carry on.
  void ImportFile() {
    CBackGndMgrDlg* manager = Manager();
    if (!manager) return;
    manager->ShowManager(1, 1);
    manager->CloseManager();
  }

  void ExportDxf() {
    if (!Ready()) return;
    CDlgExportDXF dialog(
        m_app.Settings().dxfExport, m_dxf->Reader(), *this, [this] { m_app.SaveSettings(); }, m_app.GetFrame());
    dialog.SetFolder(m_app.GetDocument().GetProjectFolder());
    dialog.DoModal();
  }

  /// The point of a picked marker on a layer of the collection; 0 for anything else.
  MapObject PickMarker(MapObject object, std::int64_t key) {
    if (!m_dxf) return 0;
    for (const auto& layer : m_dxf->Layers())
      if (reinterpret_cast<MapObject>(layer.get()) == object) {
        m_picked = layer->PointFromMarker(key);
        return reinterpret_cast<MapObject>(m_picked.get());
      }
    return 0;
  }

  /// The chain of a polyline or arc picked on a layer of the collection; null for anything else.
  const lx::DxfChain* BuildChain(MapObject object, std::int64_t key) {
    if (!m_dxf) return nullptr;
    for (const auto& layer : m_dxf->Layers())
      if (reinterpret_cast<MapObject>(layer.get()) == object)
        return layer->BuildPickedChain(key, [this](const QString& name) {
          const FEATURE_CONTROL* f = Feature(name);
          return f ? f->code : QString();
        });
    return nullptr;
  }

  /// Stores the chain of a polyline or arc picked on a layer of the collection; 0 for anything else.
  int StorePickedChain(MapObject object, std::int64_t key) {
    if (!m_dxf || !m_app.Linework().Figures()) return 0;
    const lx::DxfChain* chain = BuildChain(object, key);
    if (!chain) return 0;
    CDxfChainStore store(m_app);
    return m_dxf->StorePickedChain(*chain, store, m_app.Prompt());
  }

  // IBackgroundLayers: the project file's side.
  void Restore(const ProjectLayer& layer) override {
    const std::size_t before = Entries().size() - m_unread.size();
    if (Ready()) m_layers->LoadLayer(layer.file, layer.configuration);
    // A layer whose file can't be read now stays in the project for the next opening.
    if (Entries().size() - m_unread.size() == before && !layer.file.endsWith(QLatin1String(kDatabaseKey)))
      m_unread.push_back(layer);
  }
  [[nodiscard]] std::vector<ProjectLayer> Entries() const override {
    std::vector<ProjectLayer> entries;
    if (!m_layers) return m_unread;
    for (int n = 0;; ++n) {
      const QString file = m_layers->GetLayerFileName(n);
      if (file.isEmpty()) break;
      entries.push_back({file, m_layers->GetLayerConf(n), false});
    }
    entries.insert(entries.end(), m_unread.begin(), m_unread.end());
    return entries;
  }
  [[nodiscard]] QString GetLandXmlLayerFile() const override {
    return m_layers ? m_layers->GetLandXmlLayerFile() : QString();
  }
  void ReloadLandXmlLayer(const QString& path) override {
    if (Ready()) m_layers->ReloadLandXmlLayer(path);
  }
  void Clear() override {
    m_unread.clear();
    if (m_manager) m_manager->HideModeless();
    if (m_layers) m_layers->RemoveAllLayers();
    if (m_dxf) m_dxf->CacheUnload();
  }
  std::optional<std::array<double, 4>> ShownExtents() override {
    if (!m_layers) return std::nullopt;
    const BackgroundExtents extents = m_layers->GetExtents();
    if (!extents.valid) return std::nullopt;
    return std::array<double, 4>{extents.left, extents.bottom, extents.right, extents.top};
  }

  // IBackgroundHost
  IUserPrompt& Prompt() override { return m_app.Prompt(); }
  bool CheckFreeMemory(int kilobytes) override { return m_app.CheckFreeMemory(kilobytes, true) != 0; }
  [[nodiscard]] QString ProjectFolder() const override { return m_app.GetDocument().GetProjectFolder(); }
  [[nodiscard]] int DistanceUnit() const override { return m_app.Units().GetDistanceUnit(false); }
  [[nodiscard]] double FromMetres(double metres) const override {
    return m_app.Units().ConvertDistance(metres, 1, DistanceUnit());
  }
  void RedrawMap() override { m_app.Hosts().RedrawMap(); }
  void SaveProjectIni() override { m_app.GetDocument().SaveProjectIni(); }
  [[nodiscard]] std::vector<FEATURE_CONTROL*> ProjectFeatures() const override {
    std::vector<FEATURE_CONTROL*> features;
    m_app.GetDocument().GetFeatureLibrary().Automap().ForEach([&](AutomapObjectQV& entry) {
      if (entry.GetFeature() && entry.GetFeature()->pointSegment) features.push_back(entry.GetFeature());
    });
    return features;
  }
  [[nodiscard]] FEATURE_CONTROL* DefaultFeature() const override {
    return m_app.GetDocument().GetFeatureLibrary().noCodeFeature;
  }
  [[nodiscard]] std::vector<scene::Key> ViewSegments() const override {
    QLMView* view = QLMView::Instance();
    if (!view) return {};
    return {view->OrientationSegment(), view->TargetSegment()};
  }
  [[nodiscard]] lx::GapClosingSettings GapSettings() const override {
    lx::GapClosingSettings settings;
    settings.forceTangential = m_app.Settings().forceTangential;
    settings.prompt = &m_app.Prompt();
    return settings;
  }
  void DrawDesign() override { m_app.GetDocument().DrawLandXml(); }
  void SetAutoFlush(bool on) override {
    if (lx::CgPointsQV* group = m_app.GetPointStore().Group()) group->SetAutoFlush(on ? 1 : 0);
  }
  [[nodiscard]] QString NextPointName() const override {
    QString name;
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->CopyNextPointName(name);
    return name;
  }
  bool StorePoint(const Pnt& point) override {
    Pnt p = point;
    // With its store-point record: a point the raw file refuses is not stored, and the storing ends.
    return m_app.GetPointStore().StorePointWithRecord(&p, 1, 0, crds_roleNull(), crds_dtmNull(), 0, 1, 0, 0, 1,
                                                      StoreRecordWriter(m_app.RawFile())) > 0;
  }
  void SetNextPointName(const QString& stored, bool final) override {
    if (CSurveyController* controller = m_app.GetSurveyController())
      controller->SetNextPointName(stored, 0, final ? 1 : 0);
  }

  // IDxfExportSource
  [[nodiscard]] int PointCount() const override { return m_app.GetPointStore().GetCount(); }
  void VisitPoints(const std::function<void(const Pnt&)>& visit) const override {
    lx::CgPointsQV* group = m_app.GetPointStore().Group();
    if (!group) return;
    for (const auto& entry : group->GetPointCollection()) {
      if (!entry.value) continue;
      Pnt p;
      // The record's description is the point's code.
      entry.value->GetPnt(&p);
      visit(p);
    }
  }
  [[nodiscard]] int FigureCount() const override { return m_app.GetDocument().GetFigures().GetFigureCount(); }
  void VisitFigures(
      const std::function<void(const QString&, const std::vector<DxfFigureVertex>&)>& visit) const override {
    const CFigures& figures = m_app.GetDocument().GetFigures();
    for (linear_info* figure = figures.GetFirstFigure(); figure; figure = figures.GetNextFigure(figure)) {
      std::vector<DxfFigureVertex> vertices;
      for (const segment_pnt& v : figure->vertices) vertices.push_back({v.pnt, v.kind});
      visit(figure->codeText, vertices);
    }
  }
  [[nodiscard]] QString CodeLineLayer(const QString& code) const override {
    const FEATURE_CONTROL* f = Feature(code);
    return f ? f->lineLayer : QString();
  }
  [[nodiscard]] int CodePointColour(const QString& code) const override {
    const FEATURE_CONTROL* f = Feature(code);
    return f ? f->symColor : 0;
  }
  [[nodiscard]] int CodeLineColour(const QString& code) const override {
    const FEATURE_CONTROL* f = Feature(code);
    return f ? f->lineColor : 0;
  }
  [[nodiscard]] std::vector<QString> UsedLineLayers() const override {
    std::vector<QString> layers;
    m_app.GetDocument().GetFeatureLibrary().Automap().ForEach([&](AutomapObjectQV& entry) {
      const FEATURE_CONTROL* f = entry.GetFeature();
      if (f && (f->pointSegment || f->figureSegment)) layers.push_back(f->lineLayer);
    });
    return layers;
  }
  [[nodiscard]] int CurveResolution() const override { return m_app.Settings().viewRes; }
  void VisitContours(const std::function<void(double, const std::vector<Pnt>&)>& visit) const override {
    struct Sink : IContourSink {
      const std::function<void(double, const std::vector<Pnt>&)>& visit;
      explicit Sink(const std::function<void(double, const std::vector<Pnt>&)>& v) : visit(v) {}
      void AddContour(double elevation, const std::vector<SurfacePoint>& line) override {
        std::vector<Pnt> points;
        points.reserve(line.size());
        for (const SurfacePoint& p : line) {
          Pnt point;
          point.easting = p.x;
          point.northing = p.y;
          point.elevation = p.z;
          points.push_back(point);
        }
        visit(elevation, points);
      }
    } sink(visit);
    lx::SurfacesCollectionQV* surfaces = m_app.LandXml().GetSurfaces();
    if (!surfaces) return;
    // The surfaces whose contours are shown, in world coordinates.
    for (const auto& group : *surfaces)
      if (group.value)
        for (const auto& surface : *group.value->GetSurfaces())
          if (surface.value && surface.value->hasFlag(lx::kFlagDisplay2000))
            TheSurfaceLibrary().twContour(surface.value->getNameChar(), 0, 0, 0, sink);
  }

 private:
  [[nodiscard]] const FEATURE_CONTROL* Feature(const QString& code) const {
    if (code.isEmpty()) return nullptr;
    return fcf_findFeatNotDefault(m_app.GetDocument().GetFeatureLibrary().Features(), code);
  }

  QString ChooseFile() {
    CFileBrowse browse;
    browse.SetTitle(CLoadStr(text::BackgroundAddTitle));
    browse.SetFlags(2);
    // The filter lets the pictures through too: without them no picture could be added.
    browse.SetFilter(QStringLiteral("*.dxf,*.xml,*.jpg,*.tif"),
                     QStringLiteral("AutoCad Dxf(*.dxf)|*.dxf| LandXML (*.xml)|*.xml||"));
    browse.SetFolder(m_app.GetDataPath());
    if (browse.DoModal() != IdOk) return {};
    return browse.GetPathName();
  }

  CQuenterlodeApp& m_app;
  DrawingProgress m_progress{m_app};
  std::unique_ptr<lx::DXFCollectionQV> m_dxf;
  std::unique_ptr<lx::CgPointQV> m_picked;  ///< The point of the drawing marker picked last.
  std::unique_ptr<CBackGndLayers> m_layers;
  CBackGndMgrDlg* m_manager = nullptr;  // Owned by the frame.
  std::vector<ProjectLayer> m_unread;
};

/// The layers of the program object that lives now; null once it has ended, so that a pick or a store that
/// comes after it finds no layer rather than one whose map and program are gone.
BackgroundLayers* g_layers = nullptr;

/// Keeps a program object's layers for as long as that object lives.
class ProgramLayers final : public QObject {
 public:
  explicit ProgramLayers(CQuenterlodeApp& app) : QObject(&app), m_layers(app) { g_layers = &m_layers; }
  ~ProgramLayers() override {
    if (g_layers == &m_layers) g_layers = nullptr;
  }
  ProgramLayers(const ProgramLayers&) = delete;
  ProgramLayers& operator=(const ProgramLayers&) = delete;

 private:
  BackgroundLayers m_layers;
};

}  // namespace

MapObject PickDrawingMarker(MapObject layer, std::int64_t key) {
  return g_layers ? g_layers->PickMarker(layer, key) : 0;
}

int StorePickedChain(MapObject layer, std::int64_t key) {
  return g_layers ? g_layers->StorePickedChain(layer, key) : 0;
}

const lx::DxfChain* BuildDrawingChain(MapObject layer, std::int64_t key) {
  return g_layers ? g_layers->BuildChain(layer, key) : nullptr;
}

void InstallBackgroundCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  // One set of layers for each program object, gone with it: a later one never reaches the scene of one that
  // has ended.
  new ProgramLayers(app);
  app.GetDocument().SetBackgroundLayers(g_layers);
  commands.RegisterCommand(kCmdBackgroundManager, [] { g_layers->ShowManager(0); });
  commands.RegisterCommand(kCmdImportBackground, [] { g_layers->ImportFile(); });
  commands.RegisterCommand(kCmdExportDxf, [] { g_layers->ExportDxf(); });
}
