#include "landxml/document.h"

#include "landxml/surface_elements.h"
#include "landxml/texts.h"
#include "map/model.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lx {

namespace {

constexpr AttributeSpec kDocumentAttributes[] = {
    {"date", AttributeType::Text},     {"time", AttributeType::Text},        {"version", AttributeType::Text},
    {"language", AttributeType::Text}, {"readOnly", AttributeType::Boolean}, {"LandXMLId", AttributeType::Integer},
    {"crc", AttributeType::Integer},
};

/// Live documents, so that a deleted alignment is forgotten by whichever document made it current.
std::vector<LXDocQV*>& Documents() {
  static std::vector<LXDocQV*> documents;
  return documents;
}

}  // namespace

const AttributeTable LXDoc::kTable{nullptr, kDocumentAttributes};

void CgPointsCollectionQV::UnloadDesignGroups() {
  for (auto& entry : *this)
    if (entry.value && entry.value->hasFlag(kFlagLoaded) && !entry.value->IsMainGroup()) entry.value->CacheUnload();
}

// ---------------------------------------------------------------------------------------------------------
// LXDoc

LXDoc::LXDoc() : Object(nullptr, ElementKind::LandXML) { setFlags(5); }

LXDoc::~LXDoc() = default;

void LXDoc::ResetUnits() {
  units_ = std::make_unique<ElementList<Units>>(this, ElementKind::Units);
  units_->setFlag(kFlagLoaded);
}
void LXDoc::ResetProject() {
  project_ = std::make_unique<ElementMap<Project>>(this, ElementKind::Project);
  project_->setFlag(kFlagLoaded);
}
void LXDoc::ResetApplication() {
  application_ = std::make_unique<ElementList<Application>>(this, ElementKind::Application);
  application_->setFlag(kFlagLoaded);
}
void LXDoc::ResetRoadways() {
  roadways_ = std::make_unique<ElementMap<Roadways>>(this, ElementKind::Roadways);
  roadways_->setFlag(kFlagLoaded);
}

void LXDoc::lowInit() {
  ResetUnits();
  ResetProject();
  ResetApplication();
  ResetRoadways();
}

void LXDoc::DeleteInternals() {
  units_.reset();
  project_.reset();
  application_.reset();
  roadways_.reset();
}

// ---------------------------------------------------------------------------------------------------------
// LXDocQV

LXDocQV::LXDocQV() {
  static const bool listening = [] {
    AlignmentQV::SetDeletionListener(&Documents(), [](const AlignmentQV* alignment) {
      for (LXDocQV* document : Documents())
        if (document->currentAlignment_ == alignment) document->currentAlignment_ = nullptr;
    });
    return true;
  }();
  (void)listening;
  Documents().push_back(this);
  now_ = [] { return QDateTime::currentDateTime(); };
  lowInit();
}

LXDocQV::~LXDocQV() {
  DeleteInternals();
  std::erase(Documents(), this);
}

void LXDocQV::lowInit() {
  LXDoc::lowInit();
  currentAlignment_ = nullptr;
  figures_ = std::make_unique<FiguresCollectionQV>(this);
  figures_->setFlag(kFlagLoaded);
  alignments_ = std::make_unique<AlignmentsCollectionQV>(this, ElementKind::Alignments);
  alignments_->setFlag(kFlagLoaded);
  gradeModels_ = std::make_unique<GradeModelCollectionQV>(this, ElementKind::GradeModel);
  gradeModels_->setFlag(kFlagLoaded);
  surfaces_ = std::make_unique<SurfacesCollectionQV>(this, ElementKind::Surfaces);
  surfaces_->setFlag(kFlagLoaded);
  pointDatabase_ = nullptr;
  userSurfaces_ = nullptr;
  coordGeoms_ = std::make_unique<CoordGeomCollectionQV>(this, ElementKind::CoordgeomCollection);
  coordGeoms_->setFlag(kFlagLoaded);
  planFeatures_ = std::make_unique<PlanFeaturesCollectionQV>();
  parcels_ = std::make_unique<ParcelsCollectionQV>(this, ElementKind::Parcels);
  parcels_->setFlag(kFlagLoaded);
  pointGroups_ = std::make_unique<CgPointsCollectionQV>(this, ElementKind::CgPoints);
  pointGroups_->setFlag(kFlagLoaded);
  hexPoints_ = std::make_unique<CHexPointCollection>();
  applicationEntry_ = nullptr;
}

void LXDocQV::DeleteInternals() {
  figures_.reset();
  alignments_.reset();
  currentAlignment_ = nullptr;
  gradeModels_.reset();
  surfaces_.reset();
  pointDatabase_ = nullptr;
  userSurfaces_ = nullptr;
  coordGeoms_.reset();
  planFeatures_.reset();
  parcels_.reset();
  pointGroups_.reset();
  hexPoints_.reset();
  applicationEntry_ = nullptr;
  LXDoc::DeleteInternals();
}

void LXDocQV::CacheUnload() {
  if (segmentKey()) {
    if (model_ && model_->GetScene().Exists(segmentKey())) model_->GetScene().Delete(segmentKey());
    setSegmentKey(0);
    toggleFlag(kFlagSegment);
  }
  lowInit();
  toggleFlag(kFlagLoaded);
}

void LXDocQV::EnsureUserSurfaces() {
  if (!surfaces_) return;
  userSurfaces_ = surfaces_->Lookup(QStringLiteral("User Surfaces"));
  if (!userSurfaces_) {
    auto group = std::make_unique<SurfacesQV>(surfaces_.get());
    group->setName(QStringLiteral("User Surfaces"));
    group->setFlag(kFlagLoaded);
    userSurfaces_ = group.get();
    surfaces_->SetAt(QStringLiteral("User Surfaces"), std::move(group));
  }
  pointDatabase_ = userSurfaces_->GetSurfaces()->Lookup(QStringLiteral("Point Database"));
  if (!pointDatabase_) {
    auto surface = std::make_unique<SurfaceQV>(userSurfaces_->GetSurfaces());
    surface->setName(QStringLiteral("Point Database"));
    surface->setFlag(kFlagLoaded | kFlagSegment);
    surface->setVisible();
    surface->sourceKind = SurfaceSource::ProjectPoints;
    pointDatabase_ = surface.get();
    userSurfaces_->GetSurfaces()->SetAt(QStringLiteral("Point Database"), std::move(surface));
  }
}

void LXDocQV::InitDocument(int rebuild) {
  if (rebuild == 0 && hasFlag(kFlagLoaded)) CacheUnload();
  if (application()->IsEmpty()) {
    applicationEntry_ = application()->AddTail(std::make_unique<Application>(application()));
    SetApplicationInfo();
  }
  BuildSegments(rebuild);
  if (rebuild == 0) EnsureUserSurfaces();
  setFlag(kFlagSegment | kFlagLoaded);
}

void LXDocQV::ClearContents() {
  for (Object* collection : std::initializer_list<Object*>{units(), project(), application(), alignments_.get(),
                                                           pointGroups_.get(), gradeModels_.get(), parcels_.get(),
                                                           coordGeoms_.get(), figures_.get(), roadways()})
    DropSegment(collection);
  ResetUnits();
  ResetProject();
  ResetApplication();
  applicationEntry_ = nullptr;
  alignments_ = std::make_unique<AlignmentsCollectionQV>(this, ElementKind::Alignments);
  alignments_->setFlag(kFlagLoaded);
  currentAlignment_ = nullptr;
  if (pointGroups_) pointGroups_->UnloadDesignGroups();
  pointGroups_ = std::make_unique<CgPointsCollectionQV>(this, ElementKind::CgPoints);
  pointGroups_->setFlag(kFlagLoaded);
  hexPoints_ = std::make_unique<CHexPointCollection>();
  gradeModels_ = std::make_unique<GradeModelCollectionQV>(this, ElementKind::GradeModel);
  gradeModels_->setFlag(kFlagLoaded);
  parcels_ = std::make_unique<ParcelsCollectionQV>(this, ElementKind::Parcels);
  parcels_->setFlag(kFlagLoaded);
  coordGeoms_ = std::make_unique<CoordGeomCollectionQV>(this, ElementKind::CoordgeomCollection);
  coordGeoms_->setFlag(kFlagLoaded);
  // The surfaces' source data lives in the figure collection: drop the surfaces that use it first, with
  // their drawings and what the surface library built of them.
  if (surfaces_) {
    SurfaceBuildContext context;
    context.model = model_;
    surfaces_->RemoveBySourceKind(SurfaceSource::Definition, &context);
  }
  figures_ = std::make_unique<FiguresCollectionQV>(this);
  figures_->setFlag(kFlagLoaded);
  ResetRoadways();
  InitDocument(1);
}

CgPoint* LXDocQV::FindCgPoint(const QString& name) const {
  if (mainGroup_)
    if (CgPointQV* point = mainGroup_->Find(name)) return point;
  if (!pointGroups_) return nullptr;
  for (const auto& entry : *pointGroups_)
    if (entry.value)
      if (CgPointQV* point = entry.value->Find(name)) return point;
  return nullptr;
}

const PointType* LXDocQV::FindPointByName(const QString& name) const { return FindCgPoint(name); }

AlignmentQV* LXDocQV::FindAlignment(const QString& name) const {
  if (!alignments_) return nullptr;
  for (const auto& entry : *alignments_)
    if (entry.value)
      if (AlignmentQV* alignment = entry.value->GetAlignments()->Lookup(name)) return alignment;
  return nullptr;
}

void LXDocQV::SetApplicationInfo() {
  if (!applicationEntry_) return;
  applicationEntry_->resetValue_Name();
  applicationEntry_->resetValue_Version();
  applicationEntry_->resetValue_Desc();
  applicationEntry_->resetValue_Manufacturer();
  applicationEntry_->resetValue_ManufacturerURL();
  applicationEntry_->resetValue_TimeStamp();
  applicationEntry_->setName(identity_.title);
  applicationEntry_->setManufacturer(identity_.manufacturer);
  if (!identity_.manufacturerURL.isEmpty()) applicationEntry_->setManufacturerURL(identity_.manufacturerURL);
  applicationEntry_->setVersion(identity_.version);
}

void LXDocQV::EnsureUnits(int decimalDistanceUnit) {
  if (!units()->IsEmpty()) return;
  std::unique_ptr<UnitSystem> system;
  if (decimalDistanceUnit == 1) {
    auto metric = std::make_unique<Metric>();
    metric->setAreaUnit(1);
    metric->setLinearUnit(3);
    metric->setVolumeUnit(1);
    metric->setPressureUnit(3);
    system = std::move(metric);
  } else if (decimalDistanceUnit == 2 || decimalDistanceUnit == 4) {
    auto imperial = std::make_unique<Imperial>();
    imperial->setAreaUnit(2);
    // Unit 2 is the international foot and unit 4 the US survey foot.
    imperial->setLinearUnit(decimalDistanceUnit == 2 ? 2 : 1);
    imperial->setVolumeUnit(5);
    imperial->setPressureUnit(2);
    system = std::move(imperial);
  } else {
    return;
  }
  system->setAngularUnit(3);
  system->setDirectionUnit(3);
  auto entry = std::make_unique<Units>(units());
  entry->setSelectedUnits(std::move(system));
  units()->AddHead(std::move(entry));
}

void LXDocQV::toXml(FStream& out) const {
  const QDateTime now = now_ ? now_() : QDateTime::currentDateTime();
  const QString date = now.toString(QStringLiteral("yyyy'-'MM'-'dd"));
  const QString time = now.toString(QStringLiteral("HH':'mm':'ss"));
  out.write("<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.0\" ");
  out.write("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ");
  out.write(
      "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
      "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\"");
  AttributeValues values = attributes_;
  values.SetText(kDate, date);
  values.SetText(kTime, time);
  values.Write(kTable, out);
  out.write(">\n");
  const WriteSwitches& on = writeSwitches;
  auto* self = const_cast<LXDocQV*>(this);
  // Eleven parts on a scale of ten steps, as the window has always counted them.
  int steps = 0;
  const auto step = [&] {
    if (writeProgress_) writeProgress_->SetFraction(std::min(1.0, ++steps / 10.0));
  };
  if (writeProgress_) writeProgress_->SetText(CLoadStr(text::Saving));
  step();
  if (on.units && self->units()) self->units()->toXml(out);
  step();
  if (on.project && self->project()) self->project()->toXml(out);
  step();
  if (on.application && self->application()) self->application()->toXml(out);
  step();
  if (on.pointGroups && pointGroups_) pointGroups_->toXml(out);
  step();
  if (on.mainPointGroup && mainGroup_) mainGroup_->toXml(out);
  step();
  if (on.alignments && alignments_) alignments_->toXml(out);
  step();
  if (on.gradeModels && gradeModels_) gradeModels_->toXml(out);
  step();
  if (on.parcels && parcels_) parcels_->toXml(out);
  step();
  if (on.planFeatures && planFeatures_)
    for (const auto& entry : *planFeatures_)
      if (entry.value) entry.value->toXml(out);
  step();
  if (on.surfaces && surfaces_) surfaces_->toXml(out);
  step();
  if (on.figures && figures_) figures_->toXml(out);
  step();
  out.write("</LandXML>\n");
}

int LXDocQV::Save(const QString& path, int alignments, int mainPointGroup, int figures, int pointGroups,
                  int gradeModels, int parcels, ISaveTarget& target, IUserPrompt* prompt, int decimalDistanceUnit,
                  IProgress* progress) {
  const bool givenPath = !path.isEmpty();
  QString file = path;
  bool chosen = false;
  if (!givenPath) {
    file = target.GetLandXmlLayerFile();
    if (!file.isEmpty()) {
      // A file that does not name this program as its writer may hold surfaces and roadways that saving
      // does not write back: ask before overwriting it.
      const QString name = applicationEntry_ ? applicationEntry_->getName() : QString();
      const QString shortTitle = identity_.title.section(QLatin1Char(' '), -1);
      const bool ours = !name.isEmpty() && (name.contains(QStringLiteral("Quenterlode")) || name.contains(shortTitle));
      if (!ours) {
        const bool newFile = prompt && prompt->Ask(CLoadStr(text::OtherProgramFile), CLoadStr(text::SaveTitle));
        if (newFile) {
          file = target.ChooseFile();
          if (file.isEmpty()) return 0;
          chosen = true;
        }
        SetApplicationInfo();
      }
    } else {
      if (prompt) prompt->Tell(PromptKind::Information, CLoadStr(text::NoLandXmlFile), CLoadStr(text::SaveTitle));
      file = target.ChooseFile();
      if (file.isEmpty()) return 0;
      chosen = true;
    }
  }
  if (givenPath) SetApplicationInfo();
  EnsureUnits(decimalDistanceUnit);
  writeSwitches.project = 1;
  writeSwitches.application = 1;
  writeSwitches.pointGroups = pointGroups;
  writeSwitches.mainPointGroup = mainPointGroup;
  writeSwitches.alignments = alignments;
  writeSwitches.gradeModels = gradeModels;
  writeSwitches.parcels = parcels;
  writeSwitches.surfaces = 0;
  writeSwitches.figures = figures;
  FStream out(file);
  writeProgress_ = progress;
  toXml(out);
  writeProgress_ = nullptr;
  const WriteResult written = out.Close();
  if (!written) {
    if (prompt)
      prompt->Tell(PromptKind::Error, QSprintf(text::LandXmlNotWritten, file, written.error),
                   CLoadStr(text::SaveTitle));
    return 0;
  }
  if (chosen) target.ReloadLandXmlLayer(file);
  return 1;
}

}  // namespace lx
