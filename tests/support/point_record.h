#pragma once

#include "platform/survey/pnt.h"

#include <QString>

/// A point record with a name and its coordinates and nothing else set.
inline Pnt Record(const QString& name, double n, double e, double z) {
  Pnt point;
  point.name = name;
  point.northing = n;
  point.easting = e;
  point.elevation = z;
  return point;
}
