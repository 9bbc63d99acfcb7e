// The entry points through which every screen reads a typed distance, station, angle or direction.

#include "units/parse_engine.h"
#include "units/survey_utility.h"
#include "units/texts.h"
#include "units/utility_prompt.h"

std::optional<double> CSurveyUtility::ParseDistance(const QString& text, int inputUnit, int outputUnit, bool showError,
                                                    QString* error, bool allowRecall, bool allowArithmetic) const {
  CParseEngine engine(*this, m_points);
  double result = 0;
  QString message;
  if (engine.EvaluateDistance(text, &result, &message, inputUnit, outputUnit, allowRecall, allowArithmetic))
    return result;
  if (showError && !text.isEmpty() && m_prompt)
    m_prompt->ShowMessage(CLoadStr(text::DistanceRecallTitle), message, QStringLiteral("Distance_Recall.htm"));
  if (error) *error = message;
  return std::nullopt;
}

std::optional<double> CSurveyUtility::ParseAngle(const QString& text, int inputUnit, int outputUnit, bool showError,
                                                 QString* error, bool allowRecall, bool allowArithmetic,
                                                 bool isAngle) const {
  CParseEngine engine(*this, m_points);
  const bool quadrantBearingsShown = m_keptDisplayFormat == 0;
  double result = 0;
  QString message;
  if (engine.EvaluateAngle(text, &result, &message, inputUnit, outputUnit, quadrantBearingsShown, allowRecall,
                           allowArithmetic, isAngle))
    return result;
  if (showError && !text.isEmpty() && m_prompt)
    m_prompt->ShowMessage(CLoadStr(text::DirectionRecallTitle), message,
                          QStringLiteral("Direction_and_Angle_Recall.htm"));
  if (error) *error = message;
  return std::nullopt;
}

std::optional<double> CSurveyUtility::ParseDirection(const QString& text, bool showError, QString* error,
                                                     bool allowRecall) const {
  if (text.trimmed().isEmpty()) return std::nullopt;
  const std::optional<double> shown = ParseAngle(text, 0, 0, showError, error, allowRecall, true, false);
  if (!shown) return std::nullopt;
  return FromDisplayDirection(*shown);
}
