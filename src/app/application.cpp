#include "app/application.h"

#include "app/app_hosts.h"
#include "app/auto_layout_host.h"
#include "app/battery.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/first_start.h"
#include "app/free_memory.h"
#include "app/gnss_host.h"
#include "app/job_info_page.h"
#include "app/key_actions.h"
#include "app/landxml_commands.h"
#include "app/line_cmd_commands.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/map_objects.h"
#include "app/menu_app.h"
#include "app/open_progress.h"
#include "app/point_stake_list.h"
#include "app/project_manager.h"
#include "app/settings_dialog.h"
#include "app/stake_host.h"
#include "app/start_tips_dialog.h"
#include "app/termination.h"
#include "app/texts.h"
#include "app/topo_toolbars.h"
#include "app/units_page.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/local_transformation.h"
#include "data/raw_processing.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/gnss_manager.h"
#include "instruments/t2.h"
#include "landxml/document.h"
#include "landxml/texts.h"
#include "linework/figures.h"
#include "map/redraw_suspend.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "platform/survey/codes_and_files.h"
#include "ui/prompt.h"
#include "ui/results_window.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/base/program_folder.h"
#include "platform/base/texts.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <cmath>

#include "ui/dialog.h"

CQuenterlodeApp* CQuenterlodeApp::s_instance = nullptr;

namespace {

/// The measurement controller's next point name reaches row 1 of the topo bars.
class TopoPointNames final : public IMeasureScreens {
 public:
  explicit TopoPointNames(CQuenterlodeApp& app) : m_app(app) {}
  void ShowNextPointName(const QString& name, bool viaCommand) override {
    if (CTopoToolbar1* bar = m_app.TopoBar()) bar->SetPointId(name, viaCommand);
  }

 private:
  CQuenterlodeApp& m_app;
};

}  // namespace

DataFolderChoice ChooseDataFolder(const QString& programFolder, bool firstStart) {
  static const QString programs = QStringLiteral("/Programs");
  QString folder = programFolder;
  if (folder.endsWith(u'/')) folder.chop(1);
  if (!folder.endsWith(programs, Qt::CaseInsensitive)) return {folder, false, !firstStart};
  folder.chop(programs.size());
  return {folder + QStringLiteral("/Projects"), true, false};
}

CQuenterlodeApp::CQuenterlodeApp()
    : m_units(std::make_unique<CSurveyUtility>(&m_surveyState)),
      m_rawFile(std::make_unique<CTDSRaw>(&m_prompt)),
      m_landXml(std::make_unique<lx::LXDocQV>()) {
  s_instance = this;
  m_landXml->SetFormatter(m_units.get());
  SetApp(this);
  SetDefaultSettings();
  m_hosts = std::make_unique<CAppHosts>(*this);
  m_linework = std::make_unique<CLineworkHost>(*this);
  m_points = std::make_unique<CSvPnts>(&m_prompt, m_hosts.get(), m_rawFile.get());
  m_stakeListHost = std::make_unique<CStakeListHost>(*this);
  m_stakeList = std::make_unique<StakingListQV>(*m_points, m_stakeListHost.get());
  m_coordSysHost = std::make_unique<CCoordSysHost>(*this);
  m_gnssHost = std::make_unique<CGnssHost>(*this);
  m_gnss = std::make_unique<G2>(m_gnssHost.get(), &m_coordSysHost->Position());
  m_gnss->Config().SetHost(m_hosts.get());
  InstallGnssCommands();
  // The total-station driver exists from the start, before any screen can ask for it.
  m_totalStation = std::make_unique<T2>();
  m_totalStation->SetUserPrompt(&m_prompt);
  m_totalStation->SetRawFile(m_rawFile.get());
  m_totalStation->SetSurveyState(&m_surveyState);
  m_totalStation->SetTargetCollection(&m_targets);
  m_totalStation->SetSetupSource(m_hosts.get());
  // Shots, heights and prism offsets reach the screens and the records in the project's unit.
  m_totalStation->SetSurveyUtility(m_units.get());
  m_units->SetPointLookup(&m_points->Lookup());
  // A typed value that can't be read is told, never taken as 0.
  m_units->SetPrompt(&m_prompt);
  m_rawFile->SetFormatter(m_units.get());
  m_document = std::make_unique<CQuenterlodeDoc>(*this);
  m_menuApp = std::make_unique<CMenuApp>(*this);
}

CQuenterlodeApp::~CQuenterlodeApp() {
  delete m_settingsDlg.data();
  // The store's group holds markers of the hosts; both go before the rest.
  if (m_points) m_points->SetGroup(nullptr);
  if (m_landXml) m_landXml->SetMainPointGroup(nullptr);
  if (s_instance == this) s_instance = nullptr;
  if (&App() == this) SetApp(nullptr);
}

CZUZezeMainFrame* CQuenterlodeApp::GetMainFrame() { return m_frame.data(); }

QString CQuenterlodeApp::GetDistanceUnitLabel() const {
  switch (m_units ? m_units->GetDistanceUnit(false) : units::kMetre) {
    case units::kFootIntl:
    case units::kFootUs:
      return QStringLiteral("ft");
    case units::kFeetInchIntl:
    case units::kFeetInchUs:
      return {};
    default:
      return QStringLiteral("m");
  }
}

QString CQuenterlodeApp::GetAngleUnitLabel() const {
  switch (m_units ? m_units->GetAngleUnit(false) : units::kDegrees) {
    case units::kGon:
      return QStringLiteral("gon");
    case units::kRadians:
      return QStringLiteral("rad");
    default:
      return QStringLiteral("°");
  }
}

QString CQuenterlodeApp::GetHelpFolder() const {
  if (m_helpFolder.isEmpty() && m_units->FolderExists(m_programFolder + QStringLiteral("/Help*"))) {
    m_helpFolder = m_units->GetFoundFolderPath();
    m_helpFolder.chop(1);  // the found path ends with a separator; the pages are joined with one
  }
  return m_helpFolder;
}

int CQuenterlodeApp::GetBatteryStatus(QString* text) {
  const BatteryState read = ReadBatteryState();
  // A failed read keeps the last state.
  if (read.flag != 255) m_battery = read;
  QString described;
  const int flag = BatteryStatusText(m_battery, described);
  if (text) *text = described;
  return flag;
}

bool CQuenterlodeApp::IsFullScreen() const { return !m_frame || m_frame->IsFullScreen(); }

KeyboardType CQuenterlodeApp::GetKeyboardType() const {
  return m_settings.sipType == 1 ? KeyboardType::Keypad : static_cast<KeyboardType>(m_settings.sipType);
}

bool CQuenterlodeApp::IsActionKey(KeyAction action, const QKeyEvent& key) const {
  return m_keyMap.IsActionKey(static_cast<KeyMapAction>(action), VirtualKeyFromQt(key.key()));
}

void CQuenterlodeApp::SetDefaultSettings() {
  m_settings = AppSettings();
  m_keyMap = KeyMap();
}

bool CQuenterlodeApp::InitInstance() {
  m_programFolder = ProgramFolder();
  if (!FillProgramFolder()) return false;
  LoadLanguage();
  m_targets.LoadAtStart(m_programFolder + QStringLiteral("/Settings.xml"), &m_prompt);

  m_runningState = std::make_unique<RunningState>(m_programFolder);
  if (!m_runningState->TakeSingleInstance()) {
    m_prompt.Tell(PromptKind::Information, CLoadStr(text::AlreadyRunning));
    return false;
  }
  m_runningState->SetRunning(true);
  m_termination = std::make_unique<TerminationWatch>();
  connect(m_termination.get(), &TerminationWatch::TerminationRequested, this, &CQuenterlodeApp::CloseApplication);

  m_surveyController = std::make_unique<CSurveyController>();
  // One survey state for the run: the scale factor and curvature that the raw file restores reach the shots.
  m_surveyController->SetSurveyState(&m_surveyState);
  m_measureScreens = std::make_unique<TopoPointNames>(*this);
  m_surveyController->SetServices(m_points.get(), m_rawFile.get(), m_units.get(), m_measureScreens.get());
  m_surveyController->SetStoreHost(nullptr, &m_prompt);
  m_surveyController->Init();

  m_stake = std::make_unique<CStakeHost>(*m_units);
  m_stake->Manager().SetInstrumentKind(m_instrumentKind);
  m_settingsFile = std::make_unique<SettingsFile>(m_programFolder + QStringLiteral("/kelvorn.ini"), m_prompt);
  m_profileSections = std::make_unique<CProfileSections>(*this);
  m_settingsFile->AddSections(*m_profileSections);
  SettingsFromOwners();
  m_settingsFile->Load(m_settings, m_keyMap);
  SettingsToOwners();
  ClampFontSizes();
  ApplyPointNameRules();
  // The design scale follows the short side of the window the frame opens at; the theme's type and every
  // screen made from here on take it.
  CHiDpi::Program().SetWindowSize(CMainFrame::OpeningSize());
  ApplyDisplayTheme();

  InstallCommands();
  FrameEnvironment environment;
  environment.projectReady = [this] { return m_projectOpened; };
  environment.instrumentKind = [this] { return m_instrumentKind; };
  environment.makeBar = [this](FrameBar bar, CMainFrame& frame) { return m_commands.MakeBar(bar, frame); };
  environment.barOnFirstUse = [this](FrameBar bar) { return m_commands.BarOnFirstUse(bar); };
  environment.handleKey = [this](int vkey, int frameMode) { return HandleFrameKey(vkey, frameMode); };
  environment.runCommand = [this](int id) { m_commands.RunCommand(id); };
  environment.mainMenuCommand = [this] { m_menuApp->OnMainMenuCommand(); };
  environment.hasCommand = [this](int id) { return m_commands.HasCommand(id); };
  environment.suppressMainMenu = [this] { m_menuApp->m_bSuppressMenu = true; };
  environment.gnssMessage = [this](const QString& name) { m_commands.RunMessage(name); };
  environment.occupiedPoint = [this]() -> std::optional<Pnt> {
    if (!m_surveyController || m_surveyController->currentSetup.occupiedPnt.name.isEmpty()) return std::nullopt;
    return m_surveyController->currentSetup.occupiedPnt;
  };
  environment.backsightPoint = [this]() -> std::optional<Pnt> {
    if (!m_surveyController || m_surveyController->currentSetup.backsightPnt.name.isEmpty()) return std::nullopt;
    return m_surveyController->currentSetup.backsightPnt;
  };
  environment.formatDistance = [this](double value, int decimals) {
    if (IsUndefined(value)) return QString();
    DistanceFormat format;
    format.precision = decimals;
    return m_units->FormatDistance(value, format);
  };
  environment.parseDistance = [this](const QString& text) {
    return m_units->ParseDistance(text, 0, units::kCurrentUnit, true, nullptr, true, true);
  };
  environment.mapToolbarOn = [this] { return m_settings.mapToolbar; };
  environment.backgroundExtents = [this] {
    IBackgroundLayers* layers = m_document->BackgroundLayers();
    return layers ? layers->ShownExtents() : std::nullopt;
  };
  environment.childForKey = [this](MapObject object, std::int64_t key) -> MapObject {
    const lx::CgPointQV* point = m_hosts->PointOfMarker(key);
    return point && ToMapObject(point->parent()) == object ? ToMapObject(point) : 0;
  };
  environment.paintPointLabels = [this](QPainter& painter) {
    if (m_frame) PaintProjectPointLabels(*this, *m_frame, painter);
  };
  environment.showMapToolbar = [this](const Pnt& point) {
    if (m_frame) ShowMapToolbarAt(*m_frame, point);
  };
  environment.show3DControl = [this] {
    if (m_frame) Show3DControlBar(*m_frame);
  };
  environment.showParcelTool = [this](MapObject object) {
    if (m_frame) ShowParcelToolFor(*m_frame, object);
  };
  environment.showPointTool = [this](const Pnt& point) {
    if (m_frame) ShowPointToolFor(*m_frame, point);
  };
  environment.findStoredPoint = [this](const QString& name) -> std::optional<Pnt> {
    Pnt point;
    if (!m_points || m_points->GetPntByName(point, name) != 1) return std::nullopt;
    return point;
  };
  environment.stakeNextPoint = [this](const Pnt& point) {
    if (m_commands.stakeNextPoint) m_commands.stakeNextPoint(point);
  };
  environment.pickedVertex = [this](MapObject object, std::int64_t key) {
    if (MapObjectKind(object) == kMapKindDxf) {
      if (m_frame) ShowDrawingChainFor(*m_frame, object, key);
      return;
    }
    CFigures& figures = m_document->GetFigures();
    figures.SetPickedVertex(figures.FindVertexByKey(static_cast<scene::Key>(key)));
  };
  environment.livePosition = [this](double northing, double easting, double elevation, double speed, double heading) {
    if (m_commands.livePosition) m_commands.livePosition(northing, easting, elevation, speed, heading);
    if (m_commands.crewPosition) m_commands.crewPosition(northing, easting, elevation);
  };
  environment.instrumentCanSearch = [this] { return GetT2() && GetT2()->CanSearch() == 1; };
  environment.receiverReversesArrow = [this] {
    return GetGnss() && GetGnss()->IsConnected() && GetGnss()->Position().m_bSotm;
  };
  environment.setStakeToSurface = [this](bool on) {
    if (HasStkManager()) GetStkManager().StakeToSurface = on ? 1 : 0;
  };
  environment.showDistoShot = [this](const Shot& shot) {
    if (m_commands.showDistoShot) m_commands.showDistoShot(shot);
  };
  environment.instrumentControlsSide = [this] { return m_settings.instControls ? 1 : 0; };
  environment.stakeoutMode = [this] { return m_menuApp && m_menuApp->m_nTopoMode == 1; };
  m_frame = new CMainFrame(environment);
  m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
  connect(m_frame, &CMainFrame::CloseRequested, this, &CQuenterlodeApp::CloseApplication);
  m_frame->SetMapHostSettings({m_settings.mapColour, m_settings.displayTheme, m_settings.coordinatesOriented,
                               m_settings.viewDebug, m_programFolder});
  // The frame takes the whole screen from the start (and again whenever it is activated).
  m_frame->SetFullScreen(true);
  m_frame->show();
  // The markers follow the screen: smaller on the small handheld, larger on a high-density display.
  m_landXml->SetGraphicsModel(&m_frame->MapView().Model(), {m_frame->Host().ForegroundColourIndex(),
                                                            m_frame->Host().MachineType(), CHiDpi::Program().Scale()});
  m_landXml->InitDocument(0);
  // The rest of the start-up runs once the event loop turns, so that the frame is on screen first.
  QTimer::singleShot(0, this, &CQuenterlodeApp::OnStartup);
  return true;
}

bool CQuenterlodeApp::FillProgramFolder() {
  const FirstStartResult filled = FillProgramFolderFromResources(m_programFolder);
  if (filled.ok) return true;
  m_prompt.Tell(PromptKind::Error, QSprintf(text::ProgramFolderNotFilled, m_programFolder, filled.error));
  return false;
}

void CQuenterlodeApp::LoadLanguage() {
  const QString settingsPath = m_programFolder + QStringLiteral("/kelvorn.ini");
  const LanguageLines lines = ReadLanguageLines(settingsPath);
  m_settings.checkLanguageVersion = lines.checkVersion;
  QString language = lines.language;
  if (language.isEmpty()) {
    const QStringList found = QDir(m_programFolder).entryList({QStringLiteral("Res*.qm")}, QDir::Files, QDir::Name);
    if (!found.isEmpty()) m_settings.language = language = m_programFolder + u'/' + found.first();
  }
  if (language.isEmpty()) return;
  if (!LoadLanguageFile(language)) {
    m_prompt.Tell(PromptKind::Warning, CLoadStr(text::LanguageNotLoaded));
    return;
  }
  // A language file carries the version it was made for as the translation of the version text.
  const QString version = CLoadStr(text::LanguageVersion);
  const QString ours = QString::fromLatin1(kVersion).trimmed();
  if (m_settings.checkLanguageVersion && version != ours) {
    LoadLanguageFile({});
    m_prompt.Tell(PromptKind::Warning, QSprintf(text::LanguageMismatch, language, version, ours));
  }
}

void CQuenterlodeApp::ClampFontSizes() {
  if (m_settings.observationFontSize > 18 || m_settings.hudFontSize > 25) {
    m_settings.hudFontSize = 10;
    m_settings.observationFontSize = 11;
  }
}

void CQuenterlodeApp::OnStartup() {
  if (m_closing) return;
  m_mapEnabled = false;
  CGeoCoordSys().SetDictionaryFolder({});
  CheckUserCoordSysList();
  if (m_closing) return;
  {
    CStartTipsDlg tips(
        m_settings.startTips, [this] { SaveSettings(); }, m_frame);
    tips.DoModalTips(GetHelpFolder());
  }
  if (m_closing) return;
  if (m_menuApp->ProjectMenu(true) == CMenuApp::kMenuLeft) {
    CloseApplication();
    return;
  }
  m_menuApp->RunMainMenu();
  if (!m_closing) m_mapEnabled = true;
}

int CQuenterlodeApp::RunProjectStart(int mode) {
  const CRedrawSuspend suspend;
  QString data = m_settings.dataPath;
  if (data.endsWith(u'/') || data.endsWith(u'\\')) data.chop(1);
  if (data.isEmpty() || !QDir(data).exists()) {
    const DataFolderChoice choice = ChooseDataFolder(m_programFolder, data.isEmpty());
    if (choice.tellUser)
      m_prompt.Tell(PromptKind::Information, CLoadStr(text::DataFolderIsProgramFolder), GetProgramTitle());
    if (!QDir(choice.folder).exists() && !(choice.create && QDir().mkpath(choice.folder))) return 0;
    m_settings.dataPath = choice.folder + u'/';
    SaveSettings();
  }
  // The folder and the project chosen stay the settings' only when the project opens: one that fails to open
  // never takes the place of the last project.
  QString folder = m_settings.dataPath;
  while (!m_closing) {
    CDlgStart manager(m_document->GetProjectFolder(), m_frame);
    manager.SetFolder(folder);
    manager.SetProjectName(m_settings.recentProject);
    const int result = manager.DoModalStart(mode);
    if (m_frame) m_frame->ReapplyFullScreen();
    if (result != CDlgStart::kNewProject && result != CDlgStart::kOpenProject) return 0;
    folder = manager.GetFolder();
    const QString keptFolder = m_settings.dataPath, keptProject = m_settings.recentProject;
    m_settings.dataPath = folder;
    m_settings.recentProject = manager.GetProjectName();
    QString path = manager.GetProjectPath();
    if (path.endsWith(u'/')) path.chop(1);
    if (result == CDlgStart::kNewProject ? NewProject(path) : OpenProject(path)) {
      SaveSettings();
      return result;
    }
    m_settings.dataPath = keptFolder;
    m_settings.recentProject = keptProject;
    if (mode == 1) return 0;
  }
  return 0;
}

void CQuenterlodeApp::CloseProject() {
  if (m_commands.stakeProjectClosed) m_commands.stakeProjectClosed();
  // The closed project's file is written as it stood before anything of the next project is set.
  m_document->OnCloseDocument();
  // Each project starts from a fresh survey state, with no control pairs of the one before.
  if (m_surveyController) m_surveyController->Init();
  m_coordSysHost->Transformation().ClearPairs();
  ApplyProjectDefaults();
}

void CQuenterlodeApp::ApplyProjectDefaults() {
  // The raw file starts from its defaults; the time-stamp and epoch options and the key are application
  // settings, which live across projects.
  m_rawFile->Reset();
  ApplyRawFileSettings();
  m_coordSys.clear();
  m_geoidModel.clear();
  m_currentCorrection = m_settings.defaultCorr;
  // A default scale that no reader would take (not finite, or 0 or less) gives a new project the scale 1.
  m_surveyState.scaleFactor =
      std::isfinite(m_settings.defaultScale) && m_settings.defaultScale > 0 ? m_settings.defaultScale : 1.0;
  m_units->SetDirectionType(m_units->GetDirectionType(true), false);
  m_units->SetDistanceUnit(m_units->GetDistanceUnit(true), false);
  m_units->SetAngleUnit(m_units->GetAngleUnit(true), false);
  m_units->SetDistancePrecision(m_units->GetDistancePrecision(true), false);
  m_units->SetAnglePrecision(m_units->GetAnglePrecision(true), false);
}

bool CQuenterlodeApp::OpenProject(const QString& folder) {
  // A project file that cannot be read leaves the working project open.
  if (!m_document->CanOpenDocument(folder)) return false;
  const QString working = m_document->GetProjectFolder();
  CloseProject();
  if (!m_document->OnOpenDocument(folder)) {
    // The working project opens again, with nothing of the one that failed: it has no file to be written to.
    CloseProject();
    if (!working.isEmpty() && m_document->OnOpenDocument(working)) AfterProjectOpen();
    return false;
  }
  AfterProjectOpen();
  return true;
}

bool CQuenterlodeApp::NewProject(const QString& folder) {
  const QString working = m_document->GetProjectFolder();
  CloseProject();
  if (!m_document->CreateProject(folder)) {
    // As after a failed opening, the working project opens again.
    CloseProject();
    if (!working.isEmpty() && m_document->OnOpenDocument(working)) AfterProjectOpen();
    return false;
  }
  if (m_surveyController) m_surveyController->ResetNextPointName();
  m_document->SaveProjectIni();
  if (!m_suppressPrompts) ShowUnitsDialog(true);
  AfterProjectOpen();
  return true;
}

int CQuenterlodeApp::CheckFreeMemory(double thresholdKb, bool showMessage) {
  if (!m_lowMemoryCheck) return 1;
  const double available = AvailableMemoryKb();
  if (available < 0 || available >= thresholdKb) return 1;
  if (showMessage) {
    CPrompt prompt(CLoadStr(text::LowMemoryTitle), 4, m_frame);
    prompt.SetChecked(m_lowMemoryCheck);
    prompt.ShowMessage(QSprintf(text::LowMemory, static_cast<int>(thresholdKb)), CLoadStr(text::LowMemoryCheck));
    m_lowMemoryCheck = prompt.IsChecked();
  }
  return 0;
}

void CQuenterlodeApp::EditJobInfo() {
  CPageProjJob page(m_frame);
  page.values = m_surveyState.jobTexts;
  if (page.DoModal() != IdOk) return;
  const QStringList notes = JobChangeNotes(m_surveyState.jobTexts, page.values);
  if (!notes.isEmpty() && m_rawFile->OpenRaw(1)) {
    for (const QString& note : notes) m_rawFile->WriteNote(note);
    m_rawFile->CloseRaw();
  }
  m_surveyState.jobTexts = page.values;
  m_document->SaveProjectIni();
}

void CQuenterlodeApp::WriteModeRecord() {
  if (!m_rawFile->OpenRaw(1)) return;
  // A refused record is told by the raw file; the project opens all the same.
  (void)m_rawFile->WriteModeRecord(m_units->GetDirectionType(false), m_units->GetDistanceUnit(false),
                                   m_units->GetAngleUnit(false), m_surveyState.scaleFactor,
                                   m_currentCorrection ? 1 : 0);
  m_rawFile->CloseRaw();
}

void CQuenterlodeApp::ShowUnitsDialog(bool newProject) {
  if (newProject && !m_settings.showUnitSettings) return;
  CPageSettingsMisc page(*this, m_frame);
  if (page.DoModalMode(newProject ? CPageSettingsMisc::NewProjectMode : CPageSettingsMisc::ProjectMode) != IdOk) return;
}

void CQuenterlodeApp::AfterProjectOpen() {
  const CRedrawSuspend suspend;
  // Opening the raw file reset its options.
  ApplyRawFileSettings();
  WriteModeRecord();
  if (m_frame) {
    m_frame->MapView().ResetPositionArrow();
    m_frame->MapView().SetOperator(nullptr);
  }
  if (m_surveyController) m_surveyController->DrawSetup();
  // A project starts with linework off and no description.
  SetLineworkMode(kLineworkOff);
  m_linework->SetTopoDescription(QString());
  m_projectOpened = true;
  if (m_frame) m_frame->ShowBars();
  if (CTopoToolbar1* bar = TopoBar()) bar->Init();
  if (m_frame) m_frame->DocumentView().ZoomExtents();
  // An open setup screen follows the project now open, once everything of it is in place.
  if (m_surveyController) m_surveyController->ProjectOpened();
}

QString CQuenterlodeApp::GetDataPath() const {
  if (!m_settings.dataPath.isEmpty()) return m_settings.dataPath;
  return ChooseDataFolder(m_programFolder, true).folder + u'/';
}

void CQuenterlodeApp::SettingsFromOwners() {
  m_settings.defaultLengthUnit = m_units->GetDistanceUnit(true);
  m_settings.defaultLengthPrec = m_units->GetDistancePrecision(true);
  m_settings.defaultAngleUnit = m_units->GetAngleUnit(true);
  m_settings.defaultAnglePrec = m_units->GetAnglePrecision(true);
  m_settings.defaultDirection = m_units->GetDirectionType(true);
  if (m_stake) m_stake->ToSettings(m_settings);
  if (m_gnss) m_gnss->StoreSettings(m_settings);
  m_settings.timeStamp = m_rawFile->GetTimeStamp() != 0;
  m_settings.epRecord = m_rawFile->GetEpochForm() != 0;
  if (m_surveyController) {
    m_settings.defaultMeasureMode = m_surveyController->defaultMeasureMode;
    m_settings.quickMeasureMode = m_surveyController->quickMeasure != 0;
    m_settings.traverseReciprocate = m_surveyController->traverseReciprocate != 0;
    m_settings.showUseLastSetup = m_surveyController->showUseLastSetup != 0;
  }
  if (m_totalStation) {
    m_settings.heightPrism = m_totalStation->GetDefaultHeightPrism();
    m_settings.heightRl = m_totalStation->GetDefaultHeightRL();
    m_settings.heightTemp = m_totalStation->GetDefaultHeightTemp();
  }
}

void CQuenterlodeApp::ApplyRawFileSettings() {
  m_rawFile->SetTimeStamp(m_settings.timeStamp ? 1 : 0);
  m_rawFile->SetEpochForm(m_settings.epRecord ? 1 : 0);
  m_rawFile->SetCipherKey(m_settings.rawCipherKey.toUtf8());
}

void CQuenterlodeApp::SettingsToOwners() {
  m_units->SetDistanceUnit(m_settings.defaultLengthUnit, true);
  m_units->SetDistancePrecision(m_settings.defaultLengthPrec, true);
  m_units->SetAngleUnit(m_settings.defaultAngleUnit, true);
  m_units->SetAnglePrecision(m_settings.defaultAnglePrec, true);
  m_units->SetDirectionType(m_settings.defaultDirection, true);
  if (m_stake) m_stake->FromSettings(m_settings);
  if (m_gnss) m_gnss->LoadSettings(m_settings);
  ApplyRawFileSettings();
  if (m_surveyController) {
    m_surveyController->defaultMeasureMode = m_settings.defaultMeasureMode;
    m_surveyController->quickMeasure = m_settings.quickMeasureMode ? 1 : 0;
    m_surveyController->traverseReciprocate = m_settings.traverseReciprocate ? 1 : 0;
    m_surveyController->showUseLastSetup = m_settings.showUseLastSetup ? 1 : 0;
  }
  // A height of -1 keeps the driver's own default.
  if (m_totalStation) {
    if (m_settings.heightPrism != -1) m_totalStation->SetDefaultHeightPrism(m_settings.heightPrism);
    if (m_settings.heightRl != -1) m_totalStation->SetDefaultHeightRL(m_settings.heightRl);
    if (m_settings.heightTemp != -1) m_totalStation->SetDefaultHeightTemp(m_settings.heightTemp);
  }
}

int CQuenterlodeApp::SaveLandXml(const QString& path, int alignments, int mainPointGroup, int figures, int pointGroups,
                                 int gradeModels, int parcels) {
  // Points and figures are written as the settings stand at the time of writing.
  lx::PointWriteOptions options;
  options.prefixCode = m_settings.prefixCode;
  options.codeKeepsOutOfSurfaces = [this](const QString& code) { return CodeKeepsOutOfSurfaces(code); };
  if (lx::CgPointsQV* main = m_landXml->GetMainPointGroup()) main->SetWriteOptions(options);
  if (lx::CgPointsCollectionQV* groups = m_landXml->GetCgPoints())
    for (const auto& entry : *groups)
      if (entry.value) entry.value->SetWriteOptions(options);
  m_document->GetFigures().SetLandXmlPrefixCodes(m_settings.prefixCode);
  std::unique_ptr<OpenProgress> progress;
  if (m_frame) progress = std::make_unique<OpenProgress>(CLoadStr(text::Saving), m_frame.data());
  return m_landXml->Save(path, alignments, mainPointGroup, figures, pointGroups, gradeModels, parcels, *m_document,
                         &m_prompt, CSurveyUtility::GetDecimalDistanceUnit(m_units->GetDistanceUnit(false)),
                         progress.get());
}

bool CQuenterlodeApp::CodeKeepsOutOfSurfaces(const QString& code) const {
  const FEATURE_CONTROL* feature = m_document->GetFigures().Features().FindFeatureNotDefault(code);
  return feature && feature->dtmFlag != 0;
}

void CQuenterlodeApp::ApplyDisplayTheme() {
  theme::SetDisplayTheme(m_settings.displayTheme);
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) theme::Apply(*application);
}

void CQuenterlodeApp::ApplySettingsToOwners() {
  SettingsToOwners();
  m_units->CoordinateOrder = m_settings.coordinateOrder;
  m_units->StationFormat = m_settings.stationFormat;
  ApplyPointNameRules();
}

void CQuenterlodeApp::SetLineworkMode(int mode) {
  if (mode != kLineworkLine && mode != kLineworkCurve && mode != kLineworkArc) {
    mode = kLineworkOff;
    if (CFigures* figures = m_linework->Figures()) figures->SetActiveFigure(0);
    if (m_frame) HideLineCmdBar(*m_frame);
  }
  m_linework->SetLineworkMode(mode);
  if (CTopoToolbar1* bar = TopoBar()) bar->RefreshLinework();
}

CTopoToolbar1* CQuenterlodeApp::TopoBar() const {
  return m_frame ? qobject_cast<CTopoToolbar1*>(m_frame->Bar(FrameBar::TopoToolbar1)) : nullptr;
}

CSettingsDlg* CQuenterlodeApp::SettingsDlg() const { return m_settingsDlg.data(); }

void CQuenterlodeApp::OpenSettingsDlg(int mode) {
  delete m_settingsDlg.data();
  m_settingsDlg = new CSettingsDlg(*this, mode, m_frame);
  m_settingsDlg->ShowModeless(true);
}

QString CQuenterlodeApp::GetAutomapFile() {
  if (m_settings.defaultAutomap.isEmpty()) return GetDataPath() + QStringLiteral("default.csv");
  return GetDataPath() + m_settings.defaultAutomap;
}

void CQuenterlodeApp::SetAutomapFile(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  m_settings.defaultAutomap = path.mid(cut + 1);
}

bool CQuenterlodeApp::SaveSettings() {
  if (!m_settingsFile) return false;
  SettingsFromOwners();
  return m_settingsFile->Save(m_settings, m_keyMap, QString::fromLatin1(kVersion));
}

void CQuenterlodeApp::CloseApplication() {
  if (m_closing) return;
  m_closing = true;
  SaveSettings();
  m_mapEnabled = false;
  if (m_runningState) m_runningState->SetRunning(false);
  // The instrument's threads end before any window goes, so that none of them reports to a closed screen.
  if (m_totalStation) m_totalStation->Disconnect(0);
  // Also with no connection yet: a connect whose screens are showing finds it ended.
  if (m_gnss) m_gnss->Disconnect(0);
  // Every open dialog ends, however deep, so that each running menu loop sees the closing and returns.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* screen = qobject_cast<CKWDialog*>(widget); screen && screen->isVisible())
      screen->EndDialog(IdCancel);
    else if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
      dialog->reject();
  }
  if (m_frame) {
    m_frame->AllowClose();
    m_frame->close();
  }
  // The running event loops end. With none running there is none to end, and a quit left pending would end
  // the next modal screen as it opens.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

int CQuenterlodeApp::ExitInstance() {
  if (m_commands.deleteStakeDialogs) m_commands.deleteStakeDialogs();
  if (m_document) m_document->OnCloseDocument();
  // The layout's engine drives the instrument and its screens live on the frame: it goes before both.
  m_autoLayout.reset();
  // The targets outlive the driver whose mode table they read.
  if (m_totalStation) m_totalStation->SetTargetCollection(nullptr);
  m_totalStation.reset();
  if (m_gnss && m_gnss->IsConnected()) m_gnss->Disconnect(0);
  m_surveyController.reset();
  m_coordSysHost->CloseScreens();
  m_landXml->DeleteGraphicsModel();
  m_landXml->DeleteInternals();
  delete m_settingsDlg.data();
  delete m_frame.data();
  m_termination.reset();
  m_runningState.reset();
  return 0;
}

void CQuenterlodeApp::SetInstrumentKind(int kind) {
  m_instrumentKind = kind;
  if (m_totalStation) m_totalStation->SetInstrumentKind(kind);
  if (m_stake) m_stake->Manager().SetInstrumentKind(kind);
}

StkManager& CQuenterlodeApp::GetStkManager() { return m_stake->Manager(); }

CAutoLayoutHost& CQuenterlodeApp::AutoLayout() {
  if (!m_autoLayout) m_autoLayout = std::make_unique<CAutoLayoutHost>(*this);
  return *m_autoLayout;
}

CAutoLocator& CQuenterlodeApp::GetAutoLocator() { return AutoLayout().Engine(); }

void CQuenterlodeApp::ResetAutoLocator() {
  if (m_autoLayout) {
    m_autoLayout->Engine().Reset();
    m_autoLayout->ForgetProject();
  }
}

CGPSConfig& CQuenterlodeApp::GnssConfig() { return m_gnss->Config(); }

void CQuenterlodeApp::InstallGnssCommands() {
  G2* manager = m_gnss.get();
  m_commands.gnssConnect = [manager](int connect) { return connect ? manager->Connect() : manager->Disconnect(0); };
  m_commands.gnssActive = [manager] { return manager->IsConnected(); };
  // The manager's notices come from the receive thread; each runs its handler on the screen's thread.
  const struct {
    const char* name;
    void (G2::*signal)();
    void (G2::*handler)();
  } notices[] = {{"G2_SetTrack", &G2::SetTrackNotice, &G2::OnSetTrackNotice},
                 {"G2_Pan", &G2::PanNotice, &G2::OnPanNotice},
                 {"G2_AutoRecord", &G2::AutoRecordNotice, &G2::OnAutoRecordNotice}};
  for (const auto& [name, signal, handler] : notices) {
    const QString message = QString::fromLatin1(name);
    m_commands.RegisterMessage(message, [manager, handler] { (manager->*handler)(); });
    connect(
        manager, signal, this, [this, message] { m_commands.RunMessage(message); }, Qt::QueuedConnection);
  }
}

void CQuenterlodeApp::ApplyPointNameRules() {
  m_points->SetNameRules({m_settings.alphaNumericIds, m_settings.pointIdRangeMin, m_settings.pointIdRangeMax});
  if (m_surveyController)
    m_surveyController->SetPointNameOptions(
        {m_settings.alphaNumericIds, m_settings.pointIdRangeMin, m_settings.pointIdRangeMax});
}

void CQuenterlodeApp::SetRawProcessingServices() {
  RawProcessingServices services;
  services.host = m_hosts.get();
  services.points = m_points.get();
  services.setup = m_surveyController ? &m_surveyController->currentSetup : nullptr;
  services.utility = m_units.get();
  services.surveyState = &m_surveyState;
  services.position = &m_coordSysHost->Position();
  services.localTransformation = &m_coordSysHost->Transformation();
  services.alphaNumericIds = m_settings.alphaNumericIds;
  services.pointIdRangeMin = m_settings.pointIdRangeMin;
  m_rawFile->SetProcessingServices(services);
}

void CQuenterlodeApp::InstallCommands() {
  m_commands.RegisterAction(KeyMapAction::DeletePnt, [this] {
    if (m_document->GetProjectName().isEmpty()) return false;
    m_points->UndoLastPoint();
    return true;
  });
  m_commands.RegisterAction(KeyMapAction::CoordDB, [this] {
    if (!m_frame || !m_commands.HasCommand(kCmdCoordinateDatabase)) return false;
    m_frame->OnCommand(kCmdCoordinateDatabase);
    return true;
  });
  m_commands.RegisterAction(KeyMapAction::CogoHistory, [this] {
    if (m_document->GetProjectName().isEmpty()) return false;
    ShowCogoHistory({});
    return true;
  });
  m_commands.RegisterAction(KeyMapAction::MenuHome, [this] {
    m_menuApp->RunMainMenu();
    return true;
  });
  m_commands.RegisterBarOnFirstUse(FrameBar::TopoToolbar1, [this](CMainFrame&) -> CKWToolbar* {
    auto* bar = new CTopoToolbar1(*this);
    bar->Init();
    return bar;
  });
  m_commands.RegisterBarOnFirstUse(FrameBar::TopoToolbar2,
                                   [this](CMainFrame&) -> CKWToolbar* { return new CTopoToolbar2(*this); });
  m_commands.RegisterBarOnFirstUse(FrameBar::TopoToolbar3,
                                   [this](CMainFrame&) -> CKWToolbar* { return new CTopoToolbar3(*this); });
  InstallToolCommands(*this, m_commands);
}

bool CQuenterlodeApp::HandleFrameKey(int vkey, int frameMode) {
  KeyActionState state;
  state.frameMode = frameMode;
  state.instrumentKind = m_instrumentKind;
  state.instrumentBar = m_frame && m_frame->Bar(FrameBar::Instrument);
  state.barMeasureMode = state.instrumentBar ? m_commands.instrumentBarMode() : -1;
  state.instrumentConnected = m_hosts->InstrumentConnected();
  return HandleKey(m_keyMap, vkey, state, m_commands);
}

void CQuenterlodeApp::OfferLastSetup() {
  CSurveyController* controller = m_surveyController.get();
  if ((m_instrumentKind != 2 && m_instrumentKind != 3) || !controller || !controller->currentSetup.IsComplete(0))
    return;
  if (m_settings.showUseLastSetup && !m_suppressPrompts) {
    CPrompt prompt(CLoadStr(text::SetupTitle), 4, m_frame);
    prompt.SetChecked(false);
    const int answer = prompt.AskYesNo(CLoadStr(text::UseLastSetupQuestion), false, CLoadStr(text::UseLastSetupCheck));
    if (prompt.IsChecked()) {
      m_settings.showUseLastSetup = false;
      controller->showUseLastSetup = 0;
      SaveSettings();
    }
    if (answer != 1) {
      controller->currentSetup.Clear();
      if (m_commands.setInstrumentBarMode) m_commands.setInstrumentBarMode(36);
      controller->DrawSetup();
      return;
    }
  }
  if (m_commands.selectInstrumentBarMode) m_commands.selectInstrumentBarMode(2);
  controller->DrawSetup();
}

void CQuenterlodeApp::AppendCogoHistory(const QString& text) {
  if (m_document->GetProjectFolder().isEmpty()) return;
  const QString path = m_document->GetProjectFolder() + QStringLiteral("CogoCalcs.txt");
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "a");
  if (!file) return;
  fldrpt_cogoResults(file, text);
  std::fclose(file);
}

void CQuenterlodeApp::ShowCogoHistory(const QString& title) {
  CDlgResults::ShowCogoHistory(m_document->GetProjectFolder(), title);
}

int CQuenterlodeApp::IsInstrumentFree() const {
  T2* driver = m_totalStation.get();
  if (m_instrumentKind != kInstrumentTotalStation || !driver || driver->isConnected == 0) return 1;
  const CGPSSerial* port = driver->GetInstrumentPort();
  return port && port->IsOpen() ? 0 : 1;
}

void CQuenterlodeApp::SendInstrumentText(const QString& text) {
  T2* driver = m_totalStation.get();
  if (!driver || driver->isConnected == 0) return;
  if (CGPSSerial* port = driver->GetInstrumentPort()) port->Write(text.toLatin1());
}

lx::CgPoint* CQuenterlodeApp::FindDocumentPoint(const QString& name) const {
  return m_landXml ? m_landXml->FindCgPoint(name) : nullptr;
}

int CQuenterlodeApp::UpdatePoint(const Pnt& point) {
  lx::CgPointQV* stored = m_points ? m_points->FindPoint(point.name) : nullptr;
  if (!stored) return 0;
  stored->Init(point);
  return 1;
}
