#include "measure/ui/observation_bar.h"

#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

namespace {

struct Bar : ::testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    bar.readFontSize = [this] { return setting; };
    bar.storeFontSize = [this](int size) {
      setting = size;
      ++saves;
    };
    bar.resize(300, 60);
    bar.show();
  }
  TscStat state;
  CSurveyUtility utility{&state};
  CObservationToolbar bar{utility};
  int setting = 11;
  int saves = 0;
};

TEST_F(Bar, AReadingFromAnotherThreadShowsOnTheScreensThread) {
  std::thread status([this] { bar.ShowTotalStationReading(Shot{90, 80, 100}, Shot{90, 80, 100}, {}); });
  status.join();
  EXPECT_TRUE(bar.Value(0)->text().isEmpty()) << "nothing is formatted off the screen's thread";
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.Label(0)->text(), "HA");
  EXPECT_EQ(bar.Value(0)->text(), utility.FormatAngle(90, 0, 0, 0, -1));
  EXPECT_EQ(bar.Value(2)->text(), utility.FormatDistance(100));

  bar.ShowTotalStationReading(Shot{90, 80, 100}, Shot{90, 80, 100}, "No reply");
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.Value(0)->text(), "No reply");
  EXPECT_EQ(bar.Value(0)->TextColor(), QColor(255, 0, 0));

  bar.Button(CObservationToolbar::kNextPage)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.Label(1)->text(), "HD");
}

// A reading of 100 m at the circle reading 90° and the zenith 80° stays shown when the project turns to US
// survey feet and gon: 100 gon, 88.8889 gon and 328.08 US survey feet (100 x 3937 / 1200, worked apart from the
// program), the instrument's distance turned into the new unit and not read as feet.
TEST_F(Bar, TheReadingShownIsShownAgainInTheNewUnitsWhenTheyChange) {
  utility.SetAngleUnit(units::kDegrees, false);
  utility.SetDistancePrecision(3, false);
  utility.SetAnglePrecision(4, false);
  bar.ShowTotalStationReading(Shot{90, 80, 100}, Shot{90, 80, 100}, {});
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(bar.Value(2)->text().toStdString(), "100.000m");
  utility.SetDistanceUnit(units::kFootUs, false);
  utility.SetDistancePrecision(2, false);
  utility.SetAngleUnit(units::kGon, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.Value(0)->text().toStdString(), "100.0000gon");
  EXPECT_EQ(bar.Value(1)->text().toStdString(), "88.8889gon");
  EXPECT_EQ(bar.Value(2)->text().toStdString(), "328.08'");
}

TEST_F(Bar, TheTextSizeStaysWithinItsRangeAndIsStoredAtOnce) {
  setting = 30;
  bar.hide();
  bar.show();
  EXPECT_EQ(bar.FontSize(), 11) << "a stored size above the largest starts again at 11";
  for (int k = 0; k < 10; ++k)
    if (bar.Button(CObservationToolbar::kLarger)->isEnabled()) bar.Button(CObservationToolbar::kLarger)->click();
  EXPECT_EQ(bar.FontSize(), CObservationToolbar::kMaxFontSize);
  EXPECT_EQ(setting, CObservationToolbar::kMaxFontSize);
  EXPECT_FALSE(bar.Button(CObservationToolbar::kLarger)->isEnabled());
  const int tall = bar.DefaultHeight();
  for (int k = 0; k < 12; ++k)
    if (bar.Button(CObservationToolbar::kSmaller)->isEnabled()) bar.Button(CObservationToolbar::kSmaller)->click();
  EXPECT_EQ(bar.FontSize(), CObservationToolbar::kMinFontSize);
  EXPECT_FALSE(bar.Button(CObservationToolbar::kSmaller)->isEnabled());
  EXPECT_LT(bar.DefaultHeight(), tall);
  EXPECT_GT(saves, 0);
}

TEST_F(Bar, EachButtonIsAFingersTapTargetAtTheLargerWindowSizesAtEveryTextSize) {
  const double scale = CHiDpi::Program().Scale();
  CHiDpi::Program().SetWindowSize({1024, 640});
  bar.ApplyScaling();
  for (int k = 0; k < 12; ++k)
    if (bar.Button(CObservationToolbar::kSmaller)->isEnabled()) bar.Button(CObservationToolbar::kSmaller)->click();
  for (int size = CObservationToolbar::kMinFontSize; size <= CObservationToolbar::kMaxFontSize; ++size) {
    QCoreApplication::processEvents();
    for (const int button :
         {CObservationToolbar::kLarger, CObservationToolbar::kSmaller, CObservationToolbar::kNextPage})
      EXPECT_GE(bar.Button(button)->height(), 40) << "button " << button << ", text size " << size;
    if (bar.Button(CObservationToolbar::kLarger)->isEnabled()) bar.Button(CObservationToolbar::kLarger)->click();
  }
  CHiDpi::Program().SetScale(scale);
}

TEST_F(Bar, StakingShowsTheBarAndEndingItRestoresItsVisibility) {
  bool shown = false;
  bar.isBarShown = [&] { return shown; };
  bar.showBar = [&](bool on) { shown = on; };
  bar.SetDisplayMode(kObservationTotalStation);
  bar.SetStakingDisplay(true);
  EXPECT_TRUE(shown);
  EXPECT_EQ(bar.Pages().CurrentPage(), 3);
  bar.SetStakePage(0, {"dN", "dE", "dZ"}, {"0.1", "0.2", "0.3"}, {0, 0, 0}, true);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.Value(0)->text(), "0.1");
  bar.SetStakingDisplay(false);
  EXPECT_FALSE(shown);
  EXPECT_EQ(bar.Pages().CurrentPage(), 0);
}

TEST_F(Bar, TheLabelsOfTheStakePageShowWholeOnANarrowWindow) {
  const double scale = CHiDpi::Program().Scale();
  CHiDpi::Program().SetWindowSize({480, 640});
  bar.ApplyScaling();
  bar.resize(328, 80);
  bar.SetDisplayMode(kObservationTotalStation);
  bar.SetStakingDisplay(true);
  bar.SetStakePage(0, {"Go north", "Go west", "On grade"}, {"0.025m", "0.000m", "1.500m"}, {0, 0, 0}, true);
  QCoreApplication::processEvents();
  for (int row = 0; row < 3; ++row) {
    const QFontMetrics metrics(bar.Label(row)->font());
    EXPECT_GE(bar.Label(row)->width(), metrics.horizontalAdvance(bar.Label(row)->text())) << row;
    EXPECT_GT(bar.Value(row)->x(), bar.Label(row)->geometry().right()) << "the value starts after its label";
    EXPECT_GE(bar.Value(row)->width(), QFontMetrics(bar.Value(row)->font()).horizontalAdvance(bar.Value(row)->text()))
        << row;
  }
  CHiDpi::Program().SetScale(scale);
}

}  // namespace
