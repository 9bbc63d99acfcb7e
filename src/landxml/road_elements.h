#pragma once

/// The horizontal geometry elements of alignments, parcels and plan features: lines, circular curves,
/// clothoid spirals and chains of points, each measured from its own start, and `CoordGeom`, the ordered
/// list of them. Distances and lengths are in the project's unit; directions are decimal degrees clockwise
/// from north; offsets are positive to the right; stations are the alignment's.

#include "landxml/arc_spiral.h"
#include "landxml/collections.h"
#include "landxml/point_elements.h"
#include "platform/survey/pnt.h"

#include <QStringList>

#include <memory>

class QLMModel;
struct QLMFigureVertex;

namespace lx {

/// What the geometry elements ask of the document: the point of a name, for point references and chains.
using PointFinder = std::function<const PointType*(const QString&)>;

/// An element's plan shape read once, for a search that asks one element about many points: what
/// `getDistanceOffsetAtPnt` would otherwise read from the element's points and attributes at every call.
/// Elements whose points refer to document points by name, and chains, are asked every time (`Asked`).
struct ElementShape {
  enum class Form { Asked, None, Line, Arc, Clothoid };
  Form form = Form::Asked;  ///< `None`: the element gives no station and offset.
  Pnt start;                ///< Where the element starts; undefined when its reach is not known.
  Pnt end;                  ///< A line's end.
  Arc arc;
  Clothoid clothoid;
  double reach = 0;  ///< No point of the element, nor the foot of a point on it, lies farther than this from `start`.
  // For `FootClearlyOff`: a line's unit direction, an arc's unit radials to its ends (north, east).
  double alongNorth = 0, alongEast = 0;
  double endNorth = 0, endEast = 0;

  /// True when the foot of the point lies on neither the element nor within `margin` of its ends, measured
  /// along it, without the trigonometry of `DistanceOffsetAtPnt`; false when that can't be told so cheaply.
  [[nodiscard]] bool FootClearlyOff(double easting, double northing, double margin) const;
};

/// The base of the four geometry elements: start and end points, the common attributes, and the station
/// and offset computations that alignments call on any element.
class CoordGeomType : public Object {
 public:
  CoordGeomType(Object* parent, ElementKind kind);
  ~CoordGeomType() override;

  enum Attribute : int { kName, kDesc, kState, kOID, kStaStart, kLength, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)
  LX_TEXT_ATTRIBUTE(OID, kOID)
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  void setLength(double value) { attributes_.SetNumber(kLength, value); }
  [[nodiscard]] bool hasValue_Length() const { return attributes_.Has(kLength); }
  void resetValue_Length() { attributes_.Reset(kLength); }
  /// The length as given, which a solved element's own length may differ from until it is solved again.
  [[nodiscard]] double LengthAttribute() const { return attributes_.Number(kLength); }

  [[nodiscard]] Start* getStart() const { return start_.get(); }
  /// Adopts the point; null removes the start.
  void setStart(std::unique_ptr<Start> start);
  [[nodiscard]] End* getEnd() const { return end_.get(); }
  void setEnd(std::unique_ptr<End> end);

  /// Plan length of the element; 0 when it can't be computed.
  [[nodiscard]] virtual double getLength() const;
  /// The point at a distance from the start and an offset (easting, northing and, where the element knows
  /// it, elevation). Distances before the start or beyond the end extend the element. 1 on success, else 0.
  virtual int getPntAtDistanceOffset(Pnt& out, double distance, double offset) const = 0;
  /// Distance from the start to the foot of a point and its offset. 1 on success, else 0.
  virtual int getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const = 0;
  /// The element's shape for repeated station searches; the base asks the element every time.
  [[nodiscard]] virtual ElementShape Shape() const { return {}; }
  /// `getDistanceOffsetAtPnt` through a shape that `Shape` gave while the element was as it is now.
  int DistanceOffsetAtPnt(const ElementShape& shape, double* along, double* offset, double easting,
                          double northing) const;
  /// Crossings of the endless line through `from` with the azimuth that lie on the element; the count.
  virtual int getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const;
  [[nodiscard]] virtual double getDirStart() const = 0;
  [[nodiscard]] virtual double getDirEnd() const = 0;
  /// Puts the start on the point (its reference, or each coordinate it has); with `setDirection` 1 also
  /// turns the element to start in `direction`; then solves the element again.
  virtual void UpdateStart(const PointType* start, double direction, int setDirection) = 0;
  /// Derives what the file left out (lengths, directions, radii, end points) from what it gave.
  virtual void Validate() = 0;

  /// The plan position of a point element, its reference resolved through the document.
  [[nodiscard]] Pnt PositionOf(const PointType* point) const;
  /// The point of a name in the document; null when none holds it or the element is not in a document.
  [[nodiscard]] const PointType* FindPoint(const QString& name) const;

  void OnEndElement(std::string_view text) override;
  void toXml(FStream& out) const override;

 protected:
  /// Writes the element's children between its tags.
  virtual void WriteChildren(FStream& out) const;
  void CopyBase(const CoordGeomType& source);
  /// Takes the start point's position, or its reference, or each coordinate it has.
  void MoveStartTo(const PointType* point);

 private:
  std::unique_ptr<Start> start_;
  std::unique_ptr<End> end_;
};

class Line : public CoordGeomType {
 public:
  explicit Line(Object* parent = nullptr);

  enum Attribute : int { kDir = CoordGeomType::kAttributeCount, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(Dir, kDir)

  /// Defaults: no points, no length, no direction, start station 0.
  void Init();
  void Copy(const Line& source);
  /// Length and direction from the start and end points.
  void UpdateLengthAndDir();
  /// Places the end from the start, the direction and the length; the end elevation is kept.
  void UpdateEndPoint();

  [[nodiscard]] double getLength() const override;
  int getPntAtDistanceOffset(Pnt& out, double distance, double offset) const override;
  int getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const override;
  [[nodiscard]] ElementShape Shape() const override;
  int getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const override;
  [[nodiscard]] double getDirStart() const override { return getDirection(); }
  [[nodiscard]] double getDirEnd() const override { return getDirection(); }
  /// The direction from start to end, or the Dir attribute when the points don't give one.
  [[nodiscard]] double getDirection() const;
  void UpdateStart(const PointType* start, double direction, int setDirection) override;
  void Validate() override;
};

/// Bits of `Curve::givenMask`: the values that define a curve; `CalcCurv` derives the others.
enum CurveGiven : unsigned {
  kCurveStart = 0x001,
  kCurveCenter = 0x002,
  kCurveEnd = 0x004,
  kCurveRotation = 0x008,
  kCurveRadius = 0x010,
  kCurveLength = 0x020,
  kCurveChord = 0x040,
  kCurveChordDir = 0x080,
  kCurveDegreeArc = 0x100,    ///< Degree of curve, arc definition: the angle of 100 units of arc.
  kCurveDegreeChord = 0x200,  ///< Degree of curve, chord definition: the angle of a 100-unit chord.
  kCurveDelta = 0x400,
  kCurveDirStart = 0x800,
};

class Curve : public CoordGeomType {
 public:
  explicit Curve(Object* parent = nullptr);
  ~Curve() override;

  enum Attribute : int {
    kRot = CoordGeomType::kAttributeCount,
    kRadius,
    kChord,
    kDelta,
    kTangent,
    kDirStart,
    kDirEnd,
    kCrvType,
    kExternal,
    kMidOrd,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_INTEGER_ATTRIBUTE(Rot, kRot)
  LX_DOUBLE_ATTRIBUTE(Radius, kRadius)
  LX_DOUBLE_ATTRIBUTE(Chord, kChord)
  LX_DOUBLE_ATTRIBUTE(Delta, kDelta)
  LX_DOUBLE_ATTRIBUTE(Tangent, kTangent)
  void setDirStart(double value) { attributes_.SetNumber(kDirStart, value); }
  [[nodiscard]] bool hasValue_DirStart() const { return attributes_.Has(kDirStart); }
  void resetValue_DirStart() { attributes_.Reset(kDirStart); }
  void setDirEnd(double value) { attributes_.SetNumber(kDirEnd, value); }
  [[nodiscard]] bool hasValue_DirEnd() const { return attributes_.Has(kDirEnd); }
  void resetValue_DirEnd() { attributes_.Reset(kDirEnd); }
  LX_TEXT_ATTRIBUTE(CrvType, kCrvType)
  LX_DOUBLE_ATTRIBUTE(External, kExternal)
  LX_DOUBLE_ATTRIBUTE(MidOrd, kMidOrd)

  [[nodiscard]] Center* getCenter() const { return center_.get(); }
  void setCenter(std::unique_ptr<Center> center);
  [[nodiscard]] POI* getPI() const { return pi_.get(); }
  void setPI(std::unique_ptr<POI> pi);

  /// Values that the curve editor shows but LandXML doesn't hold.
  unsigned givenMask = 0;
  double chordDir = kUndefined;
  double degreeD1 = kUndefined;  ///< Arc definition, degrees.
  double degreeD2 = kUndefined;  ///< Chord definition, degrees.

  void Init();
  /// The curve from a start about a centre to an end, clockwise with `clockwise` 1, else counter-clockwise.
  void Init(const Pnt& start, const Pnt& centre, const Pnt& end, int clockwise);
  void Copy(const Curve& source);
  /// Solves the curve from the values `givenMask` marks; 1 on success, 0 when they don't define a curve.
  int CalcCurv();
  /// The arc of the curve from its points and attributes; false when they don't define one.
  bool GetArc(Arc& arc) const;
  /// Start, centre and end of the curve as figure vertices: start and end of kind 0, the centre of kind 1
  /// (an arc about it); the centre takes the elevation halfway between the ends.
  struct Vertex {
    Pnt point;
    int kind;
  };
  [[nodiscard]] std::vector<Vertex> getSegment() const;

  [[nodiscard]] double getLength() const override;
  int getPntAtDistanceOffset(Pnt& out, double distance, double offset) const override;
  int getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const override;
  [[nodiscard]] ElementShape Shape() const override;
  int getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const override;
  [[nodiscard]] double getDirStart() const override;
  [[nodiscard]] double getDirEnd() const override;
  void UpdateStart(const PointType* start, double direction, int setDirection) override;
  void Validate() override;

 protected:
  void WriteChildren(FStream& out) const override;

 private:
  /// Fills every derived value from start, direction, sense, radius and central angle.
  void Solve(const Pnt& start, double dirStart, int rotation, double radius, double delta);

  std::unique_ptr<Center> center_;
  std::unique_ptr<POI> pi_;
};

/// Bits of `Spiral::spiralGivenMask`.
enum SpiralGiven : unsigned {
  kSpiralStart = 0x001,
  kSpiralRotation = 0x010,
  kSpiralLength = 0x020,
  kSpiralRadii = 0x040,
  kSpiralDirStart = 0x100,
};

class Spiral : public CoordGeomType {
 public:
  explicit Spiral(Object* parent = nullptr);
  ~Spiral() override;

  enum Attribute : int {
    kRadiusStart = CoordGeomType::kAttributeCount,
    kRadiusEnd,
    kRot,
    kSpiType,
    kTheta,
    kTotalX,
    kTotalY,
    kTanLong,
    kTanShort,
    kChord,
    kConstant,
    kDirStart,
    kDirEnd,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_INTEGER_ATTRIBUTE(Rot, kRot)
  LX_TEXT_ATTRIBUTE(SpiType, kSpiType)
  LX_DOUBLE_ATTRIBUTE(Theta, kTheta)
  LX_DOUBLE_ATTRIBUTE(TotalX, kTotalX)
  LX_DOUBLE_ATTRIBUTE(TotalY, kTotalY)
  LX_DOUBLE_ATTRIBUTE(TanLong, kTanLong)
  LX_DOUBLE_ATTRIBUTE(TanShort, kTanShort)
  LX_DOUBLE_ATTRIBUTE(Chord, kChord)
  LX_DOUBLE_ATTRIBUTE(Constant, kConstant)
  void setDirStart(double value) { attributes_.SetNumber(kDirStart, value); }
  [[nodiscard]] bool hasValue_DirStart() const { return attributes_.Has(kDirStart); }
  void resetValue_DirStart() { attributes_.Reset(kDirStart); }
  void setDirEnd(double value) { attributes_.SetNumber(kDirEnd, value); }
  [[nodiscard]] bool hasValue_DirEnd() const { return attributes_.Has(kDirEnd); }
  void resetValue_DirEnd() { attributes_.Reset(kDirEnd); }
  /// Radii; an infinite radius (a tangent end) reads and writes as "INF".
  [[nodiscard]] double getRadiusStart() const { return attributes_.Number(kRadiusStart); }
  [[nodiscard]] double getRadiusEnd() const { return attributes_.Number(kRadiusEnd); }
  void setRadiusStart(double value) { attributes_.SetNumber(kRadiusStart, value); }
  void setRadiusEnd(double value) { attributes_.SetNumber(kRadiusEnd, value); }
  [[nodiscard]] bool hasValue_RadiusStart() const { return attributes_.Has(kRadiusStart); }
  [[nodiscard]] bool hasValue_RadiusEnd() const { return attributes_.Has(kRadiusEnd); }
  [[nodiscard]] bool isRadiusStartInfinite() const;
  [[nodiscard]] bool isRadiusEndInfinite() const;
  void setRadiusStartInfinite(bool infinite);
  void setRadiusEndInfinite(bool infinite);

  [[nodiscard]] POI* getPI() const { return pi_.get(); }
  void setPI(std::unique_ptr<POI> pi);

  unsigned spiralGivenMask = 0;

  void Init();
  void Copy(const Spiral& source);
  /// Solves the clothoid from start, start direction, rotation, length and the two radii: end point, end
  /// direction, PI, theta, the tangents and the chord. 1 on success. Input that is not complete yet (no
  /// length, or no finite radius) returns 0 and clears `*status`, so that a caller tells the user only of
  /// input that is complete but gives no spiral.
  int CalcSpiral(int* status);
  /// The clothoid from the points and attributes; false when they don't define one.
  bool GetClothoid(Clothoid& clothoid) const;

  [[nodiscard]] double getLength() const override;
  int getPntAtDistanceOffset(Pnt& out, double distance, double offset) const override;
  int getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const override;
  [[nodiscard]] ElementShape Shape() const override;
  int getIntersect(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const override;
  [[nodiscard]] double getDirStart() const override;
  [[nodiscard]] double getDirEnd() const override;
  void UpdateStart(const PointType* start, double direction, int setDirection) override;
  void Validate() override;
  void OnStartElement(Attributes attributes) override;

 protected:
  void WriteChildren(FStream& out) const override;
  void WriteAttributes(FStream& out) const override;

 private:
  [[nodiscard]] static double Curvature(double radius, bool infinite);

  std::unique_ptr<POI> pi_;
  bool radiusStartInfinite_ = false;
  bool radiusEndInfinite_ = false;
};

/// A run of stored points named in order; a point whose geometry is 2 (curve) makes the leg through it an
/// arc through three points.
class Chain : public CoordGeomType {
 public:
  explicit Chain(Object* parent = nullptr);

  enum Attribute : int {
    kCode = CoordGeomType::kAttributeCount,
    kPointGeometry,
    kDTMAttribute,
    kTimeStamp,
    kRole,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Code, kCode)
  LX_INTEGER_ATTRIBUTE(PointGeometry, kPointGeometry)
  LX_INTEGER_ATTRIBUTE(DTMAttribute, kDTMAttribute)
  LX_TEXT_ATTRIBUTE(TimeStamp, kTimeStamp)
  LX_INTEGER_ATTRIBUTE(Role, kRole)

  QStringList names;

  void Copy(const Chain& source);

  /// One piece of the chain between resolved points: a straight leg, or an arc through three points.
  struct Leg {
    Pnt from;
    Pnt through;  ///< Arcs only.
    Pnt to;
    bool arc = false;
    Arc geometry;
    double length = 0;
  };
  /// The legs between the resolved points, for the length, the drawing and the stations alike: an arc where
  /// the leg's end is an arc point.
  [[nodiscard]] std::vector<Leg> Legs() const;

  [[nodiscard]] double getLength() const override;
  int getPntAtDistanceOffset(Pnt& out, double distance, double offset) const override;
  int getDistanceOffsetAtPnt(double* along, double* offset, double easting, double northing) const override;
  [[nodiscard]] double getDirStart() const override;
  [[nodiscard]] double getDirEnd() const override;
  void UpdateStart(const PointType* start, double direction, int setDirection) override;
  void Validate() override {}

  void OnEndElement(std::string_view text) override;

 protected:
  void WriteChildren(FStream& out) const override;

 private:
  struct Named {
    Pnt point;
    bool arcPoint;
  };
  [[nodiscard]] std::vector<Named> Resolved() const;
};

/// The ordered list of geometry elements.
class CoordGeom : public Object {
 public:
  explicit CoordGeom(Object* parent = nullptr);

  enum Attribute : int { kName, kDesc, kState, kOID, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)
  LX_TEXT_ATTRIBUTE(OID, kOID)

  [[nodiscard]] OwnedList<CoordGeomType>& GeomList() { return elements_; }
  [[nodiscard]] const OwnedList<CoordGeomType>& GeomList() const { return elements_; }
  /// Sum of the element lengths.
  [[nodiscard]] double getLength() const;

  void toXml(FStream& out) const override;

 private:
  OwnedList<CoordGeomType> elements_;
};

}  // namespace lx

namespace lx {

/// The program's geometry elements, as the reader and the editors make them.
class LineQV : public Line {
 public:
  using Line::Line;
  void getHUDInfo(QString& text) const override;
  /// Draws the line into the map segment that is open: a two-point polyline, nothing for a point.
  void DrawGeometry(QLMModel& model) const;
  /// New start and end points from the two positions, start station 0; gives the length.
  double SetEndPoints(const Pnt& start, const Pnt& end);
};
class CurveQV : public Curve {
 public:
  using Curve::Curve;
  void getHUDInfo(QString& text) const override;
  /// Draws the curve into the open segment as an arc through its start, middle and end.
  void DrawGeometry(QLMModel& model) const;
};
class SpiralQV : public Spiral {
 public:
  using Spiral::Spiral;
  void getHUDInfo(QString& text) const override;
  /// Traces a spiral with one tangent end from that end as a polyline of `viewRes` segments (at most 96).
  /// Spirals between two curves, of no length or with no radius are not drawn.
  void DrawGeometry(QLMModel& model, int viewRes) const;
};
class ChainQV : public Chain {
 public:
  using Chain::Chain;
  /// 1 when the chain names at least one point and every name is found.
  [[nodiscard]] int AllPointsExist() const;
  /// Azimuth from the first named point to the second, and from the last but one to the last; 0 when the
  /// chain has fewer than two names or either point is not found.
  [[nodiscard]] double StartAzimuth() const;
  [[nodiscard]] double EndAzimuth() const;
  /// Makes the chain's End refer to its last point; null when the list is empty or that point is not found.
  End* UpdateEnd();
  /// Draws each straight leg as its own polyline and each arc through its three points.
  void DrawGeometry(QLMModel& model) const;
};

class CoordGeomQV : public CoordGeom {
 public:
  using CoordGeom::CoordGeom;
  /// Deep copy: the attributes, and each chain, spiral, curve and line as an element of its own.
  void Copy(const CoordGeom& source);
  /// Station at which a new element would start: the end of the current last element, 0 for a CoordGeom
  /// that is not an alignment's.
  [[nodiscard]] double NextElementStation() const;
  /// Its name; an unnamed CoordGeom, as most are, gives the text of the alignment, parcel or plan feature
  /// that holds it.
  void getHUDInfo(QString& text) const override;
  void AddLine(const Pnt& start, const Pnt& end);
  /// Lines and arcs from a figure's vertices, from the first on; smoothed runs give no element.
  void BuildFromFigure(const QLMFigureVertex* first);
  /// An arc about a centre: the shorter way round, or the longer with `secondSense` (a figure's kind 2).
  void AddArcByCentre(const Pnt& start, const Pnt& centre, const Pnt& end, bool secondSense);
  /// An arc through a middle point; 0 when the three points lie on one line.
  int AddArcThreePoint(const Pnt& start, const Pnt& middle, const Pnt& end);
  /// Draws spirals, curves and lines into the open segment; chains are not drawn.
  void DrawGeometry(QLMModel& model, int viewRes) const;
};

/// The CoordGeoms of an alignment, a plan feature or the document.
using CoordGeomCollectionQV = ElementList<CoordGeomQV>;

}  // namespace lx
