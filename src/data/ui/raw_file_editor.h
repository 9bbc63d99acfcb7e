#pragma once

/// The raw file editor: a modeless screen that lists every record of the project's raw data file, one line a
/// row, previews the points of the selected record on a small map, and lets the user correct a record, insert
/// an LS (instrument and target height) record before one, insert a note before one or add a note at the
/// end. Each change is checked, confirmed and written back to the file behind a numbered backup copy, with a
/// note line that says what was changed; the project's points change only when the user processes the file
/// again.

#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "ui/dialog.h"

#include <QStringList>

class CBtn;
class CEditEx;
class QListView;
class QSplitter;
class RawLineModel;

/// What the editor needs of the rest of the program: the measurement controller's next point name, and the
/// map that shows the selected record. Every member has a harmless default.
class IRawEditorHost {
 public:
  virtual ~IRawEditorHost() = default;
  [[nodiscard]] virtual QString NextPointName() const { return {}; }
  /// Gives the next point name back, with the toolbar brought up to date.
  virtual void SetNextPointName(const QString& /*name*/) {}
  /// A map of the project's scene for the preview, owned by `parent`; null for none.
  virtual QWidget* CreatePreview(QWidget* /*parent*/) { return nullptr; }
  /// Draws a record's points on the map: the setup from the occupied and backsight points and the
  /// direction, a marker on the target point and the second point, and lines to them from the occupied
  /// point; then centres the map on the target point, else the second point, else the occupied point.
  virtual void ShowRecordPoints(const RawRecordPoints& /*points*/) {}
  /// Takes the record's markers and lines off the map and draws the current setup again.
  virtual void ClearRecordPoints() {}
  /// The editor has closed; the main menu comes back.
  virtual void EditorClosed() {}
};

class CRawToolbar : public CKWDialog {
  Q_OBJECT
 public:
  /// Command ids of the buttons.
  enum Command : int {
    kEdit = 1015,
    kInsertHeights = 1017,
    kInsertComment = 2714,
    kAppendComment = 2715,
    kApply = 1601,
    kCancelEdit = 2384,
    /// Takes the record's points off the map and draws the current setup again.
    kClearPreview = 52,
  };
  /// What an edit in progress does.
  enum class Operation { None, Replace, InsertHeights, InsertComment, AppendComment };

  CRawToolbar(CTDSRaw& raw, IRawEditorHost& host, QWidget* parent = nullptr);
  ~CRawToolbar() override;

  /// Shows the editor and fills it from the raw file; the last record is selected.
  void LoadRawFile();
  /// Takes one record; line-end characters are dropped.
  void AddLine(const QString& text);
  [[nodiscard]] QString GetLine(int index) const { return m_lines.value(index); }
  [[nodiscard]] int GetLineCount() const { return static_cast<int>(m_lines.size()); }

  /// Asks for a note and writes it to the raw file, without the editor.
  static void AddRawComment(CTDSRaw& raw, QWidget* parent = nullptr);

  /// Selects the record of that row (from 0), as a tap on it does.
  void SelectRow(int row);
  [[nodiscard]] int SelectedRow() const;
  /// Runs a button's command.
  void OnCommand(int id);

  [[nodiscard]] Operation CurrentOperation() const { return m_operation; }
  [[nodiscard]] bool IsModified() const { return m_modified; }
  [[nodiscard]] bool IsMapShown() const { return m_mapShown; }
  [[nodiscard]] CEditEx* RecordField() const { return m_edit; }
  [[nodiscard]] QListView* LineList() const { return m_list; }

 protected:
  void OnInitDialog() override;
  /// Switches between the list and the map.
  void OnOK() override;
  void OnCancel() override;
  /// Processes the raw file again.
  void OnExtra() override;
  /// A wide editor puts the map beside the list, a tall one below it.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StartEdit(Operation operation);
  void ApplyEdit();
  void EndEdit();
  void ShowSelectedRecord();
  void UpdateButtons();
  void PlaceControls();
  /// Orients the list and the map by the editor's shape; `halve` gives each half of the room.
  void ArrangeMapView(bool halve);
  void OnRecordTyped(const QString& text);
  [[nodiscard]] QString LineAbove(int row, const QString& type) const;

  CTDSRaw& m_raw;
  IRawEditorHost& m_host;
  QStringList m_lines;
  RawLineModel* m_model;
  QListView* m_list;
  CEditEx* m_edit;
  QSplitter* m_split;
  QWidget* m_preview = nullptr;
  QWidget* m_commandRow;
  QWidget* m_editRow;
  CBtn* m_buttons[6] = {};
  QString m_auditNote;
  int m_targetRow = -1;
  Operation m_operation = Operation::None;
  bool m_modified = false;
  bool m_mapShown = false;
  QString m_savedNextName;
};
