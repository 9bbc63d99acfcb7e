#include "gnss/core/receiver_driver.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace {

/// Reaches the driver's working record and satellite scratch list.
class Driver : public G2Base {
 public:
  using G2Base::m_WorkData;
  int published = 0;
  Driver() {
    connect(this, &G2Base::PositionUpdated, [] {});
  }
};

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

}  // namespace

TEST(NmeaSatellites, GsvSeriesReplacesTheListOnlyWhenComplete) {
  Driver driver;
  EXPECT_EQ(driver.ParseNmeaSatellites("$GNGSA,A,3,01,33,,,,,,,,,,,2.1,1.2,1.7*00", 0), 1);
  EXPECT_DOUBLE_EQ(driver.m_WorkData.satellites.pdop, 2.1);
  EXPECT_DOUBLE_EQ(driver.m_WorkData.satellites.hdop, 1.2);
  EXPECT_DOUBLE_EQ(driver.m_WorkData.satellites.vdop, 1.7);
  EXPECT_EQ(driver.m_WorkData.satellites.satellitesUsed, 2);

  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75", 0), 0);
  EXPECT_EQ(driver.m_WorkData.satellites.GetCount(), 0);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,2,2,08,33,30,100,40,65,10,200,,70,50,050,38,21,44,120,47*78", 0), 1);
  const auto& list = driver.m_WorkData.satellites;
  ASSERT_EQ(list.GetCount(), 8);
  EXPECT_DOUBLE_EQ(list.pdop, 2.1);  // the DOPs stay
  // Sorted by system: GPS 1, 2, 12, 14, 21, GLONASS 65, 70, SBAS 120.
  EXPECT_EQ(list.GetAt(0)->id, 1);
  EXPECT_EQ(list.GetAt(0)->used, 1);
  EXPECT_EQ(list.GetAt(1)->used, 0);
  EXPECT_EQ(list.GetAt(5)->system, kSystemGlonass);
  EXPECT_EQ(list.GetAt(5)->snr[0], 0);  // empty SNR
  EXPECT_EQ(list.GetAt(7)->id, 120);
  EXPECT_EQ(list.GetAt(7)->system, kSystemSbas);
  EXPECT_EQ(list.GetAt(7)->used, 1);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPXYZ,1,2", 5), 5);
}

TEST(NmeaSatellites, SentencesOutsideASeriesNeverGrowTheList) {
  Driver driver;
  const QString first = "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45";
  const QString second = "$GPGSV,2,2,08,33,30,100,40,65,10,200,,70,50,050,38,21,44,120,47";
  ASSERT_EQ(driver.ParseNmeaSatellites(second, driver.ParseNmeaSatellites(first, 0)), 1);
  // A receiver that repeats a middle sentence, skips one or numbers beyond its series changes nothing.
  for (int k = 0; k < 5000; ++k)
    EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,3,2,12,03,40,083,46,04,17,308,41,05,07,344,39,06,22,228,45", 0), 0);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,3,3,12,07,40,083,46,08,17,308,41,09,07,344,39,10,22,228,45", 0), 0);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,3,1,12,07,40,083,46", 0), 0);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,3,3,12,08,40,083,46", 0), 0);  // the second is missing
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,0,0,12,08,40,083,46", 0), 0);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,1,2,12,08,40,083,46", 0), 0);
  EXPECT_EQ(driver.m_WorkData.satellites.GetCount(), 8);
  EXPECT_EQ(driver.ParseNmeaSatellites("$GPGSV,1,1,01,09,40,083,46", 0), 1);
  ASSERT_EQ(driver.m_WorkData.satellites.GetCount(), 1);
  EXPECT_EQ(driver.m_WorkData.satellites.GetAt(0)->id, 9);
}

TEST(NmeaTime, DateTimeFallsBackToTodayPartByPart) {
  const QDate today = QDate::currentDate();
  EXPECT_EQ(G2Base::ParseNmeaDateTime("311299", "235959"), Utc(today.year(), 12, 31, 23, 59, 59));
  EXPECT_EQ(G2Base::ParseNmeaDateTime("", "123519.00"), Utc(today.year(), today.month(), today.day(), 12, 35, 19));
  EXPECT_EQ(G2Base::ParseNmeaDateTime("150726", "010203.5"), Utc(2026, 7, 15, 1, 2, 3));
  EXPECT_FALSE(G2Base::ParseNmeaDateTime("310226", "000000").isValid());
}

TEST(NmeaTime, CoordinatesInDegreesAndMinutes) {
  EXPECT_NEAR(G2Base::ParseNmeaCoordinate("4807.038", "N"), 48.1173, 1e-12);
  EXPECT_NEAR(G2Base::ParseNmeaCoordinate(" 01131.000", "W"), -11.5166666666667, 1e-12);
  EXPECT_NEAR(G2Base::ParseNmeaCoordinate("1220.74073400", "S"), -12.3456789, 1e-12);
  EXPECT_EQ(G2Base::ParseNmeaCoordinate("4807", "N"), 0.0);
}

TEST(NmeaTime, GpsWeekAndSeconds) {
  EXPECT_EQ(G2Base::GpsTimeToDate(0, 0), Utc(1980, 1, 6));
  EXPECT_EQ(G2Base::GpsTimeToDate(1, 86400), Utc(1980, 1, 14));
  int week = 0;
  unsigned seconds = 0;
  G2Base::DateToGpsTime(Utc(1980, 1, 13, 0, 0, 1), week, seconds);
  EXPECT_EQ(week, 1);
  EXPECT_EQ(seconds, 1u);
  EXPECT_EQ(G2Base::DateToGpsWeek(Utc(2026, 12, 28)), 2451);
  EXPECT_EQ(G2Base::DateToGpsSecondOfWeek(Utc(2026, 12, 28, 1)), 86400u + 3600u);
}

TEST(NmeaTime, HelmertRowsUseTheNewValues) {
  double x = 10, y = 20, z = 30;
  G2Base::HelmertTransform(2010, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2020, x, y, z);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(z, 30);
  G2Base::HelmertTransform(2010, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2020, x, y, z);
  EXPECT_EQ(x, 9);
  // A rate alone: 0.1 per year over 10 years; rotation rz uses the new x in the second row.
  x = 1, y = 0, z = 0;
  G2Base::HelmertTransform(2000, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 2010, x, y, z);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, -1);
}

TEST(DriverTexts, DegreesMinutesSecondsAndDates) {
  EXPECT_NEAR(G2Base::ParseDmsText("N49d12m34.5678s"), 49 + 12 / 60.0 + 34.5678 / 3600, 1e-12);
  EXPECT_NEAR(G2Base::ParseDmsText("W123o30'0"), -123.5, 1e-12);
  EXPECT_EQ(G2Base::ParseDmsText("N49d12"), 0);
  QDateTime time;
  G2Base::DateTimeFromText(time, "150726", "010203.99");
  EXPECT_EQ(time, Utc(2026, 7, 15, 1, 2, 3));
  G2Base::DateTimeFromText(time, "", "120000");
  EXPECT_EQ(time.date(), QDate::currentDate());
}
