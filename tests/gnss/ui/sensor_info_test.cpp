#include "gnss/ui/sensor_info.h"

#include "gnss/core/receiver_models.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTimer>

namespace {

struct Source : ISensorInfoSource {
  structG2Model model;
  G2Data data;
  int queries = 0;
  void QueryReceiverInfo() override { ++queries; }
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  const structG2Model& Model() override { return model; }
};

TEST(SensorInfo, ShowsTheModelThenEachLabelledTextInGroupOrderAfterTheWait) {
  Source source;
  source.model.name = "Rover 5";
  source.model.infoLabels[0] = "Serial";
  source.model.infoLabels[1] = "Firmware";
  source.model.infoLabels[5] = "Board";
  source.model.powerLabels[2] = "Battery";
  source.model.infoLabels[10] = "RTK";
  source.data.hardware.identityTexts = {"A123", "", "x", "x", "x", "B7"};
  source.data.hardware.powerTexts[2] = "85%";
  source.data.hardware.optionTexts[0] = "Yes";
  ScreenDriver driver;
  driver.Expect("CGPSDlgInfo", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgInfo&>(screen.Dialog());
    EXPECT_EQ(source.queries, 1);
    EXPECT_TRUE(dialog.WaitTimer()->isActive());
    EXPECT_EQ(dialog.WaitTimer()->interval(), 2000);
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 0);  // nothing before the receiver had time to answer
    dialog.Fill();
    const QStringList expected[] = {{"Model", "Rover 5"}, {"Serial", "A123"}, {"Firmware", ""},
                                    {"Board", "B7"},      {"Battery", "85%"}, {"RTK", "Yes"}};
    ASSERT_EQ(screen.RowCount(), 6);
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(screen.Row(row), expected[row - 1]) << row;
    // The values end at the grid's edge: nothing to scroll sideways for.
    CGridCtrl& grid = *dialog.Grid();
    EXPECT_EQ(grid.columnViewportPosition(1) + grid.columnWidth(1), grid.viewport()->width());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgInfo dialog(source);
  dialog.DoModal();
  driver.Finish();

  source.data.valid = 0;  // a snapshot that isn't ready leaves the grid empty
  driver.Expect("CGPSDlgInfo", [&](Screen& screen) {
    static_cast<CGPSDlgInfo&>(screen.Dialog()).Fill();
    EXPECT_EQ(static_cast<CGPSDlgInfo&>(screen.Dialog()).Grid()->GetRowCount(), 0);
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgInfo second(source);
  second.DoModal();
  driver.Finish();
}

}  // namespace
