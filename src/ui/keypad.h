#pragma once

/// The program's own full-screen keyboard, for handhelds without a usable input panel. It edits one
/// field's text: 48 keys of letters, digits and signs with a Shift that switches every key to its second
/// character, Backspace, the calculator, Enter and Cancel. The keys are drawn in one of three layouts (wide
/// screens; tall screens; tall screens with the whole screen for the program) and hit by their cells, edges
/// included. In digits-only mode only 0-9 are taken; in password mode the value shows as asterisks.

#include "ui/dialog.h"

class CBtn;
class QLineEdit;

/// The keypad's layouts.
enum class KeypadLayout { Landscape, Portrait, PortraitFullScreen };

class CKeyPadDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CKeyPadDlg(QWidget* parent = nullptr);

  /// Edits `text`, with (`selectionStart`, `selectionEnd`) selected (-1: to the end). 1 when accepted,
  /// 2 when cancelled; the value is then `GetValue`.
  virtual int ShowKeypad(const QString& text, bool digitsOnly, int selectionStart = 0, int selectionEnd = -1,
                         bool password = false);
  [[nodiscard]] QString GetValue() const { return m_strValue; }

  /// One key: its normal and Shift characters and its cell in each layout.
  struct Key {
    char16_t normal, shift;
    int landscapeColumn, landscapeRow;
    int portraitColumn, portraitRow;
  };
  static const Key kKeys[48];

  [[nodiscard]] KeypadLayout Layout() const;
  /// The screen rectangle of key `index` in the current layout (edges are part of the key).
  [[nodiscard]] QRect KeyRect(int index) const;
  /// The key under `point`, first in table order; -1 for none.
  [[nodiscard]] int KeyAt(const QPoint& point) const;
  /// A tap at `point`: a key types its character; every tap then goes to the header strip.
  void Tap(const QPoint& point);
  void InsertChar(QChar character);
  void Backspace();
  void ToggleShift();
  [[nodiscard]] bool IsShifted() const { return m_bShift; }
  [[nodiscard]] QLineEdit* ValueField() const { return m_editValue; }
  [[nodiscard]] CBtn* EnterButton() const { return m_btnEnter; }

  /// The program's one keypad, which every field edits with; made on first use.
  static CKeyPadDlg& Program();
  /// The program's keypad is open: a field that asks for it then (one of a screen over it) gets nothing.
  [[nodiscard]] static bool IsProgramKeypadOpen();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent& key) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutKeys();
  void RunCalculator();
  [[nodiscard]] QPoint Offset() const;

  QLineEdit* m_editValue;
  CBtn* m_btnEnter;
  CBtn* m_btnShift;
  CBtn* m_btnCancel;
  CBtn* m_btnBack;
  CBtn* m_btnCalc;
  QString m_strValue;
  bool m_bShift = false;
  int m_nSelStart = 0, m_nSelEnd = -1;
  bool m_bDigitsOnly = false;
  bool m_bPassword = false;
};
