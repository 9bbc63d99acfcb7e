#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "measure/ui/setup_dialogs.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/controller_on_simulator.h"
#include "support/quiet_bar_host.h"
#include "support/screen_driver.h"
#include "support/simulated_frame.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString& question, const QString&) override {
    asked << question;
    return answer;
  }
  bool AskWithHelp(const QString& question, const QString& title, const QString& helpTopic) override {
    helped << helpTopic + " yes/no";
    return Ask(question, title);
  }
  bool AskOkCancel(const QString& question, const QString& title, const QString& helpTopic) override {
    helped << helpTopic + " ok/cancel";
    return Ask(question, title);
  }
  QStringList told, asked, helped;
  bool answer = false;
};

/// The frame and the store dialog as the program has them, reduced to what the flow touches.
class Frame : public ControllerFrame, public IShotStoreHost {
 public:
  // IProcedureHost
  void SetStatusText(const QString& text) override { status = text; }
  double InstrumentHeightMetres() const override { return ControllerFrame::InstrumentHeightMetres(); }
  int InstrumentKind() const override { return ControllerFrame::InstrumentKind(); }
  // IShotStoreHost
  QString TopoDescription() const override { return {}; }
  bool TopoCodeIsLine() const override { return false; }
  void TopoCommand(int) override {}
  StoreChoice RunStoreDialog(Pnt& point, int, Shot&, const QString& title, const RecordWriter& writeRecord) override {
    storeTitles << title;
    store->StorePointWithRecord(&point, 1, 1, 1, 0, 0, 1, 0, 0, 1,
                                [&](const Pnt& stored) { return writeRecord(stored, StoreChoice::SideShot); });
    return StoreChoice::SideShot;
  }
  void HandToMultiSet(const Pnt&) override {}
  int LineworkCommand() const override { return 0; }
  void SetLineworkCommand(int) override {}
  int ActiveFigure() const override { return 0; }
  int AddToFigure(const Pnt&, int) override { return 0; }
  void SetCurrentTargetHeightMetres(double metres) override { driver->SetHeight(metres, 3); }
  bool FollowShot() const override { return false; }
  void CentreMapOn(const Pnt&) override {}
  // QuietBarHost
  bool EnterDistanceOffsets(const Shot&, double& along, double& leftRight, double& vertical) override {
    along = offsets[0];
    leftRight = offsets[1];
    vertical = offsets[2];
    return true;
  }
  bool TurnToBacksight() override {
    controller->TurnToBacksight();
    return true;
  }
  bool MoveInstrument(int step, const Pnt* station) override {
    controller->MoveInstrument(step, station);
    return true;
  }

  CSvPnts* store = nullptr;
  QString status;
  double offsets[3] = {0, 0, 0};
  QStringList storeTitles;
};

/// A job with points 1 (N 1000, E 1000, Z 100) and 2 (N 1100, E 1000, Z 100), the simulated instrument over
/// point 1 at 1.5 and prisms 1.5 above point 2 and above the ground 50 east of point 1.
class SetupOnSimulator : public ControllerOnSimulator<Prompt, Frame> {
 protected:
  SetupOnSimulator() : ControllerOnSimulator(MakeSite()) {}
  static simulator::Site MakeSite() {
    simulator::Site site = SiteOverPointOne();
    site.prisms.push_back({"3", {1050, 1000, 101.5}, {}});
    return site;
  }
  /// The project the test runs under.
  [[nodiscard]] virtual ProjectKind ProjectOfTest() const { return ProjectKind::Friendly; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenJob(ProjectOfTest()));
    ASSERT_NO_FATAL_FAILURE(ReadyInstrument());
    frame.store = &store;
    ASSERT_NO_FATAL_FAILURE(ConnectController(frame));
  }
  QStringList RawLines() const { return ReadRawFile(folder).split('\n', Qt::SkipEmptyParts); }
  /// Measures the prism 50 east of point 1 in measure mode `mode`; the point stored as `name`, if it was.
  std::optional<Pnt> MeasureEastPrism(int mode, const QString& name) {
    station.Aim(M_PI / 2, M_PI / 2);
    bar.SetMeasureMode(mode);
    bar.OnMeasure();
    return store.Lookup().FindPoint(name);
  }
  static bool Has(const QStringList& lines, const QString& start) {
    for (const QString& line : lines)
      if (line.trimmed().startsWith(start)) return true;
    return false;
  }
  /// Runs the setup from its first screen through the screens that `driver` expects, to their end.
  void RunSetupScreens(ScreenDriver& driver) {
    controller.RunSetup(0);
    QCoreApplication::processEvents();
    driver.Finish();
  }
  /// Occupies point 1 with height 1.5, sights point 2 and measures it.
  void SetUpOnPointOne(int circleMode, const std::function<void(Screen&)>& summary) {
    ScreenDriver driverOfScreens;
    driverOfScreens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", "1.5");
      screen.Type("Backsight point", "2");
      EXPECT_EQ(screen.Read("Horizontal distance"), utility.FormatDistance(100));
      auto* circle = screen.Dialog().findChildren<QComboBox*>()[0];
      circle->setCurrentIndex(circle->findData(circleMode));
      emit circle->activated(circle->currentIndex());
      screen.Tap("OK");
    });
    RunSetupScreens(driverOfScreens);
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureSetupBacksight);
    station.Aim(0, M_PI / 2);
    driverOfScreens.Expect("COrientateResultDlg", summary);
    bar.OnMeasure();
    driverOfScreens.Finish();
  }
};

TEST_F(SetupOnSimulator, SetUpOnAKnownPointAndABacksightThenShoot) {
  int pointToolHidden = 0;
  screens.hidePointTool = [&] { ++pointToolHidden; };
  SetUpOnPointOne(kCircleUnchanged, [](Screen& screen) {
    auto& summary = static_cast<COrientateResultDlg&>(screen.Dialog());
    const QStringList texts = summary.Texts();
    EXPECT_FALSE(summary.IsDistanceFlagged());
    EXPECT_FALSE(summary.IsHeightFlagged());
    EXPECT_NE(texts[2], "N/A");
    EXPECT_NE(texts[4], "N/A");
    screen.Tap("Accept");
  });
  EXPECT_EQ(controller.currentSetup.IsComplete(1), 1);
  EXPECT_EQ(pointToolHidden, 1) << "the accepted setup dialog hides the point tool";
  EXPECT_EQ(bar.GetMeasureMode(), controller.defaultMeasureMode);
  EXPECT_NEAR(driver.GetHeight(4), 1.5, 1e-9);

  const auto stored = MeasureEastPrism(kMeasureSideShot, "3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->northing, 1000, 1e-4);
  EXPECT_NEAR(stored->easting, 1050, 1e-4);
  EXPECT_NEAR(stored->elevation, 100, 1e-4);
  const QStringList lines = RawLines();
  EXPECT_TRUE(Has(lines, "LS,HI1.500,HR1.500")) << lines.join('\n').toStdString();
  EXPECT_TRUE(Has(lines, "OC,OP1,N 1000.0000,E 1000.0000,EL100.0000,")) << lines.join('\n').toStdString();
  EXPECT_TRUE(Has(lines, "BK,OP1,BP2,")) << lines.join('\n').toStdString();
  EXPECT_TRUE(Has(lines, "BR,")) << lines.join('\n').toStdString();
  EXPECT_TRUE(Has(lines, "SS,OP1,FP3,AR90.00000,ZE90.00000,SD50.0000,")) << lines.join('\n').toStdString();
}

/// The same under the friendly and the unfriendly project; the instrument answers in the project's face.
class SetupUnderProject : public SetupOnSimulator, public testing::WithParamInterface<ProjectKind> {
 protected:
  [[nodiscard]] ProjectKind ProjectOfTest() const override { return GetParam(); }
};

TEST_P(SetupUnderProject, SetUpOnAKnownPointAndABacksightThenShoot) {
  AnswerInProjectFace();
  ASSERT_NO_FATAL_FAILURE(OccupyPointOne(controller, station, bar, form.TypedLength(1.5), [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Horizontal distance"), utility.FormatDistance(form.Length(100)));
    EXPECT_EQ(screen.Read("Backsight azimuth"), utility.FormatAngle(form.Direction(0), 1, 0, 0, -1));
  }));
  EXPECT_NEAR(controller.currentSetup.backsightShot.zenith, 90, 1e-5) << "the setup keeps its backsight in face left";
  EXPECT_NEAR(driver.GetHeight(4), 1.5, 1e-9);

  const auto stored = MeasureEastPrism(kMeasureSideShot, "3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->northing, form.Length(1000), 1e-4);
  EXPECT_NEAR(stored->easting, form.Length(1050), 1e-4);
  EXPECT_NEAR(stored->elevation, form.Length(100), 1e-4);
}

TEST_P(SetupUnderProject, ACircleSetToTheAzimuthInTheProjectsFaceGivesTheTrueCoordinatesInEitherFace) {
  AnswerInProjectFace();
  // Point 2 lies due north: the circle is set to the azimuth 0 as the project shows it (180 from south).
  ASSERT_NO_FATAL_FAILURE(OccupyPointOne(controller, station, bar, form.TypedLength(1.5), [](Screen& screen) {
    auto* circle = screen.Dialog().findChildren<QComboBox*>()[0];
    circle->setCurrentIndex(circle->findData(kCircleToAzimuth));
    emit circle->activated(circle->currentIndex());
  }));
  ASSERT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
  Shot read;
  ASSERT_EQ(driver.Measure(read, 2, nullptr), 1);
  EXPECT_NEAR(std::fabs(difazm(read.horizontalAngle, controller.currentSetup.backsightAzimuth)), 0, 1e-4)
      << "the circle reads the azimuth as shown, in the face it was set in";

  bar.SetMeasureMode(kMeasureSideShot);
  for (const int face : {1, 2}) {
    station.SetFace(face);
    station.Aim(M_PI / 2, M_PI / 2);
    controller.SetNextPointName(QStringLiteral("E%1").arg(face), 0, 0);
    bar.OnMeasure();
    const auto stored = store.Lookup().FindPoint(QStringLiteral("E%1").arg(face));
    ASSERT_TRUE(stored.has_value()) << face;
    EXPECT_NEAR(stored->northing, form.Length(1000), 1e-4) << face;
    EXPECT_NEAR(stored->easting, form.Length(1050), 1e-4) << face;
    EXPECT_NEAR(stored->elevation, form.Length(100), 1e-4) << face;
  }
}

INSTANTIATE_UNDER_BOTH_PROJECTS(SetupUnderProject);

TEST_F(SetupOnSimulator, ADistanceOffsetStoresThePointBesideThePrismWithItsOffsetRecords) {
  SetUpOnPointOne(kCircleUnchanged, [](Screen& screen) { screen.Tap("Accept"); });
  ASSERT_EQ(controller.currentSetup.IsComplete(1), 1);
  // The point is 2 beyond the prism east of point 1, 3 to its right (south) and 0.4 lower.
  frame.offsets[0] = 2;
  frame.offsets[1] = 3;
  frame.offsets[2] = -0.4;
  const auto stored = MeasureEastPrism(kMeasureDistanceOffset, "3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->easting, 1052, 1e-4);
  EXPECT_NEAR(stored->northing, 997, 1e-4);
  EXPECT_NEAR(stored->elevation, 99.6, 1e-4);
  const QStringList lines = RawLines();
  for (const char* record : {"OF,AR90.00000,ZE90.00000,SD50.0000", "OF,HD2.0000,", "OF,LR3.0000,", "OF,VD-0.4000,"})
    EXPECT_TRUE(Has(lines, record)) << record << '\n' << lines.join('\n').toStdString();
}

TEST_F(SetupOnSimulator, CircleToZeroSetsTheInstrumentsCircleAndATurnedInstrumentIsRefused) {
  SetUpOnPointOne(kCircleToZero, [&](Screen& screen) { screen.Tap("Accept"); });
  EXPECT_EQ(controller.currentSetup.IsComplete(1), 1);
  EXPECT_NEAR(controller.currentSetup.backsightShot.horizontalAngle, 0, 1e-6);
  station.Aim(0.3, M_PI / 2);
  Shot read;
  ASSERT_EQ(driver.Measure(read, 2, nullptr), 1);
  const double circleAtRest = read.horizontalAngle;

  // A second setup whose instrument is turned by 0.05 degrees before the summary is accepted.
  const int linesBefore = RawLines().size();
  const COrientate before = controller.currentSetup;
  prompt.told.clear();
  SetUpOnPointOne(kCircleToAzimuth, [&](Screen& screen) {
    station.Aim(0.05 * M_PI / 180, M_PI / 2);
    screen.Tap("Accept");
  });
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].contains("turned off the backsight")) << prompt.told[0].toStdString();
  EXPECT_EQ(RawLines().size(), linesBefore);
  EXPECT_EQ(controller.currentSetup.backsightShot.horizontalAngle, before.backsightShot.horizontalAngle);
  (void)circleAtRest;
}

TEST_F(SetupOnSimulator, EveryDirectionTypeSetsUpByPointAndByAzimuthToTheTrueCoordinates) {
  // Point 2 lies due north of point 1, so its grid azimuth is 0; the shot 90 degrees right lands 50 m east.
  // A project in feet holds the two points in feet, while the instrument measures metres.
  using namespace units;
  const struct {
    int directionType;
    const char* typedAzimuth;  ///< Empty: the backsight is point 2.
    double shownAzimuth;       ///< The backsight azimuth as the user reads it, in degrees.
    int distanceUnit = kMetre;
    int angleUnit = kDegreesMinutesSeconds;
  } cases[] = {{kNorthAzimuth, "", 0},
               {kSouthAzimuth, "", 180},
               {kQuadrantBearing, "", 0},
               {kNorthAzimuth, "0", 0},
               {kSouthAzimuth, "180", 180},
               {kQuadrantBearing, "n0e", 0},
               {kNorthAzimuth, "", 0, kFootIntl},
               {kSouthAzimuth, "200", 180, kMetre, kGon},
               {kQuadrantBearing, "", 0, kFootUs, kGon}};
  int shotNumber = 10;
  for (const auto& [directionType, typedAzimuth, shownAzimuth, distanceUnit, angleUnit] : cases) {
    SCOPED_TRACE(testing::Message() << "direction type " << directionType << ", azimuth \"" << typedAzimuth
                                    << "\", units " << distanceUnit << ' ' << angleUnit);
    utility.SetDirectionType(directionType, false);
    utility.SetDistanceUnit(distanceUnit, false);
    utility.SetAngleUnit(angleUnit, false);
    const bool byAzimuth = *typedAzimuth != 0;
    ScreenDriver screens;
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", "1.5");
      if (byAzimuth) {
        screen.Check("Backsight by azimuth", true);
        screen.Type("Backsight azimuth", typedAzimuth);
      } else {
        screen.Check("Backsight by point", true);
        screen.Type("Backsight point", "2");
      }
      EXPECT_EQ(screen.Read("Backsight azimuth"), utility.FormatAngle(shownAzimuth, 1, 0, 0, -1));
      screen.Tap("OK");
    });
    RunSetupScreens(screens);
    EXPECT_NEAR(controller.workSetup.setup.backsightAzimuth, shownAzimuth, 1e-9);
    station.Aim(0, M_PI / 2);
    screens.Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
    bar.OnMeasure();
    screens.Finish();
    ASSERT_EQ(controller.currentSetup.IsComplete(1), 1);

    const QString name = QString::number(++shotNumber);
    controller.SetNextPointName(name);
    const auto stored = MeasureEastPrism(kMeasureSideShot, name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->northing, 1000, 1e-4);
    EXPECT_NEAR(stored->easting, 1000 + utility.ConvertDistance(50, kMetre, kCurrentUnit), 1e-4);
    if (distanceUnit == kMetre) {
      EXPECT_NEAR(stored->elevation, 100, 1e-4);
    }
  }
}

TEST_F(SetupOnSimulator, TheSetupScreenShowsAndKeepsItsBacksightAzimuthThroughAChangeOfUnitsWhileItIsOpen) {
  // The units change while the screen is open, as the units page or a project opened meanwhile changes them;
  // OK then takes the direction the screen showed before. Worked by hand, with the north azimuth A:
  // south azimuths show A + 180 (in gon A / 0.9 + 200), bearings name A outright.
  using namespace units;
  enum class Typing { Taken, LeftTyped };
  const struct {
    const char* name;
    int typeBefore, unitBefore;
    const char* typed;  ///< Empty: the backsight is point 2, due north of point 1.
    Typing typing;
    int typeAfter, unitAfter;
    QString shownAfter;    ///< The field's text once the units have changed.
    double recordAzimuth;  ///< The record's backsight azimuth after OK, as the new units show it, in degrees.
  } cases[] = {
      // 90 north = 100 gon; + 200 gon south. Taken, the record shows it at the display precision.
      {"taken 90, to south gon", kNorthAzimuth, kDegreesMinutesSeconds, "90", Typing::Taken, kSouthAzimuth, kGon,
       "300.0000gon", 270},
      // 350 gon south = 150 gon north = 135 degrees north, kept finer than the display while not taken.
      {"typed 350 gon south, to north dms", kSouthAzimuth, kGon, "350", Typing::LeftTyped, kNorthAzimuth,
       kDegreesMinutesSeconds, "135°00'00.0000\"", 135},
      {"typed 100 gon north, to south dms", kNorthAzimuth, kGon, "100", Typing::LeftTyped, kSouthAzimuth,
       kDegreesMinutesSeconds, "270°00'00.0000\"", 270},
      // S45W = 225 north = 250 gon north; south 50 gon, held as 45 degrees shown.
      {"taken s45w, to south gon", kQuadrantBearing, kDegreesMinutesSeconds, "s45w", Typing::Taken, kSouthAzimuth, kGon,
       "50.0000gon", 45},
      // Point 2 lies at north azimuth 0: 200 gon south.
      {"by point, to south gon", kNorthAzimuth, kDegreesMinutesSeconds, "", Typing::Taken, kSouthAzimuth, kGon,
       "200.0000gon", 180},
      {"by point from south, to bearings", kSouthAzimuth, kGon, "", Typing::Taken, kQuadrantBearing,
       kDegreesMinutesSeconds, "N0°00'00.0000\"E", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    utility.SetDirectionType(c.typeBefore, false);
    utility.SetAngleUnit(c.unitBefore, false);
    utility.SetAnglePrecision(4, false);
    const bool byAzimuth = *c.typed != 0;
    ScreenDriver screensOfTest;
    screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", "1.5");
      if (byAzimuth) {
        screen.Check("Backsight by azimuth", true);
        if (c.typing == Typing::Taken) {
          screen.Type("Backsight azimuth", c.typed);
        } else {
          screen.Focus("Backsight azimuth");
          screen.TypeHere(c.typed);
        }
      } else {
        screen.Type("Backsight point", "2");
      }
      utility.SetAngleUnit(c.unitAfter, false);
      utility.SetDirectionType(c.typeAfter, false);
      EXPECT_EQ(screen.Read("Backsight azimuth"), c.shownAfter);
      screen.Tap("OK");
    });
    RunSetupScreens(screensOfTest);
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureSetupBacksight);
    EXPECT_NEAR(controller.workSetup.setup.backsightAzimuth, c.recordAzimuth, 1e-9);
    controller.RunSetup(3);
  }
}

TEST_F(SetupOnSimulator, ARefusedBacksightAzimuthStaysRefusedThroughAChangeOfUnits) {
  // Shown again and left as typed, a refused text is read again by OK, and refused again.
  utility.SetAngleUnit(units::kDegrees, false);
  for (const char* typed : {"12.3.4", "1..9"}) {
    SCOPED_TRACE(typed);
    ScreenDriver screensOfTest;
    screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", "1.5");
      screen.Check("Backsight by azimuth", true);
      screen.Type("Backsight azimuth", "10");
      screen.Type("Backsight azimuth", typed);
      QCoreApplication::processEvents();
      utility.SetAngleUnit(units::kGon, false);
      utility.SetDirectionType(units::kSouthAzimuth, false);
      EXPECT_EQ(screen.Read("Backsight azimuth"), typed);
      screen.Tap("OK");
      QCoreApplication::processEvents();
      EXPECT_TRUE(screen.Dialog().isVisible()) << "the setup went on with the refused azimuth";
      EXPECT_EQ(screen.Read("Backsight azimuth"), typed);
      screen.Tap("Cancel");
    });
    RunSetupScreens(screensOfTest);
    EXPECT_NE(bar.GetMeasureMode(), kMeasureSetupBacksight);
    utility.SetAngleUnit(units::kDegrees, false);
    utility.SetDirectionType(units::kNorthAzimuth, false);
  }
}

TEST_F(SetupOnSimulator, ABacksightByAzimuthIsStoredAsAPointUnderItsOwnTitle) {
  ScreenDriver screensOfTest;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screen.Type("Occupied point", "1");
    screen.Type("Instrument height", "1.5");
    // The backsight is one choice of two: a second tap on it keeps it, and the other is let go.
    auto* byPoint = qobject_cast<QRadioButton*>(screen.Button("Backsight by point"));
    auto* byAzimuth = qobject_cast<QRadioButton*>(screen.Button("Backsight by azimuth"));
    ASSERT_TRUE(byPoint && byAzimuth);
    EXPECT_TRUE(byPoint->isChecked());
    screen.Check("Backsight by azimuth", true);
    byAzimuth->click();
    EXPECT_TRUE(byAzimuth->isChecked());
    EXPECT_FALSE(byPoint->isChecked());
    screen.Type("Backsight azimuth", "0");
    screen.Tap("OK");
  });
  RunSetupScreens(screensOfTest);
  station.Aim(0, M_PI / 2);
  screensOfTest.Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
  prompt.answer = true;
  prompt.asked.clear();
  bar.OnMeasure();
  screensOfTest.Finish();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], CLoadStr(text::StoreBacksightQuestion));
  EXPECT_EQ(frame.storeTitles, QStringList{CLoadStr(text::StoreBacksightTitle)});
  EXPECT_EQ(controller.currentSetup.BacksightName(), "3");
  const auto stored = store.Lookup().FindPoint("3");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->northing, 1100, 1e-4);
  EXPECT_TRUE(RawLines().join('\n').contains(CLoadStr(text::NoteBacksightStored)));
}

TEST_F(SetupOnSimulator, TurningToTheBacksightMeasuresWithTheBacksightTargetsEdmMode) {
  SetUpOnPointOne(kCircleUnchanged, [](Screen& screen) { screen.Tap("Accept"); });
  ASSERT_EQ(controller.currentSetup.IsComplete(1), 1);
  int reflectorless = -1;
  for (int index = 0; index < 15 && reflectorless < 0; ++index)
    if (driver.IsReflectorlessEdmMode(index) == 1) reflectorless = index;
  ASSERT_GE(reflectorless, 0);
  // The foresight is measured without a reflector; the backsight stands on a prism measured in "IR Fast".
  CTarget wall("Wall", kTargetReflectorless, 1, 0, 0);
  wall.SetEdmMode(reflectorless, nullptr);
  targets.Add(wall);
  targets.SetForesightIndex(1);
  targets.GetAt(0)->SetEdmMode(2, nullptr);
  targets.SetBacksightIndex(0);
  ASSERT_EQ(driver.SetEdmMode(reflectorless, 1, nullptr), 1);
  int measuresPosted = 0;
  screens.postMeasure = [&] { ++measuresPosted; };

  const int searchMode = driver.CurrentProfile().search.mode;
  station.Aim(1.0, 1.4);
  const std::size_t before = station.Requests().size();
  prompt.answer = true;
  prompt.asked.clear();
  controller.TurnToBacksight();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], CLoadStr(text::TurnAndSearchQuestion));
  const std::vector<QByteArray> all = station.Requests();
  const std::vector<QByteArray> sent(all.begin() + std::ptrdiff_t(before), all.end());
  const auto first = [&](const QByteArray& start) {
    for (std::size_t k = 0; k < sent.size(); ++k)
      if (sent[k].startsWith(start)) return int(k);
    return -1;
  };
  const int mode = first("%R1Q,2020,2020:3"), turn = first("%R1Q,9027,");
  EXPECT_GE(mode, 0);
  EXPECT_GT(turn, mode) << "the EDM mode goes out before the turn";
  // The search locks onto a prism already in view before it searches a window.
  EXPECT_GT(std::max({first("%R1Q,9013,"), first("%R1Q,9029,"), first("%R1Q,9051,")}), turn);
  EXPECT_EQ(driver.CurrentProfile().search.mode, searchMode) << "the search settings are put back";
  EXPECT_EQ(bar.GetMeasureMode(), kModeCheckBacksight2);
  EXPECT_EQ(measuresPosted, 0);

  // A reflectorless backsight with auto-location on is turned to without a question and measured at once.
  targets.SetBacksightIndex(1);
  driver.SetAutoLocation(true);
  prompt.asked.clear();
  controller.TurnToBacksight();
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(measuresPosted, 1);
}

TEST_F(SetupOnSimulator, MovingTheInstrumentReconnectsAndProposesTheNewStationOverTheOldOne) {
  SetUpOnPointOne(kCircleUnchanged, [](Screen& screen) { screen.Tap("Accept"); });
  prompt.answer = true;
  controller.MoveInstrument(1);
  EXPECT_EQ(bar.GetMeasureMode(), kModeMoveInstrument2);
  controller.MoveInstrument(0);
  const Pnt newStation = *store.Lookup().FindPoint("2");
  ScreenDriver screensOfTest;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Occupied point"), "2");
    EXPECT_EQ(screen.Read("Backsight point"), "1");
    screen.Tap("Cancel");
  });
  controller.MoveInstrument(2, &newStation);
  QCoreApplication::processEvents();
  screensOfTest.Finish();
  EXPECT_EQ(driver.isConnected, 1);
  // Start, carry, reconnect and set up: every question is OK or Cancel and opens the procedure's help page.
  const QString ok = "Move_Instrument.htm ok/cancel";
  EXPECT_EQ(prompt.helped, QStringList({ok, ok, ok, ok}));
}

// Point names keep their case: "a" and "A" are two points, and the setup takes one as the station and the
// other as the backsight.
TEST_F(SetupOnSimulator, NamesThatDifferOnlyInCaseAreTwoPointsForTheSetup) {
  for (const auto& [name, northing] : {std::pair{"a", 1000.0}, std::pair{"A", 1100.0}}) {
    Pnt point;
    crds_initPnt(point);
    point.name = name;
    point.northing = northing;
    point.easting = 1000;
    point.elevation = 100;
    ASSERT_EQ(store.StorePoint(&point, 0, 1, 6, 12, 0, 1, 0, 0, 1), 1);
  }
  ScreenDriver screensOfTest;
  QString distance, azimuth;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screen.Type("Occupied point", "a");
    screen.Type("Instrument height", "1.5");
    screen.Type("Backsight point", "A");
    distance = screen.Read("Horizontal distance");
    azimuth = screen.Read("Backsight azimuth");
    screen.Tap("OK");
  });
  RunSetupScreens(screensOfTest);
  EXPECT_EQ(distance, utility.FormatDistance(100));
  EXPECT_EQ(azimuth, utility.FormatDirection(0));
  EXPECT_EQ(bar.GetMeasureMode(), kMeasureSetupBacksight) << "no refusal of the same point twice";
  EXPECT_EQ(controller.workSetup.setup.OccupiedName(), "a");
  EXPECT_EQ(controller.workSetup.setup.BacksightName(), "A");
}

// A circle reading is an angle on the instrument's circle: the summary shows it as one, not as a bearing,
// in a project that shows quadrant bearings.
TEST_F(SetupOnSimulator, TheSummarysCircleReadingIsAnAngleWhereBearingsAreShown) {
  utility.SetDirectionType(units::kQuadrantBearing, false);
  QString reading;
  SetUpOnPointOne(kCircleToAzimuth, [&](Screen& screen) {
    reading = static_cast<COrientateResultDlg&>(screen.Dialog()).Texts()[1];
    screen.Tap("Accept");
  });
  EXPECT_EQ(reading, utility.FormatAngle(0, 0, 0, 0, -1));
}

TEST_F(SetupOnSimulator, TheSetupDialogRefusesMissingAndEqualPoints) {
  int pointToolHidden = 0;
  screens.hidePointTool = [&] { ++pointToolHidden; };
  ScreenDriver screensOfTest;
  QStringList messages;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screen.Tap("OK");
    screen.Type("Occupied point", "1");
    screen.Type("Backsight point", "1");
    screen.Tap("OK");
    screen.Type("Backsight point", "9");
    screen.Tap("Cancel");
  });
  for (int k = 0; k < 3; ++k)
    screensOfTest.Expect("CPrompt", [&](Screen& screen) {
      messages << screen.Message();
      screen.Tap("OK");
    });
  RunSetupScreens(screensOfTest);
  ASSERT_EQ(messages.size(), 3);
  EXPECT_TRUE(messages[0].contains("backsight point")) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].contains("same point")) << messages[1].toStdString();
  EXPECT_TRUE(messages[2].contains("not in this project")) << messages[2].toStdString();
  EXPECT_NE(bar.GetMeasureMode(), kMeasureSetupBacksight);
  EXPECT_EQ(controller.currentSetup.IsComplete(1), 0);
  EXPECT_EQ(pointToolHidden, 0);
}

}  // namespace

TEST_P(SetupUnderProject, AMistypedHeightStopsOkAndStaysInItsField) {
  const QString mistyped = form.TypedLength(1.65) + ".";
  ScreenDriver screensOfTest;
  screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
    screen.Type("Occupied point", "1");
    screen.Type("Instrument height", form.TypedLength(1.5));
    screen.Type("Backsight point", "2");
    screen.Type("Instrument height", mistyped);
    screen.Tap("OK");
    EXPECT_TRUE(screen.Dialog().isVisible()) << "the setup went on with the height before";
    EXPECT_EQ(screen.Read("Instrument height"), mistyped);
    screen.Tap("Cancel");
  });
  RunSetupScreens(screensOfTest);
  EXPECT_NE(bar.GetMeasureMode(), kMeasureSetupBacksight);
}

TEST_P(SetupUnderProject, AMistypedOrEmptiedValueHoldsThroughOtherControlsAndOk) {
  struct Case {
    const char* label;  ///< the field typed into
    QString typed;
    const char* then;  ///< what is touched after typing: "OK", the radio button or "circle", the circle list
  };
  const QString height = form.TypedLength(1.65) + ".";
  const Case cases[] = {
      {"Instrument height", height, "OK"},
      {"Instrument height", "", "OK"},
      {"Instrument height", height, "Backsight by azimuth"},
      {"Instrument height", height, "circle"},
      {"Backsight azimuth", "12.3.4", "OK"},
      {"Backsight azimuth", "", "Backsight by point"},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.label) + " \"" + c.typed.toStdString() + "\" then " + c.then;
    const bool azimuth = QString::fromLatin1(c.label) == "Backsight azimuth";
    ScreenDriver screensOfTest;
    screensOfTest.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", form.TypedLength(1.5));
      if (azimuth)
        screen.Check("Backsight by azimuth", true);
      else
        screen.Type("Backsight point", "2");
      QCoreApplication::processEvents();
      QWidget* field = screen.Focus(c.label);
      ASSERT_TRUE(field) << name;
      qobject_cast<QLineEdit*>(field)->clear();
      screen.TypeHere(c.typed);
      if (QString::fromLatin1(c.then) == "circle") {
        auto* circle = screen.Dialog().findChildren<QComboBox*>()[0];
        circle->setCurrentIndex((circle->currentIndex() + 1) % circle->count());
        emit circle->activated(circle->currentIndex());
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.Read(c.label), c.typed) << name << ": the list wrote the field again";
        screen.Tap("OK");
      } else if (QString::fromLatin1(c.then) == "OK") {
        screen.Tap("OK");
      } else {
        screen.Check(c.then, true);
      }
      QCoreApplication::processEvents();
      ASSERT_TRUE(screen.Dialog().isVisible()) << name << ": the setup went on";
      EXPECT_EQ(screen.Read(c.label), c.typed) << name;
      EXPECT_TRUE(field->hasFocus()) << name;
      auto* byAzimuth = qobject_cast<QRadioButton*>(screen.Button("Backsight by azimuth"));
      ASSERT_TRUE(byAzimuth);
      EXPECT_EQ(byAzimuth->isChecked(), azimuth) << name << ": the choice changed under a refused field";
      screen.Tap("Cancel");
    });
    RunSetupScreens(screensOfTest);
    EXPECT_NE(bar.GetMeasureMode(), kMeasureSetupBacksight) << name;
    EXPECT_EQ(controller.currentSetup.IsComplete(1), 0) << name;
  }
}
