// The automatic layout in the running program against the simulated reflectorless instrument in a room: each
// of the five modes from the stake-mode menu and its dialogs, the wall and pipe points stored from the stakeout
// bar through the results dialog, the layout scripts they write, south azimuths, and runs that end without a
// result.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/auto_layout_host.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "data/point_store.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "linework/figures.h"
#include "measure/survey_controller.h"
#include "platform/base/clock.h"
#include "platform/survey/computations.h"
#include "platform/widgets/progress_window.h"
#include "simulator/total_station.h"
#include "stakeout/auto_locator.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/layout_script.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "support/simulated_job.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kTolerance = 0.0254;

/// The instrument 1.5 over point 1 in the room; the laser's distances scatter by 2 mm.
simulator::Site Room() {
  simulator::Site site = RoomOverPointOne();
  site.noise = 0.002;
  return site;
}

/// A metric project: the station's points, design points on the floor (F), the ceiling (C), the wall (X) and
/// in front of it (D), two points on the wall (W1, W2) and a sloping pipe axis across the shaft (P1, P2).
void MakeRoomSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [](CQuenterlodeApp& maker) {
    maker.Units().SetDistanceUnit(units::kMetre, false);
    for (Pnt point : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100), Record("F", 1004, 1003, 100.4),
                      Record("C", 1004, 1003, 102.8), Record("X", 1010, 1002, 101), Record("D", 1009.7, 1003, 101.2),
                      Record("W1", 1010, 990, 100), Record("W2", 1010, 1010, 100), Record("P1", 1003, 996, 102),
                      Record("P2", 997, 990, 101)})
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  }));
}

/// Connects the program's driver to the simulated instrument, sets up on point 1 with point 2 due north, and
/// switches the auto-location mode on.
void ReadyInstrument(CQuenterlodeApp& app) {
  app.SetInstrumentKind(kKindTotalStation);
  T2* t2 = app.GetT2();
  ASSERT_EQ(t2->SelectModel(0x10001, 1), 1);
  t2->CurrentProfile().instrumentPort.Port = 1;
  ASSERT_EQ(t2->Connect(), 1);
  SetUpOverPointOne(app.GetSurveyController()->currentSetup);
  t2->SetHeight(1.5, 4);
  t2->SetAutoLocationMode(1);
  ASSERT_EQ(t2->IsAutoLocationOn(), 1);
  app.GetStkManager().SetStakeTolerance(kTolerance, 1);
  app.GetStkManager().ShowPointLayoutDlg = 0;
}

CStakeBar& StakeBar(CQuenterlodeApp& app) { return *qobject_cast<CStakeBar*>(app.GetFrame()->Bar(FrameBar::StakeBar)); }

Pnt Stored(CQuenterlodeApp& app, const QString& name) { return *app.GetPointStore().Lookup().FindPoint(name); }

Pnt LastHit(CQuenterlodeApp& app) {
  Pnt hit;
  Shot shot;
  EXPECT_EQ(app.GetAutoLocator().GetLastShot(&hit, &shot), 1);
  return hit;
}

/// The last `count` sounds the program played.
std::vector<int> LastSounds(const CQuenterlodeApp& app, std::size_t count) {
  const std::deque<int>& recent = app.RecentSoundEvents();
  const std::size_t from = recent.size() > count ? recent.size() - count : 0;
  return {recent.begin() + std::ptrdiff_t(from), recent.end()};
}

/// The miss of a floor or ceiling hit along the line of sight and across it, in plan.
void ExpectOnTheDesignInPlan(const Pnt& hit, const Pnt& design) {
  double along = 0, across = 0;
  ASSERT_TRUE(stacalc_lineDistOff(hit, Record("1", 1000, 1000, 100), design, along, across));
  EXPECT_LE(std::fabs(along), kTolerance) << design.name.toStdString();
  EXPECT_LE(std::fabs(across), kTolerance) << design.name.toStdString();
}

/// The layout scripts of the project folder by the mode their header names.
std::map<QString, QStringList> LayoutScripts(const QString& folder) {
  std::map<QString, QStringList> scripts;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({"AutoLoc_*.SCR"}, QDir::Files)) {
    EXPECT_TRUE(QRegularExpression(R"(^AutoLoc_\d{8}_\d{6}(_\d+)?\.SCR$)").match(name).hasMatch())
        << name.toStdString();
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(file.readAll());
    EXPECT_FALSE(text.contains('\r'));
    if (text.endsWith('\n')) text.chop(1);
    QStringList lines = text.split('\n');
    const QString mode = lines.value(0).section(": ", 1);
    scripts[mode] = lines;
  }
  return scripts;
}

class AutoLayoutOnSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeRoomSite(home));
    ASSERT_TRUE(station.OpenTerminal());
    PortMap::Shared().Set(1, station.TerminalPath());
    Clock::SetSpeed(50);
  }
  void TearDown() override {
    station.Stop();
    PortMap::Shared().Set(1, {});
    Clock::SetSpeed(1);
  }

  QTemporaryDir home;
  simulator::TotalStation station{Room()};
};

}  // namespace

TEST_F(AutoLayoutOnSimulator, EachModeLaysOutItsPointStoresWallAndPipePointsAndWritesItsScript) {
  Pnt pointHit, floorHit, ceilingHit, wallHit, pipeHit;
  double pipeOffset = 1, pipeHeight = 1;
  std::map<QString, std::vector<int>> sounds;
  std::map<QString, bool> live;
  QString folder;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(ReadyInstrument(app));
        app.Settings().logAutoLocator = true;
        folder = app.GetDocument().GetProjectFolder();
        // Point, floor and ceiling: the whole run from the stake-mode menu, after which the bar follows the
        // instrument again.
        const std::pair<const char*, Pnt*> points[] = {{"X", &pointHit}, {"F", &floorHit}, {"C", &ceilingHit}};
        for (const auto& [name, hit] : points) {
          EXPECT_TRUE(app.Commands().stakePoint(Stored(app, name)));
          *hit = LastHit(app);
          sounds[name] = LastSounds(app, 4);
          live[name] = StakeBar(app).IsActive();
          StakeBar(app).EndStaking(1);
        }

        // The wall point, its wall given by two stored points; Store names it through the results dialog.
        EXPECT_TRUE(app.Commands().stakePoint(Stored(app, "D")));
        QCoreApplication::processEvents();
        wallHit = LastHit(app);
        sounds["D"] = LastSounds(app, 4);
        live["D"] = StakeBar(app).IsActive();
        const auto marked = [&app](const char* name) {
          return app.Hosts().IsLayoutMarked(*app.GetPointStore().FindPoint(name));
        };
        EXPECT_TRUE(marked("W1") && marked("W2")) << "the map marks the wall's stored points";
        EXPECT_FALSE(marked("D"));
        StakeBar(app).OnStore();
        QCoreApplication::processEvents();
        EXPECT_EQ(app.GetAutoLocator().GetWallDescription(), "Socket") << "remembered for the next wall point";
        ASSERT_NE(app.AutoLayout().WallDialog(), nullptr);
        EXPECT_FALSE(app.AutoLayout().WallDialog()->isVisible()) << "cancelled for the next point";
        StakeBar(app).EndStaking(1);

        // The pipe from two stored points, its first shot aimed at its middle.
        EXPECT_TRUE(app.Commands().stakePoint(Stored(app, "P1")));
        QCoreApplication::processEvents();
        pipeHit = LastHit(app);
        sounds["P1"] = LastSounds(app, 4);
        live["P1"] = StakeBar(app).IsActive();
        Pnt foot;
        EXPECT_EQ(app.GetAutoLocator().GetPipeData()->StationOffset(pipeHit, pipeOffset, pipeHeight, foot), 1);
        EXPECT_TRUE(marked("P1") && marked("P2")) << "the map marks the pipe's ends";
        EXPECT_FALSE(marked("W1") || marked("W2"));
        StakeBar(app).OnStore();
        QCoreApplication::processEvents();
        EXPECT_FALSE(marked("P1") || marked("P2")) << "the next layout has no line yet";
        StakeBar(app).EndStaking(1);

        for (const auto& [name, hit] : {std::pair{"50", &wallHit}, std::pair{"51", &pipeHit}}) {
          const lx::CgPointQV* stored = app.GetPointStore().FindPoint(name);
          ASSERT_NE(stored, nullptr) << name;
          Pnt point;
          stored->GetPnt(&point);
          EXPECT_NEAR(point.northing, hit->northing, 1e-6);
          EXPECT_NEAR(point.easting, hit->easting, 1e-6);
        }
        Pnt pipePoint;
        app.GetPointStore().FindPoint("51")->GetPnt(&pipePoint);
        EXPECT_EQ(pipePoint.description, CLoadStr(text::PipeResultDescription));
      },
      [&](ScreenDriver& screens) {
        screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); });
        for (const Text mode : {text::StakeModePoint, text::StakeModeFloor, text::StakeModeCeiling})
          screens.Expect("CMenu1Dlg", [mode](Screen& menu) { menu.Tap(CLoadStr(mode)); });
        screens.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModeWall)); })
            .Expect(CLoadStr(text::WallDialogTitle),
                    [](Screen& wall) {
                      EXPECT_EQ(wall.Read(CLoadStr(text::WallDesignPoint)), "D");
                      wall.Tap(CLoadStr(text::LineByPoints));
                      wall.Type(CLoadStr(text::WallFirstPoint), "W1");
                      wall.Type(CLoadStr(text::WallSecondPoint), "W2");
                      wall.Tap(CLoadStr(text::AutoLayoutTitle));
                    })
            .Expect(CLoadStr(text::WallResultsTitle),
                    [](Screen& results) {
                      results.Type(CLoadStr(text::ResultsPointName), "50");
                      results.Type(CLoadStr(text::ResultsDescription), "Socket");
                      results.Tap(CLoadStr(text::ResultsStore));
                    })
            .Expect(CLoadStr(text::WallDialogTitle), [](Screen& wall) { wall.Tap("Cancel"); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModePipe)); })
            .Expect(CLoadStr(text::PipeDialogTitle),
                    [](Screen& pipe) {
                      EXPECT_EQ(pipe.Read(CLoadStr(text::PipeFirstPoint)), "P1");
                      pipe.Type(CLoadStr(text::PipeSecondPoint), "P2");
                      pipe.Tap(CLoadStr(text::AimAtMiddle));
                      pipe.Tap(CLoadStr(text::AutoLayoutTitle));
                    })
            .Expect(CLoadStr(text::PipeResultsTitle),
                    [](Screen& results) {
                      EXPECT_EQ(results.Read(CLoadStr(text::ResultsPointName)), "51") << "the next free name";
                      results.Tap(CLoadStr(text::ResultsStore));
                    })
            .Expect(CLoadStr(text::PipeDialogTitle), [](Screen& pipe) { pipe.Tap("Cancel"); });
      });

  // Each run ended on its design with the bar live and the sound of its ending.
  const Pnt wallStart = Record("W1", 1010, 990, 100);
  ExpectOnTheDesignInPlan(floorHit, Record("F", 1004, 1003, 100.4));
  ExpectOnTheDesignInPlan(ceilingHit, Record("C", 1004, 1003, 102.8));
  EXPECT_NEAR(floorHit.elevation, 100, 0.01);
  EXPECT_NEAR(ceilingHit.elevation, 103, 0.01);
  EXPECT_NEAR(pointHit.northing, 1010, 0.01) << "one shot at the wall point";
  EXPECT_NEAR(wallHit.northing, 1010, 0.01);
  EXPECT_LE(std::fabs(wallHit.easting - 1003), kTolerance) << "across the layout line";
  EXPECT_LE(std::fabs(wallHit.elevation - 101.2), kTolerance) << "in height";
  EXPECT_LE(std::fabs(pipeOffset), kTolerance) << "across the pipe";
  EXPECT_LE(std::fabs(pipeHeight), kTolerance) << "in height";
  EXPECT_NEAR(std::hypot(pipeHit.easting - 990, pipeHit.northing - 1000), 3, 0.01) << "on the shaft";
  (void)wallStart;
  // Each run ends laid out; a single measurement sounds as one just before (the bar's tolerance sounds come
  // between the pulses).
  for (const char* name : {"X", "F", "C", "D", "P1"}) {
    ASSERT_GE(sounds[name].size(), 2u) << name;
    EXPECT_EQ(sounds[name].back(), kSoundLaidOut) << name;
    EXPECT_NE(std::find(sounds[name].begin(), sounds[name].end(), kSoundPulse), sounds[name].end()) << name;
  }
  EXPECT_EQ(sounds["X"][sounds["X"].size() - 2], kSoundSingleMeasurement);
  for (const auto& [name, on] : live) EXPECT_TRUE(on) << name.toStdString() << ": the bar follows the instrument again";

  // Every run wrote its script.
  const std::map<QString, QStringList> scripts = LayoutScripts(folder);
  ASSERT_EQ(scripts.size(), 5u);
  for (const auto& [mode, lines] : scripts) {
    SCOPED_TRACE(mode.toStdString());
    ExpectLayoutScript(lines, mode, "LINE 1000.00000,1000.00000,101.50000");
  }
  EXPECT_TRUE(scripts.count("FLOOR") && scripts.count("POINT") && scripts.count("CEILING") && scripts.count("WALL") &&
              scripts.count("PIPE"));
}

TEST_F(AutoLayoutOnSimulator, WithSouthAzimuthsTheFloorAndWallRunsAimWhereTheyShould) {
  Pnt floorHit, wallHit;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        app.Units().SetDirectionType(units::kSouthAzimuth, false);
        ASSERT_NO_FATAL_FAILURE(ReadyInstrument(app));
        // The floor point needs its pre-aim: its elevation is above the instrument's horizon.
        Pnt floor = Stored(app, "F");
        floor.elevation = 102;
        EXPECT_TRUE(app.Commands().stakePoint(floor));
        floorHit = LastHit(app);
        StakeBar(app).EndStaking(1);
        // The wall is measured where the instrument points: the crew turns it to the wall near the point.
        ASSERT_NE(app.GetT2()->TurnToAngles(std::atan2(3.0, 9.7) * 180 / M_PI, 91.7, 1, nullptr, nullptr), 0);
        EXPECT_TRUE(app.Commands().stakePoint(Stored(app, "D")));
        QCoreApplication::processEvents();
        wallHit = LastHit(app);
        StakeBar(app).EndStaking(1);
      },
      [](ScreenDriver& screens) {
        screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModeFloor)); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModeWall)); })
            .Expect(CLoadStr(text::WallDialogTitle), [](Screen& wall) {
              // The instrument measures the wall itself: two shots beside the design point.
              wall.Tap(CLoadStr(text::WallByMeasuring));
              wall.Tap(CLoadStr(text::AutoLayoutTitle));
            });
      });
  ExpectOnTheDesignInPlan(floorHit, Record("F", 1004, 1003, 100.4));
  EXPECT_NEAR(floorHit.elevation, 100, 0.01);
  EXPECT_NEAR(wallHit.northing, 1010, 0.01);
  EXPECT_LE(std::fabs(wallHit.easting - 1003), kTolerance);
  EXPECT_LE(std::fabs(wallHit.elevation - 101.2), kTolerance);
}

TEST_F(AutoLayoutOnSimulator, ALinkLostInTheRunEndsItWithAMessageAndStoresNothing) {
  int pointsBefore = -1, pointsAfter = -1;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(ReadyInstrument(app));
        pointsBefore = app.GetPointStore().GetCount();
        // The instrument stops answering turn commands.
        station.SetUnanswered(9027);
        EXPECT_TRUE(app.Commands().stakePoint(Stored(app, "F")));
        EXPECT_EQ(app.GetT2()->IsAutoLocating(), 0) << "the run has ended";
        StakeBar(app).OnStore();
        StakeBar(app).EndStaking(1);
        pointsAfter = app.GetPointStore().GetCount();
      },
      [](ScreenDriver& screens) {
        screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModeFloor)); })
            .Expect("CPrompt", [](Screen& prompt) {
              EXPECT_FALSE(prompt.Message().isEmpty()) << "the instrument's own error";
              prompt.Tap("OK");
            });
      });
  EXPECT_EQ(pointsAfter, pointsBefore);
}

TEST_F(AutoLayoutOnSimulator, APointStakedThroughTheStakePointDialogIsLaidOutToo) {
  Pnt floorHit;
  bool live = false;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(ReadyInstrument(app));
        app.GetStkManager().ShowPointLayoutDlg = 1;
        // The stake point dialog opens first; its Stake runs the layout on the floor.
        EXPECT_TRUE(app.Commands().stakePoint(Stored(app, "F")));
        QCoreApplication::processEvents();
        floorHit = LastHit(app);
        live = StakeBar(app).IsActive();
        StakeBar(app).EndStaking(1);
      },
      [](ScreenDriver& screens) {
        screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); })
            .Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::StakeModeFloor)); })
            .Expect(CLoadStr(text::StakePoint), [](Screen& dialog) { dialog.Tap(CLoadStr(text::StakeThisPoint)); });
      });
  ExpectOnTheDesignInPlan(floorHit, Record("F", 1004, 1003, 100.4));
  EXPECT_NEAR(floorHit.elevation, 100, 0.01);
  EXPECT_TRUE(live) << "the bar follows the instrument again";
}

TEST_F(AutoLayoutOnSimulator, APointStakedAtAStationOfALineIsTurnedToAndMeasuredOnce) {
  Pnt hit;
  bool live = false;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        ASSERT_NO_FATAL_FAILURE(ReadyInstrument(app));
        // A drawing's line along the wall, a metre above the floor: its station 12 is the wall's point X.
        auto line = std::make_unique<linear_info>();
        line->figureType = 6;
        for (const Pnt& end : {Record("A", 1010, 990, 101), Record("B", 1010, 1010, 101)}) {
          segment_pnt& vertex = line->vertices.emplace_back();
          vertex.self = std::prev(line->vertices.end());
          vertex.figure = line.get();
          vertex.pnt = end;
          vertex.index = line->vertexCount();
        }
        ASSERT_TRUE(app.Commands().stakeLine(std::move(line)));
        QCoreApplication::processEvents();
        hit = LastHit(app);
        live = StakeBar(app).IsActive();
        StakeBar(app).EndStaking(1);
      },
      [](ScreenDriver& screens) {
        screens.Expect("CT2LevelDlg", [](Screen& level) { level.Tap("OK"); })
            .Expect("CStkLineDlg",
                    [](Screen& dialog) {
                      dialog.Type(CLoadStr(text::StationField), "12");
                      dialog.Tap(CLoadStr(text::StakeStationButton));
                    })
            .Expect("CStkLineDlg", [](Screen& dialog) { dialog.Dialog().close(); });  // back when staking ends
      });
  ExpectOnTheDesignInPlan(hit, Record("X", 1010, 1002, 101));
  EXPECT_TRUE(live) << "the bar follows the instrument again";
}
