#pragma once

/// Error reports of the scene graph and of the code built on it: one handler for the whole program, which
/// the map view installs to write its error log. Without a handler reports are dropped.

#include <QString>
#include <QStringList>

#include <functional>

namespace scene {

enum class Severity : int { Info = 0, Warning = 1, Error = 2, Fatal = 3 };

struct ErrorReport {
  int category = 0;
  int code = 0;
  int severity = 0;
  QStringList messages;
  QStringList routines;
};

using ErrorHandler = std::function<void(const ErrorReport&)>;

/// Installs the handler; returns the one it replaces.
ErrorHandler SetErrorHandler(ErrorHandler handler);
void ReportError(const ErrorReport& report);

}  // namespace scene
