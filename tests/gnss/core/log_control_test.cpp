#include "gnss/core/log_control.h"

#include <gtest/gtest.h>

TEST(LogControl, OffersTheIntervalsOfTheModelsAvailabilityText) {
  const std::vector<LogInterval> all = LogIntervals("01111111111");
  ASSERT_EQ(all.size(), 10U);
  EXPECT_EQ(all.front().milliseconds, 100);
  EXPECT_EQ(all.back().milliseconds, 60000);
  const std::vector<LogInterval> some = LogIntervals("1000001000000000000000000000000");
  ASSERT_EQ(some.size(), 2U);
  EXPECT_EQ(some[0].milliseconds, 50);
  EXPECT_EQ(some[1].milliseconds, 5000);
  EXPECT_TRUE(LogIntervals("").empty());
}

TEST(LogControl, ChecksLogNames) {
  const struct {
    const char* name;
    int maxLength;
    LogNameProblem problem;
    int position;
  } cases[] = {
      {"srv-01_a", 8, LogNameProblem::None, -1},        {"survey_01", 8, LogNameProblem::TooLong, -1},
      {"day 1", 8, LogNameProblem::BadCharacter, 3},    {"", 8, LogNameProblem::Empty, -1},
      {"a.b", 8, LogNameProblem::BadCharacter, 1},      {"\u00e4x", 8, LogNameProblem::BadCharacter, 0},
      {"any name at all", 0, LogNameProblem::None, -1},
  };
  for (const auto& [name, maxLength, problem, position] : cases) {
    const LogNameCheck check = CheckLogName(QString::fromUtf8(name), maxLength);
    EXPECT_EQ(check.problem, problem) << name;
    EXPECT_EQ(check.position, position) << name;
  }
}

TEST(LogControl, FindsALogByItsNameBeforeTheFirstDot) {
  G2DataFileList files;
  files.AddCopy({QStringLiteral("SRV-01_A.T02")});
  files.AddCopy({QStringLiteral("base.2024.dat")});
  EXPECT_TRUE(HasLogOfName(files, QStringLiteral("srv-01_a")));
  EXPECT_TRUE(HasLogOfName(files, QStringLiteral("base")));
  EXPECT_FALSE(HasLogOfName(files, QStringLiteral("base.2024")));
  EXPECT_FALSE(HasLogOfName(files, QStringLiteral("srv")));
}

TEST(LogControl, TakesMediumWordsAsAMissingMediumOnlyWhenTheStatusWasNotRead) {
  EXPECT_EQ(MissingMediumText(QStringLiteral("no flash"), false), QStringLiteral("NO FLASH"));
  EXPECT_EQ(MissingMediumText(QStringLiteral("sd-card missing"), false), QStringLiteral("NO SD-CARD"));
  EXPECT_EQ(MissingMediumText(QStringLiteral("flash1"), true), QString());
  EXPECT_EQ(MissingMediumText(QStringLiteral("log1"), false), QString());
  EXPECT_TRUE(ReportsMissingMedium(0x40002));
  EXPECT_FALSE(ReportsMissingMedium(0x20000001));
}
