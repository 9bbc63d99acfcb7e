#include "map/point_labels.h"
#include "view_fixture.h"

namespace {

std::vector<QLMLabelPoint> Grid(int count) {
  std::vector<QLMLabelPoint> points;
  for (int i = 0; i < count; ++i) {
    QLMLabelPoint p;
    p.name = QString::number(i);
    p.easting = 10 + i % 10;
    p.northing = 10 + i / 10;
    p.elevation = 5;
    points.push_back(p);
  }
  return points;
}

}  // namespace

TEST(PointLabels, TheDensityLimitDropsEveryLabelOfACrowdedMap) {
  ViewFixture f;
  f.view.SetWindowSize({240, 320});
  f.view.FitCameraToBox(0, 100, 0, 100, 0, 0, 0);
  QImage image(240, 320, QImage::Format_RGB32);
  QPainter painter(&image);
  QLMPointLabels labels([](double v) { return QString::number(v, 'f', 2); }, {"-"});
  const QLMLabelSettings settings;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(76), settings, 1, 1), 76);
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(77), settings, 1, 1), 0) << "240 x 320 / 77 is under 1000";
  QLMLabelSettings noLimit;
  noLimit.levelOfDetail = false;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(77), noLimit, 1, 1), 77);
  QLMLabelSettings off;
  off.labelId = false;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(5), off, 1, 1), 0);
  // The counter runs over the groups of one paint.
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(50), settings, 1, 1), 50);
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, Grid(30), settings, 0, 1), 0);
}

TEST(PointLabels, SpecialPointsRolesCodesAndElevations) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  QImage image(200, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  QLMPointLabels labels([](double v) { return QString::number(v, 'f', 2); }, {"-"});
  auto points = Grid(4);
  points[0].special = true;
  points[1].role = 3;
  points[1].special = true;
  points[2].role = 3;
  points[2].special = true;
  points[2].exempt = true;
  QLMLabelSettings settings;
  settings.fadeStakedOut = true;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, points, settings, 1, 0), 2)
      << "the special points, the staked one only as target";
  QLMLabelSettings codes;
  codes.labelId = false;
  codes.labelDesc = true;
  points[0].code = "-";
  points[1].code = "CURB";
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, points, codes, 1, 1), 1) << "a placeholder code is no label";
  QLMLabelSettings elevations;
  elevations.labelId = false;
  elevations.labelElev = true;
  points[3].elevation = kUndefined;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, points, elevations, 1, 1), 3);
  f.host.mapEnabled = false;
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, points, QLMLabelSettings{}, 1, 1), 0);
}

TEST(PointLabels, APointFarOffATiltedViewHasNoLabel) {
  ViewFixture f;
  f.view.SetWindowSize({240, 320});
  const float eye[3] = {50, -950, 1000}, target[3] = {50, 50, 0};
  f.view.ApplyCamera(eye, target, 100, 100);
  QImage image(240, 320, QImage::Format_RGB32);
  QPainter painter(&image);
  QLMPointLabels labels([](double v) { return QString::number(v, 'f', 2); }, {"-"});
  QLMLabelSettings settings;
  settings.labelElev = true;
  auto points = Grid(2);
  points[0].easting = points[0].northing = 50;
  points[1].easting = points[1].northing = 50;
  points[1].elevation = 1e12;  // in plan under the target, in the view far above the window
  EXPECT_EQ(labels.DrawPointLabels(painter, f.view, points, settings, 1, 1), 1);
}
