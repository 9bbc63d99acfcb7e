#include "gnss/core/gnss_lists.h"

#include <QTimeZone>

#include <algorithm>

QDateTime GpsEpoch() { return QDateTime(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC); }

void G2DataSatelliteList::Clear() {
  pdop = hdop = vdop = 0;
  satellitesUsed = 0;
  figureOfMerit = 0;
  signalMask = 1;
  RemoveAll();
}

void G2DataSatelliteList::CopyFrom(const G2DataSatelliteList& source, int itemsOnly) {
  if (itemsOnly == 0) {
    Clear();
    pdop = source.pdop;
    hdop = source.hdop;
    vdop = source.vdop;
    satellitesUsed = source.satellitesUsed;
    figureOfMerit = source.figureOfMerit;
    signalMask = source.signalMask;
  } else {
    RemoveAll();
  }
  Items() = source.Items();
}

void G2DataSatelliteList::ClearUsedFlags() {
  for (auto& satellite : Items()) satellite.used = 0;
}

void G2DataSatelliteList::SetUsedFlag(int id, int used) {
  for (auto& satellite : Items())
    if (satellite.id == id) satellite.used = used;
}

void G2DataSatelliteList::ClassifyNmeaIds() {
  for (auto& satellite : Items()) {
    if (satellite.id >= 1 && satellite.id <= 32) {
      satellite.system = kSystemGps;
    } else if (satellite.id >= 33 && satellite.id <= 64) {
      satellite.id += 87;
      satellite.system = kSystemSbas;
    } else if (satellite.id >= 65 && satellite.id <= 96) {
      satellite.id -= 64;
      satellite.system = kSystemGlonass;
    } else {
      satellite.system = kSystemUnknown;
    }
  }
}

void G2DataSatelliteList::Sort() {
  auto& items = Items();
  const auto after = [](const G2DataSatellite& a, const G2DataSatellite& b) {
    const auto systemA = static_cast<unsigned>(a.system), systemB = static_cast<unsigned>(b.system);
    return systemA > systemB || (systemA == systemB && a.id > b.id);
  };
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return after(b, a); });
}

QString G2DataSatelliteList::GetSystemName(int system) {
  switch (system) {
    case kSystemGps:
      return QStringLiteral("GPS");
    case kSystemGlonass:
      return QStringLiteral("GLONASS");
    case kSystemGalileo:
      return QStringLiteral("Galileo");
    case kSystemBeiDou:
      return QStringLiteral("BDS");
    case kSystemSbas:
      return QStringLiteral("SBAS");
    default:
      return QStringLiteral("Unknown");
  }
}

void G2DataFileList::Clear() {
  totalKB = freeKB = -1;
  currentName.clear();
  RemoveAll();
}

void G2DataFileList::CopyFrom(const G2DataFileList& source) {
  Clear();
  totalKB = source.totalKB;
  freeKB = source.freeKB;
  currentName = source.currentName;
  Items() = source.Items();
}

void G2DataFileList::SetCurrentFile(const QString& name) {
  bool matched = false;
  for (auto& file : Items()) {
    file.current = file.name.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    matched = matched || file.current == 1;
  }
  if (matched && !name.isEmpty())
    currentName.clear();
  else
    currentName = name;
}

void G2DataFileList::GetCurrentFileName(QString& name) const {
  name.clear();
  bool found = false;
  for (const auto& file : Items())
    if (file.current == 1) {
      name = file.name;
      found = true;
    }
  if (!found) name = currentName;
}

int FormatMaskOf(const QString& format) {
  const QString upper = format.toUpper();
  int mask = 0;
  if (upper.contains("RTCM 2") || upper.contains("RTCM2")) mask = kFormatRtcm2;
  if (upper.contains("CMR")) mask = kFormatCmr;
  if (upper.contains("RIDAZ")) mask = kFormatRidaz;
  if (upper.contains("RIDAZ4G") || upper.contains("RIDAZ 4G")) mask = kFormatRidaz4G;
  if (upper.contains("RTCM 3") || upper.contains("RTCM3")) mask = kFormatRtcm3;
  return mask;
}

void G2DataNTRIPSourcetable::Clear() {
  tableText.clear();
  RemoveAll();
}

void G2DataNTRIPSourcetable::AddCopy(const G2DataNTRIPMountpoint& record) {
  G2OwningList::AddCopy(record);
  Items().back().formatMask = FormatMaskOf(record.format);
}

const G2DataNTRIPMountpoint* G2DataNTRIPSourcetable::FindMountpoint(const char* name) const {
  const QString wanted = QString::fromLatin1(name ? name : "");
  for (const auto& record : Items())
    if (record.mountpoint == wanted) return &record;
  return nullptr;
}

void G2DataNTRIPSourcetable::UpdateMountpoint(const G2DataNTRIPMountpoint& record) {
  for (auto& item : Items())
    if (item.mountpoint == record.mountpoint) {
      item = record;
      item.formatMask = FormatMaskOf(record.format);
    }
}

void G2DataLBandConfig::AddBeam(const QString& name, double frequency, int baudRate, const QString& beamId) {
  beams.AddCopy(G2DataLBandBeamConfig{name, frequency, baudRate, beamId});
}

namespace {

template <typename T, typename Key>
int SelectIn(G2OwningList<T>& list, int key, Key keyOf) {
  if (list.GetCount() == 0) return 0;
  int matched = 0;
  for (auto& item : list.Items()) {
    item.selected = keyOf(item) == key ? 1 : 0;
    matched |= item.selected;
  }
  return matched;
}

template <typename T, typename Key>
int SelectedIn(const G2OwningList<T>& list, int none, Key keyOf) {
  int result = none;
  for (const auto& item : list.Items())
    if (item.selected == 1) result = keyOf(item);
  return result;
}

int ValueOf(const G2DataRadioValueConfig& item) { return item.value; }
int IdOf(const G2DataRadioChannelConfig& item) { return item.id; }

}  // namespace

void G2DataRadioConfig::AddChannel(int id, const QString& text, double frequency, int selected) {
  channels.AddCopy(G2DataRadioChannelConfig{selected, id, text, frequency});
}
int G2DataRadioConfig::SelectChannel(int id) { return SelectIn(channels, id, IdOf); }
int G2DataRadioConfig::GetSelectedChannel() const { return SelectedIn(channels, -1, IdOf); }

void G2DataRadioConfig::AddProtocol(int value, const QString& text, int selected) {
  protocols.AddCopy(G2DataRadioValueConfig{selected, value, text});
}
int G2DataRadioConfig::SelectProtocol(int value) { return SelectIn(protocols, value, ValueOf); }
int G2DataRadioConfig::GetSelectedProtocol() const { return SelectedIn(protocols, -1, ValueOf); }

void G2DataRadioConfig::AddLinkRate(int value, const QString& text, int selected) {
  linkRates.AddCopy(G2DataRadioValueConfig{selected, value, text});
}
int G2DataRadioConfig::SelectLinkRate(int value) { return SelectIn(linkRates, value, ValueOf); }
int G2DataRadioConfig::GetSelectedLinkRate() const { return SelectedIn(linkRates, -1, ValueOf); }

void G2DataRadioConfig::AddPower(int milliwatts, const QString& text, int selected) {
  powers.AddCopy(G2DataRadioValueConfig{selected, milliwatts, text});
}
int G2DataRadioConfig::SelectPower(int milliwatts) { return SelectIn(powers, milliwatts, ValueOf); }
int G2DataRadioConfig::GetSelectedPower() const { return SelectedIn(powers, 0, ValueOf); }

void G2DataRadioConfig::AddBandwidth(int value, const QString& text, int selected) {
  bandwidths.AddCopy(G2DataRadioValueConfig{selected, value, text});
}
int G2DataRadioConfig::SelectBandwidth(int value) { return SelectIn(bandwidths, value, ValueOf); }
int G2DataRadioConfig::GetSelectedBandwidth() const { return SelectedIn(bandwidths, 0, ValueOf); }
