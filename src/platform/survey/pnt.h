#pragma once

/// The point record that every part of the program hands around: a copy of a point's coordinates and texts,
/// taken from a stored point, a drawing object or a computation. Coordinates are grid values in the
/// project's distance unit; kUndefined marks one that is not known.

#include "platform/base/undefined.h"

#include <QString>

#include <cstdint>

/// Which kind of element a point record was read from.
enum class PntSource : int {
  None = 0,        ///< Computed or typed; no element behind it.
  MainGroup = 1,   ///< A point of the project's main point group.
  DxfObject = 2,   ///< A vertex of a drawing object.
  OtherGroup = 3,  ///< A point of another point group.
};

/// Identifies the element a record was read from without holding it: the owner of the elements hands out
/// the ids and can tell when one no longer exists. 0 is no element.
using ElementId = std::uint64_t;

inline constexpr int kPntNameLength = 32;         ///< Most characters in a point name.
inline constexpr int kPntDescriptionLength = 65;  ///< Most characters in a description (the code and its rest).
inline constexpr int kPntNoteLength = 32;         ///< Most characters in a note.

struct Pnt {
  ElementId element = 0;  ///< The element this record was read from, or 0. A record counts as taken from a
                          ///< stored point exactly when this is not 0.
  double easting = kUndefined;
  double northing = kUndefined;
  double elevation = kUndefined;
  QString description;
  QString note;
  QString name;
  PntSource source = PntSource::None;

  /// True when northing and easting are both known; the elevation may still be undefined.
  [[nodiscard]] bool IsDefined() const { return ::IsDefined(northing) && ::IsDefined(easting); }
  [[nodiscard]] bool HasElevation() const { return ::IsDefined(elevation); }

  friend bool operator==(const Pnt&, const Pnt&) = default;
};

/// Makes every coordinate undefined, the texts empty, and drops the element and its source.
void crds_initPnt(Pnt& point);

/// Same test as `Pnt::IsDefined`: northing and easting known.
[[nodiscard]] bool crds_xyDefined(const Pnt& point);

/// The role of a stored point: what it is for. Stored in the point table as its number; 5 and 7 have no
/// name of their own in the program but are kept when read.
enum class PointRole : int {
  None = 0,
  Measured = 1,      ///< Measured by total station or GNSS, or by a measurement mode.
  ToStake = 2,       ///< A design point waiting to be staked.
  Staked = 3,        ///< A design point already staked.
  Computed = 4,      ///< Computed by a coordinate-geometry tool, averaging or the curve editor.
  Entered = 6,       ///< Keyed in, picked or drawn.
  StakedStored = 8,  ///< Stored while staking out.
};

/// How a point takes part in surfaces. Stored in the point table as its number.
enum class DtmAttribute : int {
  None = 0,
  ByFeature = 1,   ///< Decided by the feature definition of the point's code.
  Excluded = 2,    ///< Kept out of surfaces.
  Breakline = 11,  ///< On a line whose feature definition makes it a surface break line.
  Spot = 12,       ///< An ordinary surface point.
};

[[nodiscard]] constexpr int crds_roleNull() { return static_cast<int>(PointRole::None); }
[[nodiscard]] constexpr int crds_roleMeas() { return static_cast<int>(PointRole::Measured); }
[[nodiscard]] constexpr int crds_roleCalcd() { return static_cast<int>(PointRole::Computed); }
[[nodiscard]] constexpr int crds_roleEntered() { return static_cast<int>(PointRole::Entered); }
[[nodiscard]] constexpr int crds_dtmNull() { return static_cast<int>(DtmAttribute::None); }
[[nodiscard]] constexpr int crds_dtmDeterminebyfeature() { return static_cast<int>(DtmAttribute::ByFeature); }
