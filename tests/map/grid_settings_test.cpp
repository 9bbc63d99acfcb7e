#include "map/grid_settings.h"
#include "view_fixture.h"

using scene::ItemType;

namespace {

const scene::Item* GridOf(ViewFixture& f, const char* name) {
  const scene::Key segment = f.scene.FindSubsegment(f.view.GetSceneKey(), name);
  for (const scene::Item* item : f.Items(segment, "geometry"))
    if (item->type == ItemType::Grid) return item;
  return nullptr;
}

}  // namespace

TEST(MapGrids, AHorizontalGridBeforeAnySettingsCoversTheDrawingFiveByFive) {
  ViewFixture f;
  f.DrawPoints(1, {{100, 200, 7}, {150, 220, 3}, {120, 260, 9}});
  C3DGridSettings grids(f.view);
  grids.BuildXYGrid(1);
  const scene::Item* grid = GridOf(f, "xygrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->count1, 5);
  EXPECT_EQ(grid->count2, 5);
  EXPECT_EQ(grid->points[0], (scene::Vec3{100, 200, 3})) << "at the lowest corner of the drawing";
  EXPECT_DOUBLE_EQ(grid->points[1].x - grid->points[0].x, 10);
  EXPECT_EQ(grids.SavedValues(), (std::array<double, 7>{100, 200, 3, 50, 60, 10, 12}));
  grids.spacingX = 25;
  grids.BuildXYGrid(1);
  EXPECT_EQ(GridOf(f, "xygrid")->count1, 2);
  grids.spacingX = 0;
  grids.extentY = -5;
  grids.BuildXYGrid(1);
  EXPECT_EQ(GridOf(f, "xygrid")->count1, 1) << "no spacing: one cell, never an endless count";
  EXPECT_EQ(GridOf(f, "xygrid")->count2, 1);
  grids.BuildXYGrid(0);
  EXPECT_EQ(GridOf(f, "xygrid"), nullptr);
  EXPECT_EQ(grids.xyOn, 0);
}

TEST(MapGrids, TheVerticalGridStandsOnTheSetUpLine) {
  ViewFixture f;
  C3DGridSettings grids(f.view);
  f.host.occupied = P(0, 0, 10);
  f.host.backsight = P(0, 0, 10);
  grids.BuildVertGrid(1);
  EXPECT_EQ(GridOf(f, "vertgrid"), nullptr) << "equal set-up points draw no grid";
  f.host.backsight = P(30, 40, 12);
  grids.BuildVertGrid(1);
  const scene::Item* grid = GridOf(f, "vertgrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->count1, 10);
  EXPECT_NEAR(grid->points[2].z - grid->points[0].z, 0.5, 1e-6) << "a tenth of the 5 m height";
  grids.verticalFaces = 0;
  grids.ApplyVisibility();
  const auto& a = f.scene.AttributesOf(f.scene.FindSubsegment(f.view.GetSceneKey(), "vertgrid"));
  EXPECT_EQ(a.visible[static_cast<int>(scene::Kind::Faces)], false);
  EXPECT_EQ(GridOf(f, "vertgrid"), grid) << "hidden without a rebuild";
}

TEST(MapGrids, BothGridsShowTheirEdgesAndFacesAsChosenInTheGridColoursAndPickNothing) {
  const auto kind = [](scene::Kind k) { return static_cast<int>(k); };
  const struct { int xyFaces, verticalFaces, verticalEdges; } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    ViewFixture f;
    f.DrawPoints(1, {{100, 200, 7}, {150, 220, 3}});
    f.host.occupied = P(0, 0, 10);
    f.host.backsight = P(30, 40, 12);
    C3DGridSettings grids(f.view);
    grids.xyFaces = c.xyFaces;
    grids.verticalFaces = c.verticalFaces;
    grids.verticalEdges = c.verticalEdges;
    const auto attributes = [&f](const char* name) -> const scene::Attributes& {
      return f.scene.AttributesOf(f.scene.FindSubsegment(f.view.GetSceneKey(), name));
    };
    // As built, then as shown again after each choice is turned over.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) {
        grids.BuildXYGrid(1);
        grids.BuildVertGrid(1);
      } else {
        grids.xyFaces = !c.xyFaces;
        grids.verticalFaces = !c.verticalFaces;
        grids.verticalEdges = !c.verticalEdges;
        grids.ApplyVisibility();
      }
      const bool xyFaces = pass == 0 ? c.xyFaces : !c.xyFaces;
      const bool verticalFaces = pass == 0 ? c.verticalFaces : !c.verticalFaces;
      const bool verticalEdges = pass == 0 ? c.verticalEdges : !c.verticalEdges;
      const scene::Attributes& xy = attributes("xygrid");
      const scene::Attributes& vertical = attributes("vertgrid");
      const std::string at = std::to_string(c.xyFaces) + std::to_string(c.verticalFaces) +
                             std::to_string(c.verticalEdges) + " pass " + std::to_string(pass);
      EXPECT_EQ(xy.visible[kind(scene::Kind::Faces)], xyFaces) << at;
      EXPECT_EQ(xy.visible[kind(scene::Kind::Edges)], true) << at << ": the plan grid always shows its edges";
      EXPECT_EQ(vertical.visible[kind(scene::Kind::Faces)], verticalFaces) << at;
      EXPECT_EQ(vertical.visible[kind(scene::Kind::Edges)], verticalEdges) << at;
      for (const scene::Attributes* a : {&xy, &vertical}) {
        EXPECT_EQ(a->visible[kind(scene::Kind::Markers)], false) << at;
        EXPECT_EQ(a->selectable[kind(scene::Kind::Edges)], false) << at;
        EXPECT_EQ(a->selectable[kind(scene::Kind::Faces)], false) << at;
        ASSERT_TRUE(a->colour[kind(scene::Kind::Edges)] && a->colour[kind(scene::Kind::Faces)]) << at;
        EXPECT_EQ(a->colour[kind(scene::Kind::Edges)]->index, 146) << at;
        EXPECT_EQ(a->colour[kind(scene::Kind::Faces)]->index, 145) << at;
      }
    }
  }
}
