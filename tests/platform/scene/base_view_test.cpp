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

namespace {

/// An operator whose press starts another tool, as a tap whose work moves the focus to a field that picks,
/// and then reads its own state; it notes whether it was deleted while it was still handling the press.
class HandingOver : public HBaseOperator {
 public:
  HandingOver(HBaseView* view, bool* deletedInside, bool* deleted)
      : HBaseOperator(view), m_deletedInside(deletedInside), m_deleted(deleted) {}
  ~HandingOver() override {
    *m_deleted = true;
    if (m_inside) *m_deletedInside = true;
  }
  int OnLButtonDown(HEventInfo&) override {
    m_inside = true;
    m_view->SetOperator(std::make_unique<HOpSelectAperture>(m_view));
    m_inside = false;
    return kOperatorDone;
  }
  [[nodiscard]] std::unique_ptr<HBaseOperator> Clone() override {
    return std::make_unique<HandingOver>(m_view, m_deletedInside, m_deleted);
  }
  [[nodiscard]] QString GetName() const override { return "handing over"; }

 private:
  bool* m_deletedInside;
  bool* m_deleted;
  bool m_inside = false;
};

}  // namespace

TEST_F(ViewOfTwoMarkers, AnOperatorReplacedWhileItHandlesAnEventLivesUntilItHasReturned) {
  bool deletedInside = false, deleted = false, replaced = false;
  view.SetOperator(std::make_unique<HandingOver>(&view, &deletedInside, &deleted));
  HEventInfo event(&view);
  event.SetPoint({100, 100}, HEventInfo::kLeft);
  EXPECT_EQ(view.HandleEvent(&HBaseOperator::OnLButtonDown, event, &replaced), kOperatorDone);
  EXPECT_FALSE(deletedInside);
  EXPECT_TRUE(deleted) << "it goes once it has returned";
  EXPECT_TRUE(replaced) << "its result is no longer the view's";
  EXPECT_EQ(view.GetOperator()->GetName(), HOpSelectAperture(&view).GetName());
  // Outside an event a replaced operator goes at once.
  deleted = false;
  view.SetOperator(std::make_unique<HandingOver>(&view, &deletedInside, &deleted));
  view.SetOperator(nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(view.HandleEvent(&HBaseOperator::OnLButtonDown, event, &replaced), kOperatorContinue);
  EXPECT_FALSE(replaced);
}
