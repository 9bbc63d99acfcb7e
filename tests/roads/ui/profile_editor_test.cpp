#include "roads/ui/profile_editor.h"

#include "landxml/profile.h"
#include "map/ui/preview_control.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "road_test_host.h"
#include "roads/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/texts.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using lx::ElementKind;

namespace {

struct Editor {
  TestRoadHost host;
  CKWDialog owner;
  CProfileEditor editor{host};
  std::vector<int> closed;
  explicit Editor(ProjectKind project = ProjectKind::Friendly) {
    UseProject(FormOf(project), host.units);
    QObject::connect(&editor, &CProfileEditor::Closed, [this](int accepted) { closed.push_back(accepted); });
    editor.ShowModeless();
    editor.EditProfile(host.road, *host.profile, &owner);
    QCoreApplication::processEvents();
  }
  CGridCtrl& Grid() { return *editor.Grid(); }
  QString Cell(int row, int column) { return Grid().GetItemText(row, column); }
  void Edit(int row, int column, const QString& text) {
    Grid().SetItemText(row, column, text);
    editor.OnGridEndEdit(row, column, text);
  }
  /// OK or Cancel of the bottom row, as the user presses it.
  void Press(int id) {
    for (QObject* child : editor.Body()->children())
      if (auto* button = qobject_cast<CBtn*>(child); button && button->Id() == id) button->click();
    QCoreApplication::processEvents();
  }
  lx::PVI& At(int index) { return *host.profile->PVIElements().GetAt(index); }
  QString Length(double value) const { return host.units.FormatDistance(value); }
  void TypeStation(const QString& station) {
    editor.StationField()->setText(station);
    editor.StationField()->Commit();
  }
};

/// The segment names below a segment.
QStringList Subsegments(const scene::Scene& s, scene::Key segment) {
  QStringList names;
  for (const scene::Key key : s.Contents(segment, scene::Filter::Parse("segments"))) names << s.NameOf(key);
  return names;
}

/// The editor under the friendly and the unfriendly project: stations, elevations and lengths are typed and
/// shown in the project's unit, in which the road is held; grades are the same in every unit.
class ProfileEditorUnderProject : public testing::TestWithParam<ProjectKind> {};

}  // namespace

TEST_P(ProfileEditorUnderProject, ShowsTheRoadsGradesHighPointAndTheElevationAtATypedStation) {
  Editor e(GetParam());
  EXPECT_EQ(e.editor.GetTitle(), CLoadStr(text::ProfileTitle) + "FG");
  ASSERT_EQ(e.Grid().GetRowCount(), 3);
  EXPECT_EQ(e.Cell(2, CProfileEditor::kKindColumn), CLoadStr(text::ProfileSymmetricCurve));
  EXPECT_EQ(e.Cell(1, CProfileEditor::kGradeColumn), "");
  EXPECT_EQ(e.Cell(2, CProfileEditor::kGradeColumn), "2.0000");
  EXPECT_EQ(e.Cell(3, CProfileEditor::kGradeColumn), "-1.0000");
  EXPECT_EQ(e.Cell(2, CProfileEditor::kLengthColumn), e.Length(100));

  e.TypeStation("150");
  EXPECT_NEAR(e.editor.Elevation(), 102.625, 1e-9);
  EXPECT_EQ(e.editor.ElevationField()->text(), e.Length(102.625));
  e.TypeStation("400");
  EXPECT_TRUE(IsUndefined(e.editor.Elevation())) << "outside the profile";
  EXPECT_EQ(e.editor.ElevationField()->text(), "");

  e.editor.Button(CProfileEditor::kHighLow)->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(e.Grid().GetRowCount(), 3);
  EXPECT_EQ(e.Cell(2, 0), CLoadStr(text::ProfileHighPoint));
  EXPECT_EQ(e.Cell(2, 1), "166.667");
  EXPECT_EQ(e.Cell(2, 2), e.Length(102.667));
  EXPECT_FALSE(e.editor.Button(CProfileEditor::kAdd)->isEnabled()) << "no adding to the high/low table";
  e.editor.OnGridClicked(2, 0);
  EXPECT_NEAR(e.editor.Elevation(), 102.6667, 1e-4) << "a tap on a high point takes its station";
}

// The friendly project turns to US survey feet while the editor is open: the curve's length of 100 and the
// elevation 102.625 at the station 150 are the same numbers in the new unit, shown in it.
TEST(ProfileEditor, ItsGridAndFieldsAreShownInTheNewUnitWhenTheUnitsChange) {
  Editor e;
  e.host.units.SetDistancePrecision(3, false);
  e.TypeStation("150");
  ASSERT_EQ(e.Cell(2, CProfileEditor::kLengthColumn).toStdString(), "100.000m");
  ASSERT_EQ(e.editor.ElevationField()->text().toStdString(), "102.625m");
  e.host.units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(e.Cell(2, CProfileEditor::kLengthColumn).toStdString(), "100.000'");
  EXPECT_EQ(e.Cell(2, CProfileEditor::kGradeColumn).toStdString(), "2.0000");
  EXPECT_EQ(e.editor.ElevationField()->text().toStdString(), "102.625'");
}

TEST(ProfileEditor, AnEditRecomputesEveryGradeAndCircularCurvesCantBeTypedInto) {
  Editor e;
  e.Edit(2, CProfileEditor::kStationColumn, "100");
  EXPECT_EQ(e.At(1).getStation(), 100);
  EXPECT_EQ(e.Cell(2, CProfileEditor::kGradeColumn), "3.0000");
  EXPECT_EQ(e.Cell(3, CProfileEditor::kGradeColumn), "-0.7500") << "the next row's grade follows too";
  e.Edit(2, CProfileEditor::kElevationColumn, "");
  EXPECT_TRUE(IsUndefined(e.At(1).getElevation())) << "an emptied cell stores the undefined value";
  EXPECT_EQ(e.Cell(2, CProfileEditor::kGradeColumn), "") << "no grade from an undefined elevation";
  EXPECT_EQ(e.Cell(3, CProfileEditor::kGradeColumn), "");
  EXPECT_EQ(e.editor.Selected(), &e.At(1));

  // A circular curve from a file: shown, with every cell read-only.
  auto circular = std::make_unique<lx::CircCurve>(e.host.profile);
  circular->setStation(250);
  circular->setElevation(102);
  circular->setRadius(3000);
  circular->setLength(40);
  e.host.profile->PVIElements().InsertAt(2, std::move(circular));
  e.editor.RefillGrid();
  EXPECT_EQ(e.Cell(3, CProfileEditor::kKindColumn), CLoadStr(text::ProfileCircularCurve));
  for (int column = CProfileEditor::kStationColumn; column <= CProfileEditor::kLengthOutColumn; ++column) {
    const QModelIndex index = e.Grid().model()->index(2, column);
    EXPECT_FALSE(e.Grid().model()->flags(index) & Qt::ItemIsEditable) << column;
  }
  e.Edit(3, CProfileEditor::kLengthOutColumn, "9");
  EXPECT_EQ(static_cast<lx::CircCurve&>(e.At(2)).getRadius(), 3000) << "the length-out cell never writes the radius";
}

TEST(ProfileEditor, OkRefusesAPviWithoutElevationOrStationsThatDontIncreaseAndSelectsTheRow) {
  const struct {
    const char* what;
    int row, column;
    const char* typed;
  } cases[] = {{"a PVI without elevation", 3, CProfileEditor::kElevationColumn, ""},
               {"stations that don't increase", 3, CProfileEditor::kStationColumn, "120"}};
  for (const auto& c : cases) {
    Editor e;
    e.Edit(c.row, c.column, c.typed);
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(text::ProfileInvalid));
      screen.Tap(CLoadStr(text::Ok));
    });
    e.Press(IdOk);
    driver.Finish();
    EXPECT_TRUE(e.editor.isVisible()) << c.what << ": the editor stays open";
    EXPECT_TRUE(e.closed.empty()) << c.what;
    EXPECT_EQ(e.Grid().GetSelectedRow(), c.row) << c.what;
    EXPECT_EQ(e.editor.Selected(), &e.At(c.row - 1)) << c.what;
  }
}

TEST(ProfileEditor, AddInsertDeleteAndCancelRestoreTheProfileAsOpened) {
  Editor e;
  {
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::ProfileUnsymmetricCurve)); });
    e.editor.Button(CProfileEditor::kAdd)->click();
    QCoreApplication::processEvents();
    driver.Finish();
  }
  ASSERT_EQ(e.host.profile->PVIElements().GetCount(), 4);
  EXPECT_EQ(e.At(3).kind(), ElementKind::UnsymParaCurve);
  EXPECT_EQ(e.Cell(4, CProfileEditor::kStationColumn), "") << "a new element's values are empty until typed";

  e.editor.AddElement(CProfileEditor::kNewPvi, false);
  EXPECT_EQ(e.host.profile->PVIElements().GetCount(), 4) << "insert adds nothing without a selection";
  e.editor.OnGridClicked(2, CProfileEditor::kKindColumn);
  EXPECT_TRUE(e.editor.Button(CProfileEditor::kInsert)->isEnabled());
  e.editor.AddElement(CProfileEditor::kNewPvi, false);
  ASSERT_EQ(e.host.profile->PVIElements().GetCount(), 5);
  EXPECT_EQ(e.At(1).kind(), ElementKind::PVI) << "inserted before the selected curve";
  EXPECT_EQ(e.editor.Selected(), nullptr);

  e.editor.OnGridClicked(1, 1);
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(),
                QSprintf(CLoadStr(text::ProfileDeleteQuestion), QString("0.000"), QString("100.000m")));
      screen.Tap(CLoadStr(text::Yes));
    });
    e.editor.OnDelete();
    driver.Finish();
  }
  EXPECT_EQ(e.host.profile->PVIElements().GetCount(), 4);
  e.Edit(2, CProfileEditor::kElevationColumn, "110");

  e.editor.OnGridClicked(0, 0);
  EXPECT_EQ(e.editor.Selected(), nullptr) << "a tap on the header clears the selection";
  e.editor.OnDelete();

  e.Press(IdCancel);
  ASSERT_EQ(e.closed, std::vector<int>{0});
  ASSERT_EQ(e.host.profile->PVIElements().GetCount(), 3);
  EXPECT_EQ(e.At(0).getStation(), 0);
  EXPECT_EQ(e.At(0).getElevation(), 100);
  EXPECT_EQ(e.At(1).kind(), ElementKind::ParaCurve);
  EXPECT_EQ(static_cast<lx::ParaCurve&>(e.At(1)).getLength(), 100);
  EXPECT_EQ(e.At(2).getElevation(), 101.5);
  EXPECT_FALSE(e.editor.isVisible());
  EXPECT_TRUE(e.owner.isVisible()) << "the road settings come back";
}

TEST(ProfileEditor, TheGraphMarksTheStationAndASelectedCurvesEnds) {
  Editor e;
  const scene::Scene& s = e.host.view.GetScene();
  const scene::Key graph = e.editor.GraphControl()->GetKey();
  ASSERT_NE(graph, 0);
  EXPECT_TRUE(Subsegments(s, graph).contains("sta"));
  const auto box = e.editor.GraphBox();
  EXPECT_NEAR(box[0], 0, 1e-9);
  EXPECT_NEAR(box[1], 300, 1e-9);
  EXPECT_NEAR(box[2], 100, 1e-9);

  e.editor.OnGridClicked(2, 1);
  EXPECT_EQ(e.editor.Station(), 150);
  scene::Key sta = 0;
  for (const scene::Key key : s.Contents(graph, scene::Filter::Parse("segments")))
    if (s.NameOf(key) == "sta") sta = key;
  ASSERT_NE(sta, 0);
  EXPECT_EQ(Subsegments(s, sta), (QStringList{"bvc", "evc"}));

  e.editor.OnGridClicked(1, 1);
  for (const scene::Key key : s.Contents(graph, scene::Filter::Parse("segments")))
    if (s.NameOf(key) == "sta") sta = key;
  EXPECT_TRUE(Subsegments(s, sta).isEmpty()) << "a PVI has no curve ends";

  // A flat profile: the elevation range is widened to 2.
  for (auto& element : e.host.profile->PVIElements()) element->setElevation(50);
  e.editor.DrawGraph();
  EXPECT_NEAR(e.editor.GraphBox()[3] - e.editor.GraphBox()[2], 2.0, 1e-9);

  // Fewer than two elements: no grades, no marks, and OK accepts it.
  while (e.host.profile->PVIElements().GetCount() > 1) e.host.profile->PVIElements().RemoveAt(1);
  e.editor.RefillGrid();
  e.editor.DrawGraph();
  e.Press(IdOk);
  EXPECT_EQ(e.closed, std::vector<int>{1});
}

TEST(ProfileEditor, ADoubleTapOnTheGraphGivesTheScreenToTheMapAndTheEditorComesBack) {
  Editor e;
  CQLMControl& graph = *e.editor.GraphControl();
  ASSERT_TRUE(graph.isVisible());
  QTest::mouseDClick(&graph, Qt::LeftButton, {}, graph.rect().center());
  EXPECT_EQ(e.host.mapFor, std::vector<CKWDialog*>{&e.editor});
  EXPECT_FALSE(e.editor.isVisible()) << "hidden while the map is shown";
  EXPECT_TRUE(e.closed.empty()) << "the editor has not closed: what opened it waits on";
  e.editor.ShowModeless(true);  // the map's back button
  EXPECT_TRUE(e.editor.isVisible());

  // With no map to show, the editor stays.
  e.host.frameHasMap = false;
  QTest::mouseDClick(&graph, Qt::LeftButton, {}, graph.rect().center());
  EXPECT_TRUE(e.editor.isVisible());
  e.Press(IdCancel);
}

// The profile of the road typed in from nothing, as the crew enters it from a drawing.
TEST_P(ProfileEditorUnderProject, APviCurveAndPviTypedInGiveTheGradesTheElevationAndTheHighPoint) {
  Editor e(GetParam());
  while (!e.host.profile->PVIElements().IsEmpty()) e.host.profile->PVIElements().RemoveAt(0);
  e.editor.RefillGrid();
  const struct {
    const char* kind;
    const char* station;
    const char* elevation;
    const char* length;
  } rows[] = {{"PVI", "0", "100", nullptr}, {"Symmetric curve", "150", "103", "100"}, {"PVI", "300", "101.5", nullptr}};
  int row = 0;
  for (const auto& typed : rows) {
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [&](Screen& screen) { screen.Tap(typed.kind); });
    e.editor.Button(CProfileEditor::kAdd)->click();
    QCoreApplication::processEvents();
    driver.Finish();
    ++row;
    e.Edit(row, CProfileEditor::kStationColumn, typed.station);
    e.Edit(row, CProfileEditor::kElevationColumn, typed.elevation);
    if (typed.length) e.Edit(row, CProfileEditor::kLengthColumn, typed.length);
  }
  EXPECT_EQ(e.Cell(2, CProfileEditor::kGradeColumn), "2.0000");
  EXPECT_EQ(e.Cell(3, CProfileEditor::kGradeColumn), "-1.0000");
  e.TypeStation("150");
  EXPECT_EQ(e.editor.ElevationField()->text(), e.Length(102.625));
  e.editor.Button(CProfileEditor::kHighLow)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(e.Grid().GetRowCount(), 3);
  EXPECT_EQ(e.Cell(2, 0), CLoadStr(text::ProfileHighPoint));
  EXPECT_EQ(e.Cell(2, 1), "166.667");
  EXPECT_EQ(e.Cell(2, 2), e.Length(102.667));
  e.Press(IdOk);
  EXPECT_EQ(e.closed, std::vector<int>{1});
}

INSTANTIATE_UNDER_BOTH_PROJECTS(ProfileEditorUnderProject);
