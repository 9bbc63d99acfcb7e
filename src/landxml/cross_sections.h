#pragma once

/// Cross sections of an alignment: at a station, one or more surface lines of (offset, elevation) pairs,
/// offsets positive to the right.

#include "landxml/collections.h"
#include "landxml/feature.h"
#include "landxml/profile.h"
#include "platform/survey/pnt.h"

#include <QStringList>

#include <utility>
#include <vector>

class QLMModel;

namespace lx {

class CrossSectSurfQV : public Object {
 public:
  explicit CrossSectSurfQV(Object* parent = nullptr) : Object(parent, ElementKind::CrossSectSurf) {}
  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)

  OwnedList<PntList2D> lists;
  /// The line's features, written after its point lists.
  FeatureCollection features;
  /// Set on surface lines built from zones.
  int fromZones = 0;
  double cutSlope = kUndefined;
  double fillSlope = kUndefined;

  /// "name (description)", or the name alone.
  [[nodiscard]] QString Label() const;
  /// Number of vertices over all point lists.
  [[nodiscard]] int getCount() const;
  /// Offset and elevation of the n-th vertex; false when there is none.
  bool getOffsetElevAt(int index, double& offset, double& elevation) const;
  /// The elevation at an offset, interpolated along the first point list whose offsets span it; false when
  /// no list does.
  bool ElevationAtOffset(double offset, double& elevation) const;
  /// The index of the first vertex within half a millimetre of the offset; -1 when there is none.
  [[nodiscard]] int VertexIndexAt(double offset) const;
  /// The plan point of a vertex, moved out by `extraOffset` (away from the centre on the left with `side`
  /// set), with the vertex's elevation. 0 off the alignment or for a vertex that isn't there.
  int GetPointAtOffset(Pnt& out, int index, double extraOffset, int side) const;
  void getHUDInfo(QString& text) const override;
  void toXml(FStream& out) const override;
  /// The extents of the vertices: offsets into `offsetMin`/`offsetMax`, elevations likewise; false when
  /// there are none.
  bool CalcMinMax(double& offsetMin, double& offsetMax, double& elevationMin, double& elevationMax) const;
  /// The profile of the line into the open segment: (offset, elevation x `exaggeration`, 0) for each
  /// vertex, one polyline for each point list, and a marker picture at each vertex.
  void DrawSection(QLMModel& model, double exaggeration, bool legacyBitmaps) const;
  /// The line on the plan map into the open segment, through the plan points of its vertices up to the
  /// first that has none.
  void DrawPlanLine(QLMModel& model) const;
};

class CrossSectQV : public Object {
 public:
  explicit CrossSectQV(Object* parent = nullptr) : Object(parent, ElementKind::CrossSect), surfaces_(this) {}
  enum Attribute : int {
    kSta,
    kAngleSkew,
    kAreaCut,
    kAreaFill,
    kCentroidCut,
    kCentroidFill,
    kDesc,
    kName,
    kSectType,
    kVolumeCut,
    kVolumeFill,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(Sta, kSta)
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)

  [[nodiscard]] ElementList<CrossSectSurfQV>* GetSurfaces() { return &surfaces_; }
  [[nodiscard]] const ElementList<CrossSectSurfQV>* GetSurfaces() const { return &surfaces_; }
  /// The cross section's features, written after its surface lines.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }
  [[nodiscard]] CrossSectSurfQV* FindSurfaceByLabel(const QString& label) const;
  /// The station as the files write it, three decimals.
  [[nodiscard]] QString GetStationText() const;
  /// Called at the end of the file's element: marks it loaded, drawn and visible.
  void EndRead(QLMModel* model = nullptr);
  /// Opens and closes the cross section's own segment; the surface lines draw themselves.
  void DrawGeometry(QLMModel& model) const;
  void getHUDInfo(QString& text) const override;
  void toXml(FStream& out) const override;

 private:
  ElementList<CrossSectSurfQV> surfaces_;
  FeatureCollection features_;
};

class CrossSectsQV : public Object {
 public:
  explicit CrossSectsQV(Object* parent = nullptr) : Object(parent, ElementKind::CrossSects) {}
  enum Attribute : int {
    kDesc,
    kName,
    kState,
    kCalcMethod,
    kCurveCorrection,
    kSwellFactor,
    kShrinkFactor,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)

  [[nodiscard]] OwnedList<CrossSectQV>& GetSections() { return sections_; }
  [[nodiscard]] const OwnedList<CrossSectQV>& GetSections() const { return sections_; }
  /// The container's features, written after its cross sections.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }
  [[nodiscard]] CrossSectQV* FindAtStation(double station) const;
  [[nodiscard]] CrossSectQV* FindNext(double station) const;
  [[nodiscard]] CrossSectQV* FindPrevious(double station) const;
  /// The container's segment, named `name` in the open segment, with its line and marker colours.
  void CreateSectionsSegment(QLMModel& model, const QString& name, int foregroundColourIndex);
  void toXml(FStream& out) const override;

 private:
  OwnedList<CrossSectQV> sections_;
  FeatureCollection features_;
};

}  // namespace lx
