#pragma once

/// The projects of a data folder: each is a folder holding a project file of its own name. The project
/// manager lists, sorts and deletes them through these.

#include <QDateTime>
#include <QString>

#include <vector>

struct ProjectEntry {
  QString name;
  QDateTime modified;  ///< Of the project file; invalid when it could not be examined.
  /// Orders by modification time to the minute; 0 when undated.
  [[nodiscard]] qint64 SortKey() const { return modified.isValid() ? modified.toSecsSinceEpoch() / 60 : 0; }
};

/// The projects of `dataFolder` (ending with a separator), in folder order.
[[nodiscard]] std::vector<ProjectEntry> ListProjects(const QString& dataFolder);

enum class ProjectSort { Name = 0, Date = 1 };
void SortProjects(std::vector<ProjectEntry>& projects, ProjectSort column, bool ascending);

/// Deletes the files of the project folder (never a folder inside it) and then the folder; false when the
/// folder is still there afterwards. A link is never followed: a project folder or a file that is a link
/// is removed as the link, and its target stays whole.
bool DeleteProjectFolder(const QString& dataFolder, const QString& name);

/// True when two paths name the same folder, however they are spelled or linked.
[[nodiscard]] bool IsSameFolder(const QString& a, const QString& b);
