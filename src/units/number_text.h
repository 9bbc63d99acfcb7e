#pragma once

/// Reading the leading number of a typed word, never by the user's locale: blanks, a sign, digits with a
/// decimal point, an exponent. What follows the number is ignored; a text without a number gives 0, and one
/// that starts with "nan", "inf" or a number too large for a double gives NaN, which the readers refuse.

#include <QStringView>

namespace units {

[[nodiscard]] double LeadingNumber(QStringView text);

/// True when the whole text (blanks around it allowed) is one plain number, such as "2" or "-1.5".
[[nodiscard]] bool IsPlainNumber(QStringView text);

}  // namespace units
