#include "gnss/core/gnss_data.h"

#include <gtest/gtest.h>

TEST(GnssRecords, FreshRecordHoldsTheMarkers) {
  const G2Data data;
  EXPECT_EQ(data.valid, 1);
  EXPECT_EQ(data.position.solutionType, 2);
  EXPECT_EQ(data.position.navigationMode, -1);
  EXPECT_EQ(data.position.speed, -99.0);
  EXPECT_EQ(data.position.course, -99.0);
  EXPECT_EQ(data.position.antennaHeightMode, 1);
  EXPECT_EQ(data.correction.age, -1.0);
  EXPECT_EQ(data.position.time, GpsEpoch());
  EXPECT_EQ(data.satellites.GetCount(), 0);
  EXPECT_EQ(data.satellites.signalMask, 1);
  EXPECT_EQ(data.files.totalKB, -1);
  EXPECT_EQ(data.lband.subscriptionEnd, GpsEpoch());
}

TEST(GnssRecords, AssignSharesNothing) {
  G2Data source;
  source.satellites.AddCopy(G2DataSatellite{7, 10, 20, {}, 1, kSystemGps});
  source.files.AddCopy(G2DataFile{"log1", GpsEpoch(), 5, 1});
  G2Data copy;
  copy.Assign(source);
  source.satellites.GetAt(0)->id = 99;
  source.files.Clear();
  ASSERT_EQ(copy.satellites.GetCount(), 1);
  EXPECT_EQ(copy.satellites.GetAt(0)->id, 7);
  EXPECT_EQ(copy.files.GetCount(), 1);
}

TEST(GnssRecords, CorrectionAgeLimitDowngradesOnlyRequiredDifferentialTypes) {
  const struct {
    int solution;
    double age;
    int required, allowLBand, allowPpp;
    int over, after;
  } cases[] = {
      {kSolutionRtkFixed, 12, kSolutionRtkFloat, 0, 0, 1, kSolutionOverAge},
      {kSolutionRtkFixed, 12, kSolutionAutonomous, 0, 0, 1, kSolutionRtkFixed},
      {kSolutionRtkFixed, -1, kSolutionRtkFloat, 0, 0, 0, kSolutionRtkFixed},
      {kSolutionNone, 12, kSolutionRtkFloat, 0, 0, 1, kSolutionNone},
      {kSolutionLBand2, 12, kSolutionRtkFixed, 1, 0, 1, kSolutionLBand2},
      {kSolutionLBand2, 12, kSolutionRtkFixed, 0, 0, 1, kSolutionOverAge},
      {kSolutionPpp2, 12, kSolutionRtkFixed, 0, 1, 1, kSolutionPpp2},
      {kSolutionPpp2, 12, kSolutionRtkFixed, 1, 0, 1, kSolutionOverAge},
      {kSolutionRtkFixed, 10, kSolutionRtkFloat, 0, 0, 0, kSolutionRtkFixed},
  };
  for (const auto& c : cases) {
    G2Data data;
    data.position.solutionType = c.solution;
    data.correction.age = c.age;
    EXPECT_EQ(data.ApplyCorrectionAgeLimit(c.required, 10, c.allowLBand, c.allowPpp), c.over) << c.solution;
    EXPECT_EQ(data.position.solutionType, c.after) << c.solution << " age " << c.age;
  }
}

TEST(GnssRecords, ResetSolutionKeepsThePosition) {
  G2Data data;
  data.position.geodetic.latitude = 45;
  data.position.solutionType = kSolutionRtkFixed;
  data.satellites.pdop = 2;
  data.satellites.satellitesUsed = 9;
  data.ResetSolution();
  EXPECT_EQ(data.position.solutionType, 2);
  EXPECT_EQ(data.satellites.pdop, 0);
  EXPECT_EQ(data.satellites.satellitesUsed, 0);
  EXPECT_EQ(data.position.geodetic.latitude, 45);
}

TEST(GnssStatistics, SnapshotAndPartialClear) {
  G2Data data;
  data.position.geodetic = {45, 7, 300, 0.01, 0.02, 0.03};
  data.position.time = GpsEpoch().addDays(10000);
  data.position.solutionType = kSolutionRtkFixed;
  data.satellites.satellitesUsed = 11;
  data.satellites.pdop = 1.8;
  data.correction.stationId = "0042";
  G2DataStatistics statistics = G2DataStatistics::FromSnapshot(data);
  EXPECT_EQ(statistics.acceptedEpochs, 1);
  EXPECT_EQ(statistics.baselineEpochs, 1);
  EXPECT_EQ(statistics.toleranceComplete, 1);
  EXPECT_EQ(statistics.timerComplete, 0);
  EXPECT_EQ(statistics.grid.x, 0);
  EXPECT_EQ(statistics.startTime, data.position.time);
  EXPECT_EQ(statistics.endTime, data.position.time);
  EXPECT_EQ(statistics.correction.stationId, "0042");
  EXPECT_EQ(statistics.satellitesUsed, 11);

  statistics.toleranceStatus = "Complete";
  statistics.Clear();
  EXPECT_EQ(statistics.solutionType, 2);
  EXPECT_EQ(statistics.navigationMode, -1);
  EXPECT_TRUE(statistics.toleranceStatus.isEmpty());
  EXPECT_EQ(statistics.acceptedEpochs, 0);
  EXPECT_EQ(statistics.geodetic.latitude, 45);  // kept until the next accepted epoch
  EXPECT_EQ(statistics.pdop, 1.8);
}

TEST(GnssLists, NmeaNumbersSortingAndUsedFlags) {
  G2DataSatelliteList list;
  for (int id : {1, 32, 33, 64, 65, 96, 97, 0}) list.AddCopy(G2DataSatellite{id, 0, 0, {}, 0, 1});
  list.ClassifyNmeaIds();
  const struct {
    int id, system;
  } classified[] = {{1, 2}, {32, 2}, {120, 32}, {151, 32}, {1, 4}, {32, 4}, {97, 1}, {0, 1}};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(list.GetAt(k)->id, classified[k].id) << k;
    EXPECT_EQ(list.GetAt(k)->system, classified[k].system) << k;
  }
  list.SetUsedFlag(1, 1);
  EXPECT_EQ(list.GetAt(0)->used + list.GetAt(4)->used, 2);  // number 1 in both systems
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(8), nullptr);

  G2DataSatelliteList sorting;
  for (auto [id, system] : {std::pair{5, 4}, {12, 2}, {120, 32}, {3, 2}})
    sorting.AddCopy(G2DataSatellite{id, 0, 0, {}, 0, system});
  sorting.Sort();
  const int order[] = {3, 12, 5, 120};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sorting.GetAt(k)->id, order[k]);
  EXPECT_EQ(G2DataSatelliteList::GetSystemName(16), "BDS");
  EXPECT_EQ(G2DataSatelliteList::GetSystemName(64), "Unknown");
}

TEST(GnssLists, CurrentFileRules) {
  G2DataFileList files;
  files.AddCopy(G2DataFile{"LOG1", GpsEpoch(), 1, 0});
  files.AddCopy(G2DataFile{"log2", GpsEpoch(), 1, 0});
  files.currentName = "old";
  files.SetCurrentFile("log1");
  EXPECT_EQ(files.GetAt(0)->current, 1);
  EXPECT_TRUE(files.currentName.isEmpty());
  QString name;
  files.GetCurrentFileName(name);
  EXPECT_EQ(name, "LOG1");
  files.SetCurrentFile("other");
  EXPECT_EQ(files.GetAt(0)->current, 0);
  files.GetCurrentFileName(name);
  EXPECT_EQ(name, "other");
}

TEST(GnssLists, SourceTableMasksAndUpdates) {
  G2DataNTRIPSourcetable table;
  const struct {
    const char* format;
    int mask;
  } cases[] = {{"RTCM 3.1", 2}, {"CMR+", 4}, {"RTCM 2.3", 1}, {"Ridaz 4G", 512}, {"RAW", 0}, {"RTCM3 CMR", 2}};
  for (const auto& [format, mask] : cases) {
    G2DataNTRIPMountpoint record;
    record.mountpoint = format;
    record.format = format;
    table.AddCopy(record);
    EXPECT_EQ(table.Items().back().formatMask, mask) << format;
  }
  EXPECT_NE(table.FindMountpoint("CMR+"), nullptr);
  EXPECT_EQ(table.FindMountpoint("cmr+"), nullptr);
  G2DataNTRIPMountpoint update;
  update.mountpoint = "RAW";
  update.format = "RTCM 3.2";
  update.country = "NZL";
  table.UpdateMountpoint(update);
  EXPECT_EQ(table.FindMountpoint("RAW")->formatMask, 2);
  EXPECT_EQ(table.FindMountpoint("RAW")->country, "NZL");
}

TEST(GnssLists, RadioChoicesSelectAndReportNone) {
  G2DataRadioConfig radio;
  EXPECT_EQ(radio.GetSelectedPower(), 0);
  EXPECT_EQ(radio.GetSelectedChannel(), -1);
  EXPECT_EQ(radio.GetSelectedBandwidth(), 0);
  EXPECT_EQ(radio.SelectChannel(1), 0);
  radio.AddProtocol(3, "Satel 3AS", 1);
  radio.AddProtocol(4, "TRIMTALK", 0);
  EXPECT_EQ(radio.GetSelectedProtocol(), 3);
  EXPECT_EQ(radio.SelectProtocol(7), 0);
  EXPECT_EQ(radio.GetSelectedProtocol(), -1);
  EXPECT_EQ(radio.SelectProtocol(4), 1);
  EXPECT_EQ(radio.GetSelectedProtocol(), 4);
  radio.AddChannel(2, "Ch 2", 450e6, 1);
  EXPECT_EQ(radio.GetSelectedChannel(), 2);
  radio.Clear();
  EXPECT_EQ(radio.GetProtocolCount(), 0);
  G2DataLBandConfig lband;
  lband.AddBeam("Beam", 1545.5e6, 1200, "User1");
  EXPECT_EQ(lband.beams.GetCount(), 1);
  lband.Clear();
  EXPECT_EQ(lband.dovrekinValue, 7);
  EXPECT_EQ(lband.lbandSetting6, 2000);
  EXPECT_EQ(lband.beams.GetCount(), 0);
}
