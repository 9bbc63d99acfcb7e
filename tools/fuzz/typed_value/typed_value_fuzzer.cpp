// Feeds arbitrary typed text to the distance, station, angle and direction readers in several unit
// settings, with a few stored points to recall. Every text must end in a finite value or the reading's
// error text.

#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

class ThreePoints : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    if (name.size() != 1 || name[0] < u'1' || name[0] > u'3') return std::nullopt;
    Pnt point;
    point.name = name;
    point.northing = 1000 + 3 * (name[0].unicode() - u'1');
    point.easting = 5000 + (name[0] == u'3' ? 4 : 0);
    return point;
  }
};

/// A value is finite and comes with no error; no value comes with one.
void Check(const std::optional<double>& value, const QString& error) {
  if (value.has_value() == !error.isEmpty()) std::abort();
  if (value && !std::isfinite(*value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const ThreePoints points;
  static CSurveyUtility utility;
  utility.SetPointLookup(&points);
  // The first byte chooses the settings; the rest is the typed text.
  const std::uint8_t settings = data[0];
  static const int distanceUnits[] = {1, 2, 3, 4, 5, 23, 24, 25};
  static const int angleUnits[] = {6, 7, 8, 9, 10, 11, 12, 22};
  utility.SetDistanceUnit(distanceUnits[settings & 7], false);
  utility.SetAngleUnit(angleUnits[(settings >> 3) & 7], false);
  utility.SetDirectionType((settings >> 6) % 3, false);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  for (const bool recall : {true, false}) {
    for (const bool arithmetic : {true, false}) {
      QString error;
      Check(utility.ParseDistance(text, 0, 0, false, &error, recall, arithmetic), error);
      error.clear();
      Check(utility.ParseDistance(text, 0, 1, false, &error, recall, arithmetic), error);
      for (const bool isAngle : {true, false}) {
        error.clear();
        Check(utility.ParseAngle(text, 0, 0, false, &error, recall, arithmetic, isAngle), error);
      }
    }
  }
  return 0;
}
