#include "measure/traverse.h"

#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/point_record.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

namespace {

/// Start S with its backsight north of it; stations P1 and P2 measured; the closing shot from P2, which
/// stands on the known point K, sights R' near the known reference R.
struct Traverse : testing::Test {
  TraverseState state;
  CTraverse traverse{state};
  const Pnt backsight = Record("BS", 1100, 1000, 50);
  const Pnt start = Record("S", 1000, 1000, 50);
  const Pnt p1 = Record("P1", 1000.00, 1100.02, 51.0);
  const Pnt p2 = Record("P2", 1049.97, 1200.04, 52.05);
  const Pnt measuredReference = Record("R1", 1150.0, 1200.04, 53);
  const Pnt known = Record("K", 1050.0, 1200.0, 52.0);
  const Pnt reference = Record("R", 1150.0, 1200.0, 53);

  void SetUp() override {
    traverse.AddLeg(backsight, kLegStartBacksight);
    traverse.AddLeg(start, kLegStart);
    traverse.AddLeg(p1, kLegStation);
    traverse.AddLeg(p2, kLegStation);
    state.lastStation = p2;
    state.lastForesight = measuredReference;
    state.closingPoint = known;
    state.closingReference = reference;
    state.closingAzimuth = azm(known, reference);
    state.closureType = kClosureOnPoint;
  }
  [[nodiscard]] std::vector<int> Types() const {
    std::vector<int> types;
    for (const auto& leg : traverse.legs) types.push_back(leg.type);
    return types;
  }
};

}  // namespace

// The figures of a compass-rule sheet: L = 100.02 + 111.81 = 211.827877, misclosure (0.03 N, -0.04 E) of
// 0.05, P1 corrected by 100.020/211.828 of it.
TEST_F(Traverse, ClosesOnAKnownPointByTheCompassRule) {
  const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
  EXPECT_EQ(Types(),
            (std::vector<int>{kLegStartBacksight, kLegStart, kLegStation, kLegLastStation, kLegClosingBacksight}));
  EXPECT_NEAR(closure.length, 211.827877, 1e-6);
  EXPECT_EQ(closure.count, 2);
  EXPECT_EQ(state.legCount, 2);
  EXPECT_NEAR(closure.misclosure, 0.05, 1e-9);
  EXPECT_NEAR(closure.north, -0.03, 1e-9) << "computed minus known";
  EXPECT_NEAR(closure.east, 0.04, 1e-9);
  EXPECT_NEAR(closure.vertical, -0.05, 1e-9) << "known minus computed";

  const std::vector<Pnt> positions = AdjustHorizontal(traverse.legs, closure, state);
  ASSERT_EQ(positions.size(), 2u) << "one AP record for each leg";
  EXPECT_EQ(positions[0].name, "P1");
  EXPECT_NEAR(positions[0].easting, 1100.001113, 1e-6);
  EXPECT_NEAR(positions[0].northing, 1000.014165, 1e-6);
  EXPECT_EQ(positions[0].elevation, 51.0);
  EXPECT_EQ(positions[1].northing, known.northing) << "the last station takes the known point exactly";
  EXPECT_EQ(positions[1].easting, known.easting);
  EXPECT_EQ(traverse.legs[2].point, p1) << "the legs stay as measured";

  const std::vector<Pnt> heights = AdjustElevations(traverse.legs, closure, state);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_NEAR(heights[0].elevation, 50.976391, 1e-6);
  EXPECT_EQ(heights[1].elevation, known.elevation);

  CSurveyUtility utility;
  utility.SetDistanceUnit(units::kMetre, false);
  const TraverseClosureTexts texts = FormatClosure(closure, utility);
  EXPECT_EQ(texts.horizontalPrecision, "1:4237");
  EXPECT_EQ(texts.verticalPrecision, "1:4237");
  const QStringList report = ClosureReport(texts, state, utility);
  ASSERT_EQ(report.size(), 11);
  EXPECT_EQ(report[0], CLoadStr(text::TraverseClosureTitle));
  EXPECT_EQ(report[3], "Closing reference:           R");
  EXPECT_EQ(report[4], "Closing point:               K");
  EXPECT_TRUE(report[6].startsWith(QString(29, ' ') + "N ")) << report[6].toStdString();
}

TEST_F(Traverse, ASecondSummaryReplacesTheClosingLegsAndGivesTheSameFigures) {
  const TraverseClosure first = SummarizeTraverse(traverse.legs, state);
  const TraverseClosure second = SummarizeTraverse(traverse.legs, state);
  EXPECT_EQ(traverse.legs.size(), 5u);
  EXPECT_EQ(second.length, first.length);
  EXPECT_EQ(second.count, first.count);
  EXPECT_EQ(second.misclosure, first.misclosure);

  // On the reference the closing foresight is compared, and the last station moves in proportion.
  state.closureType = kClosureOnReference;
  const TraverseClosure onReference = SummarizeTraverse(traverse.legs, state);
  EXPECT_EQ(Types(),
            (std::vector<int>{kLegStartBacksight, kLegStart, kLegStation, kLegLastStation, kLegClosingForesight}));
  EXPECT_EQ(onReference.known, reference);
  EXPECT_EQ(onReference.count, 3);
  const std::vector<Pnt> positions = AdjustHorizontal(traverse.legs, onReference, state);
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_NE(positions[1].easting, known.easting);
  EXPECT_EQ(positions[2].easting, reference.easting);
  EXPECT_EQ(positions[2].northing, reference.northing);
}

TEST_F(Traverse, AnglesSpreadTheMisclosureOverEveryLegButOneBandCountsAsNone) {
  const struct {
    double seconds;
    double reported;
  } cases[] = {{0.7, 0}, {0.8, 0.8}, {-30, -30}};
  for (const auto& [seconds, reported] : cases) {
    // Turn the known reference so that the closing shot misses its azimuth by the given seconds.
    state.closingAzimuth = normang(azm(p2, measuredReference) - seconds / 3600);
    const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
    EXPECT_NEAR(closure.angle * 3600, reported, 1e-6) << seconds;
  }
  const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
  std::vector<structTravRec> legs = traverse.legs;
  const std::vector<Pnt> moved = AdjustAngles(legs, closure, state);
  ASSERT_EQ(moved.size(), 3u) << "the closing backsight is turned as well";
  // Five legs with the start backsight: each of the three turned legs takes a third of -30 seconds more.
  EXPECT_NEAR(azm(start, legs[2].point), azm(start, p1) + 10.0 / 3600, 1e-9);
  EXPECT_NEAR(dist(start, legs[2].point), dist(start, p1), 1e-9);
  EXPECT_NEAR(azm(legs[2].point, legs[3].point), azm(p1, p2) + 20.0 / 3600, 1e-9);
  EXPECT_NEAR(azm(legs[3].point, legs[4].point), state.closingAzimuth, 1e-9);
  EXPECT_EQ(legs[3].point.elevation, p2.elevation);
  EXPECT_EQ(legs[3].point.name, "P2");
}

TEST_F(Traverse, MissingClosingPointsAndElevationsDisableWhatTheyWouldFeed) {
  {
    SCOPED_TRACE("a closing point without its reference: positions, but no angle");
    state.closingReference = Pnt{};
    state.closingAzimuth = kUndefined;
    const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
    EXPECT_TRUE(closure.CanAdjustPositions());
    EXPECT_FALSE(closure.CanAdjustAngles());
    CSurveyUtility utility;
    EXPECT_EQ(FormatClosure(closure, utility).angular, CLoadStr(text::TraverseNoAngularClosure));
    // Under south azimuths too, the report gives no closing azimuth where none is known.
    utility.SetDirectionType(units::kSouthAzimuth, false);
    EXPECT_TRUE(ClosureReport(FormatClosure(closure, utility), state, utility)
                    .contains(QSprintf(CLoadStr(text::ReportClosingAzimuth), QString())));
  }
  {
    SCOPED_TRACE("a closure on the reference without one: nothing to compare");
    state.closureType = kClosureOnReference;
    const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
    EXPECT_FALSE(closure.linear);
    EXPECT_TRUE(AdjustHorizontal(traverse.legs, closure, state).empty());
    CSurveyUtility utility;
    const TraverseClosureTexts texts = FormatClosure(closure, utility);
    EXPECT_EQ(texts.linear, CLoadStr(text::TraverseNoClosure));
    EXPECT_EQ(texts.vertical, CLoadStr(text::TraverseNoClosure));
  }
  {
    SCOPED_TRACE("a known point without elevation");
    state.closureType = kClosureOnPoint;
    state.closingPoint.elevation = kUndefined;
    const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
    EXPECT_FALSE(IsDefined(closure.vertical));
    EXPECT_FALSE(closure.CanAdjustElevations());
    CSurveyUtility utility;
    EXPECT_EQ(FormatClosure(closure, utility).verticalPrecision, CLoadStr(text::TraverseNoClosure));
  }
  {
    SCOPED_TRACE("every station in one place");
    for (auto& leg : traverse.legs) leg.point = start;
    state.lastStation = start;
    state.closingPoint = known;
    const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
    EXPECT_EQ(closure.length, 0);
    EXPECT_FALSE(closure.CanAdjustPositions());
    EXPECT_FALSE(closure.CanAdjustElevations());
  }
}

TEST(TraverseBookkeeping, ResetsKeepTheClosingPointsChosenAfterTheFirst) {
  TraverseState state;
  CTraverse traverse{state};
  state.closingPoint = Record("K", 1, 2, 3);
  traverse.ResetTraverse();
  EXPECT_FALSE(state.closingPoint.IsDefined()) << "the first reset starts the run without closing points";
  state.closingPoint = Record("K", 1, 2, 3);
  state.counter = 2;
  state.lastStation = Record("P", 4, 5, 6);
  traverse.ResetTraverse();
  EXPECT_EQ(state.closingPoint.name, "K");
  EXPECT_EQ(state.counter, 0);
  EXPECT_FALSE(state.lastStation.IsDefined());

  // A start without a complete setup only empties the list.
  traverse.AddLeg(Record("P", 4, 5, 6), kLegStation);
  COrientate none;
  traverse.StartTraverse(none);
  EXPECT_TRUE(traverse.legs.empty());
  EXPECT_EQ(state.counter, 0);
}
