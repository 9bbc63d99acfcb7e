// A field holding a text it refused, filled again by its screen when a list changes: the radio page's
// network id, the seed dialog's entry mode and the GLONASS bias kind. The refusal ends with a word to the
// user, the field holds the value in force, and OK sends or stores that value, never the text refused.
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/glonass_bias.h"
#include "gnss/ui/radio_page.h"
#include "gnss/ui/seed_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "support/flat_grid.h"
#include "support/screen_driver.h"
#include "support/scripted_receiver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

/// Chooses the entry of `value`, as a tap on it does.
void Choose(CComboEx& list, std::intptr_t value) {
  const int index = list.findData(QVariant::fromValue<qlonglong>(value));
  ASSERT_GE(index, 0) << value;
  list.setCurrentIndex(index);
  emit list.activated(index);
  QCoreApplication::processEvents();
}

class FlatSeedHost : public ISeedHost {
 public:
  FlatSeedHost() { units.SetDistanceUnit(units::kMetre, false); }
  CSurveyUtility& Units() override { return units; }
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override {
    FlatGeodeticToGrid(latitude, longitude, height, north, east, elevation);
    return 1;
  }
  int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                     double& height) override {
    FlatGridToGeodetic(north, east, elevation, latitude, longitude, height);
    return 1;
  }
  QString CoordSysName() override { return QStringLiteral("Flat Grid"); }
  std::optional<SeedPoint> PickPoint() override { return std::nullopt; }
  CSurveyUtility units;
};

struct RefilledField : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);  // the receiver tasks' pauses
    ASSERT_EQ(ConnectScriptedReceiver(manager, answers), 1);
  }
  void TearDown() override { Clock::SetSpeed(1); }
  ScriptedAnswers answers;
  ScriptedPort port;
  G2 manager;
};

}  // namespace

TEST_F(RefilledField, ARefusedTextThatItsListReplacesIsToldAndOkTakesTheValueInForce) {
  enum class Screen_ { Radio, Seed, Glonass };
  const QString replaced = QStringLiteral("\"%1\" was not taken. The field holds the value in force again.");
  const struct {
    Screen_ screen;
    const char* refused;
    QStringList told;  ///< the screen's own word on the text, then the field's as the list replaces it
  } cases[] = {
      {Screen_::Radio, "480", {"Enter a value from 403 to 473.", replaced.arg("480")}},
      {Screen_::Seed, "N95", {replaced.arg("N95")}},  // the angle reader has no word of its own here
      {Screen_::Glonass, "abc", {QSprintf(text::TypedNotANumber, "abc"), replaced.arg("abc")}},
  };
  EXPECT_EQ(CLoadStr(text::RefusedTextReplaced), replaced.arg("%s"));
  for (const auto& c : cases) {
    const std::string name = c.refused;
    ScreenDriver driver;
    QStringList told;
    // The messages, after the screen that shows them.
    const auto expectTold = [&] {
      for (int k = 0; k < c.told.size(); ++k)
        driver.Expect("CPrompt", [&told](Screen& prompt) {
          told << prompt.Message();
          prompt.Tap(prompt.Buttons().last());
        });
    };
    // Types the refused text and leaves the field, then changes the list that fills it: the field then holds
    // the value in force, refused no more, and OK is taken.
    const auto work = [&](Screen& screen, CEditEx& field, const QString& label, const std::function<void()>& change,
                          const std::function<QString()>& inForce) {
      screen.Type(label, c.refused);
      EXPECT_TRUE(field.IsRefused()) << name;
      EXPECT_EQ(field.text(), c.refused) << name;
      change();
      QCoreApplication::processEvents();
      EXPECT_EQ(told, c.told) << name;
      EXPECT_FALSE(field.IsRefused()) << name;
      EXPECT_EQ(field.text(), inForce()) << name;
      screen.Tap(screen.Dialog().OkButton()->text());
      EXPECT_FALSE(screen.Dialog().isVisible()) << name;
    };
    switch (c.screen) {
      case Screen_::Radio: {
        manager.Config().m_Profile.RadioModel = 0x40000;
        manager.Config().m_Profile.correctionPort.Port = 2;
        answers.radio.channel = 17;
        answers.radio.channelSpacing = 25000;
        answers.radio.frequency = 448125000;
        answers.radioWritten.clear();
        CPageGPSCfgRad page(manager);
        driver.Expect("CPageGPSCfgRad", [&](Screen& screen) {
          work(
              screen, *page.FrequencyField(), page.RowLabel(page.FrequencyField()),
              [&] { Choose(*page.ChannelList(), 20); }, [] { return QStringLiteral("448.1250 MHz"); });
        });
        expectTold();
        EXPECT_EQ(page.DoModal(4), IdOk);
        ASSERT_EQ(answers.radioWritten.size(), 1U);
        EXPECT_EQ(answers.radioWritten[0].frequency, 448125000) << "the frequency in force";
        EXPECT_EQ(answers.radioWritten[0].channel, 20);
        break;
      }
      case Screen_::Seed: {
        FlatSeedHost host;
        CGPSDlgSeed dialog(host);
        driver.Expect("CGPSDlgSeed", [&](Screen& screen) {
          screen.Type(dialog.ValueLabel(0), "S45 30");
          work(
              screen, *dialog.Value(0), dialog.ValueLabel(0), [&] { Choose(*dialog.ModeList(), 1); },
              [&] {
                // The first grid axis of S45 30, E0 at height 0.
                host.units.SetCoordinateValues(-45.5 / kFlatGridDegreesPerMetre, 0, -30);
                return host.units.FormatCoordinate(0, units::kMetre, 0, -1);
              });
        });
        expectTold();
        EXPECT_EQ(dialog.DoModal(0), IdOk);
        G2DataPosGeod seed;
        dialog.GetSeedPosition(seed);
        EXPECT_DOUBLE_EQ(seed.latitude, -45.5) << "the latitude in force";
        break;
      }
      case Screen_::Glonass: {
        answers.biasKind = CGPSDlgGlonassBias::kManual;
        answers.biasValue = 0.12345;
        answers.biasWritten.clear();
        CGPSDlgGlonassBias dialog(*manager.Driver());
        driver.Expect("CGPSDlgGlonassBias", [&](Screen& screen) {
          work(
              screen, *dialog.ValueField(), CLoadStr(text::GlonassBiasValue),
              [&] { Choose(*dialog.KindList(), CGPSDlgGlonassBias::kOff); }, [] { return QStringLiteral("0.1235"); });
        });
        expectTold();
        EXPECT_EQ(dialog.DoModal(), IdOk);
        ASSERT_EQ(answers.biasWritten.size(), 1U);
        EXPECT_EQ(answers.biasWritten[0], std::make_pair(0, 0.12345)) << "off, with the manual value in force";
        break;
      }
    }
    driver.Finish();
  }
}
