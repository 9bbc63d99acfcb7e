#pragma once

// The stake bar's host for a test, a picture or a benchmark that checks only some of what the bar asks of it:
// no instrument tracks, turns or reduces a shot, the map is not drawn on, nothing is stored and no dialog
// runs. A user says which instrument it is and overrides the calls it checks.

#include "stakeout/ui/stake_bar.h"

class QuietStakeHost : public IStakeBarHost {
 public:
  [[nodiscard]] bool CanTrack() const override { return false; }
  [[nodiscard]] bool IsTracking() const override { return false; }
  [[nodiscard]] bool IsAutoLocationOn() const override { return false; }
  void StartTracking() override {}
  void SetResumeTracking(bool) override {}
  bool ReduceShot(const Shot&, Pnt&) override { return false; }
  [[nodiscard]] double AngleToleranceSeconds() const override { return 5; }
  void SetStakeMeasureMode(bool) override {}
  std::optional<TurnPlan> ComputeTurnPlan(const Pnt&) override { return std::nullopt; }
  TurnDialogEnd RunTurnDialog(const QString&, Shot&) override { return TurnDialogEnd::NoTurn; }
  std::optional<double> ReadZenith() override { return std::nullopt; }
  bool TurnInstrument(double, double) override { return false; }
  void ShowBar(bool) override {}
  void SetMapStatusText(const QString&) override {}
  void SetMapRedraws(bool) override {}
  void SetFullColour(bool) override {}
  void RotateMap(double, const QString&) override {}
  void ForceNextPosition() override {}
  void RedrawMap() override {}
  void FitToLine(const Pnt&, const Pnt&) override {}
  void UpdatePositionArrow() override {}
  void DrawSketch(const StakeSketch&) override {}
  void ClearSketch() override {}
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const override { return std::nullopt; }
  [[nodiscard]] int MapOrientation() const override { return 0; }
  [[nodiscard]] GuidanceContext Guidance() override { return {}; }
  [[nodiscard]] StakeStoreContext StoreContext() override { return {}; }
  [[nodiscard]] QString SurfaceName() const override { return {}; }
  bool StorePoint(Pnt&, const std::function<bool(const Pnt&)>&) override { return false; }
  [[nodiscard]] bool CanOpenSettings() const override { return false; }
  [[nodiscard]] bool CanOpenStakeList() const override { return false; }
  void OpenSettings() override {}
  void OpenStakeList() override {}
  void StakeNextPoint(const Pnt&) override {}
  void ReopenStakeLine() override {}
  void ReopenAlignment(const StakeObject&) override {}
  std::optional<double> AskElevation() override { return std::nullopt; }
  bool ReopenMenu() override { return false; }
};
