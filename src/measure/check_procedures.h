#pragma once

/// What the check shot, the check of the backsight and the benchmark shot need of the frame, the control bar
/// and their dialogs.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

struct Text;

/// Commands with which the frame's point pick ends.
enum PickCommand : int {
  kPickPoint = 2382,    ///< A point was picked.
  kPickNoPoint = 2383,  ///< Ended without a point.
};

/// Control-bar measurement modes of these procedures.
enum CheckMode : int {
  kModeBenchmark = 21,
  kModeCheckBacksight = 22,
  kModeCheckShot = 23,
};

/// The benchmark dialog's pick button.
inline constexpr int kBenchmarkPick = 3;

/// Which procedure a point pick serves.
enum class PickPurpose { CheckPoint, Benchmark, LinePerpendicularPoint, PlanePoint };

class IProcedureHost {
 public:
  virtual ~IProcedureHost() = default;
  /// Starts the frame's point pick with a prompt; it ends by calling `CSurveyController::OnPointPicked`.
  virtual void StartPointPick(const QString& prompt, PickPurpose purpose) = 0;
  virtual void EndPointPick() = 0;
  virtual void ResetMouseOperator() = 0;
  /// The status line; an empty text clears it.
  virtual void SetStatusText(const QString& text) = 0;
  virtual void SetMeasureMode(int mode) = 0;
  virtual void RestoreMeasureMode() = 0;
  virtual void ReapplyFullScreen() = 0;
  virtual void RunCheckBacksightDialog(const Shot& shot) = 0;
  /// Runs the benchmark dialog; it may change the instrument height. Returns its result, `kBenchmarkPick`
  /// for its pick button.
  virtual int RunBenchmarkDialog(double& instrumentHeight, const Pnt& benchmark, const Shot& shot) = 0;
  /// Runs the plane dialog of the planar projection on the survey state's plane points A and B, which it may
  /// change: `ModeDialogResult`. Without the dialog: cancelled.
  virtual int RunPlanarProjectionDialog(Pnt& pointA, Pnt& pointB) {
    (void)pointA;
    (void)pointB;
    return 2;
  }
  /// The driver's instrument height, metres.
  [[nodiscard]] virtual double InstrumentHeightMetres() const = 0;
  [[nodiscard]] virtual int InstrumentKind() const = 0;
};
