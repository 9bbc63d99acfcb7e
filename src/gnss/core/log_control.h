#pragma once
/// The receiver's raw-data logging below its screen: the logging intervals that a receiver model offers, the
/// checks of a log file's name, and how a receiver tells that its logging medium is missing.
#include "gnss/core/gnss_lists.h"
#include "platform/base/text.h"

#include <QString>

#include <string>
#include <vector>

/// One logging interval that a model offers: its index in the model's availability text, its name and
/// its length.
struct LogInterval {
  int index = 0;
  Text name;
  int milliseconds = 0;
};
/// The intervals whose character in `availability` is '1', in index order.
[[nodiscard]] std::vector<LogInterval> LogIntervals(const std::string& availability);

/// Why a log name is refused.
enum class LogNameProblem : int { None, Empty, TooLong, BadCharacter };
struct LogNameCheck {
  LogNameProblem problem = LogNameProblem::None;
  int position = -1;  ///< the first offending character, for `BadCharacter`
};
/// A name passes when it has 1 to `maxLength` characters, each a letter A to Z or a to z, a digit, '-' or
/// '_'. A `maxLength` below 1 means the receiver names its files, and every name passes.
[[nodiscard]] LogNameCheck CheckLogName(const QString& name, int maxLength);
/// Whether a file of the receiver is the log of that name: the file name up to its first '.', in any letter
/// case.
[[nodiscard]] bool IsLogOfName(const QString& fileName, const QString& name);
/// Whether the file list holds the log of that name.
[[nodiscard]] bool HasLogOfName(const G2DataFileList& files, const QString& name);

/// The receiver models that tell a missing medium by the name of their log.
[[nodiscard]] bool ReportsMissingMedium(std::uint32_t model);
/// What a status answer of those models means: "NO FLASH" or "NO SD-CARD" when the status query failed
/// and its text names "flash" or "sd-card"; empty otherwise. A log that merely has such a name, reported
/// by a status query that succeeded, is a log like any other.
[[nodiscard]] QString MissingMediumText(const QString& shownName, bool statusRead);
