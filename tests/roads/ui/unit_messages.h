#pragma once

#include "units/utility_prompt.h"

#include <QStringList>

/// Keeps each message that the unit services show, such as the one for a typed value they refuse.
struct UnitMessages : IUtilityPrompt {
  void ShowMessage(const QString&, const QString& message, const QString&) override { told << message; }
  QStringList told;
};
