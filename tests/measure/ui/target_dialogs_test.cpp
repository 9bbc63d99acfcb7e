#include "measure/ui/target_dialogs.h"

#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

struct TargetDialog : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    collection.Add(CTarget("Circular", 0, 1, kCircularPrismConstant, 0));
  }
  TscStat state;
  CSurveyUtility utility{&state};
  CTargetCollection collection;
  ScreenDriver screens;
};

TEST_F(TargetDialog, AGeoComTargetTakesItsAbsoluteConstantAndBecomesUserDefined) {
  CNewTargetDlg dialog(utility, kFamilyGeoCom);
  dialog.SetTarget(&collection, nullptr, false);
  screens.Expect("New target", [&](Screen& screen) {
    EXPECT_FALSE(dialog.PrismCombo()->isEnabled());
    EXPECT_EQ(dialog.KindCombo()->count(), 3) << "the tape kind is offered";
    screen.Type("Name", "Pole");
    screen.Type("Absolute constant", "0");
    EXPECT_EQ(dialog.ConstantField()->text(),
              utility.FormatDistance(34.4, {0, units::kMillimetre, units::kMillimetre, 1}));
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  ASSERT_EQ(collection.GetCount(), 2);
  const CTarget* added = collection.GetAt(1);
  EXPECT_EQ(added->GetName(), "Pole");
  EXPECT_DOUBLE_EQ(added->GetConstant(), 34.4);
  EXPECT_EQ(added->GetPrismDefine(), 4);
}

TEST_F(TargetDialog, AGenericTargetOffersNoTapeAndTakesThePrismModel) {
  CNewTargetDlg dialog(utility, kFamilyGeneric);
  dialog.SetTarget(&collection, nullptr, false);
  screens.Expect("New target", [&](Screen& screen) {
    EXPECT_EQ(dialog.KindCombo()->count(), 2);
    EXPECT_FALSE(dialog.RelativeConstantField()->isVisible());
    screen.Type("Name", "Mini one");
    dialog.PrismCombo()->setCurrentIndex(dialog.PrismCombo()->findData(3));
    dialog.KindCombo()->setCurrentIndex(1);
    screen.Type("Prism constant", "17.5mm");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  ASSERT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.GetAt(1)->GetPrismDefine(), 3);
  EXPECT_EQ(collection.GetAt(1)->GetType(), 1);
  EXPECT_DOUBLE_EQ(collection.GetAt(1)->GetConstant(), 17.5);
}

TEST_F(TargetDialog, ABadConstantOrADuplicateNameKeepsTheDialogOpen) {
  CTarget copy = *collection.GetAt(0);
  CNewTargetDlg dialog(utility, kFamilyGeneric);
  dialog.SetTarget(&collection, &copy, true);
  QStringList told;
  screens.Expect("Edit target", [&](Screen& screen) {
    screen.Type("Prism constant", "12cm");
    EXPECT_EQ(dialog.ConstantField()->text(), "12cm") << "a refused text stays for correction";
    screen.Tap("OK");
    screen.Type("Prism constant", "-3");
    screen.Tap("OK");
    screen.Type("Name", "Copy");
    screen.Tap("OK");
  });
  for (int k = 0; k < 2; ++k)
    screens.Expect("CPrompt", [&](Screen& screen) {
      told << screen.Message();
      screen.Tap("OK");
    });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].contains("Prism constant")) << told[0].toStdString();
  EXPECT_TRUE(told[1].contains("already exists")) << told[1].toStdString();
  EXPECT_EQ(copy.GetName(), "Copy");
  EXPECT_DOUBLE_EQ(copy.GetConstant(), -3);
  EXPECT_EQ(collection.GetCount(), 1) << "an edited copy is the caller's to add";
}

}  // namespace
