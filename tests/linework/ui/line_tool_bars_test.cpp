#include "linework/ui/line_tool_bars.h"

#include "bar_test_job.h"

#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QLabel>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using bar_test::At;

/// The job's points, the names storing takes, and the frame around the bars.
class Job : public bar_test::JobPoints, public ILineToolHost {
 public:
  QLMView* MapView() const override { return view; }
  void StartPointPick() override { picking = true; }
  void EndPickStep() override { picking = false; }
  bool BarShown() const override { return shown; }
  void HideBar() override { shown = false; }
  QStringList StorePoints(std::vector<Pnt>& stored) override {
    QStringList names;
    for (Pnt& p : stored) {
      p.name = QString::number(next++);
      p.element = static_cast<ElementId>(p.name.toInt() + 1);
      points[p.name] = p;
      names << p.name;
    }
    return names;
  }
  int next = 100;
  bool picking = false;
  bool shown = true;
  QLMView* view = nullptr;
};

void Enter(CEditEx* field, const QString& text) {
  field->setText(text);
  field->Commit();
}

struct LineToolBars : ::testing::Test, bar_test::FiguresOnMap<Job> {
  LineToolBars() {
    Store({At("1", 0, 0), At("2", 0, 14), At("3", 10, 14)});
    fence = StraightFigure({"1", "2", "3"});
  }
  linear_info* fence = nullptr;
};

}  // namespace

TEST_F(LineToolBars, ThePartitionBarDividesItsSegmentByCountOrSpacingAndStoresThePoints) {
  CLinePartitionToolbar bar(units, figures, job);
  bar.Start(fence->firstVertex());
  EXPECT_EQ(bar.Points().size(), 1u) << "two parts to start with";
  Enter(bar.ValueField(), "7");
  ASSERT_EQ(bar.Points().size(), 6u);
  EXPECT_TRUE(view.StatusText().startsWith("1 to 2")) << view.StatusText().toStdString();
  bar.OnStore();
  EXPECT_EQ(job.points.size(), 9);
  EXPECT_NEAR(job.points["105"].easting, 12, 1e-9);
  bar.SetKind(PartitionKind::Spacing);
  Enter(bar.ValueField(), "20");
  EXPECT_TRUE(bar.Points().empty()) << "a spacing longer than the segment";
  EXPECT_FALSE(bar.Button(CLinePartitionToolbar::kStore)->isEnabled());
  Enter(bar.ValueField(), "5");
  EXPECT_EQ(bar.Points().size(), 2u);
  // The segment went: the bar holds nothing to divide.
  figures.DeleteFigure(fence, 1);
  Enter(bar.ValueField(), "4");
  EXPECT_TRUE(bar.Points().empty());
  bar.OnClose();
  EXPECT_FALSE(job.shown);
}

TEST_F(LineToolBars, TheOffsetBarStoresAPointAtAStationAndOffsetAndReadsAStoredOne) {
  COffsetToolbar bar(units, figures, job);
  bar.Start(fence->id, nullptr);
  Enter(bar.StationField(), "16");
  Enter(bar.OffsetField(), "1.5");
  ASSERT_TRUE(bar.Button(COffsetToolbar::kStore)->isEnabled());
  bar.OnStore();
  ASSERT_TRUE(job.points.contains("100"));
  EXPECT_NEAR(job.points["100"].northing, 2, 1e-9);
  EXPECT_NEAR(job.points["100"].easting, 15.5, 1e-9) << "right of the way north is east";
  EXPECT_EQ(bar.PointField()->text(), "100") << "the stored point shows its station and offset";
  EXPECT_EQ(bar.Readout(), "Station " + units.FormatDistance(16) + ", offset " + units.FormatDistance(1.5));
  bar.PointPicked(job.points["3"]);
  EXPECT_EQ(bar.Readout(), "Station " + units.FormatDistance(24) + ", offset " + units.FormatDistance(0));

  // A background drawing's line, which the bar keeps while the figure it was made from goes.
  bar.Start(CopyLine(*fence));
  figures.DeleteFigure(fence, 1);
  Enter(bar.StationField(), "7");
  Enter(bar.OffsetField(), "0");
  bar.OnStore();
  ASSERT_TRUE(job.points.contains("101"));
  EXPECT_NEAR(job.points["101"].easting, 7, 1e-9);
  bar.OnClose();
  EXPECT_FALSE(job.shown);
  EXPECT_EQ(bar.Figure(), nullptr) << "closing lets go of the drawing's line";
}

// What a bar holds is shown again when the distance unit or precision changes (the same number, the job's
// distances being held in its unit). What is typed and not yet left stays typed: as it stands through a
// change of precision, and as the same number written finely in the new unit through a change of unit, so
// that it is read as typed, never rounded to the precision in force; a refused text stays refused.
TEST_F(LineToolBars, AValueTypedAndNotLeftStaysAsTypedThroughAChangeOfUnits) {
  const auto type = [](CEditEx* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  };
  COffsetToolbar offsets(units, figures, job);
  offsets.Start(fence->id, nullptr);
  Enter(offsets.StationField(), "16");
  units.SetDistancePrecision(1, false);
  EXPECT_EQ(offsets.StationField()->text(), units.FormatDistance(16)) << "taken";
  type(offsets.StationField(), "12.3456");
  Enter(offsets.OffsetField(), "1.2.");
  ASSERT_TRUE(offsets.OffsetField()->IsRefused());
  units.SetDistancePrecision(3, false);
  EXPECT_EQ(offsets.StationField()->text(), "12.3456") << "the precision alone";
  units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(offsets.StationField()->text(), "12.345600'") << "the same number finely in the new unit";
  EXPECT_EQ(offsets.OffsetField()->text(), "1.2.");
  EXPECT_TRUE(offsets.OffsetField()->IsRefused());
  Enter(offsets.OffsetField(), "0.5");
  offsets.StationField()->Commit();
  offsets.OnStore();
  ASSERT_TRUE(job.points.contains("100"));
  EXPECT_NEAR(job.points["100"].easting, 12.3456, 1e-9);
  EXPECT_NEAR(job.points["100"].northing, -0.5, 1e-9);
  offsets.OnClose();

  CLinePartitionToolbar partition(units, figures, job);
  partition.Start(fence->firstVertex());
  partition.SetKind(PartitionKind::Spacing);
  Enter(partition.ValueField(), "5");
  units.SetDistancePrecision(1, false);
  EXPECT_EQ(partition.ValueField()->text(), units.FormatDistance(5)) << "taken";
  type(partition.ValueField(), "3.46");
  units.SetDistanceUnit(units::kMetre, false);
  EXPECT_EQ(partition.ValueField()->text(), "3.460000m");
  partition.ValueField()->Commit();
  EXPECT_EQ(partition.Points().size(), 4u) << "at 3.46, 6.92, 10.38 and 13.84 of the 14 long segment";
}
