#include "cogo/calculator.h"
#include "cogo/texts.h"

#include <gtest/gtest.h>

using namespace cogo;

TEST(Calculator, Expressions) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"2^3^2", 512},
      {"-2^2", -4},
      {"10/4", 2.5},
      {"7-2-1", 4},
      {"sqrt(2)^2", 2},
      {"sin(30)", 0.5},
      {"cos(90)", 0},
      {"tan(45)", 1},
      {"atan(1)", 45},
      {"asin(1)", 90},
      {"dms(45.3030)", 45.508333333333},
      {"deg2dms(45.508333333333)", 45.3030},
      {"2*pi", 6.283185307180},
      {" 12,5 + 0.5 ", 13},
      {"1.5e3", 1500},
      {"--3", 3},
      {"2^-1", 0.5},
      {"3×4÷2", 6},
      {"dms(-10.3)", -10.5},
  };
  for (const auto& c : cases) {
    const CalcResult result = Evaluate(QString::fromUtf8(c.text));
    ASSERT_TRUE(result.ok) << c.text;
    EXPECT_NEAR(result.value, c.value, 1e-9) << c.text;
  }
}

TEST(Calculator, Refusals) {
  const struct {
    const char* text;
    Text error;
  } cases[] = {
      {"", text::CogoCalcEmpty},          {"   ", text::CogoCalcEmpty},      {"1/0", text::CogoCalcDomain},
      {"sqrt(-1)", text::CogoCalcDomain}, {"asin(2)", text::CogoCalcDomain}, {"1+", text::CogoCalcSyntax},
      {"(1+2", text::CogoCalcSyntax},     {"2 3", text::CogoCalcSyntax},     {"foo(1)", text::CogoCalcSyntax},
      {"1..2", text::CogoCalcSyntax},     {"tan(90)", text::CogoCalcDomain}, {"10^400", text::CogoCalcDomain},
  };
  for (const auto& c : cases) {
    const CalcResult result = Evaluate(QString::fromUtf8(c.text));
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error.id, c.error.id) << c.text;
  }
}

// Texts of any length, as a paste or a held key gives them, are read or refused without running out of stack.
TEST(Calculator, DeepTextsAreReadOrRefusedWhole) {
  const CalcResult signs = Evaluate(QString(100000, u'-') + "2");
  ASSERT_TRUE(signs.ok);
  EXPECT_EQ(signs.value, 2);
  for (const QString& deep : {QString(100000, u'(') + "1" + QString(100000, u')'), QString("2^").repeated(50000) + "1",
                              QString("sqrt(").repeated(50000) + "1"}) {
    const CalcResult result = Evaluate(deep);
    EXPECT_FALSE(result.ok) << deep.left(10).toStdString();
    EXPECT_EQ(result.error.id, text::CogoCalcSyntax.id);
  }
  EXPECT_TRUE(Evaluate(QString(100, u'(') + "1" + QString(100, u')')).ok) << "a hundred brackets are read";
}

TEST(Calculator, ShownValuesAndPackedAngles) {
  EXPECT_EQ(FormatCalcValue(2.5), u"2.5");
  EXPECT_EQ(FormatCalcValue(1.0 / 3), u"0.3333333333");
  EXPECT_EQ(FormatCalcValue(-0.0), u"0");
  EXPECT_NEAR(DegreesToPacked(10.999999), 11.0, 1e-12) << "59.9964 seconds round into the next degree";
  EXPECT_NEAR(DegreesToPacked(-45.5), -45.30, 1e-12);
}
