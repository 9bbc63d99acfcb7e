#include "ui/edit.h"

#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/texts.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

/// The field committing as a tap's press takes the focus from it, and the field that refused its text then:
/// the tap has told why, and the gate of the tapped button does not read the field again.
QPointer<CEditEx> g_committingInTap;
QPointer<CEditEx> g_refusedInTap;

}  // namespace

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {
  setFont(theme::BodyFont());
  setMinimumHeight(App().GetHiDpi().ScaleY(theme::kRowHeight));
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
  m_refused = false;
  m_committed = text;
  setText(text);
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
  emit Committed(m_committed);
  return true;
}

void CEditEx::Refuse() {
  m_refused = true;
  m_refusedText = text();
  if (g_committingInTap == this)
    g_refusedInTap = this;
  else if (g_refusedInTap == this)
    g_refusedInTap = nullptr;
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

void CEditEx::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box, a menu or a window that hides takes the focus away without the user leaving the field.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!isVisible()) return;
  // Left for a tap's press: the message of a refusal may end the press before the field refuses.
  const bool tapped = reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton;
  if (tapped) g_committingInTap = this;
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
      emit delegate->commitData(editor);
      if (editor) emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (auto* grid = qobject_cast<CGridCtrl*>(view.data()); grid && grid->IsEditRefused()) {
      grid->FocusRefusedCell();
      return false;
    }
  }
  return true;
}

constexpr const char* kLetThrough = "qzLetThrough";

}  // namespace

bool CommitTypedFields(QWidget& area) {
  const QPointer<QWidget> self(&area);
  // The window's own focus field: the application's may be none while a message box has just closed.
  if (auto* focused = qobject_cast<CEditEx*>(area.window()->focusWidget()); Within(area, focused))
    if (!CommitField(focused)) return false;
  if (self && !CommitOpenCells(area)) return false;
  // A field that refused its text and then lost the focus (to the tap on the button itself, or to another
  // field) still holds text that was never taken, and so does one that the focus left for a message box or
  // left while the window was not active.
  if (!self) return true;
  QList<QPointer<CEditEx>> untaken;
  for (CEditEx* edit : area.findChildren<CEditEx*>())
    if (edit->window() == area.window() && (edit->IsRefused() || Untaken(*edit))) untaken.append(edit);
  for (const QPointer<CEditEx>& edit : untaken) {
    if (!self) return true;
    if (!edit) continue;
    if (edit->IsRefused() && edit->isVisible() && edit->text() == edit->RefusedText()) {
      HoldIn(*edit);
      return false;
    }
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
  if (!button || !button->isDown() || !button->isEnabled() || !Within(m_area, button)) return false;
  if (!button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) return false;
  if (button->property(kLetThrough).toBool()) return false;
  // A field's own recall button opens its pop-up, which hands its choice to the field.
  for (const QWidget* up = button->parentWidget(); up && up != &m_area; up = up->parentWidget())
    if (qobject_cast<const CEditEx*>(up)) return false;
  // A field's handler may close the screen, and the gate and the button with it.
  const QPointer<QAbstractButton> tapped(button);
  // The press of this tap took the focus from a field that then refused its text and told why: one tap, one
  // message, and the tap does nothing more.
  if (CEditEx* told = g_refusedInTap; told && told->window() == m_area.window() && Within(m_area, told)) {
    g_refusedInTap = nullptr;
    if (told->IsRefused() && told->text() == told->RefusedText()) {
      HoldIn(*told);
      button->setDown(false);
      return true;
    }
  }
  const QPointer<CTypingGate> self(this);
  if (CommitTypedFields(m_area)) return !self || !tapped;
  if (tapped) tapped->setDown(false);
  return true;
}
