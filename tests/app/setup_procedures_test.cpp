// The setups by resection, by rounds and along a traverse, worked in the running program through the instrument
// bar's mode menu, the procedures' own screens and the store-point dialog against the simulated total station:
// each gives the simulator's true points, and reading the raw file again gives the same points.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_modes.h"
#include "app/main_frame.h"
#include "app/units_page.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/texts.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "measure/ui/multi_set_dialogs.h"
#include "measure/ui/resection_bar.h"
#include "measure/ui/setup_dialogs.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "setup/texts.h"
#include "simulator/total_station.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kTenthMm = 1e-4;
constexpr double kPrismHeight = 1.5;

/// A ground point in metres.
struct Ground {
  double n, e, h;
};

/// Points in the project's unit from metres.
Pnt Known(const char* name, const Ground& g, double perMetre = 1) {
  return Record(name, g.n * perMetre, g.e * perMetre, g.h * perMetre);
}

/// The program on the project "Site" of a program folder, with the simulated instrument on port 1. The crew
/// carries the instrument from station to station; prisms stand 1.5 over their ground points.
class SetupProcedures : public ::testing::Test {
 protected:
  void TearDown() override {
    if (station) station->Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }
  /// The instrument at 1.5 over `standing`, its circle turned `circleTurn` radians from grid north; prisms over
  /// `prisms`; the project holds `points` and opens under `form`.
  void Start(const Ground& standing, double circleTurn, const std::vector<Ground>& prisms,
             const std::vector<Pnt>& points, const ProjectForm& form = FormOf(ProjectKind::Friendly)) {
    ASSERT_NO_FATAL_FAILURE(MakeSite(home, points));
    ASSERT_NO_FATAL_FAILURE(UseProjectOnSite(form, home));
    site.station = {standing.e, standing.n, standing.h};
    site.instrumentHeight = kPrismHeight;
    for (const Ground& g : prisms) site.prisms.push_back({"prism", {g.e, g.n, g.h + kPrismHeight}, {}});
    station = std::make_unique<simulator::TotalStation>(site);
    ASSERT_TRUE(station->OpenTerminal());
    station->MoveTo(site.station, kPrismHeight, circleTurn);
    PortMap::Shared().Set(1, station->TerminalPath());
    Clock::SetSpeed(50);
  }
  /// Opens Site, connects the instrument, runs `work` on the main menu and exits.
  void Run(const std::function<void(CQuenterlodeApp&)>& work) {
    screens.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen& menu) {
      CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
      Connect(app);
      if (!HasFatalFailure()) work(app);
      screens.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
      menu.Tap("Exit");
    });
    RunProgram(home.path());
    screens.Finish();
  }
  void Connect(CQuenterlodeApp& app) {
    app.SetInstrumentKind(2);
    T2* t2 = app.GetT2();
    ASSERT_NE(t2, nullptr);
    ASSERT_EQ(t2->SelectModel(0x10001, 1), 1);
    t2->CurrentProfile().instrumentPort.Port = 1;
    screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); });
    ASSERT_EQ(t2->Connect(), 1);
    t2->SetHeight(kPrismHeight, 1);
    t2->SetHeight(kPrismHeight, 2);
    // Shots are reduced without earth curvature and refraction, as the units page sets it and the raw file's
    // mode record then says.
    app.Hosts().SetEarthCurvature(0);
    app.WriteModeRecord();
    app.Commands().resetInstrumentBar();
    app.GetFrame()->ShowBars();
  }
  CT2DialogBar& Bar(CQuenterlodeApp& app) {
    CKWToolbar* slot = app.GetFrame()->Bar(FrameBar::Instrument);
    return *slot->findChild<CT2DialogBar*>();
  }
  /// Carries the instrument to `standing`, its circle turned again.
  void CarryTo(const Ground& standing, double circleTurn) {
    site.station = {standing.e, standing.n, standing.h};
    station->MoveTo(site.station, kPrismHeight, circleTurn);
  }
  /// Sights the prism over `ground` in face left or right: the telescope is plunged when it is in the other face.
  void AimAt(const Ground& ground, bool faceRight = false) {
    if (station->Face() != (faceRight ? 2 : 1)) {
      ASSERT_FALSE(station->Answer("%R1Q,9028:0,0").reply.isEmpty());
    }
    const simulator::Polar polar = simulator::PolarTo(site, {ground.e, ground.n, ground.h + kPrismHeight});
    station->Aim(polar.horizontal, polar.zenith);
  }
  /// Sets up over `occupied` at 1.5 on `backsight` through the setup screens, measuring the backsight's prism.
  void SetUpOn(CQuenterlodeApp& app, const QString& occupied, const QString& backsight, const Ground& backsightGround,
               const std::function<void(Screen&)>& summary = {}, bool faceRight = false) {
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", occupied);
      screen.Type("Instrument height", Height(app));
      screen.Type("Backsight point", backsight);
      screen.Tap("OK");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(AimAt(backsightGround, faceRight));
    screens.Expect("COrientateResultDlg", [summary](Screen& screen) {
      if (summary) summary(screen);
      screen.Tap("Accept");
    });
    Bar(app).OnMeasure();
    ASSERT_EQ(app.GetSurveyController()->currentSetup.IsComplete(1), 1);
  }
  /// A side shot to the prism over `ground`, stored as `name` (by the store dialog's `button`).
  void SideShot(CQuenterlodeApp& app, const Ground& ground, const QString& name, const QString& button = "Store",
                bool faceRight = false) {
    Bar(app).SetMeasureMode(kMeasureSideShot);
    ASSERT_NO_FATAL_FAILURE(AimAt(ground, faceRight));
    screens.Expect("Store Point", [&](Screen& screen) {
      screen.Type("Name", name);
      screen.Type("Target height", Height(app));
      screen.Tap(button);
    });
    Bar(app).OnMeasure();
  }
  /// On the setup screen: point 1 occupied at the prism height, by a backsight azimuth of 90 typed in the units
  /// in force and left in its field, not yet taken.
  static void TypeBacksightAzimuthOnPointOne(Screen& screen, CQuenterlodeApp& app) {
    screen.Type("Occupied point", "1");
    screen.Type("Instrument height", Height(app));
    screen.Check("Backsight by azimuth", true);
    screen.Focus("Backsight azimuth");
    screen.TypeHere("90");
  }
  /// The instrument and prism height typed in the project's unit.
  static QString Height(CQuenterlodeApp& app) {
    return QString::number(app.Units().ConvertDistance(kPrismHeight, units::kMetre, units::kCurrentUnit), 'f', 6);
  }
  /// The stored points of `names`, in the project's unit.
  static std::map<QString, Pnt> Stored(CQuenterlodeApp& app, const QStringList& names) {
    std::map<QString, Pnt> found;
    for (const QString& name : names)
      if (const auto point = app.GetPointStore().Lookup().FindPoint(name)) found[name] = *point;
    return found;
  }
  /// Point `name` lies on `ground`, given in metres, in a project whose unit is `perMetre` of a metre.
  static void ExpectAt(const std::map<QString, Pnt>& points, const QString& name, const Ground& ground,
                       double perMetre = 1) {
    const auto it = points.find(name);
    ASSERT_NE(it, points.end()) << name.toStdString() << " is stored";
    EXPECT_NEAR(it->second.northing / perMetre, ground.n, kTenthMm) << name.toStdString();
    EXPECT_NEAR(it->second.easting / perMetre, ground.e, kTenthMm) << name.toStdString();
    EXPECT_NEAR(it->second.elevation / perMetre, ground.h, kTenthMm) << name.toStdString();
  }
  /// Reads the raw file again, storing the points from the observations, as the raw file editor's Process does.
  static void Reprocess(CQuenterlodeApp& app) {
    ASSERT_EQ(app.RawFile().ProcessRawFile(static_cast<int>(RawProcessMode::Recompute), {}, 1), 1);
  }
  static QString RawText(CQuenterlodeApp& app) {
    QFile file(app.RawFile().GetPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }

  /// The resection on four prisms from a station that no point marks, sighted in both faces, under `form`: the
  /// station is the simulator's, the circle is oriented so that the next shot lands on its true point, and
  /// reading the raw file again keeps both.
  void ResectOnFourPrisms(const ProjectForm& form) {
    const double perMetre = form.Length(1);
    const Ground standing{1012.345, 1023.456, 100.25};
    const Ground known[] = {{1100, 1000, 100}, {1050, 1120, 101.2}, {930, 1060, 99.4}, {980, 950, 100.6}};
    const Ground next{1060.5, 1040.25, 100.8};
    std::vector<Ground> prisms(std::begin(known), std::end(known));
    prisms.push_back(next);
    ASSERT_NO_FATAL_FAILURE(Start(standing, 0.7, prisms,
                                  {Known("K1", known[0], perMetre), Known("K2", known[1], perMetre),
                                   Known("K3", known[2], perMetre), Known("K4", known[3], perMetre)},
                                  form));
    std::map<QString, Pnt> measured, reprocessed;
    QString raw;
    Run([&](CQuenterlodeApp& app) {
      ASSERT_EQ(app.Units().GetDistanceUnit(false), form.distanceUnit);
      ASSERT_EQ(app.Units().GetAngleUnit(false), form.angleUnit);
      ASSERT_EQ(app.Units().GetDirectionType(false), form.directionType);
      app.GetSurveyController()->SetNextPointName("20", 0, 0);
      CT2DialogBar& bar = Bar(app);
      bar.SelectMeasureMode(kMeasureResection);
      ASSERT_EQ(bar.GetMeasureMode(), kMeasureResection);
      auto* resection = qobject_cast<CResectionToolbar*>(app.GetFrame()->Bar(FrameBar::ResectionToolbar));
      ASSERT_NE(resection, nullptr);
      EXPECT_TRUE(resection->isVisibleTo(app.GetFrame()));
      resection->HeightField()->setText(Height(app));
      resection->HeightField()->Commit();
      const char* names[] = {"K1", "K2", "K3", "K4"};
      for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(bar.Button(kCommandMeasure)->isEnabled()) << "no known point chosen";
        resection->PointField()->setText(names[i]);
        resection->PointField()->Commit();
        ASSERT_TRUE(bar.Button(kCommandMeasure)->isEnabled()) << names[i];
        ASSERT_NO_FATAL_FAILURE(AimAt(known[i], i % 2 == 1));
        bar.OnMeasure();
      }
      ASSERT_TRUE(resection->StoreButton()->isEnabled()) << resection->Status()->text().toStdString();
      // A store cancelled in the store dialog leaves the raw file and the setup as they were, and the mode on.
      const QString rawBefore = RawText(app);
      screens.Expect("Store Point", [](Screen& screen) { screen.Tap(screen.Dialog().CancelButton()->text()); });
      resection->StoreButton()->click();
      QCoreApplication::processEvents();
      EXPECT_EQ(RawText(app), rawBefore);
      EXPECT_FALSE(app.GetSurveyController()->currentSetup.HasOccupiedPoint());
      EXPECT_TRUE(resection->isVisibleTo(app.GetFrame()));
      // The station is stored as 20, then the first sight is the backsight of the new setup.
      screens.Expect("Store Point", [](Screen& screen) {
        EXPECT_EQ(screen.Read("Name"), "20");
        screen.Tap("Store");
      });
      screens.Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
      resection->StoreButton()->click();
      QCoreApplication::processEvents();
      EXPECT_FALSE(resection->isVisibleTo(app.GetFrame())) << "the mode has ended";
      EXPECT_NE(bar.GetMeasureMode(), kMeasureResection);
      COrientate& setup = app.GetSurveyController()->currentSetup;
      EXPECT_EQ(setup.OccupiedName(), "20");
      EXPECT_EQ(setup.BacksightName(), "K1");
      EXPECT_EQ(setup.IsComplete(1), 1);
      ASSERT_NO_FATAL_FAILURE(SideShot(app, next, "30"));
      measured = Stored(app, {"20", "30"});
      ASSERT_NO_FATAL_FAILURE(Reprocess(app));
      reprocessed = Stored(app, {"20", "30"});
      raw = RawText(app);
    });
    {
      SCOPED_TRACE("as measured");
      ExpectAt(measured, "20", standing, perMetre);
      ExpectAt(measured, "30", next, perMetre);
    }
    SCOPED_TRACE("read again");
    ExpectAt(reprocessed, "20", standing, perMetre);
    ExpectAt(reprocessed, "30", next, perMetre);
    EXPECT_EQ(raw.count(QRegularExpression("\\nRS,")), 4) << raw.toStdString();
    EXPECT_EQ(raw.count(QRegularExpression("\\n--" + CLoadStr(text::ResectionNote) + "\\r?\\n")), 1)
        << raw.toStdString();
  }

  /// The list of sets comes back after a reading; `script` works it, then the next reading is taken to the
  /// prism over `ground` in face left or right.
  void Reading(CQuenterlodeApp& app, const Ground& ground, bool faceRight, const std::function<void(Screen&)>& script) {
    ASSERT_NO_FATAL_FAILURE(AimAt(ground, faceRight));
    screens.Expect("CMultiSetListDlg", script);
    Bar(app).OnMeasure();
  }
  /// Chooses the set on `row` of the list and measures it.
  static std::function<void(Screen&)> MeasureRow(int row) {
    return [row](Screen& list) {
      list.TapRow(row);
      list.Tap("Measure");
    };
  }

  QTemporaryDir home;
  simulator::Site site;
  std::unique_ptr<simulator::TotalStation> station;
  ScreenDriver screens;
};

}  // namespace

class SetupProceduresUnderProject : public SetupProcedures, public testing::WithParamInterface<ProjectKind> {};

TEST_P(SetupProceduresUnderProject, AResectionOnFourPrismsFindsTheTrueStationAndOrientsTheCircle) {
  ResectOnFourPrisms(FormOf(GetParam()));
}

// Two sets of rounds from a station reached by a traverse leg, started through the setup screens of the rounds:
// the backsight set checks the leg's reciprocal elevation, the foresight mean is stored on its true point with
// the records of the rounds, and reading the raw file again gives the same points. Under the unfriendly project
// the leg to B is read in face right.
TEST_P(SetupProceduresUnderProject, TwoSetsOfRoundsStoreTheTruePointWithTheirRecords) {
  const ProjectForm form = FormOf(GetParam());
  const double perMetre = form.Length(1);
  const bool faceRight = form.face == 2;
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100};
  const Ground b{1010.25, 1080.5, 100.9}, target{1060.75, 1130.125, 101.4};
  ASSERT_NO_FATAL_FAILURE(
      Start(one, 0.3, {one, two, b, target}, {Known("1", one, perMetre), Known("2", two, perMetre)}, form));
  std::map<QString, Pnt> measured, reprocessed;
  QString raw, reciprocalInfo, noDifference;
  Run([&](CQuenterlodeApp& app) {
    ASSERT_EQ(app.Units().GetDirectionType(false), form.directionType);
    noDifference = app.Units().FormatDistance(0);
    CSurveyController& controller = *app.GetSurveyController();
    controller.traverseReciprocate = 1;
    ASSERT_NO_FATAL_FAILURE(SetUpOn(app, "1", "2", two, {}, faceRight));
    // B is the traverse point of the station 1; the crew carries the instrument there.
    ASSERT_NO_FATAL_FAILURE(SideShot(app, b, "B", "Traverse", faceRight));
    CarryTo(b, 2.1);
    CT2DialogBar& bar = Bar(app);
    const int modeBefore = bar.GetMeasureMode();

    // Not from the setup on 1: the rounds begin with a setup on B, whose backsight 1 is their first set.
    screens.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::MultiSetFromSetupQuestion));
      prompt.Tap("No");
    });
    screens.Expect("COrientateSetupDlg", [&](Screen& setup) {
      setup.Type("Occupied point", "B");
      setup.Type("Instrument height", Height(app));
      setup.Type("Backsight point", "1");
      setup.Tap("Sets");
    });
    screens.Expect("CMultiSetListDlg", [](Screen& list) {
      ASSERT_EQ(list.RowCount(), 1);
      EXPECT_EQ(list.Row(1).mid(0, 4), (QStringList{"1", "BS", "0", "0"}));
      // A name that is a point already is refused.
      list.Type(CLoadStr(text::MultiSetNewTarget), "2");
      list.Tap(CLoadStr(text::MultiSetAdd));
      list.Type(CLoadStr(text::MultiSetNewTarget), "F1");
      list.Tap(CLoadStr(text::MultiSetAdd));
      ASSERT_EQ(list.RowCount(), 2);
      EXPECT_EQ(list.Row(2).mid(0, 4), (QStringList{"F1", "FS", "0", "0"}));
      list.TapRow(1);
      list.Tap("Measure");
    });
    screens.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::MultiSetNameUsed));
      prompt.Tap("OK");
    });
    bar.SelectMeasureMode(kMeasureMultiSet);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureMultiSet);

    // Each round: the backsight and the target in face left, then both in face right.
    for (int round = 0; round < 2; ++round) {
      ASSERT_NO_FATAL_FAILURE(Reading(app, one, false, MeasureRow(2)));
      ASSERT_NO_FATAL_FAILURE(Reading(app, target, false, MeasureRow(2)));
      ASSERT_NO_FATAL_FAILURE(Reading(app, target, true, MeasureRow(1)));
      if (round == 0) {
        ASSERT_NO_FATAL_FAILURE(Reading(app, one, true, MeasureRow(1)));
        continue;
      }
      ASSERT_NO_FATAL_FAILURE(Reading(app, one, true, [&](Screen& list) {
        EXPECT_EQ(list.Row(1).mid(0, 4), (QStringList{"1", "BS", "2", "2"}));
        EXPECT_EQ(list.Row(2).mid(0, 4), (QStringList{"F1", "FS", "2", "2"}));
        // A target not yet stored: leaving asks first, and No stays.
        screens.Expect("CPrompt", [](Screen& prompt) {
          EXPECT_EQ(prompt.Message(), CLoadStr(text::MultiSetUnstoredQuestion));
          prompt.Tap("No");
        });
        list.Tap(list.Dialog().CancelButton()->text());
        EXPECT_TRUE(list.Dialog().isVisible());
        // The backsight set: its mean checks the reciprocal elevation of the leg from 1, once.
        screens.Expect("CMultiSetObsDlg", [&](Screen& readings) {
          EXPECT_EQ(readings.RowCount(), 4);
          reciprocalInfo = static_cast<CMultiSetObsDlg&>(readings.Dialog()).Information();
          readings.Tap(CLoadStr(text::MultiSetCheckBacksight));
          EXPECT_FALSE(readings.Button(CLoadStr(text::MultiSetCheckBacksight))->isEnabled());
          readings.Tap(readings.Dialog().CancelButton()->text());
        });
        list.TapRow(1);
        list.Tap(CLoadStr(text::MultiSetObservations));
        // The target's mean is stored as F1, and the list shows it stored.
        screens.Expect("CMultiSetObsDlg", [&](Screen& readings) {
          EXPECT_EQ(readings.RowCount(), 4);
          screens.Expect("Store Point", [](Screen& store) {
            EXPECT_EQ(store.Read("Name"), "F1");
            store.Tap("Store");
          });
          readings.Tap(CLoadStr(text::MultiSetStore));
        });
        // A double tap on the target's row opens its readings.
        auto* grid = list.Dialog().findChild<CGridCtrl*>();
        emit grid->doubleClicked(grid->model()->index(1, 0));
        EXPECT_FALSE(list.Button("Measure")->isEnabled()) << "a stored set is measured no more";
        list.Tap(list.Dialog().CancelButton()->text());
      }));
    }
    EXPECT_EQ(bar.GetMeasureMode(), modeBefore) << "ending the list gives the bar its mode back";
    EXPECT_EQ(controller.currentSetup.OccupiedName(), "B");
    EXPECT_EQ(controller.currentSetup.BacksightName(), "1");
    measured = Stored(app, {"B", "F1"});
    raw = RawText(app);
    ASSERT_NO_FATAL_FAILURE(Reprocess(app));
    reprocessed = Stored(app, {"B", "F1"});
  });
  EXPECT_TRUE(reciprocalInfo.contains(QSprintf(CLoadStr(text::MultiSetInfoReciprocal), noDifference)))
      << reciprocalInfo.toStdString();
  {
    SCOPED_TRACE("as measured");
    ExpectAt(measured, "B", b, perMetre);
    ExpectAt(measured, "F1", target, perMetre);
  }
  SCOPED_TRACE("read again");
  ExpectAt(reprocessed, "B", b, perMetre);
  ExpectAt(reprocessed, "F1", target, perMetre);

  // After the note of the rounds: LS, the setup, four backsight and four foresight readings, and the point.
  QStringList lines = raw.split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
  const auto note = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith("--" + CLoadStr(text::StoredSetNote).section('%', 0, 0));
  });
  ASSERT_NE(note, lines.end()) << raw.toStdString();
  QStringList kinds;
  for (auto it = note + 1; it != lines.end() && kinds.size() < 16; ++it)
    if (!it->startsWith("JB")) kinds << it->left(2);
  EXPECT_EQ(kinds.join(' '), "LS OC BK BR RB RB RB RB RF RF RF RF SS") << raw.toStdString();
  EXPECT_EQ(raw.count(QRegularExpression("\\nRF,[^\\n]*ZE[23][0-9][0-9]\\.")), 2) << "face-right readings as measured";
}

// A traverse of three legs from 1 on 2, each station set up on the last, closed on the known point 9 with its
// reference 10, which lie 5 mm and 6 mm from where the traverse ends: the traverse dialog of the mode menu
// proposes both, the closure gives the misclosure, and the position and elevation adjustments move the
// stations as the compass rule says, the last station onto 9. Reading the raw file again keeps them there.
TEST_P(SetupProceduresUnderProject, AThreeLegTraverseClosedOnAKnownPointIsAdjustedByTheCompassRule) {
  // Under the unfriendly project every backsight and foresight is read in face right.
  const ProjectForm form = FormOf(GetParam());
  const double perMetre = form.Length(1);
  const bool faceRight = form.face == 2;
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100};
  const Ground t1{1000, 1100, 100.5}, t2{1080, 1180, 101}, t3{1150, 1120, 100.2}, ten{1250, 1120, 100.5};
  const Ground nine{t3.n + 0.003, t3.e - 0.004, t3.h - 0.006};
  ASSERT_NO_FATAL_FAILURE(Start(
      one, 0.4, {one, two, t1, t2, t3, ten},
      {Known("1", one, perMetre), Known("2", two, perMetre), Known("9", nine, perMetre), Known("10", ten, perMetre)},
      form));
  std::map<QString, Pnt> adjusted, reprocessed;
  QString misclosure, legs, raw, expectedMisclosure, noVertical;
  Run([&](CQuenterlodeApp& app) {
    ASSERT_EQ(app.Units().GetDirectionType(false), form.directionType);
    // Computed minus known.
    expectedMisclosure = QSprintf(CLoadStr(text::TraverseNorthEast), app.Units().FormatDistance(form.Length(-0.003)),
                                  app.Units().FormatDistance(form.Length(0.004)));
    noVertical = app.Units().FormatDistance(0);
    ASSERT_NO_FATAL_FAILURE(SetUpOn(app, "1", "2", two, {}, faceRight));
    ASSERT_NO_FATAL_FAILURE(SideShot(app, t1, "T1", "Traverse", faceRight));
    const struct {
      Ground at, back, ahead;
      const char *station, *backsight, *foresight;
      double turn;
    } legsOf[] = {{t1, one, t2, "T1", "1", "T2", 1.3},
                  {t2, t1, t3, "T2", "T1", "T3", 4.4},
                  {t3, t2, ten, "T3", "T2", "R10", 2.9}};
    for (const auto& leg : legsOf) {
      CarryTo(leg.at, leg.turn);
      ASSERT_NO_FATAL_FAILURE(SetUpOn(app, leg.station, leg.backsight, leg.back, {}, faceRight));
      ASSERT_NO_FATAL_FAILURE(SideShot(app, leg.ahead, leg.foresight, "Traverse", faceRight));
    }
    screens.Expect("CTravDefineDlg", [&](Screen& definition) {
      EXPECT_EQ(definition.Read(CLoadStr(text::TraverseClosingPoint)), "9");
      EXPECT_EQ(definition.Read(CLoadStr(text::TraverseReference)), "10");
      screens.Expect("CTravCloseDlg", [&](Screen& closure) {
        legs = closure.Read(CLoadStr(text::ClosureLegs));
        misclosure = closure.Read(CLoadStr(text::ClosureNorthEast));
        screens.Expect("CPrompt", [](Screen& question) {
          EXPECT_EQ(question.Message(), CLoadStr(text::AdjustPositionsQuestion));
          question.Tap("Yes");
        });
        closure.Tap(CLoadStr(text::AdjustPositionsCaption));
        screens.Expect("CPrompt", [](Screen& question) { question.Tap("Yes"); });
        closure.Tap(CLoadStr(text::AdjustElevationsCaption));
        EXPECT_EQ(closure.Read(CLoadStr(text::ClosureVertical)), noVertical);
        closure.Tap(closure.Dialog().CancelButton()->text());
      });
      definition.Tap(CLoadStr(text::TraverseClosureButton));
      definition.Tap(definition.Dialog().CancelButton()->text());
    });
    Bar(app).SelectMeasureMode(kMeasureTraverseClosure);
    adjusted = Stored(app, {"T1", "T2", "T3"});
    raw = RawText(app);
    ASSERT_NO_FATAL_FAILURE(Reprocess(app));
    reprocessed = Stored(app, {"T1", "T2", "T3"});
  });
  EXPECT_EQ(legs, "3");
  EXPECT_EQ(misclosure, expectedMisclosure);
  EXPECT_EQ(raw.count(QRegularExpression("\\nAP,")), 6) << raw.toStdString();
  if (faceRight) {
    EXPECT_EQ(raw.count(QRegularExpression("\\nTR,[^\\n]*ZE[23][0-9][0-9]\\.")), 4) << raw.toStdString();
  }

  // The compass rule by hand: each station moves by the misclosure times its distance along the traverse over
  // the traverse's length; the elevation likewise.
  const double l1 = 100, l2 = std::hypot(80.0, 80.0), l3 = std::hypot(70.0, 60.0), length = l1 + l2 + l3;
  const auto moved = [&](const Ground& g, double along) {
    return Ground{g.n + 0.003 * along / length, g.e - 0.004 * along / length, g.h - 0.006 * along / length};
  };
  for (const auto* points : {&adjusted, &reprocessed}) {
    SCOPED_TRACE(points == &adjusted ? "adjusted" : "read again");
    ExpectAt(*points, "T1", moved(t1, l1), perMetre);
    ExpectAt(*points, "T2", moved(t2, l1 + l2), perMetre);
    ExpectAt(*points, "T3", nine, perMetre);
  }
}

INSTANTIATE_UNDER_BOTH_PROJECTS(SetupProceduresUnderProject);

// The units changed from the menu while the setup screen is open, as the crew reaches them past it: a backsight
// azimuth typed before the change, not yet taken, is the direction OK then sets up by. Due east is 90 degrees
// north; in gon 100, and south azimuths add 200: 300 gon.
TEST_F(SetupProcedures, AnAzimuthTypedBeforeTheUnitsChangeIsTheOneTheSetupTakes) {
  const Ground one{1000, 1000, 100}, east{1000, 1050, 100};
  ASSERT_NO_FATAL_FAILURE(Start(one, 2.2, {east}, {Known("1", one)}));
  Run([&](CQuenterlodeApp& app) {
    ASSERT_EQ(app.Units().GetDirectionType(false), units::kNorthAzimuth);
    ASSERT_EQ(app.Units().GetAngleUnit(false), units::kDegreesMinutesSeconds);
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      TypeBacksightAzimuthOnPointOne(screen, app);
      screens.Expect("CPageSettingsMisc", [](Screen& page) {
        auto& units = static_cast<CPageSettingsMisc&>(page.Dialog());
        units.directionType = units::kSouthAzimuth;
        units.angleUnit = units::kGon;
        units.anglePrecision = 4;
        page.Tap("OK");
      });
      app.ShowUnitsDialog(false);
      EXPECT_EQ(screen.Read("Backsight azimuth"), "300.000000gon");
      screen.Tap("OK");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(app.Units().GetDirectionType(false), units::kSouthAzimuth);
    ASSERT_NO_FATAL_FAILURE(AimAt(east));
    screens.Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
    screens.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); });
    Bar(app).OnMeasure();
    ASSERT_EQ(app.GetSurveyController()->currentSetup.IsComplete(1), 1);
    EXPECT_NEAR(app.GetSurveyController()->currentSetup.backsightAzimuth, 270, 1e-9) << "90 north shown south";
    ASSERT_NO_FATAL_FAILURE(SideShot(app, east, "E"));
    ExpectAt(Stored(app, {"E"}), "E", east);
  });
}

// Another project opened while the setup screen is open brings its own units: gon from its project file, south
// azimuths from the program's default. The azimuth typed before, 90 north, is still due east: 300 gon south.
TEST_F(SetupProcedures, AnAzimuthTypedBeforeAnotherProjectOpensIsTheOneTheSetupTakes) {
  const Ground one{1000, 1000, 100};
  ASSERT_NO_FATAL_FAILURE(Start(one, 2.2, {}, {Known("1", one)}));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other"));
  IniFile other;
  ASSERT_EQ(other.Load(home.filePath("Jobs/Other/Other.ini")), IniFile::LoadResult::Loaded);
  other.SetItemValue("SETTINGS", "AngleUnit", QString::number(units::kGon));
  other.SetItemValue("SETTINGS", "AnglePrec", "4");
  ASSERT_TRUE(other.Save(home.filePath("Jobs/Other/Other.ini")));
  Run([&](CQuenterlodeApp& app) {
    ASSERT_EQ(app.Units().GetDirectionType(false), units::kNorthAzimuth);
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      TypeBacksightAzimuthOnPointOne(screen, app);
      app.Units().SetDirectionType(units::kSouthAzimuth, true);
      // The occupied point was the closed project's: the screen tells at once that it is not in this one,
      // and keeps the azimuth typed.
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), "The occupied point is not in this project. Enter a stored point.");
        prompt.Tap("OK");
      });
      ASSERT_TRUE(app.OpenProject(home.filePath("Jobs/Other")));
      ASSERT_EQ(app.Units().GetAngleUnit(false), units::kGon);
      ASSERT_EQ(app.Units().GetDirectionType(false), units::kSouthAzimuth);
      EXPECT_EQ(screen.Read("Backsight azimuth"), "300.000000gon");
      EXPECT_EQ(screen.Read("Occupied point"), "");
      // OK takes the azimuth and asks for the occupied point.
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), "Enter the point the instrument stands on.");
        prompt.Tap("OK");
      });
      screen.Tap("OK");
      EXPECT_NEAR(static_cast<COrientateSetupDlg&>(screen.Dialog()).GetSetup().setup.backsightAzimuth, 270, 1e-9)
          << "90 north shown south";
      screen.Tap("Cancel");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
  });
}

// Another project opened while the setup screen is open: the screen shows its points at once. The occupied
// point's name is in both projects and stays, with the new project's coordinates; the backsight the new project
// lacks is cleared and told as the project opens, and the name typed again into its field is looked up again.
TEST_F(SetupProcedures, TheOpenSetupScreenReadsItsPointsFromAnotherProjectOpened) {
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100}, elsewhere{5000, 6000, 50};
  ASSERT_NO_FATAL_FAILURE(Start(one, 2.2, {}, {Known("1", one), Known("2", two)}));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other", {Known("1", elsewhere)}));
  Run([&](CQuenterlodeApp& app) {
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", Height(app));
      screen.Type("Backsight point", "2");
      ASSERT_FALSE(screen.Read("Horizontal distance").isEmpty());
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), "The backsight point is not in this project. Enter a stored point.");
        prompt.Tap("OK");
      });
      ASSERT_TRUE(app.OpenProject(home.filePath("Jobs/Other")));
      EXPECT_EQ(screen.Read("Occupied point"), "1");
      EXPECT_EQ(screen.Read("Backsight point"), "");
      EXPECT_EQ(screen.Read("Horizontal distance"), "");
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), "Enter the backsight point, or give the backsight as an azimuth.");
        prompt.Tap("OK");
      });
      screen.Tap("OK");
      COrientate setup = static_cast<COrientateSetupDlg&>(screen.Dialog()).GetSetup().setup;
      ASSERT_NE(setup.GetOccupiedPnt(), nullptr);
      EXPECT_NEAR(setup.GetOccupiedPnt()->easting, elsewhere.e, 1e-9);
      EXPECT_FALSE(setup.HasBacksightPoint());
      // Typed again, the name is looked up again: the store tells it has none of that name, then the screen.
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_TRUE(prompt.Message().startsWith("No point of this name")) << prompt.Message().toStdString();
        prompt.Tap("OK");
      });
      screens.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), "The backsight point is not in this project. Enter a stored point.");
        prompt.Tap("OK");
      });
      screen.Type("Backsight point", "2");
      screen.Tap("Cancel");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
  });
}

// Both points are in the project opened meanwhile, 50 m apart where they were 100: the screen's distance and
// azimuth are its figures as soon as it opens, with nothing told, and the height typed and not yet taken stays.
TEST_F(SetupProcedures, TheOpenSetupScreenShowsTheFiguresOfAnotherProjectOpenedAtOnce) {
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100};
  ASSERT_NO_FATAL_FAILURE(Start(one, 2.2, {}, {Known("1", one), Known("2", two)}));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other", {Known("1", {5000, 6000, 50}), Known("2", {5000, 6050, 50})}));
  Run([&](CQuenterlodeApp& app) {
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Backsight point", "2");
      ASSERT_EQ(screen.Read("Horizontal distance"), app.Units().FormatDistance(100));
      ASSERT_EQ(screen.Read("Backsight azimuth"), app.Units().FormatDirection(0));
      screen.Focus("Instrument height");
      screen.TypeHere("1.5");
      ASSERT_TRUE(app.OpenProject(home.filePath("Jobs/Other")));
      EXPECT_EQ(screen.Read("Occupied point"), "1");
      EXPECT_EQ(screen.Read("Backsight point"), "2");
      EXPECT_EQ(screen.Read("Horizontal distance"), app.Units().FormatDistance(50));
      EXPECT_EQ(screen.Read("Backsight azimuth"), app.Units().FormatDirection(90));
      EXPECT_EQ(screen.Read("Instrument height"), "1.5");
      screen.Tap("OK");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    const COrientate& setup = app.GetSurveyController()->workSetup.setup;
    EXPECT_NEAR(setup.instrumentHeight, 1.5, 1e-9) << "the height typed, read at OK";
    EXPECT_NEAR(setup.backsightAzimuth, 90, 1e-9);
  });
}

// The project opened meanwhile keeps its lengths in US survey feet. The instrument height taken before is the
// tripod's, measured in the closed project's unit: the screen shows it, and OK takes it, as the same length in
// the new unit, as it does the backsight's target height, while a height typed and not yet taken is read in it.
TEST_F(SetupProcedures, AnInstrumentHeightTakenBeforeAnotherProjectOpensKeepsItsLength) {
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100};
  ASSERT_NO_FATAL_FAILURE(Start(one, 2.2, {}, {Known("1", one), Known("2", two)}));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other", {Known("1", {5000, 6000, 50}), Known("2", {5000, 6050, 50})}));
  IniFile other;
  ASSERT_EQ(other.Load(home.filePath("Jobs/Other/Other.ini")), IniFile::LoadResult::Loaded);
  other.SetItemValue("SETTINGS", "LengthUnit", QString::number(units::kFootUs));
  ASSERT_TRUE(other.Save(home.filePath("Jobs/Other/Other.ini")));
  Run([&](CQuenterlodeApp& app) {
    const int before = app.Units().GetDistanceUnit(false);
    ASSERT_NE(before, units::kFootUs);
    screens.Expect("COrientateSetupDlg", [&](Screen& screen) {
      screen.Type("Occupied point", "1");
      screen.Type("Instrument height", "1.5");
      screen.Type("Backsight point", "2");
      const QString target = screen.Read("Backsight target height");
      ASSERT_TRUE(app.OpenProject(home.filePath("Jobs/Other")));
      ASSERT_EQ(app.Units().GetDistanceUnit(false), units::kFootUs);
      const double height = app.Units().ConvertDistance(1.5, before, units::kFootUs);
      EXPECT_EQ(screen.Read("Instrument height"), app.Units().FormatDistance(height));
      EXPECT_NE(screen.Read("Backsight target height"), target) << "the target height is shown in the new unit";
      EXPECT_EQ(screen.Read("Horizontal distance"), app.Units().FormatDistance(50));
      screen.Tap("OK");
    });
    app.GetSurveyController()->RunSetup(0);
    QCoreApplication::processEvents();
    EXPECT_NEAR(app.GetSurveyController()->workSetup.setup.instrumentHeight,
                app.Units().ConvertDistance(1.5, before, units::kFootUs), 1e-9);
  });
}

// Rounds from the current setup: its backsight reading is the backsight set's first, and leaving the list with no
// target measured asks nothing and gives the bar its mode back.
TEST_F(SetupProcedures, RoundsFromTheCurrentSetupBeginWithItsBacksightReading) {
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100};
  ASSERT_NO_FATAL_FAILURE(Start(one, 5.5, {two}, {Known("1", one), Known("2", two)}));
  Run([&](CQuenterlodeApp& app) {
    ASSERT_NO_FATAL_FAILURE(SetUpOn(app, "1", "2", two));
    CT2DialogBar& bar = Bar(app);
    const int modeBefore = bar.GetMeasureMode();
    screens.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screens.Expect("CMultiSetListDlg", [](Screen& list) {
      ASSERT_EQ(list.RowCount(), 1);
      EXPECT_EQ(list.Row(1).mid(0, 4), (QStringList{"2", "BS", "1", "0"}));
      list.Tap(list.Dialog().CancelButton()->text());
    });
    bar.SelectMeasureMode(kMeasureMultiSet);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.GetMeasureMode(), modeBefore);
    const CMultiSetRounds& rounds = app.GetSurveyController()->multiSetRounds;
    ASSERT_NE(rounds.backsightSet, nullptr);
    ASSERT_EQ(rounds.backsightSet->observations.size(), 1u);
    EXPECT_NEAR(rounds.backsightSet->observations[0].shot.horizontalAngle,
                app.GetSurveyController()->currentSetup.backsightShot.horizontalAngle, 1e-9);
  });
}

// A room setup under south azimuths, in a room whose frame is the site's: the origin at E 100, N 200 and a
// baseline point due east of it give the instrument's own station, and the next shot lands on its true point.
TEST_F(SetupProcedures, ARoomSetupUnderSouthAzimuthsPlacesTheStationAndTheNextShot) {
  const Ground standing{180, 110, 10}, origin{200, 100, 10}, baseline{200, 130.5, 10.4}, next{215.25, 121.5, 9.6};
  ASSERT_NO_FATAL_FAILURE(Start(standing, 3.3, {origin, baseline, next}, {}));
  std::map<QString, Pnt> measured;
  Run([&](CQuenterlodeApp& app) {
    app.Units().SetDirectionType(units::kSouthAzimuth, false);
    app.WriteModeRecord();
    CT2DialogBar& bar = Bar(app);
    const int modeBefore = bar.GetMeasureMode();
    screens.Expect(CLoadStr(text::OccupyRoomTitle), [&](Screen& room) {
      room.Type(CLoadStr(text::OccupyRoomHeight), Height(app));
      room.Type(CLoadStr(text::OccupyRoomEasting), "100");
      room.Type(CLoadStr(text::OccupyRoomNorthing), "200");
      room.Type(CLoadStr(text::OccupyRoomElevation), "10");
      room.Dialog().findChild<QComboBox*>()->setCurrentIndex(1);
      room.Tap(CLoadStr(text::OccupyRoomMeasure));
    });
    bar.SelectMeasureMode(kMeasureOccupyRoom);
    ASSERT_EQ(bar.GetMeasureMode(), kMeasureOccupyRoom);
    // A first shot to the baseline point by mistake: the mode's menu shows the dialog again with what was typed,
    // and Measure starts both shots afresh.
    ASSERT_NO_FATAL_FAILURE(AimAt(baseline));
    bar.OnMeasure();
    screens.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::OptionShowAgain)); });
    screens.Expect(CLoadStr(text::OccupyRoomTitle), [](Screen& room) {
      EXPECT_EQ(room.Read(CLoadStr(text::OccupyRoomEasting)), "100.000m");
      EXPECT_FALSE(room.Button(CLoadStr(text::OccupyRoomCompute))->isEnabled()) << "one shot is not enough";
      room.Tap(CLoadStr(text::OccupyRoomMeasure));
    });
    bar.ShowModeOptionMenu();
    EXPECT_EQ(bar.GetMeasureMode(), kMeasureOccupyRoom);
    // The origin in face right, the baseline point in face left.
    ASSERT_NO_FATAL_FAILURE(AimAt(origin, true));
    bar.OnMeasure();
    ASSERT_NO_FATAL_FAILURE(AimAt(baseline));
    screens.Expect(CLoadStr(text::OccupyRoomTitle), [&](Screen& room) {
      screens.Expect(CLoadStr(text::OccupyRoomStoreTitle), [](Screen& store) {
        store.Type("Name", "S1");
        store.Tap("Store");
      });
      room.Tap(CLoadStr(text::OccupyRoomCompute));
    });
    bar.OnMeasure();
    EXPECT_EQ(bar.GetMeasureMode(), modeBefore);
    EXPECT_EQ(app.GetSurveyController()->currentSetup.OccupiedName(), "S1");
    ASSERT_NO_FATAL_FAILURE(SideShot(app, next, "P1"));
    measured = Stored(app, {"S1", "P1"});
  });
  ExpectAt(measured, "S1", standing);
  ExpectAt(measured, "P1", next);
}

// A resection of angles only, chosen from the mode's option menu: three known points don't fix the station, a
// fourth does, without an elevation; ending it from the same menu writes nothing and gives the bar its mode back.
TEST_F(SetupProcedures, AResectionOfAnglesOnlyNeedsFourPointsAndEndsFromItsMenuWritingNothing) {
  const Ground standing{1012.345, 1023.456, 100.25};
  const Ground known[] = {{1100, 1000, 100}, {1050, 1120, 101.2}, {930, 1060, 99.4}, {980, 950, 100.6}};
  ASSERT_NO_FATAL_FAILURE(
      Start(standing, 1.9, std::vector<Ground>(std::begin(known), std::end(known)),
            {Known("K1", known[0]), Known("K2", known[1]), Known("K3", known[2]), Known("K4", known[3])}));
  Run([&](CQuenterlodeApp& app) {
    CT2DialogBar& bar = Bar(app);
    const int modeBefore = bar.GetMeasureMode();
    bar.SelectMeasureMode(kMeasureResection);
    auto* resection = qobject_cast<CResectionToolbar*>(app.GetFrame()->Bar(FrameBar::ResectionToolbar));
    ASSERT_NE(resection, nullptr);
    const auto option = [&](const Text& item) {
      screens.Expect("CMenu1Dlg", [&item](Screen& menu) { menu.Tap(CLoadStr(item)); });
      bar.ShowModeOptionMenu();
    };
    option(text::ResectionAnglesOnly);
    const char* names[] = {"K1", "K2", "K3", "K4"};
    for (int i = 0; i < 4; ++i) {
      resection->PointField()->setText(names[i]);
      resection->PointField()->Commit();
      ASSERT_NO_FATAL_FAILURE(AimAt(known[i]));
      bar.OnMeasure();
      ASSERT_EQ(resection->Solver().GetCount(), i + 1);
      EXPECT_FALSE(IsDefined(resection->Solver().observations[i]->shot.slopeDistance)) << names[i];
      if (i == 2) {
        EXPECT_FALSE(resection->StoreButton()->isEnabled());
        EXPECT_EQ(resection->Status()->text(), CLoadStr(text::ResectionTooFew));
      }
    }
    ASSERT_TRUE(resection->StoreButton()->isEnabled()) << resection->Status()->text().toStdString();
    EXPECT_NEAR(resection->Solver().northing, standing.n, kTenthMm);
    EXPECT_NEAR(resection->Solver().easting, standing.e, kTenthMm);
    EXPECT_FALSE(IsDefined(resection->Solver().elevation));
    const QString rawBefore = RawText(app);
    option(text::ResectionEnd);
    EXPECT_FALSE(resection->isVisibleTo(app.GetFrame()));
    EXPECT_EQ(bar.GetMeasureMode(), modeBefore);
    EXPECT_EQ(RawText(app), rawBefore);
    EXPECT_FALSE(app.GetSurveyController()->currentSetup.HasOccupiedPoint());
  });
}

// With the turn ticked, Measure turns the motorised instrument to the target's first reading in the face that has
// fewer readings: the face-right reading taken there, without aiming, agrees with the face-left one.
TEST_F(SetupProcedures, TheRoundsTurnTheInstrumentToTheTargetInTheFaceWithFewerReadings) {
  const Ground one{1000, 1000, 100}, two{1100, 1000, 100}, target{1043.5, 1061.25, 101.75};
  ASSERT_NO_FATAL_FAILURE(Start(one, 0.9, {two, target}, {Known("1", one), Known("2", two)}));
  Run([&](CQuenterlodeApp& app) {
    ASSERT_NO_FATAL_FAILURE(SetUpOn(app, "1", "2", two));
    CT2DialogBar& bar = Bar(app);
    screens.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screens.Expect("CMultiSetListDlg", [](Screen& list) {
      EXPECT_TRUE(list.Dialog().findChild<QCheckBox*>()->isEnabled()) << "the instrument is motorised";
      list.Check(CLoadStr(text::MultiSetTurn), true);
      list.Type(CLoadStr(text::MultiSetNewTarget), "F1");
      list.Tap(CLoadStr(text::MultiSetAdd));
      list.Tap("Measure");
    });
    bar.SelectMeasureMode(kMeasureMultiSet);
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Reading(app, target, false, MeasureRow(2)));
    // The instrument now points at F1 in face right; the crew only measures.
    screens.Expect("CMultiSetListDlg", [](Screen& list) {
      EXPECT_EQ(list.Row(2).mid(0, 4), (QStringList{"F1", "FS", "1", "1"}));
      list.Tap(list.Dialog().CancelButton()->text());
    });
    screens.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    EXPECT_EQ(station->Face(), 2);
    bar.OnMeasure();
    const structMultiSetListRec* set = app.GetSurveyController()->multiSetRounds.FindSet("F1");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->observations.size(), 2u);
    // The motor points within a fraction of a second.
    constexpr double kOneThirdSecond = 1e-4;
    EXPECT_NEAR(set->observations[1].shot.horizontalAngle, set->observations[0].shot.horizontalAngle, kOneThirdSecond);
    EXPECT_NEAR(set->observations[1].shot.zenith, set->observations[0].shot.zenith, kOneThirdSecond);
    EXPECT_NEAR(set->observations[1].shot.slopeDistance, set->observations[0].shot.slopeDistance, kTenthMm);
  });
}

// The traverse definition's two pick buttons pick the closing point and its reference on the map, and the
// dialog comes back with each.
TEST_F(SetupProcedures, TheTraverseClosingPointsArePickedOnTheMap) {
  const Ground nine{1150, 1120, 100.2}, ten{1250, 1120, 100.5};
  ASSERT_NO_FATAL_FAILURE(
      Start({1000, 1000, 100}, 0, {}, {Known("1", {1000, 1000, 100}), Known("9", nine), Known("10", ten)}));
  QStringList shown;
  Run([&](CQuenterlodeApp& app) {
    CMainFrame& frame = *app.GetFrame();
    QLMView& view = frame.MapView();
    const auto origin = view.Model().Origin();
    view.FitCameraToBox(1100 - origin[0], 1140 - origin[0], 1130 - origin[1], 1270 - origin[1], 0, 0, 0);
    // The first press opens the dialog; each pick on the map opens it again with the point picked.
    screens.Expect("CTravDefineDlg",
                   [&](Screen& definition) { definition.Tap(CLoadStr(text::TraversePickClosingPoint)); });
    Bar(app).SelectMeasureMode(kMeasureTraverseClosure);
    screens.Expect("CTravDefineDlg", [&](Screen& definition) {
      shown << definition.Read(CLoadStr(text::TraverseClosingPoint));
      definition.Tap(CLoadStr(text::TraversePickReference));
    });
    ASSERT_NO_FATAL_FAILURE(TapMapAt(frame, Known("9", nine)));
    QCoreApplication::processEvents();
    screens.Expect("CTravDefineDlg", [&](Screen& definition) {
      shown << definition.Read(CLoadStr(text::TraverseClosingPoint))
            << definition.Read(CLoadStr(text::TraverseReference));
      definition.Tap(definition.Dialog().CancelButton()->text());
    });
    ASSERT_NO_FATAL_FAILURE(TapMapAt(frame, Known("10", ten)));
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(shown, (QStringList{"9", "9", "10"}));
}
