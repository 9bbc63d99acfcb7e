// The topo rows: the description's feature code and the active figure decide the linework mode, the three
// switches follow it, and the tools that the program does not build stay greyed on row 3.

#include "app/topo_toolbars.h"

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/texts.h"

#include "coordsys/geo_coord_sys.h"
#include "landxml/point_texts.h"
#include "linework/figures.h"
#include "measure/survey_controller.h"
#include "support/program_site.h"
#include "ui/edit.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

class TopoRow : public ::testing::Test {
 protected:
  void SetUp() override {
    CGeoCoordSys().SetDictionaryFolder({});
    const QString folder = home.filePath("Site");
    ASSERT_TRUE(app.GetDocument().CreateProject(folder));
    QFile library(folder + "/Site_automap.csv");
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write(kAutomapHeader);
    // FENCE joins its points with lines, KERB with curves; TREE joins nothing.
    library.write("FENCE,Fence,,,,,,,,,,1,,,3,,1\nKERB,Kerb,,,,,,,,,,1,,,3,,0\nTREE,Tree\n");
    library.close();
    app.GetDocument().OnCloseDocument();
    ASSERT_TRUE(app.GetDocument().OnOpenDocument(folder + "/"));
    bar = std::make_unique<CTopoToolbar1>(app);
    bar->Init();
  }
  void TearDown() override {
    bar.reset();
    app.GetDocument().OnCloseDocument();
  }
  void Store(const QString& name, double n, double e) {
    Pnt point;
    point.name = name;
    point.northing = n;
    point.easting = e;
    point.elevation = 10;
    point.description = "FENCE";
    ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    app.Hosts().AddToActiveFigure(point, app.Hosts().GetLineworkMode());
  }
  [[nodiscard]] int Mode() { return app.Linework().LineworkMode(); }
  [[nodiscard]] CFigures& Figures() { return *app.Linework().Figures(); }

  QTemporaryDir home;
  CQuenterlodeApp app;
  std::unique_ptr<CTopoToolbar1> bar;
};

/// Whether the lines of the button's caption stand within its height.
bool WholeLines(const CBtn& button) {
  const auto lines = button.text().count(u'\n') + 1;
  return lines * button.fontMetrics().lineSpacing() <= button.height();
}

}  // namespace

TEST_F(TopoRow, ThePickedCodeDecidesTheModeWhileNoFigureIsActive) {
  const struct {
    const char* code;
    int mode;
  } cases[] = {{"FENCE", kLineworkLine}, {"KERB", kLineworkCurve}, {"TREE", kLineworkOff}, {"NOSUCH", kLineworkOff}};
  for (const auto& [code, mode] : cases) {
    bar->SetDescription(code);
    bar->UpdateLineworkMode();
    EXPECT_EQ(Mode(), mode) << code;
    EXPECT_EQ(bar->Button(CTopoToolbar1::kCmdLine)->isChecked(), mode == kLineworkLine) << code;
    EXPECT_EQ(bar->Button(CTopoToolbar1::kCmdCurve)->isChecked(), mode == kLineworkCurve) << code;
  }
}

TEST_F(TopoRow, AnActiveFigureKeepsLineworkOnAndTheSwitchTurnsItOff) {
  bar->SetDescription("FENCE");
  bar->UpdateLineworkMode();
  Store("1", 1000, 1000);
  Store("2", 1000, 1010);
  ASSERT_NE(Figures().GetActiveFigure(), nullptr);
  app.Linework().SetLineworkMode(kLineworkOff);
  bar->RefreshLinework();
  EXPECT_EQ(Mode(), kLineworkLine) << "with a figure active, a refresh switches linework on";
  EXPECT_EQ(bar->FigureLabel(), CFigures::GetFigureLabel(Figures().GetActiveFigure()));

  bar->OnCommand(CTopoToolbar1::kCmdLine);
  EXPECT_EQ(Mode(), kLineworkOff);
  EXPECT_EQ(Figures().GetActiveFigure(), nullptr);
  EXPECT_EQ(bar->FigureLabel(), CLoadStr(text::TopoLineworkOff));
}

TEST_F(TopoRow, TheArcSwitchWaitsWhileTheFigureEndsOnAnArc) {
  bar->SetDescription("FENCE");
  bar->UpdateLineworkMode();
  Store("1", 1000, 1000);
  Store("2", 1000, 1010);
  bar->RefreshLinework();
  EXPECT_TRUE(bar->Button(CTopoToolbar1::kCmdArc)->isEnabled());
  CFigures::GetLastVertex(Figures().GetActiveFigure())->kind = static_cast<int>(SegmentKind::ArcThrough);
  bar->RefreshLinework();
  EXPECT_FALSE(bar->Button(CTopoToolbar1::kCmdArc)->isEnabled());
}

TEST(TopoRowOnSite, AUsedNameTypedIntoThePointIdBoxGivesTheNextFreeName) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    for (const char* name : {"5", "6"}) {
      Pnt point;
      point.name = name;
      point.northing = point.easting = 1000;
      point.elevation = 10;
      ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
    }
    auto* box = app.GetFrame()->Bar(FrameBar::TopoToolbar1)->findChild<CEditEx*>("pointId");
    ASSERT_NE(box, nullptr);
    const struct {
      const char* typed;
      const char* next;
    } cases[] = {{"5", "7"}, {"12", "12"}, {"", "12"}};
    for (const auto& [typed, next] : cases) {
      box->SetText(typed);
      emit box->Committed(box->text());
      EXPECT_EQ(box->text(), next) << typed;
      QString controllers;
      EXPECT_EQ(app.GetSurveyController()->GetNextPointName(controllers), next) << typed << ": the next shot's name";
    }
  });
}

TEST_F(TopoRow, AnEmptyDescriptionShowsTheNoCodeCaptionAndReadsAsNoDescription) {
  bar->SetDescription(QString());
  EXPECT_EQ(bar->Button(CTopoToolbar1::kCmdDescription)->text(), CLoadStr(text::NoCode));
  bar->SetDescription(CLoadStr(text::NoCode));
  EXPECT_EQ(bar->GetDescription(), CLoadStr(text::NoDescription));
  EXPECT_EQ(app.Hosts().TopoDescription(), CLoadStr(text::NoCode)) << "the caption's text is what is kept";
}

TEST_F(TopoRow, TheRowsUseTheLeft400PixelsAndRowThreeGreysWhatIsNotBuilt) {
  CHiDpi::Program().SetScale(1.0);
  bar->resize(480, 60);
  bar->show();
  const CBtn* description = bar->Button(CTopoToolbar1::kCmdDescription);
  EXPECT_EQ(description->geometry().right() + 1, 400);
  CTopoToolbar3 row3(app);
  row3.resize(480, 40);
  row3.show();
  EXPECT_EQ(row3.Button(CTopoToolbar3::kCmdPattern)->geometry().right() + 1, 400);
  EXPECT_TRUE(row3.Button(CTopoToolbar3::kCmdMainMenu)->isEnabled());
  for (const int id : {CTopoToolbar3::kCmdDraw, CTopoToolbar3::kCmdInverse, CTopoToolbar3::kCmdPattern})
    EXPECT_EQ(row3.Button(id)->isEnabled(), app.Commands().HasCommand(id)) << id;
}

TEST_F(TopoRow, RowOneStandsOnTwoRowsWhereNoControlCoversAnotherAndEveryCaptionFits) {
  const struct {
    double scale;
    int width;
  } sizes[] = {{1.0, 320}, {2.0, 480}, {2.0, 640}, {2.0, 1024}};
  for (const auto& [scale, width] : sizes) {
    SCOPED_TRACE(width);
    CHiDpi::Program().SetScale(scale);
    // The frame's scale change restyles the program's fields before its bars take the scale.
    theme::Apply(*qApp);
    bar->ApplyScaling();
    bar->resize(width, bar->minimumHeight());
    bar->show();
    EXPECT_GE(bar->minimumHeight(), 2 * CHiDpi::Program().ScaleY(22)) << "two rows of tap targets";
    const std::vector<QWidget*> controls = {
        bar->Button(CTopoToolbar1::kCmdLine),     bar->Button(CTopoToolbar1::kCmdCurve),
        bar->Button(CTopoToolbar1::kCmdArc),      bar->Button(CTopoToolbar1::kCmdFigure),
        bar->Button(CTopoToolbar1::kCmdMainMenu), bar->findChild<QLabel*>(),
        bar->findChild<QWidget*>("pointId"),      bar->Button(CTopoToolbar1::kCmdDescription)};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      ASSERT_NE(controls[i], nullptr) << i;
      EXPECT_TRUE(bar->rect().contains(controls[i]->geometry())) << i;
      EXPECT_GE(controls[i]->height(), CHiDpi::Program().ScaleY(20)) << i;
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry())) << i << " and " << j;
    }
    const CBtn* line = bar->Button(CTopoToolbar1::kCmdLine);
    for (const int id : {CTopoToolbar1::kCmdLine, CTopoToolbar1::kCmdCurve, CTopoToolbar1::kCmdArc,
                         CTopoToolbar1::kCmdFigure, CTopoToolbar1::kCmdDescription}) {
      const CBtn* button = bar->Button(id);
      EXPECT_FALSE(button->text().isEmpty()) << id;
      EXPECT_TRUE(button->CaptionFits()) << id << " " << button->text().toStdString();
      if (id != CTopoToolbar1::kCmdFigure && id != CTopoToolbar1::kCmdDescription) {
        EXPECT_EQ(button->IconShown(), line->IconShown()) << id << ": the three switches show their pictures alike";
      }
    }
  }
  CHiDpi::Program().SetScale(1.0);
}

TEST_F(TopoRow, RowThreesCrossSaysItOpensTheMainMenuAtEveryWidth) {
  // The program's scale and the row's width on the small screen, the tall one and the wide one.
  const struct {
    double scale;
    int width;
  } sizes[] = {{1.0, 320}, {2.0, 480}, {2.0, 1024}};
  CTopoToolbar3 row3(app);
  const CBtn* menu = row3.Button(CTopoToolbar3::kCmdMainMenu);
  for (const auto& [scale, width] : sizes) {
    SCOPED_TRACE(width);
    CHiDpi::Program().SetScale(scale);
    row3.ApplyScaling();
    row3.resize(width, row3.minimumHeight());
    row3.show();
    EXPECT_EQ(menu->text().replace(u'\n', u' '), CLoadStr(text::TopoMenu));
    EXPECT_TRUE(menu->CaptionFits());
    EXPECT_TRUE(WholeLines(*menu)) << "not cut at its bottom";
    EXPECT_EQ(row3.minimumHeight(), 2 * CHiDpi::Program().ScaleY(22) + CHiDpi::Program().ScaleY(1))
        << "as high as row 1, so that the map keeps its place when row 3 takes row 1's";
  }
  // Row 2's four captions read whole too, the menu's giving up the product's name where it must.
  CTopoToolbar2 row2(app);
  for (const auto& [scale, width] : sizes) {
    SCOPED_TRACE(width);
    CHiDpi::Program().SetScale(scale);
    row2.ApplyScaling();
    row2.resize(width, row2.minimumHeight());
    row2.show();
    for (const int id : {CTopoToolbar2::kCmdRow1, CTopoToolbar2::kCmdMainMenu, CTopoToolbar2::kCmdViewControl,
                         CTopoToolbar2::kCmdInstrumentBar})
      EXPECT_TRUE(row2.Button(id)->CaptionFits() && WholeLines(*row2.Button(id)))
          << id << " " << row2.Button(id)->text().toStdString();
  }
  CHiDpi::Program().SetScale(1.0);
}
