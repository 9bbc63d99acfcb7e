#include "ui/menu_dialog.h"

#include "platform/widgets/button_caption.h"
#include "ui/application.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"

#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kFirstItemCommand = 50000;

int Rows(int count) { return (count + 1) / 2; }

}  // namespace

MenuLayout ComputeMenuLayout(int count, int rowHeight, const QRect& client) {
  MenuLayout layout;
  const int pitch = rowHeight + 1;
  const int height = client.height();
  if (count * pitch + 1 <= height) {
    layout.kind = MenuLayout::Kind::OneColumn;
    const int width = static_cast<int>(0.75 * client.width());
    const int x = client.left() + (client.width() - width) / 2;
    int top = client.top() + (height - count * pitch + 1) / 2;
    for (int i = 0; i < count; ++i, top += pitch) layout.buttons.emplace_back(x, top, width, rowHeight);
    return layout;
  }
  QRect area = client;
  int top = 0;
  if (pitch * Rows(count) + 1 <= height) {
    layout.kind = MenuLayout::Kind::TwoColumns;
    top = client.top() + (height - Rows(count) * pitch + 1) / 2;
  } else {
    layout.kind = MenuLayout::Kind::Scrolling;
    const int barWidth = 16 * rowHeight / 35 + 8;
    layout.scrollBar = QRect(client.right() - barWidth + 1, client.top(), barWidth, height - 1);
    area.setRight(layout.scrollBar.left() - 2);
    top = client.top() + 1;
    layout.scrollRange = std::max(0, Rows(count) * pitch - height);
  }
  const int columnWidth = static_cast<int>(0.5 * area.width() - 1.0);
  const int rightX = area.left() + columnWidth + 2;
  const int rightWidth = area.right() + 1 - rightX - 1;
  for (int i = 0; i < count; ++i) {
    const int row = i / 2;
    if (i % 2 == 0)
      layout.buttons.emplace_back(area.left() + 1, top + row * pitch, columnWidth, rowHeight);
    else
      layout.buttons.emplace_back(rightX, top + row * pitch, rightWidth, rowHeight);
  }
  return layout;
}

CMenu1Dlg::CMenu1Dlg(QWidget* parent) : CKWDialog(parent) { setObjectName(QStringLiteral("CMenu1Dlg")); }

CMenu1Dlg::~CMenu1Dlg() = default;

int CMenu1Dlg::AddItem(const QString& text, int id, int bitmapId) {
  m_texts.append(text);
  m_ids.push_back(id);
  m_bitmaps.push_back(bitmapId);
  m_enabled.push_back(true);
  return ItemCount() - 1;
}

void CMenu1Dlg::SetItemEnabled(int position, bool enabled) {
  if (position >= 0 && position < ItemCount()) m_enabled[static_cast<std::size_t>(position)] = enabled;
}

bool CMenu1Dlg::IsItemEnabled(int position) const {
  return position >= 0 && position < ItemCount() && m_enabled[static_cast<std::size_t>(position)];
}

int CMenu1Dlg::DoModalMenu(bool ownButtons) {
  m_ownButtons = ownButtons;
  m_selected = -1;
  if (!m_ownButtons) SetButtonMode(ButtonMode::CancelOnly);
  const int result = DoModal();
  CloseChild();
  return result;
}

int CMenu1Dlg::GetSelectedId() const {
  if (m_selected == kExtraId) return kExtraId;
  if (m_selected < 0 || m_selected >= ItemCount()) return -1;
  return m_ids[static_cast<std::size_t>(m_selected)];
}

void CMenu1Dlg::SelectItem(int position) {
  if (!IsItemEnabled(position)) return;
  m_selected = position;
  EndDialog(kItemChosen);
}

int CMenu1Dlg::ItemAt(int position) const {
  const int count = ItemCount();
  const bool twoColumns = LayoutKind() != MenuLayout::Kind::OneColumn;
  if (!m_bColumnMajor || !twoColumns) return position;
  return position % 2 == 0 ? position / 2 : position / 2 + Rows(count);
}

MenuLayout::Kind CMenu1Dlg::LayoutKind() const { return m_child ? m_child->Kind() : MenuLayout::Kind::OneColumn; }

std::vector<CBtn*> CMenu1Dlg::ItemButtons() const { return m_child ? m_child->Buttons() : std::vector<CBtn*>{}; }

void CMenu1Dlg::OnInitDialog() {
  App().SetInputPanel(false);
  m_child = new CMenu2Dlg(*this);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(3, 2, 3, 3);
  layout->addWidget(m_child);
  m_child->show();
}

void CMenu1Dlg::OnExtra() {
  m_selected = kExtraId;
  EndDialog(kItemChosen);
}

void CMenu1Dlg::CloseChild() {
  if (!m_child) return;
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) frame->RegisterHotKeys(m_child, false);
  m_child->deleteLater();
  m_child = nullptr;
}

CMenu2Dlg::CMenu2Dlg(CMenu1Dlg& owner) : QWidget(owner.Body()), m_owner(owner) {
  setObjectName(QStringLiteral("CMenu2Dlg"));
  const CHiDpi& dpi = App().GetHiDpi();
  // The program's screen decides; a menu without the program's frame goes by the window it opens over.
  const QWidget* top = owner.parentWidget() ? owner.parentWidget() : &owner;
  const bool landscape = App().GetMainFrame() ? App().IsLandscape() : top->width() >= top->height();
  m_rowHeight = dpi.ScaleY(landscape ? 35 : 40);
  if (App().IsLargeFont() || owner.property("largeFont").toBool()) m_rowHeight += dpi.ScaleY(10);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->hide();
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int position) {
    // While the thumb is dragged, the buttons follow it at most every 120 ms; its release places them.
    if (m_scrollBar->isSliderDown()) {
      const Clock::TimePoint now = Clock::Now();
      if (m_thumbTaken && now - *m_thumbTaken < std::chrono::milliseconds(kThumbTrackMs)) return;
      m_thumbTaken = now;
    }
    ScrollTo(position);
  });
  connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] { ScrollTo(m_scrollBar->value()); });
  for (int position = 0; position < owner.ItemCount(); ++position) {
    auto* button = new CBtn(this);
    button->Initialize(kFirstItemCommand + position, 0, {});
    button->EnableLargeFont();
    m_buttons.push_back(button);
    connect(button, &CBtn::Command, this,
            [this](int id) { m_owner.SelectItem(m_owner.ItemAt(id - kFirstItemCommand)); });
  }
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
    frame->RegisterHotKeys(nullptr, false);
    frame->RegisterHotKeys(this, true);
  }
}

void CMenu2Dlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void CMenu2Dlg::Place() {
  m_layout = ComputeMenuLayout(static_cast<int>(m_buttons.size()), m_rowHeight, rect());
  for (std::size_t position = 0; position < m_buttons.size(); ++position) {
    const int item = m_owner.ItemAt(static_cast<int>(position));
    m_buttons[position]->SetIcon(m_owner.m_bitmaps[static_cast<std::size_t>(item)]);
    m_buttons[position]->setGeometry(m_layout.buttons[position]);
    m_buttons[position]->EnableLargeFont();
    FitCaption(*m_buttons[position], m_owner.m_texts[item], CaptionFit::ReadWhole);
    m_buttons[position]->setEnabled(m_owner.IsItemEnabled(item));
  }
  const bool scrolling = m_layout.kind == MenuLayout::Kind::Scrolling;
  m_scrollBar->setVisible(scrolling);
  if (scrolling) {
    m_scrollBar->setGeometry(m_layout.scrollBar);
    m_scrollBar->setRange(0, m_layout.scrollRange);
    m_scrollBar->setPageStep(height());
    m_scrollBar->setSingleStep(m_rowHeight + 1);
    m_scrollBar->setValue(0);
  }
}

void CMenu2Dlg::ScrollTo(int position) {
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i]->move(m_layout.buttons[i].topLeft() - QPoint(0, position));
}

void CMenu2Dlg::wheelEvent(QWheelEvent* event) {
  if (m_scrollBar->isVisible())
    m_scrollBar->setValue(m_scrollBar->value() - event->angleDelta().y() / 120 * (m_rowHeight + 1));
  event->accept();
}

bool CMenuPopup::Build(const QStringList& entries, bool title, int checked) {
  m_entries = entries.mid(0, kMaxEntries);
  m_title = title;
  m_checked = checked;
  return !m_entries.isEmpty();
}

QPoint CMenuPopup::Position(int x, int y, const QSize& size, const QRect& window) {
  const int half = size.height() - size.height() / 2;
  if (x < 0)
    x = (window.left() + window.right()) / 2 - size.width() / 2;
  else if (x + size.width() > window.right())
    x = window.right() - size.width();
  if (y < 0)
    y = (window.top() + window.bottom()) / 2;
  else if (y + half > window.bottom())
    y = window.bottom() - half;
  else if (y - half < window.top())
    y = window.top() + half;
  return {x, y - size.height() / 2};
}

int CMenuPopup::Track(int x, int y, QWidget* parent) {
  if (!parent && App().GetMainFrame()) parent = App().GetMainFrame()->Window();
  QMenu menu(parent);
  menu.setObjectName(QStringLiteral("CMenuPopup"));
  for (int i = 0; i < m_entries.size(); ++i) {
    if (i == 0 && m_title) {
      QAction* heading = menu.addAction(m_entries[0]);
      heading->setEnabled(false);
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(m_entries[i]);
    action->setData(i - (m_title ? 1 : 0));
    if (m_checked >= 0 && m_checked == i - (m_title ? 1 : 0)) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  const QRect window = parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()) : QRect(0, 0, 1024, 640);
  const QAction* chosen = menu.exec(Position(x, y, menu.sizeHint(), window));
  return chosen && chosen->data().isValid() ? chosen->data().toInt() : -1;
}
