#pragma once
/// What a base (reference) receiver is set up with, below its screens: the quality limits of a reference
/// profile, the plain mean of the receiver's own positions that becomes its reference position, and the test
/// that a typed reference position lies near where the receiver stands.
#include "gnss/core/gnss_config.h"

#include <cstdint>
#include <optional>

class CGPSPosition;

/// The first limit of a reference profile that its first tolerance mode breaks, in the order they are checked.
enum class ReferenceLimit : int {
  ElevationMask,  ///< below 0 or above 89 degrees
  Pdop,           ///< below 1.0
  Satellites,     ///< below 3
};
[[nodiscard]] std::optional<ReferenceLimit> CheckReferenceLimits(const structToleranceG2& mode);

/// The one-epoch test of a reference position from the receiver: tolerance mode 1 of the profile with one
/// observation, an autonomous solution at least and deviations up to 1000 m.
[[nodiscard]] structToleranceG2 ReferenceEpochTolerance(const structToleranceG2& mode1);

/// The plain arithmetic mean of the accepted positions: every epoch weighs the same.
class ReferenceAverage {
 public:
  /// No epochs, means 0, the clock started at `nowMs`.
  void Restart(std::uint32_t nowMs);
  /// Latitude and longitude in degrees, ellipsoidal height in metres.
  void Add(double latitude, double longitude, double height);
  [[nodiscard]] int Count() const { return m_count; }
  [[nodiscard]] double Latitude() const { return m_latitude; }
  [[nodiscard]] double Longitude() const { return m_longitude; }
  [[nodiscard]] double Height() const { return m_height; }
  /// The mean is shown only when neither its latitude nor its longitude is 0.
  [[nodiscard]] bool IsShown() const { return m_latitude != 0 && m_longitude != 0; }
  /// Whole seconds since the restart, in minutes.
  [[nodiscard]] double ElapsedMinutes(std::uint32_t nowMs) const;

 private:
  int m_count = 0;
  double m_sumLatitude = 0, m_sumLongitude = 0, m_sumHeight = 0;
  double m_latitude = 0, m_longitude = 0, m_height = 0;
  std::uint32_t m_startMs = 0;
};

/// The largest distance, in metres, between a typed reference position and the receiver's own.
inline constexpr double kReferenceDistanceLimit = 900.0;

/// The straight distance in metres between two WGS84 positions (degrees, ellipsoidal metres) through their
/// Earth-centred coordinates; nothing when a conversion failed.
[[nodiscard]] std::optional<double> GeocentricDistance(CGPSPosition& position, double latitude1, double longitude1,
                                                       double height1, double latitude2, double longitude2,
                                                       double height2);

/// The grid northing or easting, in metres, from which a reference position's grid values are shown as 0.
inline constexpr double kLargestShownGridValue = 50000000.0;
