#pragma once
// What the tests of drivers on the simulated total station share: a machine without a Bluetooth adapter, and
// the site of an instrument at E 1000 N 2000 H 100 with prism "P1" 12.345 m due north at the same height.
#include "platform/devices/bluetooth_radio.h"
#include "simulator/site.h"

/// A machine without a Bluetooth adapter.
class NoAdapter : public IBluetoothRadio {
 public:
  bool HasAdapter() override { return false; }
  void SetMode(BluetoothMode) override {}
  BluetoothMode Mode() override { return BluetoothMode::Off; }
  bool BeginLookup(int, int, std::uint32_t) override { return false; }
  LookupStep NextResult(BluetoothDeviceEntry&) override { return LookupStep::Failed; }
  void EndLookup() override {}
  void PairRequest(std::uint64_t, const QByteArray&) override {}
  void RevokePin(std::uint64_t) override {}
  bool StartSerialService() override { return false; }
  int ConnectSerialStream(std::uint64_t) override { return -1; }
};

/// The instrument and its one prism, 12.345 m due north.
inline simulator::Site PrismDueNorthSite() {
  simulator::Site site;
  site.station = {1000, 2000, 100};
  site.prisms.push_back({"P1", {1000, 2012.345, 100}, {}});
  return site;
}
