#include "gnss/ui/auto_record_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

/// A profile that records by distance every 5 m (or every 5 s), in metric units.
struct AutoRecordPage : ::testing::Test {
  void SetUp() override {
    profile.AutoRecordMode = 1;
    profile.AutoRecordDistance = 5.0;
    profile.AutoRecordTime = 5;
    units.SetDistanceUnit(units::kMetre, false);
  }
  structProfileG2 profile;
  CSurveyUtility units;
};

TEST_F(AutoRecordPage, EditsTheWorkingProfileAtOnceAndEnablesOnlyTheChosenModesField) {
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgAuto", [&](Screen& screen) {
    auto& page = static_cast<CPageGPSCfgAuto&>(screen.Dialog());
    EXPECT_TRUE(page.DistanceField()->isEnabled());
    EXPECT_FALSE(page.TimeField()->isEnabled());
    screen.Type(CLoadStr(text::AutoRecordDistanceField), "10ft");
    EXPECT_NEAR(profile.AutoRecordDistance, 3.048, 1e-9);  // stored in metres
    EXPECT_EQ(page.DistanceField()->text(), units.FormatDistance(3.048, {0, units::kMetre, 0, -1}));

    page.ModeChoice()->setCurrentIndex(1);
    EXPECT_EQ(profile.AutoRecordMode, 0);
    EXPECT_FALSE(page.DistanceField()->isEnabled());
    EXPECT_TRUE(page.TimeField()->isEnabled());
    EXPECT_NEAR(profile.AutoRecordDistance, 3.048, 1e-9);

    const struct {
      const char* typed;
      int seconds;
    } cases[] = {{"30", 30}, {"45s", 45}};
    for (const auto& [typed, seconds] : cases) {
      screen.Type(CLoadStr(text::AutoRecordTimeField), typed);
      EXPECT_EQ(profile.AutoRecordTime, seconds) << typed;
      EXPECT_EQ(page.TimeField()->text(), QString("%1s").arg(seconds));
    }
    screen.Tap(screen.Buttons().last());
  });
  CPageGPSCfgAuto page(profile, units);
  page.DoModal();
  driver.Finish();
  EXPECT_EQ(profile.AutoRecordMode, 0);  // kept after the page closed
}

TEST_F(AutoRecordPage, ADistanceOrTimeThatIsNoUsableIntervalIsToldAndTheProfileKeepsItsValue) {
  const char* const distances[] = {"-5", "0"};
  const std::string nines(309, '9');
  const char* const times[] = {"-30", "0", "abc", nines.c_str(), "1e999s", "2,5"};
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgAuto", [&](Screen& screen) {
    auto& page = static_cast<CPageGPSCfgAuto&>(screen.Dialog());
    for (const char* typed : distances) {
      screen.Type(CLoadStr(text::AutoRecordDistanceField), typed);
      EXPECT_EQ(profile.AutoRecordDistance, 5.0) << typed;
    }
    page.ModeChoice()->setCurrentIndex(1);
    for (const char* typed : times) {
      screen.Type(CLoadStr(text::AutoRecordTimeField), typed);
      EXPECT_EQ(profile.AutoRecordTime, 5) << typed;
      // The refused text stays in the field for mending.
      EXPECT_EQ(page.TimeField()->text(), QString::fromUtf8(typed));
      EXPECT_TRUE(page.TimeField()->IsRefused()) << typed;
    }
    screen.Type(CLoadStr(text::AutoRecordTimeField), "1e1 s");
    EXPECT_EQ(profile.AutoRecordTime, 10);
    screen.Tap(screen.Buttons().last());
  });
  for (std::size_t k = 0; k < std::size(distances); ++k)
    driver.Expect("CPrompt", [](Screen& message) {
      EXPECT_EQ(message.Message(), CLoadStr(text::AutoRecordDistanceRange));
      message.Tap("OK");
    });
  // The mode chosen fills the distance with the one in force: the refused "0" goes, and the user is told.
  driver.Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), QSprintf(text::RefusedTextReplaced, "0"));
    message.Tap("OK");
  });
  for (std::size_t k = 0; k < std::size(times); ++k)
    driver.Expect("CPrompt", [](Screen& message) {
      EXPECT_EQ(message.Message(), CLoadStr(text::AutoRecordTimeRange));
      message.Tap("OK");
    });
  CPageGPSCfgAuto page(profile, units);
  page.DoModal();
  driver.Finish();
}

}  // namespace
