#include "measure/multi_set.h"

#include "measure/texts.h"

#include <gtest/gtest.h>

TEST(MultiSetRounds, BothFacesOfATargetGiveTheFaceLeftMean) {
  CMultiSetRounds rounds;
  rounds.ResetWithBacksight("BS1");
  ASSERT_NE(rounds.AddSet("F1"), nullptr);
  EXPECT_EQ(rounds.AddSet("F1"), nullptr) << "one set for each name";
  ASSERT_TRUE(rounds.AddObservation("F1", Shot{45, 88, 100.002, 1.5}));
  ASSERT_TRUE(rounds.AddObservation("F1", Shot{225.0004, 272.0002, 100.004, 1.6}));
  EXPECT_FALSE(rounds.AddObservation("F2", Shot{1, 90, 1, 0})) << "no set of that name";
  structMultiSetListRec& set = *rounds.FindSet("F1");
  EXPECT_EQ(set.faceLeftCount, 1);
  EXPECT_EQ(set.faceRightCount, 1);
  ReduceSet(set);
  EXPECT_NEAR(set.mean.horizontalAngle, 45.0002, 1e-9);
  EXPECT_NEAR(set.mean.zenith, 87.9999, 1e-9);
  EXPECT_NEAR(set.mean.slopeDistance, 100.003, 1e-9);
  EXPECT_EQ(set.mean.targetHeight, 1.6);
  EXPECT_NEAR(set.spread.horizontalAngle, 0.0002, 1e-9) << "divides by the count";
  // The face-right reading goes back to the raw file as it was measured.
  const Shot measured = ToMeasuredFace(set.observations[1]);
  EXPECT_NEAR(measured.horizontalAngle, 225.0004, 1e-9);
  EXPECT_NEAR(measured.zenith, 272.0002, 1e-9);
}

TEST(MultiSetRounds, ReadingsOfOneTargetStayContinuousAcrossZero) {
  CMultiSetRounds rounds;
  rounds.ResetWithBacksight("");
  EXPECT_EQ(rounds.backsightSet->name, CLoadStr(text::BacksightByAzimuthSet));
  ASSERT_TRUE(rounds.AddObservation("", Shot{359.999, 90, kUndefined, 0})) << "the unnamed backsight";
  ASSERT_TRUE(rounds.AddObservation("", Shot{0.001, 90, kUndefined, 0}));
  structMultiSetListRec& set = *rounds.backsightSet;
  EXPECT_NEAR(set.observations[1].shot.horizontalAngle, 360.001, 1e-9);
  ReduceSet(set);
  EXPECT_NEAR(set.mean.horizontalAngle, 0, 1e-9);
  EXPECT_EQ(set.mean.slopeDistance, kUndefined);
  EXPECT_NEAR(ToMeasuredFace(set.observations[1]).horizontalAngle, 0.001, 1e-9);
}

TEST(MultiSetRounds, ReadingsLeftOutChangeTheCountsAndTheTurn) {
  CMultiSetRounds rounds;
  rounds.ResetWithBacksight("BS1");
  rounds.AddSet("F1");
  rounds.AddObservation("F1", Shot{10, 90, 50, 0});
  rounds.AddObservation("F1", Shot{10.001, 90, 50, 0});
  rounds.AddObservation("F1", Shot{190.0005, 270, 50, 0});
  structMultiSetListRec& set = *rounds.FindSet("F1");
  // More readings face left: the turn takes the first reading in use over to face right.
  ASSERT_TRUE(TurnTarget(set).has_value());
  EXPECT_NEAR(TurnTarget(set)->horizontalAngle, 190, 1e-9);
  EXPECT_NEAR(TurnTarget(set)->zenith, 270, 1e-9);

  rounds.SetUse(set, 0, false);
  rounds.SetUse(set, 0, false);
  EXPECT_EQ(set.faceLeftCount, 1) << "switching off twice counts once";
  EXPECT_NEAR(TurnTarget(set)->horizontalAngle, 10.001, 1e-9) << "equal counts: face left";

  rounds.SetUse(set, 1, false);
  rounds.SetUse(set, 2, false);
  EXPECT_FALSE(TurnTarget(set).has_value()) << "nothing in use, nowhere to turn";
  set.spread.horizontalAngle = 0.25;
  ReduceSet(set);
  EXPECT_EQ(set.mean.horizontalAngle, kUndefined);
  EXPECT_EQ(set.spread.horizontalAngle, 0.25) << "a spread of no values stays";
  EXPECT_TRUE(rounds.HasUnstoredSets());
}
