#pragma once

/// A drawing read on its own, outside any project: a scene and a map model of its own, the drawing's layers
/// as segments under the model's "DXF layers" segment. The tools that look at, time and try the drawing
/// reader read their files through it.

#include "map/dxf.h"
#include "map/model.h"

#include <map>
#include <vector>

class CDxfDrawing final : private IDxfLayers {
 public:
  CDxfDrawing();
  CDxfDrawing(const CDxfDrawing&) = delete;
  CDxfDrawing& operator=(const CDxfDrawing&) = delete;

  /// Reads the drawing, its progress shown to `progress` (null for none). 1 read, 0 not, when `message`
  /// (if given) says why; a failed read leaves no layer of it behind.
  int Read(const QString& path, QString* message, IProgress* progress = nullptr);

  [[nodiscard]] scene::Scene& Scene() { return m_scene; }
  [[nodiscard]] QLMModel& Model() { return m_model; }
  /// The segment that holds the layers' segments.
  [[nodiscard]] scene::Key LayersSegment() const { return m_parent; }
  [[nodiscard]] int LayerCount() const { return static_cast<int>(m_byName.size()); }

 private:
  [[nodiscard]] scene::Key LayerSegment(const QString& name) const override;
  scene::Key AddLayer(const QString& name, const QString& file) override;
  void SetLayerVisible(const QString&, bool) override {}
  void BeginRead() override { m_made.clear(); }
  void DiscardRead() override;

  scene::Scene m_scene;
  QLMModel m_model{m_scene};
  scene::Key m_parent = scene::kNoKey;
  std::map<QString, scene::Key> m_byName;
  struct Made {
    QString name;
    scene::Key key;
    scene::Key hidden;  ///< The layer of that name that this one hid, or kNoKey.
  };
  std::vector<Made> m_made;  ///< The layers of the read in progress.
  QLMDxf m_reader{*this};
};
