#include "instruments/device_port.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/devices/pin_agent.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <deque>

using namespace std::chrono_literals;

namespace {

/// A radio with a scripted search and streams made of socket pairs.
class FakeRadio : public IBluetoothRadio {
 public:
  bool HasAdapter() override { return adapter; }
  void SetMode(BluetoothMode next) override {
    mode = next;
    modes.push_back(next);
  }
  BluetoothMode Mode() override { return mode; }
  bool BeginLookup(int inquiryLength, int maxResponses, std::uint32_t accessCode) override {
    lengths.push_back(inquiryLength);
    maxAsked = maxResponses;
    code = accessCode;
    if (!adapter || searches.empty()) return false;
    results = searches.front();
    searches.pop_front();
    return true;
  }
  LookupStep NextResult(BluetoothDeviceEntry& entry) override {
    if (results.empty()) return endStep;
    entry = results.front();
    results.pop_front();
    return LookupStep::Found;
  }
  void EndLookup() override { ++ended; }
  void PairRequest(std::uint64_t address, const QByteArray& pin) override { paired.push_back({address, pin}); }
  void RevokePin(std::uint64_t address) override { revoked.push_back(address); }
  bool StartSerialService() override { return adapter; }
  int ConnectSerialStream(std::uint64_t address) override {
    connectedTo.push_back(address);
    if (!answers) return -1;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    remote.push_back(ends[1]);
    return ends[0];
  }
  ~FakeRadio() override {
    for (int fd : remote) ::close(fd);
  }

  bool adapter = true;
  bool answers = true;
  BluetoothMode mode = BluetoothMode::Off;
  std::vector<BluetoothMode> modes;
  std::deque<std::deque<BluetoothDeviceEntry>> searches;
  std::deque<BluetoothDeviceEntry> results;
  LookupStep endStep = LookupStep::NoMore;
  std::vector<int> lengths;
  int maxAsked = 0, ended = 0;
  std::uint32_t code = 0;
  std::vector<std::pair<std::uint64_t, QByteArray>> paired;
  std::vector<std::uint64_t> revoked, connectedTo;
  std::vector<int> remote;
};

class FakePicker : public IBluetoothPicker {
 public:
  void SetWaitCursor(bool on) override { cursor.push_back(on); }
  int ChooseDevice(const QString& title, const QString& okCaption, const QStringList& entries) override {
    menus.push_back(entries);
    this->title = title;
    caption = okCaption;
    const int answer = choices.empty() ? kCancelled : choices.front();
    if (!choices.empty()) choices.pop_front();
    return answer;
  }
  bool AskPin(const QString&, const QString& text, QString& pin) override {
    asked = text;
    pin = typed;
    return true;
  }
  std::vector<bool> cursor;
  std::vector<QStringList> menus;
  std::deque<int> choices;
  QString title, caption, asked, typed;
};

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& title) override { told << title + "|" + message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

class BluetoothPort : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(1000);
    Use(port);
  }
  void TearDown() override { Clock::SetSpeed(1); }
  void Use(CGPSSerial& which, bool bluetoothOff = false) {
    PortEnvironment environment;
    environment.prompt = &prompt;
    environment.bluetoothOff = bluetoothOff;
    which.SetEnvironment(environment);
    which.SetBluetoothRadio(&radio);
    which.SetBluetoothPicker(&picker);
  }
  FakeRadio radio;
  FakePicker picker;
  Prompt prompt;
  CGPSSerial port;
};

TEST_F(BluetoothPort, SearchListsAtMostFiftyDevicesAndNamesTheNameless) {
  std::deque<BluetoothDeviceEntry> many;
  for (int k = 0; k < 51; ++k) many.push_back({k == 0 ? QString() : QString("Device %1").arg(k), 0x1000u + k});
  radio.searches = {many, {{"Rover", 1}}, {{"Rover", 1}}};
  std::vector<BluetoothDeviceEntry> list;
  EXPECT_TRUE(port.InquireBluetoothDevices(list, 5));
  EXPECT_EQ(radio.lengths.back(), 3);
  EXPECT_EQ(radio.maxAsked, 50);
  EXPECT_EQ(radio.code, 0x9E8B33u);
  ASSERT_EQ(list.size(), 50u);
  EXPECT_EQ(list[0].name, "<Empty>");
  EXPECT_EQ(list[49].address, 0x1000u + 49);
  EXPECT_EQ(radio.mode, BluetoothMode::Connectable);

  // A search that ends on a failure, not on its last result, did not run to its end.
  list.clear();
  radio.endStep = LookupStep::Failed;
  EXPECT_FALSE(port.InquireBluetoothDevices(list, 5));
  EXPECT_EQ(list.size(), 1u);
  radio.endStep = LookupStep::NoMore;
  EXPECT_TRUE(port.InquireBluetoothDevices(list, 5));
  // Without an adapter the search can't start.
  radio.adapter = false;
  EXPECT_FALSE(port.InquireBluetoothDevices(list, 5));
  EXPECT_EQ(radio.ended, 3);
}

TEST_F(BluetoothPort, PickerSearchesAgainAndCutsNameAndPinToTheirFields) {
  const QString longName = QString(120, 'N');
  radio.searches = {{}, {{longName, 0x00078011AABBull}, {"Total station", 0x0007800A0B0Cull}}};
  picker.choices = {IBluetoothPicker::kSearchAgain, 1};
  picker.typed = QString(40, '7');
  QString name, address, pin, parameter = "old";
  ASSERT_TRUE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  // The first search found nothing and said so; OK searched again.
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(prompt.told[0], CLoadStr(text::BluetoothTitle) + "|" + CLoadStr(text::BluetoothNothingFound));
  ASSERT_EQ(picker.menus.size(), 2u);
  EXPECT_EQ(picker.caption, CLoadStr(text::BluetoothSearchAgain));
  EXPECT_EQ(picker.menus[1][1], "Total station\n(0007800A0B0C)");
  EXPECT_EQ(picker.cursor, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(picker.asked.contains("Total station"));
  EXPECT_EQ(name, "Total station");
  EXPECT_EQ(address, "0x0007800A0B0C");
  EXPECT_EQ(pin, QString(29, '7'));
  EXPECT_TRUE(parameter.isEmpty());

  picker.choices = {0};
  radio.searches = {{{longName, 0x00078011AABBull}}};
  ASSERT_TRUE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  EXPECT_EQ(name, QString(99, 'N'));

  // A failed search is reported; Cancel ends the picker.
  radio.searches.clear();
  EXPECT_FALSE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  EXPECT_EQ(prompt.told.last(), CLoadStr(text::BluetoothTitle) + "|" + CLoadStr(text::BluetoothSearchFailed));
  // Without an adapter that is said instead, and nothing is searched.
  radio.adapter = false;
  const auto told = prompt.told.size();
  EXPECT_FALSE(port.PickBluetoothDevice(name, address, pin, parameter, 5));
  ASSERT_EQ(prompt.told.size(), told + 1);
  EXPECT_EQ(prompt.told.last(), CLoadStr(text::BluetoothTitle) + "|" + CLoadStr(text::BluetoothNoAdapter));
}

TEST_F(BluetoothPort, OpenPairsRegistersTheNextFreeNumberAndCarriesBytes) {
  CGPSSerial first, second;
  Use(first);
  Use(second);
  int number = 0, baud = 0;
  ASSERT_TRUE(first.OpenBluetooth(number, baud, "0x000780000001", ""));
  EXPECT_EQ(number, 4);
  ASSERT_TRUE(second.OpenBluetooth(number, baud, "000780000002", ""));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(radio.paired.empty());
  // With COM4 and COM5 taken the stream becomes 6; an address without 0x reads the same.
  ASSERT_TRUE(port.OpenBluetooth(number, baud, "0007800A0B0C", "1234"));
  EXPECT_EQ(number, 6);
  EXPECT_EQ(baud, 115200);
  EXPECT_EQ(radio.connectedTo.back(), 0x0007800A0B0Cull);
  ASSERT_EQ(radio.paired.size(), 1u);
  EXPECT_EQ(radio.paired[0].second, "1234");

  // The number opens the stream, with no line settings to refuse; the trace names the link.
  QTemporaryDir dir;
  PortEnvironment traced;
  traced.traceLog = true;
  traced.prompt = &prompt;
  port.SetEnvironment(traced);
  port.SetTracePath(dir.filePath("TraceTS.txt"));
  Event ready;
  port.FrameReadyEvent = &ready;
  port.SetTerminators("\n");
  port.EnableInactivityReport(0);
  ASSERT_EQ(port.OpenComPort(6, 115200, 8, 1, 0, 0, 0), kPortOk);
  ASSERT_EQ(::write(radio.remote.back(), "%R1P,0,0:0\r\n", 12), 12);
  ASSERT_TRUE(ready.Wait(1h));
  QByteArray frame;
  port.TakeFrame(frame);
  EXPECT_EQ(frame, "%R1P,0,0:0");
  EXPECT_NE(port.Write("AB\n", 3), 0);
  char got[8] = {};
  EXPECT_EQ(::read(radio.remote.back(), got, sizeof got), 3);
  port.Close();
  port.CloseBluetooth();
  EXPECT_EQ(port.RegisteredBluetoothPort(), 0);
  QFile trace(dir.filePath("TraceTS.txt"));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QByteArray header = trace.readLine().trimmed();
  EXPECT_TRUE(header.startsWith("** TRACE STARTED ") && header.endsWith(" ** Bluetooth **")) << header.constData();

  // The freed number is taken again; with "BluetoothOff" the radio goes off at close, else it stays on.
  second.CloseBluetooth();
  EXPECT_EQ(radio.mode, BluetoothMode::Connectable);
  CGPSSerial third;
  Use(third, true);
  ASSERT_TRUE(third.OpenBluetooth(number, baud, "0x000780000003", ""));
  EXPECT_EQ(number, 5);
  third.CloseBluetooth();
  EXPECT_EQ(radio.mode, BluetoothMode::Off);
  first.CloseBluetooth();
}

TEST_F(BluetoothPort, OpenFailsOnABadAddressAnUnansweredCallOrNoAdapter) {
  int number = 0, baud = 0;
  EXPECT_FALSE(port.OpenBluetooth(number, baud, "no address", ""));
  EXPECT_TRUE(radio.connectedTo.empty());
  radio.answers = false;
  EXPECT_FALSE(port.OpenBluetooth(number, baud, "0x0007800A0B0C", "1234"));
  EXPECT_EQ(radio.revoked, (std::vector<std::uint64_t>{0x0007800A0B0Cull}));
  EXPECT_EQ(port.RegisteredBluetoothPort(), 0);
  radio.adapter = false;
  radio.answers = true;
  EXPECT_FALSE(port.OpenBluetooth(number, baud, "0x0007800A0B0C", ""));
}

}  // namespace

TEST(PairingAgent, GivesThePinToTheDeviceBeingPairedAlone) {
  PinAgent agent("/org/bluez/hci0/dev_00_12_F3_0A_1B_2C", "4711");
  EXPECT_EQ(agent.RequestPinCode(QDBusObjectPath("/org/bluez/hci0/dev_00_12_F3_0A_1B_2C")), "4711");
  for (const char* other : {"/org/bluez/hci0/dev_00_12_F3_0A_1B_2D", "/org/bluez/hci1/dev_00_12_F3_0A_1B_2C"})
    EXPECT_EQ(agent.RequestPinCode(QDBusObjectPath(other)), "") << other << " asked during the pairing";
}
