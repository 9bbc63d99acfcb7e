#pragma once

/// The program objects behind the map's segments. A segment's user value 0 is the LandXML element that drew
/// it (a point group, an alignment element, a drawing object); these read its kind, parent and label for the
/// map's picking, and turn a picked point back into a point record for the tools that asked for it.

#include "map/map_host.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lx {
class Object;
struct DxfChain;
}  // namespace lx
struct linear_info;

/// The element behind a map object; null for 0.
[[nodiscard]] lx::Object* MapElement(MapObject object);
[[nodiscard]] MapObject ToMapObject(const lx::Object* element);

/// The element's kind code (6 point, 7 point group, 61 drawing object ...); 0 for no object.
[[nodiscard]] int MapObjectKind(MapObject object);
[[nodiscard]] MapObject MapObjectParent(MapObject object);
/// "name : code" of a point; a named element's name; else its head-up text.
[[nodiscard]] QString MapObjectLabel(MapObject object);
/// The point record of a picked point element (its name, position and source); nothing for other objects.
[[nodiscard]] std::optional<Pnt> MapObjectPoint(MapObject object);
/// Hands a point picked on the map (`code` 2382, `kind` 2: see `IMapPickTarget`) to `picked`, which may end
/// the pick and so drop the function it was copied from. 1 when it took the pick; 0 for any other pick, for
/// an object that is no point, and when there is no `picked`.
int PassPickedPoint(int code, MapObject object, int kind, std::function<void(const Pnt&)> picked);
/// The chain of a picked drawing entity as a figure of the drawing (type 6) that belongs to no collection:
/// its vertices at the chain's coordinates, with the layer's feature code. Null for fewer than two vertices.
[[nodiscard]] std::unique_ptr<linear_info> DrawingChainFigure(const lx::DxfChain& chain);
