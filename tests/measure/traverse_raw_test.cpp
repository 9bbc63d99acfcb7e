#include "measure/survey_controller.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "measure/traverse.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/traverse_host.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QuietPrompt = YesPrompt;

/// A shot that sights `to` from `from` with the circle oriented to grid azimuths.
Shot Sight(const Pnt& from, const Pnt& to, double height) {
  const double hd = dist(from, to);
  const double dz = to.elevation + height - (from.elevation + height);
  return Shot{azm(from, to), 90.0 - std::atan2(dz, hd) * 180.0 / M_PI, std::hypot(hd, dz), height};
}

struct TraverseJob : testing::Test, MetricJob<QuietPrompt> {
  CSurveyController controller;
  TraverseHost host{controller};

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    controller.SetSurveyState(&state);
    controller.SetServices(&store, &raw, &utility, nullptr);
    host.ServeRawProcessing(raw, store, utility, state);
  }
  void Put(const Pnt& point) {
    Pnt copy = point;
    ASSERT_EQ(store.StorePoint(&copy, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(raw.WriteStorePoint(point), 1);
  }
  /// A setup on `at` backsighting `back`, then a traverse shot to `to`, which is stored as the store dialog's
  /// traverse button stores it.
  void Leg(const Pnt& at, const Pnt& back, const Pnt& to) {
    const Shot backsight = Sight(at, back, 1.5);
    EXPECT_EQ(raw.WriteSetupRecords(at, &back, azm(at, back), backsight, 1.5), 1);
    Pnt stored = to;
    ASSERT_EQ(store.StorePoint(&stored, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(raw.WriteTraverseShot(at, to, Sight(at, to, 1.5), 1.5, true), 1);
  }
  Pnt Stored(const QString& name) {
    Pnt point;
    EXPECT_EQ(store.GetPntByName(point, name), 1) << name.toStdString();
    return point;
  }
};

}  // namespace

TEST_F(TraverseJob, TraverseShotsOfTheFileBecomeLegsThatCloseAndAdjustOntoTheKnownPoint) {
  const Pnt bs = Record("BS", 1100, 1000, 50), s = Record("S", 1000, 1000, 50);
  const Pnt known = Record("K", 1050, 1200, 52), reference = Record("R", 1150, 1200, 53);
  // The stations as measured, 3 cm north and 4 cm east of where the known point says.
  const Pnt p1 = Record("P1", 1000.0, 1100.02, 51), p2 = Record("P2", 1049.97, 1200.04, 52.05),
            r1 = Record("R1", 1150.0, 1200.04, 53);
  for (const Pnt& p : {bs, s, known, reference}) ASSERT_NO_FATAL_FAILURE(Put(p));
  ASSERT_NO_FATAL_FAILURE(Leg(s, bs, p1));
  ASSERT_NO_FATAL_FAILURE(Leg(p1, s, p2));
  ASSERT_NO_FATAL_FAILURE(Leg(p2, p1, r1));

  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore)), 1);
  std::vector<QString> names;
  for (const structTravRec& leg : controller.traverse.legs) names.push_back(leg.point.name);
  EXPECT_EQ(names, (std::vector<QString>{"BS", "S", "P1", "P2"}));
  TraverseState& t = state.traverse;
  EXPECT_EQ(t.lastStation.name, "P2");
  EXPECT_EQ(t.lastForesight.name, "R1");
  EXPECT_EQ(t.counter, 1);

  t.closingPoint = Stored("K");
  t.closingReference = Stored("R");
  t.closingAzimuth = azm(t.closingPoint, t.closingReference);
  t.closureType = kClosureOnPoint;
  const TraverseClosure closure = SummarizeTraverse(controller.traverse.legs, t);
  EXPECT_NEAR(closure.misclosure, 0.05, 1e-6);
  const std::vector<Pnt> adjusted = AdjustHorizontal(controller.traverse.legs, closure, t);
  ASSERT_EQ(adjusted.size(), 2u);
  for (const Pnt& p : adjusted) EXPECT_EQ(raw.WriteAdjustedPoint(p), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);

  const Pnt last = Stored("P2");
  EXPECT_NEAR(last.northing, known.northing, 1e-4);
  EXPECT_NEAR(last.easting, known.easting, 1e-4);
  const Pnt first = Stored("P1");
  EXPECT_NEAR(first.easting, 1100.001113, 1e-4);
  EXPECT_NEAR(first.northing, 1000.014165, 1e-4);
  // Reading the file once more gives the same points.
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  EXPECT_NEAR(Stored("P1").easting, first.easting, 1e-9);
  EXPECT_NEAR(Stored("P2").northing, last.northing, 1e-9);
}
