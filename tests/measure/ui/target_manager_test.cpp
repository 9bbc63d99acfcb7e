#include "measure/ui/target_manager_dialog.h"

#include "instruments/model_table.h"
#include "instruments/profile.h"
#include "instruments/t2.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "setup/targets.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

/// A generic instrument with three targets: the circular prism at 1.5 (current foresight), a mini prism at
/// 1.6 and a reflectorless surface at 0 (current backsight).
struct TargetManager : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    targets.Add(CTarget("Circular", kTargetPrism, kPrismCircular, kCircularPrismConstant, 0));
    targets.Add(CTarget("Mini", kTargetPrism, kPrismMini, 17.5, 0));
    targets.Add(CTarget("Surface", kTargetReflectorless, kPrismReflectorless, 0.0, 0));
    targets.GetAt(0)->SetHeight(1.5);
    targets.GetAt(1)->SetHeight(1.6);
    targets.SetForesightIndex(0);
    targets.SetBacksightIndex(2);
    driver.SetTargetCollection(&targets);
    context.targetFile = folder.filePath("Settings.xml");
    context.defaultIndexes = &defaults;
    context.saveSettings = [this] {
      ++settingsSaved;
      return true;
    };
  }
  QString Height(double metres) const { return utility.FormatDistance(metres, {0, units::kMetre, 0, -1}); }

  QTemporaryDir folder;
  TscStat state;
  CSurveyUtility utility{&state};
  CTargetCollection targets;
  T2 driver;
  TargetIndexes defaults;
  TargetManagerContext context;
  int settingsSaved = 0;
  ScreenDriver screens;
};

TEST_F(TargetManager, TheSidesShowTheirTargetsAndABadHeightKeepsTheSide) {
  CTargetManager dialog(driver, targets, utility, context, 1);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    EXPECT_FALSE(dialog.IsForesightSide());
    EXPECT_FALSE(dialog.TemporaryEdit()->isVisible()) << "no temporary height on the backsight side";
    EXPECT_EQ(dialog.TargetCombo()->currentText(), "Surface");
    EXPECT_EQ(dialog.ConstantLine()->text(), "Prism constant: 0.0mm");
    screen.Tap("Foresight");
    EXPECT_TRUE(dialog.IsForesightSide());
    EXPECT_TRUE(dialog.TemporaryEdit()->isVisible());
    EXPECT_FALSE(dialog.TemporaryEdit()->isEnabled()) << "the temporary height is off";
    EXPECT_EQ(dialog.TargetCombo()->currentText(), "Circular");
    EXPECT_EQ(dialog.HeightEdit()->text(), Height(1.5));
    EXPECT_EQ(dialog.ConstantLine()->text(), "Prism constant: 34.4mm");

    screen.Type("Target height", "1.5xyz");
    screens.Expect("Target height", [](Screen& message) { message.Tap("OK"); });
    screen.Tap("Backsight");
    EXPECT_TRUE(dialog.IsForesightSide());
    EXPECT_FALSE(dialog.Button(CTargetManager::kBacksightSide)->isChecked());
    EXPECT_EQ(dialog.HeightEdit()->text(), "1.5xyz") << "a field that didn't parse keeps its text";
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  screens.Finish();
}

TEST_F(TargetManager, OkHandsTheChoicesToTheDriverTheFileAndTheProfile) {
  CTargetManager dialog(driver, targets, utility, context, 0);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    dialog.TargetCombo()->setCurrentIndex(1);
    emit dialog.TargetCombo()->activated(1);
    screen.Type("Target height", "1.7");
    screen.Tap("Temporary");
    EXPECT_TRUE(dialog.TemporaryEdit()->isEnabled());
    screen.Type("Temporary height", "2.25");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(targets.GetForesightIndex(), 1);
  EXPECT_DOUBLE_EQ(targets.GetAt(1)->GetHeight(), 1.7);
  EXPECT_EQ(driver.GetCurrentHeightKind(), 3);
  EXPECT_DOUBLE_EQ(driver.GetHeight(3), 2.25);
  EXPECT_DOUBLE_EQ(driver.GetPrismOffset(1), 0.0175);
  EXPECT_DOUBLE_EQ(driver.GetPrismOffset(2), 0.0);
  EXPECT_EQ(driver.CurrentProfile().GetForesightIndex(), 1);
  EXPECT_EQ(driver.CurrentProfile().GetBacksightIndex(), 2);
  EXPECT_EQ(settingsSaved, 1);
  CTargetCollection read;
  ASSERT_EQ(read.loadTargets(context.targetFile), 1);
  EXPECT_EQ(read.GetCount(), 3);

  // Opening with the temporary height current and switching it off gives back the earlier kind.
  CTargetManager again(driver, targets, utility, context, 0);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    EXPECT_TRUE(again.TemporaryEdit()->isEnabled());
    screen.Tap("Temporary");
    screen.Tap("OK");
  });
  EXPECT_EQ(again.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(driver.GetCurrentHeightKind(), 1);
}

TEST_F(TargetManager, TheDemonstrationInstrumentKeepsItsIndexesInTheDefaultsAndAFailedWriteIsTold) {
  context.indexesInDefaults = true;
  context.targetFile = folder.filePath("missing/Settings.xml");
  CTargetManager dialog(driver, targets, utility, context, 0);
  screens.Expect("CTargetManager", [&](Screen& screen) { screen.Tap("OK"); });
  screens.Expect("CPrompt", [](Screen& message) {
    EXPECT_TRUE(message.Message().contains("could not be written")) << message.Message().toStdString();
    message.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(defaults.foresight, 0);
  EXPECT_EQ(defaults.backsight, 2);
}

TEST_F(TargetManager, TheIndexesFollowTheirTargetsThroughADeletionInTheList) {
  targets.Add(CTarget("Pole", kTargetPrism, kPrismUserDefined, 30.0, 0));
  targets.SetForesightIndex(3);
  targets.SetBacksightIndex(1);
  CTargetManager dialog(driver, targets, utility, context, 1);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    screens.Expect("CTargetListDlg", [&](Screen& list) {
      list.TapRow(2);  // Mini, the backsight
      screens.Expect("CPrompt", [](Screen& ask) { ask.Tap("Yes"); });
      list.Tap("Delete");
      list.Tap("Close");
    });
    screen.Tap("Targets");
    EXPECT_EQ(dialog.WorkingIndex(true), 2) << "Pole moved up";
    EXPECT_EQ(dialog.WorkingIndex(false), 0) << "the deleted backsight takes the first listed target";
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(targets.GetCurrentTarget(1)->GetName(), "Pole");
  EXPECT_DOUBLE_EQ(driver.GetPrismOffset(1), 0.030);
  EXPECT_EQ(targets.GetCurrentTarget(2)->GetName(), "Circular");
}

TEST_F(TargetManager, TheEdmListSuitsTheTargetAndCancelGivesTheDriverItsModeBack) {
  {
    // Without a model there is no EDM mode to offer.
    CTargetManager dialog(driver, targets, utility, context, 0);
    screens.Expect("CTargetManager", [&](Screen& screen) {
      EXPECT_FALSE(dialog.EdmCombo()->isEnabled());
      EXPECT_EQ(dialog.EdmCombo()->currentText(), "No EDM mode suits this target");
      screen.Tap("Cancel");
    });
    dialog.DoModal();
    screens.Finish();
  }
  // A generic model with two prism modes and a reflectorless one.
  driver.SetInstrumentKind(kKindTotalStation);
  std::vector<int> prism;
  int reflectorlessModes = 0;
  for (const structT2Model& model : ModelTable()) {
    if (model.code == 0 || driver.SelectModel(model.code, 0) != 1 || driver.GetTargetFamily() != kFamilyGeneric)
      continue;
    prism.clear();
    reflectorlessModes = 0;
    for (int i = 0; i < 15 && !driver.GetEdmModeName(i).isEmpty(); ++i) {
      if (driver.IsReflectorlessEdmMode(i)) {
        ++reflectorlessModes;
      } else {
        prism.push_back(i);
      }
    }
    if (prism.size() > 1 && reflectorlessModes > 0) break;
  }
  ASSERT_GT(prism.size(), 1u);
  ASSERT_GT(reflectorlessModes, 0);
  const int firstPrism = prism[0], secondPrism = prism[1];
  const int prismModes = int(prism.size());
  driver.SetEdmMode(firstPrism, 0);
  CTargetManager dialog(driver, targets, utility, context, 1);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    EXPECT_EQ(dialog.EdmCombo()->count(), reflectorlessModes) << "the surface takes the reflectorless modes";
    screen.Tap("Foresight");
    EXPECT_EQ(dialog.EdmCombo()->count(), prismModes);
    const int item = dialog.EdmCombo()->findData(secondPrism);
    dialog.EdmCombo()->setCurrentIndex(item);
    emit dialog.EdmCombo()->activated(item);
    EXPECT_EQ(driver.CurrentProfile().edmModeIndex, secondPrism);
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  screens.Finish();
  EXPECT_EQ(driver.CurrentProfile().edmModeIndex, firstPrism);
  EXPECT_EQ(targets.GetAt(0)->GetEdmMode(), -1) << "the program's collection is untouched";
}

TEST_F(TargetManager, APrismAddedToTheDefaultTargetsIsInTheFileAfterOk) {
  CTargetCollection defaultsOnly;
  defaultsOnly.AddDefaultTargets();
  const int before = defaultsOnly.GetCount();
  CTargetManager dialog(driver, defaultsOnly, utility, context, 0);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    screens.Expect("CTargetListDlg", [&](Screen& list) {
      screens.Expect("New target", [](Screen& target) {
        target.Type("Name", "Pole prism");
        target.Type("Prism constant", "-11.3mm");
        target.Tap("Create");
      });
      list.Tap("New");
      list.Tap("Close");
    });
    screen.Tap("Targets");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  QFile file(context.targetFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray document = file.readAll();
  EXPECT_EQ(document.count("<Target "), before + 1);
  EXPECT_TRUE(document.contains("<PrismConstant>23.100000</PrismConstant>")) << "the 360 prism of the library";
  CTargetCollection read;
  ASSERT_EQ(read.loadTargets(context.targetFile), 1);
  ASSERT_EQ(read.GetCount(), before + 1);
  EXPECT_EQ(read.GetAt(before)->GetName(), "Pole prism");
  EXPECT_NEAR(read.GetAt(before)->GetConstant(), -11.3, 1e-9);
}

struct HeightDefaults : TargetManager {};

TEST_F(HeightDefaults, TheFirstBadFieldIsReportedAndGoodFieldsAreReformatted) {
  driver.SetDefaultHeightPrism(1.5);
  CTargetHeightDefaults dialog(driver, utility);
  screens.Expect("Default heights", [&](Screen& screen) {
    EXPECT_TRUE(dialog.ApplyBox()->isEnabled());
    EXPECT_EQ(dialog.Edit(CTargetHeightDefaults::kPrism)->text(), Height(1.5));
    screen.Type("Reflectorless height", "abc");
    EXPECT_EQ(dialog.Edit(CTargetHeightDefaults::kReflectorless)->text(), "abc");
    screen.Type("Temporary height", "x");
    screen.Type("Prism height", "1.8");
    EXPECT_EQ(dialog.Edit(CTargetHeightDefaults::kPrism)->text(), Height(1.8));
    screens.Expect("Target height", [](Screen& message) { message.Tap("OK"); });
    screen.Tap("OK");
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit(CTargetHeightDefaults::kReflectorless));
    EXPECT_EQ(dialog.Edit(CTargetHeightDefaults::kReflectorless)->selectedText(), "abc");
    screen.Type("Reflectorless height", "0.1");
    screen.Type("Temporary height", "2");
    screen.Check("Apply prism offsets on the instrument", false);
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_DOUBLE_EQ(driver.GetDefaultHeightPrism(), 1.8);
  EXPECT_DOUBLE_EQ(driver.GetDefaultHeightRL(), 0.1);
  EXPECT_DOUBLE_EQ(driver.GetDefaultHeightTemp(), 2.0);
  EXPECT_EQ(driver.GetPrismOffsetApply(), 0);
}

TEST_F(HeightDefaults, TheLibraryFamiliesNeitherShowNorKeepTheApplySwitch) {
  driver.SetInstrumentKind(kKindTotalStation);
  ASSERT_EQ(driver.SelectModel(0x10001, 0), 1);
  ASSERT_EQ(driver.GetTargetFamily(), kFamilyGeoCom);
  driver.SetPrismOffsetApply(1);
  CTargetHeightDefaults dialog(driver, utility);
  screens.Expect("Default heights", [&](Screen& screen) {
    EXPECT_FALSE(dialog.ApplyBox()->isEnabled());
    EXPECT_FALSE(dialog.ApplyBox()->isChecked());
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(driver.GetPrismOffsetApply(), 0);
}

}  // namespace

namespace {

struct TargetManagerUnderProject : TargetManager, ::testing::WithParamInterface<ProjectKind> {};

// Heights are typed and shown in the project's unit and held in metres; a mistyped height holds through the
// other buttons until it is mended.
TEST_P(TargetManagerUnderProject, HeightsTravelInTheProjectsUnitThroughTheDefaults) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, utility);
  driver.SetDefaultHeightPrism(2.0);
  CTargetManager dialog(driver, targets, utility, context, 0);
  screens.Expect("CTargetManager", [&](Screen& screen) {
    EXPECT_EQ(dialog.HeightEdit()->text(), utility.FormatDistance(form.Length(1.5), {})) << "1.5 m shown";
    screen.Type("Target height", "1,7x");
    screens.Expect("Target height", [](Screen& message) { message.Tap("OK"); });
    screen.Tap("Default heights");
    screens.Expect("Default heights", [&](Screen& defaults) {
      EXPECT_EQ(defaults.Dialog().findChild<CEditEx*>()->text(), utility.FormatDistance(form.Length(2.0), {}));
      defaults.Type("Prism height", "5.9");
      defaults.Tap("OK");
    });
    screen.Type("Target height", "5.4");
    screen.Tap("Default heights");
    EXPECT_NEAR(dialog.Working().GetAt(0)->GetHeight(), form.Metres(5.4), 1e-9);
    screen.Tap("Default");
    EXPECT_EQ(dialog.HeightEdit()->text(), utility.FormatDistance(5.9, {}));
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  screens.Finish();
  EXPECT_NEAR(driver.GetDefaultHeightPrism(), form.Metres(5.9), 1e-9);
  EXPECT_NEAR(targets.GetAt(0)->GetHeight(), form.Metres(5.9), 1e-9);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(TargetManagerUnderProject);

}  // namespace
