#include "settings/project_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

std::vector<ProjectEntry> ListProjects(const QString& dataFolder) {
  std::vector<ProjectEntry> projects;
  const QDir folder(dataFolder);
  for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
    const QFileInfo file(folder.filePath(name + u'/' + name + QStringLiteral(".ini")));
    if (!file.exists()) continue;
    projects.push_back({name, file.lastModified()});
  }
  return projects;
}

void SortProjects(std::vector<ProjectEntry>& projects, ProjectSort column, bool ascending) {
  std::stable_sort(projects.begin(), projects.end(), [&](const ProjectEntry& a, const ProjectEntry& b) {
    if (column == ProjectSort::Name) {
      const int order = a.name.compare(b.name, Qt::CaseInsensitive);
      return ascending ? order < 0 : order > 0;
    }
    return ascending ? a.SortKey() < b.SortKey() : a.SortKey() > b.SortKey();
  });
}

bool DeleteProjectFolder(const QString& dataFolder, const QString& name) {
  const QString path = dataFolder + name;
  const QFileInfo folder(path);
  if (name.isEmpty() || !folder.exists()) return false;
  // A project folder that is a link goes as a link: the files of its target lie outside the data folder.
  if (folder.isSymLink()) return QFile::remove(path);
  QDir project(path);
  // A file that is a link goes as a link too, which removing it does; a link to a folder is no file.
  for (const QString& file : project.entryList(QDir::Files | QDir::Hidden | QDir::System)) project.remove(file);
  QDir(dataFolder).rmdir(name);
  return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

bool IsSameFolder(const QString& a, const QString& b) {
  const QString left = QFileInfo(a).canonicalFilePath();
  const QString right = QFileInfo(b).canonicalFilePath();
  return !left.isEmpty() && left == right;
}
