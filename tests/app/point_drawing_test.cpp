// The markers of the project's points in the running program: each in the sub-segment of its feature code's
// style, points without a known code in the no-code one, staked points faded, stake-stored points hidden.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"

#include "landxml/enumerations.h"
#include "landxml/point_texts.h"
#include "linework/automap.h"
#include "linework/feature_library.h"
#include "map/view.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// The project "Site" with a library that knows the code IP, and points of every kind of drawing.
void MakeCodedSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [](CQuenterlodeApp& maker) {
    const struct {
      const char* name;
      const char* code;
      int role;
    } points[] = {{"1", "IP", 0},
                  {"2", "IP", 0},
                  {"3", "XX", 0},
                  {"4", "", 0},
                  {"5", "IP", lx::kRoleStaked},
                  {"6", "IP", lx::kRoleStakeStored}};
    double n = 1000;
    for (const auto& [name, code, role] : points) {
      Pnt point = Record(name, n += 10, 2000, 100, code);
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, role, 0, 0, 1, 0, 0, 1), 1) << name;
    }
  }));
  QFile library(home.filePath("Jobs/Site/Site_automap.csv"));
  ASSERT_TRUE(library.open(QIODevice::WriteOnly));
  library.write(kAutomapHeader);
  library.write("IP,Iron pin,,3,,,,,,,,N,,,5\n");
}

int Markers(const scene::Scene& scene, scene::Key segment) {
  return segment == scene::kNoKey ? -1
                                  : static_cast<int>(scene.Contents(segment, scene::Filter::Parse("markers")).size());
}

}  // namespace

TEST(PointDrawing, EachPointIsDrawnInTheStyleOfItsCode) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeCodedSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    QLMView& view = app.GetFrame()->MapView();
    const scene::Scene& scene = view.GetScene();
    const scene::Key points = scene.FindSubsegment(view.GetModel().GetModelKey(), "points");
    ASSERT_NE(points, scene::kNoKey);
    const scene::Key ip = scene.FindSubsegment(points, "IP");
    const scene::Key noCode = scene.FindSubsegment(points, CLoadStr(text::NoDescription));
    const scene::Key faded = scene.FindSubsegment(points, "QVC_FadeStake");
    EXPECT_EQ(Markers(scene, ip), 2);
    EXPECT_EQ(Markers(scene, noCode), 2) << "an unknown code and no code";
    EXPECT_EQ(Markers(scene, faded), 1);
    EXPECT_EQ(app.Hosts().MarkerCount(), 5) << "a point stored while staking is hidden";
    ASSERT_NE(faded, scene::kNoKey);
    EXPECT_EQ(scene.AttributesOf(faded).markerSymbol.value_or(""), "\\./");

    CEdFcfDoc& library = app.GetDocument().GetFeatureLibrary();
    const FEATURE_CONTROL* feature = library.Features().FindFeatureNotDefault("IP");
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->pointSegment, ip) << "the code knows where its points are, so it is used";
    ASSERT_NE(feature->style, 0);
    const auto& styles = scene.StylesOf(ip);
    EXPECT_NE(std::find(styles.begin(), styles.end(), feature->style), styles.end())
        << "the sub-segment takes the code's style";
    EXPECT_EQ(library.noCodeFeature->pointSegment, noCode);
  });
}

TEST(PointDrawing, ClosingTheProjectTakesItsCodesStylesOffTheMap) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeCodedSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    const scene::Scene& scene = app.GetFrame()->MapView().GetScene();
    AutomapCollectionQV& automap = app.GetDocument().GetFeatureLibrary().Automap();
    ASSERT_NE(automap.Find("IP"), nullptr);
    const scene::Key style = automap.Find("IP")->GetStyleKey();
    ASSERT_TRUE(scene.IsSegment(style));
    app.GetDocument().OnCloseDocument();
    EXPECT_FALSE(scene.IsSegment(style)) << "the style leaves the map while the map is there";
    EXPECT_EQ(automap.Find("IP"), nullptr);
    ASSERT_TRUE(app.GetDocument().OnOpenDocument(home.filePath("Jobs/Site")));
    ASSERT_NE(automap.Find("IP"), nullptr) << "and comes back with the project";
    EXPECT_TRUE(scene.IsSegment(automap.Find("IP")->GetStyleKey()));
  });
}

TEST(PointDrawing, AGroupThatGoesTakesEveryMarkerOffTheMapAndOutOfThePicks) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeCodedSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    QLMView& view = app.GetFrame()->MapView();
    const scene::Scene& scene = view.GetScene();
    const scene::Key points = scene.FindSubsegment(view.GetModel().GetModelKey(), "points");
    ASSERT_NE(points, scene::kNoKey);
    std::vector<scene::Key> markers;
    std::vector<scene::Key> styles = scene.Subsegments(points);
    for (scene::Key style : styles)
      for (scene::Key marker : scene.Contents(style, scene::Filter::Parse("markers"))) markers.push_back(marker);
    ASSERT_EQ(markers.size(), 5u);
    ASSERT_NE(app.Hosts().PointOfMarker(markers.front()), nullptr);
    const scene::Box3 before = scene.BoundingBox(points);
    ASSERT_FALSE(before.IsEmpty());

    app.GetPointStore().SetGroup(nullptr);
    EXPECT_EQ(app.Hosts().MarkerCount(), 0);
    for (scene::Key marker : markers) {
      EXPECT_FALSE(scene.Exists(marker));
      EXPECT_EQ(app.Hosts().PointOfMarker(marker), nullptr);
    }
    for (scene::Key style : styles)
      EXPECT_TRUE(!scene.IsSegment(style) || scene.Contents(style, scene::Filter::Parse("geometry")).empty());
    EXPECT_TRUE(scene.BoundingBox(points).IsEmpty()) << "the map's extent forgets the points";

    app.GetDocument().OnCloseDocument();
    ASSERT_TRUE(app.GetDocument().OnOpenDocument(home.filePath("Jobs/Site")));
    EXPECT_EQ(app.Hosts().MarkerCount(), 5) << "the points are drawn again with the project";
  });
}
