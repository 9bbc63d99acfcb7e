#pragma once

/// Find points: the project's points that match a list of names or a circle round a point, ranges of the
/// three coordinates and a code text. In grid-selection mode OK selects the matching rows of the coordinate
/// database's grid; in stake-list mode it gives every matching point not yet in the stake list the role 2
/// and the next stake orders. One screen is kept for the run, so the criteria and the page stay from one use
/// to the next; after a search that found points the next opening offers to clear them.

#include "data/point_find.h"
#include "ui/dialog.h"

class CBtn;
class CEditEx;
class CForm;
class CGridCtrl;
class CPointGrid;
class CSurveyUtility;
class QCheckBox;
class QLabel;
class QRadioButton;
class StakingListQV;

class CFindDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Mode : int { kGridSelection = 1, kStakeList = 2 };
  enum Page : int { kNamesPage = 0, kCoordinatesPage = 1, kCodePage = 2 };
  /// Each criterion holds at most this many characters.
  static constexpr int kMaxCriterionLength = 256;

  /// `stakeList` takes the matches in stake-list mode; it may be null where that mode is not used.
  CFindDlg(CSvPnts& store, CSurveyUtility& units, StakingListQV* stakeList, QWidget* parent = nullptr);

  /// The mode, the grid and its rows (grid-selection mode; null otherwise) and the first stake order to give
  /// out (stake-list mode); then the caller runs the screen with `DoModal`.
  void SetMode(int mode, CGridCtrl* grid, CPointGrid* rows, int firstStakeOrder);

  [[nodiscard]] int CurrentPage() const { return m_page; }
  void ShowPage(int page);
  /// The number of points the last search found.
  [[nodiscard]] int FoundCount() const { return m_found; }
  /// The bounds of the last search as northing, easting and elevation, from and to.
  [[nodiscard]] const PointFindCriteria& LastCriteria() const { return m_criteria; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void PlaceControls();
  /// Reads the texts into criteria; false when a range text does not evaluate (the parser has said why).
  bool ReadCriteria();
  int SelectGridRows(const CPointFinder& finder, QString& error);
  int AddToStakeList(const CPointFinder& finder, QString& error);

  CSvPnts& m_store;
  CSurveyUtility& m_units;
  StakingListQV* m_stakeList;

  CBtn* m_pageButtons[3] = {};
  QWidget* m_pages[3] = {};
  QRadioButton* m_byNames = nullptr;
  QRadioButton* m_byRadius = nullptr;
  CEditEx* m_names = nullptr;
  CEditEx* m_reference = nullptr;
  CEditEx* m_radius = nullptr;
  CEditEx* m_from[3] = {};
  CEditEx* m_to[3] = {};
  QLabel* m_fromLabels[3] = {};
  QLabel* m_toLabels[3] = {};
  CEditEx* m_code = nullptr;
  QCheckBox* m_matchCase = nullptr;
  QCheckBox* m_wholeText = nullptr;

  int m_page = kNamesPage;
  PointFindCriteria m_criteria;
  bool m_remembered = false;
  int m_mode = kGridSelection;
  CGridCtrl* m_grid = nullptr;
  CPointGrid* m_rows = nullptr;
  int m_firstStakeOrder = 0;
  int m_found = 0;
};
