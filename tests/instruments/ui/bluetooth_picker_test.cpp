#include "instruments/ui/bluetooth_picker.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/prompt.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <deque>

namespace {

/// A radio whose searches give the listed devices in turn; without an adapter nothing starts.
class ListedRadio : public IBluetoothRadio {
 public:
  bool HasAdapter() override { return adapter; }
  void SetMode(BluetoothMode next) override { mode = next; }
  BluetoothMode Mode() override { return mode; }
  bool BeginLookup(int, int, std::uint32_t) override {
    if (!adapter || searches.empty()) return false;
    results = searches.front();
    searches.pop_front();
    return true;
  }
  LookupStep NextResult(BluetoothDeviceEntry& entry) override {
    if (results.empty()) return LookupStep::NoMore;
    entry = results.front();
    results.pop_front();
    return LookupStep::Found;
  }
  void EndLookup() override {}
  void PairRequest(std::uint64_t, const QByteArray&) override {}
  void RevokePin(std::uint64_t) override {}
  bool StartSerialService() override { return adapter; }
  int ConnectSerialStream(std::uint64_t) override { return -1; }

  bool adapter = true;
  BluetoothMode mode = BluetoothMode::Off;
  std::deque<std::deque<BluetoothDeviceEntry>> searches;
  std::deque<BluetoothDeviceEntry> results;
};

class BluetoothPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(1000);
    PortEnvironment environment;
    environment.prompt = &prompt;
    port.SetEnvironment(environment);
    port.SetBluetoothRadio(&radio);
    port.SetBluetoothPicker(&picker);
  }
  void TearDown() override { Clock::SetSpeed(1); }

  ListedRadio radio;
  CUserPrompt prompt;
  CBluetoothPicker picker;
  CGPSSerial port;
  ScreenDriver screens;
  QString name, address, pin, parameter = QStringLiteral("old");
};

TEST_F(BluetoothPicker, SearchesAgainFromTheMenuAndAsksForThePinInAMaskedField) {
  radio.searches = {{}, {{"Rover", 0x00078011AABBull}, {"Total station", 0x0007800A0B0Cull}}};
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::BluetoothTitle));
    EXPECT_EQ(screen.Message(), CLoadStr(text::BluetoothNothingFound));
    screen.Tap("OK");
  });
  screens.Expect("CMenu1Dlg", [](Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::BluetoothChoose));
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
    screen.Tap(CLoadStr(text::BluetoothSearchAgain));
  });
  screens.Expect("CMenu1Dlg", [](Screen& screen) {
    EXPECT_TRUE(screen.Buttons().contains("Rover\n(00078011AABB)")) << screen.Buttons().join('|').toStdString();
    screen.Tap("Total station\n(0007800A0B0C)");
  });
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("Total station"));
    auto* field = screen.Dialog().findChild<CEditEx*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->maxLength(), CBluetoothPicker::kMaxPinLength);
    field->setText("0000");
    screen.Tap("OK");
  });
  ASSERT_TRUE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  screens.Finish();
  EXPECT_EQ(name, "Total station");
  EXPECT_EQ(address, "0x0007800A0B0C");
  EXPECT_EQ(pin, "0000");
  EXPECT_TRUE(parameter.isEmpty());
}

TEST_F(BluetoothPicker, AFailedSearchIsShownAndCancelPicksNothing) {
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::BluetoothSearchFailed));
    screen.Tap("OK");
  });
  screens.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_FALSE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  screens.Finish();
  EXPECT_TRUE(address.isEmpty());
  EXPECT_EQ(parameter, "old");
}

TEST_F(BluetoothPicker, WithoutAnAdapterItSaysSoOnceAndOffersNoDeviceList) {
  radio.adapter = false;
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::BluetoothNoAdapter));
    screen.Tap("OK");
  });
  EXPECT_FALSE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  screens.Finish();
  EXPECT_TRUE(address.isEmpty());
  EXPECT_EQ(parameter, "old");
}

}  // namespace
