#pragma once

// The automatic layout's host for a test, a picture or a benchmark that checks only what the layout measures
// and stores: nothing is shown or played, every run goes on, no question is asked and no dialog runs. A user
// overrides the calls it checks.

#include "stakeout/auto_locator.h"

class QuietLocatorHost : public IAutoLocatorHost {
 public:
  void PlaySoundEvent(int) override {}
  void ShowShot(const Shot&) override {}
  void OnMeasurementResult(const Shot*, const QString&) override {}
  void ShowProgress() override {}
  void SetProgressStep(const QString&, const QString&) override {}
  void SetProgressText(const QString&) override {}
  void HideProgress() override {}
  bool PeekAndPump() override { return true; }
  bool AskTryAgain(const QString&) override { return false; }
  bool EditTargetHeights(CTH_Data&) override { return false; }
  [[nodiscard]] bool IsLogAutoLocator() const override { return false; }
  [[nodiscard]] QString ProjectFolder() const override { return {}; }
  void SetDesignPoint(const Pnt&) override {}
  void RunEnded(int) override {}
  void RedrawMap() override {}
  void ShowWallDialog(CAutoLocPipeData&, const Pnt*, const std::optional<PickedLine>&) override {}
  void ShowPipeDialog(CAutoLocPipeData&, const Pnt*, const std::optional<PickedLine>&) override {}
};
