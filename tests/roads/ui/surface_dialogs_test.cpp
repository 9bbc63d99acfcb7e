#include "roads/ui/surface_dialogs.h"

#include "../surface_test_host.h"
#include "map/model.h"
#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "roads/texts.h"
#include "support/linked_vertex.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "unit_messages.h"
#include "units/utility_prompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using lx::SurfaceQV;

namespace {

class Screens : public ISurfaceScreens {
 public:
  explicit Screens(TestSurfaceHost& host) : manager(host), managerDialog(manager, *this), volumes(host, *this) {}
  CSurfaceMgrDlg& SurfaceManagerDialog() override { return managerDialog; }
  CSurfaceVolumeDlg& SurfaceVolumeDialog() override { return volumes; }
  void ShowSurfaceToolbar(int show) override { toolbar = show; }
  void SetMouseOperator(int op, CSurfaceToolbar*) override { mouse = op; }
  void ResetMouseOperator() override { mouse = 0; }
  void ReturnToMainMenu() override { ++mainMenu; }
  /// The volume dialog shown and refreshed once the surface of `host`'s point database is built.
  CSurfaceVolumeDlg& ShowVolumesOverPdb(TestSurfaceHost& host) {
    manager.ToggleSurface(host.Pdb());
    volumes.ShowModeless(true);
    QCoreApplication::processEvents();
    volumes.Refresh();
    return volumes;
  }

  CSurfaceManager manager;
  CSurfaceMgrDlg managerDialog;
  CSurfaceVolumeDlg volumes;
  int toolbar = -1, mouse = -1, mainMenu = 0;
};

QString WriteFile(const QString& path, const std::string& stored) {
  SurfaceLibrary other;
  other.twAddListStart("pile");
  for (auto [e, n, z] : {std::tuple{0.0, 0.0, 1.0}, {10.0, 0.0, 1.0}, {10.0, 10.0, 1.0}, {0.0, 10.0, 1.0}})
    other.twAddListPnt(e, n, z);
  other.twAddListEnd();
  EXPECT_TRUE(other.twWriteTWBfile("pile", path, stored));
  return path;
}

using Vertex = LinkedVertex;

}  // namespace

TEST(SurfaceManagerDialog, TheTreeShowsGroupsSurfacesAndPartsAndIconTapsSwitchThem) {
  TestSurfaceHost host;
  host.AddStockpile();
  Screens screens(host);
  ASSERT_EQ(screens.manager.LoadFile(WriteFile(host.folder + "ground.twb", "Ground")),
            CSurfaceManager::LoadResult::Loaded);
  CSurfaceMgrDlg& dialog = screens.managerDialog;
  dialog.ShowModeless(true);
  dialog.RefreshTree();
  QTreeWidget* tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* user = tree->topLevelItem(0);
  EXPECT_EQ(user->text(0), "User Surfaces");
  ASSERT_EQ(user->childCount(), 1);
  QTreeWidgetItem* pdb = user->child(0);
  ASSERT_EQ(pdb->childCount(), 3);
  EXPECT_EQ(pdb->child(2)->text(0), "Edges");

  tree->setCurrentItem(user);
  EXPECT_FALSE(dialog.Button(CSurfaceMgrDlg::kRemove)->isEnabled()) << "the user surfaces can't be removed";
  tree->setCurrentItem(pdb);
  EXPECT_FALSE(dialog.Button(CSurfaceMgrDlg::kRemove)->isEnabled());
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_TRUE(dialog.Button(CSurfaceMgrDlg::kRemove)->isEnabled());

  dialog.TapIcon(pdb);
  EXPECT_TRUE(host.Pdb().built);
  EXPECT_EQ(host.active, &host.Pdb());
  dialog.TapIcon(pdb->child(0));
  EXPECT_FALSE(host.Pdb().hasFlag(lx::kFlagDisplay2000));
  EXPECT_EQ(host.active, &host.Pdb()) << "a part's tap leaves the active surface";

  // Adding mode puts a new group's entry after the others and leaves the rest.
  screens.manager.LoadFile(WriteFile(host.folder + "more.twb", "More"));
  dialog.RefreshTree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->child(0), pdb);

  // Remove takes exactly the selected file group.
  tree->setCurrentItem(tree->topLevelItem(1));
  dialog.OnRemove();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "more");
  EXPECT_EQ(host.document.GetSurfaces()->Lookup("ground"), nullptr);

  dialog.OnCancel();
  EXPECT_EQ(host.saved, 1) << "closing saves the project file";
  EXPECT_EQ(screens.mainMenu, 1);
}

TEST(SurfaceManagerDialog, AnUnbuiltOrMissingSurfaceIsRefusedWithItsMessage) {
  TestSurfaceHost host;
  Screens screens(host);
  CSurfaceMgrDlg& dialog = screens.managerDialog;
  dialog.ShowModeless(true);
  QCoreApplication::processEvents();  // The modeless window's opening passes before the driver watches.
  dialog.RefreshTree();
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::SurfaceNotSelected));
    screen.Tap("OK");
  });
  dialog.OnWrite();
  driver.Finish();
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::BackgroundCannotRemove)) << "the one text of a removal refused";
    screen.Tap("OK");
  });
  dialog.OnRemove();
  driver.Finish();
  dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0)->child(0)->child(1));
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::SurfaceNotBuilt)) << "a part of an unbuilt surface";
    screen.Tap("OK");
  });
  dialog.OnWrite();
  driver.Finish();
  dialog.ShowStatistics();  // Nothing opens for an unbuilt surface.
  driver.Finish();
}

TEST(SurfaceVolumeDialog, ChoicesFollowTheBuiltSurfacesAndTheReportGoesToTheHistory) {
  TestSurfaceHost host;
  host.AddStockpile();
  Screens screens(host);
  CSurfaceVolumeDlg& dialog = screens.ShowVolumesOverPdb(host);
  EXPECT_FALSE(dialog.AgainstSurface()->isEnabled()) << "one built surface: only the elevation";
  EXPECT_TRUE(dialog.AgainstElevation()->isChecked());
  EXPECT_EQ(dialog.SecondList()->count(), 0);

  ScreenDriver driver;
  driver.Expect("CTextDlg", [](Screen& screen) { screen.Tap("Close"); });
  dialog.computeVolume();
  driver.Finish();
  ASSERT_EQ(host.history.size(), 1);
  EXPECT_TRUE(host.history[0].startsWith("Volume\r\nSurface: Point Database\r\n"));
  EXPECT_TRUE(host.history[0].contains("Cut: 100.0 m³"));

  // A second surface: the first is never listed second.
  screens.manager.LoadFile(WriteFile(host.folder + "lid.twb", "Lid"));
  screens.manager.ToggleSurface(*host.document.GetSurfaces()->Lookup("lid")->GetSurfaces()->Lookup("Lid"));
  dialog.Refresh();
  EXPECT_TRUE(dialog.AgainstSurface()->isEnabled());
  ASSERT_EQ(dialog.SecondList()->count(), 1);
  EXPECT_NE(SelectedSurface(*dialog.SecondList()), SelectedSurface(*dialog.FirstList()));

  dialog.InsideBoundary()->click();
  EXPECT_TRUE(dialog.DefineAreaButton()->isEnabled());
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::VolumeTooFewPoints));
    screen.Tap("OK");
  });
  dialog.computeVolume();
  driver.Finish();
  EXPECT_EQ(host.history.size(), 1) << "nothing computed";

  dialog.OnDefineArea();
  EXPECT_EQ(screens.toolbar, 1);
  EXPECT_FALSE(dialog.isVisible());
}

/// The volume screen under the friendly and the unfriendly project: the surface is built from the project's
/// points in its unit, and the elevation is typed and the report written in that unit too.
class VolumeUnderProject : public testing::TestWithParam<ProjectKind> {};

TEST_P(VolumeUnderProject, AMistypedElevationComputesNothingAndTheReportIsInTheProjectsUnits) {
  const ProjectForm form = FormOf(GetParam());
  TestSurfaceHost host;
  UseProject(form, host.utility);
  UnitMessages prompt;
  host.utility.SetPrompt(&prompt);
  host.AddStockpile(form.Length(1));
  Screens screens(host);
  CSurfaceVolumeDlg& dialog = screens.ShowVolumesOverPdb(host);

  ScreenDriver driver;
  CEditEx* elevation = dialog.ElevationField();
  elevation->setFocus();
  elevation->setText("1.2.3");
  dialog.OkButton()->click();
  QCoreApplication::processEvents();  // The button's command goes out once its click has ended.
  driver.Finish();
  EXPECT_TRUE(host.history.empty()) << "a text that does not read computes nothing";
  EXPECT_EQ(prompt.told.size(), 1) << "and the crew is told";
  EXPECT_EQ(elevation->text(), "1.2.3") << "the text stays for the crew to mend";

  // A metre above the base: the pile above it is a pyramid of 20/3 by 20/3 by 2 metres, 29.63 m³.
  elevation->selectAll();
  QTest::keyClicks(elevation, form.TypedLength(1));
  driver.Expect("CTextDlg", [](Screen& screen) { screen.Tap("Close"); });
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  driver.Finish();
  ASSERT_EQ(host.history.size(), 1);
  const QString report = host.history[0];
  EXPECT_NEAR(dialog.Elevation(), form.Length(1), 1e-6);
  EXPECT_TRUE(report.contains(form.Unfriendly() ? "Cut: 1046.4 CubeFt(US)" : "Cut: 29.6 m³")) << report.toStdString();
  EXPECT_TRUE(report.contains(form.Unfriendly() ? "Area: 1076.387SqFt" : "Area: 100.000m²")) << report.toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(VolumeUnderProject);

// The project turns to US survey feet, then to two decimals, while the screen is open: the elevation taken is
// shown again each time, and the one computed with is still the elevation taken.
TEST(SurfaceVolumeDialog, TheElevationIsShownAgainInTheNewUnitWhenItChanges) {
  TestSurfaceHost host;
  UseProject(FormOf(ProjectKind::Friendly), host.utility);
  host.utility.SetDistancePrecision(3, false);
  host.AddStockpile(1);
  Screens screens(host);
  CSurfaceVolumeDlg& dialog = screens.ShowVolumesOverPdb(host);
  CEditEx* elevation = dialog.ElevationField();
  elevation->selectAll();
  QTest::keyClicks(elevation, "1.25");
  ASSERT_TRUE(elevation->Commit());
  ASSERT_EQ(elevation->text().toStdString(), "1.250m");
  host.utility.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(elevation->text().toStdString(), "1.250'");
  host.utility.SetDistancePrecision(2, false);
  EXPECT_EQ(elevation->text().toStdString(), "1.25'");
  EXPECT_EQ(dialog.Elevation(), 1.25);
}

TEST(SurfaceManagerDialog, SurfacesThatGoLeaveEveryOpenList) {
  TestSurfaceHost host;
  host.AddStockpile();
  Screens screens(host);
  screens.manager.LoadFile(WriteFile(host.folder + "lid.twb", "Lid"));
  SurfaceQV* lid = host.document.GetSurfaces()->Lookup("lid")->GetSurfaces()->Lookup("Lid");
  screens.manager.ToggleSurface(host.Pdb());
  screens.manager.ToggleSurface(*lid);
  CSurfaceVolumeDlg& volumes = screens.volumes;
  volumes.ShowModeless(true);
  QCoreApplication::processEvents();
  volumes.Refresh();
  volumes.AgainstSurface()->click();
  ASSERT_EQ(SelectedSurface(*volumes.FirstList()), lid);
  CComboEx caller;
  FillSurfaceList(caller, host);
  ASSERT_EQ(caller.count(), 2);

  CSurfaceMgrDlg& manager = screens.managerDialog;
  manager.SetCallerList(&caller);
  manager.ShowModeless(true);
  manager.RefreshTree();
  manager.Tree()->setCurrentItem(manager.Tree()->topLevelItem(1));
  manager.OnRemove();
  for (CComboEx* list : {&caller, volumes.FirstList(), volumes.SecondList()})
    for (int i = 0; i < list->count(); ++i)
      EXPECT_NE(list->itemData(i).value<qlonglong>(), reinterpret_cast<qlonglong>(lid)) << "a removed surface";
  EXPECT_EQ(SelectedSurface(caller), &host.Pdb());
  EXPECT_EQ(SelectedSurface(*volumes.FirstList()), &host.Pdb()) << "the first surface left is chosen";
  EXPECT_FALSE(volumes.SecondList()->isEnabled());
  EXPECT_TRUE(volumes.AgainstElevation()->isChecked()) << "no second surface is left to compare with";

  // At project close nothing is left to choose.
  manager.ClearSurfaces();
  for (CComboEx* list : {&caller, volumes.FirstList(), volumes.SecondList()}) {
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isEnabled());
  }
  EXPECT_FALSE(volumes.OkButton()->isEnabled());
}

TEST(SurfaceManagerDialog, AGroupThatLeavesTheDocumentElsewhereLeavesTheTree) {
  TestSurfaceHost host;
  Screens screens(host);
  screens.manager.LoadFile(WriteFile(host.folder + "ground.twb", "Ground"));
  CSurfaceMgrDlg& dialog = screens.managerDialog;
  dialog.ShowModeless(true);
  dialog.RefreshTree();
  ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 2);
  dialog.OnCancel();

  // The file's group goes without the manager, as a removed background layer takes its design's surfaces.
  host.document.GetSurfaces()->RemoveBySourceKind(lx::SurfaceSource::File);
  ASSERT_EQ(host.document.GetSurfaces()->Lookup("ground"), nullptr);
  screens.manager.LoadFile(WriteFile(host.folder + "more.twb", "More"));
  dialog.ShowModeless(true);
  dialog.RefreshTree();
  QTreeWidget* tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "User Surfaces");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "more");
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "More");

  // While the manager is open, a tap on the entry of a group that has gone brings the tree up to date.
  QTreeWidgetItem* gone = tree->topLevelItem(1)->child(0);
  host.document.GetSurfaces()->RemoveBySourceKind(lx::SurfaceSource::File);
  dialog.TapIcon(gone);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "User Surfaces");
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(dialog.SelectedSurface(false), nullptr) << "the user surface is not built";
}

TEST(SurfaceToolbar, AFiguresStraightVerticesBoundTheVolumeFromItsFirst) {
  TestSurfaceHost host;
  Screens screens(host);
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].point.easting = i;
    if (i > 0) v[i].prev = &v[i - 1];
    if (i < 3) v[i].next = &v[i + 1];
  }
  v[2].kind = 3;  // An arc's vertex.
  CSurfaceToolbar bar(screens, host.prompt);
  bar.Show();
  EXPECT_EQ(screens.mouse, 3);
  EXPECT_EQ(bar.InputCallback(CSurfaceToolbar::kPicked, &v[2]), 1);
  const auto& boundary = screens.volumes.Boundary();
  ASSERT_EQ(boundary.size(), 3u) << "picked in the middle, taken from the first, the arc's vertex left out";
  EXPECT_EQ(boundary[0].easting, 0);
  EXPECT_EQ(boundary[2].easting, 3);
  EXPECT_EQ(host.prompt.told.size(), 1);
  EXPECT_EQ(bar.InputCallback(CSurfaceToolbar::kPicked, nullptr), 0);
  bar.OnDone();
  EXPECT_EQ(screens.mouse, 0);
  EXPECT_EQ(screens.toolbar, 0);
  EXPECT_TRUE(screens.volumes.isVisible());
}

TEST(SurfaceSettingDialog, OkSetsTheLibraryAndTheTwoSettings) {
  TestSurfaceHost host;
  SetSurfaceDefaults(host.library);
  host.library.twSetMaxside(25);
  CSurfaceSettingDlg dialog(host);
  ScreenDriver driver;
  driver.Expect("CSurfaceSettingDlg", [&](Screen& screen) {
    EXPECT_TRUE(dialog.LimitSideCheck()->isChecked());
    EXPECT_FALSE(dialog.GridSizeField()->isEnabled());
    dialog.LimitSideCheck()->click();
    EXPECT_FALSE(dialog.LongestSideField()->isEnabled());
    dialog.IntervalField()->SetText("0.25");
    dialog.PreserveCheck()->setChecked(false);
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(host.library.twGetMaxside(), 0.0);
  EXPECT_EQ(host.library.twGetContourInterval(), 0.25);
  EXPECT_FALSE(host.preserveTin);
  EXPECT_EQ(host.settingsSaved, 1);
}

TEST(SurfaceSelectDialog, OkNeedsASurfaceAndTheManagerForgetsTheListAfterwards) {
  TestSurfaceHost host;
  host.AddStockpile();
  Screens screens(host);
  {
    // With no built surface, OK tells and the dialog stays.
    CSurfaceSelectDlg dialog(host, screens);
    ScreenDriver driver;
    driver.Expect("CSurfaceSelectDlg", [](Screen& screen) {
      screen.Tap("Stake");
      screen.Tap("Cancel");
    });
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(text::SelectSurfaceNone));
      screen.Tap("OK");
    });
    EXPECT_EQ(dialog.DoModal(), IdCancel);
    driver.Finish();
    EXPECT_EQ(host.active, nullptr);
  }
  screens.manager.ToggleSurface(host.Pdb());
  host.active = nullptr;
  {
    CSurfaceSelectDlg dialog(host, screens);
    ScreenDriver driver;
    driver.Expect("CSurfaceSelectDlg", [&](Screen& screen) {
      screens.managerDialog.SetCallerList(dialog.List());
      screen.Tap("Stake");
    });
    EXPECT_EQ(dialog.DoModal(), IdOk);
    driver.Finish();
    EXPECT_EQ(host.active, &host.Pdb());
  }
  EXPECT_EQ(screens.managerDialog.CallerList(), nullptr);
}

TEST(SurfaceTruth, TheVolumeScreenSaysWhenTheAreaLiesOffTheSurface) {
  TestSurfaceHost host;
  host.AddStockpile();
  Screens screens(host);
  CSurfaceVolumeDlg& dialog = screens.ShowVolumesOverPdb(host);
  for (auto [e, n] : {std::pair{20.0, 0.0}, {30.0, 0.0}, {30.0, 10.0}}) {
    Pnt p;
    p.easting = e;
    p.northing = n;
    dialog.AddBoundaryPoint(p);
  }
  dialog.InsideBoundary()->click();
  ScreenDriver driver;
  driver.Expect("CPrompt", [&](Screen& screen) {
    EXPECT_EQ(screen.Message(), QSprintf(text::VolumeAreaOffSurface, host.Pdb().getName()));
    screen.Tap("OK");
  });
  dialog.computeVolume();
  driver.Finish();
  EXPECT_TRUE(host.history.empty()) << "no report of a volume of nought";
}
