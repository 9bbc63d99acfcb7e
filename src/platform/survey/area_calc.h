#pragma once

/// The plan area enclosed by a closed run of lines and arcs, and the length round it. The run starts at a
/// first point, each piece ends where the next begins, and closing adds the line back to the first point.
/// Arcs add or take away the segment between their chord and the curve, so a figure with curved sides
/// gets its true area.

#include "platform/survey/pnt.h"

class AreaCalc {
 public:
  /// Starts a new run; false when the point has no position.
  bool Init(const Pnt& first);
  /// False (and the run unchanged) when there is no run or the point has no position.
  bool AddLine(const Pnt& to);
  /// An arc about the centre from the current point to the end, the shorter way with flag 0, the longer
  /// with flag 1 (as the station calculator takes them).
  bool AddArc(const Pnt& centre, const Pnt& end, int flag);
  /// An arc from the current point through the middle to the end.
  bool AddThreePointArc(const Pnt& middle, const Pnt& end);

  struct Result {
    double area = 0;       ///< Never negative, whichever way the run goes round.
    double perimeter = 0;  ///< Plan length of every piece and of the closing line.
  };
  /// Closes the run back to its first point; false when no run was started.
  [[nodiscard]] bool Close(Result& result) const;

 private:
  bool m_started = false;
  Pnt m_first, m_current;
  double m_doubleArea = 0;  ///< Twice the signed area, counter-clockwise positive, about the first point.
  double m_perimeter = 0;
  void AddChord(const Pnt& to);
};

int cogoArea_init(AreaCalc& calc, const Pnt& first);
int cogoArea_addLine(AreaCalc& calc, const Pnt& to);
int cogoArea_addArc(AreaCalc& calc, const Pnt& centre, const Pnt& end, int flag);
int cogoArea_add3ptArc(AreaCalc& calc, const Pnt& middle, const Pnt& end);
/// The area and the perimeter; 1 on success.
int area_closeArea(const AreaCalc& calc, double& area, double& perimeter);
