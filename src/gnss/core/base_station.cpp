#include "gnss/core/base_station.h"

#include "coordsys/gps_position.h"

#include <cmath>

std::optional<ReferenceLimit> CheckReferenceLimits(const structToleranceG2& mode) {
  if (mode.SVMask < 0 || mode.SVMask > 89) return ReferenceLimit::ElevationMask;
  if (!std::isfinite(mode.PDOP) || !(mode.PDOP >= 1.0)) return ReferenceLimit::Pdop;
  if (mode.SVs < 3) return ReferenceLimit::Satellites;
  return std::nullopt;
}

structToleranceG2 ReferenceEpochTolerance(const structToleranceG2& mode1) {
  structToleranceG2 tolerance = mode1;
  tolerance.Observations = 1;
  tolerance.Solution = 8;
  tolerance.StdDevHorz = 1000.0;
  tolerance.StdDevVert = 1000.0;
  return tolerance;
}

void ReferenceAverage::Restart(std::uint32_t nowMs) {
  *this = ReferenceAverage();
  m_startMs = nowMs;
}

void ReferenceAverage::Add(double latitude, double longitude, double height) {
  ++m_count;
  m_sumLatitude += latitude;
  m_sumLongitude += longitude;
  m_sumHeight += height;
  const double weight = 1.0 / double(m_count);
  m_latitude = m_sumLatitude * weight;
  m_longitude = m_sumLongitude * weight;
  m_height = m_sumHeight * weight;
}

double ReferenceAverage::ElapsedMinutes(std::uint32_t nowMs) const {
  const std::uint32_t seconds = (nowMs - m_startMs) / 1000;
  return double(seconds) / 60.0;
}

std::optional<double> GeocentricDistance(CGPSPosition& position, double latitude1, double longitude1, double height1,
                                         double latitude2, double longitude2, double height2) {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  if (position.GeodeticToCartesian(latitude1, longitude1, height1, &x1, &y1, &z1) != 1) return std::nullopt;
  if (position.GeodeticToCartesian(latitude2, longitude2, height2, &x2, &y2, &z2) != 1) return std::nullopt;
  const double distance = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
  // A position that is not finite converts to no point in space: it is no distance either.
  if (!std::isfinite(distance)) return std::nullopt;
  return distance;
}
