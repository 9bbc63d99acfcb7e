#include "platform/scene/base_view.h"
#include "platform/scene/base_model.h"

#include <gtest/gtest.h>

using scene::Key;

namespace {

struct ViewOfTwoMarkers : ::testing::Test {
  scene::Scene s;
  HBaseModel model{s};
  HBaseView view{model, "picture", "image"};
  Key nearer = scene::kNoKey, further = scene::kNoKey;
  void SetUp() override {
    view.SetWindowSize({200, 200});
    view.Init();
    view.SetSelection(std::make_unique<HSelectionSet>(&view));
    s.OpenByKey(view.GetViewKey());
    s.SetHeuristics("related selection limit=5");
    s.Close();
    s.OpenByKey(model.GetModelKey());
    nearer = s.InsertMarker({0, 0, 0});
    further = s.InsertMarker({0.02, 0, 0});
    s.Close();
  }
  [[nodiscard]] std::size_t Drawn() const {
    return s.Contents(view.GetConstructionKey(), scene::Filter::Parse("geometry")).size();
  }
};

}  // namespace

TEST_F(ViewOfTwoMarkers, ThePickByApertureFillsTheSelectionNearestFirstAndAfreshEachTime) {
  HOpSelectAperture pick(&view);
  HEventInfo event(&view);
  event.SetPoint({100, 100}, HEventInfo::kLeft);
  pick.OnLButtonDown(event);
  ASSERT_EQ(view.GetSelection()->GetSize(), 2);
  EXPECT_EQ(view.GetSelection()->GetAt(0).item, nearer);
  EXPECT_EQ(view.GetSelection()->GetAt(1).item, further);
  event.SetPoint({10, 10}, HEventInfo::kLeft);
  pick.OnLButtonDown(event);
  EXPECT_EQ(view.GetSelection()->GetSize(), 0) << "a press on empty ground leaves nothing selected";
}

TEST_F(ViewOfTwoMarkers, TheRectangleShowsWhileItIsDraggedAndGoesWhenTheButtonComesUp) {
  HOpConstructRectangle rectangle(&view);
  HEventInfo event(&view);
  event.SetPoint({20, 20}, HEventInfo::kLeft);
  rectangle.OnLButtonDown(event);
  EXPECT_EQ(Drawn(), 0u);
  event.SetPoint({80, 60}, HEventInfo::kLeft);
  rectangle.OnLButtonDownAndMove(event);
  rectangle.OnLButtonDownAndMove(event);
  EXPECT_EQ(Drawn(), 1u) << "one rectangle, the last one";
  EXPECT_EQ(rectangle.OnLButtonUp(event), kOperatorDone);
  EXPECT_EQ(Drawn(), 0u);
  EXPECT_FALSE(rectangle.OperatorStarted());
}
