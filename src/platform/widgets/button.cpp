#include "platform/widgets/button.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

CBtn::CBtn(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFont(theme::BodyFont());
  // The command goes out after the click has run to its end, so that its handler may delete this button.
  connect(this, &QAbstractButton::clicked, this, [this] {
    QPointer<CBtn> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) emit self->Command(self->m_id);
    });
  });
}

CBtn* CBtn::AddButton(QWidget* parent, int id, const QRect& rect, int iconId, const QString& tooltip, Align align,
                      int iconSize) {
  auto* button = new CBtn(parent);
  button->Initialize(id, iconId, QString(), align, iconSize);
  button->setToolTip(tooltip);
  if (!rect.isEmpty()) button->setGeometry(rect);
  return button;
}

void CBtn::Initialize(int id, int iconId, const QString& caption, Align align, int iconSize) {
  m_id = id;
  m_iconId = iconId;
  m_align = align;
  m_iconSize = iconSize;
  setText(caption);
  updateGeometry();
  update();
}

void CBtn::SetIcon(int iconId) {
  m_iconId = iconId;
  update();
}

void CBtn::SetPictureSetAside(bool aside) {
  m_pictureSetAside = aside;
  update();
}

void CBtn::SetAlign(Align align) {
  m_align = align;
  update();
}

void CBtn::SetCaption(const QString& caption) {
  setText(caption);
  updateGeometry();
  update();
}

void CBtn::SetColor(const QColor& text, const QColor& background) {
  m_text = text;
  m_background = background;
  update();
}

void CBtn::SetEmphasis(Emphasis emphasis) {
  m_emphasis = emphasis;
  update();
}

void CBtn::EnableLargeFont(bool large) {
  m_largeFont = large;
  setFont(large ? theme::TitleFont() : theme::BodyFont());
  updateGeometry();
}

void CBtn::SetCheck(bool checked) {
  setCheckable(true);
  setChecked(checked);
}

QSize CBtn::minimumSizeHint() const {
  const CHiDpi& dpi = CHiDpi::Program();
  const int side = dpi.ScaleY(theme::kRowHeight);
  return {side, side};
}

namespace {
/// The width of the widest line of a caption.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  int widest = 0;
  for (const QString& line : caption.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}
}  // namespace

QSize CBtn::sizeHint() const {
  const CHiDpi& dpi = CHiDpi::Program();
  const int height = dpi.ScaleY(m_iconSize >= 32 ? theme::kButtonBarHeight - 2 : theme::kRowHeight);
  int width = dpi.ScaleX(8);
  if (m_iconId > 0) width += dpi.ScaleX(theme::kButtonIconSize);
  if (!text().isEmpty()) width += CaptionWidth(fontMetrics(), text()) + dpi.ScaleX(6);
  return {std::max(width, height), height};
}

namespace {
int TextRoom(const CBtn& button) { return button.width() - CHiDpi::Program().ScaleX(6); }
int IconRoom() { return CHiDpi::Program().ScaleX(theme::kButtonIconSize + 4); }

/// A caption of several lines (a name above its address) is shortened line by line.
QString ElideLines(const QFontMetrics& metrics, const QString& caption, int room) {
  QStringList lines = caption.split(u'\n');
  for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, room);
  return lines.join(u'\n');
}
}  // namespace

bool CBtn::CaptionFits() const {
  return text().isEmpty() || CaptionWidth(QFontMetrics(font()), text()) <= TextRoom(*this);
}

bool CBtn::IconShown() const {
  if (m_iconId <= 0 || m_pictureSetAside) return false;
  if (text().isEmpty()) return true;
  return CaptionWidth(QFontMetrics(font()), text()) + IconRoom() <= TextRoom(*this);
}

void CBtn::paintEvent(QPaintEvent*) {
  const CHiDpi& dpi = CHiDpi::Program();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  const bool accent = m_emphasis == Emphasis::Accent && enabled;
  QColor fill = m_background.isValid() ? m_background : (accent ? theme::kAccent : theme::kSurface);
  QColor ink = m_text.isValid() ? m_text : (accent ? theme::kOnAccent : theme::kText);
  if (isDown() || isChecked())
    fill =
        m_background.isValid() ? m_background.darker(125) : (accent ? theme::kAccentPressed : theme::kSurfacePressed);
  if (!enabled) ink = theme::kTextDisabled;
  painter.fillRect(rect(), fill);
  if (isChecked()) {
    const int bar = std::max(2, dpi.ScaleY(2));
    painter.fillRect(QRect(0, height() - bar, width(), bar), theme::kAccent);
  }
  if (hasFocus()) {
    QPen pen(accent ? theme::kText : theme::kAccent);
    pen.setWidth(std::max(2, dpi.ScaleX(1)));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }

  const int iconPixels = dpi.ScaleX(theme::kButtonIconSize);
  // A disabled picture that the icon set lacks gives way to the normal icon, greyed by the ink.
  const int iconId = !enabled && HasIcon(m_disabledIconId) ? m_disabledIconId : m_iconId;
  const QPixmap picture = IconShown() ? IconPixmap(iconId, iconPixels, ink) : QPixmap();
  const QString caption = text();
  const int gap = dpi.ScaleX(4);
  const QFontMetrics metrics(font());
  const int textWidth = caption.isEmpty() ? 0 : CaptionWidth(metrics, caption);
  const int contentWidth = (picture.isNull() ? 0 : iconPixels) + (textWidth && !picture.isNull() ? gap : 0) + textWidth;
  const int available = width() - dpi.ScaleX(6);
  int x = (width() - std::min(contentWidth, available)) / 2;
  if (!picture.isNull()) {
    painter.drawPixmap(x, (height() - iconPixels) / 2, picture);
    x += iconPixels + gap;
  }
  if (!caption.isEmpty()) {
    painter.setPen(ink);
    const int room = std::max(0, width() - x - dpi.ScaleX(3));
    // Shortened only when it does not fit as `CaptionFits` measures it: the shortening measures in fractions
    // of a pixel and would otherwise cut a caption that fits to the pixel.
    // Without a picture the lines of a caption ("PDOP" above its value) stand centred, one under the other;
    // beside a picture they start where the picture ends.
    const bool centred = picture.isNull() && textWidth <= room;
    painter.drawText(QRect(x, 0, centred ? textWidth : std::max(room, textWidth), height()),
                     Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft),
                     textWidth <= room ? caption : ElideLines(metrics, caption, room));
  }
}

void InitKeyButton(CBtn& button, int id, const QColor& colour, const QString& caption, bool checkable, int iconId) {
  button.Initialize(id, iconId, caption, caption.isEmpty() ? CBtn::Align::Centred : CBtn::Align::IconBeside, 32);
  button.setCheckable(checkable);
  button.SetColor(theme::kText, colour);
}
