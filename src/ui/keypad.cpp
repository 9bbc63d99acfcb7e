#include "ui/keypad.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/texts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace {

/// The five function buttons stand out from the keys in amber.
const QColor kFunctionColour{255, 199, 99};

struct Cell {
  int x0, dx, y0, dy, width, height;
};
constexpr Cell kLandscape{5, 39, 50, 27, 34, 22};
constexpr Cell kPortrait{1, 48, 45, 20, 45, 17};
constexpr Cell kPortraitFull{1, 48, 51, 24, 45, 21};

enum Command { kBackspace = 2891, kShift = 2687, kEnter = 2678, kCancel = 1501, kCalculator = 2566 };

}  // namespace

// Row by row of the wide layout; the tall layouts give each key its own cell.
const CKeyPadDlg::Key CKeyPadDlg::kKeys[48] = {
    {u'A', u'a', 0, 0, 0, 0}, {u'B', u'b', 1, 0, 1, 0}, {u'C', u'c', 2, 0, 2, 0},  {u'D', u'd', 3, 0, 3, 0},
    {u'E', u'e', 4, 0, 4, 0}, {u'7', u'&', 5, 0, 0, 6}, {u'8', u'%', 6, 0, 1, 6},  {u'9', u'^', 7, 0, 2, 6},
    {u'F', u'f', 0, 1, 0, 1}, {u'G', u'g', 1, 1, 1, 1}, {u'H', u'h', 2, 1, 2, 1},  {u'I', u'i', 3, 1, 3, 1},
    {u'J', u'j', 4, 1, 4, 1}, {u'4', u'$', 5, 1, 0, 7}, {u'5', u'(', 6, 1, 1, 7},  {u'6', u')', 7, 1, 2, 7},
    {u'K', u'k', 0, 2, 0, 2}, {u'L', u'l', 1, 2, 1, 2}, {u'M', u'm', 2, 2, 2, 2},  {u'N', u'n', 3, 2, 3, 2},
    {u'O', u'o', 4, 2, 4, 2}, {u'1', u'!', 5, 2, 0, 8}, {u'2', u'[', 6, 2, 1, 8},  {u'3', u']', 7, 2, 2, 8},
    {u'P', u'p', 0, 3, 0, 3}, {u'Q', u'q', 1, 3, 1, 3}, {u'R', u'r', 2, 3, 2, 3},  {u'S', u's', 3, 3, 3, 3},
    {u'T', u't', 4, 3, 4, 3}, {u'0', u'@', 5, 3, 0, 9}, {u'.', u'>', 6, 3, 1, 9},  {u',', u'<', 7, 3, 2, 9},
    {u'U', u'u', 0, 4, 0, 4}, {u'V', u'v', 1, 4, 1, 4}, {u'W', u'w', 2, 4, 2, 4},  {u'X', u'x', 3, 4, 3, 4},
    {u'Y', u'y', 4, 4, 4, 4}, {u'-', u'_', 5, 4, 3, 6}, {u'+', u';', 6, 4, 4, 6},  {u'/', u'\\', 7, 4, 3, 7},
    {u'Z', u'z', 0, 5, 0, 5}, {u' ', u' ', 1, 5, 1, 5}, {u'*', u'{', 2, 5, 3, 8},  {u'#', u'}', 3, 5, 4, 8},
    {u'?', u'|', 4, 5, 3, 9}, {u'=', u':', 5, 5, 4, 7}, {u'\'', u'~', 6, 5, 4, 9}, {u'"', u'`', 7, 5, 4, 10},
};

namespace {
QPointer<CKeyPadDlg> g_programKeypad;
}  // namespace

CKeyPadDlg& CKeyPadDlg::Program() {
  if (!g_programKeypad) g_programKeypad = new CKeyPadDlg(nullptr);
  return *g_programKeypad;
}

bool CKeyPadDlg::IsProgramKeypadOpen() {
  return g_programKeypad && (g_programKeypad->IsModal() || g_programKeypad->isVisible());
}

CKeyPadDlg::CKeyPadDlg(QWidget* parent)
    : CKWDialog(parent),
      m_editValue(new QLineEdit(this)),
      m_btnEnter(new CBtn(this)),
      m_btnShift(new CBtn(this)),
      m_btnCancel(new CBtn(this)),
      m_btnBack(new CBtn(this)),
      m_btnCalc(new CBtn(this)) {
  SetTitle(CLoadStr(text::KeypadTitle));
  SetButtonMode(ButtonMode::None);
  SetKeypadTap(false);
  SetCalculatorTap(false);
  SetHelpTopic(QStringLiteral("Keypad.htm"));
  InitKeyButton(*m_btnEnter, kEnter, kFunctionColour, CLoadStr(text::KeypadEnter), false, icon::Enter.id);
  InitKeyButton(*m_btnShift, kShift, kFunctionColour, CLoadStr(text::KeypadShift), true, icon::Shift.id);
  InitKeyButton(*m_btnCancel, kCancel, kFunctionColour, CLoadStr(text::Cancel), false, icon::Cancel.id);
  InitKeyButton(*m_btnBack, kBackspace, kFunctionColour, QString(), false, icon::Backspace.id);
  m_btnBack->setToolTip(CLoadStr(text::KeypadBackspace));
  InitKeyButton(*m_btnCalc, kCalculator, kFunctionColour, CLoadStr(text::KeypadCalculator), false, icon::Calculator.id);
  m_btnCalc->setToolTip(CLoadStr(text::KeypadCalculatorTip));
  m_btnCalc->setEnabled(App().HasCalculator());
  m_editValue->setFont(theme::ValueFont());
  SetOwnButtons(m_btnEnter, m_btnCancel);
  for (CBtn* button : {m_btnEnter, m_btnShift, m_btnCancel, m_btnBack, m_btnCalc}) {
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &CBtn::Command, this, [this](int id) {
      switch (id) {
        case kBackspace:
          Backspace();
          break;
        case kShift:
          ToggleShift();
          break;
        case kEnter:
          OnOK();
          break;
        case kCancel:
          OnCancel();
          break;
        case kCalculator:
          RunCalculator();
          break;
        default:
          break;
      }
    });
  }
}

int CKeyPadDlg::ShowKeypad(const QString& text, bool digitsOnly, int selectionStart, int selectionEnd, bool password) {
  m_strValue = text;
  m_bDigitsOnly = digitsOnly;
  m_nSelStart = selectionStart;
  m_nSelEnd = selectionEnd;
  m_bPassword = password;
  return DoModal();
}

void CKeyPadDlg::OnInitDialog() {
  m_bShift = false;
  m_btnShift->setChecked(false);
  m_editValue->setEchoMode(m_bPassword ? QLineEdit::Password : QLineEdit::Normal);
  m_editValue->setText(m_strValue);
  const int length = static_cast<int>(m_strValue.size());
  const int start = std::clamp(m_nSelStart, 0, length);
  const int end = m_nSelEnd < 0 ? length : std::clamp(m_nSelEnd, start, length);
  m_editValue->setSelection(start, end - start);
  m_editValue->setFocus();
  LayoutKeys();
  update();
}

KeypadLayout CKeyPadDlg::Layout() const {
  if (width() > height()) return KeypadLayout::Landscape;
  return App().IsFullScreen() ? KeypadLayout::PortraitFullScreen : KeypadLayout::Portrait;
}

QPoint CKeyPadDlg::Offset() const {
  // The key cells are those of the smallest screen; a larger window centres them.
  const CHiDpi& dpi = App().GetHiDpi();
  const bool wide = Layout() == KeypadLayout::Landscape;
  const int designWidth = dpi.ScaleX(wide ? 320 : 240);
  const int designHeight = dpi.ScaleY(wide ? 240 : 320);
  return {std::max(0, (width() - designWidth) / 2), std::max(0, (height() - designHeight) / 2)};
}

QRect CKeyPadDlg::KeyRect(int index) const {
  const CHiDpi& dpi = App().GetHiDpi();
  const Key& key = kKeys[index];
  const KeypadLayout layout = Layout();
  const Cell& cell = layout == KeypadLayout::Landscape  ? kLandscape
                     : layout == KeypadLayout::Portrait ? kPortrait
                                                        : kPortraitFull;
  const int column = layout == KeypadLayout::Landscape ? key.landscapeColumn : key.portraitColumn;
  const int row = layout == KeypadLayout::Landscape ? key.landscapeRow : key.portraitRow;
  const QPoint offset = Offset();
  return {offset.x() + dpi.ScaleX(cell.x0 + cell.dx * column), offset.y() + dpi.ScaleY(cell.y0 + cell.dy * row),
          dpi.ScaleX(cell.width), dpi.ScaleY(cell.height)};
}

int CKeyPadDlg::KeyAt(const QPoint& point) const {
  for (int i = 0; i < 48; ++i) {
    const QRect r = KeyRect(i);
    if (r.left() <= point.x() && point.x() <= r.left() + r.width() && r.top() <= point.y() &&
        point.y() <= r.top() + r.height())
      return i;
  }
  return -1;
}

void CKeyPadDlg::Tap(const QPoint& point) {
  const int key = KeyAt(point);
  if (key >= 0) {
    App().PlaySoundEvent(0);
    InsertChar(m_bShift ? kKeys[key].shift : kKeys[key].normal);
  }
  TapHeader(point);
}

void CKeyPadDlg::mousePressEvent(QMouseEvent* event) { Tap(event->position().toPoint()); }

void CKeyPadDlg::InsertChar(QChar character) {
  if (m_bDigitsOnly && !(character >= u'0' && character <= u'9')) return;
  m_editValue->insert(QString(character));  // replaces the selection, leaves the caret after it
  m_strValue = m_editValue->text();
  m_editValue->setFocus();
}

void CKeyPadDlg::Backspace() {
  m_editValue->backspace();  // a selection goes; else the character before the caret; at the start nothing
  m_strValue = m_editValue->text();
  m_editValue->setFocus();
}

void CKeyPadDlg::ToggleShift() {
  m_bShift = !m_bShift;
  m_btnShift->setChecked(m_bShift);
  update();
  m_editValue->setFocus();
}

void CKeyPadDlg::RunCalculator() {
  QString result;
  App().ShowCalculator(&result, m_editValue->text(), 0);
  if (result.isEmpty()) {
    OnCancel();
    return;
  }
  m_editValue->setText(result);
  OnOK();
}

void CKeyPadDlg::OnOK() {
  m_strValue = m_editValue->text();
  CKWDialog::OnOK();
}

bool CKeyPadDlg::PreTranslateKey(QKeyEvent& key) {
  // The keypad's one field takes Enter as the Enter key: the value is accepted.
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    OnOK();
    return true;
  }
  // In digits-only mode a key that would type anything but a digit is dropped; Backspace, the arrows and
  // the key map's keys work as in any field.
  const CZUZezeApp& app = App();
  const bool mapped = app.IsActionKey(KeyAction::Positive, key) || app.IsActionKey(KeyAction::Negative, key) ||
                      app.IsActionKey(KeyAction::Sip, key);
  if (m_bDigitsOnly && !mapped) {
    const QString typed = key.text();
    if (typed.size() == 1 && typed[0].isPrint() && !(typed[0] >= u'0' && typed[0] <= u'9')) return true;
  }
  return CKWDialog::PreTranslateKey(key);
}

void CKeyPadDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayoutKeys();
}

void CKeyPadDlg::LayoutKeys() {
  const CHiDpi& dpi = App().GetHiDpi();
  QRect rc(QPoint(0, 0), size());
  LayoutFrame(rc);
  const int top = rc.top() + 1;
  const int right = rc.left() + rc.width();
  const int bottom = rc.top() + rc.height();
  if (Layout() == KeypadLayout::Landscape) {
    const int g = dpi.ScaleX(4), kh = dpi.ScaleY(23), kw = dpi.ScaleX(35);
    const int cell = kw + g, row = kh + g;
    const int L = rc.left() + g / 2 + (right - 8 * cell - rc.left()) / 2;
    const int T = top + g / 2 + (bottom - 8 * row - top) / 2;
    m_editValue->setGeometry(L, T, 5 * kw + 4 * g, kh);
    m_btnBack->setGeometry(L + 5 * cell, T, kw, kh);
    m_btnShift->setGeometry(L + 6 * cell, T, 2 * kw + g, kh);
    m_btnEnter->setGeometry(L, T + 7 * row, 3 * kw + 2 * g, kh);
    m_btnCalc->setGeometry(L + 3 * cell, T + 7 * row, 2 * kw + g, kh);
    m_btnCancel->setGeometry(L + 5 * cell, T + 7 * row, 3 * kw + 2 * g, kh);
  } else {
    const int g = dpi.ScaleX(2), kw = dpi.ScaleX(46);
    const int kh = Layout() == KeypadLayout::PortraitFullScreen ? dpi.ScaleY(22) : dpi.ScaleY(18);
    const int cell = kw + g, row = kh + g;
    const int L = rc.left() + (right - 5 * cell - rc.left()) / 2 + g / 2;
    const int T = top + 3 * g;
    m_editValue->setGeometry(L, T, 5 * kw + 4 * g, kh);
    m_btnBack->setGeometry(L + 2 * cell, T + 6 * row, kw, kh);
    m_btnShift->setGeometry(L + 3 * cell, T + 6 * row, 2 * kw + g, kh);
    m_btnEnter->setGeometry(L, T + 11 * row, 2 * kw + g, kh);
    m_btnCalc->setGeometry(L + 2 * cell, T + 11 * row, kw, kh);
    m_btnCancel->setGeometry(L + 3 * cell, T + 11 * row, kw, kh);
  }
  // In the tall layouts the value row and the key rows share the screen with the function buttons.
  if (Layout() != KeypadLayout::Landscape) {
    const QPoint offset = Offset();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_editValue), static_cast<QWidget*>(m_btnBack), static_cast<QWidget*>(m_btnShift),
          static_cast<QWidget*>(m_btnEnter), static_cast<QWidget*>(m_btnCalc), static_cast<QWidget*>(m_btnCancel)})
      widget->move(widget->x(), widget->y() + offset.y());
  }
}

void CKeyPadDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), theme::kBackground);
  const CHiDpi& dpi = App().GetHiDpi();
  QFont font = theme::FontOfSize(theme::kBodyTextSize + 1, true);
  painter.setFont(font);
  for (int i = 0; i < 48; ++i) {
    const QRect r = KeyRect(i);
    painter.fillRect(r, theme::kSurface);
    painter.setPen(theme::kBorder);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.setPen(theme::kText);
    const QChar shown = m_bShift ? kKeys[i].shift : kKeys[i].normal;
    if (m_bDigitsOnly && !(shown >= u'0' && shown <= u'9')) painter.setPen(theme::kTextDisabled);
    painter.drawText(r, Qt::AlignCenter, shown == u' ' ? QStringLiteral("␣") : QString(shown));
  }
  (void)dpi;
}
