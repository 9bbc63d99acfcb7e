#include "instruments/t2.h"
#include "measure/ui/manual_entry_dialogs.h"
#include "platform/survey/survey_state.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

namespace {

struct ManualEntry : testing::Test {
  void SetUp() override {
    utility.SetDistanceUnit(units::kMetre, false);
    CDlgManualShot::SetLastShot(0, 0, 0);
  }
  /// Opens the entry of `kind`, checks what it offers, types `typed` (empty: nothing) and taps OK.
  int Run(int kind, const QStringList& offered, const QStringList& typed, bool distanceEnabled = true) {
    ScreenDriver screens;
    screens.Expect("CDlgManualShot", [&](Screen& screen) {
      EXPECT_EQ(screen.Read("Horizontal angle"), offered[0]);
      EXPECT_EQ(screen.Read("Zenith angle"), offered[1]);
      EXPECT_EQ(screen.Read("Slope distance"), offered[2]);
      EXPECT_EQ(screen.Field("Slope distance")->isEnabled(), distanceEnabled);
      const char* labels[] = {"Horizontal angle", "Zenith angle", "Slope distance"};
      for (int k = 0; k < typed.size(); ++k) screen.Type(labels[k], typed[k]);
      screen.Tap("OK");
    });
    entry = std::make_unique<CDlgManualShot>(utility);
    entry->SetMeasureKind(kind);
    const int result = entry->DoModal();
    screens.Finish();
    return result;
  }
  QString A(double degrees) const { return utility.FormatAngle(degrees, 0, 0, 0, -1); }
  QString D(double value) const { return utility.FormatDistance(value); }

  TscStat state;
  CSurveyUtility utility{&state};
  std::unique_ptr<CDlgManualShot> entry;
};

TEST_F(ManualEntry, OffersTheLastEntryAndKeepsItsDistanceThroughAnAnglesOnlyEntry) {
  // Angles are typed as the display shows them: degrees, minutes and seconds.
  EXPECT_EQ(Run(1, {A(0), A(90), D(0)}, {"12.3", "88", "45"}), 1);
  EXPECT_DOUBLE_EQ(entry->HorizontalAngle(), 12.5);
  EXPECT_DOUBLE_EQ(entry->SlopeDistance(), 45);
  EXPECT_EQ(Run(2, {A(12.5), A(88), ""}, {"20", "0"}, false), 1);
  EXPECT_FALSE(IsDefined(entry->SlopeDistance()));
  // The angles-only entry left the distance on offer; a zenith of 0 comes back as 90.
  EXPECT_EQ(Run(1, {A(20), A(90), D(45)}, {}), 1);
  EXPECT_EQ(CDlgManualShot::SetLastShot(1, 2, kUndefined), 0);
  EXPECT_EQ(Run(1, {A(20), A(90), D(45)}, {}), 1);
}

TEST_F(ManualEntry, AManualDistanceWithoutARangefinderIsTypedWithItsKind) {
  T2 driver;
  ScreenDriver screens;
  screens.Expect("Manual distance", [](Screen& screen) {
    screen.Type("Distance", "10");
    auto* horizontal = screen.Button("Horizontal distance");
    ASSERT_NE(horizontal, nullptr);
    horizontal->click();
    screen.Tap("OK");
  });
  CManualDistanceDlg dialog(driver, utility);
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_FALSE(dialog.IsWaiting());
  EXPECT_DOUBLE_EQ(dialog.Distance(), 10);
  EXPECT_EQ(dialog.Kind(), 0);
}

}  // namespace

namespace {

/// The manual entry under the friendly and the unfriendly project: distances typed in the project's unit.
struct ManualEntryUnderProject : ManualEntry, testing::WithParamInterface<ProjectKind> {
  void SetUp() override {
    ManualEntry::SetUp();
    UseProject(form, utility);
  }
  const ProjectForm form = FormOf(GetParam());
};

INSTANTIATE_UNDER_BOTH_PROJECTS(ManualEntryUnderProject);

}  // namespace

TEST_P(ManualEntryUnderProject, AMistypedDistanceStopsOkAndIsNeverTheLastShotsDistance) {
  ASSERT_EQ(Run(1, {A(0), A(90), D(0)}, {form.TypedAngle(12.5), form.TypedAngle(88), form.TypedLength(45)}), 1);
  const QString mistyped = form.TypedLength(123.45) + ".5";
  ScreenDriver screens;
  screens.Expect("CDlgManualShot", [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Slope distance"), D(form.Length(45)));
    screen.Type("Slope distance", mistyped);
    screen.Tap("OK");
    EXPECT_TRUE(screen.Dialog().isVisible());
    EXPECT_EQ(screen.Read("Slope distance"), mistyped);
    screen.Type("Slope distance", form.TypedLength(123.45));
    screen.Tap("OK");
  });
  entry = std::make_unique<CDlgManualShot>(utility);
  entry->SetMeasureKind(1);
  EXPECT_EQ(entry->DoModal(), 1);
  screens.Finish();
  EXPECT_NEAR(form.Metres(entry->SlopeDistance()), 123.45, 1e-4);
}

TEST_P(ManualEntryUnderProject, ARangefinderReadingClosesTheManualDistanceAndOkWithoutADistanceWaits) {
  T2 driver;
  driver.SetSurveyUtility(&utility);
  driver.SelectModel(0x20000002, 1);
  ASSERT_EQ(driver.IsRangefinderModel(), 1);
  driver.SetInstrumentKind(kKindLaserMeter);
  driver.isConnected = 1;
  const auto reading = [&driver](double metres) {
    driver.distoReading.distance = metres;
    emit driver.DistoReadingReady(0);
    QCoreApplication::processEvents();
  };
  // Nothing read yet: OK has no distance to give and waits, and a reading the driver could not read is none.
  {
    ScreenDriver screens;
    screens.Expect("Manual distance", [&](Screen& screen) {
      screen.Tap("OK");
      EXPECT_TRUE(screen.Dialog().isVisible()) << "OK without a distance closed the entry";
      reading(kUndefined);
      EXPECT_TRUE(screen.Dialog().isVisible());
      reading(23.456);
    });
    CManualDistanceDlg dialog(driver, utility);
    EXPECT_EQ(dialog.DoModal(), 1);
    screens.Finish();
    EXPECT_FALSE(dialog.IsWaiting());
    EXPECT_NEAR(form.Metres(dialog.Distance()), 23.456, 1e-6) << "the reading in the project's unit";
  }
  // Closed by its window, the entry no longer waits: the driver stops announcing readings to it.
  {
    ScreenDriver screens;
    screens.Expect("Manual distance", [](Screen& screen) { screen.Dialog().close(); });
    CManualDistanceDlg dialog(driver, utility);
    EXPECT_EQ(dialog.DoModal(), 2);
    screens.Finish();
    EXPECT_FALSE(dialog.IsWaiting()) << "the driver still holds the closed entry";
  }
  // A distance typed while the rangefinder is awaited is the one given.
  ScreenDriver screens;
  screens.Expect("Manual distance", [&](Screen& screen) {
    screen.Type("Distance", form.TypedLength(12.5));
    screen.Tap("OK");
  });
  CManualDistanceDlg dialog(driver, utility);
  EXPECT_EQ(dialog.DoModal(), 1);
  screens.Finish();
  EXPECT_NEAR(form.Metres(dialog.Distance()), 12.5, 1e-4);
}
