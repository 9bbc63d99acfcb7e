#include "ui/edit.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <utility>

namespace {

/// The field committing as a tap's press takes the focus from it for the control tapped, and the field that
/// refused its text then with the control of that tap: the tap has told why, and the gate of the tapped
/// button does not read the field again. A later tap tells again.
QPointer<CEditEx> g_committingInTap;
QPointer<QWidget> g_tapping;
QPointer<CEditEx> g_refusedInTap;
QPointer<QWidget> g_refusingTap;

/// A button that neither reads nor stores what is typed (`CTypingGate::LetThrough`).
constexpr const char* kLetThrough = "qzLetThrough";
/// Set on a dialog that `CKWDialog::HideModeless` hides for a while (ui/dialog.cpp).
constexpr const char* kHiddenForAWhile = "qzHiddenForAWhile";

}  // namespace

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {
  setFont(theme::BodyFont());
  setMinimumHeight(App().GetHiDpi().ScaleY(theme::kRowHeight));
  // The user's own change is reported as edited before it is reported as changed.
  connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
  connect(this, &QLineEdit::textChanged, this, &CEditEx::OnTextChanged);
}

void CEditEx::Init(int mode, QWidget* owner) {
  m_mode = mode;
  m_owner = owner;
  // The pop-up is offered when the application has recall items for the mode.
  QMenu probe;
  if (mode != 0) App().FillRecallMenu(mode, probe);
  const bool offered = !probe.isEmpty();
  m_offered = offered;
  if (offered && !m_recall) {
    m_recall = new CBtn(this);
    m_recall->Initialize(0, icon::Recall.id, QString(), CBtn::Align::Centred, 16);
    m_recall->setToolTip(CLoadStr(text::RecallMenuTip));
    m_recall->setFocusPolicy(Qt::NoFocus);
    m_recall->SetColor(theme::kTextSecondary, theme::kSurface);
    connect(m_recall, &CBtn::Command, this, &CEditEx::ShowRecallMenu);
  }
  if (m_recall) m_recall->setVisible(offered && !isReadOnly() && isEnabled());
  PlaceRecall();
}

void CEditEx::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (m_recall && (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)) {
    m_recall->setVisible(m_offered && !isReadOnly() && isEnabled());
    PlaceRecall();
  }
}

void CEditEx::PlaceRecall() {
  if (!m_recall || !m_recall->isVisibleTo(this)) {
    setTextMargins(0, 0, 0, 0);
    return;
  }
  // A square at the right end of the field, as tall as the field: a tap target in its own right.
  const int side = height();
  m_recall->setGeometry(width() - side, 0, side, side);
  setTextMargins(0, 0, side, 0);
}

void CEditEx::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceRecall();
}

void CEditEx::SetText(const QString& text) {
  m_seed.clear();
  m_committed = text;
  m_programSetting = true;
  setText(text);
  m_programSetting = false;
  m_refused = false;
}

void CEditEx::FillFromKeypad(const QString& text) {
  m_filledFromKeypad = true;
  m_edited = true;  // typed, though handed over whole
  setText(text);
  m_edited = false;
  setModified(true);
}

void CEditEx::OnTextChanged() {
  const QString before = std::exchange(m_shown, text());
  if (std::exchange(m_edited, false) || !m_refused) return;
  // The program's text over the one refused: the refusal ends, and what was typed is not lost unseen. The
  // entry chosen from an editable list's own entries is the user's choice, and needs no word.
  m_refused = false;
  const bool listChoice = !m_programSetting && qobject_cast<QComboBox*>(parentWidget());
  if (!listChoice && !before.trimmed().isEmpty()) TellDropped(before);
}

void CEditEx::TellDropped(const QString& dropped) {
  // Told once the change that replaced it has run its course, over the screen as it then stands. A text put
  // there and read at once, as the user's own (a recall's answer is), has had its word already.
  const int reads = m_reads;
  QTimer::singleShot(0, this, [this, dropped, reads] {
    QWidget* screen = window();
    if (m_reads != reads) return;
    // Put back by the change's end (a change of units shows a refused text again as typed): nothing was lost.
    if (text() == dropped) return;
    if (!screen->isVisible()) return;  // the screen has gone, and what was typed with it
    QString title;
    for (const QLabel* label : screen->findChildren<QLabel*>())
      if (label->buddy() == this) title = label->text();
    if (const auto* dialog = qobject_cast<const CKWDialog*>(screen); title.isEmpty() && dialog)
      title = dialog->GetTitle();
    // The screen may be taken down while the message waits (closed by its own OK meanwhile), and the message
    // with it: the message is the screen's child, never a local that the screen would free.
    const QPointer<CPrompt> prompt = new CPrompt(title.isEmpty() ? App().GetProgramTitle() : title, 4, screen);
    prompt->ShowMessage(QSprintf(text::RefusedTextReplaced, dropped));
    delete prompt.data();
  });
}

void CEditEx::SetSeedPnt(const QString& name) {
  const bool showsSeed = text().isEmpty() || (!m_seed.isEmpty() && text() == m_seed);
  if (showsSeed) {
    SetText(name);
    selectAll();
  }
  m_seed = name;
}

bool CEditEx::Commit() {
  if (text() == m_committed) {
    m_refused = false;
    return false;
  }
  m_accepted = m_committed;
  m_committed = text();
  m_refused = false;
  ++m_reads;
  emit Committed(m_committed);
  return true;
}

void CEditEx::Refuse() {
  m_refused = true;
  m_refusedText = text();
  if (g_committingInTap == this) {
    g_refusedInTap = this;
    g_refusingTap = g_tapping;
  } else if (g_refusedInTap == this) {
    g_refusedInTap = nullptr;
  }
  m_committed = m_accepted;
  setFocus(Qt::OtherFocusReason);
  selectAll();
  // Refused as the user left for another control, the field takes the focus back once that move has ended.
  QTimer::singleShot(0, this, [this] {
    if (!m_refused || !isVisible() || !isEnabled()) return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
  });
}

void CEditEx::ModeReturn(const QString& text, double value, int kind) {
  m_returnValue = value;
  m_returnKind = kind;
  m_refused = false;  // the user's choice takes the place of a text refused
  setText(text);
  Commit();
}

void CEditEx::SetDigitsOnly(bool on) {
  m_digitsOnly = on;
  setValidator(on ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this) : nullptr);
  setInputMethodHints(on ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

void CEditEx::ShowRecallMenu() {
  QMenu menu(this);
  App().FillRecallMenu(m_mode, menu);
  if (menu.isEmpty()) return;
  QPointer<CEditEx> self(this);
  QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
  if (!self || !chosen) return;
  const int item = chosen->data().toInt();
  if (item != 0) App().RecallChosen(item, *this);
}

void CEditEx::hideEvent(QHideEvent* event) {
  QLineEdit::hideEvent(event);
  // A screen that closes gives up the text its field refused: it opens again on the value in force. One hidden
  // for a while (`CKWDialog::HideModeless`) keeps it, still refused, for the user to mend.
  if (event->spontaneous() || !m_refused || window()->isVisible()) return;
  if (window()->property(kHiddenForAWhile).toBool()) return;
  m_refused = false;
  setText(m_committed);
}

void CEditEx::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box, a menu or a window that hides takes the focus away without the user leaving the field.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!isVisible()) return;
  // Left for a tap's press, the focus now on the control tapped: the message of a refusal may end the press
  // before the field refuses.
  const bool tapped = reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton;
  // Cancel, Back and Close leave what is typed as it stands: their tap does not read it, nor tell a refusal.
  if (tapped && QApplication::focusWidget() && QApplication::focusWidget()->property(kLetThrough).toBool()) return;
  if (tapped) {
    g_committingInTap = this;
    g_tapping = QApplication::focusWidget();
  }
  Commit();
  if (tapped) g_committingInTap = nullptr;
}

namespace {

/// Commits the field; false when its handler refused the text. The handler may delete the field.
bool CommitField(CEditEx* field) {
  const QPointer<CEditEx> edit(field);
  edit->Commit();
  return !edit || !edit->IsRefused();
}

/// Whether `widget` lies in `area`'s window at or below `area`.
bool Within(const QWidget& area, const QWidget* widget) {
  return widget && (widget == &area || area.isAncestorOf(widget));
}

/// The focus back in a field that refuses its text, the text selected for typing over.
void HoldIn(CEditEx& edit) {
  edit.setFocus(Qt::OtherFocusReason);
  edit.selectAll();
}

/// A text the user typed that the field has not committed.
bool Untaken(const CEditEx& edit) {
  return edit.isModified() && edit.isEnabled() && !edit.isReadOnly() && edit.text() != edit.CommittedText();
}

/// Hands the text typed into an open cell of a list or grid of `area` to its cell, as leaving the cell does: a
/// key, or a tap that takes the focus while the window is not active, would otherwise leave it behind, never
/// taken. The view itself tells its cell editors from the other widgets on its viewport. False when a grid's
/// cell refuses its text, now or since it was left: the focus is then back in that cell.
bool CommitOpenCells(QWidget& area) {
  const QPointer<QWidget> self(&area);
  for (const QPointer<QAbstractItemView> view : area.findChildren<QAbstractItemView*>()) {
    if (!self) return true;
    if (!view || !view->isVisible() || view->window() != area.window()) continue;
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex());
    if (!delegate) continue;
    const QList<QWidget*> editors = view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QPointer<QWidget> editor : editors) {
      if (!self || !view) return true;
      if (!editor || !editor->isVisible()) continue;
      // A cell that refused its text is read again, so that what was to follow is held with its word on why.
      if (auto* grid = qobject_cast<CGridCtrl*>(view.data())) grid->ReadRefusedTextAgain();
      emit delegate->commitData(editor);
      if (!view) return true;
      if (auto* grid = qobject_cast<CGridCtrl*>(view.data())) grid->ReadRefusedTextAgain(false);
      if (editor) emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (auto* grid = qobject_cast<CGridCtrl*>(view.data()); grid && grid->IsEditRefused()) {
      grid->FocusRefusedCell();
      return false;
    }
  }
  return true;
}

}  // namespace

bool CommitTypedFields(QWidget& area) {
  const QPointer<QWidget> self(&area);
  // The window's own focus field: the application's may be none while a message box has just closed.
  if (auto* focused = qobject_cast<CEditEx*>(area.window()->focusWidget()); Within(area, focused))
    if (!CommitField(focused)) return false;
  if (self && !CommitOpenCells(area)) return false;
  // A field that refused its text and then lost the focus (to the tap on the button itself, or to another
  // field) still holds text that was never taken, and so does one that the focus left for a message box or
  // left while the window was not active. Each is read again, so that what the button was to do is held with
  // the field's word on why.
  if (!self) return true;
  QList<QPointer<CEditEx>> untaken;
  for (CEditEx* edit : area.findChildren<CEditEx*>())
    if (edit->window() == area.window() && (edit->IsRefused() || Untaken(*edit))) untaken.append(edit);
  for (const QPointer<CEditEx>& edit : untaken) {
    if (!self) return true;
    if (!edit) continue;
    if (!CommitField(edit)) return false;
  }
  return true;
}

CTypingGate::CTypingGate(QWidget& area) : QObject(&area), m_area(area) { qApp->installEventFilter(this); }

void CTypingGate::LetThrough(QAbstractButton* button) {
  if (button) button->setProperty(kLetThrough, true);
}

bool CTypingGate::eventFilter(QObject* watched, QEvent* event) {
  // The command goes out as the press ends: by then a tap that moved the focus out of a field has committed
  // it, and told a refusal.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (!button || !Within(m_area, button)) return false;
  // The press of this tap took the focus from a field that then refused its text and told why.
  QPointer<CEditEx> told;
  if (g_refusingTap == button) {
    told = std::exchange(g_refusedInTap, nullptr);
    g_refusingTap = nullptr;
  }
  // Or from a grid's cell that then refused its text and told why.
  QPointer<CGridCtrl> toldInGrid;
  for (CGridCtrl* grid : m_area.findChildren<CGridCtrl*>())
    if (grid->TakeRefusingTap() == button) toldInGrid = grid;
  if (!button->isDown() || !button->isEnabled()) return false;
  if (!button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
  if (button->property(kLetThrough).toBool()) return false;
  // A field's own recall button opens its pop-up, which hands its choice to the field.
  for (const QWidget* up = button->parentWidget(); up && up != &m_area; up = up->parentWidget())
    if (qobject_cast<const CEditEx*>(up)) return false;
  // A field's handler may close the screen, and the gate and the button with it.
  const QPointer<QAbstractButton> tapped(button);
  // One tap, one message: the tap does nothing more.
  if (told && told->IsRefused() && told->text() == told->RefusedText()) {
    HoldIn(*told);
    button->setDown(false);
    return true;
  }
  if (toldInGrid && toldInGrid->IsEditRefused()) {
    toldInGrid->FocusRefusedCell();
    button->setDown(false);
    return true;
  }
  const QPointer<CTypingGate> self(this);
  if (CommitTypedFields(m_area)) return !self || !tapped;
  if (tapped) tapped->setDown(false);
  return true;
}
