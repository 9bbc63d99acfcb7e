#pragma once

/// The tip of the day, shown at start before the project menu. The right-hand button pages to the next tip;
/// OK closes, remembering the tip after this one for the next start, or switching tips off when the box is
/// ticked.

#include "ui/dialog.h"

#include "settings/start_tips.h"

#include <optional>

class CStaticEx;
class QCheckBox;

class CStartTipsDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// `setting` is the application's "StartTips" value; `save` writes the settings.
  CStartTipsDlg(int& setting, std::function<void()> save, QWidget* parent = nullptr);

  /// Loads the tips of `helpFolder` and shows them: 2 without a window when tips are off or there are
  /// none, else the dialog's result.
  int DoModalTips(const QString& helpFolder);

  [[nodiscard]] QString CurrentTip() const;
  [[nodiscard]] QCheckBox* SwitchOff() const { return m_switchOff; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowCurrent();

  int& m_setting;
  std::function<void()> m_save;
  std::optional<StartTipsCursor> m_tips;
  CStaticEx* m_tip = nullptr;
  QCheckBox* m_switchOff = nullptr;
};
