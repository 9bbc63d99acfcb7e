#include "roads/profile_edit.h"

#include "editor_road.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "platform/base/undefined.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lx;

namespace {

struct Road {
  LXDocQV document;
  ProfAlignQV* profile = nullptr;
  Road() {
    LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kEditorRoad), document));
    AlignmentQV* road = document.FindAlignment("Road");
    EXPECT_NE(road, nullptr);
    if (!road) return;
    for (const auto& p : *road->GetProfiles())
      for (const auto& v : *p.value->GetProfAligns()) profile = v.value.get();
  }
  PVI& At(int index) { return *profile->PVIElements().GetAt(index); }
};

}  // namespace

TEST(ProfileEdit, TheRoadsGradesCurveAndHighPoint) {
  Road road;
  ASSERT_NE(road.profile, nullptr);
  const std::vector<double> grades = roads::ProfileGrades(*road.profile);
  ASSERT_EQ(grades.size(), 3u);
  EXPECT_TRUE(IsUndefined(grades[0])) << "the first row has no grade";
  EXPECT_NEAR(grades[1], 2.0, 1e-12);
  EXPECT_NEAR(grades[2], -1.0, 1e-12);

  const struct {
    double station, elevation;
  } cases[] = {{0, 100}, {50, 101}, {100, 102}, {150, 102.625}, {200, 102.5}, {250, 102}, {300, 101.5}};
  for (const auto& [station, elevation] : cases) {
    const auto found = roads::ProfileElevationAtStation(*road.profile, station);
    ASSERT_TRUE(found) << station;
    EXPECT_NEAR(*found, elevation, 1e-9) << station;
  }
  EXPECT_FALSE(roads::ProfileElevationAtStation(*road.profile, 400)) << "beyond the last PVI";
  EXPECT_FALSE(roads::ProfileElevationAtStation(*road.profile, kUndefined));

  const std::vector<roads::ProfileTurn> turns = roads::ProfileHighLow(*road.profile);
  ASSERT_EQ(turns.size(), 3u) << "the first and last elements are always listed";
  EXPECT_FALSE(turns[0].high);
  EXPECT_NEAR(turns[0].station, 0, 1e-9);
  EXPECT_TRUE(turns[1].high);
  EXPECT_NEAR(turns[1].station, 166.667, 5e-4);
  EXPECT_NEAR(turns[1].elevation, 102.667, 5e-4);
  EXPECT_FALSE(turns[2].high);

  const auto reach = roads::VerticalCurveReach(road.At(1));
  ASSERT_TRUE(reach);
  EXPECT_EQ(reach->behind, 50);
  EXPECT_EQ(reach->ahead, 50);
  EXPECT_FALSE(roads::VerticalCurveReach(road.At(0)));
}

TEST(ProfileEdit, GradesAfterAnEditAreAllRecomputedAndEmptyWithoutTheirInputs) {
  Road road;
  ASSERT_NE(road.profile, nullptr);
  road.At(1).setStation(100);  // a station edit changes the grades on both sides of the row
  std::vector<double> grades = roads::ProfileGrades(*road.profile);
  EXPECT_NEAR(grades[1], 3.0, 1e-12);
  EXPECT_NEAR(grades[2], -0.75, 1e-12);

  road.At(1).setElevation(kUndefined);
  grades = roads::ProfileGrades(*road.profile);
  EXPECT_TRUE(IsUndefined(grades[1])) << "an undefined elevation gives no grade";
  EXPECT_TRUE(IsUndefined(grades[2]));

  road.At(1).setElevation(103);
  road.At(1).setStation(0);
  grades = roads::ProfileGrades(*road.profile);
  EXPECT_TRUE(IsUndefined(grades[1])) << "no station difference gives no grade";

  road.At(1).setStation(kUndefined);
  grades = roads::ProfileGrades(*road.profile);
  EXPECT_TRUE(IsUndefined(grades[1]));
  EXPECT_NEAR(grades[2], 0.5, 1e-12) << "a row without a station is passed over";
}

TEST(ProfileEdit, TheCheckRefusesMissingValuesStationsThatDontIncreaseAndOverlaps) {
  const struct {
    const char* what;
    int element;  ///< which element is changed, and which must be named
    double station, elevation, length;
    int named;
  } cases[] = {
      {"a PVI without elevation", 2, 300, kUndefined, 100, 2},
      {"a PVI without station", 0, kUndefined, 100, 100, 0},
      {"stations that don't increase", 2, 150, 101.5, 100, 2},
      {"a curve longer than its tangents", 1, 150, 103, 400, 1},
  };
  for (const auto& c : cases) {
    Road road;
    ASSERT_NE(road.profile, nullptr);
    EXPECT_EQ(roads::FindProfileFault(*road.profile), nullptr) << "the road as given is sound";
    road.At(c.element).setStation(c.station);
    road.At(c.element).setElevation(c.elevation);
    static_cast<ParaCurve&>(road.At(1)).setLength(c.length);
    EXPECT_EQ(roads::FindProfileFault(*road.profile), &road.At(c.named)) << c.what;
  }

  Road two;
  ASSERT_NE(two.profile, nullptr);
  two.profile->PVIElements().RemoveAt(1);
  two.At(1).setStation(0);
  EXPECT_EQ(roads::FindProfileFault(*two.profile), &two.At(1)) << "two elements whose stations do not increase";
  two.profile->PVIElements().RemoveAt(1);
  two.At(0).setElevation(kUndefined);
  EXPECT_EQ(roads::FindProfileFault(*two.profile), nullptr) << "one element is always accepted";
}
