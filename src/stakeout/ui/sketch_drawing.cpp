#include "stakeout/ui/sketch_drawing.h"

scene::Key DrawSketchSegment(QLMModel& model, const QString& segment, const StakeSketch& sketch) {
  const scene::Key key = model.ResetSketchSegment(segment);
  const QString marker = QStringLiteral("(*)");
  for (const SketchMarker& m : sketch.markers)
    model.DrawSketchMarker(key, &m.at, m.colour, marker, m.size, m.outline,
                           m.outlineColour < 0 ? m.colour : m.outlineColour);
  for (const SketchLine& l : sketch.lines)
    model.DrawSketchLine(key, &l.from, &l.to, l.colour, l.pattern, l.weight, l.arrow ? 1 : 0);
  if (const auto& c = sketch.circle)
    model.DrawSketchCircle(key, &c->centre, c->radius, c->colour, c->faceColour, c->pattern, c->weight,
                           c->faceColour != 0 ? 1 : 0);
  return key;
}
