#pragma once

// A drawing reader on a map of its own, with a small layer collection under the model's segment and helpers
// that write drawings to files.

#include "map/dxf.h"
#include "map_fixture.h"
#include "platform/base/format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>

/// Layers by name under "DXF layers" of the model, each with the file it came from.
struct TestLayers : IDxfLayers {
  struct Layer {
    QString name, file;
    scene::Key segment = scene::kNoKey;
    bool visible = true;
  };
  scene::Scene& scene;
  scene::Key parent = scene::kNoKey;
  std::vector<Layer> layers;                      // Every layer made, in order.
  std::map<QString, int> byName;                  // Index into layers.
  std::vector<std::pair<QString, int>> replaced;  // Entries that this read's layers hid.
  std::size_t readStart = 0;

  TestLayers(scene::Scene& s, scene::Key model) : scene(s) {
    s.OpenByKey(model);
    parent = s.OpenSubsegment("DXF layers");
    s.Close();
    s.Close();
  }
  [[nodiscard]] scene::Key LayerSegment(const QString& name) const override {
    const auto it = byName.find(name);
    return it == byName.end() ? scene::kNoKey : layers[it->second].segment;
  }
  scene::Key AddLayer(const QString& name, const QString& file) override {
    scene.OpenByKey(parent);
    const scene::Key key = scene.OpenSegment(QString());
    scene.Close();
    scene.Close();
    if (const auto it = byName.find(name); it != byName.end()) replaced.emplace_back(name, it->second);
    layers.push_back({name, file, key, true});
    byName[name] = static_cast<int>(layers.size()) - 1;
    return key;
  }
  void SetLayerVisible(const QString& name, bool visible) override { layers[byName.at(name)].visible = visible; }
  void BeginRead() override {
    readStart = layers.size();
    replaced.clear();
  }
  void DiscardRead() override {
    for (std::size_t i = readStart; i < layers.size(); ++i) {
      scene.Delete(layers[i].segment);
      byName.erase(layers[i].name);
    }
    layers.resize(readStart);
    for (const auto& [name, index] : replaced) byName[name] = index;
  }
  [[nodiscard]] const Layer* Find(const QString& name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &layers[it->second];
  }
};

struct DxfFixture : MapFixture {
  QTemporaryDir dir;
  TestLayers layers{scene, model.GetModelKey()};
  QLMDxf reader{layers};
  QString message;

  /// Writes pairs given as one text, "code value" a line (the first blank splits), into a file.
  QString WriteFile(const std::string& name, const std::string& contents) {
    const QString path = dir.filePath(QString::fromStdString(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents.data(), static_cast<qint64>(contents.size()));
    return path;
  }
  int Read(const QString& path) { return reader.Read(model, path, &message); }
  int ReadText(const std::string& contents, const std::string& name = "drawing.dxf") {
    return Read(WriteFile(name, contents));
  }
  /// Every item below a layer's segment, its colour subsegments included.
  [[nodiscard]] std::vector<const scene::Item*> LayerItems(const QString& name, const char* filter = "geometry") const {
    const TestLayers::Layer* layer = layers.Find(name);
    if (!layer) return {};
    std::vector<const scene::Item*> items;
    Collect(layer->segment, filter, items);
    return items;
  }
  void Collect(scene::Key segment, const char* filter, std::vector<const scene::Item*>& items) const {
    for (const scene::Item* item : Items(segment, filter)) items.push_back(item);
    for (scene::Key sub : scene.Subsegments(segment)) Collect(sub, filter, items);
  }
  /// A world position of a local point of the scene.
  [[nodiscard]] std::array<double, 3> World(const scene::Vec3& p) const {
    const auto o = model.Origin();
    return {p.x + o[0], p.y + o[1], p.z + o[2]};
  }
};

/// Group pairs from a list: {code, value}, each as two lines.
inline std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs, const char* end = "\n") {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + end + value + end;
  return out;
}

inline std::string Section(const char* name, const std::string& body) {
  return Pairs({{0, "SECTION"}, {2, name}}) + body + Pairs({{0, "ENDSEC"}});
}

inline std::string Drawing(const std::string& tables, const std::string& entities) {
  std::string out;
  if (!tables.empty()) out += Section("TABLES", tables);
  if (!entities.empty()) out += Section("ENTITIES", entities);
  return out + Pairs({{0, "EOF"}});
}

inline std::string LayerTable(const std::string& entries) {
  return Pairs({{0, "TABLE"}, {2, "LAYER"}, {70, "1"}}) + entries + Pairs({{0, "ENDTAB"}});
}

inline std::string Layer(const char* name, const char* colour, const char* flags = "0") {
  return Pairs({{0, "LAYER"}, {2, name}, {70, flags}, {62, colour}, {6, "CONTINUOUS"}});
}

inline std::string Line(const char* layer, double x1, double y1, double x2, double y2, const char* colour = nullptr) {
  std::string out = Pairs({{0, "LINE"}, {8, layer}});
  if (colour) out += Pairs({{62, colour}});
  // Written as a DXF file holds numbers, with a decimal point whatever the locale.
  const auto num = [](double v) { return Sprintf("%f", v); };
  return out + Pairs({{10, num(x1).c_str()},
                      {20, num(y1).c_str()},
                      {30, "0"},
                      {11, num(x2).c_str()},
                      {21, num(y2).c_str()},
                      {31, "0"}});
}
