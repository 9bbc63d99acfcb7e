#include "cogo/point_moves.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"

namespace cogo {

MoveResult MovePoints(CSvPnts& store, CTDSRaw* raw, const QStringList& names, const Transform& transform) {
  MoveResult result;
  result.failure = CheckTransform(transform);
  if (result.failure != Failure::None) return result;
  // Every point first: a point deleted since it was chosen stops the whole move.
  std::vector<lx::CgPointQV*> points;
  for (const QString& name : names) {
    lx::CgPointQV* point = store.FindPoint(name);
    if (!point) {
      result.missing << name;
      continue;
    }
    Pnt record;
    point->GetPnt(&record);
    if (!record.IsDefined()) {
      result.failure = Failure::NoPosition;
      return result;
    }
    points.push_back(point);
  }
  if (!result.missing.isEmpty() || !store.Group()) {
    result.failure = Failure::NoPosition;
    return result;
  }
  lx::CgPointsQV& group = *store.Group();
  for (lx::CgPointQV* point : points) {
    Pnt record;
    point->GetPnt(&record);
    const Pnt moved = Apply(transform, record);
    point->setCoordinates(moved.northing, moved.easting, record.elevation);
    if (group.UpdatePointRecord(point) != 1) {
      // The table kept the old position: so does the point.
      point->setCoordinates(record.northing, record.easting, record.elevation);
      continue;
    }
    if (raw) {
      Pnt written;
      point->GetPnt(&written);
      if (raw->WriteAdjustedPoint(written) != 1) {
        // A point moves only with its record, which the raw file has told refused: it goes back.
        point->setCoordinates(record.northing, record.easting, record.elevation);
        group.UpdatePointRecord(point);
        continue;
      }
    }
    group.DrawMarker(*point);
    ++result.moved;
  }
  return result;
}

}  // namespace cogo
