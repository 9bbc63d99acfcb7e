// inspect dxf FILE: what the drawing reader puts on the map, as one JSON object with the number of layers, the
// number of drawn items and the extents of what is drawn in world coordinates, [minEasting, minNorthing,
// maxEasting, maxNorthing], null when nothing is drawn.

#include "inspect.h"

#include "map/dxf_drawing.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

int CountItems(const scene::Scene& s, scene::Key segment) {
  int count = 0;
  for (scene::Key key : s.Contents(segment, scene::Filter::Parse("geometry")))
    if (s.ItemOf(key)) ++count;
  for (scene::Key sub : s.Subsegments(segment)) count += CountItems(s, sub);
  return count;
}

int PrintDxf(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect dxf FILE\n";
    return 2;
  }
  CDxfDrawing drawing;
  QString message;
  if (drawing.Read(arguments.front(), &message) != 1) {
    err << message << '\n';
    return 1;
  }
  const scene::Scene& s = drawing.Scene();
  const scene::Key parent = drawing.LayersSegment();
  // Written by hand to keep the keys in their order.
  QString extents = QStringLiteral("null");
  const scene::Box3 box = s.BoundingBox(parent);
  if (!box.IsEmpty()) {
    const auto origin = drawing.Model().Origin();
    const QJsonArray corners{box.min.x + origin[0], box.min.y + origin[1], box.max.x + origin[0],
                             box.max.y + origin[1]};
    extents = QString::fromUtf8(QJsonDocument(corners).toJson(QJsonDocument::Compact));
  }
  out << "{\"layers\": " << drawing.LayerCount() << ", \"items\": " << CountItems(s, parent)
      << ", \"extents\": " << extents << "}\n";
  return 0;
}

}  // namespace

INSPECT_KIND(dxf, "dxf", "FILE", PrintDxf);
