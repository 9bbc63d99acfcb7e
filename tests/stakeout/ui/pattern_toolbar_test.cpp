#include "stakeout/ui/pattern_toolbar.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "sketch_host.h"
#include "stakeout/ui/pattern_dialog.h"
#include "stakeout/ui/texts.h"
#include "support/metric_job.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/survey_utility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SilentPrompt = YesPrompt;

class BarHost : public IPatternBarHost {
 public:
  [[nodiscard]] bool BarShown() const override { return shown; }
  void HideBar() override { shown = false; }
  [[nodiscard]] QString ProjectFolder() const override { return folder; }
  pattern::StoreResult StorePoints(const Pnt& base, const PatternList& patterns, double rotation) override {
    stores.push_back({base, patterns, rotation});
    return answer;
  }
  pattern::StoreResult answer;
  struct Store {
    Pnt base;
    PatternList patterns;
    double rotation;
  };
  bool shown = true;
  QString folder;
  std::vector<Store> stores;
};

struct PatternBar : testing::Test, MetricJob<SilentPrompt> {
  SketchHost map;
  BarHost host;
  std::unique_ptr<CPatternToolbar> bar;
  QString path;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetPointLookup(&store.Lookup());
    host.folder = folder.path();
    Pnt base;
    base.name = "1";
    base.easting = 100;
    base.northing = 200;
    base.elevation = 50;
    ASSERT_EQ(store.StorePoint(&base, 1, 0, 1, 0, 0, 0, 0, 0, 0), 1);
    path = folder.filePath("bolts.pattern");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Point pattern version=1\n2.000,3.000\n-2.000,3.000\n");
    file.close();
    bar = std::make_unique<CPatternToolbar>(utility, map, host);
    bar->resize(480, 90);
    bar->show();
    bar->Show(path);
  }
  void TypeBase(const QString& name) {
    bar->BaseField()->setText(name);
    bar->BaseField()->Commit();
  }
  const StakeSketch& Sketch() { return map.sketches[CPatternToolbar::kSketchSegment]; }
};

}  // namespace

/// The bar under the friendly and the unfriendly project: the rotation is typed as the project shows
/// directions, the pattern's offsets are in its unit as the base point's coordinates are.
class PatternBarUnderProject : public PatternBar, public testing::WithParamInterface<ProjectKind> {};

TEST_P(PatternBarUnderProject, DrawsThePatternTurnedOnTheBasePointAndStoresIt) {
  UseProject(FormOf(GetParam()), utility);
  const QString rotation = FormOf(GetParam()).TypedDirection(30);
  EXPECT_FALSE(bar->Button(CPatternToolbar::kStore)->isEnabled()) << "no base point yet";
  ASSERT_TRUE(map.picked) << "the base point field asks the map for a pick";
  TypeBase("1");
  bar->RotationField()->setText(rotation);
  emit bar->RotationField()->textEdited(rotation);
  ASSERT_EQ(Sketch().markers.size(), 3u);
  EXPECT_NEAR(Sketch().markers[1].at.easting, 103.2321, 5e-5);
  EXPECT_NEAR(Sketch().markers[1].at.northing, 201.5981, 5e-5);
  EXPECT_EQ(Sketch().markers[0].size, 4) << "the base point's marker is the large one";
  ASSERT_TRUE(bar->Button(CPatternToolbar::kStore)->isEnabled());
  bar->StorePoints();
  ASSERT_EQ(host.stores.size(), 1u);
  EXPECT_EQ(host.stores[0].base.name, "1");
  EXPECT_EQ(host.stores[0].patterns.size(), 2u);
  EXPECT_NEAR(host.stores[0].rotation, 30, 1e-6) << "a north azimuth, typed to six places";

  bar->OnClose();
  EXPECT_FALSE(host.shown);
  EXPECT_TRUE(map.sketches.empty());
}

INSTANTIATE_UNDER_BOTH_PROJECTS(PatternBarUnderProject);

// The rotation is the direction of the pattern's north, typed as the project shows directions: under south
// azimuths in gon (the unfriendly project), 0 turns the pattern half round.
TEST_F(PatternBar, UnfriendlyProjectTheRotationIsTypedAsShown) {
  UseProject(FormOf(ProjectKind::Unfriendly), utility);
  TypeBase("1");
  bar->RotationField()->setText("0");
  emit bar->RotationField()->textEdited("0");
  bar->RotationField()->Commit();
  ASSERT_EQ(Sketch().markers.size(), 3u);
  EXPECT_NEAR(Sketch().markers[1].at.northing, 197, 1e-9);
  EXPECT_NEAR(Sketch().markers[1].at.easting, 98, 1e-9);
  EXPECT_EQ(bar->RotationField()->text(), utility.FormatAngle(0, 1, units::kGon, units::kGon, -1));
  bar->StorePoints();
  ASSERT_EQ(host.stores.size(), 1u);
  EXPECT_NEAR(host.stores[0].rotation, 180, 1e-9) << "the store turns by the north azimuth";
}

TEST_F(PatternBar, APickedPointBecomesTheBaseAndADeletedOneIsForgotten) {
  ASSERT_TRUE(map.picked);
  Pnt picked;
  ASSERT_TRUE(utility.LoadPointByName("1", &picked, false));
  map.picked(picked);
  EXPECT_EQ(bar->BaseField()->text(), "1");
  ASSERT_TRUE(bar->BasePoint());
  EXPECT_FALSE(map.picked) << "the pick ends with the point";

  ASSERT_EQ(store.DeletePoint(store.FindPoint("1"), false), 1);
  bar->Refresh();
  EXPECT_FALSE(bar->BasePoint());
  EXPECT_TRUE(bar->BaseField()->text().isEmpty());
  EXPECT_FALSE(bar->Button(CPatternToolbar::kStore)->isEnabled());
  bar->StorePoints();
  EXPECT_TRUE(host.stores.empty());
  EXPECT_TRUE(map.sketches.empty());
}

TEST_F(PatternBar, NothingIsDrawnWhileTheFrameShowsAnotherMode) {
  host.shown = false;
  TypeBase("1");
  EXPECT_TRUE(map.sketches.empty());
}

TEST_F(PatternBar, TheEditorAddsAnEntryRowOnlyWhenAPointBecomesComplete) {
  bar->OnEdit();
  CPatternDlg* editor = bar->Editor();
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->Patterns().size(), 2u);
  EXPECT_FALSE(editor->IsModified());
  CGridCtrl* grid = editor->Grid();
  ASSERT_EQ(grid->GetRowCount(), 3) << "two points and the entry row";

  editor->OnEndLabelEdit(3, 0, "5");
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->GetRowCount(), 3) << "x alone completes nothing";
  editor->OnEndLabelEdit(3, 0, "6");
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->GetRowCount(), 3);
  editor->OnEndLabelEdit(3, 1, "-25");
  QCoreApplication::processEvents();
  EXPECT_EQ(grid->GetRowCount(), 4);
  ASSERT_EQ(editor->Patterns().size(), 3u);
  EXPECT_DOUBLE_EQ(editor->Patterns()[2].x, 6);
  EXPECT_DOUBLE_EQ(editor->Patterns()[2].y, -25);
  EXPECT_TRUE(editor->IsModified());

  grid->SetSelectedRow(4);
  editor->OnDeleteRow();
  EXPECT_EQ(editor->Patterns().size(), 3u) << "the entry row deletes nothing";
  grid->SetSelectedRow(1);
  editor->OnDeleteRow();
  ASSERT_EQ(editor->Patterns().size(), 2u);
  EXPECT_DOUBLE_EQ(editor->Patterns()[0].x, -2);
}

TEST_F(PatternBar, ADoubleTapOnTheEditorsPreviewHidesItAndShowsTheMapForIt) {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  QLMView view{model, mapHost};
  view.Init();
  map.view = &view;
  bar->OnEdit();
  CPatternDlg* editor = bar->Editor();
  ASSERT_TRUE(editor);
  auto* preview = editor->findChild<CQLMControl*>();
  ASSERT_TRUE(preview);
  ASSERT_TRUE(editor->isVisible());
  QTest::mouseDClick(preview, Qt::LeftButton, {}, preview->rect().center());
  EXPECT_EQ(map.mapViews, 1);
  EXPECT_FALSE(editor->isVisible());
  bar.reset();  // the editor's preview goes before the map it draws into
  map.view = nullptr;
}

TEST_F(PatternBar, OpeningAFileThatCantBeReadGivesAnEmptyUnchangedPattern) {
  bar->OnEdit();
  CPatternDlg* editor = bar->Editor();
  ASSERT_TRUE(editor);
  editor->OnEndLabelEdit(3, 0, "1");
  editor->OnEndLabelEdit(3, 1, "1");
  editor->LoadFile(folder.filePath("missing/none.pattern"));
  EXPECT_TRUE(editor->Patterns().empty());
  EXPECT_FALSE(editor->IsModified());
}

// A save that can't create its file tells why and keeps the changes marked, so that closing still asks.
TEST_F(PatternBar, ASaveThatCantWriteTellsWhyAndKeepsTheChangesMarked) {
  // A folder where the file would go: the name can't be opened as a file.
  ASSERT_TRUE(QDir(folder.path()).mkdir("held.pattern"));
  ScreenDriver screens;
  screens.Expect("CPatternDlg", [](Screen&) {})
      .Expect(CLoadStr(text::PatternSaveTitle),
              [](Screen& browse) {
                static_cast<CFileBrowseQV&>(browse.Dialog()).NameField()->setText("held.pattern");
                browse.Tap("Save");
              })
      .Expect("CPrompt", [](Screen& replace) { replace.Tap("Yes"); })
      .Expect("CPrompt", [](Screen& prompt) {
        EXPECT_TRUE(prompt.Message().startsWith("The pattern could not be saved as")) << prompt.Message().toStdString();
        prompt.Tap("OK");
      });
  bar->OnEdit();
  CPatternDlg* editor = bar->Editor();
  ASSERT_TRUE(editor);
  editor->OnEndLabelEdit(3, 0, "1");
  editor->OnEndLabelEdit(3, 1, "1");
  ASSERT_TRUE(editor->IsModified());
  editor->OnSaveAs();
  screens.Finish();
  EXPECT_TRUE(editor->IsModified());
}

// Points the store could not take are told, with how many of the pattern are stored.
TEST_F(PatternBar, PointsLeftUnstoredAreTold) {
  TypeBase("1");
  const QString longest = QString(31, u'A') + u'9';
  host.answer = {{}, longest, true};
  ScreenDriver driver;
  QString told;
  driver.Expect("CPrompt", [&](Screen& screen) {
    told = screen.Message();
    screen.Tap("OK");
  });
  bar->StorePoints();
  driver.Finish();
  EXPECT_TRUE(told.contains(longest)) << told.toStdString();
  EXPECT_TRUE(told.contains("no free point name")) << told.toStdString();
  EXPECT_TRUE(told.contains("0 of the 2")) << told.toStdString();
}
