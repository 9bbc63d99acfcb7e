#pragma once

/// The parcels list: the design file's parcel groups and their parcels in one grid that opens and closes
/// like a tree. The first column shows and hides a group on the map, or chooses a parcel; the second opens
/// or closes a group, or makes a parcel current. "Store" keeps the current parcel's boundary corners as
/// points, and as a figure when the user says so.

#include "landxml/design_elements.h"
#include "ui/dialog.h"

#include <QStringList>

#include <optional>
#include <set>

class CGridCtrl;

/// What the parcels list needs of the application.
class IParcelsHost {
 public:
  virtual ~IParcelsHost() = default;
  virtual bool AskYesNo(const QString& title, const QString& question) = 0;
  /// Stores the boundary's corners as points, and as one new figure unless `storeOnly`.
  virtual void StoreBoundary(const lx::CoordGeomQV& boundary, bool storeOnly) = 0;
  virtual void RedrawMap() {}
  /// A group was shown or hidden from the list: its segment on the map follows.
  virtual void GroupShown(const lx::ParcelsQV& group) { (void)group; }
  /// The handheld model; 1947 redraws the map as groups are shown or hidden.
  [[nodiscard]] virtual int MachineType() const { return 0; }
  /// The names of the groups that were open when the list was last shown in this run; nothing before its
  /// first showing, when a list of a single group opens that group by itself.
  [[nodiscard]] virtual std::optional<QStringList> OpenGroups() const { return std::nullopt; }
  /// Keeps the names of the groups open now, for the list's next showing.
  virtual void KeepOpenGroups(const QStringList& names) { (void)names; }
  /// Whether a tool stakes a parcel: without one "Stake" stays greyed.
  [[nodiscard]] virtual bool CanStakeParcel() const { return false; }
  virtual void StakeParcel(lx::ParcelQV& parcel) { (void)parcel; }
};

class CParcelsDlg : public CKWDialog {
  Q_OBJECT
 public:
  CParcelsDlg(lx::ParcelsCollectionQV& groups, IParcelsHost& host, QWidget* parent = nullptr);

  /// Fills the grid again from the groups, as they are now.
  void FillGrid();
  /// A tap on a cell (row from 1; column 0 or 1).
  void OnGridClick(int row, int column);
  /// The parcel that the buttons act on, and the one chosen in the first column; null when none.
  [[nodiscard]] lx::ParcelQV* CurrentParcel() const { return m_current; }
  [[nodiscard]] lx::ParcelQV* ChosenParcel() const { return m_chosen; }
  [[nodiscard]] bool IsExpanded(const lx::ParcelsQV* group) const { return m_expanded.contains(group); }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  void UpdateButtons();
  void KeepOpenGroups();

  lx::ParcelsCollectionQV& m_groups;
  IParcelsHost& m_host;
  CGridCtrl* m_grid = nullptr;
  lx::ParcelQV* m_current = nullptr;
  lx::ParcelQV* m_chosen = nullptr;
  std::set<const lx::Object*> m_expanded;
  bool m_filled = false;
};
