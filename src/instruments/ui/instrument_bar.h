#pragma once

/// The instrument control bar: the crew's buttons for the total station. It measures in the current
/// measurement mode and hands the shot on by that mode, picks and ends modes, edits the target height and
/// opens the instrument's pages. The modes are rows of one table (name, what selecting it runs, what a shot
/// does, what its option menu runs), so that a new mode is one row.

#include "instruments/reading.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "platform/widgets/toolbar.h"

#include <QString>

#include <mutex>
#include <vector>

class CBtn;
class CSurveyController;
class CSurveyUtility;
class CTH_Data;
class IProgress;
class IProgressWindows;
class T2;
struct Text;

/// The control bar's measurement modes (0 to 36).
enum MeasureMode : int {
  kMeasureTemporary = 0,
  kMeasureSideShotAuto = 1,
  kMeasureSideShot = 2,
  kMeasureMultiSet = 3,
  kMeasureResection = 4,
  kMeasureAngleOffset = 5,
  kMeasureRemoteHeight = 6,
  kMeasureDistanceOffset = 7,
  kMeasureManualDistance = 8,
  kMeasureManualShot = 9,
  kMeasurePlanarProjection = 10,
  kMeasureLineIntersect = 11,
  kMeasureLineAngleOffset = 12,
  kMeasureLineDistanceOffset = 13,
  kMeasureLinePerpendicular = 14,
  kMeasureTrilateration = 15,
  kMeasureStoreDialog = 16,
  kMeasureStake = 17,
  kMeasureSetupBacksight = 18,
  kMeasureOccupyRoom = 19,
  kMeasureBenchmarkShot = 21,
  kMeasureCheckBacksightShot = 22,
  kMeasureCheckPointShot = 23,
  kMeasureMoveInstrument = 24,
  kMeasureTraverseClosure = 25,  ///< an entry of the mode menu only: it opens the traverse and never becomes current
  kMeasureReferenceLine = 28,
  kMeasureGnss = 29,
  kMeasureNoSetup = 36,
};

/// The bar's commands.
enum BarCommand : int {
  kCommandTargetHeight = 1605,
  kCommandModeOptions = 1609,
  kCommandMeasure = 2587,
};

/// Measure kinds that the mode dialogs set before a shot.
enum ModeMeasureKind : int { kMeasureKindAnglesOnly = 16, kMeasureKindWithDistance = 20 };

/// What the bar needs of the screens above it and of the procedures that other areas run.
class IInstrumentBarHost {
 public:
  virtual ~IInstrumentBarHost() = default;
  /// The observation bar shows the reading.
  virtual void ShowTotalStationReading(const Shot& shot) = 0;
  /// The stakeout bar's guidance update.
  virtual void SetStakeInstrumentShot(const Shot& shot) = 0;
  /// The map's current-position marker.
  virtual void SetCurrentPosition(const Pnt& point) = 0;
  virtual void ClearPositionArrow() = 0;
  /// The manual observation dialog, offered `last`: false when cancelled.
  virtual bool EnterManualShot(const Shot& last, Shot& shot) = 0;
  /// The manual distance dialog for an angles-only `shot`: the distance in the display unit and its kind
  /// (0 horizontal, 1 slope); false when cancelled.
  virtual bool EnterManualDistance(const Shot& shot, double& distance, int& kind) = 0;
  /// The distance-offset dialog for the prism `shot`: the signed offsets along the line of sight (farther),
  /// across it (right) and up, in the display unit; false when cancelled or when no dialog is there.
  virtual bool EnterDistanceOffsets(const Shot& shot, double& along, double& leftRight, double& vertical) {
    (void)shot;
    (void)along;
    (void)leftRight;
    (void)vertical;
    return false;
  }
  /// The check-shot dialog with the picked check point; 1 when the shot is to be stored.
  virtual int RunCheckShot(const Shot& shot, const Pnt& checkPoint) = 0;
  /// The setup procedure's steps (0 start, 3 cancel, 4 the backsight shot), the backsight check and the
  /// instrument move (0 cancel, 1 start, 2 the new station stored). False when no procedure is there.
  virtual bool RunSetup(int step, Shot* shot) = 0;
  virtual bool TurnToBacksight() = 0;
  virtual bool MoveInstrument(int step, const Pnt* station) = 0;
  /// Whether the procedures of a mode are there to be run; a mode without them is not offered.
  [[nodiscard]] virtual bool HasProcedure(int mode) const = 0;
  /// The stake bar's tolerance shot while staking; false outside the stakeout mode.
  virtual bool GetStakeTargetShot(Shot& shot, double& tolerance) = 0;
  /// The target manager on the backsight (`backsightSide` 1) or foresight side: 1 after OK, with the EDM mode
  /// of that side's current target in `edmMode`; 0 when cancelled; -1 when there is no target manager.
  virtual int EditTargets(int backsightSide, int& edmMode) = 0;
  /// The multi-set rounds: step 0 starts them, 2 hands them `shot`, 3 shows the list of sets again. False when
  /// there are none.
  virtual bool RunMultiSet(int step, Shot* shot) {
    (void)step;
    (void)shot;
    return false;
  }
  /// The resection toolbar shown or hidden; false when there is none.
  virtual bool ShowResectionToolbar(bool show) {
    (void)show;
    return false;
  }
  /// A shot of the resection mode: a sight of the point chosen on the resection toolbar.
  virtual void AddResectionShot(const Shot& shot) { (void)shot; }
  /// A point is chosen on the resection toolbar; without one the mode does not measure.
  [[nodiscard]] virtual bool ResectionHasChosenPoint() const { return false; }
  /// The room setup: started afresh (`start`), handed one of its two shots, or, with neither, its dialog shown
  /// again with the shots taken so far.
  virtual bool RunOccupyRoom(const Shot* shot, bool start) {
    (void)shot;
    (void)start;
    return false;
  }
  /// The reference line dialog: started (and reset) without a shot, else handed the shot of its chosen point.
  /// False when there is none.
  virtual bool RunReferenceLine(const Shot* shot) {
    (void)shot;
    return false;
  }
  /// The traverse definition, from which the traverse is closed and adjusted.
  virtual bool RunTraverse() { return false; }
  /// The laser dot offset of the auto-location mode on the profile's `record`, which takes the result only
  /// when it changed: 1 after OK, 0 when cancelled, -1 when there is no such dialog.
  virtual int EditLaserDotOffset(CTH_Data& record) {
    (void)record;
    return -1;
  }
};

class CT2DialogBar : public CKWToolbar {
  Q_OBJECT

 public:
  /// One row of the mode table. Null members do nothing.
  struct ModeRow {
    int mode;
    const Text* name;
    void (CT2DialogBar::*start)();
    void (CT2DialogBar::*shot)(Shot& shot);
    void (CT2DialogBar::*option)();
    int targetSide;     ///< 1 foresight, 2 backsight: decides the target height kind
    bool totalStation;  ///< a plain total-station mode, remembered for `RestoreMeasureMode`
  };
  [[nodiscard]] static const std::vector<ModeRow>& ModeTable();
  [[nodiscard]] static const ModeRow* FindMode(int mode);

  CT2DialogBar(T2& driver, CSurveyController& controller, IInstrumentBarHost& host, QWidget* parent = nullptr);
  ~CT2DialogBar() override;

  void SetProgressWindows(IProgressWindows* windows) { m_windows = windows; }
  /// The display's units, for the target height; without one heights are shown in metres.
  void SetSurveyUtility(const CSurveyUtility* utility) { m_utility = utility; }

  [[nodiscard]] int GetMeasureMode() const { return m_mode; }
  /// Makes `mode` current; a plain total-station mode is remembered for `RestoreMeasureMode`.
  void SetMeasureMode(int mode);
  /// For the total-station kinds the remembered total-station mode with its target kind; else mode 29.
  void RestoreMeasureMode();
  /// Runs what selecting `mode` runs: plain modes are set, procedures are started.
  void SelectMeasureMode(int mode);
  /// The menu of the modes the current instrument kind offers.
  void ShowMeasureModeMenu();
  /// The current mode's option menu (command 1609).
  void ShowModeOptionMenu();
  /// Sends the bar's current mode to the instrument: its target side and height kind and, with `apply` (the
  /// bar is about to measure), the EDM mode of that side's current target when the side or the target's mode
  /// changed since the last shot, then the EDM mode to a connected instrument (`progress` shows the exchange;
  /// null for none). A mode picked from the EDM list stays for the shots of the same side and target.
  void ApplyModeTarget(bool apply, IProgress* progress);
  /// After a connect or a change of instrument: the bar is ready and takes the default mode of the kind.
  void ResetForInstrument();
  [[nodiscard]] bool IsReady() const { return m_ready; }

  /// The measure command (2587): one measurement in the current mode, then its hand-over.
  void OnMeasure();
  /// The instrument's own measure key: the measure command, unless a screen runs modally over the frame.
  void OnMeasureKey();
  /// Any thread: the bar measures once the screen's thread comes to it.
  void PostMeasure() { emit MeasurePosted(); }
  /// Shows the failure (none on cancel) or the shot.
  void OnMeasurementResult(Shot* shot, bool success, const QString& message);
  /// The shot in the observation bar, the stake bar and the map; it becomes the last observation.
  void ShowShot(const Shot& shot);
  /// The last reading reduced with the current setup; 0 when any of its three values is undefined.
  int GetLastPosition(Pnt& point);
  [[nodiscard]] const Shot& LastShot() const { return m_lastShot; }
  /// The target-height command (1605): the current target's height.
  void EditTargetHeight();
  /// Thread-safe: keeps the notice and shows it on the bar's thread.
  void PostNotice(const QString& title, const QString& text, bool openCoordinateSystem, bool openGnssConfig);
  void OnNotice();
  void ApplyScaling() override;
  /// Lays the bar out again.
  void OnSize();
  /// Refreshes the buttons from the driver's state.
  void RefreshButtons();

  /// The three measurements whose arithmetic lives in the bar. 1 on success, 0 when cancelled or failed.
  int MeasureDistanceOffset(Shot* shot, IProgress* progress, int* status);
  int MeasureManualDistance(Shot* shot, IProgress* progress, int* status);
  int MeasureManualShot(Shot* shot, IProgress* progress);

  /// Measure kinds of the angle-offset modes (5, 6) and of the line angle offset (12): 16 or 20.
  int angleOffsetMeasureKind = kMeasureKindWithDistance;
  int lineAngleOffsetMeasureKind = kMeasureKindWithDistance;
  int resectionMeasureKind = kMeasureKindWithDistance;
  /// The plain modes' measure kind: 1 angles and distance, 2 angles only.
  int measureKind = 1;

  [[nodiscard]] CBtn* Button(int command) const;

 signals:
  void OpenCoordinateSystemRequested();
  void OpenGnssConfigRequested();
  void InstrumentMenuRequested();
  /// What `PostNotice` sends from the driver's threads; queued to the bar's thread.
  void NoticePosted();
  /// What `PostMeasure` sends; queued to the bar's thread.
  void MeasurePosted();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildButtons();
  /// Puts the current mode's name on the mode button, on two lines where one doesn't fit.
  void FitModeCaption();
  [[nodiscard]] bool CheckLevelFirst();
  void OfferLevel(const QString& reason);
  [[nodiscard]] bool IsTotalStationKind() const;
  [[nodiscard]] int MeasureWithDriver(Shot& shot, IProgress* progress, int* outCode);
  void ShowInstrumentMenu();

  // Mode rows.
  void StartSetup();
  void StartBenchmarkMode();
  void StartCheckBacksight();
  void StartCheckShot();
  void StartMoveInstrument();
  void StartAngleOffset();
  void StartRemoteHeight();
  void StartPlanarProjection();
  void StartLineIntersect();
  void StartLineAngleOffset();
  void StartLineDistanceOffset();
  void StartLinePerpendicular();
  void StartTrilateration();
  void StartMultiSet();
  void StartResection();
  void StartOccupyRoom();
  void StartReferenceLine();
  void StartTraverse();
  void ShotDirect(Shot& shot);
  void ShotStore(Shot& shot);
  void ShotManualDistance(Shot& shot);
  void ShotDistanceOffset(Shot& shot);
  void ShotSetup(Shot& shot);
  void ShotBenchmark(Shot& shot);
  void ShotCheckBacksight(Shot& shot);
  void ShotCheckPoint(Shot& shot);
  void ShotMoveInstrument(Shot& shot);
  void ShotAngleOffset(Shot& shot);
  void ShotRemoteHeight(Shot& shot);
  void ShotPlanarProjection(Shot& shot);
  void ShotLineIntersect(Shot& shot);
  void ShotLineAngleOffset(Shot& shot);
  void ShotLineDistanceOffset(Shot& shot);
  void ShotLinePerpendicular(Shot& shot);
  void ShotMultiSet(Shot& shot);
  void ShotResection(Shot& shot);
  void ShotOccupyRoom(Shot& shot);
  void ShotReferenceLine(Shot& shot);
  void OptionMeasureKind();
  void OptionSetup();
  void OptionBenchmark();
  void OptionCheckBacksight();
  void OptionCheckShot();
  void OptionMoveInstrument();
  void OptionAngleOffset();
  void OptionRemoteHeight();
  void OptionPlanarProjection();
  void OptionLineIntersect();
  void OptionLineAngleOffset();
  void OptionLineDistanceOffset();
  void OptionLinePerpendicular();
  /// The option menu of a mode whose dialog the controller runs: shows it again without a shot, or ends it.
  void ProcedureOptionRun(void (CSurveyController::*run)(const Shot*));
  /// A start of the controller that returns 1 when the mode is to be taken.
  void StartProcedure(int mode, int (CSurveyController::*start)());
  void OptionMultiSet();
  void OptionResection();
  void OptionOccupyRoom();
  /// Gives the driver the EDM mode of the current target of `side`, made valid for the model, when the side
  /// or that mode is not the one given last.
  void TakeTargetEdmMode(int side);

  T2& m_driver;
  CSurveyController& m_controller;
  IInstrumentBarHost& m_host;
  IProgressWindows* m_windows = nullptr;
  const CSurveyUtility* m_utility = nullptr;
  int m_mode = kMeasureSideShot;
  int m_totalStationMode = kMeasureSideShot;
  bool m_ready = false;
  bool m_measuring = false;
  /// The side and the target's EDM mode that the last shot took; side 0 after a connect that left the
  /// instrument in another mode.
  int m_edmSide = 0;
  int m_edmOfTarget = -1;
  Shot m_lastShot;
  Shot m_lastManualShot;
  std::vector<CBtn*> m_buttons;

  std::mutex m_noticeLock;
  QString m_noticeTitle, m_noticeText;
  bool m_noticeCoordinateSystem = false, m_noticeGnssConfig = false;
  bool m_noticePending = false;
};
