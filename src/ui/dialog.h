#pragma once

/// The base of every dialog: the header strip with the title and its tap icons, the dialog's own body, and
/// up to three large buttons along the bottom (OK on the left, an optional extra button in the middle,
/// Cancel or Back on the right). A dialog covers the main window, runs modally (`DoModal`) or is shown and
/// hidden as a modeless window (`ShowModeless`, `HideModeless`), and shares the program's keyboard rules:
/// Escape never closes a dialog, Enter moves to the next field (and presses a focused OK or Cancel button),
/// and the key map's "SIP", "Positive" and "Negative" keys open the keypad and press OK and Cancel. A
/// button that is disabled or hidden does nothing by any route. Every button but Cancel and Back acts on what
/// is typed: a tap commits the focused field first (`CTypingGate`), and does nothing while a field refuses its
/// text; OK does the same by every route.
///
/// A screen builds its rows in its constructor or in `OnInitDialog`, usually through `AddForm`:
///
///   auto* form = AddForm();
///   m_name = form->AddPointName(text::PointName);
///   connect(m_name, &CEditEx::Committed, this, &CMyDialog::CheckName);
///
/// The fields commit when they lose the focus, once; a tap on a button, and OK, commit the focused field before
/// the button's command runs, and stop there when the field's handler calls `CEditEx::Refuse`. A button of
/// the screen's own that leaves what is typed (a Close) is let through with `CTypingGate::LetThrough`.

#include <QDialog>
#include <QPointer>

#include <functional>

class CBtn;
class QAbstractButton;
class CForm;
class CKWHeader;
class QScrollArea;
class QTimer;

/// The layouts of the bottom buttons.
enum class ButtonMode : int {
  None = 0,            ///< no buttons; the body reaches the bottom
  OkCancel = 1,        ///< OK and Cancel, half the width each
  CancelOnly = 2,      ///< one button across the width, with the right-hand button's id
  ThreeEqual = 3,      ///< OK, extra and Cancel, a third each
  ThreeWideSides = 4,  ///< OK and Cancel at 40 % each, the extra button 20 % between them
  OkOnly = 5,          ///< one button across the width, with OK's id
  Back = 6,            ///< one Back button across the width that cancels
};

/// The results a dialog ends with; derived dialogs may end with ids of their own.
enum DialogResult : int { IdOk = 1, IdCancel = 2, IdExtra = 2624, IdFailed = -1 };

class CKWDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CKWDialog(QWidget* parent = nullptr);
  ~CKWDialog() override;

  // Set-up; these may be called before the window exists.
  void SetTitle(const QString& title);
  [[nodiscard]] QString GetTitle() const { return m_strTitle; }
  /// The help page by its bare name ("Keypad.htm"). The page is looked up in the help folder; when it does
  /// not exist there the dialog offers no help icon.
  void SetHelpTopic(const QString& page);
  /// The full path of the help page, or empty when there is none.
  [[nodiscard]] const QString& HelpTopic() const { return m_strHelpTopic; }
  /// The page name last given to `SetHelpTopic`, whether or not it exists.
  [[nodiscard]] const QString& HelpPageName() const { return m_helpPageName; }
  void SetButtonMode(ButtonMode mode);
  [[nodiscard]] ButtonMode GetButtonMode() const { return m_nButtonMode; }
  /// Caption and icons of a bottom button; an icon of -1 keeps the one set before. They take effect when
  /// the buttons are made, or at once through `UpdateButtons`.
  void SetOkButton(const QString& caption, int iconId = -1, int disabledIconId = -1);
  void SetCancelButton(const QString& caption, int iconId = -1, int disabledIconId = -1);
  void SetExtraButton(const QString& caption, int iconId = -1, int disabledIconId = -1);
  void SetOkTooltip(const QString& tip) { m_strOkTip = tip; }
  void SetCancelTooltip(const QString& tip) { m_strCancelTip = tip; }
  void SetExtraTooltip(const QString& tip) { m_strExtraTip = tip; }
  void UpdateButtons();
  [[nodiscard]] QString GetDefaultOkText() const { return m_strDefaultOkText; }
  [[nodiscard]] QString GetAltOkText() const { return m_strAltOkText; }
  [[nodiscard]] QString GetDefaultRightCaption() const { return m_strDefaultRightText; }
  [[nodiscard]] QString GetAltRightCaption() const { return m_strAltRightText; }

  /// Which header icons to offer. The help icon shows only when the help page exists; the keypad flag also
  /// lets the dialog remember which field the keypad edits; the battery flag runs the battery refresh.
  void SetHelpTap(bool on) { m_bHelpTap = on; }
  void SetKeypadTap(bool on) { m_bKeypadTap = on; }
  void SetDesktopTap(bool on) { m_bDesktopTap = on; }
  void SetCalculatorTap(bool on) { m_bCalculatorTap = on; }
  void SetBatteryTap(bool on) { m_bBatteryTap = on; }
  [[nodiscard]] bool HasBatteryTap() const { return m_bBatteryTap; }
  /// The initial focus on the right-hand button (the message box reads it).
  void SetFocusRight(bool right) { m_bFocusRight = right; }

  [[nodiscard]] int GetHeaderHeight() const;
  [[nodiscard]] int GetButtonBarHeight() const;
  /// Places the header strip and the bottom buttons in `rect` (client coordinates) and shrinks it to the
  /// part left for the dialog's own controls.
  void LayoutFrame(QRect& rect);

  // Running.
  /// Runs the dialog modally: 1 for OK, 2 for Cancel, or the id the dialog ended with.
  int DoModal();
  /// Shows (true) a modeless dialog, making its window on first use; hides it with false. Returns true.
  bool ShowModeless(bool show = true);
  void HideModeless();
  void DestroyModeless();
  /// Ends a modal dialog with `result`, or hides a modeless one. It may be called from `OnInitDialog`:
  /// the dialog then never shows and `DoModal` returns the result.
  void EndDialog(int result);
  [[nodiscard]] bool IsModal() const { return m_bModal; }
  [[nodiscard]] bool IsCreated() const { return m_bCreated; }
  [[nodiscard]] bool IsInitialized() const { return m_bInitialized; }

  // The parts of the window.
  /// The widget that holds the dialog's own controls; give it a layout, or use `AddForm`.
  [[nodiscard]] QWidget* Body() const { return m_body; }
  /// A form of rows in the body, scrolled when it does not fit.
  CForm* AddForm();
  /// A widget that fills the body and scrolls up and down when its rows are higher than the body; give it a
  /// layout. For the screens whose rows are not a form's.
  QWidget* AddScrolledRows();
  /// The dialog's main grid fills the body, `gridTop` design pixels below its top edge.
  void SetMainGrid(QWidget* grid, int gridTop = 2);
  [[nodiscard]] CKWHeader* Header() const { return m_pHeader; }
  [[nodiscard]] CBtn* OkButton() const { return m_pOkButton; }
  [[nodiscard]] CBtn* CancelButton() const { return m_pCancelButton; }
  [[nodiscard]] CBtn* ExtraButton() const { return m_pExtraButton; }
  [[nodiscard]] QWidget* KeypadTarget() const { return m_pKeypadTarget; }
  /// The control the keypad will edit (a field's id message in older screens).
  void SetKeypadTarget(QWidget* control) { m_pKeypadTarget = control; }

  /// Commits the field that has the focus, as losing the focus would, and reads again every field that refused
  /// its text before; false when one refuses (it then has the focus back, and whatever was to follow must not
  /// run).
  [[nodiscard]] bool CommitFocusedField();
  /// The buttons of a dialog that lays out its own bottom row (button mode None): the key map's "OK" and
  /// "Cancel" keys press them, and do nothing while they are disabled or hidden. Either may be null.
  void SetOwnButtons(QAbstractButton* ok, QAbstractButton* cancel);
  void ToggleKeypad();
  void ShowHelp();
  void ShowBatteryStatus();
  void StartBatteryTimer();
  void StopBatteryTimer();
  [[nodiscard]] bool IsBatteryTimerRunning() const;
  /// Called with every dialog once it has opened and laid itself out; the test driver and the gallery
  /// watch the screens through it. An empty function stops the watching.
  static void SetOpenObserver(std::function<void(CKWDialog*)> observer);

  /// Acts on a tap at `point` (client coordinates) on the header strip; returns the tapped icon's flag.
  int TapHeader(const QPoint& point);

 signals:
  /// The dialog became visible and laid out; the test driver and the gallery wait for it.
  void Opened(CKWDialog* dialog);

 protected:
  /// Called once the header, buttons and placement are done, before the dialog shows. May end the dialog.
  virtual void OnInitDialog() {}
  virtual void OnOK();
  virtual void OnCancel();
  /// The middle button; the base ends the dialog with 2624.
  virtual void OnExtra();
  /// The window's close button. The base ends a modal dialog with 2 without running `OnCancel`, so that a
  /// Cancel that means something else is not run by closing the window; a modeless dialog is hidden.
  virtual void OnClose();
  /// Keys before the focused control sees them; true when handled. The base holds the program's rules.
  virtual bool PreTranslateKey(QKeyEvent& key);

  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool m_bFocusRight = true;
  int m_nGridTop = 2;

 private:
  static std::function<void(CKWDialog*)>& OpenObserver();
  void Initialize();
  void CreateFrame();
  void PlaceWindow();
  void Relayout();
  void OnButton(int id);
  /// The button that the key map's "Positive" (true) or "Negative" key presses: the bottom row's, or the
  /// dialog's own.
  [[nodiscard]] QAbstractButton* KeyButton(bool positive) const;
  /// Whether the button is there for the user: enabled, and shown when the dialog shows.
  [[nodiscard]] bool Offers(const QAbstractButton* button) const;
  void GiveOpenNotice();
  void GiveCloseNotice();
  void HandBackHotKeys();
  CBtn* MakeButton(int id, int iconId, const QString& tip, const QString& caption, int disabledIconId);

  bool m_bCreated = false;
  bool m_bModal = false;
  bool m_bInitialized = false;
  bool m_bLayoutPending = true;
  bool m_initializing = false;
  bool m_endRequested = false;
  bool m_openNoticeGiven = false;
  int m_endResult = 0;
  int m_showCount = 0;  ///< tells one showing from the next, so that a late notice of an old one is dropped
  QString m_strHelpTopic, m_helpPageName;
  ButtonMode m_nButtonMode = ButtonMode::OkCancel;
  QString m_strOkTip, m_strCancelTip, m_strExtraTip;
  bool m_bHelpTap = true, m_bKeypadTap = true, m_bDesktopTap = true, m_bCalculatorTap = true, m_bBatteryTap = true;
  QTimer* m_batteryTimer = nullptr;
  QPointer<QWidget> m_pKeypadTarget;
  QString m_strOkText, m_strCancelText, m_strExtraText, m_strTitle;
  QString m_strDefaultOkText, m_strDefaultRightText, m_strAltRightText, m_strAltOkText;
  int m_nOkIcon, m_nOkDisabledIcon, m_nCancelIcon, m_nCancelDisabledIcon;
  int m_nExtraIcon = 0, m_nExtraDisabledIcon = 0;
  bool m_bExtraButton = false;
  CBtn* m_pOkButton = nullptr;
  CBtn* m_pCancelButton = nullptr;
  CBtn* m_pExtraButton = nullptr;
  QPointer<QAbstractButton> m_ownOk, m_ownCancel;
  CKWHeader* m_pHeader = nullptr;
  QWidget* m_body = nullptr;
  QWidget* m_pMainGrid = nullptr;
  QScrollArea* m_formScroll = nullptr;
  CForm* m_form = nullptr;
};
