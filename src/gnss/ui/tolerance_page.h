#pragma once

/// One of the three tolerance modes of the working GNSS profile, edited as a property tree: the real-time
/// limits an occupation's epochs must meet (epochs, solution, elevation mask, PDOP, satellites, horizontal
/// and vertical standard deviations) and the post-processing occupation times by satellite count. The page
/// edits the profile in place: the two switches, the solution and the description are written as they
/// change, the other values on OK, which also checks them.

#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <QString>

#include <array>
#include <functional>

class CEditEx;
class CGPSConfig;
class COptionTree;
class COptionTreeItem;
class COptionTreeItemCheckBox;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;
class CSurveyUtility;
class QLabel;
struct structToleranceG2;

class CPageGPSCfgTol : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT
 public:
  /// The tree's items, in their order.
  enum Item : int {
    kRealTime,
    kObservations,
    kSolution,
    kElevationMask,
    kPdop,
    kSatellites,
    kStdDevHorizontal,
    kStdDevVertical,
    kPostProcess,
    kUsage,
    kTime4,
    kTime5,
    kTime6,
    kTime7,
    kTime8,
    kItemCount
  };
  /// The solution codes the solution choice may list, in its order.
  static const std::array<int, 13>& SolutionCodes();

  /// `solutionText` names a solution code; `debugView` shows the post-processing branch for every model.
  CPageGPSCfgTol(CGPSConfig& config, CSurveyUtility& units, std::function<QString(int code)> solutionText,
                 bool debugView, QWidget* parent = nullptr);
  ~CPageGPSCfgTol() override;

  /// Edits mode 0 to 2: 1 OK, 2 Cancel.
  int DoModalMode(int mode);

  [[nodiscard]] COptionTreeItem* TreeItem(int item) const { return m_items[std::size_t(item)]; }
  [[nodiscard]] COptionTree* Tree() const { return m_tree; }
  [[nodiscard]] CEditEx* Description() const { return m_description; }

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  [[nodiscard]] structToleranceG2& Mode() const;
  void BuildTree();
  void UpdateEnabled();
  /// Reads the edits into the mode; the first item whose text does not read, which keeps its value, or -1.
  int ReadItems();
  [[nodiscard]] COptionTreeItemEdit* Edit(int item) const;
  [[nodiscard]] COptionTreeItemCheckBox* Check(int item) const;
  [[nodiscard]] COptionTreeItemComboBox* Combo(int item) const;
  COptionTreeItemEdit* AddEdit(int item, COptionTreeItem* parent, const QString& label, const QString& shown);

  CGPSConfig& m_config;
  CSurveyUtility& m_units;
  std::function<QString(int)> m_solutionText;
  bool m_debugView;
  int m_mode = 0;
  QLabel* m_label = nullptr;
  CEditEx* m_description = nullptr;
  COptionTree* m_tree = nullptr;
  std::array<COptionTreeItem*, kItemCount> m_items{};
  std::array<QString, 2> m_shownDeviations;  ///< as the two standard deviations were shown
};
