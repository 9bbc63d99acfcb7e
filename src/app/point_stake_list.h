#pragma once

/// The program's side of the stake list: the current setup as the measurement controller holds it, and the
/// find-points screen in stake-list mode.

#include "data/stake_list.h"

class CQuenterlodeApp;

class CStakeListHost : public IStakeListHost {
 public:
  explicit CStakeListHost(CQuenterlodeApp& app) : m_app(app) {}
  [[nodiscard]] QString OccupiedName() const override;
  [[nodiscard]] QString BacksightName() const override;
  [[nodiscard]] bool SetupComplete() const override;
  [[nodiscard]] bool TotalStationInUse() const override;
  bool RunFindPoints(int firstOrder) override;

 private:
  CQuenterlodeApp& m_app;
};
