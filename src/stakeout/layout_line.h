#pragma once

/// The layout line of the automatic layout: a straight 3D line between two points, with the names of those
/// points, the picked linework segment it came from, whether a pipe run starts by aiming at its midpoint,
/// and two wall points. Its geometry is plan geometry with elevations interpolated along the line; every
/// coordinate is in the current distance unit and kUndefined marks one that is not known.

#include "platform/survey/pnt.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

/// The linework vertex of a picked segment, as the line's description needs it.
struct PickedSegment {
  bool hasFigure = false;  ///< The vertex belongs to a figure.
  QString codeName;        ///< The figure's feature code name; may be empty.
  QString codeText;        ///< The code's text, used when there is no name.
  int number = 0;          ///< The figure's number for its code.
  QString pointName;
  std::optional<QString> nextPointName;  ///< The next vertex's point name, when there is one.
};

/// Finds the vertex of a graphics key; nothing when no vertex has it.
using SegmentLookup = std::function<std::optional<PickedSegment>(int key)>;

class CAutoLocPipeData {
 public:
  CAutoLocPipeData() = default;
  CAutoLocPipeData(const CAutoLocPipeData& other);
  CAutoLocPipeData& operator=(const CAutoLocPipeData& other);
  virtual ~CAutoLocPipeData() = default;

  /// Coordinates undefined, names empty, wall points gone; the midpoint flag and the key stay.
  void Clear();
  void SetStart(double easting, double northing, double elevation);
  void SetEnd(double easting, double northing, double elevation);
  void GetStart(Pnt& point) const;
  void GetEnd(Pnt& point) const;
  void GetMidpoint(Pnt& point) const;
  void SetAimAtMidpoint(int flag) { m_midpointFirst = flag; }
  [[nodiscard]] int IsAimAtMidpoint() const { return m_midpointFirst; }
  /// `segmentKey` is the graphics key of the picked linework vertex, -1 without a pick.
  void SetNames(const QString& startName, const QString& endName, int segmentKey);
  [[nodiscard]] QString GetStartName() const { return m_startName; }
  [[nodiscard]] QString GetEndName() const { return m_endName; }
  [[nodiscard]] int GetSegmentKey() const { return m_segmentKey; }
  /// Both given: stores copies; else only drops the stored pair.
  void SetWallPoints(const Pnt* first, const Pnt* second);
  /// 1 with copies when both are stored and defined, else 0.
  int GetWallPoints(Pnt& first, Pnt& second) const;
  /// 1 with a text naming the picked segment, 0 when there is none.
  int GetDescription(QString& text, const SegmentLookup& lookup) const;

  // Geometry: each returns 0 and leaves its outputs alone when the start or end is undefined.
  int GetAzimuth(double& azimuth) const;
  /// 1 when the azimuth runs from the start toward the end within 1 degree (no definedness test).
  [[nodiscard]] int IsAlongLine(double azimuth) const;
  /// The plan crossing of the sight from `origin` at `azimuth`, with the line's elevation there. 0 also for
  /// a sight parallel to the line, which never crosses it.
  int IntersectSight(const Pnt& origin, double azimuth, Pnt& crossing) const;
  /// The perpendicular foot of `point`, its offset (positive right of start-to-end) and the line's elevation
  /// at the foot minus the point's (positive when the point lies below the line).
  int StationOffset(const Pnt& point, double& offset, double& heightDifference, Pnt& foot) const;
  /// The plan foot of `point` on the line, found through the sight from `origin`; the result of the final
  /// crossing.
  int PerpendicularFoot(const Pnt& origin, double azimuth, const Pnt& point, Pnt& foot) const;
  /// Exchanges start and end when the end lies nearer the instrument by more than 0.001.
  void OrientToInstrument(const Pnt& occupied);
  /// Moves `point` along the line by the plan distance between the last two hits, in the direction they
  /// progressed. 0 when the line has no azimuth.
  int StepAlongLine(const Pnt& lastHit, const Pnt& previousHit, Pnt& point) const;

 private:
  [[nodiscard]] bool Defined() const;
  [[nodiscard]] double ElevationAt(const Pnt& onLine) const;

  Pnt m_start, m_end;
  int m_midpointFirst = 0;
  QString m_startName, m_endName;
  int m_segmentKey = -1;
  std::unique_ptr<Pnt> m_wall1, m_wall2;
};
