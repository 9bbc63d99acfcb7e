#include "measure/shot_grid.h"

#include "platform/base/undefined.h"

#include "ui/dialog_services.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

Pnt At(double n, double e, double z) {
  Pnt point;
  crds_initPnt(point);
  point.northing = n;
  point.easting = e;
  point.elevation = z;
  return point;
}

/// A station at the origin: a shot lands at its horizontal distance along its direction.
bool Reduce(const Shot& shot, Pnt& out) {
  const double hd = shot.slopeDistance * std::sin(shot.zenith * M_PI / 180);
  out = At(hd * std::cos(shot.horizontalAngle * M_PI / 180), hd * std::sin(shot.horizontalAngle * M_PI / 180), 100);
  return true;
}

TEST(ShotGrid, EachKindHasItsSlotsStartingRowAndCompleteness) {
  const struct {
    ShotGridKind kind;
    int slotCount;
    int rowAfterReset;
  } cases[] = {{ShotGridKind::LineAngleOffset, 3, -1},
               {ShotGridKind::LineDistanceOffset, 2, -1},
               {ShotGridKind::LinePerpendicularPoint, 3, 0},
               {ShotGridKind::LineIntersect, 4, -1},
               {ShotGridKind::AngleOffset, 2, 0}};
  for (const auto& [kind, slotCount, row] : cases) {
    CShotGrid grid(kind);
    EXPECT_EQ(grid.SlotCount(), slotCount);
    EXPECT_EQ(grid.CurrentRow(), row);
    EXPECT_FALSE(grid.AllComplete());
  }
  // The line angle offset's third slot is a direction: an angles-only shot completes it.
  CShotGrid angle(ShotGridKind::LineAngleOffset);
  for (const Shot& shot : {MakeShot(0, 90, 10), MakeShot(90, 90, 10), MakeShot(45, 90, kUndefined)}) {
    angle.AfterFill();
    angle.SetShot(&shot, Reduce, 1.6);
  }
  EXPECT_TRUE(angle.AllComplete());
  EXPECT_FALSE(angle.Slot(2).point.IsDefined()) << "a direction is not reduced";
  EXPECT_DOUBLE_EQ(angle.Slot(0).instrumentHeight, 1.6);
}

TEST(ShotGrid, TheRowMovesOnAtEachFillStepsBackWithoutAShotAndFollowsATap) {
  CShotGrid grid(ShotGridKind::LineIntersect);
  const Shot shot = MakeShot(10, 90, 20);
  grid.AfterFill();
  EXPECT_EQ(grid.CurrentRow(), 0);
  grid.SetShot(&shot, Reduce, 1.5);
  grid.AfterFill();
  EXPECT_EQ(grid.CurrentRow(), 1);
  grid.SetShot(nullptr, Reduce, 1.5);
  grid.AfterFill();
  EXPECT_EQ(grid.CurrentRow(), 1) << "no shot came: the same row again";
  grid.SetCurrentRow(3);
  grid.SetCurrentRow(7);
  EXPECT_EQ(grid.CurrentRow(), 3) << "a tap outside the slots changes nothing";
  grid.SetShot(&shot, Reduce, 1.5);
  grid.AfterFill();
  EXPECT_EQ(grid.CurrentRow(), 0) << "wraps from the last slot";
  EXPECT_TRUE(grid.IsComplete(0));
  EXPECT_TRUE(grid.IsComplete(3));
  EXPECT_FALSE(grid.IsComplete(1));

  // The perpendicular point moves on when a complete shot is stored.
  CShotGrid perpendicular(ShotGridKind::LinePerpendicularPoint);
  perpendicular.SetShot(&shot, Reduce, 1.5);
  EXPECT_EQ(perpendicular.CurrentRow(), 1);
  const Shot anglesOnly = MakeShot(10, 90, kUndefined);
  perpendicular.SetShot(&anglesOnly, Reduce, 1.5);
  EXPECT_EQ(perpendicular.CurrentRow(), 1);
  EXPECT_FALSE(perpendicular.IsComplete(1));
}

TEST(ShotGrid, AShotThatCannotBeReducedDoesNotCount) {
  CShotGrid grid(ShotGridKind::LineDistanceOffset);
  grid.offsets[1] = 2.5;
  grid.signs[1] = -1;
  const Shot shot = MakeShot(10, 90, 20);
  grid.AfterFill();
  grid.SetShot(
      &shot, [](const Shot&, Pnt&) { return false; }, 1.5);
  EXPECT_FALSE(grid.IsComplete(0));
  EXPECT_FALSE(grid.Slot(0).point.IsDefined());
  grid.SetShot(&shot, Reduce, 1.5);
  EXPECT_TRUE(grid.IsComplete(0));
  grid.Reset();
  EXPECT_FALSE(grid.IsComplete(0));
  EXPECT_EQ(grid.offsets[1], 0.0);
  EXPECT_EQ(grid.signs[1], 1.0);
}

TEST(ShotGrid, TheElevationFollowsTheGradeThroughBothLinePoints) {
  const Pnt near = At(0, 10, 12), far = At(0, 20, 14);
  const struct {
    Pnt q;
    double elevation;
  } cases[] = {
      {At(0, 0, kUndefined), 10.0},   // beyond the nearer point, whichever slot holds which
      {At(0, 15, kUndefined), 13.0},  // between them
      {At(3, 25, kUndefined), 15.0},  // beside the line, beyond the farther point
  };
  for (const auto& [q, elevation] : cases) {
    EXPECT_NEAR(ElevationAlongLine(near, far, q), elevation, 1e-9) << q.easting;
    EXPECT_NEAR(ElevationAlongLine(far, near, q), elevation, 1e-9) << q.easting;
  }
  EXPECT_NEAR(ElevationAlongLine(At(0, 10, 12), At(0, 10, 14), At(5, 5, 0)), 13.0, 1e-9) << "one place: the mean";
  EXPECT_FALSE(IsDefined(ElevationAlongLine(At(0, 10, kUndefined), far, At(0, 0, 0))));
}

TEST(ShotGrid, SlotNotesCarryHeightsReadingsAndTheirPlace) {
  const auto angle = [](double degrees) { return QString::number(degrees, 'f', 4); };
  CShotGrid intersect(ShotGridKind::LineIntersect);
  const Shot shot = MakeShot(10, 90, 20.12346, 1.8);
  intersect.SetCurrentRow(3);
  intersect.SetShot(&shot, Reduce, 1.55);
  EXPECT_EQ(intersect.SlotNote(3, angle), "HI1.550,HR1.800,AR10.0000,ZE90.0000,SD20.1235,--Pnt 2 of Line 2");

  CShotGrid lineAngle(ShotGridKind::LineAngleOffset);
  lineAngle.SetCurrentRow(2);
  const Shot direction = MakeShot(45, 88, kUndefined, 0);
  lineAngle.SetShot(&direction, Reduce, 1.5);
  EXPECT_EQ(lineAngle.SlotNote(2, angle), "HI1.500,HR0.000,AR45.0000,ZE88.0000,--Angle Offset");

  CShotGrid perpendicular(ShotGridKind::LinePerpendicularPoint);
  Pnt picked = At(1000, 2000, 50);
  picked.name = "7";
  perpendicular.SetStoredPoint(&picked);
  EXPECT_TRUE(perpendicular.IsComplete(2));
  EXPECT_EQ(perpendicular.CurrentRow(), 0) << "the row stays";
  EXPECT_EQ(perpendicular.SlotNote(2, angle, "Point"), "SP,PN7,N 1000.0000,E 2000.0000,EL50.0000,--Point");
  perpendicular.SetStoredPoint(nullptr);
  EXPECT_FALSE(perpendicular.IsComplete(2));
}

}  // namespace
