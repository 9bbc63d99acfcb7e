// A line of a background drawing picked for a tool that asks for a line: the whole polyline comes back as
// the drawing's figure, and a single segment of it is refused.

#include "app/application.h"
#include "app/document.h"
#include "app/kerb_drawing.h"
#include "app/main_frame.h"
#include "app/map_commands.h"

#include "coordsys/geo_coord_sys.h"
#include "linework/figures.h"
#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/ui/select_line_toolbar.h"
#include "map/ui/texts.h"
#include "map/view.h"
#include "support/program_site.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

TEST(SelectLine, APolylineOfADrawingIsChosenWholeAsTheDrawingsFigureButNotAsOneSegment) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "kerb.dxf", kKerb, "1"));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  bool drawnWhole = false, drawnSegment = true;
  QString infoWhole, infoSegment;
  int answers = 0, type = 0;
  std::vector<Pnt> vertices;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); }).Expect("CMenu1Dlg", [&](Screen& screen) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    FitKerb(*frame);
    const LineRequester requester = [&](linear_info* figure, segment_pnt*) {
      ++answers;
      if (!figure) return;
      type = figure->figureType;
      for (const segment_pnt& vertex : figure->vertices) vertices.push_back(vertex.pnt);
    };
    ShowSelectLineToolbar(*frame, 1, requester, 0);
    auto* bar = dynamic_cast<CSelectLineToolbar*>(frame->Bar(FrameBar::SelectLineToolbar));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMode(), CSelectLineToolbar::kFigure);
    TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
    drawnWhole = bar->SelectionDrawn();
    infoWhole = bar->Information();
    bar->OnAccept();

    ShowSelectLineToolbar(*frame, 1, requester, 0);
    bar->SelectMode(CSelectLineToolbar::kSegment);
    TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
    drawnSegment = bar->SelectionDrawn();
    infoSegment = bar->Information();
    bar->OnCancel();
    screen.Tap("Exit");
  });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_TRUE(drawnWhole);
  EXPECT_TRUE(infoWhole.contains("Drawing line")) << infoWhole.toStdString();
  EXPECT_EQ(answers, 2) << "an accept and a cancel";
  EXPECT_EQ(type, 6) << "the drawing's figure";
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_NEAR(vertices[0].easting, 500000.1234, 1e-4);
  EXPECT_NEAR(vertices[2].northing, 4000010.5678, 1e-4);
  EXPECT_NEAR(vertices[2].elevation, 3.5, 1e-4);
  EXPECT_FALSE(drawnSegment);
  EXPECT_TRUE(infoSegment.contains(CLoadStr(text::SelectLineDrawingRefused))) << infoSegment.toStdString();
}
