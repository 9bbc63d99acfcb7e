#pragma once

/// Texts of the application, its frame and its menus.

#include "platform/base/text.h"

namespace text {
inline constexpr Text AlreadyRunning{21985, "Quenterlode is already running. Switch to the open window."};
inline constexpr Text ProgramTitle{62000, "Quenterlode"};
inline constexpr Text LanguageMismatch{62001,
                                       "The language resource file \"%s\" version number \"%s\" does not match "
                                       "the application version number \"%s\".\r\n\r\nThe language will "
                                       "default to English."};
inline constexpr Text LanguageNotLoaded{62002,
                                        "Failed to load the language resource. The language will default to English."};
inline constexpr Text LanguageVersion{62003, "1.0.8.5"};
inline constexpr Text ProgramFolderNotFilled{62004, "The program folder %s could not be prepared: %s."};
}  // namespace text
