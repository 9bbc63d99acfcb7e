#include "coordsys/local_transformation.h"

#include "support/points_by_name.h"

#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

struct Site {
  PointsByName points;
  LocalizationParams state;
  CLTParamDlg local{[this] { return &state; }, &points, nullptr};

  /// A pair whose project point is the source turned clockwise by `degrees` about (1000, 2000), scaled, moved.
  void AddTurned(const QString& name, double e, double n, double z, double degrees, double scale, double dz = 0) {
    const double r = degrees * M_PI / 180, dE = e - 1000, dN = n - 2000;
    points.Add(name, 7000 + scale * (std::cos(r) * dN - std::sin(r) * dE),
               5000 + scale * (std::cos(r) * dE + std::sin(r) * dN), z + dz);
    local.SetPairSource(name, n, e, z);
  }
};

}  // namespace

TEST(LocalTransformation, TheIdentityLeavesPointsAndUnsetHeightsAlone) {
  Site site;
  double e = 123.4, n = 567.8, z = 9.1;
  site.local.TransformPoint(e, n, z);
  EXPECT_EQ(e, 123.4);
  EXPECT_EQ(n, 567.8);
  EXPECT_EQ(z, 9.1);
  EXPECT_EQ(site.local.IsActive(), 0);
  site.state.rotation = 90;
  site.state.verticalShift = 5;
  double outE = 0, outN = 0, outZ = 0;
  e = 0, n = 10, z = kUndefined;
  site.local.TransformPoint(e, n, z, &outE, &outN, &outZ);
  EXPECT_NEAR(outE, 10, 1e-12);  // azimuths grow by the rotation
  EXPECT_NEAR(outN, 0, 1e-12);
  EXPECT_EQ(outZ, kUndefined);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(site.local.IsActive(), 1);
}

TEST(LocalTransformation, FitsRotationAndScaleOfAnyTurnInClosedForm) {
  // Turns that the iterative form met badly: a quarter turn, a half turn with the scale held, and negative ones.
  const struct {
    double turn, scale;
    CLTParamDlg::HorizontalMode mode;
    double rotation, fittedScale;
  } cases[] = {
      {30, 1.0001, CLTParamDlg::HorizontalMode::ScaleFree, 30, 1.0001},
      {30, 1.0001, CLTParamDlg::HorizontalMode::ScaleHeld, 30, 1},
      {-30, 1, CLTParamDlg::HorizontalMode::ScaleFree, 330, 1},
      {90, 1, CLTParamDlg::HorizontalMode::ScaleFree, 90, 1},
      {180, 1, CLTParamDlg::HorizontalMode::ScaleFree, 180, 1},
      {180, 1, CLTParamDlg::HorizontalMode::ScaleHeld, 180, 1},
      {-90, 0.9996, CLTParamDlg::HorizontalMode::ScaleFree, 270, 0.9996},
  };
  for (const auto& c : cases) {
    Site site;
    site.AddTurned("A", 1000, 2000, 10, c.turn, c.scale);
    site.AddTurned("B", 1100, 2000, 10, c.turn, c.scale);
    site.AddTurned("C", 1000, 2150, 10, c.turn, c.scale);
    site.local.ComputeFromPairs(c.mode, CLTParamDlg::VerticalMode::PlaneWhenPossible);
    EXPECT_NEAR(site.state.rotation, c.rotation, 1e-9) << c.turn;
    EXPECT_NEAR(site.state.scale, c.fittedScale, 1e-12) << c.turn;
    EXPECT_GE(site.state.rotation, 0);
    EXPECT_LT(site.state.rotation, 360);
    if (c.fittedScale == c.scale) {
      for (const auto& pair : site.local.Pairs()) EXPECT_NEAR(pair.horizontalResidual, 0, 1e-6) << c.turn;
    }
    EXPECT_TRUE(site.local.IsChanged());
  }
}

TEST(LocalTransformation, MapsTheSiteCalibrationPairs) {
  // Sources (N 2000, E 1000) and (N 2100, E 1000) onto A (N 7000, E 5000) and B (N 7000, E 5100), 2 m higher.
  Site site;
  site.points.Add("A", 7000, 5000, 12);
  site.points.Add("B", 7000, 5100, 12);
  site.local.SetPairUse("A", kPairBoth);
  site.local.SetPairSource("A", 2000, 1000, 10);
  site.local.SetPairSource("B", 2100, 1000, 10);
  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::PlaneWhenPossible);
  const LocalizationParams& p = site.state;
  EXPECT_NEAR(p.sourceNorthing, 2050, 1e-9);
  EXPECT_NEAR(p.sourceEasting, 1000, 1e-9);
  EXPECT_NEAR(p.targetNorthing, 7000, 1e-9);
  EXPECT_NEAR(p.targetEasting, 5050, 1e-9);
  EXPECT_NEAR(p.rotation, 90, 1e-9);
  EXPECT_NEAR(p.scale, 1, 1e-12);
  EXPECT_NEAR(p.verticalShift, 2, 1e-12);
  EXPECT_EQ(p.eastSlope, 0);
  EXPECT_EQ(p.northSlope, 0);
  EXPECT_EQ(site.local.Pairs().size(), 2u);
  EXPECT_EQ(site.local.Pairs().front().use, kPairBoth);
}

TEST(LocalTransformation, DegeneratePairsNeverGiveWildParameters) {
  Site coincident;  // every horizontal pair at one source position
  coincident.points.Add("A", 7000, 5000, 12);
  coincident.points.Add("B", 7010, 5000, 12);
  coincident.local.SetPairSource("A", 2000, 1000, 10);
  coincident.local.SetPairSource("B", 2000, 1000, 10);
  coincident.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree,
                                    CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_NEAR(coincident.state.targetNorthing, 7005, 1e-9);
  EXPECT_EQ(coincident.state.rotation, 0);
  EXPECT_EQ(coincident.state.scale, 1);

  Site collinear;  // vertical pairs on one line span no plane
  for (int i = 0; i < 4; ++i) {
    const QString name = QString::number(i);
    collinear.points.Add(name, 7000 + 10 * i, 5000 + 10 * i, 12 + (i == 3 ? 1 : 0));
    collinear.local.SetPairSource(name, 7000 + 10 * i, 5000 + 10 * i, 10);
  }
  collinear.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree,
                                   CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_NEAR(collinear.state.verticalShift, 2.25, 1e-9);
  EXPECT_EQ(collinear.state.eastSlope, 0);
  EXPECT_EQ(collinear.state.northSlope, 0);
}

TEST(LocalTransformation, FitsAPlaneAndLeavesOutPointsWithoutElevation) {
  Site site;
  // dz = 1 + 0.001 dE - 0.002 dN about the source origin.
  const double sources[][2] = {{2000, 1000}, {2100, 1000}, {2000, 1100}, {2100, 1100}};
  for (int i = 0; i < 4; ++i) {
    const QString name = QString::number(i);
    const double n = sources[i][0], e = sources[i][1];
    site.points.Add(name, n, e, 10 + 1 + 0.001 * (e - 1050) - 0.002 * (n - 2050));
    site.local.SetPairSource(name, n, e, 10);
  }
  site.points.Add("X", 2050, 1050, kUndefined);
  site.local.SetPairSource("X", 2050, 1050, 10);
  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_NEAR(site.state.verticalShift, 1, 1e-9);
  EXPECT_NEAR(site.state.eastSlope, 0.001, 1e-12);
  EXPECT_NEAR(site.state.northSlope, -0.002, 1e-12);
  EXPECT_EQ(site.local.FindPair("X")->verticalResidual, 0);
  EXPECT_EQ(site.local.FindPair("X")->usable, 1);

  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::ShiftOnly);
  EXPECT_NEAR(site.state.verticalShift, 1, 1e-9);
  EXPECT_EQ(site.state.eastSlope, 0);
}

TEST(LocalTransformation, APlaneWithoutHorizontalPairsTurnsAboutItsOwnCentre) {
  Site site;
  const double sources[][2] = {{2000, 1000}, {2100, 1000}, {2000, 1100}};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::number(i);
    site.points.Add(name, 9999, 9999, 10 + 0.01 * (sources[i][1] - 1000));
    site.local.SetPairUse(name, kPairVertical);
    site.local.SetPairSource(name, sources[i][0], sources[i][1], 10);
  }
  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_NEAR(site.state.sourceEasting, 1100.0 / 3 + 2000.0 / 3, 1e-9);
  EXPECT_EQ(site.state.sourceEasting, site.state.targetEasting);
  EXPECT_EQ(site.state.sourceNorthing, site.state.targetNorthing);
  // Rounded as the raw file keeps it, the mapping still holds to the millimetre.
  site.state.eastSlope = std::round(site.state.eastSlope * 1e5) / 1e5;
  site.state.northSlope = std::round(site.state.northSlope * 1e5) / 1e5;
  double e = 1100, n = 2000, z = 10;
  site.local.TransformPoint(e, n, z);
  EXPECT_NEAR(z, 11, 0.001);
  EXPECT_NEAR(e, 1100, 1e-9);
}

TEST(LocalTransformation, UnusablePairsAndTheEmptyListGiveTheIdentity) {
  Site site;
  site.state.rotation = 10;
  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_EQ(site.state, LocalizationParams{});
  site.points.Add("A", 7000, 5000, 12);
  site.local.SetPairSource("A", 2000, 1000, kUndefined);  // no source elevation: unusable even horizontally
  site.local.SetPairSource("MISSING", 2000, 1000, 10);
  site.local.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree, CLTParamDlg::VerticalMode::PlaneWhenPossible);
  EXPECT_EQ(site.state, LocalizationParams{});
  for (const auto& pair : site.local.Pairs()) {
    EXPECT_EQ(pair.usable, 0);
    EXPECT_EQ(pair.horizontalResidual, 0);
  }
  site.local.SetPairUse("NEW", kPairVertical);
  site.local.SetPairSource("NEW", 1, 2, 3);
  EXPECT_EQ(site.local.FindPair("NEW")->use, kPairVertical);
  EXPECT_EQ(site.local.FindPair("NEW")->sourceEasting, 2);
  site.state.scale = 2;
  site.local.Reset();
  EXPECT_TRUE(site.local.Pairs().empty());
  EXPECT_EQ(site.state.scale, 1);
}

#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "coordsys_fixture.h"

using LocalScale = CoordSysFolder;

TEST_F(LocalScale, SetsTheGridToGroundFactorAtAPosition) {
  // Grid factors from GeographicLib (TransverseMercatorProj, ConicProj on GRS80); the elevation factor over the
  // Gaussian mean radius of WGS84 at the latitude, a sqrt(1 - e2) / (1 - e2 sin2).
  const struct {
    const char* system;
    double latitude, longitude, scale, radius;
    const char* why;
  } cases[] = {
      {"UTM83-11", 34, -117, 0.9996, 6370086.8843, "metres, easting first"},
      {"EPSG2180", 52, 21, 0.99953133709985, 6383287.3111, "northing first"},
      {"EPSG2229", 34.05, -117.25, 0.99999643014505, 6370121.4730, "US survey feet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + ": " + c.why);
    CGPSPosition position;
    QString error;
    ASSERT_TRUE(position.SetProjection(c.system, CLoadStr(text::NoGeoidModel), error));
    LocalizationParams state;
    state.rotation = 12;
    CLTParamDlg local([&state] { return &state; }, nullptr, &position);
    QString text;
    ASSERT_TRUE(local.SetScaleFromPosition(text, c.latitude, c.longitude, 250));
    const double elevationFactor = (c.radius + 250) / c.radius;
    EXPECT_NEAR(state.scale, elevationFactor / c.scale, 1e-9);
    EXPECT_EQ(state.rotation, 12);
    EXPECT_EQ(text, QSprintf(text::ScaleFromPosition, elevationFactor, 1 / c.scale));
    // A grid point 1000 by 1000 from the origin lands on the ground some centimetres further, not on the origin.
    double e = 1000, n = 1000, z = kUndefined;
    local.TransformPoint(e, n, z);
    EXPECT_NEAR(std::hypot(e, n), std::hypot(1000, 1000) * elevationFactor / c.scale, 1e-6);
  }
}

TEST_F(LocalScale, LeavesTheScaleAndSaysSoWhereTheGridFactorCannotBeHad) {
  CGPSPosition position;
  QString error;
  ASSERT_TRUE(position.SetProjection("EPSG3035", CLoadStr(text::NoGeoidModel), error));
  LocalizationParams state;
  state.scale = 1.25;
  CLTParamDlg local([&state] { return &state; }, nullptr, &position);
  QString text;
  // The antipode of the Lambert azimuthal's origin maps to no point of its plane.
  EXPECT_FALSE(local.SetScaleFromPosition(text, -52, -170, 100));
  EXPECT_EQ(state.scale, 1.25);
  EXPECT_EQ(text, CLoadStr(text::NoGridFactorHere));
  EXPECT_TRUE(local.ScaleMessage().isEmpty());
  // Without the position service there is no grid factor either.
  CLTParamDlg alone([&state] { return &state; }, nullptr, nullptr);
  EXPECT_FALSE(alone.SetScaleFromPosition(text, 52, 10, 100));
  EXPECT_EQ(state.scale, 1.25);
}
