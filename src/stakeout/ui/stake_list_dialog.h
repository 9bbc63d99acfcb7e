#pragma once

/// The stake list screen: the project points to stake, in order. Points are added through the find-points
/// screen or picked on the map, removed, cleared, moved up or down, ordered by name or as a shortest path,
/// and a listed point is staked from here. The list lives in the points' stake orders; every opening
/// reads it again, so points staked or deleted elsewhere show.

#include "platform/survey/pnt.h"
#include "ui/dialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBtn;
class CGridCtrl;
class CStakeListGrid;
class StakingListQV;
class StkManager;
namespace lx {
class CgPointQV;
}

/// What the stake list screen asks of the program.
class IStakeListDlgHost {
 public:
  virtual ~IStakeListDlgHost() = default;
  [[nodiscard]] virtual bool TotalStationConnected() const = 0;
  [[nodiscard]] virtual bool ReceiverActive() const = 0;
  /// The occupied point of the current setup; empty without one.
  [[nodiscard]] virtual QString OccupiedName() const = 0;
  /// The project's point of that name; null when there is none.
  [[nodiscard]] virtual lx::CgPointQV* StoredPoint(const QString& name) const = 0;
  /// The find-points screen in its stake-list mode can be opened.
  [[nodiscard]] virtual bool CanFindPoints() const = 0;
  /// The user picks a point on the map; `picked` hears of the point's name, or of nothing when the pick
  /// was given up. The screen is hidden meanwhile.
  virtual void PickPointOnMap(const QString& prompt, std::function<void(std::optional<QString> name)> picked) = 0;
  /// Runs the setup flow; true when the setup is complete afterwards.
  virtual bool RunSetup() = 0;
  virtual void ChooseInstrument() = 0;
  /// The guidance bar on the listed point.
  virtual void StakePoint(const Pnt& point) = 0;
};

class CStakeListDlg : public CKWDialog {
  Q_OBJECT

 public:
  CStakeListDlg(StakingListQV& list, StkManager& settings, IStakeListDlgHost& host, QWidget* parent = nullptr);
  ~CStakeListDlg() override;

  /// Reads the list again and orders it as the settings ask; `owner` (may be null) is shown again when the
  /// list closes, and the row of `pointName` is selected.
  void Load(CKWDialog* owner, const QString& pointName = {});

  // The buttons' handlers.
  void OnAddBySearch();
  void OnAddFromMap();
  void OnRemove();
  void OnClear();
  void OnMove(bool up);
  void OnSortByName();
  void OnSortByPath();
  void OnStake();

  [[nodiscard]] CGridCtrl& Grid() const { return *m_grid; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  void InitGrid();
  void Refresh();
  void UpdateButtons();
  void SelectPoint(const QString& name);
  [[nodiscard]] std::vector<int> SelectedRows() const;
  [[nodiscard]] QString SelectedPoint() const;
  void ShowOwner(bool show);

  StakingListQV& m_list;
  StkManager& m_settings;
  IStakeListDlgHost& m_host;
  CKWDialog* m_owner = nullptr;
  CGridCtrl* m_grid = nullptr;
  std::unique_ptr<CStakeListGrid> m_rows;
  CBtn* m_addBySearch = nullptr;
  CBtn* m_addFromMap = nullptr;
  CBtn* m_remove = nullptr;
  CBtn* m_clear = nullptr;
  CBtn* m_moveUp = nullptr;
  CBtn* m_moveDown = nullptr;
  CBtn* m_stake = nullptr;
  CBtn* m_sortByName = nullptr;
  CBtn* m_sortByPath = nullptr;
};
