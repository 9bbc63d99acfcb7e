// The device port's Bluetooth side: the radio's power, the device search and picker, pairing, and the
// serial-profile stream registered under a port number.
#include "instruments/device_port.h"

#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

/// The port numbers that registered streams stand for, shared by every port of the program.
std::mutex registryLock;
std::set<int> registered;

bool Register(int index) {
  std::lock_guard lock(registryLock);
  return registered.insert(index).second;
}

void Unregister(int index) {
  std::lock_guard lock(registryLock);
  registered.erase(index);
}

/// Reads the address text as one hexadecimal number, with or without its 0x.
bool ReadAddress(const QString& text, std::uint64_t& address) {
  const QByteArray bytes = text.trimmed().toLatin1();
  if (bytes.isEmpty()) return false;
  char* end = nullptr;
  address = std::strtoull(bytes.constData(), &end, 16);
  return end != bytes.constData();
}

}  // namespace

bool CGPSSerial::IsBluetoothRadioOn() {
  const BluetoothMode mode = Radio()->Mode();
  return mode == BluetoothMode::Connectable || mode == BluetoothMode::Discoverable;
}

void CGPSSerial::SetBluetoothPower(int on) {
  IBluetoothRadio* radio = Radio();
  if (on) {
    // Without an adapter nothing can come on; the search or the registration then fails.
    if (!radio->HasAdapter()) return;
    radio->SetMode(BluetoothMode::Connectable);
    if (!m_environment.bluetoothOff) Clock::SleepFor(5000ms);
    for (int again = 0; again < 10 && !IsBluetoothRadioOn(); ++again) Clock::SleepFor(1000ms);
    return;
  }
  if (m_environment.bluetoothOff) radio->SetMode(BluetoothMode::Off);
}

bool CGPSSerial::InquireBluetoothDevices(std::vector<BluetoothDeviceEntry>& list, int seconds) {
  SetBluetoothPower(1);
  IBluetoothRadio* radio = Radio();
  // The inquiry length counts units of 1.28 s.
  const int length = int(seconds * 0.78125);
  if (!radio->BeginLookup(length, kMaxBluetoothDevices, kGeneralInquiryCode)) return false;
  LookupStep step = LookupStep::Found;
  while (list.size() < std::size_t(kMaxBluetoothDevices)) {
    Clock::SleepFor(500ms);
    BluetoothDeviceEntry entry;
    step = radio->NextResult(entry);
    if (step != LookupStep::Found) break;
    if (entry.name.isEmpty()) entry.name = "<Empty>";
    list.push_back(entry);
  }
  radio->EndLookup();
  return list.size() >= std::size_t(kMaxBluetoothDevices) || step == LookupStep::NoMore;
}

bool CGPSSerial::PickBluetoothDevice(QString& name, QString& address, QString& pin, QString& parameter, int seconds) {
  std::vector<BluetoothDeviceEntry> list;
  IUserPrompt* prompt = m_environment.prompt;
  // Without an adapter no search can find anything, however often it is repeated.
  if (!HasBluetoothAdapter()) {
    if (prompt) prompt->Tell(PromptKind::Error, CLoadStr(text::BluetoothNoAdapter), CLoadStr(text::BluetoothTitle));
    return false;
  }
  for (;;) {
    if (m_picker) m_picker->SetWaitCursor(true);
    FreeDeviceList(list);
    const bool searched = InquireBluetoothDevices(list, seconds);
    if (m_picker) m_picker->SetWaitCursor(false);
    if (prompt && !searched)
      prompt->Tell(PromptKind::Error, CLoadStr(text::BluetoothSearchFailed), CLoadStr(text::BluetoothTitle));
    else if (prompt && list.empty())
      prompt->Tell(PromptKind::Information, CLoadStr(text::BluetoothNothingFound), CLoadStr(text::BluetoothTitle));
    QStringList entries;
    for (const BluetoothDeviceEntry& entry : list)
      entries << QString::fromStdString(
          Sprintf("%s\n(%012llX)", entry.name.toStdString().c_str(), static_cast<unsigned long long>(entry.address)));
    const int chosen = m_picker ? m_picker->ChooseDevice(CLoadStr(text::BluetoothChoose),
                                                         CLoadStr(text::BluetoothSearchAgain), entries)
                                : IBluetoothPicker::kCancelled;
    if (chosen == IBluetoothPicker::kSearchAgain) continue;
    if (chosen < 0 || std::size_t(chosen) >= list.size()) {
      FreeDeviceList(list);
      return false;
    }
    const BluetoothDeviceEntry& device = list[std::size_t(chosen)];
    QString typed;
    const QString question = QSprintf(text::BluetoothPinPrompt, device.name);
    if (!m_picker->AskPin(CLoadStr(text::BluetoothTitle), question, typed)) typed.clear();
    // The fields hold 100 and 30 characters with their closing zero.
    name = device.name.left(99);
    address = QString::fromStdString(Sprintf("0x%012llX", static_cast<unsigned long long>(device.address)));
    pin = typed.left(29);
    parameter.clear();
    FreeDeviceList(list);
    return true;
  }
}

bool CGPSSerial::OpenBluetooth(int& port, int& baud, const QString& address, const QString& pin,
                               const QString& parameter, IProgress* progress) {
  (void)parameter;
  (void)progress;
  SetBluetoothPower(1);
  std::uint64_t device = 0;
  if (!ReadAddress(address, device)) return false;
  IBluetoothRadio* radio = Radio();
  if (!pin.isEmpty()) {
    AddTraceSecret(pin.toLatin1());
    radio->PairRequest(device, pin.toLatin1());
  }
  if (!radio->StartSerialService()) return false;
  bool opened = false;
  for (int index = 4; index <= 8 && !opened; ++index) {
    // A number another port's stream stands for is taken.
    if (!Register(index)) continue;
    const int fd = radio->ConnectSerialStream(device);
    if (fd < 0) {
      Unregister(index);
      break;  // the device did not take the call; another number can't change that
    }
    m_btIndex = index;
    m_btStream = fd;
    port = index;
    baud = 115200;
    opened = true;
  }
  if (!opened) radio->RevokePin(device);
  return opened;
}

void CGPSSerial::CloseBluetooth() {
  if (m_btIndex != 0) {
    if (m_btStream >= 0) ::close(m_btStream);
    m_btStream = -1;
    Unregister(m_btIndex);
    m_btIndex = 0;
  }
  if (m_socketOpen || m_socket.IsOpen()) {
    m_socketOpen = false;
    m_socket.Close();
  }
  SetBluetoothPower(0);
}
