#pragma once

/// The automatic layout: a motorised reflectorless total station turns to an aim point, fires one distance
/// pulse, reduces the hit and, while the hit lies outside the staking tolerance, works out a better aim point
/// and tries again, until its laser dot marks the design position on a floor, a ceiling or a wall, or the
/// point where a pipe passes through a wall. The instrument is left pointing at the last hit.
///
/// Every coordinate, distance and tolerance is in the current distance unit; the instrument side's metres
/// (instrument and target heights, the 1 m and 2 m of the pre-aim) are converted into it. Angles are decimal
/// degrees, azimuths clockwise from grid north in [0, 360). Everything runs on the screen's thread: between
/// instrument steps the host's progress window lets the screen paint and takes a tap on Cancel, and a run
/// ends at once on Cancel or a failed turn or pulse.

#include "instruments/profile.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "stakeout/layout_line.h"

#include <QFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class COrientate;
class CSurveyUtility;
class StkManager;
class T2;
struct TscStat;

/// How a step or loop of a run ended.
enum AutoLocResult : int {
  kAutoLocDone = 0,         ///< the hit is within tolerance, or a single measurement was asked for
  kAutoLocCancelled = 1,    ///< the user cancelled
  kAutoLocNoNextPoint = 2,  ///< the search found no better aim point
  kAutoLocFailed = 3,       ///< a turn or pulse failed; the user has been told
};

/// The sounds of a run, by the application's event numbers.
enum AutoLocSound : int {
  kSoundSingleMeasurement = 5,
  kSoundPulse = 8,
  kSoundNoNextPoint = 9,
  kSoundLaidOut = 12,
};

/// A picked linework segment as the wall and pipe dialogs keep it: the figure it was picked on and its two
/// end points as they stood. The line is the segment of that figure that still joins the two points; once
/// none does (a vertex deleted, inserted or moved, the figure gone or its id given to another), it is
/// forgotten rather than taken for another segment.
struct PickedLine {
  int figureId = 0;
  int vertexIndex = 0;  ///< 1-based, where the segment was picked
  /// A line of a drawing layer, no figure of the project: only the line selection bar's chosen line holds it.
  bool drawing = false;
  Pnt from{};
  Pnt to{};
  bool operator==(const PickedLine&) const = default;
};

/// One shot of a run.
struct structAutoLocShot {
  Shot shot{kUndefined, kUndefined, kUndefined, 0};  ///< as measured
  Pnt point;                                         ///< the hit: the shot reduced with the setup
  int isShort = 0;     ///< 1 when the hit lies nearer the instrument, along the sight, than the layout line
  double station = 0;  ///< signed position along the layout line
  double offset = 0;   ///< plan distance of the hit from the layout line
  /// The line of sight's grid azimuth: the circle reading turned by the setup's backsight.
  [[nodiscard]] double GetAzimuth(const COrientate& setup, const CSurveyUtility& units) const;
};

/// What the engine needs of the screens around it.
class IAutoLocatorHost {
 public:
  virtual ~IAutoLocatorHost() = default;
  virtual void PlaySoundEvent(int event) = 0;
  /// A measured shot for the observation bar, the stake bar and the map.
  virtual void ShowShot(const Shot& shot) = 0;
  /// A failed turn or pulse: the instrument's own error is shown, with `errorText` when it has none.
  virtual void OnMeasurementResult(const Shot* shot, const QString& errorText) = 0;

  // The progress window, made on first use.
  /// Clears its cancelled state and shows it.
  virtual void ShowProgress() = 0;
  /// The title and text of a step, the bar at 0 of 4.
  virtual void SetProgressStep(const QString& title, const QString& text) = 0;
  virtual void SetProgressText(const QString& text) = 0;
  virtual void HideProgress() = 0;
  /// Lets the screen paint and take taps; false once the user has cancelled.
  virtual bool PeekAndPump() = 0;

  /// The question after a wall or pipe search found no better aim point: true to try again.
  virtual bool AskTryAgain(const QString& question) = 0;
  /// The inaccessible point's target heights on a copy of `record`; true, with `record` changed, after OK.
  virtual bool EditTargetHeights(CTH_Data& record) = 0;

  /// The setting "LogAutoLocator".
  [[nodiscard]] virtual bool IsLogAutoLocator() const = 0;
  /// The project's folder, where the log is written.
  [[nodiscard]] virtual QString ProjectFolder() const = 0;

  // The stake bar and the map.
  virtual void SetDesignPoint(const Pnt& design) = 0;
  /// A wall or pipe run ended: 1 the stake bar follows the instrument again, 0 staking ends.
  virtual void RunEnded(int result) = 0;
  virtual void RedrawMap() = 0;

  /// The point-on-wall or the pipe dialog, modeless, on the engine's line record; `design` for a run started
  /// from a point, `picked` when the user picked a line first.
  virtual void ShowWallDialog(CAutoLocPipeData& line, const Pnt* design, const std::optional<PickedLine>& picked) = 0;
  virtual void ShowPipeDialog(CAutoLocPipeData& line, const Pnt* design, const std::optional<PickedLine>& picked) = 0;
};

class CAutoLocator {
 public:
  /// The log file's name for a local date and time, in `folder`.
  [[nodiscard]] static QString LogFileName(const QString& folder, int year, int month, int day, int hour, int minute,
                                           int second);

  CAutoLocator(T2& driver, const StkManager& stake, const CSurveyUtility& units, const TscStat& state,
               IAutoLocatorHost& host);
  virtual ~CAutoLocator();
  CAutoLocator(const CAutoLocator&) = delete;
  CAutoLocator& operator=(const CAutoLocator&) = delete;

  // Entry points.
  /// Clears the shots and keeps the target heights, the setup and the instrument height (display unit) for
  /// the next run.
  void Init(CTH_Data* targetHeights, COrientate* setup, double instrumentHeight);
  /// A wall or pipe run from a design point or a picked line: the line record cleared and the mode's dialog
  /// shown. 1.
  int StartWall(const Pnt* design);
  int StartWallFromLine(const std::optional<PickedLine>& picked);
  int StartPipe(const Pnt* design);
  int StartPipeFromLine(const std::optional<PickedLine>& picked);
  /// The whole run of stake modes 1-3; `lastShot` gets the last measured shot. 1 when the stake bar stays
  /// live, 0 when staking ends.
  int RunPoint(int stakeMode, Pnt* design, Shot* lastShot);
  /// The runs of the wall and pipe dialogs: `abandon` 1 ends the layout without a shot.
  int RunWall(int abandon, CAutoLocPipeData* line, const Pnt* design);
  int RunPipe(int abandon, CAutoLocPipeData* line);
  /// The project was cleared: the line record, the wall shots, the target heights and the setup go.
  void Reset();

  // Primitives.
  /// One pulse where the instrument points, reduced and, with a line, classified; listed, or kept as the
  /// reference shot of a pipe run begun without an aim. 1 on success.
  int TakeSingleShot(Shot* shotOut, Pnt* hitOut, QString* errorText, CAutoLocPipeData* line, int firstShot, int log);
  /// Turns to sight `aim`; the zenith is held to `zenithLimit` when given. Nonzero on success.
  int RotateToPoint(int stakeMode, const Pnt& aim, const double* zenithLimit);
  int TurnToShot(const Shot& aim);
  /// A turn and a pulse: 0, 1 or 3.
  int TurnAndShoot(const Shot& aim, Pnt* hitOut, Shot* shotOut, int log);
  /// The target height of the record's mode, in the display unit.
  [[nodiscard]] double GetTargetHeight() const;
  void ClearShots() { m_shots.clear(); }
  [[nodiscard]] CAutoLocPipeData* GetPipeData() { return &m_pipeData; }

  // For the stake bar and the results dialog.
  /// The last listed shot, else the reference shot: its hit and measured shot. 0 when the run has none.
  int GetLastShot(Pnt* hitOut, Shot* shotOut) const;
  /// The hits of the two wall-measuring shots; 0 when either is missing.
  int GetWallShots(Pnt* first, Pnt* second) const;
  [[nodiscard]] QString GetPipeDescription() const { return m_pipeDescription; }
  void SetPipeDescription(const QString& text) { m_pipeDescription = text; }
  [[nodiscard]] QString GetWallDescription() const { return m_wallDescription; }
  void SetWallDescription(const QString& text) { m_wallDescription = text; }
  [[nodiscard]] const std::vector<structAutoLocShot>& Shots() const { return m_shots; }
  [[nodiscard]] const std::optional<structAutoLocShot>& ReferenceShot() const { return m_referenceShot; }

  // Floor and ceiling.
  int RunFloorShots(int stakeMode, Pnt& design, Shot* lastShot);
  int IterateFloor(Pnt& design, Pnt& hit, Shot& shot, int stakeMode);
  /// 1 when the iteration stops (`stop` 1: no next point), 0 to go on at `next`.
  int CheckTolerances(const Pnt& design, const Pnt& hit, int stakeMode, Pnt& next, int& stop);
  int DetermineNextPoint_Floor(const Pnt& design, int stakeMode, Pnt& next);
  [[nodiscard]] int AreLastShotsClose() const;
  [[nodiscard]] double GetAngularTolerance() const;
  [[nodiscard]] int IsAtLeastAsFar(const Pnt& p, const Pnt& q) const;

  // Walls and pipes.
  int RunLineShots(const Pnt* aim, CAutoLocPipeData& line, Shot* lastShot);
  int IterateLine(CAutoLocPipeData& line, Pnt& hit, Shot& shot);
  void ClassifyShot(structAutoLocShot& record, const CAutoLocPipeData& line) const;
  int CheckTolerances_Pipe(const CAutoLocPipeData& line, const Pnt& hit, const double* tolerance = nullptr);
  int DetermineNextPoint_Pipe(const CAutoLocPipeData& line, Pnt& next);
  int FitHitLine(const structAutoLocShot& a, const structAutoLocShot& b, const structAutoLocShot& c, Pnt& traceStart,
                 double& traceAzimuth);
  [[nodiscard]] static int HaveEqualOffsets(const structAutoLocShot& a, const structAutoLocShot& b,
                                            const structAutoLocShot& c);
  int IsPointOnLineWithinLimits(const CAutoLocPipeData& line, const Pnt& point);
  int DeterminePipeShotLimits(const structAutoLocShot** lower, const structAutoLocShot** upper);
  int GetStationOnLine(const CAutoLocPipeData& line, const Pnt& point, double& station) const;
  int AdjustNextToTryIfWithinTol(const Pnt& crossing, Pnt& next);
  int MeasureWall(Pnt& first, Pnt& second, const Pnt& design, Shot* shot);
  int CheckTolerances_Wall(const Pnt& design, const Pnt& hit);

  // The log script.
  bool OpenLog();
  int WriteLog(const QString& line);
  int LogHeader(int stakeMode);
  int LogShot(int number, const structAutoLocShot& shot);
  int LogWall(const Pnt& first, const Pnt& second, const Pnt& design);
  int LogPipe(const CAutoLocPipeData& line);
  int LogNextShot(const Pnt& from, const Pnt& to);
  int CloseLog();
  [[nodiscard]] bool IsLogOpen() const { return m_log != nullptr; }
  [[nodiscard]] QString LogPath() const { return m_logPath; }

 private:
  /// The circle reading and zenith that sight `target` with the current target height.
  [[nodiscard]] std::optional<Shot> AimShot(const Pnt& target) const;
  [[nodiscard]] bool IsLaserModel() const;
  /// The driver's text of its last failure; `reason` is what the failed operation gave back.
  [[nodiscard]] QString DriverErrorText(int reason) const;
  void LaserPointerOn();
  /// The progress window's title and text for a step that may iterate.
  void ShowStepProgress(int stakeMode);
  [[nodiscard]] double Tolerance() const;
  [[nodiscard]] const Pnt& Occupied() const;
  [[nodiscard]] double MetresToDisplay(double metres) const;
  /// The start that wall and pipe runs share: laser on, target heights under the locator, a fresh line.
  void BeginLineRun();
  /// The ending that wall and pipe runs share.
  int EndLineRun(int result, const Shot& lastShot);
  /// The loop of a wall or pipe run from `aim`; `question` is asked when no better aim point is found.
  int LineRunLoop(const Pnt* aim, CAutoLocPipeData& line, Shot& lastShot, const QString& question);
  /// A shot with its three values measured: only such a shot is shown.
  [[nodiscard]] static bool IsMeasured(const Shot& shot);
  /// The crossing of a shot's line of sight with the line; undefined when the sight never meets it.
  [[nodiscard]] Pnt Crossing(const CAutoLocPipeData& line, const structAutoLocShot& shot) const;

  T2& m_driver;
  const StkManager& m_stake;
  const CSurveyUtility& m_units;
  const TscStat& m_state;
  IAutoLocatorHost& m_host;

  std::unique_ptr<QFile> m_log;
  QString m_logPath;
  int m_nextShotNumber = 1;
  int m_nextReferenceNumber = 9001;
  CTH_Data* m_targetHeights = nullptr;
  COrientate* m_setup = nullptr;
  double m_instrumentHeight = 0;
  std::vector<structAutoLocShot> m_shots;
  std::optional<structAutoLocShot> m_referenceShot;
  std::optional<structAutoLocShot> m_firstWallShot, m_secondWallShot;
  CAutoLocPipeData m_pipeData;
  QString m_pipeDescription;
  QString m_wallDescription;
  Pnt m_noPoint;
};
