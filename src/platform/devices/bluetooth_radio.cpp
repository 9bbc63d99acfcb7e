// The machine's Bluetooth radio through the system's Bluetooth service. Every call runs a local event loop
// for the answer, so it may be made from any thread that has no loop of its own running.
#include "platform/devices/bluetooth_radio.h"

#include "platform/devices/pin_agent.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <deque>
#include <mutex>

namespace {

constexpr int kAnswerMs = 20000;  // longest wait for the service to answer one request

QString DevicePath(const QString& adapterPath, std::uint64_t address) {
  return adapterPath + "/dev_" + QBluetoothAddress(quint64(address)).toString().replace(':', '_');
}

class QtBluetoothRadio final : public IBluetoothRadio {
 public:
  bool HasAdapter() override { return !QBluetoothLocalDevice::allDevices().isEmpty(); }

  void SetMode(BluetoothMode mode) override {
    if (!HasAdapter()) return;
    QBluetoothLocalDevice local;
    local.setHostMode(mode == BluetoothMode::Off ? QBluetoothLocalDevice::HostPoweredOff
                                                 : QBluetoothLocalDevice::HostConnectable);
  }

  BluetoothMode Mode() override {
    if (!HasAdapter()) return BluetoothMode::Off;
    QBluetoothLocalDevice local;
    switch (local.hostMode()) {
      case QBluetoothLocalDevice::HostConnectable:
        return BluetoothMode::Connectable;
      case QBluetoothLocalDevice::HostDiscoverable:
      case QBluetoothLocalDevice::HostDiscoverableLimitedInquiry:
        return BluetoothMode::Discoverable;
      default:
        return BluetoothMode::Off;
    }
  }

  bool BeginLookup(int inquiryLength, int maxResponses, std::uint32_t) override {
    if (!HasAdapter()) return false;
    QBluetoothDeviceDiscoveryAgent agent;
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::finished, &loop, &QEventLoop::quit);
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::canceled, &loop, &QEventLoop::quit);
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &loop, [&] {
      failed = true;
      loop.quit();
    });
    // The inquiry runs its length in units of 1.28 s, then it is stopped.
    QTimer::singleShot(int(inquiryLength * 1280), &agent, [&agent] { agent.stop(); });
    agent.start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    if (!agent.isActive() && agent.error() != QBluetoothDeviceDiscoveryAgent::NoError) return false;
    loop.exec();
    if (failed) return false;
    std::lock_guard lock(m_lock);
    m_found.clear();
    for (const QBluetoothDeviceInfo& info : agent.discoveredDevices()) {
      if (int(m_found.size()) >= maxResponses) break;
      m_found.push_back({info.name(), info.address().toUInt64()});
    }
    return true;
  }

  LookupStep NextResult(BluetoothDeviceEntry& entry) override {
    std::lock_guard lock(m_lock);
    if (m_found.empty()) return LookupStep::NoMore;
    entry = m_found.front();
    m_found.pop_front();
    return LookupStep::Found;
  }

  void EndLookup() override {
    std::lock_guard lock(m_lock);
    m_found.clear();
  }

  void PairRequest(std::uint64_t address, const QByteArray& pin) override {
    const QString adapter = AdapterPath();
    if (adapter.isEmpty()) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    const QString devicePath = DevicePath(adapter, address);
    PinAgent agent(devicePath, pin);
    const QString agentPath = "/org/quenterlode/pairing";
    if (!bus.registerObject(agentPath, &agent, QDBusConnection::ExportScriptableSlots)) return;
    QDBusInterface manager("org.bluez", "/org/bluez", "org.bluez.AgentManager1", bus);
    manager.call("RegisterAgent", QVariant::fromValue(QDBusObjectPath(agentPath)), "KeyboardOnly");
    QDBusInterface device("org.bluez", devicePath, "org.bluez.Device1", bus);
    QDBusPendingCallWatcher watcher(device.asyncCall("Pair"));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    loop.exec();
    manager.call("UnregisterAgent", QVariant::fromValue(QDBusObjectPath(agentPath)));
    bus.unregisterObject(agentPath);
  }

  void RevokePin(std::uint64_t address) override {
    const QString adapter = AdapterPath();
    if (adapter.isEmpty()) return;
    QDBusInterface adapterInterface("org.bluez", adapter, "org.bluez.Adapter1", QDBusConnection::systemBus());
    adapterInterface.call("RemoveDevice", QVariant::fromValue(QDBusObjectPath(DevicePath(adapter, address))));
  }

  bool StartSerialService() override { return HasAdapter(); }

  int ConnectSerialStream(std::uint64_t address) override {
    if (!HasAdapter()) return -1;
    QBluetoothSocket socket(QBluetoothServiceInfo::RfcommProtocol);
    QEventLoop loop;
    bool connected = false;
    QObject::connect(&socket, &QBluetoothSocket::connected, &loop, [&] {
      connected = true;
      loop.quit();
    });
    QObject::connect(&socket, &QBluetoothSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    socket.connectToService(QBluetoothAddress(quint64(address)),
                            QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    loop.exec();
    if (!connected) return -1;
    // The stream outlives the socket object: the port reads the descriptor itself.
    const int fd = ::dup(int(socket.socketDescriptor()));
    socket.abort();
    return fd;
  }

 private:
  static QString AdapterPath() {
    const QList<QBluetoothHostInfo> adapters = QBluetoothLocalDevice::allDevices();
    if (adapters.isEmpty()) return {};
    QBluetoothLocalDevice local(adapters.front().address());
    return local.isValid() ? QString("/org/bluez/hci0") : QString();
  }

  std::mutex m_lock;
  std::deque<BluetoothDeviceEntry> m_found;
};

}  // namespace

IBluetoothRadio& SystemBluetoothRadio() {
  static QtBluetoothRadio radio;
  return radio;
}
