// A polyline of a background drawing tapped on the map of the running program opens the line command bar,
// whose store command turns the polyline's vertices into project points joined into a figure of the
// layer's code.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/auto_layout_host.h"
#include "app/document.h"
#include "app/kerb_drawing.h"
#include "app/linework_host.h"
#include "app/main_frame.h"

#include "coordsys/geo_coord_sys.h"
#include "data/point_store.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "linework/feature_list.h"
#include "linework/figures.h"
#include "linework/ui/line_cmd_bar.h"
#include "linework/ui/line_tool_bars.h"
#include "linework/ui/texts.h"
#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/ui/select_line_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/auto_layout_dialogs.h"
#include "stakeout/ui/stake_bar.h"
#include "stakeout/ui/texts.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/dialog.h"
#include "ui/text_viewer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

struct Seen {
  int modeAfterTap = 0;
  bool barShown = false;
  QString label;
  bool storeEnabled = false;
  int pointsBefore = 0;
  std::vector<Pnt> points;  ///< The points the store made, in the order of the figure.
  int figures = 0;
  QString figureCode;
  int modeAfterClose = 0;
  QString statusAfterClose;
  bool vertexAfterClose = true;
};

/// The project "Site" of `home`: code library KERB, the kerb drawing as its background layer.
void MakeKerbSite(const QTemporaryDir& home) {
  CGeoCoordSys().SetDictionaryFolder({});
  const QString folder = home.filePath("Jobs/Site");
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "kerb.dxf", kKerb, "1"));
  QFile library(folder + "/Site_automap.csv");
  ASSERT_TRUE(library.open(QIODevice::WriteOnly));
  library.write(kAutomapHeader);
  library.write("KERB,Kerb\n");
}

/// Runs the program on the kerb site, taps the kerb, stores it from the bar with the answer `pointsOnly` and
/// closes the bar.
void TapAndStore(const char* pointsOnlyAnswer, bool endLinework, Seen& seen) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeKerbSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                QLMView& view = frame->MapView();
                FitKerb(*frame);
                seen.pointsBefore = app.GetPointStore().GetCount();
                TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
                seen.modeAfterTap = frame->GetFrameMode();
                auto* bar = dynamic_cast<CLineCmdBar*>(frame->Bar(FrameBar::LineCmdBar));
                ASSERT_NE(bar, nullptr);
                seen.barShown = bar->isVisible();
                seen.label = view.StatusText();
                seen.storeEnabled = bar->Button(CLineCmdBar::kStorePoints)->isEnabled();
                bar->OnCommand(CLineCmdBar::kStorePoints);
                lx::CgPointsQV* group = app.GetPointStore().Group();
                ASSERT_NE(group, nullptr);
                const CFigures& figures = app.GetDocument().GetFigures();
                seen.figures = figures.GetFigureCount();
                if (linear_info* figure = figures.GetFirstFigure()) {
                  seen.figureCode = figure->feature ? figure->feature->code : QString();
                  for (const segment_pnt& vertex : figure->vertices) seen.points.push_back(vertex.pnt);
                } else {
                  for (const auto& entry : group->GetPointCollection()) {
                    Pnt p;
                    entry.value->GetPnt(&p);
                    seen.points.push_back(p);
                  }
                }
                for (Pnt& p : seen.points)
                  if (lx::CgPointQV* stored = app.GetPointStore().FindPoint(p.name)) stored->GetPnt(&p);
                if (endLinework)
                  app.SetLineworkMode(0);
                else
                  bar->OnCommand(CLineCmdBar::kClose);
                seen.modeAfterClose = frame->GetFrameMode();
                seen.statusAfterClose = view.StatusText();
                seen.vertexAfterClose = bar->Vertex() != nullptr;
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [&](Screen& screen) { screen.Tap(pointsOnlyAnswer); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
}

}  // namespace

TEST(LineCommandBar, ATappedDrawingPolylineIsStoredAsPointsJoinedIntoAFigureOfTheLayersCode) {
  Seen seen;
  ASSERT_NO_FATAL_FAILURE(TapAndStore("No", false, seen));
  EXPECT_EQ(seen.modeAfterTap, 6) << "the line command bar's mode";
  EXPECT_TRUE(seen.barShown);
  EXPECT_TRUE(seen.label.contains("KERB")) << seen.label.toStdString();
  EXPECT_TRUE(seen.storeEnabled);
  EXPECT_EQ(seen.figures, 1);
  EXPECT_EQ(seen.figureCode, "KERB");
  // Each vertex once, at the drawing's own coordinates.
  ASSERT_EQ(seen.points.size(), 3u);
  const double expected[3][3] = {
      {500000.1234, 4000000.5678, 1.5}, {500010.1234, 4000000.5678, 2.5}, {500010.1234, 4000010.5678, 3.5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(seen.points[i].easting, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(seen.points[i].northing, expected[i][1], 1e-4) << i;
    EXPECT_NEAR(seen.points[i].elevation, expected[i][2], 1e-4) << i;
    EXPECT_EQ(seen.points[i].description, "KERB") << i;
  }
  EXPECT_EQ(seen.modeAfterClose, 3) << "closing the bar returns to the map";
  EXPECT_TRUE(seen.statusAfterClose.isEmpty());
  EXPECT_FALSE(seen.vertexAfterClose);
}

TEST(LineCommandBar, PointsOnlyStoresTheVerticesAndMakesNoFigureAndEndingLineworkHidesTheBar) {
  Seen seen;
  ASSERT_NO_FATAL_FAILURE(TapAndStore("Yes", true, seen));
  EXPECT_EQ(seen.modeAfterTap, 6);
  EXPECT_EQ(seen.figures, 0);
  EXPECT_EQ(seen.points.size(), 3u);
  EXPECT_EQ(seen.modeAfterClose, 3);
  EXPECT_TRUE(seen.statusAfterClose.isEmpty()) << "the bar's label leaves the map";
  EXPECT_FALSE(seen.vertexAfterClose);
}

TEST(LineCommandBar, ADrawingsLineIsReportedAndStakedFromTheBarInTheRowsOfTheTopoToolbar) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeKerbSite(home));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ScreenDriver driver;
  std::unique_ptr<linear_info> staked;
  QString report;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CMainFrame* frame = app.GetFrame();
                ASSERT_NE(frame, nullptr);
                FitKerb(*frame);
                TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
                auto* bar = dynamic_cast<CLineCmdBar*>(frame->Bar(FrameBar::LineCmdBar));
                ASSERT_NE(bar, nullptr);
                // Topo row 1: one row, without the report.
                EXPECT_EQ(bar->RowMode(), 1);
                for (const int id :
                     {CLineCmdBar::kClose, CLineCmdBar::kStorePoints, CLineCmdBar::kOffset, CLineCmdBar::kStake})
                  EXPECT_TRUE(bar->Button(id)->isVisible()) << id;
                EXPECT_FALSE(bar->Button(CLineCmdBar::kReport)->isVisible());
                EXPECT_TRUE(bar->Button(CLineCmdBar::kStake)->isEnabled());
                // The offset bar takes the drawing's line, a copy of its own.
                ASSERT_TRUE(bar->Button(CLineCmdBar::kOffset)->isEnabled());
                bar->OnCommand(CLineCmdBar::kOffset);
                EXPECT_EQ(frame->GetFrameMode(), kModeOffset);
                auto* offset = dynamic_cast<COffsetToolbar*>(frame->Bar(FrameBar::OffsetToolbar));
                ASSERT_NE(offset, nullptr);
                ASSERT_NE(offset->Figure(), nullptr);
                EXPECT_EQ(offset->Figure()->figureType, CLineCmdBar::kDrawingFigure);
                EXPECT_TRUE(offset->Button(COffsetToolbar::kStore)->isEnabled());
                offset->OnClose();
                TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
                ASSERT_TRUE(bar->isVisible());
                const int oneRowHeight = bar->height();
                bar->ApplyScaling();
                EXPECT_EQ(bar->minimumHeight(), oneRowHeight) << "a new scale keeps the row's height";
                EXPECT_EQ(bar->maximumHeight(), oneRowHeight);
                bar->OnCommand(CLineCmdBar::kClose);

                // Topo row 3: two rows, the report among them.
                frame->ShowTopoToolbars(1, 3);
                EXPECT_EQ(bar->RowMode(), 3);
                EXPECT_GT(bar->height(), oneRowHeight);
                TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
                ASSERT_EQ(frame->GetFrameMode(), 6);
                EXPECT_TRUE(bar->Button(CLineCmdBar::kReport)->isVisible());
                EXPECT_TRUE(bar->Button(CLineCmdBar::kReport)->isEnabled());
                bar->OnCommand(CLineCmdBar::kReport);
                // With no instrument the user is told and offered the choice; closing it stakes nothing.
                bar->OnCommand(CLineCmdBar::kStake);
                for (QWidget* widget : QApplication::allWidgets())
                  EXPECT_FALSE(widget->inherits("CStkLineDlg") && widget->isVisible()) << "no stake line dialog";

                app.Commands().stakeLine = [&](std::unique_ptr<linear_info> line) {
                  staked = std::move(line);
                  return true;
                };
                bar->OnCommand(CLineCmdBar::kStake);
                bar->OnCommand(CLineCmdBar::kClose);
                screen.Tap("Exit");
              })
      .Expect("CTextDlg",
              [&](Screen& screen) {
                EXPECT_EQ(screen.Title(), CLoadStr(text::SegmentReportTitle));
                report = static_cast<CTextDlg&>(screen.Dialog()).TextField()->toPlainText();
                screen.Tap("Close");
              })
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), CLoadStr(text::NoInstrument));
                screen.Tap("OK");
              })
      .Expect("CInstProfDlg", [](Screen& screen) { screen.Dialog().OkButton()->click(); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
  // The site works in feet and inches.
  EXPECT_TRUE(report.contains("Length 10'0\"")) << "the first segment is 10 long: " << report.toStdString();
  // The stake line dialog gets the whole polyline as a line of its own.
  ASSERT_NE(staked, nullptr);
  EXPECT_EQ(staked->figureType, CLineCmdBar::kDrawingFigure);
  ASSERT_EQ(staked->vertexCount(), 3);
  EXPECT_NEAR(staked->vertices.back().pnt.northing, 4000010.5678, 1e-4);
}

TEST(LineCommandBar, ADrawingsLineStakedWhileTheInstrumentLocatesByItselfGoesToThePipeDialogWhichRefusesIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeKerbSite(home));
  RunOnSite(
      home,
      [](CQuenterlodeApp& app) {
        CMainFrame* frame = app.GetFrame();
        ASSERT_NE(frame, nullptr);
        // The instrument stands on point 1 and locates by itself.
        Pnt station = Record("1", 4000000, 500000, 2);
        ASSERT_EQ(app.GetPointStore().StorePoint(&station, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
        app.SetInstrumentKind(2);
        T2* instrument = app.GetT2();
        instrument->SetAutoLocation(true);
        instrument->isConnected = 1;
        COrientate& setup = app.GetSurveyController()->currentSetup;
        setup.SetOccupiedPoint("1");
        setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;

        FitKerb(*frame);
        TapMapAt(*frame, 500005.1234, 4000000.5678, 2);
        auto* bar = dynamic_cast<CLineCmdBar*>(frame->Bar(FrameBar::LineCmdBar));
        ASSERT_NE(bar, nullptr);
        segment_pnt* vertex = bar->Vertex();
        ASSERT_NE(vertex, nullptr);
        bar->OnCommand(CLineCmdBar::kStake);
        const auto* select = dynamic_cast<CSelectLineToolbar*>(frame->Bar(FrameBar::SelectLineToolbar));
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->ChosenSegment(), vertex) << "the staked line is the chosen one";
        EXPECT_EQ(app.GetStkManager().GetStakeMode(), static_cast<int>(StakeMode::Pipe));
        CAutoLocPipeDlg* pipe = app.AutoLayout().PipeDialog();
        ASSERT_NE(pipe, nullptr) << "the pipe dialog opens on the line";
        EXPECT_TRUE(pipe->isVisible());
        EXPECT_EQ(pipe->GetMode(), 3) << "in its line mode";
        EXPECT_FALSE(pipe->Picked().has_value()) << "without the drawing's line";
        for (QWidget* widget : QApplication::allWidgets())
          EXPECT_FALSE(widget->inherits("CStkLineDlg") && widget->isVisible()) << "no stake line dialog";
        pipe->reject();
        if (auto* stake = dynamic_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar))) stake->EndStaking(1);
        instrument->isConnected = 0;
      },
      [](ScreenDriver& screens) {
        screens.Expect("CPrompt", [](Screen& screen) {
          EXPECT_EQ(screen.Message(), CLoadStr(text::PipeLineFromDrawing));
          screen.Tap("OK");
        });
      });
}

TEST(LineCommandBar, AFigureOfTheProjectTappedOnTheMapGivesTheFiguresItsPickedVertex) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [](CQuenterlodeApp& maker) {
    maker.Hosts().SetLineworkMode(LineworkMode::Straight);
    for (const auto& [name, easting] : {std::pair{"1", 500000.0}, {"2", 500010.0}, {"3", 500020.0}}) {
      Pnt point;
      point.name = name;
      point.northing = 4000000;
      point.easting = easting;
      point.elevation = 2;
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
      maker.Hosts().AddToActiveFigure(point, LineworkMode::Straight);
    }
  }));
  QString before = "unset", picked;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    const CFigures& figures = app.GetDocument().GetFigures();
    ASSERT_EQ(figures.GetFigureCount(), 1);
    before = figures.GetPickedVertex() ? figures.GetPickedVertex()->pnt.name : QString();
    QLMView& view = frame->MapView();
    const auto origin = view.Model().Origin();
    view.FitCameraToBox(499995 - origin[0], 500025 - origin[0], 3999990 - origin[1], 4000010 - origin[1], 0, 0, 0);
    // The second segment, from point 2 to point 3.
    TapMapAt(*frame, 500015, 4000000, 2);
    picked = figures.GetPickedVertex() ? figures.GetPickedVertex()->pnt.name : QString();
  });
  EXPECT_EQ(before, "") << "no vertex is picked at the opening";
  EXPECT_EQ(picked, "2") << "the vertex that begins the tapped segment";
}
