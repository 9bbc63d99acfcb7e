#include "data/cut_sheet.h"

#include "data/csv_table.h"

#include "raw_test_support.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct CutSheet : testing::Test {
  CSurveyUtility units;
  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
  }
  static StakeRecord PointStake() {
    StakeRecord stake;
    stake.designPoint.name = "101";
    stake.designPoint.description = "IP";
    stake.designPoint.northing = 5000;
    stake.designPoint.easting = 1000;
    stake.designPoint.elevation = 100;
    stake.stakedPoint.name = "101S";
    stake.stakedPoint.description = "IP STAKED";
    stake.northDifference = 0.012;
    stake.eastDifference = -0.005;
    stake.elevationDifference = 0.030;
    return stake;
  }
  static StakeRecord StationStake(StakeRecordKind kind) {
    StakeRecord stake = PointStake();
    stake.kind = kind;
    stake.station = 120;
    stake.side = OffsetSide::Negative;
    stake.offset = 5.5;
    stake.stakedElevation = 99.97;
    stake.designElevation = 100;
    stake.hingeHeight = -0.5;
    stake.designSlope = 2;
    stake.stakedSlope = 2.1;
    return stake;
  }
};

int Columns(const QString& line) { return static_cast<int>(line.count(',')) + 1; }

}  // namespace

TEST_F(CutSheet, EveryTypeWritesItsLayoutWithAsManyColumnsAsItsHeader) {
  struct Case {
    CutSheetType type;
    StakeRecordKind kind;
    QString line;
  } cases[] = {
      {CutSheetType::Point, StakeRecordKind::Point,
       "101,101S,0.030,5000.000,1000.000,100.000,0.012,-0.005,IP,IP STAKED"},
      {CutSheetType::StationOffset, StakeRecordKind::StationOffset,
       "120.000,LEFT,5.500,0.030,99.970,100.000,IP STAKED"},
      {CutSheetType::Combined, StakeRecordKind::Point,
       ",,,101,101S,5000.000,1000.000,100.000,0.000,0.030,0.012,-0.005,IP,IP STAKED"},
      {CutSheetType::Combined, StakeRecordKind::StationOffset,
       "120.000,LEFT,5.500,101,101S,5000.000,1000.000,100.000,99.970,0.030,0.012,-0.005,IP,IP STAKED"},
      {CutSheetType::SlopeStake, StakeRecordKind::SlopeStake,
       "120.000,LEFT,FILL,2.00:1,N/A,101S,99.970,100.000,0.000,0.000,-0.500,0.000,0.000,2.10:1,IP STAKED"},
      {CutSheetType::SlopeStake, StakeRecordKind::SlopeStakeOffset,
       "120.000,LEFT,FILL,2.00:1,5.500,101S,99.970,100.000,0.000,0.000,-0.500,0.000,0.000,2.10:1,IP STAKED"},
      {CutSheetType::Deltas, StakeRecordKind::Point,
       "101,IP,0.013,0.030,1000.000,5000.000,100.000,1000.0050,4999.9880,99.9700"},
  };
  for (const Case& entry : cases) {
    CCutSheet sheet(units, entry.type);
    StakeRecord stake = entry.kind == StakeRecordKind::Point ? PointStake() : StationStake(entry.kind);
    if (entry.type == CutSheetType::Combined && entry.kind == StakeRecordKind::Point) stake.stakedElevation = 0;
    EXPECT_EQ(sheet.Line(stake), entry.line) << static_cast<int>(entry.type);
    sheet.WriteHeader();
    const QString header = sheet.Text().trimmed();
    EXPECT_EQ(Columns(header), Columns(entry.line)) << header.toStdString();
  }
}

TEST_F(CutSheet, TypesWriteOnlyTheirKindsAndEachStakeOnce) {
  CCutSheet sheet(units, CutSheetType::Combined);
  StakeRecord stake = PointStake();
  sheet.WriteLine(stake);
  EXPECT_EQ(stake.kind, StakeRecordKind::Point);
  EXPECT_TRUE(stake.designPoint.name.isEmpty()) << "cleared after its line";
  stake = StationStake(StakeRecordKind::SlopeStake);
  sheet.WriteLine(stake);  // not a kind of this type
  stake = StationStake(StakeRecordKind::StationOffset);
  sheet.WriteLine(stake);
  stake.stakedPoint.name = "102S";  // an SK without DE: design values 0
  sheet.WriteLine(stake);
  const QStringList lines = sheet.Text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(",,,101,"));
  EXPECT_TRUE(lines[1].startsWith("120.000,LEFT,"));
  EXPECT_TRUE(lines[2].startsWith(",,,,102S,0.000,0.000,0.000,")) << lines[2].toStdString();
}

TEST_F(CutSheet, DeltaHeaderNamesTheUnitAndCutFillFollowsTheHingeHeight) {
  CCutSheet metres(units, CutSheetType::Deltas);
  metres.WriteHeader();
  EXPECT_TRUE(metres.Text().startsWith("NAME,DESC,H-DELTA(Metres),V-DELTA(Metres),"));
  units.SetDistanceUnit(units::kFootUs, false);
  CCutSheet feet(units, CutSheetType::Deltas);
  feet.WriteHeader();
  EXPECT_TRUE(feet.Text().contains("H-DELTA(usft-in)"));

  StakeRecord stake = PointStake();
  stake.northDifference = 3;
  stake.eastDifference = 4;
  EXPECT_TRUE(metres.Line(stake).startsWith("101,IP,5.000,"));
  CCutSheet slope(units, CutSheetType::SlopeStake);
  for (auto [height, text] : {std::pair{-0.5, "FILL"}, {0.5, "CUT"}, {0.0, "AT GRADE"}}) {
    StakeRecord s = StationStake(StakeRecordKind::SlopeStake);
    s.hingeHeight = height;
    EXPECT_EQ(slope.Line(s).split(',')[2], text);
  }
}

TEST_F(CutSheet, ADesignPointWithoutPlanPositionLeavesItsDifferencesEmpty) {
  StakeRecord stake = PointStake();
  stake.designPoint.northing = stake.designPoint.easting = kUndefined;
  stake.northDifference = stake.eastDifference = kUndefined;
  EXPECT_EQ(CCutSheet(units, CutSheetType::Point).Line(stake), "101,101S,0.030,0.000,0.000,100.000,,,IP,IP STAKED");
  EXPECT_EQ(CCutSheet(units, CutSheetType::Deltas).Line(stake), "101,IP,,0.030,0.000,0.000,100.000,,,99.9700");
}

TEST_F(CutSheet, SavesTheWholeSheetAndReportsAFileThatCannotBeWritten) {
  QTemporaryDir folder;
  CCutSheet sheet(units, CutSheetType::Point);
  sheet.WriteHeader();
  StakeRecord stake = PointStake();
  sheet.WriteLine(stake);
  ASSERT_TRUE(sheet.Save(folder.filePath("cut.csv")));
  EXPECT_EQ(FileLines(folder.filePath("cut.csv")).size(), 2);
  QString error;
  EXPECT_FALSE(sheet.Save(folder.filePath("missing/cut.csv"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(CutSheet, TheSavedSheetKeepsEveryLetterOfTheDescriptionsForTheViewer) {
  QTemporaryDir folder;
  CCutSheet sheet(units, CutSheetType::Point);
  StakeRecord stake = PointStake();
  stake.designPoint.description = QString::fromUtf8("Brücke");
  stake.stakedPoint.description = QString::fromUtf8("Мост");
  sheet.WriteLine(stake);
  ASSERT_TRUE(sheet.Save(folder.filePath("cut.csv")));
  const std::optional<CsvTable> table = ReadCsvTable(folder.filePath("cut.csv"), QLatin1Char(','));
  ASSERT_TRUE(table && table->rows.size() == 1);
  EXPECT_EQ(table->rows[0].value(8), QString::fromUtf8("Brücke"));
  EXPECT_EQ(table->rows[0].value(9), QString::fromUtf8("Мост"));
}
