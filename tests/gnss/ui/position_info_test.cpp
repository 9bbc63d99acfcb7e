#include "gnss/ui/position_info.h"

#include "gnss/ui/texts.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

struct Source : IPositionInfoSource {
  G2Data data;
  CSurveyUtility units;
  bool busy = false, local = false;
  std::uint32_t model = 0x10000001;
  Source() {
    units.SetDistanceUnit(units::kMetre, false);
    data.position.solutionType = kSolutionRtkFixed;
    data.position.geodetic.latitude = 45.5;
    data.position.geodetic.longitude = -122.25;
    data.position.geodetic.height = 50;
    data.position.baselineDx = 3;
    data.position.baselineDy = 4;
    data.position.time = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 1), Qt::UTC);
    data.satellites.pdop = 1.25;
    data.satellites.satellitesUsed = 11;
  }
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  double AntennaHeight() override { return 2.0; }
  std::uint32_t ModelCode() override { return model; }
  QString SolutionText(int code) override { return QString("S%1").arg(code); }
  int GeodeticToGrid(double, double, double, double& north, double& east, double& elevation) override {
    north = 5000;
    east = 1000;
    elevation = 48;
    return busy ? 4 : 1;
  }
  QString CoordSysName() override { return "UTM83-10"; }
  QString GeoidModelName() override { return "geoid18"; }
  bool IsLocalTransformationActive() override { return local; }
  void TransformPoint(double& easting, double&, double&) override {
    if (local) easting += 100;
  }
  CSurveyUtility& Units() override { return units; }
};

TEST(PositionInfo, RowsShowThePositionBaselineGridAndTime) {
  Source source;
  ScreenDriver driver;
  driver.Expect("CGPSDlgDatumInfo", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgDatumInfo&>(screen.Dialog());
    CGridCtrl& grid = *dialog.Grid();
    EXPECT_EQ(grid.GetRowCount(), 17);
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kBaseline, 1), source.units.FormatDistance(5.0));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kPdop, 1), "1.25");
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kSatellites, 1), "11");
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kDate, 1), "2026-03-09");
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kTime, 1), "08:05:01");
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kCoordSys, 1), "UTM83-10");
    source.units.SetCoordinateValues(5000, 1000, 48);
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kAxis0, 1), source.units.FormatCoordinate(0, 0, 0, -1));

    const int writes = dialog.CellWrites();
    dialog.Refresh();
    EXPECT_EQ(dialog.CellWrites(), writes);  // unchanged data rewrites nothing

    source.local = true;
    source.data.position.solutionType = kSolutionAutonomous;
    source.data.position.time = GpsEpoch();
    dialog.Refresh();
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kBaseline, 1), CLoadStr(text::InfoNoBaseline));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kCoordSys, 1), CLoadStr(text::InfoLocalTransformation));
    source.units.SetCoordinateValues(5000, 1100, 48);
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kAxis0, 1), source.units.FormatCoordinate(0, 0, 0, -1));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kDate, 1), " ");

    source.busy = true;
    dialog.Refresh();
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kAxis1, 1), CLoadStr(text::InfoConversionBusy));

    source.data.position.solutionType = kSolutionNone;
    dialog.Refresh();
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kLatitude, 1), CLoadStr(text::InfoNoPosition));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kSatellites, 1), CLoadStr(text::InfoNoPosition));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kVerticalModel, 1), "geoid18");
    EXPECT_EQ(dialog.Timer()->interval(), 1000);
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgDatumInfo dialog(source);
  dialog.DoModal();
  driver.Finish();
}

TEST(PositionInfo, InUsSurveyFeetEveryLengthAndTheGridAreConvertedOnce) {
  Source source;
  source.units.SetDistanceUnit(units::kFootUs, false);
  constexpr double kFoot = 1200.0 / 3937.0;
  ScreenDriver driver;
  driver.Expect("CGPSDlgDatumInfo", [&](Screen& screen) {
    CGridCtrl& grid = *static_cast<CGPSDlgDatumInfo&>(screen.Dialog()).Grid();
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kBaseline, 1), source.units.FormatDistance(5 / kFoot));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kAntennaHeight, 1), source.units.FormatDistance(2 / kFoot));
    EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kHeight, 1), source.units.FormatDistance(50 / kFoot));
    source.units.SetCoordinateValues(5000 / kFoot, 1000 / kFoot, 48 / kFoot);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(grid.GetItemText(CGPSDlgDatumInfo::kAxis0 + axis, 1), source.units.FormatCoordinate(axis, 0, 0, -1));
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgDatumInfo dialog(source);
  dialog.DoModal();
  driver.Finish();
}

TEST(PositionInfo, BaselineOnlyForSolutionsThatHaveOne) {
  const struct {
    double length;
    int solution;
    std::uint32_t model;
    bool shown;
  } cases[] = {
      {5, 0x8000, 1, true},        {5, 2048, 1, true},  {0, 0x8000, 1, false},     {5, 8, 1, false},
      {5, 4096, 0x20000001, true}, {5, 4096, 1, false}, {5, 32, 0x80010001, true}, {5, 32, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsBaselineShown(c.length, c.solution, c.model), c.shown) << c.solution << " " << c.model;
}

}  // namespace
