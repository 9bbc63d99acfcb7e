// A figure of the project tapped on the map of the running program opens the line command bar on the
// tapped segment; its commands change the figure, and a figure freed under the bar leaves it with nothing
// to act on.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/auto_layout_host.h"
#include "app/document.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"

#include "data/point_store.h"
#include "instruments/t2.h"
#include "linework/figures.h"
#include "linework/texts.h"
#include "linework/ui/line_cmd_bar.h"
#include "linework/ui/line_tool_bars.h"
#include "linework/ui/texts.h"
#include "map/model.h"
#include "map/ui/select_line_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/auto_layout_dialogs.h"
#include "stakeout/ui/stake_bar.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr double kNorthing = 4000000;
constexpr double kEasting = 500000;

/// Point `n` lies 10 * n east of the site's origin.
double EastingOf(int n) { return kEasting + 10 * n; }

/// The Site holding one straight figure through each list of point numbers.
void MakeFigureSite(const QTemporaryDir& home, const std::vector<std::vector<int>>& figures) {
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [&](CQuenterlodeApp& maker) {
    for (const std::vector<int>& numbers : figures) {
      maker.GetDocument().GetFigures().SetActiveFigure(0);
      for (const int n : numbers) {
        Pnt point;
        point.name = QString::number(n);
        point.northing = kNorthing;
        point.easting = EastingOf(n);
        point.elevation = 2;
        ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
        maker.Hosts().AddToActiveFigure(point, LineworkMode::Straight);
      }
    }
  }));
}

CLineCmdBar& BarOf(CMainFrame& frame) {
  auto* bar = dynamic_cast<CLineCmdBar*>(frame.Bar(FrameBar::LineCmdBar));
  EXPECT_NE(bar, nullptr);
  return *bar;
}

/// Taps the middle of the segment from point `from` to the next point east, the map showing points 0 to 10.
void TapSegment(CMainFrame& frame, int from) {
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  view.FitCameraToBox(EastingOf(0) - origin[0], EastingOf(10) - origin[0], kNorthing - 10 - origin[1],
                      kNorthing + 10 - origin[1], 0, 0, 0);
  TapMapAt(frame, EastingOf(from) + 5, kNorthing, 2);
}

/// The figure whose first vertex is the point.
linear_info* FigureFrom(const CFigures& figures, const QString& first) {
  for (linear_info* figure = figures.GetFirstFigure(); figure; figure = figures.GetNextFigure(figure))
    if (figure->firstVertex() && figure->firstVertex()->pnt.name == first) return figure;
  return nullptr;
}

/// The figure from the point becomes the one that measured points extend, linework on.
linear_info* Extend(CQuenterlodeApp& app, const QString& first) {
  CFigures& figures = app.GetDocument().GetFigures();
  linear_info* figure = FigureFrom(figures, first);
  if (!figure) return nullptr;
  figures.SetActiveFigure(figure->id);
  app.SetLineworkMode(2332);
  return figure;
}

QStringList NamesOf(const linear_info* figure) {
  QStringList names;
  if (figure)
    for (const segment_pnt& vertex : figure->vertices) names << vertex.pnt.name;
  return names;
}

QString VertexName(const CLineCmdBar& bar) { return bar.Vertex() ? bar.Vertex()->pnt.name : QString(); }

const std::vector<int> kEveryCommand = {
    CLineCmdBar::kClose,        CLineCmdBar::kContinue,      CLineCmdBar::kReverse,      CLineCmdBar::kCloseFigure,
    CLineCmdBar::kFinish,       CLineCmdBar::kDeleteSegment, CLineCmdBar::kDeleteFigure, CLineCmdBar::kCurves,
    CLineCmdBar::kDrawOn,       CLineCmdBar::kPartition,     CLineCmdBar::kOffset,       CLineCmdBar::kStake,
    CLineCmdBar::kChooseFigure, CLineCmdBar::kStorePoints,   CLineCmdBar::kReport};

/// The commands whose buttons are enabled.
std::set<int> EnabledCommands(const CLineCmdBar& bar) {
  std::set<int> enabled;
  for (const int id : kEveryCommand)
    if (bar.Button(id)->isEnabled()) enabled.insert(id);
  return enabled;
}

std::set<int> VisibleCommands(const CLineCmdBar& bar) {
  std::set<int> visible;
  for (const int id : kEveryCommand)
    if (bar.Button(id)->isVisible()) visible.insert(id);
  return visible;
}

/// Runs the program on a Site of those figures: `work` gets the program, its frame and the line command bar,
/// and `screens` expects the screens that it opens.
void RunOnFigures(const std::vector<std::vector<int>>& figures,
                  const std::function<void(CQuenterlodeApp&, CMainFrame&, CLineCmdBar&)>& work,
                  const std::function<void(ScreenDriver&)>& screens = {}) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeFigureSite(home, figures));
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CMainFrame& frame = *app.GetFrame();
        work(app, frame, BarOf(frame));
      },
      screens);
}

}  // namespace

TEST(FigureCommands, ATappedFigureOpensTheBarOnItsSegmentWithTheFigureCommandsInTheTopoRowsArrangement) {
  RunOnFigures({{1, 2, 3, 4}}, [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
    const linear_info* figure = app.GetDocument().GetFigures().GetFirstFigure();
    ASSERT_NE(figure, nullptr);
    TapSegment(frame, 2);
    EXPECT_EQ(frame.GetFrameMode(), 6);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(VertexName(bar), "2");
    EXPECT_TRUE(frame.MapView().StatusText().endsWith(": 2 to 3")) << frame.MapView().StatusText().toStdString();
    // Topo row 1: one row.
    EXPECT_EQ(VisibleCommands(bar),
              (std::set<int>{CLineCmdBar::kClose, CLineCmdBar::kPartition, CLineCmdBar::kDeleteFigure,
                             CLineCmdBar::kDeleteSegment, CLineCmdBar::kOffset, CLineCmdBar::kStake}));
    bar.OnCommand(CLineCmdBar::kClose);
    EXPECT_EQ(frame.GetFrameMode(), 3);
    EXPECT_TRUE(frame.MapView().StatusText().isEmpty());
    EXPECT_EQ(bar.Vertex(), nullptr);

    // Topo row 3: two rows with every command but the drawing's store.
    frame.ShowTopoToolbars(1, 3);
    TapSegment(frame, 1);
    EXPECT_EQ(VertexName(bar), "1");
    std::set<int> all(kEveryCommand.begin(), kEveryCommand.end());
    all.erase(CLineCmdBar::kStorePoints);
    EXPECT_EQ(VisibleCommands(bar), all);
    EXPECT_EQ(
        EnabledCommands(bar),
        (std::set<int>{CLineCmdBar::kClose, CLineCmdBar::kContinue, CLineCmdBar::kReverse, CLineCmdBar::kCloseFigure,
                       CLineCmdBar::kFinish, CLineCmdBar::kDeleteSegment, CLineCmdBar::kDeleteFigure,
                       CLineCmdBar::kCurves, CLineCmdBar::kDrawOn, CLineCmdBar::kPartition, CLineCmdBar::kOffset,
                       CLineCmdBar::kStake, CLineCmdBar::kChooseFigure, CLineCmdBar::kReport}));
    EXPECT_TRUE(bar.SegmentReportText().contains("1 - 2")) << bar.SegmentReportText().toStdString();

    int staked = 0;
    app.Commands().stakeFigure = [&](int id, int vertexIndex) {
      staked = id;
      EXPECT_EQ(vertexIndex, 1);
      return true;
    };
    bar.OnCommand(CLineCmdBar::kStake);
    EXPECT_EQ(staked, figure->id) << "the stake line dialog opens on the figure";
    bar.OnCommand(CLineCmdBar::kClose);
  });
}

// While the connected instrument locates by itself, staking from the bar lays out a pipe through a wall along
// the tapped segment: the pipe dialog opens with that segment as its line, not the stake line dialog.
TEST(FigureCommands, StakingWhileTheInstrumentLocatesByItselfLaysOutAPipeAlongTheSegment) {
  RunOnFigures({{1, 2, 3, 4}}, [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
    const linear_info* figure = app.GetDocument().GetFigures().GetFirstFigure();
    ASSERT_NE(figure, nullptr);
    app.SetInstrumentKind(2);
    T2* driver = app.GetT2();
    ASSERT_NE(driver, nullptr);
    driver->SetAutoLocation(true);
    driver->isConnected = 1;
    CSurveyController* controller = app.GetSurveyController();
    ASSERT_NE(controller, nullptr);
    COrientate& setup = controller->currentSetup;
    setup.SetOccupiedPoint("1");
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
    ASSERT_EQ(setup.IsComplete(1), 1);

    TapSegment(frame, 2);
    ASSERT_EQ(VertexName(bar), "2");
    bar.OnCommand(CLineCmdBar::kStake);
    EXPECT_EQ(app.GetStkManager().GetStakeMode(), static_cast<int>(StakeMode::Pipe));
    CAutoLocPipeDlg* pipe = app.AutoLayout().PipeDialog();
    ASSERT_NE(pipe, nullptr) << "the pipe dialog opens";
    EXPECT_TRUE(pipe->isVisible());
    ASSERT_TRUE(pipe->Picked());
    EXPECT_EQ(pipe->Picked()->figureId, figure->id);
    EXPECT_EQ(pipe->Picked()->from.name, "2");
    EXPECT_EQ(pipe->Picked()->to.name, "3");
    const auto* select = dynamic_cast<CSelectLineToolbar*>(frame.Bar(FrameBar::SelectLineToolbar));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->ChosenSegment(), &*std::next(figure->vertices.begin())) << "the staked line is the chosen one";

    // The picked line is the segment from 2 to 3 wherever it stands in the figure, and none once it has gone.
    CSvPnts& store = app.GetPointStore();
    ASSERT_EQ(store.DeletePoint(store.FindPoint("1"), false), 1);
    std::optional<PickedSegmentInfo> line = app.AutoLayout().ResolveLine(*pipe->Picked());
    ASSERT_TRUE(line) << "an earlier vertex deleted";
    EXPECT_EQ(line->firstName, "2");
    EXPECT_EQ(line->nextName, "3");
    ASSERT_EQ(store.DeletePoint(store.FindPoint("3"), false), 1);
    EXPECT_FALSE(app.AutoLayout().ResolveLine(*pipe->Picked())) << "2 and 3 no longer join";

    // A project that closes takes the picked line and the dialog with it.
    app.ResetAutoLocator();
    EXPECT_FALSE(pipe->Picked());
    EXPECT_FALSE(pipe->isVisible());
    pipe->reject();
    if (auto* stake = dynamic_cast<CStakeBar*>(frame.Bar(FrameBar::StakeBar))) stake->EndStaking(1);
    driver->isConnected = 0;
  });
}

TEST(FigureCommands, AVertexFreedUnderTheBarLeavesItWithNothingToActOn) {
  RunOnFigures({{1, 2, 3, 4}}, [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
    TapSegment(frame, 2);
    ASSERT_EQ(VertexName(bar), "2");
    // Deleting point 2 takes the segments on both sides of it, and the bar's vertex with them.
    CSvPnts& store = app.GetPointStore();
    ASSERT_EQ(store.DeletePoint(store.FindPoint("2"), false), 1);
    EXPECT_EQ(NamesOf(app.GetDocument().GetFigures().GetFirstFigure()), QStringList({"3", "4"}));
    EXPECT_EQ(bar.Vertex(), nullptr);
    EXPECT_EQ(EnabledCommands(bar), std::set<int>{CLineCmdBar::kClose});
    // Nothing acts on the freed vertex: no question, no report.
    for (const int id : kEveryCommand)
      if (id != CLineCmdBar::kClose) bar.OnCommand(id);
    EXPECT_EQ(NamesOf(app.GetDocument().GetFigures().GetFirstFigure()), QStringList({"3", "4"}));
    bar.OnCommand(CLineCmdBar::kClose);
    EXPECT_EQ(frame.GetFrameMode(), 3);
  });
}

TEST(FigureCommands, ReverseAndCurvesKeepTheBarOnTheSegmentItWasOn) {
  RunOnFigures(
      {{1, 2, 3, 4}},
      [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
        const CFigures& figures = app.GetDocument().GetFigures();
        TapSegment(frame, 2);
        bar.OnCommand(CLineCmdBar::kReverse);
        EXPECT_EQ(NamesOf(figures.GetFirstFigure()), QStringList({"4", "3", "2", "1"}));
        EXPECT_EQ(VertexName(bar), "3") << "the segment 2 - 3, now from 3";
        EXPECT_TRUE(frame.MapView().StatusText().endsWith(": 3 to 2"));
        // Yes curves the straight figure, Yes again straightens it, No leaves it.
        bar.OnCommand(CLineCmdBar::kCurves);
        EXPECT_TRUE(CFigures::HasCurvedVertex(figures.GetFirstFigure()));
        bar.OnCommand(CLineCmdBar::kCurves);
        EXPECT_FALSE(CFigures::HasCurvedVertex(figures.GetFirstFigure()));
        bar.OnCommand(CLineCmdBar::kCurves);
        EXPECT_FALSE(CFigures::HasCurvedVertex(figures.GetFirstFigure()));
        EXPECT_EQ(VertexName(bar), "3");
        bar.OnCommand(CLineCmdBar::kClose);
      },
      [](ScreenDriver& driver) {
        for (const char* answer : {"Yes", "Yes", "No"})
          driver.Expect("CPrompt", [answer](Screen& screen) {
            EXPECT_EQ(screen.Title(), CLoadStr(text::LineBarCurvesTitle));
            screen.Tap(answer);
          });
      });
}

TEST(FigureCommands, CloseIsAskedThreeWaysAndAFigureTooShortToCloseStaysOpen) {
  RunOnFigures(
      {{1, 2, 3, 4}, {5, 6}, {7, 8, 9}},
      [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
        const CFigures& figures = app.GetDocument().GetFigures();
        linear_info* four = FigureFrom(figures, "1");
        linear_info* two = FigureFrom(figures, "5");
        linear_info* three = Extend(app, "7");
        ASSERT_TRUE(four && two && three);

        TapSegment(frame, 2);
        bar.OnCommand(CLineCmdBar::kCloseFigure);  // Cancel
        EXPECT_EQ(NamesOf(four), QStringList({"1", "2", "3", "4"}));
        bar.OnCommand(CLineCmdBar::kCloseFigure);  // No: closed, still open for points
        EXPECT_EQ(NamesOf(four), QStringList({"1", "2", "3", "4", "1"}));
        EXPECT_EQ(four->closed, 1);
        EXPECT_EQ(four->finished, 0);
        bar.OnCommand(CLineCmdBar::kReverse);
        EXPECT_EQ(NamesOf(four), QStringList({"1", "2", "3", "4", "1"})) << "a closed figure is not reversed";
        EXPECT_EQ(frame.GetFrameMode(), 6);

        TapSegment(frame, 5);
        ASSERT_EQ(VertexName(bar), "5");
        bar.OnCommand(CLineCmdBar::kCloseFigure);  // Yes, refused
        EXPECT_EQ(NamesOf(two), QStringList({"5", "6"}));
        EXPECT_EQ(two->finished, 0) << "a figure that could not be closed is not finished either";

        TapSegment(frame, 7);
        bar.OnCommand(CLineCmdBar::kCloseFigure);  // Yes: closed and finished, which ends linework
        EXPECT_EQ(NamesOf(three), QStringList({"7", "8", "9", "7"}));
        EXPECT_EQ(three->finished, 1);
        EXPECT_EQ(app.Linework().LineworkMode(), 0);
        EXPECT_EQ(figures.GetActiveFigure(), nullptr);
        EXPECT_EQ(frame.GetFrameMode(), 3) << "ending linework hides the bar";
      },
      [](ScreenDriver& driver) {
        const auto answer = [&driver](const char* caption) {
          driver.Expect("CPrompt", [caption](Screen& screen) {
            EXPECT_EQ(screen.Title(), CLoadStr(text::LineBarCloseTitle));
            screen.Tap(caption);
          });
        };
        answer("Cancel");
        answer("No");
        answer("Yes");
        driver.Expect("CPrompt", [](Screen& screen) {
          EXPECT_EQ(screen.Message(), CLoadStr(text::CloseFigureTooShort));
          screen.Tap("OK");
        });
        answer("Yes");
      });
}

TEST(FigureCommands, FinishContinueDeleteAndChooseWorkOnTheBarsFigure) {
  int chooseNumber = 0;
  RunOnFigures(
      {{1, 2, 3, 4}, {5, 6}, {7, 8, 9}},
      [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
        const CFigures& figures = app.GetDocument().GetFigures();
        linear_info* three = Extend(app, "7");
        ASSERT_NE(three, nullptr);

        // Finishing the active figure ends linework; the bar stays on it.
        TapSegment(frame, 7);
        bar.OnCommand(CLineCmdBar::kFinish);
        EXPECT_EQ(three->finished, 1);
        EXPECT_EQ(app.Linework().LineworkMode(), 0);
        EXPECT_EQ(frame.GetFrameMode(), 6);
        EXPECT_EQ(VertexName(bar), "7");
        // Continuing makes it the figure that new points extend.
        bar.OnCommand(CLineCmdBar::kContinue);
        EXPECT_EQ(three->finished, 0);
        EXPECT_EQ(figures.GetActiveFigure(), three);
        EXPECT_EQ(app.Linework().LineworkMode(), 2332);
        EXPECT_EQ(app.SurveyState().currentFigureId, three->id);
        ASSERT_NE(app.TopoBar(), nullptr);
        EXPECT_EQ(app.TopoBar()->FigureLabel(), CFigures::GetFigureLabel(three));

        // Deleting the middle segment splits the figure; the bar has nothing left to act on.
        TapSegment(frame, 2);
        bar.OnCommand(CLineCmdBar::kDeleteSegment);
        EXPECT_EQ(NamesOf(FigureFrom(figures, "1")), QStringList({"1", "2"}));
        EXPECT_EQ(NamesOf(FigureFrom(figures, "3")), QStringList({"3", "4"}));
        EXPECT_EQ(bar.Vertex(), nullptr);
        EXPECT_EQ(EnabledCommands(bar), std::set<int>{CLineCmdBar::kClose});
        EXPECT_TRUE(frame.MapView().StatusText().isEmpty());

        TapSegment(frame, 5);
        bar.OnCommand(CLineCmdBar::kDeleteFigure);
        EXPECT_EQ(FigureFrom(figures, "5"), nullptr);
        EXPECT_EQ(bar.Vertex(), nullptr);

        // Another figure from the list: the bar moves to its first segment.
        TapSegment(frame, 7);
        chooseNumber = FigureFrom(figures, "3")->codeNumber;
        bar.OnCommand(CLineCmdBar::kChooseFigure);
        EXPECT_EQ(VertexName(bar), "3");
        EXPECT_TRUE(frame.MapView().StatusText().endsWith(": 3 to 4"));
        bar.OnCommand(CLineCmdBar::kClose);
      },
      [&](ScreenDriver& driver) {
        driver
            .Expect("CPrompt",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Title(), CLoadStr(text::LineBarFinishTitle));
                      screen.Tap("Yes");
                    })
            .Expect("CPrompt",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Title(), CLoadStr(text::LineBarDeleteSegmentTitle));
                      screen.Tap("OK");
                    })
            .Expect("CPrompt",
                    [](Screen& screen) {
                      EXPECT_EQ(screen.Title(), CLoadStr(text::DeleteFigureTitle));
                      screen.Tap("Yes");
                    })
            .Expect("CFigureListDlg", [&](Screen& screen) {
              for (int row = 1; row <= screen.RowCount(); ++row)
                if (screen.Row(row)[0] == QString::number(chooseNumber)) screen.TapRow(row);
              screen.Tap("OK");
            });
      });
}

TEST(FigureCommands, TheActiveFigureIsMarkedOnTheMapAsTheTopoBarFollowsItsLastVertex) {
  RunOnFigures({{1, 2, 3, 4}, {5, 6}}, [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar&) {
    CFigures& figures = app.GetDocument().GetFigures();
    QLMView& view = frame.MapView();
    scene::Scene& scene = view.GetScene();
    // The pieces of the active-figure overlay: one for each segment of the figure it marks.
    const auto markedPieces = [&] {
      const scene::Key overlay =
          scene.FindSubsegment(scene.FindSubsegment(view.Model().SceneSegment(), "workarea"), "activefig");
      return overlay == scene::kNoKey ? 0 : static_cast<int>(scene.Subsegments(overlay).size());
    };
    figures.SetActiveFigure(FigureFrom(figures, "1")->id);
    EXPECT_EQ(markedPieces(), 3);
    figures.SetActiveFigure(FigureFrom(figures, "5")->id);
    EXPECT_EQ(markedPieces(), 1);
    figures.SetActiveFigure(0);
    EXPECT_EQ(markedPieces(), 0);
  });
}

TEST(FigureCommands, ASegmentIsDividedIntoSevenAndAPointIsStoredAtAStationAndOffsetOfTheFigure) {
  RunOnFigures({{1, 2, 3}}, [&](CQuenterlodeApp& app, CMainFrame& frame, CLineCmdBar& bar) {
    const auto pointAt = [&app](double easting, double northing) {
      Pnt found;
      for (int n = 1; n < 30; ++n)
        if (app.GetPointStore().GetPntByName(found, QString::number(n)) == 1 &&
            std::abs(found.easting - easting) < 1e-6 && std::abs(found.northing - northing) < 1e-6)
          return true;
      return false;
    };
    TapSegment(frame, 1);
    ASSERT_TRUE(bar.IsCommandEnabled(CLineCmdBar::kPartition));
    bar.OnCommand(CLineCmdBar::kPartition);
    EXPECT_EQ(frame.GetFrameMode(), kModeLinePartition);
    auto* partition = dynamic_cast<CLinePartitionToolbar*>(frame.Bar(FrameBar::LinePartitionToolbar));
    ASSERT_NE(partition, nullptr);
    EXPECT_TRUE(partition->isVisible());
    partition->ValueField()->setText("7");
    partition->ValueField()->Commit();
    partition->OnStore();
    EXPECT_EQ(app.GetPointStore().GetCount(), 3 + 6);
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(pointAt(EastingOf(1) + 10.0 * i / 7, kNorthing)) << i;
    partition->OnClose();
    EXPECT_EQ(frame.GetFrameMode(), kModeTopo);

    TapSegment(frame, 2);
    bar.OnCommand(CLineCmdBar::kOffset);
    EXPECT_EQ(frame.GetFrameMode(), kModeOffset);
    auto* offset = dynamic_cast<COffsetToolbar*>(frame.Bar(FrameBar::OffsetToolbar));
    ASSERT_NE(offset, nullptr);
    offset->StationField()->setText("15");
    offset->StationField()->Commit();
    offset->OffsetField()->setText("2");
    offset->OffsetField()->Commit();
    offset->OnStore();
    EXPECT_TRUE(pointAt(EastingOf(1) + 15, kNorthing - 2)) << "2 right of the way east";
    offset->PointField()->setText("3");
    offset->PointField()->Commit();
    EXPECT_TRUE(offset->Readout().startsWith("Station 20")) << offset->Readout().toStdString();
    offset->OnClose();
    EXPECT_EQ(frame.GetFrameMode(), kModeTopo);
  });
}
