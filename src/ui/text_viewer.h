#pragma once

/// Shows a block of text (a report, a computation result, a raw record) in a fixed-pitch font so that its
/// columns line up. The text scrolls but is never edited or selected; an optional check box under it takes
/// a caption from the caller ("Don't show this report again"). By default one right-hand button closes the
/// viewer; a caller may set up the buttons itself and read which one ended it.

#include "ui/dialog.h"

class QCheckBox;
class QPlainTextEdit;

class CTextDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CTextDlg(QWidget* parent = nullptr);

  /// Shows `text` under `title`. With `customButtons` false the viewer has one button captioned "Close";
  /// with true, the buttons set up before. A non-empty `footer` shows the check box. Returns 1, 2 or 2624.
  virtual int ShowText(const QString& title, const QString& text, bool customButtons = false,
                       const QString& footer = {});

  /// The check box's state after the viewer closed with OK or the middle button.
  [[nodiscard]] bool IsChecked() const { return m_bChecked; }
  void SetChecked(bool checked) { m_bChecked = checked; }
  [[nodiscard]] QPlainTextEdit* TextField() const { return m_editText; }
  [[nodiscard]] QCheckBox* CheckBox() const { return m_btnCheck; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutBody();
  QPlainTextEdit* m_editText;
  QCheckBox* m_btnCheck;
  QString m_strText;
  bool m_bChecked = false;
  QString m_strFooter = QStringLiteral(" ");
  bool m_bFooter = false;
  bool m_bCustomButtons = false;
};
