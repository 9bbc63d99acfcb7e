#include "settings/project_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void MakeProject(const QString& data, const QString& name, const QDateTime& modified) {
  QDir(data).mkpath(name);
  QFile file(data + name + "/" + name + ".ini");
  file.open(QIODevice::WriteOnly);
  file.write("[FILES]\n");
  file.close();
  file.open(QIODevice::Append);
  file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList Names(const std::vector<ProjectEntry>& projects) {
  QStringList names;
  for (const ProjectEntry& p : projects) names << p.name;
  return names;
}

}  // namespace

TEST(ProjectList, ListsFoldersWithTheirProjectFileAndSortsByDateOrName) {
  QTemporaryDir dir;
  const QString data = dir.path() + "/";
  const QDateTime base(QDate(2026, 5, 1), QTime(8, 0));
  MakeProject(data, "A", base.addDays(2));
  QDir(data).mkpath("B");
  MakeProject(data, "c", base);
  MakeProject(data, "D", base.addDays(1));

  auto projects = ListProjects(data);
  SortProjects(projects, ProjectSort::Date, false);
  EXPECT_EQ(Names(projects), (QStringList{"A", "D", "c"})) << "B has no project file";
  SortProjects(projects, ProjectSort::Date, true);
  EXPECT_EQ(Names(projects), (QStringList{"c", "D", "A"}));
  SortProjects(projects, ProjectSort::Name, true);
  EXPECT_EQ(Names(projects), (QStringList{"A", "c", "D"}));
}

TEST(ProjectList, DeletingLeavesSubfoldersAndSaysSo) {
  QTemporaryDir dir;
  const QString data = dir.path() + "/";
  MakeProject(data, "Plain", QDateTime::currentDateTime());
  MakeProject(data, "Nested", QDateTime::currentDateTime());
  QDir(data).mkpath("Nested/photos");
  EXPECT_TRUE(DeleteProjectFolder(data, "Plain"));
  EXPECT_FALSE(QDir(data + "Plain").exists());
  EXPECT_FALSE(DeleteProjectFolder(data, "Nested"));
  EXPECT_FALSE(QFile::exists(data + "Nested/Nested.ini"));
  EXPECT_TRUE(QDir(data + "Nested/photos").exists());
}

TEST(ProjectList, DeletingAFileThatIsALinkRemovesTheLinkAlone) {
  QTemporaryDir dir, elsewhere;
  const QString data = dir.path() + "/";
  MakeProject(data, "Site", QDateTime::currentDateTime());
  QFile outside(elsewhere.filePath("design.dxf"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("kept");
  outside.close();
  ASSERT_TRUE(QFile::link(outside.fileName(), data + "Site/design.dxf"));
  EXPECT_TRUE(DeleteProjectFolder(data, "Site"));
  EXPECT_FALSE(QFileInfo::exists(data + "Site"));
  ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
  EXPECT_EQ(outside.readAll(), "kept");
}

TEST(ProjectList, TheSameFolderHoweverItIsSpelled) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Jobs/Site1");
  QDir(dir.path()).mkpath("Other/Site1");
  QFile::link(dir.path() + "/Jobs", dir.path() + "/Linked");
  EXPECT_TRUE(IsSameFolder(dir.path() + "/Jobs/Site1/", dir.path() + "/Jobs/../Jobs/Site1"));
  EXPECT_TRUE(IsSameFolder(dir.path() + "/Linked/Site1", dir.path() + "/Jobs/Site1"));
  EXPECT_FALSE(IsSameFolder(dir.path() + "/Other/Site1", dir.path() + "/Jobs/Site1"));
  EXPECT_FALSE(IsSameFolder(dir.path() + "/Gone", dir.path() + "/Gone"));
}
