#include "coordsys/coordsys_fixture.h"
#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/list_dialog.h"
#include "coordsys/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <cmath>

namespace {

struct App : ICoordSysScreens {
  CGPSPosition position;
  CSurveyUtility units;
  int backups = 0;
  QString defaultSystem = QStringLiteral("UTM83-11");
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return {}; }
  QString GetDefaultHorzCoordSys() const override { return defaultSystem; }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override { ++backups; }
};

/// The row of the tree with `label`, searched below `under` (the whole tree when null).
COptionTreeItem* Row(COptionTree& tree, const QString& label, COptionTreeItem* under = nullptr) {
  COptionTreeItem* found = nullptr;
  tree.EnumItems(
      under ? under : tree.GetRootItem(),
      [&](COptionTree&, COptionTreeItem& item, long) {
        if (item.GetLabelText() != label) return true;
        found = &item;
        return false;
      },
      0);
  return found;
}

/// Types into a field row of the tree and leaves it, as the user does.
void TypeRow(COptionTree& tree, const QString& label, const QString& typed) {
  auto* row = static_cast<COptionTreeItemEdit*>(Row(tree, label));
  ASSERT_NE(row, nullptr) << label.toStdString();
  row->SetEditText(typed);
  row->CommitChanges();
}

QString RowText(COptionTree& tree, const QString& label) {
  auto* row = dynamic_cast<COptionTreeItemEdit*>(Row(tree, label));
  return row ? row->GetEditText() : QStringLiteral("<missing>");
}

/// Picks the entry of a choice row with `code`; its group is rebuilt when the queued notice arrives.
void Choose(COptionTree& tree, const QString& label, int code, const QString& group) {
  auto* choice = static_cast<COptionTreeItemComboBox*>(Row(tree, label, Row(tree, group)));
  ASSERT_NE(choice, nullptr);
  choice->SelectByData(code, true);
  choice->CommitChanges();
  QCoreApplication::processEvents();
}

class DefinitionDialogs : public CoordSysFolder {
 protected:
  /// "SITE:1" stored: transverse Mercator on Clarke 1866 with a three-parameter shift.
  static void StoreSite() { StoreSiteGrid("SITE:1", "Site grid", 1000, 2000); }

  App app;
};

}  // namespace

TEST_F(DefinitionDialogs, ANewDefinitionIsCheckedInOrderThenStoredAndListed) {
  CGeocsListDlg list(app);
  list.SetList({"UTM83-11"}, "UTM83-11");
  ScreenDriver driver;
  driver.Expect("CGeocsListDlg", [&](Screen& screen) {
    screen.Tap("New User-Defined");
    ASSERT_EQ(list.Collection().GetCount(), 2);
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_EQ(RowText(*list.Tree(), "SITE:1"), CLoadStr(text::UserDefinedMark));
    EXPECT_EQ(RowText(*list.Tree(), "UTM83-11"), CLoadStr(text::PredefinedMark));
    screen.Tap("OK");
  });
  driver.Expect("CGeocsDetailsDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::NewSystemTitle));
    auto& details = static_cast<CGeocsDetailsDlg&>(screen.Dialog());
    COptionTree& tree = *details.Tree();
    screen.Type("Key name", "SITE:1");
    screen.Type("Description", "Site grid");
    // Both choices wait on the prompt entry; the projection is missed first.
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::ChooseProjection));
      prompt.Tap("OK");
    });
    screen.Tap("OK");
    EXPECT_EQ(tree.GetFocusedItem(), Row(tree, CLoadStr(text::ProjectionChoice), Row(tree, "Projection")));

    Choose(tree, CLoadStr(text::ProjectionChoice), 3, CLoadStr(text::ProjectionGroup));
    auto* choice = static_cast<COptionTreeItemComboBox*>(
        Row(tree, CLoadStr(text::ProjectionChoice), Row(tree, CLoadStr(text::ProjectionGroup))));
    EXPECT_EQ(choice->Combo()->findText(CLoadStr(text::ChooseEntry)), -1) << "no prompt entry once chosen";
    TypeRow(tree, CLoadStr(text::FieldOriginLongitude), "117w");
    EXPECT_TRUE(RowText(tree, CLoadStr(text::FieldOriginLongitude)).startsWith("W117")) << "west is negative";
    // A text the angle reader refuses is reported, not taken silently as 0.
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_FALSE(prompt.Message().isEmpty());
      prompt.Tap("OK");
    });
    TypeRow(tree, CLoadStr(text::FieldOriginLatitude), "12q");
    QCoreApplication::processEvents();
    Row(tree, CLoadStr(text::FieldOriginLatitude))->Activate();
    TypeRow(tree, CLoadStr(text::FieldOriginLatitude), "34");
    TypeRow(tree, CLoadStr(text::FieldScale), "0.9999");
    TypeRow(tree, CLoadStr(text::FieldFalseEasting), "1000");
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::ProjectionValueMissing) + CLoadStr(text::FieldFalseNorthing));
      prompt.Tap("OK");
    });
    screen.Tap("OK");
    EXPECT_EQ(tree.GetFocusedItem(), Row(tree, CLoadStr(text::FieldFalseNorthing)));
    TypeRow(tree, CLoadStr(text::FieldFalseNorthing), "2000");

    Choose(tree, CLoadStr(text::DatumMethodChoice), 11, CLoadStr(text::DatumGroup));
    TypeRow(tree, CLoadStr(text::FieldTranslationX), "-8");
    TypeRow(tree, CLoadStr(text::FieldTranslationY), "160");
    TypeRow(tree, CLoadStr(text::FieldTranslationZ), "176");
    TypeRow(tree, CLoadStr(text::FieldSemiMajor), "6378206.4");
    TypeRow(tree, CLoadStr(text::FieldSemiMinor), "6356583.8");
    EXPECT_TRUE(RowText(tree, CLoadStr(text::FieldFlattening)).startsWith("294.97")) << "computed from the axes";
    screen.Tap("OK");
  });
  EXPECT_EQ(list.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(app.backups, 1);

  CGPSPosition position;
  double latitude = 34.5, longitude = -116.5, north = 0, east = 0;
  ASSERT_EQ(position.Convert("LL84", &latitude, &longitude, nullptr, "SITE:1", &north, &east, nullptr, 1), 1);
  // cs2cs EPSG:4326 +to +proj=tmerc +lon_0=-117 +lat_0=34 +k_0=0.9999 +x_0=1000 +y_0=2000 +a=6378206.4
  //       +b=6356583.8 +towgs84=-8,160,176
  EXPECT_NEAR(east, 46995.2126, 0.001);
  EXPECT_NEAR(north, 57567.9114, 0.001);
}

TEST_F(DefinitionDialogs, AnEditIsStoredWithANoticeAndADeletionWaitsForTheCaller) {
  StoreSite();
  CGeocsListDlg list(app);
  list.SetList({"UTM83-11", "SITE:1", "NOT:THERE"}, "SITE:1");
  QStringList names, removed{"OLD:1"};
  ScreenDriver driver;
  driver.Expect("CGeocsListDlg", [&](Screen& screen) {
    EXPECT_EQ(list.Collection().GetCount(), 2) << "names that do not locate are dropped";
    EXPECT_TRUE(screen.Button("Edit User-Defined")->isEnabled());
    screen.Tap("Edit User-Defined");
    // Tapping the root row clears the choice.
    list.OnOptionTreeNotify(kItemClicked, Row(*list.Tree(), CLoadStr(text::SystemListRoot)));
    EXPECT_EQ(list.SelectedIndex(), -1);
    EXPECT_FALSE(screen.Button("Edit User-Defined")->isEnabled());
    EXPECT_FALSE(screen.Button("Remove From List")->isEnabled());
    COptionTreeItem* site = Row(*list.Tree(), "SITE:1");
    list.Tree()->SetFocusedItem(site);
    list.OnOptionTreeNotify(kItemClicked, site);
    screen.Tap("Delete User-Defined");
    EXPECT_EQ(list.SelectedIndex(), 0) << "the new last entry";
    EXPECT_FALSE(screen.Button("Delete User-Defined")->isEnabled()) << "UTM83-11 is predefined";
    screen.Tap("OK");
  });
  driver.Expect("CGeocsDetailsDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::EditSystemTitle));
    EXPECT_FALSE(screen.Field("Key name")->isEnabled());
    TypeRow(*static_cast<CGeocsDetailsDlg&>(screen.Dialog()).Tree(), CLoadStr(text::FieldFalseEasting), "1500");
    driver.Expect("CPrompt", [](Screen& info) {
      EXPECT_EQ(info.Message(), CLoadStr(text::ChangesAfterRestart));
      info.Tap("OK");
    });
    screen.Tap("OK");
  });
  ASSERT_EQ(list.DoModal(), IdOk);
  driver.Finish();
  list.GetList(names, removed);
  EXPECT_EQ(names, QStringList{"UTM83-11"});
  EXPECT_EQ(removed, (QStringList{"OLD:1", "SITE:1"}));
  CGeoCoordSys site;
  site.SetName("SITE:1");
  ASSERT_TRUE(site.IsValid()) << "deleting is the caller's";
  CGPSPosition position;
  double north = 2000, east = 1000, latitude = 0, longitude = 0;
  ASSERT_EQ(position.Convert("SITE:1", &north, &east, nullptr, "LL84", &latitude, &longitude, nullptr, 1), 1);
  // cs2cs with +x_0=1500 and the site's other parameters: 34.000029 -117.006276
  EXPECT_NEAR(latitude, 34.000029, 1e-6);
  EXPECT_NEAR(longitude, -117.006276, 1e-6) << "the stored edit moved the false easting";
}

// The focus on the list's root row, moved without a notice, as a tree may move it: the chosen entry stays and
// so does the Remove button, but the focused row is no entry of the list.
TEST_F(DefinitionDialogs, RemovingARowThatIsNoEntryIsToldAndNotTakenForSuccess) {
  CGeocsListDlg list(app);
  list.SetList({"UTM83-11"}, "UTM83-11");
  ScreenDriver driver;
  driver.Expect("CGeocsListDlg", [&](Screen& screen) {
    list.Tree()->SetFocusedItem(Row(*list.Tree(), CLoadStr(text::SystemListRoot)));
    driver.Expect("CPrompt", [&](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::NotInListTitle));
      EXPECT_EQ(prompt.Title(), CLoadStr(text::SystemListTitle));
      prompt.Tap("OK");
    });
    screen.Tap("Remove From List");
    EXPECT_EQ(list.Collection().GetCount(), 1);
    EXPECT_EQ(RowText(*list.Tree(), "UTM83-11"), CLoadStr(text::PredefinedMark)) << "the list is shown again whole";
    screen.Tap("OK");
  });
  ASSERT_EQ(list.DoModal(), IdOk);
  driver.Finish();
}

TEST_F(DefinitionDialogs, AViewShowsTheDefinitionReadOnlyAndOkOnlyCloses) {
  StoreSite();
  for (const QString name : {"UTM83-11", "SITE:1"}) {
    CGeoCoordSys system;
    system.SetName(name);
    CGeocsDetailsDlg details(app);
    details.SetCoordSys(&system, true);
    ScreenDriver driver;
    driver.Expect("CGeocsDetailsDlg", [&](Screen& screen) {
      EXPECT_EQ(screen.Title(), CLoadStr(name == "SITE:1" ? text::EditSystemTitle : text::SystemDetailsTitle));
      COptionTree& tree = *details.Tree();
      EXPECT_TRUE(RowText(tree, CLoadStr(text::ProjectionChoice)).size() > 0);
      int editable = 0;
      tree.EnumItems(
          tree.GetRootItem(),
          [&](COptionTree&, COptionTreeItem& item, long) {
            if (item.GetItemType() == OptionItemKind::Edit && !item.IsReadOnly()) ++editable;
            return true;
          },
          0);
      EXPECT_EQ(editable, 0);
      screen.Tap("OK");
    });
    EXPECT_EQ(details.DoModal(), IdOk);
    driver.Finish();
    EXPECT_EQ(details.GetResult(), nullptr) << name.toStdString();
  }
  EXPECT_EQ(app.backups, 0);
}

TEST_F(DefinitionDialogs, ACopyStartsFromThePickedSystemAndNeedsAPick) {
  StoreSite();
  CGeocsListDlg list(app);
  list.SetList({"SITE:1"}, "SITE:1");
  ScreenDriver driver;
  driver.Expect("CGeocsListDlg", [&](Screen& screen) {
    screen.Tap("Copy Predefined");  // the picker is cancelled: SITE:1 stays selected and is not copied
    screen.Tap("Copy Predefined");
    ASSERT_EQ(list.Collection().GetCount(), 2);
    EXPECT_EQ(list.Collection().GetAt(1)->GetName(), "UTM83-11") << "a cancelled copy keeps the added system";
    screen.Tap("Copy Predefined");
    EXPECT_EQ(list.Collection().GetAt(1)->GetName(), "COPY:1");
    EXPECT_TRUE(list.Collection().GetAt(1)->IsUserDefined());
    screen.Tap("Cancel");
  });
  driver.Expect("CGeoPredefDlg", [](Screen& screen) { screen.Tap("Cancel"); });
  driver.Expect("CGeoPredefDlg", [](Screen& screen) { screen.Tap("OK"); });
  driver.Expect("CGeocsDetailsDlg", [](Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::CopySystemTitle));
    screen.Tap("Cancel");
  });
  driver.Expect("CGeoPredefDlg", [](Screen& screen) { screen.Tap("OK"); });
  driver.Expect("CGeocsDetailsDlg", [](Screen& screen) {
    EXPECT_EQ(screen.Read("Key name"), "UTM83-11");
    screen.Type("Key name", "COPY:1");
    screen.Tap("OK");
  });
  EXPECT_EQ(list.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(app.backups, 1);
}

TEST_F(DefinitionDialogs, ASystemTheRecordsCannotHoldWholeIsNotCopied) {
  // Its grid is turned by another angle than its azimuth, which no field of a definition holds.
  app.defaultSystem = "EPSG29873";
  CGeocsListDlg list(app);
  ScreenDriver driver;
  driver.Expect("CGeocsListDlg", [&](Screen& screen) {
    screen.Tap("Copy Predefined");
    EXPECT_EQ(list.Collection().GetAt(0)->GetName(), "EPSG29873") << "the picked system stays listed";
    screen.Tap("Cancel");
  });
  driver.Expect("CGeoPredefDlg", [](Screen& screen) { screen.Tap("OK"); });
  driver.Expect("CPrompt", [](Screen& refused) {
    EXPECT_EQ(refused.Message(), CLoadStr(text::CopyRefused));
    refused.Tap("OK");
  });
  EXPECT_EQ(list.DoModal(), IdCancel);
  driver.Finish();
}

TEST_F(DefinitionDialogs, ANewSystemOfAUsedNameReplacesItOnlyWhenConfirmed) {
  StoreSite();
  CGeoCoordSys site;
  site.SetName("SITE:1");
  CGeocsDetailsDlg details(app);
  details.SetCopy(true);
  details.SetCoordSys(&site, false);
  ScreenDriver driver;
  driver.Expect("CGeocsDetailsDlg", [&](Screen& screen) {
    driver.Expect("CPrompt", [](Screen& ask) {
      EXPECT_EQ(ask.Message(), "SITE:1" + CLoadStr(text::ReplaceExistingSystem));
      ask.Tap("No");
    });
    screen.Tap("OK");
    EXPECT_EQ(screen.Dialog().focusWidget(), screen.Field("Key name"));
    driver.Expect("CPrompt", [](Screen& ask) { ask.Tap("Yes"); });
    screen.Tap("OK");
  });
  EXPECT_EQ(details.DoModal(), IdOk);
  driver.Finish();
  EXPECT_NE(details.GetResult(), nullptr);
}
