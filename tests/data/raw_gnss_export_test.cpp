#include "data/raw_file.h"

#include "support/point_record.h"

#include "raw_in_folder.h"
#include "raw_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct RawGroups : testing::Test, RawInFolder {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenRaw());
    raw.SetProjectName("Site");
    raw.SetDateTimeSource([] { return QDateTime(QDate(2013, 12, 5), QTime(14, 30, 0)); });
  }
  QStringList Export() {
    const QString output = folder.filePath("out.txt");
    EXPECT_EQ(raw.ExportDataCollector(output), 1);
    return FileLines(output);
  }
};

}  // namespace

TEST_F(RawGroups, GnssPointGroupInOrderWithoutEmptyRecords) {
  RawGnssStatistics statistics;
  statistics.sigmaNorth = 0.01;
  statistics.sigmaEast = 0.01;
  statistics.sigmaVertical = 0.02;
  const RawAntennaInfo antenna{"Rover", 0, 0, "", 0, 0};
  EXPECT_EQ(raw.WriteGnssStatistics(Record("101", 1, 2, 3), 2.0, 2.0, 120000, statistics, {}, false,
                                    {"Tolerance H=0.05"}, &antenna, false),
            1);
  EXPECT_EQ(raw.WriteGnssStatistics(Record("102", 1, 2, 3), 2.0, 2.0, 120001, statistics, {}, true, {}, &antenna, true),
            1);
  const QStringList lines = FileLines(path);
  const QStringList types = [&] {
    QStringList result;
    for (const QString& line : lines) result << (line.startsWith("--") ? line.left(12) : line.left(2));
    return result;
  }();
  EXPECT_EQ(types, (QStringList{"--Tolerance ", "--GNSS Stati", "--GNSS Stati", "--Antenna: D", "AH", "EP", "GS",
                                "--GNSS Stati", "--GNSS Stati", "--PP Time: S", "EP", "GK"}));
  EXPECT_EQ(lines[1], "--GNSS Statistics RT: Not Active");
  EXPECT_EQ(lines[9], "--PP Time: StartWeek=0,StartSec=0.0,StopWeek=0,StopSec=0.0");
}

TEST_F(RawGroups, RealTimeNoteCarriesTheReceiverAndReference) {
  RawGnssStatistics statistics;
  statistics.realTimeActive = true;
  statistics.epochs = 5;
  statistics.solutionType = 32768;
  statistics.solutionText = "Fixed";
  statistics.receiverSolution = 4;
  statistics.maxPdop = 2.1;
  statistics.minSatellites = 7;
  statistics.sigmaNorth = 0.003;
  statistics.sigmaEast = 0.004;
  statistics.sigmaVertical = 0.01;
  statistics.referenceId = "BASE1";
  statistics.referenceFormat = "RTCM3";
  EXPECT_EQ(raw.WriteGnssStatistics(Record("1", 0, 0, 0), 2.0, 2.0, 0, statistics, {}, false, {}, nullptr, false), 1);
  EXPECT_EQ(FileLines(path)[0],
            "--GNSS Statistics RT: Obs=5,Solution=Fixed,SolutionBrevin=4,PDOPMax=2.10,SVMin=7,StdDevH=0.005m,"
            "StdDevV=0.010m,RefID=BASE1,RefLat=0.00000000,RefLon=0.00000000,RefHgt=0.000m,RefFormat=RTCM3");
}

TEST_F(RawGroups, StatisticsOfOnePointAreFoundAndNeverBorrowed) {
  const QStringList file = {
      "--GNSS Statistics RT: Obs=5,Solution=Fixed,PDOPMax=2.10,SVMin=7",
      "GS,PN101,N 1.0000,E 2.0000,EL3.0000,--",
      "--GNSS Statistics RT: Not Active",
      "GS,PN102,N 1.0000,E 2.0000,EL3.0000,--",
  };
  const auto collect = [&](const char* name) {
    raw.SetStatisticsPoint(name);
    for (const QString& line : file) raw.CollectStatistics(line);
  };
  QString solution;
  int satellites = 0;
  double pdop = 0;
  collect("101");
  ASSERT_TRUE(raw.GetGnssStatistics(solution, satellites, pdop));
  EXPECT_EQ(solution, "Fixed");
  EXPECT_EQ(satellites, 7);
  EXPECT_DOUBLE_EQ(pdop, 2.1);
  collect("102");
  ASSERT_TRUE(raw.GetGnssStatistics(solution, satellites, pdop));
  EXPECT_TRUE(solution.isEmpty()) << "102 had no statistics of its own";
  EXPECT_EQ(satellites, 0);

  // Values that do not read whole are none: they were 2 and 7.
  raw.SetStatisticsPoint("103");
  for (const QString& line : {QStringLiteral("--GNSS Statistics RT: Obs=5,Solution=Fixed,PDOPMax=2x5,SVMin=7.5"),
                              QStringLiteral("GS,PN103,N 1.0000,E 2.0000,EL3.0000,--")})
    raw.CollectStatistics(line);
  ASSERT_TRUE(raw.GetGnssStatistics(solution, satellites, pdop));
  EXPECT_EQ(pdop, 0);
  EXPECT_EQ(satellites, 0);
}

TEST_F(RawGroups, ExportWritesHeaderAndFixedWidthLines) {
  raw.SetUnits(RawAngleUnit::DegreesMinutesSeconds, RawDistanceUnit::Metres);
  EXPECT_EQ(raw.WriteLine("OC,OP1,N 10.0000,E 20.0000,EL30.0000,--stn"), 1);
  EXPECT_EQ(raw.WriteLine("LS,HI1.600,HR1.500"), 1);
  EXPECT_EQ(raw.WriteLine("SS,OP1,FP2,AR45.30000,ZE95.00000,SD12.3450,--kerb"), 1);
  EXPECT_EQ(raw.WriteLine("SS,OP1,FP3,AR45.30000,ZE265.00000,SD12.3450,--"), 1);
  EXPECT_EQ(raw.WriteLine("MO,AD0,UN1,SF1.000000,EC0,EO0.0,AU1"), 1);
  EXPECT_EQ(raw.WriteLine("SS,OP1,FP4,AR100.00000,ZE300.00000,SD1.0000,--"), 1);
  EXPECT_EQ(raw.WriteLine("GS,PN5,N 1.0000,E 2.0000,EL3.0000,--"), 1);
  EXPECT_EQ(
      raw.WriteLine("EP,TM12:00:00.0000,LA47.00000000000,LN8.00000000000,HT400.0000,RN0.0100,RE0.0100,RV0.0200,DH0.8,"
                    "DV1.2,GM3,CL1"),
      1);
  EXPECT_EQ(raw.WriteLine("GS,PN6,N 1.0000,E 2.0000,EL3.0000,--"), 1);
  EXPECT_EQ(raw.WriteLine("--done"), 1);
  const QStringList lines = Export();
  ASSERT_EQ(lines.size(), 11);
  EXPECT_TRUE(lines[0].startsWith("00NMQTR52  V04-04.00    ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith("111111")) << "degrees and metres";
  EXPECT_EQ(lines[1], "10NMSite            021111");
  EXPECT_EQ(lines[2].left(4), "02NM");
  EXPECT_EQ(lines[2].mid(4 + 16 + 48, 16), "          0.0000") << "no LS before the OC";
  EXPECT_EQ(lines[3], "03NM          1.5000");
  EXPECT_EQ(lines[4].left(4), "09F1");
  EXPECT_EQ(lines[5].left(4), "09F2");
  EXPECT_EQ(lines[6], "06NM    1.0000000000");
  EXPECT_EQ(lines[7].left(4), "09F2") << "300 gon, read in the unit of the mode record";
  EXPECT_TRUE(lines[7].contains("270.0000000")) << lines[7].toStdString();
  EXPECT_TRUE(lines[8].endsWith("00")) << "no epoch yet";
  EXPECT_TRUE(lines[9].endsWith("15")) << "q 0.0245: class 1, GM 3 gives 5";
  EXPECT_EQ(lines[10], "13NMdone");
  EXPECT_EQ(raw.GetAngleUnit(), RawAngleUnit::DegreesMinutesSeconds) << "the project's units are untouched";
}

TEST_F(RawGroups, QualityClassesTouchAndEveryExportStartsAfresh) {
  const struct {
    double vertical;
    int quality;
  } cases[] = {{0.020, 1}, {0.0215, 2}, {0.025, 2}, {0.09, 3}, {0.2, 4}, {0.3, 5}};
  for (const auto& [vertical, quality] : cases) {
    WriteFileBytes(path, {});
    EXPECT_EQ(
        raw.WriteLine(QString::fromStdString(Sprintf("EP,TM1:0:0,LA1.00000000000,LN1.00000000000,HT1.0000,RN0.0100,"
                                                     "RE0.0100,RV%.4f,DH1.0,DV1.0,GM1,CL1",
                                                     vertical))),
        1);
    EXPECT_EQ(raw.WriteLine("GS,PN1,N 1.0000,E 2.0000,EL3.0000,--"), 1);
    const QStringList lines = Export();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].right(2), QString::number(quality) + "2") << vertical;
  }
  WriteFileBytes(path, "GS,PN1,N 1.0000,E 2.0000,EL3.0000,--\n");
  EXPECT_EQ(Export()[2].right(2), "00") << "nothing kept from the last export";
}
