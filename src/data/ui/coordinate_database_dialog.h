#pragma once

/// The coordinate database: every point of the project's point table in a grid, with the commands that act
/// on the selected rows (edit, delete, add, find, stake, show on the map, average, summary). It manages
/// points as a window kept for the run and shown modelessly, or lets the user pick one point in a modal run.
/// Row r of the grid is row r of the table's sorted view, so every command acts on the point shown there.

#include "data/ui/point_grid.h"
#include "ui/dialog.h"

#include <map>

class CBtn;
class CGridCtrl;

/// What the dialog needs of the rest of the program: the stakeout, the map and its bars, and the screens of
/// other tools. A command whose tool the program lacks (its `Has` answer false) stays disabled.
class ICoordinateDatabaseHost {
 public:
  virtual ~ICoordinateDatabaseHost() = default;
  /// Chooses the stake mode and starts staking the point.
  [[nodiscard]] virtual bool HasStakeout() const { return false; }
  virtual void StakePoint(const Pnt& /*point*/) {}
  /// The offset bar on the point.
  virtual void ShowOffsetToolbar(const Pnt& /*point*/) {}
  /// Marks the points on the map (marker layer 0, cleared first), centres on `centre` when given, and shows
  /// the map view bar for `requester`.
  [[nodiscard]] virtual bool HasMap() const { return false; }
  virtual void ShowOnMap(const std::vector<Pnt>& /*points*/, const Pnt* /*centre*/, CKWDialog& /*requester*/) {}
  virtual void ClearMapMarkers() {}
  /// The find-points screen in grid-selection mode on `grid`.
  [[nodiscard]] virtual bool HasFindPoints() const { return false; }
  virtual void FindPoints(CGridCtrl& /*grid*/, CPointGrid& /*points*/) {}
  /// The rotate, translate and scale page of the coordinate tools on the grid's selection.
  [[nodiscard]] virtual bool HasRotateTranslateScale() const { return false; }
  virtual void RotateTranslateScale(const std::vector<int>& /*rows*/) {}
  /// Back to the main menu, after a Cancel in manage mode.
  virtual void ShowMainMenu() {}
};

class QGridLayout;

class CCgPointDBFDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Mode : int { kManage = 0, kPick = 1 };
  /// Command button ids.
  enum Command : int {
    kMore = 1739,
    kEdit = 1184,
    kDelete = 1188,
    kAdd = 1190,
    kFind = 1157,
    kBack = 1727,
    kStake = 1995,
    kAverage = 3235,
    kSummary = 1158,
    kMap = 1186,
    kTransform = 2800,
    kRotate = 2801,
    kOffset = 2684,
  };

  CCgPointDBFDlg(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
                 ICoordinateDatabaseHost& host, IPointGridHost* gridHost = nullptr, QWidget* parent = nullptr);
  ~CCgPointDBFDlg() override;

  /// Manage mode (0) or pick mode (1); binds the grid again.
  void SetMode(int mode);
  /// Runs the dialog modally to pick a point; the chosen point when the result is 1.
  virtual int DoModalPick(int mode = kPick);
  [[nodiscard]] lx::CgPointQV* ChosenPoint() const { return m_chosen; }
  /// Shows the manage-mode window (bound afresh to the point table).
  void ShowManage();

  [[nodiscard]] int Mode() const { return m_mode; }
  [[nodiscard]] int Page() const { return m_page; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CPointGrid& Points() { return m_points; }
  [[nodiscard]] CBtn* Button(int id) const;
  /// Runs a command as its button would.
  void OnCommand(int id);
  void UpdateButtonStates();

 protected:
  /// The row of commands follows the width.
  void resizeEvent(QResizeEvent* event) override;
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowPage(int page);
  void CloseForTool();
  void OnEdit();
  void OnDelete();
  void OnAdd();
  void OnFind();
  void OnStake(bool offset);
  void OnAverage();
  void OnSummary();
  void OnMap();
  void OnTransform();
  void OnRotate();
  [[nodiscard]] int SelectedCount() const;

  CSvPnts& m_store;
  CSurveyUtility& m_units;
  IStorePointHost& m_storeHost;
  CTDSRaw* m_raw;
  ICoordinateDatabaseHost& m_host;
  CPointGrid m_points;
  CGridCtrl* m_grid = nullptr;
  std::map<int, CBtn*> m_buttons;
  QGridLayout* m_commandRow = nullptr;
  int m_modal = 0;
  int m_mode = kManage;
  int m_page = 0;
  lx::CgPointQV* m_chosen = nullptr;
};
