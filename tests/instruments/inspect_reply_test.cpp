// The reply reader of the inspect tool, run as a user runs it: the lines of standard input answer the
// commands named on its command line in turn, and one line of the reading follows each round.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

struct Outcome {
  int exitCode;
  QByteArray out;
  QByteArray err;
};

Outcome Inspect(const QStringList& arguments, const QByteArray& input) {
  QProcess inspect;
  inspect.start(QStringLiteral(QZ_INSPECT), QStringList{"reply"} + arguments);
  EXPECT_TRUE(inspect.waitForStarted());
  inspect.write(input);
  inspect.closeWriteChannel();
  EXPECT_TRUE(inspect.waitForFinished());
  return {inspect.exitCode(), inspect.readAllStandardOutput(), inspect.readAllStandardError()};
}

TEST(InspectReply, TheLinesAnswerTheNamedCommandsInTurnAndEachRoundGivesTheReadingTheLastReplyLeft) {
  const struct {
    const char* what;
    QStringList arguments;
    QByteArray input;
    int exitCode;
    QByteArray out;
  } cases[] = {
      {"no command: each line answers the measure command",
       {"10001"},
       "%R1P,0,2108:0,1.5707963,1.5707963,12.345\n%R1P,0,2108:0,0,1.5707963,3\n",
       0,
       "89.999998 89.999998 12.345000 0\n0.000000 89.999998 3.000000 0\n"},
      {"two slots, a round of two lines: the reading as the measurement's reply left it",
       {"10001", "cmdAngles", "cmdMeasureAll"},
       "%R1P,0,2107:0,0.5,1.5\n%R1P,0,2108:1284,1,1,7.5\n",
       0,
       "57.295780 57.295780 7.500000 4096\n"},
      {"command texts with escaped line ends, and a late reply of another request in the second round",
       {"0x10001", "%R1Q,2107,2107:1\\r\\n"},
       "%R1P,0,2107:0,1.5707963,1.5707963\n%R1P,0,2108:0,1,1,1\n",
       0,
       "89.999998 89.999998 - 0\n-\n"},
      {"an input that ends inside a round", {"10001", "cmdAngles", "cmdMeasureAll"}, "%R1P,0,2107:0,1,1\n", 1, ""},
      {"no such model", {"0"}, "", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Inspect(c.arguments, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err.isEmpty(), c.exitCode == 0) << run.err.toStdString();
  }
}

}  // namespace
