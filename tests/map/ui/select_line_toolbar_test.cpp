#include "map/ui/select_line_toolbar.h"

#include "linework/feature_list.h"
#include "linework/figures.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/yes_prompt.h"
#include "ui/combo.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

Pnt Point(const QString& name, double e, double n) {
  Pnt p;
  p.name = name;
  p.easting = e;
  p.northing = n;
  p.elevation = 10;
  p.source = PntSource::MainGroup;
  return p;
}

using NoPrompt = YesPrompt;

/// The frame as the bar sees it: the stored points by name, and what the bar asked of it.
class Frame : public ISelectLineFrame {
 public:
  void SetMouseOperator(int op) override { operators.push_back(op); }
  void ResetMouseOperator() override { operators.push_back(1); }
  std::optional<Pnt> ResolvePoint(const QString& name, bool tell) override {
    if (points.contains(name)) return points.value(name);
    if (tell) told << name;
    return std::nullopt;
  }
  void ShowSelectLineToolbar(int show) override { shown.push_back(show); }
  QMap<QString, Pnt> points;
  std::vector<int> operators, shown;
  QStringList told;
};

/// What the bar works on: a map view, the project's figures and the frame.
struct LineParts {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  FeatureList features;
  NoPrompt prompt;
  CFigures figures{features, prompt};
  Frame frame;
};

struct LineFixture : ::testing::Test, LineParts {
  CSelectLineToolbar bar{view, figures, frame};

  void SetUp() override {
    host.frameMode = 10;  // the bar's own mode: selections are drawn
    view.Init();
    scene.OpenByKey(model.GetModelKey());
    const Key layer = scene.OpenSubsegment("figures");
    scene.Close();
    scene.Close();
    figures.SetGraphics(&model, layer);
    for (const Pnt& p :
         {Point("1", 0, 0), Point("2", 100, 0), Point("3", 100, 100), Point("4", 200, 100), Point("C", 50, 0)})
      frame.points[p.name] = p;
  }
  /// A stored figure from vertices and the kinds of the segments they end.
  linear_info* Figure(std::initializer_list<std::pair<const char*, int>> vertices, int type = 0) {
    auto made = CFigures::NewFigure();
    made->figureType = type;
    segment_pnt* last = nullptr;
    for (const auto& [name, kind] : vertices)
      last = figures.NewVertex(made.get(), frame.points.value(name), kind, last);
    return figures.InsertFigure(std::move(made), true);
  }
  [[nodiscard]] bool Sketched() const {
    const Key sketch = scene.FindSegment(scene.PathOf(view.WorkareaSegment()) + "/sketch/selectline");
    return sketch != scene::kNoKey && !scene.BoundingBox(sketch).IsEmpty();
  }
  [[nodiscard]] bool AcceptEnabled() const { return bar.Button(CSelectLineToolbar::kAccept)->isEnabled(); }
};

std::string Describe(const linear_info* figure) {
  QStringList parts;
  for (const auto& v : figure->vertices)
    parts << (v.kind ? QStringLiteral("%1:%2").arg(v.pnt.name).arg(v.kind) : v.pnt.name);
  return parts.join(' ').toStdString();
}

}  // namespace

TEST_F(LineFixture, APickedSegmentComesBackAsATemporaryFigureKeepingItsArc) {
  // 1 to 2 straight, then an arc from 2 about C... to 3: the second segment holds three vertices.
  linear_info* stored = Figure({{"1", 0}, {"2", 0}, {"C", 1}, {"3", 0}});
  bar.Start(0);
  bar.SelectMode(CSelectLineToolbar::kSegment);
  EXPECT_EQ(frame.operators.back(), 3) << "lines are picked on the map";
  EXPECT_FALSE(AcceptEnabled());
  segment_pnt* arcStart = &*std::next(stored->vertices.begin());
  bar.InputCallback(CSelectLineToolbar::kPicked, arcStart);
  EXPECT_TRUE(Sketched());
  EXPECT_TRUE(AcceptEnabled());
  EXPECT_TRUE(bar.Information().contains("From 2")) << bar.Information().toStdString();
  EXPECT_TRUE(bar.Information().contains("To 3")) << bar.Information().toStdString();
  bar.OnAccept();
  ASSERT_NE(bar.GetResult(), nullptr);
  EXPECT_NE(bar.GetResult(), stored);
  EXPECT_EQ(Describe(bar.GetResult()), "2 C:1 3");
  EXPECT_EQ(bar.ChosenSegment(), arcStart) << "the layout dialogs take the segment itself";
  EXPECT_EQ(frame.shown, std::vector<int>{0});
  EXPECT_FALSE(Sketched());

  // The next accept replaces the temporary figure; a straight segment has two vertices.
  bar.Start(0);
  bar.SelectMode(CSelectLineToolbar::kSegment);
  bar.InputCallback(CSelectLineToolbar::kPicked, stored->firstVertex());
  bar.OnAccept();
  EXPECT_EQ(Describe(bar.GetResult()), "1 2");
  EXPECT_EQ(figures.GetFigureCount(), 1) << "temporary figures are never stored";
}

TEST_F(LineFixture, AWholeFigureIsHandedBackItselfAndFiguresTheBarCannotUseAreRefused) {
  linear_info* plain = Figure({{"1", 0}, {"2", 0}, {"3", 0}});
  linear_info* curved = Figure({{"1", 0}, {"2", 6}, {"3", 6}, {"4", 0}});
  linear_info* drawing = Figure({{"3", 0}, {"4", 0}}, 6);
  bar.Start(0);
  const struct {
    int mode;
    linear_info* figure;
    bool refused;
  } cases[] = {{CSelectLineToolbar::kFigure, curved, true},
               {CSelectLineToolbar::kSegment, drawing, true},
               {CSelectLineToolbar::kFigure, drawing, false},
               {CSelectLineToolbar::kFigure, plain, false}};
  for (const auto& c : cases) {
    bar.SelectMode(c.mode);
    bar.InputCallback(CSelectLineToolbar::kPicked, c.figure->firstVertex());
    EXPECT_EQ(AcceptEnabled(), !c.refused) << Describe(c.figure);
    EXPECT_EQ(Sketched(), !c.refused) << Describe(c.figure);
    EXPECT_EQ(bar.Information().contains("can't be used") || bar.Information().contains("no segments"), c.refused)
        << bar.Information().toStdString();
  }
  bar.OnAccept();
  EXPECT_EQ(bar.GetResult(), plain);
}

TEST_F(LineFixture, PointsPickedIntoTheFieldsMakeALineOfTheChosenKind) {
  bar.show();
  QApplication::setActiveWindow(&bar);
  // From 1 to 2 about C clockwise is a half circle, small that way and large the other way.
  const struct {
    int type;
    const char* expected;
  } cases[] = {{CSelectLineToolbar::kArcClockwise, "1 C:1 2"},
               {CSelectLineToolbar::kArcCounterClockwise, "1 C:2 2"},
               {CSelectLineToolbar::kArcThrough, "1 C:3 2"},
               {CSelectLineToolbar::kStraight, "1 2"}};
  for (const auto& c : cases) {
    bar.Start(0);
    bar.SelectMode(CSelectLineToolbar::kPoints);
    bar.SelectLineType(c.type);
    EXPECT_EQ(bar.ThirdLabel()->text(), c.type == 1 || c.type == 2 ? "Centre" : "On arc");
    EXPECT_EQ(bar.PointField(3)->isEnabled(), c.type != CSelectLineToolbar::kStraight);
    bar.PointField(1)->setFocus();
    EXPECT_EQ(frame.operators.back(), 2) << "a point field picks points";
    bar.InputCallback(CSelectLineToolbar::kPicked, &frame.points["1"]);
    EXPECT_EQ(bar.PointField(1)->text(), "1");
    EXPECT_TRUE(bar.PointField(2)->hasFocus()) << "on to the end point";
    bar.InputCallback(CSelectLineToolbar::kPicked, &frame.points["2"]);
    EXPECT_EQ(bar.PointField(2)->text(), "2");
    if (c.type != CSelectLineToolbar::kStraight) {
      EXPECT_TRUE(bar.PointField(3)->hasFocus()) << "on to the third point";
      EXPECT_FALSE(AcceptEnabled()) << "an arc needs its third point";
      EXPECT_FALSE(Sketched());
      bar.InputCallback(CSelectLineToolbar::kPicked, &frame.points["C"]);
    }
    EXPECT_TRUE(Sketched()) << c.expected;
    ASSERT_TRUE(AcceptEnabled()) << c.expected;
    bar.OnAccept();
    ASSERT_NE(bar.GetResult(), nullptr);
    EXPECT_EQ(Describe(bar.GetResult()), c.expected);
  }
}

TEST_F(LineFixture, ChangingTheLineTypeKeepsTheStartAndReverseSwapsTheEnds) {
  bar.show();
  QApplication::setActiveWindow(&bar);
  bar.Start(0);
  bar.SelectMode(CSelectLineToolbar::kPoints);
  bar.PointField(1)->setFocus();
  bar.InputCallback(CSelectLineToolbar::kPicked, &frame.points["1"]);
  bar.InputCallback(CSelectLineToolbar::kPicked, &frame.points["2"]);
  ASSERT_TRUE(AcceptEnabled());
  bar.OnReverse();
  EXPECT_EQ(bar.PointField(1)->text(), "2");
  EXPECT_EQ(bar.PointField(2)->text(), "1");
  bar.SelectLineType(CSelectLineToolbar::kArcThrough);
  EXPECT_EQ(bar.PointField(1)->text(), "2");
  EXPECT_EQ(bar.PointField(2)->text(), "1") << "a name that resolves stays";
  EXPECT_FALSE(AcceptEnabled());

  // A typed name that is not stored is told, and keeps the focus with its text selected.
  bar.PointField(3)->setFocus();
  bar.PointField(3)->setText("99");
  bar.PointField(1)->setFocus();
  EXPECT_EQ(frame.told, QStringList{"99"});
  EXPECT_TRUE(bar.PointField(3)->hasFocus());
  EXPECT_EQ(bar.PointField(3)->selectedText(), "99");
}

TEST_F(LineFixture, ASegmentOnlyRequesterGetsOneModeAndNoReverseAndCancelHandsBackNothing) {
  linear_info* stored = Figure({{"1", 0}, {"2", 0}, {"3", 0}});
  bar.Start(1);
  ASSERT_EQ(bar.ModeList()->count(), 1);
  EXPECT_EQ(bar.GetMode(), CSelectLineToolbar::kSegment);
  bar.InputCallback(CSelectLineToolbar::kPicked, stored->firstVertex());
  EXPECT_TRUE(AcceptEnabled());
  EXPECT_FALSE(bar.Button(CSelectLineToolbar::kReverse)->isEnabled());
  bar.OnCancel();
  EXPECT_EQ(bar.GetResult(), nullptr);
  EXPECT_EQ(bar.ChosenSegment(), nullptr) << "the layout dialogs get no segment either";
  EXPECT_EQ(frame.shown, std::vector<int>{0});
  EXPECT_FALSE(Sketched());
  bar.Start(0);
  EXPECT_EQ(bar.ModeList()->count(), 3);
}

TEST(SelectLineToolbar, AHighResolutionScreenGivesEveryControlTheLargeFont) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    CHiDpi::Program().SetScale(scale);
    LineParts parts;
    parts.view.Init();
    CSelectLineToolbar bar{parts.view, parts.figures, parts.frame};
    bar.Start(0);
    const QFont expected = scale > 1 ? theme::TitleFont() : theme::BodyFont();
    // Every control the bar shows: buttons, both lists, the three point fields and the six texts.
    const QList<QWidget*> controls = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int checked = 0;
    for (QWidget* control : controls) {
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<CBtn*>(control) && !qobject_cast<CComboEx*>(control) &&
          !qobject_cast<CEditEx*>(control))
        continue;
      ++checked;
      EXPECT_EQ(control->font(), expected)
          << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
    EXPECT_EQ(checked, 3 + 2 + 3 + 6);
  }
  CHiDpi::Program().SetScale(1);
}

TEST(SelectLineToolbar, ANarrowBarGivesEachListALineOfItsOwnAndAWideOneKeepsItsColumns) {
  CHiDpi::Program().SetScale(2);
  LineParts parts;
  parts.view.Init();
  // Docked as the frame docks it: the bar takes the width it is given.
  QWidget window;
  CSelectLineToolbar bar{parts.view, parts.figures, parts.frame, &window};
  bar.Start(0);
  bar.SelectMode(CSelectLineToolbar::kPoints);
  bar.SelectLineType(CSelectLineToolbar::kArcThrough);
  window.resize(1024, 640);
  window.show();
  const auto left = [&bar](const QWidget* widget) { return widget->mapTo(&bar, QPoint(0, 0)).x(); };
  const auto top = [&bar](const QWidget* widget) { return widget->mapTo(&bar, QPoint(0, 0)).y(); };
  for (const int width : {480, 1024, 480}) {
    SCOPED_TRACE(width);
    bar.setGeometry(0, 0, width, 100);
    bar.setGeometry(0, 0, width, bar.sizeHint().height());
    QCoreApplication::processEvents();
    for (CComboEx* list : {bar.ModeList(), bar.LineTypeList()}) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect text =
          list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
      EXPECT_LE(list->fontMetrics().horizontalAdvance(list->currentText()), text.width())
          << list->currentText().toStdString() << " reads whole";
    }
    const QWidget* start = bar.PointField(CSelectLineToolbar::kStart);
    if (width == 1024) {
      // The commands on the left, the line's fields in the right-hand column.
      EXPECT_LE(left(bar.ModeList()) + bar.ModeList()->width(), left(bar.LineTypeList()));
      const QWidget* third = bar.PointField(CSelectLineToolbar::kThird);
      EXPECT_LT(top(bar.Button(CSelectLineToolbar::kAccept)), top(third) + third->height());
    } else {
      // Every list and field on a line of its own; the commands below the last field.
      EXPECT_LT(top(bar.ModeList()), top(bar.LineTypeList()));
      EXPECT_EQ(left(bar.ModeList()), left(start));
      EXPECT_GE(top(bar.Button(CSelectLineToolbar::kAccept)),
                top(bar.PointField(CSelectLineToolbar::kThird)) + bar.PointField(CSelectLineToolbar::kThird)->height());
    }
  }
  CHiDpi::Program().SetScale(1);
}
