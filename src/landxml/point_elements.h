#pragma once

/// Point elements: `PointType`, the base of every element that is a position (a point, a geometry element's
/// start, end, centre or PI), `CgPoint`, the LandXML point, and `CgPoints`, the point group.
///
/// A position is read from the element's text, "northing easting [elevation]" in the project's unit, or
/// through its pntRef, the name of a point that holds the position. Coordinates that are not given are
/// `kUndefined`.

#include "landxml/collections.h"
#include "landxml/element.h"
#include "landxml/enumerations.h"

#include <QString>

#include <functional>
#include <string_view>

namespace lx {

class PointType : public Object {
 public:
  explicit PointType(Object* parent = nullptr, ElementKind kind = ElementKind::Unknown);

  enum Attribute : int {
    kName,
    kDesc,
    kCode,
    kState,
    kPntRef,
    kFeatureRef,
    kPointGeometry,
    kDTMAttribute,
    kTimeStamp,
    kRole,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }

  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Code, kCode)
  LX_INTEGER_ATTRIBUTE(State, kState)
  LX_TEXT_ATTRIBUTE(PntRef, kPntRef)
  LX_TEXT_ATTRIBUTE(FeatureRef, kFeatureRef)
  LX_INTEGER_ATTRIBUTE(PointGeometry, kPointGeometry)
  LX_INTEGER_ATTRIBUTE(DTMAttribute, kDTMAttribute)
  LX_TEXT_ATTRIBUTE(TimeStamp, kTimeStamp)
  LX_INTEGER_ATTRIBUTE(Role, kRole)

  [[nodiscard]] double getNorthing() const { return northing_; }
  [[nodiscard]] double getEasting() const { return easting_; }
  [[nodiscard]] double getElevation() const { return elevation_; }
  void setNorthing(double value) { setCoordinates(value, easting_, elevation_); }
  void setEasting(double value) { setCoordinates(northing_, value, elevation_); }
  void setElevation(double value) {
    NoteModelChange();
    elevation_ = value;
  }
  /// Sets the position; a changed northing or easting is told to `PlanPositionChanged`.
  void setCoordinates(double northing, double easting, double elevation);
  /// Both northing and easting are defined.
  [[nodiscard]] bool HasPlanPosition() const;

  /// Reads "northing easting [elevation]"; false, and nothing changed, when the text holds fewer than two
  /// numbers. A third number that is missing leaves the elevation undefined.
  bool ParseCoordinates(std::string_view text);
  /// Writes the position as the element's text; an undefined elevation is left out.
  void toStream(FStream& out) const;

  /// Takes the element's text as its position and marks it loaded.
  void OnEndElement(std::string_view text) override;
  /// Writes the element under its own name, with its attributes and position.
  void toXml(FStream& out) const override;

  /// Copies the attributes and the position.
  void Copy(const PointType& source);

 protected:
  /// Called after the northing or the easting changed, with the plan position held before.
  virtual void PlanPositionChanged(double oldNorthing, double oldEasting) {
    (void)oldNorthing;
    (void)oldEasting;
  }

 private:
  double northing_;
  double easting_;
  double elevation_;
};

/// The start, end, centre and PI of geometry elements.
class Start : public PointType {
 public:
  explicit Start(Object* parent = nullptr) : PointType(parent, ElementKind::Start) {}
};
class End : public PointType {
 public:
  explicit End(Object* parent = nullptr) : PointType(parent, ElementKind::End) {}
};
class Center : public PointType {
 public:
  explicit Center(Object* parent = nullptr) : PointType(parent, ElementKind::Center) {}
};
class POI : public PointType {
 public:
  explicit POI(Object* parent = nullptr) : PointType(parent, ElementKind::PI) {}
};

class CgPoint : public PointType {
 public:
  explicit CgPoint(Object* parent = nullptr);

  enum Attribute : int {
    kOID = PointType::kAttributeCount,
    kPntSurv,
    kZoneNumber,
    kSurveyHorizontalOrder,
    kSurveyVerticalOrder,
    kSurveyOrder,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }

  LX_TEXT_ATTRIBUTE(OID, kOID)
  LX_INTEGER_ATTRIBUTE(PntSurv, kPntSurv)
  LX_INTEGER_ATTRIBUTE(ZoneNumber, kZoneNumber)
  LX_TEXT_ATTRIBUTE(SurveyHorizontalOrder, kSurveyHorizontalOrder)
  LX_TEXT_ATTRIBUTE(SurveyVerticalOrder, kSurveyVerticalOrder)
  LX_TEXT_ATTRIBUTE(SurveyOrder, kSurveyOrder)

  /// The program's note of the point (not a LandXML attribute; the point's writer decides where it goes).
  [[nodiscard]] const QString& getNote() const { return note_; }
  void setNote(const QString& note) { note_ = note; }
  [[nodiscard]] bool hasValue_Note() const { return !note_.isEmpty(); }
  void resetValue_Note() { note_.clear(); }

  /// Position in the stake list; 0 when the point is not listed.
  [[nodiscard]] int GetStakeOrder() const { return stakeOrder_; }
  void SetStakeOrder(int order) { stakeOrder_ = order; }

  /// How `Distance` measures: in plan, or in space with the height difference as well.
  enum DistanceMode : int { kPlanDistance = 0, kSpatialDistance = 1 };
  /// Distance to another point: in plan, or in space when both have a height (in plan when either has
  /// none); `kUndefined` when either lacks a plan position.
  [[nodiscard]] double Distance(const PointType& other, int mode = kPlanDistance) const;

  /// WGS 84 latitude and longitude in decimal degrees, ellipsoidal height and the three standard deviations of
  /// the position in metres, whatever the project's unit; all `kUndefined` until set.
  void SetGeodetic(double latitude, double longitude, double height, double sigmaNorth, double sigmaEast,
                   double sigmaHeight);
  [[nodiscard]] double getLatitude() const { return latitude_; }
  [[nodiscard]] double getLongitude() const { return longitude_; }
  [[nodiscard]] double getEllipsoidHeight() const { return height_; }
  [[nodiscard]] double getSigmaNorth() const { return sigmaNorth_; }
  [[nodiscard]] double getSigmaEast() const { return sigmaEast_; }
  [[nodiscard]] double getSigmaHeight() const { return sigmaHeight_; }

  /// Copies attributes, position, note, stake order and geodetic values.
  void Copy(const CgPoint& source);

 private:
  QString note_;
  int stakeOrder_ = 0;
  double latitude_;
  double longitude_;
  double height_;
  double sigmaNorth_;
  double sigmaEast_;
  double sigmaHeight_;
};

/// The LandXML point group: its attributes and the number of CgPoint elements it was read with. The
/// program's group (which holds its points) derives from it.
class CgPoints : public Object {
 public:
  explicit CgPoints(Object* parent = nullptr) : Object(parent, ElementKind::CgPoints) {}

  enum Attribute : int { kDesc, kName, kState, kCode, kZoneNumber, kDTMAttribute, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }

  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_INTEGER_ATTRIBUTE(State, kState)
  LX_TEXT_ATTRIBUTE(Code, kCode)
  LX_INTEGER_ATTRIBUTE(ZoneNumber, kZoneNumber)
  LX_INTEGER_ATTRIBUTE(DTMAttribute, kDTMAttribute)

  virtual void setCount(int count) { count_ = count; }
  [[nodiscard]] virtual int getCount() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace lx
