// A point tapped on the map of the running program reaches the tool that waits for a pick: the project's
// markers lead back to their points.

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/map_objects.h"

#include "landxml/cgpoint_qv.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

Pnt Point(const QString& name, double n, double e, const QString& code) {
  Pnt point;
  point.name = name;
  point.northing = n;
  point.easting = e;
  point.elevation = 100;
  point.description = code;
  return point;
}

/// A program folder with the project "Site" holding points 7 and 8, reopened from the project menu at start.
void MakeSite(const QTemporaryDir& home) {
  {
    CQuenterlodeApp maker;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Jobs")));
    ASSERT_TRUE(maker.GetDocument().CreateProject(home.filePath("Jobs/Site")));
    for (Pnt point : {Point("7", 10000000.000, 500000.000, "IP"), Point("8", 10000000.000, 500000.001, "CP")})
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    maker.GetDocument().OnCloseDocument();
  }
  QFile settings(home.filePath("kelvorn.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write(QByteArray("[SETTINGS]\nStartTips=-1\nRecentProject=Site\nDataPath=") +
                 home.filePath("Jobs").toUtf8() + "\n");
}

struct PickTarget : IMapPickTarget {
  int InputCallback(int code, MapObject object, MapObject item, int kind) override {
    picks.push_back({code, MapObjectKind(object), item, kind, MapObjectPoint(object), MapObjectLabel(object)});
    return 1;
  }
  struct Pick {
    int code;
    int objectKind;
    MapObject item;
    int kind;
    std::optional<Pnt> point;
    QString label;
  };
  std::vector<Pick> picks;
};

/// Taps the map where the point lies.
void TapAt(CMainFrame& frame, const Pnt& point) {
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  const QPointF pixel = view.GetProjector().ToPixels(
      {point.easting - origin[0], point.northing - origin[1], point.elevation - origin[2]});
  auto* map = frame.findChild<QLMMapWidget*>("map");
  ASSERT_NE(map, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, pixel, map->mapToGlobal(pixel), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(map, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pixel, map->mapToGlobal(pixel), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(map, &release);
}

}  // namespace

TEST(MapPick, APointTappedOnTheMapReachesTheToolThatWaitsForIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  PickTarget target;
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                QLMView& view = frame->MapView();
                // Both points, a millimetre apart, fill the window.
                const double e0 = 500000.000 - view.Model().Origin()[0];
                const double n0 = 10000000.000 - view.Model().Origin()[1];
                view.FitCameraToBox(e0 - 0.002, e0 + 0.003, n0 - 0.002, n0 + 0.002, 0, 0, 0);
                frame->SetMouseOperator(2, &target);
                TapAt(*frame, Point("8", 10000000.000, 500000.001, "CP"));
                TapAt(*frame, Point("7", 10000000.000, 500000.000, "IP"));
                frame->ResetMouseOperator();
                TapAt(*frame, Point("7", 10000000.000, 500000.000, "IP"));  // No tool waits: nothing arrives.
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();

  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();

  ASSERT_EQ(target.picks.size(), 2u);
  QStringList names;
  for (const auto& pick : target.picks) {
    EXPECT_EQ(pick.code, 2382);
    EXPECT_EQ(pick.kind, 2);
    EXPECT_EQ(pick.objectKind, 6) << "a point";
    EXPECT_NE(pick.item, 0u) << "with the marker's key";
    ASSERT_TRUE(pick.point);
    names << pick.point->name;
  }
  EXPECT_EQ(names, QStringList({"8", "7"}));
  EXPECT_DOUBLE_EQ(target.picks[0].point->easting, 500000.001);
  EXPECT_EQ(target.picks[0].label, "8 : CP");
}
