#pragma once

/// The test behind the find-points screen: whether a point of the project matches a list of names or a
/// circle around a reference point, ranges of northing, easting and elevation, and a code text. Every test
/// that is asked for must pass. A range filters only when both of its bounds are given; bounds are included.

#include "landxml/cgpoint_qv.h"

#include "platform/survey/name_list.h"
#include "platform/survey/pnt.h"

#include "platform/base/undefined.h"

#include <QString>

class CSvPnts;

/// What the user asked for. Ranges are in the project's unit, `kUndefined` where not given.
struct PointFindCriteria {
  QString names;      ///< names and ranges, "1-10,A5"; commas and blanks both part entries
  QString reference;  ///< the centre of the circle, by name
  double radius = kUndefined;
  bool byRadius = false;  ///< the circle instead of the names
  double northingFrom = kUndefined, northingTo = kUndefined;
  double eastingFrom = kUndefined, eastingTo = kUndefined;
  double elevationFrom = kUndefined, elevationTo = kUndefined;
  QString code;
  bool matchCase = false;
  bool wholeText = false;  ///< the code must equal the text, not just contain it
  /// The radius text was not empty (an empty one asks for no circle).
  bool radiusGiven = false;
};

class CPointFinder {
 public:
  /// `store` looks the reference point up.
  CPointFinder(const CSvPnts& store, PointFindCriteria criteria);

  /// 1 when the point passes every test; 0 when it fails one or a criterion can't be used, which then
  /// sets `error` (a missing reference point, a radius below 0.001).
  int Matches(const lx::CgPointQV& point, QString& error) const;

  /// The point lies within the radius, give or take 0.001. False for a missing point or an undefined
  /// radius; a radius below 0.001 sets `errorFlag` and `error` and is false.
  static bool IsWithinRadius(const Pnt* reference, const Pnt* point, double radius, int& errorFlag, QString& error);

 private:
  const CSvPnts& m_store;
  PointFindCriteria m_criteria;
  NameList m_names;
};
