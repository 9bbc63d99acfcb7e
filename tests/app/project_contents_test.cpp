// Opening a project's contents: its points come back through the point store, and the raw file's last mode
// record gives back the direction type, the scale factor and the curvature switch.

#include "app/application.h"
#include "app/document.h"

#include "coordsys/geo_coord_sys.h"
#include "landxml/cgpoints_qv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

Pnt Point(const QString& name, double n, double e, double z) {
  Pnt point;
  point.name = name;
  point.northing = n;
  point.easting = e;
  point.elevation = z;
  return point;
}

}  // namespace

TEST(ProjectContents, PointsAndTheLastModeRecordComeBackAtTheOpening) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  CQuenterlodeDoc& document = app.GetDocument();
  const QString folder = home.filePath("Site");
  ASSERT_TRUE(document.CreateProject(folder));
  CSvPnts& store = app.GetPointStore();
  ASSERT_NE(document.PointGroup(), nullptr);
  Pnt point = Point("7", 5000, 2000, 100);
  ASSERT_EQ(store.StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  ASSERT_TRUE(app.RawFile().OpenRaw(1));
  app.RawFile().WriteModeRecord(2, 1, 8, 0.9996, 0);
  app.RawFile().CloseRaw();

  document.OnCloseDocument();
  EXPECT_EQ(document.PointGroup(), nullptr);
  EXPECT_FALSE(store.PointExists("7")) << "no project, no points";
  app.Units().SetDirectionType(0, false);
  app.SurveyState().scaleFactor = 1;
  app.SetCurrentCorrection(true);

  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
  Pnt found;
  ASSERT_EQ(store.GetPntByName(found, "7"), 1);
  EXPECT_DOUBLE_EQ(found.northing, 5000);
  EXPECT_EQ(app.Units().GetDirectionType(false), 2);
  EXPECT_DOUBLE_EQ(app.SurveyState().scaleFactor, 0.9996);
  EXPECT_FALSE(app.CurrentCorrection());
  EXPECT_EQ(document.PointGroup()->getName(), "Site");
  document.OnCloseDocument();
}

TEST(ProjectContents, ComputationResultsAreAppendedToTheProjectsHistory) {
  QTemporaryDir home;
  CGeoCoordSys().SetDictionaryFolder({});
  CQuenterlodeApp app;
  app.AppendCogoHistory("nowhere");  // no project: nothing is written
  ASSERT_TRUE(app.GetDocument().CreateProject(home.filePath("Site")));
  app.AppendCogoHistory("Inverse 1-2");
  app.AppendCogoHistory("Area of 1,2,3");
  QFile history(home.filePath("Site/CogoCalcs.txt"));
  ASSERT_TRUE(history.open(QIODevice::ReadOnly));
  const QByteArray written = history.readAll();
  EXPECT_LT(written.indexOf("Inverse 1-2"), written.indexOf("Area of 1,2,3"));
  EXPECT_FALSE(written.contains("nowhere"));
  app.GetDocument().OnCloseDocument();
}
