#pragma once

// The import and export menu as the days in the field reach it from the main menu.

#include "data/ui/coordinate_import_dialog.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

/// Taps through the main menu's Project entry to the import and export menu and on to `item`; `first` runs
/// on the main menu before.
inline void OpenImportExport(ScreenDriver& driver, const QString& item, const std::function<void()>& first = {}) {
  driver
      .Expect("CMenu1Dlg",
              [first](Screen& screen) {
                if (first) first();
                screen.Tap("Project");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [item](Screen& screen) { screen.Tap(item); });
}

/// Imports the points of `file` with `role` through the import and export menu; `summary` is what the
/// program tells of it.
inline void ImportCoordinates(ScreenDriver& driver, const QString& file, int role, const QString& summary) {
  OpenImportExport(driver, "Import Coordinates");
  driver
      .Expect("Import Coordinates",
              [file, role](Screen& screen) {
                static_cast<CDlgImportXYZ&>(screen.Dialog()).SetFilePath(file);
                auto* roles = qobject_cast<CComboEx*>(screen.Field("Role"));
                ASSERT_NE(roles, nullptr);
                roles->SelectByData(role, true);
                ASSERT_EQ(roles->GetSelectedData(), role);
                screen.Tap("Import");
              })
      .Expect("Import Coordinates", [summary](Screen& screen) {
        EXPECT_EQ(screen.Message(), summary);
        screen.Tap("OK");
      });
}

/// The day's points as an ASCII file "points" in the job folder, from the project menu; the closing message is
/// `told` where one is given.
inline void ExportPoints(ScreenDriver& driver, const QString& told = {}) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Import / Export"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Export Coordinates"); })
      .Expect("Export Coordinates", [](Screen& screen) { screen.Tap("Export"); })
      .Expect("Export Coordinates",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("points");
                screen.Tap("Save");
              })
      .Expect("Export Coordinates", [told](Screen& screen) {
        if (!told.isEmpty()) {
          EXPECT_EQ(screen.Message(), told);
        }
        screen.Tap("OK");
      });
}
