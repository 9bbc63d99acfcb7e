#include "coordsys/geo_coord_sys.h"
#include "coordsys_fixture.h"

// Grid scale factors and convergences against figures from outside. Catalogue systems: GeographicLib's
// TransverseMercatorProj, ConicProj and GeoConvert -c on the system's ellipsoid, at the position on the system's
// own datum that the conversion goes through (the others are WGS84 to well under a metre):
//   echo "34.05 -117.25" | ConicProj -c 34.0333333333333333 35.4666666666666667 -l -118 -e 6378137 1/298.257222101
//   DHDN: cs2cs EPSG:4326 EPSG:4314 <<< "50 10.3" gives 50.001139952799 10.301231479658, then
//   echo "50.001139952799 10.301231479658" | TransverseMercatorProj -l 9 -k 1 -e 6377397.155 1/299.1528128
//   NTF: cs2cs EPSG:4326 EPSG:4807 <<< "48.85 2.35" gives 48.850069235991 and 2.350722957397 from Greenwich, then
//   ConicProj -c 46.8 46.8 -k 0.99987742 -l 2.337229166666667 -e 6378249.2 1/293.4660212936269, whose grid agrees
//   with cs2cs EPSG:4326 EPSG:27572 to the millimetre
// User-defined systems: proj -V of the projection alone, the plane's turn added and its scale multiplied, and the
// same from differences of the whole conversion run through cct.

namespace {

constexpr double kRadian = M_PI / 180;

struct Expected {
  const char* key;
  double latitude, longitude;  ///< WGS84.
  double scale, convergence;
  const char* why;
};

class GridFactors : public CoordSysFolder {
 protected:
  /// Checks the factors at the WGS84 position, and through the grid point there as the calculator asks for them.
  void ExpectFactors(const Expected& c) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.why);
    const auto factors = m_position.GetGridFactors(c.key, c.latitude, c.longitude);
    ASSERT_TRUE(factors);
    EXPECT_NEAR(factors->scale, c.scale, 1e-8);
    EXPECT_NEAR(factors->convergence, c.convergence, 1e-6);
    double latitude = c.latitude, longitude = c.longitude, north = 0, east = 0, scale = 0, convergence = 0;
    ASSERT_NE(m_position.Convert("LL84", &latitude, &longitude, nullptr, c.key, &north, &east, nullptr, 1), 4);
    ASSERT_EQ(m_position.GetScaleFactor(c.key, north, east, &scale), 1);
    ASSERT_EQ(m_position.GetConvergence(c.key, north, east, &convergence), 1);
    EXPECT_NEAR(scale, c.scale, 1e-8);
    EXPECT_NEAR(convergence, c.convergence, 1e-6);
  }

  /// Saves a user-defined system on WGS84 with the projection and its parameters (angles in degrees).
  static void SaveUserSystem(const QString& key, int projection, const std::vector<int>& ids,
                             std::vector<double> values, const std::vector<bool>& angles) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (angles[i]) values[i] *= kRadian;
    CGeoCoordSys system;
    ASSERT_TRUE(system.InitUserDefinition(key, "Factors"));
    ASSERT_TRUE(system.SetProjectionParameters(projection, ids, values));
    system.SetDatumParameters(11, {106, 107, 108}, {0, 0, 0});
    system.SetEllipsoidParameters({204, 205, 206}, {6378137, 6356752.314245179, 1 / 298.257223563});
    QString error;
    ASSERT_TRUE(system.SaveUserDefinition(&error)) << error.toStdString();
  }

  CGPSPosition m_position;
};

}  // namespace

TEST_F(GridFactors, OfCatalogueSystemsAreThoseOfTheirProjectionInMetresWithEastingFirst) {
  const Expected cases[] = {
      {"EPSG2229", 34.05, -117.25, 0.99999643014505, 0.42750892213047, "US survey feet"},
      {"EPSG2180", 52, 21, 0.99953133709985, 1.57626600456559, "northing first"},
      {"EPSG6677", 35.6812, 139.7671, 0.99990044275924, -0.03863224029871, "JGD2011, northing first"},
      {"EPSG4549", 31.23, 121.47, 1.00024187020311, 0.76228207379876, "CGCS2000, northing first"},
      {"EPSG31467", 50, 10.3, 1.00010684308693, 0.99688918419376, "northing first, on DHDN's own position"},
      {"EPSG27572", 48.85, 2.35, 1.00052421234122, 0.00983655010740, "Paris meridian, on NTF's own position"},
      {"EPSG32661", 85, 30, 0.99589479167498, 30.0, "UPS north, northing first"},
      {"EPSG2053", -26, 28.2, 1.00007917834083, 0.35071563079027, "south-oriented: the transverse Mercator's own"},
      {"UTM83-11", 35, -115, 1.00001057179794, 1.14746984545031, "UTM in metres"},
  };
  for (const auto& c : cases) ExpectFactors(c);
}

TEST_F(GridFactors, OfUserDefinedSystemsTakeTheTurnAndScaleOfTheirPlane) {
  // Mercator (49): central meridian, scale reduction, standard parallel, false origin.
  SaveUserSystem("MERC:1", 49, {20, 22, 23, 29, 30}, {15, 0.9996, 0, 500000, 0}, {true, false, true, false, false});
  // Lambert azimuthal (11) and azimuthal equidistant (7): origin, azimuth of the grid's Y axis, false origin.
  SaveUserSystem("LAEA:1", 11, {20, 21, 25, 29, 30}, {10, 52, 30, 100000, 200000}, {true, true, true, false, false});
  SaveUserSystem("AEQD:1", 7, {20, 21, 25, 29, 30}, {-100, 40, -20, 50000, 60000}, {true, true, true, false, false});
  const Expected cases[] = {
      {"MERC:1", 10, 20, 1.01491798992793, 0, "0.9996 times the Mercator's own 1.01532411957512"},
      {"MERC:1", -30, -10, 1.15327238968700, 0, "southern hemisphere"},
      {"LAEA:1", 50, 15, 1.00023593387200, 33.85532272, "turned by 30 degrees"},
      {"LAEA:1", 52, 10, 1, 30, "at the origin"},
      {"AEQD:1", 45, -95, 1.00074982864200, -16.56316736, "turned by -20 degrees"},
      {"AEQD:1", 40, -100, 1, -20, "at the origin"},
  };
  for (const auto& c : cases) ExpectFactors(c);
}

TEST_F(GridFactors, AreNothingWhereTheyCannotBeHad) {
  const struct {
    const char* key;
    double latitude, longitude;
    const char* why;
  } cases[] = {
      {"NOSUCH", 34, -117, "no such system"},
      {"EPSG3035", -52, -170, "the antipode of a Lambert azimuthal's origin"},
  };
  for (const auto& c : cases) EXPECT_FALSE(m_position.GetGridFactors(c.key, c.latitude, c.longitude)) << c.why;
  // A geographic system has no grid to scale.
  const auto geographic = m_position.GetGridFactors("LL84", 34, -117);
  ASSERT_TRUE(geographic);
  EXPECT_EQ(geographic->scale, 1);
  EXPECT_EQ(geographic->convergence, 0);
}
