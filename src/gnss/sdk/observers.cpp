#include "gnss/sdk/observers.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace ZAR60UZI {

namespace {

constexpr ObserverRow kObservers[] = {
    {0, "obsPosition", 3},
    {1, "obsVelocity", 4},
    {2, "obsPositionquality", 9},
    {3, "obsSatellitesAvailable", 5},
    {4, "obsSatellitesUsed", 6},
    {5, "obsDop", 8},
    {6, "observerDiagnostics", 10},
    {7, "obsRadioSignalQuality", 11},
    {8, "obsCorrectionReceived", 12},
    {9, "obsCorrectionRate", 13},
    {10, "obsBaseStatus", 27},
    {11, "obsBaseline", 41},
    {12, "obsStorageStatus", 28},
    {13, "obsUpgradeStatus", 29},
    {14, "obsFlashMemStatus", 30},
    {15, "obsUsbMemStatus", 31},
    {16, "obsRadioDataflow", 23},
    {17, "obsExt1Dataflow", 24},
    {18, "obsRadioCommandcompletion", 14},
    {19, "obsModemRssi", 15},
    {20, "obsModemDataflow", 18},
    {21, "obsModemConnection", 17},
    {22, "obsModemService", 16},
    {23, "obsBatteryConnection", 20},
    {24, "obsBatteryCharge", 21},
    {25, "obsInternalBattery", 22},
    {26, "obsPowerbutton", 26},
    {27, "pong", 2},
    {28, "obsGpsExternalAntenna", 25},
    {29, "obsTrafoHelmmolo", 32},
    {30, "obsTrafoMolobade", 33},
    {31, "obsTrafoResidualellips", 34},
    {32, "obsTrafoResidualplane", 35},
    {33, "obsTrafoProjectionstd", 36},
    {34, "obsTrafoProjectionlcc", 37},
    {35, "obsTrafoProjectionom", 38},
    {36, "obsBluetoothConnection", 39},
    {37, "obsSettingChanged", 40},
    {39, "obsInclinometer", 42},
    {40, "obsSatellitesTracked", 7},
    {41, "obsExtendedPosition", 43},
    {42, "obsVoltageChanged", 46},
    {43, "obsNTripStatus", 44},
    {44, "obsInternalTermperatures", 49},
    {45, "obsModemTemperatureShutdown", 19},
    {46, "obsGNSSSatellitesUsed", 47},
    {47, "obsGNSSSatellitesAvailable", 48},
    {48, "obsExternalRadioType", 50},
};

}  // namespace

std::span<const ObserverRow> ObserverTable() { return kObservers; }

std::string_view ObserverName(std::int32_t observerId) {
  // Asked for every notification received: the names stand by their ids.
  static const std::vector<std::string_view> names = [] {
    std::int32_t highest = 0;
    for (const ObserverRow& row : kObservers) highest = std::max(highest, row.observerId);
    std::vector<std::string_view> byId(std::size_t(highest) + 1);
    for (const ObserverRow& row : kObservers) byId[std::size_t(row.observerId)] = row.name;
    return byId;
  }();
  return observerId >= 0 && std::size_t(observerId) < names.size() ? names[std::size_t(observerId)]
                                                                   : std::string_view();
}

std::int32_t CallbackIdOfName(std::string_view name) {
  // Asked for every notification received.
  static const std::unordered_map<std::string_view, std::int32_t> callbackIds = [] {
    std::unordered_map<std::string_view, std::int32_t> ids;
    for (const ObserverRow& row : kObservers) ids.emplace(row.name, row.callbackId);
    return ids;
  }();
  const auto found = callbackIds.find(name);
  return found == callbackIds.end() ? 0 : found->second;
}

}  // namespace ZAR60UZI
