#include "app/dock_layout.h"

#include "app/main_frame.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace {

bool Across(DockSide side) { return side == DockSide::Top || side == DockSide::Bottom; }

/// The bar's thickness along its edge: its height for a given width on the top and bottom, its width at the
/// sides, within its least and greatest size.
int Thickness(const QLayoutItem& item, DockSide side, int across) {
  if (Across(side)) {
    const int height = item.hasHeightForWidth() ? item.heightForWidth(across) : item.sizeHint().height();
    return std::clamp(height, item.minimumSize().height(),
                      std::max(item.minimumSize().height(), item.maximumSize().height()));
  }
  return std::clamp(item.sizeHint().width(), item.minimumSize().width(),
                    std::max(item.minimumSize().width(), item.maximumSize().width()));
}

}  // namespace

FrameDockLayout::~FrameDockLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FrameDockLayout::InsertBar(int index, QWidget* bar, DockSide side) {
  addChildWidget(bar);
  const auto at = m_bars.begin() + std::clamp(index, 0, static_cast<int>(m_bars.size()));
  m_bars.insert(at, {new QWidgetItem(bar), side});
  invalidate();
}

void FrameDockLayout::SetCentre(QWidget* centre) {
  addChildWidget(centre);
  delete m_centre;
  m_centre = new QWidgetItem(centre);
  invalidate();
}

void FrameDockLayout::SetRowWidth(int width) {
  if (width == m_rowWidth) return;
  m_rowWidth = std::max(0, width);
  invalidate();
}

bool FrameDockLayout::AcrossBarFollows(std::size_t index) const {
  for (std::size_t later = index + 1; later < m_bars.size(); ++later)
    if (Across(m_bars[later].side) && !m_bars[later].item->isEmpty()) return true;
  return false;
}

void FrameDockLayout::addItem(QLayoutItem* item) {
  // Only the frame's own calls place bars; anything else docks at the bottom, last.
  m_bars.push_back({item, DockSide::Bottom});
  invalidate();
}

int FrameDockLayout::count() const { return static_cast<int>(m_bars.size()) + (m_centre ? 1 : 0); }

QLayoutItem* FrameDockLayout::itemAt(int index) const {
  if (index >= 0 && index < static_cast<int>(m_bars.size())) return m_bars[static_cast<std::size_t>(index)].item;
  if (index == static_cast<int>(m_bars.size())) return m_centre;
  return nullptr;
}

QLayoutItem* FrameDockLayout::takeAt(int index) {
  if (index >= 0 && index < static_cast<int>(m_bars.size())) {
    QLayoutItem* item = m_bars[static_cast<std::size_t>(index)].item;
    m_bars.erase(m_bars.begin() + index);
    invalidate();
    return item;
  }
  if (index == static_cast<int>(m_bars.size()) && m_centre) {
    QLayoutItem* item = m_centre;
    m_centre = nullptr;
    invalidate();
    return item;
  }
  return nullptr;
}

void FrameDockLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  QRect room = contentsRect();
  for (std::size_t index = 0; index < m_bars.size(); ++index) {
    const Docked& docked = m_bars[index];
    if (docked.item->isEmpty()) continue;
    int wanted = Thickness(*docked.item, docked.side, room.width());
    // A bar at a side takes what the rows of the bars across after it leave over, within half its width.
    if (!Across(docked.side) && m_rowWidth > 0 && AcrossBarFollows(index)) {
      wanted += std::clamp(room.width() - wanted - m_rowWidth, 0, wanted / 2);
      wanted = std::min(wanted, docked.item->maximumSize().width());
    }
    const int thickness = std::max(0, std::min(wanted, Across(docked.side) ? room.height() : room.width()));
    switch (docked.side) {
      case DockSide::Top:
        docked.item->setGeometry(QRect(room.left(), room.top(), room.width(), thickness));
        room.setTop(room.top() + thickness);
        break;
      case DockSide::Bottom:
        docked.item->setGeometry(QRect(room.left(), room.bottom() + 1 - thickness, room.width(), thickness));
        room.setBottom(room.bottom() - thickness);
        break;
      case DockSide::Left:
        docked.item->setGeometry(QRect(room.left(), room.top(), thickness, room.height()));
        room.setLeft(room.left() + thickness);
        break;
      case DockSide::Right:
        docked.item->setGeometry(QRect(room.right() + 1 - thickness, room.top(), thickness, room.height()));
        room.setRight(room.right() - thickness);
        break;
    }
  }
  if (m_centre) m_centre->setGeometry(room);
}

QSize FrameDockLayout::Accumulate(bool minimum) const {
  // From the centre outwards: each bar adds its thickness along its edge and widens the room to its own length.
  QSize size = m_centre ? (minimum ? m_centre->minimumSize() : m_centre->sizeHint()) : QSize(0, 0);
  size = size.expandedTo(QSize(0, 0));
  for (auto docked = m_bars.rbegin(); docked != m_bars.rend(); ++docked) {
    if (docked->item->isEmpty()) continue;
    const QSize bar = minimum ? docked->item->minimumSize() : docked->item->sizeHint();
    if (Across(docked->side)) {
      size = QSize(std::max(size.width(), bar.width()), size.height() + bar.height());
    } else {
      size = QSize(size.width() + bar.width(), std::max(size.height(), bar.height()));
    }
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FrameDockLayout::sizeHint() const { return Accumulate(false); }

QSize FrameDockLayout::minimumSize() const { return Accumulate(true); }
