// The UHF radio dialog on a scripted receiver: its rows by radio model, and what it writes back.
#include "gnss/ui/radio_dialog.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "support/screen_driver.h"
#include "support/scripted_receiver.h"
#include "ui/option_tree_items.h"

#include <gtest/gtest.h>

namespace {

struct Radio : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);  // the task's closing pause
    ASSERT_EQ(ConnectScriptedReceiver(manager, answers), 1);
  }
  void TearDown() override { Clock::SetSpeed(1); }
  /// Runs the dialog on radio model `model`; `script` works it.
  int Run(int model, const std::function<void(CGPSDlgRadio&, Screen&)>& script) {
    manager.Config().m_Profile.RadioModel = model;
    ScreenDriver driver;
    driver.Expect("CGPSDlgRadio", [&](Screen& screen) { script(static_cast<CGPSDlgRadio&>(screen.Dialog()), screen); });
    CGPSDlgRadio dialog(manager);
    const int result = dialog.DoModal();
    driver.Finish();
    return result;
  }
  ScriptedAnswers answers;
  ScriptedPort port;
  G2 manager;
};

}  // namespace

TEST_F(Radio, AnUntouchedFrequencyIsWrittenBackAsTheRadioGaveIt) {
  answers.uhf.frequency = 451806250;
  answers.uhf.texts = {"Model", "M3-R", "Firmware", "3.1"};
  EXPECT_EQ(Run(8,
                [](CGPSDlgRadio& dialog, Screen& screen) {
                  EXPECT_EQ(dialog.GetTitle(), "SATEL");
                  auto* frequency = dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Frequency (MHz)"));
                  ASSERT_NE(frequency, nullptr);
                  EXPECT_EQ(frequency->GetEditText(), "451.8062");
                  EXPECT_NE(dialog.Item("Model"), nullptr);
                  EXPECT_EQ(dialog.Item("Channel"), nullptr);
                  EXPECT_EQ(dialog.Item("Protocol"), nullptr) << "no protocols listed";
                  screen.Tap(dialog.OkButton()->text());
                }),
            IdOk);
  ASSERT_EQ(answers.uhfWritten.size(), 1U);
  EXPECT_EQ(answers.uhfWritten[0].frequency, 451806250.0);

  EXPECT_EQ(Run(8,
                [](CGPSDlgRadio& dialog, Screen& screen) {
                  dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Frequency (MHz)"))->SetEditText("452.5");
                  screen.Tap(dialog.OkButton()->text());
                }),
            IdOk);
  EXPECT_EQ(answers.uhfWritten.back().frequency, 452500000.0);
}

TEST_F(Radio, AFrequencyOrChannelThatIsNoUsableNumberIsToldAndNothingIsWritten) {
  answers.uhf.frequency = 451806250;
  const char* const typedFrequencies[] = {"nan", "inf", "-450", "1e999", "0", "452.5.1", "abc"};
  manager.Config().m_Profile.RadioModel = 8;
  ScreenDriver driver;
  driver.Expect("CGPSDlgRadio", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgRadio&>(screen.Dialog());
    auto* frequency = dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Frequency (MHz)"));
    ASSERT_NE(frequency, nullptr);
    for (const char* typed : typedFrequencies) {
      frequency->SetEditText(typed);
      screen.Tap(dialog.OkButton()->text());
      EXPECT_TRUE(dialog.isVisible()) << typed;
    }
    screen.Tap(dialog.CancelButton()->text());
  });
  for (const char* typed : typedFrequencies)
    driver.Expect("CPrompt", [typed](Screen& message) {
      EXPECT_EQ(message.Message(), CLoadStr(text::RadioFrequencyNotRead)) << typed;
      message.Tap("OK");
    });
  CGPSDlgRadio satel(manager);
  satel.DoModal();
  driver.Finish();
  EXPECT_TRUE(answers.uhfWritten.empty());

  answers.uhf.AddChannel(3, QString(), 0, 1);
  manager.Config().m_Profile.RadioModel = 128;
  driver.Expect("CGPSDlgRadio", [](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgRadio&>(screen.Dialog());
    dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Channel"))->SetEditText("1e1");
    screen.Tap(dialog.OkButton()->text());
    screen.Tap(dialog.CancelButton()->text());
  });
  driver.Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::RadioChannelNotRead));
    message.Tap("OK");
  });
  CGPSDlgRadio intuicom(manager);
  intuicom.DoModal();
  driver.Finish();
  EXPECT_TRUE(answers.uhfWritten.empty());
}

TEST_F(Radio, TheChannelIsLeftOutWhenTheRadioListsNoneAndARefusedWriteKeepsTheDialogOpen) {
  Run(128, [](CGPSDlgRadio& dialog, Screen& screen) {
    EXPECT_EQ(dialog.GetTitle(), "Intuicom");
    EXPECT_EQ(dialog.Item("Channel"), nullptr);
    screen.Tap(dialog.CancelButton()->text());
  });
  answers.uhf.AddChannel(3, QString(), 0, 1);
  int taps = 0;
  Run(128, [&](CGPSDlgRadio& dialog, Screen& screen) {
    auto* channel = dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Channel"));
    ASSERT_NE(channel, nullptr);
    channel->SetEditText("6");
    answers.linkResult = 0;
    screen.Tap(dialog.OkButton()->text());
    ++taps;
    EXPECT_TRUE(dialog.isVisible()) << "the radio refused";
    answers.linkResult = 1;
    screen.Tap(dialog.OkButton()->text());
  });
  ASSERT_EQ(answers.uhfWritten.size(), 2U) << "OK again repeats the write";
  EXPECT_EQ(answers.uhfWritten[1].GetChannelAt(0)->id, 6);
  EXPECT_EQ(taps, 1);
}

TEST_F(Radio, TheDigitalRadiosShowFecOnlyForTheirTransparentProtocols) {
  answers.uhf.texts = {"", "2.04", "", ""};
  answers.uhf.AddChannel(1, "CH1", 450125000, 1);
  answers.uhf.AddProtocol(12, "Transprnt w/EOT Rx", 0);
  answers.uhf.AddProtocol(1, "Simplex Rx", 1);
  Run(0x2000, [](CGPSDlgRadio& dialog, Screen& screen) {
    EXPECT_EQ(dialog.GetTitle(), "Digital UHF");
    COptionTreeItem* fec = dialog.Item("FEC");
    ASSERT_NE(fec, nullptr);
    EXPECT_TRUE(fec->IsHidden());
    auto* protocol = static_cast<COptionTreeItemComboBox*>(dialog.Item("Protocol"));
    protocol->SelectByData(12, true);
    dialog.OnOptionTreeNotify(kItemChanged, protocol);
    EXPECT_FALSE(fec->IsHidden());
    screen.Tap(dialog.CancelButton()->text());
  });
  EXPECT_TRUE(answers.uhfWritten.empty()) << "Cancel writes nothing";
  Run(0x40000, [](CGPSDlgRadio& dialog, Screen& screen) {
    EXPECT_EQ(dialog.GetTitle(), "Radio Setup");
    EXPECT_EQ(dialog.Item("Channel"), nullptr);
    screen.Tap(dialog.CancelButton()->text());
  });
}

TEST_F(Radio, TheRadiosWithARepeaterShowItWithTheSquelchAndScramblingAndTheirInformationRows) {
  answers.uhf.texts = {"Serial", "A17", "Firmware", "3.1"};
  answers.uhf.radioSetting1 = 2;
  answers.uhf.radioSetting2 = 1;
  answers.uhf.scrambling = 1;
  const auto selected = [](CGPSDlgRadio& dialog, const char* label) {
    auto* list = dynamic_cast<COptionTreeItemComboBox*>(dialog.Item(QString::fromLatin1(label)));
    return list ? list->GetSelectedData() : std::intptr_t(-1);
  };
  const auto shown = [](CGPSDlgRadio& dialog, const QString& label) {
    auto* row = dynamic_cast<COptionTreeItemStatic*>(dialog.Item(label));
    return row ? row->GetStaticText() : QStringLiteral("(none)");
  };
  for (const int model : {2, 0x2000000}) {
    Run(model, [&](CGPSDlgRadio& dialog, Screen& screen) {
      EXPECT_EQ(selected(dialog, "Repeater"), 1) << model;
      EXPECT_EQ(selected(dialog, "Squelch"), 2) << model;
      EXPECT_EQ(selected(dialog, "Scrambling"), 1) << model;
      EXPECT_EQ(shown(dialog, "Serial"), model == 2 ? "(none)" : "A17") << model;
      EXPECT_EQ(shown(dialog, "Firmware"), model == 2 ? "(none)" : "3.1") << model;
      screen.Tap(dialog.CancelButton()->text());
    });
  }
  Run(0x800, [&](CGPSDlgRadio& dialog, Screen& screen) {
    EXPECT_EQ(shown(dialog, "Firmware Version"), "A17");
    EXPECT_EQ(dialog.Item("Repeater"), nullptr);
    screen.Tap(dialog.CancelButton()->text());
  });
  Run(0x800000, [&](CGPSDlgRadio& dialog, Screen& screen) {
    EXPECT_EQ(shown(dialog, "Radio Model"), "A17");
    screen.Tap(dialog.CancelButton()->text());
  });
}
