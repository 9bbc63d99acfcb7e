// The menu entries that hand the screen to a modeless tool, worked in the running program: while the tool is up
// no menu stands over it, and once it closes the main menu comes back over the map, with the tool gone.

#include "app/application.h"
#include "app/main_frame.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/texts.h"
#include "platform/base/ini_file.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/dialog.h"
#include "ui/menu_dialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

namespace {

constexpr char kDrawing[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
    "0\nLAYER\n2\nKERB\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nKERB\n10\n1045\n20\n1000\n30\n100\n11\n1045\n21\n1040\n31\n100\n"
    "0\nENDSEC\n0\nEOF\n";
constexpr char kDesign[] =
    R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter"
 angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<CgPoints name="Design"><CgPoint name="D1">1040.000 1060.000 100.000</CgPoint></CgPoints></LandXML>
)";

/// The menus of the running program that are up.
int MenusShown() {
  int shown = 0;
  if (CQuenterlodeApp* app = CQuenterlodeApp::Instance(); app && app->GetFrame())
    for (const CMenu1Dlg* menu : app->GetFrame()->findChildren<CMenu1Dlg*>()) shown += menu->isVisible() ? 1 : 0;
  return shown;
}

/// Closes the tool as the user does, once the screen that opened it has settled.
void CloseLater(CKWDialog& tool, std::function<void(Screen&)> close) {
  QPointer<CKWDialog> shown(&tool);
  QMetaObject::invokeMethod(
      &tool,
      [shown, close] {
        ASSERT_TRUE(shown && shown->isVisible());
        EXPECT_EQ(MenusShown(), 0) << "no menu stands over the tool";
        Screen screen(*shown);
        close(screen);
      },
      Qt::QueuedConnection);
}

/// Takes `file` in the layer manager's file screen.
void ChooseFile(ScreenDriver& driver, const QString& file) {
  driver.Expect(CLoadStr(text::BackgroundAddTitle), [file](Screen& screen) {
    for (int row = 1; row <= screen.RowCount("Files"); ++row)
      if (screen.Row(row, "Files").value(0) == file) screen.TapRow(row, "Files");
    screen.Tap("Open");
  });
}

struct ModelessEntry {
  const char* name;
  QStringList taps;  ///< From the main menu to the entry.
  const char* tool;
  /// Closes the tool; empty when the tool closes by itself once its work is done.
  std::function<void(Screen&)> close;
  /// Further screens that the tool opens, in their order.
  std::function<void(ScreenDriver&)> screens;
  /// The file that the project's layers list afterwards; empty for none.
  const char* layerFile;
};

}  // namespace

TEST(MenuTools, EveryModelessToolOfTheMenusIsLeftUsableAndBringsTheMainMenuBackWhenItCloses) {
  const auto tapClose = [](Screen& screen) { screen.Tap("Close"); };
  const ModelessEntry entries[] = {
      {"coordinate database", {"Data", "Coordinates"}, "CCgPointDBFDlg", tapClose, {}, ""},
      {"layer manager",
       {"Data", "Map Layers"},
       "CBackGndMgrDlg",
       [](Screen& screen) { static_cast<CBackGndMgrDlg&>(screen.Dialog()).CloseManager(); },
       {},
       ""},
      {"background import",
       {"Project", "Import / Export", "Import Background"},
       "CBackGndMgrDlg",
       {},
       [](ScreenDriver& driver) { ChooseFile(driver, "kerb.dxf"); },
       "kerb.dxf"},
      {"LandXML import",
       {"Project", "Import / Export", "Import LandXML"},
       "CBackGndMgrDlg",
       {},
       [](ScreenDriver& driver) {
         ChooseFile(driver, "design.xml");
         // The design is in metres, the project in feet.
         driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
       },
       "design.xml"},
      {"cancelled import",
       {"Project", "Import / Export", "Import Background"},
       "CBackGndMgrDlg",
       {},
       [](ScreenDriver& driver) {
         driver.Expect(CLoadStr(text::BackgroundAddTitle), [](Screen& screen) { screen.Tap("Cancel"); });
       },
       ""},
      {"local transformation", {"Calculations", "Localization"}, "CLTParamScreen", tapClose, {}, ""},
      {"program settings",
       {"Project", "Settings", "Program Settings"},
       "CSettingsDlg",
       [](Screen& screen) { screen.Tap("Cancel"); },
       {},
       ""},
      {"program settings left with OK",
       {"Project", "Settings", "Program Settings"},
       "CSettingsDlg",
       [](Screen& screen) { screen.Tap("OK"); },
       {},
       ""},
      {"local transformation left with OK",
       {"Calculations", "Localization"},
       "CLTParamScreen",
       [](Screen& screen) { screen.Tap("OK"); },
       {},
       ""},
  };
  for (const ModelessEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    QTemporaryDir home;
    ASSERT_NO_FATAL_FAILURE(MakeSite(home));
    for (const auto& [name, contents] : {std::pair{"kerb.dxf", kDrawing}, std::pair{"design.xml", kDesign}}) {
      QFile file(home.filePath(QStringLiteral("Jobs/") + name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(contents);
    }
    QPointer<CKWDialog> tool;
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); });
    for (const QString& tap : entry.taps) driver.Expect("CMenu1Dlg", [tap](Screen& screen) { screen.Tap(tap); });
    driver.Expect(entry.tool, [&tool, &entry](Screen& screen) {
      tool = &screen.Dialog();
      if (entry.close) CloseLater(screen.Dialog(), entry.close);
    });
    if (entry.screens) entry.screens(driver);
    driver
        .Expect("CMenu1Dlg",
                [&tool](Screen& screen) {
                  ASSERT_TRUE(tool);
                  EXPECT_FALSE(tool->isVisible()) << "the main menu comes back once the tool is gone";
                  EXPECT_EQ(MenusShown(), 1);
                  screen.Tap("Exit");
                })
        .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
    RunProgram(home.path());
    driver.Finish();

    if (*entry.layerFile) {
      // The manager's close wrote the project file with the new layer.
      IniFile project;
      project.Load(home.filePath("Jobs/Site/Site.ini"));
      QStringList files;
      for (int n = 0; n < 50; ++n) files << project.GetItemValue("LAYERS", QString::asprintf("File%02d", n));
      EXPECT_TRUE(files.contains(home.filePath(QStringLiteral("Jobs/") + entry.layerFile)))
          << files.join('|').toStdString();
    }
  }
}
