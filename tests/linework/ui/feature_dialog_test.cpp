#include "linework/ui/feature_dialog.h"

#include "linework/feature_attributes.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/grid.h"
#include "support/file_bytes.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/combo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Silent = YesPrompt;

class RealGrid : public IFeatureEntry {
 public:
  void RunEntryGrid(CFeatureDB& library, const QString& title) override {
    CFeatureDlg dialog(library, title);
    dialog.DoModal();
  }
};

class AttributeGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = folder.filePath("attributes.txt");
    ASSERT_NO_FATAL_FAILURE(
        WriteFile(path,
                  "$F1,\nPOLE,,1,,,,,\n2,Height,2,99.5,0,1.5,\n3,Material,2,2,Wood,0,,Steel,0,,\n"
                  "1,Owner,8,\n100,OWNER,1,,\n500,Lit,LIT,2,TRUE,\n500,Painted,PAINTED,0,FALSE,\n"));
    ASSERT_TRUE(library.Load(path));
  }
  static CFeatureDlg& Grid(Screen& screen) { return static_cast<CFeatureDlg&>(screen.Dialog()); }
  static void Set(Screen& screen, int row, const QString& text) { Grid(screen).Grid()->SetItemText(row, 1, text); }
  /// Taps OK and expects the message box that refuses row `title` with `message`.
  void ExpectRefused(Screen& screen, const QString& title, const QString& message) {
    bool shown = false;
    driver.Expect("CPrompt", [&](Screen& prompt) {
      shown = true;
      EXPECT_EQ(prompt.Title(), title);
      EXPECT_EQ(prompt.Message(), message);
      prompt.Tap("OK");
    });
    screen.Tap("OK");
    EXPECT_TRUE(shown) << message.toStdString();
    EXPECT_EQ(Grid(screen).Grid()->currentIndex().column(), 1);
  }
  QTemporaryDir folder;
  Silent prompt;
  RealGrid entry;
  CFeatureDB library{prompt, entry, folder.path(), "job"};
  ScreenDriver driver;
};

}  // namespace

TEST_F(AttributeGrid, ANewPointStartsWithItsCodesDefaultsAndEveryRefusalKeepsTheGridOpen) {
  library.ResetPointState();
  driver.Expect("CFeatureDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Attributes of point 7");
    EXPECT_EQ(Grid(screen).FeatureList()->currentText(), "POLE");
    EXPECT_EQ(screen.Row(1), (QStringList{"Height", "1.50"}));
    EXPECT_EQ(screen.Row(2), (QStringList{"Material", "Steel"}));
    EXPECT_EQ(screen.Row(3), (QStringList{"Owner", ""}));   // required: no default shown
    EXPECT_EQ(screen.Row(4), (QStringList{"Lit", "Yes"}));  // fixed
    CGridCtrl& grid = *Grid(screen).Grid();
    EXPECT_FALSE(grid.GetCheck(5, 1));
    // The check cell is read-only for typing, and still toggles.
    grid.Model().setData(grid.Model().index(4, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(grid.GetCheck(5, 1));

    Set(screen, 1, "100");
    ExpectRefused(screen, "Height", "The value is too large: enter at most 99.50.");
    Set(screen, 1, "-1");
    ExpectRefused(screen, "Height", "The value is too small: enter at least 0.00.");
    Set(screen, 1, "1,5m");
    ExpectRefused(screen, "Height", "\"1,5m\" is not a number. Enter a number, or leave the cell empty.");
    for (const char* typed : {"nan", "NaN", "inf", "1e999"}) {
      Set(screen, 1, typed);
      ExpectRefused(screen, "Height",
                    QString("\"%1\" is not a number. Enter a number, or leave the cell empty.").arg(typed));
    }
    Set(screen, 1, "2.5");
    Set(screen, 2, "Wood");
    ExpectRefused(screen, "Owner", "This attribute must be entered before the point is stored.");
    Set(screen, 3, "Council of the town");
    ExpectRefused(screen, "Owner", "The text is too long: enter at most 8 characters.");
    Set(screen, 3, "Council");
    screen.Tap("OK");
  });
  library.EditPointAttributes(false, "7", "POLE");
  driver.Finish();
  EXPECT_EQ(library.ChosenFeature(), 0);
  const structFEAT& pole = *library.GetFeature(0);
  EXPECT_EQ(pole.attributes[0].numeric.value, 2.5);
  EXPECT_EQ(pole.attributes[1].menu[0].selected, 1);
  EXPECT_EQ(pole.attributes[1].menu[1].selected, 0);
  EXPECT_EQ(pole.attributes[2].text.value, "Council");
  EXPECT_EQ(pole.attributes[3].boolean.value, 1);  // fixed: its default
  EXPECT_EQ(pole.attributes[4].boolean.value, 1);
  ASSERT_TRUE(library.StorePointAttributes("7"));

  // Shown again for the stored point: its own choice wins over the list's default, an emptied number keeps
  // the point's value, and Cancel leaves everything as it is.
  library.ResetPointState();
  driver.Expect("CFeatureDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Row(1), (QStringList{"Height", "2.50"}));
    EXPECT_EQ(screen.Row(2), (QStringList{"Material", "Wood"}));
    Set(screen, 1, "");
    screen.Tap("OK");
  });
  library.EditPointAttributes(true, "7", {});
  EXPECT_EQ(library.GetFeature(0)->attributes[0].numeric.value, 2.5);
  driver.Expect("CFeatureDlg", [&](Screen& screen) {
    CComboEx& types = *Grid(screen).FeatureList();
    types.setCurrentIndex(0);  // the user picks the none entry
    emit types.activated(0);
    EXPECT_EQ(screen.RowCount(), 0);
    screen.Tap("Cancel");
  });
  library.EditPointAttributes(true, "7", {});
  driver.Finish();
  EXPECT_EQ(library.ChosenFeature(), kLeaveUnchanged);
}
