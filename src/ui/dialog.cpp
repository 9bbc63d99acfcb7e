#include "ui/dialog.h"

#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/header.h"
#include "ui/key_press.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

/// The bottom buttons' captions, fitted whole to the buttons as they now stand, in one form for the row.
void FitBottomCaptions(std::initializer_list<CBtn*> buttons) {
  for (CBtn* button : buttons)
    if (button) button->EnableLargeFont();
  FitCaptionRow(buttons);
}
constexpr auto kBatteryPeriod = std::chrono::seconds(10);
/// Set while `HideModeless` hides a dialog that comes back; the fields read it (ui/edit.cpp).
constexpr const char* kHiddenForAWhile = "qzHiddenForAWhile";
/// Set while `EndDialog` hides a modeless dialog: it closes.
constexpr const char* kEnding = "qzEnding";
}  // namespace

std::function<void(CKWDialog*)>& CKWDialog::OpenObserver() {
  static std::function<void(CKWDialog*)> observer;
  return observer;
}

void CKWDialog::SetOpenObserver(std::function<void(CKWDialog*)> observer) { OpenObserver() = std::move(observer); }

CKWDialog::CKWDialog(QWidget* parent)
    : QDialog(parent),
      m_strOkText(CLoadStr(text::Ok)),
      m_strCancelText(CLoadStr(text::Cancel)),
      m_strTitle(App().GetProgramTitle()),
      m_strDefaultOkText(CLoadStr(text::Ok)),
      m_strDefaultRightText(CLoadStr(text::Cancel)),
      m_strAltRightText(CLoadStr(text::Close)),
      m_strAltOkText(CLoadStr(text::Accept)),
      m_nOkIcon(icon::Ok.id),
      m_nOkDisabledIcon(icon::OkDisabled.id),
      m_nCancelIcon(icon::Cancel.id),
      m_nCancelDisabledIcon(icon::CancelDisabled.id) {
  setWindowFlag(Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, App().GetDialogBackground());
  setPalette(palette);
  setFont(theme::BodyFont());
  m_body = new QWidget(this);
  new CTypingGate(*this);
  setWindowTitle(m_strTitle);
  const QSize screen = parent ? parent->window()->size() : QSize(480, 640);
  resize(screen);
}

CKWDialog::~CKWDialog() {
  qApp->removeEventFilter(this);
  GiveCloseNotice();
}

void CKWDialog::SetTitle(const QString& title) {
  m_strTitle = title;
  setWindowTitle(title);
  if (m_pHeader) m_pHeader->SetTitle(title);
}

void CKWDialog::SetHelpTopic(const QString& page) {
  m_helpPageName = page;
  const QString folder = App().GetHelpFolder();
  QString path = page;
  if (folder.isEmpty() || !page.contains(folder, Qt::CaseInsensitive))
    path = folder.isEmpty() ? page : folder + QLatin1Char('/') + page;
  m_strHelpTopic = !page.isEmpty() && QFileInfo(path).isFile() ? path : QString();
  // A screen that names its page while it sets itself up, after the frame was made, offers it as well.
  if (m_pHeader) {
    const int help = static_cast<int>(HeaderTap::Help);
    const int others = m_pHeader->TapFlags() & ~help;
    m_pHeader->SetTapFlags(m_bHelpTap && !m_strHelpTopic.isEmpty() ? others | help : others);
  }
}

void CKWDialog::SetButtonMode(ButtonMode mode) {
  m_nButtonMode = mode;
  if (mode == ButtonMode::ThreeEqual || mode == ButtonMode::ThreeWideSides) m_bExtraButton = true;
  Relayout();
}

void CKWDialog::SetOkButton(const QString& caption, int iconId, int disabledIconId) {
  m_strOkText = caption;
  if (iconId != -1) m_nOkIcon = iconId;
  if (disabledIconId != -1) m_nOkDisabledIcon = disabledIconId;
}

void CKWDialog::SetCancelButton(const QString& caption, int iconId, int disabledIconId) {
  m_strCancelText = caption;
  if (iconId != -1) m_nCancelIcon = iconId;
  if (disabledIconId != -1) m_nCancelDisabledIcon = disabledIconId;
}

void CKWDialog::SetExtraButton(const QString& caption, int iconId, int disabledIconId) {
  m_strExtraText = caption;
  if (iconId != -1) m_nExtraIcon = iconId;
  if (disabledIconId != -1) m_nExtraDisabledIcon = disabledIconId;
}

void CKWDialog::UpdateButtons() {
  const auto apply = [](CBtn* button, const QString& caption, int iconId, const QString& tip, int disabled) {
    if (!button) return;
    button->SetCaption(caption);
    button->SetIcon(iconId);
    button->setToolTip(tip);
    button->SetAlign(caption.isEmpty() ? CBtn::Align::Centred : CBtn::Align::IconBeside);
    button->SetDisabledIcon(disabled);
  };
  apply(m_pOkButton, m_strOkText, m_nOkIcon, m_strOkTip, m_nOkDisabledIcon);
  if (m_nButtonMode != ButtonMode::Back)
    apply(m_pCancelButton, m_strCancelText, m_nCancelIcon, m_strCancelTip, m_nCancelDisabledIcon);
  apply(m_pExtraButton, m_strExtraText, m_nExtraIcon, m_strExtraTip, m_nExtraDisabledIcon);
  FitBottomCaptions({m_pOkButton, m_pCancelButton, m_pExtraButton});
}

int CKWDialog::GetHeaderHeight() const { return App().GetHiDpi().ScaleY(theme::kHeaderHeight); }
int CKWDialog::GetButtonBarHeight() const { return App().GetHiDpi().ScaleY(theme::kButtonBarHeight); }

CBtn* CKWDialog::MakeButton(int id, int iconId, const QString& tip, const QString& caption, int disabledIconId) {
  CBtn* button = CBtn::AddButton(this, id, QRect(), iconId, tip);
  button->EnableLargeFont();
  button->SetCaption(caption);
  button->SetAlign(caption.isEmpty() ? CBtn::Align::Centred : CBtn::Align::IconBeside);
  button->SetDisabledIcon(disabledIconId);
  connect(button, &CBtn::Command, this, &CKWDialog::OnButton);
  button->show();
  return button;
}

void CKWDialog::CreateFrame() {
  int taps = 0;
  if (m_bHelpTap && !m_strHelpTopic.isEmpty()) taps |= static_cast<int>(HeaderTap::Help);
  if (m_bCalculatorTap && App().HasCalculator()) taps |= static_cast<int>(HeaderTap::Calculator);
  if (m_bDesktopTap) taps |= static_cast<int>(HeaderTap::Desktop);
  if (m_bKeypadTap) taps |= static_cast<int>(HeaderTap::Keyboard);
  if (m_bBatteryTap) taps |= static_cast<int>(HeaderTap::Battery);

  delete m_pHeader;
  m_pHeader = new CKWHeader(this);
  m_pHeader->SetTitle(m_strTitle);
  m_pHeader->SetTapFlags(taps);
  m_pHeader->SetColors(theme::kHeaderStart, theme::kHeaderEnd, theme::kText);
  m_pHeader->show();

  delete m_pOkButton;
  delete m_pCancelButton;
  delete m_pExtraButton;
  m_pOkButton = m_pCancelButton = m_pExtraButton = nullptr;
  if (m_bExtraButton)
    m_pExtraButton = MakeButton(IdExtra, m_nExtraIcon, m_strExtraTip, m_strExtraText, m_nExtraDisabledIcon);
  switch (m_nButtonMode) {
    case ButtonMode::OkCancel:
    case ButtonMode::ThreeEqual:
    case ButtonMode::ThreeWideSides:
      m_pOkButton = MakeButton(IdOk, m_nOkIcon, m_strOkTip, m_strOkText, m_nOkDisabledIcon);
      m_pCancelButton = MakeButton(IdCancel, m_nCancelIcon, m_strCancelTip, m_strCancelText, m_nCancelDisabledIcon);
      break;
    case ButtonMode::CancelOnly:
      m_pCancelButton = MakeButton(IdCancel, m_nCancelIcon, m_strCancelTip, m_strCancelText, m_nCancelDisabledIcon);
      break;
    case ButtonMode::OkOnly:
      m_pOkButton = MakeButton(IdOk, m_nOkIcon, m_strOkTip, m_strOkText, m_nOkDisabledIcon);
      break;
    case ButtonMode::Back:
      m_pCancelButton = MakeButton(IdCancel, icon::Back.id, m_strOkTip, CLoadStr(text::Back), 0);
      break;
    case ButtonMode::None:
      break;
  }
  // Cancel and Back leave what is typed; every other button of the screen acts on it.
  CTypingGate::LetThrough(m_pCancelButton);
  if (m_pOkButton) {
    m_pOkButton->SetEmphasis(CBtn::Emphasis::Accent);
    m_pOkButton->installEventFilter(this);
  }
  // The body's fields come first in the tab order, then the buttons from left to right.
  QWidget* previous = nullptr;
  for (QWidget* button : {static_cast<QWidget*>(m_pOkButton), static_cast<QWidget*>(m_pExtraButton),
                          static_cast<QWidget*>(m_pCancelButton)}) {
    if (!button) continue;
    if (previous) setTabOrder(previous, button);
    previous = button;
  }
}

void CKWDialog::Initialize() {
  CreateFrame();
  if (IsModal()) StartBatteryTimer();
  PlaceWindow();
  m_initializing = true;
  QPointer<CKWDialog> self(this);
  OnInitDialog();
  if (!self) return;
  m_initializing = false;
  m_bInitialized = true;
}

void CKWDialog::PlaceWindow() {
  if (CZUZezeMainFrame* frame = App().GetMainFrame(); frame && frame->Window()) {
    QWidget* main = frame->Window();
    const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
    setGeometry(client);
  }
  Relayout();
}

void CKWDialog::Relayout() {
  QRect rect(QPoint(0, 0), size());
  LayoutFrame(rect);
  m_body->setGeometry(rect);
  if (m_pMainGrid) {
    const CHiDpi& dpi = App().GetHiDpi();
    m_pMainGrid->setGeometry(dpi.ScaleX(1), dpi.ScaleY(m_nGridTop), rect.width() - dpi.ScaleX(3),
                             rect.height() - dpi.ScaleY(m_nGridTop) - dpi.ScaleY(2));
  }
  m_bLayoutPending = false;
}

void CKWDialog::LayoutFrame(QRect& rect) {
  const CHiDpi& dpi = App().GetHiDpi();
  const int headerHeight = GetHeaderHeight();
  rect.setTop(0);
  if (m_pHeader) m_pHeader->setGeometry(rect.left(), 0, rect.width(), headerHeight);

  // Right and bottom edges are exclusive here, as the button table reads.
  const int left = rect.left();
  const int right = rect.left() + rect.width();
  const int bottom = rect.top() + rect.height();
  const int h = GetButtonBarHeight();
  const int y = bottom - dpi.ScaleY(1) - h;
  const int x0 = left + dpi.ScaleX(1);
  const int w = rect.width();
  const int u = std::min(w / 6, dpi.ScaleX(120));
  const int one = dpi.ScaleX(1);
  const auto place = [&](CBtn* button, int x, int width) {
    if (button) button->setGeometry(x, y, std::max(0, width), h);
  };
  const bool hasExtra = m_pExtraButton != nullptr;
  if (m_pExtraButton) m_pExtraButton->setVisible(false);
  switch (m_nButtonMode) {
    case ButtonMode::None:
      break;
    case ButtonMode::OkCancel:
      // A screen that hides its OK (a list opened only to look) gives the whole row to Cancel; the OK
      // button's showing or hiding lays the row out again.
      if (m_pOkButton && !m_pOkButton->isVisibleTo(this)) {
        place(m_pCancelButton, x0, w - 2 * one);
        break;
      }
      place(m_pOkButton, x0, 3 * u - 1);
      place(m_pCancelButton, x0 + 3 * u, right - one - (x0 + 3 * u));
      break;
    case ButtonMode::CancelOnly:
    case ButtonMode::Back:
      place(m_pCancelButton, x0, w - 2 * one);
      break;
    case ButtonMode::OkOnly:
      place(m_pOkButton, x0, w - 2 * one);
      break;
    case ButtonMode::ThreeEqual: {
      place(m_pOkButton, x0, 2 * u - one);
      if (m_pExtraButton) {
        m_pExtraButton->setVisible(true);
        place(m_pExtraButton, x0 + 2 * u, 2 * u - one);
      }
      const int start = hasExtra ? x0 + 4 * u : x0 + 2 * u;
      place(m_pCancelButton, start, right - one - start);
      break;
    }
    case ButtonMode::ThreeWideSides: {
      const int a = static_cast<int>(w * 0.4);
      const int b = static_cast<int>(w * 0.2);
      const int x1 = x0 + one + a;
      place(m_pOkButton, x0, a);
      if (m_pExtraButton) {
        m_pExtraButton->setVisible(true);
        place(m_pExtraButton, x1, b);
      }
      const int start = hasExtra ? x1 + one + b : x1;
      place(m_pCancelButton, start, right - one - start);
      break;
    }
  }
  for (CBtn* button : {m_pCancelButton, m_pExtraButton, m_pOkButton})
    if (button) button->raise();
  FitBottomCaptions({m_pOkButton, m_pCancelButton, m_pExtraButton});

  rect.setTop(rect.top() + headerHeight);
  if (m_nButtonMode != ButtonMode::None) rect.setBottom(y);  // the body ends where the buttons begin
}

int CKWDialog::DoModal() {
  App().SuspendRedraw();
  GiveOpenNotice();
  m_endRequested = false;
  m_bModal = true;
  QPointer<CKWDialog> self(this);
  Initialize();
  if (!self) return IdFailed;
  int result = m_endResult;
  if (!m_endRequested) result = exec();
  if (!self) {
    App().ResumeRedraw();
    return result;
  }
  m_bModal = false;
  StopBatteryTimer();
  GiveCloseNotice();
  App().ResumeRedraw();
  return result;
}

bool CKWDialog::ShowModeless(bool show) {
  if (show) GiveOpenNotice();
  if (m_bCreated) {
    m_bLayoutPending = true;
    if (show) {
      // Shown again, the screen comes in front of the frame that was raised over it meanwhile.
      this->show();
      raise();
      activateWindow();
      StartBatteryTimer();
    }
  } else {
    QPointer<CKWDialog> self(this);
    Initialize();
    if (!self) return true;
    m_bCreated = true;
    m_bLayoutPending = true;
    // A dialog that ended itself while it initialised is already hidden: it takes neither the
    // battery timer nor the hot keys.
    if (m_endRequested) {
      m_endRequested = false;
      return true;
    }
    if (show) {
      this->show();
      raise();
      activateWindow();
      StartBatteryTimer();
    }
  }
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
    frame->RegisterHotKeys(frame->Window(), false);
    frame->RegisterHotKeys(this, true);
  }
  return true;
}

void CKWDialog::HandBackHotKeys() {
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
    frame->RegisterHotKeys(this, false);
    frame->RegisterHotKeys(frame->Window(), true);
  }
}

void CKWDialog::HideModeless() {
  GiveCloseNotice();
  HandBackHotKeys();
  // Hidden for a while (the map over it, another screen): its fields keep what they hold, a text they refused
  // too. A dialog that ends closes.
  const bool forAWhile = !property(kEnding).toBool();
  setProperty(kHiddenForAWhile, forAWhile);
  hide();
  setProperty(kHiddenForAWhile, QVariant());
  StopBatteryTimer();
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) frame->ReapplyFullScreen();
}

void CKWDialog::DestroyModeless() {
  if (!m_bCreated) return;
  m_bCreated = false;
  m_bInitialized = false;
  hide();
  StopBatteryTimer();
  GiveCloseNotice();
}

void CKWDialog::GiveOpenNotice() {
  // One notice each way: the driver counts open dialogs, and a hidden dialog that is then destroyed
  // must not count as closed twice.
  if (m_openNoticeGiven) return;
  m_openNoticeGiven = true;
  App().NotifyDialogOpened();
}

void CKWDialog::GiveCloseNotice() {
  if (!m_openNoticeGiven) return;
  m_openNoticeGiven = false;
  App().NotifyDialogClosed();
}

void CKWDialog::EndDialog(int result) {
  if (m_initializing || (m_bModal && !isVisible())) {
    m_endRequested = true;
    m_endResult = result;
    if (m_bModal) return;
  }
  if (m_bModal) {
    done(result);
  } else {
    setProperty(kEnding, true);
    HideModeless();
    setProperty(kEnding, QVariant());
  }
}

namespace {

/// Commits the field; false when its handler refused the text. The handler may delete the field.
bool CommitField(CEditEx* field) {
  const QPointer<CEditEx> edit(field);
  edit->Commit();
  return !edit || !edit->IsRefused();
}

}  // namespace

bool CKWDialog::CommitFocusedField() { return CommitTypedFields(*this); }

void CKWDialog::SetOwnButtons(QAbstractButton* ok, QAbstractButton* cancel) {
  m_ownOk = ok;
  m_ownCancel = cancel;
  CTypingGate::LetThrough(cancel);
}

QAbstractButton* CKWDialog::KeyButton(bool positive) const {
  if (positive) return m_pOkButton ? m_pOkButton : m_ownOk.data();
  return m_pCancelButton ? m_pCancelButton : m_ownCancel.data();
}

bool CKWDialog::Offers(const QAbstractButton* button) const {
  return button && button->isEnabled() && button->isVisibleTo(this);
}

void CKWDialog::OnButton(int id) {
  // A command of a button that was disabled or hidden after its tap does nothing.
  switch (id) {
    case IdOk: {
      if (!Offers(m_pOkButton)) break;
      // A field's commit handler may delete the dialog; OK then has nothing left to act on.
      const QPointer<CKWDialog> self(this);
      if (CommitFocusedField() && self) OnOK();
      break;
    }
    case IdCancel:
      if (Offers(m_pCancelButton)) OnCancel();
      break;
    case IdExtra:
      if (Offers(m_pExtraButton)) OnExtra();
      break;
    default:
      break;
  }
}

void CKWDialog::OnOK() {
  StopBatteryTimer();
  App().SetInputPanel(false);
  EndDialog(IdOk);
}

void CKWDialog::OnCancel() {
  StopBatteryTimer();
  App().SetInputPanel(false);
  EndDialog(IdCancel);
}

void CKWDialog::OnExtra() { EndDialog(IdExtra); }

void CKWDialog::OnClose() {
  StopBatteryTimer();
  HandBackHotKeys();
  App().SetInputPanel(false);
  EndDialog(IdCancel);
}

void CKWDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (isVisible()) OnClose();
}

void CKWDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  m_bLayoutPending = true;
  Relayout();
}

void CKWDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  qApp->installEventFilter(this);
  Relayout();
  QPointer<CKWDialog> self(this);
  const int shown = ++m_showCount;
  QTimer::singleShot(0, this, [self, shown] {
    if (!self || !self->isVisible() || self->m_showCount != shown) return;
    emit self->Opened(self);
    if (self && OpenObserver()) OpenObserver()(self);
  });
}

void CKWDialog::hideEvent(QHideEvent* event) {
  ++m_showCount;
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

void CKWDialog::SetMainGrid(QWidget* grid, int gridTop) {
  m_pMainGrid = grid;
  m_nGridTop = gridTop;
  if (grid) grid->setParent(m_body);
  Relayout();
}

namespace {

/// A scroll area at the end of `body`'s column that holds `rows` and scrolls only up and down.
QScrollArea* ScrollInBody(QWidget* body, QWidget* rows) {
  auto* scroll = new QScrollArea(body);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(rows);
  auto* layout = body->layout() ? qobject_cast<QBoxLayout*>(body->layout()) : new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

}  // namespace

CForm* CKWDialog::AddForm() {
  if (m_form) return m_form;
  m_form = new CForm;
  m_formScroll = ScrollInBody(m_body, m_form);
  return m_form;
}

QWidget* CKWDialog::AddScrolledRows() { return ScrollInBody(m_body, new QWidget)->widget(); }

namespace {

/// The key presses that the dialogs have acted on; a press climbs within its own window only, so that the
/// dialogs share one.
KeyPressClaim& DialogKeys() {
  static KeyPressClaim claim;
  return claim;
}

}  // namespace

bool CKWDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pOkButton && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
    Relayout();
  DialogKeys().Seen(*event);
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::ShortcutOverride) {
        // Escape and Enter are the dialog's own, whatever a control would make of them.
        if (key->key() == Qt::Key_Escape) {
          event->accept();
          return true;
        }
        return false;
      }
      // Once for each press: a key that the focused control ignores climbs to the dialog.
      if ((widget == QApplication::focusWidget() || widget == this) && DialogKeys().Claim(*widget, *event))
        return PreTranslateKey(*key);
    }
  }
  if (event->type() == QEvent::FocusOut && m_bKeypadTap) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)))
      m_pKeypadTarget = qobject_cast<QComboBox*>(widget->parentWidget()) ? widget->parentWidget() : widget;
  }
  return QDialog::eventFilter(watched, event);
}

bool CKWDialog::PreTranslateKey(QKeyEvent& key) {
  if (key.key() == Qt::Key_Escape) return true;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_pOkButton || focus == m_pCancelButton)) {
      static_cast<CBtn*>(focus)->click();
      return true;
    }
    if (focus && focus->property("qzWantsKeys").toBool()) {
      // A control that moves between its own rows (the option tree) takes Enter as its Tab.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key.modifiers());
      QCoreApplication::sendEvent(focus, &tab);
      return true;
    }
    if (auto* edit = qobject_cast<CEditEx*>(focus)) {
      // A field that refuses its text keeps the focus.
      const QPointer<CKWDialog> self(this);
      if (!CommitField(edit) || !self) return true;
    }
    focusNextChild();
    return true;
  }
  const CZUZezeApp& app = App();
  if (app.IsActionKey(KeyAction::Sip, key)) {
    if (m_bKeypadTap) {
      m_pKeypadTarget = QApplication::focusWidget();
      ToggleKeypad();
    }
    return true;
  }
  // The keys press the buttons, so that a dialog without the button, or with it disabled or hidden, is not
  // ended by them.
  for (const bool positive : {true, false}) {
    if (!app.IsActionKey(positive ? KeyAction::Positive : KeyAction::Negative, key)) continue;
    QMetaObject::invokeMethod(
        this,
        [this, positive] {
          if (QAbstractButton* button = KeyButton(positive); Offers(button)) button->click();
        },
        Qt::QueuedConnection);
    return true;
  }
  return false;
}

void CKWDialog::ToggleKeypad() {
  CZUZezeApp& app = App();
  const KeyboardType type = app.GetKeyboardType();
  if (type == KeyboardType::InputPanel || type == KeyboardType::InputPanelAlt || app.IsInputPanelUp()) {
    app.SetInputPanel(!app.IsInputPanelUp());
    return;
  }
  if (type == KeyboardType::Keypad && m_pKeypadTarget) {
    QWidget* target = m_pKeypadTarget;
    const auto* edit = qobject_cast<CEditEx*>(target);
    m_pKeypadTarget = nullptr;
    app.EditWithKeypad(target, edit && edit->IsDigitsOnly(), 0);
  }
}

void CKWDialog::mousePressEvent(QMouseEvent* event) {
  TapHeader(event->position().toPoint());
  QDialog::mousePressEvent(event);
}

int CKWDialog::TapHeader(const QPoint& point) {
  if (!m_pHeader) return 0;
  const int flag = m_pHeader->HitTest(point.x(), point.y());
  CZUZezeApp& app = App();
  CZUZezeMainFrame* frame = app.GetMainFrame();
  switch (static_cast<HeaderTap>(flag)) {
    case HeaderTap::Help:
      if (frame) frame->SetFullScreen(false);
      ShowHelp();
      break;
    case HeaderTap::Calculator:
      app.ShowCalculator(nullptr, QString(), 0);
      break;
    case HeaderTap::Desktop:
      // The desktop is shown only where the program's icon can bring it back: a handheld without a
      // notification area never loses the program.
      if (frame && frame->Window() && QSystemTrayIcon::isSystemTrayAvailable()) {
        frame->SetFullScreen(false);
        frame->Window()->showMinimized();
        frame->SetNotifyIcon(true);
      }
      break;
    case HeaderTap::Keyboard:
      m_pKeypadTarget = QApplication::focusWidget();
      ToggleKeypad();
      break;
    case HeaderTap::Battery:
      ShowBatteryStatus();
      break;
    case HeaderTap::None:
      break;
  }
  return flag;
}

void CKWDialog::ShowHelp() {
  if (!m_strHelpTopic.isEmpty() && QFileInfo(m_strHelpTopic).isFile()) {
    if (App().OpenHelpPage(m_strHelpTopic)) return;
  }
  CPrompt prompt(App().GetProgramTitle(), 4);
  prompt.ShowMessage(CLoadStr(text::HelpPageMissing), QString(), nullptr, icon::Ok.id, icon::OkDisabled.id);
}

void CKWDialog::ShowBatteryStatus() {
  QString status;
  App().GetBatteryStatus(&status);
  CPrompt prompt(CLoadStr(text::BatteryStatusTitle), 4);
  prompt.SetBatteryTap(false);
  prompt.ShowInfo(status, QString(), nullptr, icon::Ok.id, icon::OkDisabled.id);
}

void CKWDialog::StartBatteryTimer() {
  if (!m_bBatteryTap || IsBatteryTimerRunning()) return;
  if (!m_batteryTimer) {
    m_batteryTimer = new QTimer(this);
    connect(m_batteryTimer, &QTimer::timeout, this, [this] {
      if (m_pHeader) m_pHeader->SetBatteryIcon(App().GetBatteryStatus(nullptr));
    });
  }
  m_batteryTimer->start(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(kBatteryPeriod)));
  if (m_pHeader) m_pHeader->SetBatteryIcon(App().GetBatteryStatus(nullptr));
}

void CKWDialog::StopBatteryTimer() {
  if (m_bBatteryTap && m_batteryTimer) m_batteryTimer->stop();
}

bool CKWDialog::IsBatteryTimerRunning() const { return m_batteryTimer && m_batteryTimer->isActive(); }
