// The line modes' feedback on the program's map: pins on the measured line points in their own marker layer,
// solid lines in their own construction-line group, both cleared together, and the prompt in the status line.

#include "app/shot_grid_map.h"

#include "app/main_frame.h"
#include "app/setup_drawing.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/scene/scene.h"
#include "platform/survey/pnt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Pnt At(double northing, double easting) {
  Pnt point;
  crds_initPnt(point);
  point.northing = northing;
  point.easting = easting;
  point.elevation = 100;
  return point;
}

TEST(ShotGridMap, PinsAndLinesOfTheLineModesGoToTheirOwnLayerAndGroupAndAreClearedTogether) {
  CMainFrame frame;
  QLMView& map = frame.MapView();
  QLMModel& model = map.Model();
  for (const auto& [id, size] : {std::pair{kPointMarkerBitmap, 15}, std::pair{kPointMarkerBitmapLegacy, 30}}) {
    int drawn[2] = {0, 0};
    EXPECT_NE(model.LoadMarkerImage(id, drawn), nullptr) << id;
    EXPECT_EQ(drawn[0], size) << id;
  }
  const Pnt first = At(1000, 1000), second = At(1100, 1000);
  // Another tool's markers and construction lines stay when the line modes clear theirs.
  model.InsertBitmapMarker(&first, kPointMarkerBitmap, 0, 0, nullptr, 1);
  model.DrawConstructionLine(&first, &second, 5, 0, 2);

  CShotGridMap feedback(map);
  feedback.SetStatusText("Measure the second point");
  EXPECT_EQ(map.StatusText(), "Measure the second point");
  feedback.InsertMarker(first);
  feedback.InsertMarker(second);
  feedback.DrawConstructionLine(first, second);
  EXPECT_EQ(model.MarkerLayerBitmap(kShotGridMarkerLayer), kPointMarkerBitmap);

  const scene::Scene& scene = map.GetScene();
  const auto find = [&](const QString& path) {
    Key segment = map.WorkareaSegment();
    for (const QString& name : path.split('/'))
      if (segment != scene::kNoKey) segment = scene.FindSubsegment(segment, name);
    return segment;
  };
  // Items of a kind anywhere below the segment at `path`.
  const std::function<int(Key, const scene::Filter&)> below = [&](Key segment, const scene::Filter& filter) {
    int n = static_cast<int>(scene.Contents(segment, filter).size());
    for (Key part : scene.Subsegments(segment)) n += below(part, filter);
    return n;
  };
  const auto count = [&](const QString& path, const char* filter) {
    const Key segment = find(path);
    return segment == scene::kNoKey ? 0 : below(segment, scene::Filter::Parse(filter));
  };
  EXPECT_EQ(count("markers/1", "images"), 2);
  EXPECT_EQ(count("constructionlines/1", "polylines"), 1);
  const Key group = find("constructionlines/1");
  ASSERT_NE(group, scene::kNoKey);
  EXPECT_EQ(scene.AttributesOf(group).linePattern.value_or(QString()), "----") << "a solid line";

  feedback.ClearFeedback();
  EXPECT_EQ(count("markers/1", "images"), 0);
  EXPECT_EQ(count("constructionlines/1", "polylines"), 0);
  EXPECT_EQ(count("markers/0", "images"), 1);
  EXPECT_EQ(count("constructionlines/2", "polylines"), 1);
}

}  // namespace
