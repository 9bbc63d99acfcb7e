#pragma once

/// The reference line setup: a free station on a local grid defined by a straight line. Two points on the
/// line are measured from the station, and the crew enters the line's azimuth, the distances along it from
/// point 1 to the first line mark, between the marks and from the second mark to point 2, and the instrument
/// height. Point 1 becomes northing 5000, easting 5000, elevation 100, and the line runs along the azimuth.
/// Distances and heights are in the project's distance unit, angles in degrees.

#include "platform/base/undefined.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CSurveyController;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;

/// What the crew entered; kUndefined where nothing was.
struct ReferenceLineValues {
  double instrumentHeight = kUndefined;
  double lineLength = kUndefined;   ///< From the first line mark to the second.
  double lineAzimuth = kUndefined;  ///< From point 1 towards point 2.
  double startOffset = kUndefined;  ///< From point 1 to the first line mark.
  double endOffset = kUndefined;    ///< From the second line mark to point 2.
};

/// The two observations, each once taken. Only the first four fields of a shot are used.
struct ReferenceLineObservations {
  Shot point1;
  Shot point2;
  bool point1Measured = false;
  bool point2Measured = false;
};

struct ReferenceLineSolution {
  bool lineDefined = false;  ///< Point 1, point 2 and the two marks are built.
  bool solved = false;       ///< The station is computed as well.
  Pnt point1;
  Pnt point2;
  Pnt firstMark;
  Pnt secondMark;
  Pnt station;
  /// The entered lengths added up less the measured distance between points 1 and 2; kUndefined unless solved.
  double closureError = kUndefined;
};

/// Where point 1 lies on the local grid.
inline constexpr double kReferenceLineNorthing = 5000;
inline constexpr double kReferenceLineEasting = 5000;
inline constexpr double kReferenceLineElevation = 100;

/// The angle at point 1, in degrees, between the station (`g` away) and point 2 (`l` away) of a triangle
/// whose third side, station to point 2, is `i`. A triangle that can't close is taken as flat (0 or 180);
/// nothing when `g` or `l` is 0.
[[nodiscard]] std::optional<double> AngleAtFirstPoint(double g, double i, double l);

/// Builds the line from the entered values (nothing without a line length, start and end offset that are
/// defined and not 0, and a defined azimuth) and, with both points measured and the instrument height
/// given, the station. The station goes on the side of the line on which it stood: to the right of point 1
/// towards point 2, or to the left. Moves along the azimuth are scaled by `scaleFactor`.
[[nodiscard]] ReferenceLineSolution SolveReferenceLine(const ReferenceLineValues& values,
                                                       const ReferenceLineObservations& observations,
                                                       double scaleFactor);

/// What accepting a solved reference line reaches.
struct ReferenceLineServices {
  CSvPnts& store;
  CSurveyController& controller;
  CTDSRaw& raw;
  const CSurveyUtility& units;
  /// Gives the instrument driver its height in metres, so that the later shots and the raw file's height
  /// record take the height entered here; may be empty.
  std::function<void(double metres)> setInstrumentHeight;
};

/// Makes the solved line the current setup: the station occupied and point 1 the backsight, observed with
/// point 1's observation. The station, point 1, the two line marks and point 2 are stored in that order as
/// new calculated points under the next point names (a name taken since it was proposed moves on to the next
/// free one), the driver takes the instrument height, and the setup records are written with the backsight's
/// true azimuth. Nothing is sent to the instrument. The names stored, in that order; empty, with the setup
/// left as it was, when the line is not solved, the station could not be stored or the raw file refused a
/// point's store-point record (told by the raw file; the points after it are not stored).
std::vector<QString> AcceptReferenceLine(const ReferenceLineSolution& solution, const Shot& point1Observation,
                                         double instrumentHeight, ReferenceLineServices services);
