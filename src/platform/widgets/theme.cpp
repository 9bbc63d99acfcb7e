#include "platform/widgets/theme.h"

#include "platform/widgets/hidpi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <algorithm>

namespace theme {

namespace {
int Px(int design) { return CHiDpi::Program().ScaleY(design); }

/// The view's own item painter with rows never lower than the row height at the current scale.
class RowHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), Px(kRowHeight)));
    return size;
  }
};
/// The arrow of a drop-down, drawn over its drop-down part (as wide as a row is high, at its right end) so that
/// a drop-down never reads as a text field. Taps go through to the drop-down.
class DropArrow : public QWidget {
 public:
  explicit DropArrow(QComboBox& combo) : QWidget(&combo), m_combo(combo) {
    setObjectName(QStringLiteral("dropArrow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    combo.installEventFilter(this);
    Place();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Place();
    if (event->type() == QEvent::EnabledChange) update();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_combo.isEnabled() ? kTextSecondary : kTextDisabled);
    const QPointF centre = QRectF(rect()).center();
    const double half = Px(5), drop = Px(5);
    const QPointF arrow[] = {{centre.x() - half, centre.y() - drop / 2},
                             {centre.x() + half, centre.y() - drop / 2},
                             {centre.x(), centre.y() + drop / 2}};
    painter.drawPolygon(arrow, 3);
  }

 private:
  void Place() {
    const int side = std::min(Px(kRowHeight), m_combo.width() / 2);
    setGeometry(m_combo.width() - side, 0, side, m_combo.height());
    raise();
  }
  QComboBox& m_combo;
};
}  // namespace

DisplayThemeColours DisplayTheme(int theme) {
  // The table gives each theme's colours; where it names the system's shadow or highlight the program keeps
  // its own edge colours.
  const QColor accent{0xC0, 0xFF, 0x28};
  switch (theme) {
    case 1:
      return {QColor(0xFF, 0xFF, 0xFF), QColor(0xF5, 0xF5, 0xFF), QColor(0xFF, 0xFF, 0xFF), accent, {}, {}};
    case 2:
      return {QColor(0xAC, 0xA8, 0x99), QColor(0xD6, 0xD3, 0xCD), QColor(0xEC, 0xE9, 0xD8), accent, {}, {}};
    case 3:
      return {QColor(0x7A, 0x96, 0xDF), QColor(0xFF, 0xFF, 0xFF), QColor(0xD8, 0xE0, 0xF5), accent, {}, {}};
    default:
      return {QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8), accent,
              QColor(0xAC, 0xA8, 0x99), QColor(0xFF, 0xFF, 0xFF)};
  }
}

void SetDisplayTheme(int theme) {
  const DisplayThemeColours colours = DisplayTheme(theme);
  kSurface = colours.face;
  kSurfacePressed = colours.face.darker(112);
  kHeaderStart = colours.fillA;
  kHeaderEnd = colours.fillB;
  if (colours.shadow.isValid()) kBorder = colours.shadow;
  if (colours.highlight.isValid()) kBackground = colours.highlight;
}

QFont FontOfSize(int design, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(Px(design));
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont BodyFont() { return FontOfSize(kBodyTextSize); }
QFont SmallFont() { return FontOfSize(kSmallTextSize); }
QFont TitleFont() { return FontOfSize(kTitleTextSize, true); }

QFont ValueFont() {
  // DejaVu Sans has digits of one width; the bold cut reads better in sunlight.
  return FontOfSize(kValueTextSize, true);
}

QFont FixedFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(Px(kBodyTextSize));
  return font;
}

void UseRowHeight(QComboBox& combo) {
  combo.setItemDelegate(new QStyledItemDelegate(&combo));
  const QString arrow = QStringLiteral("dropArrow");
  if (!combo.findChild<QWidget*>(arrow, Qt::FindDirectChildrenOnly)) new DropArrow(combo);
}

void UseRowHeight(QAbstractItemView& view) { view.setItemDelegate(new RowHeightDelegate(&view)); }

void Apply(QApplication& application) {
  QPalette palette;
  palette.setColor(QPalette::Window, kBackground);
  palette.setColor(QPalette::WindowText, kText);
  palette.setColor(QPalette::Base, kBackground);
  palette.setColor(QPalette::AlternateBase, kSurface);
  palette.setColor(QPalette::Text, kText);
  palette.setColor(QPalette::Button, kSurface);
  palette.setColor(QPalette::ButtonText, kText);
  palette.setColor(QPalette::Highlight, kAccent);
  palette.setColor(QPalette::HighlightedText, kOnAccent);
  palette.setColor(QPalette::ToolTipBase, kText);
  palette.setColor(QPalette::ToolTipText, kBackground);
  palette.setColor(QPalette::PlaceholderText, kTextSecondary);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, kTextDisabled);
  application.setPalette(palette);
  application.setFont(BodyFont());

  const int row = Px(kRowHeight);
  const int pad = Px(3);
  const QString sheet =
      QStringLiteral(
          "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox {"
          "  background: %1; color: %2; border: %3px solid %4; border-radius: 0; padding: 0 %5px;"
          "  selection-background-color: %6; selection-color: %7; }"
          "QLineEdit, QComboBox { min-height: %8px; }"
          "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: %9px solid %6; }"
          "QLineEdit:read-only, QPlainTextEdit[readOnly=\"true\"] { background: %10; }"
          "QLineEdit:disabled, QComboBox:disabled { color: %11; background: %10; }"
          "QComboBox::drop-down { width: %8px; border: none; }"
          // A drop-down shows its arrow, so that it never reads as a text field.
          "QComboBox QAbstractItemView { selection-background-color: %12; selection-color: %2; }"
          "QComboBox QAbstractItemView::item { min-height: %8px; }"
          "QCheckBox, QRadioButton { min-height: %8px; spacing: %5px; }"
          "QCheckBox::indicator, QRadioButton::indicator { width: %13px; height: %13px; }"
          // A list's check box is as big as a form's: a finger taps it.
          "QAbstractItemView::indicator { width: %13px; height: %13px; }"
          "QScrollBar:vertical { width: %14px; background: %10; }"
          "QScrollBar:horizontal { height: %14px; background: %10; }"
          "QScrollBar::handle { background: %4; min-height: %8px; min-width: %8px; }"
          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
          "QToolTip { background: %2; color: %1; border: none; padding: %5px; }"
          "QMenu { background: %1; border: 1px solid %4; }"
          "QMenu::item { min-height: %8px; padding: 0 %15px; }"
          "QMenu::item:selected { background: %12; color: %2; }"
          "QMenu::separator { height: 1px; background: %4; }")
          .arg(kBackground.name(), kText.name())
          .arg(std::max(1, Px(1) / 2))
          .arg(kBorder.name())
          .arg(pad)
          .arg(kAccent.name(), kOnAccent.name())
          .arg(row)
          .arg(std::max(2, Px(1)))
          .arg(kSurface.name(), kTextDisabled.name(), kSelection.name())
          .arg(Px(14))
          .arg(Px(10))
          .arg(Px(8));
  application.setStyleSheet(sheet);
}

}  // namespace theme
