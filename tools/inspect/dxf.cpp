// inspect dxf FILE: what the drawing reader puts on the map, as one JSON object with the number of layers, the
// number of drawn items and the extents of what is drawn in world coordinates, [minEasting, minNorthing,
// maxEasting, maxNorthing], null when nothing is drawn.

#include "inspect.h"

#include "map/dxf.h"
#include "map/model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace {

/// The drawing's layers as segments under one segment of the model.
class Layers : public IDxfLayers {
 public:
  Layers(scene::Scene& s, scene::Key parent) : m_scene(s), m_parent(parent) {}
  [[nodiscard]] scene::Key LayerSegment(const QString& name) const override {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? scene::kNoKey : it->second;
  }
  scene::Key AddLayer(const QString& name, const QString&) override {
    m_scene.OpenByKey(m_parent);
    const scene::Key key = m_scene.OpenSegment(QString());
    m_scene.Close();
    m_scene.Close();
    m_byName[name] = key;
    return key;
  }
  void SetLayerVisible(const QString&, bool) override {}
  void BeginRead() override {}
  void DiscardRead() override {}
  [[nodiscard]] int Count() const { return static_cast<int>(m_byName.size()); }

 private:
  scene::Scene& m_scene;
  scene::Key m_parent;
  std::map<QString, scene::Key> m_byName;
};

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
  scene::Scene s;
  QLMModel model(s);
  s.OpenByKey(model.GetModelKey());
  const scene::Key parent = s.OpenSubsegment("DXF layers");
  s.Close();
  s.Close();
  Layers layers(s, parent);
  QLMDxf reader(layers);
  QString message;
  if (reader.Read(model, arguments.front(), &message) != 1) {
    err << message << '\n';
    return 1;
  }
  // Written by hand to keep the keys in their order.
  QString extents = QStringLiteral("null");
  const scene::Box3 box = s.BoundingBox(parent);
  if (!box.IsEmpty()) {
    const auto origin = model.Origin();
    const QJsonArray corners{box.min.x + origin[0], box.min.y + origin[1], box.max.x + origin[0],
                             box.max.y + origin[1]};
    extents = QString::fromUtf8(QJsonDocument(corners).toJson(QJsonDocument::Compact));
  }
  out << "{\"layers\": " << layers.Count() << ", \"items\": " << CountItems(s, parent) << ", \"extents\": " << extents
      << "}\n";
  return 0;
}

}  // namespace

INSPECT_KIND(dxf, "dxf", "FILE", PrintDxf);
