#include "cogo/cogo_report.h"

#include "cogo/texts.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace cogo {

CogoReport::CogoReport(CSurveyUtility& units, const Text& title) : CogoReport(units, CLoadStr(title)) {}

CogoReport::CogoReport(CSurveyUtility& units, const QString& title) : m_units(units) { m_lines << title; }

QString CogoReport::PointText(CSurveyUtility& units, const Pnt& point) {
  units.SetCoordinate(point);
  QStringList parts;
  if (!point.name.isEmpty()) parts << point.name;
  for (int axis = 0; axis < 3; ++axis) {
    const QString value = units.FormatCoordinate(axis, 0, 0, -1);
    if (!value.isEmpty()) parts << units.GetCoordinateLabel(axis, 0, false, -1) + u' ' + value;
  }
  return parts.join(QStringLiteral("  "));
}

QString CogoReport::DirectionText(CSurveyUtility& units, double azimuth) { return units.FormatDirection(azimuth); }

void CogoReport::AddPoint(const Text& label, const Pnt& point) { AddPoint(CLoadStr(label), point); }

void CogoReport::AddPoint(const QString& label, const Pnt& point) { AddValue(label, PointText(m_units, point)); }

void CogoReport::AddDistance(const Text& label, double value) {
  if (IsDefined(value)) AddValue(label, m_units.FormatDistance(value));
}

void CogoReport::AddDirection(const Text& label, double azimuth) {
  if (IsDefined(azimuth)) AddValue(label, DirectionText(m_units, azimuth));
}

void CogoReport::AddAngle(const Text& label, double degrees) {
  if (IsDefined(degrees)) AddValue(label, m_units.FormatAngle(degrees, 0, 0, 0, -1));
}

void CogoReport::AddArea(const Text& label, double value) {
  AddValue(label, m_units.FormatArea(value, m_units.GetAreaUnit(), units::kCurrentUnit));
}

void CogoReport::AddValue(const Text& label, const QString& value) { AddValue(CLoadStr(label), value); }

void CogoReport::AddValue(const QString& label, const QString& value) {
  m_lines << label + QStringLiteral(": ") + value;
}

void CogoReport::AddScaleFactor(double factor) {
  if (IsDefined(factor) && factor != 1) AddValue(CLoadStr(text::CogoHistScaleFactor), QSprintf("%.8f", factor));
}

}  // namespace cogo
