#pragma once

/// The profile editor: the vertical alignment of a road as a grid of its elements (PVIs and the parabolic
/// curves centred on them, with the grade between rows), or as the table of its high and low points; a graph
/// of the profile with a mark at the current station and, for a selected curve, at its two ends; and the
/// design elevation at a station the user types. It edits the profile in place and keeps a copy taken at
/// opening: OK keeps the change once the profile passes its check, Cancel puts the copy back.

#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <array>
#include <memory>
#include <optional>

class CBtn;
class CEditEx;
class CGridCtrl;
class CQLMControl;
class IRoadEditorHost;
class QLabel;

namespace lx {
class AlignmentQV;
class Object;
class PVI;
class ProfAlignQV;
}  // namespace lx

class CProfileEditor : public CKWDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kAdd = 1190,
    kInsert = 1191,
    kDelete = 1188,
    kStationFields = 2916,
    kHighLow = 2917,
    kStationField = 2905,
    kElevationField = 1284,
    kGraph = 2611,
  };
  /// The entries of the add and insert menu.
  enum Command : int { kNewPvi = 31513, kNewSymmetric = 31514, kNewUnsymmetric = 31515 };
  /// The grid's columns.
  enum Column : int { kKindColumn, kStationColumn, kElevationColumn, kGradeColumn, kLengthColumn, kLengthOutColumn };

  explicit CProfileEditor(IRoadEditorHost& host, QWidget* parent = nullptr);
  ~CProfileEditor() override;

  /// Starts an edit of `profile`, a vertical alignment of `alignment`. `owner`, when given, is shown again
  /// when the editor closes; `Closed` then tells whether the user accepted.
  void EditProfile(lx::AlignmentQV* alignment, lx::ProfAlignQV& profile, CKWDialog* owner);

  // The commands, as the buttons and the grid run them.
  /// Add (append 1) or Insert (0): the menu of the three element kinds, then the chosen one is added.
  void OnAddButton(bool append);
  /// A new element of the menu's kind: appended, or inserted before the selected element.
  void AddElement(int command, bool append);
  void OnDelete();
  void OnShowHighLow();
  void UpdateControls();
  void RefillGrid();
  void DrawGraph();
  /// A tap on a cell (row from 1, column from 0; row 0 the header).
  void OnGridClicked(int row, int column);
  /// The end of a cell edit, with the text the user left in the cell.
  void OnGridEndEdit(int row, int column, const QString& text);
  void OnStationKillFocus();

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CEditEx* StationField() const { return m_station; }
  [[nodiscard]] CEditEx* ElevationField() const { return m_elevation; }
  [[nodiscard]] CBtn* Button(Control id) const;
  [[nodiscard]] CQLMControl* GraphControl() const { return m_graph; }
  [[nodiscard]] const lx::Object* Selected() const { return m_pSelected; }
  [[nodiscard]] int Accepted() const { return m_bAccepted; }
  [[nodiscard]] double Station() const { return m_dStation; }
  [[nodiscard]] double Elevation() const { return m_dElevation; }
  [[nodiscard]] lx::ProfAlignQV* Profile() const { return m_pProfile; }
  /// The camera box of the last graph: minimum and maximum station and elevation.
  [[nodiscard]] std::array<double, 4> GraphBox() const { return m_graphBox; }

 signals:
  /// The editor closed: 1 after a valid OK, 0 after Cancel.
  void Closed(int accepted);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillElementGrid();
  void FillHighLowTable();
  void RefreshGrades();
  void ShowFields();
  /// Takes the station field; false when its text does not read (the field keeps it).
  bool ReadFields();
  void UpdateElevation();
  void Close();
  void LayOut();
  [[nodiscard]] bool IsHandheld() const;
  [[nodiscard]] lx::PVI* RowElement(int row) const;
  [[nodiscard]] int RowOf(const lx::Object* element) const;
  void SetReadOnly(int row, int column, bool readOnly);
  /// A typed station or distance; kUndefined for an empty text, nothing for one that does not read.
  /// The texts of an element's row, as the grid shows them.
  [[nodiscard]] QStringList Cells(const lx::PVI& element) const;
  [[nodiscard]] std::optional<double> ReadCell(const QString& text, bool station) const;
  [[nodiscard]] QString StationText(double station) const;
  [[nodiscard]] QString DistanceText(double value) const;

  IRoadEditorHost& m_host;
  /// The grid and the station fields, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  CBtn* m_add = nullptr;
  CBtn* m_insert = nullptr;
  CBtn* m_delete = nullptr;
  CBtn* m_stationFields = nullptr;
  CBtn* m_highLow = nullptr;
  CBtn* m_ok = nullptr;
  CBtn* m_cancel = nullptr;
  QLabel* m_stationLabel = nullptr;
  QLabel* m_elevationLabel = nullptr;
  CEditEx* m_station = nullptr;
  CEditEx* m_elevation = nullptr;
  int m_bAccepted = 0;
  std::unique_ptr<lx::ProfAlignQV> m_pBackup;
  lx::Object* m_pSelected = nullptr;
  bool m_bAppend = true;
  CQLMControl* m_graph = nullptr;  ///< Null without a map.
  double m_dStation;
  double m_dElevation;
  lx::ProfAlignQV* m_pProfile = nullptr;
  CKWDialog* m_pSettingsDlg = nullptr;
  lx::AlignmentQV* m_pAlignment = nullptr;
  CGridCtrl* m_grid = nullptr;
  std::array<double, 4> m_graphBox{};
};
