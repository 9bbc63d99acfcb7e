#pragma once

/// Grade models: road surfaces described as zones laid out from an alignment's centre line. Each zone has
/// a width and a vertical change (a grade in percent or a vertical offset) at its start and end stations,
/// and lists of changes along the way; zones follow each other outward in ascending priority. Side 1 lies
/// to the right of the alignment, side 2 to its left at negated offsets.

#include "landxml/alignment.h"
#include "landxml/collections.h"
#include "landxml/feature.h"

class QLMModel;

namespace lx {

/// Vertical value kinds of zones: 1 a grade in percent, 2 a vertical offset.
extern const Enumeration EnumZoneVertType;
enum ZoneVertType : int { kVertGrade = 1, kVertOffset = 2 };

/// A change of a zone's width over a station range.
class ZoneWidth : public Object {
 public:
  explicit ZoneWidth(Object* parent = nullptr) : Object(parent, ElementKind::ZoneWidth) {}
  enum Attribute : int { kStaStart, kStaEnd, kStartWidth, kEndWidth, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_DOUBLE_ATTRIBUTE(StaEnd, kStaEnd)
  LX_DOUBLE_ATTRIBUTE(StartWidth, kStartWidth)
  LX_DOUBLE_ATTRIBUTE(EndWidth, kEndWidth)
  void toXml(FStream& out) const override;
};

/// A change of a zone's vertical value over a station range.
class ZoneSlope : public Object {
 public:
  explicit ZoneSlope(Object* parent = nullptr) : Object(parent, ElementKind::ZoneSlope) {}
  enum Attribute : int {
    kStaStart,
    kStaEnd,
    kStartVertValue,
    kStartVertType,
    kEndVertValue,
    kEndVertType,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_DOUBLE_ATTRIBUTE(StaEnd, kStaEnd)
  LX_DOUBLE_ATTRIBUTE(StartVertValue, kStartVertValue)
  LX_INTEGER_ATTRIBUTE(StartVertType, kStartVertType)
  LX_DOUBLE_ATTRIBUTE(EndVertValue, kEndVertValue)
  LX_INTEGER_ATTRIBUTE(EndVertType, kEndVertType)
  void toXml(FStream& out) const override;
};

/// Cut and fill slopes over a station range.
class ZoneCutFill : public Object {
 public:
  explicit ZoneCutFill(Object* parent = nullptr) : Object(parent, ElementKind::ZoneCutFill) {}
  enum Attribute : int { kStaStart, kStaEnd, kCutSlope, kFillSlope, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_DOUBLE_ATTRIBUTE(StaEnd, kStaEnd)
  LX_DOUBLE_ATTRIBUTE(CutSlope, kCutSlope)
  LX_DOUBLE_ATTRIBUTE(FillSlope, kFillSlope)
  void toXml(FStream& out) const override;
};

class Zone : public Object {
 public:
  explicit Zone(Object* parent = nullptr) : Object(parent, ElementKind::Zone) {}
  enum Attribute : int {
    kName,
    kDesc,
    kPriority,
    kCategory,
    kStaStart,
    kStaEnd,
    kStartWidth,
    kStartVertValue,
    kStartVertType,
    kEndWidth,
    kEndVertValue,
    kEndVertType,
    kState,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(Priority, kPriority)
  LX_TEXT_ATTRIBUTE(Category, kCategory)
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_DOUBLE_ATTRIBUTE(StaEnd, kStaEnd)
  LX_DOUBLE_ATTRIBUTE(StartWidth, kStartWidth)
  LX_DOUBLE_ATTRIBUTE(StartVertValue, kStartVertValue)
  LX_INTEGER_ATTRIBUTE(StartVertType, kStartVertType)
  LX_DOUBLE_ATTRIBUTE(EndWidth, kEndWidth)
  LX_DOUBLE_ATTRIBUTE(EndVertValue, kEndVertValue)
  LX_INTEGER_ATTRIBUTE(EndVertType, kEndVertType)

  OwnedList<ZoneWidth> zonewidth;
  OwnedList<ZoneSlope> zoneslope;
  OwnedList<ZoneCutFill> zonecutfill;
  /// What the file gave the zone besides its changes (its materials, structures and features), kept as read
  /// and written after them.
  FeatureCollection kept;
  int colourIndex = 0;

  /// Whether the station lies in the zone's range, both ends included.
  [[nodiscard]] bool AppliesAt(double station) const;
  /// Width at a station: from the width change whose range holds it, else between the zone's own start
  /// and end widths.
  [[nodiscard]] double getWidthAtSta(double station) const;
  /// Vertical value at a station and the kind in force there, from the slope changes or the zone's own.
  [[nodiscard]] double getVertValueAtSta(double station, int* type) const;
  /// Cut and fill slopes of the change whose range holds the station; false when none does.
  bool getCutFillAtSta(double station, double* cut, double* fill) const;
  /// The vertical change across the zone: width times grade for a grade, the value for an offset.
  [[nodiscard]] double VerticalChange(double station, int atStation) const;
  [[nodiscard]] double Width(double station, int atStation) const;

  void Copy(const Zone& source);
  void toXml(FStream& out) const override;
};

class ZonesQV : public Object {
 public:
  explicit ZonesQV(Object* parent = nullptr) : Object(parent, ElementKind::Zones) {}
  enum Attribute : int { kName, kDesc, kSide, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  void setSide(int side) { attributes_.SetNumber(kSide, side); }
  /// 1 right, 2 left; 1 when the file gave none.
  [[nodiscard]] int getSide() const { return attributes_.Has(kSide) ? attributes_.Integer(kSide) : 1; }

  [[nodiscard]] OwnedList<Zone>& zone() { return zones_; }
  [[nodiscard]] const OwnedList<Zone>& zone() const { return zones_; }
  /// The group's hinges and features as the file gave them, written after its zones.
  FeatureCollection kept;
  /// The zones in ascending priority, one after another: null gives the first, a zone the one after it,
  /// and the last gives null. Zones of equal priority follow their order in the file.
  [[nodiscard]] Zone* getZoneByPriority(const Zone* after) const;
  /// Offset of a zone's outer edge from the centre line at a station (positive; the side decides where),
  /// the widths of the zones before it and its own added up. `atStation` 0 takes the zones' start values.
  [[nodiscard]] double getZoneOffset(const Zone* zone, double station, int atStation) const;
  /// Vertical offset of the zone's outer edge from the centre line; `inner`, when given, receives that of
  /// its inner edge.
  [[nodiscard]] double getZoneVertOffset(const Zone* zone, double station, double* inner, int atStation) const;
  /// Sets each zone's colour: 33 on, for side 1, and 23 on for side 2, in priority order.
  void SetZoneColours();
  /// The colours, and each zone's segment in the group's (made when missing) with its faces in the zone's
  /// colour, edges in the map's foreground and lines in colour 5.
  void SetZoneColours(QLMModel& model, int foregroundColourIndex);
  /// Each zone as a ribbon of quadrilaterals along the alignment, one every `step` of station (the last
  /// landing on the zone's end), into the zone's segment; heights from the design with `withElevation`,
  /// else 0; faces shown with `faces`.
  void DrawZones(QLMModel& model, const AlignmentQV& alignment, int withElevation, int faces, double step,
                 int foregroundColourIndex);
  /// The zones' profile at a station into the open segment: from (0, base) out to each zone's edge, the
  /// offsets negated on side 2, elevations times `exaggeration`, with a marker picture at each zone edge.
  void DrawSection(QLMModel& model, double station, double baseElevation, double exaggeration, int mode,
                   bool legacyBitmaps) const;
  /// Empties every zone's segment.
  void FlushZoneGraphics(QLMModel& model) const;
  /// The point at a station and offset, with the design elevation of the alignment's vertical alignment.
  int PointAt(const AlignmentQV& alignment, double station, double offset, Pnt& out) const;
  /// Adds the zones' outer edges at the station to a cross-section surface line.
  void ApplyToCrossSection(const AlignmentQV& alignment, double station, CrossSectSurfQV& surface) const;

  void Copy(const ZonesQV& source);
  void toXml(FStream& out) const override;

 private:
  OwnedList<Zone> zones_;
};

class GradeSurfaceQV : public Object {
 public:
  explicit GradeSurfaceQV(Object* parent = nullptr);
  ~GradeSurfaceQV() override;
  enum Attribute : int {
    kAlignmentRef,
    kStationAlignmentRef,
    kSurfaceType,
    kSurfaceRef,
    kName,
    kDesc,
    kState,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(AlignmentRef, kAlignmentRef)
  LX_TEXT_ATTRIBUTE(StationAlignmentRef, kStationAlignmentRef)
  LX_TEXT_ATTRIBUTE(SurfaceType, kSurfaceType)
  LX_TEXT_ATTRIBUTE(SurfaceRef, kSurfaceRef)
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)

  [[nodiscard]] Start* getStart() const { return start_.get(); }
  void setStart(std::unique_ptr<Start> start);
  [[nodiscard]] ElementList<ZonesQV>* GetZoneGroups() { return &groups_; }
  [[nodiscard]] const ElementList<ZonesQV>* GetZoneGroups() const { return &groups_; }
  /// The grade surface's features, written after its zone groups.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }

  /// Extents of the zones at a station: least and greatest offset (left negative) and vertical offset.
  double leastOffset = 99999999.0;
  double greatestOffset = -99999999.0;
  double leastVertOffset = 99999999.0;
  double greatestVertOffset = -99999999.0;
  void ComputeExtents(double station, int atStation);
  /// Every zone group as ribbons along the grade surface's alignment (`ZonesQV::DrawZones`), in the grade
  /// surface's segment, made in the nearest drawn holder's segment when missing. Nothing without the
  /// alignment. `step` is 5 m in the project's distance unit.
  void DrawZones(QLMModel& model, int withElevation, int faces, double step, int foregroundColourIndex);
  /// The zone groups' profiles at a station into the open segment, after computing the extents there.
  void DrawSections(QLMModel& model, double station, double exaggeration, int mode, bool legacyBitmaps);
  /// Empties the ribbons of every zone group.
  void FlushZoneGraphics(QLMModel& model) const;

  /// A cross-section surface line from the zones at a station. With `add` it goes into the alignment's cross
  /// section there (appended to its sections when there is none); without, into a new cross section handed
  /// to the caller through `made`, and the document stays as it was. Null without the alignment.
  CrossSectSurfQV* BuildCrossSection(double station, int add, std::unique_ptr<CrossSectQV>* made);

  void Copy(const GradeSurfaceQV& source);
  void toXml(FStream& out) const override;

 private:
  [[nodiscard]] AlignmentQV* Alignment() const;

  std::unique_ptr<Start> start_;
  ElementList<ZonesQV> groups_;
  FeatureCollection features_;
};

using GradeSurfaceCollectionQV = ElementMap<GradeSurfaceQV>;

class GradeModelQV : public Object {
 public:
  explicit GradeModelQV(Object* parent = nullptr) : Object(parent, ElementKind::GradeModel), surfaces_(this) {}
  enum Attribute : int { kDesc, kName, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  [[nodiscard]] GradeSurfaceCollectionQV* GetGradeSurfaces() { return &surfaces_; }
  [[nodiscard]] const GradeSurfaceCollectionQV* GetGradeSurfaces() const { return &surfaces_; }
  /// The grade model's features, written after its grade surfaces.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }
  void toXml(FStream& out) const override;

 private:
  GradeSurfaceCollectionQV surfaces_;
  FeatureCollection features_;
};

using GradeModelCollectionQV = ElementList<GradeModelQV>;

/// The alignment's vertical alignment for zones: the one chosen, else the first vertical alignment of the
/// first profile that has one, which then becomes the chosen one.
ProfAlignQV* ActiveProfAlign(AlignmentQV& alignment);

}  // namespace lx
