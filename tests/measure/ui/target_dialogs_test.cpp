#include "measure/ui/target_dialogs.h"
#include "measure/ui/texts.h"

#include "platform/base/format.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "setup/targets.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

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
    screen.Tap("Create");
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
    screen.Tap("Create");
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
    screen.Tap("Create");
    screen.Type("Prism constant", "-3");
    screen.Tap("Create");
    screen.Type("Name", "Copy");
    screen.Tap("Create");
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

TEST_F(TargetDialog, AConstantWhoseSignsAndPointsMakeNoNumberIsRefused) {
  CTarget copy = *collection.GetAt(0);
  const double stored = copy.GetConstant();
  const QString typedConstants[] = {"-", ".", "+mm", "-.mm"};
  CNewTargetDlg dialog(utility, kFamilyGeneric);
  dialog.SetTarget(&collection, &copy, false);
  screens.Expect("Edit target", [&](Screen& screen) {
    for (const QString& typed : typedConstants) {
      screen.Type("Prism constant", typed);
      screen.Tap("Create");
      EXPECT_TRUE(dialog.isVisible()) << typed.left(10).toStdString();
    }
    screen.Tap("Cancel");
  });
  for (const QString& typed : typedConstants)
    screens.Expect("CPrompt", [&typed](Screen& screen) {
      EXPECT_TRUE(screen.Message().contains("Prism constant")) << typed.left(10).toStdString();
      screen.Tap("OK");
    });
  dialog.DoModal();
  screens.Finish();
  EXPECT_DOUBLE_EQ(copy.GetConstant(), stored) << "not 0";
}

}  // namespace

namespace {

/// The default targets and two user targets, "Pole" and "Mini".
struct TargetList : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    collection.AddDefaultTargets();
    collection.Add(CTarget("Pole", 0, 1, 30, 0));
    collection.Add(CTarget("Mini", 0, 3, 17.5, 0));
    file = folder.filePath("Settings.xml");
  }
  int IndexOf(const QString& name) const {
    for (int k = 0; k < collection.GetCount(); ++k)
      if (collection.GetAt(k)->GetName() == name) return k;
    return -1;
  }
  QStringList Names(Screen& screen) const {
    QStringList names;
    for (int row = 1; row <= screen.RowCount(); ++row) names << screen.Row(row)[0];
    return names;
  }
  TscStat state;
  CSurveyUtility utility{&state};
  CTargetCollection collection;
  QTemporaryDir folder;
  QString file;
  ScreenDriver screens;
};

TEST_F(TargetList, TheFamilyDecidesTheRowsAndBuiltInTargetsCanOnlyBeCopied) {
  CTargetListDlg dialog(utility);
  dialog.SetParams(&collection, IndexOf("Default Reflectorless"), kFamilyGeneric, file);
  screens.Expect("Targets", [&](Screen& screen) {
    const QStringList names = Names(screen);
    EXPECT_TRUE(names.contains("Default Prism"));
    EXPECT_TRUE(names.contains("Pole"));
    EXPECT_FALSE(names.contains("Ridaz 360 Prism")) << "a library target is not the generic family's";
    EXPECT_EQ(screen.Row(1).size(), 4);
    EXPECT_EQ(screen.Dialog().findChild<CGridCtrl*>()->GetFixedColumnCount(), 1) << "the name stays in view";
    EXPECT_FALSE(dialog.Button(CTargetListDlg::kEdit)->isEnabled());
    EXPECT_FALSE(dialog.Button(CTargetListDlg::kDelete)->isEnabled());
    EXPECT_TRUE(dialog.Button(CTargetListDlg::kCopy)->isEnabled());
    for (const int command :
         {CTargetListDlg::kNew, CTargetListDlg::kEdit, CTargetListDlg::kDelete, CTargetListDlg::kCopy})
      EXPECT_TRUE(HasIcon(dialog.Button(command)->IconId())) << "every button has its picture";
    screen.TapRow(static_cast<int>(names.indexOf("Pole")) + 1);
    EXPECT_EQ(dialog.SelectedIndex(), IndexOf("Pole"));
    EXPECT_TRUE(dialog.Button(CTargetListDlg::kEdit)->isEnabled());
    screen.Tap("Close");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  CTargetCollection written;
  EXPECT_EQ(written.loadTargets(file), 1) << "OK writes the target file";
  EXPECT_EQ(written.GetCount(), collection.GetCount());
}

TEST_F(TargetList, ACopyOfALibraryTargetBecomesAUserTargetAndAnExistingNameIsRefused) {
  CTargetListDlg dialog(utility);
  dialog.SetParams(&collection, IndexOf("Ridaz 360 Prism"), kFamilyGeoCom, file);
  QStringList told;
  screens.Expect("Targets", [&](Screen& screen) {
    EXPECT_EQ(screen.Row(1).size(), 5) << "the GeoCOM family shows the absolute constant";
    screen.Tap("Copy");
    screen.Tap("Copy");
    screen.Tap("Close");
  });
  screens.Expect("Edit target", [&](Screen& screen) {
    screen.Type("Name", "pole");  // another case of an existing name is a new name
    screen.Tap("Create");
  });
  screens.Expect("Edit target", [&](Screen& screen) {
    screen.Type("Name", "Pole");
    screen.Tap("Create");
    screen.Tap("Cancel");
  });
  screens.Expect("CPrompt", [&](Screen& screen) {
    told << screen.Message();
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  const int copied = IndexOf("pole");
  ASSERT_GE(copied, 0);
  EXPECT_EQ(collection.GetAt(copied)->GetManufacturer(), 0);
  EXPECT_EQ(collection.GetAt(copied)->GetPrismDefine(), 4);
  EXPECT_DOUBLE_EQ(collection.GetAt(copied)->GetConstant(), 23.1);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("already exists"));
}

TEST_F(TargetList, DeletingMovesTheSelectionUpAndAFailedWriteIsTold) {
  CTargetListDlg dialog(utility);
  dialog.SetParams(&collection, IndexOf("Mini"), kFamilyGeneric, folder.filePath("missing/Settings.xml"));
  QStringList told;
  screens.Expect("Targets", [&](Screen& screen) {
    screen.Tap("Delete");
    EXPECT_EQ(dialog.SelectedIndex(), IndexOf("Pole"));
    screen.Tap("Close");
  });
  screens.Expect("CPrompt", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("Mini"));
    screen.Tap("Yes");
  });
  screens.Expect("CPrompt", [&](Screen& screen) {
    told << screen.Message();
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(IndexOf("Mini"), -1);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("could not be written")) << told[0].toStdString();
}

TEST_F(TargetList, AnEditWhoseTargetIsGoneIsNotTakenForSuccessAndSaysSo) {
  CTargetListDlg dialog(utility);
  dialog.SetParams(&collection, IndexOf("Mini"), kFamilyGeneric, file);
  QStringList told;
  screens.Expect("Targets", [&](Screen& screen) {
    dialog.Button(CTargetListDlg::kEdit)->click();
    screen.Tap("Close");
  });
  screens.Expect("Edit target", [&](Screen& screen) {
    ASSERT_EQ(collection.RemoveAt(IndexOf("Mini")), 1);  // gone from the list while it was edited
    screen.Tap("Create");
  });
  screens.Expect("CPrompt", [&](Screen& screen) {
    told << screen.Message();
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], QSprintf(text::TargetNotChanged, "Mini"));
}

}  // namespace
