#include "data/raw_processing.h"
#include "data/point_files.h"
#include "data/point_store.h"
#include "data/texts.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"
#include "coordsys/local_transformation.h"
#include "coordsys/texts.h"
#include "support/full_disk.h"
#include "support/point_record.h"
#include "support/project_form.h"

#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"

#include "raw_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class Host : public IRawProcessingHost {
 public:
  void SetInstrumentHeight(double metres) override { instrumentHeight = metres; }
  double GetInstrumentHeight() const override { return instrumentHeight; }
  void SetDistanceUnit(int unit) override { distanceUnit = unit; }
  void SetDirectionType(int type) override {
    directionType = type;
    if (units) units->SetDirectionType(type, false);
  }
  void SetAngleUnit(int unit) override { angleUnit = unit; }
  void SetEarthCurvature(int on) override { curvature = on; }
  void SetNextPointNameString(const QString& name) override { next = name; }
  void AddEditorRecord(const QString& record) override { editor << record; }
  void StartTraverse(const COrientate&) override { ++traverseStarts; }
  void AddTraverseLeg(const Pnt& foresight, int kind) override { legs << QSprintf("%s/%d", foresight.name, kind); }
  double instrumentHeight = 0;
  int distanceUnit = 0;
  int directionType = -1, angleUnit = -1, curvature = -1;
  QString next;
  QStringList editor;
  int traverseStarts = 0;
  QStringList legs;
  CSurveyUtility* units = nullptr;  ///< the project's units, which a mode record changes as the program's do
};

/// The active surface as the store sees it: how often it is rebuilt or grows.
struct SurfaceHost : IPointStoreHost {
  bool ActiveSurfaceBuilt() const override { return built; }
  void AddPointToSurface(double, double, double) override { ++adds; }
  void RebuildSurface() override { ++rebuilds; }
  bool built = false;
  int adds = 0, rebuilds = 0;
};

struct Processing : testing::Test {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  TscStat state;
  CSurveyUtility utility{&state};
  Host host;
  CTDSRaw raw{&prompt};
  SurfaceHost surface;
  CSvPnts store{&prompt, &surface, &raw};
  COrientate setup;

  void SetUp() override {
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    setup.SetServices(&store.Lookup(), &utility);
    raw.SetProcessingServices(Services());
  }

  /// What processing works with: this job's host, points, setup, units and survey state.
  RawProcessingServices Services() {
    RawProcessingServices services;
    services.host = &host;
    services.points = &store;
    services.setup = &setup;
    services.utility = &utility;
    services.surveyState = &state;
    return services;
  }

  /// `position` on the UTM grid of zone 11 on NAD 83, from dictionaries made in the job's folder; asserts.
  void UseUtmZone11(CGPSPosition& position) {
    const QString mapping = folder.filePath("mapping");
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(mapping);
    ASSERT_EQ(coordsys::CCoordSysLibrary::Instance().SetDictionaryFolder(mapping), 0);
    QString error;
    ASSERT_TRUE(position.SetProjection("UTM83-11", CLoadStr(text::NoGeoidEllipsoidHeights), error))
        << error.toStdString();
  }

  /// The mode record and one epoch at 34 N, 117 W, 100 m above the ellipsoid.
  void WriteEpochOfZone11() {
    EXPECT_EQ(raw.WriteModeRecord(0, 1, 8, 1.0, 0), 1);
    EXPECT_EQ(raw.WriteLine("EP,TM12:00:00.0000,LA34.00000000000,LN-117.00000000000,HT100.0000,RH0.0100,RV0.0200,DH1.0,"
                            "DV1.0,GM3,CL1"),
              1);
  }

  /// A day's work as the writers record it: two control points, a setup on 1 looking north at 2, a side
  /// shot east, a traverse shot and an azimuth observation.
  void WriteDay(RawAngleUnit angleUnit = RawAngleUnit::DegreesMinutesSeconds) {
    EXPECT_EQ(raw.WriteJobRecord("Site", false), 1);
    EXPECT_EQ(raw.WriteModeRecord(0, 1, static_cast<int>(angleUnit), 1.0, 0), 1);
    EXPECT_EQ(raw.WriteStorePoint(Record("1", 1000, 1000, 100)), 1);
    EXPECT_EQ(raw.WriteStorePoint(Record("2", 1100, 1000, 101, "control, north")), 1);
    const Pnt occupied = Record("1", 1000, 1000, 100);
    const Pnt backsight = Record("2", 1100, 1000, 101);
    EXPECT_EQ(raw.WriteSetupRecords(occupied, &backsight, 0.0, Shot{0, 90, 100, 1.5}, 1.5), 1);
    EXPECT_EQ(raw.WriteSideShot(occupied, Record("3", 0, 0, 0, "fence, post"), Shot{90, 90, 50, 1.5}, 1.5), 1);
    EXPECT_EQ(raw.WriteTraverseShot(occupied, Record("5", 0, 0, 0), Shot{180, 90, 30, 1.5}, 1.5, false), 1);
    EXPECT_EQ(raw.WriteAzimuthObservation(occupied, Record("4", 0, 0, 0), 270.0, 90.0, 20.0), 1);
  }

  Pnt Stored(const QString& name) {
    Pnt point;
    EXPECT_EQ(store.GetPntByName(point, name), 1) << name.toStdString();
    return point;
  }
  void ExpectAt(const QString& name, double n, double e, double z) {
    const Pnt point = Stored(name);
    EXPECT_NEAR(point.northing, n, 0.001) << name.toStdString();
    EXPECT_NEAR(point.easting, e, 0.001) << name.toStdString();
    EXPECT_NEAR(point.elevation, z, 0.001) << name.toStdString();
  }
  void Append(const QString& record) { ASSERT_EQ(raw.WriteLine(record), 1); }
};

}  // namespace

TEST_F(Processing, RebuildsThePointsTheFileWasWrittenWith) {
  WriteDay();
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("1", 1000, 1000, 100);
  ExpectAt("3", 1000, 1050, 100);
  ExpectAt("5", 970, 1000, 100);
  ExpectAt("4", 1000, 980, 100);
  EXPECT_EQ(Stored("2").description, "control, north") << "the whole description, commas included";
  EXPECT_EQ(Stored("3").description, "fence, post");
  lx::CgPointQV* three = store.FindPoint("3");
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->getPntSurv(), 3) << "observed";
  EXPECT_EQ(three->getRole(), 1);
  EXPECT_EQ(store.FindPoint("1")->getRole(), 6);
  EXPECT_EQ(host.next, "4");
  EXPECT_DOUBLE_EQ(host.instrumentHeight, 1.5);
  EXPECT_EQ(setup.OccupiedName(), "1");
  EXPECT_EQ(setup.BacksightName(), "2");
  EXPECT_EQ(host.traverseStarts, 1);
  EXPECT_EQ(state.traverse.lastForesight.name, "5");
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join('|').toStdString();
  EXPECT_FALSE(raw.IsOpen()) << "the run closes what it opened";
}

struct ProcessingInUnits : Processing, testing::WithParamInterface<RawAngleUnit> {};

TEST_P(ProcessingInUnits, RebuildsTheSamePointsInEveryAngleUnit) {
  WriteDay(GetParam());
  // The file's own MO record, not the unit the program happens to show, says how its angles read.
  raw.SetUnits(GetParam() == RawAngleUnit::Gon ? RawAngleUnit::Radians : RawAngleUnit::Gon, RawDistanceUnit::Metres);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("1", 1000, 1000, 100);
  ExpectAt("2", 1100, 1000, 101);
  ExpectAt("3", 1000, 1050, 100);
  ExpectAt("5", 970, 1000, 100);
  ExpectAt("4", 1000, 980, 100);
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Units, ProcessingInUnits,
                         testing::Values(RawAngleUnit::DecimalDegrees, RawAngleUnit::DegreesMinutes,
                                         RawAngleUnit::DegreesMinutesSeconds, RawAngleUnit::Radians,
                                         RawAngleUnit::Gon));

/// Reading a day again under the friendly and the unfriendly project, whose file holds the backsight as read
/// in the project's face, as an older version wrote it.
struct ProcessingUnderProject : Processing, testing::WithParamInterface<ProjectKind> {};

TEST_P(ProcessingUnderProject, ABacksightReadInFaceRightOrientsTheSideShotsAsInFaceLeft) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, utility);
  const auto at = [&](const char* name, double n, double e, double z) {
    return Record(name, form.Length(n), form.Length(e), form.Length(z));
  };
  ASSERT_EQ(raw.WriteJobRecord("Site", false), 1);
  ASSERT_EQ(raw.WriteModeRecord(form.directionType, form.distanceUnit, form.angleUnit, 1.0, 0), 1);
  const Pnt occupied = at("1", 1000, 1000, 100), backsight = at("2", 1100, 1000, 100);
  ASSERT_EQ(raw.WriteStorePoint(occupied), 1);
  ASSERT_EQ(raw.WriteStorePoint(backsight), 1);
  ASSERT_EQ(raw.WriteHeights(form.Length(1.5), form.Length(1.5), true), 1);
  Append(QSprintf("OC,OP1,N %.4f,E %.4f,EL%.4f,--", occupied.northing, occupied.easting, occupied.elevation));
  const double circle = form.face == 2 ? 180 : 0, zenith = form.face == 2 ? 270 : 90;
  Append(QSprintf("BK,OP1,BP2,BS%.5f,BC%.5f", form.Angle(form.Direction(0)), form.Angle(circle)));
  Append(QSprintf("BR,OP1,BP2,AR%.5f,ZE%.5f,SD%.4f", form.Angle(circle), form.Angle(zenith), form.Length(100)));
  ASSERT_EQ(raw.WriteSideShot(occupied, at("3", 0, 0, 0), Shot{90, 90, form.Length(50), form.Length(1.5)}, 1.5), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("3", form.Length(1000), form.Length(1050), form.Length(100));
  EXPECT_NEAR(setup.backsightShot.zenith, 90, 1e-9) << "the setup keeps its backsight in face left";
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join('|').toStdString();
}

INSTANTIATE_UNDER_BOTH_PROJECTS(ProcessingUnderProject);

TEST_F(Processing, ASetupByAzimuthKeepsItsDirectionWhenAModeRecordShowsSouthAzimuthsOrNorthOnesAgain) {
  host.units = &utility;
  const int dms = static_cast<int>(RawAngleUnit::DegreesMinutesSeconds);
  ASSERT_EQ(raw.WriteJobRecord("Site", false), 1);
  ASSERT_EQ(raw.WriteModeRecord(0, 1, dms, 1.0, 0), 1);
  const Pnt occupied = Record("1", 1000, 1000, 100);
  ASSERT_EQ(raw.WriteStorePoint(occupied), 1);
  // Set up by the azimuth 90 alone, the circle reading 0 on it: a reading of 0 looks due east.
  ASSERT_EQ(raw.WriteSetupRecords(occupied, nullptr, 90.0, Shot{0, 90, 0, 1.5}, 1.5), 1);
  ASSERT_EQ(raw.WriteModeRecord(1, 1, dms, 1.0, 0), 1);
  ASSERT_EQ(raw.WriteSideShot(occupied, Record("3", 0, 0, 0), Shot{0, 90, 50, 1.5}, 1.5), 1);
  ASSERT_EQ(raw.WriteModeRecord(0, 1, dms, 1.0, 0), 1);
  ASSERT_EQ(raw.WriteSideShot(occupied, Record("4", 0, 0, 0), Shot{90, 90, 20, 1.5}, 1.5), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("3", 1000, 1050, 100);
  ExpectAt("4", 980, 1000, 100);
  EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join('|').toStdString();
}

// Every opening of a job writes a mode record again: a job that stays in south azimuths throughout comes back
// as it was measured, however many of them follow its setup.
TEST_F(Processing, ASetupByAzimuthInASouthAzimuthJobStaysThroughTheModeRecordsEachOpeningRepeats) {
  host.units = &utility;
  const int dms = static_cast<int>(RawAngleUnit::DegreesMinutesSeconds);
  ASSERT_EQ(raw.WriteJobRecord("Site", false), 1);
  ASSERT_EQ(raw.WriteModeRecord(1, 1, dms, 1.0, 0), 1);
  const Pnt occupied = Record("1", 1000, 1000, 100);
  ASSERT_EQ(raw.WriteStorePoint(occupied), 1);
  // The south azimuth 270 is due east: a circle reading of 0 on it looks east.
  ASSERT_EQ(raw.WriteSetupRecords(occupied, nullptr, 270.0, Shot{0, 90, 0, 1.5}, 1.5), 1);
  ASSERT_EQ(raw.WriteSideShot(occupied, Record("3", 0, 0, 0), Shot{0, 90, 50, 1.5}, 1.5), 1);
  for (int opening = 0; opening < 3; ++opening) ASSERT_EQ(raw.WriteModeRecord(1, 1, dms, 1.0, 0), 1);
  ASSERT_EQ(raw.WriteSideShot(occupied, Record("4", 0, 0, 0), Shot{90, 90, 20, 1.5}, 1.5), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("3", 1000, 1050, 100);
  ExpectAt("4", 980, 1000, 100);
  EXPECT_EQ(utility.GetDirectionType(false), 1);
}

TEST_F(Processing, CountsThePointsTheFileStoresAndTheTableLacks) {
  WriteDay();  // stores 1 to 5
  Append("DP,PN4");
  Append("SP,PN6,N 1.0000,E 2.0000,EL3.0000,--");
  Append("DP,PN6");
  Append("SP,PN6,N 1.0000,E 2.0000,EL3.0000,--");
  EXPECT_EQ(raw.CountPointsNotStored(), 5) << "1, 2, 3, 5 and 6, stored again after its deletion";
  Pnt one = Record("1", 1000, 1000, 100), three = Record("3", 1000, 1050, 100);
  ASSERT_EQ(store.StorePoint(&one, 0, 0, 0, 0, 0, 1, 0, 0, 0), 1);
  ASSERT_EQ(store.StorePoint(&three, 0, 0, 0, 0, 0, 1, 0, 0, 0), 1);
  EXPECT_EQ(raw.CountPointsNotStored(), 3);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  EXPECT_EQ(raw.CountPointsNotStored(), 0);
  EXPECT_FALSE(store.PointExists("4"));
}

TEST_F(Processing, StoringTheMissingPointsLeavesTheStoredOnesAsTheyAreAndGivesEachMissingOneItsLastRecord) {
  WriteDay();  // stores 1 to 5
  Append("DP,PN2");
  Append("SP,PN2,N 2000.0000,E 2000.0000,EL0.0000,--");
  Append("SP,PN7,N 1.0000,E 2.0000,EL3.0000,--");
  Append("AP,PN7,N 11.0000,E 12.0000,EL13.0000,--");
  // The table holds 1 adjusted, 2 as first stored and 3 observed elsewhere: the user's points.
  Pnt one = Record("1", 1000, 1000, 100), two = Record("2", 1100, 1000, 101), three = Record("3", 1, 1, 1);
  ASSERT_EQ(store.StorePoint(&one, 0, 0, 0, 0, 2, 1, 0, 0, 0), 1);
  ASSERT_EQ(store.StorePoint(&two, 0, 0, 0, 0, 0, 1, 0, 0, 0), 1);
  ASSERT_EQ(store.StorePoint(&three, 0, 0, 0, 0, 3, 1, 0, 0, 0), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  EXPECT_EQ(raw.CountPointsNotStored(), 0);
  EXPECT_EQ(store.FindPoint("1")->getPntSurv(), 2) << "a stored point keeps its kind";
  EXPECT_EQ(store.FindPoint("3")->getPntSurv(), 3);
  ExpectAt("2", 1100, 1000, 101);
  ExpectAt("3", 1, 1, 1);
  ExpectAt("7", 11, 12, 13);
  ExpectAt("5", 970, 1000, 100);
  EXPECT_TRUE(store.PointExists("4"));
}

TEST_F(Processing, RestoreStoresNothingButKeepsTheWorkingState) {
  WriteDay();
  Append("MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0");
  for (Pnt point : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 101)})
    ASSERT_EQ(store.StorePoint(&point, 1, 0, 6, 0, 0, 1, 0, 0, 0), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore)), 1);
  EXPECT_EQ(store.GetCount(), 2);
  EXPECT_EQ(raw.GetDistanceUnit(), RawDistanceUnit::UsFeet);
  EXPECT_EQ(host.distanceUnit, static_cast<int>(RawDistanceUnit::UsFeet));
  EXPECT_EQ(setup.backsightMeasured, 1);
  EXPECT_EQ(host.next, "4") << "the last name of an observation record";
  EXPECT_EQ(state.traverse.lastStation.name, "1") << "the traverse is kept without storing points";
  EXPECT_EQ(host.traverseStarts, 1);
}

TEST_F(Processing, RestoreReadsOnPastShotsWithoutAName) {
  WriteDay();
  Append("SS,OP1,AR90.0000,ZE90.0000,SD10.0000,--no name");
  Append("OB,OP1,AZ90.0000,ZE90.0000,SD10.0000");
  Append("MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0");
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore)), 1);
  EXPECT_EQ(raw.GetDistanceUnit(), RawDistanceUnit::UsFeet) << "the mode record after the nameless shots is read";
  EXPECT_EQ(host.next, "4") << "a shot without a name leaves the last name";
  EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(Processing, OverwritesOnlyInRecomputeAndRereadsAfterAdjustment) {
  WriteDay();
  for (const char* name : {"3", "4"}) {
    Pnt wrong = Record(name, 1, 1, 1);
    ASSERT_EQ(store.StorePoint(&wrong, 1, 0, 1, 0, 0, 1, 0, 0, 0), 1);
  }
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("3", 1, 1, 1);

  // The adjustment moves the station: the second pass recomputes the shots from it.
  EXPECT_EQ(raw.WriteAdjustedPoint(Record("1", 1010, 1000, 100)), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  ExpectAt("1", 1010, 1000, 100);
  EXPECT_EQ(store.FindPoint("1")->getPntSurv(), 2);
  ExpectAt("3", 1010, 1050, 100);
  ExpectAt("4", 1010, 980, 100);
}

TEST_F(Processing, StopsAtAnUnreadableRecordAndSaysWhere) {
  WriteDay();
  Append("SS,OP1,FP6,AR90.0000,ZE90.0000,--no distance");
  EXPECT_EQ(raw.WriteStorePoint(Record("7", 1, 2, 3)), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  EXPECT_TRUE(store.PointExists("3"));
  EXPECT_FALSE(store.PointExists("7"));
  ASSERT_EQ(prompt.messages.size(), 1);
  const int line =
      static_cast<int>(FileLines(raw.GetPath()).indexOf("SS,OP1,FP6,AR90.0000,ZE90.0000,--no distance")) + 1;
  EXPECT_EQ(prompt.messages[0], QSprintf(text::RawRecordUnreadable, line));
}

TEST_F(Processing, AModeRecordCutShortChangesNoUnitAndStopsThere) {
  // A south azimuth job in US survey feet and gon, then a mode record that a power cut ended after its units.
  WriteDay();
  EXPECT_EQ(raw.WriteModeRecord(2, 4, 12, 0.9996, 1), 1);
  Append("MO,AD0,UN1,SF1.000000");
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore)), 1);
  EXPECT_EQ(host.directionType, 2);
  EXPECT_EQ(host.distanceUnit, 4);
  EXPECT_EQ(host.angleUnit, 12);
  EXPECT_EQ(host.curvature, 1);
  EXPECT_DOUBLE_EQ(state.scaleFactor, 0.9996);
  const int line = static_cast<int>(FileLines(raw.GetPath()).indexOf("MO,AD0,UN1,SF1.000000")) + 1;
  EXPECT_EQ(prompt.messages.value(0), QSprintf(text::RawRecordUnreadable, line));
}

TEST_F(Processing, ARecordWhoseNumberIsNotWholeFiniteOrInRangeIsUnreadable) {
  // Each was taken: the northing NaN, infinite or 1000, a side shot 50 m behind the instrument or 50.5 m
  // away, or at an infinite angle. Each case stores its own point names.
  const char* const records[] = {
      "SP,PN%1,N nan,E 2000.0000,EL100.0000,--",       "SP,PN%1,N inf,E 2000.0000,EL100.0000,--",
      "SP,PN%1,N 1000x5,E 2000.0000,EL100.0000,--",    "SS,OP1,FP%1,AR90.0000,ZE90.0000,SD-50.0000,--",
      "SS,OP1,FP%1,AR90.0000,ZE90.0000,SD50.5abc,--",  "SS,OP1,FP%1,ARinf,ZE90.0000,SD50.0000,--",
      "TR,OP1,FP%1,AR90.0000,ZE90.0000,SD-50.0000,--", "BR,OP1,BP%1,AR0.0000,ZE90.0000,SD-100.0000",
  };
  int k = 100;
  for (const char* form : records) {
    const QString record = QString::fromLatin1(form).arg(++k), after = QString::number(k + 500);
    QTemporaryDir other;
    ASSERT_EQ(raw.OpenProjectRaw(other.filePath("Site.raw")), 1);
    prompt.messages.clear();
    WriteDay();
    Append(record);
    EXPECT_EQ(raw.WriteStorePoint(Record(after, 1, 2, 3)), 1);
    ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
    EXPECT_FALSE(store.PointExists(QString::number(k))) << record.toStdString();
    EXPECT_FALSE(store.PointExists(after)) << record.toStdString() << ": processing stops at the record";
    const int line = static_cast<int>(FileLines(raw.GetPath()).indexOf(record)) + 1;
    EXPECT_EQ(prompt.messages.value(0), QSprintf(text::RawRecordUnreadable, line)) << record.toStdString();
  }
}

TEST_F(Processing, AShotWithoutASetupStoresNothingAndGoesOn) {
  EXPECT_EQ(raw.WriteStorePoint(Record("1", 1000, 1000, 100)), 1);
  EXPECT_EQ(raw.WriteSideShot(Record("1", 1000, 1000, 100), Record("3", 0, 0, 0), Shot{90, 90, 50, 1.5}, 1.5), 1);
  EXPECT_EQ(raw.WriteAzimuthObservation(Record("9", 0, 0, 0), Record("4", 0, 0, 0), 270.0, 90.0, 20.0), 1);
  EXPECT_EQ(raw.WriteStorePoint(Record("7", 1, 2, 3)), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  EXPECT_FALSE(store.PointExists("3"));
  EXPECT_FALSE(store.PointExists("4"));
  EXPECT_TRUE(store.PointExists("7"));
}

TEST_F(Processing, DeletesOnlyInTheStoreModesAndKeepsWhatAReStoredPointOwns) {
  EXPECT_EQ(raw.WriteStorePoint(Record("1", 1000, 1000, 100)), 1);
  EXPECT_EQ(raw.WriteStorePoint(Record("2", 5, 5, 5)), 1);
  EXPECT_EQ(raw.WriteDeletePoint("1"), 1);
  EXPECT_EQ(raw.WriteDeletePoint("2"), 1);
  EXPECT_EQ(raw.WriteStorePoint(Record("2", 6, 6, 6)), 1);
  Pnt one = Record("1", 1000, 1000, 100);
  Pnt two = Record("2", 5, 5, 5);
  two.note = "kept";
  ASSERT_EQ(store.StorePoint(&one, 1, 0, 6, 0, 0, 1, 0, 0, 0), 1);
  ASSERT_EQ(store.StorePoint(&two, 1, 0, 6, 0, 0, 1, 0, 0, 0), 1);

  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore)), 1);
  EXPECT_TRUE(store.PointExists("1"));
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  EXPECT_FALSE(store.PointExists("1"));
  ExpectAt("2", 6, 6, 6);
  EXPECT_EQ(Stored("2").note, "kept");
}

TEST_F(Processing, DeletionsRebuildTheSurfaceOnceForTheWholeFile) {
  for (const char* name : {"1", "2", "3"}) {
    Pnt point = Record(name, 1000, 1000, 100);
    ASSERT_EQ(store.StorePoint(&point, 1, 0, 6, 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(raw.WriteDeletePoint(name), 1);
  }
  surface.built = true;
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(surface.rebuilds, 1);
  // Outside a batch each deletion still rebuilds at once.
  Pnt point = Record("4", 1000, 1000, 100);
  ASSERT_EQ(store.StorePoint(&point, 1, 1, 6, 0, 0, 1, 0, 0, 0), 1);
  EXPECT_EQ(surface.adds, 1);
  ASSERT_EQ(store.DeletePoint(store.FindPoint("4"), false), 1);
  EXPECT_EQ(surface.rebuilds, 2);
  {
    const CSvPnts::SurfaceBatch outer(&store);
    const CSvPnts::SurfaceBatch inner(&store);
    Pnt five = Record("5", 1, 1, 1);
    ASSERT_EQ(store.StorePoint(&five, 1, 1, 6, 0, 0, 1, 0, 0, 0), 1);
    ASSERT_EQ(store.DeletePoint(store.FindPoint("5"), false), 1);
    Pnt six = Record("6", 2, 2, 2);
    ASSERT_EQ(store.StorePoint(&six, 1, 1, 6, 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(surface.adds, 2) << "a point stored after a pending rebuild waits for it";
    EXPECT_EQ(surface.rebuilds, 2);
  }
  EXPECT_EQ(surface.rebuilds, 3);
}

TEST_F(Processing, ADryParseOnlyChecksTheFields) {
  EXPECT_EQ(raw.WriteHeights(1.2, 1.3, true), 1);
  const struct {
    const char* record;
    int result;
  } cases[] = {
      {"LS,HI2.000,HR1.000", 1},
      {"SP,PN8,N 1.0000,E 2.0000,EL3.0000,--x", 1},
      {"BK,OP1,BP2,BS0.0000,BC0.0000", 1},
      {"SS,OP1,FP3,AR90.0000,ZE90.0000,--", 0},
      {"EP,TM00:00:00.0000,LA45.12345678901,LN7.12345678901,HT100.0000,RV0.1", 0},
      {"JB,NMSite", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(raw.ReprocessRecord(c.record, nullptr), c.result) << c.record;
  EXPECT_DOUBLE_EQ(raw.LastInstrumentHeight(), 1.2);
  EXPECT_TRUE(raw.ProcessedLastPointName().isEmpty());
  EXPECT_FALSE(setup.HasOccupiedPoint());
}

TEST_F(Processing, EditorModeTakesEveryRecord) {
  WriteDay();
  Append("XX,whatever");
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Editor)), 1);
  EXPECT_EQ(host.editor, FileLines(raw.GetPath()));
  EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(Processing, AReplayWithoutAPositionLeavesANote) {
  EXPECT_EQ(raw.WriteGnssPoint(Record("20", 1, 2, 3)), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Replay)), 1);
  const QStringList lines = FileLines(raw.GetPath());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1], "--" + QSprintf(text::ReplayNoPosition, QStringLiteral("20")));
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_EQ(prompt.messages[0], CLoadStr(text::ReplayMissingPositions));
}

TEST_F(Processing, AReplayedGnssPointIsTheEpochInTheGridMovedByItsOffset) {
  CGPSPosition position;
  ASSERT_NO_FATAL_FAILURE(UseUtmZone11(position));
  LocalizationParams params;
  CLTParamDlg local([&] { return &params; }, nullptr, nullptr);
  RawProcessingServices services = Services();
  services.position = &position;
  services.localTransformation = &local;
  raw.SetProcessingServices(services);

  WriteEpochOfZone11();
  // Level, due east, 10 m; the pole is half a metre longer than the antenna above the mark.
  EXPECT_EQ(raw.WriteGnssOffsetShot("20", 90, 90, 10, 1.5, 2.0), 1);
  EXPECT_EQ(raw.WriteGnssPoint(Record("20", 1, 2, 3)), 1);
  const struct {
    LocalizationParams params;
    double north, east, elevation;
  } cases[] = {
      // cs2cs EPSG:4326 EPSG:26911 <<< "34 -117": 500000.0000 3762155.9775
      {LocalizationParams{}, 3762155.9775, 500010.0000, 99.5},
      // The site frame first, then the offset in it.
      {LocalizationParams{500000, 3762155.9775, 2000, 1000, 0, 1, 2, 0, 0}, 1000, 2010, 101.5},
  };
  for (const auto& [frame, north, east, elevation] : cases) {
    params = frame;
    ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Replay)), 1);
    const QStringList lines = FileLines(raw.GetPath());
    ASSERT_TRUE(lines.last().startsWith("AP,PN20,")) << lines.last().toStdString();
    const QStringList fields = lines.last().split(',');
    EXPECT_NEAR(fields[2].mid(2).toDouble(), north, 1e-4) << lines.last().toStdString();
    EXPECT_NEAR(fields[3].mid(2).toDouble(), east, 1e-4);
    EXPECT_NEAR(fields[4].mid(2).toDouble(), elevation, 1e-4);
  }
}

TEST_F(Processing, AReplayWhoseRecordTheRawFileRefusesMovesNoPointAndTellsIt) {
  CGPSPosition position;
  ASSERT_NO_FATAL_FAILURE(UseUtmZone11(position));
  RawProcessingServices services = Services();
  services.position = &position;
  raw.SetProcessingServices(services);
  WriteEpochOfZone11();
  EXPECT_EQ(raw.WriteGnssPoint(Record("20", 1, 2, 3)), 1);
  // A long note, and a disk that fills: the point table still takes its records, the raw file none.
  EXPECT_EQ(raw.WriteNote(QString(256 * 1024, '-')), 1);
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::StoreMissing)), 1);
  ExpectAt("20", 1, 2, 3);
  const QStringList before = FileLines(raw.GetPath());
  prompt.messages.clear();
  {
    const DiskFullAfter full(raw.GetPath(), 4);
    ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Replay)), 1);
  }
  ASSERT_EQ(prompt.messages.size(), 1) << "the refusal is told";
  EXPECT_TRUE(prompt.messages[0].contains(raw.GetPath())) << prompt.messages[0].toStdString();
  EXPECT_EQ(FileLines(raw.GetPath()), before) << "nothing of the refused record";
  // The positions are taken from the file again, as after every replay: the point stays where it was.
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute)), 1);
  ExpectAt("20", 1, 2, 3);
}

TEST_F(Processing, NumericNamesStartAtTheRangeMinimum) {
  RawProcessingServices services;
  services.host = &host;
  services.alphaNumericIds = false;
  services.pointIdRangeMin = 100;
  raw.SetProcessingServices(services);
  raw.ApplyLastPointName("");
  EXPECT_EQ(host.next, "100");
  raw.ApplyLastPointName("250");
  EXPECT_EQ(host.next, "250");
}

TEST_F(Processing, ResolvesThePointsOfARecord) {
  for (Pnt point : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100), Record("3", 1000, 1050, 100)})
    ASSERT_EQ(store.StorePoint(&point, 1, 0, 6, 0, 0, 1, 0, 0, 0), 1);
  Pnt backsight, occupied, point, foresight;
  double azimuth = 0;
  EXPECT_EQ(raw.ResolveRecordPoints("SS,OP1,FP3,AR90.0000,ZE90.0000,SD50.0000,--", "BK,OP1,BP2,BS0.0000,BC0.0000",
                                    backsight, azimuth, occupied, point, foresight),
            1);
  EXPECT_EQ(backsight.name, "2");
  EXPECT_EQ(occupied.name, "1");
  EXPECT_EQ(point.name, "3");
  EXPECT_DOUBLE_EQ(azimuth, 0.0);
  EXPECT_EQ(raw.ResolveRecordPoints("BK,OP1,BP0,BS0.0000,BC0.0000", {}, backsight, azimuth, occupied, point, foresight),
            1);
  EXPECT_EQ(raw.ResolveRecordPoints("BK,OP1,BP9,BS0.0000,BC0.0000", {}, backsight, azimuth, occupied, point, foresight),
            0);
  EXPECT_EQ(raw.ResolveRecordPoints("LS,HI1.000,HR1.000", {}, backsight, azimuth, occupied, point, foresight), 0);
}

TEST_F(Processing, TheCutSheetHasALinePerStakedPoint) {
  EXPECT_EQ(raw.WriteDesignPoint(Record("D1", 1000, 1000, 100, "design")), 1);
  StakeRecord stake;
  stake.designPoint = Record("D1", 1000, 1000, 100);
  stake.stakedPoint = Record("S1", 999.99, 1000.02, 99.9);
  stake.northDifference = 0.01;
  stake.eastDifference = -0.02;
  stake.elevationDifference = 0.1;
  EXPECT_EQ(raw.WriteStakeDelta(stake), 1);
  const Pnt staked = Record("S1", 999.99, 1000.02, 99.9, "peg");
  EXPECT_EQ(raw.WriteStakeShot(Record("1", 0, 0, 0), &staked, Shot{90, 90, 10, 1.5}, 1.5), 1);
  const QString out = folder.filePath("cut.csv");
  ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::CutSheet), out, static_cast<int>(CutSheetType::Point)),
            1);
  const QStringList lines = FileLines(out);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith("D1,S1,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(",design,peg")) << lines[1].toStdString();
  EXPECT_EQ(state.stake.kind, StakeRecordKind::Point);
  EXPECT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::CutSheet), folder.filePath("none/cut.csv"), 1), 0);
}
