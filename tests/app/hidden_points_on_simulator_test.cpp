// The hidden-point modes worked through the instrument bar, their dialogs and the program's store-point dialog
// against the simulated instrument: each stores the site's true point.

#include "app/shot_store_host.h"
#include "cogo/ui/texts.h"
#include "cogo/ui/trilateration_dialog.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "measure/ui/angle_offset_dialog.h"
#include "measure/ui/planar_projection_dialog.h"
#include "measure/ui/texts.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "simulator/site.h"
#include "simulator/total_station.h"
#include "support/controller_on_simulator.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr double kTenthMm = 1e-4;

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

/// The frame with the plane dialog of the program and the distance offsets that a test gives.
class Frame : public ControllerFrame {
 public:
  int RunPlanarProjectionDialog(Pnt& a, Pnt& b) override {
    CPlanarProjDlg dialog(a, b, *utility, nullptr);
    return dialog.DoModal();
  }
  bool EnterDistanceOffsets(const Shot&, double& along, double& leftRight, double& vertical) override {
    along = offsets[0];
    leftRight = offsets[1];
    vertical = offsets[2];
    return true;
  }
  const CSurveyUtility* utility = nullptr;
  double offsets[3] = {0, 0, 0};
};

/// Point 1 (N 1000, E 1000, Z 100) under the instrument at 1.5, backsight 2 due north; prisms 1.5 over the
/// ground beside a corner, under a wire and before a wall along northing 1020.
class HiddenPointsOnSimulator : public ControllerOnSimulator<Prompt, Frame> {
 protected:
  HiddenPointsOnSimulator() : ControllerOnSimulator(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site = SiteOverPointOne();
    site.prisms.push_back({"beside corner", {1005, 1030, 101.5}, {}});
    site.prisms.push_back({"under wire", {1040, 980, 101.5}, {}});
    site.planes.push_back({0, 1, 0, 1020});
    return site;
  }
  /// The project the test runs under; the site stays in metres.
  [[nodiscard]] virtual ProjectKind ProjectOfTest() const { return ProjectKind::Friendly; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenJob(ProjectOfTest()));
    ASSERT_NO_FATAL_FAILURE(ReadyInstrument());
    dialogHost.controller = &controller;
    storeHost.SetDriver(&driver);
    frame.utility = &utility;
    ASSERT_NO_FATAL_FAILURE(ConnectController(storeHost));
    OccupyPointOne(controller, station, bar, form.TypedLength(1.5));
    controller.SetDialogMaker(KeptDialog::AngleOffset, [this] {
      auto dialog = std::make_unique<CAngleOffsetDlg>(controller, utility, &driver);
      angleOffset = dialog.get();
      dialog->setMeasureKind = [this](int kind) { bar.angleOffsetMeasureKind = kind; };
      return dialog;
    });
  }
  /// Sights (e, n, h) in face left or right: the telescope is plunged when it is in the other face.
  void AimAt(double e, double n, double h, bool faceRight = false) {
    if (station.Face() != (faceRight ? 2 : 1)) {
      ASSERT_FALSE(station.Answer("%R1Q,9028:0,0").reply.isEmpty());
    }
    ASSERT_EQ(station.Face(), faceRight ? 2 : 1);
    const simulator::Polar polar = simulator::PolarTo(site, {e, n, h});
    station.Aim(polar.horizontal, polar.zenith);
  }
  /// One measurement in the bar's mode; `script` works the screen it opens, then the store dialog stores.
  void Measure(ScreenDriver& driven, const QString& screenName, const std::function<void(Screen&)>& script) {
    driven.Expect(screenName, script);
    bar.OnMeasure();
    driven.Finish();
  }
  static void StoreIt(Screen& screen) { screen.Tap("Store"); }
  /// Stores `point`, given in metres, in the project's unit.
  void Put(const Pnt& point) {
    Pnt copy = point;
    copy.northing = form.Length(point.northing);
    copy.easting = form.Length(point.easting);
    copy.elevation = IsDefined(point.elevation) ? form.Length(point.elevation) : kUndefined;
    ASSERT_EQ(store.StorePoint(&copy, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1) << point.name.toStdString();
  }
  void ExpectStored(const QString& name, double n, double e, double z) {
    const auto stored = store.Lookup().FindPoint(name);
    ASSERT_TRUE(stored.has_value()) << name.toStdString() << "\n" << ReadRawFile(folder).toStdString();
    EXPECT_NEAR(stored->northing, form.Length(n), form.Length(kTenthMm)) << name.toStdString();
    EXPECT_NEAR(stored->easting, form.Length(e), form.Length(kTenthMm)) << name.toStdString();
    EXPECT_NEAR(stored->elevation, form.Length(z), form.Length(kTenthMm)) << name.toStdString();
  }

  simulator::Site site = MakeSite();
  CAngleOffsetDlg* angleOffset = nullptr;
  ControllerDialogHost dialogHost;
  CShotStoreHost storeHost{store, utility, dialogHost};
};

/// The same under the friendly and the unfriendly project.
class HiddenPointsOnSimulatorUnderProject : public HiddenPointsOnSimulator,
                                            public testing::WithParamInterface<ProjectKind> {
 protected:
  [[nodiscard]] ProjectKind ProjectOfTest() const override { return GetParam(); }
};

TEST_P(HiddenPointsOnSimulatorUnderProject, AngleOffsetAndRemoteHeightStoreTheTruePointsInEitherFace) {
  // The setup's own screen driver has ended: this one watches the test's screens.
  ScreenDriver driven;
  // The corner at N 1030, E 1000 lies square to the line of sight from its prism 5 to the east.
  // The prism and the point each in face left or right: both left, both right, then one in each face.
  const struct { bool prismRight, pointRight; } faces[] = {{false, false}, {true, true}, {false, true}};
  for (const auto& face : faces) {
    driven.Expect(CLoadStr(text::AngleOffsetTitle),
                  [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePrism)); });
    bar.SelectMeasureMode(kMeasureAngleOffset);
    driven.Finish();
    ASSERT_EQ(bar.GetMeasureMode(), kMeasureAngleOffset);
    AimAt(1005, 1030, 101.5, face.prismRight);
    Measure(driven, CLoadStr(text::AngleOffsetTitle),
            [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePoint)); });
    AimAt(1000, 1030, 100, face.pointRight);
    Measure(driven, CLoadStr(text::AngleOffsetTitle), [&](Screen& screen) {
      driven.Expect("Store Point", StoreIt);
      screen.Tap(CLoadStr(text::AngleOffsetStore));
      driven.Finish();
      screen.Tap(angleOffset->CancelButton()->text());
    });
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureSideShot) << "the mode gives the bar back";
  }
  for (const char* name : {"3", "4", "5"}) ExpectStored(name, 1030, 1000, 100);

  // The wire 10 above the ground at its prism.
  for (const auto& face : faces) {
    driven.Expect(CLoadStr(text::RemoteHeightTitle),
                  [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePrism)); });
    bar.SelectMeasureMode(kMeasureRemoteHeight);
    driven.Finish();
    AimAt(1040, 980, 101.5, face.prismRight);
    Measure(driven, CLoadStr(text::RemoteHeightTitle),
            [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePoint)); });
    AimAt(1040, 980, 110, face.pointRight);
    Measure(driven, CLoadStr(text::RemoteHeightTitle), [&](Screen& screen) {
      driven.Expect("Store Point", StoreIt);
      screen.Tap(CLoadStr(text::AngleOffsetStore));
      driven.Finish();
      screen.Tap(angleOffset->CancelButton()->text());
    });
  }
  for (const char* name : {"6", "7", "8"}) ExpectStored(name, 980, 1040, 110);
  EXPECT_EQ(ReadRawFile(folder).count("--Vert Angle Offset"), 3);
}

TEST_P(HiddenPointsOnSimulatorUnderProject, APlanarSightStoresWhereItMeetsTheWallInEitherFace) {
  // The setup's own screen driver has ended: this one watches the test's screens.
  ScreenDriver driven;
  Put(Record("W1", 1020, 990, 100));
  Put(Record("W2", 1020, 1010, 100));
  driven.Expect(CLoadStr(text::PlanarTitle), [](Screen& screen) {
    screen.Type(CLoadStr(text::PlanarPointA), "W1");
    screen.Type(CLoadStr(text::PlanarPointB), "W2");
    screen.Tap("OK");
  });
  bar.SelectMeasureMode(kMeasurePlanarProjection);
  driven.Finish();
  ASSERT_EQ(bar.GetMeasureMode(), kMeasurePlanarProjection);
  // A point on the wall 7 east and 3.2 above the instrument's axis, then one behind the instrument.
  for (const bool faceRight : {false, true}) {
    AimAt(1007, 1020, 104.7, faceRight);
    Measure(driven, "Store Point", StoreIt);
  }
  ExpectStored("3", 1020, 1007, 104.7);
  ExpectStored("4", 1020, 1007, 104.7);
  AimAt(1000, 980, 100);
  driven.Expect("CPrompt", [](Screen& screen) { screen.Tap(screen.Buttons().value(0)); });
  bar.OnMeasure();
  driven.Finish();
  EXPECT_FALSE(store.Lookup().FindPoint("5").has_value());
  EXPECT_EQ(ReadRawFile(folder).count("--VS,PAW1,PBW2"), 2);
}

TEST_P(HiddenPointsOnSimulatorUnderProject, ADistanceOffsetStoresThePointBesideThePrismInEitherFace) {
  // The setup's own screen driver has ended: this one watches the test's screens.
  ScreenDriver driven;
  // Prism under the wire; the point 2 beyond it, 1 to the right and 0.5 higher.
  frame.offsets[0] = form.Length(2);
  frame.offsets[1] = form.Length(1);
  frame.offsets[2] = form.Length(0.5);
  bar.SelectMeasureMode(kMeasureDistanceOffset);
  for (const bool faceRight : {false, true}) {
    AimAt(1040, 980, 101.5, faceRight);
    Measure(driven, "Store Point", StoreIt);
  }
  // The line of sight runs 1040 east, 20 south: farther and right are along and square to it.
  const double length = std::hypot(40.0, 20.0);
  const double alongE = 40 / length, alongN = -20 / length;
  for (const char* name : {"3", "4"})
    ExpectStored(name, 980 + 2 * alongN - 1 * alongE, 1040 + 2 * alongE + 1 * alongN, 100.5);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(HiddenPointsOnSimulatorUnderProject);

TEST_F(HiddenPointsOnSimulator, TrilaterationFromThreeKnownPointsFindsTheStation) {
  Put(Record("K1", 1030, 1010, 100));
  Put(Record("K2", 990, 1025, 100));
  Put(Record("K3", 985, 975, 100));
  std::vector<Pnt> stored;
  TrilaterationServices services{&utility,
                                 &controller.SurveyState(),
                                 &driver,
                                 &raw,
                                 [&stored](Pnt& point, const std::function<bool(const Pnt&)>& writeRecords) {
                                   if (!writeRecords(point)) return false;
                                   stored.push_back(point);
                                   return true;
                                 },
                                 [] { return QStringLiteral("9"); }};
  CTrilaterationDlg dialog(std::move(services));
  dialog.ShowAndStart();
  for (const char* name : {"K1", "K2", "K3"}) {
    const Pnt known = *store.Lookup().FindPoint(name);
    ASSERT_TRUE(dialog.AddDistance(name, std::hypot(known.northing - 1000, known.easting - 1000)));
  }
  ASSERT_TRUE(dialog.Compute());
  EXPECT_NEAR(dialog.Result().position.northing, 1000, kTenthMm);
  EXPECT_NEAR(dialog.Result().position.easting, 1000, kTenthMm);
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "9");
  EXPECT_TRUE(ReadRawFile(folder).contains("--" + CLoadStr(text::TrilaterationNote)));
}

TEST_F(HiddenPointsOnSimulator, TrilaterationThatCannotMeetOrLostItsPointTellsWhyAndStoresNothing) {
  Put(Record("K1", 1030, 1010, 100));
  Put(Record("K2", 990, 1025, 100));
  Put(Record("K3", 985, 975, 100));
  int stored = 0;
  TrilaterationServices services{&utility,
                                 &controller.SurveyState(),
                                 &driver,
                                 &raw,
                                 [&stored](Pnt&, const std::function<bool(const Pnt&)>&) {
                                   ++stored;
                                   return true;
                                 },
                                 [] { return QStringLiteral("9"); }};
  CTrilaterationDlg dialog(std::move(services));
  dialog.ShowAndStart();
  // Circles of 1 round points 30 and more apart never meet.
  for (const char* name : {"K1", "K2", "K3"}) ASSERT_TRUE(dialog.AddDistance(name, 1));
  ScreenDriver driven;
  // The modeless dialog is seen opening first.
  driven.Expect("CTrilaterationDlg", [](Screen&) {});
  QString told;
  const auto tellAndClose = [&told](Screen& screen) {
    told = screen.Message();
    screen.Tap(screen.Buttons().value(0));
  };
  driven.Expect("CPrompt", tellAndClose);
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  driven.Finish();
  EXPECT_TRUE(told.contains("K")) << told.toStdString();
  EXPECT_EQ(stored, 0);

  // Right distances, but a point deleted while the dialog is open.
  dialog.Clear();
  for (const char* name : {"K1", "K2", "K3"}) {
    const Pnt known = *store.Lookup().FindPoint(name);
    ASSERT_TRUE(dialog.AddDistance(name, std::hypot(known.northing - 1000, known.easting - 1000)));
  }
  ASSERT_NE(store.FindPoint("K2"), nullptr);
  ASSERT_EQ(store.DeletePoint(store.FindPoint("K2"), false), 1);
  ASSERT_FALSE(store.Lookup().FindPoint("K2").has_value());
  driven.Expect("CPrompt", tellAndClose);
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  driven.Finish();
  EXPECT_EQ(told, QSprintf(CLoadStr(text::PointGone), QStringLiteral("K2")));
  EXPECT_EQ(stored, 0);
  EXPECT_FALSE(ReadRawFile(folder).contains("--" + CLoadStr(text::TrilaterationNote)));
}

}  // namespace
