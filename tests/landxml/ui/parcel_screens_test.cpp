#include "data/point_store.h"
#include "data/raw_file.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/reader.h"
#include "landxml/ui/parcel_store.h"
#include "landxml/ui/parcel_tool.h"
#include "landxml/ui/parcels_dialog.h"
#include "linework/figures.h"
#include "map/map_host.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "support/screen_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lx;

namespace {

// One group: a lot of four lines, and a lot bounded by a line and a 270-degree arc back to its start.
constexpr char kBlock[] = R"(<LandXML><Parcels name="Block 7">
    <Parcel name="Lot 1" desc="Corner lot" owner="R Hale"><Center>5 5</Center>
      <CoordGeom><Line><Start>0 0</Start><End>10 0</End></Line><Line><Start>10 0</Start><End>10 10</End></Line>
        <Line><Start>10 10</Start><End>0 10</End></Line><Line><Start>0 10</Start><End>0 0</End></Line></CoordGeom>
    </Parcel>
    <Parcel name="Lot 2" desc="Round lot"><CoordGeom><Line><Start>100 0</Start><End>100 10</End></Line>
      <Curve rot="cw"><Start>100 10</Start><Center>100 0</Center><End>110 0</End></Curve></CoordGeom></Parcel>
    <Parcel name="Lot 3"/></Parcels></LandXML>)";

struct Host : IParcelsHost, IParcelToolHost {
  bool AskYesNo(const QString& title, const QString& question) override {
    asked << title + ": " + question;
    return answer;
  }
  void StoreBoundary(const CoordGeomQV& boundary, bool storeOnly) override {
    stored.emplace_back(&boundary, storeOnly);
  }
  void RedrawMap() override { ++redraws; }
  void GroupShown(const ParcelsQV& group) override { shownGroups.push_back(&group); }
  int MachineType() const override { return machine; }
  void HideParcelTool() override { ++hidden; }
  void PostCommand(int id) override { posted.push_back(id); }
  std::optional<QStringList> OpenGroups() const override { return open; }
  void KeepOpenGroups(const QStringList& names) override { open = names; }
  std::optional<QStringList> open;
  QStringList asked;
  bool answer = true;
  std::vector<std::pair<const CoordGeomQV*, bool>> stored;
  int redraws = 0, machine = 0, hidden = 0;
  std::vector<int> posted;
  std::vector<const ParcelsQV*> shownGroups;
};

struct Block {
  LXDocQV document;
  ParcelsQV* group = nullptr;
  Block(const char* xml = kBlock) {
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(xml), document));
    group = document.GetParcels()->Lookup("Block 7");
  }
  ParcelQV* Lot(const char* name) const { return group->GetParcels()->Lookup(name); }
};

int RowOf(const CGridCtrl& grid, const QString& name) {
  for (int row = 1; row <= grid.GetRowCount(); ++row)
    if (grid.GetItemText(row, 1) == name) return row;
  return -1;
}

}  // namespace

TEST(ParcelsDialog, OneGroupOfOneParcelOpensExpandedWithThatParcelCurrent) {
  ScreenDriver driver;
  Block block(R"(<LandXML><Parcels name="Block 7"><Parcel name="Lot 1"><CoordGeom>
      <Line><Start>0 0</Start><End>10 0</End></Line></CoordGeom></Parcel></Parcels></LandXML>)");
  Host host;
  CParcelsDlg dialog(*block.document.GetParcels(), host);
  driver.Expect("CParcelsDlg", [](Screen&) {});
  dialog.ShowModeless(true);
  EXPECT_TRUE(dialog.IsExpanded(block.group));
  ASSERT_EQ(dialog.Grid()->GetRowCount(), 2);
  EXPECT_EQ(dialog.CurrentParcel(), block.Lot("Lot 1"));
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.ExtraButton()->isEnabled()) << "no tool stakes a parcel";

  host.answer = false;
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(host.asked.size(), 1);
  ASSERT_EQ(host.stored.size(), 1u);
  EXPECT_EQ(host.stored[0].first, block.Lot("Lot 1")->getCoordGeom());
  EXPECT_TRUE(host.stored[0].second) << "no figure when the answer is no";
  dialog.DestroyModeless();
}

TEST(ParcelsDialog, TheGroupsLeftOpenAreOpenAtTheNextShowing) {
  ScreenDriver driver;
  Block block(R"(<LandXML><Parcels name="Block 7"><Parcel name="Lot 1"/></Parcels>
      <Parcels name="Block 8"><Parcel name="Lot 9"/></Parcels></LandXML>)");
  const ParcelsQV* seven = block.document.GetParcels()->Lookup("Block 7");
  const ParcelsQV* eight = block.document.GetParcels()->Lookup("Block 8");
  Host host;
  driver.Expect("CParcelsDlg", [](Screen&) {});
  {
    CParcelsDlg first(*block.document.GetParcels(), host);
    first.ShowModeless(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.IsExpanded(seven));
    first.OnGridClick(RowOf(*first.Grid(), "Block 8"), 1);
    first.DestroyModeless();
  }
  EXPECT_EQ(host.open, QStringList{"Block 8"});
  driver.Expect("CParcelsDlg", [](Screen&) {});
  CParcelsDlg second(*block.document.GetParcels(), host);
  second.ShowModeless(true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(second.IsExpanded(seven));
  EXPECT_TRUE(second.IsExpanded(eight));
  EXPECT_EQ(second.Grid()->GetRowCount(), 3);
  second.DestroyModeless();

  // A single group closed at the last showing stays closed.
  Block single;
  host.open = QStringList();
  driver.Expect("CParcelsDlg", [](Screen&) {});
  CParcelsDlg third(*single.document.GetParcels(), host);
  third.ShowModeless(true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(third.IsExpanded(single.group));
  third.DestroyModeless();
}

TEST(ParcelsDialog, TheFirstColumnChoosesParcelsAndShowsGroupsTheSecondOpensAndPicks) {
  ScreenDriver driver;
  Block block;
  Host host;
  host.machine = 1947;
  CParcelsDlg dialog(*block.document.GetParcels(), host);
  driver.Expect("CParcelsDlg", [](Screen&) {});
  dialog.ShowModeless(true);
  CGridCtrl& grid = *dialog.Grid();
  ASSERT_EQ(grid.GetRowCount(), 4) << "the single group is open";
  EXPECT_EQ(dialog.CurrentParcel(), nullptr) << "three parcels: none is current by itself";
  EXPECT_FALSE(dialog.OkButton()->isEnabled());

  dialog.OnGridClick(RowOf(grid, "Lot 2"), 0);
  EXPECT_EQ(dialog.ChosenParcel(), block.Lot("Lot 2"));
  EXPECT_TRUE(block.Lot("Lot 2")->hasFlag(kFlagChosen));
  EXPECT_EQ(grid.GetItemText(RowOf(grid, "Lot 2"), 0), "Chosen");
  dialog.OnGridClick(RowOf(grid, "Lot 1"), 0);
  EXPECT_FALSE(block.Lot("Lot 2")->hasFlag(kFlagChosen)) << "one parcel is chosen at a time";
  dialog.OnGridClick(RowOf(grid, "Lot 1"), 0);
  EXPECT_EQ(dialog.ChosenParcel(), nullptr) << "choosing the chosen parcel again leaves none chosen";
  for (const char* lot : {"Lot 1", "Lot 2", "Lot 3"}) {
    EXPECT_FALSE(block.Lot(lot)->hasFlag(kFlagChosen)) << lot;
    EXPECT_EQ(grid.GetItemText(RowOf(grid, lot), 0), "Not chosen") << lot;
  }
  EXPECT_EQ(host.redraws, 3) << "this handheld redraws the map at each tap in the first column";

  const bool wasVisible = block.group->isVisible();
  dialog.OnGridClick(RowOf(grid, "Block 7"), 0);
  EXPECT_NE(block.group->isVisible(), wasVisible);
  EXPECT_EQ(host.shownGroups, std::vector<const ParcelsQV*>{block.group}) << "the map follows";

  dialog.OnGridClick(RowOf(grid, "Lot 3"), 1);
  EXPECT_EQ(dialog.CurrentParcel(), block.Lot("Lot 3"));
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(host.asked.isEmpty()) << "a parcel without a boundary has nothing to store";

  dialog.OnGridClick(RowOf(grid, "Block 7"), 1);
  EXPECT_EQ(grid.GetRowCount(), 1) << "the group closed";
  EXPECT_EQ(dialog.CurrentParcel(), nullptr);
  dialog.OnGridClick(5, 1);
  EXPECT_EQ(grid.GetRowCount(), 1) << "a tap below the rows does nothing";
  dialog.DestroyModeless();
}

TEST(ParcelTool, ShowsTheParcelAndItsOwnerHighlightsTheBoundaryAndRunsItsCommands) {
  scene::Scene scene;
  QLMModel model(scene, QLMModelSettings{});
  QLMBasicHost mapHost;
  QLMView view(model, mapHost);
  view.Init();
  Block block;
  Host host;
  CParcelTool bar(view, host);
  bar.resize(480, 80);

  bar.SetParcel(block.Lot("Lot 1"));
  EXPECT_EQ(bar.Caption(), "Parcel: Corner lot\nOwner: R Hale");
  const scene::Key highlight = scene.FindSubsegment(view.WorkareaSegment(), "stakeline");
  ASSERT_NE(highlight, scene::kNoKey);
  EXPECT_EQ(scene.Contents(highlight, scene::Filter::Parse("lines")).size(), 4u);
  bar.SetParcel(block.Lot("Lot 2"));
  EXPECT_EQ(bar.Caption(), "Parcel: Round lot") << "no owner, no owner line";
  EXPECT_EQ(scene.Contents(highlight, scene::Filter::Parse("lines")).size(), 2u) << "the old highlight went";
  bar.SetParcel(block.Lot("Lot 3"));
  EXPECT_TRUE(scene.Contents(highlight, scene::Filter::Parse("lines")).empty());
  EXPECT_FALSE(bar.Button(CParcelTool::kStore)->isEnabled());

  bar.SetParcel(block.Lot("Lot 1"));
  bar.OnCommand(CParcelTool::kStore);
  ASSERT_EQ(host.stored.size(), 1u);
  EXPECT_FALSE(host.stored[0].second) << "yes: the corners become a figure too";
  bar.OnCommand(CParcelTool::kList);
  EXPECT_EQ(host.posted, std::vector<int>{1913});
  EXPECT_EQ(host.hidden, 1);
  bar.OnCommand(CParcelTool::kBack);
  EXPECT_EQ(host.hidden, 2);

  // The buttons sit in one row below the text, in this order, the bar's contents at most 400 wide.
  bar.resize(900, 120);
  bar.show();
  QCoreApplication::processEvents();
  int left = -1;
  const int top = bar.Button(CParcelTool::kBack)->geometry().top();
  for (int id : {CParcelTool::kBack, CParcelTool::kStore, CParcelTool::kList, CParcelTool::kClose}) {
    const QRect at = bar.Button(id)->geometry();
    EXPECT_GT(at.left(), left) << id;
    EXPECT_EQ(at.top(), top) << id;
    left = at.left();
  }
  EXPECT_LE(bar.Button(CParcelTool::kClose)->mapTo(&bar, QPoint(bar.Button(CParcelTool::kClose)->width(), 0)).x(),
            CHiDpi::Program().ScaleX(400) + 2);
}

namespace {

struct NameHost : IPointStoreHost {
  QString NextPointName() const override { return QString::number(next); }
  void AdvancePastName(const QString& name) override { next = name.toInt() + 1; }
  int next = 1;
};

}  // namespace

TEST(ParcelStore, CornersAreStoredOnceAndJoinedWithArcsTheLongWayRound) {
  QTemporaryDir folder;
  NameHost names;
  CSvPnts store{nullptr, &names, nullptr};
  auto group = std::make_unique<CgPointsQV>();
  ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  store.SetGroup(std::move(group));
  FeatureList features;
  fcf_insertFeat(features, nullptr, nullptr);
  struct Silent : IUserPrompt {
    void Tell(PromptKind, const QString&, const QString&) override {}
    bool Ask(const QString&, const QString&) override { return false; }
  } prompt;
  CFigures figures(features, prompt);
  Block block;

  ToPointsAndFigure(*block.Lot("Lot 1")->getCoordGeom(), store, figures, false);
  ASSERT_EQ(figures.GetFigureCount(), 1);
  linear_info* square = figures.GetFirstFigure();
  EXPECT_EQ(CFigures::GetVertexCount(square), 5) << "four corners and back to the first, each stored once";
  EXPECT_EQ(square->finished, 1);
  EXPECT_EQ(names.next, 6);

  ToPointsAndFigure(*block.Lot("Lot 2")->getCoordGeom(), store, figures, false);
  ASSERT_EQ(figures.GetFigureCount(), 2);
  linear_info* round = figures.GetFirstFigure();
  ASSERT_EQ(CFigures::GetVertexCount(round), 4) << "line start, line end, arc centre, arc end";
  const segment_pnt* centre = CFigures::GetLastVertex(round)->prev();
  EXPECT_EQ(centre->kind, static_cast<int>(SegmentKind::ArcLong)) << "a 270-degree arc is not the short one";
  EXPECT_NEAR(centre->pnt.northing, 100, 1e-9);
  EXPECT_NEAR(centre->pnt.easting, 0, 1e-9);

  ToPointsAndFigure(*block.Lot("Lot 1")->getCoordGeom(), store, figures, true);
  EXPECT_EQ(figures.GetFigureCount(), 2) << "points only: no figure";
  EXPECT_EQ(names.next, 15);
}

TEST(ParcelStore, ACornerTheRawFileRefusesEndsTheStoreWithNoPointStoredAndOneMessage) {
  QTemporaryDir folder;
  struct Messages : IUserPrompt {
    void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
    bool Ask(const QString&, const QString&) override { return false; }
    QStringList told;
  } prompt;
  // A folder where the raw file should be: the file can't be opened, and no record is written.
  const QString rawPath = folder.filePath("Site.raw");
  ASSERT_TRUE(QDir().mkpath(rawPath));
  CTDSRaw raw(&prompt);
  raw.SetPath(rawPath);
  NameHost names;
  CSvPnts store{&prompt, &names, &raw};
  auto group = std::make_unique<CgPointsQV>();
  ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  store.SetGroup(std::move(group));
  FeatureList features;
  fcf_insertFeat(features, nullptr, nullptr);
  CFigures figures(features, prompt);
  Block block;

  EXPECT_FALSE(ToPointsAndFigure(*block.Lot("Lot 1")->getCoordGeom(), store, figures, false));
  EXPECT_EQ(store.GetCount(), 0) << "no corner without its record";
  EXPECT_EQ(figures.GetFigureCount(), 0);
  EXPECT_EQ(names.next, 1);
  ASSERT_EQ(prompt.told.size(), 1) << prompt.told.join('\n').toStdString();
  EXPECT_TRUE(prompt.told.front().contains(rawPath)) << prompt.told.front().toStdString();
}
