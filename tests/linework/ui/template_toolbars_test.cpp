#include "linework/ui/template_toolbars.h"

#include "bar_test_job.h"

#include "linework/ui/texts.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using bar_test::At;

/// The job: its points, the names placing takes, and the frame around the bars.
class Job : public bar_test::JobPoints, public ITemplatePlacement, public ITemplateBarHost {
 public:
  QString NextPointName() const override { return QString::number(next); }
  bool PointExists(const QString& name) const override { return points.contains(name); }
  bool StorePoint(Pnt& point) override {
    points[point.name] = point;
    return true;
  }
  void AdvancePastName(const QString& name) override { next = std::max(next, name.toInt() + 1); }
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }

  QLMView* MapView() const override { return view; }
  void SetMouseOperator(int op) override { mouseOperator = op; }
  void EndPickStep() override { mouseOperator = 0; }
  bool BarShown() const override { return shown; }
  void HideBar() override { shown = false; }
  QString ProjectFolder() const override { return folder.path(); }

  QTemporaryDir folder;
  int next = 200;
  int mouseOperator = -1;
  bool shown = true;
  QLMView* view = nullptr;
};

struct TemplateBars : ::testing::Test, bar_test::FiguresOnMap<Job> {
  TemplateBars() {
    Store({At("1", 1000, 1000), At("2", 1000, 1010), At("3", 1010, 1010), At("50", 5000, 5000, 20)});
    house = StraightFigure({"1", "2", "3"});
  }
  /// Writes the house's three points and its line as the template "house.tpl" of the job's folder; asserts.
  void SaveHouseTemplate() {
    CTemplateFile saved(false);
    for (const char* name : {"1", "2", "3"}) saved.AddPoint(job.points[name], job.points[name], 0);
    saved.AddFigure(*house);
    ASSERT_TRUE(saved.writeTemplate(job.folder.filePath("house.tpl")));
  }
  linear_info* house = nullptr;
  ScreenDriver driver;
};

}  // namespace

TEST_F(TemplateBars, SaveCollectsPointsAndLinesAndAFailedWriteKeepsTheBarOpen) {
  CTemplateSaveToolbar bar(units, figures, job);
  bar.Start();
  EXPECT_EQ(job.mouseOperator, 8) << "a window over points and lines to start with";
  EXPECT_FALSE(bar.Button(CTemplateSaveToolbar::kSave)->isEnabled());
  bar.PointPicked(job.points["50"]);
  bar.FigurePicked(*house);
  bar.PointPicked(job.points["1"]);  // already in with the figure
  bar.WindowPickEnded();
  ASSERT_EQ(bar.Template().Entries().size(), 5u);
  EXPECT_EQ(bar.Template().Entries()[0].source.name, "50");
  EXPECT_TRUE(bar.Button(CTemplateSaveToolbar::kSave)->isEnabled());
  EXPECT_NE(bar.Template().Entries()[0].graphicsKey, 0) << "drawn when the window ended";

  // Saving over something that is no file: told, and the bar stays with its template.
  ASSERT_TRUE(QDir(job.folder.path()).mkdir("blocker.tpl"));
  driver
      .Expect("CFileBrowseQV",
              [&](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("blocker");
                screen.Tap("Save");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })  // replace it
      .Expect("CPrompt", [](Screen& screen) {
        EXPECT_TRUE(screen.Message().startsWith("The template ")) << screen.Message().toStdString();
        screen.Tap("OK");
      });
  bar.OnSave();
  driver.Finish();
  EXPECT_TRUE(job.shown);
  EXPECT_EQ(bar.Template().Entries().size(), 5u);

  driver
      .Expect("CFileBrowseQV",
              [&](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("house");
                screen.Tap("Save");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
  bar.OnSave();
  driver.Finish();
  EXPECT_FALSE(job.shown);
  EXPECT_TRUE(QFile::exists(job.folder.filePath("house.tpl")));
}

TEST_F(TemplateBars, ATemplatePointWhoseCoordinateIsNoNumberIsToldAndNothingOpens) {
  // The point went in at northing 0 ("abc"), 1 ("1 234.5") or infinity.
  for (const char* northing : {"abc", "1 234.5", "inf", "1.2.3"}) {
    const QString path = job.folder.filePath("bad.tpl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("Points_Start\r\n  Point,A,10,20,30,\r\n  Point,B,") + northing +
               ",21,31,\r\nPoints_End\r\n");
    file.close();
    CTemplateOpenToolbar bar(units, figures, job, job);
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_EQ(screen.Message(), QSprintf(text::TemplateLineUnread, 3, path)) << northing;
      screen.Tap("OK");
    });
    EXPECT_FALSE(bar.OpenFile(path)) << northing;
    driver.Finish();
    EXPECT_TRUE(bar.Template().IsEmpty()) << northing;
  }
}

TEST_F(TemplateBars, OpenPlacesTheTemplateTurnedOnTheInsertionPointWithTheBaseChosenByTap) {
  ASSERT_NO_FATAL_FAILURE(SaveHouseTemplate());

  CTemplateOpenToolbar bar(units, figures, job, job);
  ASSERT_TRUE(bar.OpenFile(job.folder.filePath("house.tpl")));
  EXPECT_EQ(job.mouseOperator, 2);
  EXPECT_FALSE(bar.Button(CTemplateOpenToolbar::kNext)->isEnabled()) << "no insertion point yet";
  bar.RotationField()->setText("30");
  emit bar.RotationField()->textEdited("30");
  bar.PointPicked(job.points["50"]);
  EXPECT_EQ(bar.PointField()->text(), "50");
  ASSERT_TRUE(bar.Button(CTemplateOpenToolbar::kNext)->isEnabled());
  bar.OnNext();
  EXPECT_EQ(bar.CurrentStep(), CTemplateOpenToolbar::kChooseBase);
  EXPECT_EQ(job.mouseOperator, 5);
  EXPECT_EQ(bar.Button(CTemplateOpenToolbar::kNext)->text(), "Place");

  // The user taps the marker of point 2: it goes on point 50, and the others follow, turned by 30 degrees.
  Key marker = 0;
  for (const TemplateSelect& entry : bar.Template().Entries())
    if (entry.source.name == "2") marker = entry.graphicsKey;
  ASSERT_NE(marker, 0);
  bar.MarkerPicked(marker);
  EXPECT_NEAR(bar.Template().FindPlacedPoint("2")->northing, 5000, 1e-9);
  bar.OnNext();
  EXPECT_FALSE(job.shown);
  ASSERT_TRUE(job.points.contains("200") && job.points.contains("201"));
  EXPECT_FALSE(job.points.contains("202")) << "the base point is not stored again";
  // Point 1 lay 10 west of point 2: turned clockwise by 30 degrees about 50.
  const Pnt& one = job.points["200"];
  EXPECT_NEAR(one.northing, 5000 + 10 * std::sin(M_PI / 6), 1e-6);
  EXPECT_NEAR(one.easting, 5000 - 10 * std::cos(M_PI / 6), 1e-6);
  EXPECT_NEAR(one.elevation, 20, 1e-9);
  ASSERT_EQ(figures.GetFigureCount(), 2);
  QStringList names;
  for (const segment_pnt& v : figures.GetFirstFigure()->vertices) names << v.pnt.name;
  EXPECT_EQ(names.join(u' '), "200 50 201");
  EXPECT_NEAR(bar.Rotation(), 30, 1e-9) << "kept for the next use";
}

// A rotation that does not read, then the insertion point tapped on the map: the rotation stays as typed and
// holds the template back, rather than going back to the rotation before without a word.
TEST_F(TemplateBars, ARotationThatDoesNotReadOutlastsAPointPicked) {
  ASSERT_NO_FATAL_FAILURE(SaveHouseTemplate());
  CTemplateOpenToolbar bar(units, figures, job, job);
  ASSERT_TRUE(bar.OpenFile(job.folder.filePath("house.tpl")));
  bar.RotationField()->setText("1.2.3");
  emit bar.RotationField()->textEdited("1.2.3");
  bar.PointPicked(job.points["50"]);
  EXPECT_EQ(bar.PointField()->text(), "50");
  EXPECT_EQ(bar.RotationField()->text(), "1.2.3");
  EXPECT_FALSE(bar.Button(CTemplateOpenToolbar::kNext)->isEnabled()) << "placed turned by the rotation before";
  bar.RotationField()->setText("30");
  emit bar.RotationField()->textEdited("30");
  EXPECT_TRUE(bar.Button(CTemplateOpenToolbar::kNext)->isEnabled());
  EXPECT_NEAR(bar.Rotation(), 30, 1e-9);
}

/// The template bars under the friendly and the unfriendly project.
class TemplateBarsUnderProject : public TemplateBars, public testing::WithParamInterface<ProjectKind> {};

// The rotation is an angle in the project's angle unit, whatever form directions are shown in: 130 degrees
// typed in a project of quadrant bearings (where a direction typed so would be N30E) or of south azimuths is
// 130 degrees.
TEST_P(TemplateBarsUnderProject, TheRotationIsAnAngleNotADirection) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, units);
  ASSERT_NO_FATAL_FAILURE(SaveHouseTemplate());
  for (const int type : {form.directionType, int{units::kQuadrantBearing}}) {
    SCOPED_TRACE(type);
    units.SetDirectionType(type, false);
    CTemplateOpenToolbar bar(units, figures, job, job);
    ASSERT_TRUE(bar.OpenFile(job.folder.filePath("house.tpl")));
    const QString typed = form.TypedAngle(130);
    bar.RotationField()->setText(typed);
    emit bar.RotationField()->textEdited(typed);
    bar.RotationField()->Commit();
    EXPECT_NEAR(bar.Rotation(), 130, 1e-6) << "typed to six places";
    EXPECT_EQ(bar.RotationField()->text(), units.FormatAngle(130, 0, 0, 0, -1));
  }
}

INSTANTIATE_UNDER_BOTH_PROJECTS(TemplateBarsUnderProject);
