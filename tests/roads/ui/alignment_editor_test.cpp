#include "roads/ui/alignment_editor.h"

#include "landxml/alignment.h"
#include "map/ui/preview_control.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "road_test_host.h"
#include "roads/alignment_edit.h"
#include "roads/ui/element_panels.h"
#include "roads/ui/road_dialogs.h"
#include "roads/ui/road_host.h"
#include "support/grid_cell.h"
#include "support/project_form.h"
#include "ui/combo.h"
#include "unit_messages.h"
#include "units/utility_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

/// The program around the alignment editor: the editors' road and map, on the handheld that draws on the
/// main map.
class AlignmentHost : public IRoadHost {
 public:
  explicit AlignmentHost(const char* file = kEditorRoad) : road(file) {
    road.model.Settings().loadBitmap = [](int id) {
      QImage image(4, 3, QImage::Format_RGB888);
      image.fill(QColor(id % 256, 10, 20));
      return image;
    };
  }
  lx::LXDocQV& Document() override { return road.document; }
  CSurveyUtility& Units() override { return road.units; }
  [[nodiscard]] QString ProjectName() const override { return QStringLiteral("Site"); }
  [[nodiscard]] QString ProjectLandXmlPath() const override { return {}; }
  roads::EditSettings EditSettings() override { return settings; }
  [[nodiscard]] int MachineType() const override { return machineType; }
  bool SaveDocument() override { return saves; }
  [[nodiscard]] QLMView* MapView() const override { return &road.view; }
  [[nodiscard]] std::optional<Pnt> FindStoredPoint(const QString&) const override { return std::nullopt; }
  bool StorePoint(Pnt& point) override {
    stored.push_back(point);
    return true;
  }

  TestRoadHost road;
  std::vector<Pnt> stored;  ///< the points the calculators stored
  int machineType = 1947;
  roads::EditSettings settings;
  bool saves = true;  ///< false: the design file is not written (or its file chooser was cancelled)
};

/// The marks in one of the map's marker layers.
std::size_t Marks(TestRoadHost& road, int layer) {
  scene::Scene& s = road.scene;
  std::size_t count = 0;
  const scene::Key root = road.model.SceneSegment();
  const scene::Key markers =
      s.FindSubsegment(s.FindSubsegment(s.FindSubsegment(root, "workarea"), "markers"), QString::number(layer));
  if (markers == scene::kNoKey) return 0;
  for (const scene::Key image : s.Subsegments(markers))
    count += s.Contents(image, scene::Filter::Parse(QStringLiteral("images"))).size();
  return count;
}

/// Whether a segment, or one below it, is drawn through a modelling matrix.
bool Moved(const scene::Scene& s, scene::Key segment) {
  if (s.AttributesOf(segment).modelling) return true;
  for (const scene::Key sub : s.Subsegments(segment))
    if (Moved(s, sub)) return true;
  return false;
}

}  // namespace

TEST(AlignmentEditor, OnTheHandheldTheToggleMarksTheStartAndEachElementsEndOnTheMapUntilClosed) {
  AlignmentHost host;
  ASSERT_NE(host.road.road, nullptr);
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  EXPECT_EQ(Marks(host.road, 8), 0u) << "the marks wait for the toggle";
  editor.OnCommand(CAlignEditor::kView);
  EXPECT_EQ(Marks(host.road, 7), 0u) << "the road has no start point of its own";
  EXPECT_EQ(Marks(host.road, 8), 1u) << "the end of the one line";

  // A line added to the copy is marked at once, where the copy ends, though the alignment is not changed yet.
  editor.Edit().SetCurrent(0);
  ASSERT_NE(editor.Edit().Insert(lx::ElementKind::Line), nullptr);
  editor.ElementEdited(editor.Edit().Current(), 0, false);
  EXPECT_EQ(Marks(host.road, 8), 1u) << "a line with no length leaves the list again";

  editor.OnCommand(CAlignEditor::kView);
  EXPECT_EQ(Marks(host.road, 7), 0u) << "toggled off";
  EXPECT_EQ(Marks(host.road, 8), 0u);
  editor.OnCommand(CAlignEditor::kView);
  EXPECT_EQ(Marks(host.road, 8), 1u);
  ASSERT_NE(editor.CancelButton(), nullptr);
  editor.CancelButton()->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Marks(host.road, 7), 0u) << "closing clears them";
  EXPECT_EQ(Marks(host.road, 8), 0u);
}

TEST(AlignmentEditor, AfterASpiralCurveSpiralGroupGoesInItsExitSpiralIsCurrent) {
  AlignmentHost host;
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  editor.Edit().SetCurrent(0);
  editor.OnCommand(CAlignEditor::kAddSpiralCurveSpiral);
  ASSERT_EQ(editor.Edit().Count(), 4);
  EXPECT_EQ(editor.Edit().CurrentIndex(), 3);
  EXPECT_EQ(editor.Edit().Current()->kind(), lx::ElementKind::Spiral);
}

TEST(AlignmentEditor, ElsewhereTheToggleShowsThePreviewAndMarksNothing) {
  AlignmentHost host;
  host.machineType = 0;
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  editor.OnCommand(CAlignEditor::kView);
  EXPECT_EQ(Marks(host.road, 7), 0u);
  EXPECT_EQ(Marks(host.road, 8), 0u);
  editor.CancelButton()->click();
}

TEST(AlignmentEditor, ThePreviewAfterAnEditShowsWhatOpeningOnTheEditedRoadShows) {
  AlignmentHost host;
  host.machineType = 0;
  host.settings.gaps.forceTangential = true;
  host.settings.gaps.quiet = true;
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  editor.OnCommand(CAlignEditor::kView);
  auto* preview = editor.findChild<CQLMControl*>();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->isVisible());
  preview->FitCameraToBox(-100, 200, -50, 450, 0.05, 0);

  // A curve and a line after the road's line, then the line shortened: the two after it move as one piece.
  roads::AlignmentEdit& edit = editor.Edit();
  edit.SetCurrent(0);
  auto* curve = static_cast<lx::Curve*>(edit.Insert(lx::ElementKind::Curve));
  curve->givenMask = lx::kCurveStart | lx::kCurveRotation | lx::kCurveRadius | lx::kCurveLength | lx::kCurveDirStart;
  curve->setRot(1);
  curve->setRadius(80);
  curve->setLength(90);
  ASSERT_EQ(roads::RecomputeCurve(*curve), roads::SolveResult::Solved);
  editor.ElementEdited(curve, 0, false);
  auto* line = static_cast<lx::Line*>(edit.Insert(lx::ElementKind::Line));
  ASSERT_TRUE(roads::SetLineLength(*line, 60));
  editor.ElementEdited(line, 0, false);
  edit.SetCurrent(0);
  auto* first = static_cast<lx::Line*>(edit.Current());
  ASSERT_TRUE(roads::SetLineLength(*first, 250));
  editor.ElementEdited(first, 0, false);
  ASSERT_NEAR(edit.Row(2).endStation, 250 + 90 + 60, 1e-6);
  const scene::Scene& s = host.road.scene;
  EXPECT_TRUE(Moved(s, s.FindSubsegment(s.FindSubsegment(host.road.model.SceneSegment(), "workarea"), "alignment")))
      << "the curve and the line were moved, not drawn again";
  const QImage edited = preview->grab().toImage();

  editor.OkButton()->click();
  QCoreApplication::processEvents();
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  editor.OnGridClick(1);
  const QImage opened = preview->grab().toImage();
  EXPECT_EQ(edited, opened);
  int drawn = 0;
  for (int y = 0; y < opened.height(); ++y)
    for (int x = 0; x < opened.width(); ++x) drawn += opened.pixel(x, y) != opened.pixel(0, 0);
  EXPECT_GT(drawn, 50) << "the road shows in the preview";
}

// A panel shown on a portrait screen for the first time gives its labels the room they ask for, not a share
// of the width its grid had before it was laid out.
TEST(AlignmentEditor, APanelsLabelsAreNotCutOnTheScreenItIsFirstShownOn) {
  AlignmentHost host;
  host.machineType = 0;
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  CLineEditor& panel = editor.LinePanel();
  panel.resize(480, 640);
  panel.ShowModeless(true);
  panel.EditLine(static_cast<lx::Line*>(host.road.road->GetElement(0)), nullptr);
  QCoreApplication::processEvents();
  CGridCtrl& grid = *panel.Values()->Grid();
  int longest = 0;
  for (int row = 1; row <= grid.GetRowCount(); ++row)
    longest = std::max(longest, grid.fontMetrics().horizontalAdvance(grid.GetItemText(row, 0)));
  EXPECT_GE(grid.GetColumnWidth(0), longest);
  panel.CancelButton()->click();
  editor.CancelButton()->click();
}

TEST(AlignmentEditor, TheElementRowsAlternateWhiteAndShaded) {
  AlignmentHost host;
  host.machineType = 0;
  CAlignEditor editor(host);
  editor.ShowModeless();
  editor.Open(*host.road.road, [](bool) {});
  editor.Edit().SetCurrent(0);
  auto* line = static_cast<lx::Line*>(editor.Edit().Insert(lx::ElementKind::Line));
  ASSERT_TRUE(roads::SetLineLength(*line, 50));
  editor.ElementEdited(line, 0, false);
  auto* grid = editor.findChild<CGridCtrl*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRowCount(), 2);
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, column), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, column), Qt::BackgroundRole).value<QColor>(),
              QColor(245, 245, 255));
  }
  editor.CancelButton()->click();
}

TEST(ChainPanel, EachPointShowsWhetherItIsAPointAnArcPointOrMissingAndAMissingOneKeepsOkOff) {
  static constexpr char kChainRoad[] = R"(<LandXML>
 <CgPoints><CgPoint name="A">1000 1000 10</CgPoint><CgPoint name="B" pointGeometry="curve">1050 1020</CgPoint></CgPoints>
 <Alignments name="A"><Alignment name="Road" staStart="0"><CoordGeom/></Alignment></Alignments>
</LandXML>)";
  AlignmentHost host(kChainRoad);
  lx::ChainQV chain(host.road.road->GetCoordGeoms()->GetHead());
  chain.names = {"A", "B", "gone"};
  CChainEditor panel(host);
  panel.ShowModeless();
  panel.EditChain(&chain, host.road.road, nullptr);
  auto* grid = panel.findChild<CGridCtrl*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRowCount(), 3);
  std::vector<QImage> icons;
  for (int row = 0; row < 3; ++row) {
    const QVariant icon = grid->model()->data(grid->model()->index(row, 0), Qt::DecorationRole);
    ASSERT_TRUE(icon.canConvert<QPixmap>()) << "row " << row;
    icons.push_back(icon.value<QPixmap>().toImage());
    EXPECT_FALSE(icons.back().isNull()) << "row " << row;
  }
  EXPECT_NE(icons[0], icons[1]) << "an arc point looks unlike a point";
  EXPECT_NE(icons[2], icons[0]) << "a missing point looks unlike a point";
  EXPECT_NE(icons[2], icons[1]);
  EXPECT_TRUE(grid->GetItemText(3, 1).isEmpty()) << "a missing point has no coordinates";
  CBtn* ok = nullptr;
  CBtn* cancel = nullptr;
  for (CBtn* button : panel.findChildren<CBtn*>()) {
    if (button->Id() == IdOk) ok = button;
    if (button->Id() == IdCancel) cancel = button;
  }
  ASSERT_TRUE(ok && cancel);
  EXPECT_FALSE(ok->isEnabled());
  cancel->click();
}

TEST(AlignmentList, ItsButtonsCarryTheirIconsAndTheOneRoadOfTheOneGroupIsCurrentAtOnce) {
  AlignmentHost host;
  host.machineType = 0;
  CAlignmentDlg list(host, [](lx::AlignmentQV&) {});
  list.ShowModeless();
  list.Open(host.road.document.GetAlignments(), nullptr, QString());
  const struct {
    int id, icon, disabled;
  } expected[] = {{CAlignmentDlg::kOpen, 3093, 3202},
                  {CAlignmentDlg::kNew, 3094, 0},
                  {CAlignmentDlg::kDelete, 3095, 3201},
                  {CAlignmentDlg::kMap, 2712, 3199}};
  for (const auto& button : expected) {
    CBtn* found = nullptr;
    for (CBtn* candidate : list.findChildren<CBtn*>())
      if (candidate->Id() == button.id) found = candidate;
    ASSERT_NE(found, nullptr) << button.id;
    EXPECT_EQ(found->IconId(), button.icon) << button.id;
    EXPECT_EQ(found->DisabledIconId(), button.disabled) << button.id;
    if (button.id == CAlignmentDlg::kOpen) {
      EXPECT_TRUE(found->isEnabled());
    }
  }
}

namespace {

/// The element panels under the friendly and the unfriendly project: directions are typed and shown in the
/// project's form, coordinates and radii in its unit, in which the road is held.
class PanelUnderProject : public testing::TestWithParam<ProjectKind> {};

/// `northAzimuth` as the project shows a direction, from outside the code under test: degrees, minutes and
/// seconds from north, or gon from south.
QString Shown(const CSurveyUtility& units, const ProjectForm& form, double northAzimuth) {
  return units.FormatAngle(form.Angle(form.Direction(northAzimuth)), 1,
                           form.Unfriendly() ? units::kGon : units::kDegrees, form.angleUnit, -1);
}

/// The alignment editor on the test road under `form`, on the handheld that draws on the main map, with its line
/// panel open on the road's first line; the panel and the editor are cancelled as it goes.
struct FirstLinePanel {
  explicit FirstLinePanel(const ProjectForm& form) : editor(OnHandheld(host, form)), panel(editor.LinePanel()) {
    editor.ShowModeless();
    editor.Open(*host.road.road, [](bool) {});
    panel.ShowModeless(true);
    line = static_cast<lx::Line*>(host.road.road->GetElement(0));
    panel.EditLine(line, nullptr);
  }
  ~FirstLinePanel() {
    panel.CancelButton()->click();
    editor.CancelButton()->click();
  }
  FirstLinePanel(const FirstLinePanel&) = delete;
  FirstLinePanel& operator=(const FirstLinePanel&) = delete;

  /// `host` on the handheld that draws on the main map, its road's units in the form of `form`.
  static AlignmentHost& OnHandheld(AlignmentHost& host, const ProjectForm& form) {
    host.machineType = 0;
    UseProject(form, host.road.units);
    return host;
  }

  AlignmentHost host;
  CAlignEditor editor;
  CLineEditor& panel;
  lx::Line* line = nullptr;
};

/// Types into the curve calculator, in the project's units, a curve from the origin that starts towards the
/// north azimuth `startDirection` and turns through 90 degrees on a radius of 100.
void TypeQuarterCircle(CValueGrid& values, const ProjectForm& form, double startDirection) {
  for (const auto& [row, typed] : {std::pair{roads::kCurveRowStartNorthing, QStringLiteral("0")},
                                   {roads::kCurveRowStartEasting, QStringLiteral("0")},
                                   {roads::kCurveRowStartDir, form.TypedDirection(startDirection)},
                                   {roads::kCurveRowDelta, form.TypedAngle(90)},
                                   {roads::kCurveRowRadius, QStringLiteral("100")}})
    emit values.ValueEdited(row, typed);
}

/// Opens `editor` on `alignment` and its line panel, active, on `line`, as a user taps the line open.
CLineEditor& OpenActiveLinePanel(CAlignEditor& editor, lx::AlignmentQV& alignment, lx::Line* line) {
  editor.ShowModeless();
  editor.Open(alignment, [](bool) {});
  CLineEditor& panel = editor.LinePanel();
  panel.ShowModeless(true);
  panel.activateWindow();
  panel.EditLine(line, nullptr);
  return panel;
}

}  // namespace

// The line's direction is typed and shown as the project shows directions: typed due south, the road's first
// line runs south from its start at N 1000, so its end moves to N 700. Under the unfriendly project that is a
// south azimuth of 0 gon.
TEST_P(PanelUnderProject, TheLineDirectionIsTypedAsShown) {
  const ProjectForm form = FormOf(GetParam());
  FirstLinePanel open(form);
  CLineEditor& panel = open.panel;
  EXPECT_EQ(panel.Values()->Value(CLineEditor::kDirection), Shown(open.host.road.units, form, 0))
      << "the line runs north";
  emit panel.Values()->ValueEdited(CLineEditor::kDirection, form.TypedDirection(180));
  const Pnt end = open.line->PositionOf(open.line->getEnd());
  EXPECT_NEAR(end.northing, 700, 1e-6);
  EXPECT_NEAR(end.easting, 1000, 1e-6);
  EXPECT_EQ(panel.Values()->Value(CLineEditor::kDirection), Shown(open.host.road.units, form, 180));
}

// The units change while the line panel is open: its direction, north, is shown again as 200 gon south, and the
// line still runs north.
TEST(Panel, TheLineDirectionIsShownAgainWhenTheUnitsChangeWhileThePanelIsOpen) {
  const ProjectForm friendly = FormOf(ProjectKind::Friendly), unfriendly = FormOf(ProjectKind::Unfriendly);
  FirstLinePanel open(friendly);
  CSurveyUtility& units = open.host.road.units;
  ASSERT_EQ(open.panel.Values()->Value(CLineEditor::kDirection), Shown(units, friendly, 0));
  const Pnt before = open.line->PositionOf(open.line->getEnd());
  units.SetAngleUnit(unfriendly.angleUnit, false);
  units.SetDirectionType(unfriendly.directionType, false);
  EXPECT_EQ(open.panel.Values()->Value(CLineEditor::kDirection), Shown(units, unfriendly, 0));
  const Pnt end = open.line->PositionOf(open.line->getEnd());
  EXPECT_NEAR(end.northing, before.northing, 1e-9);
  EXPECT_NEAR(end.easting, before.easting, 1e-9);
}

// The units change while a cell of the line panel is open: a cell opened and not typed into shows its value
// the new way; a value typed and not yet taken is shown the new way, to be taken as the same value when the
// cell is left; a text that is no value stays as typed. The friendly project becomes the unfriendly one: 45
// degrees is 50 gon, shown as the south azimuth 250 gon (worked apart from the program), and a length held in
// the project's unit is the same number in its new unit.
TEST(Panel, TheOpenCellOfTheLinePanelIsShownTheNewWayWhenTheUnitsChange) {
  const ProjectForm friendly = FormOf(ProjectKind::Friendly), unfriendly = FormOf(ProjectKind::Unfriendly);
  const struct {
    const char* name;
    int row;
    const char* typed;  ///< nothing: the cell is opened and left as it opened
    const char* shown;  ///< after the change
    double direction;   ///< as taken, north azimuth; negative: the line's own
    double length;      ///< as taken; negative: the line's own
  } cases[] = {
      {"untyped direction", CLineEditor::kDirection, nullptr, nullptr, -1, -1},
      {"typed direction", CLineEditor::kDirection, "45", "250.000000gon", 45, -1},
      {"typed bearing-like word", CLineEditor::kDirection, "4x5", "4x5", -1, -1},
      {"typed length", CLineEditor::kLength, "12.5", "12.500000'", -1, 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlignmentHost host;
    host.machineType = 0;
    UnitMessages prompt;
    host.road.units.SetPrompt(&prompt);
    UseProject(friendly, host.road.units);
    host.road.units.SetAnglePrecision(0, false);
    CAlignEditor editor(host);
    auto* line = static_cast<lx::Line*>(host.road.road->GetElement(0));
    CLineEditor& panel = OpenActiveLinePanel(editor, *host.road.road, line);
    const double direction = line->getDirection(), length = line->getLength();
    CGridCtrl* grid = panel.Values()->Grid();
    QLineEdit* typing = OpenCell(*grid, c.row, 1);
    ASSERT_NE(typing, nullptr);
    if (c.typed) {
      QTest::keyClick(typing, Qt::Key_Backspace);
      QTest::keyClicks(typing, c.typed);
    }
    UseProject(unfriendly, host.road.units);
    host.road.units.SetAnglePrecision(4, false);
    QLineEdit* open = OpenCellEditor(*grid);
    ASSERT_EQ(open, typing) << "the cell closed";
    EXPECT_EQ(open->text().toStdString(),
              c.shown ? c.shown : Shown(host.road.units, unfriendly, direction).toStdString());
    QTest::keyClick(open, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_NEAR(line->getDirection(), c.direction < 0 ? direction : c.direction, 1e-9);
    EXPECT_NEAR(line->getLength(), c.length < 0 ? length : c.length, 1e-9);
    if (grid->IsEditRefused()) QTest::keyClick(OpenCellEditor(*grid), Qt::Key_Escape);
    panel.CancelButton()->click();
    editor.CancelButton()->click();
    QCoreApplication::processEvents();
    host.road.units.SetPrompt(nullptr);
  }
}

// The curve calculator's start direction is typed as shown too: due south, a quarter circle of radius 100
// from the origin ends 100 south of it whichever way it turns.
TEST_P(PanelUnderProject, TheCurveStartDirectionIsTypedAsShown) {
  const ProjectForm form = FormOf(GetParam());
  AlignmentHost host;
  UseProject(form, host.road.units);
  CCurveEditor panel(host);
  panel.ShowModeless(true);
  panel.EditCurve(nullptr, nullptr);
  CValueGrid& values = *panel.Values();
  TypeQuarterCircle(values, form, 180);
  EXPECT_NEAR(panel.Work()->getDirStart(), 180, 1e-6);
  EXPECT_EQ(values.Value(roads::kCurveRowEndNorthing), host.road.units.FormatDistance(-100));
  EXPECT_EQ(values.Value(roads::kCurveRowStartDir), Shown(host.road.units, form, 180));
  panel.CancelButton()->click();
}

// A radius mistyped in the curve calculator, then another way of giving the curve chosen: the radius is told
// once as the cell is left, the cell stays open on the text typed through the choice, and OK ("Store end")
// waits, telling why once at each tap, and stores nothing while the curve keeps its radius.
TEST_P(PanelUnderProject, AMistypedRadiusOutlastsAnotherMethodAndStoresNothing) {
  const ProjectForm form = FormOf(GetParam());
  AlignmentHost host;
  UseProject(form, host.road.units);
  UnitMessages prompt;
  host.road.units.SetPrompt(&prompt);
  CCurveEditor panel(host);
  panel.ShowModeless(true);
  panel.activateWindow();
  QCoreApplication::processEvents();
  panel.EditCurve(nullptr, nullptr);
  CValueGrid& values = *panel.Values();
  TypeQuarterCircle(values, form, 0);
  ASSERT_NEAR(panel.Work()->getRadius(), 100, 1e-9);
  const QString mistyped = form.TypedLength(120) + ".";
  CGridCtrl* grid = values.Grid();
  QLineEdit* typing = OpenCell(*grid, roads::kCurveRowRadius, 1);
  ASSERT_NE(typing, nullptr);
  QTest::keyClicks(typing, mistyped);
  CComboEx* methods = panel.Methods();
  methods->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(prompt.told.size(), 1) << "leaving the cell reads it";
  methods->setCurrentIndex(1);  // by radius and chord: the radius is still given
  emit methods->activated(1);
  QCoreApplication::processEvents();
  for (int tap = 1; tap <= 2; ++tap) {
    QTest::mouseClick(panel.OkButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(prompt.told.size(), 1 + tap) << "tap " << tap << " tells once";
    QLineEdit* open = OpenCellEditor(*grid);
    ASSERT_NE(open, nullptr) << "the cell closed";
    EXPECT_EQ(open->text(), mistyped);
    EXPECT_TRUE(open->hasFocus());
  }
  EXPECT_NEAR(panel.Work()->getRadius(), 100, 1e-9);
  EXPECT_TRUE(host.stored.empty()) << "the end was stored on the radius before";
  panel.CancelButton()->click();
  host.road.units.SetPrompt(nullptr);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(PanelUnderProject);

TEST(RoadSettings, ASaveThatDidNotWriteIsNotTakenForSuccess) {
  AlignmentHost host;
  ASSERT_NE(host.road.road, nullptr);
  host.saves = false;
  CAlignSettings settings(host, nullptr);
  settings.ShowModeless();
  settings.SetRoad(host.road.road, {});
  settings.OnStartStation("5");
  ASSERT_TRUE(settings.IsModified());
  settings.OkButton()->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(settings.IsModified()) << "the changes were not saved";
  EXPECT_TRUE(settings.isVisible()) << "OK does not close on a failed save";
  // The road's station marks go with the saved changes.
  host.road.road->DrawStationMarks(
      host.road.model, false, false, [](double) { return QString("0+00"); }, [](double) { return QString("100"); });
  ASSERT_EQ(Marks(host.road, 8), 1u);
  host.saves = true;
  settings.OkButton()->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(settings.IsModified());
  EXPECT_FALSE(settings.isVisible());
  EXPECT_EQ(Marks(host.road, 7), 0u);
  EXPECT_EQ(Marks(host.road, 8), 0u);
}

// A length typed into its cell and left open when OK is tapped is taken. One that does not read, or an emptied
// cell, is refused (the reader tells why a text does not read): OK waits with the cell open on the text typed
// and the focus in it, whether the cell was left for another one first or not, each tap on OK tells why once
// (an emptied cell is told by nothing), and the line keeps its length until the text is mended.
TEST_P(PanelUnderProject, AMistypedOrEmptiedCellHoldsOkUntilItIsMended) {
  const ProjectForm form = FormOf(GetParam());
  struct Case {
    QString typed;
    bool leave;  ///< the user taps another cell before OK
    bool told;   ///< the reader tells why the text does not read
  };
  AlignmentHost host;
  host.machineType = 0;
  UseProject(form, host.road.units);
  UnitMessages prompt;
  host.road.units.SetPrompt(&prompt);
  auto* line = static_cast<lx::Line*>(host.road.road->GetElement(0));
  const double length = line->getLength();
  const QString mistyped = form.TypedLength(150) + ".";
  const Case cases[] = {{mistyped, false, true}, {"", false, false}, {mistyped, true, true}, {"1.5.0", true, true}};
  for (const Case& c : cases) {
    const std::string name = '"' + c.typed.toStdString() + (c.leave ? "\" then another cell" : "\"");
    prompt.told.clear();
    CAlignEditor editor(host);
    CLineEditor& panel = OpenActiveLinePanel(editor, *host.road.road, line);
    CGridCtrl* grid = panel.Values()->Grid();
    const QModelIndex cell = grid->model()->index(CLineEditor::kLength, 1);
    QLineEdit* typing = OpenCell(*grid, CLineEditor::kLength, 1);
    ASSERT_NE(typing, nullptr) << name;
    QTest::keyClick(typing, Qt::Key_Backspace);
    QTest::keyClicks(typing, c.typed);
    if (c.leave) {
      const QModelIndex other = grid->model()->index(CLineEditor::kEndNorthing, 1);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
      QCoreApplication::processEvents();
      EXPECT_EQ(prompt.told.size(), c.told ? 1 : 0) << name << ": leaving the cell reads it";
    }
    for (int tap = 1; tap <= 3; ++tap) {
      QTest::mouseClick(panel.OkButton(), Qt::LeftButton);
      QCoreApplication::processEvents();
      ASSERT_TRUE(panel.isVisible()) << name << ": OK closed on a refused cell";
      const qsizetype told = c.told ? (c.leave ? 1 : 0) + tap : 0;
      EXPECT_EQ(prompt.told.size(), told) << name << ": tap " << tap << " tells once";
      QLineEdit* open = OpenCellEditor(*grid);
      ASSERT_NE(open, nullptr) << name << ": the cell closed";
      EXPECT_TRUE(open->isVisible()) << name;
      EXPECT_EQ(open->text(), c.typed) << name;
      EXPECT_TRUE(open->hasFocus()) << name;
      EXPECT_EQ(grid->currentIndex(), cell) << name;
      EXPECT_NEAR(line->getLength(), length, 1e-9) << name;
    }
    // Mended, the cell takes its text and OK closes.
    QLineEdit* open = OpenCellEditor(*grid);
    open->selectAll();
    QTest::keyClick(open, Qt::Key_Backspace);
    QTest::keyClicks(open, "150");
    QTest::mouseClick(panel.OkButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isVisible()) << name;
    EXPECT_NEAR(line->getLength(), 150, 1e-9) << name;
    editor.CancelButton()->click();
    QCoreApplication::processEvents();
    roads::SetLineLength(*line, length);
  }
  host.road.units.SetPrompt(nullptr);
}
