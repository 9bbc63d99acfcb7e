#include "support/program_site.h"

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "data/ui/coordinate_database_dialog.h"
#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

/// Stores `points` in the project open on `maker` as new points of no role.
void StoreNewPoints(CQuenterlodeApp& maker, const std::vector<Pnt>& points) {
  for (Pnt point : points) ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
}

}  // namespace

void MakeSite(const QTemporaryDir& home, const std::vector<Pnt>& points) {
  MakeSite(home, [&points](CQuenterlodeApp& maker) { StoreNewPoints(maker, points); });
}

void MakeSite(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& fill) {
  {
    CQuenterlodeApp maker;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Jobs")));
    ASSERT_TRUE(maker.GetDocument().CreateProject(home.filePath("Jobs/Site")));
    ASSERT_NO_FATAL_FAILURE(fill(maker));
    maker.GetDocument().OnCloseDocument();
  }
  QFile settings(home.filePath("kelvorn.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write(QByteArray("[SETTINGS]\nStartTips=-1\nRecentProject=Site\nDataPath=") +
                 home.filePath("Jobs").toUtf8() + "\n");
}

void MakeDrawingSite(const QTemporaryDir& home, const QString& name, const QByteArray& contents, const QString& conf,
                     const std::function<void(IniFile&)>& project, const std::function<void(CQuenterlodeApp&)>& fill) {
  if (fill)
    ASSERT_NO_FATAL_FAILURE(MakeSite(home, fill));
  else
    ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  const QString folder = home.filePath("Jobs/Site");
  QFile drawing(folder + "/" + name);
  ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
  drawing.write(contents);
  drawing.close();
  IniFile ini;
  ini.Load(folder + "/Site.ini");
  if (project) project(ini);
  ini.SetItemValue("LAYERS", "File00", name);
  ini.SetItemValue("LAYERS", "Conf00", conf);
  ASSERT_TRUE(ini.Save(folder + "/Site.ini"));
}

void MakeProject(const QTemporaryDir& home, const QString& name, const std::vector<Pnt>& points) {
  CQuenterlodeApp maker;
  ASSERT_TRUE(maker.GetDocument().CreateProject(home.filePath("Jobs/" + name)));
  ASSERT_NO_FATAL_FAILURE(StoreNewPoints(maker, points));
  maker.GetDocument().OnCloseDocument();
}

void InMetres(IniFile& project) { project.SetItemValue("SETTINGS", "LengthUnit", "1"); }

void RunProgram(const QString& home) {
  qputenv("QUENTERLODE_HOME", home.toUtf8());
  CQuenterlodeApp app;
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
}

void RunOnSite(const QTemporaryDir& home, const std::function<void(CQuenterlodeApp&)>& work,
               const std::function<void(ScreenDriver&)>& screens) {
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen& screen) {
    work(app);
    screen.Tap("Exit");
  });
  if (screens) screens(driver);
  RunUntilClosed(app, driver);
}

void RunUntilClosed(CQuenterlodeApp& app, ScreenDriver& driver) {
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  ASSERT_TRUE(app.InitInstance());
  QApplication::exec();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
  driver.Finish();
}

void TapMapAt(CMainFrame& frame, double easting, double northing, double elevation) {
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  const QPointF pixel =
      view.GetProjector().ToPixels({easting - origin[0], northing - origin[1], elevation - origin[2]});
  auto* map = frame.findChild<QLMMapWidget*>("map");
  ASSERT_NE(map, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, pixel, map->mapToGlobal(pixel), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(map, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pixel, map->mapToGlobal(pixel), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(map, &release);
}

void UsePointFromList(Screen& list, const QString& name) {
  auto* dialog = dynamic_cast<CCgPointDBFDlg*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr);
  for (int row = 1; row <= dialog->Grid()->GetRowCount(); ++row)
    if (dialog->Grid()->GetItemText(row, 0) == name) dialog->Grid()->SetSelectedRow(row);
  list.Tap("Use");
}
