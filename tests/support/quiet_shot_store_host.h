#pragma once

// The shot store's host for a test or a benchmark that checks only some of what storing a shot asks of it: a
// total station 1.5 m up, no topo code, figure or linework, the map left where it is, and a store dialog that
// stores nothing. A user overrides the calls it checks.

#include "instruments/t2.h"
#include "measure/shot_store.h"

class QuietShotStoreHost : public IShotStoreHost {
 public:
  [[nodiscard]] QString TopoDescription() const override { return {}; }
  [[nodiscard]] bool TopoCodeIsLine() const override { return false; }
  void TopoCommand(int) override {}
  StoreChoice RunStoreDialog(Pnt&, int, Shot&, const QString&, const RecordWriter&) override {
    return StoreChoice::Cancelled;
  }
  void HandToMultiSet(const Pnt&) override {}
  [[nodiscard]] int LineworkCommand() const override { return 0; }
  void SetLineworkCommand(int) override {}
  [[nodiscard]] int ActiveFigure() const override { return 0; }
  int AddToFigure(const Pnt&, int) override { return 0; }
  [[nodiscard]] double InstrumentHeightMetres() const override { return 1.5; }
  void SetCurrentTargetHeightMetres(double) override {}
  [[nodiscard]] int InstrumentKind() const override { return kKindTotalStation; }
  [[nodiscard]] bool FollowShot() const override { return false; }
  void CentreMapOn(const Pnt&) override {}
};
