#include "app/running_state.h"

#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

TEST(RunningState, OneCopyAtATimeAndTheStateFileSaysSo) {
  QTemporaryDir dir;
  std::optional<RunningState> first(dir.path());
  ASSERT_TRUE(first->TakeSingleInstance());
  {
    RunningState second(dir.path());
    EXPECT_FALSE(second.TakeSingleInstance());
  }

  ASSERT_TRUE(first->SetRunning(true));
  IniFile state;
  ASSERT_EQ(state.Load(first->StateFile()), IniFile::LoadResult::Loaded);
  EXPECT_EQ(state.GetItemValue("Quenterlode", "StatusRunning"), "YES");
  first->SetRunning(false);
  state.Load(first->StateFile());
  EXPECT_EQ(state.GetItemValue("Quenterlode", "StatusRunning"), "NO");

  // The lock goes with the copy that held it, however it ends, and the next copy takes it.
  first.reset();
  EXPECT_TRUE(RunningState(dir.path()).TakeSingleInstance());
  // Where no lock file can be made, nothing could tell two copies apart: the start goes on.
  EXPECT_TRUE(RunningState(dir.filePath("no such folder")).TakeSingleInstance());
}

TEST(RunningState, InstallLocationIsTheFolderAbovePrograms) {
  EXPECT_EQ(InstallLocation("/media/card/Programs/App"), "/media/card/");
  EXPECT_EQ(InstallLocation("/opt/Program Files/App"), "");
}
