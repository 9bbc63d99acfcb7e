#include "platform/survey/point_names.h"

bool CPntNames::IncrementName(QString& name) const {
  qsizetype digitsStart = name.size();
  while (digitsStart > 0 && name[digitsStart - 1] >= u'0' && name[digitsStart - 1] <= u'9') --digitsStart;
  QString next;
  if (digitsStart == name.size()) {
    next = name + u'1';
  } else {
    // Add one to the decimal digits as text, so that numbers of any length and their zeros survive.
    QString digits = name.mid(digitsStart);
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
    if (i >= 0)
      digits[i] = QChar(digits[i].unicode() + 1);
    else
      digits.prepend(u'1');
    next = name.left(digitsStart) + digits;
  }
  if (next.size() > m_maxLength) return false;
  name = next;
  return true;
}
