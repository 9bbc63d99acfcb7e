#pragma once

/// The other elements of a LandXML design file: surfaces with their triangle definitions and source data,
/// parcels, plan features, units, the application entry, projects, roadways and HeXML points.

#include "landxml/collections.h"
#include "landxml/feature.h"
#include "landxml/point_elements.h"
#include "landxml/road_elements.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QLMModel;
struct QLMFigureVertex;

namespace lx {

struct SurfaceBuildContext;  // surface_elements.h

// ---------------------------------------------------------------------------------------------------------
// Surfaces

/// A vertex of a triangle definition: its id in the file and its position.
struct LXP {
  std::uint32_t id = 0;
  double northing = kUndefined;
  double easting = kUndefined;
  double elevation = kUndefined;
  bool loaded = false;

  /// Reads "northing easting [elevation]"; fewer than two numbers leave the position unset. Marks it loaded.
  void ReadText(std::string_view text);
};

/// The vertices of a definition, keyed by their whole id.
class LXPnts : public Object {
 public:
  explicit LXPnts(Object* parent = nullptr) : Object(parent, ElementKind::Pnts) {}
  std::unordered_map<std::uint32_t, LXP> points;
};

/// One triangle (or quadrilateral): three or four vertex ids.
struct Face {
  std::array<std::uint32_t, 4> vertices{};
  std::uint8_t count = 0;
  /// Reads up to four ids; fewer than three add nothing.
  void ReadText(std::string_view text);
};

class Faces : public Object {
 public:
  explicit Faces(Object* parent = nullptr) : Object(parent, ElementKind::Faces) {}
  enum Attribute : int { kName, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  /// The faces; one that was read with fewer than three ids has a count of 0 and is left out of `FaceCount`.
  std::vector<Face> Flist;
  [[nodiscard]] int FaceCount() const;
};

/// The triangles of a surface. Unloading drops its points and faces to free their memory; the surface
/// reads them again from its file when it needs them.
class Definition : public Object {
 public:
  explicit Definition(Object* parent = nullptr);
  ~Definition() override;
  enum Attribute : int { kSurfType, kArea2DSurf, kArea3DSurf, kElevMax, kElevMin, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_INTEGER_ATTRIBUTE(SurfType, kSurfType)

  [[nodiscard]] LXPnts* getPnts() const { return pnts_.get(); }
  void setPnts(std::unique_ptr<LXPnts> pnts);
  [[nodiscard]] NameMap<Faces>& getFaces() { return faces_; }
  [[nodiscard]] const NameMap<Faces>& getFaces() const { return faces_; }
  [[nodiscard]] int PointCount() const { return pnts_ ? static_cast<int>(pnts_->points.size()) : 0; }
  [[nodiscard]] int FaceCount() const;

  void CacheUnload() override;
  /// "Definition" with its attributes, the points ("Pnts") and every face collection ("Faces").
  void toXml(FStream& out) const override;

 private:
  std::unique_ptr<LXPnts> pnts_;
  NameMap<Faces> faces_;
};

/// The linework a surface was built from: chains by name. The document's figure collection owns it.
class SourceDataQV : public Object {
 public:
  explicit SourceDataQV(Object* parent = nullptr);
  NameMap<ChainQV> chains;
  [[nodiscard]] NameMap<ChainQV>& GetChains() { return chains; }
  [[nodiscard]] const NameMap<ChainQV>& GetChains() const { return chains; }
  /// The reader starts the element: a drawn element gets its own map segment ("geometry" colour 64),
  /// named after the count of source data made in this run.
  void BeginRead();
  /// The reader ends the element: a drawn element is marked as having its segment and visible, one being
  /// read is marked loaded.
  void EndRead();
  /// Drops every chain, empties the segment and redraws the map; flips the loaded flag.
  void CacheUnload() override;
  /// Always the empty element "SourceData": the chains are not written.
  void toXml(FStream& out) const override;
  /// How many source data objects were made in this run (never goes down).
  [[nodiscard]] static int ConstructedCount();
};

class Surface : public Object {
 public:
  explicit Surface(Object* parent = nullptr);
  ~Surface() override;
  enum Attribute : int { kName, kDesc, kOID, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(OID, kOID)
  LX_INTEGER_ATTRIBUTE(State, kState)
  /// The name as the surface library knows the surface.
  [[nodiscard]] std::string getNameChar() const { return getName().toStdString(); }

  [[nodiscard]] Definition* getDefinition() const { return definition_.get(); }
  void setDefinition(std::unique_ptr<Definition> definition);
  /// Hands the definition over, leaving the surface without one.
  std::unique_ptr<Definition> takeDefinition() { return std::move(definition_); }
  /// The surface's features, written after its definition.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }

 private:
  std::unique_ptr<Definition> definition_;
  FeatureCollection features_;
};

/// How a surface came about: 0 a LandXML definition, 1 a surface file, 2 the project's points.
enum class SurfaceSource : int { Definition = 0, File = 1, ProjectPoints = 2 };

/// A surface of the document: built in the surface library from its source, drawn into its own map segment
/// as faces, edges and contours by its display bits 0x200 (faces), 0x1000 (edges) and 0x2000 (contours).
/// The building and drawing are in surface_elements.cpp; see surface_elements.h for what they need.
class SurfaceQV : public Surface {
 public:
  using Surface::Surface;
  ~SurfaceQV() override;
  SurfaceSource sourceKind = SurfaceSource::Definition;
  /// The source data of the surface, held by the document's figure collection; null when none.
  SourceDataQV* sourceData = nullptr;
  [[nodiscard]] SourceDataQV* GetSourceData() const { return sourceData; }
  void SetSourceData(SourceDataQV* data) { sourceData = data; }
  /// True while the surface exists in the surface library under its name.
  bool built = false;
  SegmentKey facesKey = 0;     ///< The drawn triangle shell; 0 when none.
  SegmentKey contoursKey = 0;  ///< The "contours" subsegment; 0 when none.

  /// Builds, rebuilds (force 1) or clears the surface by its display bits, then redraws it. 0 when the
  /// build from the source failed or was cancelled: the surface is then unbuilt and undrawn.
  int Build(int force, const SurfaceBuildContext& context);
  int BuildFromDefinition(const SurfaceBuildContext& context, int preserveTriangles);
  int BuildFromProject(const SurfaceBuildContext& context);
  /// One figure's segments as breaklines of the open breakline list.
  void AddFigureBreaklines(const SurfaceBuildContext& context, const QLMFigureVertex* figure);
  /// Deletes the drawing and draws the faces and contours again by the display bits.
  void RefreshGraphics(const SurfaceBuildContext& context);
  /// Colours the drawn faces: one colour index per face, in face order.
  void SetFaceColours(const SurfaceBuildContext& context, const std::vector<int>& colours);
  /// The statistics, one line a value; empty when the surface is not built.
  [[nodiscard]] QString GetStatisticsText(const SurfaceBuildContext& context) const;
  void getHUDInfo(QString& text) const override;
  /// Makes the surface's map segment and clears its display bits.
  void CreateSurfaceSegment(QLMModel* model, QString name);
  /// Kind 0 writes "Surface" with its source data and definition; kinds 1 and 2 write nothing.
  void toXml(FStream& out) const override;
};

using SurfaceCollectionQV = ElementMap<SurfaceQV>;

class Surfaces : public Object {
 public:
  explicit Surfaces(Object* parent = nullptr) : Object(parent, ElementKind::Surfaces), surfaces_(this) {}
  enum Attribute : int { kDesc, kName, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_INTEGER_ATTRIBUTE(State, kState)
  [[nodiscard]] SurfaceCollectionQV* GetSurfaces() { return &surfaces_; }
  [[nodiscard]] const SurfaceCollectionQV* GetSurfaces() const { return &surfaces_; }
  /// The group's features, written after its surfaces.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }
  void toXml(FStream& out) const override;

 private:
  SurfaceCollectionQV surfaces_;
  FeatureCollection features_;
};

class SurfacesQV : public Surfaces {
 public:
  using Surfaces::Surfaces;
  /// The surface file the group was read from; empty for every other group.
  QString sourceFile;
  int OnGridClick(GridView*, int, int) override { return 0; }
  /// Reads a surface file into the surface library and makes a surface of kind 1 for each surface in it
  /// (but "." and "DOT"). False, with no surface made, when the file can't be read (`error` says why).
  bool LoadTwbFile(const SurfaceBuildContext& context, const QString& path, QString* error = nullptr);
  /// Makes the group's map segment, switched off, and sets the display bits 0x200 and 0x1000.
  void CreateGroupSegment(QLMModel* model, const QString& name);
};

/// The document's surface groups.
class SurfacesCollectionQV : public ElementMap<SurfacesQV> {
 public:
  using ElementMap::ElementMap;
  ~SurfacesCollectionQV() override;
  /// Removes the first group, in collection order, that holds surfaces of the kind (a group read from a
  /// surface file holds kind 1 even when the file had none), with every surface in it; with `group`, only
  /// that group, when it is in the collection and holds the kind. With a context, the group's surfaces also
  /// leave the surface library and the map, and the map is redrawn. False when no group was removed.
  bool RemoveBySourceKind(SurfaceSource kind, const SurfaceBuildContext* context = nullptr,
                          SurfacesQV* group = nullptr);
  /// A new group named after the file with the file's surfaces; null, with no group left, when the file
  /// can't be read (`error` says why).
  SurfacesQV* AddFromFile(const SurfaceBuildContext& context, const QString& path, QString* error = nullptr);
  /// A tap in the surface grid: passed on to the element remembered from an earlier tap, or the row's
  /// element is remembered.
  int OnGridClick(GridView* grid, int row, int column) override;
  /// Forgets the remembered element when it is the one being deleted.
  void Forget(const Object* element);

 private:
  Object* remembered_ = nullptr;
};

/// The linework of the document's surfaces, by surface name.
class FiguresCollectionQV : public ElementMap<SourceDataQV> {
 public:
  explicit FiguresCollectionQV(Object* parent = nullptr) : ElementMap(parent, ElementKind::Figures) {}
  /// The project's linework as the source data of one surface named after the main point group; the
  /// chains come from `writeChains` (the linework), this collection's own entries are not written.
  void toXml(FStream& out) const override;
  /// Writes every figure of the project as a Chain; unset: the surface has no chains.
  std::function<void(FStream&)> writeChains;
};

// ---------------------------------------------------------------------------------------------------------
// Parcels and plan features

class Parcel : public Object {
 public:
  explicit Parcel(Object* parent = nullptr);
  ~Parcel() override;
  enum Attribute : int {
    kName,
    kOID,
    kArea,
    kDesc,
    kDirClosure,
    kDistClosure,
    kOwner,
    kParcelType,
    kSetbackFront,
    kSetbackRear,
    kSetbackSide,
    kState,
    kTaxId,
    kClass,
    kAttributeCount
  };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Owner, kOwner)
  LX_DOUBLE_ATTRIBUTE(Area, kArea)

  [[nodiscard]] Center* getCenter() const { return center_.get(); }
  void setCenter(std::unique_ptr<Center> center);
  /// The boundary; null for a parcel read without one.
  [[nodiscard]] CoordGeomQV* getCoordGeom() const { return coordGeom_.get(); }
  void setCoordGeom(std::unique_ptr<CoordGeomQV> coordGeom);
  [[nodiscard]] CoordGeomQV* GetCoordGeom() const { return getCoordGeom(); }
  void SetCoordGeom(std::unique_ptr<CoordGeomQV> coordGeom) { setCoordGeom(std::move(coordGeom)); }
  /// A further child element, written after the boundary; null unless set.
  [[nodiscard]] Object* GetSubElement() const { return subElement_.get(); }
  void SetSubElement(std::unique_ptr<Object> element);

  void toXml(FStream& out) const override;

 private:
  std::unique_ptr<Center> center_;
  std::unique_ptr<CoordGeomQV> coordGeom_;
  std::unique_ptr<Object> subElement_;
};

class ParcelQV : public Parcel {
 public:
  using Parcel::Parcel;
  /// The end of the file's element: marks the parcel loaded and drawable.
  void OnEndElement(std::string_view text) override;
  /// Marks the parcel loaded and drawable; with a model, writes its name at its centre into its segment.
  void EndRead(QLMModel* model);
  /// The parcel's name and description.
  void getHUDInfo(QString& text) const override;
  /// The boundary drawn into the open segment; nothing without one.
  void DrawGeometry(QLMModel& model, int viewRes) const;
  /// The name as a text at the centre, in the parcel's segment; nothing without a segment or a centre.
  void DrawName(QLMModel& model) const;
};

using ParcelCollectionQV = ElementMap<ParcelQV>;

class ParcelsQV : public Object {
 public:
  explicit ParcelsQV(Object* parent = nullptr) : Object(parent, ElementKind::Parcels), parcels_(this) {}
  enum Attribute : int { kDesc, kName, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  [[nodiscard]] ParcelCollectionQV* GetParcels() { return &parcels_; }
  [[nodiscard]] const ParcelCollectionQV* GetParcels() const { return &parcels_; }
  /// The group's features, written after its parcels.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }
  void toXml(FStream& out) const override;
  void OnEndElement(std::string_view text) override;
  /// The end of the file's element: loaded, and drawable and shown when it is to be drawn.
  void EndRead();
  /// A tap on a parcel row (from row 1, column 0): the map shows that parcel when it is loaded, visible
  /// and drawn. 1 when handled.
  int OnGridClick(GridView* grid, int row, int column) override;

 private:
  ParcelCollectionQV parcels_;
  FeatureCollection features_;
};

class ParcelsCollectionQV : public ElementMap<ParcelsQV> {
 public:
  using ElementMap::ElementMap;
  int OnGridClick(GridView*, int, int) override { return 0; }
};

class PlanFeatureQV : public Object {
 public:
  explicit PlanFeatureQV(Object* parent = nullptr);
  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  [[nodiscard]] CoordGeomCollectionQV* GetCoordGeoms() { return &coordGeoms_; }
  [[nodiscard]] const CoordGeomCollectionQV* GetCoordGeoms() const { return &coordGeoms_; }
  void toXml(FStream& out) const override;

 private:
  CoordGeomCollectionQV coordGeoms_;
};

class PlanFeaturesQV : public Object {
 public:
  explicit PlanFeaturesQV(Object* parent = nullptr) : Object(parent, ElementKind::PlanFeatures) {}
  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  NameMap<PlanFeatureQV> features;
  void toXml(FStream& out) const override;
};

using PlanFeaturesCollectionQV = NameMap<PlanFeaturesQV>;

// ---------------------------------------------------------------------------------------------------------
// Units, application, project, roadways

/// A unit system (`Metric` or `Imperial`) with its enumerated units.
class UnitSystem : public Object {
 public:
  UnitSystem(Object* parent, ElementKind kind);
  enum Attribute : int {
    kAreaUnit,
    kLinearUnit,
    kVolumeUnit,
    kTemperatureUnit,
    kPressureUnit,
    kAngularUnit,
    kDirectionUnit,
    kAttributeCount
  };
  LX_INTEGER_ATTRIBUTE(AreaUnit, kAreaUnit)
  LX_INTEGER_ATTRIBUTE(LinearUnit, kLinearUnit)
  LX_INTEGER_ATTRIBUTE(VolumeUnit, kVolumeUnit)
  LX_INTEGER_ATTRIBUTE(TemperatureUnit, kTemperatureUnit)
  LX_INTEGER_ATTRIBUTE(PressureUnit, kPressureUnit)
  LX_INTEGER_ATTRIBUTE(AngularUnit, kAngularUnit)
  LX_INTEGER_ATTRIBUTE(DirectionUnit, kDirectionUnit)
  /// Metres in one linear unit; 1 when none is set.
  [[nodiscard]] virtual double LinearScale() const = 0;
  void toXml(FStream& out) const override;
};

class Metric : public UnitSystem {
 public:
  explicit Metric(Object* parent = nullptr) : UnitSystem(parent, ElementKind::Metric) {}
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  [[nodiscard]] double LinearScale() const override;
};

class Imperial : public UnitSystem {
 public:
  explicit Imperial(Object* parent = nullptr) : UnitSystem(parent, ElementKind::Imperial) {}
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  [[nodiscard]] double LinearScale() const override;
};

class Units : public Object {
 public:
  explicit Units(Object* parent = nullptr) : Object(parent, ElementKind::Units) {}
  [[nodiscard]] UnitSystem* getSelectedUnits() const { return selected_.get(); }
  void setSelectedUnits(std::unique_ptr<UnitSystem> units);
  /// Metres in the selected system's linear unit; 1 when there is none.
  [[nodiscard]] double getLinearScale() const;
  void toXml(FStream& out) const override;

 private:
  std::unique_ptr<UnitSystem> selected_;
};

class Application : public Object {
 public:
  explicit Application(Object* parent = nullptr) : Object(parent, ElementKind::Application) {}
  enum Attribute : int { kName, kDesc, kManufacturer, kVersion, kManufacturerURL, kTimeStamp, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Manufacturer, kManufacturer)
  LX_TEXT_ATTRIBUTE(Version, kVersion)
  LX_TEXT_ATTRIBUTE(ManufacturerURL, kManufacturerURL)
  LX_TEXT_ATTRIBUTE(TimeStamp, kTimeStamp)
  void toXml(FStream& out) const override;
};

class Project : public Object {
 public:
  explicit Project(Object* parent = nullptr) : Object(parent, ElementKind::Project) {}
  enum Attribute : int { kName, kDesc, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  void toXml(FStream& out) const override;
};

class Roadway : public Object {
 public:
  explicit Roadway(Object* parent = nullptr) : Object(parent, ElementKind::Roadway) {}
  enum Attribute : int { kName, kDesc, kAlignmentRefs, kStaStart, kStaEnd, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
};

class Roadways : public Object {
 public:
  explicit Roadways(Object* parent = nullptr) : Object(parent, ElementKind::Roadways) {}
  enum Attribute : int { kName, kDesc, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  NameMap<Roadway> roadway;  ///< The roadways of the group, by name.
};

// ---------------------------------------------------------------------------------------------------------
// HeXML points

/// A point of a HeXML file, kept as the texts it was read with.
class CHexPoint {
 public:
  virtual ~CHexPoint() = default;
  void SetUniqueID(const QString& value) { uniqueID_ = value; }
  void SetCode(const QString& value) { code_ = value; }
  void SetN(const QString& value) { n_ = value; }
  void SetE(const QString& value) { e_ = value; }
  void SetHghthO(const QString& value) { hghthO_ = value; }
  void SetHghtE(const QString& value) { hghtE_ = value; }
  [[nodiscard]] QString GetUniqueID() const { return uniqueID_; }
  [[nodiscard]] QString GetCode() const { return code_; }
  [[nodiscard]] QString GetN() const { return n_; }
  [[nodiscard]] QString GetE() const { return e_; }
  [[nodiscard]] QString GetHghthO() const { return hghthO_; }
  [[nodiscard]] QString GetHghtE() const { return hghtE_; }

 private:
  QString uniqueID_, code_, n_, e_, hghthO_, hghtE_;
};

class CHexPointCollection {
 public:
  virtual ~CHexPointCollection() = default;
  /// 1, and the point appended, unless it is null.
  int Add(std::unique_ptr<CHexPoint> point);
  [[nodiscard]] int GetCount() const { return static_cast<int>(points_.size()); }
  /// The point at an index below the count; null when the collection is empty.
  [[nodiscard]] CHexPoint* GetAt(int index) const;

 private:
  std::vector<std::unique_ptr<CHexPoint>> points_;
};

}  // namespace lx
