// Feeds arbitrary bytes to the drawing reader as a file. Reading must end in success or failure, and a failed
// read must leave nothing it made behind: no layer and no drawn item.

#include "map/dxf.h"
#include "map/model.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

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
  void DiscardRead() override {
    for (const auto& [name, key] : m_byName) m_scene.Delete(key);
    m_byName.clear();
  }

 private:
  scene::Scene& m_scene;
  scene::Key m_parent;
  std::map<QString, scene::Key> m_byName;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath("input.dxf");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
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
  const int result = reader.Read(model, path, &message);
  if (s.OpenCount() != 0) std::abort();
  if (result == 0 && (!s.Subsegments(parent).empty() || message.isEmpty())) std::abort();
  return 0;
}
