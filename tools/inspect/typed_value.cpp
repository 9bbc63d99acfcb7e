// inspect typed MODE UNIT TEXT [FORMAT]: what the typed-value reader makes of a text typed into a field. MODE
// is distance, station, angle or direction; UNIT the unit code of numbers typed without a unit, which is also
// the unit of the printed value; FORMAT, for a station, the project's station format (0 "+" with two digits,
// 1 "+" with three, 2 plain, the default). No points are stored, so recalls are not read.

#include "inspect.h"

#include "platform/base/format.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {

int PrintTypedValue(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString mode = arguments.value(0);
  const bool known = mode == u"distance" || mode == u"station" || mode == u"angle" || mode == u"direction";
  const bool withFormat = mode == u"station" && arguments.size() == 4;
  bool unitRead = false, formatRead = !withFormat;
  const int unit = arguments.size() == 3 || withFormat ? arguments[1].toInt(&unitRead) : 0;
  const int format = withFormat ? arguments[3].toInt(&formatRead) : units::kStationPlain;
  if (!known || !unitRead || unit <= 0 || !formatRead || format < units::kStationPlusTwo ||
      format > units::kStationPlain) {
    err << "usage: inspect typed distance|station|angle|direction UNIT TEXT [FORMAT]\n";
    return 2;
  }
  const QString& text = arguments[2];
  CSurveyUtility utility;
  utility.StationFormat = format;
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

INSPECT_KIND(TypedValue, "typed", "distance|station|angle|direction UNIT TEXT [FORMAT]", PrintTypedValue);
