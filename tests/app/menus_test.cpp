// The program's menus as a user meets them on a handheld's screen: every item shows its picture and its
// whole caption, in every menu of the main menu tree.

#include "app/application.h"
#include "app/main_frame.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/menu_dialog.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

/// Every item of the menu on screen has a picture and a caption that reads whole in its button.
void ExpectWholeItems(Screen& screen) {
  auto& menu = static_cast<CMenu1Dlg&>(screen.Dialog());
  SCOPED_TRACE(menu.GetTitle().toStdString());
  EXPECT_EQ(menu.width(), 480) << "the menu covers the handheld's screen";
  const std::vector<CBtn*> buttons = menu.ItemButtons();
  ASSERT_EQ(static_cast<int>(buttons.size()), menu.ItemCount());
  for (const CBtn* button : buttons) {
    const QString caption = QString(button->text()).replace(u'\n', u' ');
    EXPECT_TRUE(menu.ItemTexts().contains(caption)) << caption.toStdString() << " is an item's caption, whole";
    EXPECT_TRUE(HasIcon(button->IconId())) << caption.toStdString() << " has picture " << button->IconId();
    EXPECT_TRUE(button->CaptionFits()) << caption.toStdString();
    EXPECT_LE(button->text().count(u'\n') + 1, button->height() / QFontMetrics(button->font()).lineSpacing())
        << caption.toStdString();
  }
}

void Leave(Screen& screen) { screen.Dialog().CancelButton()->click(); }

}  // namespace

TEST(Menus, EveryItemOfTheMenuTreeShowsItsPictureAndItsWholeCaptionOnAHandheld) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) {
    CQuenterlodeApp::Instance()->GetFrame()->resize(480, 640);
    screen.Tap("Open Site");
  });
  // Each sub-menu, entered from the main menu and left with its Cancel, which brings the main menu back.
  const QStringList paths[] = {
      {"Project"}, {"Project", "Settings"}, {"Project", "Import / Export"}, {"Calculations"}, {"Data"}};
  for (const QStringList& path : paths) {
    for (const QString& tap : path)
      driver.Expect("CMenu1Dlg", [tap](Screen& screen) {
        ExpectWholeItems(screen);
        screen.Tap(tap);
      });
    driver.Expect("CMenu1Dlg", [](Screen& screen) {
      ExpectWholeItems(screen);
      Leave(screen);
    });
    // Cancel in a sub-menu of the project menu ends the project menu as well.
  }
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); }).Expect("CPrompt", [](Screen& screen) {
    screen.Tap("Yes");
  });
  RunProgram(home.path());
  driver.Finish();
}
