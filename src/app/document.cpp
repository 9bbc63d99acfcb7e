#include "app/document.h"

#include "app/application.h"
#include "app/texts.h"

#include "app/app_hosts.h"
#include "app/linework_host.h"
#include "app/open_progress.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/point_texts.h"
#include "measure/survey_controller.h"
#include "units/survey_utility.h"

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/texts.h"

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
  return ProjectFile(m_paths, m_app.Prompt()).Write(contents);
}

bool CQuenterlodeDoc::OpenProjectContents() {
  const QString automap = m_paths.File(QStringLiteral("_automap.csv"));
  if (!QFileInfo::exists(automap)) {
    if (!m_fcfFile.isEmpty() && QFileInfo::exists(m_fcfFile)) {
      QFile::remove(automap);
      QFile::copy(m_fcfFile, automap);
    } else {
      if (const WriteResult written = ReplaceFileAtomically(automap, QByteArray(kAutomapHeader)); !written)
        m_app.Prompt().Tell(PromptKind::Error, QSprintf(CLoadStr(text::FileNotWritten), automap, written.error));
    }
  }
  m_app.SetAutomapFile(m_fcfFile);
  m_app.SaveSettings();

  if (!m_featureList.isEmpty() && !QFileInfo::exists(m_featureList)) m_featureList.clear();

  // The group opens its table, or creates it when missing; it tells the user itself when it can't.
  CSvPnts& store = m_app.GetPointStore();
  m_app.Hosts().ClearMarkers();
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &m_app.Prompt(), &m_app.Hosts());
  group->setName(m_paths.name);
  if (group->OpenTable(m_paths.File(QStringLiteral(".dbf"))) != 1) return false;
  {
    std::unique_ptr<OpenProgress> progress;
    if (m_app.GetFrame())
      progress = std::make_unique<OpenProgress>(CLoadStr(text::LoadingPointsTitle), m_app.GetFrame());
    group->LoadFromTable(progress.get());
  }
  store.SetGroup(std::move(group));
  store.ClearRecentNames();
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->ResetNextPointName();

  OpenRawFile();
  m_app.Linework().OpenProject(*m_featureLibrary, *m_figures, automap, m_paths.File(QStringLiteral(".dbf")));
  m_app.CheckProjectCoordSys();
  LoadProjectIni(1);
  return true;
}

void CQuenterlodeDoc::OpenRawFile() {
  CTDSRaw& raw = m_app.RawFile();
  const bool fresh = !QFileInfo::exists(m_rawFile) || QFileInfo(m_rawFile).size() == 0;
  // A raw file that cannot be opened is reported by the raw file itself; the project still opens.
  if (!raw.OpenProjectRaw(m_rawFile)) return;
  if (fresh) {
    raw.OpenRaw(1);
    raw.WriteJobRecord(m_paths.name, false);
    raw.CloseRaw();
    return;
  }
  // The day's work is read through once: the last mode record gives back the direction type, the units
  // and the scale factor, and the last setup, heights and coordinate system come back with it.
  const CSurveyUtility& units = m_app.Units();
  raw.SetUnits(static_cast<RawAngleUnit>(units.GetAngleUnit(false)),
               static_cast<RawDistanceUnit>(units.GetDistanceUnit(false)));
  m_app.SetRawProcessingServices();
  raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore));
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
  m_app.Linework().CloseProject();
  m_app.GetPointStore().SetGroup(nullptr);
  m_app.Hosts().ClearMarkers();
  m_app.RawFile().CloseRaw();
  m_paths = {};
  m_rawFile.clear();
  m_fcfFile.clear();
  m_featureList.clear();
}

void CQuenterlodeDoc::OnCloseDocument() {
  SaveProjectIni();
  DeleteContents();
}
