#include "app/map_objects.h"

#include "landxml/cgpoint_qv.h"
#include "landxml/dxf_layers.h"
#include "landxml/element.h"
#include "landxml/point_elements.h"
#include "linework/figures.h"

lx::Object* MapElement(MapObject object) { return reinterpret_cast<lx::Object*>(object); }

MapObject ToMapObject(const lx::Object* element) { return reinterpret_cast<MapObject>(element); }

int MapObjectKind(MapObject object) {
  const lx::Object* element = MapElement(object);
  return element ? static_cast<int>(element->kind()) : 0;
}

MapObject MapObjectParent(MapObject object) {
  const lx::Object* element = MapElement(object);
  return element ? ToMapObject(element->parent()) : 0;
}

QString MapObjectLabel(MapObject object) {
  const lx::Object* element = MapElement(object);
  if (!element) return {};
  if (const auto* point = dynamic_cast<const lx::PointType*>(element))
    return point->getName() + QStringLiteral(" : ") + point->getCode();
  QString text;
  element->getHUDInfo(text);
  return text;
}

std::optional<Pnt> MapObjectPoint(MapObject object) {
  const auto* point = dynamic_cast<const lx::CgPointQV*>(MapElement(object));
  if (!point) return std::nullopt;
  Pnt record;
  point->GetPnt(&record);
  return record;
}

int PassPickedPoint(int code, MapObject object, int kind, std::function<void(const Pnt&)> picked) {
  constexpr int kPicked = 2382;
  if (code != kPicked || kind != 2 || !picked) return 0;
  const std::optional<Pnt> point = MapObjectPoint(object);
  if (!point) return 0;
  picked(*point);
  return 1;
}

std::unique_ptr<linear_info> DrawingChainFigure(const lx::DxfChain& chain) {
  if (chain.vertices.size() < 2) return nullptr;
  auto figure = std::make_unique<linear_info>();
  figure->figureType = chain.kind;
  figure->codeText = chain.name;
  for (const lx::DxfChainVertex& from : chain.vertices) {
    segment_pnt& vertex = figure->vertices.emplace_back();
    vertex.self = std::prev(figure->vertices.end());
    vertex.figure = figure.get();
    vertex.pnt.easting = from.easting;
    vertex.pnt.northing = from.northing;
    vertex.pnt.elevation = from.elevation;
    vertex.pnt.description = chain.featureCode;
    vertex.kind = from.kind;
    vertex.curveType = from.subKind;
    vertex.index = figure->vertexCount();
  }
  return figure;
}
