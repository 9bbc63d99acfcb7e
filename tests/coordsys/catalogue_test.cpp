#include "coordsys/catalogue.h"
#include "coordsys/geo_coord_sys.h"
#include "coordsys/proj_definition.h"
#include "coordsys_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include <tuple>

// Expected grid values from cs2cs EPSG:4326 to the EPSG system, in its own axis order turned to north, east.

namespace {

struct Choices : IChoiceList {
  QStringList texts;
  std::vector<int> data;
  int selected = -2;
  void ResetContent() override {
    texts.clear();
    data.clear();
  }
  int AddString(const QString& text) override {
    texts.push_back(text);
    data.push_back(-1);
    return static_cast<int>(texts.size()) - 1;
  }
  void SetItemData(int position, int value) override { data[static_cast<std::size_t>(position)] = value; }
  void SetCurSel(int position) override { selected = position; }
};

using Catalogue = CoordSysFolder;

}  // namespace

TEST_F(Catalogue, PredefinedSystemsConvertAsTheProjectionLibraryDoes) {
  const struct {
    const char* key;
    double latitude, longitude, north, east;
    const char* why;
  } cases[] = {
      {"EPSG27572", 48.85, 2.35, 2427961.5117, 600990.8924, "Paris meridian, NTF grid shift"},
      {"EPSG21781", 46.95, 7.44, 199879.6282, 600104.1095, "oblique Mercator"},
      {"EPSG2053", -26, 29, 2876834.5726, 0.0, "south-oriented"},
      {"EPSG28992", 52.1, 5.1, 456900.4281, 135321.2181, "oblique stereographic"},
      {"EPSG3035", 50, 10, 2987510.5670, 4321000.0, "Lambert azimuthal, northing first"},
      {"EPSG2193", -41.3, 174.8, 5426376.6232, 1750697.5213, "northing first"},
      {"EPSG31467", 50, 9, 5540407.2395, 3500074.9206, "BETA2007 grid shift"},
      {"UTM84-32N", 50, 9, 5538630.7029, 500000.0, "UTM on WGS 84"},
  };
  CGPSPosition position;
  for (const auto& c : cases) {
    double latitude = c.latitude, longitude = c.longitude, north = 0, east = 0;
    ASSERT_NE(position.Convert("LL84", &latitude, &longitude, nullptr, c.key, &north, &east, nullptr, 1), 4)
        << c.key << ": " << position.GetLastMessage().toStdString();
    EXPECT_NEAR(north, c.north, 0.001) << c.key << " " << c.why;
    EXPECT_NEAR(std::fabs(east), c.east, 0.001) << c.key << " " << c.why;
  }
}

TEST_F(Catalogue, ACopyOfAPredefinedSystemConvertsAsItsEpsgConversion) {
  // A copy has no datum shift: its positions are on the system's own geographic system. Expected values from
  // cs2cs from that geographic system to the EPSG system.
  const struct {
    const char* key;
    double latitude, longitude, north, east;
    const char* why;
  } cases[] = {
      {"EPSG4647", 50, 9, 5538630.7027, 32500000.0, "UTM with the zone in the false easting"},
      {"EPSG23700", 47.1, 20.5, 196087.8830, 760170.0769, "oblique Mercator of azimuth 90, far from its centre"},
      {"EPSG21781", 46.5, 9.9, 152676.0727, 788819.7080, "oblique Mercator of azimuth 90"},
      {"EPSG27700", 52, -1, 234025.7899, 468643.1081, "transverse Mercator"},
  };
  auto& library = coordsys::CCoordSysLibrary::Instance();
  for (const auto& c : cases) {
    const auto located = library.Locate(c.key);
    ASSERT_TRUE(located) << c.key;
    EXPECT_TRUE(located->recordHoldsProjection) << c.key;
    std::string error;
    const auto pipeline = coordsys::PipelineFromWgs84(located->records, error);
    ASSERT_TRUE(pipeline) << c.key << ": " << error;
    geodesy::Xyz point{c.longitude, c.latitude, 0};
    ASSERT_TRUE(library.Proj().RunPipeline(*pipeline, geodesy::Direction::Forward, point, error)) << error;
    EXPECT_NEAR(point.y, c.north, 0.001) << c.key << " " << c.why;
    EXPECT_NEAR(point.x, c.east, 0.001) << c.key << " " << c.why;
  }
  EXPECT_EQ(library.Locate("EPSG4647")->records.cs.ProjectionKeyName(), "TMERC");
  EXPECT_FALSE(library.Locate("EPSG29873")->recordHoldsProjection) << "its grid is not turned by its azimuth";
}

TEST_F(Catalogue, KeysGroupsAndRecordsFollowTheDictionaryRules) {
  auto& library = coordsys::CCoordSysLibrary::Instance();
  std::string key, description;
  QStringList groups;
  for (int index = 0; library.GroupAt(index, key, description); ++index) {
    EXPECT_LE(key.size(), 23u);
    EXPECT_EQ(key.find(':'), std::string::npos);
    groups.push_back(QString::fromStdString(key));
    for (const auto& member : library.GroupMembers(key)) {
      EXPECT_LE(member.key.size(), 23u) << member.key;
      EXPECT_EQ(member.key.find(':'), std::string::npos) << member.key;
    }
  }
  EXPECT_EQ(groups.front(), "LL");
  EXPECT_EQ(groups.back(), "UDS");
  EXPECT_TRUE(groups.contains("UTM"));

  const auto utm = library.Locate("UTM83-11");
  ASSERT_TRUE(utm);
  EXPECT_EQ(utm->records.cs.ProjectionKeyName(), "UTM");
  EXPECT_EQ(utm->records.cs.Group(), "UTM");
  EXPECT_EQ(utm->records.cs.UnitName(), "METER");
  EXPECT_EQ(utm->records.cs.Parameter(1), 11);
  EXPECT_EQ(utm->records.cs.Parameter(2), 1);
  EXPECT_TRUE(library.EllipsoidDefinition("WGS84"));
  EXPECT_NEAR(library.EllipsoidDefinition("WGS84")->SemiMajor(), 6378137, 1e-6);
  const auto geographic = library.Locate("LL84");
  ASSERT_TRUE(geographic);
  EXPECT_EQ(geographic->records.cs.Group(), "LL");
  EXPECT_EQ(geographic->records.cs.UnitName(), "DEGREE");
  EXPECT_EQ(library.Locate("EPSG2053")->records.cs.ProjectionKeyName(), "SOTM");
  EXPECT_FALSE(library.Locate("EPSG3857")) << "a projection no record can hold is not offered";

  CGeoCoordSys handle;
  EXPECT_EQ(handle.GetName(), "");
  EXPECT_FALSE(handle.IsValid());
  handle.SetName("UTM83-11");
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsUserDefined());
  EXPECT_EQ(handle.GetProjectionCode(), 44);
  EXPECT_EQ(handle.GetSummary().count("\r\n"), 2);
  handle.SetName("NOSUCH:1");
  EXPECT_TRUE(handle.IsUserDefined());
  EXPECT_EQ(handle.GetProjectionCode(), -1);
  EXPECT_FALSE(handle.IsSotmProjection());
}

TEST_F(Catalogue, AKeyLookedUpAloneIsTheSystemTheWholeCatalogueHolds) {
  const std::string database = coordsys::CCoordSysLibrary::Instance().Proj().DatabasePath();
  const coordsys::Catalogue whole(geodesy::ReadEpsgProjectedSystems(database));
  geodesy::EpsgRegister epsg(database);
  int reads = 0;
  const auto read = [&](int code, const std::string& name) {
    ++reads;
    return code ? epsg.SystemsOfCode(code) : epsg.SystemsNamed(name);
  };
  const auto same = [&](const std::string& key) {
    const auto* expected = whole.Find(key);
    const auto alone = coordsys::Catalogue::Lookup(key, read);
    ASSERT_EQ(alone.has_value(), expected != nullptr) << key;
    if (!expected) return;
    const auto fields = [](const coordsys::PredefinedSystem& s) {
      return std::tuple(s.key, s.group, s.definition, s.epsgCode, s.geographic, s.unitName, s.projectionCode,
                        s.description, s.datumKey, s.datumName, s.ellipsoidKey, s.ellipsoidName, s.bounds.west,
                        s.bounds.south, s.bounds.east, s.bounds.north);
    };
    EXPECT_EQ(fields(*alone), fields(*expected)) << key;
  };
  // The first system of every group covers each family's naming, then a spread over the rest.
  for (const auto& group : whole.Groups())
    if (!group.systems.empty()) same(whole.Systems()[group.systems.front()].key);
  for (std::size_t i = 0; i < whole.Systems().size(); i += 97) same(whole.Systems()[i].key);
  for (const char* key : {"UTM83-11", "UTM84-32N", "UTM84-1S", "EPSG27700", "EPSG4647", "LL27"}) same(key);
  // Keys the catalogue does not hold: a UTM system under its code, a number written otherwise, a geographic
  // code, a projection no record holds, a deprecated and an unknown code, a zone of the wrong form, another authority.
  for (const char* key : {"EPSG26911", "EPSG027700", "EPSG4326", "EPSG3857", "EPSG2036", "EPSG999999", "EPSG",
                          "UTM83-11N", "UTM83-11S", "UTM84-32", "UTM83-", "ESRI:102003", "", "utm83-11"})
    same(key);
  EXPECT_GT(reads, 0);
  reads = 0;
  same("LL84");
  EXPECT_EQ(reads, 0) << "the geographic systems need no register";
}

TEST_F(Catalogue, ChoiceListsOfferMetreAndDegreeSystemsOnly) {
  CGPSPosition position;
  Choices groups;
  position.FillGroupCombo(groups, "universal transverse mercator on nad83 and wgs 84", true);
  ASSERT_FALSE(groups.texts.isEmpty());
  EXPECT_EQ(groups.data.front(), 1) << "the geographic group is left out and the others keep their index";
  EXPECT_EQ(groups.texts[groups.selected], "Universal Transverse Mercator on NAD83 and WGS 84");

  QString group;
  ASSERT_TRUE(position.GetGroupOfCoordSys("EPSG2229", group, true));  // NAD83 / California zone 5 (ftUS)
  std::string key, description;
  int index = 0;
  while (coordsys::CCoordSysLibrary::Instance().GroupAt(index, key, description) && key != group.toStdString()) ++index;
  Choices systems;
  const QStringList excluded{"epsg26945"};
  position.FillCoordSysCombo(systems, index, "EPSG26945", &excluded);
  EXPECT_FALSE(systems.texts.contains("EPSG2229")) << "US survey feet are never listed";
  EXPECT_FALSE(systems.texts.contains("EPSG26945"));
  EXPECT_TRUE(systems.texts.contains("EPSG26946"));
  EXPECT_EQ(systems.selected, 0);
  EXPECT_TRUE(position.IsGeographic("LL84"));
  EXPECT_FALSE(position.IsGeographic("UTM83-11"));
  QString found;
  bool sotm = true;
  ASSERT_TRUE(position.GetCoordSysInGroup(1, 0, found, &sotm));
  EXPECT_FALSE(sotm);
}

TEST_F(Catalogue, GeoidListStartsWithTheNoGeoidChoicesAndFindsFilesInAnyCase) {
  CGPSPosition position;
  for (const char* name : {"b.byn", "osgm15.bos", "x.bos", "c.geo", "d.txt"}) {
    QFile file(Mapping() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  Choices geoids;
  position.FillGeoidCombo(geoids, "SOCAL.BIN", false);
  EXPECT_EQ(geoids.texts, (QStringList{CLoadStr(text::NoGeoidEllipsoidHeights), CLoadStr(text::NoGeoidModel), "b.byn",
                                       "socal.bin", "c.geo", "osgm15.bos"}));
  EXPECT_EQ(geoids.selected, 3);
  position.FillGeoidCombo(geoids, CLoadStr(text::NoGeoidModel), true);
  EXPECT_EQ(geoids.texts.front(), CLoadStr(text::NoGeoidModel));
  EXPECT_EQ(geoids.selected, 0);
  position.FillGeoidCombo(geoids, CLoadStr(text::NoGeoidEllipsoidHeights), false);
  EXPECT_EQ(geoids.selected, -1);
}

TEST_F(Catalogue, AFirstStartHasTheEgm96Geoid) {
  // Separations from cs2cs EPSG:4979 to EPSG:4326+5773, which reads the same EGM96 grid.
  QFile resource(":/first_start/mapping/EGM96.bin");
  ASSERT_TRUE(resource.exists());
  ASSERT_TRUE(resource.copy(Mapping() + "/EGM96.bin"));
  std::string error;
  const auto grid = geodesy::GeoidGrid::Open((Mapping() + "/EGM96.bin").toStdString(), error);
  ASSERT_TRUE(grid) << error;
  const double cases[][3] = {{34, -117, -31.8498}, {51.5, -0.1, 45.9293}, {-33.9, 151.2, 22.3040}};
  for (const auto& [latitude, longitude, separation] : cases)
    EXPECT_NEAR(grid->Separation(longitude, latitude).value(), separation, 0.0001) << latitude;
}
