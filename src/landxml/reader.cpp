#include "landxml/reader.h"

#include "landxml/cross_sections.h"
#include "landxml/feature.h"
#include "landxml/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"

#include <QFile>

#include <expat.h>

#include <initializer_list>
#include <numbers>
#include <vector>

namespace lx {

namespace {

constexpr qint64 kChunkSize = 8096;
/// A chain's names longer than this are refused, as the chain editor can't show them.
constexpr std::size_t kLongestChainText = 16384;

void XMLCALL OnStart(void* reader, const XML_Char* name, const XML_Char** attributes) {
  static_cast<LandXML*>(reader)->StartElement(name, attributes);
}
void XMLCALL OnEnd(void* reader, const XML_Char* name) { static_cast<LandXML*>(reader)->EndElement(name); }
void XMLCALL OnText(void* reader, const XML_Char* text, int length) {
  static_cast<LandXML*>(reader)->CharacterData(text, length);
}

QString NameOr(Attributes attributes, const QString& fallback) {
  QString name;
  if (!Object::xmlGetAttr(name, "name", attributes)) return fallback;
  return name;
}

template <typename T, typename Map>
T* FindOrCreate(Map& map, Object* parent, const QString& key, bool setName, bool* created = nullptr) {
  if (T* found = map.Lookup(key)) {
    if (created) *created = false;
    return found;
  }
  auto element = std::make_unique<T>(parent);
  if (setName) element->setName(key);
  T* made = element.get();
  map.SetAt(key, std::move(element));
  if (created) *created = true;
  return made;
}

/// The file's angle units (the LandXML angular enumeration, counted from 1).
enum AngleUnit : int { kRadians = 1, kGrads = 2, kDecimalDegrees = 3, kPackedDegrees = 4 };

/// An angle of the file in decimal degrees, the form the design model holds.
double InDecimalDegrees(double value, int unit) {
  switch (unit) {
    case kRadians:
      return value * 180.0 / std::numbers::pi;
    case kGrads:
      return value * 0.9;
    case kPackedDegrees:
      return ddms2d(value);
    default:
      return value;
  }
}

/// Brings the attributes named by their indices from the file's angle unit into decimal degrees.
void ToDecimalDegrees(Object& element, std::initializer_list<int> indices, int unit) {
  if (unit == kDecimalDegrees || unit == 0) return;
  AttributeValues& values = element.attributes();
  for (int index : indices)
    if (values.Has(index)) values.SetNumber(index, InDecimalDegrees(values.Number(index), unit));
}

/// Makes an element that was read before open for children again.
void Reopen(Object* element) {
  element->clearFlag(kFlagLoaded);
  element->setFlag(kFlagReading);
}

}  // namespace

/// The open element of each kind that has children or text.
struct LandXML::Current {
  Alignments* alignments = nullptr;
  AlignmentQV* alignment = nullptr;
  int alignmentDepth = -1;
  Definition* definition = nullptr;
  Face* face = nullptr;
  LXP* point = nullptr;
  Faces* faces = nullptr;
  CgPointQV* cgPoint = nullptr;
  struct OpenGroup {
    CgPointsQV* group;
    int count;
  };
  std::vector<OpenGroup> cgPoints;  ///< Nested groups: the innermost last.
  SurfacesQV* surfaces = nullptr;
  int surfacesDepth = -1;
  SurfaceQV* surface = nullptr;
  int surfaceDepth = -1;
  LXPnts* pnts = nullptr;
  SourceDataQV* sourceData = nullptr;
  ChainQV* chain = nullptr;
  PointType* start = nullptr;
  PointType* end = nullptr;
  PointType* center = nullptr;
  PointType* pi = nullptr;
  SpiralQV* spiral = nullptr;
  CurveQV* curve = nullptr;
  LineQV* line = nullptr;
  CoordGeomQV* coordGeom = nullptr;
  PntList2D* pntList = nullptr;
  GradeModelQV* gradeModel = nullptr;
  GradeSurfaceQV* gradeSurface = nullptr;
  int gradeSurfaceDepth = -1;
  ZonesQV* zones = nullptr;
  Zone* zone = nullptr;
  Object* zoneChange = nullptr;
  CrossSectsQV* crossSects = nullptr;
  CrossSectQV* crossSect = nullptr;
  CrossSectSurfQV* crossSectSurf = nullptr;
  PlanFeaturesQV* planFeatures = nullptr;
  PlanFeatureQV* planFeature = nullptr;
  Roadways* roadways = nullptr;
  Roadway* roadway = nullptr;
  Profile* profile = nullptr;
  ProfAlignQV* profAlign = nullptr;
  ProfSurf* profSurf = nullptr;
  PVI* pvi = nullptr;
  ParcelsQV* parcels = nullptr;
  ParcelQV* parcel = nullptr;
  Units* units = nullptr;
  /// The angle and direction units that the file's unit element declares; 0 before one is read.
  int angularUnit = 0;
  int directionUnit = 0;
  std::unique_ptr<CHexPoint> hexPoint;
  /// The open elements of a feature being kept, the innermost last.
  std::vector<KeptElement*> kept;

  /// The feature collection that a "Feature" element opened now belongs to, or null.
  [[nodiscard]] FeatureCollection* OpenFeatures(int depth) const {
    if (!cgPoints.empty() && !cgPoint && cgPoints.back().group->isOpen()) return &cgPoints.back().group->Features();
    if (parcels && !parcel && parcels->isOpen()) return &parcels->Features();
    if (crossSectSurf && crossSectSurf->isOpen()) return &crossSectSurf->features;
    if (crossSect && crossSect->isOpen()) return &crossSect->Features();
    if (crossSects && crossSects->isOpen()) return &crossSects->Features();
    if (alignment && depth == alignmentDepth + 1) return &alignment->Features();
    if (alignments && !alignment) return &alignments->Features();
    if (surface && depth == surfaceDepth + 1) return &surface->Features();
    if (surfaces && depth == surfacesDepth + 1) return &surfaces->Features();
    if (gradeSurface && depth == gradeSurfaceDepth + 1) return &gradeSurface->Features();
    if (gradeModel && !gradeSurface) return &gradeModel->Features();
    return nullptr;
  }

  /// The collection of the zone group or zone that keeps an element opened now as read, or null: a group
  /// keeps its hinges and features, a zone its materials, structures and features.
  [[nodiscard]] FeatureCollection* OpenZoneKept(const char* name) const {
    const auto is = [name](const char* other) {
      return QByteArrayView(name).compare(QByteArrayView(other), Qt::CaseInsensitive) == 0;
    };
    if (zone) {
      const bool keeps = !zoneChange && (is("ZoneMaterial") || is("ZoneCrossSectStructure") || is("Feature"));
      return keeps ? &zone->kept : nullptr;
    }
    if (zones) return is("ZoneHinge") || is("Feature") ? &zones->kept : nullptr;
    return nullptr;
  }

  [[nodiscard]] CoordGeomType* Geometry() const {
    if (spiral) return spiral;
    if (curve) return curve;
    return line;
  }
};

LandXML::LandXML(IUserPrompt* prompt, IProgress* progress)
    : prompt_(prompt), progress_(progress), current_(std::make_unique<Current>()) {}

LandXML::~LandXML() = default;

int LandXML::GetAttribute(QString& value, const char* name, Attributes attributes) {
  return Object::xmlGetAttr(value, name, attributes) ? 1 : 0;
}

void LandXML::Fail(const QString& message) {
  errorText_ = message;
  if (prompt_) prompt_->Tell(PromptKind::Error, message, CLoadStr(text::ReaderTitle));
}

void LandXML::Progress(int textId) {
  if (!progress_) return;
  const Text* texts[] = {&text::ReadingAlignments, &text::ReadingPoints,  &text::ReadingSurfaces,
                         &text::ReadingSurface,    &text::ReadingParcels, &text::ReadingGradeModels};
  for (const Text* known : texts)
    if (known->id == textId) progress_->SetText(CLoadStr(*known));
}

bool LandXML::Load(const QString& path, LXDocQV& document, Units* unitsTarget) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
    Fail(QSprintf(text::FileNotOpened, path));
    return false;
  }
  return Parse([&](char* buffer, qint64 size) { return file.read(buffer, size); }, file.size(), document, unitsTarget);
}

bool LandXML::LoadBytes(const QByteArray& contents, LXDocQV& document, Units* unitsTarget) {
  qint64 at = 0;
  return Parse(
      [&](char* buffer, qint64 size) {
        const qint64 count = std::min(size, static_cast<qint64>(contents.size()) - at);
        std::memcpy(buffer, contents.constData() + at, static_cast<std::size_t>(count));
        at += count;
        return count;
      },
      contents.size(), document, unitsTarget);
}

bool LandXML::Parse(const std::function<qint64(char*, qint64)>& read, qint64 size, LXDocQV& document, Units* target) {
  document_ = &document;
  unitsTarget_ = target;
  errorText_.clear();
  *current_ = Current();
  if (progress_) progress_->SetText(CLoadStr(text::ReadingLandXml));

  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) return false;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // No external entity or parameter entity is ever fetched; internal entities are bounded by the parser's
  // amplification limits.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  std::vector<char> buffer(static_cast<std::size_t>(kChunkSize));
  qint64 done = 0;
  bool ok = true;
  while (true) {
    const qint64 count = read(buffer.data(), kChunkSize);
    const bool final = count < kChunkSize;
    if (XML_Parse(parser, buffer.data(), static_cast<int>(std::max<qint64>(count, 0)), final) == XML_STATUS_ERROR) {
      Fail(QSprintf(text::ParseError, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))),
                    static_cast<int>(XML_GetCurrentLineNumber(parser))));
      ok = false;
      break;
    }
    done += std::max<qint64>(count, 0);
    if (progress_ && size > 0) progress_->SetFraction(static_cast<double>(done) / static_cast<double>(size));
    if (final) break;
  }
  XML_ParserFree(parser);
  // Whatever the parse left open is closed, so that a later file doesn't attach to it.
  if (current_->hexPoint) current_->hexPoint.reset();
  *current_ = Current();
  document_ = nullptr;
  return ok;
}

void LandXML::CharacterData(const char* text, int length) {
  if (length > 0) text_.append(text, static_cast<std::size_t>(length));
}

void LandXML::StartElement(const char* name, const char** rawAttributes) {
  text_.clear();
  Attributes attributes = rawAttributes;
  Current& c = *current_;
  LXDocQV& doc = *document_;
  // A feature of a design element that keeps them, or a part of a zone that the program does not use, is
  // kept whole, whatever it holds.
  if (!c.kept.empty()) {
    KeptElement* parent = c.kept.back();
    parent->children.emplace_back(name, attributes);
    c.kept.push_back(&parent->children.back());
    ++depth_;
    return;
  }
  if (FeatureCollection* kept = c.OpenZoneKept(name)) {
    kept->emplace_back(name, attributes);
    c.kept.push_back(&kept->back());
    ++depth_;
    return;
  }
  if (QByteArrayView(name).compare("Feature", Qt::CaseInsensitive) == 0) {
    if (FeatureCollection* features = c.OpenFeatures(depth_)) {
      features->emplace_back(name, attributes);
      c.kept.push_back(&features->back());
      ++depth_;
      return;
    }
  }
  const ElementKind kind = lx::FindElementKind(name);
  switch (kind) {
    case ElementKind::LandXML:
      // A file names the program that wrote it; one that names none counts as another program's, whose
      // surfaces and roadways a save would not write back.
      if (depth_ == 0)
        if (Application* entry = doc.GetApplicationEntry()) entry->resetValue_Name();
      break;
    case ElementKind::Alignments: {
      Progress(text::ReadingAlignments.id);
      bool created = false;
      c.alignments = FindOrCreate<Alignments>(*doc.GetAlignments(), doc.GetAlignments(), NameOr(attributes, QString()),
                                              false, &created);
      if (created) doc.GetAlignments()->setFlag(kFlagLoaded);
      c.alignments->OnStartElement(attributes);
      break;
    }
    case ElementKind::Alignment: {
      if (!c.alignments) break;
      bool created = false;
      c.alignment = FindOrCreate<AlignmentQV>(*c.alignments->GetAlignments(), c.alignments,
                                              NameOr(attributes, QString()), true, &created);
      if (created) c.alignments->GetAlignments()->setFlag(kFlagLoaded);
      c.alignment->OnStartElement(attributes);
      c.alignmentDepth = depth_;
      break;
    }
    case ElementKind::Definition: {
      if (!c.surface || !c.surface->hasFlag(kFlagReading)) break;
      if (c.surface->getDefinition()) {
        c.definition = c.surface->getDefinition();
        break;
      }
      c.surface->setDefinition(std::make_unique<Definition>(c.surface));
      c.definition = c.surface->getDefinition();
      c.definition->OnStartElement(attributes);
      break;
    }
    case ElementKind::F: {
      if (!c.faces || !c.faces->isOpen()) break;
      c.faces->Flist.emplace_back();
      c.face = &c.faces->Flist.back();
      break;
    }
    case ElementKind::P: {
      QString id;
      if (!c.pnts || !c.pnts->isOpen() || !Object::xmlGetAttr(id, "id", attributes)) break;
      const auto value = ReadInteger(id.trimmed());
      if (!value || *value < 0 || *value > 0xFFFFFFFFll) break;
      // Points are keyed by their whole id.
      LXP& point = c.pnts->points[static_cast<std::uint32_t>(*value)];
      point = LXP{};
      point.id = static_cast<std::uint32_t>(*value);
      c.point = &point;
      break;
    }
    case ElementKind::Faces: {
      if (!c.definition || !c.definition->isOpen()) break;
      auto faces = std::make_unique<Faces>(c.definition);
      faces->OnStartElement(attributes);
      c.faces = faces.get();
      c.definition->getFaces().SetAt(NameOr(attributes, CLoadStr(text::DefaultFaces)), std::move(faces));
      break;
    }
    case ElementKind::CgPoint: {
      if (!c.cgPoints.empty()) {
        Current::OpenGroup& open = c.cgPoints.back();
        QString pointName;
        if (open.group->isOpen() && Object::xmlGetAttr(pointName, "name", attributes)) {
          auto point = std::make_unique<CgPointQV>(open.group);
          c.cgPoint = point.get();
          open.group->AddPoint(pointName, std::move(point));
        }
        if (c.cgPoint) c.cgPoint->OnStartElement(attributes);
        ++open.count;
      }
      break;
    }
    case ElementKind::CgPoints: {
      Progress(text::ReadingPoints.id);
      CgPointsCollectionQV& groups = *doc.GetCgPoints();
      const QString key = NameOr(attributes, CLoadStr(text::DefaultPoints));
      CgPointsQV* group = groups.Lookup(key);
      if (group) {
        // A second group of the same name adds its points to the first.
        Reopen(group);
      } else {
        auto made = std::make_unique<CgPointsQV>(&groups);
        group = made.get();
        groups.SetAt(key, std::move(made));
      }
      group->OnStartElement(attributes);
      c.cgPoints.push_back({group, 0});
      break;
    }
    case ElementKind::Surfaces: {
      Progress(text::ReadingSurfaces.id);
      c.surfaces =
          FindOrCreate<SurfacesQV>(*doc.GetSurfaces(), doc.GetSurfaces(), QStringLiteral("LandXML Surfaces"), false);
      c.surfaces->OnStartElement(attributes);
      c.surfacesDepth = depth_;
      break;
    }
    case ElementKind::Surface: {
      Progress(text::ReadingSurface.id);
      if (!c.surfaces) break;
      c.surface = FindOrCreate<SurfaceQV>(*c.surfaces->GetSurfaces(), c.surfaces,
                                          NameOr(attributes, CLoadStr(text::DefaultSurface)), true);
      c.surface->OnStartElement(attributes);
      c.surfaceDepth = depth_;
      break;
    }
    case ElementKind::Pnts: {
      if (!c.definition || !c.definition->isOpen()) break;
      if (!c.definition->getPnts()) c.definition->setPnts(std::make_unique<LXPnts>(c.definition));
      c.pnts = c.definition->getPnts();
      break;
    }
    case ElementKind::SourceData: {
      if (!c.surface || c.surface->flags() == 0) break;
      if (!c.surface->GetSourceData()) {
        auto data = std::make_unique<SourceDataQV>(doc.GetFigures());
        c.surface->sourceData = data.get();
        doc.GetFigures()->SetAt(c.surface->getName(), std::move(data));
      }
      c.sourceData = c.surface->GetSourceData();
      c.sourceData->BeginRead();
      break;
    }
    case ElementKind::Chain: {
      if (c.coordGeom && c.coordGeom->flags() != 0 && c.coordGeom->isOpen()) {
        auto chain = std::make_unique<ChainQV>(c.coordGeom);
        c.chain = chain.get();
        c.chain->OnStartElement(attributes);
        c.coordGeom->GeomList().AddTail(std::move(chain));
      } else if (c.sourceData && c.sourceData->isOpen()) {
        c.chain = FindOrCreate<ChainQV>(c.sourceData->chains, c.sourceData, NameOr(attributes, "Chain"), false);
        c.chain->OnStartElement(attributes);
      }
      break;
    }
    case ElementKind::Start: {
      auto start = std::make_unique<Start>();
      Start* made = start.get();
      if (CoordGeomType* geometry = c.Geometry()) {
        geometry->setStart(std::move(start));
      } else if (c.alignment && depth_ == c.alignmentDepth + 1) {
        // Only a Start that is the alignment's own child is its start.
        c.alignment->setStart(std::move(start));
      } else if (c.gradeSurface && depth_ == c.gradeSurfaceDepth + 1) {
        c.gradeSurface->setStart(std::move(start));
      } else {
        break;
      }
      c.start = made;
      made->OnStartElement(attributes);
      break;
    }
    case ElementKind::End: {
      CoordGeomType* geometry = c.Geometry();
      if (!geometry) break;
      geometry->setEnd(std::make_unique<End>());
      c.end = geometry->getEnd();
      c.end->OnStartElement(attributes);
      break;
    }
    case ElementKind::Center: {
      if (c.curve) {
        c.curve->setCenter(std::make_unique<Center>());
        c.center = c.curve->getCenter();
      } else if (c.parcel) {
        c.parcel->setCenter(std::make_unique<Center>());
        c.center = c.parcel->getCenter();
      } else {
        break;
      }
      c.center->OnStartElement(attributes);
      break;
    }
    case ElementKind::PI: {
      if (c.spiral) {
        c.spiral->setPI(std::make_unique<POI>());
        c.pi = c.spiral->getPI();
      } else if (c.curve) {
        c.curve->setPI(std::make_unique<POI>());
        c.pi = c.curve->getPI();
      } else {
        break;
      }
      c.pi->OnStartElement(attributes);
      break;
    }
    case ElementKind::Spiral:
    case ElementKind::Curve:
    case ElementKind::Line: {
      if (!c.coordGeom || !c.coordGeom->isOpen()) break;
      std::unique_ptr<CoordGeomType> element;
      if (kind == ElementKind::Spiral) {
        auto spiral = std::make_unique<SpiralQV>(c.coordGeom);
        c.spiral = spiral.get();
        element = std::move(spiral);
      } else if (kind == ElementKind::Curve) {
        auto curve = std::make_unique<CurveQV>(c.coordGeom);
        c.curve = curve.get();
        element = std::move(curve);
      } else {
        auto line = std::make_unique<LineQV>(c.coordGeom);
        c.line = line.get();
        element = std::move(line);
      }
      element->OnStartElement(attributes);
      // Directions and angles are held in decimal degrees whatever the file's units.
      if (kind == ElementKind::Line) {
        ToDecimalDegrees(*element, {Line::kDir}, c.directionUnit);
      } else if (kind == ElementKind::Curve) {
        ToDecimalDegrees(*element, {Curve::kDirStart, Curve::kDirEnd}, c.directionUnit);
        ToDecimalDegrees(*element, {Curve::kDelta}, c.angularUnit);
      } else {
        ToDecimalDegrees(*element, {Spiral::kDirStart, Spiral::kDirEnd}, c.directionUnit);
        ToDecimalDegrees(*element, {Spiral::kTheta}, c.angularUnit);
      }
      c.coordGeom->GeomList().AddTail(std::move(element));
      break;
    }
    case ElementKind::CoordGeom: {
      Object* owner = nullptr;
      if (c.alignment && c.alignment->flags() != 0)
        owner = c.alignment;
      else if (c.planFeature && c.planFeature->flags() != 0)
        owner = c.planFeature;
      else if (c.parcel && c.parcel->flags() != 0)
        owner = c.parcel;
      if (!owner || !owner->isOpen()) break;
      if (owner == c.parcel) {
        if (!c.parcel->getCoordGeom()) c.parcel->setCoordGeom(std::make_unique<CoordGeomQV>(c.parcel));
        c.coordGeom = c.parcel->getCoordGeom();
      } else {
        CoordGeomCollectionQV* list =
            owner == c.alignment ? c.alignment->GetCoordGeoms() : c.planFeature->GetCoordGeoms();
        c.coordGeom = list->AddTail(std::make_unique<CoordGeomQV>(list));
        list->setFlag(kFlagLoaded | kFlagSegment);
      }
      c.coordGeom->OnStartElement(attributes);
      break;
    }
    case ElementKind::GradeModel: {
      Progress(text::ReadingGradeModels.id);
      c.gradeModel = doc.GetGradeModels()->AddTail(std::make_unique<GradeModelQV>(doc.GetGradeModels()));
      c.gradeModel->OnStartElement(attributes);
      break;
    }
    case ElementKind::GradeSurface: {
      if (!c.gradeModel) break;
      auto surface = std::make_unique<GradeSurfaceQV>(c.gradeModel);
      GradeSurfaceCollectionQV& map = *c.gradeModel->GetGradeSurfaces();
      // The key is taken before the attributes are read: each grade surface gets a numbered default name.
      QString key = surface->getName();
      for (int n = 1; key.isEmpty() || map.Contains(key); ++n) key = QSprintf(text::DefaultGradeSurface, n);
      c.gradeSurface = surface.get();
      c.gradeSurfaceDepth = depth_;
      map.SetAt(key, std::move(surface));
      c.gradeSurface->OnStartElement(attributes);
      break;
    }
    case ElementKind::Zones: {
      if (!c.gradeSurface) break;
      c.zones = c.gradeSurface->GetZoneGroups()->AddTail(std::make_unique<ZonesQV>(c.gradeSurface));
      c.zones->OnStartElement(attributes);
      break;
    }
    case ElementKind::Zone: {
      if (!c.zones) break;
      c.zone = c.zones->zone().AddTail(std::make_unique<Zone>(c.zones));
      c.zone->OnStartElement(attributes);
      break;
    }
    case ElementKind::ZoneWidth:
      if (c.zone) c.zoneChange = c.zone->zonewidth.AddTail(std::make_unique<ZoneWidth>(c.zone));
      if (c.zone) c.zoneChange->OnStartElement(attributes);
      break;
    case ElementKind::ZoneSlope:
      if (c.zone) c.zoneChange = c.zone->zoneslope.AddTail(std::make_unique<ZoneSlope>(c.zone));
      if (c.zone) c.zoneChange->OnStartElement(attributes);
      break;
    case ElementKind::ZoneCutFill:
      if (c.zone) c.zoneChange = c.zone->zonecutfill.AddTail(std::make_unique<ZoneCutFill>(c.zone));
      if (c.zone) c.zoneChange->OnStartElement(attributes);
      break;
    case ElementKind::CrossSects: {
      if (!c.alignment || !c.alignment->isOpen()) break;
      c.crossSects = c.alignment->GetCrossSects();
      c.crossSects->OnStartElement(attributes);
      break;
    }
    case ElementKind::CrossSect: {
      if (!c.crossSects || !c.crossSects->isOpen()) break;
      c.crossSect = c.crossSects->GetSections().AddTail(std::make_unique<CrossSectQV>(c.crossSects));
      c.crossSect->OnStartElement(attributes);
      ToDecimalDegrees(*c.crossSect, {CrossSectQV::kAngleSkew}, c.angularUnit);
      break;
    }
    case ElementKind::CrossSectSurf: {
      if (!c.crossSect || !c.crossSect->isOpen()) break;
      c.crossSectSurf = c.crossSect->GetSurfaces()->AddTail(std::make_unique<CrossSectSurfQV>(c.crossSect));
      c.crossSectSurf->OnStartElement(attributes);
      break;
    }
    case ElementKind::PntList2D: {
      if (c.crossSectSurf && c.crossSectSurf->isOpen()) {
        c.pntList = c.crossSectSurf->lists.AddTail(std::make_unique<PntList2D>(c.crossSectSurf));
      } else if (c.profSurf && c.profSurf->isOpen()) {
        c.pntList = c.profSurf->lists.AddTail(std::make_unique<PntList2D>(c.profSurf));
      }
      break;
    }
    case ElementKind::PlanFeatures: {
      PlanFeaturesCollectionQV& groups = *doc.GetPlanFeatures();
      c.planFeatures =
          FindOrCreate<PlanFeaturesQV>(groups, &doc, NameOr(attributes, CLoadStr(text::DefaultPlanFeatures)), false);
      c.planFeatures->OnStartElement(attributes);
      break;
    }
    case ElementKind::PlanFeature: {
      if (!c.planFeatures) break;
      c.planFeature = FindOrCreate<PlanFeatureQV>(c.planFeatures->features, c.planFeatures,
                                                  NameOr(attributes, CLoadStr(text::DefaultPlanFeature)), true);
      c.planFeature->OnStartElement(attributes);
      break;
    }
    case ElementKind::Roadways: {
      c.roadways = FindOrCreate<Roadways>(*doc.roadways(), doc.roadways(), NameOr(attributes, "Roadways"), false);
      c.roadways->OnStartElement(attributes);
      break;
    }
    case ElementKind::Roadway: {
      if (!c.roadways) break;
      c.roadway = FindOrCreate<Roadway>(c.roadways->roadway, c.roadways, NameOr(attributes, "Roadway"), true);
      c.roadway->OnStartElement(attributes);
      break;
    }
    case ElementKind::Profile: {
      if (!c.alignment || c.alignment->flags() == 0 || !c.alignment->isOpen()) break;
      bool created = false;
      c.profile = FindOrCreate<Profile>(*c.alignment->GetProfiles(), c.alignment->GetProfiles(),
                                        NameOr(attributes, CLoadStr(text::DefaultProfile)), false, &created);
      if (created) c.alignment->GetProfiles()->setFlag(kFlagLoaded);
      c.profile->OnStartElement(attributes);
      break;
    }
    case ElementKind::ProfAlign: {
      if (!c.profile) break;
      const QString key = NameOr(attributes, CLoadStr(text::DefaultProfAlign));
      if (ProfAlignQV* found = c.profile->GetProfAligns()->Lookup(key)) {
        c.profAlign = found;
        break;
      }
      auto made = std::make_unique<ProfAlignQV>(c.profile->GetProfAligns());
      made->setName(key);
      made->OnStartElement(attributes);
      c.profAlign = made.get();
      c.profile->GetProfAligns()->SetAt(key, std::move(made));
      break;
    }
    case ElementKind::ProfSurf: {
      if (!c.profile) break;
      const QString key = NameOr(attributes, CLoadStr(text::DefaultProfSurf));
      if (ProfSurf* found = c.profile->GetProfSurfs()->Lookup(key)) {
        c.profSurf = found;
        break;
      }
      auto made = std::make_unique<ProfSurf>(c.profile->GetProfSurfs());
      made->OnStartElement(attributes);
      made->setName(key);
      c.profSurf = made.get();
      c.profile->GetProfSurfs()->SetAt(key, std::move(made));
      break;
    }
    case ElementKind::PVI:
    case ElementKind::ParaCurve:
    case ElementKind::UnsymParaCurve:
    case ElementKind::CircCurve: {
      if (!c.profAlign || !c.profAlign->isOpen()) break;
      std::unique_ptr<PVI> element;
      switch (kind) {
        case ElementKind::PVI:
          element = std::make_unique<PVIQV>(c.profAlign);
          break;
        case ElementKind::ParaCurve:
          element = std::make_unique<ParaCurve>(c.profAlign);
          break;
        case ElementKind::UnsymParaCurve:
          element = std::make_unique<UnsymParaCurve>(c.profAlign);
          break;
        default:
          element = std::make_unique<CircCurve>(c.profAlign);
          break;
      }
      element->OnStartElement(attributes);
      c.pvi = c.profAlign->PVIElements().AddTail(std::move(element));
      break;
    }
    case ElementKind::Parcels: {
      Progress(text::ReadingParcels.id);
      bool created = false;
      c.parcels = FindOrCreate<ParcelsQV>(*doc.GetParcels(), doc.GetParcels(),
                                          NameOr(attributes, CLoadStr(text::DefaultParcels)), false, &created);
      if (created) doc.GetParcels()->setFlag(kFlagLoaded);
      c.parcels->OnStartElement(attributes);
      break;
    }
    case ElementKind::Parcel: {
      if (!c.parcels) break;
      bool created = false;
      c.parcel = FindOrCreate<ParcelQV>(*c.parcels->GetParcels(), c.parcels,
                                        NameOr(attributes, CLoadStr(text::DefaultParcel)), true, &created);
      if (created) {
        c.parcel->setCenter(std::make_unique<Center>());
        c.parcels->GetParcels()->setFlag(kFlagLoaded);
      }
      c.parcel->OnStartElement(attributes);
      break;
    }
    case ElementKind::Units: {
      if (doc.hasFlag(kFlagLoaded)) break;
      c.units = doc.units()->AddTail(std::make_unique<Units>(doc.units()));
      break;
    }
    case ElementKind::Imperial:
    case ElementKind::Metric: {
      auto make = [&]() -> std::unique_ptr<UnitSystem> {
        std::unique_ptr<UnitSystem> system;
        if (kind == ElementKind::Imperial)
          system = std::make_unique<Imperial>();
        else
          system = std::make_unique<Metric>();
        system->OnStartElement(attributes);
        return system;
      };
      {
        const std::unique_ptr<UnitSystem> declared = make();
        c.angularUnit = declared->hasValue_AngularUnit() ? declared->getAngularUnit() : kDecimalDegrees;
        c.directionUnit = declared->hasValue_DirectionUnit() ? declared->getDirectionUnit() : kDecimalDegrees;
      }
      if (c.units) {
        // The angles read are held in decimal degrees, so the kept entry says so.
        std::unique_ptr<UnitSystem> kept = make();
        kept->setAngularUnit(kDecimalDegrees);
        kept->setDirectionUnit(kDecimalDegrees);
        c.units->setSelectedUnits(std::move(kept));
      }
      if (unitsTarget_) unitsTarget_->setSelectedUnits(make());
      break;
    }
    case ElementKind::Application: {
      Application* entry = doc.GetApplicationEntry();
      if (!entry) break;
      entry->resetValue_Name();
      entry->resetValue_Version();
      entry->resetValue_Desc();
      entry->resetValue_Manufacturer();
      entry->resetValue_ManufacturerURL();
      entry->resetValue_TimeStamp();
      entry->OnStartElement(attributes);
      break;
    }
    case ElementKind::HexagonLandXML:
    case ElementKind::Point: {
      if (kind == ElementKind::HexagonLandXML) {
        if (progress_) progress_->SetText(QStringLiteral("HeXML Point Data"));
        doc.GetCgPoints()->UnloadDesignGroups();
      }
      if (!c.hexPoint) c.hexPoint = std::make_unique<CHexPoint>();
      QString value;
      if (Object::xmlGetAttr(value, "uniqueID", attributes)) c.hexPoint->SetUniqueID(value);
      break;
    }
    case ElementKind::Grid: {
      if (!c.hexPoint) break;
      QString value;
      if (Object::xmlGetAttr(value, "hghthO", attributes)) c.hexPoint->SetHghthO(value);
      if (Object::xmlGetAttr(value, "hghtE", attributes)) c.hexPoint->SetHghtE(value);
      if (Object::xmlGetAttr(value, "n", attributes)) c.hexPoint->SetN(value);
      if (Object::xmlGetAttr(value, "e", attributes)) c.hexPoint->SetE(value);
      break;
    }
    case ElementKind::PointCode: {
      QString value;
      if (c.hexPoint && Object::xmlGetAttr(value, "code", attributes)) c.hexPoint->SetCode(value);
      break;
    }
    default:
      break;
  }
  ++depth_;
}

void LandXML::EndElement(const char* name) {
  Current& c = *current_;
  if (!c.kept.empty()) {
    KeptElement& element = *c.kept.back();
    const QString content = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
    if (element.children.empty() && !content.trimmed().isEmpty()) element.text = content;
    text_.clear();
    c.kept.pop_back();
    --depth_;
    return;
  }
  const std::string_view text(text_);
  const ElementKind kind = lx::FindElementKind(name);
  --depth_;
  switch (kind) {
    case ElementKind::Alignments:
      if (c.alignments) c.alignments->OnEndElement(text);
      c.alignments = nullptr;
      break;
    case ElementKind::Alignment:
      if (c.alignment) {
        c.alignment->OnEndElement(text);
        if (!document_->GetCurrentAlignment()) document_->SetCurrentAlignment(c.alignment);
      }
      c.alignment = nullptr;
      c.alignmentDepth = -1;
      break;
    case ElementKind::Definition:
      if (c.definition) c.definition->OnEndElement(text);
      c.definition = nullptr;
      break;
    case ElementKind::F:
      if (c.face) c.face->ReadText(text);
      c.face = nullptr;
      break;
    case ElementKind::P:
      if (c.point) c.point->ReadText(text);
      c.point = nullptr;
      break;
    case ElementKind::Faces:
      if (c.faces) c.faces->setFlag(kFlagLoaded);
      c.faces = nullptr;
      break;
    case ElementKind::CgPoint:
      if (c.cgPoint) c.cgPoint->OnEndElement(text);
      c.cgPoint = nullptr;
      break;
    case ElementKind::CgPoints:
      if (!c.cgPoints.empty()) {
        Current::OpenGroup open = c.cgPoints.back();
        c.cgPoints.pop_back();
        open.group->OnEndElement(text);
        open.group->setCount(open.count);
      }
      break;
    case ElementKind::Surfaces:
      if (c.surfaces) c.surfaces->OnEndElement(text);
      c.surfaces = nullptr;
      c.surfacesDepth = -1;
      break;
    case ElementKind::Surface:
      if (c.surface) c.surface->OnEndElement(text);
      c.surface = nullptr;
      c.surfaceDepth = -1;
      break;
    case ElementKind::Pnts:
      if (c.pnts) c.pnts->setFlag(kFlagLoaded);
      c.pnts = nullptr;
      break;
    case ElementKind::SourceData:
      if (c.sourceData) c.sourceData->EndRead();
      c.sourceData = nullptr;
      break;
    case ElementKind::Chain:
      if (c.chain) {
        if (text.size() >= kLongestChainText) {
          if (prompt_) prompt_->Tell(PromptKind::Warning, CLoadStr(text::ChainTooLong), CLoadStr(text::ChainTitle));
        } else {
          c.chain->OnEndElement(text);
        }
      }
      c.chain = nullptr;
      break;
    case ElementKind::Start:
      if (c.start) c.start->OnEndElement(text);
      c.start = nullptr;
      break;
    case ElementKind::End:
      if (c.end) c.end->OnEndElement(text);
      c.end = nullptr;
      break;
    case ElementKind::Center:
      if (c.center) c.center->OnEndElement(text);
      c.center = nullptr;
      break;
    case ElementKind::PI:
      if (c.pi) c.pi->OnEndElement(text);
      c.pi = nullptr;
      break;
    case ElementKind::Spiral:
      if (c.spiral) c.spiral->OnEndElement(text);
      c.spiral = nullptr;
      break;
    case ElementKind::Curve:
      if (c.curve) c.curve->OnEndElement(text);
      c.curve = nullptr;
      break;
    case ElementKind::Line:
      if (c.line) c.line->OnEndElement(text);
      c.line = nullptr;
      break;
    case ElementKind::CoordGeom:
      if (c.coordGeom) c.coordGeom->OnEndElement(text);
      c.coordGeom = nullptr;
      break;
    case ElementKind::GradeModel:
      if (c.gradeModel) c.gradeModel->OnEndElement(text);
      c.gradeModel = nullptr;
      break;
    case ElementKind::GradeSurface:
      if (c.gradeSurface) c.gradeSurface->OnEndElement(text);
      c.gradeSurface = nullptr;
      c.gradeSurfaceDepth = -1;
      break;
    // Zone groups, zones and their changes end with their own end tags, so that nothing later joins them.
    case ElementKind::Zones:
      c.zones = nullptr;
      break;
    case ElementKind::Zone:
      c.zone = nullptr;
      break;
    case ElementKind::ZoneWidth:
    case ElementKind::ZoneSlope:
    case ElementKind::ZoneCutFill:
      c.zoneChange = nullptr;
      break;
    case ElementKind::CrossSects:
      if (c.crossSects) c.crossSects->OnEndElement(text);
      c.crossSects = nullptr;
      break;
    case ElementKind::CrossSect:
      if (c.crossSect) c.crossSect->EndRead();
      c.crossSect = nullptr;
      break;
    case ElementKind::CrossSectSurf:
      if (c.crossSectSurf) c.crossSectSurf->OnEndElement(text);
      c.crossSectSurf = nullptr;
      break;
    case ElementKind::PntList2D:
      if (c.pntList) c.pntList->OnEndElement(text);
      c.pntList = nullptr;
      break;
    case ElementKind::PlanFeatures:
      if (c.planFeatures) c.planFeatures->OnEndElement(text);
      c.planFeatures = nullptr;
      break;
    case ElementKind::PlanFeature:
      if (c.planFeature) c.planFeature->OnEndElement(text);
      c.planFeature = nullptr;
      break;
    case ElementKind::Roadways:
      if (c.roadways) c.roadways->OnEndElement(text);
      c.roadways = nullptr;
      break;
    case ElementKind::Roadway:
      if (c.roadway) c.roadway->OnEndElement(text);
      c.roadway = nullptr;
      break;
    case ElementKind::Profile:
      if (c.profile) c.profile->OnEndElement(text);
      c.profile = nullptr;
      break;
    case ElementKind::ProfAlign:
      if (c.profAlign) c.profAlign->OnEndElement(text);
      c.profAlign = nullptr;
      break;
    case ElementKind::ProfSurf:
      if (c.profSurf) c.profSurf->OnEndElement(text);
      c.profSurf = nullptr;
      break;
    case ElementKind::PVI:
    case ElementKind::ParaCurve:
    case ElementKind::UnsymParaCurve:
    case ElementKind::CircCurve:
      // A circular curve reads its station and elevation like any PVI.
      if (c.pvi) c.pvi->OnEndElement(text);
      c.pvi = nullptr;
      break;
    case ElementKind::Parcels:
      if (c.parcels) c.parcels->OnEndElement(text);
      c.parcels = nullptr;
      break;
    case ElementKind::Parcel:
      if (c.parcel) c.parcel->OnEndElement(text);
      c.parcel = nullptr;
      break;
    case ElementKind::Units:
      c.units = nullptr;
      break;
    case ElementKind::Point:
      if (c.hexPoint) document_->GetHexPoints()->Add(std::move(c.hexPoint));
      c.hexPoint.reset();
      break;
    default:
      break;
  }
  text_.clear();
}

}  // namespace lx
