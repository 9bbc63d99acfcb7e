// The setup on the map: the markers of a connected instrument, the dotted line to the backsight and the
// direction line of a setup by azimuth, which reaches the edge of what the map holds.

#include "app/setup_drawing.h"

#include "app/main_frame.h"
#include "data/point_store.h"
#include "landxml/cgpoints_qv.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/point_record.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

QLMModelSettings WithMarkerBitmaps() {
  QLMModelSettings settings;
  settings.loadBitmap = [](int id) {
    QImage image(8, 8, QImage::Format_RGB888);
    image.fill(id == kOccupiedMarkerBitmap ? Qt::red : Qt::blue);
    return id == kOccupiedMarkerBitmap || id == kBacksightMarkerBitmap ? image : QImage();
  };
  return settings;
}

/// Points 1 (N 1000, E 1000, Z 100) and 2 (N 1100, E 1000, Z 100) in a metric project, on a map that holds
/// two markers at E 900, N 900 and E 1010, N 1100.
class SetupDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    view.SetWindowSize({200, 100});
    view.Init();
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    ASSERT_EQ(group->LoadFromTable(), 1);
    store.SetGroup(std::move(group));
    for (Pnt p : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100)})
      ASSERT_EQ(store.StorePoint(&p, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    utility.SetPointLookup(&store.Lookup());
    scene.OpenByKey(view.WorkareaSegment());
    scene.OpenSubsegment("content");
    model.InsertMarkerXYZ(900, 900, 100, 1);
    model.InsertMarkerXYZ(1010, 1100, 100, 1);
    scene.Close();
    scene.Close();
  }
  [[nodiscard]] std::vector<const scene::Item*> Drawn(const char* filter) const {
    std::vector<const scene::Item*> items;
    for (Key key : scene.Contents(view.OrientationSegment(), scene::Filter::Parse(filter)))
      items.push_back(scene.ItemOf(key));
    return items;
  }
  /// The far end of the one line drawn, in grid coordinates.
  [[nodiscard]] std::pair<double, double> LineEnd() const {
    const auto lines = Drawn("polylines");
    EXPECT_EQ(lines.size(), 1u);
    if (lines.size() != 1) return {0, 0};
    const scene::Vec3 end = lines[0]->points.back();
    const auto origin = model.Origin();
    return {end.x + origin[0], end.y + origin[1]};
  }

  scene::Scene scene;
  QLMModel model{scene, WithMarkerBitmaps()};
  QLMBasicHost host;
  QLMView view{model, host};
  TscStat state;
  CSurveyUtility utility{&state};
  SilentPrompt prompt;
  CSvPnts store{&prompt, nullptr, nullptr};
  QTemporaryDir folder;
};

TEST_F(SetupDrawing, AConnectedInstrumentMarksBothPointsAndADottedLineJoinsThem) {
  COrientate setup(&store.Lookup(), &utility);
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  for (int k = 0; k < 2; ++k) DrawSetupOnMap(view, setup, utility, true);
  ASSERT_EQ(Drawn("images").size(), 2u) << "the earlier drawing is replaced";
  EXPECT_EQ(Drawn("images")[0]->image.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(Drawn("images")[1]->image.pixelColor(0, 0), QColor(Qt::blue));
  const auto [e, n] = LineEnd();
  EXPECT_NEAR(e, 1000, 1e-3);
  EXPECT_NEAR(n, 1100, 1e-3);
  const scene::Attributes& look = scene.AttributesOf(view.OrientationSegment());
  EXPECT_EQ(look.linePattern.value_or(QString()), "....");

  // Without an instrument the points are not marked; the line still shows the setup.
  DrawSetupOnMap(view, setup, utility, false);
  EXPECT_TRUE(Drawn("images").empty());
  EXPECT_TRUE(Drawn("markers").empty());
  EXPECT_EQ(Drawn("polylines").size(), 1u);
}

TEST_F(SetupDrawing, TheProgramsMapHasTheSetupBitmapsAndMarksTheSetupWithThem) {
  CMainFrame frame;
  QLMView& map = frame.MapView();
  for (const auto& [id, size] : {std::pair{kOccupiedMarkerBitmap, 15}, std::pair{kBacksightMarkerBitmap, 15},
                                 std::pair{kBacksightMarkerBitmapLegacy, 30}, std::pair{kNorthArrowBitmap, 20},
                                 std::pair{kNorthArrowBitmapLarge, 26}, std::pair{kNorthArrowBitmapLegacy, 40},
                                 std::pair{kNorthArrowBitmapLargeLegacy, 52}}) {
    int drawn[2] = {0, 0};
    EXPECT_NE(map.Model().LoadMarkerImage(id, drawn), nullptr) << id;
    EXPECT_EQ(drawn[0], size) << id;
  }
  EXPECT_TRUE(LoadMapBitmap(1).isNull());

  COrientate setup(&store.Lookup(), &utility);
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  DrawSetupOnMap(map, setup, utility, true);
  const scene::Scene& drawing = map.GetScene();
  EXPECT_EQ(drawing.Contents(map.OrientationSegment(), scene::Filter::Parse("images")).size(), 2u);
  EXPECT_TRUE(drawing.Contents(map.OrientationSegment(), scene::Filter::Parse("markers")).empty());
  EXPECT_TRUE(drawing.Contents(map.OrientationSegment(), scene::Filter::Parse("text")).empty())
      << "the point labels name the set-up points; the markers add no second name";
}

TEST_F(SetupDrawing, ASetupByAzimuthDrawsItsDirectionToTheEdgeOfTheMapAndAtLeastTwentyMetres) {
  const double twentyMetresInFeet = 20 / 0.3048;
  const struct {
    int directionType;
    double shownAzimuth;
    int distanceUnit;
    double gridAzimuth;
    double length;  ///< In the project's unit.
  } cases[] = {
      {units::kNorthAzimuth, 0, units::kMetre, 0, 100},                      // To the top edge.
      {units::kSouthAzimuth, 180, units::kMetre, 0, 100},                    // The same, shown as a south azimuth.
      {units::kNorthAzimuth, 270, units::kMetre, 270, 100},                  // To the left edge.
      {units::kNorthAzimuth, 90, units::kMetre, 90, 20},                     // The right edge is only 10 away.
      {units::kNorthAzimuth, 45, units::kMetre, 45, 20},                     // It leaves through the right edge.
      {units::kNorthAzimuth, 90, units::kFootIntl, 90, twentyMetresInFeet},  // 20 m in a project in feet.
  };
  for (const auto& [directionType, shownAzimuth, distanceUnit, gridAzimuth, length] : cases) {
    SCOPED_TRACE(testing::Message() << "azimuth " << shownAzimuth << ", direction type " << directionType << ", unit "
                                    << distanceUnit);
    utility.SetDirectionType(directionType, false);
    utility.SetDistanceUnit(distanceUnit, false);
    COrientate setup(&store.Lookup(), &utility);
    setup.SetOccupiedPoint("1");
    setup.backsightAzimuth = shownAzimuth;
    DrawSetupOnMap(view, setup, utility, true);
    EXPECT_EQ(Drawn("images").size(), 1u);
    const double radians = gridAzimuth * M_PI / 180;
    const auto [e, n] = LineEnd();
    EXPECT_NEAR(e, 1000 + length * std::sin(radians), 1e-3);
    EXPECT_NEAR(n, 1000 + length * std::cos(radians), 1e-3);
  }
}

}  // namespace
