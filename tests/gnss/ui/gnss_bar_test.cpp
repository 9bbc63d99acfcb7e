#include "gnss/ui/gnss_bar.h"

#include "gnss/ui/texts.h"
#include "platform/widgets/button.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct Source : IGnssBarSource {
  bool allowed = true, active = true, measuring = false, autoPan = false;
  int dop = 0;
  QString dopText;
  std::vector<int> measured, sounds;
  int pans = 0, tasks = 0;
  QString solution = "RTK Fixed";
  QString BarSolutionText() override { return solution; }
  bool IsMeasureAllowed() override { return allowed; }
  bool IsReceiverActive() override { return active; }
  bool IsMeasuring() const override { return measuring; }
  bool IsAutoPan() const override { return autoPan; }
  QString SatelliteCountText() override { return "12"; }
  QString DopText() override { return dopText.isEmpty() ? QString("DOP%1").arg(dop) : dopText; }
  void NextDopIndex() override { dop = (dop + 1) % 4; }
  void OnMeasureButton(int mode) override {
    measured.push_back(mode);
    measuring = true;
  }
  void OnPanButton() override {
    ++pans;
    autoPan = !autoPan;
  }
  void RunTaskMenu() override { ++tasks; }
  void PlaySound(int sound) override { sounds.push_back(sound); }
};

TEST(GnssBar, ButtonsShowTheManagersTextsAndStates) {
  Source source;
  source.active = false;
  CGnssBar bar(source);
  EXPECT_EQ(bar.GetMeasureMode(), kBarModeMeasure);
  EXPECT_EQ(bar.Button(CGnssBar::kMeasureButton)->text(), "RTK Fixed");
  EXPECT_FALSE(bar.Button(CGnssBar::kMeasureButton)->isEnabled());  // no receiver working
  EXPECT_EQ(bar.Button(CGnssBar::kSatelliteButton)->text(), "12");
  bar.Button(CGnssBar::kSatelliteButton)->resize(150, 44);
  EXPECT_TRUE(bar.Button(CGnssBar::kSatelliteButton)->IconShown()) << "a satellite stands beside the bare count";
  EXPECT_EQ(bar.Button(CGnssBar::kDopButton)->text(), "DOP0");

  source.active = true;
  source.allowed = false;
  bar.Refresh();
  EXPECT_FALSE(bar.Button(CGnssBar::kMeasureButton)->isEnabled());
  source.allowed = true;
  bar.Refresh();
  EXPECT_TRUE(bar.Button(CGnssBar::kMeasureButton)->isEnabled());

  emit bar.Button(CGnssBar::kDopButton)->Command(CGnssBar::kDopButton);
  EXPECT_EQ(bar.Button(CGnssBar::kDopButton)->text(), "DOP1");
  emit bar.Button(CGnssBar::kPanButton)->Command(CGnssBar::kPanButton);
  EXPECT_TRUE(bar.Button(CGnssBar::kPanButton)->isChecked());
  emit bar.Button(CGnssBar::kTaskButton)->Command(CGnssBar::kTaskButton);
  EXPECT_EQ(source.tasks, 1);
  int skyPlots = 0;
  QObject::connect(&bar, &CGnssBar::SkyPlotRequested, [&] { ++skyPlots; });
  emit bar.Button(CGnssBar::kSatelliteButton)->Command(CGnssBar::kSatelliteButton);
  EXPECT_EQ(skyPlots, 1);

  source.solution.clear();
  bar.Refresh();
  EXPECT_EQ(bar.Button(CGnssBar::kMeasureButton)->text(), "No Data") << "no link: never a blank button";
}

// The pan button says what it does in its tooltip and picture, so that its sentence does not widen the bar; a
// bar made short keeps both lines of the DOP in view.
TEST(GnssBar, ThePanButtonWidensNothingAndTheDopKeepsItsTwoLines) {
  Source source;
  source.dopText = "PDOP\n1.6";
  CGnssBar bar(source);
  CBtn* pan = bar.Button(CGnssBar::kPanButton);
  EXPECT_TRUE(pan->text().isEmpty());
  EXPECT_EQ(pan->toolTip(), CLoadStr(text::GnssPanTip));
  EXPECT_LE(pan->sizeHint().width(), bar.Button(CGnssBar::kMeasureButton)->sizeHint().width());

  bar.resize(bar.sizeHint().width(), 1);
  bar.show();
  QCoreApplication::processEvents();
  CBtn* dop = bar.Button(CGnssBar::kDopButton);
  EXPECT_GE(dop->height(), 2 * dop->fontMetrics().lineSpacing());
}

TEST(GnssBar, MeasureCountsThePressPlaysItsSoundAndPassesTheChosenMode) {
  Source source;
  CGnssBar bar(source);
  int checkShotsEnded = 0;
  bar.endCheckShot = [&checkShotsEnded] { ++checkShotsEnded; };
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::GnssModeOffset)); });
  bar.ShowModeMenu();
  driver.Finish();
  EXPECT_EQ(bar.GetMeasureMode(), kBarModeOffset);
  EXPECT_EQ(checkShotsEnded, 1) << "a receiver's mode ends the check shot";
  EXPECT_EQ(bar.Button(CGnssBar::kModeButton)->text(), CLoadStr(text::GnssModeOffset));

  bar.OnMeasure();
  EXPECT_EQ(bar.MeasurePressCount(), 1);
  EXPECT_EQ(source.sounds, std::vector<int>{2});
  EXPECT_EQ(source.measured, std::vector<int>{kBarModeOffset});
  EXPECT_TRUE(bar.Button(CGnssBar::kMeasureButton)->isChecked());

  bar.ResetForInstrument(4);
  EXPECT_EQ(bar.GetMeasureMode(), kBarModeMeasure);

  // The check shot itself goes on when it is chosen.
  driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap(CLoadStr(text::GnssModeCheck)); });
  bar.ShowModeMenu();
  driver.Finish();
  EXPECT_EQ(bar.GetMeasureMode(), kBarModeCheck);
  EXPECT_EQ(checkShotsEnded, 1);
}

TEST(GnssBar, MeasureWhileItsButtonIsGreyedDoesNothing) {
  Source source;
  source.allowed = false;
  CGnssBar bar(source);
  bar.Refresh();
  ASSERT_FALSE(bar.Button(CGnssBar::kMeasureButton)->isEnabled());
  bar.OnMeasure();  // as the key map's Measure calls it
  EXPECT_EQ(bar.MeasurePressCount(), 0);
  EXPECT_TRUE(source.measured.empty()) << "the measure dialog opened";
}

}  // namespace
