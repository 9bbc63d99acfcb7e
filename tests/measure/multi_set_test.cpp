#include "measure/multi_set.h"

#include "data/raw_file.h"
#include "measure/texts.h"
#include "platform/base/user_prompt.h"
#include "support/point_record.h"
#include "support/yes_prompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SilentPrompt = YesPrompt;

}  // namespace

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

TEST(MultiSetRounds, TheRecordsOfAStoredMeanGiveEachReadingInItsMeasuredFace) {
  QTemporaryDir folder;
  SilentPrompt prompt;
  CTDSRaw raw(&prompt);
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  CMultiSetRounds rounds;
  rounds.ResetWithBacksight("BS1");
  rounds.AddObservation("BS1", Shot{0.0002, 90, 50, 1.5});
  rounds.AddObservation("BS1", Shot{180.0004, 270, 50, 1.5});
  rounds.AddSet("F1");
  rounds.AddObservation("F1", Shot{45, 88, 100.002, 1.5});
  rounds.AddObservation("F1", Shot{225.0004, 272.0002, 100.004, 1.5});
  rounds.AddObservation("F1", Shot{45.5, 88, 100.002, 1.5});
  structMultiSetListRec& set = *rounds.FindSet("F1");
  rounds.SetUse(set, 2, false);
  ReduceSet(set);
  const Pnt occupied = Record("1", 1000, 1000, 100), backsight = Record("BS1", 1050, 1000, 100);
  SetRecords records;
  records.note = QStringLiteral("Rounds");
  records.instrumentHeight = 1.6;
  records.occupied = &occupied;
  records.backsight = &backsight;
  records.backsightAzimuth = 0;
  records.backsightShot = Shot{0.0003, 90, 50, 1.5};
  ASSERT_EQ(WriteSetRecords(raw, records, *rounds.backsightSet, set, Record("F1", 1000, 1100, 100)), 1);

  QFile file(folder.filePath("Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("JB"); }),
              lines.end());
  QStringList kinds;
  for (const QString& line : lines) kinds << line.left(2);
  EXPECT_EQ(kinds, (QStringList{"--", "LS", "OC", "BK", "BR", "RB", "RB", "RF", "RF"}))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[1].startsWith("LS,HI1.600,HR1.500")) << lines[1].toStdString();
  // The face-right readings go out as they were measured; the reading left out goes out not at all.
  EXPECT_TRUE(lines[6].contains("ZE270")) << lines[6].toStdString();
  EXPECT_TRUE(lines[8].contains("AR225")) << lines[8].toStdString();
  EXPECT_TRUE(lines[8].contains("ZE272")) << lines[8].toStdString();
}
