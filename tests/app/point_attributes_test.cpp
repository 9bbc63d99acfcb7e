// Attributes recorded with every point in the running program: the project's attribute library opens with the
// project, the store dialog offers attribute entry, and the values are there again when the project reopens.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"

#include "data/point_store.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/cgpoint_qv.h"
#include "linework/feature_attributes.h"
#include "linework/ui/feature_dialog.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/grid.h"
#include "platform/xbase/dbf_table.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

/// The Site with the pole library that its project file names.
void MakeAttributeSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  const QString folder = home.filePath("Jobs/Site");
  QFile library(folder + "/poles.txt");
  ASSERT_TRUE(library.open(QIODevice::WriteOnly));
  library.write("$F1,\r\nPOLE,,1,,,,,\r\n2,Height,2,99.5,0,1.5,\r\n3,Material,2,2,Wood,0,,Steel,0,,\r\n");
  library.close();
  IniFile ini;
  ini.Load(folder + "/Site.ini");
  // Named as another machine wrote it.
  ini.SetItemValue("FILES", "FEATURELIST", "POLES.TXT");
  ASSERT_TRUE(ini.Save(folder + "/Site.ini"));
}

void SetCell(Screen& screen, int row, const QString& text) {
  static_cast<CFeatureDlg&>(screen.Dialog()).Grid()->SetItemText(row, 1, text);
}

}  // namespace

TEST(PointAttributes, APointIsStoredWithItsAttributesAndShowsThemAfterTheProjectReopens) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeAttributeSite(home));
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NE(app.GetDocument().GetFeatureDB(), nullptr);
        {
          CDlgEditPnts dialog(app.GetPointStore(), app.Units(), app.Hosts());
          Pnt point;
          point.name = "1";
          point.description = "POLE";
          point.northing = point.easting = 1000;
          point.elevation = 100;
          ASSERT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), 1);
        }
        xbase::DbfTable table;
        ASSERT_EQ(table.Open(home.filePath("Jobs/Site/POLE.dbf"), true), xbase::OpenResult::Opened);
        ASSERT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(table.ReadText(0, 0), "1");
        EXPECT_EQ(table.ReadRaw(0, 1), "  2.50");
        EXPECT_EQ(table.ReadText(0, 2), "Wood");
        table.Close();

        app.GetDocument().OnCloseDocument();
        ASSERT_TRUE(app.GetDocument().OnOpenDocument(home.filePath("Jobs/Site")));
        lx::CgPointQV* stored = app.GetPointStore().FindPoint("1");
        ASSERT_NE(stored, nullptr);
        CDlgEditPnts dialog(app.GetPointStore(), app.Units(), app.Hosts());
        Pnt point;
        stored->GetPnt(&point);
        EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered), 1);
      },
      [](ScreenDriver& driver) {
        driver
            .Expect("CDlgEditPnts",
                    [](Screen& screen) {
                      screen.Tap("Attributes");
                      screen.Tap("Store");
                    })
            .Expect("CFeatureDlg",
                    [](Screen& grid) {
                      EXPECT_EQ(grid.Row(2), (QStringList{"Material", "Steel"})) << "the code's defaults";
                      SetCell(grid, 1, "100");
                      SetCell(grid, 2, "Wood");
                      grid.Tap("OK");
                      SetCell(grid, 1, "2.5");
                      grid.Tap("OK");
                    })
            .Expect("CPrompt",
                    [](Screen& prompt) {
                      EXPECT_EQ(prompt.Title(), "Height");
                      prompt.Tap("OK");
                    })
            .Expect("CDlgEditPnts",
                    [](Screen& screen) {
                      screen.Tap("Attributes");
                      screen.Tap("Store");
                    })
            .Expect("CFeatureDlg", [](Screen& grid) {
              EXPECT_EQ(grid.Row(1), (QStringList{"Height", "2.50"}));
              EXPECT_EQ(grid.Row(2), (QStringList{"Material", "Wood"})) << "the stored choice";
              grid.Tap("Cancel");
            });
      });
}
