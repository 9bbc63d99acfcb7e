#pragma once

/// The model side of a scene: the segment that holds a document's geometry, which views include in their
/// scene. A program has one model per document; a view shows one model.

#include "platform/scene/scene.h"

class HBaseModel {
 public:
  explicit HBaseModel(scene::Scene& scene);
  virtual ~HBaseModel();
  HBaseModel(const HBaseModel&) = delete;
  HBaseModel& operator=(const HBaseModel&) = delete;

  virtual void Init() {}
  /// Empties the model segment of everything.
  virtual void Flush();

  [[nodiscard]] scene::Key GetModelKey() const { return m_modelKey; }
  [[nodiscard]] scene::Scene& GetScene() const { return m_scene; }
  /// True when the model segment holds anything.
  [[nodiscard]] bool HasObjects() const;

 private:
  scene::Scene& m_scene;
  scene::Key m_modelKey = scene::kNoKey;
};
