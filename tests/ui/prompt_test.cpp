#include "ui/prompt.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "support/screen_driver.h"
#include "ui/application.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

class SoundApp : public CZUZezeApp {
 public:
  void PlaySoundEvent(int event) override { sounds.push_back(event); }
  std::vector<int> sounds;
};

class PromptTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    SetApp(&app);
  }
  void TearDown() override { SetApp(nullptr); }
  SoundApp app;
  ScreenDriver driver;
};

}  // namespace

TEST_F(PromptTest, EntryPointsShowTheirButtonsAndReturnByButton) {
  const QString keep = QStringLiteral("Keep");
  const struct {
    const char* name;
    std::function<int(CPrompt&)> ask;
    QStringList buttons;
    const char* tap;
    int result;
  } cases[] = {
      {"yes/no yes", [](CPrompt& p) { return p.AskYesNo("Delete?"); }, {"Yes", "No"}, "Yes", 1},
      {"yes/no no", [](CPrompt& p) { return p.AskYesNo("Delete?"); }, {"Yes", "No"}, "No", 0},
      {"own captions", [&](CPrompt& p) { return p.AskYesNo("Delete?", false, {}, &keep); }, {"Keep", "No"}, "Keep", 1},
      {"ok/cancel", [](CPrompt& p) { return p.AskOkCancel("Go on?"); }, {"OK", "Cancel"}, "Cancel", 0},
      {"message",
       [](CPrompt& p) {
         p.ShowMessage("Stored.");
         return 5;
       },
       {"OK"},
       "OK",
       5},
      {"info",
       [](CPrompt& p) {
         p.ShowInfo("Stored.");
         return 5;
       },
       {"OK"},
       "OK",
       5},
      {"three way",
       [](CPrompt& p) {
         p.SetOkButton("Replace");
         p.SetExtraButton("Rename");
         p.SetCancelButton("Skip");
         return p.AskThreeWay("Point exists.");
       },
       {"Replace", "Rename", "Skip"},
       "Rename",
       2624},
  };
  for (const auto& c : cases) {
    CPrompt prompt(QStringLiteral("Points"), 4);
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_EQ(screen.Buttons(), c.buttons) << c.name;
      screen.Tap(c.tap);
    });
    EXPECT_EQ(c.ask(prompt), c.result) << c.name;
  }
  EXPECT_EQ(app.sounds, std::vector<int>(std::size(cases), 4));
}

TEST_F(PromptTest, FocusStartsOnTheRightButtonUnlessAskedOtherwise) {
  for (bool left : {false, true}) {
    CPrompt prompt(QStringLiteral("Points"), 4);
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_EQ(QApplication::focusWidget(), left ? static_cast<QWidget*>(prompt.OkButton()) : prompt.CancelButton());
      screen.Press(Qt::Key_Return);  // Enter presses the focused button
    });
    EXPECT_EQ(prompt.AskYesNo(QStringLiteral("Delete?"), left), left ? 1 : 0);
  }
}

TEST_F(PromptTest, LongMessagesScrollAndShortOnesStand) {
  const QString lines = QStringLiteral("First line\nSecond line");
  QString longText;
  for (int i = 0; i < 60; ++i) longText += QStringLiteral("Line %1 of a long report\n").arg(i);
  for (const auto& [message, scrolled] : {std::pair{lines, false}, std::pair{longText, true}}) {
    CPrompt prompt(QStringLiteral("Report"), 4);
    prompt.resize(240, 240);
    driver.Expect("CPrompt", [&, scrolled = scrolled](Screen& screen) {
      EXPECT_EQ(prompt.IsMessageScrolled(), scrolled);
      if (scrolled) {
        EXPECT_EQ(prompt.MessageText()->verticalScrollBar()->value(), 0);
      }
      screen.Tap("OK");
    });
    prompt.ShowMessage(message);
  }
}

TEST_F(PromptTest, TheCheckBoxIsReadAfterOkAndAfterCancel) {
  for (const char* button : {"Yes", "No"}) {
    CPrompt prompt(QStringLiteral("Points"), 4);
    driver.Expect("CPrompt", [&](Screen& screen) {
      screen.Check("Don't ask again", true);
      screen.Tap(button);
    });
    prompt.AskYesNo(QStringLiteral("Delete?"), false, QStringLiteral("Don't ask again"));
    EXPECT_TRUE(prompt.IsChecked()) << button;
  }
}

TEST_F(PromptTest, InputTextTakesTheTypedTextOnOkWithinItsLimit) {
  CPrompt prompt(QStringLiteral("New surface"), 4);
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(qobject_cast<CEditEx*>(QApplication::focusWidget())->selectedText(), "Surface1");
    screen.TypeHere("Ground surface");
    screen.Press(Qt::Key_Return);  // Enter accepts
  });
  EXPECT_EQ(prompt.InputText(QStringLiteral("Name of the surface"), QStringLiteral("Surface1"), 8), 1);
  EXPECT_EQ(prompt.GetInputText(), "Ground s");

  CPrompt unlimited(QStringLiteral("New surface"), 4);
  driver.Expect("CPrompt", [](Screen& screen) {
    screen.TypeHere("A long name for a surface");
    screen.Tap("Cancel");
  });
  EXPECT_EQ(unlimited.InputText(QStringLiteral("Name"), QString(), 0), 0);
}

TEST_F(PromptTest, UserPromptAsksThroughTheMessageBox) {
  CUserPrompt user;
  driver.Expect("Import", [](Screen& screen) { screen.Tap("Yes"); });
  EXPECT_TRUE(user.Ask(QStringLiteral("Replace the file?"), QStringLiteral("Import")));
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "The file was not written.");
    screen.Tap("OK");
  });
  user.Tell(PromptKind::Error, QStringLiteral("The file was not written."));
}
