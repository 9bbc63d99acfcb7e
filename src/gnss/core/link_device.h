#pragma once
/// The devices behind a correction link, below their screens: the radio settings record that the radio and
/// L-band page hands to the driver, the choice lists that a radio model's settings offer, the L-band beams
/// and the L-band service's rate codes, datum sets and user-satellite limits.
#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_data.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The settings of a radio or L-band receiver as a driver reads and writes them (link sub-kinds 3 and 4).
struct structRadioSettings {
  struct Channel {
    QString name;
    double frequency = 0;
  };
  int state = 1;
  int channelCount = 0;  ///< used entries of `channels`, 0 to 60; -1 while a relay reads the current frequency
  int channel = 0;       ///< an index into `channels`, a channel number or a network id, by radio model
  std::array<Channel, 60> channels{};
  double frequency = 0;  ///< Hz for L-band services and most radios, MHz for radio model 0x100000
  int powerMinimum = 0;  ///< mW; 0 not reported
  int powerMaximum = 0;  ///< mW; 0 not reported
  int power = 0;         ///< mW, or 128/129/130 for the three-step radio
  int protocolCount = 0;
  std::array<int, 50> protocols{};
  int protocol = 0;
  int band = 0;        ///< radio model 0x400000: 400 or 900 (MHz)
  int scrambling = 0;  ///< 0 off, 1 to 255
  int squelch = 0;     ///< 0 high, 1 moderate, 2 low, 3 off
  int repeater = 0;
  int linkRate = 0;          ///< bps, or 1 (19200) / 2 (9600) for radio model 0x8000
  int channelSpacing = 0;    ///< Hz
  int frequencyMaximum = 0;  ///< Hz
  int frequencyMinimum = 0;  ///< Hz

  /// Before a read: state 1, counts, channel, frequency, power bounds, protocol, band, spacing and the
  /// frequency limits 0; the power, scrambling and link rate keep their values.
  void Reset();
};

/// The radio models whose settings the drivers can read (the radio and L-band page reads and writes them).
[[nodiscard]] bool IsReadableRadioModel(int radioModel);

/// The tunable frequencies of a 400 MHz radio from its lowest to its highest in steps of its channel
/// spacing: "%.3lf MHz" with the frequency in Hz as data. None unless the spacing is above 0.
[[nodiscard]] std::vector<GnssChoice> RadioFrequencyChoices(int minimumHz, int maximumHz, int spacingHz);

/// The transmit powers (data in mW) of a radio reporting `minimum` to `maximum` mW; none when either is 0.
[[nodiscard]] std::vector<GnssChoice> TransmitPowerChoices(int minimum, int maximum);

/// The protocols of a radio model (data = protocol code): for 0x1000 and 0x2000 those of the radio's own
/// table; for 0x40000 "TRIMTALK GMSK" only at 25 kHz spacing. Empty for a model without a protocol list.
[[nodiscard]] std::vector<GnssChoice> RadioProtocolChoices(int radioModel, const structRadioSettings& settings);

/// The frequency range, in MHz, of the radio of model 0x40000.
inline constexpr double kLowestRadioFrequency = 403.0;
inline constexpr double kHighestRadioFrequency = 473.0;
[[nodiscard]] inline bool IsRadioFrequencyInRange(double megahertz) {
  return megahertz >= kLowestRadioFrequency && megahertz <= kHighestRadioFrequency;
}

/// The name of an L-band beam at `frequency` Hz on a satellite at `longitude` whole degrees (east positive),
/// or "?" for an unknown one.
[[nodiscard]] QString LBandBeamName(std::int64_t frequency, int longitude);
/// "Auto" (0), then the beams that the receiver reports, each "%.4lf MHz (%s)" with its frequency in Hz;
/// an unnamed beam is listed only when its frequency is above 0.
[[nodiscard]] std::vector<GnssChoice> ReceiverBeamChoices(const G2DataLBand& lband);
/// The ten beams offered when the receiver reports none.
[[nodiscard]] std::vector<GnssChoice> FixedBeamChoices();

/// The receiver families that the L-band service dialog serves.
enum class LBandFamily : int { None, Beams, OmniStar, Corvanel };
[[nodiscard]] LBandFamily LBandFamilyOfModel(std::uint32_t model);

/// An OmniSTAR beam's list value: its frequency in Hz plus the rate code (1 for 600, 2 for 1200, else 0).
[[nodiscard]] double OmniStarBeamValue(double frequency, int rate);
/// The beam selection and data rate of a chosen list value: above 1.0 the greatest multiple of 10 not above
/// it, with 600 bps when the value lies 1 above it, else 1200; otherwise the value itself (0 automatic, 1 user
/// defined) and the rate unchanged.
void SplitOmniStarBeamValue(double value, double& selection, int& rate);

/// The fifteen datum values as the L-band dialog shows them: X, Y, Z, Rx, Ry, Rz, scale, reference year, then
/// the rates of X, Y, Z, Rx, Ry, Rz and scale.
using LBandDatumValues = std::array<double, 15>;
/// The shown values of datum mode 2 from the profile (translations, rotations and rotation rates times
/// 1000), or the fixed set of mode 3 or 4; nothing for another mode.
[[nodiscard]] std::optional<LBandDatumValues> LBandDatumOfMode(int mode, const structProfileG2& profile);
/// Stores shown values of mode 2 into the profile, dividing what `LBandDatumOfMode` multiplied.
void StoreLBandDatum(const LBandDatumValues& values, structProfileG2& profile);

/// What is wrong with a user-defined L-band satellite: the id lies outside 320 to 680, or the frequency
/// outside 15,000,000 to 16,000,000.
enum class UserSatelliteProblem : int { None, Frequency, Id };
inline constexpr int kLowestUserSatellite = 320, kHighestUserSatellite = 680;
inline constexpr double kLowestUserSatelliteFrequency = 15000000.0, kHighestUserSatelliteFrequency = 16000000.0;
[[nodiscard]] UserSatelliteProblem CheckUserSatellite(int id, double frequency);
