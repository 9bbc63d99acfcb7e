#pragma once

/// The base of every element and collection of the LandXML document model: its parent, its kind, its state
/// flags, its map segment and its attributes, and the virtual operations that the reader, the writer, the
/// grids and the map call on any element.

#include "landxml/attributes.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace lx {

class FStream;
class PointType;
}  // namespace lx

class CSurveyUtility;

namespace lx {

/// The kind of an element: the index of its element name in the reader's table of names. Geometry code
/// switches on it; a few values also mark the program's own objects (figures 62, coordinate geometry 66).
enum class ElementKind : int {
  Alignments = 0,
  Alignment = 1,
  Definition = 2,
  F = 3,
  P = 4,
  Faces = 5,
  CgPoint = 6,
  CgPoints = 7,
  Surfaces = 8,
  Surface = 9,
  Pnts = 10,
  SourceData = 11,
  Chain = 12,
  Start = 13,
  End = 14,
  Center = 15,
  PI = 16,
  Spiral = 17,
  Curve = 18,
  Line = 19,
  IrregularLine = 20,
  CoordGeom = 21,
  GradeModel = 22,
  GradeSurface = 23,
  Zones = 24,
  Zone = 25,
  ZoneWidth = 26,
  ZoneHinge = 27,
  ZoneSlope = 28,
  ZoneMaterial = 29,
  ZoneCutFill = 30,
  ZoneCrossSectStructure = 31,
  PntList2D = 32,
  PlanFeatures = 33,
  PlanFeature = 34,
  Roadways = 35,
  Roadway = 36,
  Profile = 37,
  ProfAlign = 38,
  ProfSurf = 39,
  PVI = 40,
  ParaCurve = 41,
  UnsymParaCurve = 42,
  CircCurve = 43,
  CrossSects = 44,
  CrossSect = 45,
  CrossSectSurf = 46,
  Parcels = 47,
  Parcel = 48,
  LandXML = 49,
  Project = 50,
  Units = 51,
  Imperial = 52,
  Metric = 53,
  Application = 54,
  Author = 55,
  Contours = 56,
  Boundaries = 57,
  Breaklines = 58,
  DataPoints = 59,
  PointFiles = 60,
  DXFObject = 61,
  Figures = 62,
  Figure = 63,
  Automap = 64,
  MapView = 65,
  CoordgeomCollection = 66,
  HexagonLandXML = 67,
  Point = 68,
  Grid = 69,
  PointCode = 70,
  Unknown = 71,
};

inline constexpr int kElementNameCount = 71;

/// The element name of a kind as the files spell it; empty for `Unknown`.
[[nodiscard]] const char* ElementName(ElementKind kind);

/// The kind of an element name, compared without regard to letter case; `Unknown` for any other name.
[[nodiscard]] ElementKind FindElementKind(std::string_view name);

/// State flags of an element; a new element has 0x1 and 0x4. The display bits 0x200, 0x1000, 0x2000, 0x4000 and 0x8000
/// are set by the document on its collections and mean what each element's drawing makes of them.
enum ElementFlag : std::uint32_t {
  kFlagDrawn = 0x1,
  kFlagReading = 0x4,  ///< From construction until read; children attach only while set and 0x20 is clear.
  kFlagSegment = 0x8,  ///< The element has its map segment.
  kFlagLoaded = 0x20,
  kFlagDisplay200 = 0x200,
  kFlagChosen = 0x400,  ///< A parcel chosen in the parcels list.
  kFlagVisible = 0x800,
  kFlagDisplay1000 = 0x1000,
  kFlagDisplay2000 = 0x2000,
  kFlagDisplay4000 = 0x4000,
  kFlagDisplay8000 = 0x8000,
};

/// A key of the map's graphics; 0 when the element has no segment.
using SegmentKey = std::int64_t;

/// What an element's grid click needs of the grid it is shown in.
class GridView {
 public:
  virtual ~GridView() = default;
  /// The element kept as item data of a cell, or null.
  [[nodiscard]] virtual class Object* ItemData(int row, int column) const = 0;
  /// Fits the map view to a segment and redraws the map; a grid shown without a map does nothing.
  virtual void FitMapToSegment(std::int64_t segment) { (void)segment; }
};

class Object {
 public:
  explicit Object(Object* parent = nullptr, ElementKind kind = ElementKind::Unknown);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Writes the element, its attributes and its children. The base writes nothing.
  virtual void toXml(FStream& out) const;
  [[nodiscard]] virtual bool IsValid() const;
  /// A tap on a grid row showing this element; non-zero when it was handled.
  virtual int OnGridClick(GridView* grid, int row, int column);
  /// A pick on the map passed on to the element that asked for it (code and pick kind).
  virtual int InputCallback(int code, int kind);
  /// The text that the map's head-up display shows for the element; the base gives its name, if any.
  virtual void getHUDInfo(QString& text) const;
  /// Remembers the segment of the element's drawing. Drawing itself belongs to each element.
  virtual void CreateQLMSegment(const QString& name);
  virtual void CacheLoad();
  virtual void CacheUnload();

  /// Reads the LandXML attributes of the element's start tag through its attribute table.
  virtual void OnStartElement(Attributes attributes);
  /// Takes the element's text at its end tag; the base marks the element loaded.
  virtual void OnEndElement(std::string_view text);
  /// The point that a name refers to, for point references and chains: the document answers; every other
  /// element asks its parent. Null when there is none.
  [[nodiscard]] virtual const PointType* FindPointByName(const QString& name) const;
  /// The formatter of distances and stations for the map's information texts: the document's; null when
  /// the element is in no document that has one.
  [[nodiscard]] virtual const CSurveyUtility* Formatter() const;
  /// The attributes that this element reads, writes and copies. The base has none.
  [[nodiscard]] virtual const AttributeTable* GetAttributeTable() const;

  [[nodiscard]] Object* parent() const { return parent_; }
  void setParent(Object* parent) { parent_ = parent; }
  [[nodiscard]] ElementKind kind() const { return kind_; }
  void setKind(ElementKind kind) { kind_ = kind; }

  [[nodiscard]] std::uint32_t flags() const { return flags_; }
  void setFlags(std::uint32_t flags) { flags_ = flags; }
  void setFlag(std::uint32_t bits) { flags_ |= bits; }
  void clearFlag(std::uint32_t bits) { flags_ &= ~bits; }
  void toggleFlag(std::uint32_t bits) { flags_ ^= bits; }
  [[nodiscard]] bool hasFlag(std::uint32_t bits) const { return (flags_ & bits) == bits; }
  /// Open for children: read from a file and not yet ended.
  [[nodiscard]] bool isOpen() const { return hasFlag(kFlagReading) && !hasFlag(kFlagLoaded); }
  void setVisible() { setFlag(kFlagVisible); }
  void resetVisible() { clearFlag(kFlagVisible); }
  [[nodiscard]] bool isVisible() const { return hasFlag(kFlagVisible); }

  [[nodiscard]] SegmentKey segmentKey() const { return segmentKey_; }
  void setSegmentKey(SegmentKey key) { segmentKey_ = key; }

  [[nodiscard]] const AttributeValues& attributes() const { return attributes_; }
  [[nodiscard]] AttributeValues& attributes() { return attributes_; }
  /// Copies the attribute values of another element of the same table.
  void CopyAttributes(const Object& source) { attributes_ = source.attributes_; }

  /// The value of an attribute in a start tag's list, compared without regard to case; false when absent,
  /// and `value` is then left as it was.
  static bool xmlGetAttr(QString& value, const char* name, Attributes attributes);

 protected:
  /// Writes "<" and the element name, then every attribute that has a value, then ">".
  void WriteStartTag(FStream& out, const char* name) const;
  void WriteEndTag(FStream& out, const char* name) const;
  /// Writes every attribute that has a value; elements whose values need more than their table override it.
  virtual void WriteAttributes(FStream& out) const;

  AttributeValues attributes_;

 private:
  Object* parent_ = nullptr;
  ElementKind kind_ = ElementKind::Unknown;
  std::uint32_t flags_ = kFlagDrawn | kFlagReading;  // New elements are drawn once they are read.
  SegmentKey segmentKey_ = 0;
};

}  // namespace lx
