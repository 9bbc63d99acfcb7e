#include "settings/project_names.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(ProjectNames, TrailingBlanksGoAndForbiddenOrExistingNamesInAnyCaseAreRefused) {
  QTemporaryDir dir;
  const QString data = dir.path() + "/";
  QDir(data).mkdir("Site1");
  const struct {
    const char* typed;
    ProjectNameCheck check;
    const char* kept;
  } cases[] = {
      {"Job 12   ", ProjectNameCheck::Valid, "Job 12"},     {"   ", ProjectNameCheck::Empty, ""},
      {"a.b", ProjectNameCheck::ForbiddenCharacter, "a.b"}, {"a/b", ProjectNameCheck::ForbiddenCharacter, "a/b"},
      {"o'k", ProjectNameCheck::ForbiddenCharacter, "o'k"}, {"Site1", ProjectNameCheck::Exists, "Site1"},
      {"Site1 ", ProjectNameCheck::Exists, "Site1"},        {"SITE1", ProjectNameCheck::Exists, "SITE1"},
  };
  for (const auto& [typed, check, kept] : cases) {
    QString name = typed;
    EXPECT_EQ(CheckNewProjectName(data, name), check) << typed;
    EXPECT_EQ(name, kept) << typed;
  }
}
