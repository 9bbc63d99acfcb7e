#pragma once

// The instrument driver's screens for a test that checks only some of what the driver asks of them: every
// call does nothing and every question is answered no. A test overrides the calls it checks.

#include "instruments/t2.h"

class QuietScreens : public IInstrumentScreens {
 public:
  void SetTargetFamily(int) override {}
  void SetObservationMode(int) override {}
  void ShowObservationReadout(bool) override {}
  void ResetControlBar() override {}
  void ShowLevelDialog() override {}
  void TiltUpdated() override {}
  void ApplyModeTarget(bool) override {}
  void SetWaitCursor(bool) override {}
  void TellWithHelp(const QString&, const QString&, const QString&) override {}
  [[nodiscard]] bool IsSetupComplete() const override { return false; }
  bool EnterManualShot(int, const Shot*, Shot&) override { return false; }
  bool GetStakeTargetShot(Shot&, double&) override { return false; }
  void ClearPositionArrow() override {}
};
