#pragma once

/// The project's LandXML document: the root of every design element of the open project (point groups,
/// alignments, surfaces, parcels, plan features, roadways, units and the application entry). Opening or
/// closing a project empties it and builds its default entries anew; the reader fills it and the writer
/// saves it.

#include "landxml/alignment.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/design_elements.h"
#include "landxml/grade_model.h"

#include <QDateTime>

#include <functional>
#include <memory>

class IProgress;

class IUserPrompt;
class QLMModel;

namespace lx {

/// The document's point groups read from design files.
class CgPointsCollectionQV : public ElementMap<CgPointsQV> {
 public:
  using ElementMap::ElementMap;
  int OnGridClick(GridView*, int, int) override { return 0; }
  /// Unloads every loaded group that is not kept in a point table.
  void UnloadDesignGroups();
};

/// One switch per part of the document that `toXml` writes, in the order it writes them.
struct WriteSwitches {
  int units = 1;  ///< Starts on: a file always says its units.
  int project = 0;
  int application = 0;
  int pointGroups = 0;
  int mainPointGroup = 0;
  int alignments = 0;
  int gradeModels = 0;
  int parcels = 0;
  int planFeatures = 1;  ///< Starts on: saving a file keeps the plan features it was read with.
  int surfaces = 0;
  int figures = 0;
};

/// The base document: units, projects, the application entry, roadways and the root's attributes.
class LXDoc : public Object {
 public:
  LXDoc();
  ~LXDoc() override;

  enum Attribute : int { kDate, kTime, kVersion, kLanguage, kReadOnly, kLandXMLId, kCrc, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Date, kDate)
  LX_TEXT_ATTRIBUTE(Time, kTime)
  LX_TEXT_ATTRIBUTE(Version, kVersion)
  LX_TEXT_ATTRIBUTE(Language, kLanguage)
  LX_BOOLEAN_ATTRIBUTE(ReadOnly, kReadOnly)
  LX_INTEGER_ATTRIBUTE(LandXMLId, kLandXMLId)
  LX_INTEGER_ATTRIBUTE(Crc, kCrc)

  [[nodiscard]] ElementList<Units>* units() { return units_.get(); }
  [[nodiscard]] ElementMap<Project>* project() { return project_.get(); }
  [[nodiscard]] ElementList<Application>* application() { return application_.get(); }
  [[nodiscard]] ElementMap<Roadways>* roadways() { return roadways_.get(); }

  WriteSwitches writeSwitches;

  /// Creates the base collections anew.
  virtual void lowInit();
  /// Deletes the base collections.
  virtual void DeleteInternals();

 protected:
  void ResetUnits();
  void ResetProject();
  void ResetApplication();
  void ResetRoadways();

 private:
  std::unique_ptr<ElementList<Units>> units_;
  std::unique_ptr<ElementMap<Project>> project_;
  std::unique_ptr<ElementList<Application>> application_;
  std::unique_ptr<ElementMap<Roadways>> roadways_;
};

/// The program's identity as the Application entry gives it.
struct ProgramIdentity {
  QString title = QStringLiteral("Quenterlode");
  QString manufacturer = QStringLiteral("Zandrovelle Software, Inc.");
  QString manufacturerURL;
  QString version = QStringLiteral(" 1.0.8.5");
};

/// What the document's map segments take from the screen: the map's text colour and the marker size.
struct DocumentDrawing {
  int textColourIndex = 0;  ///< 0 or 255 by the map colour setting.
  int machineType = 0;      ///< 1947 is the handheld with the smaller markers.
  double hiDpiScaleY = 1;   ///< The display's vertical scaling.
};

/// What saving needs of the screens and the project: the LandXML layer of the project and a file choice.
class ISaveTarget {
 public:
  virtual ~ISaveTarget() = default;
  /// The file of the project's first LandXML background layer, or empty.
  [[nodiscard]] virtual QString GetLandXmlLayerFile() const = 0;
  /// Registers the file that the document was just written to as the project's LandXML layer, without
  /// reading it, and writes the project file.
  virtual void ReloadLandXmlLayer(const QString& path) = 0;
  /// Lets the user choose a file to write; empty when cancelled.
  virtual QString ChooseFile() = 0;
};

class LXDocQV : public LXDoc {
 public:
  LXDocQV();
  ~LXDocQV() override;

  void lowInit() override;
  void DeleteInternals() override;
  void CacheUnload() override;
  /// Default entries: the Application entry, the "User Surfaces" group and its "Point Database" surface.
  /// `rebuild` is 0 for a full start (which unloads a loaded document first) and 1 after ClearContents.
  void InitDocument(int rebuild);
  /// Empties the project's content; the user surfaces and the other program-wide entries stay.
  void ClearContents();

  /// The map model that the document draws into, under its segment "lxdoc"; not owned (the map owns it).
  /// Without one the document builds no segments.
  void SetGraphicsModel(QLMModel* model, DocumentDrawing drawing = {});
  [[nodiscard]] QLMModel* GraphicsModel() const { return model_; }
  /// Forgets the map model at the program's exit.
  void DeleteGraphicsModel() { model_ = nullptr; }
  /// Draws what a design file brought: the alignments and the parcels, with `viewRes` pieces for a spiral.
  /// The design point groups draw through their drawer.
  void DrawDesign(int viewRes);
  /// Each alignment in its group's segment under "Alignment Collection".
  void DrawAlignments(int viewRes);
  /// The parcel groups and their parcels: each in its own segment, its boundary and its name at its
  /// centre; a hidden group's segment is switched off.
  void DrawParcels(int viewRes);
  /// Shows or hides a parcel group's segment by its visible flag.
  void ApplyParcelVisibility(const ParcelsQV& group);

  [[nodiscard]] AlignmentsCollectionQV* GetAlignments() const { return alignments_.get(); }
  [[nodiscard]] GradeModelCollectionQV* GetGradeModels() const { return gradeModels_.get(); }
  [[nodiscard]] SurfacesCollectionQV* GetSurfaces() const { return surfaces_.get(); }
  [[nodiscard]] PlanFeaturesCollectionQV* GetPlanFeatures() const { return planFeatures_.get(); }
  [[nodiscard]] ParcelsCollectionQV* GetParcels() const { return parcels_.get(); }
  [[nodiscard]] CgPointsCollectionQV* GetCgPoints() const { return pointGroups_.get(); }
  [[nodiscard]] CHexPointCollection* GetHexPoints() const { return hexPoints_.get(); }
  [[nodiscard]] FiguresCollectionQV* GetFigures() const { return figures_.get(); }
  [[nodiscard]] CoordGeomCollectionQV* GetCoordGeoms() const { return coordGeoms_.get(); }
  [[nodiscard]] SurfaceQV* GetPointDatabaseSurface() const { return pointDatabase_; }
  [[nodiscard]] Application* GetApplicationEntry() const { return applicationEntry_; }

  /// The project's own point group; not owned.
  [[nodiscard]] CgPointsQV* GetMainPointGroup() const { return mainGroup_; }
  void SetMainPointGroup(CgPointsQV* group) { mainGroup_ = group; }

  /// The alignment the program works with; cleared when that alignment is deleted.
  [[nodiscard]] AlignmentQV* GetCurrentAlignment() const { return currentAlignment_; }
  void SetCurrentAlignment(AlignmentQV* alignment) { currentAlignment_ = alignment; }

  /// The point of a name: the main group first, then every other group.
  [[nodiscard]] CgPoint* FindCgPoint(const QString& name) const;
  [[nodiscard]] const PointType* FindPointByName(const QString& name) const override;
  /// The first alignment of the name over all groups.
  [[nodiscard]] AlignmentQV* FindAlignment(const QString& name) const;

  /// The program's formatter, for the elements' information texts; not owned.
  void SetFormatter(const CSurveyUtility* formatter) { formatter_ = formatter; }
  [[nodiscard]] const CSurveyUtility* Formatter() const override { return formatter_; }

  void SetApplicationInfo();
  /// Adds a Units entry for the project's distance unit (1 metres, 2 international feet, 4 US survey feet)
  /// when there is none.
  void EnsureUnits(int decimalDistanceUnit);

  /// The clock of the root's date and time; tests set a fixed one.
  void SetDateTimeSource(std::function<QDateTime()> now) { now_ = std::move(now); }

  /// Saves the document. With an empty path the project's LandXML layer file is rewritten (after asking,
  /// when it may come from another program) or a file is chosen. 1 when the file was written; 0 when the
  /// user cancelled or the file could not be written (the user is told).
  /// The progress, when given, is titled "Saving the design file" and steps once before each part of the
  /// document is written and once after the last.
  int Save(const QString& path, int alignments, int mainPointGroup, int figures, int pointGroups, int gradeModels,
           int parcels, ISaveTarget& target, IUserPrompt* prompt, int decimalDistanceUnit,
           IProgress* progress = nullptr);
  void toXml(FStream& out) const override;

 private:
  void EnsureUserSurfaces();
  /// The segment "lxdoc" and the segment of each collection inside it.
  void BuildSegments(int rebuild);
  /// Deletes a collection's segment before the collection goes.
  void DropSegment(Object* collection);

  IProgress* writeProgress_ = nullptr;  ///< While Save writes.
  std::unique_ptr<FiguresCollectionQV> figures_;
  std::unique_ptr<AlignmentsCollectionQV> alignments_;
  std::unique_ptr<GradeModelCollectionQV> gradeModels_;
  std::unique_ptr<SurfacesCollectionQV> surfaces_;
  std::unique_ptr<CoordGeomCollectionQV> coordGeoms_;
  std::unique_ptr<PlanFeaturesCollectionQV> planFeatures_;
  std::unique_ptr<ParcelsCollectionQV> parcels_;
  std::unique_ptr<CgPointsCollectionQV> pointGroups_;
  std::unique_ptr<CHexPointCollection> hexPoints_;
  Application* applicationEntry_ = nullptr;
  SurfaceQV* pointDatabase_ = nullptr;
  SurfacesQV* userSurfaces_ = nullptr;
  CgPointsQV* mainGroup_ = nullptr;
  AlignmentQV* currentAlignment_ = nullptr;
  ProgramIdentity identity_;
  const CSurveyUtility* formatter_ = nullptr;
  std::function<QDateTime()> now_;
  QLMModel* model_ = nullptr;
  DocumentDrawing drawing_;
};

}  // namespace lx
