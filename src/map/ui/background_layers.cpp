#include "map/ui/background_layers.h"

#include "landxml/alignment.h"
#include "landxml/design_elements.h"
#include "landxml/document.h"
#include "landxml/enumerations.h"
#include "landxml/reader.h"
#include "linework/feature_list.h"
#include "map/model.h"
#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/paths.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "platform/widgets/progress_window.h"
#include "units/feet.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

bool IsFileKind(RecKind kind) {
  return kind == RecKind::DxfFile || kind == RecKind::Image || kind == RecKind::ProjectData ||
         kind == RecKind::LandXmlFile;
}

/// "," + text + "," holds "," + name + ",".
bool NamedIn(const QString& conf, const QString& name) {
  return (QStringLiteral(",") + conf + QStringLiteral(",")).contains(QStringLiteral(",") + name + QStringLiteral(","));
}

/// Frees the memory check's worth of headroom that every load asks for, in kilobytes.
constexpr int kLoadMemoryKb = 10240;

}  // namespace

bool str_isPrefixOf(const QString& s, const wchar_t* p) {
  const QString text = p ? QString::fromWCharArray(p) : QString();
  return text.startsWith(s);
}

CBackGndLayers::CBackGndLayers(IBackgroundHost& host, QLMModel& model, lx::LXDocQV& document, lx::DXFCollectionQV& dxf)
    : m_host(host), m_model(model), m_document(document), m_dxf(dxf) {}

CBackGndLayers::~CBackGndLayers() = default;

QString CBackGndLayers::GetFileTitle(const QString& path) { return StoredFileName(path); }

int CBackGndLayers::GetConfField(const QString& conf, int n) {
  if (conf.isEmpty()) return -1;
  const QStringList fields = conf.split(QLatin1Char(','), Qt::SkipEmptyParts);
  if (n < 0 || n >= fields.size()) return -1;
  const auto value = ReadInteger(fields[n]);
  return value ? static_cast<int>(*value) : -1;
}

RecTree* CBackGndLayers::Add(RecKind kind, RecTree* parent, const QString& label, const QString& file, int shown) {
  auto record = std::make_unique<RecTree>();
  record->kind = kind;
  record->parent = parent;
  record->label = label;
  record->file = file;
  record->shown = shown;
  record->image = kind <= RecKind::LandXmlGroup ? RecImage::Group : RecImage::Hidden;
  RecTree* made = record.get();
  if (parent) parent->children.push_back(made);
  m_records.push_back(std::move(record));
  return made;
}

void CBackGndLayers::Erase(RecTree* record) {
  for (RecTree* child : std::vector<RecTree*>(record->children)) Erase(child);
  if (record->parent) std::erase(record->parent->children, record);
  m_records.remove_if([record](const std::unique_ptr<RecTree>& r) { return r.get() == record; });
}

void CBackGndLayers::SortChildren(RecTree* record) {
  std::stable_sort(record->children.begin(), record->children.end(), [](const RecTree* a, const RecTree* b) {
    return a->label.compare(b->label, Qt::CaseInsensitive) < 0;
  });
}

std::vector<RecTree*> CBackGndLayers::Roots() const {
  std::vector<RecTree*> roots;
  for (const auto& r : m_records)
    if (!r->parent) roots.push_back(r.get());
  return roots;
}

RecTree* CBackGndLayers::Find(RecKind kind) const {
  for (const auto& r : m_records)
    if (r->kind == kind) return r.get();
  return nullptr;
}

void CBackGndLayers::BuildInitialTree() {
  m_records.clear();
  RecTree* project = Add(RecKind::ProjectGroup, nullptr, CLoadStr(text::BackgroundProjectGroup), {}, 1);
  RecTree* data =
      Add(RecKind::ProjectData, project, CLoadStr(text::BackgroundProjectData), QString::fromLatin1(kDatabaseKey), 1);
  project->expanded = true;
  Add(RecKind::ProjectLayer, data, CLoadStr(text::BackgroundDefaultLayer), data->file, 1);
  Add(RecKind::DxfGroup, nullptr, CLoadStr(text::BackgroundDxfGroup), {}, 1);
  Add(RecKind::LandXmlGroup, nullptr, CLoadStr(text::BackgroundLandXmlGroup), {}, 1);
  m_treeBuilt = true;
  Changed();
}

void CBackGndLayers::RemoveAllLayers() {
  m_records.clear();
  m_treeBuilt = false;
  Changed();
}

void CBackGndLayers::RefreshProjectLayers() {
  RecTree* project = Find(RecKind::ProjectGroup);
  RecTree* data = Find(RecKind::ProjectData);
  if (!project || !data) return;
  for (FEATURE_CONTROL* feature : m_host.ProjectFeatures()) {
    // A code is drawn by its points and by its figures, each in a segment of its own; either makes it a layer.
    if (!feature || (!feature->pointSegment && !feature->figureSegment) || feature == m_host.DefaultFeature()) continue;
    const QString& layer = feature->lineLayer;
    const bool known = std::any_of(data->children.begin(), data->children.end(),
                                   [&](const RecTree* r) { return r->label.compare(layer, Qt::CaseInsensitive) == 0; });
    if (!known) Add(RecKind::ProjectLayer, data, layer, data->file, 1);
  }
  SortChildren(data);
  ApplyVisibility();
}

bool CBackGndLayers::ElementAlive(const lx::DXFObjectQV* element) const {
  if (!element) return false;
  for (const auto& layer : m_dxf.Layers())
    if (layer.get() == element) return true;
  return false;
}

void CBackGndLayers::ExtendExtents(scene::Key segment) {
  const scene::Scene& s = m_model.GetScene();
  if (!s.Exists(segment)) return;
  // Boxes are in the coordinates of the segment's parent; every segment here lies directly in the model frame.
  const scene::Box3 box = s.BoundingBox(segment);
  if (box.IsEmpty()) return;
  const auto origin = m_model.Origin();
  const double left = std::min(box.min.x, box.max.x) + origin[0], right = std::max(box.min.x, box.max.x) + origin[0];
  const double bottom = std::min(box.min.y, box.max.y) + origin[1], top = std::max(box.min.y, box.max.y) + origin[1];
  if (!m_extents.valid) {
    m_extents = {top, bottom, left, right, 1};
    return;
  }
  m_extents.top = std::max(m_extents.top, top);
  m_extents.bottom = std::min(m_extents.bottom, bottom);
  m_extents.left = std::min(m_extents.left, left);
  m_extents.right = std::max(m_extents.right, right);
}

void CBackGndLayers::ApplyVisibility() {
  m_extents.valid = 0;
  scene::Scene& s = m_model.GetScene();
  const auto parentState = [](RecTree* parent, int shown, int count) {
    if (count == 0 || shown == count) {
      parent->image = RecImage::Shown;
      parent->shown = 1;
    } else if (shown > 0) {
      parent->image = RecImage::Partly;
      parent->shown = 1;
    } else {
      parent->image = RecImage::Hidden;
      parent->shown = 0;
    }
  };
  for (const auto& file : m_records) {
    if (file->kind != RecKind::DxfFile) continue;
    int shown = 0, count = 0;
    for (RecTree* layer : file->children) {
      if (layer->kind != RecKind::DxfLayer) continue;
      ++count;
      if (layer->shown) ++shown;
      layer->image = layer->shown ? RecImage::Shown : RecImage::Hidden;
      lx::DXFObjectQV* element = ElementAlive(layer->element) ? layer->element : nullptr;
      if (!element) continue;
      if (layer->shown) {
        ExtendExtents(element->segmentKey());
        if (!element->isVisible()) element->setVisible();
      } else if (element->isVisible()) {
        element->resetVisible();
      }
      element->UpdateVisibility();
    }
    parentState(file.get(), shown, count);
  }
  for (const auto& file : m_records) {
    if (file->kind != RecKind::LandXmlFile) continue;
    int shown = 0, count = 0;
    for (const auto& record : m_records) {
      if (record->kind != RecKind::LandXmlCollection) continue;
      ++count;
      if (record->shown) ++shown;
      record->image = record->shown ? RecImage::Shown : RecImage::Hidden;
      lx::Object* collection = record->collection;
      if (!collection) continue;
      if (record->shown) {
        ExtendExtents(collection->segmentKey());
        if (!collection->isVisible()) collection->setVisible();
      } else if (collection->isVisible()) {
        collection->resetVisible();
      }
      if (collection->segmentKey() && s.OpenByKey(collection->segmentKey()) != scene::kFailed) {
        s.Open().visible[int(scene::Kind::Markers)].reset();
        if (record->shown)
          s.Open().visible = {};
        else
          s.SetVisibility(QStringLiteral("everything=off"));
        s.Close();
      }
    }
    parentState(file.get(), shown, count);
  }
  for (const auto& image : m_records) {
    if (image->kind != RecKind::Image) continue;
    if (s.OpenByKey(m_model.GetModelKey()) == scene::kFailed) continue;
    s.OpenSubsegment(QStringLiteral("orthophoto"));
    const scene::Key shell = s.OpenSubsegment(image->names.shell);
    s.SetVisibility(image->shown ? QStringLiteral("faces=on") : QStringLiteral("faces=off"));
    s.Close();
    s.Close();
    s.Close();
    if (image->shown) ExtendExtents(shell);
    image->image = image->shown ? RecImage::Shown : RecImage::Hidden;
  }
  const std::vector<FEATURE_CONTROL*> features = m_host.ProjectFeatures();
  FEATURE_CONTROL* fallback = m_host.DefaultFeature();
  for (const auto& data : m_records) {
    if (data->kind != RecKind::ProjectData) continue;
    int shown = 0, count = 0;
    const QString defaultLabel = CLoadStr(text::BackgroundDefaultLayer);
    for (std::size_t i = 0; i < data->children.size(); ++i) {
      RecTree* layer = data->children[i];
      ++count;
      if (layer->shown) ++shown;
      layer->image = layer->shown ? RecImage::Shown : RecImage::Hidden;
      std::vector<FEATURE_CONTROL*> matching;
      const bool isDefault =
          layer->label == defaultLabel && layer->file == QLatin1String(kDatabaseKey) &&
          std::none_of(features.begin(), features.end(), [&](const FEATURE_CONTROL* f) {
            return f && f != fallback && f->lineLayer.compare(layer->label, Qt::CaseInsensitive) == 0;
          });
      if (isDefault) {
        if (fallback) matching.push_back(fallback);
      } else {
        for (FEATURE_CONTROL* f : features)
          if (f && f != fallback && (f->pointSegment || f->figureSegment) &&
              f->lineLayer.compare(layer->label, Qt::CaseInsensitive) == 0)
            matching.push_back(f);
      }
      for (FEATURE_CONTROL* f : matching) {
        f->layerVisible = layer->shown;
        // The code's points and its figures show and hide together.
        for (const scene::Key segment : {scene::Key(f->pointSegment), scene::Key(f->figureSegment)}) {
          if (!segment || s.OpenByKey(segment) == scene::kFailed) continue;
          if (layer->shown) {
            auto& visible = s.Open().visible;
            for (scene::Kind kind : {scene::Kind::Markers, scene::Kind::Lines, scene::Kind::Text})
              visible[int(kind)].reset();
          } else {
            s.SetVisibility(QStringLiteral("markers=off, lines=off, text=off"));
          }
          s.Close();
          if (layer->shown) ExtendExtents(segment);
        }
      }
    }
    parentState(data.get(), shown, count);
  }
  m_host.RedrawMap();
  Changed();
}

void CBackGndLayers::ToggleShown(RecTree* record) {
  if (!record) return;
  switch (record->kind) {
    case RecKind::DxfFile:
    case RecKind::ProjectData:
      for (RecTree* child : record->children) child->shown = record->shown ? 0 : 1;
      break;
    case RecKind::LandXmlFile:
      for (const auto& r : m_records)
        if (r->kind == RecKind::LandXmlCollection) r->shown = record->shown ? 0 : 1;
      break;
    case RecKind::Image:
    case RecKind::DxfLayer:
    case RecKind::ProjectLayer:
    case RecKind::LandXmlCollection:
      record->shown = record->shown ? 0 : 1;
      break;
    default:
      return;
  }
  ApplyVisibility();
}

void CBackGndLayers::Tell(const QString& message) {
  m_host.Prompt().Tell(PromptKind::Warning, message, CLoadStr(text::BackgroundManagerTitle));
}

bool CBackGndLayers::CheckNotLoaded(const QString& path) {
  for (const auto& r : m_records)
    if (r->file == path) {
      Tell(CLoadStr(text::BackgroundAlreadyLoaded));
      return false;
    }
  return true;
}

void CBackGndLayers::AddFile(const QString& path) {
  if (path.isEmpty() || !CheckNotLoaded(path)) return;
  const QString extension = FileExtension(path).toLower();
  if (extension == QLatin1String("dxf"))
    LoadDxfLayer(path, {});
  else if (extension == QLatin1String("xml"))
    LoadLandXmlLayer(path, {}, 0, 1);
  else if (extension == QLatin1String("jpg") || extension == QLatin1String("tif"))
    LoadImageLayer(path, extension, {});
  else
    Tell(path + QStringLiteral("\r\n\r\n") + CLoadStr(text::BackgroundUnknownFile));
}

void CBackGndLayers::LoadDxfLayer(const QString& path, const QString& conf) {
  if (!m_host.CheckFreeMemory(kLoadMemoryKb)) return;
  QString message;
  if (m_dxf.Reader().Read(m_model, path, &message) != 1) {
    Tell(message);
    return;
  }
  RecTree* group = Find(RecKind::DxfGroup);
  if (group) {
    RecTree* file = nullptr;
    // The collection's layers of this file; a file read twice under one path lists its latest layers.
    for (const auto& [name, layer] : m_dxf.Names()) {
      if (layer->getFile() != path) continue;
      if (!file) {
        file = Add(RecKind::DxfFile, group, GetFileTitle(path), path, 1);
        file->option = 1;
      }
      RecTree* record = Add(RecKind::DxfLayer, file, name, path, 1);
      record->element = layer;
      if (!conf.isEmpty()) {
        if (GetConfField(conf, 0) == 0) {
          file->option = 0;
          layer->clearFlag(lx::kFlagDisplay8000);
          layer->UpdateVisibility();
        }
        if (NamedIn(conf, name)) record->shown = 0;
      }
    }
    if (file) SortChildren(file);
    group->expanded = true;
    m_dxf.SetTextVisible(1);
    ApplyVisibility();
  }
  Changed();
}

void CBackGndLayers::ApplyDxfFileOption(RecTree* file) {
  if (!file || file->kind != RecKind::DxfFile) return;
  for (RecTree* layer : file->children) {
    if (!ElementAlive(layer->element)) continue;
    if (file->option == 1)
      layer->element->setFlag(lx::kFlagDisplay8000);
    else
      layer->element->clearFlag(lx::kFlagDisplay8000);
    layer->element->UpdateVisibility();
  }
}

std::optional<std::pair<QString, QString>> LandXmlUnitMismatch(const lx::Units& units, int projectUnit) {
  const lx::UnitSystem* system = units.getSelectedUnits();
  if (!system) return std::nullopt;
  const double scale = units.getLinearScale();
  const struct {
    int first, last;
    double metres;
    const Text& name;
  } kUnits[] = {{1, 1, 1.0, text::UnitMetres},
                {2, 3, units::kMetresPerFootIntl, text::UnitInternationalFeet},
                {4, 5, units::kMetresPerFootUs, text::UnitUsFeet}};
  QString projectName;
  for (const auto& row : kUnits)
    if (projectUnit >= row.first && projectUnit <= row.last) {
      // The two feet differ by 6.1e-7 m, so the tolerance must be finer than that.
      if (dbl_equalWithin(scale, row.metres, 1e-7)) return std::nullopt;
      projectName = CLoadStr(row.name);
    }
  const bool metric = system->kind() == lx::ElementKind::Metric;
  const lx::Enumeration& names = metric ? lx::EnumMetLinear : lx::EnumImpLinear;
  const QString fileUnit =
      system->hasValue_LinearUnit() ? QString::fromLatin1(names.String(system->getLinearUnit())) : QString();
  return std::pair{fileUnit, projectName};
}

namespace {

std::vector<lx::AlignmentQV*> AllAlignments(const lx::LXDocQV& document) {
  std::vector<lx::AlignmentQV*> all;
  if (!document.GetAlignments()) return all;
  for (const auto& group : *document.GetAlignments())
    if (group.value)
      for (const auto& entry : *group.value->GetAlignments())
        if (entry.value) all.push_back(entry.value.get());
  return all;
}

/// Takes the alignments that are not of `before` out of `document`.
void RemoveNewAlignments(lx::LXDocQV& document, const std::set<const void*>& before) {
  for (const auto& group : *document.GetAlignments())
    if (group.value) {
      std::vector<lx::AlignmentQV*> added;
      for (const auto& entry : *group.value->GetAlignments())
        if (entry.value && !before.contains(entry.value.get())) added.push_back(entry.value.get());
      for (lx::AlignmentQV* a : added) {
        if (document.GetCurrentAlignment() == a) document.SetCurrentAlignment(nullptr);
        group.value->GetAlignments()->RemoveElement(a);
      }
    }
}

void ClearSurfaceFlags(lx::LXDocQV& document) {
  if (lx::SurfacesCollectionQV* surfaces = document.GetSurfaces())
    for (const auto& group : *surfaces)
      if (group.value)
        for (const auto& surface : *group.value->GetSurfaces())
          if (surface.value)
            surface.value->clearFlag(lx::kFlagDisplay2000 | lx::kFlagDisplay200 | lx::kFlagDisplay1000);
}

}  // namespace

DesignRead ReadDesignLayer(const QString& path, lx::LXDocQV& document, int projectUnit, IUserPrompt& prompt,
                           const QString& title, const lx::GapClosingSettings& gaps, IProgress* progress,
                           QString* error) {
  std::set<const void*> before;
  for (lx::AlignmentQV* a : AllAlignments(document)) before.insert(a);
  lx::LandXML reader(nullptr, progress);
  lx::Units units;
  if (!reader.Load(path, document, &units)) {
    if (error) *error = reader.errorText();
    return DesignRead::NotRead;
  }
  if (const auto mismatch = LandXmlUnitMismatch(units, projectUnit);
      mismatch && !prompt.Ask(QSprintf(text::BackgroundUnitsDiffer, mismatch->first, mismatch->second), title)) {
    RemoveNewAlignments(document, before);
    return DesignRead::UnitsRefused;
  }
  for (lx::AlignmentQV* alignment : AllAlignments(document))
    if (!before.contains(alignment)) alignment->CloseGeometryGaps(true, gaps);
  ClearSurfaceFlags(document);
  return DesignRead::Read;
}

int CBackGndLayers::StoreHeXmlPoints(int store) {
  lx::CHexPointCollection* points = m_document.GetHexPoints();
  if (store != 1 || !points) return 1;
  m_host.SetAutoFlush(false);
  // The table's automatic flush comes back on however the storing ends.
  struct Flush {
    IBackgroundHost& host;
    ~Flush() { host.SetAutoFlush(true); }
  } flush{m_host};
  QString last;
  for (int i = 0; i < points->GetCount(); ++i) {
    const lx::CHexPoint* hex = points->GetAt(i);
    if (!hex) continue;
    Pnt p;
    p.description = hex->GetCode();
    p.easting = ReadDouble(hex->GetE()).value_or(kUndefined);
    p.northing = ReadDouble(hex->GetN()).value_or(kUndefined);
    p.elevation = ReadDouble(hex->GetHghthO()).value_or(kUndefined);
    p.name = m_host.NextPointName();
    if (!m_host.StorePoint(p)) return 0;
    last = p.name;
    m_host.SetNextPointName(last, false);
  }
  m_host.SetNextPointName(last, true);
  return 1;
}

void CBackGndLayers::LoadLandXmlLayer(const QString& path, const QString& conf, int skipRead, int storeHexml) {
  if (Find(RecKind::LandXmlFile)) {
    Tell(CLoadStr(text::OneLandXmlFile));
    return;
  }
  if (!m_host.CheckFreeMemory(kLoadMemoryKb)) return;
  if (skipRead != 1) {
    QString error;
    switch (ReadDesignLayer(path, m_document, m_host.DistanceUnit(), m_host.Prompt(),
                            CLoadStr(text::BackgroundManagerTitle), m_host.GapSettings(), nullptr, &error)) {
      case DesignRead::Read:
        break;
      case DesignRead::NotRead:
        Tell(error.isEmpty() ? CLoadStr(text::LandXmlNotRead)
                             : QSprintf("%s\r\n%s", CLoadStr(text::LandXmlNotRead), error));
        m_host.DrawDesign();
        return;
      case DesignRead::UnitsRefused:
        m_host.DrawDesign();
        m_host.RedrawMap();
        return;
    }
  } else {
    ClearSurfaceFlags(m_document);
  }
  if (!StoreHeXmlPoints(storeHexml)) {
    Tell(CLoadStr(text::LandXmlNotRead));
    m_host.DrawDesign();
    return;
  }
  m_host.DrawDesign();
  if (RecTree* group = Find(RecKind::LandXmlGroup)) {
    RecTree* file = Add(RecKind::LandXmlFile, group, GetFileTitle(path), path, 1);
    group->expanded = true;
    const struct {
      const char* label;
      lx::Object* collection;
    } kCollections[] = {{"Points", m_document.GetCgPoints()},
                        {"Chains", reinterpret_cast<lx::Object*>(m_document.GetFigures())},
                        {"Alignments", m_document.GetAlignments()},
                        {"Parcels", m_document.GetParcels()}};
    for (const auto& c : kCollections) {
      RecTree* record = Add(RecKind::LandXmlCollection, file, QString::fromLatin1(c.label), path, 1);
      record->collection = c.collection;
      if (!conf.isEmpty() && NamedIn(conf, record->label)) record->shown = 0;
    }
  }
  ApplyVisibility();
}

void CBackGndLayers::ReloadLandXmlLayer(const QString& path) {
  if (RecTree* file = Find(RecKind::LandXmlFile)) Erase(file);
  // The points of the design file were stored when it was added; registering it again stores none.
  LoadLandXmlLayer(path, {}, 1, 0);
  m_host.SaveProjectIni();
}

int CBackGndLayers::GetImageCount() const {
  return static_cast<int>(
      std::count_if(m_records.begin(), m_records.end(), [](const auto& r) { return r->kind == RecKind::Image; }));
}

void CBackGndLayers::LoadImageLayer(const QString& path, const QString& extension, const QString& conf) {
  if (conf.isEmpty() && GetImageCount() > 0) {
    Tell(CLoadStr(text::OneImage));
    return;
  }
  if (!m_host.CheckFreeMemory(kLoadMemoryKb)) return;
  GeoImage image;
  GeoImageError error = GeoImageError::None;
  const double metresToUnit = m_host.FromMetres(1.0);
  // A large picture takes a while to read and copy: the progress window keeps the screen alive meanwhile.
  CProgressWnd progress(CLoadStr(text::ImageLoading));
  progress.Run([&](IProgress& shown) { error = LoadGeoImage(path, extension, metresToUnit, image, &shown); });
  if (error != GeoImageError::None) {
    const Text& message = error == GeoImageError::NoWorldFile    ? text::ImageNoWorldFile
                          : error == GeoImageError::BadWorldFile ? text::ImageBadWorldFile
                          : error == GeoImageError::TooLarge     ? text::ImageTooLarge
                                                                 : text::ImageNotLoaded;
    Tell(CLoadStr(message));
    return;
  }
  const GeoImageNames names = GeoImageNames::Numbered(m_imageCounter++);
  PlaceGeoImage(m_model, image, names);
  // The first picture makes the image group, so that every picture can be hidden, removed and kept.
  RecTree* group = Find(RecKind::ImageGroup);
  if (!group) group = Add(RecKind::ImageGroup, nullptr, CLoadStr(text::BackgroundImageGroup), {}, 1);
  RecTree* record = Add(RecKind::Image, group, GetFileTitle(path), path, 1);
  record->value = 100;
  record->names = names;
  record->width = image.width;
  record->height = image.height;
  record->upperLeft = image.corners[3];
  record->lowerRight = image.corners[1];
  record->pixels = std::move(image.pixels);
  group->expanded = true;
  if (!conf.isEmpty()) {
    if (GetConfField(conf, 0) == 0) record->shown = 0;
    if (const int value = GetConfField(conf, 1); value != -1) record->value = value;
  }
  ApplyVisibility();
}

bool CBackGndLayers::Remove(RecTree* record) {
  if (!record ||
      (record->kind != RecKind::DxfFile && record->kind != RecKind::Image && record->kind != RecKind::LandXmlFile)) {
    Tell(CLoadStr(text::BackgroundCannotRemove));
    return false;
  }
  if (record->kind == RecKind::DxfFile) {
    for (RecTree* layer : record->children)
      if (ElementAlive(layer->element)) layer->element->CacheUnload();
    Erase(record);
    m_host.RedrawMap();
  } else if (record->kind == RecKind::Image) {
    RemoveGeoImage(m_model, record->names);
    Erase(record);
    m_host.RedrawMap();
  } else {
    Erase(record);
    // The LandXML layer is the project's design document itself.
    m_document.ClearContents();
    m_host.DrawDesign();
    m_host.RedrawMap();
  }
  ApplyVisibility();
  return true;
}

RecTree* CBackGndLayers::FileRecord(int n) const {
  int i = 0;
  for (const auto& r : m_records)
    if (IsFileKind(r->kind) && i++ == n) return r.get();
  return nullptr;
}

QString CBackGndLayers::GetLayerFileName(int n) const {
  const RecTree* r = FileRecord(n);
  if (!r) return {};
  const QString folder = m_host.ProjectFolder();
  // The file system tells folders apart by their letter case: a file of a folder that differs from the
  // project folder only in case is written in full, else it would be read back from the project folder.
  if (!folder.isEmpty() && r->file.startsWith(folder, Qt::CaseSensitive)) return r->file.mid(folder.size());
  return r->file;
}

QString CBackGndLayers::GetLayerConf(int n) const {
  const RecTree* r = FileRecord(n);
  if (!r) return {};
  QStringList hidden;
  switch (r->kind) {
    case RecKind::DxfFile: {
      QString conf = QString::number(r->option);
      for (const auto& layer : m_records)
        if (layer->kind == RecKind::DxfLayer && layer->parent == r && !layer->shown)
          conf += QLatin1Char(',') + layer->label;
      return conf;
    }
    case RecKind::Image:
      return QSprintf("%d,%d", r->shown, r->value);
    case RecKind::ProjectData:
      for (const auto& layer : m_records)
        if (layer->kind == RecKind::ProjectLayer && layer->parent == r && !layer->shown) hidden << layer->label;
      return hidden.join(QLatin1Char(','));
    case RecKind::LandXmlFile:
      for (const auto& c : m_records)
        if (c->kind == RecKind::LandXmlCollection && c->parent == r && !c->shown) hidden << c->label;
      return hidden.join(QLatin1Char(','));
    default:
      return {};
  }
}

QString CBackGndLayers::GetLandXmlLayerFile() const {
  const RecTree* r = Find(RecKind::LandXmlFile);
  return r ? r->file : QString();
}

void CBackGndLayers::LoadLayer(const QString& stored, const QString& conf) {
  QString file = stored;
  const QString folder = m_host.ProjectFolder();
  // "Database" is a key, not a file; the project file may have put the project folder before it.
  if (file == QLatin1String(kDatabaseKey) || (!folder.isEmpty() && file == folder + QLatin1String(kDatabaseKey))) {
    if (!m_treeBuilt) BuildInitialTree();
    RefreshProjectLayers();
    RestoreProjectLayers(conf);
    return;
  }
  // A relative path, with or without folders, lies below the project folder.
  if (!folder.isEmpty() && QFileInfo(NormalizeSeparators(file)).isRelative()) {
    const QString found = FindStoredPath(file, folder);
    file = found.isEmpty() ? folder + NormalizeSeparators(file) : found;
  } else if (!QFileInfo::exists(file)) {
    const QString found = FindStoredPath(file);
    if (!found.isEmpty()) file = found;
  }
  if (!m_treeBuilt) BuildInitialTree();
  RefreshProjectLayers();
  const QString extension = FileExtension(file).toLower();
  if (extension == QLatin1String("dxf"))
    LoadDxfLayer(file, conf);
  else if (extension == QLatin1String("xml"))
    LoadLandXmlLayer(file, conf, 0, 0);
  else if (extension == QLatin1String("jpg") || extension == QLatin1String("tif"))
    LoadImageLayer(file, extension, conf.isEmpty() ? QStringLiteral("1,100") : conf);
}

void CBackGndLayers::RestoreProjectLayers(const QString& conf) {
  if (!conf.isEmpty())
    for (const auto& r : m_records)
      if (r->kind == RecKind::ProjectLayer && NamedIn(conf, r->label)) r->shown = 0;
  ApplyVisibility();
}

BackgroundExtents CBackGndLayers::GetExtents() {
  RefreshProjectLayers();
  for (scene::Key key : m_host.ViewSegments()) ExtendExtents(key);
  BackgroundExtents out = m_extents;
  if (out.top == out.bottom && out.left == out.right) out.valid = 0;
  return out;
}
