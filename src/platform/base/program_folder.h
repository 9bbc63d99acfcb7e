#pragma once

/// The program folder: where settings, profiles, help pages and the default data folder live. It is the
/// user's data location, or the folder that QUENTERLODE_HOME names.

#include <QString>

[[nodiscard]] QString ProgramFolder();

/// A path below the program folder; `relative` may use "\" or "/".
[[nodiscard]] QString ProgramFile(const QString& relative);
