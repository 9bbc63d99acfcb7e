#include "measure/ui/occupy_room_dialog.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "support/full_disk.h"
#include "support/metric_job.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "dialog_services.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct OccupyRoom : testing::Test, MetricJob<Prompt> {
  CSurveyController controller;
  int storeRuns = 0;
  bool storeAccepted = true;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    utility.SetPointLookup(&store.Lookup());
    controller.SetSurveyState(&state);
    controller.SetServices(&store, &raw, &utility, nullptr);
    controller.SetNextPointName(QStringLiteral("70"), 0, 0);
  }
  OccupyRoomFrame Frame() {
    OccupyRoomFrame frame;
    frame.storeStation = [this](Pnt& station, const QString&, const std::function<bool(const Pnt&)>& writeRecords) {
      ++storeRuns;
      return storeAccepted && store.StorePointWithRecord(&station, 1, 1, 1, 0, 0, 1, 0, 0, 0, writeRecords) == 1;
    };
    return frame;
  }
};

}  // namespace

TEST_F(OccupyRoom, TwoShotsInEitherFacePlaceTheStationAndAdoptItUnderSouthAzimuths) {
  utility.SetDirectionType(units::kSouthAzimuth, false);
  COccupyRoomDlg dialog(controller, raw, nullptr, utility, Frame());
  dialog.Reset();
  // The origin at E 10, N 20, Z 5 sighted in face right at circle 210 (30 in face left), 10 m level; the
  // baseline point 10 m from it along the circle's 90-degree line.
  Pnt zero;
  zero.easting = zero.northing = 0;
  const Pnt origin = dcalc_trav(zero, 30, 10);
  const Pnt baseline = dcalc_trav(origin, 90, 10);
  EXPECT_EQ(dialog.AddShot(Shot{210, 270, 10, 1.2}), 0);
  EXPECT_EQ(dialog.AddShot(Shot{azm(zero, baseline), 90, dist(zero, baseline), 1.2}), 1);
  EXPECT_EQ(dialog.AddShot(Shot{1, 90, 1, 0}), 1) << "a third shot is not taken";
  EXPECT_EQ(dialog.ShotCount(), 2);
  dialog.HeightField()->setText(QStringLiteral("1.5"));
  dialog.HeightField()->Commit();
  const char* origins[] = {"10", "20", "5"};
  for (int i = 0; i < 3; ++i) {
    dialog.OriginField(i)->setText(QString::fromLatin1(origins[i]));
    dialog.OriginField(i)->Commit();
  }
  dialog.DirectionChoice()->setCurrentIndex(1);  // 90 degrees: the baseline keeps the circle's direction

  storeAccepted = false;
  const int before = RawLines().size();
  dialog.OnCompute();
  EXPECT_EQ(RawLines().size(), before) << "a station not stored writes nothing";
  EXPECT_EQ(controller.currentSetup.IsComplete(1), 0);

  storeAccepted = true;
  dialog.OnCompute();
  Pnt station;
  ASSERT_EQ(store.GetPntByName(station, "70"), 1);
  // The origin lies at azimuth 30 from the station, 10 m away; the station is level with the instrument.
  EXPECT_NEAR(station.easting, 10 - 10 * std::sin(30 * M_PI / 180), 1e-6);
  EXPECT_NEAR(station.northing, 20 - 10 * std::cos(30 * M_PI / 180), 1e-6);
  EXPECT_NEAR(station.elevation, 5 + 1.2 - 1.5, 1e-6);
  COrientate& setup = controller.currentSetup;
  EXPECT_EQ(setup.OccupiedName(), "70");
  EXPECT_NEAR(setup.backsightAzimuth, 30 + 180, 1e-6) << "held as displayed, from south";
  EXPECT_NEAR(setup.backsightShot.horizontalAngle, 30, 1e-9) << "the backsight reading in face left";
  QStringList notes;
  for (const QString& line : RawLines().mid(before))
    if (line.startsWith("--")) notes << line;
  ASSERT_GE(notes.size(), 5);
  EXPECT_EQ(notes[2], "--N 20.0000,E 10.0000,EL5.0000,--Origin Pnt");
  EXPECT_TRUE(notes[3].startsWith("--HI1.500,HR1.200,AR")) << notes[3].toStdString();
  EXPECT_TRUE(notes[4].endsWith("--Pnt on Baseline")) << notes[4].toStdString();
}

TEST_F(OccupyRoom, AStationWhoseRecordsTheRawFileRefusesIsNotStoredNorSetUpAndEachRefusalIsTold) {
  COccupyRoomDlg dialog(controller, raw, nullptr, utility, Frame());
  dialog.Reset();
  EXPECT_EQ(dialog.AddShot(Shot{30, 90, 10, 1.2}), 0);
  EXPECT_EQ(dialog.AddShot(Shot{120, 90, 10, 1.2}), 1);
  // A long raw file on a disk that fills: the point table still takes its records, the raw file none.
  const QString path = folder.filePath("Site.raw");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("--" + QByteArray(256 * 1024, '-') + "\n");
  }
  const qint64 size = QFileInfo(path).size();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const DiskFullAfter full(path, 4);
    dialog.OnCompute();
    EXPECT_EQ(prompt.told.size(), attempt) << "each refusal is told";
  }
  EXPECT_EQ(store.GetCount(), 0) << "no station without its records";
  EXPECT_FALSE(controller.currentSetup.HasOccupiedPoint());
  EXPECT_EQ(QFileInfo(path).size(), size) << "nothing of the refused records";

  // With room again the station is stored with its occupied-point record.
  dialog.OnCompute();
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_EQ(controller.currentSetup.OccupiedName(), "70");
  EXPECT_TRUE(RawLines().filter(QRegularExpression("^OC,OP70,")).size() == 1) << RawLines().join('\n').toStdString();
}

// Both shots to the origin leave the baseline without a direction: Compute says so and stores nothing.
TEST_F(OccupyRoom, TwoShotsToOnePointSayWhyAndStoreNothing) {
  COccupyRoomDlg dialog(controller, raw, nullptr, utility, Frame());
  dialog.Reset();
  EXPECT_EQ(dialog.AddShot(Shot{30, 90, 10, 1.2}), 0);
  EXPECT_EQ(dialog.AddShot(Shot{30, 90, 10, 1.2}), 1);
  const int before = RawLines().size();
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::OccupyRoomPointsCoincide));
    prompt.Tap("OK");
  });
  dialog.OnCompute();
  driver.Finish();
  EXPECT_EQ(storeRuns, 0);
  EXPECT_EQ(RawLines().size(), before);
  EXPECT_EQ(controller.currentSetup.HasOccupiedPoint(), false);
}
