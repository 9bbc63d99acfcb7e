// The import of the inspect tool, run as a user runs it: its exit status says whether the import went in whole.

#include "raw_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
  int exitCode;
  QByteArray out;
  QByteArray err;
};

Outcome InspectImport(const QString& input, const QString& job) {
  QProcess inspect;
  inspect.start(QStringLiteral(QZ_INSPECT), {"import", input, job});
  EXPECT_TRUE(inspect.waitForStarted());
  EXPECT_TRUE(inspect.waitForFinished());
  return {inspect.exitCode(), inspect.readAllStandardOutput(), inspect.readAllStandardError()};
}

}  // namespace

TEST(InspectImport, AnImportThatTheRawFileRefusesEndsWithAFailingStatus) {
  QTemporaryDir folder;
  const QString input = folder.filePath("in.txt");
  WriteFileBytes(input, "101,5000,1000,100,IP\n102,5010,1000,100,IP\n");

  const Outcome whole = InspectImport(input, folder.filePath("Good"));
  EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
  EXPECT_TRUE(whole.out.startsWith("2 points imported")) << whole.out.toStdString();

  // A folder where the job's raw file should be.
  ASSERT_TRUE(QDir().mkpath(folder.filePath("Bad/Bad.raw")));
  const Outcome refused = InspectImport(input, folder.filePath("Bad"));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.out.startsWith("0 points imported")) << refused.out.toStdString();
  EXPECT_TRUE(refused.err.contains("Bad.raw")) << refused.err.toStdString();
}
