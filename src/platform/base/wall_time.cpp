#include "platform/base/wall_time.h"

#include <algorithm>
#include <ctime>

QDateTime LocalWallTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second is shown as the second before it.
  return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                   QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_nsec / 1000000)), Qt::UTC);
}
