#include "monkey/odd_values.h"

#include <QStringList>

#include <cmath>

namespace {

const QStringList& FixedValues() {
  static const QStringList values = {
      // Numbers out of range, and the program's own undefined value.
      "0", "-0", "-1", "1e308", "-1e308", "1e-320", "1e400", "99999999999999999999", "-99999999", "-99999999.0",
      "2147483648", "-2147483649", "4294967296", "nan", "inf", "-inf", "360", "400", "-400", "359.5960", "90", "-90",
      "180.0001", "0.0000001",
      // Typed expressions and units that the fields read, and some that they can't.
      "1/0", "0/0", "10/3", "12.5ft", "250mm", "1'2\"", "12 34 56", "1+2*3", "((((", "1..2", "1.2.3", "+-5", "1,5",
      "5,", ",", "1e", "e5", "0x1F", "--1",
      // Text beyond Latin, and letters made of several code points.
      QString::fromUtf8("測量点"), QString::fromUtf8("Привет мир"), QString::fromUtf8("نقطة ١٢٣"),
      QString::fromUtf8("ทดสอบ"), QString::fromUtf8("📍🛰️"), QString::fromUtf8("e\xcc\x81\xcc\x81"),
      QString::fromUtf8("∞"), QString::fromUtf8("½"),
      QString::fromUtf8("\xe2\x80\xae"
                        "abc"),
      // The separators of the program's files, names that a file system refuses, format directives.
      "\"", "'", ";", "|", "\\", "/", "%s%s%n%d", "{0}", "..", "../../x", "..\\..\\x", "CON", "a:b", "*?<>", "a\tb",
      " ", "   lead", "trail   ", "0001", "A", "1A", "Z9999"};
  return values;
}

/// A number of random size and sign, in plain or exponent form.
QString RandomNumber(std::mt19937_64& random) {
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 12);
  const double value = mantissa(random) * std::pow(10.0, exponent(random));
  return random() % 2 ? QString::number(value, 'f', static_cast<int>(random() % 8)) : QString::number(value, 'g', 17);
}

/// A long run of one character or of one pattern.
QString HugeValue(std::mt19937_64& random) {
  static const QStringList patterns = {"9", "W", QString::fromUtf8("測"), "1.", "-", "x"};
  const QString& pattern = patterns[static_cast<qsizetype>(random() % patterns.size())];
  static const int lengths[] = {256, 1000, 4096, 70000};
  return pattern.repeated(lengths[random() % std::size(lengths)] / pattern.size());
}

}  // namespace

QString OddValue(std::mt19937_64& random) {
  switch (random() % 10) {
    case 0:
      return {};
    case 1:
      return HugeValue(random);
    case 2:
    case 3:
      return RandomNumber(random);
    default: {
      const QStringList& values = FixedValues();
      return values[static_cast<qsizetype>(random() % values.size())];
    }
  }
}
