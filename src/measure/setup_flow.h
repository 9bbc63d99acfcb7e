#pragma once

/// What the setup of the instrument needs of the screens: the modeless setup dialog, the backsight summary,
/// the setup drawn on the map, and the instrument choice when none is connected.

#include "setup/setup_record.h"

/// Control-bar measurement modes of the setup flow.
enum SetupMode : int {
  kModeMultiSet = 3,
  kModeBacksightShot = 18,
  kModeCheckBacksight2 = 22,
  kModeMoveInstrument2 = 24,
};

/// Results of the backsight summary.
enum SummaryResult : int { kSummaryAccept = 1, kSummaryCancel = 2, kSummaryMeasureAgain = 100 };

/// Store-dialog options of a backsight target stored as a point.
inline constexpr int kStoreBacksightOptions = 1041;

/// The rectangle that the map's content covers, in grid coordinates of the project's unit.
struct DrawingExtent {
  double minEasting = 0, minNorthing = 0, maxEasting = 0, maxNorthing = 0;
  bool valid = false;
};

/// How long the dotted direction line of a setup by azimuth is drawn, in the project's unit: from `easting`,
/// `northing` along the grid azimuth `azimuth` (degrees) to where it leaves `extent`, and never shorter than
/// `shortest`; just `shortest` when the extent is not valid or the point lies outside it.
[[nodiscard]] double BacksightLineLength(double easting, double northing, double azimuth, const DrawingExtent& extent,
                                         double shortest);

class ISetupScreens {
 public:
  virtual ~ISetupScreens() = default;
  /// The instrument choice, run modally when no instrument is connected.
  virtual void SelectInstrument() = 0;
  /// Shows the setup dialog modeless with a copy of `proposal`; `multiSet` for the multi-set flow.
  virtual void ShowSetupDialog(const CSetupObs& proposal, bool multiSet) = 0;
  /// True when the setup dialog is open; its record is then copied into `into`.
  virtual bool SetupDialogRecord(CSetupObs& into) const = 0;
  /// Hides the setup dialog at once; it is destroyed once its own handler has returned.
  virtual void CloseSetupDialog() = 0;
  /// Another project opened: the open setup dialog looks its points up in it and shows what it finds. The
  /// instrument height it holds was taken in `closedUnit`, the distance unit of the project closed.
  virtual void ReadSetupPointsAgain(int closedUnit) = 0;
  /// Runs the backsight summary on `record`, which it may change: `SummaryResult`.
  virtual int RunBacksightSummary(CSetupObs& record) = 0;
  /// Draws the occupied and backsight markers and the backsight line of `setup`.
  virtual void DrawSetup(const COrientate& setup) = 0;
  virtual void ClearPositionArrow() = 0;
  /// The main frame's current point is cleared and its point toolbar hidden.
  virtual void ClearCurrentPoint() = 0;
  virtual void SuspendRedraw() = 0;
  virtual void ResumeRedraw() = 0;
  /// Posts the control bar's measure command, so that the next shot starts at once.
  virtual void PostMeasure() = 0;
};
