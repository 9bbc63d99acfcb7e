#include "map/dxf_drawing.h"

CDxfDrawing::CDxfDrawing() {
  m_scene.OpenByKey(m_model.GetModelKey());
  m_parent = m_scene.OpenSubsegment("DXF layers");
  m_scene.Close();
  m_scene.Close();
}

int CDxfDrawing::Read(const QString& path, QString* message, IProgress* progress) {
  m_reader.SetProgress(progress);
  const int result = m_reader.Read(m_model, path, message);
  m_reader.SetProgress(nullptr);
  return result;
}

scene::Key CDxfDrawing::LayerSegment(const QString& name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? scene::kNoKey : it->second;
}

scene::Key CDxfDrawing::AddLayer(const QString& name, const QString&) {
  m_scene.OpenByKey(m_parent);
  const scene::Key key = m_scene.OpenSegment(QString());
  m_scene.Close();
  m_scene.Close();
  m_made.push_back({name, key, LayerSegment(name)});
  m_byName[name] = key;
  return key;
}

void CDxfDrawing::DiscardRead() {
  for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
    m_scene.Delete(it->key);
    if (it->hidden != scene::kNoKey)
      m_byName[it->name] = it->hidden;
    else
      m_byName.erase(it->name);
  }
  m_made.clear();
}
