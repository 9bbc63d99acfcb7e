#pragma once

/// Stations and offsets along one element: a straight line, or a circular arc given by its centre or by a
/// point on it. Stations grow from the element's start; offsets are positive to the right of the direction
/// of travel. The calculator holds one element at a time; each user keeps its own calculator.

#include "platform/survey/pnt.h"

#include <optional>

enum class StationElement : int {
  Line = 0,             ///< From the start to the end point.
  ArcByCentre = 1,      ///< About the middle point as centre; the flag picks the shorter (0) or longer (1) way.
  ArcThroughPoint = 2,  ///< From the start through the middle point to the end.
};

class StationCalc {
 public:
  /// Loads an element. An arc by centre goes the shorter way with flag 0 and the longer way with flag 1;
  /// an exact half circle turns clockwise with flag 0 and counter-clockwise with flag 1. The radius is the
  /// distance from the centre to the start. False, leaving no element, when the points do not make one:
  /// a missing position, start and end in one place, a centre on the start, or three points on a line.
  bool Init(StationElement type, int flag, double startStation, const Pnt& start, const Pnt& middle, const Pnt& end);
  /// Points before and after a line, which bound the line where it meets its neighbours: a position beyond
  /// the bisector of the corner belongs to the neighbour, and Station refuses it. Either may be none.
  void SetNeighbours(const std::optional<Pnt>& previous, const std::optional<Pnt>& next);

  /// The point at a station and offset (plan; the elevation is undefined). Stations beyond the ends carry
  /// on along the line or round the circle.
  [[nodiscard]] std::optional<Pnt> Point(double station, double offset) const;
  struct StationOffset {
    double station = 0;
    double offset = 0;
  };
  /// Station and offset of a position. On a line, positions before the start have stations below the start
  /// station. On an arc the station is taken round the circle from the start, toward whichever end of the
  /// arc is nearer in angle; nothing for the centre itself.
  [[nodiscard]] std::optional<StationOffset> Station(const Pnt& position) const;

  [[nodiscard]] bool IsLoaded() const { return m_loaded; }
  [[nodiscard]] double TotalLength() const;  ///< Plan length of the element.
  [[nodiscard]] double ArcLength() const;    ///< Length round the arc; the length itself for a line.
  [[nodiscard]] double Radius() const;       ///< 0 for a line.
  [[nodiscard]] double EndStation() const { return m_startStation + TotalLength(); }
  [[nodiscard]] int Direction() const;  ///< 1 when the arc turns clockwise (to the right), -1 when not.
  [[nodiscard]] Pnt Centre() const;

 private:
  bool m_loaded = false;
  StationElement m_type = StationElement::Line;
  double m_startStation = 0;
  Pnt m_start, m_end;
  // A line: its length. An arc: centre, radius, azimuth of the start from the centre, swept angle in
  // degrees (positive clockwise).
  double m_length = 0;
  Pnt m_centre;
  double m_radius = 0;
  double m_startRadial = 0;
  double m_sweep = 0;
  std::optional<Pnt> m_previous, m_next;
};

/// The calculator by its program names.
int stacalc_initWithPnts(StationCalc& calc, int type, int flag, double startStation, const Pnt& start,
                         const Pnt& middle, const Pnt& end);
void stacalc_initPrevNext(StationCalc& calc, const Pnt* previous, const Pnt* next);
int stacalc_xy(const StationCalc& calc, double station, double offset, Pnt& point);
int stacalc_staoff(const StationCalc& calc, const Pnt& position, double& station, double& offset);
[[nodiscard]] double stacalc_getTotallen(const StationCalc& calc);
[[nodiscard]] double stacalc_getArclen(const StationCalc& calc);
[[nodiscard]] double stacalc_getRadius(const StationCalc& calc);
[[nodiscard]] double stacalc_endStation(const StationCalc& calc);
[[nodiscard]] int stacalc_getDir(const StationCalc& calc);

/// The coordinates of a clothoid spiral, from its tangent point along its own tangent (x) and across it
/// (y), at length s along the spiral where the tangent has turned by theta degrees; the series is summed
/// to the given number of terms (8 is exact to well below a millimetre for any spiral used in roads).
[[nodiscard]] double SpiralStationX(double s, double thetaDegrees, int terms);
[[nodiscard]] double SpiralStationY(double s, double thetaDegrees, int terms);
