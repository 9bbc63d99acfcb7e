#pragma once
/// Pieces of the instruments' command texts shared by the turning and the search commands.
#include "platform/base/format.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QByteArray>

#include <cmath>

namespace instrument_text {

inline constexpr double kRadiansPerDegree = 0.0174532925199433;
inline constexpr double kGonPerDegree = 1.11111111111111;

/// Degrees, minutes and whole seconds of an angle brought into 0-360, with the carries applied.
struct Dms {
  double d = 0, m = 0, s = 0;
};

/// The split behind `T2::SplitAngle`; without seconds the minutes are rounded whole.
inline Dms ToDms(double degrees, bool withSeconds) {
  const DegreesSplit split =
      CSurveyUtility::SplitDegrees(CSurveyUtility::NormalizeAngle(degrees, units::kDegrees), 0, withSeconds);
  return {split.degrees, split.minutes, split.seconds};
}

/// Degrees, minutes and whole seconds of an extent such as a search range: never brought into the circle, so
/// that a full circle stays 360 degrees.
inline Dms ToDmsExtent(double degrees) {
  const double seconds = std::round(std::fabs(degrees) * 3600);
  return {std::floor(seconds / 3600), std::floor(std::fmod(seconds, 3600) / 60), std::fmod(seconds, 60)};
}

template <typename... Args>
QByteArray Format(const char* pattern, const Args&... values) {
  return QByteArray::fromStdString(Sprintf(pattern, values...));
}

/// The exclusive-or of the text so far as three decimal digits, then ETX.
inline void AppendEtxChecksum(QByteArray& text) {
  unsigned char sum = 0;
  for (char c : text) sum ^= static_cast<unsigned char>(c);
  text += Format("%03d", int(sum));
  text += '\x03';
}

}  // namespace instrument_text
