#include "roads/ui/template_tool.h"

#include "landxml/grade_model.h"
#include "map/ui/preview_control.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "road_test_host.h"
#include "roads/template_edit.h"
#include "roads/ui/texts.h"
#include "roads/ui/zone_editor.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/texts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSlider>

using lx::Zone;

namespace {

struct Tool {
  TestRoadHost host;
  CKWDialog owner;
  CTemplateTool tool{host};
  std::vector<int> closed;
  explicit Tool(int machineType = 0, ProjectKind project = ProjectKind::Friendly) {
    UseProject(FormOf(project), host.units);
    host.mapHost.machineType = machineType;
    QObject::connect(&tool, &CTemplateTool::Closed, [this](int accepted) { closed.push_back(accepted); });
    tool.ShowModeless();
    tool.EditTemplate(*host.surface, &owner);
    QCoreApplication::processEvents();
  }
  CGridCtrl& Grid() { return *tool.Grid(); }
  QString Cell(int row, int column) { return Grid().GetItemText(row, column); }
  void Edit(int row, int column, const QString& text) {
    Grid().SetItemText(row, column, text);
    tool.OnGridEndEdit(row, column, text);
  }
  void Press(int id) {
    for (QObject* child : tool.Body()->children())
      if (auto* button = qobject_cast<CBtn*>(child); button && button->Id() == id) button->click();
    QCoreApplication::processEvents();
  }
  roads::TemplateSides Sides() { return roads::FindTemplateSides(*host.surface); }
  /// The Must-show lane: 4 wide at -2 percent, as a vertical offset, on the side shown.
  Zone* AddLane() {
    tool.RunCommand(CTemplateTool::kAddZone);
    Edit(Grid().GetRowCount(), CTemplateTool::kWidthColumn, "4");
    Edit(Grid().GetRowCount(), CTemplateTool::kGradeColumn, "-2%");
    Edit(Grid().GetRowCount(), CTemplateTool::kTypeColumn, CLoadStr(text::TemplateColumnOffset));
    return reinterpret_cast<Zone*>(Grid().GetItemData(Grid().GetRowCount(), -1));
  }
};

bool Editable(CGridCtrl& grid, int row, int column) {
  return grid.model()->flags(grid.model()->index(row - 1, column)) & Qt::ItemIsEditable;
}

/// The tool under the friendly and the unfriendly project: widths and offsets are typed and shown in the
/// project's unit, in which the road is held.
class TemplateToolUnderProject : public testing::TestWithParam<ProjectKind> {};

}  // namespace

TEST_P(TemplateToolUnderProject, ANewZoneIsEditedToTheLaneAndCopiedToTheOtherSide) {
  Tool t(0, GetParam());
  const auto length = [&](double value) { return t.host.units.FormatDistance(value); };
  EXPECT_EQ(t.tool.GetTitle(), CLoadStr(text::TemplateTitle) + "T");
  EXPECT_EQ(t.Grid().GetRowCount(), 0) << "a new template shows only the header";
  EXPECT_EQ(t.tool.Slider()->maximum(), 300);

  t.tool.ShowSide(false);
  t.tool.RunCommand(CTemplateTool::kAddZone);
  ASSERT_EQ(t.Grid().GetRowCount(), 1);
  Zone* lane = t.Sides().side1->zone().GetHead();
  EXPECT_EQ(lane->getName(), QSprintf(CLoadStr(text::TemplateNewZone), 1));
  EXPECT_EQ(lane->getPriority(), 1000);
  EXPECT_EQ(lane->getStaStart(), 0);
  EXPECT_EQ(lane->getStaEnd(), 300);
  EXPECT_EQ(lane->getStartWidth(), 0);

  t.Edit(1, CTemplateTool::kWidthColumn, "4");
  EXPECT_EQ(lane->getStartWidth(), 4);
  EXPECT_EQ(lane->getEndWidth(), 4);
  t.Edit(1, CTemplateTool::kWidthColumn, "0");
  EXPECT_EQ(lane->getStartWidth(), 4) << "a width of zero is refused";
  EXPECT_EQ(t.Cell(1, CTemplateTool::kWidthColumn), length(4)) << "and the cell shows the stored width again";
  t.Edit(1, CTemplateTool::kWidthColumn, "-3");
  EXPECT_EQ(t.Cell(1, CTemplateTool::kWidthColumn), length(4));

  t.Edit(1, CTemplateTool::kGradeColumn, "-2%");
  EXPECT_EQ(lane->getStartVertValue(), -2) << "the percent sign is dropped";
  EXPECT_EQ(t.Cell(1, CTemplateTool::kOffsetColumn), length(-0.08));
  EXPECT_FALSE(Editable(t.Grid(), 1, CTemplateTool::kOffsetColumn));
  t.Edit(1, CTemplateTool::kTypeColumn, CLoadStr(text::TemplateColumnOffset));
  EXPECT_NEAR(lane->getStartVertValue(), -0.08, 1e-12);
  EXPECT_EQ(lane->getStartVertType(), lx::kVertOffset);
  EXPECT_EQ(t.Cell(1, CTemplateTool::kGradeColumn), "-2.000%");
  EXPECT_TRUE(Editable(t.Grid(), 1, CTemplateTool::kOffsetColumn));
  EXPECT_FALSE(Editable(t.Grid(), 1, CTemplateTool::kGradeColumn));

  t.tool.RunCommand(CTemplateTool::kCopySide1To2);  // the left side is empty: no question
  ASSERT_EQ(t.Sides().side2->zone().GetCount(), 1);
  EXPECT_NE(t.Sides().side2->zone().GetHead(), lane);
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(text::TemplateCopyRightToLeft));
      screen.Tap(CLoadStr(text::No));
    });
    t.tool.RunCommand(CTemplateTool::kCopySide1To2);
    driver.Finish();
  }
  const auto edge = roads::TemplateElevationAt(*t.host.surface, 150, -4);
  ASSERT_TRUE(edge);
  EXPECT_NEAR(*edge, 102.545, 1e-9);

  t.Press(IdOk);
  EXPECT_EQ(t.closed, std::vector<int>{1});
  EXPECT_TRUE(t.owner.isVisible());
  EXPECT_EQ(t.Sides().side1->zone().GetCount(), 1) << "OK keeps the zones";
}

INSTANTIATE_UNDER_BOTH_PROJECTS(TemplateToolUnderProject);

// The friendly project turns to US survey feet while the tool is open: a lane 4 wide is 4 in the new unit.
TEST(TemplateTool, TheZonesAreShownAgainInTheNewUnitWhenItChanges) {
  Tool t;
  t.host.units.SetDistancePrecision(3, false);
  t.AddLane();
  const int lane = t.Grid().GetRowCount();
  ASSERT_EQ(t.Cell(lane, CTemplateTool::kWidthColumn).toStdString(), "4.000m");
  t.host.units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(t.Cell(lane, CTemplateTool::kWidthColumn).toStdString(), "4.000'");
}

TEST(TemplateTool, CancelRestoresTheTemplateAndMovesAndDeletesKeepToTheSideShown) {
  Tool t;
  t.tool.ShowSide(false);
  t.AddLane();
  t.tool.RunCommand(CTemplateTool::kAddZone);
  ASSERT_EQ(t.Grid().GetRowCount(), 2);
  Zone* outer = t.Sides().side1->zone().GetAt(1);
  EXPECT_EQ(outer->getPriority(), 2000);

  t.tool.OnGridClicked(2, 0);
  EXPECT_EQ(t.tool.SelectedZone(), outer);
  t.tool.RunCommand(CTemplateTool::kMoveIn);
  EXPECT_EQ(outer->getPriority(), 1000) << "priorities exchanged";
  EXPECT_EQ(t.tool.SelectedRow(), 1) << "the selection follows the zone";

  // The selection survives a switch of side, but moves and deletes act on the side shown only.
  t.tool.ShowSide(true);
  EXPECT_EQ(t.tool.SelectedZone(), outer);
  t.tool.RunCommand(CTemplateTool::kMoveOut);
  EXPECT_EQ(outer->getPriority(), 1000) << "no exchange with a zone of the other side";
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) { screen.Tap(CLoadStr(text::Ok)); });
    t.tool.RunCommand(CTemplateTool::kDeleteZone);
    driver.Finish();
  }
  EXPECT_EQ(t.Sides().side1->zone().GetCount(), 2) << "nothing deleted";
  EXPECT_EQ(t.tool.SelectedZone(), nullptr) << "and the selection is cleared";

  t.tool.ShowSide(false);
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(),
                QSprintf(CLoadStr(text::TemplateDeleteAllQuestion), CLoadStr(text::TemplateSideRight)));
      screen.Tap(CLoadStr(text::Ok));
    });
    t.tool.RunCommand(CTemplateTool::kDeleteAll);
    driver.Finish();
  }
  EXPECT_EQ(t.Sides().side1->zone().GetCount(), 0);

  t.Press(IdCancel);
  EXPECT_EQ(t.closed, std::vector<int>{0});
  EXPECT_EQ(t.Sides().side1->zone().GetCount(), 0) << "the template is as it was opened";
  EXPECT_EQ(t.Sides().side2->zone().GetCount(), 0);
}

TEST(TemplateTool, EditingAZoneNeedsOneSelectedAndAtStationLocksTheGrid) {
  Tool t;
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(text::TemplateSelectZone));
      screen.Tap(CLoadStr(text::Ok));
    });
    t.tool.RunCommand(CTemplateTool::kEditZone);
    driver.Finish();
  }
  EXPECT_EQ(t.tool.ZoneEditor(), nullptr);
  Zone* lane = t.AddLane();
  lane->setStaEnd(100);
  t.tool.FillZoneGrid(nullptr, false);

  t.tool.OnAtStation(true);
  for (int column = CTemplateTool::kNameColumn; column <= CTemplateTool::kOffsetColumn; ++column)
    EXPECT_FALSE(Editable(t.Grid(), 1, column)) << column;
  EXPECT_TRUE(t.tool.Slider()->isEnabled());
  t.tool.Slider()->setValue(150);
  EXPECT_EQ(t.tool.Station(), 150);
  EXPECT_EQ(t.Grid().GetRowCount(), 0) << "a zone that ends before the station is not listed";
  t.tool.StationField()->setText("50");
  t.tool.StationField()->Commit();
  EXPECT_EQ(t.Grid().GetRowCount(), 1) << "and comes back in its range";
  EXPECT_EQ(t.tool.Slider()->value(), 50);

  t.tool.OnGridClicked(1, 0);
  t.tool.RunCommand(CTemplateTool::kEditZone);
  ASSERT_NE(t.tool.ZoneEditor(), nullptr);
  EXPECT_TRUE(t.tool.ZoneEditor()->isVisible());
  EXPECT_FALSE(t.tool.isVisible()) << "the tool hides while the zone editor is open";
  EXPECT_EQ(t.tool.ZoneEditor()->Zone(), lane);
}

TEST(TemplateTool, ThePreviewSpansTheZonesAndMarksTheSelectedOne) {
  Tool t;
  EXPECT_EQ(t.tool.PreviewBox(), (std::array<double, 4>{-50, 50, -2.4, 2.4})) << "no zones at all";
  EXPECT_EQ(t.tool.CentreLine(), (std::array<double, 2>{-82, 82}));

  Zone* lane = t.AddLane();  // on the left, side 2
  lane->setStartWidth(3.5);
  lane->setStartVertValue(0);
  t.tool.FillZoneGrid(nullptr, false);
  t.tool.OnGridClicked(1, 0);
  t.tool.Button(CTemplateTool::kPreviewCheck)->click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(t.tool.ZoneMarker());
  EXPECT_EQ((*t.tool.ZoneMarker())[0], -3.5) << "a side-2 zone lies at a negative offset";
  const auto box = t.tool.PreviewBox();
  EXPECT_EQ(box[0], -3.5);
  EXPECT_EQ(box[1], 3.5);
  EXPECT_NEAR(box[2], -1.2, 1e-12) << "a flat template is widened to -1 to 1, with a margin of 0.2";
  EXPECT_EQ(t.tool.CentreLine(), (std::array<double, 2>{-41, 41}));
}

TEST(TemplateTool, OnlyTheHandheldDrawsTheSectionLineAndCrossSectionOnTheMap) {
  for (const int machine : {0, 1947}) {
    Tool t(machine);
    t.AddLane();
    t.tool.OnGridClicked(1, 0);
    t.tool.Button(CTemplateTool::kZones3D)->click();
    QCoreApplication::processEvents();
    const scene::Scene& s = t.host.view.GetScene();
    const scene::Key workarea = s.FindSubsegment(t.host.model.SceneSegment(), "workarea");
    const auto sectionLine = [&] {
      const scene::Key lines = s.FindSubsegment(workarea, "constructionlines");
      const scene::Key group = lines ? s.FindSubsegment(lines, "99") : 0;
      return group ? s.Contents(group, scene::Filter::Parse("polylines")).size() : 0u;
    };
    const auto crossSection = [&] {
      const scene::Key xsect = s.FindSubsegment(workarea, "xsect");
      return xsect ? s.Contents(xsect, scene::Filter::Parse("polylines")).size() : 0u;
    };
    if (machine == 1947) {
      EXPECT_EQ(sectionLine(), 1u);
      EXPECT_EQ(crossSection(), 1u) << "the cross-section in 3D";
      EXPECT_EQ(t.host.viewControlModes, std::vector<int>{0});
    } else {
      EXPECT_EQ(sectionLine(), 0u) << "the map is untouched";
      EXPECT_EQ(crossSection(), 0u);
      EXPECT_TRUE(t.host.viewControlModes.empty());
    }
    t.Press(IdOk);
    EXPECT_EQ(sectionLine(), 0u) << machine;
    EXPECT_EQ(crossSection(), 0u) << machine;
    if (machine == 1947) {
      EXPECT_EQ(t.host.viewControlModes, (std::vector<int>{0, 1}));
    }
  }
}

TEST(TemplateTool, OnTheHandheldTheSelectedZoneIsHatchedOnTheMap) {
  Tool t(1947);
  Zone* inner = t.AddLane();
  Zone* outer = t.AddLane();
  scene::Scene& s = t.host.view.GetScene();
  inner->setSegmentKey(s.CreateSegment("/zones/inner"));
  outer->setSegmentKey(s.CreateSegment("/zones/outer"));
  const auto pattern = [&](const Zone* zone) { return s.AttributesOf(zone->segmentKey()).facePattern.value_or(""); };
  t.tool.OnGridClicked(1, 0);
  EXPECT_EQ(pattern(inner), "//");
  EXPECT_EQ(pattern(outer), "");
  t.tool.OnGridClicked(2, 0);
  EXPECT_EQ(pattern(inner), "") << "the hatch moves with the selection";
  EXPECT_EQ(pattern(outer), "//");
}

TEST(TemplateTool, AGradeThatIsNoNumberIsToldAndTheZoneKeepsItsGrade) {
  Tool t;
  t.tool.ShowSide(false);
  t.tool.RunCommand(CTemplateTool::kAddZone);
  Zone* lane = t.Sides().side1->zone().GetHead();
  t.Edit(1, CTemplateTool::kWidthColumn, "4");
  t.Edit(1, CTemplateTool::kGradeColumn, "-2%");
  for (const QString typed : {"1.2.3", "2,5", "nan", "1e999", "-"}) {
    TypeNoNumber(typed, [&] { t.Edit(1, CTemplateTool::kGradeColumn, typed); });
    EXPECT_EQ(lane->getStartVertValue(), -2) << typed.toStdString();
    EXPECT_EQ(t.Cell(1, CTemplateTool::kGradeColumn), "-2.000%") << typed.toStdString();
  }
  t.Edit(1, CTemplateTool::kGradeColumn, "");
  EXPECT_EQ(lane->getStartVertValue(), -2) << "an emptied cell is put back without a word";
}
