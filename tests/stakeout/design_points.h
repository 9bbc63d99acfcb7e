#pragma once

// The design of the staking tests: points by their northing and easting, and lines of an alignment.

#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "platform/base/undefined.h"
#include "platform/survey/pnt.h"
#include "support/point_record.h"

#include <QString>

#include <memory>

/// The point `name` at `northing`, `easting` and `elevation`, which is undefined unless given.
inline Pnt NE(double northing, double easting, double elevation = kUndefined, const QString& name = {}) {
  return Record(name, northing, easting, elevation);
}

/// Adds a line from `from` to `to` to the end of the alignment's first geometry, made when it has none.
inline void AddLine(lx::AlignmentQV& alignment, Pnt from, Pnt to) {
  auto* geometries = alignment.GetCoordGeoms();
  if (geometries->IsEmpty()) geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  lx::CoordGeomQV& geometry = *geometries->GetHead();
  auto line = std::make_unique<lx::LineQV>(&geometry);
  line->SetEndPoints(from, to);
  geometry.GeomList().AddTail(std::move(line));
}
