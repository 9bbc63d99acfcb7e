#include "app/document.h"
#include "map/ui/texts.h"

#include "app/application.h"
#include "app/texts.h"

#include "app/app_hosts.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/open_progress.h"
#include "app/road_commands.h"
#include "app/surface_commands.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "data/texts.h"
#include "landxml/alignment.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/enumerations.h"
#include "landxml/point_texts.h"
#include "landxml/reader.h"
#include "landxml/texts.h"
#include "linework/feature_attributes.h"
#include "linework/feature_library.h"
#include "map/grid_settings.h"
#include "map/ui/background_layers.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "units/survey_utility.h"

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/paths.h"
#include "platform/base/texts.h"
#include "ui/file_browser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CQuenterlodeDoc::CQuenterlodeDoc(CQuenterlodeApp& app)
    : m_app(app),
      m_featureLibrary(std::make_unique<CEdFcfDoc>(app.Prompt())),
      m_figures(std::make_unique<CFigures>(m_featureLibrary->Features(), app.Prompt())) {}

CQuenterlodeDoc::~CQuenterlodeDoc() = default;

QString CQuenterlodeDoc::MakeProjectFilePath(const QString& suffix) const {
  return m_paths.IsOpen() ? m_paths.File(suffix) : QString();
}

void CQuenterlodeDoc::SetPaths(const QString& folder) { m_paths = ProjectPaths::FromFolder(folder); }

bool CQuenterlodeDoc::CanOpenDocument(const QString& folder) const {
  return !folder.isEmpty() && ProjectFile(ProjectPaths::FromFolder(folder), m_app.Prompt()).CanOpen();
}

bool CQuenterlodeDoc::OnOpenDocument(const QString& folder) {
  if (folder.isEmpty()) return false;
  SetPaths(folder);
  if (!LoadProjectIni(0)) {
    DeleteContents();
    return false;
  }
  m_appliedRawFile = m_rawFile;
  m_appliedFcfFile = m_fcfFile;
  if (!OpenProjectContents()) {
    DeleteContents();
    return false;
  }
  SaveProjectIni();
  return true;
}

void ApplyProjectGrid(const ProjectGrid& grid, C3DGridSettings& settings) {
  std::array<double, 7> values = settings.SavedValues();
  const std::array<double, 7> read = {grid.originX, grid.originY,   grid.originZ,  grid.lengthX,
                                      grid.lengthY, grid.intervalX, grid.intervalY};
  for (std::size_t i = 0; i < values.size(); ++i)
    if (read[i] != kUndefined) values[i] = read[i];
  settings.SetSavedValues(values);
}

std::optional<ProjectGrid> SavedProjectGrid(const C3DGridSettings& settings) {
  const std::array<double, 7> v = settings.SavedValues();
  if (v[0] == kUndefined) return std::nullopt;
  return ProjectGrid{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

bool CQuenterlodeDoc::LoadProjectIni(int pass) {
  ProjectFile file(m_paths, m_app.Prompt());
  if (pass == 1) return file.ReadLayers().has_value();
  const auto values = file.ReadValues(m_app.GetDataPath());
  if (!values) return false;
  if (!values->fcfFile.isEmpty()) m_fcfFile = values->fcfFile;
  m_featureList = values->featureList;
  m_rawFile = values->rawFile;
  m_rawEncrypt = values->rawEncrypt;
  CSurveyUtility& units = m_app.Units();
  if (values->lengthUnit) units.SetDistanceUnit(*values->lengthUnit, false);
  if (values->lengthPrecision) units.SetDistancePrecision(*values->lengthPrecision, false);
  if (values->angleUnit) units.SetAngleUnit(*values->angleUnit, false);
  if (values->anglePrecision) units.SetAnglePrecision(*values->anglePrecision, false);
  m_app.SurveyState().jobTexts = values->job;
  if (CMainFrame* frame = m_app.GetFrame()) ApplyProjectGrid(values->grid, frame->GridSettings());
  return true;
}

bool CQuenterlodeDoc::SaveProjectIni() {
  if (!m_paths.IsOpen()) return true;
  ProjectFileContents contents;
  contents.fcfFile = m_app.GetAutomapFile();
  contents.featureList = m_featureList;
  contents.rawFile = m_rawFile;
  contents.rawEncrypt = m_rawEncrypt;
  const CSurveyUtility& units = m_app.Units();
  contents.lengthUnit = units.GetDistanceUnit(false);
  contents.lengthPrecision = units.GetDistancePrecision(false);
  contents.angleUnit = units.GetAngleUnit(false);
  contents.anglePrecision = units.GetAnglePrecision(false);
  contents.job = m_app.SurveyState().jobTexts;
  contents.layers = m_layers;
  // With the background layer manager its entries take the place of the other layers.
  if (m_background) {
    contents.layers = m_background->Entries();
    for (const ProjectLayer& layer : m_layers)
      if (layer.surface) contents.layers.push_back(layer);
  }
  WriteSurfaceLayers(m_app, contents.layers);
  if (CMainFrame* frame = m_app.GetFrame()) contents.grid = SavedProjectGrid(frame->GridSettings());
  return ProjectFile(m_paths, m_app.Prompt()).Write(contents);
}

bool CQuenterlodeDoc::OpenProjectContents() {
  const QString automap = MakeProjectFilePath(QStringLiteral("_automap.csv"));
  if (!QFileInfo::exists(automap)) {
    // The project's table starts as a copy of the code library, or with the header line alone. A copy that the
    // disk has no room for leaves no table cut short: it is told, and the project opens without codes.
    QByteArray table(kAutomapHeader);
    WriteResult written;
    if (QFile library(m_fcfFile); !m_fcfFile.isEmpty() && library.exists()) {
      if (library.open(QIODevice::ReadOnly))
        table = library.readAll();
      else
        written.error = library.errorString();
    }
    if (written.error.isEmpty()) written = ReplaceFileAtomically(automap, table);
    if (!written) m_app.Prompt().Tell(PromptKind::Error, QSprintf(text::FileNotWritten, automap, written.error));
  }
  m_app.SetAutomapFile(m_fcfFile);
  m_app.SaveSettings();

  m_attributes.reset();
  if (!m_featureList.isEmpty()) {
    // A library named with another machine's separators or letter case is found here all the same.
    const QString found = FindStoredPath(m_featureList, m_paths.folder);
    if (found.isEmpty()) m_featureList.clear();
  }

  if (CMainFrame* frame = m_app.GetFrame()) {
    // The codes' styles live in the map's style library, where the points' sub-segments include them.
    AutomapStyleSettings style;
    style.scene = &frame->MapView().GetScene();
    style.backgroundIndex = frame->Host().WindowColourIndex();
    style.mapColour = m_app.Settings().mapColour;
    style.substituteIndex = frame->Host().ForegroundColourIndex();
    m_featureLibrary->Automap().SetStyleSettings(style);
  }
  // The feature codes come before the points, which are drawn in their codes' styles as they load.
  m_featureLibrary->OnOpenDocument(automap);
  if (!m_featureList.isEmpty()) {
    m_attributes = std::make_unique<CFeatureDB>(m_app.Prompt(), m_app.Hosts(), m_paths.folder, m_paths.name);
    if (!m_attributes->Load(FindStoredPath(m_featureList, m_paths.folder))) m_attributes.reset();
  }

  // The group opens its table, or creates it when missing; it tells the user itself when it can't.
  CSvPnts& store = m_app.GetPointStore();
  m_app.Hosts().ClearMarkers();
  lx::LXDocQV& design = m_app.LandXml();
  design.InitDocument(0);
  PrepareProjectSurfaces(m_app);
  auto group = std::make_unique<lx::CgPointsQV>(&design, &m_app.Prompt(), &m_app.Hosts());
  group->setName(m_paths.name);
  // A table that can be neither opened nor created has been told about; the project does not open, so
  // that no point is measured into a table that can't keep it.
  if (group->OpenTable(MakeProjectFilePath(QStringLiteral(".dbf"))) != 1) return false;
  design.SetMainPointGroup(group.get());
  {
    std::unique_ptr<OpenProgress> progress;
    if (m_app.GetFrame())
      progress = std::make_unique<OpenProgress>(CLoadStr(text::LoadingPointsTitle), m_app.GetFrame());
    group->LoadFromTable(progress.get(), [this] { m_app.CheckFreeMemory(1024, true); });
  }
  store.SetGroup(std::move(group));
  store.ClearRecentNames();
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->ResetNextPointName();

  OpenRawFile();
  m_app.Linework().OpenProject(*m_featureLibrary, *m_figures, automap, MakeProjectFilePath(QStringLiteral(".dbf")));
  m_app.Linework().AttachLandXml(design);
  if (design.project()->IsEmpty())
    design.project()->SetAt(m_paths.name, std::make_unique<lx::Project>(design.project()));
  design.project()->begin()->value->setName(m_paths.name);
  m_app.CheckProjectCoordSys();
  OpenLayers();
  return true;
}

void CQuenterlodeDoc::OpenLayers() {
  m_layers.clear();
  m_landXmlFile.clear();
  const auto layers = ProjectFile(m_paths, m_app.Prompt()).ReadLayers();
  if (!layers) return;
  for (const ProjectLayer& layer : *layers) {
    if (m_background && !layer.surface) {
      m_background->Restore(layer);
      continue;
    }
    // A layer whose file can't be read now stays in the project for the next opening.
    if (std::none_of(m_layers.begin(), m_layers.end(),
                     [&](const ProjectLayer& kept) { return kept.file == layer.file; }))
      m_layers.push_back(layer);
    if (!layer.surface && m_landXmlFile.isEmpty() && IsLandXmlFile(layer.file))
      LoadLandXmlLayer(layer.file, layer.configuration);
    if (layer.surface) LoadSurfaceLayer(m_app, layer);
  }
}

bool CQuenterlodeDoc::IsLandXmlFile(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0;
}

bool CQuenterlodeDoc::LoadLandXmlLayer(const QString& path, const QString& configuration) {
  if (!m_landXmlFile.isEmpty()) {
    m_app.Prompt().Tell(PromptKind::Warning, CLoadStr(text::OneLandXmlFile));
    return false;
  }
  if (m_app.CheckFreeMemory(10240, true) == 0) return false;
  lx::LXDocQV& design = m_app.LandXml();
  std::unique_ptr<OpenProgress> progress;
  if (m_app.GetFrame()) progress = std::make_unique<OpenProgress>(CLoadStr(text::ReadingLandXml), m_app.GetFrame());
  lx::GapClosingSettings gaps;
  gaps.forceTangential = m_app.Settings().forceTangential;
  gaps.prompt = &m_app.Prompt();
  QString error;
  const DesignRead read = ReadDesignLayer(path, design, m_app.Units().GetDistanceUnit(false), m_app.Prompt(),
                                          CLoadStr(text::LandXmlTitle), gaps, progress.get(), &error);
  progress.reset();
  if (read != DesignRead::Read) {
    if (read == DesignRead::NotRead)
      m_app.Prompt().Tell(PromptKind::Error, QSprintf("%s\r\n%s", CLoadStr(text::LandXmlNotRead), error));
    DrawLandXml();
    return false;
  }
  m_landXmlFile = path;
  const auto kept =
      std::find_if(m_layers.begin(), m_layers.end(), [&](const ProjectLayer& layer) { return layer.file == path; });
  if (kept == m_layers.end()) m_layers.push_back({path, configuration, false});
  DrawLandXml();
  return true;
}

void CQuenterlodeDoc::DrawLandXml() {
  lx::LXDocQV& design = m_app.LandXml();
  design.DrawDesign(m_app.Settings().viewRes);
  if (lx::CgPointsCollectionQV* groups = design.GetCgPoints())
    for (const auto& entry : *groups)
      if (entry.value) {
        entry.value->SetDrawer(&m_app.Hosts());
        entry.value->ApplyFeatureStyles();
      }
  m_app.Hosts().RedrawMap();
}

void CQuenterlodeDoc::ReloadLandXmlLayer(const QString& path) {
  if (m_background) {
    m_background->ReloadLandXmlLayer(path);
    return;
  }
  // The new file takes the place of the old one in the project's layers; it is not read.
  std::erase_if(m_layers, [this](const ProjectLayer& layer) { return layer.file == m_landXmlFile; });
  m_landXmlFile = path;
  if (!path.isEmpty()) m_layers.push_back({path, QString(), false});
  SaveProjectIni();
}

QString CQuenterlodeDoc::ChooseFile() {
  CFileBrowse browse;
  // Titled as the question that may lead to it.
  browse.SetTitle(CLoadStr(text::SaveTitle));
  browse.SetFlags(20);
  browse.SetFilter(QStringLiteral("*.xml"), QStringLiteral("LandXML (*.xml)|*.xml||"));
  browse.SetFolder(m_paths.folder);
  if (browse.DoModal() != IdOk) return {};
  QString chosen = browse.GetPathName();
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".xml");
  return chosen;
}

void CQuenterlodeDoc::OpenRawFile() {
  CTDSRaw& raw = m_app.RawFile();
  const bool fresh = !QFileInfo::exists(m_rawFile) || QFileInfo(m_rawFile).size() == 0;
  // A raw file that cannot be opened is reported by the raw file itself; the project still opens.
  if (!raw.OpenProjectRaw(m_rawFile)) return;
  // The time-stamp job records and the exports name this project, whatever was open before.
  raw.SetProjectName(m_paths.name);
  // A new job's raw file is processed too (the cut sheet reads it the same day).
  m_app.SetRawProcessingServices();
  if (!fresh) {
    // The day's work is read through once: the last mode record gives back the direction type, the units
    // and the scale factor, and the last setup, heights and coordinate system come back with it.
    const CSurveyUtility& units = m_app.Units();
    raw.SetUnits(static_cast<RawAngleUnit>(units.GetAngleUnit(false)),
                 static_cast<RawDistanceUnit>(units.GetDistanceUnit(false)));
    // Points whose records reached the raw file but not the table (a run stopped in the middle of an import
    // or a store) are offered back: processing stores the points that are missing.
    RawProcessMode mode = RawProcessMode::Restore;
    if (const int missing = raw.CountPointsNotStored();
        missing > 0 && m_app.Prompt().Ask(QSprintf(text::RawPointsNotInTable, missing), CLoadStr(text::RawFileTitle)))
      mode = RawProcessMode::StoreMissing;
    raw.ProcessRawFile(static_cast<int>(mode));
  }
  // Every opening is logged: the program that wrote what follows, then the job header (the mode record
  // comes after it).
  if (!raw.OpenRaw(1)) return;
  // A refused record is told by the raw file; the project opens all the same.
  (void)raw.WriteJobRecord(m_paths.name, true, m_app.GetProgramTitle(), QString::fromLatin1(CQuenterlodeApp::kVersion),
                           QString::fromLatin1(CQuenterlodeApp::kBuildDate));
  raw.CloseRaw();
}

bool CQuenterlodeDoc::CreateProject(const QString& folder) {
  m_app.SurveyState().jobTexts = {};
  m_paths = ProjectPaths::FromFolder(folder);
  const QString bare = m_paths.root + m_paths.name;
  if (!QDir().mkdir(bare)) {
    m_app.Prompt().Tell(PromptKind::Error, QSprintf("%s %s.", CLoadStr(text::ProjectFolderNotMade), bare),
                        CLoadStr(text::NewProjectFailedTitle));
    QDir().rmdir(bare);
    m_paths = {};
    return false;
  }
  m_fcfFile = m_appliedFcfFile = m_app.GetAutomapFile();
  m_rawFile.clear();
  m_appliedRawFile.clear();
  m_rawEncrypt = 1;
  if (!SaveProjectIni()) {
    QDir().rmdir(bare);
    m_paths = {};
    return false;
  }
  if (!OnOpenDocument(bare)) {
    m_app.Prompt().Tell(PromptKind::Error, CLoadStr(text::NewProjectNotOpened),
                        CLoadStr(text::NewProjectNotOpenedTitle));
    QDir(bare).removeRecursively();
    return false;
  }
  return true;
}

lx::CgPointsQV* CQuenterlodeDoc::PointGroup() const {
  return m_paths.IsOpen() ? m_app.GetPointStore().Group() : nullptr;
}

void CQuenterlodeDoc::DeleteContents() {
  if (m_background) m_background->Clear();
  m_app.LandXml().SetMainPointGroup(nullptr);
  ClearProjectSurfaces(m_app);
  ClearRoadScreens(m_app);
  if (m_app.Commands().cogoProjectClosed) m_app.Commands().cogoProjectClosed();
  m_app.LandXml().ClearContents();
  m_layers.clear();
  m_landXmlFile.clear();
  m_app.Linework().CloseProject();
  m_attributes.reset();
  // The codes' styles live in the map's style library, which goes with the frame at the program's exit.
  m_featureLibrary->Automap().Clear();
  m_app.GetPointStore().SetGroup(nullptr);
  m_app.ResetAutoLocator();
  m_app.Hosts().ClearMarkers();
  m_app.RawFile().CloseRaw();
  if (CMainFrame* frame = m_app.GetFrame()) {
    std::array<double, 7> unset{};
    unset.fill(kUndefined);
    frame->GridSettings().SetSavedValues(unset);
  }
  m_paths = {};
  m_rawFile.clear();
  m_fcfFile.clear();
  m_featureList.clear();
}

void CQuenterlodeDoc::OnCloseDocument() {
  SaveProjectIni();
  DeleteContents();
}
