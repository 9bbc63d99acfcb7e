#include "ui/edit.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/texts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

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
  Commit();
}
