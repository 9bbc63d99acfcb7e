#include "cogo/calculator.h"

#include "cogo/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"

#include <cmath>
#include <numbers>

namespace cogo {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
/// Brackets, functions and powers nested deeper than this are refused.
constexpr int kMaxNesting = 200;

/// A recursive-descent reader: expression = term {(+|-) term}; term = unary {(*|/) unary};
/// unary = (-|+) unary | power; power = primary [^ unary]; primary = number | pi | name ( expression ) |
/// ( expression ). So -2^2 is -4 and 2^-1 is 0.5.
class Reader {
 public:
  explicit Reader(const QString& text) : m_text(text) {}

  CalcResult Run() {
    CalcResult result;
    Skip();
    if (m_pos >= m_text.size()) {
      result.error = text::CogoCalcEmpty;
      return result;
    }
    const double value = Expression();
    Skip();
    if (!m_failed && m_pos < m_text.size()) Fail(text::CogoCalcSyntax);
    if (!m_failed && !std::isfinite(value)) Fail(text::CogoCalcDomain);
    if (m_failed) {
      result.error = m_error;
      return result;
    }
    result.ok = true;
    result.value = value == 0 ? 0 : value;  // no negative zero
    return result;
  }

 private:
  void Fail(const Text& error) {
    if (!m_failed) m_error = error;
    m_failed = true;
  }
  void Skip() {
    while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
  }
  bool Take(QChar c) {
    Skip();
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
      ++m_pos;
      return true;
    }
    return false;
  }

  double Expression() {
    double value = Term();
    while (!m_failed) {
      if (Take(u'+'))
        value += Term();
      else if (Take(u'-'))
        value -= Term();
      else
        break;
    }
    return value;
  }
  double Term() {
    double value = Unary();
    while (!m_failed) {
      if (Take(u'*') || Take(QChar(0xD7))) {
        value *= Unary();
      } else if (Take(u'/') || Take(QChar(0xF7))) {
        const double divisor = Unary();
        if (divisor == 0) Fail(text::CogoCalcDomain);
        value = m_failed ? 0 : value / divisor;
      } else {
        break;
      }
    }
    return value;
  }
  double Power() {
    const double base = Primary();
    if (!Take(u'^')) return base;
    const double exponent = Unary();
    const double value = std::pow(base, exponent);
    if (!std::isfinite(value)) Fail(text::CogoCalcDomain);
    return value;
  }
  double Unary() {
    // Every nesting of the grammar passes here: a text nested deeper than any calculation is refused
    // before the stack runs out.
    if (m_depth >= kMaxNesting) {
      Fail(text::CogoCalcSyntax);
      return 0;
    }
    ++m_depth;
    bool negative = false;
    while (true) {
      if (Take(u'-') || Take(QChar(0x2212)))
        negative = !negative;
      else if (!Take(u'+'))
        break;
    }
    const double value = Power();
    --m_depth;
    return negative ? -value : value;
  }
  double Primary() {
    Skip();
    if (m_failed || m_pos >= m_text.size()) {
      Fail(text::CogoCalcSyntax);
      return 0;
    }
    if (Take(u'(')) {
      const double value = Expression();
      if (!Take(u')')) Fail(text::CogoCalcSyntax);
      return value;
    }
    const QChar c = m_text[m_pos];
    if (c.isDigit() || c == u'.' || c == u',') return Number();
    if (c == QChar(0x3C0)) {
      ++m_pos;
      return std::numbers::pi;
    }
    if (c.isLetter()) return Function();
    Fail(text::CogoCalcSyntax);
    return 0;
  }
  double Number() {
    QString digits;
    bool point = false;
    while (m_pos < m_text.size()) {
      const QChar c = m_text[m_pos];
      if (c.isDigit()) {
        digits += c;
      } else if ((c == u'.' || c == u',') && !point) {
        point = true;
        digits += u'.';
      } else {
        break;
      }
      ++m_pos;
    }
    // An exponent written as e or E with an optional sign.
    if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
      qsizetype at = m_pos + 1;
      QString exponent = QStringLiteral("e");
      if (at < m_text.size() && (m_text[at] == u'+' || m_text[at] == u'-')) exponent += m_text[at++];
      if (at < m_text.size() && m_text[at].isDigit()) {
        while (at < m_text.size() && m_text[at].isDigit()) exponent += m_text[at++];
        digits += exponent;
        m_pos = at;
      }
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok) Fail(text::CogoCalcSyntax);
    return ok ? value : 0;
  }
  double Function() {
    QString name;
    while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber())) name += m_text[m_pos++].toLower();
    if (name == u"pi") return std::numbers::pi;
    if (!Take(u'(')) {
      Fail(text::CogoCalcSyntax);
      return 0;
    }
    const double x = Expression();
    if (!Take(u')')) Fail(text::CogoCalcSyntax);
    if (m_failed) return 0;
    double value = 0;
    if (name == u"sqrt") {
      if (x < 0) Fail(text::CogoCalcDomain);
      value = std::sqrt(std::max(0.0, x));
    } else if (name == u"sin") {
      value = std::sin(x * kRadians);
    } else if (name == u"cos") {
      value = std::cos(x * kRadians);
    } else if (name == u"tan") {
      if (std::fabs(std::fmod(std::fabs(x), 180.0) - 90) < 1e-12) Fail(text::CogoCalcDomain);
      value = std::tan(x * kRadians);
    } else if (name == u"asin" || name == u"acos") {
      if (x < -1 || x > 1) Fail(text::CogoCalcDomain);
      value = (name == u"asin" ? std::asin(std::clamp(x, -1.0, 1.0)) : std::acos(std::clamp(x, -1.0, 1.0))) / kRadians;
    } else if (name == u"atan") {
      value = std::atan(x) / kRadians;
    } else if (name == u"dms") {
      value = x < 0 ? -ddms2d(-x) : ddms2d(x);
    } else if (name == u"deg2dms") {
      value = DegreesToPacked(x);
    } else {
      Fail(text::CogoCalcSyntax);
    }
    // Sines and cosines of whole multiples of 90 degrees come out exact.
    if (std::fabs(value) < 1e-15) value = 0;
    return value;
  }

  const QString& m_text;
  qsizetype m_pos = 0;
  bool m_failed = false;
  int m_depth = 0;  ///< the unary readers open
  Text m_error;
};

}  // namespace

CalcResult Evaluate(const QString& expression) { return Reader(expression).Run(); }

QString FormatCalcValue(double value) {
  QString text = QSprintf("%.10g", value);
  return text == u"-0" ? QStringLiteral("0") : text;
}

double DegreesToPacked(double degrees) {
  const bool negative = degrees < 0;
  // Hundredths of a second, rounded once, so that 59.995 seconds carries into the minute.
  const long long hundredths = std::llround(std::fabs(degrees) * 360000.0);
  const long long d = hundredths / 360000, m = hundredths / 6000 % 60;
  const double s = static_cast<double>(hundredths % 6000) / 100;
  const double packed = static_cast<double>(d) + static_cast<double>(m) / 100 + s / 10000;
  return negative ? -packed : packed;
}

}  // namespace cogo
