// The L-band quick-start seed dialog on a host that converts with the flat grid.
#include "gnss/ui/seed_dialog.h"

#include "gnss/ui/texts.h"
#include "support/flat_grid.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

namespace {

class FlatGrid : public FlatGridHost<ISeedHost> {
 public:
  FlatGrid() { units.SetDistanceUnit(units::kMetre, false); }
  CSurveyUtility& Units() override { return units; }
  QString CoordSysName() override { return QStringLiteral("Flat Grid"); }
  std::optional<SeedPoint> PickPoint() override { return picked; }

  CSurveyUtility units;
  std::optional<SeedPoint> picked;
};

struct Seed : ::testing::Test {
  /// Runs the dialog; `script` works it. The accepted position lands in `seed`.
  int Run(int withDeviations, const std::function<void(CGPSDlgSeed&, Screen&)>& script) {
    driver.Expect("CGPSDlgSeed", [&](Screen& screen) { script(static_cast<CGPSDlgSeed&>(screen.Dialog()), screen); });
    CGPSDlgSeed dialog(host);
    const int result = dialog.DoModal(withDeviations);
    driver.Finish();
    if (result == IdOk) dialog.GetSeedPosition(seed);
    return result;
  }
  static void ChooseMode(CGPSDlgSeed& dialog, int mode) {
    CComboEx& list = *dialog.ModeList();
    list.setCurrentIndex(list.findData(QVariant::fromValue<qlonglong>(mode)));
    emit list.activated(list.currentIndex());
  }
  static void Type(CEditEx& edit, const QString& typed) {
    edit.setText(typed);
    edit.Commit();
  }
  ScreenDriver driver;
  FlatGrid host;
  G2DataPosGeod seed;
};

}  // namespace

TEST_F(Seed, GridEntryFollowsTheUsersAxisOrderAndConvertsBothWays) {
  host.units.CoordinateOrder = units::kEastNorth;
  EXPECT_EQ(Run(1,
                [&](CGPSDlgSeed& dialog, Screen& screen) {
                  EXPECT_EQ(dialog.GetTitle(), "Quick Start");
                  EXPECT_EQ(dialog.EntryMode(), 0);
                  EXPECT_EQ(dialog.ModeList()->currentText(), "Geodetic");
                  EXPECT_EQ(dialog.Seed().height, 30) << "the grid origin, converted";
                  EXPECT_EQ(dialog.CoordSysLine(), "");
                  EXPECT_EQ(dialog.ValueLabel(0), "Latitude");
                  Type(*dialog.Deviation(0), "0.02");

                  ChooseMode(dialog, 1);
                  EXPECT_EQ(dialog.CoordSysLine(), "Flat Grid");
                  EXPECT_EQ(dialog.ValueLabel(0), "Easting");
                  EXPECT_EQ(dialog.ValueLabel(1), "Northing");
                  EXPECT_EQ(dialog.DeviationLabel(0), "SD E");
                  EXPECT_EQ(dialog.DeviationLabel(2), "SD Elev");
                  EXPECT_EQ(dialog.Deviation(1)->text(), host.units.FormatDistance(0.02, {0, units::kMetre, 0, -1}))
                      << "the north deviation stays, shown on the second axis";
                  Type(*dialog.Value(0), "250");  // easting
                  Type(*dialog.Value(1), "100");  // northing
                  Type(*dialog.Value(2), "12");
                  Type(*dialog.Deviation(0), "0.05");  // east
                  EXPECT_EQ(dialog.Grid(), (std::array<double, 3>{100, 250, 12}));

                  ChooseMode(dialog, 0);
                  EXPECT_NEAR(dialog.Seed().latitude, 0.001, 1e-12);
                  EXPECT_NEAR(dialog.Seed().longitude, 0.0025, 1e-12);
                  ChooseMode(dialog, 1);
                  screen.Tap("Seed");
                }),
            IdOk);
  EXPECT_NEAR(seed.latitude, 0.001, 1e-12);
  EXPECT_NEAR(seed.longitude, 0.0025, 1e-12);
  EXPECT_NEAR(seed.height, 42, 1e-9);
  EXPECT_NEAR(seed.sigmaLatitude, 0.02, 1e-12);
  EXPECT_NEAR(seed.sigmaLongitude, 0.05, 1e-12);
}

TEST_F(Seed, APickedPointSeedsInMetresAndOneWithoutAHeightIsRefused) {
  host.units.SetDistanceUnit(units::kFootIntl, false);
  Run(0, [&](CGPSDlgSeed& dialog, Screen& screen) {
    EXPECT_FALSE(dialog.Deviation(0)->isVisibleTo(&dialog)) << "no deviations offered";
    SeedPoint grid;
    grid.northing = 1000 / 0.3048;  // feet
    grid.easting = 2000 / 0.3048;
    grid.elevation = 10 / 0.3048;
    host.picked = grid;
    screen.Tap("Point");
    EXPECT_NEAR(dialog.Seed().latitude, 0.01, 1e-9) << "the point's feet are taken as feet";
    EXPECT_NEAR(dialog.Seed().height, 40, 1e-9);

    SeedPoint flat = grid;
    flat.elevation = kUndefined;
    host.picked = flat;
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), "The position could not be converted to latitude and longitude.");
      prompt.Tap(prompt.Buttons().first());
    });
    screen.Tap("Point");
    EXPECT_NEAR(dialog.Seed().height, 40, 1e-9) << "the values stay";

    host.picked.reset();
    screen.Tap("Point");  // given up: nothing changes
    screen.Tap("Seed");
  });
  EXPECT_EQ(seed.sigmaLatitude, 0);
  EXPECT_NEAR(seed.longitude, 0.02, 1e-9);

  SeedPoint geodetic;
  geodetic.hasGeodetic = true;
  geodetic.geodetic = {34.05, -117.2, 350, 0.01, 0.02, 0.03};
  host.picked = geodetic;
  Run(1, [&](CGPSDlgSeed& dialog, Screen& screen) {
    screen.Tap("Point");
    EXPECT_NEAR(dialog.Grid()[2], 320, 1e-9);
    screen.Tap("Seed");
  });
  EXPECT_EQ(seed.latitude, 34.05);
  EXPECT_EQ(seed.sigmaHeight, 0.03);
}

TEST_F(Seed, AGridPositionThatCantBeConvertedBlocksOk) {
  host.converts = false;
  EXPECT_EQ(Run(1,
                [&](CGPSDlgSeed& dialog, Screen& screen) {
                  EXPECT_EQ(dialog.Seed().height, 0) << "zeros when the origin can't be converted";
                  ChooseMode(dialog, 1);
                  driver.Expect("CPrompt", [](Screen& prompt) {
                    EXPECT_EQ(prompt.Message(), "The position could not be converted to latitude and longitude.");
                    prompt.Tap(prompt.Buttons().first());
                  });
                  screen.Tap("Seed");
                  EXPECT_TRUE(dialog.isVisible());
                  screen.Tap("Cancel");
                }),
            IdCancel);
}

TEST_F(Seed, ALatitudeOrLongitudeOutOfItsRangeOrNotWholeAndANegativeDeviationAreRefused) {
  Run(1, [&](CGPSDlgSeed& dialog, Screen& screen) {
    Type(*dialog.Value(0), "S45 30");
    EXPECT_DOUBLE_EQ(dialog.Seed().latitude, -45.5);
    for (const char* typed : {"1e999", "N95", "91", "45 70 0", "45 30 75", "E45", "45.7000", "N45 30 S"}) {
      Type(*dialog.Value(0), typed);
      EXPECT_DOUBLE_EQ(dialog.Seed().latitude, -45.5) << typed;
      EXPECT_TRUE(dialog.Value(0)->IsRefused()) << typed;
    }
    // The refused text waits in its field; a latitude that reads is taken in its place.
    Type(*dialog.Value(0), "S45 30");
    Type(*dialog.Value(1), "120 30 W");
    EXPECT_DOUBLE_EQ(dialog.Seed().longitude, -120.5);
    for (const char* typed : {"E190", "1e2", "N10"}) {
      Type(*dialog.Value(1), typed);
      EXPECT_DOUBLE_EQ(dialog.Seed().longitude, -120.5) << typed;
      EXPECT_TRUE(dialog.Value(1)->IsRefused()) << typed;
    }
    Type(*dialog.Value(1), "120 30 W");
    Type(*dialog.Deviation(0), "0.02");
    driver.Expect("CPrompt", [](Screen& message) {
      EXPECT_EQ(message.Message(), CLoadStr(text::SeedDeviationNegative));
      message.Tap("OK");
    });
    Type(*dialog.Deviation(0), "-3");
    EXPECT_DOUBLE_EQ(dialog.Seed().sigmaLatitude, 0.02);
    EXPECT_TRUE(dialog.Deviation(0)->IsRefused());
    EXPECT_EQ(dialog.Deviation(0)->text(), "-3");
    Type(*dialog.Deviation(0), "0.02");
    screen.Tap("Seed");
  });
  EXPECT_DOUBLE_EQ(seed.latitude, -45.5);
  EXPECT_DOUBLE_EQ(seed.longitude, -120.5);
  EXPECT_DOUBLE_EQ(seed.sigmaLatitude, 0.02);
}
