#include "platform/base/numbers.h"
#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(Numbers, ReadWholeFiniteNumbersOnlyAndNeverByTheLocale) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"12.5", 12.5},
               {" -0.25\r", -0.25},
               {"+3", 3.0},
               {"1e3", 1000.0},
               {"1e-3", 0.001},
               {"5.", 5.0},
               {".5", 0.5},
               {"12,5", std::nullopt},
               {"", std::nullopt},
               {"12.5m", std::nullopt},
               {"+-1", std::nullopt},
               {"abc", std::nullopt},
               {"1.2.3", std::nullopt},
               {"-", std::nullopt},
               {".", std::nullopt},
               {"1e", std::nullopt},
               {"1e999", std::nullopt},
               {"nan", std::nullopt},
               {"NaN", std::nullopt},
               {"inf", std::nullopt},
               {"-infinity", std::nullopt},
               {"1 234.5", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDouble(std::string_view(text)), value) << text;
  EXPECT_EQ(ReadDouble(std::string(309, '9')), std::nullopt);
  EXPECT_EQ(ReadDouble(QStringLiteral("\u00a012.5")), std::nullopt);
  EXPECT_EQ(ReadInteger(std::string_view("-42")), -42);
  EXPECT_EQ(ReadInteger(std::string_view("4.2")), std::nullopt);
}

TEST(Numbers, ReadOnlyWithinTheGivenRange) {
  EXPECT_EQ(ReadDouble(std::string_view("403"), 403, 473), 403.0);
  EXPECT_EQ(ReadDouble(QStringLiteral("473"), 403, 473), 473.0);
  for (const char* text : {"402.999", "-450", "1e999", "nan", "inf", "473.5."})
    EXPECT_EQ(ReadDouble(std::string_view(text), 403, 473), std::nullopt) << text;

  EXPECT_EQ(ReadInt(std::string_view("-30"), -90, 90), -30);
  const std::string nines(309, '9');
  for (const std::string& text : {std::string("91"), std::string("1e1"), std::string("2.0"), std::string("abc"),
                                  std::string("2147483648"), nines})
    EXPECT_EQ(ReadInt(text, -90, 90), std::nullopt) << text;
  EXPECT_EQ(ReadInt(std::string_view("2147483648")), std::nullopt);

  EXPECT_TRUE(IsInRange(0.0, 0.0, 99.5));
  EXPECT_FALSE(IsInRange(std::nan(""), 0.0, 99.5));
  EXPECT_FALSE(IsInRange(std::numeric_limits<double>::infinity(), 0.0, std::numeric_limits<double>::max()));
}

TEST(Numbers, ReadTheFiniteNumberAtTheStartOfAReply) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{" 12.5 kHz", 12.5},   {"1e-3mW", 0.001},         {"+3,5", 3.0},
               {"-450", -450.0},      {"abc", std::nullopt},     {"", std::nullopt},
               {"nan", std::nullopt}, {"-inf dB", std::nullopt}, {"1e999", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadLeadingDouble(std::string_view(text)), value) << text;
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
