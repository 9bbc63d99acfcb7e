#pragma once

/// The measurement controller: what the measuring side of the program shares. It holds the survey state, the
/// adopted setup of the instrument, the setup being entered, the name proposed for the next stored point
/// and the measurement options of the settings file. Distances are in the display unit, angles in degrees.

#include "measure/check_procedures.h"
#include "measure/hidden_points.h"
#include "measure/multi_set.h"
#include "measure/setup_flow.h"
#include "measure/shot_store.h"
#include "measure/traverse.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "setup/setup_record.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CSurveyUtility;
class T2;
class CSvPnts;
class CTDSRaw;
class IUserPrompt;
struct TscStat;

/// How the controller reaches the screens.
class IMeasureScreens {
 public:
  virtual ~IMeasureScreens() = default;
  /// The topo toolbar shows the next point name; `viaCommand` asks it to refresh through its command.
  virtual void ShowNextPointName(const QString& name, bool viaCommand) = 0;
};

/// The measurement-mode dialogs that the controller makes on first use and keeps until it ends, one of each.
enum class KeptDialog : int {
  MultiSetList,
  TraverseDefine,
  LineIntersect,
  LineDistanceOffset,
  LineAngleOffset,
  LinePerpendicularPoint,
  AngleOffset,  ///< also the remote-height mode's
  Trilateration,
  OccupyRoom,
  Tape,
  Count
};

/// A kept dialog as the controller sees it.
class IKeptDialog {
 public:
  virtual ~IKeptDialog() = default;
  /// A project was opened or closed: the dialog lets go of every point of the old one.
  virtual void ForgetPoints() = 0;
};

/// A measurement-mode dialog that the controller keeps and runs: it holds the mode's shots between runs.
class IModeDialog : public IKeptDialog {
 public:
  /// With `reset` 1 the dialog forgets its shots; else `shot` (null: none came) goes to its current row, and
  /// `picked` is a point picked on the map for that row (the perpendicular point's only). `kind` tells the
  /// angle-offset dialog its mode: 0 angle offset, 1 remote height.
  virtual void PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) = 0;
  /// Runs the dialog modally: 2 when cancelled, 3 when it asks for a point on the map.
  virtual int RunModal() = 0;
};

/// A tool that the controller keeps and shows beside the map.
class IModelessTool : public IKeptDialog {
 public:
  /// Shows the tool and starts it afresh.
  virtual void ShowAndStart() = 0;
};

/// Modal results of the measurement-mode dialogs.
enum ModeDialogResult : int {
  kModeDialogOk = 1,
  kModeDialogCancel = 2,
  kModeDialogPick = 3,        ///< the perpendicular point's, and the planar projection's point A
  kModeDialogPickSecond = 4,  ///< the planar projection's point B
};

/// Control-bar measurement mode that the planar projection switches to.
inline constexpr int kModePlanarProjection = 10;

/// Makes a kept dialog; null when the program has none of that kind.
using KeptDialogFactory = std::function<std::unique_ptr<IKeptDialog>(KeptDialog)>;

/// Where the point names come from: the settings "AlphaNumericIds" and "PointIDRangeMin".
struct PointNameOptions {
  bool alphaNumericIds = true;
  int pointIdRangeMin = 1;
  int pointIdRangeMax = 999999;
};

/// Measurement modes the control bar returns to after a setup.
inline constexpr int kDefaultMeasureModeFirst = 1;
inline constexpr int kDefaultMeasureModeSecond = 2;

class CSurveyController {
 public:
  CSurveyController();
  ~CSurveyController();
  CSurveyController(const CSurveyController&) = delete;
  CSurveyController& operator=(const CSurveyController&) = delete;

  /// The program's controller, for the map-pick callbacks; set by the constructor and by `Init`.
  [[nodiscard]] static CSurveyController* Instance();

  /// The open project's collaborators; any may be null while no project is open.
  void SetServices(CSvPnts* points, CTDSRaw* raw, const CSurveyUtility* utility, IMeasureScreens* screens);
  /// Works on `state`, which the caller keeps for the controller's life, in place of its own; null goes back to
  /// its own. The program hands over the one state that the driver, the units and the raw file's reading share.
  void SetSurveyState(TscStat* state);
  void SetStoreHost(IShotStoreHost* host, IUserPrompt* prompt) {
    m_storeHost = host;
    m_prompt = prompt;
  }
  void SetProcedureHost(IProcedureHost* host) { m_procedures = host; }
  void SetSetupScreens(ISetupScreens* screens) { m_setupScreens = screens; }
  /// The total-station driver that setups orient and heights go to; null without one.
  void SetDriver(T2* driver) { m_driver = driver; }
  void SetPointNameOptions(const PointNameOptions& options) { m_nameOptions = options; }
  /// The correction for earth curvature and refraction in reductions.
  void SetCurvature(bool on) { m_curvature = on; }

  /// Options back to their defaults; the circle of the next setup is set to zero.
  void ResetState();
  /// A project was opened or created: the survey state starts again and no setup, proposal, check point or
  /// benchmark refers to the previous project's points. The options and the circle mode stay.
  void Init();
  /// The next project's points are in the store: the open setup screen names and shows them at once.
  void ProjectOpened();

  // ---- The next point name ----
  /// Takes the candidate (cut to 32 characters) when the point store accepts it, else keeps the present
  /// name, else the lowest point number; a stored name moves on to the next free one.
  void SetNextPointName(const QString& candidate, int viaCommand = 0, int updateToolbar = 1);
  void SetNextPointNameString(QString candidate, int viaCommand = 0, int updateToolbar = 1) {
    SetNextPointName(candidate, viaCommand, updateToolbar);
  }
  void CopyNextPointName(QString& name) const { name = nextPointName; }
  QString GetNextPointName(QString& out) const { return out = nextPointName; }
  void ResetNextPointName();

  // ---- The kept dialogs ----
  /// The screens that make the kept dialogs.
  void SetDialogFactory(KeptDialogFactory factory) { m_dialogFactory = std::move(factory); }
  /// The screens that make one kind of kept dialog; it comes before the factory for that kind.
  void SetDialogMaker(KeptDialog which, std::function<std::unique_ptr<IKeptDialog>()> make) {
    m_dialogMakers[std::size_t(which)] = std::move(make);
  }
  /// The dialog of that kind, made on first use and the same one afterwards; null when none can be made.
  IKeptDialog* Dialog(KeptDialog which);
  /// The dialog if it was made already, else null.
  [[nodiscard]] IKeptDialog* MadeDialog(KeptDialog which) const { return m_dialogs[std::size_t(which)].get(); }
  IKeptDialog* GetTravDefineDlg() { return Dialog(KeptDialog::TraverseDefine); }
  IKeptDialog* GetTapeDlg() { return Dialog(KeptDialog::Tape); }
  /// Not owned: the multi-set observation dialog while it stores its mean shot, which is handed back to it.
  IMultiSetRecords* multiSetObsDlg = nullptr;

  // ---- Multi-set rounds ----
  void SetMultiSetScreens(IMultiSetScreens* screens) { m_multiSetScreens = screens; }
  /// 0 start, 1 the setup dialog accepted in the multi-set flow, 2 a shot taken, 3 the list of sets.
  void RunMultiSet(int step, Shot* shot = nullptr);
  /// The sets of the rounds, kept until the next rounds start.
  CMultiSetRounds multiSetRounds;

  /// `referencePoint` while a check point is picked, else null.
  [[nodiscard]] Pnt* GetCheckPoint() { return checkPointPicked == 1 ? &referencePoint : nullptr; }

  // ---- Check shots, check of the backsight, benchmark ----
  /// Forgets the check point and asks the user to pick the next one on the map.
  void StartCheckPointPick();
  /// The frame's point pick ended with `command`; `picked` is the point, or null.
  static void OnPointPicked(PickPurpose purpose, int command, const Pnt* picked);
  void OnCheckPointPicked(int command, const Pnt* picked);
  void EndCheckShot();
  /// Restores the measurement mode and, with a shot, shows the check-backsight dialog.
  void CheckBacksight(const Shot* shot);
  void StartBenchmarkMode();
  /// With a shot, keeps it and runs the benchmark dialog, whose pick button picks the benchmark point.
  void MeasureBenchmark(const Shot* shot);
  void OnBenchmarkPicked(int command, const Pnt* picked);

  // ---- The measurement-mode procedures ----
  /// Each start resets its dialog and runs it: 0 when it was cancelled (the bar's mode is restored), else 1
  /// and the bar takes the mode. Each run hands the dialog the mode's shot (null: shows it again).
  int StartLineIntersectMode();
  void RunLineIntersectMode(const Shot* shot);
  int StartLineDistOffsetMode();
  void RunLineDistOffsetMode(const Shot* shot);
  int StartLineAngOffsetMode();
  void RunLineAngOffsetMode(const Shot* shot);
  int StartLinePerpPointMode();
  /// `picked` is a point picked on the map for the dialog's current row, or null.
  void RunLinePerpPointMode(const Shot* shot, const Pnt* picked = nullptr);
  int StartAngleOffsetMode();
  void RunAngleOffsetMode(const Shot* shot);
  int StartRemoteHeightMode();
  void RunRemoteHeightMode(const Shot* shot);
  /// Shows the trilateration tool and starts it; the bar's mode stays. 1.
  int StartTrilaterationMode();
  /// Runs the plane dialog: with two different stored plane points the bar goes to the planar mode, a pick
  /// button picks a plane point on the map and comes back, anything else restores the bar's mode.
  void StartPlanarProjectionMode();
  /// The frame's map pick for the perpendicular point and for a plane point ended with `command`.
  void OnLinePerpPointPicked(int command, const Pnt* picked);
  void OnPlanePointPicked(int command, const Pnt* picked);
  /// Turns an angles-only shot into the shot to where it meets the plane through the survey state's plane
  /// points, read afresh from the point store: 1, with the shot changed, or 0 when it can't be projected
  /// (nothing is then stored).
  int ReducePlanarShot(Shot* shot);
  /// The line of sight of a shot from the current setup, in plan; nothing without a whole setup.
  [[nodiscard]] std::optional<Sight> SightOf(const Shot& shot);
  /// The stored point of that name as the project holds it now; nothing when it is gone.
  [[nodiscard]] std::optional<Pnt> FindStoredPoint(const QString& name) const;

  // ---- Backsight residuals and the reciprocal traverse ----
  /// Fills the residuals of the proposed setup's backsight observation and, when the new station is the
  /// foresight of the last traverse leg and its backsight that leg's station, the reciprocal shot.
  void ComputeBacksightResiduals(CSetupObs* observation) const;
  /// Reduces the last traverse leg again with the reciprocal shot, updates its foresight point and writes the
  /// reciprocal records; the reported elevation residual is halved. False when nothing was written.
  bool WriteReciprocalTraverse(CSetupObs* observation);

  // ---- The setup of the instrument ----
  /// One step of the setup: 0 start, 1 start in the multi-set flow, 2 the setup dialog accepted, 3 cancel,
  /// 4 the backsight shot taken. Steps 0 and 1 take the two names as proposals.
  void RunSetup(int step, CSetupObs* observation = nullptr, Shot* shot = nullptr, const QString& occupied = {},
                const QString& backsight = {});
  /// Adopts the work setup: circle orientation, the driver's height, the records and the notes. False when
  /// the circle orientation refused it; nothing was then written.
  bool CompleteSetup();
  void ReleasePrismLock();
  /// Draws `setup`, or the current setup when null.
  void DrawSetup(const COrientate* setup = nullptr);
  /// Turns a motorised instrument to the backsight and starts the check-backsight mode.
  void TurnToBacksight();
  /// 1 when measuring may go on: a GNSS instrument or a complete setup; else the user may start a setup.
  int EnsureSetup(int informOnly);
  /// Steps 0 cancel, 1 start, 2 the new station stored.
  void MoveInstrument(int step, const Pnt* newStation = nullptr);

  // ---- Storing measured shots ----
  /// Reduces the shot with the current setup and lets the user store it in the store-point dialog, then
  /// writes the side-shot or traverse records with those of `kind`. 1 when stored; 0 when the user
  /// cancelled or the shot can't be reduced (then nothing is written). `name` empty: the next point name.
  int StoreMeasuredShot(Shot* shot, int kind, QString name, Pnt* pointOut = nullptr, QString* storedName = nullptr);
  /// Stores the reduced shot at once under the next point name and adds it to the active figure. 0 when it
  /// can't be reduced, its number is out of the project's range or the point store refuses it.
  int StoreShotDirect(Shot* shot);

  /// Reduces with `setup` (null: the current setup); with `keep` the shot becomes the last observation.
  bool ReduceShot(const Shot& shot, Pnt& out, bool keep, COrientate* setup = nullptr);

  [[nodiscard]] TscStat& SurveyState() { return *surveyState; }
  [[nodiscard]] const TscStat& SurveyState() const { return *surveyState; }

  Pnt referencePoint;
  double referenceHeight = 0;
  Shot pendingShot;
  std::unique_ptr<TscStat> ownSurveyState;
  TscStat* surveyState = nullptr;  ///< the state in use: its own or the program's
  /// The traverse legs, which every reading of the raw file rebuilds whether or not its dialog is open.
  CTraverse traverse;
  CSetupObs workSetup;
  int prismLockWasOn = 0;
  COrientate currentSetup;
  COrientate multiSetSetup;
  int quickMeasure = 0;
  QString nextPointName;
  int defaultMeasureMode = kDefaultMeasureModeSecond;
  int traverseReciprocate = 0;
  int checkPointPicked = 0;
  int showUseLastSetup = 1;

 private:
  void AttachSetups();
  /// The common run of a mode dialog: prepare, run, and act on its result; 0 when it was cancelled.
  int RunModeDialog(KeptDialog which, const Shot* shot, const Pnt* picked, int kind, int reset);
  /// Plane point A and B of the survey state read afresh; false when either is gone.
  bool RefreshPlanePoints();
  int m_planePickTarget = kModeDialogPick;
  /// Tells the user that the instrument is not set up, when the current setup is not whole.
  void TellSetupNeeded();

  CSvPnts* m_points = nullptr;
  CTDSRaw* m_raw = nullptr;
  const CSurveyUtility* m_utility = nullptr;
  IMeasureScreens* m_screens = nullptr;
  void FillTraverseLeg(const Pnt& stored, const Shot& shot);
  void FollowTheShot(const Pnt& stored);

  IShotStoreHost* m_storeHost = nullptr;
  ISetupScreens* m_setupScreens = nullptr;
  /// The distance unit of the project closed last (0 before any), for the setup screen that stays open.
  int m_closedDistanceUnit = 0;
  T2* m_driver = nullptr;
  [[nodiscard]] int Kind() const;
  void WriteBacksightNotes(bool storedAsPoint);
  bool OrientCircle(QString& failure);
  bool StoreBacksightAsPoint();
  IProcedureHost* m_procedures = nullptr;
  IUserPrompt* m_prompt = nullptr;
  KeptDialogFactory m_dialogFactory;
  IMultiSetScreens* m_multiSetScreens = nullptr;
  std::array<std::function<std::unique_ptr<IKeptDialog>()>, std::size_t(KeptDialog::Count)> m_dialogMakers;
  std::array<std::unique_ptr<IKeptDialog>, std::size_t(KeptDialog::Count)> m_dialogs;
  PointNameOptions m_nameOptions;
  bool m_curvature = false;
};
