#include "linework/ui/draw_toolbar.h"

#include "bar_test_job.h"

#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using bar_test::At;

/// The job's points and records, and the frame around the bar.
class Job : public bar_test::JobPoints, public IDrawPoints, public IDrawBarHost {
 public:
  // The drawing session finds points through its own interface too.
  std::optional<Pnt> FindPoint(const QString& name) const override { return JobPoints::FindPoint(name); }
  std::optional<Pnt> FindPointNear(const Pnt&, double) const override { return std::nullopt; }
  double Millimetre() const override { return 0.001; }
  double ScaleFactor() const override { return 1; }
  QString NextPointName() const override { return QString::number(next); }
  void AdvancePastName(const QString& name) override { next = std::max(next, name.toInt() + 1); }
  bool StorePoint(Pnt& point, QString&, const RecordWriter& writeRecord) override {
    if (writeRecord && !writeRecord(point)) return false;
    point.element = static_cast<ElementId>(point.name.toInt() + 1);
    points[point.name] = point;
    return true;
  }
  DialogStore StoreWithDialog(Pnt&, const QString&, const RecordWriter&) override { return DialogStore::Cancelled; }
  bool WriteObservation(const Pnt& from, const Pnt& to, double azimuth, double, double) override {
    raw << "OB " + from.name + " " + to.name;
    observedAzimuth = azimuth;
    return true;
  }
  void DeletePoint(const QString& name) override {
    raw << "DP " + name;
    points.remove(name);
  }
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }
  bool AskYesNo(const QString&, const QString&) override { return true; }
  void Tell(const QString&, const QString& message) override { told << message; }

  QLMView* MapView() const override { return view; }
  void StartPointPick() override { picking = true; }
  void EndPickStep() override { picking = false; }
  bool BarShown() const override { return shown; }
  void HideBar() override { shown = false; }
  bool IsLandscape() const override { return true; }

  QStringList raw, told;
  int next = 10;
  double observedAzimuth = kUndefined;
  bool picking = false;
  bool shown = true;
  QLMView* view = nullptr;
};

void Enter(CEditEx* field, const QString& text) {
  field->setText(text);
  field->Commit();
}

void Focus(QWidget* field) {
  QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(field, &event);
}

struct DrawToolbar : ::testing::Test, bar_test::FiguresOnMap<Job> {
  DrawToolbar() { Store({At("1", 1000, 1000), At("2", 1000, 1010), At("3", 1010, 1010)}); }
  /// The bar opened at point 1 in the mode of the list's item `mode`.
  void OpenAtPoint1(DrawMode mode) {
    const Pnt start = job.points["1"];
    bar.Open(&start, nullptr);
    bar.SetMode(mode);
  }

  CDrawToolbar bar{units, figures, job, job};
  ScreenDriver driver;
};

}  // namespace

TEST_F(DrawToolbar, TypedValuesAreSketchedAndStoreDrawsTheSegment) {
  OpenAtPoint1(DrawMode::Line);
  EXPECT_FALSE(bar.Button(CDrawToolbar::kStore)->isEnabled() && bar.PreviewValid()) << "no distance yet";
  Enter(bar.DirectionField(), "90");
  Enter(bar.DistanceField(), "10");
  EXPECT_TRUE(bar.PreviewValid());
  bar.Button(CDrawToolbar::kStore)->click();
  QApplication::processEvents();
  ASSERT_TRUE(job.points.contains("10"));
  EXPECT_NEAR(job.points["10"].easting, 1010, 1e-9);
  EXPECT_EQ(job.raw, QStringList{"OB 1 10"});
  EXPECT_EQ(bar.StartField()->text(), "10");
  EXPECT_TRUE(bar.Button(CDrawToolbar::kUndo)->isEnabled());
  bar.Button(CDrawToolbar::kUndo)->click();
  QApplication::processEvents();
  EXPECT_FALSE(job.points.contains("10"));
  EXPECT_EQ(bar.StartField()->text(), "1");
  EXPECT_FALSE(bar.Button(CDrawToolbar::kUndo)->isEnabled());
  bar.Button(CDrawToolbar::kClose)->click();
  QApplication::processEvents();
  EXPECT_FALSE(job.shown);
  EXPECT_FALSE(bar.PreviewValid()) << "closing erases the sketch";
}

TEST_F(DrawToolbar, TheCommandsStandTwoByTwoUnderTheStartAndTheModesValuesBesideThem) {
  OpenAtPoint1(DrawMode::Line);
  bar.resize(400, 100);
  bar.show();
  const auto at = [this](QWidget* widget) {
    QApplication::processEvents();
    return QRect(widget->mapTo(&bar, QPoint()), widget->size());
  };
  // Whether a control stands in the row of a command: its middle lies within the command's height.
  const auto beside = [](const QRect& control, const QRect& command) {
    return control.center().y() >= command.top() && control.center().y() <= command.bottom();
  };
  const QRect store = at(bar.Button(CDrawToolbar::kStore)), dialog = at(bar.Button(CDrawToolbar::kStoreWithDialog)),
              undo = at(bar.Button(CDrawToolbar::kUndo)), close = at(bar.Button(CDrawToolbar::kClose)),
              start = at(bar.StartField()), distance = at(bar.DistanceField());
  EXPECT_GT(store.top(), start.bottom() + at(bar.ModeList()).height()) << "the commands begin in the third row";
  EXPECT_EQ(dialog.top(), store.top());
  EXPECT_EQ(undo.left(), store.left());
  EXPECT_EQ(close.top(), undo.top());
  EXPECT_GT(undo.top(), store.bottom());
  EXPECT_NEAR(store.width(), dialog.width(), 1) << "two equal columns, to the pixel an odd width leaves";
  EXPECT_LT(dialog.right(), distance.left()) << "under the first pair";
  EXPECT_GT(distance.width(), start.width()) << "the second field takes the rest";

  // A line's turn buttons stand beside the first command row, its turn angle beside the second.
  EXPECT_TRUE(beside(at(bar.Button(CDrawToolbar::kTurnLeft)), store));
  EXPECT_GT(at(bar.Button(CDrawToolbar::kTurnRight)).left(), at(bar.Button(CDrawToolbar::kTurnLeft)).right());
  EXPECT_TRUE(beside(at(bar.TurnList()), undo));
  // An arc's radius beside the first, its sense beside the second.
  bar.SetMode(DrawMode::Arc);
  EXPECT_TRUE(beside(at(bar.RadiusField()), store));
  EXPECT_TRUE(beside(at(bar.Button(CDrawToolbar::kClockwise)), undo));
  EXPECT_GT(at(bar.RadiusField()).left(), dialog.right());
  // The joining of stored points: its second point beside the first command row.
  bar.SetMode(DrawMode::Connect);
  EXPECT_TRUE(beside(at(bar.SecondField()), store));
  EXPECT_TRUE(beside(at(bar.ThirdField()), at(bar.ModeList())));
}

TEST_F(DrawToolbar, EveryLabelListAndCommandReadsWholeOnANarrowScreen) {
  // A 480-pixel portrait screen at the largest design scale, in the program's type.
  CHiDpi::Program().SetScale(2);
  theme::Apply(*qApp);
  bar.ApplyScaling();
  OpenAtPoint1(DrawMode::Line);
  bar.resize(478, 230);
  bar.show();
  for (DrawMode mode : {DrawMode::Line, DrawMode::Arc, DrawMode::Connect}) {
    SCOPED_TRACE(static_cast<int>(mode));
    bar.SetMode(mode);
    QApplication::processEvents();
    for (const QLabel* label : bar.findChildren<QLabel*>()) {
      if (!label->isVisibleTo(&bar)) continue;
      for (const QString& word : label->text().split(u' ', Qt::SkipEmptyParts))
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(word))
            << "the word \"" << word.toStdString() << "\" of a label is cut";
    }
    for (int id : {CDrawToolbar::kStore, CDrawToolbar::kStoreWithDialog, CDrawToolbar::kUndo, CDrawToolbar::kClose})
      EXPECT_TRUE(bar.Button(id)->CaptionFits()) << bar.Button(id)->text().toStdString();
    for (const CComboEx* list : bar.findChildren<CComboEx*>()) {
      if (!list->isVisibleTo(&bar) || list->isEditable() || list->accessibleName() == bar.ModeList()->accessibleName())
        continue;
      // The mode's own list and the join's long items are chosen from; the arc value's items read whole.
      if (mode != DrawMode::Arc) continue;
      for (int i = 0; i < list->count(); ++i)
        EXPECT_GE(list->width() - CHiDpi::Program().ScaleY(theme::kRowHeight),
                  list->fontMetrics().horizontalAdvance(list->itemText(i)))
            << list->itemText(i).toStdString();
    }
    // The fields beside them keep the room of a direction.
    const CEditEx* value = mode == DrawMode::Line  ? bar.DirectionField()
                           : mode == DrawMode::Arc ? bar.StartDirectionField()
                                                   : bar.SecondField();
    EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(QStringLiteral("359°59'59\"")));
  }
  CHiDpi::Program().SetScale(1);
  theme::Apply(*qApp);
}

TEST_F(DrawToolbar, TurnsByTheTurnAngleAndRefusesANegativeDistance) {
  OpenAtPoint1(DrawMode::Line);
  Enter(bar.DirectionField(), "300");
  bar.OnCommand(CDrawToolbar::kTurnRight);
  EXPECT_NEAR(bar.Session().values.direction, 30, 1e-9);
  bar.OnCommand(CDrawToolbar::kTurnLeft);
  bar.OnCommand(CDrawToolbar::kTurnLeft);
  EXPECT_NEAR(bar.Session().values.direction, 210, 1e-9);

  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("negative")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  Enter(bar.DistanceField(), "-5");
  driver.Finish();
  EXPECT_EQ(bar.Session().values.distance, 0);
  EXPECT_FALSE(bar.PreviewValid());
}

TEST_F(DrawToolbar, AStartThatIsNotStoredLeavesTheStartAndANewStartBeginsANewFigure) {
  OpenAtPoint1(DrawMode::Line);
  Enter(bar.DirectionField(), "0");
  Enter(bar.DistanceField(), "5");
  bar.OnCommand(CDrawToolbar::kStore);
  Enter(bar.StartField(), "77");
  EXPECT_EQ(bar.Session().startName, "10") << "77 is no stored point";
  Enter(bar.StartField(), "3");
  EXPECT_EQ(bar.Session().startName, "3");
  bar.OnCommand(CDrawToolbar::kStore);
  EXPECT_EQ(figures.GetFigureCount(), 2) << "the new start began a new figure";
}

TEST_F(DrawToolbar, ARecalledDistanceOrDirectionIsTakenAtItsFullValue) {
  OpenAtPoint1(DrawMode::Line);
  // The inverse between two points answers with its rounded text and its value.
  bar.DistanceField()->ModeReturn("12.346", 12.345678, 0x2);
  EXPECT_DOUBLE_EQ(bar.Session().values.distance, 12.345678);
  bar.DirectionField()->ModeReturn("45°00'00\"", 45.0000123, 0x4);
  EXPECT_DOUBLE_EQ(bar.Session().values.direction, 45.0000123);
  // Typed over, the text is the crew's own.
  bar.DistanceField()->setText("7");
  emit bar.DistanceField()->textEdited("7");
  bar.DistanceField()->Commit();
  EXPECT_DOUBLE_EQ(bar.Session().values.distance, 7);
}

// Under the unfriendly project (south azimuths, gon, US survey feet) a direction is typed, recalled and shown
// as a south azimuth, and the segment and its observation go the way it names: typed 0 from point 1 is due
// south.
TEST_F(DrawToolbar, UnfriendlyProjectDirectionsAreTypedAndRecalledAsShown) {
  UseProject(FormOf(ProjectKind::Unfriendly), units);
  OpenAtPoint1(DrawMode::Line);
  Enter(bar.DirectionField(), "0");
  EXPECT_EQ(bar.DirectionField()->text(), units.FormatAngle(0, 1, 0, 0, -1)) << "shown as typed";
  Enter(bar.DistanceField(), "10");
  bar.Button(CDrawToolbar::kStore)->click();
  QApplication::processEvents();
  ASSERT_TRUE(job.points.contains("10"));
  EXPECT_NEAR(job.points["10"].northing, 990, 1e-9);
  EXPECT_NEAR(job.points["10"].easting, 1000, 1e-9);
  EXPECT_NEAR(job.observedAzimuth, 180, 1e-9) << "the observation holds the north azimuth";

  // The inverse answers with the shown text and the north azimuth; the bar takes it as typing that text.
  Enter(bar.DirectionField(), "100");
  const double typed = bar.Session().values.direction;
  EXPECT_NEAR(typed, 270, 1e-9);
  bar.DirectionField()->ModeReturn(units.FormatDirection(90), 90, 0x4);
  EXPECT_NEAR(bar.Session().values.direction, 90, 1e-9);
  EXPECT_EQ(bar.DirectionField()->text(), units.FormatAngle(300, 1, units::kGon, units::kGon, -1));
  Enter(bar.DirectionField(), "300");
  EXPECT_NEAR(bar.Session().values.direction, 90, 1e-9) << "typing the recall's text gives its value";
}

TEST_F(DrawToolbar, ALaserDistanceStoresASegmentWhenOneCanBeDrawn) {
  OpenAtPoint1(DrawMode::Connect);
  bar.OnLaserReading(0, 4, 0);
  EXPECT_EQ(job.raw, QStringList{}) << "no segment to draw: the meter's distance stores nothing";
  bar.SetMode(DrawMode::Line);
  Enter(bar.DirectionField(), "90");
  bar.OnLaserReading(0, 4, 0);
  EXPECT_EQ(job.raw, QStringList{"OB 1 10"});
  bar.OnLaserReading(1, 0, 180);
  EXPECT_NEAR(bar.Session().values.direction, 180, 1e-9);
  EXPECT_EQ(job.raw.size(), 1) << "a direction alone stores nothing";
}

TEST_F(DrawToolbar, ContinuingAFigureOfOneVertexLeavesTheDirectionEmpty) {
  linear_info* figure = figures.AddPoint(job.points["2"], LineworkCommand::Straight, nullptr, nullptr);
  bar.Open(nullptr, figure);
  EXPECT_EQ(bar.Session().startName, "2");
  EXPECT_TRUE(bar.DirectionField()->text().isEmpty());
  EXPECT_FALSE(IsDefined(bar.Session().values.direction));
  figures.AddPoint(job.points["3"], LineworkCommand::Straight, nullptr, figure);
  bar.Open(nullptr, figure);
  EXPECT_NEAR(bar.Session().values.direction, 0, 1e-9) << "the direction of travel from 2 to 3";
  bar.SetMode(DrawMode::Line);
  Enter(bar.DistanceField(), "5");
  bar.OnCommand(CDrawToolbar::kStore);
  EXPECT_EQ(figure->vertexCount(), 3) << "the figure is drawn on";
}

TEST_F(DrawToolbar, MapPicksFillThePointFieldsAndJoinStoredPoints) {
  OpenAtPoint1(DrawMode::Connect);
  EXPECT_FALSE(bar.Button(CDrawToolbar::kStore)->isEnabled());
  Focus(bar.SecondField());
  EXPECT_TRUE(job.picking);
  EXPECT_EQ(bar.PickStepNow(), CDrawToolbar::kPickSecond);
  bar.PointPicked(job.points["2"]);
  ASSERT_EQ(figures.GetFigureCount(), 1);
  EXPECT_EQ(figures.GetFirstFigure()->vertexCount(), 2);
  EXPECT_EQ(bar.Session().startName, "2");
  EXPECT_TRUE(bar.SecondField()->text().isEmpty());
  EXPECT_TRUE(job.picking) << "picking goes on for the next point";
  bar.PointPicked(job.points["3"]);
  EXPECT_EQ(figures.GetFirstFigure()->vertexCount(), 3);
  EXPECT_TRUE(job.raw.isEmpty()) << "a join writes no record";
  bar.OnCommand(CDrawToolbar::kUndo);
  EXPECT_EQ(figures.GetFirstFigure()->vertexCount(), 2);
  EXPECT_EQ(job.points.size(), 3);
}

namespace {

/// The draw bar under the friendly and the unfriendly project: the distance typed in the project's unit.
class DrawToolbarUnderProject : public DrawToolbar, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override { UseProject(form, units); }
  const ProjectForm form = FormOf(GetParam());
};

INSTANTIATE_UNDER_BOTH_PROJECTS(DrawToolbarUnderProject);

}  // namespace

// Store draws with the distance typed before its tap, the field not left; one that does not read stores
// nothing and stays in its field.
TEST_P(DrawToolbarUnderProject, StoreTakesTheDistanceTypedBeforeItOrWaitsForItToBeMended) {
  bar.show();
  OpenAtPoint1(DrawMode::Line);
  Enter(bar.DirectionField(), form.TypedDirection(90));
  for (const QString& typed :
       {QStringLiteral("1.2.3"), QStringLiteral("2,5"), QStringLiteral("nan"), form.TypedLength(10)}) {
    const bool reads = typed == form.TypedLength(10);
    bar.DistanceField()->setFocus();
    bar.DistanceField()->selectAll();
    QTest::keyClicks(bar.DistanceField(), typed);
    QTest::mouseClick(bar.Button(CDrawToolbar::kStore), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(job.points.contains("10"), reads) << typed.toStdString();
    if (reads) break;
    EXPECT_EQ(bar.DistanceField()->text(), typed);
    EXPECT_TRUE(bar.DistanceField()->IsRefused()) << typed.toStdString();
  }
  ASSERT_TRUE(job.points.contains("10"));
  EXPECT_NEAR(job.points["10"].easting, 1000 + form.Length(10), 1e-2);
  EXPECT_NEAR(job.points["10"].northing, 1000, 1e-2);
}

TEST_F(DrawToolbar, TheArcDeltaAndTurnAngleAreShownInTheNewAngleUnitAndADirectionTypeChangeLeavesThem) {
  OpenAtPoint1(DrawMode::Arc);
  bar.SetArcKind(ArcValueKind::Delta);
  Enter(bar.ArcValueField(), "45");
  CEditEx* turn = bar.TurnList()->InnerEdit();
  ASSERT_NE(turn, nullptr);
  Enter(turn, "30");
  const QString delta = bar.ArcValueField()->text();
  const QString turned = turn->text();

  units.SetDirectionType(units::kSouthAzimuth, false);
  EXPECT_EQ(bar.ArcValueField()->text(), delta) << "an angle has no direction type";
  EXPECT_EQ(turn->text(), turned);

  units.SetAngleUnit(units::kGon, false);
  EXPECT_EQ(bar.ArcValueField()->text(), units.FormatAngle(45, 0, 0, 0, -1));
  EXPECT_EQ(turn->text(), units.FormatAngle(30, 0, 0, 0, -1));
  Enter(bar.ArcValueField(), bar.ArcValueField()->text());
  EXPECT_NEAR(bar.Session().values.arcValue, 45, 1e-9);

  // Typed and not yet taken: left to be read in the new unit as the same angle, with no drift there and back.
  bar.ArcValueField()->setText("33.3333");
  bar.ArcValueField()->setModified(true);
  units.SetAngleUnit(units::kDegrees, false);
  units.SetAngleUnit(units::kGon, false);
  bar.ArcValueField()->Commit();
  EXPECT_NEAR(bar.Session().values.arcValue, 33.3333 * 0.9, 1e-6);
  EXPECT_NEAR(bar.Session().values.turnAngle, 30, 1e-9);
}

TEST_F(DrawToolbar, AnArcLengthIsNoAngleAndStaysAsItIsThroughAChangeOfAngleUnit) {
  OpenAtPoint1(DrawMode::Arc);
  bar.SetArcKind(ArcValueKind::Length);
  Enter(bar.ArcValueField(), "12.5");
  const QString length = bar.ArcValueField()->text();
  units.SetAngleUnit(units::kGon, false);
  EXPECT_EQ(bar.ArcValueField()->text(), length);
  EXPECT_NEAR(bar.Session().values.arcValue, 12.5, 1e-9);
}

// The project turns to US survey feet: the arc length and radius taken are the same numbers in the new unit, shown
// in it, and a distance typed and not yet taken stays to be taken as typed.
TEST_F(DrawToolbar, ItsLengthsAreShownInTheNewDistanceUnitAndATypedOneIsTakenAsTyped) {
  units.SetDistanceUnit(units::kMetre, false);
  units.SetDistancePrecision(3, false);
  OpenAtPoint1(DrawMode::Arc);
  bar.SetArcKind(ArcValueKind::Length);
  Enter(bar.ArcValueField(), "12.5");
  ASSERT_EQ(bar.ArcValueField()->text().toStdString(), "12.500m");
  units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(bar.ArcValueField()->text().toStdString(), "12.500'");
  EXPECT_NEAR(bar.Session().values.arcValue, 12.5, 1e-9);

  bar.ArcValueField()->setText("7.25");
  bar.ArcValueField()->setModified(true);
  units.SetDistanceUnit(units::kMetre, false);
  EXPECT_EQ(bar.ArcValueField()->text().toStdString(), "7.250000m") << "shown the new way, the same number";
  bar.ArcValueField()->Commit();
  EXPECT_NEAR(bar.Session().values.arcValue, 7.25, 1e-9);
}
