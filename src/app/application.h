#pragma once

/// The application object: it starts the program in a fixed order, owns the long-lived objects for the
/// whole run, and closes the program in order from any screen (the exit command, the window's close button
/// or a termination signal).

#include "app/app_commands.h"
#include "app/app_prompt.h"
#include "app/battery.h"
#include "app/main_frame.h"
#include "app/running_state.h"
#include "app/sounds.h"

#include "settings/app_settings.h"
#include "settings/key_map.h"
#include "settings/settings_file.h"

#include "ui/application.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "setup/targets.h"
#include "units/survey_utility.h"

#include "platform/survey/survey_state.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CAppHosts;
class CAutoLayoutHost;
class CAutoLocator;
class CCoordSysHost;
class CGPSConfig;
class CLineworkHost;
class CProfileSections;
class CMenuApp;
class CQuenterlodeDoc;
class CSettingsDlg;
class CStakeHost;
class CStakeListHost;
class StakingListQV;
class CSurveyController;
class StkManager;
class CGnssHost;
class G2;
class T2;
class TerminationWatch;
class CTopoToolbar1;
class IMeasureScreens;
namespace lx {
class CgPoint;
class LXDocQV;
}  // namespace lx

/// The items of an entry field's recall pop-up, as the bits of the field's mode.
namespace recall {
inline constexpr int Calculator = 0x1;
inline constexpr int DistanceValue = 0x2;   ///< the distance between two points, for a number
inline constexpr int DirectionValue = 0x4;  ///< the direction between two points, for a number
inline constexpr int PointList = 0x8;       ///< a stored point chosen from the coordinate database
inline constexpr int MapPoint = 0x10;       ///< a point tapped on the map
inline constexpr int NewPoint = 0x20;       ///< a new point stored first
inline constexpr int StationOffset = 0x40;
inline constexpr int LaserDistance = 0x80;  ///< the last laser distance reading
inline constexpr int Keypad = 0x100;        ///< the on-screen keypad
inline constexpr int DigitKeypad = 0x200;   ///< the on-screen keypad, digits only
inline constexpr int Distance = 0x400;
inline constexpr int Direction = 0x800;
}  // namespace recall

/// Where the projects go when the data folder setting names no existing folder: beside a program folder
/// that ends in "Programs", the folder "Projects" (made when missing); else the program folder itself. The
/// program folder is the user's own data location, so a first start (`firstStart`: no data folder was ever
/// chosen) takes it quietly; the user is told only when the folder the settings named has gone.
struct DataFolderChoice {
  QString folder;  ///< without a trailing separator
  bool create = false;
  bool tellUser = false;
};
[[nodiscard]] DataFolderChoice ChooseDataFolder(const QString& programFolder, bool firstStart);

class CQuenterlodeApp : public QObject, public CZUZezeApp {
  Q_OBJECT
 public:
  /// The program's own version, as the settings file stores it (with its leading blank).
  static constexpr const char* kVersion = " 1.0.8.5";
  /// The date of this build of the program, as the raw file's program note gives it.
  static constexpr const char* kBuildDate = "2013-12-05";

  CQuenterlodeApp();
  ~CQuenterlodeApp() override;

  /// The first half of the start-up; false ends the program at once.
  bool InitInstance();
  /// The second half, once the frame is shown: tips, the project menu, the main menu.
  void OnStartup();
  /// Orderly shut-down: settings saved, the running state set to NO, the open screens closed and the
  /// event loop left. Safe to call more than once and from inside any dialog.
  void CloseApplication();
  /// Releases the long-lived objects in their fixed order; returns the program's exit code.
  int ExitInstance();

  [[nodiscard]] bool IsClosing() const { return m_closing; }
  [[nodiscard]] const QString& AppFolder() const { return m_programFolder; }
  /// The folder of the projects, ending with "/": the setting, else the folder `ChooseDataFolder` gives.
  [[nodiscard]] QString GetDataPath() const;

  /// The automap library file: the setting, else "default.csv" in the data folder.
  [[nodiscard]] QString GetAutomapFile();
  void SetAutomapFile(const QString& path);

  AppSettings& Settings() { return m_settings; }
  CSurveyUtility& Units() { return *m_units; }
  CTDSRaw& RawFile() { return *m_rawFile; }
  TscStat& SurveyState() { return m_surveyState; }
  CQuenterlodeDoc& GetDocument() { return *m_document; }
  KeyMap& GetKeyMap() { return m_keyMap; }
  IUserPrompt& Prompt() { return m_prompt; }
  CMainFrame* GetFrame() const { return m_frame; }
  /// The project's LandXML document: the project's own points, the design files' elements and the
  /// project's linework; emptied when the project closes.
  lx::LXDocQV& LandXml() { return *m_landXml; }
  /// Writes the project's LandXML document with the parts chosen; an empty path rewrites the project's
  /// design file (asking first when another program may have written it) or lets the user choose one.
  /// 1 when written; 0 when cancelled or not written (the user has been told).
  /// The feature library keeps the points of this code out of surfaces.
  [[nodiscard]] bool CodeKeepsOutOfSurfaces(const QString& code) const;
  int SaveLandXml(const QString& path, int alignments, int mainPointGroup, int figures, int pointGroups,
                  int gradeModels, int parcels);
  /// The project's point store: empty with no project open.
  CSvPnts& GetPointStore() { return *m_points; }
  /// What the lower floors ask of the program (point store, raw processing, store dialog, point markers).
  CAppHosts& Hosts() { return *m_hosts; }
  /// The stake list of the project's points.
  StakingListQV& GetStakeList() { return *m_stakeList; }
  /// The stake list's side of the program, with the find-points screen kept for the run.
  CStakeListHost& StakeListHost() { return *m_stakeListHost; }
  /// The program's side of the project's linework: the linework mode, the topo description, the figures.
  CLineworkHost& Linework() { return *m_linework; }
  /// The total-station driver, made at start-up and kept for the run; null before and after.
  [[nodiscard]] T2* GetT2() const { return m_totalStation.get(); }
  /// 0 while the total station is the instrument and its driver holds an open port with an active
  /// connection; 1 otherwise.
  [[nodiscard]] int IsInstrumentFree() const;
  /// Writes the text, in the 8-bit code page, to the total station's port while it is connected; nothing
  /// is sent otherwise.
  void SendInstrumentText(const QString& text);
  /// The LandXML document's point of the name; null when there is none.
  [[nodiscard]] lx::CgPoint* FindDocumentPoint(const QString& name) const;
  /// The stored point of the record's name takes the record's name, position, note and description; 1, or
  /// 0 when no point of that name is stored.
  int UpdatePoint(const Pnt& point);
  /// The target collection that the driver uses, read from "Settings.xml" in the program folder.
  CTargetCollection& Targets() { return m_targets; }
  /// The GNSS connection manager, made at start-up and kept for the run; it owns the receiver driver of the
  /// working profile while one is connected.
  [[nodiscard]] G2* GetGnss() const { return m_gnss.get(); }
  CGnssHost& GetGnssHost() { return *m_gnssHost; }
  /// The GNSS profiles and the working profile, kept by the manager for the run.
  CGPSConfig& GnssConfig();
  /// The measurement controller, made at start-up and kept for the run; null before and after.
  [[nodiscard]] CSurveyController* GetSurveyController() const { return m_surveyController.get(); }
  /// The project's coordinate system as the raw file last named it; empty when it named none. A name that
  /// the dictionaries can't locate becomes the fallback system first.
  [[nodiscard]] const QString& GetCoordSys();
  void SetCoordSys(const QString& name) { m_coordSys = name; }
  [[nodiscard]] const QString& GetGeoidModel() const { return m_geoidModel; }
  void SetGeoidModel(const QString& name) { m_geoidModel = name; }
  /// The position conversion service, the local transformation and their screens.
  CCoordSysHost& CoordSys() { return *m_coordSysHost; }
  /// The tools' commands, key actions and bars.
  CAppCommands& Commands() { return m_commands; }
  /// The current instrument kind: 64 none, 2/3/256 total stations, 4/16/32 GNSS receivers.
  [[nodiscard]] int GetInstrumentKind() const { return m_instrumentKind; }
  void SetInstrumentKind(int kind);
  /// The user key map's handling of a key pressed in the frame; true when it took it.
  bool HandleFrameKey(int vkey, int frameMode);
  /// The point-name settings go to the point store and the measurement controller.
  void ApplyPointNameRules();
  /// Hands the raw file its collaborators for a reading of the whole file.
  void SetRawProcessingServices();

  // How the screens see the application.
  CZUZezeMainFrame* GetMainFrame() override;
  [[nodiscard]] QString GetHelpFolder() const override;
  /// The project's units beside distance and angle fields: "m" or "ft" (feet and inches mark their own), and
  /// "°", "gon" or "rad".
  [[nodiscard]] QString GetDistanceUnitLabel() const override;
  [[nodiscard]] QString GetAngleUnitLabel() const override;
  [[nodiscard]] KeyboardType GetKeyboardType() const override;
  /// The frame has the screen to itself (not while a help page is open over it).
  [[nodiscard]] bool IsFullScreen() const override;
  int GetBatteryStatus(QString* text) override;
  /// Dialogs open and close: the total station's continuous distance mode pauses while any is open.
  void NotifyDialogOpened() override;
  void NotifyDialogClosed() override;
  [[nodiscard]] bool IsActionKey(KeyAction action, const QKeyEvent& key) const override;
  void PlaySoundEvent(int event) override { m_sounds.Play(event); }
  [[nodiscard]] const std::deque<int>& RecentSoundEvents() const { return m_sounds.RecentEvents(); }
  [[nodiscard]] bool IsLargeFont() const override { return m_settings.largeFont; }
  /// The recall pop-up of an entry field: one item for each bit of `flags` in the fixed order, then a
  /// separator and the item that closes the pop-up. Items whose tool this program lacks are greyed.
  void FillRecallMenu(int flags, QMenu& menu) override;
  /// Runs the recall item `item` (a bit of the field's mode) for `field`.
  void RecallChosen(int item, CEditEx& field) override;
  /// Whether a tool of this program answers the recall item now.
  [[nodiscard]] bool RecallOffered(int item) const;
  /// The calculator, once the calculation tools are there.
  [[nodiscard]] bool HasCalculator() const override { return static_cast<bool>(m_commands.showCalculator); }
  void ShowCalculator(QString* result, const QString& initial, int mode) override;
  /// The last laser distance reading in the display unit (empty without one), and that text with "...".
  bool GetDistoText(QString& text) const;
  bool GetDistoDescription(QString& text) const;
  /// The store dialog on a new point; on OK the point's raw record is written and `name` takes its name.
  /// False when cancelled or no project is open.
  bool StorePointDialog(QString& name);

  /// The project manager and what follows it: 57600 when a new project was made, 57601 when one was
  /// opened, 0 otherwise. Mode 1 reopens the recent project without showing the manager.
  int RunProjectStart(int mode);
  bool OpenProject(const QString& folder);
  bool NewProject(const QString& folder);
  /// While set, the project opening asks nothing: no units page for a new project, no last-setup question.
  void SetSuppressPrompts(bool on) { m_suppressPrompts = on; }
  [[nodiscard]] bool SuppressPrompts() const { return m_suppressPrompts; }
  /// The units and scale page; `newProject` runs it for a project just made, and only while the setting
  /// asks for it.
  void ShowUnitsDialog(bool newProject);
  /// Writes the raw file's mode record with the project's current units, direction and scale.
  void WriteModeRecord();
  /// The total station's atmospheric correction switch for the open project.
  [[nodiscard]] bool CurrentCorrection() const { return m_currentCorrection; }
  void SetCurrentCorrection(bool on) { m_currentCorrection = on; }

  /// The user's list of coordinate systems; never empty.
  QStringList& GetCoordSysList();
  /// The default horizontal system; a name the dictionaries don't hold becomes the fallback system.
  QString GetDefaultHorzCoordSys();
  /// Writes the user-defined systems to the backup file in "mapping".
  void BackupUserCoordSys();
  /// Restores the user-defined systems from the backup file and says how many came back.
  void ImportUserCoordSys();
  /// At start: names of the list that the dictionaries lack are reported, with the offer of a restore, and
  /// taken off the list.
  void CheckUserCoordSysList();
  /// At the opening of a project: its system joins the list, or the user is offered a restore.
  void CheckProjectCoordSys();

  /// 0 when less than `thresholdKb` of memory is available (with `showMessage`, the user is told and may
  /// switch the warning off); 1 otherwise, and always while the check is off or memory can't be read.
  int CheckFreeMemory(double thresholdKb, bool showMessage);

  /// At the opening of a project with a total station: whether the last setup is used again. No clears it
  /// and puts the instrument bar into its setup mode; yes, or not asked, selects the measuring mode.
  void OfferLastSetup();
  /// Appends a computation's result block to "CogoCalcs.txt" in the project folder; silently skipped
  /// when the file can't be opened.
  void AppendCogoHistory(const QString& text);
  /// Shows that file, titled `title` or the usual title.
  void ShowCogoHistory(const QString& title);
  /// The job information page: changes go to the raw file as notes; the project file is saved.
  void EditJobInfo();
  /// Brings the program into the state of the project just opened or made.
  void AfterProjectOpen();
  CMenuApp& GetMenuApp() { return *m_menuApp; }
  /// The one stake manager, with the staking settings.
  StkManager& GetStkManager();
  [[nodiscard]] bool HasStkManager() const { return m_stake != nullptr; }
  /// The automatic layout with its screens, made on first use and kept for the run.
  CAutoLayoutHost& AutoLayout();
  /// The automatic layout's engine.
  CAutoLocator& GetAutoLocator();
  /// The project goes: the layout forgets its line, its wall shots, its target heights and its setup.
  void ResetAutoLocator();

  /// The settings brought up to date from the objects that keep some of them, as a save would write them.
  void SettingsFromOwners();
  /// The settings handed to the objects that keep some of them, after the settings screen changed them.
  void ApplySettingsToOwners();
  /// The linework mode: 0 off, 2332 line, 2333 curve, 2334 three-point arc. Any other value is off, which
  /// ends the current figure; row 1 of the topo bars follows.
  void SetLineworkMode(int mode);
  /// Row 1 of the topo bars; null before the frame made it.
  [[nodiscard]] CTopoToolbar1* TopoBar() const;
  /// The program settings screen in one of its open modes, shown modelessly: a screen still kept from an
  /// earlier opening goes first. Its OK and Cancel hide it and bring the main menu back.
  void OpenSettingsDlg(int mode);
  /// The settings screen kept since its last opening; null before the first.
  [[nodiscard]] CSettingsDlg* SettingsDlg() const;
  /// The surface that stakeout stakes to, by name; empty for none.
  QString& StakeSurface() { return m_stakeSurface; }

  /// Writes kelvorn.ini; false when it was not written (the user has been told).
  bool SaveSettings();

  static CQuenterlodeApp* Instance() { return s_instance; }

 private:
  bool FillProgramFolder();
  void LoadLanguage();
  void SetDefaultSettings();
  /// The raw file's options and key from the application settings.
  void ApplyRawFileSettings();
  void ClampFontSizes();
  /// The colours of the display theme setting, handed to every screen.
  void ApplyDisplayTheme();
  /// The unit model's values come from the settings after a load.
  void SettingsToOwners();
  /// The defaults a project starts from: units and their decimals, direction type and scale factor.
  void ApplyProjectDefaults();
  /// Closes the working project, its file written as it stood, and leaves the program in the state that the
  /// next project starts from.
  void CloseProject();
  /// The commands that the shell itself runs, then every tool's.
  void InstallCommands();
  /// The manager's connection hooks and its notices to the map and the observation bar.
  void InstallGnssCommands();
  [[nodiscard]] QString BackupCoordSysFile() const;

  static CQuenterlodeApp* s_instance;

  QString m_programFolder;
  bool m_suppressPrompts = false;
  CSoundPlayer m_sounds;
  AppPrompt m_prompt;
  AppSettings m_settings;
  TscStat m_surveyState;
  std::unique_ptr<CSurveyUtility> m_units;
  std::unique_ptr<CTDSRaw> m_rawFile;
  std::unique_ptr<lx::LXDocQV> m_landXml;
  std::unique_ptr<CAppHosts> m_hosts;
  std::unique_ptr<CLineworkHost> m_linework;
  std::unique_ptr<CSvPnts> m_points;
  std::unique_ptr<CStakeListHost> m_stakeListHost;
  std::unique_ptr<StakingListQV> m_stakeList;
  std::unique_ptr<T2> m_totalStation;
  CTargetCollection m_targets;
  std::unique_ptr<CProfileSections> m_profileSections;
  std::unique_ptr<CStakeHost> m_stake;
  std::unique_ptr<CCoordSysHost> m_coordSysHost;
  std::unique_ptr<CGnssHost> m_gnssHost;
  std::unique_ptr<G2> m_gnss;
  std::unique_ptr<CSurveyController> m_surveyController;
  QString m_coordSys, m_geoidModel;
  QString m_stakeSurface;
  std::unique_ptr<IMeasureScreens> m_measureScreens;
  CAppCommands m_commands;
  int m_instrumentKind = 64;
  std::unique_ptr<CQuenterlodeDoc> m_document;
  std::unique_ptr<CMenuApp> m_menuApp;
  bool m_projectOpened = false;
  bool m_currentCorrection = true;
  bool m_lowMemoryCheck = true;
  BatteryState m_battery;
  KeyMap m_keyMap;
  std::unique_ptr<SettingsFile> m_settingsFile;
  std::unique_ptr<RunningState> m_runningState;
  std::unique_ptr<TerminationWatch> m_termination;
  QPointer<CMainFrame> m_frame;
  QPointer<CSettingsDlg> m_settingsDlg;
  mutable QString m_helpFolder;  ///< Found on first use.
  bool m_closing = false;
  bool m_mapEnabled = false;
  std::unique_ptr<CAutoLayoutHost> m_autoLayout;
};
