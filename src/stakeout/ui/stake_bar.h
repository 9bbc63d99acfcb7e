#pragma once

/// The stakeout guidance bar: it holds the target of the current stakeout (a design point, a line or
/// alignment, the staking surface or one elevation), takes every position of the prism or rover and every
/// total-station reading while it is shown, computes the three guidance rows with their tolerance colours for
/// the observation bar's stake page, shows the title, the display mode and the commands, stores the staked
/// point with its stake records and, when the staking of one target ends, goes on with the next point, line
/// or alignment. The first 500 ms of a target take no position, so that a reading still under way from before
/// does not count.
///
/// Every length is in the current distance unit. The bar runs on the user-interface thread only; a reading
/// handed over from another thread is queued to it, ahead of that reading's position.

#include "map/ui/preview_control.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "platform/widgets/toolbar.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_sketch.h"
#include "stakeout/stake_store.h"
#include "stakeout/stake_title.h"
#include "ui/direction_fields.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class CAutoLocator;
class CBtn;
class CComboEx;
class PostedCalls;
class CStaticEx;
class CSurveyUtility;
class QCheckBox;
class QLabel;
class QTimer;

/// How the turn-to-point step ended.
enum class TurnDialogEnd : int { Turn = 1, NoTurn = 2, Cancelled = 3 };

/// What the bar asks of the program around it: the instrument, the map and frame, the project and the
/// screens that staking opens and chains to.
class IStakeBarHost {
 public:
  virtual ~IStakeBarHost() = default;

  // The instrument.
  [[nodiscard]] virtual int InstrumentKind() const = 0;
  /// The total station follows the prism by itself (a tracking robot).
  [[nodiscard]] virtual bool CanTrack() const = 0;
  [[nodiscard]] virtual bool IsTracking() const = 0;
  [[nodiscard]] virtual bool IsAutoLocationOn() const = 0;
  /// Starts tracking, with the lock forced.
  virtual void StartTracking() = 0;
  /// Whether a store restarts tracking afterwards.
  virtual void SetResumeTracking(bool resume) = 0;
  /// A reading reduced with the current setup; false when it can't be.
  virtual bool ReduceShot(const Shot& reading, Pnt& position) = 0;
  /// The profile's horizontal-angle tolerance, in seconds.
  [[nodiscard]] virtual double AngleToleranceSeconds() const = 0;
  /// The instrument bar's measurement mode: the staking mode on, and back to what it was.
  virtual void SetStakeMeasureMode(bool on) = 0;
  /// The observation bar's staking readout: on when a target starts, off when it ends.
  virtual void SetStakingDisplay(bool on) { (void)on; }
  /// The guidance rows, each time they change, for the observation bar's stake page.
  virtual void ShowGuidanceRows(const GuidanceRows& rows) { (void)rows; }

  // Turning to the design point.
  /// The circle reading, zenith and slope distance on the design point from the current setup.
  [[nodiscard]] virtual std::optional<TurnPlan> ComputeTurnPlan(const Pnt& design) = 0;
  /// The turn-to-point dialog; `shot` may be changed there (zero on point).
  virtual TurnDialogEnd RunTurnDialog(const QString& pointName, Shot& shot) = 0;
  /// The zenith the instrument reads now; nothing when it can't measure angles.
  virtual std::optional<double> ReadZenith() = 0;
  /// Turns the instrument; false when it refused (the instrument bar has said why).
  virtual bool TurnInstrument(double horizontalAngle, double zenith) = 0;

  // The frame and the map.
  /// The bar shown in the staking frame mode, or hidden and the previous mode back.
  virtual void ShowBar(bool show) = 0;
  virtual void SetMapStatusText(const QString& text) = 0;
  /// Map redraws held back while a target starts or ends; resuming redraws the map.
  virtual void SetMapRedraws(bool on) = 0;
  /// The map's points dimmed while staking, or in full colour.
  virtual void SetFullColour(bool full) = 0;
  /// The map turned to a reference direction with its label; 0 and an empty label to reset.
  virtual void RotateMap(double azimuth, const QString& label) = 0;
  /// The next position is taken even if it did not move.
  virtual void ForceNextPosition() = 0;
  virtual void RedrawMap() = 0;
  /// The camera pushed, then the view fitted to two points with a margin.
  virtual void FitToLine(const Pnt& first, const Pnt& second) = 0;
  virtual void UpdatePositionArrow() = 0;
  /// The staking sketch drawn anew over the map, or removed.
  virtual void DrawSketch(const StakeSketch& sketch) = 0;
  /// Draws the staked line or alignment in the map's "stakeline" segment, in place of what it held.
  virtual void DrawStakeLine(const StakeObject& object) { (void)object; }
  /// The map's camera; nothing without a map.
  [[nodiscard]] virtual std::optional<MapCamera> Camera() const { return std::nullopt; }
  /// The automatic layout engine's layout line and its two wall-measuring shots; nothing while no engine
  /// lays points out.
  [[nodiscard]] virtual const CAutoLocPipeData* LayoutLine() const { return nullptr; }
  [[nodiscard]] virtual std::optional<std::pair<Pnt, Pnt>> WallShots() const { return std::nullopt; }
  /// The engine finds `position` within its tolerance of the layout line: a store on a wall or through a
  /// pipe may be made.
  [[nodiscard]] virtual bool LayoutWithinTolerance(const Pnt& position) {
    (void)position;
    return false;
  }
  /// The text naming the linework segment the engine's layout line was picked from; empty when it was not
  /// picked.
  [[nodiscard]] virtual QString LayoutLineDescription() const { return {}; }
  /// The profile's target heights have the engine lay points out for staking.
  [[nodiscard]] virtual bool AutoLocatorStakes() const { return false; }
  /// The automatic layout engine, whose last result a store on a wall or through a pipe takes; null while
  /// there is none.
  [[nodiscard]] virtual CAutoLocator* AutoLocator() { return nullptr; }
  /// The measurement's next point name becomes `name`.
  virtual void SetNextPointName(const QString& name) { (void)name; }
  /// After a store on a wall or through a pipe the stakeout starts again without a point, so that the
  /// layout goes on with its dialog.
  virtual void RestartAutoLayout() {}
  virtual void ClearSketch() = 0;
  /// The cross-section view shown (frame mode 22) or removed (back to mode 7); the window to draw the
  /// section into, null when removed or when the frame has none.
  virtual CQLMControl* ShowSectionView(bool show) {
    (void)show;
    return nullptr;
  }
  /// The two stored points of the reference line, when both exist.
  [[nodiscard]] virtual std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const = 0;
  /// The map's orientation: 180 when it is shown south up.
  [[nodiscard]] virtual int MapOrientation() const = 0;

  // The project.
  /// The guidance's view of the settings, setup, points and surface.
  [[nodiscard]] virtual GuidanceContext Guidance() = 0;
  /// Where a store writes; the bar fills in its screens.
  [[nodiscard]] virtual StakeStoreContext StoreContext() = 0;
  /// The staking surface's name; empty without one.
  [[nodiscard]] virtual QString SurfaceName() const = 0;
  /// The store dialog with the staked position, storing it with the records of `writeRecords` or not at all;
  /// true when the point was stored.
  virtual bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) = 0;

  // Screens and chaining.
  /// Whether the program has the settings screen and the stake list screen.
  [[nodiscard]] virtual bool CanOpenSettings() const = 0;
  [[nodiscard]] virtual bool CanOpenStakeList() const = 0;
  /// The program settings, which call `CStakeBar::ApplySettings` back when they close.
  virtual void OpenSettings() = 0;
  virtual void OpenStakeList() = 0;
  virtual void StakeNextPoint(const Pnt& last) = 0;
  /// The stake line dialog again, for the line chosen in the frame.
  virtual void ReopenStakeLine() = 0;
  virtual void ReopenAlignment(const StakeObject& alignment) = 0;
  /// The stake elevation dialog; the elevation when accepted.
  virtual std::optional<double> AskElevation() = 0;
  /// The menu comes back when it asked to; false when it did not.
  virtual bool ReopenMenu() = 0;
  /// The main menu over the staking screen; the target stays staked behind it, and the bar is back when the
  /// menu closes without opening another tool.
  [[nodiscard]] virtual bool CanOpenMainMenu() const { return false; }
  virtual void OpenMainMenu() {}
};

class CStakeBar : public CKWToolbar, private IStakeStoreScreens {
  Q_OBJECT

 public:
  CStakeBar(IStakeBarHost& host, StkManager& settings, const CSurveyUtility& units, QWidget* parent = nullptr);
  ~CStakeBar() override;

  // Starting a target. Each returns 0 when the instrument refused to turn; guidance starts all the same.
  /// A design point, with `object` the alignment of a point given by station and offset (a slope-staking
  /// object stakes its line instead). `hinge`, when given, is the hinge of slope staking in place of the
  /// object's cross-section vertex.
  int StakePoint(const Pnt& design, bool fromLineDialog, double station, double offset, bool fromList,
                 const StakeObject* object = nullptr, bool slopeObject = false, const Pnt* hinge = nullptr);
  /// A line or alignment; `crossSectionIndex` picks the hinge of slope staking (-1 none).
  int StakeLine(const StakeObject& object, int crossSectionIndex, bool byStation, bool slopeObject);
  void StakeSurface();
  void StakeElevation(double elevation);

  /// A total-station reading, in the current distance unit with the prism offset already applied. Safe
  /// from any thread: off the bar's thread it is queued. One that comes before the start timer fires, with
  /// a position or without, is shown in the turn-angle rows when the timer fires.
  void SetInstrumentShot(const Shot& reading);
  /// A position of the prism or rover (undefined values where there is none). One that comes before the
  /// start timer fires, a measurement taken right after the bar came up, is shown when the timer fires.
  void SetCurrentPosition(double northing, double easting, double elevation);
  /// The total station lost the prism or its link (`gnss` false), or the receiver lost its fix or its link
  /// (`gnss` true): the guidance becomes undefined, the rows show their placeholders and Store is disabled
  /// until a new position arrives. A loss of the other instrument family changes nothing.
  void PositionLost(bool gnss);
  /// Whether the position was lost and no new one has arrived since.
  [[nodiscard]] bool IsPositionLost() const { return m_positionLost; }
  /// The last reading reduced with the current setup; false without a reading.
  bool GetInstrumentPosition(Pnt& position);
  /// The shot the instrument must show on the design point (angles in degrees, distances in the display
  /// unit), copied into `shot` when its horizontal angle, zenith and slope distance are all defined.
  bool GetTurnShot(Shot& shot) const;

  /// The settings dialog closed: accepted (1) or cancelled (0).
  void ApplySettings(int accepted);
  /// Ends staking of the target; `byEnd` 1 when the user ended it, 0 after a store.
  void EndStaking(int byEnd);
  /// The project closed: staking of its target ends and goes on to nothing of the project that follows.
  void StopForClosedProject();
  /// Guidance follows the instrument again (true), as after an automatic layout run that leaves staking on.
  void SetActive(bool active) { m_guidance.SetActive(active); }
  /// The design point of an automatic layout on a wall, which the run chose.
  void SetDesignPoint(const Pnt& design);
  /// The staked alignment is being deleted.
  void ForgetAlignment(const lx::AlignmentQV* alignment);
  /// The stake line dialog was cancelled: ending a stakeout no longer returns to it.
  void ClearLineReturn() { m_fromLineDialog = false; }

  // The store of a staked position that a GNSS occupation measured, step by step.
  /// Records the staking result of `position` and shows the results as the settings ask: 0 store the point
  /// through the store dialog, 1 keep the stake records only, 2 store nothing (also while no target is
  /// staked).
  int ShowStakeResults(const Pnt& position);
  /// The stored point's name (the design name plus `AddToId`, or the next point name) and the topo
  /// description.
  void GetStakedPointName(Pnt& point);
  /// Records the staking deltas of `point` in the survey state and, with `write` 1, writes the stake
  /// records to the raw file.
  /// The stake record of the point; with `write` 1 also its offset records, false when they were refused.
  bool FillStakeRecord(const Pnt& point, int write);
  /// Ends the staking of the current target as a store does and goes on to the next one.
  void AfterStore();

  // Commands.
  void OnStore();
  void OnZoomToTarget();
  void OnSettings();
  void OnSlopeStake();
  void OnInformation();
  /// The main menu, with the target kept.
  void OnMainMenu();
  /// The cross-section button: the view shown or removed as it is checked, and drawn when shown.
  void OnCrossSection();
  /// The start timer fired: positions and readings are taken from now on, beginning with the latest that
  /// came before.
  void OnTimer();

  // State, for the frame and the tests.
  [[nodiscard]] bool IsActive() const { return m_guidance.IsActive(); }
  [[nodiscard]] StakeKind Kind() const { return m_guidance.m_kind; }
  [[nodiscard]] int DisplayMode() const { return m_displayMode; }
  [[nodiscard]] const StakeGuidance& Guidance() const { return m_guidance; }
  [[nodiscard]] const GuidanceRows& Rows() const { return m_rows; }
  [[nodiscard]] QString Title() const;
  [[nodiscard]] bool FromList() const { return m_session.fromList; }
  [[nodiscard]] bool Cancelled() const { return m_cancelled; }
  [[nodiscard]] const Shot& TurnShot() const { return m_turnShot; }
  /// The display modes the list offers now.
  [[nodiscard]] std::vector<int> OfferedDisplayModes() const;
  /// The captions of the visible buttons, left to right.
  [[nodiscard]] QStringList VisibleButtons() const;
  [[nodiscard]] CBtn* StoreButton() const { return m_store; }
  [[nodiscard]] CBtn* CrossSectionButton() const { return m_crossSection; }
  [[nodiscard]] CBtn* ZoomButton() const { return m_zoom; }
  [[nodiscard]] CBtn* InformationButton() const { return m_info; }
  [[nodiscard]] CBtn* MainMenuButton() const { return m_mainMenu; }
  /// The window of the cross-section view while it is shown; null otherwise.
  [[nodiscard]] CQLMControl* CrossSectionSegment() const { return m_crossSectionSegment; }

  void ApplyScaling() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // IStakeStoreScreens.
  ResultsDialogEnd ShowResults(const StakeResults& results, bool& footerBox) override;
  bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) override;
  bool AskOffsetStake() override;

  void BuildControls();
  void StartTarget();
  void StartGuidance();
  void FillDisplayModes();
  void LayoutButtons();
  /// Places the shown buttons left to right in the usable width (the row's width, at most 400 scaled
  /// pixels), one scaled pixel apart: n equal shares of (usable width - n) / n, n being 4 with a GNSS
  /// receiver and 6 with a total station, one more for a station and offset and one less for a plain line;
  /// Store takes two shares and End the rest of the row. Each caption its button cannot hold goes onto two
  /// lines, or gives way to the picture and becomes the tooltip.
  void PlaceButtons();
  int TurnToDesignPoint();
  void RefreshTitle();
  void RefreshRows();
  void ApplyUpdate(const GuidanceUpdate& update);
  void ClearStakeGraphics();
  void DrawStakeSketch();
  /// Draws the cross-section view anew while it is shown and the staked object has a cross section.
  void DrawCrossSectionView();
  void Chain(int byEnd);
  [[nodiscard]] StakeStoreContext StoreContext();
  void ContinueAfterStore(AfterStoreStep step);
  /// The store of a layout on a wall (`pipe` false) or through a pipe: the results dialog, the point and the
  /// stake shot, then the layout goes on.
  void StoreAutoLayout(bool pipe);

  IStakeBarHost& m_host;
  PostedCalls* m_posted;  ///< the readings of the instrument's thread, in order
  StkManager& m_settings;
  const CSurveyUtility& m_units;
  /// The title and the guidance, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  /// Makes the title of a target named by a distance (a station and offset, an elevation) in the units in
  /// force; empty for a title that names none.
  std::function<QString()> m_titleInUnits;
  StakeGuidance m_guidance;
  StakeSession m_session;
  GuidanceRows m_rows;

  Shot m_turnShot{kUndefined, kUndefined, kUndefined, 0};
  Shot m_reading{kUndefined, kUndefined, kUndefined, 0};
  QString m_pointName;
  int m_displayMode = 1;
  bool m_fromLineDialog = false;
  bool m_cancelled = false;
  bool m_positionLost = false;
  /// The latest position that came while the start timer ran.
  std::optional<Pnt> m_earlyPosition;
  /// A reading came while the start timer ran.
  bool m_earlyReading = false;
  double m_savedCutSlope = 1;
  double m_savedFillSlope = 1;

  CStaticEx* m_title = nullptr;
  QLabel* m_modeCaption = nullptr;
  CComboEx* m_modeList = nullptr;
  QLabel* m_kindNote = nullptr;
  CBtn* m_mainMenu = nullptr;
  CBtn* m_store = nullptr;
  CBtn* m_zoom = nullptr;
  CBtn* m_end = nullptr;
  CBtn* m_crossSection = nullptr;
  CBtn* m_settingsButton = nullptr;
  CBtn* m_slope = nullptr;
  CBtn* m_info = nullptr;
  QWidget* m_buttonRow = nullptr;
  /// Each button's caption, shown or not.
  QHash<const CBtn*, QString> m_captions;
  /// Information's tooltip while its caption is shown: where the button leads.
  QString m_infoTip;
  QTimer* m_timer = nullptr;
  QPointer<CQLMControl> m_crossSectionSegment;
};
