#include "view_fixture.h"

using scene::Key;

TEST(MapOperators, OrbitWithoutMovementLeavesTheCamera) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  auto orbit = std::make_unique<QLMOpCameraOrbit>(&f.view);
  QLMOpCameraOrbit* op = orbit.get();
  f.view.SetOperator(std::move(orbit));
  const scene::Camera before = f.view.GetCamera();
  HEventInfo at = f.Event({100, 50});
  op->OnLButtonDown(at);
  op->OnLButtonDownAndMove(at);
  EXPECT_EQ(f.view.GetCamera().position, before.position);
  HEventInfo moved = f.Event({140, 50});
  op->OnLButtonDownAndMove(moved);
  EXPECT_NE(f.view.GetCamera().position, before.position);
  EXPECT_NEAR(scene::Length(f.view.GetCamera().position - f.view.GetCamera().target),
              scene::Length(before.position - before.target), 1e-6);
  EXPECT_EQ(op->OnLButtonUp(moved), kOperatorDone);
  EXPECT_EQ(QLMOpCameraOrbit::ToTrackball(3, 4).z, 0);
  EXPECT_DOUBLE_EQ(QLMOpCameraOrbit::ToTrackball(0, 0).z, 1);
}

TEST(MapOperators, RealtimeZoomAndPan) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  const scene::Camera start = f.view.GetCamera();
  QLMOpCameraZoom zoom(&f.view);
  HEventInfo down = f.Event({100, 50});
  zoom.OnLButtonDown(down);
  HEventInfo almostTop = f.Event({100, 50 - 0.995 * 50});
  zoom.OnLButtonDownAndMove(almostTop);
  EXPECT_EQ(f.view.GetCamera().fieldWidth, start.fieldWidth) << "0.99 of the window or more changes nothing";
  HEventInfo oneDown = f.Event({100, 100});
  zoom.OnLButtonDownAndMove(oneDown);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, 2 * start.fieldWidth);
  EXPECT_NEAR(scene::Length(f.view.GetCamera().position - f.view.GetCamera().target),
              2 * scene::Length(start.position - start.target), 1e-6);
  EXPECT_EQ(zoom.OnLButtonUp(oneDown), kOperatorDone);

  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  QLMOpCameraPan pan(&f.view);
  HEventInfo grab = f.Event({100, 50});
  const scene::Vec3 grabbed = grab.GetMouseWorldPos();
  pan.OnLButtonDown(grab);
  HEventInfo drag = f.Event({150, 70});
  pan.OnLButtonDownAndMove(drag);
  const scene::Vec3 under = f.view.GetProjector().ToWorld({150, 70});
  EXPECT_NEAR(under.x, grabbed.x, 1e-9) << "the grabbed point stays under the stylus";
  EXPECT_NEAR(under.y, grabbed.y, 1e-9);
}

TEST(MapOperators, ZoomWindowTapCancelsAndABoxCentresOnWhatItHits) {
  ViewFixture f;
  f.DrawPoints(1, {{30, 30, 0}});
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  QLMOpCameraZoomBox box(&f.view);
  HEventInfo tap = f.Event({20, 20});
  box.OnLButtonDown(tap);
  EXPECT_EQ(box.OnLButtonUp(tap), kOperatorCancel);
  const scene::Camera before = f.view.GetCamera();
  HEventInfo empty0 = f.Event({150, 10}), empty1 = f.Event({190, 30});
  box.OnLButtonDown(empty0);
  box.OnLButtonDownAndMove(empty1);
  EXPECT_EQ(box.OnLButtonUp(empty1), kOperatorDone);
  EXPECT_EQ(f.view.GetCamera().target, before.target) << "over empty ground nothing changes";
  const QPointF point = f.view.GetProjector().ToPixels({30 - f.model.Origin()[0], 30 - f.model.Origin()[1], 0});
  HEventInfo a = f.Event(point - QPointF(10, 10)), b = f.Event(point + QPointF(10, 10));
  box.OnLButtonDown(a);
  box.OnLButtonDownAndMove(b);
  box.OnLButtonUp(b);
  EXPECT_NEAR(f.view.GetCamera().target.x, 30 - f.model.Origin()[0], 1e-4);
  EXPECT_LT(f.view.GetCamera().fieldWidth, before.fieldWidth);
}

TEST(MapOperators, ApertureKindsDecideWhatCanBePicked) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  const MapObject point = 21;
  f.host.kinds[point] = kMapKindPoint;
  f.DrawPoints(point, {{50, 25, 0}});
  f.view.SetMarkersSelectable(0);
  {
    QLMOpSelectAperture any(&f.view, 1);
    HEventInfo e = f.Event({100, 50});
    any.OnLButtonDown(e);
    EXPECT_TRUE(f.host.calls.empty()) << "markers made unselectable are not picked";
  }
  {
    QLMOpSelectAperture markers(&f.view, 2);
    HEventInfo e = f.Event({100, 50});
    markers.OnLButtonDown(e);
    ASSERT_EQ(f.host.calls.size(), 1u);
    EXPECT_EQ(f.host.calls[0], "point 21") << "kind 2 picks markers whatever the switch";
  }
  f.host.calls.clear();
  f.host.frameMode = 19;
  QLMOpSelectAperture inBar(&f.view, 2);
  HEventInfo e = f.Event({100, 50});
  inBar.OnLButtonDown(e);
  EXPECT_TRUE(f.host.calls.empty()) << "points are ignored in frame mode 19";
}

TEST(MapOperators, WindowSelectionKeepsOrAddsAndRestoresTheRelatedLimit) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  const MapObject a = 31, b = 32;
  f.host.kinds[a] = f.host.kinds[b] = kMapKindPoint;
  f.DrawPoints(a, {{20, 20, 0}});
  f.DrawPoints(b, {{80, 30, 0}});
  QLMOpSelectArea select(&f.view, 6);
  HEventInfo from = f.Event({10, 10}), to = f.Event({100, 90});
  select.OnLButtonDown(from);
  select.OnLButtonDownAndMove(to);
  EXPECT_EQ(select.OnLButtonUp(to), kOperatorDone);
  EXPECT_EQ(f.host.calls, (std::vector<QString>{"point 31", "done"}));
  EXPECT_EQ(f.view.RelatedSelectionLimit(), 5) << "a later pick can offer several points again";
  f.host.calls.clear();
  HEventInfo from2 = f.Event({120, 10}, HEventInfo::kShift), to2 = f.Event({199, 99}, HEventInfo::kShift);
  select.OnLButtonDown(from2);
  select.OnLButtonDownAndMove(to2);
  select.OnLButtonUp(to2);
  EXPECT_EQ(f.host.calls, (std::vector<QString>{"done"})) << "shift adds without the pick handlers";
  EXPECT_EQ(f.view.GetSelection()->GetSize(), 2) << "and keeps what was selected";
}

TEST(MapOperators, ATapOnEmptyGroundOpensTheMapToolbarWhenItIsOn) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  QLMOpSelectAperture pick(&f.view, 1);
  HEventInfo tap = f.Event({100, 50});
  pick.OnLButtonDown(tap);
  EXPECT_TRUE(f.host.calls.empty()) << "off by the setting";
  f.host.mapToolbar = true;
  pick.OnLButtonDown(tap);
  ASSERT_EQ(f.host.calls.size(), 1u);
  EXPECT_EQ(f.host.calls[0], "map toolbar 50 25");
  f.host.frameMode = 5;
  pick.OnLButtonDown(tap);
  EXPECT_EQ(f.host.calls.size(), 1u) << "only in frame mode 3";
  const Key segment = f.DrawPoints(3, {{10, 10, 0}});
  const Key marker = f.scene.Contents(segment, scene::Filter::Parse("markers"))[0];
  f.view.HighlightItem(marker);
  EXPECT_TRUE(f.view.GetSelection()->IsSelected(marker));
}
