#include "ui/option_tree_items.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>

namespace {

int S(int design) { return App().GetHiDpi().ScaleX(design); }
int CheckSize() { return static_cast<int>(App().GetHiDpi().Scale() * 14.2); }

void DrawLine(QPainter& painter, const QRect& rect, const QString& text, const QColor& ink, bool top = false) {
  painter.setPen(ink);
  painter.drawText(rect, Qt::AlignLeft | (top ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

void DrawCheckSquare(QPainter& painter, const QRect& square, bool checked, bool inactive) {
  painter.setPen(QPen(inactive ? theme::kTextDisabled : theme::kText, std::max(1, S(1))));
  painter.setBrush(checked && !inactive ? theme::kAccent : theme::kBackground);
  painter.drawRect(square.adjusted(0, 0, -1, -1));
  if (checked) {
    painter.setPen(QPen(inactive ? theme::kTextDisabled : theme::kOnAccent, std::max(2, S(2))));
    const QPointF a(square.left() + square.width() * 0.2, square.top() + square.height() * 0.55);
    const QPointF b(square.left() + square.width() * 0.42, square.top() + square.height() * 0.75);
    const QPointF c(square.left() + square.width() * 0.8, square.top() + square.height() * 0.28);
    painter.drawLine(a, b);
    painter.drawLine(b, c);
  }
}

}  // namespace

// Static text.

COptionTreeItemStatic::COptionTreeItemStatic() { SetItemType(OptionItemKind::Static); }

bool COptionTreeItemStatic::CreateStaticItem(int options) {
  if (!GetTree()) return false;
  m_options = options;
  return true;
}

void COptionTreeItemStatic::DrawValue(QPainter& painter, const QRect& valueRect) {
  if (!GetTree()) return;
  DrawLine(painter, valueRect, m_text, ValueTextColor());
}

int COptionTreeItemStatic::ValueWidth(const QFontMetrics& metrics) const { return metrics.horizontalAdvance(m_text); }

// Check box.

/// The check button shown while a check-box row is edited.
class CheckButton : public QWidget {
 public:
  CheckButton(COptionTreeItemCheckBox& item, QWidget* parent) : QWidget(parent), m_item(item) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    COptionTree* tree = m_item.GetTree();
    painter.fillRect(rect(), tree && tree->isEnabled() ? theme::kBackground : theme::kSurface);
    const int side = CheckSize();
    const QRect square(1, S(5) - 1, side, side);
    DrawCheckSquare(painter, square, m_item.m_checked, false);
    if (m_item.m_options & kShowCheckText) {
      painter.setFont(theme::BodyFont());
      DrawLine(painter, QRect(square.right() + S(5), 0, width() - square.right() - S(5), height()),
               CLoadStr(m_item.m_checked ? text::Checked : text::Unchecked), theme::kText);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override { m_item.TapButton(event->position().toPoint()); }
  void focusInEvent(QFocusEvent*) override { m_item.m_hasFocus = true; }
  void focusOutEvent(QFocusEvent*) override {
    COptionTree* tree = m_item.GetTree();
    QWidget* next = QApplication::focusWidget();
    if (tree && next && tree->isAncestorOf(next)) {
      m_item.m_hasFocus = false;
      m_item.CommitChanges();
    }
  }

 private:
  COptionTreeItemCheckBox& m_item;
};

COptionTreeItemCheckBox::COptionTreeItemCheckBox() { SetItemType(OptionItemKind::CheckBox); }

bool COptionTreeItemCheckBox::CreateCheckBoxItem(bool checked, int options) {
  if (!GetTree() || m_button) return false;
  m_button = new CheckButton(*this, ListWindow());
  m_button->setFont(theme::BodyFont());
  m_options = options;
  m_checked = checked;
  Place();
  m_button->hide();
  return true;
}

void COptionTreeItemCheckBox::SetCheck(bool checked) {
  m_checked = checked;
  if (m_button) m_button->update();
  if (ListWindow()) ListWindow()->update();
}

QRect COptionTreeItemCheckBox::HitRect() const {
  const int side = CheckSize();
  QRect hit(1, S(5) - 1, side, side);
  if ((m_options & kShowCheckText) && m_button) hit.setRight(m_button->width() - 1);
  return hit;
}

void COptionTreeItemCheckBox::TapButton(const QPoint& point) {
  if (!HitRect().contains(point)) return;
  m_checked = !m_checked;
  CommitEditor();
  if (m_button) m_button->update();
}

void COptionTreeItemCheckBox::Place() {
  if (m_button) m_button->setGeometry(GetValueRect());
}

int COptionTreeItemCheckBox::ValueWidth(const QFontMetrics& metrics) const {
  int width = m_options & kShowCheck ? CheckSize() : 0;
  if (m_options & kShowCheckText)
    width += (width > 0 ? S(5) : 0) + metrics.horizontalAdvance(CLoadStr(m_checked ? text::Checked : text::Unchecked));
  return width;
}

void COptionTreeItemCheckBox::DrawValue(QPainter& painter, const QRect& valueRect) {
  if (m_hasFocus || !GetTree() || !m_button) return;
  Place();
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = CheckSize();
  QRect square(valueRect.left(), valueRect.top() + S(5) - 2, side, side);
  if (m_options & kShowCheck) DrawCheckSquare(painter, square, m_checked, IsReadOnly());
  if (m_options & kShowCheckText) {
    const QRect room = m_options & kShowCheck
                           ? QRect(QPoint(square.right() + S(5), valueRect.top()), valueRect.bottomRight())
                           : valueRect;
    DrawLine(painter, room, CLoadStr(m_checked ? text::Checked : text::Unchecked), ValueTextColor());
  }
}

void COptionTreeItemCheckBox::ShowEditor() {
  if (!m_button) return;
  m_button->show();
  Place();
  m_button->setFocus();
}

void COptionTreeItemCheckBox::PlaceEditor() {
  if (!m_button) return;
  Place();
  if (!m_button->hasFocus()) m_button->hide();
}

void COptionTreeItemCheckBox::RefreshEditor() { Place(); }

void COptionTreeItemCheckBox::CommitEditor() {
  if (m_button) m_button->hide();
}

void COptionTreeItemCheckBox::DestroyEditor() {
  delete m_button;
  m_button = nullptr;
}

// Combo box.

COptionTreeItemComboBox::COptionTreeItemComboBox() : m_dropHeight(App().GetHiDpi().ScaleY(100)) {
  SetItemType(OptionItemKind::ComboBox);
}

bool COptionTreeItemComboBox::CreateComboItem(int addStyle) {
  (void)addStyle;
  if (!GetTree()) return false;
  DestroyEditor();
  m_combo = new CComboEx(ListWindow());
  m_combo->setFont(theme::BodyFont());
  // The user's choice commits at once: the list closes, the row shows the new entry.
  QObject::connect(m_combo, &CComboEx::SelectionChanged, m_combo, [this](int) { CommitChanges(); });
  Place(false);
  m_combo->hide();
  return true;
}

void COptionTreeItemComboBox::AddItem(const QString& text, std::intptr_t value) {
  if (m_combo) m_combo->AddItem(text, value);
}

void COptionTreeItemComboBox::SelectByData(std::intptr_t value, bool exact) {
  if (!m_combo) return;
  // Unlike the stand-alone combo box, a row of one entry does not announce it: the row is only drawn.
  if (m_combo->count() == 0) {
    if (!exact) m_combo->setCurrentIndex(-1);
    return;
  }
  if (exact) {
    const int found = m_combo->findData(QVariant::fromValue<qlonglong>(value));
    if (found >= 0) m_combo->setCurrentIndex(found);
    return;
  }
  int best = 0;
  for (int i = 1; i < m_combo->count(); ++i)
    if (std::llabs(m_combo->itemData(i).toLongLong() - value) <
        std::llabs(m_combo->itemData(best).toLongLong() - value))
      best = i;
  m_combo->setCurrentIndex(best);
}

std::intptr_t COptionTreeItemComboBox::GetSelectedData() const { return m_combo ? m_combo->GetSelectedData() : -1; }

void COptionTreeItemComboBox::Place(bool withList) {
  (void)withList;  // the list of a Qt combo box opens in a window of its own
  if (m_combo) m_combo->setGeometry(GetValueRect());
}

int COptionTreeItemComboBox::ValueWidth(const QFontMetrics& metrics) const {
  return m_combo ? metrics.horizontalAdvance(m_combo->currentText()) : 0;
}

void COptionTreeItemComboBox::DrawValue(QPainter& painter, const QRect& valueRect) {
  if (m_hasFocus || !GetTree() || !m_combo) return;
  Place(false);
  DrawLine(painter, valueRect, m_combo->currentText(), ValueTextColor());
}

void COptionTreeItemComboBox::ShowEditor() {
  if (!m_combo) return;
  const QFontMetrics metrics(m_combo->font());
  int widest = 0;
  for (int i = 0; i < m_combo->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(m_combo->itemText(i)));
  const int wanted = widest + metrics.averageCharWidth() + S(10) + 4;
  if (GetValueRect().width() < wanted) m_combo->view()->setMinimumWidth(wanted);
  m_combo->show();
  Place(true);
  m_combo->setFocus();
  m_hasFocus = true;
}

void COptionTreeItemComboBox::PlaceEditor() {
  if (!m_combo) return;
  Place(false);
  if (!m_combo->hasFocus()) {
    m_combo->hide();
    m_hasFocus = false;
  }
}

void COptionTreeItemComboBox::RefreshEditor() { Place(false); }

void COptionTreeItemComboBox::CommitEditor() {
  if (m_combo) m_combo->hide();
  m_hasFocus = false;
}

void COptionTreeItemComboBox::DestroyEditor() {
  delete m_combo;
  m_combo = nullptr;
}

void COptionTreeItemComboBox::OnDeselect() {
  if (m_combo) m_combo->hide();
  m_hasFocus = false;
}

// Edit.

/// Watches an edit's focus and turns the keys that leave a single-line edit into moves between rows.
class EditWatcher : public QObject {
 public:
  EditWatcher(COptionTreeItemEdit& item, QWidget* editor) : QObject(editor), m_item(item) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QWidget* editor = m_item.Editor();
    if (watched != editor) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        m_item.m_hasFocus = true;
        break;
      case QEvent::FocusOut:
        if (m_item.GetTree()) {
          m_item.m_hasFocus = false;
          m_item.ResetCommitted();
          m_item.CommitChanges();
        }
        break;
      case QEvent::KeyPress:
        return Key(*static_cast<QKeyEvent*>(event));
      default:
        break;
    }
    return false;
  }

 private:
  bool Key(QKeyEvent& key) {
    QWidget* list = m_item.ListWindow();
    if (!list) return false;
    const auto send = [&](Qt::Key replacement) {
      QKeyEvent moved(QEvent::KeyPress, replacement, key.modifiers());
      QCoreApplication::sendEvent(list, &moved);
      return true;
    };
    const bool multi = m_item.m_multi != nullptr;
    switch (key.key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (multi) return false;
        return send(Qt::Key_Tab);
      case Qt::Key_Tab:
        return send(Qt::Key_Tab);
      case Qt::Key_Backtab:
        return send(Qt::Key_Backtab);
      case Qt::Key_Left:
        if (m_item.m_edit && !m_item.m_edit->hasSelectedText() && m_item.m_edit->cursorPosition() == 0)
          return send(Qt::Key_Up);
        return false;
      case Qt::Key_Right:
        if (m_item.m_edit && !m_item.m_edit->hasSelectedText() &&
            m_item.m_edit->cursorPosition() == m_item.m_edit->text().size())
          return send(Qt::Key_Down);
        return false;
      case Qt::Key_Up:
        if (!multi || m_item.m_multi->textCursor().blockNumber() == 0) return send(Qt::Key_Up);
        return false;
      case Qt::Key_Down:
        if (!multi || m_item.m_multi->textCursor().blockNumber() == m_item.m_multi->blockCount() - 1)
          return send(Qt::Key_Down);
        return false;
      default:
        return false;
    }
  }
  COptionTreeItemEdit& m_item;
};

COptionTreeItemEdit::COptionTreeItemEdit() { SetItemType(OptionItemKind::Edit); }

QWidget* COptionTreeItemEdit::Editor() const {
  return m_multi ? static_cast<QWidget*>(m_multi) : static_cast<QWidget*>(m_edit);
}

bool COptionTreeItemEdit::CreateEditItem(int options, int addStyle) {
  (void)addStyle;
  if (!GetTree()) return false;
  DestroyEditor();
  m_options = options;
  QWidget* editor;
  if (options & kMultiLine) {
    m_multi = new QPlainTextEdit(ListWindow());
    m_multi->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetItemHeight(App().GetHiDpi().ScaleY(75));
    editor = m_multi;
  } else {
    m_edit = new CEditEx(ListWindow());
    m_edit->Init(edit_mode::Text, ListWindow()->window());
    if (options & kDigitsOnly) m_edit->SetDigitsOnly(true);
    if (options & kPassword) m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setFrame(false);
    m_edit->setCursorPosition(0);
    m_edit->setProperty("qzWantsKeys", true);
    editor = m_edit;
  }
  editor->setFont(theme::BodyFont());
  editor->installEventFilter(new EditWatcher(*this, editor));
  Place();
  editor->hide();
  return true;
}

void COptionTreeItemEdit::SetEditText(const QString& text) {
  if (m_edit) m_edit->SetText(text);
  if (m_multi) m_multi->setPlainText(text);
  if (ListWindow()) ListWindow()->update();
}

QString COptionTreeItemEdit::GetEditText() const {
  if (m_edit) return m_edit->text();
  if (m_multi) return m_multi->toPlainText();
  return {};
}

void COptionTreeItemEdit::SetEditDouble(double value, int decimals) {
  if (Editor()) SetEditText(QString::fromStdString(Sprintf("%.*f", decimals, value)));
}

void COptionTreeItemEdit::SetEditInt(int value) {
  if (Editor()) SetEditText(QString::fromStdString(Sprintf("%d", value)));
}

void COptionTreeItemEdit::SetEditLong(long value) {
  // The screens have always written these with "%.0ld", which prints no digits for 0: a zero shows as an
  // empty field.
  if (Editor()) SetEditText(value == 0 ? QString() : QString::fromStdString(Sprintf("%ld", value)));
}

std::optional<double> COptionTreeItemEdit::GetEditDouble() const { return ReadDouble(GetEditText()); }

std::optional<int> COptionTreeItemEdit::GetEditInt() const { return ReadInt(GetEditText()); }

void COptionTreeItemEdit::Place() {
  if (QWidget* editor = Editor()) editor->setGeometry(GetValueRect());
}

int COptionTreeItemEdit::ValueWidth(const QFontMetrics& metrics) const {
  // A text of several lines wraps in its row; only a one-line value asks for room.
  return Editor() && !m_multi ? metrics.horizontalAdvance(GetEditText()) : 0;
}

void COptionTreeItemEdit::DrawValue(QPainter& painter, const QRect& valueRect) {
  if (m_hasFocus || !GetTree() || !Editor()) return;
  Place();
  QString shown = GetEditText();
  if (m_options & kPassword) shown = QString(shown.size(), QLatin1Char('*'));
  if (m_multi) {
    painter.setPen(ValueTextColor());
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignTop, shown);
  } else {
    DrawLine(painter, valueRect, shown, ValueTextColor());
  }
}

void COptionTreeItemEdit::ShowEditor() {
  QWidget* editor = Editor();
  if (!editor) return;
  editor->show();
  if (m_edit) m_edit->selectAll();
  if (m_multi) m_multi->selectAll();
  Place();
  editor->setFocus();
}

void COptionTreeItemEdit::PlaceEditor() {
  QWidget* editor = Editor();
  if (!editor) return;
  Place();
  if (!editor->hasFocus()) editor->hide();
}

void COptionTreeItemEdit::RefreshEditor() { Place(); }

void COptionTreeItemEdit::CommitEditor() {
  if (QWidget* editor = Editor()) editor->hide();
}

void COptionTreeItemEdit::DestroyEditor() {
  delete m_edit;
  delete m_multi;
  m_edit = nullptr;
  m_multi = nullptr;
}

void COptionTreeItemEdit::OnDeselect() {
  if (QWidget* editor = Editor()) editor->hide();
}
