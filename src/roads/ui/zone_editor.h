#pragma once

/// The zone editor: one zone of a road template in depth. Three switches choose which of the zone's lists
/// of changes along the road the grid shows and edits (slope changes, width changes, cut and fill slopes);
/// with none set the grid sums the zone up. Entries are added, edited in the grid and deleted one by one or
/// all at once. The editor changes the zone in place and keeps a copy taken at opening: OK keeps the change,
/// Cancel puts all three lists back as they were.

#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <memory>
#include <optional>

class CBtn;
class CGridCtrl;
class CTemplateTool;
class IRoadEditorHost;

namespace lx {
class Zone;
}

namespace road_ui {
/// Reads a grade typed in percent, with or without its sign. A text that is no number is told over `owner`
/// and gives nothing; an empty one gives nothing without a word.
[[nodiscard]] std::optional<double> ReadGrade(const QString& typed, CKWDialog& owner);
/// Reads a plain number (a cut or fill slope) as `ReadGrade` reads a grade, with no unit after it.
[[nodiscard]] std::optional<double> ReadNumber(const QString& typed, CKWDialog& owner);
}  // namespace road_ui

class CZoneEditorDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kSlopes = 2618,
    kWidths = 2619,
    kCutFill = 1610,
    kAdd = 2587,
    kDelete = 1721,
    kDeleteAll = 1602
  };
  enum Mode : int { kSummary = 0, kSlopeMode = 1, kWidthMode = 2, kCutFillMode = 3 };

  explicit CZoneEditorDlg(IRoadEditorHost& host, QWidget* parent = nullptr);
  ~CZoneEditorDlg() override;

  /// Opens the editor on `zone`; `owner`, when given, is shown again and refreshed when the editor closes.
  void EditZone(lx::Zone& zone, CTemplateTool* owner);

  // The commands, as the buttons and the grid run them.
  /// A mode switch pressed: its mode when it is now set, else the summary.
  void OnModeButton(int id);
  void OnAdd();
  void OnDelete();
  void OnDeleteAll();
  void OnGridClicked(int row, int column);
  void OnGridEndEdit(int row, int column, const QString& text);
  void RefillGrid();
  void UpdateButtons();

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CBtn* Button(Control id) const;
  [[nodiscard]] int Mode() const { return m_nMode; }
  [[nodiscard]] int SelectedItem() const { return m_nSelItem; }
  [[nodiscard]] lx::Zone* Zone() const { return m_pZone; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillSummary();
  void FillSlopes();
  void FillWidths();
  void FillCutFills();
  void ShowSlopeRow(int row);
  void SetReadOnly(int row, int column, bool readOnly);
  void Close();
  void LayOut();
  [[nodiscard]] int ListCount() const;
  [[nodiscard]] QString StationText(double station) const;
  [[nodiscard]] QString NumberText(double value) const;
  /// A typed station or distance; nothing for a text that does not read (its message has been shown), which
  /// leaves the cell's value in force.
  [[nodiscard]] std::optional<double> ReadStation(const QString& text) const;
  [[nodiscard]] std::optional<double> ReadDistance(const QString& text) const;

  IRoadEditorHost& m_host;
  CBtn* m_chkSlopes = nullptr;
  CBtn* m_chkWidths = nullptr;
  CBtn* m_chkCutFill = nullptr;
  CBtn* m_btnAdd = nullptr;
  CBtn* m_btnDelete = nullptr;
  CBtn* m_btnDeleteAll = nullptr;
  CTemplateTool* m_pTemplateTool = nullptr;
  int m_nMode = kSummary;
  int m_nSelItem = -1;
  std::unique_ptr<lx::Zone> m_pBackup;
  lx::Zone* m_pZone = nullptr;
  CGridCtrl* m_grid = nullptr;
  /// The grid, filled again in the units in force when they change.
  CDirectionFields m_shownAgain;
};
