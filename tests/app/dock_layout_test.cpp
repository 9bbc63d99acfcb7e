// The frame's bars dock in their order: each takes its edge of the room left by the bars before it.

#include "app/dock_layout.h"

#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <array>
#include <memory>

namespace {

/// A bar of a fixed thickness: 150 wide at a side, 100 or 40 high at the bottom and top.
QWidget* Bar(QWidget& parent, DockSide side, int thickness) {
  auto* bar = new QWidget(&parent);
  if (side == DockSide::Top || side == DockSide::Bottom) {
    bar->setFixedHeight(thickness);
  } else {
    bar->setFixedWidth(thickness);
  }
  return bar;
}

}  // namespace

TEST(FrameDock, EachBarTakesItsEdgeOfTheRoomTheBarsBeforeItLeft) {
  const struct {
    const char* order;
    std::array<DockSide, 3> sides;
    QRect right, bottom, top, map;
  } cases[] = {
      // The landscape plan: the instrument bar first runs the full height, the others stop at it.
      {"right, bottom, top",
       {DockSide::Right, DockSide::Bottom, DockSide::Top},
       {850, 0, 150, 600},
       {0, 500, 850, 100},
       {0, 0, 850, 40},
       {0, 40, 850, 460}},
      // The portrait plan: the bars across come first and run the full width.
      {"bottom, top, right",
       {DockSide::Bottom, DockSide::Top, DockSide::Right},
       {850, 40, 150, 460},
       {0, 500, 1000, 100},
       {0, 0, 1000, 40},
       {0, 40, 850, 460}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    QWidget window;
    auto* dock = new FrameDockLayout(&window);
    dock->setContentsMargins(0, 0, 0, 0);
    auto* map = new QWidget(&window);
    dock->SetCentre(map);
    std::array<QWidget*, 3> bars{};
    for (int i = 0; i < 3; ++i) {
      const DockSide side = c.sides[static_cast<std::size_t>(i)];
      bars[static_cast<std::size_t>(i)] = Bar(window, side,
                                              side == DockSide::Right    ? 150
                                              : side == DockSide::Bottom ? 100
                                                                         : 40);
      dock->InsertBar(i, bars[static_cast<std::size_t>(i)], side);
    }
    // A hidden bar, docked first, takes no room.
    QWidget* hidden = Bar(window, DockSide::Left, 70);
    dock->InsertBar(0, hidden, DockSide::Left);
    hidden->hide();
    window.resize(1000, 600);
    dock->setGeometry(QRect(0, 0, 1000, 600));
    const auto of = [&](DockSide side) {
      for (int i = 0; i < 3; ++i)
        if (c.sides[static_cast<std::size_t>(i)] == side) return bars[static_cast<std::size_t>(i)]->geometry();
      return QRect();
    };
    EXPECT_EQ(of(DockSide::Right), c.right);
    EXPECT_EQ(of(DockSide::Bottom), c.bottom);
    EXPECT_EQ(of(DockSide::Top), c.top);
    EXPECT_EQ(map->geometry(), c.map);
  }
}
