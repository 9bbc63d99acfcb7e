// The running program's scale follows its window: a large window gives the bars their large form, a small one
// the small form, and a window resized while a bar is shown changes the bar with it.

#include "app/application.h"
#include "app/main_frame.h"
#include "app/map_commands.h"

#include "map/ui/point_tool.h"
#include "map/view.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

struct BarForm {
  double scale = 0;
  int nameFieldPixels = 0;
  bool nameFieldBold = false;
  bool deleteBold = false;
  int buttonHeight = 0;
  double mapScale = 0;  ///< The map's pixel scale: its labels, markers and window texts.
};

BarForm FormOf(const CPointTool& tool) {
  QCoreApplication::processEvents();
  return {CHiDpi::Program().Scale(), tool.NameField()->font().pixelSize(), tool.NameField()->font().bold(),
          tool.Button(CPointTool::kDelete)->font().bold(), tool.Button(CPointTool::kList)->height()};
}

}  // namespace

TEST(FrameScale, TheWindowsSizeSetsTheScaleThatGivesTheMapBarsTheirLargeOrSmallForm) {
  QTemporaryDir home;
  const Pnt point = Record("31", 5000, 2000, 10, "IP");
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {point}));
  BarForm large, small, largeAgain;
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    CMainFrame* frame = app.GetFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1024, 640);
    ShowPointToolFor(*frame, point);
    auto* tool = dynamic_cast<CPointTool*>(frame->Bar(FrameBar::PointTool));
    ASSERT_NE(tool, nullptr);
    large = FormOf(*tool);
    large.mapScale = frame->MapView().Model().Settings().scaleY;
    frame->resize(320, 240);
    small = FormOf(*tool);
    small.mapScale = frame->MapView().Model().Settings().scaleY;
    frame->resize(480, 640);
    largeAgain = FormOf(*tool);
    largeAgain.mapScale = frame->MapView().Model().Settings().scaleY;
    tool->OnCommand(CPointTool::kClose);
  });

  EXPECT_EQ(large.scale, 2);
  EXPECT_EQ(large.nameFieldPixels, 22) << "the large font, at twice the design size";
  EXPECT_TRUE(large.nameFieldBold);
  EXPECT_TRUE(large.deleteBold);
  EXPECT_EQ(large.buttonHeight, 64) << "32 design pixels";
  EXPECT_EQ(large.mapScale, 2) << "the map's labels and texts grow with the bars";

  EXPECT_EQ(small.scale, 1);
  EXPECT_EQ(small.nameFieldPixels, 11);
  EXPECT_FALSE(small.nameFieldBold) << "a small screen keeps the body font";
  EXPECT_FALSE(small.deleteBold);
  EXPECT_EQ(small.buttonHeight, 32);
  EXPECT_EQ(small.mapScale, 1);

  EXPECT_EQ(largeAgain.scale, 2) << "480 x 640: the short side is twice 240";
  EXPECT_TRUE(largeAgain.nameFieldBold);
  EXPECT_EQ(largeAgain.buttonHeight, 64);
  EXPECT_EQ(largeAgain.mapScale, 2);
}
