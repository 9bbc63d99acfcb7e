#pragma once

/// The wall clock's local time on any thread. Qt's local times set the process's time zone afresh on every
/// call (glibc frees and copies its zone text each time), which no other thread may do at once; this read
/// takes the zone that the process set once and changes nothing.

#include <QDateTime>

/// The local date and time of day now, to the millisecond. The result has no zone of its own (its spec is
/// UTC, whatever the local zone), so that showing it, moving it by a duration and comparing it with another
/// such time convert nothing.
[[nodiscard]] QDateTime LocalWallTime();
