#include "measure/ui/observation_bar.h"

#include "measure/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/static_text.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kDefaultFontSize = 11;
constexpr int kMaxUsableWidth = 400;
constexpr int kButtonColumn = 35;
/// Design pixels of a finger's tap target, 40 screen pixels at the larger window sizes: the text-size buttons
/// are that high rather than half the column, and the bar leaves that much below them for the next-page button.
constexpr int kTapTarget = 20;

QColor ColourOf(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

CObservationToolbar::CObservationToolbar(CSurveyUtility& utility, QWidget* parent)
    : CKWToolbar(parent), m_pages(utility), m_shownAgain(utility) {
  m_shownAgain.showAgain = [this] { m_pages.ShowReadingAgain(); };
  setObjectName(QStringLiteral("CObservationToolbar"));
  SetHelpTopic(QStringLiteral("Observation_Toolbar.htm"));
  connect(this, &CObservationToolbar::UpdatePosted, this, &CObservationToolbar::TakeUpdate, Qt::QueuedConnection);
  connect(this, &CObservationToolbar::ReadingPosted, this, &CObservationToolbar::TakeReading, Qt::QueuedConnection);
  for (int row = 0; row < 3; ++row) {
    m_labels[row] = new CStaticEx(this);
    m_values[row] = new CStaticEx(this);
  }
  m_labels[0]->setObjectName("1988");
  m_labels[1]->setObjectName("1989");
  m_labels[2]->setObjectName("1991");
  m_values[0]->setObjectName("2755");
  m_values[1]->setObjectName("2756");
  m_values[2]->setObjectName("2786");
  m_pages.changed = [this] { PostUpdate(); };
}

CObservationToolbar::~CObservationToolbar() { m_pages.changed = nullptr; }

CBtn* CObservationToolbar::Button(int command) const {
  switch (command) {
    case kNextPage:
      return m_next;
    case kLarger:
      return m_larger;
    case kSmaller:
      return m_smaller;
    default:
      return nullptr;
  }
}

void CObservationToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (m_created) ChangeFontSize(0);
}

void CObservationToolbar::PostUpdate() {
  if (!m_updatePending.exchange(true)) emit UpdatePosted();
}

void CObservationToolbar::TakeUpdate() {
  m_updatePending = false;
  ShowPage(m_pages.CurrentPage());
}

void CObservationToolbar::ShowTotalStationReading(const Shot& current, const Shot& distance, const QString& message) {
  {
    std::lock_guard lock(m_readingLock);
    m_current = current;
    m_distance = distance;
    m_message = message;
  }
  // Only the latest reading counts; the formatter's current coordinate belongs to the screen's thread.
  if (!m_readingPending.exchange(true)) emit ReadingPosted();
}

void CObservationToolbar::TakeReading() {
  m_readingPending = false;
  Shot current, distance;
  QString message;
  {
    std::lock_guard lock(m_readingLock);
    current = m_current;
    distance = m_distance;
    message = m_message;
  }
  m_pages.ShowTotalStationReading(current, distance, message);
}

void CObservationToolbar::SetStakePage(int index, const std::array<QString, 3>& labels,
                                       const std::array<QString, 3>& values, const std::array<int, 3>& colours,
                                       bool post) {
  const auto changed = m_pages.changed;
  if (!post) m_pages.changed = nullptr;
  m_pages.SetStakePage(index, labels, values, colours);
  m_pages.changed = changed;
}

void CObservationToolbar::SetStakingDisplay(bool on) {
  if (on) {
    m_savedVisible = isBarShown ? isBarShown() : isVisible();
    if (showBar)
      showBar(true);
    else
      show();
  } else if (showBar) {
    showBar(m_savedVisible);
  } else {
    setVisible(m_savedVisible);
  }
  m_pages.SetStaking(on);
}

void CObservationToolbar::Activate() {
  if (!m_created) {
    m_larger = new CBtn(this);
    m_larger->Initialize(kLarger, icon::Up.id, {}, CBtn::Align::Centred, 16);
    m_smaller = new CBtn(this);
    m_smaller->Initialize(kSmaller, icon::Down.id, {}, CBtn::Align::Centred, 16);
    m_next = new CBtn(this);
    m_next->Initialize(kNextPage, icon::Right.id, {}, CBtn::Align::Centred, 24);
    m_larger->setToolTip(CLoadStr(text::ObservationLargerText));
    m_smaller->setToolTip(CLoadStr(text::ObservationSmallerText));
    m_next->setToolTip(CLoadStr(text::ObservationNextPage));
    for (CBtn* button : {m_larger, m_smaller, m_next}) {
      button->setFont(font());
      button->show();
    }
    connect(m_larger, &QAbstractButton::clicked, this, [this] { ChangeFontSize(1); });
    connect(m_smaller, &QAbstractButton::clicked, this, [this] { ChangeFontSize(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_pages.NextPage(); });
    for (int row = 0; row < 3; ++row) {
      m_labels[row]->SetBold(true);
      m_values[row]->SetBold(true);
    }
    m_created = true;
  }
  ShowPage(m_pages.CurrentPage());
  const int stored = readFontSize ? readFontSize() : m_fontSize;
  m_fontSize = stored > kMaxFontSize ? kDefaultFontSize : stored;
  ChangeFontSize(0);
  m_shown = true;
  Place();
}

void CObservationToolbar::ShowPage(int page) {
  if (page < 0 || page >= m_pages.PageCount()) return;
  const ObservationPage shown = m_pages.Page(page);
  for (int row = 0; row < 3; ++row) {
    m_labels[row]->setText(shown.labels[row]);
    m_values[row]->setText(shown.values[row]);
    m_values[row]->SetTextColor(ColourOf(shown.colours[row]));
  }
  // A page's labels differ in length ("On grade" on the stake page): the columns follow them.
  Place();
}

void CObservationToolbar::ChangeFontSize(int step) {
  m_fontSize = std::clamp(m_fontSize + step, kMinFontSize, kMaxFontSize);
  if (storeFontSize) storeFontSize(m_fontSize);
  const int pixels = CHiDpi::Program().ScaleY(m_fontSize);
  for (int row = 0; row < 3; ++row) {
    m_labels[row]->SetFontSize(pixels);
    m_values[row]->SetFontSize(pixels);
  }
  const int letter = QFontMetrics(m_labels[0]->font()).boundingRect(QStringLiteral("X")).height();
  m_defaultHeight = 3 * letter + 10;
  setMinimumHeight(std::max(m_defaultHeight, CHiDpi::Program().ScaleY(2 * kTapTarget + 3)));
  RefreshButtons();
  if (recalcLayout) recalcLayout();
  Place();
  update();
}

void CObservationToolbar::RefreshButtons() {
  if (m_larger) m_larger->setEnabled(m_fontSize < kMaxFontSize);
  if (m_smaller) m_smaller->setEnabled(m_fontSize > kMinFontSize);
}

void CObservationToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Place();
}

void CObservationToolbar::showEvent(QShowEvent* event) {
  CKWToolbar::showEvent(event);
  Activate();
}

void CObservationToolbar::Place() {
  if (!m_shown) return;
  const CHiDpi& dpi = CHiDpi::Program();
  const int width = std::min(this->width(), dpi.ScaleX(kMaxUsableWidth));
  const int height = this->height();
  const int column = dpi.ScaleX(kButtonColumn);
  const int half = dpi.ScaleY(std::max(kButtonColumn / 2, kTapTarget));
  if (m_larger) m_larger->setGeometry(0, 0, column / 2, half);
  if (m_smaller) m_smaller->setGeometry(column / 2, 0, column - column / 2, half);
  if (m_next) m_next->setGeometry(0, half, column, std::max(0, height - half - dpi.ScaleY(3)));
  const int labelLeft = column + dpi.ScaleX(1);
  // The label column takes a third of the width, and more when a label needs it and the values keep room:
  // the text grows with the window, so on a narrow window a third would cut "On grade" short.
  int widestLabel = 0, widestValue = 0;
  for (int row = 0; row < 3; ++row) {
    widestLabel = std::max(widestLabel, QFontMetrics(m_labels[row]->font()).horizontalAdvance(m_labels[row]->text()));
    widestValue = std::max(widestValue, QFontMetrics(m_values[row]->font()).horizontalAdvance(m_values[row]->text()));
  }
  const int gap = dpi.ScaleX(4);
  const int third = width * 32 / 100;
  const int spare = width - labelLeft - widestValue - 2 * gap;
  const int labelWidth = std::max(third, std::min(widestLabel + gap, spare));
  const int valueLeft = labelLeft + labelWidth + dpi.ScaleX(1);
  const int valueWidth = std::max(0, width - valueLeft - dpi.ScaleX(4));
  const int rowHeight = height / 3;
  for (int row = 0; row < 3; ++row) {
    const int h = row == 2 ? std::max(0, rowHeight - dpi.ScaleY(4)) : rowHeight;
    m_labels[row]->setGeometry(labelLeft, row * rowHeight, labelWidth, h);
    m_values[row]->setGeometry(valueLeft, row * rowHeight, valueWidth, h);
  }
}
