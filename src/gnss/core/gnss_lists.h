#pragma once
/// The lists inside the GNSS record (satellites, receiver files) and the catalogues that every receiver
/// driver keeps beside it: the caster's source table, the L-band service configuration with its beams and
/// the external radio configuration with its five lists of choices. Lists own copies of their elements;
/// `GetAt` gives null outside the list. No locking inside: the owners' rules apply.
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

/// The GPS epoch, 1980-01-06 00:00:00 UTC: the value of every unset GNSS date-time.
[[nodiscard]] QDateTime GpsEpoch();

/// Satellite system codes.
enum SatelliteSystem : int {
  kSystemUnknown = 1,
  kSystemGps = 2,
  kSystemGlonass = 4,
  kSystemGalileo = 8,
  kSystemBeiDou = 16,
  kSystemSbas = 32,
};

/// A list of owned element copies, addressed from 0.
template <typename T>
class G2OwningList {
 public:
  [[nodiscard]] int GetCount() const { return static_cast<int>(m_items.size()); }
  [[nodiscard]] T* GetAt(int index) { return index >= 0 && index < GetCount() ? &m_items[index] : nullptr; }
  [[nodiscard]] const T* GetAt(int index) const { return index >= 0 && index < GetCount() ? &m_items[index] : nullptr; }
  void RemoveAll() { m_items.clear(); }
  void AddCopy(const T& item) { m_items.push_back(item); }
  [[nodiscard]] std::vector<T>& Items() { return m_items; }
  [[nodiscard]] const std::vector<T>& Items() const { return m_items; }

 private:
  std::vector<T> m_items;
};

struct G2DataSatellite {
  int id = 0;                   ///< GPS PRN 1-32, GLONASS slot 1-32, SBAS PRN 120-151, or the receiver's own number
  int azimuth = 0;              ///< degrees
  int elevation = 0;            ///< degrees
  std::array<double, 6> snr{};  ///< dB-Hz of up to six signals; 0 none; NMEA GSV fills the first
  int used = 0;                 ///< 1 when used in the solution
  int system = kSystemUnknown;
};

class G2DataSatelliteList : public G2OwningList<G2DataSatellite> {
 public:
  double pdop = 0;
  double hdop = 0;
  double vdop = 0;
  int satellitesUsed = 0;  ///< as the receiver reports it
  int figureOfMerit = 0;   ///< shown as "FOM\n%d" when not 0
  int signalMask = 1;      ///< which `snr` columns the list shows: bit 1 the first ... 32 the sixth

  /// Header to its initial values, all satellites removed.
  void Clear();
  /// `itemsOnly` 0 copies the header too; otherwise the header stays. The satellites are replaced by copies.
  void CopyFrom(const G2DataSatelliteList& source, int itemsOnly);
  void ClearUsedFlags();
  /// Sets `used` on every satellite with this number, in whichever system.
  void SetUsedFlag(int id, int used);
  /// For receivers that number every system in one NMEA range: 1-32 GPS, 33-64 SBAS (+87), 65-96 GLONASS
  /// (-64), anything else unknown.
  void ClassifyNmeaIds();
  /// By system code, then by number; equal satellites keep their order.
  void Sort();
  [[nodiscard]] static QString GetSystemName(int system);
};

struct G2DataFile {
  QString name;
  QDateTime time = GpsEpoch();
  int sizeKB = 0;
  int current = 0;  ///< 1 for the file being logged to
};

class G2DataFileList : public G2OwningList<G2DataFile> {
 public:
  int totalKB = -1;     ///< logging medium size; -1 unknown
  int freeKB = -1;      ///< free space; -1 unknown
  QString currentName;  ///< the current file when no listed file carries it

  void Clear();
  void CopyFrom(const G2DataFileList& source);
  /// Marks the files with this name (any letter case) as current; remembers the name when none has it.
  void SetCurrentFile(const QString& name);
  /// The last file marked current, else `currentName`.
  void GetCurrentFileName(QString& name) const;
};

/// Correction-format bits of a source-table record, compared with the formats a receiver model accepts.
enum CorrectionFormatMask : int {
  kFormatRtcm2 = 1,
  kFormatRtcm3 = 2,
  kFormatCmr = 4,
  kFormatRidaz = 16,
  kFormatRidaz4G = 512,
};

/// One STR record of a caster's source table; the STR field number is in brackets.
struct G2DataNTRIPMountpoint {
  QString mountpoint;            ///< (1)
  QString identifier;            ///< (2)
  QString format;                ///< (3)
  QString formatDetails;         ///< (4)
  int formatMask = 0;            ///< from `format`, see `FormatMaskOf`
  int carrier = 0;               ///< (5)
  QString navSystem;             ///< (6)
  QString network;               ///< (7)
  QString country;               ///< (8)
  double latitude = 0;           ///< (9) degrees
  double longitude = 0;          ///< (10) degrees
  int nmea = 0;                  ///< (11) 1: the caster expects the client's position
  int solution = 1;              ///< (12) 0 single base, 1 network
  QString generator;             ///< (13)
  QString compression = "none";  ///< (14)
  QString authentication;        ///< (15)
  QString fee;                   ///< (16)
  QString bitrate;               ///< (17)
  QString misc;                  ///< (18)
};

/// The mask of a format text; the last matching rule wins ("RTCM3 CMR" gives 2, "CMR+" 4).
[[nodiscard]] int FormatMaskOf(const QString& format);

class G2DataNTRIPSourcetable : public G2OwningList<G2DataNTRIPMountpoint> {
 public:
  QString tableText;

  void Clear();
  /// Appends a copy with its `formatMask` computed.
  void AddCopy(const G2DataNTRIPMountpoint& record);
  /// The first record with exactly this name, or null.
  [[nodiscard]] const G2DataNTRIPMountpoint* FindMountpoint(const char* name) const;
  /// Copies the record's fields into every record of the same name.
  void UpdateMountpoint(const G2DataNTRIPMountpoint& record);
};

struct G2DataLBandBeamConfig {
  QString name;
  double frequency = 0;  ///< Hz
  int baudRate = 0;      ///< bit/s
  QString beamId;        ///< the receiver's identifier, for example "User1"
};

class G2DataLBandConfig {
 public:
  QString userId;
  QString accessText;
  QString accessFile;
  int pppMode = 0;
  int ipFallback = 0;
  int pppService = 0;  ///< 1 and 2 the receiver's two named levels, 0 other
  int lbandSetting1 = 0;
  int dovrekinEnabled = 0;
  int dovrekinValue = 7;
  int lbandSetting2 = 0;
  int lbandSetting3 = 0;
  double frequency = 0;  ///< Hz, or the index of the chosen beam for receivers that choose from a list
  int baudRate = 0;
  int lbandSetting4 = 0;
  int lbandSetting5 = 0;
  double frequency2 = 0;
  int baudRate2 = 0;
  int pppAutoSeed = 0;         ///< 0 none, 1 from DGPS, 2 from RTK fixed, 3 from both
  int pppDatumOffsetMode = 0;  ///< 1 automatic, 2 manual
  int lbandSetting6 = 2000;
  double datumOffsetX = 0;
  double datumOffsetY = 0;
  double datumOffsetZ = 0;
  G2OwningList<G2DataLBandBeamConfig> beams;

  void Clear() { *this = G2DataLBandConfig(); }
  void AddBeam(const QString& name, double frequency, int baudRate, const QString& beamId);
};

struct G2DataRadioChannelConfig {
  int selected = 0;
  int id = 0;
  QString text;
  double frequency = 0;  ///< Hz
};

/// The shared layout of the protocol, link-rate, power and bandwidth choices.
struct G2DataRadioValueConfig {
  int selected = 0;
  int value = 0;  ///< protocol or link-rate number, power in mW, bandwidth value
  QString text;
};
using G2DataRadioProtocolConfig = G2DataRadioValueConfig;
using G2DataRadioLinkRateConfig = G2DataRadioValueConfig;
using G2DataRadioPowerConfig = G2DataRadioValueConfig;
using G2DataRadioBandwidthConfig = G2DataRadioValueConfig;

class G2DataRadioConfig {
 public:
  int radioKind = 0;
  std::array<QString, 4> texts;  ///< two label and value pairs
  double frequency = 0;          ///< Hz
  int scrambling = 0;
  int fec = 0;
  int radioSetting1 = 0;  ///< squelch: 0 high, 1 moderate, 2 low, 3 off
  int radioSetting2 = 0;  ///< repeater: 0 off, 1 on
  int radioSetting3 = 0;  ///< antenna: 0 internal, 1 external
  int radioSetting4 = 0;
  int radioSetting5 = 0;
  int powerMilliwatt = 0;
  G2OwningList<G2DataRadioProtocolConfig> protocols;
  G2OwningList<G2DataRadioChannelConfig> channels;
  G2OwningList<G2DataRadioLinkRateConfig> linkRates;
  G2OwningList<G2DataRadioPowerConfig> powers;
  G2OwningList<G2DataRadioBandwidthConfig> bandwidths;

  void Clear() { *this = G2DataRadioConfig(); }

  void RemoveAllChannels() { channels.RemoveAll(); }
  void AddChannel(int id, const QString& text, double frequency, int selected);
  [[nodiscard]] const G2DataRadioChannelConfig* GetChannelAt(int index) const { return channels.GetAt(index); }
  [[nodiscard]] int GetChannelCount() const { return channels.GetCount(); }
  /// 1 when an entry has this id (it alone is then selected); 0 for none or an empty list.
  int SelectChannel(int id);
  /// The id of the last selected channel, or -1.
  [[nodiscard]] int GetSelectedChannel() const;

  void RemoveAllProtocols() { protocols.RemoveAll(); }
  void AddProtocol(int value, const QString& text, int selected);
  [[nodiscard]] const G2DataRadioProtocolConfig* GetProtocolAt(int index) const { return protocols.GetAt(index); }
  [[nodiscard]] int GetProtocolCount() const { return protocols.GetCount(); }
  int SelectProtocol(int value);
  [[nodiscard]] int GetSelectedProtocol() const;  ///< -1 for none

  void RemoveAllLinkRates() { linkRates.RemoveAll(); }
  void AddLinkRate(int value, const QString& text, int selected);
  [[nodiscard]] const G2DataRadioLinkRateConfig* GetLinkRateAt(int index) const { return linkRates.GetAt(index); }
  [[nodiscard]] int GetLinkRateCount() const { return linkRates.GetCount(); }
  int SelectLinkRate(int value);
  [[nodiscard]] int GetSelectedLinkRate() const;  ///< -1 for none

  void RemoveAllPowers() { powers.RemoveAll(); }
  void AddPower(int milliwatts, const QString& text, int selected);
  [[nodiscard]] const G2DataRadioPowerConfig* GetPowerAt(int index) const { return powers.GetAt(index); }
  [[nodiscard]] int GetPowerCount() const { return powers.GetCount(); }
  int SelectPower(int milliwatts);
  [[nodiscard]] int GetSelectedPower() const;  ///< 0 for none

  void RemoveAllBandwidths() { bandwidths.RemoveAll(); }
  void AddBandwidth(int value, const QString& text, int selected);
  [[nodiscard]] const G2DataRadioBandwidthConfig* GetBandwidthAt(int index) const { return bandwidths.GetAt(index); }
  [[nodiscard]] int GetBandwidthCount() const { return bandwidths.GetCount(); }
  int SelectBandwidth(int value);
  [[nodiscard]] int GetSelectedBandwidth() const;  ///< 0 for none
};
