// The frame's bars dock in their order: each takes its edge of the room left by the bars before it; a bar at a
// side widens so that the rows of the bars across reach it, and in the running program the instrument bar's
// buttons stand together at its top.

#include "app/dock_layout.h"

#include "app/application.h"
#include "app/main_frame.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/gnss_bar.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "platform/widgets/toolbar.h"
#include "support/program_site.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>

namespace {

/// A bar of the width it asks for, which the dock may widen.
class HintBar : public QWidget {
 public:
  HintBar(QWidget& parent, int width) : QWidget(&parent), m_width(width) {}
  [[nodiscard]] QSize sizeHint() const override { return {m_width, 40}; }

 private:
  int m_width;
};

/// The geometry of the face's shown buttons, from the top.
std::vector<QRect> ShownButtons(const QWidget& face) {
  std::vector<QRect> shown;
  for (const CBtn* button : face.findChildren<CBtn*>())
    if (button->isVisibleTo(&face)) shown.push_back(button->geometry());
  std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
  return shown;
}

/// The face's buttons stand at its top, across its width, one scaled pixel apart, and leave the rest plain.
void ExpectButtonsTogetherAtTheTop(const QWidget& face) {
  const std::vector<QRect> shown = ShownButtons(face);
  ASSERT_GE(shown.size(), 5U);
  EXPECT_EQ(shown.front().top(), 0);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].left(), 0) << i;
    EXPECT_EQ(shown[i].width(), face.width()) << i;
    if (i > 0) {
      EXPECT_EQ(shown[i].top(), shown[i - 1].bottom() + 1 + CHiDpi::Program().ScaleY(1)) << i;
    }
  }
  EXPECT_LT(shown.back().bottom(), face.height() / 2) << "the column below the buttons stays plain";
}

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

TEST(FrameDock, ABarAtASideBeforeTheBarsAcrossWidensByUpToHalfItsWidthSoThatTheirRowsReachIt) {
  const struct {
    const char* what;
    int rowWidth;
    bool sideFirst, fixedWidth;
    int side;
  } cases[] = {
      {"the rows leave 50 over", 800, true, false, 200},
      {"the rows leave 150 over: half the bar's 150", 700, true, false, 225},
      {"the rows are wider than the room", 900, true, false, 150},
      {"rows as wide as their bars", 0, true, false, 150},
      {"the bars across dock first", 800, false, false, 150},
      {"a bar that fixes its width", 800, true, true, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    auto* dock = new FrameDockLayout(&window);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->SetRowWidth(c.rowWidth);
    auto* map = new QWidget(&window);
    dock->SetCentre(map);
    QWidget* side = new HintBar(window, 150);
    if (c.fixedWidth) side->setFixedWidth(150);
    QWidget* bottom = Bar(window, DockSide::Bottom, 100);
    dock->InsertBar(0, side, DockSide::Right);
    dock->InsertBar(c.sideFirst ? 1 : 0, bottom, DockSide::Bottom);
    window.resize(1000, 600);
    dock->setGeometry(QRect(0, 0, 1000, 600));
    EXPECT_EQ(side->geometry().right(), 999);
    EXPECT_EQ(side->width(), c.side);
    EXPECT_EQ(map->geometry().right() + 1, side->geometry().left());
    if (c.sideFirst) {
      EXPECT_EQ(bottom->geometry().right() + 1, side->geometry().left()) << "the row ends at the bar";
    }
  }
}

TEST(FrameDock, InTheProgramTheInstrumentBarMeetsTheRowsAndBothFacesKeepTheirButtonsTogetherAtTheTop) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    app.SetInstrumentKind(kKindManual);
    frame->ShowBars();
    QCoreApplication::processEvents();
    CKWToolbar* slot = frame->Bar(FrameBar::Instrument);
    CKWToolbar* row = frame->Bar(FrameBar::TopoToolbar3);
    CKWToolbar* view = frame->Bar(FrameBar::ViewControl);
    ASSERT_TRUE(slot && row && view);
    ASSERT_TRUE(slot->isVisible() && row->isVisible() && view->isVisible());
    // The frame covers the screen, and the screen's shape at the start chose the order the bars dock in.
    const int width = frame->centralWidget()->width(), height = frame->centralWidget()->height();
    if (frame->IsLandscape()) {
      const int rowWidth = CHiDpi::Program().ScaleX(theme::kBarRowWidth);
      EXPECT_EQ(slot->geometry(), QRect(rowWidth, 0, width - rowWidth, height))
          << "the full height, widened to meet the rows";
      EXPECT_EQ(row->geometry().width(), rowWidth);
      EXPECT_EQ(view->geometry().width(), rowWidth);
    } else {
      // In portrait the rows and the view control run the whole width, and the bar stands between them.
      EXPECT_EQ(row->geometry().width(), width);
      EXPECT_EQ(view->geometry().width(), width);
      EXPECT_EQ(slot->geometry().right(), width - 1);
      EXPECT_EQ(slot->geometry().top(), view->geometry().bottom() + 1) << "the bar meets the view control";
      EXPECT_EQ(slot->geometry().bottom() + 1, row->geometry().top()) << "and the rows";
    }
    EXPECT_EQ(slot->BorderEdge(), Qt::LeftEdge) << "each bar's border faces the map";
    EXPECT_EQ(row->BorderEdge(), Qt::TopEdge);
    EXPECT_EQ(view->BorderEdge(), Qt::BottomEdge);

    auto* station = slot->findChild<CT2DialogBar*>();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->geometry(), slot->rect()) << "the face fills the widened bar";
    EXPECT_EQ(station->BorderEdge(), Qt::LeftEdge) << "and draws its border";
    ExpectButtonsTogetherAtTheTop(*station);

    app.SetInstrumentKind(kRoleDemo);
    app.Commands().resetInstrumentBar();
    QCoreApplication::processEvents();
    auto* receiver = slot->findChild<CGnssBar*>();
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->isVisibleTo(slot));
    EXPECT_EQ(receiver->geometry(), slot->rect());
    ExpectButtonsTogetherAtTheTop(*receiver);
    app.SetInstrumentKind(kKindManual);
  });
}
