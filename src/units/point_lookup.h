#pragma once

/// How the unit services reach the project's points: typed recalls such as "1..2" and the point lookups of
/// `CSurveyUtility`. The project's point store implements it; the application hands the open project's
/// store to `CSurveyUtility::SetPointLookup`.

#include "platform/survey/pnt.h"

#include <QString>

#include <optional>

class IPointLookup {
 public:
  virtual ~IPointLookup() = default;
  /// The stored point of that name in the project's point group, completely filled, its name included;
  /// nothing when no point has that name. An empty name finds nothing.
  [[nodiscard]] virtual std::optional<Pnt> FindPoint(const QString& name) const = 0;
};
