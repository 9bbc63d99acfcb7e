#pragma once

/// Edits the user key map: one row per command with its key. A row's key is changed by Assign and then the
/// key itself (any key, Enter and Escape included, and the handheld's buttons); Clear removes it. The
/// switch that turns shortcuts off takes effect at once, even if the dialog is then cancelled. OK makes the
/// edited keys the ones in force and saves the settings.

#include "ui/dialog.h"

#include "settings/key_map.h"

#include <functional>

class CBtn;
class CGridCtrl;
class CStaticEx;
class QCheckBox;

class CKeyMapDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// `keys` is the application's key map; `save` writes the settings.
  CKeyMapDlg(KeyMap& keys, std::function<void()> save, QWidget* parent = nullptr);

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] bool IsWaitingForKey() const { return m_waitIndex >= 0; }
  [[nodiscard]] const KeyTable& EditTable() const { return m_editTable; }

  void Assign();
  void Clear();
  void MarkUserButton();
  void Defaults();

  /// The instrument's name of EDM mode `index` (0-7), for the rows of the EDM-mode actions; empty when the
  /// instrument has no such mode. Without it those rows show their own labels.
  std::function<QString(int index)> edmModeName;
  /// The label a row shows.
  [[nodiscard]] QString RowLabel(const KeyMapEntry& entry) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateKey(QKeyEvent& key) override;
  bool event(QEvent* event) override;

 private:
  void FillGrid();
  void ShowWaiting(bool waiting);
  void TakeKey(int vkey);
  [[nodiscard]] int SelectedIndex() const;

  KeyMap& m_keys;
  std::function<void()> m_save;
  KeyTable m_editTable;
  KeyMapAction m_editUserButton;
  int m_waitIndex = -1;
  CGridCtrl* m_grid = nullptr;
  QCheckBox* m_disabled = nullptr;
  CStaticEx* m_prompt = nullptr;
  CBtn* m_assign = nullptr;
  CBtn* m_clear = nullptr;
};
