#pragma once

/// The staking sketch over the map: the target's marker, the guide lines from the position, the tolerance
/// circle and the reference geometry, as plain drawing records that the map draws into its "staking"
/// segment. Colours are the map's colour indexes (1 the sketch colour, 3 the fill within tolerance, 5 the
/// guide lines); patterns are the map's line patterns ("..." dotted, "----" dashed).

#include "platform/survey/pnt.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/layout_line.h"

#include <QString>

#include <optional>
#include <vector>

struct SketchMarker {
  Pnt at;
  int colour = 1;
  int size = 4;
  int outline = 0;
  int outlineColour = -1;  ///< The contrast outline's colour index; -1 the marker's own.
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

/// The map's camera in plan, in the current distance unit.
struct MapCamera {
  double targetEasting = 0, targetNorthing = 0;
  double fieldWidth = 0, fieldHeight = 0;
};

/// The part of the plan that the map shows.
struct SketchView {
  double minEasting = 0, maxEasting = 0, minNorthing = 0, maxNorthing = 0;
  /// The camera's target plus and minus 95 % of half its field in each direction.
  [[nodiscard]] static SketchView AroundTarget(const MapCamera& camera);
};

/// The part of the endless line through `a` and `b` that lies in the view; nothing when it misses the view
/// or the two points coincide.
[[nodiscard]] std::optional<std::pair<Pnt, Pnt>> LineAcrossView(const Pnt& a, const Pnt& b, const SketchView& view);

/// What the sketch of automatic layout on a wall or through a pipe reads.
struct LayoutSketchContext {
  bool pipe = false;  ///< Through a pipe; else on a wall.
  SketchView view;
  const CAutoLocPipeData* layoutLine = nullptr;  ///< The layout engine's record; null: nothing to draw.
  /// The two wall-measuring shots of the engine, as points, while the record has no wall points yet.
  std::optional<std::pair<Pnt, Pnt>> wallShots;
};

/// The sketch of automatic layout: the pipe's two ends and their line, or the wall line, the design point
/// and the guide from it to the wall.
[[nodiscard]] StakeSketch BuildLayoutSketch(const StakeGuidance& guidance, const LayoutSketchContext& context);

/// The sketch of point and line staking for the latest position.
[[nodiscard]] StakeSketch BuildStakeSketch(const StakeGuidance& guidance, const SketchContext& context);

/// The tolerance sound to play for a position, by the last one played: 5 on entering the tolerance, 6 on
/// leaving it (an unknown distance counts as outside), 0 for none. `state` is -1 before the first sound,
/// then 0 inside and 1 outside.
[[nodiscard]] int ToleranceSound(double distance, double tolerance, int& state);
