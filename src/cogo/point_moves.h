#pragma once

/// Rotating, translating and scaling stored points: only the points named, each rewritten in the point
/// table and written to the raw file as an adjusted point.

#include "cogo/cogo_calcs.h"

#include <QStringList>

class CSvPnts;
class CTDSRaw;

namespace cogo {

struct MoveResult {
  Failure failure = Failure::None;
  QStringList missing;  ///< names that the project no longer holds; nothing moved
  int moved = 0;
};
/// Moves every named point by the transform. When a name is no longer stored, or the transform is not
/// whole, nothing moves at all.
MoveResult MovePoints(CSvPnts& store, CTDSRaw* raw, const QStringList& names, const Transform& transform);

}  // namespace cogo
