// The built program itself, started with no display and an empty program folder.

#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

QString StatusRunning(const QString& folder) {
  IniFile state;
  state.Load(folder + "/state.ini");
  return state.GetItemValue("Quenterlode", "StatusRunning");
}

/// Starts the program on `folder` and returns once it says it is running (or has ended).
void Start(QProcess& program, const QString& folder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QUENTERLODE_HOME", folder);
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::SeparateChannels);
  program.setReadChannel(QProcess::StandardError);
  program.start(QZ_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted());
  // Waits for the program's own sign, not for a time: the deadline only stops a hung run.
  QDeadlineTimer deadline(60000);
  while ((StatusRunning(folder) != "YES" || !QFile::exists(folder + "/kelvorn.ini")) &&
         program.state() == QProcess::Running && !deadline.hasExpired())
    QThread::msleep(20);
}

}  // namespace

TEST(ProgramRun, StartsOnAnEmptyFolderAndClosesInOrderOnTermination) {
  QTemporaryDir dir;
  QProcess program;
  Start(program, dir.path());
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  for (const char* file : {"/kelvorn.ini", "/default.csv", "/Help/StartTips.txt"})
    EXPECT_TRUE(QFile::exists(dir.path() + file)) << file;

  // A second copy tells the user and stops; its message waits for a tap that nobody gives here.
  QProcess second;
  Start(second, dir.path());
  QByteArray told;
  while (!told.contains("already running") && second.waitForReadyRead(60000)) told += second.readAllStandardError();
  EXPECT_TRUE(told.contains("already running"));
  second.kill();
  second.waitForFinished();

  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  EXPECT_EQ(StatusRunning(dir.path()), "NO");
  IniFile settings;
  ASSERT_EQ(settings.Load(dir.path() + "/kelvorn.ini"), IniFile::LoadResult::Loaded);
  EXPECT_EQ(settings.GetItemValue("VERSION", "VersionNumber"), " 1.0.8.5");
}
