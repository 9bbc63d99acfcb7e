#pragma once

/// The staking sketch drawn into the map: its records become the drawing of one sketch segment.

#include "map/model.h"
#include "stakeout/stake_sketch.h"

#include <QString>

/// Draws `sketch` into the sketch segment `segment` of `model`, made afresh: its markers as the sketch's
/// marker symbol with their outline, its guide lines, and its tolerance circle, filled where it has a face
/// colour. Returns the segment; the caller updates the view.
scene::Key DrawSketchSegment(QLMModel& model, const QString& segment, const StakeSketch& sketch);
