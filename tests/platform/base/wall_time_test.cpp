#include "platform/base/wall_time.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

TEST(LocalWallTime, IsTheLocalDateAndTimeOfDayOfTheProcesssZoneWithNoZoneOfItsOwn) {
  // Zones 14 hours east and 12 hours west of Greenwich; the process takes a changed zone when it sets it.
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  const QByteArray zone = qgetenv("TZ");
  const struct {
    const char* zone;
    int hoursEast;
  } cases[] = {{"EAST-14", 14}, {"WEST12", -12}, {"UTC0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    qputenv("TZ", c.zone);
    tzset();
    const QDateTime utcBefore = QDateTime::currentDateTimeUtc();
    const QDateTime local = LocalWallTime();
    const QDateTime utcAfter = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(local.timeSpec(), Qt::UTC);
    const qint64 east = c.hoursEast * qint64{3600000};
    EXPECT_GE(local.toMSecsSinceEpoch(), utcBefore.toMSecsSinceEpoch() + east - 1);
    EXPECT_LE(local.toMSecsSinceEpoch(), utcAfter.toMSecsSinceEpoch() + east + 1);
  }
  if (hadZone)
    qputenv("TZ", zone);
  else
    qunsetenv("TZ");
  tzset();
}
