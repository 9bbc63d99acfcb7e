#pragma once

// The instrument bar's host for a test or a picture that checks only some of what the bar asks of it: nothing
// is shown or measured, every procedure is there, and no dialog runs. A user overrides the calls it checks.

#include "instruments/ui/instrument_bar.h"

class QuietBarHost : public IInstrumentBarHost {
 public:
  void ShowTotalStationReading(const Shot&) override {}
  void SetStakeInstrumentShot(const Shot&) override {}
  void SetCurrentPosition(const Pnt&) override {}
  void ClearPositionArrow() override {}
  bool EnterManualShot(const Shot&, Shot&) override { return false; }
  bool EnterManualDistance(const Shot&, double&, int&) override { return false; }
  int RunCheckShot(const Shot&, const Pnt&) override { return 0; }
  bool RunSetup(int, Shot*) override { return false; }
  bool TurnToBacksight() override { return false; }
  bool MoveInstrument(int, const Pnt*) override { return false; }
  [[nodiscard]] bool HasProcedure(int) const override { return true; }
  bool GetStakeTargetShot(Shot&, double&) override { return false; }
  int EditTargets(int, int&) override { return -1; }
};
