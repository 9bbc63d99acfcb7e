#pragma once

// The benchmarks' own jobs of many stored points: the point table and the raw file are filled with their
// flushing off, as an import fills them, and flushed from then on, as in the field. A bench's disk does not fill,
// so what the raw file refuses is not looked at.

#include "data/point_store.h"
#include "data/raw_file.h"
#include "landxml/cgpoints_qv.h"
#include "setup/setup_record.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

/// Opens Job.raw and the point table Job.dbf in `folder` for `raw` and `store`, neither flushed while it fills.
inline void OpenJobToFill(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store) {
  raw.SetPath(folder.filePath("Job.raw"));
  auto group = std::make_unique<lx::CgPointsQV>();
  group->OpenTable(folder.filePath("Job.dbf"));
  group->SetAutoFlush(0);
  raw.SetFlush(0);
  raw.OpenRaw(1);
  store.SetGroup(std::move(group));
}

/// Stores the point `name` at `northing` and `easting`, elevation 100, as a new point of no role with its raw
/// record.
inline void StoreJobPoint(CSvPnts& store, CTDSRaw& raw, const QString& name, double northing, double easting) {
  Pnt point;
  point.name = name;
  point.northing = northing;
  point.easting = easting;
  point.elevation = 100;
  store.StorePoint(&point, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  (void)raw.WriteStorePoint(point);
}

/// Closes the filled raw file; the raw file and the table are flushed from now on.
inline void EndJobFill(CTDSRaw& raw, CSvPnts& store) {
  raw.CloseRaw();
  raw.SetFlush(1);
  store.Group()->SetAutoFlush(1);
}

/// Sets `setup` up over the job's point 1, its backsight on point 2 measured at circle 0 and 100 m, the
/// instrument 1.5 m up: the setup that the job's shots are reduced from.
inline void SetUpOnPointOne(COrientate& setup) {
  setup.SetOccupiedPoint(QStringLiteral("1"));
  setup.SetBacksightPoint(QStringLiteral("2"));
  setup.backsightShot = {0, 90, 100, 1.5};
  setup.instrumentHeight = 1.5;
  setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
}

}  // namespace bench
