// Calibrating the site through the running program: three points measured in the pair mode of the
// receiver's bar become the point pairs of the local transformation, and a fourth point measured afterwards
// gets its known site coordinates.

#include "app/gnss_site.h"

#include "app/coordsys_host.h"
#include "coordsys/gps_position.h"
#include "coordsys/ui/local_transformation_dialogs.h"
#include "coordsys/ui/texts.h"
#include "data/point_store.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>

namespace {

struct Spot {
  double latitude, longitude, height;
};
/// Three corners of the site and a point inside it, some 60 m apart.
const Spot kSpots[] = {
    {34.0500, -117.2000, 350.0}, {34.0506, -117.2000, 351.2}, {34.0500, -117.1993, 349.5}, {34.0503, -117.1996, 350.4}};

/// The site grid: the receiver's grid turned by 30 degrees, scaled and shifted, 12 m higher.
struct SiteGrid {
  double north, east, elevation;
};
SiteGrid ToSite(double north, double east, double elevation) {
  const double turn = 30.0 * M_PI / 180, scale = 1.00004;
  const double n = north - 3768000, e = east - 481000;
  return {2000 + scale * (n * std::cos(turn) + e * std::sin(turn)),
          5000 + scale * (e * std::cos(turn) - n * std::sin(turn)), elevation + 12.0};
}

/// The store dialog's name label (its folder's texts share names with the GNSS screens' texts).
constexpr Text kPointNameLabel{63300, "Name"};

/// The shown screen of `Kind`, modeless in the main window; null when none is shown.
template <typename Kind>
Kind* Shown() {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* screen = qobject_cast<Kind*>(widget); screen && screen->isVisible()) return screen;
  return nullptr;
}

/// Carries the receiver to `spot` and lets the program run until its position is there and it may measure.
void StandAt(ReceiverOnCom3& receiver, G2& manager, CGnssBar& bar, const Spot& spot) {
  receiver.MoveTo(spot.latitude, spot.longitude, spot.height);
  ASSERT_TRUE(RunUntil([&] {
    G2Data data;
    if (!bar.Button(CGnssBar::kMeasureButton)->isEnabled()) return false;
    return manager.GetLatestData(data) == 1 && std::abs(data.position.geodetic.latitude - spot.latitude) < 1e-9 &&
           std::abs(data.position.geodetic.longitude - spot.longitude) < 1e-9;
  }));
}

/// The measurement dialog: OK once the occupation is complete.
void Occupy(Screen& screen) {
  ASSERT_TRUE(RunUntil([&] { return screen.Dialog().OkButton()->isEnabled(); })) << "the occupation completes";
  screen.Tap(screen.Dialog().OkButton()->text());
}

}  // namespace

TEST(GnssCalibration, ThreeMeasuredPairsCalibrateTheSiteAndAFourthPointGetsItsSiteCoordinates) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeGnssSite(home));
  FastClock fast;
  ReceiverOnCom3 receiver;
  SiteGrid known[4]{};
  Pnt stored;
  QString storedName;
  QStringList residuals;
  bool refusedTwice = false;
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        CGnssBar* bar = ConnectRoverOnCom3(app);
        ASSERT_NE(bar, nullptr);
        G2& manager = *app.GetGnss();
        structProfileG2& profile = app.GnssConfig().m_Profile;
        profile.AntennaHeight = 0;
        profile.AntennaAPCL1 = profile.AntennaARPHorz = profile.AntennaARPVert = 0;
        // The known points K1 to K4: where the site grid has the four spots, in the project's unit.
        CSurveyUtility& units = app.Units();
        const auto project = [&](double metres) {
          return units.ConvertDistance(metres, units::kMetre, units::kCurrentUnit);
        };
        // The grid of the project's system, from a conversion of its own: the receiver's positions keep theirs.
        CGPSPosition grid;
        QString error;
        ASSERT_TRUE(grid.SetProjection("UTM83-11", CLoadStr(text::NoGeoidEllipsoidHeights), error))
            << error.toStdString();
        for (int k = 0; k < 4; ++k) {
          double north = 0, east = 0, elevation = 0;
          ASSERT_EQ(
              grid.GeodeticToGrid(kSpots[k].latitude, kSpots[k].longitude, kSpots[k].height, &north, &east, &elevation),
              CGPSPosition::kDone);
          known[k] = ToSite(north, east, elevation);
          Pnt point;
          point.name = QString("K%1").arg(k + 1);
          point.northing = project(known[k].north);
          point.easting = project(known[k].east);
          point.elevation = project(known[k].elevation);
          ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
        }

        // Three pairs in the pair mode; the pairs screen takes each measured position as a new pair.
        bar->SetMeasureMode(kBarModePair);
        for (int k = 0; k < 3; ++k) {
          ASSERT_NO_FATAL_FAILURE(StandAt(receiver, manager, *bar, kSpots[k]));
          Press(bar->Button(CGnssBar::kMeasureButton));
          // The measurement runs; its position comes to the pairs screen as a new pair.
          ASSERT_TRUE(RunUntil([] {
            const CLTPairsDlg* shown = Shown<CLTPairsDlg>();
            return shown && shown->GetView() == CLTPairsDlg::kEditNew;
          }));
          CLTPairsDlg* pairs = Shown<CLTPairsDlg>();
          Screen screen(*pairs);
          if (k == 1) {
            // A point that another pair uses is refused with its message and emptied.
            screen.Type(CLoadStr(text::PairPointLabel), "K1");
            refusedTwice = screen.Read(CLoadStr(text::PairPointLabel)).isEmpty();
          }
          screen.Type(CLoadStr(text::PairPointLabel), QString("K%1").arg(k + 1));
          screen.Tap("OK");
          ASSERT_EQ(pairs->GetView(), CLTPairsDlg::kList);
        }
        CLTPairsDlg* pairs = Shown<CLTPairsDlg>();
        ASSERT_NE(pairs, nullptr);
        Screen screen(*pairs);
        ASSERT_EQ(pairs->Grid()->GetRowCount(), 3);
        screen.Tap(CLoadStr(text::ComputeButton));
        for (int row = 1; row <= 3; ++row)
          for (int column = 3; column <= 5; ++column) residuals << pairs->Grid()->GetItemText(row, column);
        screen.Tap(pairs->GetAltRightCaption());  // to the parameters, which the project then keeps
        CLTParamScreen* params = Shown<CLTParamScreen>();
        ASSERT_NE(params, nullptr);
        Screen(*params).Tap(params->GetAltRightCaption());

        // The fourth point, measured as any other.
        bar->SetMeasureMode(kBarModeMeasure);
        ASSERT_NO_FATAL_FAILURE(StandAt(receiver, manager, *bar, kSpots[3]));
        Press(bar->Button(CGnssBar::kMeasureButton));
        ASSERT_TRUE(RunUntil([&] { return app.GetPointStore().GetCount() == 5; }));
        ASSERT_EQ(app.GetPointStore().GetPntByName(stored, storedName), 1) << storedName.toStdString();
        stored.northing = units.ConvertDistance(stored.northing, units::kCurrentUnit, units::kMetre);
        stored.easting = units.ConvertDistance(stored.easting, units::kCurrentUnit, units::kMetre);
        stored.elevation = units.ConvertDistance(stored.elevation, units::kCurrentUnit, units::kMetre);
        app.Commands().gnssConnect(0);
      },
      [&](ScreenDriver& driver) {
        for (int k = 0; k < 3; ++k) {
          driver.Expect("CGPSMeasureDlg", Occupy).Expect("CPrompt", [](Screen& screen) {
            EXPECT_EQ(screen.Message(), CLoadStr(text::StoreMeasuredPointToo));
            screen.Tap("No");
          });
          if (k == 0) driver.Expect("CLTParamScreen", [](Screen&) {}).Expect("CLTPairsDlg", [](Screen&) {});
          if (k == 1)
            driver.Expect("CPrompt", [](Screen& screen) {
              EXPECT_EQ(screen.Message(), CLoadStr(text::PairNameTaken));
              screen.Tap("OK");
            });
        }
        driver.Expect("CGPSMeasureDlg", Occupy).Expect("CDlgEditPnts", [&](Screen& screen) {
          storedName = screen.Read(CLoadStr(kPointNameLabel));
          screen.Tap("Store");
        });
      }));

  EXPECT_TRUE(refusedTwice) << "the refused name was emptied";
  EXPECT_EQ(residuals, QStringList(9, "0.000")) << "three pairs of one similarity fit without residuals";
  EXPECT_FALSE(storedName.startsWith("K"));
  EXPECT_NEAR(stored.northing, known[3].north, 0.001);
  EXPECT_NEAR(stored.easting, known[3].east, 0.001);
  EXPECT_NEAR(stored.elevation, known[3].elevation, 0.001);
}
