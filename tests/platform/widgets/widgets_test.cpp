#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

TEST(HiDpi, ScaleFollowsTheShortSideBetweenOneAndTwo) {
  const struct {
    QSize window;
    int scaled32;
  } cases[] = {{{320, 240}, 32},  {{240, 320}, 32}, {{480, 640}, 64},
               {{1024, 640}, 64}, {{360, 640}, 48}, {{200, 150}, 32}};
  for (const auto& [window, scaled32] : cases) {
    CHiDpi dpi;
    dpi.SetWindowSize(window);
    EXPECT_EQ(dpi.ScaleY(32), scaled32) << window.width() << "x" << window.height();
    EXPECT_EQ(dpi.ScaleX(32), scaled32);
  }
}

TEST(Icons, EveryNamedIconHasAGlyphAndUnknownIdsDrawNothing) {
  ASSERT_TRUE(IconFontAvailable());
  for (int id : {594, 628, 595, 3153, 2744, 570, 2781, 2784, 2782, 2796, 3214, 3216, 3215}) {
    EXPECT_TRUE(HasIcon(id)) << id;
    EXPECT_FALSE(IconPixmap(id, 16, Qt::black).isNull()) << id;
  }
  EXPECT_TRUE(IconPixmap(0, 16, Qt::black).isNull());
  EXPECT_TRUE(IconPixmap(12345, 16, Qt::black).isNull());
}

TEST(Button, ReportsItsCommandAfterTheClickHasEnded) {
  auto* button = CBtn::AddButton(nullptr, 2624, QRect(0, 0, 80, 40), 594, QStringLiteral("Store"));
  QSignalSpy commands(button, &CBtn::Command);
  button->show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(commands.count(), 0);  // not yet: a handler may delete the button
  QCoreApplication::processEvents();
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), 2624);
  delete button;
}
