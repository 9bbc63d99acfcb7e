#pragma once

/// The attribute entry grid: the user picks the feature type of the point being stored and enters its
/// attribute values, one row each, checked against the library's limits. It works on the values that the
/// attribute library holds and never touches the tables; the library writes them when the point is stored.

#include "ui/dialog.h"

#include <optional>
#include <vector>

class CComboEx;
class CFeatureDB;
class CGridCtrl;
struct structFEAT;

class CFeatureDlg : public CKWDialog {
  Q_OBJECT
 public:
  CFeatureDlg(CFeatureDB& library, const QString& title, QWidget* parent = nullptr);

  /// The parts, for tests and the gallery.
  [[nodiscard]] CComboEx* FeatureList() const { return m_features; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  /// Builds the rows of the type selected in the list.
  void FillGrid();
  void OnCellTapped(int row, int column);
  /// Tells the user why the row's value is refused and puts the focus on it.
  void Refuse(int row, const QString& message);

  CFeatureDB& m_library;
  CComboEx* m_features = nullptr;
  CGridCtrl* m_grid = nullptr;
  structFEAT* m_shown = nullptr;
  bool m_showDefaults = true;
  /// The value each numeric row started with when it showed the point's own value.
  std::vector<std::optional<double>> m_ownValues;
};
