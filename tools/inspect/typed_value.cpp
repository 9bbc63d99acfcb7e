// inspect typed MODE UNIT TEXT: what the typed-value reader makes of a text typed into a field. MODE is
// distance, station, angle or direction; UNIT the unit code of numbers typed without a unit, which is also
// the unit of the printed value. No points are stored, so recalls are not read.

#include "inspect.h"

#include "platform/base/format.h"
#include "units/survey_utility.h"

namespace {

int PrintTypedValue(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool unitRead = false;
  const int unit = arguments.size() == 3 ? arguments[1].toInt(&unitRead) : 0;
  const QString mode = arguments.value(0);
  const bool known = mode == u"distance" || mode == u"station" || mode == u"angle" || mode == u"direction";
  if (!known || !unitRead || unit <= 0) {
    err << "usage: inspect typed distance|station|angle|direction UNIT TEXT\n";
    return 2;
  }
  const QString& text = arguments[2];
  CSurveyUtility utility;
  QString error;
  std::optional<double> value;
  if (mode == u"distance" || mode == u"station") {
    utility.SetDistanceUnit(unit, false);
    value = utility.ParseDistance(text, unit, unit, false, &error, false, mode == u"distance");
  } else {
    utility.SetAngleUnit(unit, false);
    value = utility.ParseAngle(text, unit, unit, false, &error, false, true, mode == u"angle");
  }
  if (!value) {
    err << error << '\n';
    return 1;
  }
  out << QString::fromStdString(Sprintf("%.10g", *value)) << '\n';
  return 0;
}

}  // namespace

INSPECT_KIND(TypedValue, "typed", "distance|station|angle|direction UNIT TEXT", PrintTypedValue);
