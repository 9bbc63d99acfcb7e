#include "simulator/nmea_receiver.h"

#include "platform/base/format.h"

#include <cmath>
#include <utility>

namespace simulator {
namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr double kPi = 3.14159265358979323846;

QByteArray Angle(double degrees, int degreeDigits, char positive, char negative) {
  const char hemisphere = degrees < 0 ? negative : positive;
  degrees = std::fabs(degrees);
  int whole = static_cast<int>(degrees);
  double minutes = (degrees - whole) * 60;
  if (minutes >= 59.99999999995) {
    ++whole;
    minutes = 0;
  }
  return QByteArray::fromStdString(Sprintf("%0*d%011.8f,%c", degreeDigits, whole, minutes, hemisphere));
}

QByteArray Time(const QDateTime& time) {
  const QTime t = time.time();
  return QByteArray::fromStdString(Sprintf("%02d%02d%02d.%02d", t.hour(), t.minute(), t.second(), t.msec() / 10));
}

}  // namespace

NmeaReceiver::NmeaReceiver(std::vector<Waypoint> route, double speed, QDateTime start)
    : m_route(std::move(route)), m_speed(speed), m_time(std::move(start)) {
  if (m_route.empty()) m_route.push_back(Waypoint{});
  m_here = m_route.front();
  m_pausing = m_here.pause;
}

void NmeaReceiver::StandAt(const Waypoint& spot) {
  m_route = {spot};
  m_leg = 0;
  m_along = 0;
  m_pausing = 0;
  m_here = spot;
}

void NmeaReceiver::Receive(const QByteArray& corrections) {
  if (!corrections.isEmpty()) m_lastCorrection = m_seconds;
}

void NmeaReceiver::WalkTo(std::vector<Waypoint> route) {
  Waypoint start = m_here;
  start.pause = 0;
  route.insert(route.begin(), start);
  m_route = std::move(route);
  m_leg = 0;
  m_along = 0;
  m_pausing = 0;
}

QByteArray NmeaReceiver::WithChecksum(const QByteArray& body) {
  unsigned sum = 0;
  for (qsizetype k = 1; k < body.size(); ++k) sum ^= static_cast<unsigned char>(body[k]);
  return body + QByteArray::fromStdString(Sprintf("*%02X\r\n", sum));
}

void NmeaReceiver::Advance(double step) {
  while (step > 0 && !Finished()) {
    if (m_pausing > 0) {
      const double used = std::min(step, m_pausing);
      m_pausing -= used;
      step -= used;
      continue;
    }
    const Waypoint& from = m_route[m_leg];
    const Waypoint& to = m_route[m_leg + 1];
    const double north = (to.latitude - from.latitude) * kMetresPerDegree;
    const double east = (to.longitude - from.longitude) * kMetresPerDegree * std::cos(from.latitude * kPi / 180);
    const double length = std::hypot(north, east);
    const double left = length - m_along;
    const double walk = std::min(left, step * m_speed);
    m_along += walk;
    step -= m_speed > 0 ? walk / m_speed : step;
    const double share = length > 0 ? m_along / length : 1;
    m_here.latitude = from.latitude + (to.latitude - from.latitude) * share;
    m_here.longitude = from.longitude + (to.longitude - from.longitude) * share;
    m_here.height = from.height + (to.height - from.height) * share;
    if (m_along >= length) {
      ++m_leg;
      m_along = 0;
      m_pausing = to.pause;
    }
  }
}

QByteArray NmeaReceiver::NextEpoch(double step) {
  m_time = m_time.addMSecs(static_cast<qint64>(std::llround(step * 1000)));
  m_seconds += step;
  Advance(step);
  const bool fixed = m_assumed || m_seconds - m_lastCorrection <= 10;
  const int quality = fixed ? 4 : 1;
  const double sigma = fixed ? 0.012 : 1.8;
  const double age = fixed ? std::fmod(m_seconds, 1.0) + 0.4 : 0;
  const QByteArray time = Time(m_time);
  const QDate date = m_time.date();
  constexpr double separation = -32.5;  // geoid below the ellipsoid
  QByteArray out;
  out += WithChecksum(QByteArray::fromStdString(
      Sprintf("$GPZDA,%s,%02d,%02d,%04d,00,00", time.constData(), date.day(), date.month(), date.year())));
  QByteArray gga =
      "$GNGGA," + time + "," + Angle(m_here.latitude, 2, 'N', 'S') + "," + Angle(m_here.longitude, 3, 'E', 'W') + ",";
  gga +=
      QByteArray::fromStdString(Sprintf("%d,14,0.8,%.3f,M,%.3f,M,", quality, m_here.height - separation, separation));
  gga += fixed ? QByteArray::fromStdString(Sprintf("%.1f,0042", age)) : QByteArray(",");
  out += WithChecksum(gga);
  out += WithChecksum(
      QByteArray::fromStdString(Sprintf("$GNGST,%s,%.3f,%.3f,%.3f,15.0,%.3f,%.3f,%.3f", time.constData(), sigma * 1.2,
                                        sigma * 1.1, sigma * 0.9, sigma, sigma * 0.9, sigma * 1.8)));
  out += WithChecksum("$GNGSA,A,3,02,05,07,09,13,15,18,20,29,30,,,1.6,0.8,1.4");
  out += WithChecksum("$GPGSV,3,1,11,02,45,120,47,05,62,045,49,07,30,300,44,09,15,200,40");
  out += WithChecksum("$GPGSV,3,2,11,13,70,010,50,15,25,250,42,18,55,170,48,20,08,080,35");
  out += WithChecksum("$GPGSV,3,3,11,29,40,330,45,30,35,095,46,46,38,210,41");
  return out;
}

QByteArray DemonstrationStream() {
  // A field in UTM zone 11 north: a loop of about 400 m walked at 1 m/s with pauses at the corners.
  const std::vector<Waypoint> route = {
      {34.05000000, -117.20000000, 350.0, 60}, {34.05090000, -117.20000000, 351.5, 120},
      {34.05090000, -117.19890000, 352.0, 90}, {34.05000000, -117.19890000, 350.8, 120},
      {34.05000000, -117.20000000, 350.0, 60}, {34.05045000, -117.19945000, 351.0, 300},
      {34.05000000, -117.20000000, 350.0, 0},
  };
  NmeaReceiver receiver(route, 1.0, QDateTime(QDate(2026, 6, 15), QTime(17, 0, 0), Qt::UTC));
  receiver.SetCorrectionsAssumed(true);
  QByteArray stream;
  for (int epoch = 0; epoch < 1800; ++epoch) stream += receiver.NextEpoch(1.0);
  return stream;
}

}  // namespace simulator
