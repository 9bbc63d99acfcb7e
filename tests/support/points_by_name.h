#pragma once

#include "support/point_record.h"
#include "units/point_lookup.h"

#include <map>

/// The points of a test, found by their names as the project's point group finds its stored points.
class PointsByName : public IPointLookup {
 public:
  [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = points.find(name);
    if (found == points.end()) return std::nullopt;
    return found->second;
  }
  /// Adds the point `name` at `northing`, `easting` and `elevation`, in the place of any of that name.
  void Add(const QString& name, double northing, double easting, double elevation) {
    points[name] = Record(name, northing, easting, elevation);
  }

  std::map<QString, Pnt> points;
};
