#pragma once

/// The blocks that the coordinate-geometry tools append to the project's computation history: a title
/// line, then one "label: value" line for each input and result, every value in the project's units and
/// formats.
///
///   CogoReport report(units, text::CogoHistInverse);
///   report.AddPoint(text::CogoHistFrom, from);
///   report.AddDistance(text::CogoHistDistance, result.distance);
///   app.AppendCogoHistory(report.Block());

#include "platform/base/text.h"
#include "platform/survey/pnt.h"

#include <QString>
#include <QStringList>

class CSurveyUtility;

namespace cogo {

class CogoReport {
 public:
  CogoReport(CSurveyUtility& units, const Text& title);
  CogoReport(CSurveyUtility& units, const QString& title);

  /// A point by its name (when it has one) and its coordinates in the display order.
  void AddPoint(const Text& label, const Pnt& point);
  void AddPoint(const QString& label, const Pnt& point);
  void AddDistance(const Text& label, double value);
  /// A direction in the project's direction type.
  void AddDirection(const Text& label, double azimuth);
  void AddAngle(const Text& label, double degrees);
  /// An area in the unit that belongs to the distance unit.
  void AddArea(const Text& label, double value);
  void AddValue(const Text& label, const QString& value);
  void AddValue(const QString& label, const QString& value);
  /// The project's scale factor, said only when it is not 1.
  void AddScaleFactor(double factor);

  [[nodiscard]] QString Block() const { return m_lines.join(QStringLiteral("\r\n")); }

  /// The texts of the values, as the screens show them too.
  [[nodiscard]] static QString PointText(CSurveyUtility& units, const Pnt& point);
  [[nodiscard]] static QString DirectionText(CSurveyUtility& units, double azimuth);

 private:
  CSurveyUtility& m_units;
  QStringList m_lines;
};

}  // namespace cogo
