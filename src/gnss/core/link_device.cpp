#include "gnss/core/link_device.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

GnssChoice Choice(const char* name, std::int64_t data) { return {QString::fromLatin1(name), data}; }

std::vector<GnssChoice> Powers(std::initializer_list<int> milliwatts) {
  std::vector<GnssChoice> choices;
  for (const int mw : milliwatts)
    choices.push_back({mw >= 1000 ? QSprintf("%d W", mw / 1000) : QSprintf("%d mW", mw), mw});
  return choices;
}

struct Beam {
  std::int64_t frequency;
  int west, east;  ///< longitude range, degrees; west > east means any
  const char* name;
};
constexpr Beam kBeams[] = {
    {1557855000, -106, -96, "MSVWN"}, {1557835000, -106, -96, "MSVCN"}, {1557845000, -106, -96, "MSVEN"},
    {1539962500, 139, 149, "AUSAT"},  {1539922500, 104, 114, "PASAT"},  {1539932500, 59, 69, "IOR"},
    {1539932500, -103, -93, "ASAT"},  {1539912500, 20, 30, "ESAT"},     {1539972500, -21, -11, "AORE"},
    {1539962500, -59, -49, "AORW"},   {1539952500, 1, 0, "PORL"},       {1535125000, 1, 0, "PORH"},
};

constexpr std::uint32_t kBeamModels[] = {0x10001, 0x10002, 0x40000001, 0x40000002, 0x40000004};
constexpr std::uint32_t kOmniStarModel = 0x800008;
constexpr std::uint32_t kCorvanelModels[] = {0x20000001, 0x20000002};

constexpr LBandDatumValues kDatumMode3 = {995.6, -1901.3, -521.4, 25.915, 9.426,  11.599, 0.615, 1997,
                                          0.7,   -0.7,    0.5,    0.067,  -0.757, -0.051, -0.182};
constexpr LBandDatumValues kDatumMode4 = {-45.91, -29.85, -20.37, -1.6705, 0.4594, 1.9356, 7.07, 1994,
                                          -4.66,  3.55,   11.24,  1.7454,  1.4868, 1.224,  0.249};

/// Shown position of each profile datum field (X, Y, Z, Rx, Ry, Rz, scale, then the rates), and whether the
/// dialog shows it times 1000.
struct DatumField {
  int shown;
  bool scaled;
};
constexpr DatumField kDatumFields[14] = {{0, true},  {1, true},  {2, true},  {3, true},  {4, true},
                                         {5, true},  {6, false}, {8, false}, {9, false}, {10, false},
                                         {11, true}, {12, true}, {13, true}, {14, false}};
constexpr int kDatumYear = 7;

}  // namespace

void structRadioSettings::Reset() {
  state = 1;
  channelCount = 0;
  channel = 0;
  frequency = 0;
  powerMinimum = powerMaximum = 0;
  protocolCount = 0;
  protocol = 0;
  band = 0;
  channelSpacing = 0;
  frequencyMaximum = frequencyMinimum = 0;
}

bool IsReadableRadioModel(int radioModel) {
  static constexpr int kReadable[] = {0x20,    0x1000,  0x2000,   0x8000,   0x10000, 0x20000,
                                      0x40000, 0x80000, 0x100000, 0x200000, 0x400000};
  return std::find(std::begin(kReadable), std::end(kReadable), radioModel) != std::end(kReadable);
}

std::vector<GnssChoice> RadioFrequencyChoices(int minimumHz, int maximumHz, int spacingHz) {
  std::vector<GnssChoice> choices;
  if (spacingHz <= 0) return choices;
  for (std::int64_t hz = minimumHz; hz <= maximumHz; hz += spacingHz)
    choices.push_back({QSprintf("%.3lf MHz", double(hz) * 0.000001), hz});
  return choices;
}

std::vector<GnssChoice> TransmitPowerChoices(int minimum, int maximum) {
  if (minimum == 0 || maximum == 0) return {};
  const bool low = minimum == 30 || minimum == 100;
  if (low && maximum == 1000) return Powers({100, 250, 500, 1000});
  if (low && maximum == 2000) return Powers({100, 250, 500, 1000, 2000});
  if (minimum == 320 && maximum == 35000) return Powers({500, 1000, 5000, 10000, 15000, 20000, 35000});
  if (minimum == 10 && maximum == 1000) return Powers({10, 20, 50, 100, 200, 500, 1000});
  if (minimum == 1000 && maximum == 10000) return Powers({1000, 2000, 5000, 10000});
  std::vector<GnssChoice> choices;
  const int step = (maximum - minimum) / 5;
  for (int k = 0; k < 4; ++k) choices.push_back({QSprintf("%d mW", minimum + k * step), minimum + k * step});
  choices.push_back({QSprintf("%d mW", maximum), maximum});
  return choices;
}

std::vector<GnssChoice> RadioProtocolChoices(int radioModel, const structRadioSettings& settings) {
  switch (radioModel) {
    case 0x1000:
    case 0x2000: {
      static const std::pair<int, const char*> kCodes[] = {
          {1, "Simplex Rx"}, {2, "Simplex Tx"}, {7, "Trimble Rx"},          {8, "Trimble Tx"},
          {14, "Satel Rx"},  {15, "Satel Tx"},  {12, "Transprnt w/EOT Rx"}, {13, "Transprnt w/EOT Tx"}};
      const int count = std::clamp(settings.protocolCount, 0, int(settings.protocols.size()));
      std::vector<GnssChoice> choices;
      for (const auto& [code, name] : kCodes)
        if (std::find(settings.protocols.begin(), settings.protocols.begin() + count, code) !=
            settings.protocols.begin() + count)
          choices.push_back(Choice(name, code));
      return choices;
    }
    case 0x10000:
      return {Choice("Transparent (timeout)", 0), Choice("Transparent (char)", 1), Choice("Packet", 2),
              Choice("Auto-repeater", 3),         Choice("Fast Asynchronous", 4),  Choice("TrimMark II/IIe", 5),
              Choice("TrimTalk 450s", 6)};
    case 0x20000:
      return {Choice("3AS", 48), Choice("4FSK", 49), Choice("GMSK", 50), Choice("TrimTalk", 51)};
    case 0x400000:
      return {Choice("PC1", 1), Choice("PC3", 2)};
    case 0x40000: {
      std::vector<GnssChoice> choices = {Choice("Satel 3AS", 0), Choice("Pacific Crest 4-FSK", 1),
                                         Choice("Pacific Crest GMSK", 2)};
      if (settings.channelSpacing == 25000) choices.push_back(Choice("TRIMTALK GMSK", 3));
      return choices;
    }
    default:
      return {};
  }
}

QString LBandBeamName(std::int64_t frequency, int longitude) {
  for (const Beam& beam : kBeams)
    if (beam.frequency == frequency && (beam.west > beam.east || (longitude >= beam.west && longitude <= beam.east)))
      return QString::fromLatin1(beam.name);
  return QStringLiteral("?");
}

std::vector<GnssChoice> ReceiverBeamChoices(const G2DataLBand& lband) {
  std::vector<GnssChoice> choices = {Choice("Auto", 0)};
  for (std::size_t slot = 0; slot < lband.beamFrequency.size(); ++slot) {
    const std::int64_t frequency = lband.beamFrequency[slot];
    const QString name = LBandBeamName(frequency, lband.beamLongitude[slot]);
    if (name == u"?" && frequency <= 0) continue;
    choices.push_back({QSprintf("%.4lf MHz (%s)", double(frequency) * 0.000001, name), frequency});
  }
  return choices;
}

std::vector<GnssChoice> FixedBeamChoices() {
  return {Choice("1557.8450 MHz (MSVEN)", 1557845000),  Choice("1557.8350 MHz (MSVCN)", 1557835000),
          Choice("1557.8550 MHz (MSVWN)", 1557855000),  Choice("1539.9325 MHz (ASAT)", 1539932500),
          Choice("1539.9225 MHz (PA-SAT)", 1539922500), Choice("1539.9125 MHz (ESAT)", 1539912500),
          Choice("1539.9625 MHz (AUSAT)", 1539962500),  Choice("1539.9525 MHz (PORL)", 1539952500),
          Choice("1539.9725 MHz (AORE)", 1539972500),   Choice("1535.1250 MHz (PORH)", 1535125000)};
}

LBandFamily LBandFamilyOfModel(std::uint32_t model) {
  if (std::find(std::begin(kBeamModels), std::end(kBeamModels), model) != std::end(kBeamModels))
    return LBandFamily::Beams;
  if (model == kOmniStarModel) return LBandFamily::OmniStar;
  if (std::find(std::begin(kCorvanelModels), std::end(kCorvanelModels), model) != std::end(kCorvanelModels))
    return LBandFamily::Corvanel;
  return LBandFamily::None;
}

double OmniStarBeamValue(double frequency, int rate) {
  const int code = rate == 600 ? 1 : rate == 1200 ? 2 : 0;
  return frequency + code;
}

void SplitOmniStarBeamValue(double value, double& selection, int& rate) {
  if (value > 1.0) {
    selection = std::floor(value / 10.0) * 10.0;
    rate = value - selection == 1.0 ? 600 : 1200;
  } else {
    selection = value;
  }
}

std::optional<LBandDatumValues> LBandDatumOfMode(int mode, const structProfileG2& profile) {
  if (mode == 3) return kDatumMode3;
  if (mode == 4) return kDatumMode4;
  if (mode != 2) return std::nullopt;
  LBandDatumValues shown{};
  for (std::size_t field = 0; field < profile.LBandDatumTrans.size(); ++field) {
    const DatumField& where = kDatumFields[field];
    shown[std::size_t(where.shown)] = profile.LBandDatumTrans[field] * (where.scaled ? 1000.0 : 1.0);
  }
  shown[kDatumYear] = profile.LBandDatumRefYear;
  return shown;
}

void StoreLBandDatum(const LBandDatumValues& values, structProfileG2& profile) {
  for (std::size_t field = 0; field < profile.LBandDatumTrans.size(); ++field) {
    const DatumField& where = kDatumFields[field];
    profile.LBandDatumTrans[field] = values[std::size_t(where.shown)] / (where.scaled ? 1000.0 : 1.0);
  }
  profile.LBandDatumRefYear = int(values[kDatumYear]);
}

UserSatelliteProblem CheckUserSatellite(int id, double frequency) {
  if (id < kLowestUserSatellite || id > kHighestUserSatellite) return UserSatelliteProblem::Id;
  if (!IsInRange(frequency, kLowestUserSatelliteFrequency, kHighestUserSatelliteFrequency))
    return UserSatelliteProblem::Frequency;
  return UserSatelliteProblem::None;
}
