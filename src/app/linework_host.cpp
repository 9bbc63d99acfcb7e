#include "app/linework_host.h"

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/line_cmd_commands.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/topo_toolbars.h"

#include "data/point_store.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/fstream.h"
#include "linework/ui/line_cmd_bar.h"
#include "map/model.h"
#include "map/view.h"

namespace {

constexpr const char* kFigureSegment = "figures";

bool IsArcMiddleKind(int kind) {
  return kind == static_cast<int>(SegmentKind::ArcShort) || kind == static_cast<int>(SegmentKind::ArcLong) ||
         kind == static_cast<int>(SegmentKind::ArcThrough);
}

}  // namespace

CLineworkHost::CLineworkHost(CQuenterlodeApp& app) : m_app(app) {}

CLineworkHost::~CLineworkHost() = default;

void CLineworkHost::OpenProject(CEdFcfDoc& library, CFigures& figures, const QString& automapFile,
                                const QString& projectDbf) {
  m_library = &library;
  m_figures = &figures;
  (void)automapFile;  // the document has opened the library before the points
  figures.SetHost(this);
  figures.SetFormatter(&m_app.Units());
  AttachMap(m_view);
  figures.Open(this, projectDbf);
  if (figures.GetActiveFigure() == nullptr && CurrentFigureId() > 0) figures.SetActiveFigure(CurrentFigureId());
  UpdateMap();
}

void CLineworkHost::CloseProject() {
  if (m_figures) {
    m_figures->FreeAll();
    m_figures->SetGraphics(nullptr, 0);
    m_figures->SetHost(nullptr);
  }
  if (m_view) {
    scene::Scene& scene = m_view->GetScene();
    const scene::Key segment = scene.FindSubsegment(m_view->GetModel().GetModelKey(), kFigureSegment);
    if (segment != scene::kNoKey) scene.Delete(segment);
  }
  m_figures = nullptr;
  m_library = nullptr;
  m_codePicker.reset();
}

void CLineworkHost::AttachMap(QLMView* view) {
  if (!view) {
    CMainFrame* frame = m_app.GetFrame();
    view = frame ? &frame->MapView() : QLMView::Instance();
  }
  m_view = view;
  if (!m_figures) return;
  if (!m_view) {
    m_figures->SetGraphics(nullptr, 0);
    return;
  }
  scene::Scene& scene = m_view->GetScene();
  if (scene.OpenByKey(m_view->GetModel().GetModelKey()) == scene::kFailed) {
    m_figures->SetGraphics(nullptr, 0);
    return;
  }
  const scene::Key segment = scene.OpenSubsegment(kFigureSegment);
  scene.Close();
  scene.Close();
  const lx::CgPointsQV* group = m_app.GetPointStore().Group();
  m_figures->SetGraphics(&m_view->Model(), segment, reinterpret_cast<std::uintptr_t>(group));
}

FEATURE_CONTROL* CLineworkHost::GetTopoFeature() const {
  return m_library ? m_library->Features().FindFeature(m_topoDescription) : nullptr;
}

int CLineworkHost::AddToFigure(const Pnt& stored, int command) {
  if (!m_figures) return 0;
  if (command < 0) command = m_mode;
  if (command == 0) return 0;
  Pnt point = stored;
  if (const std::optional<Pnt> found = FindPoint(stored.name)) point = *found;
  linear_info* figure = m_figures->AddPoint(point, static_cast<LineworkCommand>(command), GetTopoFeature(),
                                            m_figures->GetActiveFigure(), 0, 0);
  if (command == static_cast<int>(LineworkCommand::ArcThrough)) m_mode = static_cast<int>(LineworkCommand::Straight);
  if (!figure) return 0;
  m_app.SurveyState().currentFigureId = figure->id;
  m_figures->SetActiveFigure(figure->id);
  UpdateMap();
  return figure->id;
}

void CLineworkHost::ForgetVertex(const segment_pnt* vertex) {
  if (CMainFrame* frame = m_app.GetFrame()) ForgetLine(*frame, nullptr, vertex);
}

void CLineworkHost::ForgetFigure(const linear_info* figure) {
  if (CMainFrame* frame = m_app.GetFrame()) ForgetLine(*frame, figure, nullptr);
}

bool CLineworkHost::ActiveFigureEndsInArc() const {
  linear_info* figure = m_figures ? m_figures->GetActiveFigure() : nullptr;
  const segment_pnt* last = figure ? figure->lastVertex() : nullptr;
  return last && IsArcMiddleKind(last->kind);
}

bool CLineworkHost::IsFeatureShown(const QString& code) const {
  if (!m_library) return true;
  const FEATURE_CONTROL* feature = m_library->Features().FindFeatureNotDefault(code);
  return !feature || feature->layerVisible != 0;
}

QStringList CLineworkHost::FeatureCodes() const {
  QStringList codes;
  if (!m_library) return codes;
  for (const FEATURE_CONTROL* feature = m_library->Features().First(); feature; feature = feature->next)
    if (feature != m_library->noCodeFeature && !feature->code.isEmpty()) codes << feature->code;
  return codes;
}

void CLineworkHost::WriteChains(lx::FStream& out) const {
  if (!m_figures) return;
  for (linear_info* figure = m_figures->GetFirstFigure(); figure; figure = m_figures->GetNextFigure(figure))
    m_figures->WriteLandXml(out, figure);
}

void CLineworkHost::AttachLandXml(lx::LXDocQV& document) {
  document.GetFigures()->writeChains = [this](lx::FStream& out) { WriteChains(out); };
}

void CLineworkHost::ShowFigureList() {
  if (!m_figures) return;
  linear_info* figure = nullptr;
  if (!PickFigure(*m_figures, *this, figure, true) || !figure) return;
  m_app.SurveyState().currentFigureId = figure->id;
  m_figures->SetActiveFigure(figure->id);
  UpdateMap();
}

void CLineworkHost::RenameVertices(const QString& from, const QString& to) {
  if (!m_figures) return;
  const CSvPnts& store = m_app.GetPointStore();
  const lx::CgPointQV* stored = store.FindPoint(from);
  if (!stored) stored = store.FindPoint(to);
  Pnt point;
  if (stored) stored->GetPnt(&point);
  point.name = to;
  m_figures->RenamePoint(from, to, point);
}

void CLineworkHost::RemoveVertices(const QString& name) {
  if (m_figures) m_figures->RemovePoint(name);
}

void CLineworkHost::RedrawFigures() {
  if (!m_figures) return;
  m_figures->DrawAllFigures();
  UpdateMap();
}

std::optional<Pnt> CLineworkHost::FindPoint(const QString& name) const {
  Pnt point;
  if (m_app.GetPointStore().GetPntByName(point, name) != 1) return std::nullopt;
  return point;
}

void CLineworkHost::SetPointGeometry(const QString& name, int value) {
  CSvPnts& store = m_app.GetPointStore();
  lx::CgPointQV* point = store.FindPoint(name);
  lx::CgPointsQV* group = store.Group();
  if (!point || !group) return;
  if (point->hasValue_PointGeometry() && point->getPointGeometry() == value) return;
  point->setPointGeometry(value);
  group->StorePointRecord(point);
}

QString CLineworkHost::PointCode(const QString& name) const {
  const lx::CgPointQV* point = m_app.GetPointStore().FindPoint(name);
  return point ? point->getCode() : QString();
}

bool CLineworkHost::CheckName(const QString& name, QString& title, QString& message, QString& hint) {
  CSvPnts& store = m_app.GetPointStore();
  if (store.ValidateName(name) == 1) return true;
  store.GetErrorText(message, hint, title);
  return false;
}

bool CLineworkHost::HasMapView() const { return m_view != nullptr; }

void CLineworkHost::ShowLineCmdBar(segment_pnt* vertex) {
  if (CMainFrame* frame = m_app.GetFrame()) ShowLineCmdBarFor(*frame, vertex);
}

void CLineworkHost::SwitchLineworkOff() { m_app.SetLineworkMode(0); }

segment_pnt* CLineworkHost::LineCommandVertex() const {
  CMainFrame* frame = m_app.GetFrame();
  const auto* bar = frame ? dynamic_cast<CLineCmdBar*>(frame->Bar(FrameBar::LineCmdBar)) : nullptr;
  return bar ? bar->Vertex() : nullptr;
}

void CLineworkHost::ClearLineCommandVertex() {
  CMainFrame* frame = m_app.GetFrame();
  if (auto* bar = frame ? dynamic_cast<CLineCmdBar*>(frame->Bar(FrameBar::LineCmdBar)) : nullptr) bar->ClearVertex();
}

void CLineworkHost::TopoSetActiveVertex(segment_pnt* vertex) {
  CMainFrame* frame = m_app.GetFrame();
  if (auto* bar = frame ? qobject_cast<CTopoToolbar1*>(frame->BarIfMade(FrameBar::TopoToolbar1)) : nullptr)
    bar->SetActiveFigure(vertex);
}

void CLineworkHost::UpdateMap() {
  if (m_view) m_view->Update(1);
}

void CLineworkHost::CheckFreeMemory() { m_app.CheckFreeMemory(1024.0, true); }

int CLineworkHost::CurrentFigureId() const { return m_app.SurveyState().currentFigureId; }

void CLineworkHost::FigureIdChanged(int oldId, int newId) {
  int& current = m_app.SurveyState().currentFigureId;
  if (current == oldId) current = newId;
}

bool CLineworkHost::PickFeatureCode(QString& code, int& zone) {
  if (!m_library) return false;
  if (!m_codePicker) m_codePicker = std::make_unique<CDlgAutomapList>(*m_library, m_figures, m_app.Prompt(), *this);
  if (m_codePicker->RunWithCode(code) != IdOk) return false;
  code = m_codePicker->Code();
  if (const FEATURE_CONTROL* feature = m_library->Features().FindFeatureNotDefault(code)) zone = feature->zone;
  return true;
}

bool CLineworkHost::PickFeatureCode(QString& code) {
  int zone = 0;
  return PickFeatureCode(code, zone);
}

QString CLineworkHost::DefaultAutomapPath() const { return m_app.GetAutomapFile(); }

void CLineworkHost::RestylePoints() {
  if (lx::CgPointsQV* group = m_app.GetPointStore().Group()) group->ApplyFeatureStyles();
  UpdateMap();
}

bool CLineworkHost::ActiveSurfaceBuilt() const { return m_app.Hosts().ActiveSurfaceBuilt(); }

void CLineworkHost::RebuildSurface() { m_app.Hosts().RebuildSurface(); }
