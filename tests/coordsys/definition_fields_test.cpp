#include "coordsys/definition_fields.h"
#include "coordsys/geo_coord_sys.h"
#include "coordsys_fixture.h"
#include "units/survey_utility.h"

#include <cmath>
#include <utility>

namespace {

using DetailFields = CoordSysFolder;

constexpr double kRadian = M_PI / 180;

}  // namespace

TEST_F(DetailFields, ListFieldsInDisplayOrderWithValuesFromTheSource) {
  const struct {
    int code;
    std::vector<int> ids;
  } rows[] = {{3, {20, 21, 22, 29, 30}},
              {4, {23, 24, 20, 21, 29, 30}},
              {6, {20, 23, 21, 29, 30}},
              {44, {39, 54, 29, 30}},
              {20, {20, 21, 23}},
              {1285, {20, 21, 25, 22, 29, 30}},
              {57, {20, 34, 33, 32, 31, 37, 38, 35, 36}},
              {99, {}}};
  CGeoCoordSys lists;
  for (const auto& row : rows) {
    DefinitionFields fields;
    EXPECT_EQ(lists.GetProjectionFields(nullptr, row.code, fields), 1);
    EXPECT_EQ(fields.ids, row.ids) << row.code;
    EXPECT_TRUE(fields.values.empty());
  }
  CGeoCoordSys utm;
  utm.SetName("UTM83-11");
  DefinitionFields fields;
  lists.GetProjectionFields(&utm, 44, fields);
  EXPECT_EQ(fields.values, (std::vector<double>{11, 1, 500000, 0}));
  EXPECT_EQ(fields.kinds[0], kFieldInteger);

  DefinitionFields datum;
  EXPECT_EQ(lists.GetDatumFields(nullptr, 29, datum), 1);
  EXPECT_EQ(datum.ids, (std::vector<int>{106, 107, 108, 112, 109, 110, 111, 115, 116, 117}));
  DefinitionFields none;
  EXPECT_EQ(lists.GetDatumFields(nullptr, 21, none), 0);
  EXPECT_EQ(lists.GetDatumFields(nullptr, 24, none), 1);
  EXPECT_TRUE(none.ids.empty());
  std::vector<int> codes;
  QStringList names;
  CGeoCoordSys::GetSupportedProjections(codes, names);
  EXPECT_EQ(codes.size(), 19u);
  EXPECT_EQ(codes.front(), 36);
  codes.clear();
  names.clear();
  CGeoCoordSys::GetSupportedDatumMethods(codes, names);
  EXPECT_EQ(names.front(), CLoadStr(text::DatumMethodNone));
}

TEST_F(DetailFields, APolyconicSystemKeepsItsCentralMeridianThroughTheEditor) {
  CGeoCoordSys system;
  ASSERT_TRUE(system.InitUserDefinition("POLY:1", ""));
  system.SetProjectionParameters(13, {20, 21}, {-96 * kRadian, 23 * kRadian});
  system.SetDatumParameters(0, {}, {});
  system.SetEllipsoidParameters({204, 205}, {6378137, 6356752.314});
  ASSERT_TRUE(system.SaveUserDefinition());
  CGeoCoordSys handle;
  handle.SetName("POLY:1");
  DefinitionFields fields;
  handle.GetProjectionFields(&handle, 13, fields);
  ASSERT_EQ(fields.ids.front(), 20);
  EXPECT_NEAR(fields.values.front(), -96 * kRadian, 1e-12);
}

TEST_F(DetailFields, FieldsShowAndReadTheirKinds) {
  CSurveyUtility units;
  CGeocsField length;
  length.Init(29, "False easting", kFieldLength);
  EXPECT_EQ(length.Format(units), "");
  EXPECT_TRUE(length.Parse("500000", units));
  EXPECT_EQ(length.Value(), 500000);
  EXPECT_TRUE(length.Parse(length.Format(units), units));
  EXPECT_EQ(length.Value(), 500000);
  EXPECT_TRUE(length.Parse("", units));
  EXPECT_FALSE(length.HasValue());

  CGeocsField integer, seconds;
  integer.Init(39, "Zone", kFieldInteger);
  seconds.Init(109, "X rotation", kFieldSeconds);
  integer.Parse("17abc", units);
  seconds.Parse("1.25\"", units);
  EXPECT_EQ(integer.Value(), 17);
  EXPECT_EQ(integer.Format(units), "17");
  // Whole numbers as held, also beyond an int's range; a part below one is cut off towards 0.
  for (const auto& [typed, shown] : {std::pair{"99999999999", "99999999999"}, {"-3", "-3"}, {"-0", "0"}}) {
    integer.Parse(typed, units);
    EXPECT_EQ(integer.Format(units), QString(shown)) << typed;
  }
  integer.SetValue(-0.5);
  EXPECT_EQ(integer.Format(units), "0");
  EXPECT_EQ(seconds.Format(units), "1.250\"");

  // A hemisphere letter makes a latitude or longitude negative, read without rounding.
  CGeocsField latitude;
  latitude.Init(21, "Origin latitude", kFieldLatitude);
  latitude.Parse("33.30S", units);  // degrees and minutes as the latitude format packs them
  EXPECT_NEAR(latitude.Value(), -33.5 * kRadian, 1e-12);
}

TEST_F(DetailFields, TheFlatteningFollowsTheAxes) {
  CSurveyUtility units;
  CGeocsField major, minor, flattening;
  major.Init(204, "a", kFieldLength);
  minor.Init(205, "b", kFieldLength);
  flattening.Init(206, "1/f", kFieldFlattening);
  major.SetLink(1, &flattening);
  minor.SetLink(2, &flattening);
  flattening.CacheAxes(0, 0);
  EXPECT_EQ(flattening.Format(units), CLoadStr(text::FieldNoFlattening));
  int shown = 0;
  flattening.SetChangedHandler([&](CGeocsField&) { ++shown; });
  major.Parse("6378137", units);
  EXPECT_EQ(flattening.Format(units), "1.000000");
  minor.Parse("6356752.314245", units);
  EXPECT_NEAR(1 / flattening.Value(), 298.257223563, 1e-6);
  major.Parse("0", units);
  EXPECT_FALSE(flattening.HasValue());
  EXPECT_EQ(shown, 3);
}
