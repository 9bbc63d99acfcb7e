#pragma once

/// The memory that the system can still give the program, as the kernel reports it.

#include <QString>

/// Kilobytes of available memory from a meminfo file ("MemAvailable"); -1 when it can't be read.
[[nodiscard]] double AvailableMemoryKb(const QString& meminfo = QStringLiteral("/proc/meminfo"));
