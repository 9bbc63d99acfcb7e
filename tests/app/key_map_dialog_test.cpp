#include "app/key_map_dialog.h"

#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

TEST(KeyMapDialog, AssignsTheNextKeyWarnsOfADuplicateAndSavesOnOk) {
  KeyMap keys;
  int saves = 0;
  ScreenDriver driver;
  CKeyMapDlg dialog(keys, [&] { ++saves; });
  driver.Expect("CKeyMapDlg", [&](Screen& screen) {
    dialog.Grid()->SetSelectedRow(23);  // CoordDB
    dialog.Assign();
    ASSERT_TRUE(dialog.IsWaitingForKey());
    QTest::keyClick(&dialog, Qt::Key_F5);
    EXPECT_FALSE(dialog.IsWaitingForKey());
    EXPECT_EQ(dialog.Grid()->GetItemText(23, 1), "F5");
    dialog.Grid()->SetSelectedRow(22);  // DeletePnt, no key
    dialog.Assign();
    QTest::keyClick(&dialog, Qt::Key_I);  // already Sideshot(Auto)'s
    screen.Check("Disable shortcuts", false);
    screen.Tap("OK");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("I"));
    screen.Tap("OK");
  });
  dialog.DoModal();
  driver.Finish();
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(keys.disabled);
  EXPECT_EQ(keys.ActionForKey(0x74), KeyMapAction::CoordDB);
  EXPECT_EQ(keys.ActionForKey('I'), KeyMapAction::SideshotAuto) << "the entry nearer the top wins";
}

TEST(KeyMapDialog, AnySignKeyPressedIsTheBindingWithNoFalseWarning) {
  KeyMap keys;
  ScreenDriver driver;
  CKeyMapDlg dialog(keys, [] {});
  driver.Expect("CKeyMapDlg", [&](Screen& screen) {
    int row = 32;  // EDMMode3 and the rows below it have no key
    for (const Qt::Key key : {Qt::Key_Comma, Qt::Key_Semicolon, Qt::Key_Slash}) {
      dialog.Grid()->SetSelectedRow(row);
      dialog.Assign();
      QTest::keyClick(&dialog, key);
      EXPECT_FALSE(dialog.IsWaitingForKey());
      EXPECT_EQ(dialog.Grid()->GetItemText(row, 1), KeyName(VirtualKeyFromQt(key)));
      ++row;
    }
    // A key the platform names no key keeps the row waiting.
    dialog.Grid()->SetSelectedRow(row);
    dialog.Assign();
    QTest::keyClick(&dialog, Qt::Key_Eacute);
    EXPECT_TRUE(dialog.IsWaitingForKey());
    QTest::keyClick(&dialog, Qt::Key_Period);
    EXPECT_FALSE(dialog.IsWaitingForKey());
    screen.Check("Disable shortcuts", false);
    screen.Tap("OK");
  });
  dialog.DoModal();
  driver.Finish();  // no duplicate warning opened
  EXPECT_EQ(keys.ActionForKey(0xBC), static_cast<KeyMapAction>(32));
  EXPECT_EQ(keys.ActionForKey(0xBA), static_cast<KeyMapAction>(33));
  EXPECT_EQ(keys.ActionForKey(0xBF), static_cast<KeyMapAction>(34));
  EXPECT_EQ(keys.ActionForKey(0xBE), static_cast<KeyMapAction>(35));
}

TEST(KeyMapDialog, CancelDropsTheEditsButKeepsTheSwitch) {
  KeyMap keys;
  ScreenDriver driver;
  CKeyMapDlg dialog(keys, [] {});
  driver.Expect("CKeyMapDlg", [&](Screen& screen) {
    dialog.Grid()->SetSelectedRow(1);
    dialog.Clear();
    screen.Check("Disable shortcuts", false);
    screen.Dialog().CancelButton()->click();
  });
  dialog.DoModal();
  driver.Finish();
  EXPECT_EQ(keys.Table()[0].vkey, 13);
  EXPECT_FALSE(keys.disabled);
}

TEST(KeyMapDialog, TheEdmModeRowsAreLabelledFromTheInstrument) {
  KeyMap keys;
  ScreenDriver driver;
  CKeyMapDlg dialog(keys, [] {});
  dialog.edmModeName = [](int index) { return index == 0 ? QStringLiteral("Prism fine") : QString(); };
  driver.Expect("CKeyMapDlg", [&](Screen& screen) {
    // Table rows 30 and 31 hold EDMMode1 and EDMMode2; row 1 is MeasPnt.
    EXPECT_EQ(dialog.Grid()->GetItemText(30, 0), "EDM: Prism fine");
    EXPECT_EQ(dialog.Grid()->GetItemText(31, 0), "EDM: (not available)");
    EXPECT_EQ(dialog.Grid()->GetItemText(1, 0), CLoadStr(DefaultKeyTable()[0].label));
    screen.Dialog().CancelButton()->click();
  });
  dialog.DoModal();
  driver.Finish();
}
