#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/keypad.h"
#include "ui/text_viewer.h"
#include "ui/wait_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

class CalculatorApp : public CZUZezeApp {
 public:
  [[nodiscard]] bool HasCalculator() const override { return true; }
  void ShowCalculator(QString* result, const QString& initial, int) override {
    startedWith = initial;
    if (result) *result = answer;
  }
  bool IsActionKey(KeyAction action, const QKeyEvent& key) const override {
    return (action == KeyAction::Positive && key.key() == Qt::Key_F2) ||
           (action == KeyAction::Negative && key.key() == Qt::Key_F3);
  }
  QString answer, startedWith;
};

class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    SetApp(&app);
  }
  void TearDown() override { SetApp(nullptr); }
  CalculatorApp app;
  ScreenDriver driver;
};

}  // namespace

TEST_F(ControlsTest, WaitWindowEndsByTheWorkersReport) {
  const struct {
    const char* name;
    QStringList errors;
    QString result;
    QString shown;  // the message box, or none
    int ends;
  } cases[] = {
      {"neither", {}, {}, {}, 1},
      {"result", {}, "Receiver configured.", "Receiver configured.", 1},
      {"first error wins",
       {"No reply from the receiver.", "Port closed."},
       "ignored",
       "No reply from the receiver.",
       2},
  };
  for (const auto& c : cases) {
    CWaitDlg wait;
    wait.SetTitle(QStringLiteral("Configuring"));
    if (!c.shown.isEmpty())
      driver.Expect("Configuring", [&](Screen& screen) {
        EXPECT_EQ(screen.Message(), c.shown) << c.name;
        screen.Tap("OK");
      });
    std::thread worker([&] {
      wait.SetMessage(QStringLiteral("Sending the base position"));
      wait.PostUpdate();
      for (const QString& error : c.errors) wait.SetError(error);
      if (!c.result.isEmpty()) wait.SetResult(c.result);
      wait.PostFinish();
    });
    EXPECT_EQ(wait.DoModal(), c.ends) << c.name;
    worker.join();
    EXPECT_EQ(wait.ShownMessage(), "Sending the base position");
    driver.Finish();
  }
}

TEST_F(ControlsTest, WaitWindowBarRunsToTenAndStartsAgain) {
  CWaitDlg wait;
  for (int i = 0; i < 10; ++i) wait.Tick();
  EXPECT_EQ(wait.Progress(), 10);
  wait.Tick();
  EXPECT_EQ(wait.Progress(), 0);
}

TEST_F(ControlsTest, WaitWindowGrowsToShowALongerMessageWhole) {
  CWaitDlg wait;
  wait.SetTitle(QStringLiteral("Configuring the receiver"));
  wait.SetMessage(QStringLiteral("Connecting"));
  wait.show();
  wait.PostUpdate();
  QCoreApplication::processEvents();
  const int before = wait.height();
  wait.SetMessage(
      QStringLiteral("Sending the base position, the antenna height and the radio channel to the receiver"));
  wait.PostUpdate();
  QCoreApplication::processEvents();
  auto* message = wait.findChildren<QLabel*>().back();
  ASSERT_EQ(message->text(), wait.ShownMessage());
  EXPECT_GT(wait.height(), before);
  EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

TEST_F(ControlsTest, WaitWindowClosedByTheUserIsNotASuccess) {
  CWaitDlg wait;
  QTimer::singleShot(0, &wait, [&] { wait.close(); });
  EXPECT_NE(wait.DoModal(), 1);
  wait.PostFinish();  // a worker's late notice finds no window
  QCoreApplication::processEvents();
}

TEST_F(ControlsTest, TextViewerHasOneCloseButtonByDefault) {
  CTextDlg viewer;
  driver.Expect("Report", [&](Screen& screen) {
    EXPECT_EQ(screen.Buttons(), QStringList{"Close"});
    EXPECT_TRUE(viewer.TextField()->isReadOnly());
    EXPECT_TRUE(viewer.TextField()->font().fixedPitch() || viewer.TextField()->font().family().contains("Mono"));
    viewer.TextField()->setFocus();  // a tap into the text hands the focus on
    EXPECT_EQ(QApplication::focusWidget(), viewer.CancelButton());
    EXPECT_FALSE(viewer.TextField()->textCursor().hasSelection());
    screen.Tap("Close");
  });
  EXPECT_EQ(viewer.ShowText(QStringLiteral("Report"), QStringLiteral("PT1  100.000  200.000")), IdCancel);
}

TEST_F(ControlsTest, TextViewerReadsItsCheckBoxOnOkAndExtraOnly) {
  const struct {
    const char* tap;
    int result;
    bool kept;
  } cases[] = {{"Store", IdOk, true}, {"Print", IdExtra, true}, {"Skip", IdCancel, false}};
  for (const auto& c : cases) {
    CTextDlg viewer;
    viewer.SetButtonMode(ButtonMode::ThreeEqual);
    viewer.SetOkButton(QStringLiteral("Store"));
    viewer.SetExtraButton(QStringLiteral("Print"));
    viewer.SetCancelButton(QStringLiteral("Skip"));
    driver.Expect("CTextDlg", [&](Screen& screen) {
      EXPECT_TRUE(viewer.CheckBox()->isVisible());
      screen.Check("Don't show again", true);
      screen.Tap(c.tap);
    });
    EXPECT_EQ(viewer.ShowText(QString(), QStringLiteral("text"), true, QStringLiteral("Don't show again")), c.result);
    EXPECT_EQ(viewer.IsChecked(), c.kept) << c.tap;
  }
}

TEST_F(ControlsTest, ComboSelectsByValue) {
  CComboEx combo;
  for (int value : {1, 4, 5}) combo.AddItem(QString::number(value), value);
  combo.SelectByData(3, false);
  EXPECT_EQ(combo.GetSelectedData(), 4);
  combo.SelectByData(9, true);  // no entry carries 9: the selection stays
  EXPECT_EQ(combo.GetSelectedData(), 4);
  combo.SelectByData(5, true);
  EXPECT_EQ(combo.GetSelectedData(), 5);
  EXPECT_TRUE(combo.HasData(1));
  EXPECT_FALSE(combo.HasData(2));
  combo.SelectDataOrFirst(2);
  EXPECT_EQ(combo.GetSelectedData(), 1);

  CComboEx tie;
  tie.AddItem("2", 2);
  tie.AddItem("4", 4);
  tie.SelectByData(3, false);
  EXPECT_EQ(tie.GetSelectedData(), 2);  // the earlier of two equal differences

  combo.SetPosition(5, 6, 100, 20);  // the box keeps its own height
  EXPECT_EQ(combo.geometry(), QRect(5, 6, 100, combo.DropHeight()));
  combo.MoveTo(QRect());
  EXPECT_EQ(combo.pos(), QPoint(5, 6));

  CComboEx empty;
  EXPECT_EQ(empty.GetSelectedData(), -1);
  const std::intptr_t big = std::intptr_t{1} << 40;  // an index or a pointer is never cut to 32 bits
  empty.AddItem("far", big);
  empty.AddItem("near", 1);
  empty.SelectByData(big, true);
  EXPECT_EQ(empty.GetSelectedData(), big);
}

TEST_F(ControlsTest, ADropDownsRowsAreAFingersTapTarget) {
  CHiDpi::Program().SetScale(2);
  theme::Apply(*qApp);
  CComboEx combo;
  combo.AddItem("Metres", 2);
  combo.AddItem("Feet", 0);
  combo.ensurePolished();
  combo.view()->ensurePolished();
  EXPECT_GE(combo.view()->sizeHintForRow(0), CHiDpi::Program().ScaleY(theme::kRowHeight));
  CHiDpi::Program().SetScale(1);
  theme::Apply(*qApp);
}

TEST_F(ControlsTest, AOneEntryComboAnnouncesItsEntryOnce) {
  CComboEx combo;
  combo.AddItem("Metres", 2);
  QSignalSpy announced(&combo, &CComboEx::SelectionChanged);
  combo.SelectByData(2, true);
  combo.SelectByData(77, false);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(announced.count(), 1);

  CComboEx two;
  two.AddItem("Metres", 2);
  two.AddItem("Feet", 0);
  QSignalSpy chosen(&two, &CComboEx::SelectionChanged);
  two.SelectByData(0, true);
  EXPECT_EQ(chosen.count(), 0);  // the program's selection reports nothing
}

namespace {
/// Opens the keypad at `size`, runs `script` on it and returns the result and the value.
std::pair<int, QString> Keypad(ScreenDriver& driver, QSize size, const QString& text, bool digitsOnly,
                               const std::function<void(CKeyPadDlg&, Screen&)>& script) {
  CKeyPadDlg keypad;
  keypad.resize(size);
  driver.Expect("Keypad", [&](Screen& screen) { script(keypad, screen); });
  const int result = keypad.ShowKeypad(text, digitsOnly);
  return {result, keypad.GetValue()};
}
QPoint CentreOf(CKeyPadDlg& keypad, QChar key) {
  for (int i = 0; i < 48; ++i)
    if (CKeyPadDlg::kKeys[i].normal == key) return keypad.KeyRect(i).center();
  return {};
}
}  // namespace

TEST_F(ControlsTest, KeypadReplacesTheSelectedTextAndTypes) {
  const auto [result, value] = Keypad(driver, {320, 240}, "12.5", false, [](CKeyPadDlg& keypad, Screen& screen) {
    keypad.Tap(CentreOf(keypad, u'7'));
    EXPECT_EQ(keypad.ValueField()->text(), "7");
    keypad.Tap(CentreOf(keypad, u'7'));
    screen.Tap("Enter");
  });
  EXPECT_EQ(result, IdOk);
  EXPECT_EQ(value, "77");
}

TEST_F(ControlsTest, KeypadShiftGivesTheSecondCharacters) {
  Keypad(driver, {320, 240}, "", false, [](CKeyPadDlg& keypad, Screen& screen) {
    EXPECT_EQ(keypad.Layout(), KeypadLayout::Landscape);
    screen.Tap("Shift");
    EXPECT_TRUE(keypad.IsShifted());
    keypad.Tap(QPoint(5 + 39 * 5 + 1, 50 + 27 * 2 + 1));  // the cell of the 1
    keypad.Tap(CentreOf(keypad, u'A'));
    EXPECT_EQ(keypad.ValueField()->text(), "!a");
    screen.Tap("Cancel");
  });
}

TEST_F(ControlsTest, KeypadInDigitsOnlyModeTypesDigitsOnlyAndKeepsItsEditingAndEndingKeys) {
  const auto [result, value] = Keypad(driver, {320, 240}, "", true, [](CKeyPadDlg& keypad, Screen& screen) {
    for (QChar key : {u'4', u'.', u'X', u'2'}) keypad.Tap(CentreOf(keypad, key));
    screen.TypeHere("a9,");
    EXPECT_EQ(keypad.ValueField()->text(), "429");
    screen.Press(Qt::Key_Backspace);
    EXPECT_EQ(keypad.ValueField()->text(), "42");
    screen.Press(Qt::Key_Return);
  });
  EXPECT_EQ(result, IdOk) << "the hardware Enter accepts";
  EXPECT_EQ(value, "42");

  // The key map's OK and Cancel keys end a digits-only keypad as any other.
  for (const auto& [key, ends] : {std::pair{Qt::Key_F2, int(IdOk)}, std::pair{Qt::Key_F3, int(IdCancel)}}) {
    const auto [keyResult, keyValue] =
        Keypad(driver, {320, 240}, "7", true, [key = key](CKeyPadDlg&, Screen& screen) { screen.Press(key); });
    EXPECT_EQ(keyResult, ends) << key;
  }
}

TEST_F(ControlsTest, KeypadBackspaceAtTheStartChangesNothing) {
  Keypad(driver, {320, 240}, "AB", false, [](CKeyPadDlg& keypad, Screen& screen) {
    keypad.ValueField()->setCursorPosition(0);
    keypad.Backspace();
    EXPECT_EQ(keypad.ValueField()->text(), "AB");
    keypad.ValueField()->setCursorPosition(2);
    keypad.Backspace();
    EXPECT_EQ(keypad.ValueField()->text(), "A");
    screen.Tap("Cancel");
  });
}

TEST_F(ControlsTest, KeypadKeysIncludeTheirEdgesInTheTallFullScreenLayout) {
  Keypad(driver, {240, 320}, "", false, [](CKeyPadDlg& keypad, Screen& screen) {
    ASSERT_EQ(keypad.Layout(), KeypadLayout::PortraitFullScreen);
    EXPECT_EQ(keypad.KeyRect(0), QRect(1, 51, 45, 21));
    EXPECT_EQ(keypad.KeyAt({46, 72}), 0);
    EXPECT_EQ(keypad.KeyAt({47, 73}), -1);
    screen.Tap("Cancel");
  });
}

TEST_F(ControlsTest, KeypadCalculatorAcceptsItsResultOrCancels) {
  for (const auto& [answer, ends] : {std::pair{QString("3.25"), int(IdOk)}, std::pair{QString(), int(IdCancel)}}) {
    app.answer = answer;
    const auto [result, value] =
        Keypad(driver, {320, 240}, "1+2.25", false, [](CKeyPadDlg&, Screen& screen) { screen.Tap("Calc"); });
    EXPECT_EQ(result, ends);
    EXPECT_EQ(app.startedWith, "1+2.25");
    if (ends == IdOk) {
      EXPECT_EQ(value, "3.25");
    }
  }
}
