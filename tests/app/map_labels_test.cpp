// The point labels of the running program's map: the project's points, the points of the other groups
// shown, and on a dimmed map only the set-up points and the stakeout targets.

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"

#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "support/point_record.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

/// Project "Site": points 1, 2 and 3 in a row 10 m apart, reopened from the project menu at start.
void MakeSite(const QTemporaryDir& home) {
  {
    CQuenterlodeApp maker;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Jobs")));
    ASSERT_TRUE(maker.GetDocument().CreateProject(home.filePath("Jobs/Site")));
    for (Pnt point : {Record("1", 1000, 1000, 100), Record("2", 1000, 1010, 100), Record("3", 1000, 1020, 100)})
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    maker.GetDocument().OnCloseDocument();
  }
  QFile settings(home.filePath("kelvorn.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write(QByteArray("[SETTINGS]\nStartTips=-1\nRecentProject=Site\nDataPath=") +
                 home.filePath("Jobs").toUtf8() + "\n");
}

TEST(MapLabels, OtherGroupsAreLabelledOnAFullMapAndADimmedOneLabelsTheSetupAndTheStakeTarget) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  std::vector<std::pair<std::string, std::map<QString, bool>>> seen;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                // A design group beside the project's own points, point D 10 m beyond point 3.
                lx::CgPointsCollectionQV& groups = *app.LandXml().GetCgPoints();
                auto owned = std::make_unique<lx::CgPointsQV>(&groups);
                lx::CgPointsQV* design = owned.get();
                groups.SetAt("Design", std::move(owned));
                auto d = std::make_unique<lx::CgPointQV>(design);
                d->setName("D");
                d->setCoordinates(1000, 1030, 100);
                design->AddPoint("D", std::move(d));
                design->setVisible();

                // The program's own window size, with room for the map beside the bars.
                frame->resize(1024, 640);
                QLMView& view = frame->MapView();
                const auto origin = view.Model().Origin();
                view.FitCameraToBox(990 - origin[0], 1040 - origin[0], 990 - origin[1], 1010 - origin[1], 0, 0, 0);
                auto* map = frame->findChild<QLMMapWidget*>("map");
                ASSERT_NE(map, nullptr);
                frame->Host().SetMapEnabled(true);
                // Whether dark pixels stand where each point's name goes: up and to the right of its marker.
                const auto look = [&](const std::string& step) {
                  const QImage image = map->grab().toImage();
                  std::map<QString, bool> labelled;
                  for (const auto& [name, e] :
                       std::vector<std::pair<QString, double>>{{"1", 1000}, {"2", 1010}, {"3", 1020}, {"D", 1030}}) {
                    const QPointF at = view.GetProjector().ToPixels({e - origin[0], 1000 - origin[1], 0});
                    int count = 0;
                    for (int x = static_cast<int>(at.x()) + 4; x < static_cast<int>(at.x()) + 30; ++x)
                      for (int y = static_cast<int>(at.y()) - 16; y < static_cast<int>(at.y()); ++y)
                        if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 160) ++count;
                    labelled[name] = count > 3;
                  }
                  seen.emplace_back(step, labelled);
                };
                look("full");
                design->resetVisible();
                look("design hidden");
                design->setVisible();

                view.SetFullColour(0, 1);
                look("dimmed");
                app.SetInstrumentKind(2);
                app.GetSurveyController()->currentSetup.SetOccupiedPoint("1");
                look("dimmed, set up on 1");

                // Point 2 is being staked (its bar takes the screen); it is a staked point, which may be faded.
                lx::CgPointQV* two = app.GetPointStore().Group()->GetPointCollection().Lookup("2");
                ASSERT_NE(two, nullptr);
                two->setRole(3);
                app.Settings().fadeStakedOut = false;
                auto* stake = dynamic_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar));
                ASSERT_NE(stake, nullptr);
                stake->StakePoint(Record("2", 1000, 1010, 100), false, kUndefined, kUndefined, false);
                app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Point));
                look("staking 2");
                app.Settings().fadeStakedOut = true;
                look("staking 2, faded");
                app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Wall));
                look("staking 2 on a wall, faded");
                frame->ShowStakeBar(0);
                // Hiding the bar brings the full colours back; the labels are looked at dimmed again.
                view.SetFullColour(0, 1);
                look("staking 2 on a wall, bar not shown");
                app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Point));
                app.Settings().fadeStakedOut = false;
                look("staking 2, bar not shown");
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  const std::vector<std::pair<std::string, std::vector<QString>>> expected = {
      {"full", {"1", "2", "3", "D"}},
      {"design hidden", {"1", "2", "3"}},
      {"dimmed", {}},
      {"dimmed, set up on 1", {"1"}},
      {"staking 2", {"1", "2"}},
      {"staking 2, faded", {"1"}},
      // On a wall the target keeps its label whatever its role, with its bar on screen or not.
      {"staking 2 on a wall, faded", {"1", "2"}},
      {"staking 2 on a wall, bar not shown", {"1", "2"}},
      {"staking 2, bar not shown", {"1"}},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first);
    for (const auto& [name, labelled] : seen[i].second) {
      const bool wanted =
          std::find(expected[i].second.begin(), expected[i].second.end(), name) != expected[i].second.end();
      EXPECT_EQ(labelled, wanted) << expected[i].first << ": point " << name.toStdString();
    }
  }
}

}  // namespace
