#include "platform/scene/base_model.h"

namespace {
int g_modelCount = 0;
}

HBaseModel::HBaseModel(scene::Scene& scene) : m_scene(scene) {
  m_modelKey = m_scene.CreateSegment(QString("?include library/model_%1").arg(g_modelCount++));
}

HBaseModel::~HBaseModel() = default;

void HBaseModel::Flush() { m_scene.Flush(m_modelKey, scene::Filter::Parse("everything")); }

bool HBaseModel::HasObjects() const {
  return !m_scene.Contents(m_modelKey, scene::Filter::Parse("everything")).empty();
}
