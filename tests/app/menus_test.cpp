// The program's menus and keys as a user meets them: every item of the menu tree shows its picture and its
// whole caption on a handheld; a tool opened from the map's bars leaves no menu behind; and a keyboard shortcut
// switched on and bound in the key map screen is kept in the settings file and works on the map the next day,
// but not while the point-ID box takes the typing.

#include "app/application.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/map_widget.h"
#include "map/ui/view_control_bar.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/menu_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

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

constexpr int kCoordDbRow = 23;  ///< "CoordDB" in the key map's table order

/// The visible screens of the program of class `name`.
int Shown(const char* name) {
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->inherits(name)) ++shown;
  return shown;
}

/// Runs `work` once the event loop runs with no modal screen up, as a user's key press would come.
void OnceNoScreenIsModal(std::function<void()> work) {
  QTimer::singleShot(0, qApp, [work = std::move(work)]() mutable {
    if (QApplication::activeModalWidget())
      OnceNoScreenIsModal(std::move(work));
    else
      work();
  });
}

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
      const CBtn* close = screen.Dialog().CancelButton();
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->text(), "Close") << "a sub-menu's way out says what it does, as the main menu's Exit does";
      EXPECT_EQ(close->IconId(), icon::Close.id);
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

TEST(Menus, TheLayerManagerOpenedFromTheMapsViewBarLeavesNoMenuBehindWhenItCloses) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  int managers = -1, menusAfter = -1;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen& screen) {
    OnceNoScreenIsModal([&] {
      CMainFrame* frame = CQuenterlodeApp::Instance()->GetFrame();
      auto* viewBar = dynamic_cast<CViewControlDlg*>(frame->Bar(FrameBar::ViewControl));
      ASSERT_NE(viewBar, nullptr);
      // As if an earlier menu entry had handed the screen to a tool: the view bar's tool still brings no menu.
      CQuenterlodeApp::Instance()->GetMenuApp().m_bReturnToMenu = true;
      viewBar->OnCommand(CViewControlDlg::kBackgrounds);
      managers = Shown("CBackGndMgrDlg");
      for (CBackGndMgrDlg* manager : frame->findChildren<CBackGndMgrDlg*>())
        if (manager->isVisible()) manager->CloseManager();
      // The close's main-menu command comes first; a menu it brought back would be up by then.
      QTimer::singleShot(0, qApp, [&] {
        menusAfter = Shown("CMenu1Dlg");
        CQuenterlodeApp::Instance()->CloseApplication();
      });
    });
    screen.Tap("Topo");
  });
  RunProgram(home.path());
  driver.Finish();
  EXPECT_EQ(managers, 1) << "the view bar opens the layer manager";
  EXPECT_EQ(menusAfter, 0) << "and its close brings no menu back over the map";
}

TEST(Shortcut, F5BoundToTheCoordinateDatabaseOpensItOnTheMapAfterARestartButNotFromThePointIdBox) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  {
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
        .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
        .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
        .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Keyboard Shortcuts"); })
        .Expect("CKeyMapDlg",
                [](Screen& screen) {
                  screen.Check("Disable shortcuts", false);
                  screen.TapRow(kCoordDbRow);
                  // The frame covers the screen, and the button's long caption needs a screen wider than tall.
                  const QSize shape = QGuiApplication::primaryScreen()->size();
                  screen.Tap(shape.width() > shape.height() ? "Assign Key" : "Assign");
                  screen.Press(Qt::Key_F5);
                  EXPECT_EQ(screen.Row(kCoordDbRow).value(1), "F5");
                  screen.Tap("OK");
                })
        .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
        .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
    RunProgram(home.path());
    driver.Finish();
  }
  IniFile settings;
  ASSERT_EQ(settings.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
  EXPECT_EQ(settings.GetItemValue("SHORTCUTS", "CoordDB"), "0x74");
  EXPECT_EQ(settings.GetItemValue("SHORTCUTS", "ShortcutsDisable"), "0") << "shortcuts are on";

  int fromMap = -1, fromBox = -1;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen& screen) {
    // The topo bars, frame mode 3; the keys are pressed once the menu has given way to them.
    OnceNoScreenIsModal([&] {
      CMainFrame* frame = CQuenterlodeApp::Instance()->GetFrame();
      ASSERT_EQ(frame->GetFrameMode(), kModeTopo);
      EXPECT_TRUE(frame->isFullScreen());
      EXPECT_EQ(frame->size(), QGuiApplication::primaryScreen()->size()) << "the frame covers the screen";
      auto* pointId = frame->Bar(FrameBar::TopoToolbar1)->findChild<QLineEdit*>("pointId");
      ASSERT_NE(pointId, nullptr);
      pointId->setFocus();
      QTest::keyClick(pointId, Qt::Key_F5);
      fromBox = Shown("CCgPointDBFDlg");
      frame->MapWidget().setFocus();
      QTest::keyClick(&frame->MapWidget(), Qt::Key_F5);
      fromMap = Shown("CCgPointDBFDlg");
      CQuenterlodeApp::Instance()->CloseApplication();
    });
    screen.Tap("Topo");
  });
  RunProgram(home.path());
  driver.Finish();
  EXPECT_EQ(fromBox, 0) << "the key goes into the point-ID box";
  EXPECT_EQ(fromMap, 1) << "F5 opens the coordinate database";
}

TEST(Menus, TheHelpPagesAreLookedUpInTheProgramFoldersHelpFolder) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    EXPECT_EQ(app.GetHelpFolder(), home.path() + "/Help");
    EXPECT_TRUE(QFileInfo::exists(app.GetHelpFolder() + "/StartTips.txt"));
  });
}
