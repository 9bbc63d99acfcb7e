#include "app/map_objects.h"

#include "landxml/cgpoint_qv.h"
#include "landxml/element.h"
#include "landxml/point_elements.h"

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
