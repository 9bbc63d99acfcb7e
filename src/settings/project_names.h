#pragma once

/// The rules for the name of a new project: its folder and its files take the name, so it must be a name
/// that every system the project travels to can hold, and it must not exist in the data folder yet.

#include <QString>

enum class ProjectNameCheck { Valid, Empty, ForbiddenCharacter, Exists };

/// The characters a project name may not hold, in the order the user is shown them.
inline constexpr const char* kForbiddenProjectCharacters = "?',*/|\\.:\"<>";

/// Checks `name` for a new project in `dataFolder` (ending with a separator). Trailing blanks are removed
/// from `name` first. A name is taken when a folder or file of the data folder has it in any letter case.
[[nodiscard]] ProjectNameCheck CheckNewProjectName(const QString& dataFolder, QString& name);
