#pragma once

/// The program's message box: a message in the body of a dialog like every other, and one, two or three
/// large buttons. It tells (`ShowMessage`, `ShowInfo`), asks (`AskYesNo`, `AskOkCancel`, `AskThreeWay`,
/// `Show`), can add a check box whose caption the caller gives ("Don't ask again"), and takes a short text
/// (`InputText`). It plays the sound of its kind when it opens. Results: 1 for the left button, 0 for the
/// right one, 2624 for the middle one, -1 when it could not be shown.
///
///   CPrompt prompt(CLoadStr(text::DeleteTitle), 4);
///   if (prompt.AskYesNo(CLoadStr(text::DeleteQuestion)) == 1) ...

#include "platform/base/user_prompt.h"
#include "ui/dialog.h"
#include "units/utility_prompt.h"

class CEditEx;
class CStaticEx;
class QCheckBox;
class QPlainTextEdit;

class CPrompt : public CKWDialog {
  Q_OBJECT
 public:
  /// `kind` 1-12 chooses the sound; 4 is the usual one.
  CPrompt(const QString& title, int kind, QWidget* parent = nullptr);

  int Show(const QString& message, bool focusLeft = false, const QString& checkText = {});
  /// As `Show`, for callers that set the buttons themselves.
  int Ask(const QString& message, bool focusLeft = false, const QString& checkText = {});
  /// Left, middle and right buttons with the captions set before: 1, 2624 or 0.
  int AskThreeWay(const QString& message, bool focusLeft = false, const QString& checkText = {});
  /// "Yes" and "No", or the given captions: 1 or 0.
  int AskYesNo(const QString& message, bool focusLeft = false, const QString& checkText = {},
               const QString* leftCaption = nullptr, const QString* rightCaption = nullptr);
  /// "OK" and "Cancel", the focus on OK: 1 or 0.
  int AskOkCancel(const QString& message, const QString& checkText = {});
  /// One right-hand button, captioned "OK" or `caption`.
  void ShowMessage(const QString& message, const QString& checkText = {}, const QString* caption = nullptr,
                   int iconId = -1, int disabledIconId = -1);
  void ShowInfo(const QString& message, const QString& checkText = {}, const QString* caption = nullptr,
                int iconId = -1, int disabledIconId = -1);
  /// Asks for a short text, `defaultText` selected; `maxLength` 0 takes any length. 1 on OK, else 0; the
  /// text is then `GetInputText`.
  int InputText(const QString& message, const QString& defaultText, int maxLength = 0);

  [[nodiscard]] QString GetInputText() const { return m_strInput; }
  /// The check box's state after the box has closed.
  [[nodiscard]] bool IsChecked() const { return m_bChecked; }
  /// The check box's state before the box opens.
  void SetChecked(bool checked) { m_bChecked = checked; }
  [[nodiscard]] QString Message() const { return m_strMessage; }
  /// True when the message did not fit and shows in the scrolling text.
  [[nodiscard]] bool IsMessageScrolled() const;

  /// The parts, for tests and the gallery.
  [[nodiscard]] CStaticEx* MessageLabel() const { return m_stcMessage; }
  [[nodiscard]] QPlainTextEdit* MessageText() const { return m_editMessage; }
  [[nodiscard]] QCheckBox* CheckBox() const { return m_btnCheck; }
  [[nodiscard]] CEditEx* InputField() const { return m_editInput; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent& key) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum Flags { kCheckText = 1, kInput = 2 };
  int Run();
  void LayoutBody();

  CEditEx* m_editInput;
  QCheckBox* m_btnCheck;
  QPlainTextEdit* m_editMessage;
  CStaticEx* m_stcMessage;
  QString m_strMessage;
  bool m_bChecked = false;
  QString m_strInput;
  int m_nFlags = 0;
  QString m_strCheckText;
  int m_nMaxInput = 0;
  int m_nSoundKind;
};

/// How code below the screens reaches the user: through the message box.
class CUserPrompt final : public IUserPrompt, public IUtilityPrompt {
 public:
  void Tell(PromptKind kind, const QString& message, const QString& title = {}) override;
  bool Ask(const QString& question, const QString& title = {}) override;
  bool AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) override;
  bool AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) override;
  /// The unit services' word on a typed value they can't read, with the help page on what may be typed.
  void ShowMessage(const QString& title, const QString& message, const QString& helpTopic) override;
};
