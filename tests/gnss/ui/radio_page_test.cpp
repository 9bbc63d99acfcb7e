// The radio and L-band page on a scripted receiver: its rows by radio model and link kind, what goes into
// the profile at once, and what OK writes back to the device.
#include "gnss/ui/radio_page.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "support/screen_driver.h"
#include "support/scripted_receiver.h"
#include "ui/combo.h"
#include "ui/edit.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

QStringList Entries(const CComboEx& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
}

/// Chooses the entry of `value`, as a tap on it does.
void Choose(CComboEx& list, std::intptr_t value) {
  const int index = list.findData(QVariant::fromValue<qlonglong>(value));
  ASSERT_GE(index, 0) << value;
  list.setCurrentIndex(index);
  emit list.activated(index);
}

struct RadioPage : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);  // the task's closing pause
    ASSERT_EQ(ConnectScriptedReceiver(manager, answers), 1);
  }
  void TearDown() override { Clock::SetSpeed(1); }
  structProfileG2& Profile() { return manager.Config().m_Profile; }
  /// Runs the page for `linkKind`; `script` works it.
  int Run(int linkKind, const std::function<void(CPageGPSCfgRad&, Screen&)>& script) {
    driver.Expect("CPageGPSCfgRad",
                  [&](Screen& screen) { script(static_cast<CPageGPSCfgRad&>(screen.Dialog()), screen); });
    CPageGPSCfgRad page(manager);
    const int result = page.DoModal(linkKind);
    driver.Finish();
    return result;
  }
  ScreenDriver driver;
  ScriptedAnswers answers;
  ScriptedPort port;
  G2 manager;
};

}  // namespace

TEST_F(RadioPage, ARadioTheDriverCantReadOnlyEditsTheProfile) {
  Profile().RadioModel = 64;
  Profile().RadioChannel = 3;
  answers.linkResult = 0;  // a read would fail and close the page
  EXPECT_EQ(Run(4,
                [](CPageGPSCfgRad& page, Screen& screen) {
                  EXPECT_EQ(screen.Buttons(), QStringList{"Close"});
                  CComboEx& channel = *page.ChannelList();
                  EXPECT_TRUE(page.IsRowShown(&channel));
                  EXPECT_EQ(channel.count(), 161);
                  EXPECT_EQ(channel.itemText(0), "-80");
                  EXPECT_EQ(channel.currentText(), "3");
                  Choose(channel, -12);
                  for (QWidget* row :
                       std::initializer_list<QWidget*>{page.FrequencyField(), page.FrequencyList(), page.ProtocolList(),
                                                       page.PowerList(), page.VbsCheck(), page.AntennaCheck()})
                    EXPECT_FALSE(page.IsRowShown(row));
                  screen.Tap("Close");
                }),
            IdCancel);
  EXPECT_EQ(Profile().RadioChannel, -12) << "a choice goes into the profile at once";
  EXPECT_TRUE(answers.radioWritten.empty());
}

TEST_F(RadioPage, TheNetworkRadioChecksItsFrequencyAndDropsTrimTalkBelow25kHz) {
  Profile().RadioModel = 0x40000;
  Profile().correctionPort.Port = 2;
  answers.radio.channel = 17;
  answers.radio.channelSpacing = 25000;
  answers.radio.protocol = 3;
  answers.radio.frequency = 448125000;
  answers.radio.power = 450;
  EXPECT_EQ(Run(4,
                [&](CPageGPSCfgRad& page, Screen& screen) {
                  EXPECT_EQ(screen.Buttons(), (QStringList{"OK", "Cancel"}));
                  EXPECT_EQ(page.RowLabel(page.ChannelList()), "Network ID");
                  EXPECT_EQ(page.ChannelList()->count(), 4091);
                  EXPECT_EQ(page.ChannelList()->currentText(), "17");
                  EXPECT_EQ(page.ProtocolList()->currentText(), "TRIMTALK GMSK");
                  EXPECT_EQ(page.PowerList()->currentText(), "500 mW") << "the nearest power";
                  EXPECT_EQ(page.FrequencyField()->text(), "448.1250 MHz");

                  Choose(*page.SpacingList(), 12500);
                  EXPECT_EQ(page.ProtocolList()->currentText(), "Satel 3AS");
                  EXPECT_FALSE(Entries(*page.ProtocolList()).contains("TRIMTALK GMSK"));
                  EXPECT_EQ(page.ChannelList()->count(), 4091) << "the network ids are kept";

                  const auto outOfRange = [](Screen& prompt) {
                    EXPECT_EQ(prompt.Title(), "Frequency");
                    EXPECT_EQ(prompt.Message(), "Enter a value from 403 to 473.");
                    prompt.Tap(prompt.Buttons().first());
                  };
                  driver.Expect("CPrompt", outOfRange);
                  page.FrequencyField()->setText("480");
                  page.FrequencyField()->Commit();
                  EXPECT_EQ(page.FrequencyField()->text(), "480") << "the typed text stays for another try";
                  EXPECT_EQ(page.FrequencyField()->selectedText(), page.FrequencyField()->text());
                  EXPECT_EQ(page.Settings().frequency, 448125000);
                  // OK waits for the frequency: it neither closes the page nor writes the radio, and says
                  // why again; the field takes the focus back.
                  page.FrequencyField()->setFocus();
                  driver.Expect("CPrompt", outOfRange);
                  screen.Tap("OK");
                  EXPECT_EQ(page.focusWidget(), page.FrequencyField());
                  EXPECT_TRUE(page.isVisible());
                  EXPECT_TRUE(answers.radioWritten.empty());

                  page.FrequencyField()->setText("450.5 MHz");
                  page.FrequencyField()->Commit();
                  screen.Tap("OK");
                }),
            IdOk);
  ASSERT_EQ(answers.radioWritten.size(), 1U);
  const structRadioSettings& written = answers.radioWritten[0];
  EXPECT_EQ(written.frequency, 450500000);
  EXPECT_EQ(written.channelSpacing, 12500);
  EXPECT_EQ(written.protocol, 0);
  EXPECT_EQ(written.power, 450) << "an untouched power is written as read";
  EXPECT_EQ(Profile().RadioFrequency, 450.5);
  EXPECT_EQ(Profile().RadioProtocol, 0);
}

TEST_F(RadioPage, AFrequencyThatIsNoNumberAboveZeroIsToldAndNeitherStoredNorSent) {
  Profile().RadioModel = 0x20;
  answers.radio.frequency = 448125000;
  Profile().RadioFrequency = 448.125;
  const char* const typedFrequencies[] = {"inf", "nan MHz", "-450", "0", "1e999", "450.5.5", "abc"};
  Run(4, [&](CPageGPSCfgRad& page, Screen& screen) {
    ASSERT_TRUE(page.IsRowShown(page.FrequencyField()));
    for (const char* typed : typedFrequencies) {
      driver.Expect("CPrompt", [typed](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::RadioFrequencyNotRead)) << typed;
        prompt.Tap(prompt.Buttons().first());
      });
      page.FrequencyField()->setText(typed);
      page.FrequencyField()->Commit();
      // The refused text stays in the field for another try, and the profile keeps its frequency.
      EXPECT_EQ(page.FrequencyField()->text(), QString::fromUtf8(typed));
      EXPECT_TRUE(page.FrequencyField()->IsRefused()) << typed;
      EXPECT_EQ(Profile().RadioFrequency, 448.125) << typed;
    }
    page.FrequencyField()->setText("1e2");
    page.FrequencyField()->Commit();
    EXPECT_EQ(page.FrequencyField()->text(), "100.0000 MHz") << "an exponent is read";
    screen.Tap("OK");
  });
  ASSERT_EQ(answers.radioWritten.size(), 1U);
  EXPECT_EQ(answers.radioWritten[0].frequency, 100000000);
  EXPECT_EQ(Profile().RadioFrequency, 100);
}

TEST_F(RadioPage, PowersAndFrequenciesFollowWhatTheRadioReports) {
  Profile().RadioModel = 0x1000;
  answers.radio.channelCount = 2;
  answers.radio.channels[0] = {"CH1", 450125000};
  answers.radio.channels[1] = {"CH2", 451250000};
  answers.radio.channel = 1;
  answers.radio.protocolCount = 3;
  answers.radio.protocols[0] = 15;
  answers.radio.protocols[1] = 1;
  answers.radio.protocols[2] = 99;
  Run(4, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(page.ChannelList()->currentText(), "CH2 - 451.25000 MHz");
    EXPECT_EQ(Entries(*page.ProtocolList()), (QStringList{"Simplex Rx", "Satel Tx"}));
    EXPECT_EQ(page.ScramblingList()->count(), 256);
    EXPECT_TRUE(page.IsRowShown(page.PowerList())) << "shown, though the radio reports no range";
    EXPECT_EQ(page.PowerList()->count(), 0);
    screen.Tap("Cancel");
  });
  EXPECT_TRUE(answers.radioWritten.empty()) << "Cancel writes nothing";

  Profile().RadioModel = 0x400000;
  answers.radio = {};
  answers.radio.band = 400;
  answers.radio.frequencyMinimum = 450000000;
  answers.radio.frequencyMaximum = 450050000;
  answers.radio.channelSpacing = 25000;
  answers.radio.frequency = 450.025;  // this radio reports MHz
  answers.radio.powerMinimum = 100;
  answers.radio.powerMaximum = 600;
  answers.radio.power = 390;
  Run(4, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_FALSE(page.IsRowShown(page.ChannelList())) << "no channel in the 400 MHz band";
    EXPECT_EQ(Entries(*page.FrequencyList()), (QStringList{"450.000 MHz", "450.025 MHz", "450.050 MHz"}));
    EXPECT_EQ(page.FrequencyList()->currentText(), "450.025 MHz");
    EXPECT_EQ(Entries(*page.PowerList()), (QStringList{"100 mW", "200 mW", "300 mW", "400 mW", "600 mW"}));
    EXPECT_EQ(page.PowerList()->currentText(), "400 mW");
    Choose(*page.FrequencyList(), 450050000);
    Choose(*page.PowerList(), 200);
    screen.Tap("OK");
  });
  ASSERT_EQ(answers.radioWritten.size(), 1U);
  EXPECT_EQ(answers.radioWritten[0].frequency, 450050000) << "chosen from the list: Hz";
  EXPECT_EQ(answers.radioWritten[0].power, 200);

  answers.radio.channelSpacing = 0;
  Run(4, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(page.FrequencyList()->count(), 0) << "no steps of 0 Hz";
    screen.Tap("Cancel");
  });

  answers.linkResult = 0;
  CPageGPSCfgRad page(manager);
  EXPECT_EQ(page.DoModal(4), IdCancel) << "a failed read shows no page";
}

TEST_F(RadioPage, AnLBandReceiverListsTheBeamsItReportsAndItsServices) {
  Profile().GNSSModel = 0x40002;
  Profile().OmniStarMode = 0;
  manager.Config().m_Model.lbandServices = 2;
  Run(32, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(page.GetTitle(), "HP L-Band");
    EXPECT_EQ(Entries(*page.FrequencyList()), QStringList{"Auto"});
    EXPECT_TRUE(page.IsRowShown(page.VbsCheck()));
    EXPECT_TRUE(page.VbsCheck()->isChecked());
    EXPECT_FALSE(page.VbsCheck()->isEnabled());
    EXPECT_FALSE(page.IsRowShown(page.HpCheck()));
    EXPECT_FALSE(page.LinkRateList()->isEnabled());
    EXPECT_FALSE(page.IsRowShown(page.ChannelList()));
    screen.Tap("OK");
  });
  EXPECT_EQ(Profile().OmniStarMode, 2);
  ASSERT_EQ(answers.radioWritten.size(), 1U);
  EXPECT_EQ(answers.radioWritten[0].frequency, 0) << "a list of one entry is taken as chosen";

  G2DataLBand lband;
  lband.beamFrequency = {1539962500, 1539962500, 1539962500};
  lband.beamLongitude = {144, -54, 0};
  static_cast<ScriptedReceiver*>(manager.Driver())->PublishLBand(lband);
  manager.Config().m_Model.lbandServices = 6;
  Profile().OmniStarMode = 4;
  answers.radio.frequency = 1539962500;
  answers.radio.linkRate = 1200;
  Run(32, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(Entries(*page.FrequencyList()),
              (QStringList{"Auto", "1539.9625 MHz (AUSAT)", "1539.9625 MHz (AORW)", "1539.9625 MHz (?)"}));
    EXPECT_EQ(page.LinkRateList()->currentText(), "1200");
    EXPECT_TRUE(page.VbsCheck()->isEnabled());
    EXPECT_FALSE(page.VbsCheck()->isChecked());
    EXPECT_TRUE(page.HpCheck()->isChecked());
    page.VbsCheck()->click();
    Choose(*page.FrequencyList(), 0);
    screen.Tap("OK");
  });
  EXPECT_EQ(Profile().OmniStarMode, 6);
  EXPECT_EQ(Profile().RadioFrequency, 0);

  Profile().GNSSModel = 0x800008;
  Run(32, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(page.FrequencyList()->count(), 10) << "the fixed beams";
    EXPECT_EQ(page.FrequencyList()->itemText(4), "1539.9225 MHz (PA-SAT)");
    screen.Tap("Cancel");
  });
}

TEST_F(RadioPage, TheFixedFrequencyLinkEditsItsFrequencyAndRate) {
  Profile().RadioFrequency = 1545.5;
  Profile().RadioRate = 2400;
  Run(256, [](CPageGPSCfgRad& page, Screen& screen) {
    EXPECT_EQ(screen.Buttons(), QStringList{"Close"});
    EXPECT_EQ(page.FrequencyField()->text(), "1545.5000 MHz");
    EXPECT_EQ(page.LinkRateList()->currentText(), "2400");
    Choose(*page.LinkRateList(), 600);
    page.FrequencyField()->setText("1546.25");
    page.FrequencyField()->Commit();
    screen.Tap("Close");
  });
  EXPECT_EQ(Profile().RadioRate, 600);
  EXPECT_EQ(Profile().RadioFrequency, 1546.25);
  EXPECT_TRUE(answers.radioWritten.empty());
}
