#include "app/app_hosts.h"

#include "app/application.h"
#include "app/document.h"
#include "app/instrument_slot.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "settings/project_file.h"

#include "data/stake_list.h"
#include "gnss/drivers/gnss_manager.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/point_texts.h"
#include "linework/automap.h"
#include "linework/feature_library.h"
#include "linework/figure_file.h"
#include "linework/ui/feature_dialog.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/survey_controller.h"

#include <QFileInfo>

namespace {

/// The instrument height's kind in the driver's height table.
constexpr int kInstrumentHeightKind = 4;
/// The subsegment of the map model that holds the project's point markers, where the picks reach them.
constexpr const char* kPointSegment = "points";

}  // namespace

QString CAppHosts::NextPointName() const {
  CSurveyController* controller = m_app.GetSurveyController();
  return controller ? controller->nextPointName : QString();
}

QString CAppHosts::OccupiedName() const {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return {};
  // A setup names its stored point; one typed in by coordinates carries only the point it holds.
  const QString named = controller->currentSetup.OccupiedName();
  return named.isEmpty() ? controller->currentSetup.occupiedPnt.name : named;
}

QString CAppHosts::BacksightName() const {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return {};
  const QString named = controller->currentSetup.BacksightName();
  return named.isEmpty() ? controller->currentSetup.backsightPnt.name : named;
}

void CAppHosts::ClearTraverse() {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->traverse.ResetTraverse();
}

void CAppHosts::StartTraverse(const COrientate& setup) {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return;
  COrientate start = setup;
  controller->traverse.StartTraverse(start);
}

void CAppHosts::AddTraverseLeg(const Pnt& foresight, int kind) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->traverse.AddLeg(foresight, kind);
}

bool CAppHosts::InstrumentConnected() const {
  T2* station = m_app.GetT2();
  return station && station->isConnected != 0;
}

void CAppHosts::AddToStakeList(const QString& name) {
  Pnt point;
  point.name = name;
  m_app.GetStakeList().AddPnt(point, nullptr);
}

void CAppHosts::ClearSetup() {
  if (CSurveyController* controller = m_app.GetSurveyController()) {
    controller->currentSetup.Clear();
    controller->DrawSetup();
  }
  // Without a setup the instrument bar measures nothing until the next setup.
  if (auto* bar = InstrumentSlotFace<CT2DialogBar>(m_app.GetFrame())) bar->SetMeasureMode(kMeasureNoSetup);
  RedrawMap();
}

void CAppHosts::AdvancePastName(const QString& name) { SetNextPointName(name); }

void CAppHosts::ShowFigureError() {
  // The figure files' point helper keeps the store's texts for a name it refuses, and shows them. The name
  // is still the next one: a point that was not stored does not move it on.
  LegacyFigureFile names(m_app.Prompt(), &m_app.Linework());
  std::uint32_t reference = 0;
  (void)names.ResolvePointName(NextPointName(), reference);
  names.ShowPointError();
}

QString CAppHosts::ProjectFolder() const { return m_app.GetDocument().GetProjectFolder(); }

bool CAppHosts::IsLayerFile(const QString& path) const {
  const IBackgroundLayers* layers = m_app.GetDocument().BackgroundLayers();
  if (!layers) return false;
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (const ProjectLayer& layer : layers->Entries())
    if (QFileInfo(layer.file).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void CAppHosts::SetDirectionType(int type) { m_app.Units().SetDirectionType(type, false); }

void CAppHosts::SetDistanceUnit(int unit) { m_app.Units().SetDistanceUnit(unit, false); }

void CAppHosts::SetAngleUnit(int unit) { m_app.Units().SetAngleUnit(unit, false); }

void CAppHosts::SetEarthCurvature(int on) {
  m_app.SetCurrentCorrection(on != 0);
  if (T2* station = m_app.GetT2()) station->SetCurvatureCorrection(on);
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetCurvature(on != 0);
}

bool CAppHosts::GetEarthCurvature() const { return m_app.CurrentCorrection(); }

void CAppHosts::SetInstrumentHeight(double metres) {
  if (T2* station = m_app.GetT2()) station->SetHeight(metres, kInstrumentHeightKind);
}

double CAppHosts::GetInstrumentHeight() const {
  T2* station = m_app.GetT2();
  return station ? station->GetHeight(kInstrumentHeightKind) : 0;
}

void CAppHosts::SetCoordSys(const QString& name) { m_app.SetCoordSys(name); }

void CAppHosts::SetGeoidModelName(const QString& name) { m_app.SetGeoidModel(name); }

void CAppHosts::SetNextPointNameString(const QString& name) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointNameString(name);
}

void CAppHosts::CheckFreeMemory(double thresholdKb) { m_app.CheckFreeMemory(thresholdKb, true); }

IProgress* CAppHosts::BeginProgress(const QString& title, const QString& text) {
  if (!m_app.GetFrame()) return nullptr;
  m_progress = std::make_unique<OpenProgress>(title, m_app.GetFrame());
  m_progress->SetText(text);
  return m_progress.get();
}

void CAppHosts::EndProgress(IProgress* progress) {
  if (progress == m_progress.get()) m_progress.reset();
}

void CAppHosts::SetNextPointName(const QString& stored) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(stored);
}

PointNameRules CAppHosts::NameRules() const {
  const AppSettings& settings = m_app.Settings();
  return {settings.alphaNumericIds, settings.pointIdRangeMin, settings.pointIdRangeMax};
}

void CAppHosts::AllowAlphaNumericNames() {
  m_app.Settings().alphaNumericIds = true;
  m_app.ApplyPointNameRules();
  m_app.SaveSettings();
}

void CAppHosts::RedrawMap() {
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().Update(1);
}

bool CAppHosts::IsAutoLocationOn() const {
  const T2* driver = m_app.GetT2();
  return driver && driver->IsAutoLocationOn() != 0;
}

void CAppHosts::ReduceShot(const Shot& shot, Pnt& point) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->ReduceShot(shot, point, false);
}

double CAppHosts::AntennaHeight() const {
  G2* gnss = m_app.GetGnss();
  return gnss ? gnss->Config().m_Profile.AntennaHeight : 0;
}

double CAppHosts::ReduceAntennaHeight(int kind) const {
  G2* gnss = m_app.GetGnss();
  return gnss ? gnss->Config().ReduceAntennaHeight(kind) : 0;
}

void CAppHosts::SetAntennaHeight(double metres) {
  G2* gnss = m_app.GetGnss();
  if (!gnss) return;
  {
    const auto lock = gnss->Config().LockAntenna();
    gnss->Config().m_Profile.AntennaHeight = metres;
  }
  gnss->Config().StoreWorkingProfile();
}

void CAppHosts::SendAntennaHeight(double /*metres*/) {
  // The driver sends the working profile's height, which already holds the new value.
  G2* gnss = m_app.GetGnss();
  if (gnss && gnss->IsReceiverActive() && gnss->Driver()) gnss->Driver()->SetAntenna();
}

bool CAppHosts::IsStakeoutMode() const { return m_app.GetMenuApp().m_nTopoMode == 1; }

COrientate* CAppHosts::CurrentSetup() {
  CSurveyController* controller = m_app.GetSurveyController();
  return controller ? &controller->currentSetup : nullptr;
}

void CAppHosts::DrawPoint(lx::CgPointQV& point) {
  CMainFrame* frame = m_app.GetFrame();
  QLMModel* model = QLMModel::Instance();
  if (!frame || !model) return;
  QLMView& view = frame->MapView();
  scene::Scene& scene = view.GetScene();
  if (const auto found = m_markers.find(&point); found != m_markers.end()) {
    if (scene.Exists(found->second)) scene.Delete(found->second);
    ForgetMarker(point);
  }
  const AppSettings& settings = m_app.Settings();
  const int role = point.hasValue_Role() ? point.getRole() : 0;
  if (!settings.showStakedStoredPoints && role == lx::kRoleStakeStored) return;
  Pnt record;
  point.GetPnt(&record);
  if (IsUndefined(record.northing) || IsUndefined(record.easting)) return;
  lx::CgPointsQV* group = point.Group();
  if (OpenGroupSegment(scene, view, group) == scene::kFailed) return;
  const scene::Key style = OpenStyleSegment(scene, group, point, role);
  if (IsUndefined(record.elevation)) record.elevation = 0;
  const scene::Key key = model->InsertPointMarker(&record);
  if (style != scene::kFailed) scene.Close();
  scene.Close();
  if (key != scene::kNoKey && key != scene::kFailed) {
    m_markers[&point] = key;
    m_pointsByMarker[key] = &point;
  }
}

scene::Key CAppHosts::OpenGroupSegment(scene::Scene& scene, QLMView& view, lx::CgPointsQV* group) {
  scene::Key segment = scene::kFailed;
  if (!group || group->IsMainGroup() || !group->parent() || !group->parent()->segmentKey()) {
    // The project's own points lie in the map model's point segment.
    if (scene.OpenByKey(view.GetModel().GetModelKey()) == scene::kFailed) return scene::kFailed;
    segment = scene.OpenSubsegment(kPointSegment);
    scene.Close();
    scene.Close();
  } else {
    // A design file's group has its own segment in the document's point segment.
    if (!group->segmentKey() || !scene.Exists(group->segmentKey())) {
      if (scene.OpenByKey(group->parent()->segmentKey()) == scene::kFailed) return scene::kFailed;
      const QString name = group->getName().isEmpty() ? QStringLiteral("CgPoints") : AutomapStyleName(group->getName());
      group->setSegmentKey(scene.OpenSubsegment(name));
      group->setFlag(lx::kFlagSegment);
      group->setVisible();
      group->StyleSegments().clear();
      // Its labels and markers take the map's text colour, black or white by the map's background.
      const int textColour = view.Host().ForegroundColourIndex();
      scene.SetColourByIndex(QStringLiteral("text"), textColour);
      scene.SetColourByIndex(QStringLiteral("geometry"), textColour);
      scene.SetVisibility(QStringLiteral("text=off"));
      scene.Style(QStringLiteral("?style library/mapfont"));
      scene.Close();
      scene.Close();
    }
    segment = group->segmentKey();
  }
  // The segment belongs to the point group; a pick on one of its markers finds the point by the key.
  if (group) scene.SetUserValue(segment, 0, reinterpret_cast<MapObject>(static_cast<lx::Object*>(group)));
  return scene.OpenByKey(segment);
}

scene::Key CAppHosts::OpenStyleSegment(scene::Scene& scene, lx::CgPointsQV* group, lx::CgPointQV& point, int role) {
  if (!group) return scene::kFailed;
  const AppSettings& settings = m_app.Settings();
  const QString code = point.hasValue_Code() ? point.getCode() : QString();
  const QString noCode = CLoadStr(text::NoDescription);
  QHash<QString, lx::SegmentKey>& styles = group->StyleSegments();
  const auto reuse = [&](const QString& name) {
    const auto found = styles.find(name);
    return found != styles.end() && scene.Exists(found.value()) ? scene.OpenByKey(found.value()) : scene::kFailed;
  };
  scene::Key key = scene::kFailed;
  if (IsLayoutMarked(point)) {
    // The ends of the pipe or the wall points of the automatic layout, as the stakeout sketch marks its points.
    const QString marked = QStringLiteral("QVC_AutoLayout");
    if ((key = reuse(marked)) != scene::kFailed) return key;
    key = scene.OpenSubsegment(marked);
    styles[marked] = key;
    scene.SetColourByIndex(QStringLiteral("geometry"), 1);
    scene.SetMarkerSymbol(QStringLiteral("(*)"));
  } else if (settings.fadeStakedOut && role == lx::kRoleStaked) {
    const QString fade = QStringLiteral("QVC_FadeStake");
    if ((key = reuse(fade)) != scene::kFailed) return key;
    key = scene.OpenSubsegment(fade);
    styles[fade] = key;
    scene.SetColourByIndex(QStringLiteral("geometry"), settings.mapColour == 2 ? 253 : 249);
    scene.SetMarkerSymbol(QStringLiteral("\\./"));
  } else {
    CEdFcfDoc& library = m_app.GetDocument().GetFeatureLibrary();
    FEATURE_CONTROL* feature = nullptr;
    if (!code.isEmpty() && code != QStringLiteral(" ") && code != noCode)
      feature = library.Features().FindFeatureNotDefault(code);
    const QString name = feature ? code : noCode;
    if (!feature) feature = library.noCodeFeature;
    if ((key = reuse(name)) != scene::kFailed) return key;
    key = scene.OpenSubsegment(AutomapStyleName(name));
    styles[name] = key;
    if (feature) {
      if (feature->style && scene.Exists(feature->style)) scene.Style(feature->style);
      // The definition knows where its points are drawn; that also marks it used on the map.
      feature->pointSegment = key;
    }
  }
  scene.SetUserValue(key, 0, reinterpret_cast<MapObject>(static_cast<lx::Object*>(group)));
  return key;
}

void CAppHosts::DeleteMarker(lx::CgPointQV& point) {
  m_layoutMarks.erase(&point);
  const auto found = m_markers.find(&point);
  if (found == m_markers.end()) return;
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().GetScene().Delete(found->second);
  ForgetMarker(point);
}

void CAppHosts::DeleteMarkers(std::span<lx::CgPointQV* const> points) {
  std::vector<scene::Key> keys;
  keys.reserve(points.size());
  for (lx::CgPointQV* point : points) {
    m_layoutMarks.erase(point);
    const auto found = m_markers.find(point);
    if (found == m_markers.end()) continue;
    keys.push_back(found->second);
    m_pointsByMarker.erase(found->second);
    m_markers.erase(found);
  }
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().GetScene().DeleteItems(keys);
}

void CAppHosts::DeleteGroupSegment(lx::CgPointsQV& group) {
  CMainFrame* frame = m_app.GetFrame();
  if (!frame || !group.segmentKey()) return;
  scene::Scene& scene = frame->MapView().GetScene();
  if (scene.Exists(group.segmentKey())) scene.Delete(group.segmentKey());
}

void CAppHosts::SetLayoutMarks(const std::unordered_set<lx::CgPointQV*>& points) {
  std::vector<lx::CgPointQV*> changed;
  for (auto mark = m_layoutMarks.begin(); mark != m_layoutMarks.end();) {
    if (points.contains(const_cast<lx::CgPointQV*>(*mark))) {
      ++mark;
      continue;
    }
    // Only a point still drawn is drawn again; a deleted point has left the marks with its marker.
    if (const auto drawn = m_markers.find(*mark); drawn != m_markers.end())
      changed.push_back(const_cast<lx::CgPointQV*>(drawn->first));
    mark = m_layoutMarks.erase(mark);
  }
  for (lx::CgPointQV* point : points)
    if (point && m_layoutMarks.insert(point).second) changed.push_back(point);
  for (lx::CgPointQV* point : changed) DrawPoint(*point);
}

void CAppHosts::ForgetMarker(const lx::CgPointQV& point) {
  const auto found = m_markers.find(&point);
  if (found == m_markers.end()) return;
  m_pointsByMarker.erase(found->second);
  m_markers.erase(found);
}

lx::CgPointQV* CAppHosts::PointOfMarker(scene::Key key) const {
  const auto found = m_pointsByMarker.find(key);
  return found == m_pointsByMarker.end() ? nullptr : found->second;
}

void CAppHosts::ClearMarkers() {
  if (CMainFrame* frame = m_app.GetFrame()) {
    QLMView& view = frame->MapView();
    scene::Scene& scene = view.GetScene();
    const scene::Key segment = scene.FindSubsegment(view.GetModel().GetModelKey(), kPointSegment);
    if (segment != scene::kNoKey) scene.Delete(segment);
  }
  m_markers.clear();
  m_pointsByMarker.clear();
  m_layoutMarks.clear();
}

int CAppHosts::InstrumentKind() const { return m_app.GetInstrumentKind(); }

void CAppHosts::SetInstrumentKind(int kind) { m_app.SetInstrumentKind(kind); }

bool CAppHosts::IsViewDebug() const { return m_app.Settings().viewDebug; }

void CProfileSections::LoadSections(const IniFile& file) {
  if (T2* station = m_app.GetT2()) {
    station->ReadProfiles(file);
    // The driver keeps the kind of the section INSTRUMENT; the application follows it.
    if (station->InstrumentKind() != 0) m_app.SetInstrumentKind(station->InstrumentKind());
  }
  m_app.GnssConfig().LoadProfiles(file);
}

void CProfileSections::SaveSections(IniFile& file) const {
  if (T2* station = m_app.GetT2()) station->WriteProfiles(file);
  m_app.GnssConfig().SaveProfiles(file);
}

// ---- The linework ----

void CAppHosts::RenameFigureVertices(const QString& from, const QString& to) {
  m_app.Linework().RenameVertices(from, to);
}

void CAppHosts::RemoveFigureVertices(const QString& name) { m_app.Linework().RemoveVertices(name); }

void CAppHosts::RedrawFigures() { m_app.Linework().RedrawFigures(); }

QString CAppHosts::TopoDescription() const { return m_app.Linework().TopoDescription(); }

void CAppHosts::SetTopoDescription(const QString& description) { m_app.Linework().SetTopoDescription(description); }

LineworkMode CAppHosts::GetLineworkMode() const { return static_cast<LineworkMode>(m_app.Linework().LineworkMode()); }

void CAppHosts::SetLineworkMode(LineworkMode mode) { m_app.Linework().SetLineworkMode(static_cast<int>(mode)); }

bool CAppHosts::ActiveFigureEndsInArc() const { return m_app.Linework().ActiveFigureEndsInArc(); }

void CAppHosts::AddToActiveFigure(const Pnt& point, LineworkMode mode) {
  m_app.Linework().AddToFigure(point, static_cast<int>(mode));
}

bool CAppHosts::PickFeatureCode(QString& code, int& zone) { return m_app.Linework().PickFeatureCode(code, zone); }

QStringList CAppHosts::FeatureCodes() const { return m_app.Linework().FeatureCodes(); }

bool CAppHosts::HasAttributeLibrary() const {
  const CFeatureDB* library = m_app.GetDocument().GetFeatureDB();
  return library && library->IsLoaded();
}

void CAppHosts::ResetPointState() {
  if (CFeatureDB* library = m_app.GetDocument().GetFeatureDB()) library->ResetPointState();
}

void CAppHosts::StorePointAttributes(const QString& name) {
  if (CFeatureDB* library = m_app.GetDocument().GetFeatureDB()) library->StorePointAttributes(name);
}

void CAppHosts::EditPointAttributes(bool existing, const QString& name, const QString& code) {
  if (CFeatureDB* library = m_app.GetDocument().GetFeatureDB()) library->EditPointAttributes(existing, name, code);
}

void CAppHosts::RunEntryGrid(CFeatureDB& library, const QString& title) {
  CFeatureDlg dialog(library, title, m_app.GetFrame());
  dialog.DoModal();
}

bool CAppHosts::IsFeatureShown(const QString& code) const { return m_app.Linework().IsFeatureShown(code); }

int CAppHosts::HandheldKind() const { return m_app.Units().DeviceKind; }
