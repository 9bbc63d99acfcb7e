#include "units/number_text.h"

#include "platform/base/numbers.h"

#include <QString>

#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

double units::LeadingNumber(QStringView text) {
  const QByteArray bytes = text.toString().toLatin1();
  return strtod_l(bytes.constData(), nullptr, CLocale());
}

bool units::IsPlainNumber(QStringView text) { return ReadDouble(text.toString()).has_value(); }
