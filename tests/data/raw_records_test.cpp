#include "data/raw_file.h"

#include "data/texts.h"
#include "support/point_record.h"

#include "landxml/cgpoint_qv.h"

#include "raw_in_folder.h"
#include "raw_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iterator>
#include <utility>

namespace {

struct RawRecords : testing::Test, RawInFolder {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenRaw());
    raw.SetProjectName("Site");
    raw.SetUnits(RawAngleUnit::DegreesMinutesSeconds, RawDistanceUnit::Metres);
    raw.SetDateTimeSource([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)); });
  }
  QStringList Lines() const { return FileLines(path); }
};

}  // namespace

TEST_F(RawRecords, SideShotsRepeatHeightsOnlyWhenTheyChangeAndStampTimeAfterThem) {
  const Pnt station = Record("1", 1000, 2000, 50);
  raw.SetTimeStamp(1);
  EXPECT_EQ(raw.WriteSideShot(station, Record("10", 0, 0, 0, "kerb"), Shot{45.5, 90, 12.3456, 1.5}, 1.6), 1);
  raw.SetTimeStamp(0);
  EXPECT_EQ(raw.WriteSideShot(station, Record("11", 0, 0, 0), Shot{0, 90, 1, 1.50005}, 1.6), 1);
  EXPECT_EQ(raw.WriteSideShot(station, Record("12", 0, 0, 0), Shot{0, 90, 1, 1.5002}, 1.6), 1);
  EXPECT_EQ(Lines(), (QStringList{
                         "LS,HI1.600,HR1.500",
                         "JB,NMSite,DT03-07-2026,TM09:05:02",
                         "SS,OP1,FP10,AR45.30000,ZE90.00000,SD12.3456,--kerb",
                         "SS,OP1,FP11,AR0.00000,ZE90.00000,SD1.0000,--",
                         "LS,HI1.600,HR1.500",
                         "SS,OP1,FP12,AR0.00000,ZE90.00000,SD1.0000,--",
                     }));
}

TEST_F(RawRecords, SetupGroupWithAndWithoutABacksightPoint) {
  const Pnt station = Record("1", 1000, 2000, kUndefined, text::NoDescription.english);
  const Pnt backsight = Record("2", 1100, 2000, 50);
  raw.SetUnits(RawAngleUnit::Gon, RawDistanceUnit::Feet);
  EXPECT_EQ(raw.WriteSetupRecords(station, &backsight, 0, Shot{100, 100, 100, 2}, 0.3048), 1);
  EXPECT_EQ(raw.WriteOccupyBacksight(station, nullptr, 90, 0, 90, 0, true), 1);
  EXPECT_EQ(Lines(), (QStringList{
                         "LS,HI1.000,HR2.000",
                         "OC,OP1,N 1000.0000,E 2000.0000,EL-99999999.0000,--",
                         "BK,OP1,BP2,BS0.00000,BC111.11111",
                         "BR,OP1,BP2,AR111.11111,ZE111.11111,SD100.0000",
                         "BK,OP1,BP0,BS100.00000,BC0.00000",
                     }));
  EXPECT_EQ(raw.LastOccupied().name, "1");
  EXPECT_TRUE(raw.LastBacksight().name.isEmpty());
}

TEST_F(RawRecords, PointStakeAndObservationRecords) {
  const Pnt station = Record("1", 0, 0, 0);
  EXPECT_EQ(raw.WriteStakeShot(station, nullptr, Shot{10, 90, 5, 1.5}, 1.5), 1);
  EXPECT_EQ(raw.WriteResectionShot("7", 10, 90, kUndefined), 1);
  EXPECT_EQ(raw.WriteRoundBacksight("1", nullptr, Shot{0, 90, kUndefined, 1.5}), 1);
  const Pnt foresight = Record("2", 5, 5, 0, "kerb");
  EXPECT_EQ(raw.WriteRoundForesight("1", &foresight, Shot{45, 91, 12.3456, 1.6}), 1);
  EXPECT_EQ(raw.WriteCoordSysRecord("UTM, North", "Zone 32, ETRS89"), 1);
  EXPECT_EQ(raw.WriteModeRecord(1, 4, 12, 1.0, 1), 1);
  EXPECT_EQ(raw.WriteDeletePoint("9"), 1);
  EXPECT_EQ(Lines(), (QStringList{
                         "LS,HI1.500,HR1.500",
                         "SK,OP1,FP,AR10.00000,ZE90.00000,SD5.0000,--",
                         "RS,PN7,CR10.00000",
                         "RB,OP1,BP0,AR0.00000,ZE90.00000,SD,HR1.500,--",
                         "RF,OP1,FP2,AR45.00000,ZE91.00000,SD12.3456,HR1.600,--kerb",
                         "CS,CO3,ZGUTM North,ZNZone 32 ETRS89,DN",
                         "MO,AD1,UN2,SF1.000000,EC1,EO0.0,AU1",
                         "DP,PN9",
                     }));
  EXPECT_EQ(raw.GetAngleUnit(), RawAngleUnit::Gon) << "later records follow the mode record";
}

TEST_F(RawRecords, OffsetAndStakeGroupsByMeasurementMode) {
  TscStat state;
  state.offsetShot = Shot{10, 90, 20, 0};
  state.stake.designPoint = Record("D1", 100, 200, kUndefined, "pin");
  state.stake.stakedPoint = Record("S1", 100.01, 199.98, 10.5);
  state.stake.stakedElevation = 10.5;
  state.stake.station = 120;
  state.stake.side = OffsetSide::Positive;
  const struct {
    MeasureModeCode mode;
    double offset;
    QStringList records;
  } cases[] = {
      {MeasureModeCode::AngleOffset, 0, {"OF,AR10.00000,ZE90.00000,SD20.0000", "OF,OL0.00000,--Right Angle Offset"}},
      {MeasureModeCode::PointStake,
       0,
       {"CF,EL10.5000,GD0.0000", "DE,PN,N 100.000,E 200.000,EL0.000,--pin", "SD,ND-0.010,ED0.020,LD0.000"}},
      {MeasureModeCode::SlopeStake,
       0,
       {"SL,ST120.000,OD1,EL10.500,GD-99999999.000,AS0.000,HH0.000,VH0.000,HC0.000,VC0.000,CF0,DS0.000000,"
        "OB0.000000"}},
      {MeasureModeCode::LineStake, 0, {}},
  };
  for (const auto& c : cases) {
    WriteFileBytes(path, {});
    state.measureMode = c.mode;
    state.stake.offset = c.offset;
    state.pointHorizontalAngle = 0;
    state.stake.designPoint.name = c.mode == MeasureModeCode::PointStake ? "" : "D1";
    EXPECT_EQ(raw.WriteOffsetRecords(state), 1);
    EXPECT_EQ(Lines(), c.records) << static_cast<int>(c.mode);
  }
}

TEST_F(RawRecords, StakeDifferencesThatRoundToZeroCarryNoSign) {
  StakeRecord stake;
  stake.designPoint = Record("D1", 100, 200, 10);
  stake.stakedPoint = Record("S1", 100.0004, 199.9996, 10.0004);
  EXPECT_EQ(raw.WriteStakeDelta(stake), 1);
  stake.stakedPoint = Record("S1", 100.0006, 199.9994, 10.0006);
  EXPECT_EQ(raw.WriteStakeDelta(stake), 1);
  EXPECT_EQ(Lines(), (QStringList{"SD,ND0.000,ED0.000,LD0.000", "SD,ND-0.001,ED0.001,LD-0.001"}));
}

TEST_F(RawRecords, GnssRecordsAntennaAndEpoch) {
  const RawAntennaInfo antenna{"Survey Rover", 0.05, 0.0, "ROVER-ANTENNA-WITH-A-LONG-ID", 0.06, 0.055};
  EXPECT_EQ(raw.WriteAntennaRecords(2.0, 1.95, true, &antenna), 1);
  EXPECT_EQ(raw.WriteAntennaRecords(2.0, 1.95, true, &antenna), 1);
  EXPECT_EQ(raw.WriteAntennaRecords(2.0, 1.95, false, nullptr), 1);
  EXPECT_EQ(raw.WriteAntennaRecords(2.0, 1.95, false, nullptr), 1);
  RawEpoch epoch;
  epoch.timeOfDay = 143005.5;
  epoch.latitude = 47.5;
  epoch.longitude = 8.25;
  epoch.height = 400;
  epoch.northPrecision = 0.01;
  epoch.eastPrecision = 0.02;
  epoch.verticalPrecision = 0.03;
  epoch.hdop = 0.8;
  epoch.vdop = 1.2;
  epoch.solutionCode = 3;
  EXPECT_EQ(raw.WriteEpoch(epoch), 1);
  raw.SetEpochForm(0);
  EXPECT_EQ(raw.WriteEpoch(epoch), 1);
  const double zero[6] = {};
  EXPECT_EQ(raw.WriteCovariance(9, zero), 1);
  EXPECT_EQ(raw.WriteBaseline("5", "", 0, 0, 0, 3, 0.01, 0.02), 1);
  EXPECT_EQ(raw.WriteGnssOffsetShot("5", 10, 90, 0, 1.5, 1.5), 1);
  EXPECT_EQ(raw.WriteGnssCheck(Record("", 1, 2, 3)), 1);
  EXPECT_EQ(Lines(),
            (QStringList{
                "--Antenna: Desc=Survey Rover,True=2.000m,Meas=1.950m,ARP_V=50.0mm,ARP_H=0.0mm,"
                "NGS_ID=\"ROVER-ANTENNA-WITH-A\",NGS_L1=60.0mm,NGS_L2=55.0mm",
                "AH,DC2,MA1.950,ME2,RA2.000",
                "--Antenna: No information",
                "AH,DC1,MA1.950,ME2,RA2.000",
                "--Antenna: No information",
                "AH,DC1,MA1.950,ME2,RA2.000",
                "EP,TM14:30:05.5000,LA47.50000000000,LN8.25000000000,HT400.0000,RN0.0100,RE0.0200,RV0.0300,DH0.8,"
                "DV1.2,GM3,CL1",
                "EP,TM14:30:05.5000,LA47.50000000000,LN8.25000000000,HT400.0000,RH0.0200,RV0.0300,DH0.8,DV1.2,GM3,"
                "CL1",
                "GK,PN,N 1.0000,E 2.0000,EL3.0000,--",
            }));
}

TEST_F(RawRecords, EpochTimeOfDayIsWrittenPartByPart) {
  // -10101 is the packed time of a position whose time could not be taken: each part -1.
  const std::pair<double, const char*> cases[] = {
      {0, "TM00:00:00.0000"}, {235959.25, "TM23:59:59.2500"}, {90507, "TM09:05:07.0000"}, {-10101, "TM-1:-1:-1.0000"}};
  for (const auto& [packed, expected] : cases) {
    RawEpoch epoch;
    epoch.timeOfDay = packed;
    EXPECT_EQ(raw.WriteEpoch(epoch), 1);
  }
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].section(',', 1, 1), QString(cases[i].second)) << lines[i].toStdString();
}

TEST_F(RawRecords, PrismNoteOnlyWhenTheConstantOrItsUseChanges) {
  raw.WritePrismNote({-0.0344, true, true});
  raw.WritePrismNote({-0.0344, true, true});
  raw.WritePrismNote({-0.0344, false, true});
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "--Prism: constant -34.4mm, program correction 0.0mm");
  EXPECT_EQ(lines[1], "--Prism: constant -34.4mm, program correction equal to the constant");
}

TEST_F(RawRecords, AStoredPointElementIsWrittenWithoutItsPlaceholder) {
  lx::CgPointQV element;
  element.Init(Record("7", 1, 2, kUndefined, text::NoDescription.english));
  EXPECT_EQ(raw.WriteStorePointFromElement(element), 1);
  EXPECT_EQ(Lines(), QStringList{"SP,PN7,N 1.0000,E 2.0000,EL-99999999.0000,--"});
}

TEST_F(RawRecords, JobHeaderWithTheProgramNote) {
  EXPECT_EQ(raw.WriteJobRecord("Site", true, "Quenterlode", " 1.0.8.5", "2013-12-05"), 1);
  EXPECT_EQ(Lines(), (QStringList{"--Quenterlode v 1.0.8.5 (2013-12-05)", "JB,NMSite,DT03-07-2026,TM09:05:02"}));
}

TEST_F(RawRecords, LineEndsInsideTextsBecomeBlanksSoNoTextMakesARecordOfItsOwn) {
  EXPECT_EQ(raw.WriteDesignPoint(Record("D1\nSP", 100, 200, 10, "kerb\r\nSP,PNX,N 0,E 0,EL0")), 1);
  EXPECT_EQ(raw.WriteStorePoint(Record("P2", 1, 2, 3, "top\rof bank")), 1);
  raw.WriteNote("two\nlines");
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 3) << lines.join("|").toStdString();
  EXPECT_TRUE(lines[0].contains("D1 SP")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith("--kerb  SP,PNX,N 0,E 0,EL0")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith("--top of bank")) << lines[1].toStdString();
  EXPECT_EQ(lines[2], "--two lines");
}
