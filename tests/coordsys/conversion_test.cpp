#include "coordsys_fixture.h"

#include "platform/base/clock.h"

#include <QFile>

#include <thread>

// Expected grid values come from cs2cs (EPSG:4326 to EPSG:26911, EPSG:4979 to EPSG:4978) and proj -V.

namespace {

class Position : public CoordSysFolder {
 protected:
  void SetUp() override {
    CoordSysFolder::SetUp();
    QString error;
    ASSERT_TRUE(m_position.SetProjection("UTM83-11", CLoadStr(text::NoGeoidModel), error)) << error.toStdString();
  }
  CGPSPosition m_position;
};

}  // namespace

TEST_F(Position, ConvertsGeodeticToGridAndBackInTheProjectSystem) {
  const struct {
    double latitude, longitude, north, east;
  } cases[] = {{34, -117, 3762155.9776, 500000.0}, {35, -115, 3874870.6346, 682516.0936}};
  for (const auto& c : cases) {
    double north = 0, east = 0, elevation = 0;
    EXPECT_EQ(m_position.GeodeticToGrid(c.latitude, c.longitude, 100, &north, &east, &elevation), 1);
    EXPECT_NEAR(north, c.north, 0.001);
    EXPECT_NEAR(east, c.east, 0.001);
    EXPECT_DOUBLE_EQ(elevation, 100);
    double latitude = 0, longitude = 0, height = 0;
    EXPECT_EQ(m_position.GridToGeodetic(c.north, c.east, 100, &latitude, &longitude, &height), 1);
    EXPECT_NEAR(latitude, c.latitude, 1e-8);
    EXPECT_NEAR(longitude, c.longitude, 1e-8);
    EXPECT_DOUBLE_EQ(height, 100);
  }
  EXPECT_FALSE(m_position.m_bSotm);
}

TEST_F(Position, GivesScaleAndConvergenceOfAnySystem) {
  double scale = 0, convergence = -1;
  EXPECT_EQ(m_position.GetScaleFactor("UTM83-11", 3762155.9776, 500000, &scale), 1);
  EXPECT_EQ(m_position.GetConvergence("UTM83-11", 3762155.9776, 500000, &convergence), 1);
  EXPECT_NEAR(scale, 0.9996, 1e-9);
  EXPECT_NEAR(convergence, 0, 1e-9);
  EXPECT_EQ(m_position.GetConvergence("UTM83-11", 3874870.6346, 682516.0936, &convergence), 1);
  EXPECT_NEAR(convergence, 1.14746985, 1e-6);
  EXPECT_EQ(m_position.GetScaleFactor("NOSUCH", 0, 0, &scale), 4);
  const auto inverse = m_position.GetInverseScaleFactor(34, -117);
  ASSERT_TRUE(inverse);
  EXPECT_NEAR(*inverse, 1 / 0.9996, 1e-9);
}

TEST_F(Position, ConvertsGeocentricBothWays) {
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(m_position.GeodeticToCartesian(34, -117, 0, &x, &y, &z), 1);
  EXPECT_NEAR(x, -2403088.9968, 0.001);
  EXPECT_NEAR(y, -4716327.7108, 0.001);
  EXPECT_NEAR(z, 3546446.5638, 0.001);
  double latitude = 0, longitude = 0, height = 1;
  EXPECT_EQ(m_position.CartesianToGeodetic(x, y, z, &latitude, &longitude, &height), 1);
  EXPECT_NEAR(latitude, 34, 1e-9);
  EXPECT_NEAR(longitude, -117, 1e-9);
  EXPECT_NEAR(height, 0, 1e-4);
  // The Gaussian mean radius sqrt(M N) of WGS84 at 34 degrees, a sqrt(1 - e2) / (1 - e2 sin2): 6370086.8843 m, where
  // the distance from the centre is 6371488.6.
  EXPECT_NEAR(m_position.GetInverseElevationFactor(34, -117, 120), (6370086.8843 + 120) / 6370086.8843, 1e-12);
}

TEST_F(Position, ReducesHeightsThroughTheVerticalModel) {
  const double separation = FixtureSeparation(34.5, -116.5);
  const struct {
    QString model;
    double elevation;
  } cases[] = {{CLoadStr(text::NoGeoidModel), 100},
               {CLoadStr(text::NoGeoidEllipsoidHeights), 100},
               {"socal.bin", 100 - separation},
               {"SOCAL.BIN", 100 - separation},
               // A model stored where names ignore case finds its file in any case.
               {"Socal.Bin", 100 - separation}};
  for (const auto& [model, expected] : cases) {
    QString error;
    if (model == "SOCAL.BIN") {
      ASSERT_TRUE(QFile::rename(Mapping() + "/socal.bin", Mapping() + "/SOCAL.BIN"));
    }
    ASSERT_TRUE(m_position.SetProjection("UTM83-11", model, error)) << error.toStdString();
    double north = 0, east = 0, elevation = 0;
    ASSERT_EQ(m_position.GeodeticToGrid(34.5, -116.5, 100, &north, &east, &elevation), 1);
    EXPECT_NEAR(elevation, expected, 1e-5) << model.toStdString();
    double height = 0;
    ASSERT_EQ(m_position.GridToGeodetic(north, east, elevation, nullptr, nullptr, &height), 1);
    EXPECT_NEAR(height, 100, 1e-5) << model.toStdString();
  }
}

TEST_F(Position, APositionOutsideTheGeoidIsAnErrorNeverASeparationOfZero) {
  QString error;
  ASSERT_TRUE(m_position.SetProjection("UTM83-11", "socal.bin", error));
  double north = 7, east = 7, elevation = 7;
  EXPECT_EQ(m_position.GeodeticToGrid(40, -117, 100, &north, &east, &elevation), 4);
  EXPECT_EQ(m_position.GetLastMessage(), CLoadStr(text::GeoidSeparationFailed));
  EXPECT_EQ(m_position.GridToGeodetic(4428236, 500000, 100, nullptr, nullptr, &elevation), 4);
  EXPECT_EQ(m_position.GetLastMessage(), CLoadStr(text::GeoidNotLoaded));
}

TEST_F(Position, AFailedSetUpKeepsThePreviousSystemAndSaysWhy) {
  QString error;
  EXPECT_FALSE(m_position.SetProjection("NOSUCH", CLoadStr(text::NoGeoidModel), error));
  EXPECT_EQ(error, CLoadStr(text::UnknownCoordSys) + "NOSUCH");
  EXPECT_EQ(m_position.CoordSys(), "UTM83-11");

  QFile junk(Mapping() + "/junk.bin");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a geoid");
  junk.close();
  ASSERT_TRUE(QFile::copy(Mapping() + "/socal.bin", m_home.filePath("socal.bin")));
  const struct {
    QString model, error;
  } failures[] = {
      {"missing.bin", CLoadStr(text::GeoidFileMissingStart) + "missing.bin" + CLoadStr(text::GeoidFileMissing)},
      {"junk.bin", "junk.bin" + CLoadStr(text::GeoidNotUsable)},
      // A name from a job's raw file must not reach outside the folder.
      {"../socal.bin", CLoadStr(text::GeoidFileMissingStart) + "../socal.bin" + CLoadStr(text::GeoidFileMissing)},
  };
  for (const auto& [model, expected] : failures) {
    error.clear();
    EXPECT_FALSE(m_position.SetProjection("UTM83-11", model, error)) << model.toStdString();
    EXPECT_EQ(error, expected);
    EXPECT_EQ(m_position.VerticalModel(), CLoadStr(text::NoGeoidModel));
  }
}

TEST_F(Position, AGeoidModelWithoutItsGridNeverGivesEllipsoidHeightsAsGridHeights) {
  QString error;
  ASSERT_TRUE(m_position.SetProjection("UTM83-11", "socal.bin", error));
  ASSERT_TRUE(QFile::remove(Mapping() + "/socal.bin"));
  EXPECT_FALSE(m_position.SetProjection("UTM83-11", "socal.bin", error));
  double height = 0;
  EXPECT_EQ(m_position.GridToGeodetic(3762155.9776, 500000, 100, nullptr, nullptr, &height), 4);
  EXPECT_EQ(m_position.GetLastMessage(), CLoadStr(text::GeoidNotLoaded));
}

TEST_F(Position, ReportsPointsOutsideTheUsefulRange) {
  double north = 0, east = 0;
  EXPECT_EQ(m_position.GeodeticToGrid(34, -100, 0, &north, &east, nullptr), 2);
  EXPECT_GT(east, 1000000);
}

TEST_F(Position, ABusyLockFailsWithoutTouchingOutputsOrTheMessage) {
  Clock::SetSpeed(1000);
  double north = 0;
  m_position.GeodeticToGrid(34, -200, 0, &north, nullptr, nullptr);
  const QString before = m_position.GetLastMessage();
  Event held, release;
  std::thread holder([&] {
    std::lock_guard lock(m_position.ConvertMutex());
    held.Set();
    release.Wait();
  });
  held.Wait();
  north = 7;
  EXPECT_EQ(m_position.GeodeticToGrid(34, -117, 0, &north, nullptr, nullptr), 4);
  EXPECT_EQ(m_position.Convert("LL84", &north, &north, nullptr, "UTM83-11", &north, &north, nullptr, 1), 4);
  EXPECT_EQ(north, 7);
  release.Set();
  holder.join();
  Clock::SetSpeed(1);
  EXPECT_EQ(m_position.GetLastMessage(), before);
}

TEST_F(Position, CalculatorConvertsBothWaysWithEachSidesGeoid) {
  double latitude = 34.5, longitude = -116.5, heightA = 100;
  double north = 0, east = 0, heightB = 0;
  m_position.LoadGeoidPair(CLoadStr(text::NoGeoidModel), "socal.bin");
  ASSERT_EQ(m_position.Convert("LL84", &latitude, &longitude, &heightA, "UTM83-11", &north, &east, &heightB, 1), 1);
  EXPECT_NEAR(heightB, 100 - FixtureSeparation(34.5, -116.5), 1e-4);
  latitude = longitude = heightA = 0;
  ASSERT_EQ(m_position.Convert("LL84", &latitude, &longitude, &heightA, "UTM83-11", &north, &east, &heightB, 0), 1);
  EXPECT_NEAR(latitude, 34.5, 1e-8);
  EXPECT_NEAR(longitude, -116.5, 1e-8);
  EXPECT_NEAR(heightA, 100, 1e-4);
  // A calculator geoid that does not load fails the conversion instead of giving separation 0.
  m_position.LoadGeoidPair("missing.bin", CLoadStr(text::NoGeoidModel));
  EXPECT_EQ(m_position.Convert("LL84", &latitude, &longitude, &heightA, "UTM83-11", &north, &east, &heightB, 1), 4);
  EXPECT_EQ(m_position.GetLastMessage(), CLoadStr(text::GeoidSeparationFailed));
  m_position.ReleaseGeoidPair();
  EXPECT_EQ(m_position.Convert("LL84", &latitude, &longitude, &heightA, "UTM83-11", &north, &east, &heightB, 1), 1);
  EXPECT_NEAR(heightB, 100, 1e-4);
}

TEST_F(Position, FlagsSouthOrientedSystems) {
  QString error;
  ASSERT_TRUE(m_position.SetProjection("EPSG2053", CLoadStr(text::NoGeoidModel), error));
  double north = 0, east = 0;
  EXPECT_EQ(m_position.GeodeticToGrid(-26, 29, 0, &north, &east, nullptr), 1);
  EXPECT_TRUE(m_position.m_bSotm);
  EXPECT_NEAR(north, 2876834.5726, 0.001);
  EXPECT_NEAR(east, 0, 0.001);
}
