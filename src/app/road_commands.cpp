// The road screens in the program: the alignment list of the main menu, the road settings of an alignment
// picked on the map or chosen in the list, the alignment editor they open, and the curve calculator of the
// calculations menu; and the program's side of them (document, map, picks, point store, other tools).

#include "app/road_commands.h"

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/map_objects.h"
#include "app/road_editor_screens.h"
#include "app/surface_commands.h"
#include "data/point_store.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/document.h"
#include "linework/figures.h"
#include "map/view.h"
#include "roads/ui/profile_editor.h"
#include "roads/ui/road_dialogs.h"
#include "roads/ui/road_host.h"
#include "roads/ui/template_tool.h"

#include <QPointer>

namespace {

/// The program's side of the road screens. It lives as long as its application, as the application's child.
class RoadScreens final : public QObject, public IRoadHost, public IMapPickTarget {
 public:
  explicit RoadScreens(CQuenterlodeApp& app) : QObject(&app), m_app(app) { setObjectName(kObjectName); }
  static constexpr char kObjectName[] = "RoadScreens";

  // ---- The screens
  CAlignmentDlg& AlignmentList() {
    if (!m_list)
      m_list = new CAlignmentDlg(
          *this, [this](lx::AlignmentQV& alignment) { ShowAlignSettings(alignment); }, Window());
    return *m_list;
  }
  CAlignSettings& AlignSettings() {
    if (!m_settings)
      m_settings = new CAlignSettings(
          *this, [this] { return ReturnToList(); }, Window());
    return *m_settings;
  }
  void ShowAlignmentList(lx::Alignments* group) {
    CAlignmentDlg& list = AlignmentList();
    list.ShowModeless(true);
    list.Open(m_app.LandXml().GetAlignments(), group, ProjectLandXmlPath());
  }
  void ShowAlignSettings(lx::AlignmentQV& alignment) {
    CAlignSettings& settings = AlignSettings();
    settings.ShowModeless(true);
    settings.SetRoad(&alignment, ProjectLandXmlPath());
  }
  void ShowCurveCalculator() {
    CCurveEditor& panel = AlignSettings().GetAlignEditor().CurvePanel();
    panel.ShowModeless(true);
    panel.EditCurve(nullptr, nullptr);
  }
  /// The road settings closed: back to the list when it has been filled.
  bool ReturnToList() {
    if (!m_list || !m_list->FilledOnce()) return false;
    m_list->ShowModeless(true);
    return true;
  }

  // ---- IRoadHost
  lx::LXDocQV& Document() override { return m_app.LandXml(); }
  CSurveyUtility& Units() override { return m_app.Units(); }
  [[nodiscard]] QString ProjectName() const override { return m_app.GetDocument().GetProjectName(); }
  [[nodiscard]] QString ProjectLandXmlPath() const override {
    return m_app.GetDocument().MakeProjectFilePath(QStringLiteral(".xml"));
  }
  roads::EditSettings EditSettings() override {
    roads::EditSettings settings;
    settings.gaps.forceTangential = m_app.Settings().forceTangential;
    settings.gaps.prompt = &m_app.Prompt();
    settings.gaps.formatStation = [this](double station) { return m_app.Units().FormatDistance(station, {1}); };
    settings.dynamicHorizontal = m_app.Settings().dynamicHorizontal;
    return settings;
  }
  [[nodiscard]] int ViewResolution() const override { return m_app.Settings().viewRes; }
  [[nodiscard]] int MachineType() const override {
    const QLMView* view = MapView();
    return view ? view->Host().MachineType() : 0;
  }
  bool SaveDocument() override { return m_app.SaveLandXml(QString(), 1, 0, 0, 1, 1, 1) == 1; }
  [[nodiscard]] QLMView* MapView() const override {
    CMainFrame* frame = m_app.GetFrame();
    return frame ? &frame->MapView() : nullptr;
  }
  void ShowMapViewBar(CKWDialog& dialog) override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->ShowMapViewBar(1, &dialog);
  }
  void StartPointPick(const QString& prompt, std::function<void(const Pnt&)> picked,
                      std::function<void()> cancelled) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) {
      if (cancelled) cancelled();
      return;
    }
    m_picked = std::move(picked);
    m_cancelled = std::move(cancelled);
    frame->MapView().SetStatusText(prompt, 1);
    frame->SetMouseOperator(2, this);
  }
  void EndPointPick() override {
    m_picked = nullptr;
    m_cancelled = nullptr;
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    frame->MapView().SetStatusText(QString(), 0);
    if (frame->MouseOperator() == 2) frame->ResetMouseOperator();
  }
  [[nodiscard]] bool CanPickLine() const override { return m_app.GetFrame() != nullptr; }
  void StartLinePick(std::function<void(std::optional<QStringList>, bool)> picked) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) {
      picked(std::nullopt, false);
      return;
    }
    ShowSelectLineToolbar(*frame, 1, [frame, picked](linear_info* figure, segment_pnt*) {
      ShowSelectLineToolbar(*frame, 0);
      if (!figure) return picked(std::nullopt, false);
      QStringList names;
      bool centres = false;
      for (const segment_pnt& vertex : figure->vertices) {
        // An arc's centre is no point of the road: the chain would run through it.
        if (vertex.kind == 1 || vertex.kind == 2) {
          centres = true;
          continue;
        }
        names << vertex.pnt.name;
      }
      picked(names, centres);
    });
  }
  void RestoreFullScreen() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetFullScreen(true);
  }
  void ReturnToMainMenu() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }
  [[nodiscard]] std::optional<Pnt> FindStoredPoint(const QString& name) const override {
    if (name.isEmpty()) return std::nullopt;
    const lx::CgPointQV* point = m_app.GetPointStore().FindPoint(name);
    if (!point) return std::nullopt;
    Pnt found;
    found.name = name;
    found.northing = point->getNorthing();
    found.easting = point->getEasting();
    found.elevation = point->getElevation();
    return found;
  }
  bool StorePoint(Pnt& point) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), Window());
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    return dialog.DoModalStore(&point, 2) == IdOk;
  }
  void FillSurfaceList(CComboEx& list) override { FillSurfaceChoice(m_app, list); }
  [[nodiscard]] bool HasSurfaceManager() const override { return true; }
  void ShowSurfaceManager(CComboEx& list) override { ShowSurfaceManagerFor(m_app, list); }
  void SetActiveSurface(lx::SurfaceQV* surface) override { SetActiveStakeSurface(m_app, surface); }
  [[nodiscard]] bool HasProfileEditor() const override { return true; }
  void EditProfile(lx::AlignmentQV& road, lx::ProfAlignQV& profile, std::function<void(bool)> closed) override {
    if (!m_profileEditor) m_profileEditor = new CProfileEditor(RoadEditorHost(m_app), Window());
    OnceClosed(m_profileEditor.data(), std::move(closed));
    m_profileEditor->ShowModeless(true);
    m_profileEditor->EditProfile(&road, profile, nullptr);
  }
  [[nodiscard]] bool HasTemplateTool() const override { return true; }
  void EditTemplate(lx::AlignmentQV& road, std::function<void(bool)> closed) override {
    if (!m_templateTool) m_templateTool = new CTemplateTool(RoadEditorHost(m_app), Window());
    OnceClosed(m_templateTool.data(), std::move(closed));
    m_templateTool->ShowModeless(true);
    m_templateTool->EditTemplate(road, nullptr);
  }
  [[nodiscard]] bool HasAlignmentStaking() const override {
    return static_cast<bool>(m_app.Commands().stakeAlignment) && static_cast<bool>(m_app.Commands().canStakeAlignment);
  }
  bool CanStakeAlignment(lx::AlignmentQV& road) override {
    return HasAlignmentStaking() && m_app.Commands().canStakeAlignment(&road);
  }
  void StakeAlignment(lx::AlignmentQV& road) override {
    if (HasAlignmentStaking()) m_app.Commands().stakeAlignment(&road, 1);
  }
  [[nodiscard]] bool HasRoadOptions() const override { return true; }
  void ShowRoadOptions() override { m_app.OpenSettingsDlg(2); }
  void AlignmentDrawingChanged(lx::AlignmentQV& alignment, bool editing) override {
    lx::LXDocQV& document = m_app.LandXml();
    QLMModel* model = document.GraphicsModel();
    if (!model) return;
    if (editing) {
      scene::Scene& s = model->GetScene();
      if (alignment.segmentKey() && s.Exists(alignment.segmentKey()))
        s.Flush(alignment.segmentKey(), scene::Filter::Parse(QStringLiteral("everything")));
    } else {
      document.DrawAlignments(m_app.Settings().viewRes);
    }
    if (QLMView* view = MapView()) view->Update(0);
  }
  void AlignmentDeleting(lx::AlignmentQV& alignment) override {
    if (m_settings) m_settings->Forget(&alignment);
    if (QLMModel* model = m_app.LandXml().GraphicsModel()) {
      scene::Scene& s = model->GetScene();
      if (alignment.segmentKey() && s.Exists(alignment.segmentKey())) s.Delete(alignment.segmentKey());
      alignment.setSegmentKey(0);
    }
    if (QLMView* view = MapView()) view->Update(0);
  }

  // ---- IMapPickTarget
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    constexpr int kCancelled = 2472;
    if (code == kCancelled) {
      const std::function<void()> cancelled = m_cancelled;
      EndPointPick();
      if (cancelled) cancelled();
      return 1;
    }
    return PassPickedPoint(code, object, kind, m_picked);
  }

  /// The project closes or its document is emptied: the screens forget what they showed.
  void Clear() {
    if (m_settings) {
      m_settings->HideModeless();
      m_settings->Forget(m_settings->Road());
    }
    if (m_list) {
      m_list->HideModeless();
      m_list->Forget();
    }
  }

 private:
  /// The parent of the screens: the frame's client, which goes before the map view that their previews
  /// draw through.
  QWidget* Window() const {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return nullptr;
    return frame->centralWidget() ? frame->centralWidget() : frame->Window();
  }

  /// Hands the editor's next closing to `closed`, once.
  template <class Editor>
  void OnceClosed(Editor* editor, std::function<void(bool)> closed) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(editor, &Editor::Closed, this, [connection, closed = std::move(closed)](int accepted) {
      QObject::disconnect(*connection);
      if (closed) closed(accepted == 1);
    });
  }

  CQuenterlodeApp& m_app;
  QPointer<CProfileEditor> m_profileEditor;
  QPointer<CTemplateTool> m_templateTool;
  // The screens belong to the frame's window and go with it.
  QPointer<CAlignmentDlg> m_list;
  QPointer<CAlignSettings> m_settings;
  std::function<void(const Pnt&)> m_picked;
  std::function<void()> m_cancelled;
};

RoadScreens& Screens(CQuenterlodeApp& app) {
  auto* screens = dynamic_cast<RoadScreens*>(
      app.findChild<QObject*>(QString::fromLatin1(RoadScreens::kObjectName), Qt::FindDirectChildrenOnly));
  return screens ? *screens : *new RoadScreens(app);
}

}  // namespace

void InstallRoadCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterCommand(kCmdAlignmentList, [&app] { Screens(app).ShowAlignmentList(nullptr); });
  commands.RegisterCommand(kCmdRoadSettings, [&app] {
    CMainFrame* frame = app.GetFrame();
    lx::Object* element = frame ? MapElement(frame->TakeSelectedAlignment()) : nullptr;
    while (element && element->kind() != lx::ElementKind::Alignment) element = element->parent();
    if (element) Screens(app).ShowAlignSettings(*static_cast<lx::AlignmentQV*>(element));
  });
  commands.RegisterCommand(kCmdCurveCalculator, [&app] { Screens(app).ShowCurveCalculator(); });
}

void ClearRoadScreens(CQuenterlodeApp& app) { Screens(app).Clear(); }
