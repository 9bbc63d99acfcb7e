#include "stakeout/ui/cross_section_view.h"

#include <gtest/gtest.h>

namespace {

constexpr double kNoMin = 99999999.0;
constexpr double kNoMax = -99999999.0;

}  // namespace

// The view's ranges where the surface gives none, or only part of them.
TEST(CrossSectionView, MissingRangesAreCompletedInTheirOrder) {
  const struct Case {
    const char* what;
    SectionExtents raw, expected;
  } cases[] = {
      {"a full surface keeps its ranges", {-5, 9, 97, 100}, {-5, 9, 97, 100}},
      {"nothing at all", {kNoMin, kNoMax, kNoMin, kNoMax}, {-50, 50, -10, 20}},
      {"no minimum offset: the negated maximum", {kNoMin, 12, 1, 2}, {-12, 12, 1, 2}},
      {"no maximum offset: the minimum plus 100", {-7, kNoMax, 1, 2}, {-7, 93, 1, 2}},
      {"no minimum elevation", {-1, 1, kNoMin, 5}, {-1, 1, -20, 5}},
      {"no maximum elevation: -10 to 20 whatever the minimum", {-1, 1, 50, kNoMax}, {-1, 1, -10, 20}},
      {"one elevation: moved apart", {-1, 1, 100, 100}, {-1, 1, 99, 101}},
      {"just inside the none limits counts", {99999998.0, -99999989.0, 0, 1}, {99999998.0, -99999989.0, 0, 1}},
  };
  for (const Case& c : cases) {
    const SectionExtents got = CompleteSectionExtents(c.raw);
    EXPECT_EQ(got.offsetMin, c.expected.offsetMin) << c.what;
    EXPECT_EQ(got.offsetMax, c.expected.offsetMax) << c.what;
    EXPECT_EQ(got.elevationMin, c.expected.elevationMin) << c.what;
    EXPECT_EQ(got.elevationMax, c.expected.elevationMax) << c.what;
  }
}
