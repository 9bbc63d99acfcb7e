#pragma once

/// The staking sketch over the map: the target's marker, the guide lines from the position, the tolerance
/// circle and the reference geometry, as plain drawing records that the map draws into its "staking"
/// segment. Colours are the map's colour indexes (1 the sketch colour, 3 the fill within tolerance, 5 the
/// guide lines); patterns are the map's line patterns ("..." dotted, "----" dashed).

#include "platform/survey/pnt.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"

#include <QString>

#include <optional>
#include <vector>

struct SketchMarker {
  Pnt at;
  int colour = 1;
  int size = 4;
  int outline = 0;
};

struct SketchLine {
  Pnt from, to;
  int colour = 1;
  QString pattern;
  int weight = 1;
  bool arrow = false;
};

struct SketchCircle {
  Pnt centre;
  double radius = 0;
  int colour = 5;
  int faceColour = 0;  ///< 0: not filled.
  QString pattern;
  int weight = 1;
};

struct StakeSketch {
  std::vector<SketchMarker> markers;
  std::vector<SketchLine> lines;
  std::optional<SketchCircle> circle;
};

/// What the sketch reads besides the guidance.
struct SketchContext {
  int refMode = 0;
  int displayMode = 1;
  double tolerance = 0;                        ///< Current distance unit.
  std::optional<std::pair<Pnt, Pnt>> refLine;  ///< The two stored points of the reference line, when found.
  /// Width plus height of the map's camera field, in the current distance unit; 0 when unknown. A guide line
  /// longer than this is drawn as two pieces of half this length at its two ends, so that both ends show.
  double viewExtent = 0;
};

/// The sketch of point and line staking for the latest position.
[[nodiscard]] StakeSketch BuildStakeSketch(const StakeGuidance& guidance, const SketchContext& context);

/// The tolerance sound to play for a position, by the last one played: 5 on entering the tolerance, 6 on
/// leaving it (an unknown distance counts as outside), 0 for none. `state` is -1 before the first sound,
/// then 0 inside and 1 outside.
[[nodiscard]] int ToleranceSound(double distance, double tolerance, int& state);
