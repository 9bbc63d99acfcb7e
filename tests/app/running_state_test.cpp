#include "app/running_state.h"

#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(RunningState, OneCopyAtATimeAndTheStateFileSaysSo) {
  QTemporaryDir dir;
  RunningState first(dir.path());
  ASSERT_TRUE(first.TakeSingleInstance());
  RunningState second(dir.path());
  EXPECT_FALSE(second.TakeSingleInstance());

  ASSERT_TRUE(first.SetRunning(true));
  IniFile state;
  ASSERT_EQ(state.Load(first.StateFile()), IniFile::LoadResult::Loaded);
  EXPECT_EQ(state.GetItemValue("Quenterlode", "StatusRunning"), "YES");
  first.SetRunning(false);
  state.Load(first.StateFile());
  EXPECT_EQ(state.GetItemValue("Quenterlode", "StatusRunning"), "NO");
}

TEST(RunningState, InstallLocationIsTheFolderAbovePrograms) {
  EXPECT_EQ(InstallLocation("/media/card/Programs/App"), "/media/card/");
  EXPECT_EQ(InstallLocation("/opt/Program Files/App"), "");
}
