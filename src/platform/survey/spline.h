#pragma once

/// The smooth curve that a run of smoothed figure vertices is drawn and exported as: a Catmull-Rom spline
/// through the vertices, taken one span at a time. A span from p1 to p2 is shaped by the vertices on either
/// side of it; where a side has none, the span leaves or meets its end as if the run went straight on.

#include "platform/survey/pnt.h"

class Spline {
 public:
  /// Starts a span from p1 to p2 cut into the given number of equal steps (at least 1). p0 and p3, the
  /// vertices before and after, may be null. False when p1 or p2 has no position.
  bool Init(const Pnt* p0, const Pnt& p1, const Pnt& p2, const Pnt* p3, int steps);
  /// The next point of the span: first p1 itself, then the points between; true for each of those. The call
  /// that reaches p2 gives p2 and answers false, as does every call after it.
  bool Next(Pnt& point);

 private:
  Pnt m_p[4];
  int m_steps = 0;
  int m_at = 0;
  bool m_ready = false;
};

int spline_init(Spline& spline, const Pnt* p0, const Pnt& p1, const Pnt& p2, const Pnt* p3, double steps);
int spline_getNextXY(Spline& spline, Pnt& point);
