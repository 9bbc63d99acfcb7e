#pragma once

#include "platform/survey/pnt.h"

#include <QString>

/// A point record with a name, its coordinates and `description` and nothing else set.
inline Pnt Record(const QString& name, double n, double e, double z, const QString& description = {}) {
  Pnt point;
  point.name = name;
  point.northing = n;
  point.easting = e;
  point.elevation = z;
  point.description = description;
  return point;
}
