#pragma once

/// The files that belong to a point in the project folder: its photo and its voice note. A point name may
/// hold any character, so it is made safe for a file name first: "/", "\" and control characters (and "%"
/// itself) are written as "%" and two hex digits, so that no name reaches outside the project folder.

#include <QString>

[[nodiscard]] QString PointFileBaseName(const QString& pointName);
/// "<folder>/<name>.jpg".
[[nodiscard]] QString PointPhotoPath(const QString& projectFolder, const QString& pointName);
/// "<folder>/Voice_<name>.wav".
[[nodiscard]] QString PointVoiceNotePath(const QString& projectFolder, const QString& pointName);
