#pragma once

/// Profiles of an alignment: the vertical alignments (`ProfAlign`, a run of PVIs with parabolic curves) and
/// the ground profiles (`ProfSurf`). PVI stations are stations of the owning alignment; grades are ratios.

#include "landxml/collections.h"
#include "landxml/element.h"
#include "platform/survey/pnt.h"

#include <optional>
#include <string_view>
#include <vector>

class QLMModel;

namespace lx {

/// A point of intersection of two grades: station and elevation read from the element's text. The curve
/// kinds add their lengths.
class PVI : public Object {
 public:
  explicit PVI(Object* parent = nullptr, ElementKind kind = ElementKind::PVI);

  enum Attribute : int { kDesc, kLength, kLengthIn, kLengthOut, kRadius, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Desc, kDesc)

  [[nodiscard]] double getStation() const { return station_; }
  void setStation(double station) { station_ = station; }
  [[nodiscard]] double getElevation() const { return elevation_; }
  void setElevation(double elevation) { elevation_ = elevation; }

  /// Reads "station elevation"; values not given stay undefined.
  void OnEndElement(std::string_view text) override;
  void toXml(FStream& out) const override;
  void toStream(FStream& out) const;

 protected:
  double station_;
  double elevation_;
};

class PVIQV : public PVI {
 public:
  explicit PVIQV(Object* parent = nullptr) : PVI(parent, ElementKind::PVI) {}
  /// The vertical alignment's text, then what the element is and its station.
  void getHUDInfo(QString& text) const override;
};

/// A symmetric parabola of a length, centred on its PVI.
class ParaCurve : public PVI {
 public:
  explicit ParaCurve(Object* parent = nullptr) : PVI(parent, ElementKind::ParaCurve) {}
  LX_DOUBLE_ATTRIBUTE(Length, kLength)
};

/// Two parabolas meeting below the PVI: lengthIn before it, lengthOut after it.
class UnsymParaCurve : public PVI {
 public:
  explicit UnsymParaCurve(Object* parent = nullptr) : PVI(parent, ElementKind::UnsymParaCurve) {}
  LX_DOUBLE_ATTRIBUTE(LengthIn, kLengthIn)
  LX_DOUBLE_ATTRIBUTE(LengthOut, kLengthOut)
};

/// A circular vertical curve; computations take it as a plain PVI.
class CircCurve : public PVI {
 public:
  explicit CircCurve(Object* parent = nullptr) : PVI(parent, ElementKind::CircCurve) {}
  LX_DOUBLE_ATTRIBUTE(Length, kLength)
  LX_DOUBLE_ATTRIBUTE(Radius, kRadius)
};

class ProfAlign : public Object {
 public:
  explicit ProfAlign(Object* parent = nullptr);

  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)

  [[nodiscard]] OwnedList<PVI>& PVIElements() { return elements_; }
  [[nodiscard]] const OwnedList<PVI>& PVIElements() const { return elements_; }
  [[nodiscard]] static double GetStation(const PVI& element) { return element.getStation(); }
  [[nodiscard]] static double GetElev(const PVI& element) { return element.getElevation(); }

  void Copy(const ProfAlign& source);
  void toXml(FStream& out) const override;

 private:
  OwnedList<PVI> elements_;
};

/// A point of the vertical alignment's high or low points.
struct ProfileExtreme {
  double station;
  double elevation;
  bool isHigh;
};

class ProfAlignQV : public ProfAlign {
 public:
  using ProfAlign::ProfAlign;

  /// The profile's text, then the vertical alignment's name.
  void getHUDInfo(QString& text) const override;
  /// The owning alignment's distance of a station; the station less 0 when the vertical alignment is not in
  /// an alignment.
  [[nodiscard]] double StationToDistance(double station) const;
  /// Design elevation at a distance along the alignment; 1 on success, and only then is `elevation` set.
  int GetElevationAt(double* elevation, double distance) const;
  /// (elevation b - elevation a) / (distance b - distance a); `kUndefined` for distances closer than 0.00001.
  [[nodiscard]] double Grade(const PVI& a, const PVI& b) const;

  /// The 3D point at a distance along the alignment: its plan position on the centre line and the design
  /// elevation. 0 before the start, beyond the end or where there is no elevation.
  int PointAtDistance(Pnt& out, double distance) const;

  void ResetExtremes() { extremeIndex_ = 0; }
  /// The next high or low point; 0 when there are no more or fewer than two elements.
  int NextExtreme(double* station, double* elevation, int* isHigh);
  /// The first element that breaks the order of stations or overlaps a neighbour's curve; null when none.
  [[nodiscard]] const PVI* FindInconsistentPVI() const;

  /// The station and elevation ranges of the profile graph, from the high and low points.
  void ComputeBounds();
  /// The profile graph into the open segment: x the station, y the elevation times `exaggeration`. The
  /// axes go into the subsegment "axis" in the map's foreground colour index.
  void DrawGraph(QLMModel& model, double exaggeration, int foregroundColourIndex);
  /// The design line in 3D into the vertical alignment's own segment, a stretch in `viewRes` steps, with a
  /// marker at each tangent's ends. Nothing with fewer than two elements or without a segment.
  void DrawOnMap(QLMModel& model, int viewRes) const;
  [[nodiscard]] double GraphExaggeration() const { return exaggeration_; }
  [[nodiscard]] double GraphStationMin() const { return stationMin_; }
  [[nodiscard]] double GraphStationMax() const { return stationMax_; }
  [[nodiscard]] double GraphElevationMin() const { return elevationMin_; }
  [[nodiscard]] double GraphElevationMax() const { return elevationMax_; }

 private:
  struct Interval {
    int cur = -1;
    int next = -1;
  };
  [[nodiscard]] Interval FindInterval(double distance) const;
  [[nodiscard]] double DistanceOf(const PVI& element) const { return StationToDistance(element.getStation()); }
  bool TurningPoint(int index, double& station, double& elevation) const;
  /// Where an element's curve starts and ends, in its own measure (stations or distances) around `at`.
  struct CurveExtent {
    double start;
    double end;
  };
  [[nodiscard]] static std::optional<CurveExtent> CurveOf(const PVI& element, double at);
  void DrawGraphRange(QLMModel& model, double s1, double s2) const;
  void DrawMapRange(QLMModel& model, double d1, double d2, int viewRes) const;

  int extremeIndex_ = 0;
  double exaggeration_ = 1;
  double stationMin_ = 99999999.0;
  double stationMax_ = -99999999.0;
  double elevationMin_ = 99999999.0;
  double elevationMax_ = -99999999.0;
};

/// A ground profile: station and elevation pairs along the alignment.
class PntList2D : public Object {
 public:
  explicit PntList2D(Object* parent = nullptr) : Object(parent, ElementKind::PntList2D) {}
  /// Pairs of numbers; a last value without its partner is ignored.
  std::vector<std::pair<double, double>> points;
  void OnEndElement(std::string_view text) override;
  void toXml(FStream& out) const override;
};

class ProfSurf : public Object {
 public:
  explicit ProfSurf(Object* parent = nullptr) : Object(parent, ElementKind::ProfSurf) {}
  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)
  OwnedList<PntList2D> lists;
  void toXml(FStream& out) const override;
};

using ProfAlignCollectionQV = ElementMap<ProfAlignQV>;
using ProfSurfCollection = ElementMap<ProfSurf>;

class Profile : public Object {
 public:
  explicit Profile(Object* parent = nullptr);

  enum Attribute : int { kDesc, kName, kStaStart, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_INTEGER_ATTRIBUTE(State, kState)

  [[nodiscard]] ProfSurfCollection* GetProfSurfs() { return &surfs_; }
  [[nodiscard]] const ProfSurfCollection* GetProfSurfs() const { return &surfs_; }
  [[nodiscard]] ProfAlignCollectionQV* GetProfAligns() { return &aligns_; }
  [[nodiscard]] const ProfAlignCollectionQV* GetProfAligns() const { return &aligns_; }

  void toXml(FStream& out) const override;

 private:
  ProfSurfCollection surfs_;
  ProfAlignCollectionQV aligns_;
};

/// Reads the numbers of a text: as many as there are, stopping at the first word that is not one.
std::vector<double> ReadAllNumbers(std::string_view text);

}  // namespace lx
