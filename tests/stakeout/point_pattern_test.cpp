#include "stakeout/point_pattern.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/yes_prompt.h"
#include "units/survey_utility.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Prompt = YesPrompt;

Pnt Base(double easting, double northing, double elevation, const QString& name = "B") {
  return Record(name, northing, easting, elevation);
}

/// The empty job with the controller that names the stored points.
struct PatternJob : MetricJob<Prompt> {
  CSurveyController controller;

  void Open() {
    ASSERT_NO_FATAL_FAILURE(MetricJob::Open());
    controller.SetServices(&store, &raw, &utility, nullptr);
  }
};

}  // namespace

TEST(PointPatternFile, ReadsTwoNumbersOfEveryLineAfterTheFirst) {
  const struct {
    const char* line;
    bool read;
    double x, y;
  } cases[] = {
      {"1.5,2.25", true, 1.5, 2.25}, {"1.5 2.25", true, 1.5, 2.25}, {"1.5 , 2.25", true, 1.5, 2.25},
      {"3,4,5", true, 3, 4},         {"-2.5e1,+4", true, -25, 4},   {"  7\t8 trailing", true, 7, 8},
      {"1.5;2.25", false, 0, 0},     {"1.5", false, 0, 0},          {"", false, 0, 0},
      {"nan,1", false, 0, 0},        {"1,inf", false, 0, 0},        {"x,1", false, 0, 0},
      {"--1,2", false, 0, 0},
  };
  for (const auto& [line, read, x, y] : cases) {
    const PatternList points = ParsePatternText(QByteArray("Point pattern version=1\n") + line + "\n");
    ASSERT_EQ(points.size(), read ? 1u : 0u) << line;
    if (!read) continue;
    EXPECT_DOUBLE_EQ(points[0].x, x) << line;
    EXPECT_DOUBLE_EQ(points[0].y, y) << line;
    EXPECT_TRUE(points[0].IsComplete());
  }
}

TEST(PointPatternFile, SkipsTheFirstLineAndReadsALongLineInPieces) {
  EXPECT_TRUE(ParsePatternText("1,2\n").empty());
  // The first 299 characters are one piece, ending in the point 1,2; the rest, "5 6", is a line of its own.
  const QByteArray longLine = QByteArray(296, ' ') + "1,2" + "5 6\n";
  const PatternList points = ParsePatternText("header\n" + longLine);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].y, 2);
  EXPECT_DOUBLE_EQ(points[1].x, 5);
}

TEST(PointPatternFile, WritesCompletePointsWithThreeDecimalsAndReadsThemBack) {
  QTemporaryDir folder;
  const QString path = folder.filePath("bolts.pattern");
  const PatternList points{{5, 2.5, true, true}, {1, 0, true, false}, {-25, 0.0004, true, true}};
  ASSERT_TRUE(WritePatternFile(path, points));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Point pattern version=1\n5.000,2.500\n-25.000,0.000\n"));
  const PatternList back = ReadPatternFile(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_DOUBLE_EQ(back[1].x, -25);
  EXPECT_TRUE(ReadPatternFile(folder.filePath("missing.pattern")).empty());
  EXPECT_TRUE(ReadPatternFile({}).empty());
  EXPECT_FALSE(WritePatternFile(folder.filePath("no/such/folder/p.pattern"), points));
}

TEST(PointPattern, PlacesPointsTurnedClockwiseOnTheBasePoint) {
  const Pnt base = Base(100, 200, 50);
  const struct {
    double rotation, easting, northing;
  } cases[] = {{0, 102, 203}, {90, 103, 198}, {30, 103.2321, 201.5981}, {180, 98, 197}};
  for (const auto& [rotation, easting, northing] : cases) {
    const Pnt placed = pattern::Place(base, {2, 3, true, true}, rotation);
    EXPECT_NEAR(placed.easting, easting, 5e-5) << rotation;
    EXPECT_NEAR(placed.northing, northing, 5e-5) << rotation;
    EXPECT_EQ(placed.elevation, 50);
  }
}

TEST(PointPattern, PreviewExtentsFallBackForEmptyAndOneAxisPatterns) {
  const struct {
    PatternList points;
    double maxX, maxY;
  } cases[] = {
      {{}, 1, 1},
      {{{0, 4, true, true}, {0, -2, true, true}}, 4, 4},
      {{{3, 0, true, true}}, 3, 3},
      {{{0, 0, true, true}}, 1, 1},
      {{{2, -5, true, true}, {9, 9, true, false}}, 2, 5},
  };
  for (const auto& [points, maxX, maxY] : cases) {
    const pattern::Extents extents = pattern::PreviewExtents(points);
    EXPECT_EQ(extents.maxX, maxX);
    EXPECT_EQ(extents.maxY, maxY);
  }
}

TEST(PointPattern, StoresEachPointUnderTheNextFreeNameInFileOrder) {
  PatternJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  Pnt base = Base(100, 200, 50, "1");
  ASSERT_EQ(job.store.StorePoint(&base, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
  job.controller.SetNextPointName("10");
  // Name 11 is taken after 10 was proposed: the second point goes to the next free name.
  Pnt taken = Base(0, 0, 0, "11");
  ASSERT_EQ(job.store.StorePoint(&taken, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);

  const PatternList points{{2, 3, true, true}, {-2, 3, true, true}, {0, -1, true, true}};
  const pattern::StoreResult result = pattern::StorePoints(job.store, job.controller, job.raw, base, points, 30, "PAT");
  ASSERT_EQ(result.stored, (std::vector<QString>{"10", "12", "13"}));
  EXPECT_TRUE(result.refused.isEmpty());
  const lx::CgPointQV* first = job.store.FindPoint("10");
  ASSERT_NE(first, nullptr);
  Pnt stored;
  first->GetPnt(&stored);
  EXPECT_NEAR(stored.easting, 103.2321, 5e-5);
  EXPECT_NEAR(stored.northing, 201.5981, 5e-5);
  EXPECT_EQ(stored.elevation, 50);
  EXPECT_EQ(stored.description, "PAT");
  const QString records = job.RawText();
  for (const char* name : {"10", "12", "13"})
    EXPECT_TRUE(records.contains(QStringLiteral("SP,PN%1,").arg(name))) << name << " has no store-point record";
  QString next;
  job.controller.CopyNextPointName(next);
  EXPECT_EQ(next, "14");
}

// A taken name of the longest length that ends in 9 has no free name after it: the storing stops there and
// says so, rather than skipping the points without a word.
TEST(PointPattern, WithNoFreeNameTheStoringStopsAndSaysWhere) {
  PatternJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  const QString longest = QString(31, u'A') + u'9';
  job.controller.SetNextPointName(longest);
  Pnt taken = Base(0, 0, 0, longest);
  ASSERT_EQ(job.store.StorePoint(&taken, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
  const Pnt base = Base(100, 200, 50, "1");
  const PatternList points{{2, 3, true, true}, {-2, 3, true, true}};
  const pattern::StoreResult result = pattern::StorePoints(job.store, job.controller, job.raw, base, points, 0, "PAT");
  EXPECT_TRUE(result.stored.empty());
  EXPECT_EQ(result.refused, longest);
  EXPECT_TRUE(result.noFreeName);
}

// A folder where the raw file should be: the first point's record is refused, told by the raw file, and
// neither it nor the points after it reach the table.
TEST(PointPattern, APointWhoseRecordTheRawFileRefusesIsNotStoredNorAreThoseAfterIt) {
  PatternJob job;
  ASSERT_NO_FATAL_FAILURE(job.Open());
  job.controller.SetNextPointName("10");
  ASSERT_NO_FATAL_FAILURE(job.RefuseRawRecords());
  job.prompt.told.clear();
  const PatternList points{{2, 3, true, true}, {-2, 3, true, true}, {0, -1, true, true}};
  const pattern::StoreResult result =
      pattern::StorePoints(job.store, job.controller, job.raw, Base(100, 200, 50), points, 0, "PAT");
  EXPECT_TRUE(result.stored.empty());
  EXPECT_EQ(result.refused, "10");
  EXPECT_TRUE(result.recordRefused);
  EXPECT_EQ(job.store.GetCount(), 0);
  ASSERT_EQ(job.prompt.told.size(), 1) << job.prompt.told.join('\n').toStdString();
  EXPECT_TRUE(job.prompt.told.front().contains(job.RawPath())) << job.prompt.told.front().toStdString();
  QString next;
  job.controller.CopyNextPointName(next);
  EXPECT_EQ(next, "10") << "the name waits for the point";
}
