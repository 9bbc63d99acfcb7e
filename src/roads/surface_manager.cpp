#include "roads/surface_manager.h"

#include "landxml/document.h"
#include "map/model.h"
#include "platform/base/format.h"
#include "platform/surface/surface_library.h"
#include "roads/texts.h"

#include <QDir>
#include <QFileInfo>

using lx::SurfaceQV;
using lx::SurfacesQV;

namespace {

constexpr std::uint32_t kAllParts = lx::kFlagDisplay2000 | lx::kFlagDisplay200 | lx::kFlagDisplay1000;

/// The library knows a surface by its name alone: a file whose surface has the name of one the document
/// already holds would take that surface's place under it. Such a file is refused; `error` names the
/// surface. A file that can't be read passes, for the load to say why.
bool NamesAreFree(lx::SurfacesCollectionQV& groups, const QString& path, QString* error) {
  SurfaceLibrary scratch;
  std::vector<std::string> names;
  if (!scratch.twReadTwb(path, names)) return true;
  for (const std::string& name : names) {
    if (name == "." || name == "DOT") continue;
    bool taken = false;
    lx::ForEachSurface(groups,
                       [&](SurfacesQV&, SurfaceQV& surface) { taken = taken || surface.getNameChar() == name; });
    if (taken) {
      if (error) *error = QSprintf(text::SurfaceNameTaken, QString::fromStdString(name));
      return false;
    }
  }
  return true;
}

}  // namespace

std::uint32_t SurfacePartBit(SurfacePart part) {
  switch (part) {
    case SurfacePart::Contours:
      return lx::kFlagDisplay2000;
    case SurfacePart::Faces:
      return lx::kFlagDisplay200;
    case SurfacePart::Edges:
      return lx::kFlagDisplay1000;
  }
  return 0;
}

SurfaceImage PartImage(const SurfaceQV& surface, SurfacePart part) {
  return surface.hasFlag(SurfacePartBit(part)) ? SurfaceImage::On : SurfaceImage::Off;
}

SurfaceImage SurfaceImageOf(const SurfaceQV& surface) {
  int on = 0;
  for (SurfacePart part : {SurfacePart::Contours, SurfacePart::Faces, SurfacePart::Edges})
    if (surface.hasFlag(SurfacePartBit(part))) ++on;
  return on == 0 ? SurfaceImage::Off : on == 3 ? SurfaceImage::On : SurfaceImage::Partly;
}

bool HasDashName(const QString& text) { return text.contains(QStringLiteral(" -")); }

std::vector<SurfaceListEntry> BuiltSurfaces(lx::LXDocQV& document, const SurfaceQV* active, int& selected) {
  std::vector<SurfaceListEntry> entries;
  selected = -1;
  if (lx::SurfacesCollectionQV* groups = document.GetSurfaces())
    lx::ForEachSurface(*groups, [&](SurfacesQV&, SurfaceQV& surface) {
      if (!surface.built) return;
      if (&surface == active) selected = static_cast<int>(entries.size());
      entries.push_back({surface.getName(), &surface});
    });
  if (selected < 0 && !entries.empty()) selected = 0;
  return entries;
}

std::vector<SurfaceQV*> CSurfaceManager::TogglePart(SurfaceQV& surface, SurfacePart part) {
  surface.toggleFlag(SurfacePartBit(part));
  return RebuildAll(0);
}

std::vector<SurfaceQV*> CSurfaceManager::ToggleSurface(SurfaceQV& surface) {
  if ((surface.flags() & kAllParts) == 0) {
    surface.setFlag(kAllParts);
    m_host.SetActiveSurface(&surface);
    m_host.SetSurfaceElevations(true);
  } else {
    // Switching any surface off leaves no surface active, whichever it was.
    surface.clearFlag(kAllParts);
    m_host.SetActiveSurface(nullptr);
    m_host.SetSurfaceElevations(false);
  }
  return RebuildAll(0);
}

std::vector<SurfaceQV*> CSurfaceManager::RebuildAll(int force) {
  std::vector<SurfaceQV*> failed;
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups) return failed;
  const lx::SurfaceBuildContext context = m_host.BuildContext();
  lx::ForEachSurface(*groups, [&](SurfacesQV&, SurfaceQV& surface) {
    if (surface.Build(force, context) == 0) failed.push_back(&surface);
  });
  return failed;
}

CSurfaceManager::LoadResult CSurfaceManager::LoadFile(const QString& path, SurfacesQV** group, QString* error) {
  m_strLastSurfaceFile = path;
  if (group) *group = nullptr;
  if (HasDashName(QFileInfo(path).fileName())) return LoadResult::DashName;
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups || !NamesAreFree(*groups, path, error)) return LoadResult::Failed;
  SurfacesQV* made = groups->AddFromFile(m_host.BuildContext(), path, error);
  if (group) *group = made;
  return made ? LoadResult::Loaded : LoadResult::Failed;
}

bool CSurfaceManager::WriteSurface(const SurfaceQV& surface, const QString& path, const QString& storedName,
                                   QString* error) {
  const lx::SurfaceBuildContext context = m_host.BuildContext();
  return context.Library().twWriteTWBfile(surface.getNameChar(), path, storedName.toStdString(), error);
}

void CSurfaceManager::Forget(const SurfaceQV& surface) {
  if (m_host.ActiveSurface() == &surface) {
    m_host.SetActiveSurface(nullptr);
    m_host.SetSurfaceElevations(false);
  }
  m_host.ForgetSurface(&surface);
}

bool CSurfaceManager::RemoveFileGroup(SurfacesQV* group) {
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups || !group || group->sourceFile.isEmpty()) return false;
  bool held = false;
  for (const auto& entry : *groups)
    if (entry.value.get() == group) held = true;
  if (!held) return false;
  for (const auto& surface : *group->GetSurfaces())
    if (surface.value) Forget(*surface.value);
  const lx::SurfaceBuildContext context = m_host.BuildContext();
  const bool removed = groups->RemoveBySourceKind(lx::SurfaceSource::File, &context, group);
  m_host.RedrawMap();
  return removed;
}

void CSurfaceManager::ClearSurfaces() {
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups) return;
  const lx::SurfaceBuildContext context = m_host.BuildContext();
  lx::ForEachSurface(*groups, [&](SurfacesQV&, SurfaceQV& surface) {
    Forget(surface);
    groups->Forget(&surface);
    context.Library().twClearSurface(surface.getNameChar());
    surface.built = false;
    surface.RefreshGraphics(context);
  });
  // The next document starts from an empty library, without what files held beside the named surfaces.
  context.Library().twClearManager();
  // The document's own group stays: the document keeps its user surface for the next project.
  const SurfaceQV* user = m_host.Document().GetPointDatabaseSurface();
  std::vector<QString> keys;
  for (const auto& entry : *groups) {
    bool own = false;
    if (entry.value)
      for (const auto& surface : *entry.value->GetSurfaces())
        if (surface.value.get() == user) own = true;
    if (!own) keys.push_back(entry.key);
  }
  // A dropped group takes its map segments along: the switched-off group segment and its surfaces' own.
  const auto dropSegment = [model = context.model](scene::Key key) {
    if (model && key && model->GetScene().Exists(key)) model->Store().DeleteByKey(key);
  };
  for (const QString& key : keys) {
    SurfacesQV* group = groups->Lookup(key);
    if (group) {
      for (const auto& surface : *group->GetSurfaces())
        if (surface.value) dropSegment(surface.value->segmentKey());
      dropSegment(group->segmentKey());
    }
    groups->Forget(group);
    groups->RemoveKey(key);
  }
}

std::vector<SurfacesQV*> CSurfaceManager::FileGroups() const {
  std::vector<SurfacesQV*> files;
  if (lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces())
    for (const auto& entry : *groups)
      if (entry.value && !entry.value->sourceFile.isEmpty()) files.push_back(entry.value.get());
  return files;
}

QString CSurfaceManager::GetSurfaceFileEntry(int index) const {
  const std::vector<SurfacesQV*> files = FileGroups();
  if (index < 0 || index >= static_cast<int>(files.size())) return {};
  QString path = QDir::toNativeSeparators(files[static_cast<std::size_t>(index)]->sourceFile);
  QString folder = QDir::toNativeSeparators(m_host.ProjectFolder());
  if (!folder.isEmpty() && !folder.endsWith(QDir::separator())) folder += QDir::separator();
  // Only a path inside the project folder is shortened. The file system tells folders apart by their letter
  // case: a file of a folder that differs from the project folder only in case is written in full, else it
  // would be read back from the project folder.
  if (!folder.isEmpty() && path.startsWith(folder, Qt::CaseSensitive)) path = path.mid(folder.size());
  return path;
}

QString CSurfaceManager::GetSurfaceFileConf(int index) const {
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups || groups->IsEmpty()) return QStringLiteral("0");
  const std::vector<SurfacesQV*> files = FileGroups();
  const SurfacesQV* group = nullptr;
  if (!files.empty()) group = files[static_cast<std::size_t>(std::clamp(index, 0, int(files.size()) - 1))];
  if (!group) group = std::prev(groups->end())->value.get();
  QString text = QString::number(group && group->hasFlag(lx::kFlagDisplay8000) ? 1 : 0);
  for (const auto& entry : *groups) text += QLatin1Char(',') + entry.key;
  return text;
}

SurfacesQV* CSurfaceManager::LoadSurfaceFileEntry(const QString& path, const QString& configuration) {
  (void)configuration;
  QString full = QDir::fromNativeSeparators(path);
  if (QFileInfo(full).isRelative() && !m_host.ProjectFolder().isEmpty())
    full = QDir(m_host.ProjectFolder()).filePath(full);
  m_strLastSurfaceFile = full;
  lx::SurfacesCollectionQV* groups = m_host.Document().GetSurfaces();
  if (!groups || !NamesAreFree(*groups, full, nullptr)) return nullptr;
  return groups->AddFromFile(m_host.BuildContext(), full, nullptr);
}
