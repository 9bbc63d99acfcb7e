#include "ui/menu_dialog.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "support/screen_driver.h"
#include "ui/application.h"

#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace {

class MenuTest : public testing::Test {
 protected:
  void SetUp() override { CHiDpi::Program().SetScale(1); }
  ScreenDriver driver;
};

void Fill(CMenu1Dlg& menu, int count) {
  for (int i = 0; i < count; ++i) menu.AddItem(QStringLiteral("Item %1").arg(i), 100 + i, 0);
}

}  // namespace

TEST(MenuLayout, OneCentredColumnThenTwoColumnsThenScrolling) {
  const int row = 40;
  const MenuLayout tall = ComputeMenuLayout(9, row, QRect(0, 0, 200, 9 * 41 + 11));
  EXPECT_EQ(tall.kind, MenuLayout::Kind::OneColumn);
  EXPECT_EQ(tall.buttons[0], QRect(25, 6, 150, 40));
  EXPECT_EQ(tall.buttons[1].top(), 47);

  const MenuLayout shorter = ComputeMenuLayout(9, row, QRect(0, 0, 200, 5 * 41 + 1));
  EXPECT_EQ(shorter.kind, MenuLayout::Kind::TwoColumns);
  EXPECT_EQ(shorter.buttons[0], QRect(1, 1, 99, 40));
  EXPECT_EQ(shorter.buttons[1].left(), 101);
  EXPECT_EQ(shorter.buttons[1].right(), 198);
  EXPECT_EQ(shorter.buttons[2].top(), 42);
  EXPECT_TRUE(shorter.scrollBar.isEmpty());

  const MenuLayout scrolling = ComputeMenuLayout(9, row, QRect(0, 0, 200, 100));
  EXPECT_EQ(scrolling.kind, MenuLayout::Kind::Scrolling);
  EXPECT_EQ(scrolling.buttons[0].top(), 1);
  EXPECT_FALSE(scrolling.scrollBar.isEmpty());
  EXPECT_LT(scrolling.buttons[1].right(), scrolling.scrollBar.left());
  EXPECT_EQ(scrolling.scrollRange, 5 * 41 - 100);
}

TEST_F(MenuTest, ItemsChooseTheirIdAndColumnMajorOrderFillsTheLeftColumnFirst) {
  CMenu1Dlg menu;
  Fill(menu, 5);
  menu.m_bColumnMajor = true;
  menu.resize(320, 150);
  driver.Expect("CMenu1Dlg", [&](Screen&) {
    ASSERT_NE(menu.LayoutKind(), MenuLayout::Kind::OneColumn);
    const auto buttons = menu.ItemButtons();
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[1]->text(), "Item 3");
    EXPECT_EQ(buttons[2]->text(), "Item 1");
    buttons[1]->click();
  });
  EXPECT_EQ(menu.DoModalMenu(false), CMenu1Dlg::kItemChosen);
  EXPECT_EQ(menu.GetSelectedId(), 103);
  driver.Finish();
}

TEST_F(MenuTest, ExtraButtonGives99AndCancelNothing) {
  CMenu1Dlg extra;
  Fill(extra, 3);
  extra.SetButtonMode(ButtonMode::ThreeEqual);
  extra.SetOkButton("Topo");
  extra.SetExtraButton("Lines");
  extra.SetCancelButton("Exit");
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Lines"); });
  EXPECT_EQ(extra.DoModalMenu(true), CMenu1Dlg::kItemChosen);
  EXPECT_EQ(extra.GetSelectedId(), CMenu1Dlg::kExtraId);

  CMenu1Dlg cancelled;
  Fill(cancelled, 3);
  driver.Expect("CMenu1Dlg", [](Screen& screen) {
    ASSERT_EQ(screen.Buttons().size(), 4u) << "three items and Cancel";
    screen.Dialog().CancelButton()->click();
  });
  EXPECT_EQ(cancelled.DoModalMenu(false), CMenu1Dlg::kCancel);
  EXPECT_EQ(cancelled.GetSelectedId(), -1);
  cancelled.SelectItem(7);
  EXPECT_EQ(cancelled.GetSelectedId(), -1) << "no such position";
  driver.Finish();
}

TEST(MenuPopup, SixteenLinesAndStaysInsideTheWindow) {
  CMenuPopup popup;
  QStringList names{"Title"};
  for (int i = 0; i < 20; ++i) names << QStringLiteral("Pt%1").arg(i);
  ASSERT_TRUE(popup.Build(names, true, -1));
  EXPECT_EQ(popup.Entries().size(), 16);
  EXPECT_FALSE(popup.Build({}, false, -1));

  const QRect window(0, 0, 480, 640);
  const QSize size(100, 200);
  EXPECT_EQ(CMenuPopup::Position(50, 630, size, window), QPoint(50, 639 - 200));
  EXPECT_EQ(CMenuPopup::Position(-1, -1, size, window), QPoint(189, 219));
  EXPECT_EQ(CMenuPopup::Position(450, 300, size, window).x(), 379);
}

namespace {

class LargeFontApp : public CZUZezeApp {
 public:
  [[nodiscard]] bool IsLargeFont() const override { return true; }
};

}  // namespace

TEST_F(MenuTest, TheDraggedThumbMovesTheButtonsAtMostEvery120MsAndTheReleasePlacesThem) {
  CMenu1Dlg menu;
  Fill(menu, 30);
  menu.resize(240, 200);
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    ASSERT_EQ(menu.LayoutKind(), MenuLayout::Kind::Scrolling);
    auto* child = menu.findChild<CMenu2Dlg*>();
    ASSERT_NE(child, nullptr);
    QScrollBar* bar = child->ScrollBar();
    CBtn* first = menu.ItemButtons()[0];
    const int top = first->y();
    bar->setSliderDown(true);
    Clock::SetSpeed(0.001);  // 120 ms of program time take two real minutes: the second move is too soon
    bar->setValue(30);
    EXPECT_EQ(first->y(), top - 30) << "the first thumb position is taken";
    bar->setValue(60);
    EXPECT_EQ(first->y(), top - 30) << "too soon after the last";
    Clock::SetSpeed(1e7);  // now any real instant is long enough
    bar->setValue(90);
    EXPECT_EQ(first->y(), top - 90);
    Clock::SetSpeed(0.001);
    bar->setValue(100);
    bar->setSliderDown(false);
    EXPECT_EQ(first->y(), top - 100) << "the release places the buttons where the thumb is";
    Clock::SetSpeed(1);
    bar->setValue(40);
    EXPECT_EQ(first->y(), top - 40) << "a wheel or page step moves them at once";
    screen.Dialog().CancelButton()->click();
  });
  menu.DoModalMenu(false);
  driver.Finish();
}

TEST_F(MenuTest, TheLargeFontSettingOfTheApplicationMakesEveryMenusRowsTaller) {
  int rows[2] = {};
  for (int large = 0; large < 2; ++large) {
    LargeFontApp app;
    if (large) SetApp(&app);
    CMenu1Dlg menu;
    Fill(menu, 3);
    driver.Expect("CMenu1Dlg", [&](Screen& screen) {
      rows[large] = menu.findChild<CMenu2Dlg*>()->RowHeight();
      screen.Dialog().CancelButton()->click();
    });
    menu.DoModalMenu(false);
    SetApp(nullptr);
  }
  driver.Finish();
  EXPECT_EQ(rows[1], rows[0] + 10);
}

TEST_F(MenuTest, EveryCaptionReadsWholeInBothColumnsOfAHandheldAndALandscapeScreen) {
  // The program's longest captions, in a menu of ten that takes two columns at both sizes.
  const QStringList captions = {"Inverse",      "Calculator",  "Offsets", "Traverse / Intersection",
                                "Area",         "Triangle",    "Tape",    "Geodetic Calculator",
                                "Localization", "Curve Editor"};
  CHiDpi::Program().SetScale(2);
  for (const QSize size : {QSize(480, 640), QSize(1024, 640)}) {
    SCOPED_TRACE(size.width());
    CMenu1Dlg menu;
    for (int i = 0; i < captions.size(); ++i) menu.AddItem(captions[i], i, 2923);
    menu.resize(size);
    driver.Expect("CMenu1Dlg", [&](Screen& screen) {
      ASSERT_EQ(menu.LayoutKind(), MenuLayout::Kind::TwoColumns);
      const auto buttons = menu.ItemButtons();
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const CBtn& button = *buttons[i];
        const QStringList lines = button.text().split(u'\n');
        EXPECT_EQ(lines.join(u' '), captions[static_cast<int>(i)]) << "the caption is the item's, broken at blanks";
        EXPECT_TRUE(button.CaptionFits()) << button.text().toStdString() << " fits its button's width";
        EXPECT_LE(lines.size() * QFontMetrics(button.font()).lineSpacing(), button.height())
            << button.text().toStdString() << " fits its height";
      }
      EXPECT_EQ(buttons[0]->text(), "Inverse") << "a caption that fits stays on one line";
      screen.Dialog().CancelButton()->click();
    });
    menu.DoModalMenu(false);
  }
  CHiDpi::Program().SetScale(1);
  driver.Finish();
}
