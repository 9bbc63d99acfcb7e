#include "data/coordinate_export.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/texts.h"

#include "raw_test_support.h"

#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "support/point_record.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct Export : testing::Test {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  CTDSRaw raw{&prompt};
  IPointStoreHost host;
  CSvPnts store{&prompt, &host, &raw};
  CSurveyUtility units;
  QString out;

  void SetUp() override {
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    out = folder.filePath("out.txt");
    units.SetDistanceUnit(units::kMetre, false);
  }
  void Put(const QString& name, double n, double e, double z, const QString& code, const QString& note = {}) {
    Pnt point = Record(name, n, e, z, code);
    point.note = note;
    ASSERT_EQ(store.StorePoint(&point, 0, 0, 1, 0, 0, 1, 0, 0, 0), 1);
  }
  QStringList Run(int format, const QString& delimiter = ",", int precision = 3, const QString& range = "All",
                  int* count = nullptr) {
    int counted = -1;
    CExportXYZ writer(store, units, &raw, &prompt);
    EXPECT_EQ(writer.Export(out, range, format, delimiter, precision, nullptr, &counted), ExportOutcome::Written);
    if (count) *count = counted;
    return FileLines(out);
  }
};

TEST_F(Export, WritesEachFormatWithItsHeaderAndColumns) {
  Put("101", 5000, 1000, 100, "IP");
  Put("102", 5100.12345, 1000, 99.5, "CL", "edge");
  int count = 0;
  EXPECT_EQ(Run(3, ",", 3, "All", &count),
            QStringList({"101,5000.000,1000.000,100.000,IP", "102,5100.123,1000.000,99.500,CL:edge"}));
  EXPECT_EQ(count, 2);
  const QStringList shortWithHeader = Run(2, " ", 1);
  EXPECT_EQ(shortWithHeader.value(0), "Name Northing Easting Elevation Code");
  EXPECT_EQ(shortWithHeader.value(2), "102 5100.1 1000.0 99.5 CL:edge");
  // Without geodetic values the long format ends in six empty columns.
  const QStringList longLines = Run(0);
  EXPECT_EQ(longLines.value(0).count(','), 11);
  EXPECT_EQ(longLines.value(1), "101,5000.000,1000.000,100.000,IP,,,,,,,");
  EXPECT_EQ(Run(5, ",", 2).value(0), "101,5000.00,1000.00,100.00,,,IP");
}

TEST_F(Export, EastingFirstUnderTheOtherOrderButNotInTheReport) {
  Put("7", 5000, 1000, 100, "IP");
  store.FindPoint("7")->SetGeodetic(45.5, -75.25, 80, 0.01, 0.02, 0.03);
  units.CoordinateOrder = units::kEastNorth;
  const QStringList lines = Run(2);
  EXPECT_EQ(lines.value(0), "Name,Easting,Northing,Elevation,Code");
  EXPECT_EQ(lines.value(1), "7,1000.000,5000.000,100.000,IP");
  EXPECT_EQ(Run(1, ",", 2).value(0),
            "7,1000.00,5000.00,100.00,IP,,45.50000000000,-75.25000000000,80.00,0.01,0.02,0.03");
  EXPECT_EQ(Run(4, ",", 0).value(1), "7,1000,5000,100,45.3000,-75.1500,IP");

  raw.WriteNote("GNSS Statistics RT: Solution=Fixed,PDOPMax=1.8,SVMin=9");
  EXPECT_EQ(raw.WriteLine("GS,PN7,N 5000.0000,E 1000.0000,EL100.0000,--IP"), 1);
  int count = 0;
  const QStringList report = Run(7, ",", 3, "All", &count);
  ASSERT_EQ(report.size(), 2);
  EXPECT_TRUE(report[0].startsWith("Point ID,Description,Northing Coordinates,RMS Northing"));
  EXPECT_EQ(report[1], "7,IP,5000.000,0.010,1000.000,0.020,100.000,0.030,Fixed,1.8,9");
  EXPECT_EQ(count, 1);
}

TEST_F(Export, TheReportListsOnlyGnssPointsAndARangeChoosesPoints) {
  Put("1", 10, 20, 30, "A");
  Put("2", 11, 21, 31, "B");
  Put("3", 12, 22, 32, "C");
  int count = -1;
  EXPECT_EQ(Run(7, ",", 3, "All", &count).size(), 1);  // the header alone
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Run(6, ",", 3, "All", &count).isEmpty());
  const QStringList chosen = Run(3, ",", 0, "1 3");
  EXPECT_EQ(chosen, QStringList({"1,10,20,30,A", "3,12,22,32,C"}));
  EXPECT_TRUE(Run(2, ",", 0, "9-12").isEmpty());  // no point passes: not even the header
  EXPECT_EQ(Run(3, ",", 0, "all").size(), 3);
}

TEST_F(Export, AFileThatCantBeWrittenIsAnErrorNamingItAndWhy) {
  Put("1", 10, 20, 30, "A");
  const QString path = folder.filePath("missing/folder/out.txt");
  int count = -1;
  CExportXYZ writer(store, units, &raw, &prompt);
  EXPECT_EQ(writer.Export(path, "All", 3, ",", 3, nullptr, &count), ExportOutcome::Failed);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages.back().contains(path));
  EXPECT_NE(prompt.messages.back(), QSprintf(text::ExportWriteError, path, QString())) << "the system's reason";
}

TEST_F(Export, ACancelledExportIsNotTakenForSuccessAndLeavesTheOldFile) {
  raw.SetFlush(0);
  for (int i = 1; i <= 400; ++i) Put(QString::number(i), i, i, i, "X");
  int count = 0;
  EXPECT_EQ(Run(3, ",", 0, "All", &count).size(), 400);
  const QByteArray whole = FileBytes(out);
  // Cancelled after the first step of its progress.
  struct CancelAfterAStep : IProgress {
    void SetText(const QString&) override {}
    void SetFraction(double) override { stepped = true; }
    bool IsCancelled() const override { return stepped; }
    bool stepped = false;
  } progress;
  count = -1;
  CExportXYZ writer(store, units, &raw, &prompt);
  EXPECT_EQ(writer.Export(out, "All", 3, ",", 0, &progress, &count), ExportOutcome::Cancelled);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(FileBytes(out), whole);
  EXPECT_TRUE(prompt.messages.isEmpty());
}

}  // namespace
