#pragma once

/// The calculator's arithmetic: an expression of numbers, + - * / ^, brackets, the constant pi and the
/// functions sqrt, sin, cos, tan, asin, acos, atan (angles in degrees), dms (a packed DDD.MMSS angle in
/// degrees) and deg2dms (degrees as a packed DDD.MMSS angle). Numbers are written with a decimal point, and
/// a comma is read as one too. Multiplication and division bind more strongly than addition, the power more
/// strongly still (-2^2 is -4, 2^3^2 is 512).

#include "platform/base/text.h"

#include <QString>

namespace cogo {

struct CalcResult {
  bool ok = false;
  Text error;  ///< why there is no value
  double value = 0;
};
[[nodiscard]] CalcResult Evaluate(const QString& expression);

/// A value as the calculator shows it: up to ten significant digits, no trailing zeros, a decimal point.
[[nodiscard]] QString FormatCalcValue(double value);

/// Degrees as a packed DDD.MMSSss angle, rounded to hundredths of a second.
[[nodiscard]] double DegreesToPacked(double degrees);

}  // namespace cogo
