#pragma once
/// A simulated NMEA receiver. It walks from waypoint to waypoint at a given speed, pausing at each, and
/// writes for every epoch ZDA, GGA, GST, GSA and three GSV sentences with "$GN" and "$GP" talkers. It reports
/// an RTK fix only while corrections reach it (bytes given to `Receive` within the last ten seconds) and an
/// autonomous fix otherwise, with precisions to match.
#include <QByteArray>
#include <QDateTime>

#include <vector>

namespace simulator {

struct Waypoint {
  double latitude = 0, longitude = 0;  ///< degrees
  double height = 0;                   ///< ellipsoidal metres
  double pause = 0;                    ///< seconds spent standing here
};

class NmeaReceiver {
 public:
  /// Starts at `start` (UTC) on the first waypoint.
  NmeaReceiver(std::vector<Waypoint> route, double speed, QDateTime start);

  /// Corrections arrived at the receiver's current time.
  void Receive(const QByteArray& corrections);
  /// Always reports a fix as if corrections arrived.
  void SetCorrectionsAssumed(bool assumed) { m_assumed = assumed; }
  /// From the next epoch on stands still at `spot`, as a receiver carried there; the walk is over.
  void StandAt(const Waypoint& spot);
  /// The sentences of the next epoch, `step` seconds after the previous one; CR LF line ends.
  QByteArray NextEpoch(double step);
  /// Walks from where it stands along `route`, at the same speed, pausing at each waypoint; the epochs
  /// after the call follow the new route.
  void WalkTo(std::vector<Waypoint> route);
  /// Where the antenna is now.
  [[nodiscard]] const Waypoint& Here() const { return m_here; }
  [[nodiscard]] bool Finished() const { return m_leg + 1 >= m_route.size() && m_pausing <= 0; }

  /// The sentence with its "*hh" checksum.
  [[nodiscard]] static QByteArray WithChecksum(const QByteArray& body);

 private:
  void Advance(double step);

  std::vector<Waypoint> m_route;
  double m_speed;
  QDateTime m_time;
  std::size_t m_leg = 0;  ///< walking from m_route[m_leg] to m_route[m_leg + 1]
  double m_along = 0;     ///< metres along the leg
  double m_pausing = 0;   ///< seconds of pause left
  double m_seconds = 0;   ///< since the start
  double m_lastCorrection = -1e9;
  bool m_assumed = false;
  Waypoint m_here;
};

/// The demonstration stream: half an hour of an RTK-fixed walk with pauses, inside UTM zone 11 north.
[[nodiscard]] QByteArray DemonstrationStream();

}  // namespace simulator
