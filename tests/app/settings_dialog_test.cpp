// The program settings screen: its sections by open mode, the unit lists, the values it refuses and the
// settings it writes back.

#include "app/settings_dialog.h"

#include "app/application.h"
#include "app/texts.h"

#include "landxml/document.h"
#include "stakeout/stake_manager.h"
#include "support/program_site.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

/// The row of the tree with `label` (under the section with `section`, when given).
template <typename Item = COptionTreeItem>
Item* Row(COptionTree& tree, const Text& label, const Text* section = nullptr) {
  Item* found = nullptr;
  tree.EnumItems(
      nullptr,
      [&](COptionTree&, COptionTreeItem& item, long) {
        const bool inSection =
            !section || (item.GetParentItem() && item.GetParentItem()->GetLabelText() == CLoadStr(*section));
        if (!found && inSection && item.GetLabelText() == CLoadStr(label)) found = dynamic_cast<Item*>(&item);
        return false;
      },
      0);
  return found;
}

std::vector<std::intptr_t> Entries(COptionTreeItemComboBox* list) {
  std::vector<std::intptr_t> data;
  for (int i = 0; i < list->Combo()->count(); ++i) data.push_back(list->Combo()->itemData(i).value<std::intptr_t>());
  return data;
}

void Choose(COptionTreeItemComboBox* list, std::intptr_t datum, CSettingsDlg& dialog) {
  list->SelectByData(datum, true);
  dialog.OnOptionTreeNotify(kItemChanged, list);
}

/// Runs the screen; `work` fills it in once it is shown and ends it.
void RunScreen(CSettingsDlg& dialog, const std::function<void()>& work) {
  QTimer::singleShot(0, &dialog, work);
  dialog.DoModal();
}

struct Program {
  CQuenterlodeApp app;
};

/// New projects in metres to three decimals, as the unit tests start.
void MetresToThreeDecimals(CQuenterlodeApp& app) {
  app.Units().SetDistanceUnit(1, true);
  app.Units().SetDistancePrecision(3, true);
}

}  // namespace

TEST(SettingsDialog, EachOpenModeBuildsItsSectionsOnly) {
  Program program;
  const struct {
    int mode;
    std::vector<const Text*> sections;
  } cases[] = {
      {CSettingsDlg::AllSections,
       {&text::SetDisplay, &text::SetPoints, &text::SetMapLabels, &text::SetUnits, &text::SetGnss, &text::SetInput,
        &text::SetStations, &text::SetStakeout, &text::SetGeneral}},
      {CSettingsDlg::StakeoutOnly, {&text::SetStakeout}},
      {CSettingsDlg::StationsOnly, {&text::SetStations}},
      {CSettingsDlg::MapLabelsOnly, {&text::SetMapLabels}},
  };
  for (const auto& [mode, sections] : cases) {
    CSettingsDlg dialog(program.app, mode);
    RunScreen(dialog, [&] {
      QStringList built, expected;
      for (COptionTreeItem* root = dialog.Tree().GetRootItem()->GetChild(); root; root = root->GetSibling())
        built << root->GetLabelText();
      for (const Text* section : sections) expected << CLoadStr(*section);
      EXPECT_EQ(built, expected) << mode;
      dialog.EndDialog(IdCancel);
    });
  }
}

TEST(SettingsDialog, TheProgramShowsItModelesslyKeepsItHiddenAndAFreshOpeningReplacesIt) {
  Program program;
  program.app.OpenSettingsDlg(CSettingsDlg::AllSections);
  QPointer<CSettingsDlg> first = program.app.SettingsDlg();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->IsModal());
  Screen(*first).Tap("Cancel");
  ASSERT_TRUE(first) << "the program keeps the screen";
  EXPECT_FALSE(first->isVisible()) << "Cancel hides it";
  program.app.OpenSettingsDlg(CSettingsDlg::MapLabelsOnly);
  EXPECT_FALSE(first) << "the kept screen goes at the next opening";
  CSettingsDlg* second = program.app.SettingsDlg();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  const COptionTreeItem* root = second->Tree().GetRootItem()->GetChild();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetLabelText(), CLoadStr(text::SetMapLabels));
  EXPECT_EQ(root->GetSibling(), nullptr) << "the map labels alone, as the open mode says";
}

TEST(SettingsDialog, TheStationsModeWritesItsSectionBack) {
  Program program;
  CSettingsDlg dialog(program.app, CSettingsDlg::StationsOnly);
  RunScreen(dialog, [&] {
    Row<COptionTreeItemComboBox>(dialog.Tree(), text::SetStationFormat)->SelectByData(2, true);
    Row<COptionTreeItemCheckBox>(dialog.Tree(), text::SetForceTangential)->SetCheck(false);
    Screen(dialog).Tap("OK");
  });
  EXPECT_EQ(program.app.Units().StationFormat, 2);
  EXPECT_EQ(program.app.Settings().stationFormat, 2);
  EXPECT_FALSE(program.app.Settings().forceTangential);
}

TEST(SettingsDialog, EachStationFormatIsNamedByTheStationItWrites) {
  Program program;
  CSettingsDlg dialog(program.app, CSettingsDlg::StationsOnly);
  RunScreen(dialog, [&] {
    CComboEx* list = Row<COptionTreeItemComboBox>(dialog.Tree(), text::SetStationFormat)->Combo();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    CSurveyUtility& units = program.app.Units();
    const int kept = units.StationFormat;
    for (int i = 0; i < list->count(); ++i) {
      units.StationFormat = static_cast<int>(list->itemData(i).toLongLong());
      EXPECT_EQ(list->itemText(i).toStdString(), units.FormatDistance(1000, {1, 1, 1, 3}).toStdString())
          << "station format " << units.StationFormat;
    }
    units.StationFormat = kept;
    Screen(dialog).Tap("Cancel");
  });
}

TEST(SettingsDialog, TheUnitListsFollowTheChosenFamily) {
  Program program;
  MetresToThreeDecimals(program.app);
  CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
  RunScreen(dialog, [&] {
    COptionTree& tree = dialog.Tree();
    auto* family = Row<COptionTreeItemComboBox>(tree, text::SetDistanceUnit);
    auto* form = Row<COptionTreeItemComboBox>(tree, text::SetDistanceForm);
    auto* decimals = Row<COptionTreeItemComboBox>(tree, text::SetDistanceDecimals);
    EXPECT_TRUE(form->IsHidden());
    EXPECT_TRUE(Entries(form).empty());
    EXPECT_EQ(Entries(decimals), (std::vector<std::intptr_t>{0, 1, 2, 3, 4, 5, 6}));
    Choose(family, 2, dialog);
    EXPECT_FALSE(form->IsHidden());
    EXPECT_EQ(Entries(form), (std::vector<std::intptr_t>{2, 3}));
    EXPECT_EQ(form->GetSelectedData(), 2);
    Choose(family, 4, dialog);
    EXPECT_EQ(Entries(form), (std::vector<std::intptr_t>{4, 5}));
    Choose(form, 5, dialog);
    EXPECT_EQ(Entries(decimals), (std::vector<std::intptr_t>{16}));
    EXPECT_FALSE(decimals->Combo()->isEnabled());
    Choose(form, 4, dialog);
    EXPECT_EQ(decimals->GetSelectedData(), 2) << "the decimals that US survey feet start with";
    dialog.EndDialog(IdCancel);
  });
  EXPECT_EQ(program.app.Units().GetDistanceUnit(true), 1) << "Cancel writes nothing back";
}

TEST(SettingsDialog, OkKeepsTheUnitsOfNewProjectsInTheProgramAndInItsSettings) {
  Program program;
  MetresToThreeDecimals(program.app);
  CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
  RunScreen(dialog, [&] {
    COptionTree& tree = dialog.Tree();
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetDistanceUnit), 2, dialog);
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetAngleUnit), 12, dialog);
    Row<COptionTreeItemComboBox>(tree, text::SetDistanceDecimals)->SelectByData(4, true);
    Row<COptionTreeItemComboBox>(tree, text::SetAngleDecimals)->SelectByData(5, true);
    Row<COptionTreeItemComboBox>(tree, text::SetDirection)->SelectByData(2, true);
    Screen(dialog).Tap("OK");
  });
  CSurveyUtility& units = program.app.Units();
  EXPECT_EQ(units.GetDistanceUnit(true), 2);
  EXPECT_EQ(units.GetDistancePrecision(true), 4);
  EXPECT_EQ(units.GetAngleUnit(true), 12);
  EXPECT_EQ(units.GetAnglePrecision(true), 5);
  EXPECT_EQ(units.GetDirectionType(true), 2);
  const AppSettings& s = program.app.Settings();
  EXPECT_EQ(s.defaultLengthUnit, 2);
  EXPECT_EQ(s.defaultLengthPrec, 4);
  EXPECT_EQ(s.defaultAngleUnit, 12);
  EXPECT_EQ(s.defaultAnglePrec, 5);
  EXPECT_EQ(s.defaultDirection, 2);
}

TEST(SettingsDialog, DecimalsChosenOnTheScreenStayChosenWhenAUnitListChanges) {
  Program program;
  MetresToThreeDecimals(program.app);
  program.app.Units().SetAngleUnit(8, true);
  program.app.Units().SetAnglePrecision(1, true);
  CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
  RunScreen(dialog, [&] {
    COptionTree& tree = dialog.Tree();
    auto* decimals = Row<COptionTreeItemComboBox>(tree, text::SetDistanceDecimals);
    auto* angleDecimals = Row<COptionTreeItemComboBox>(tree, text::SetAngleDecimals);
    decimals->SelectByData(5, true);
    angleDecimals->SelectByData(7, true);
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetDistanceUnit), 4, dialog);
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetAngleUnit), 12, dialog);
    EXPECT_EQ(decimals->GetSelectedData(), 5);
    EXPECT_EQ(angleDecimals->GetSelectedData(), 7);
    Screen(dialog).Tap("OK");
  });
  EXPECT_EQ(program.app.Units().GetDistanceUnit(true), 4);
  EXPECT_EQ(program.app.Units().GetDistancePrecision(true), 5);
  EXPECT_EQ(program.app.Units().GetAngleUnit(true), 12);
  EXPECT_EQ(program.app.Units().GetAnglePrecision(true), 7);
}

TEST(SettingsDialog, TheToleranceIsShownAndTypedInTheProjectsDistanceUnit) {
  Program program;
  const ProjectForm form = FormOf(ProjectKind::Unfriendly);
  UseProject(form, program.app.Units());
  program.app.Units().SetDistancePrecision(3, false);
  program.app.Settings().tolerance = 0.03;
  CSettingsDlg dialog(program.app, CSettingsDlg::StakeoutOnly);
  RunScreen(dialog, [&] {
    auto* tolerance = Row<COptionTreeItemEdit>(dialog.Tree(), text::SetTolerance);
    EXPECT_EQ(tolerance->GetEditText(), "0.098'") << "0.03 m is 0.0984 US survey feet";
    tolerance->SetEditText(QStringLiteral("0.25"));
    Screen(dialog).Tap("OK");
  });
  EXPECT_NEAR(program.app.Settings().tolerance, 0.25 * 1200.0 / 3937.0, 1e-12);
}

TEST(SettingsDialog, ValuesThatCantBeUsedKeepTheScreenOpenWithTheirRowSelected) {
  Program program;
  program.app.Settings().tolerance = 0.0254;
  program.app.Settings().startTips = 5;
  program.app.Settings().bluetoothOff = true;
  program.app.Settings().refModeTs = 7;             // the reference line, which the list does not offer
  program.app.Settings().gpsRealTimeMaxAge = 2.55;  // shown to one decimal
  program.app.ApplySettingsToOwners();
  const int hudFontSize = program.app.Settings().hudFontSize;
  const double maxAge = program.app.Settings().gpsRealTimeMaxAge;
  const struct {
    const Text* label;
    const char* typed;
  } refused[] = {{&text::SetRangeMin, "999999"}, {&text::SetRangeMin, "99999999999"},
                 {&text::SetScale, "abc"},       {&text::SetScale, "-1"},
                 {&text::SetScale, "nan"},       {&text::SetScale, "inf"},
                 {&text::SetMaxAge, "nan"},      {&text::SetMaxAge, "-5"},
                 {&text::SetHudFont, "x"},       {&text::SetHudFont, "inf"},
                 {&text::SetHudFont, "1e10"},    {&text::SetTolerance, "zz"}};
  for (const auto& [label, typed] : refused) {
    CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
    ScreenDriver driver;
    driver.Expect("CSettingsDlg", [&](Screen& screen) {
      auto* edit = Row<COptionTreeItemEdit>(dialog.Tree(), *label);
      edit->SetEditText(QString::fromLatin1(typed));
      screen.Tap("OK");
      EXPECT_TRUE(dialog.isVisible()) << typed;
      EXPECT_TRUE(edit->IsSelected()) << typed;
      dialog.EndDialog(IdCancel);
    });
    // A tolerance that can't be read is told first, by the evaluator's own message.
    if (label == &text::SetTolerance) driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
    driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
    dialog.DoModal();
    driver.Finish();
  }
  EXPECT_DOUBLE_EQ(program.app.Settings().defaultScale, 1.0);
  EXPECT_EQ(program.app.Settings().hudFontSize, hudFontSize) << "never INT_MIN";
  EXPECT_DOUBLE_EQ(program.app.Settings().gpsRealTimeMaxAge, maxAge);

  // Untouched, the rounded tolerance and the hidden settings keep their stored values.
  CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
  RunScreen(dialog, [&] { Screen(dialog).Tap("OK"); });
  EXPECT_DOUBLE_EQ(program.app.Settings().tolerance, 0.0254);
  EXPECT_EQ(program.app.Settings().startTips, 5);
  EXPECT_TRUE(program.app.Settings().bluetoothOff);
  EXPECT_EQ(program.app.Settings().refModeTs, 7);
  EXPECT_DOUBLE_EQ(program.app.Settings().gpsRealTimeMaxAge, 2.55);
}

TEST(SettingsDialog, CancelAfterARefusedOkKeepsNoneOfTheOtherEdits) {
  Program program;
  program.app.Settings().gpsRealTimeMaxAge = 5;
  program.app.Settings().hudFontSize = 12;
  program.app.LandXml().InitDocument(0);
  ASSERT_NE(program.app.LandXml().GetPointDatabaseSurface(), nullptr);
  program.app.StakeSurface() = program.app.LandXml().GetPointDatabaseSurface()->getName();
  CSettingsDlg dialog(program.app, CSettingsDlg::AllSections);
  ScreenDriver driver;
  driver.Expect("CSettingsDlg", [&](Screen& screen) {
    auto* surface = Row<COptionTreeItemComboBox>(dialog.Tree(), text::SetStakeSurface);
    ASSERT_NE(surface->GetSelectedData(), 0) << "the staking surface is offered and chosen";
    surface->SelectByData(0, true);
    Row<COptionTreeItemEdit>(dialog.Tree(), text::SetMaxAge)->SetEditText(QStringLiteral("77"));
    Row<COptionTreeItemEdit>(dialog.Tree(), text::SetHudFont)->SetEditText(QStringLiteral("x"));
    screen.Tap("OK");
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(program.app.Settings().gpsRealTimeMaxAge, 5) << "a refused OK applied the maximum age";
    screen.Tap("Cancel");
  });
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
  dialog.DoModal();
  driver.Finish();
  EXPECT_EQ(program.app.Settings().gpsRealTimeMaxAge, 5) << "Cancel kept the maximum age typed before";
  EXPECT_EQ(program.app.Settings().hudFontSize, 12);
  EXPECT_EQ(program.app.StakeSurface(), program.app.LandXml().GetPointDatabaseSurface()->getName())
      << "Cancel kept the staking surface taken away before";
}

TEST(SettingsDialog, WithAProjectOpenTheReferencePointAndLineShowForTheirModesAndAreWrittenBack) {
  QTemporaryDir home;
  MakeSite(home);
  const auto work = [](CSettingsDlg& dialog) {
    COptionTree& tree = dialog.Tree();
    auto* point = Row<COptionTreeItemEdit>(tree, text::SetRefPointName);
    auto* from = Row<COptionTreeItemEdit>(tree, text::SetRefLine1);
    auto* to = Row<COptionTreeItemEdit>(tree, text::SetRefLine2);
    ASSERT_TRUE(point && from && to);
    EXPECT_TRUE(point->IsHidden());
    EXPECT_FALSE(from->IsHidden());
    EXPECT_FALSE(to->IsHidden());
    EXPECT_EQ(from->GetEditText(), "1");
    from->SetEditText("5");
    to->SetEditText("6");
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetRefModeGs), 4, dialog);
    EXPECT_FALSE(point->IsHidden()) << "either family's mode 4 shows the point";
    EXPECT_FALSE(from->IsHidden()) << "and the total station's 7 still the line";
    Choose(Row<COptionTreeItemComboBox>(tree, text::SetRefModeTs), 1, dialog);
    EXPECT_TRUE(from->IsHidden());
    EXPECT_TRUE(to->IsHidden());
  };
  CSettingsDlg* shown = nullptr;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        StkManager& manager = app.GetStkManager();
        manager.RefModeTS = 7;  // the reference line, which the list does not offer
        manager.RefModeGS = 0;
        manager.SetRefLine1("1");
        CSettingsDlg dialog(app, CSettingsDlg::StakeoutOnly);
        shown = &dialog;
        dialog.DoModal();
        EXPECT_EQ(manager.RefModeTS, 1);
        EXPECT_EQ(manager.RefModeGS, 4);
        EXPECT_EQ(manager.GetRefLine1(), "5");
        EXPECT_EQ(manager.GetRefLine2(), "6");
      },
      [&](ScreenDriver& screens) {
        screens.Expect("CSettingsDlg", [&](Screen& screen) {
          work(*shown);
          screen.Tap("OK");
        });
      });
}
