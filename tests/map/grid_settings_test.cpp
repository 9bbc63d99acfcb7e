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
