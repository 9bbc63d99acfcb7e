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
  const QDate today = QDateTime::currentDateTimeUtc().date();
  EXPECT_EQ(G2Base::ParseNmeaDateTime("311299", "235959"), Utc(today.year(), 12, 31, 23, 59, 59));
  EXPECT_EQ(G2Base::ParseNmeaDateTime("", "123519.00"), Utc(today.year(), today.month(), today.day(), 12, 35, 19));
  EXPECT_EQ(G2Base::ParseNmeaDateTime("150726", "010203.5"), Utc(2026, 7, 15, 1, 2, 3));
  EXPECT_FALSE(G2Base::ParseNmeaDateTime("310226", "000000").isValid());
}

TEST(NmeaTime, ATimeWithoutItsDateTakesTodayInUtcWhateverTheLocalZone) {
  // Between them, a zone 14 hours east and one 12 hours west of Greenwich have another local date than UTC
  // at every hour of the day.
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  const QByteArray zone = qgetenv("TZ");
  for (const char* local : {"EAST-14", "WEST12"}) {
    qputenv("TZ", local);
    const QDate before = QDateTime::currentDateTimeUtc().date();
    const QDate nmea = G2Base::ParseNmeaDateTime("", "120000").date();
    QDateTime text;
    G2Base::DateTimeFromText(text, "", "120000");
    const QDate after = QDateTime::currentDateTimeUtc().date();
    EXPECT_TRUE(nmea == before || nmea == after) << local << ' ' << nmea.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(text.date() == before || text.date() == after)
        << local << ' ' << text.date().toString(Qt::ISODate).toStdString();
  }
  if (hadZone)
    qputenv("TZ", zone);
  else
    qunsetenv("TZ");
}

TEST(NmeaTime, CoordinatesInDegreesAndMinutes) {
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate("4807.038", "N"), 48.1173, 1e-12);
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate(" 01131.000", "W"), -11.5166666666667, 1e-12);
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate("1220.74073400", "S"), -12.3456789, 1e-12);
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate("9000.000", "S"), -90.0, 1e-12);
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate("17959.9999", "E"), 179.99999833333, 1e-9);
  EXPECT_NEAR(*G2Base::ParseNmeaCoordinate("0007.5", "W"), -0.125, 1e-12);
}

TEST(NmeaTime, ACoordinateThatIsNotWholeOrInRangeIsRefused) {
  const struct {
    const char *text, *hemisphere, *why;
  } cases[] = {
      {"4807", "N", "no decimal point"},
      {"4807.", "N", "no decimals"},
      {"7.5", "N", "one digit of minutes"},
      {"9530.000", "N", "95.5 degrees of latitude"},
      {"9000.001", "S", "beyond the pole"},
      {"4875.000", "N", "75 minutes"},
      {"19000.000", "E", "190 degrees of longitude"},
      {"4807.5abc", "N", "letters after the digits"},
      {"-4807.038", "N", "a sign"},
      {"+4807.038", "N", "a sign"},
      {"ABCD.EF", "N", "no digits"},
      {"48 07.038", "N", "a blank inside"},
      {"4807.038", "X", "no hemisphere"},
      {"4807.038", "s", "a small letter"},
      {"01131.000", "w", "a small letter"},
      {"4807.038", "NE", "two letters"},
      {"4807.038", "", "an empty hemisphere"},
  };
  for (const auto& [text, hemisphere, why] : cases)
    EXPECT_FALSE(G2Base::ParseNmeaCoordinate(QString::fromLatin1(text), QString::fromLatin1(hemisphere)))
        << text << " " << hemisphere << ": " << why;
  const QString digits309 = QString(309, u'9') + QStringLiteral(".0");
  EXPECT_FALSE(G2Base::ParseNmeaCoordinate(digits309, "N")) << "a field of 309 digits";
  EXPECT_FALSE(G2Base::ParseNmeaCoordinate(QString(400, u'1'), "E")) << "400 digits and no point";
}

TEST(NmeaTime, AGgaPositionIsReadWholeOrRefusedWhole) {
  const auto read = [](const char* sentence, G2Base::GgaPosition& out) {
    return G2Base::ReadGgaPosition(G2Base::FieldList(QString::fromLatin1(sentence)), out);
  };
  G2Base::GgaPosition fix;
  ASSERT_TRUE(read("$GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,1.2,0042", fix));
  EXPECT_NEAR(*fix.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(*fix.height, 592.3, 1e-9);
  ASSERT_TRUE(read("$GPGGA,123519,,,,,0,00,,,M,,M,,", fix)) << "an empty position is no fault";
  EXPECT_FALSE(fix.latitude || fix.longitude || fix.height);
  ASSERT_TRUE(read("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,", fix));
  EXPECT_NEAR(*fix.height, 545.4, 1e-9) << "without a separation the altitude alone";
  for (const char* altitude : {"abc", "1e999", "nan", "inf", "545.4m", "-"}) {
    const QByteArray sentence =
        QByteArray("$GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,") + altitude + ",M,46.9,M,1.2,0042";
    EXPECT_FALSE(read(sentence.constData(), fix)) << altitude << ": never the separation alone as the height";
  }
  EXPECT_FALSE(read("$GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,nan,M,,", fix));
  EXPECT_FALSE(read("$GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,1e308,M,1e308,M,,", fix)) << "a sum beyond";
  EXPECT_FALSE(read("$GPGGA,123519,4807.038,,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", fix)) << "half a latitude";
  EXPECT_FALSE(read("$GPGGA,123519,9530.000,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", fix));
}

TEST(NmeaTime, AChecksumIsCheckedWhereOneIsGiven) {
  EXPECT_TRUE(G2Base::SentenceChecksumHolds(u"$GPGGA,1*4B"));
  EXPECT_TRUE(G2Base::SentenceChecksumHolds(u"$GPGGA,1*4b\r\n"));
  EXPECT_FALSE(G2Base::SentenceChecksumHolds(u"$GPGGA,1*00"));
  EXPECT_FALSE(G2Base::SentenceChecksumHolds(u"$GPGGA,1*4G"));
  EXPECT_FALSE(G2Base::SentenceChecksumHolds(u"$GPGGA,2*4B\r\n"));
  EXPECT_TRUE(G2Base::SentenceChecksumHolds(u"$GPGGA,1")) << "none given";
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
  EXPECT_NEAR(*G2Base::ParseDmsText("N49d12m34.5678s"), 49 + 12 / 60.0 + 34.5678 / 3600, 1e-12);
  EXPECT_NEAR(*G2Base::ParseDmsText("W123o30'0"), -123.5, 1e-12);
  // A latitude of 0 was published for each.
  for (const char* text : {"N49d12", "N49d12mabcs", "N49d75m00s", "N49d12m60s", "N4x9d12m0s", "N49d12m0sN1",
                           "N-49d12m0s", "Nnand0m0s", "N95d00m00s", ""})
    EXPECT_FALSE(G2Base::ParseDmsText(text, 90)) << text;
  EXPECT_FALSE(G2Base::ParseDmsText("E180d00m01s")) << "beyond 180 degrees";
  QDateTime time;
  G2Base::DateTimeFromText(time, "150726", "010203.99");
  EXPECT_EQ(time, Utc(2026, 7, 15, 1, 2, 3));
  G2Base::DateTimeFromText(time, "", "120000");
  EXPECT_EQ(time.date(), QDateTime::currentDateTimeUtc().date());
}
