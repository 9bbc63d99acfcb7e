#include "platform/base/numbers.h"
#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Numbers, ReadWholeNumbersOnlyAndNeverByTheLocale) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"12.5", 12.5},          {" -0.25\r", -0.25},    {"+3", 3.0},
               {"1e3", 1000.0},         {"12,5", std::nullopt}, {"", std::nullopt},
               {"12.5m", std::nullopt}, {"+-1", std::nullopt},  {"abc", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDouble(std::string_view(text)), value) << text;
  EXPECT_EQ(ReadInteger(std::string_view("-42")), -42);
  EXPECT_EQ(ReadInteger(std::string_view("4.2")), std::nullopt);
}

TEST(Numbers, ReadCodesInDecimalOrHexadecimal) {
  EXPECT_EQ(ReadCode("0x80000001"), 0x80000001u);
  EXPECT_EQ(ReadCode("-2147483647"), 0x80000001u);
  EXPECT_EQ(ReadCode("4294967295"), 0xFFFFFFFFu);
  EXPECT_EQ(ReadCode("4294967296"), std::nullopt);
  EXPECT_EQ(ReadCode("0x"), std::nullopt);
}

TEST(Numbers, WriteWithADecimalPointUnderAnyLocale) {
  // scripts/test runs every test under a locale with a decimal comma; this one makes sure of it.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Sprintf("%.3f,%d", 1234.5, 7), "1234.500,7");
  EXPECT_EQ(QSprintf(QStringLiteral("%s: %.1f m"), QStringLiteral("Höhe"), 2.25), QStringLiteral("Höhe: 2.2 m"));
  EXPECT_EQ(WriteDouble(0.1), "0.1");
  std::setlocale(LC_NUMERIC, saved.c_str());
}
