#include "roads/ui/zone_editor.h"

#include "landxml/grade_model.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "road_test_host.h"
#include "roads/template_edit.h"
#include "roads/ui/template_tool.h"
#include "roads/ui/texts.h"
#include "support/grid_cell.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/texts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <utility>

using lx::Zone;

namespace {

/// The template tool open on the road's template with one lane 3.5 wide at 2 percent on the right, and the
/// zone editor opened on it.
struct Editor {
  TestRoadHost host;
  CTemplateTool tool{host};
  Zone* lane = nullptr;
  explicit Editor(ProjectKind project = ProjectKind::Friendly) {
    UseProject(FormOf(project), host.units);
    tool.ShowModeless();
    tool.EditTemplate(*host.surface, nullptr);
    tool.ShowSide(false);
    tool.RunCommand(CTemplateTool::kAddZone);
    lane = roads::FindTemplateSides(*host.surface).side1->zone().GetHead();
    roads::SetZoneWidth(*lane, 3.5);
    roads::SetZoneVertValue(*lane, 2);
    tool.FillZoneGrid(nullptr, false);
    tool.OnGridClicked(1, 0);
    tool.RunCommand(CTemplateTool::kEditZone);
    QCoreApplication::processEvents();
  }
  CZoneEditorDlg& Dialog() { return *tool.ZoneEditor(); }
  CGridCtrl& Grid() { return *Dialog().Grid(); }
  QString Cell(int row, int column) { return Grid().GetItemText(row, column); }
  void Edit(int row, int column, const QString& text) {
    Grid().SetItemText(row, column, text);
    Dialog().OnGridEndEdit(row, column, text);
  }
  QString Length(double value) const { return host.units.FormatDistance(value); }
  void Mode(CZoneEditorDlg::Control id) {
    Dialog().Button(id)->click();
    QCoreApplication::processEvents();
  }
};

/// The editor under the friendly and the unfriendly project: widths, stations and offsets are typed and shown
/// in the project's unit, in which the road is held.
class ZoneEditorUnderProject : public testing::TestWithParam<ProjectKind> {};

// The two value cells of the new entry in `columns` take `values`; then each text of `typed` that is no number,
// typed into either cell, is told and leaves both values (read by `read`) and both cells' texts as they were.
void ExpectNoNumberKeepsBothValues(Editor& e, std::pair<int, int> columns, std::pair<QString, QString> values,
                                   std::pair<QString, QString> shown, std::initializer_list<QString> typed,
                                   const std::function<std::pair<double, double>()>& read) {
  e.Edit(1, columns.first, values.first);
  e.Edit(1, columns.second, values.second);
  const std::pair kept = read();
  EXPECT_EQ(kept, std::pair(values.first.toDouble(), values.second.toDouble()));
  for (const int column : {columns.first, columns.second})
    for (const QString& text : typed) {
      TypeNoNumber(text, [&] { e.Edit(1, column, text); });
      EXPECT_EQ(read(), kept) << text.toStdString();
      EXPECT_EQ(e.Cell(1, column), column == columns.first ? shown.first : shown.second) << text.toStdString();
    }
}

}  // namespace

TEST_P(ZoneEditorUnderProject, SumsTheZoneUpAndCountsItsChangesInTheCaptions) {
  Editor e(GetParam());
  ASSERT_NE(e.tool.ZoneEditor(), nullptr);
  EXPECT_EQ(e.Dialog().GetTitle(), CLoadStr(text::ZoneEditorTitle) + e.lane->getName());
  EXPECT_EQ(e.Dialog().Mode(), CZoneEditorDlg::kSummary);
  EXPECT_EQ(e.Dialog().Button(CZoneEditorDlg::kSlopes)->text(), QSprintf(CLoadStr(text::ZoneSlopeCount), 0));
  EXPECT_EQ(e.Dialog().Button(CZoneEditorDlg::kWidths)->text(), QSprintf(CLoadStr(text::ZoneWidthCount), 0));
  EXPECT_FALSE(e.Dialog().Button(CZoneEditorDlg::kAdd)->isEnabled()) << "nothing to add to in the summary";
  ASSERT_EQ(e.Grid().GetRowCount(), 8);
  EXPECT_EQ(e.Cell(5, 0), CLoadStr(text::ZoneStartGrade));
  EXPECT_EQ(e.Cell(5, 1), "2.000");
  EXPECT_EQ(e.Cell(8, 0), CLoadStr(text::ZoneEndGrade));

  e.Mode(CZoneEditorDlg::kWidths);
  EXPECT_EQ(e.Dialog().Mode(), CZoneEditorDlg::kWidthMode);
  EXPECT_EQ(e.Grid().GetRowCount(), 0) << "only the header";
  e.Dialog().OnAdd();
  e.Dialog().OnAdd();
  EXPECT_EQ(e.Dialog().Button(CZoneEditorDlg::kWidths)->text(), QSprintf(CLoadStr(text::ZoneWidthCount), 2));
  e.Edit(1, 1, "5");
  EXPECT_EQ(e.lane->zonewidth.GetHead()->getStartWidth(), 5);
  e.Edit(1, 1, "0");
  EXPECT_EQ(e.lane->zonewidth.GetHead()->getStartWidth(), 5) << "a width of zero or less is not stored";
  EXPECT_EQ(e.Cell(1, 1), e.Length(5)) << "and the cell shows the stored one again";
  e.Edit(1, 2, "1+50");
  EXPECT_EQ(e.lane->zonewidth.GetHead()->getStaEnd(), 150) << "stations are read as stations";

  e.Mode(CZoneEditorDlg::kWidths);
  EXPECT_EQ(e.Dialog().Mode(), CZoneEditorDlg::kSummary) << "pressed again, the summary comes back";
}

TEST_P(ZoneEditorUnderProject, ASlopeChangesEndIsShownAndTypedInItsOwnKind) {
  Editor e(GetParam());
  e.Mode(CZoneEditorDlg::kSlopes);
  e.Dialog().OnAdd();
  ASSERT_EQ(e.Grid().GetRowCount(), 1);
  lx::ZoneSlope& slope = *e.lane->zoneslope.GetHead();
  e.Edit(1, 1, "0");
  e.Edit(1, 4, "100");
  e.Edit(1, 2, "2");
  EXPECT_EQ(e.Cell(1, 3), e.Length(0.07)) << "grade 2 on a zone 3.5 wide";

  // A file may give the end as an offset while the start is a grade: the row keeps the start's form and the
  // end is still shown, and typed, as what it is.
  slope.setEndVertType(lx::kVertOffset);
  slope.setEndVertValue(0.14);
  e.Dialog().RefillGrid();
  EXPECT_EQ(e.Cell(1, 0), CLoadStr(text::ZoneVertGrade));
  EXPECT_EQ(e.Cell(1, 5), "4.000");
  EXPECT_EQ(e.Cell(1, 6), e.Length(0.14));
  e.Edit(1, 5, "6");
  EXPECT_NEAR(slope.getEndVertValue(), 0.21, 1e-12) << "a grade typed at an offset end is stored as its offset";

  e.Edit(1, 0, CLoadStr(text::ZoneVertOffset));
  EXPECT_EQ(slope.getStartVertType(), lx::kVertOffset);
  EXPECT_NEAR(slope.getStartVertValue(), 0.07, 1e-12);
  EXPECT_NEAR(slope.getEndVertValue(), 0.21, 1e-12) << "the offset end is not converted again";
  e.Edit(1, 0, CLoadStr(text::ZoneVertGrade));
  EXPECT_NEAR(slope.getStartVertValue(), 2, 1e-12);
  EXPECT_NEAR(slope.getEndVertValue(), 6, 1e-12);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(ZoneEditorUnderProject);

TEST(ZoneEditor, AGradeThatIsNoNumberIsToldAndTheSlopeKeepsItsGrade) {
  Editor e;
  e.Mode(CZoneEditorDlg::kSlopes);
  e.Dialog().OnAdd();
  const lx::ZoneSlope& slope = *e.lane->zoneslope.GetHead();
  ExpectNoNumberKeepsBothValues(e, {2, 5}, {"2", "4"}, {"2.000", "4.000"}, {"1.2.3", "2,5", "nan", "1e999", "-"},
                                [&] { return std::pair(slope.getStartVertValue(), slope.getEndVertValue()); });
}

TEST(ZoneEditor, ACutOrFillSlopeThatIsNoNumberIsToldAndTheEntryKeepsItsSlope) {
  Editor e;
  e.Mode(CZoneEditorDlg::kCutFill);
  e.Dialog().OnAdd();
  const lx::ZoneCutFill& cutFill = *e.lane->zonecutfill.GetHead();
  ExpectNoNumberKeepsBothValues(e, {2, 3}, {"1.5", "2"}, {"1.500", "2.000"},
                                {"1.2.3", "2,5", "nan", "1e999", "-", "1.5%"},
                                [&] { return std::pair(cutFill.getCutSlope(), cutFill.getFillSlope()); });
}

// A cut slope typed into its open cell that is no number is told once and holds: a tap on another list's
// button changes nothing, OK waits with the cell open on the text, and the entry keeps its slope.
TEST(ZoneEditor, ACutSlopeThatIsNoNumberInItsOpenCellHoldsTheButtonsAndOk) {
  Editor e;
  e.Mode(CZoneEditorDlg::kCutFill);
  e.Dialog().OnAdd();
  lx::ZoneCutFill& cutFill = *e.lane->zonecutfill.GetHead();
  e.Edit(1, 2, "1.5");
  e.Dialog().activateWindow();
  QCoreApplication::processEvents();
  CGridCtrl& grid = e.Grid();
  QLineEdit* typing = OpenCell(grid, 0, 2);
  ASSERT_NE(typing, nullptr);
  QTest::keyClicks(typing, "1.2.3");
  // Each tap that the cell holds tells why once: the one on Widths, then the one on OK.
  ScreenDriver driver;
  for (int tap = 1; tap <= 2; ++tap)
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), QSprintf(text::TypedNotANumber, "1.2.3"));
      screen.Tap(CLoadStr(text::Ok));
    });
  QTest::mouseClick(e.Dialog().Button(CZoneEditorDlg::kWidths), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(e.Dialog().Button(CZoneEditorDlg::kCutFill)->GetCheck()) << "the widths were shown";
  QTest::mouseClick(e.Dialog().OkButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  driver.Finish();
  EXPECT_TRUE(e.Dialog().isVisible()) << "OK closed on the slope held before";
  QLineEdit* open = OpenCellEditor(grid);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), "1.2.3");
  EXPECT_EQ(e.Dialog().focusWidget(), open);
  EXPECT_EQ(cutFill.getCutSlope(), 1.5);
}

TEST(ZoneEditor, DeletesAskAndCancelRestoresAllThreeLists) {
  Editor e;
  e.Mode(CZoneEditorDlg::kSlopes);
  e.Dialog().OnAdd();
  e.Mode(CZoneEditorDlg::kCutFill);
  e.Dialog().OnAdd();
  e.Edit(1, 2, "0");
  EXPECT_EQ(e.Cell(1, 2), "0.000");
  e.Edit(1, 2, "1.5");
  EXPECT_EQ(e.lane->zonecutfill.GetHead()->getCutSlope(), 1.5);
  EXPECT_FALSE(e.Dialog().Button(CZoneEditorDlg::kDelete)->isEnabled()) << "no entry selected";
  e.Dialog().OnGridClicked(1, 0);
  EXPECT_TRUE(e.Dialog().Button(CZoneEditorDlg::kDelete)->isEnabled());
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_EQ(screen.Message(), CLoadStr(text::ZoneDeleteCutFill));
      screen.Tap(CLoadStr(text::Ok));
    });
    e.Dialog().OnDelete();
    driver.Finish();
  }
  EXPECT_EQ(e.lane->zonecutfill.GetCount(), 0);
  e.Dialog().OnDelete();  // nothing selected any more: no question

  e.Mode(CZoneEditorDlg::kWidths);
  e.Dialog().OnAdd();
  ASSERT_EQ(e.lane->zoneslope.GetCount(), 1);
  ASSERT_EQ(e.lane->zonewidth.GetCount(), 1);
  // Cancel as the bottom bar gives it.
  e.Dialog().CancelButton()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(e.lane->zoneslope.GetCount(), 0);
  EXPECT_EQ(e.lane->zonewidth.GetCount(), 0);
  EXPECT_EQ(e.lane->zonecutfill.GetCount(), 0);
  EXPECT_FALSE(e.Dialog().isVisible());
  EXPECT_TRUE(e.tool.isVisible()) << "the template tool comes back";
  EXPECT_EQ(e.tool.Grid()->GetRowCount(), 1);
}

// The project turns to US survey feet while the editor is open: the summary and the width list show the same
// numbers in the new unit.
TEST(ZoneEditor, TheChangesAreShownAgainInTheNewUnitWhenItChanges) {
  Editor e;
  e.host.units.SetDistancePrecision(3, false);
  ASSERT_EQ(e.Cell(4, 0), CLoadStr(text::ZoneStartWidth));
  ASSERT_EQ(e.Cell(4, 1).toStdString(), "3.500m");
  e.host.units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(e.Cell(4, 1).toStdString(), "3.500'");

  e.Mode(CZoneEditorDlg::kWidths);
  e.Dialog().OnAdd();
  e.Edit(1, 1, "5");
  e.host.units.SetDistanceUnit(units::kMetre, false);
  EXPECT_EQ(e.Cell(1, 1).toStdString(), "5.000m");
}
