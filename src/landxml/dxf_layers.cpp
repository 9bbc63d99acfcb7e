#include "landxml/dxf_layers.h"

#include "landxml/cgpoint_qv.h"
#include "landxml/texts.h"
#include "map/model.h"
#include "platform/base/user_prompt.h"

#include <algorithm>

namespace lx {

namespace {

constexpr int kStraightCommand = 2332;
constexpr int kArcCommand = 2334;

}  // namespace

DXFObjectQV::DXFObjectQV(Object* parent, const QString& name, const QString& file)
    : Object(parent, ElementKind::DXFObject), name_(name), file_(file) {}

DXFObjectQV::~DXFObjectQV() = default;

int DXFObjectQV::OnGridClick(GridView*, int, int) { return 0; }

void DXFObjectQV::getHUDInfo(QString& text) const {
  text = CLoadStr(text::DxfHudTitle);
  text += CLoadStr(text::DxfHudLayer) + name_ + QStringLiteral("\r\n");
}

void DXFObjectQV::CacheUnload() {
  if (hasFlag(kFlagSegment)) {
    if (model_ && segmentKey() && model_->GetScene().Exists(segmentKey())) {
      scene::Scene& s = model_->GetScene();
      s.OpenByKey(segmentKey());
      model_->Store().PurgeSegment();
      s.Close();
      s.Delete(segmentKey());
    }
    setSegmentKey(0);
    toggleFlag(kFlagSegment);
  }
  toggleFlag(kFlagLoaded);
}

void DXFObjectQV::UpdateVisibility() {
  if (!model_ || !hasFlag(kFlagSegment) || model_->GetScene().OpenByKey(segmentKey()) == scene::kFailed) return;
  scene::Scene& s = model_->GetScene();
  if (!isVisible())
    s.SetVisibility(QStringLiteral("everything=off"));
  else
    s.SetVisibility(hasFlag(kFlagDisplay8000) ? QStringLiteral("everything=on")
                                              : QStringLiteral("everything=on, text=off"));
  s.Close();
}

QString DXFObjectQV::PickedType(scene::Key picked) const {
  if (!model_ || picked == scene::kNoKey) return {};
  return model_->GetScene().TypeOf(model_->Store().OriginalKey(picked));
}

int DXFObjectQV::PickedIsMarker(scene::Key picked) const { return PickedType(picked) == QLatin1String("marker"); }
int DXFObjectQV::PickedIsPolyline(scene::Key picked) const { return PickedType(picked) == QLatin1String("polyline"); }
int DXFObjectQV::PickedIsArc(scene::Key picked) const { return PickedType(picked) == QLatin1String("circular arc"); }

std::unique_ptr<CgPointQV> DXFObjectQV::PointFromMarker(scene::Key picked) const {
  if (!PickedIsMarker(picked)) return nullptr;
  double e = kUndefined, n = kUndefined, z = kUndefined;
  if (!model_->Store().ShowMarker(picked, &e, &n, &z)) return nullptr;
  const auto origin = model_->Origin();
  Pnt p;
  p.name = CLoadStr(text::DxfPointName);
  p.description = name_;
  p.easting = e + origin[0];
  p.northing = n + origin[1];
  p.elevation = z + origin[2];
  auto point = std::make_unique<CgPointQV>();
  point->Init(p);
  // A drawing's point: the program offers it for staking and storing, not as a project point.
  point->setKind(ElementKind::DXFObject);
  return point;
}

const DxfChain* DXFObjectQV::BuildPickedChain(scene::Key picked,
                                              const std::function<QString(const QString&)>& featureOfLayer) {
  if (!model_) return nullptr;
  const QString type = PickedType(picked);
  const auto origin = model_->Origin();
  std::vector<DxfChainVertex> vertices;
  const auto vertex = [&](const double* p, int kind, int subKind) {
    vertices.push_back({p[0] + origin[0], p[1] + origin[1], p[2] + origin[2], kind, subKind, picked});
  };
  if (type == QLatin1String("polyline")) {
    const QLMDoubleStore::Entry* entry = model_->Store().Find(picked);
    if (!entry) return nullptr;
    const std::vector<double>& points = entry->arrays[0];
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) vertex(&points[i], 0, 0);
  } else if (type == QLatin1String("circular arc")) {
    double p1[3], p2[3], p3[3];
    if (!model_->Store().ShowArc(picked, p1, p2, p3)) return nullptr;
    vertex(p1, 0, 0);
    vertex(p2, 3, 2);
    vertex(p3, 0, 0);
  } else {
    return nullptr;
  }
  chain_.kind = 6;
  chain_.name = name_;
  chain_.featureCode = featureOfLayer ? featureOfLayer(name_) : QString();
  chain_.vertices = std::move(vertices);
  return &chain_;
}

DXFCollectionQV::DXFCollectionQV(QLMModel* model, SegmentKey parentSegment) : model_(model) {
  setSegmentKey(parentSegment);
  setFlag(kFlagSegment);
}

DXFCollectionQV::~DXFCollectionQV() {
  names_.clear();
  layers_.clear();
}

DXFObjectQV* DXFCollectionQV::Lookup(const QString& name) const {
  const auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}

DXFObjectQV* DXFCollectionQV::AddLayerObject(const QString& name, const QString& file) {
  if (!model_ || !segmentKey()) return nullptr;
  scene::Scene& s = model_->GetScene();
  if (s.OpenByKey(segmentKey()) == scene::kFailed) return nullptr;
  auto layer = std::make_unique<DXFObjectQV>(this, name, file);
  layer->SetModel(model_);
  // Layers of one name from several files get segments of their own. The layer's segment carries what the
  // manager shows or hides; the drawing inside it carries what the drawing's own layer table says.
  const scene::Key key = s.OpenSegment(QString());
  const scene::Key drawing = s.OpenSegment(QString());
  s.Close();
  s.Close();
  s.Close();
  layer->setSegmentKey(key);
  layer->SetDrawingSegment(drawing);
  // The map finds the layer of a picked item through its segment.
  s.SetUserValue(key, 0, reinterpret_cast<std::uintptr_t>(layer.get()));
  layer->setFlag(kDxfLayerFlags);
  layer->setVisible();
  DXFObjectQV* made = layer.get();
  if (DXFObjectQV* old = Lookup(name)) hidden_.emplace_back(name, old);
  names_[name] = made;
  layers_.push_back(std::move(layer));
  return made;
}

scene::Key DXFCollectionQV::LayerSegment(const QString& name) const {
  const DXFObjectQV* layer = Lookup(name);
  return layer ? layer->DrawingSegment() : scene::kNoKey;
}

scene::Key DXFCollectionQV::AddLayer(const QString& name, const QString& file) {
  DXFObjectQV* layer = AddLayerObject(name, file);
  return layer ? layer->DrawingSegment() : scene::kNoKey;
}

void DXFCollectionQV::SetLayerVisible(const QString& name, bool visible) {
  if (DXFObjectQV* layer = Lookup(name)) visible ? layer->setVisible() : layer->resetVisible();
}

void DXFCollectionQV::BeginRead() {
  readStart_ = layers_.size();
  hidden_.clear();
}

void DXFCollectionQV::DiscardRead() {
  // Only what this read made goes; the layers of earlier files stay, and their names find them again.
  while (layers_.size() > readStart_) {
    DXFObjectQV* layer = layers_.back().get();
    for (auto it = names_.begin(); it != names_.end();) it = it->second == layer ? names_.erase(it) : std::next(it);
    layer->CacheUnload();
    layers_.pop_back();
  }
  for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) names_[it->first] = it->second;
  hidden_.clear();
}

int DXFCollectionQV::OnGridClick(GridView* grid, int row, int column) {
  if (!grid || row < 1 || column != 0) return 0;
  auto* layer = dynamic_cast<DXFObjectQV*>(grid->ItemData(row, 0));
  if (!layer) return 0;
  if (layer->hasFlag(kFlagSegment)) {
    layer->isVisible() ? layer->resetVisible() : layer->setVisible();
    layer->UpdateVisibility();
  }
  Redraw();
  return 1;
}

void DXFCollectionQV::SetTextVisible(int on) {
  textFlag_ = on;
  if (model_ && segmentKey() && model_->GetScene().OpenByKey(segmentKey()) != scene::kFailed) {
    model_->GetScene().SetVisibility(on == 1 ? QStringLiteral("text=on") : QStringLiteral("text=off"));
    model_->GetScene().Close();
  }
  Redraw();
}

void DXFCollectionQV::CacheUnload() {
  for (const auto& layer : layers_) layer->CacheUnload();
  names_.clear();
  layers_.clear();
  hidden_.clear();
  readStart_ = 0;
  if (model_ && segmentKey() && model_->GetScene().Exists(segmentKey())) {
    scene::Scene& s = model_->GetScene();
    s.OpenByKey(segmentKey());
    model_->Store().FlushContents(QStringLiteral("."), QStringLiteral("everything"));
    s.Close();
    Redraw();
  }
}

int DXFCollectionQV::StorePickedChain(const DxfChain& chain, IDxfChainStore& store, IUserPrompt& prompt) {
  const QString code = chain.featureCode.isEmpty() ? store.CurrentFeatureCode() : chain.featureCode;
  const bool pointsOnly = prompt.Ask(CLoadStr(text::DxfStorePointsOnly), CLoadStr(text::DxfStoreChainTitle));
  const QString note = CLoadStr(text::DxfImportedNote);
  const auto& v = chain.vertices;
  QString lastName;  // The name of the last stored vertex: each vertex is stored and joined once.
  const auto storeVertex = [&](const DxfChainVertex& vertex, QString* name) {
    Pnt p;
    p.easting = vertex.easting;
    p.northing = vertex.northing;
    p.elevation = vertex.elevation;
    p.description = code;
    *name = store.StoreImportedPoint(p, note);
    return !name->isEmpty();
  };
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i + 1].kind == 0) {
      if (lastName.isEmpty()) {
        if (!storeVertex(v[i], &lastName)) return 0;
        if (!pointsOnly) store.AddFigurePoint(code, lastName, kStraightCommand);
      }
      if (!storeVertex(v[i + 1], &lastName)) return 0;
      if (!pointsOnly) store.AddFigurePoint(code, lastName, kStraightCommand);
    } else if (v[i + 1].kind == 3 && i + 2 < v.size()) {
      if (lastName.isEmpty()) {
        if (!storeVertex(v[i], &lastName)) return 0;
        if (!pointsOnly) store.AddFigurePoint(code, lastName, kStraightCommand);
      }
      QString middle;
      if (!storeVertex(v[i + 1], &middle)) return 0;
      if (!storeVertex(v[i + 2], &lastName)) return 0;
      if (!pointsOnly) {
        store.AddFigurePoint(code, middle, kArcCommand);
        store.AddFigurePoint(code, lastName, kStraightCommand);
        store.CloseFigure();
      }
      ++i;
    }
  }
  if (!pointsOnly) store.CloseFigure();
  return 1;
}

}  // namespace lx
