#pragma once

/// The program's side of the stake list: the current setup as the measurement controller holds it, and the
/// find-points screen, kept for the run so that its criteria stay from one search to the next.

#include "data/stake_list.h"

#include <QPointer>

class CFindDlg;
class CQuenterlodeApp;

class CStakeListHost : public IStakeListHost {
 public:
  explicit CStakeListHost(CQuenterlodeApp& app) : m_app(app) {}
  ~CStakeListHost() override;
  [[nodiscard]] QString OccupiedName() const override;
  [[nodiscard]] QString BacksightName() const override;
  [[nodiscard]] bool SetupComplete() const override;
  [[nodiscard]] bool TotalStationInUse() const override;
  bool RunFindPoints(int firstOrder) override;

  /// The find-points screen, made on first use over the main window (which deletes it with itself).
  CFindDlg& FindDialog();

 private:
  CQuenterlodeApp& m_app;
  QPointer<CFindDlg> m_find;
};
