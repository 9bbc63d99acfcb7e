#pragma once
/// A simulated motorised total station that speaks the public GeoCOM ASCII conventions: requests
/// "%R1Q,rpc[,id]:params" and replies "%R1P,0,id:rc,values" (id 0 for a request that names none), each line
/// ended by CR LF. It stands on a site (site.h), turns in either face, locks onto prisms, follows moving
/// ones, searches, and measures distances to prisms and reflectorless to walls. Turns, searches and
/// measurements take an instrument's motor and measuring time on the program clock, so the reply to one
/// comes that much later. A request it does not model gets the protocol's "not implemented" code, one that
/// it models but can't serve that request's own error code. Any client can drive it over a pseudo-terminal
/// or a loopback socket. It can also be told to fall silent, answer late, garble its next reply or vanish.
#include "platform/base/clock.h"
#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/tcp_stream.h"
#include "platform/devices/wake_pipe.h"
#include "simulator/site.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace simulator {

class TotalStation {
 public:
  explicit TotalStation(Site site);
  ~TotalStation() { Stop(); }

  /// Opens a pseudo-terminal and starts answering on it; false when there is none left.
  bool OpenTerminal();
  [[nodiscard]] QString TerminalPath() const { return m_terminal.SlavePath(); }
  /// Listens on the loopback address (port 0: a free port) and answers the first client.
  bool ListenLoopback(int port = 0);
  [[nodiscard]] int LoopbackPort() const { return m_listener.Port(); }
  void Stop();

  void SetSilent(bool silent);
  /// Every reply waits this long (program time) before it goes out.
  void SetReplyDelay(Clock::Duration delay);
  /// The next reply is sent with its fields scrambled.
  void GarbleNextReply();
  /// Closes the link from this side, as a pulled cable does.
  void Vanish();
  /// A request that gets this return code instead of its normal answer.
  void SetReturnCode(int rpc, int code);
  /// A request that is heard but never answered, and changes nothing.
  void SetUnanswered(int rpc);
  /// Reflectorless distances scatter by `sigma` metres (one standard deviation) from now on, the same way
  /// for the same seed.
  void SetNoise(double sigma, unsigned seed = 1);

  /// Every request line received so far, without its line end.
  [[nodiscard]] std::vector<QByteArray> Requests() const;
  /// Where the line of sight points, in radians (horizontal from grid north, clockwise; zenith angle), in
  /// the face the telescope is in; a lock onto a prism is lost.
  void Aim(double horizontal, double zenith);
  /// 1 or 2: the face the telescope is in.
  [[nodiscard]] int Face() const;
  /// Transits the telescope into `face` (1 or 2) at once, as a crew does by hand: the line of sight and a lock
  /// stay, and every reading from now on comes in that face.
  void SetFace(int face);
  /// Carries the instrument to another station (the ground point under it, metres, and its height) and sets
  /// it down with its circle turned by `circleTurn` radians from where it stood, as a crew sets up anew.
  void MoveTo(const Vector& station, double instrumentHeight, double circleTurn);

  /// One request line's reply, and the program time the instrument works on it before the reply goes out.
  struct Answered {
    QByteArray reply;  ///< empty for a line that gets no reply
    Clock::Duration after{};
  };
  Answered Answer(const QByteArray& request);

 private:
  /// What the distance meter is doing.
  enum class Measuring { None, Once, Tracking };
  /// The motor controller's mode, as the start-controller request sets it.
  enum class Motor { Positioning, Speed };

  struct Result {
    Result(int code = 0, std::vector<std::string> replyValues = {}, double working = 0)
        : rc(code), values(std::move(replyValues)), seconds(working) {}
    int rc;
    std::vector<std::string> values;
    double seconds;  ///< the instrument's working time
  };

  Result Respond(int rpc, const QList<QByteArray>& params, double now);
  Result Measurement(int rpc, const QList<QByteArray>& params, double now);
  Result Turn(int rpc, const QList<QByteArray>& params, double now);
  Result Search(int rpc, const QList<QByteArray>& params, double now);
  Result Settings(int rpc, const QList<QByteArray>& params);
  void Serve(const WorkerThread::Control& control);
  void Send(const QByteArray& reply);
  [[nodiscard]] double Now() const;
  /// Brings the telescope to `seconds` of program time: a constant-speed motion and a lock go on.
  void Advance(double seconds);
  /// The prism nearest to the line of sight at `seconds` within half-widths of the pointing, in radians; -1
  /// for none. `band` keeps only prisms whose slope distance lies within it.
  [[nodiscard]] int FindPrism(double halfWidth, double halfHeight, double seconds,
                              std::optional<std::pair<double, double>> band = std::nullopt) const;
  void SightPrism(int prism, double seconds);
  /// The distance the meter reads at `seconds` along the line of sight; none without a target.
  [[nodiscard]] std::optional<double> DistanceAt(double seconds, bool reflectorless) const;
  /// Points the telescope at circle readings; its face follows from the vertical reading.
  void PointAt(double hz, double v);
  [[nodiscard]] double CircleHorizontal() const;
  [[nodiscard]] double CircleVertical() const;
  [[nodiscard]] std::string Number(double value) const;
  [[nodiscard]] std::vector<std::string> Angles() const;
  [[nodiscard]] bool ReflectorlessMode() const;

  Site m_site;
  mutable std::mt19937 m_noise;
  PseudoTerminal m_terminal;
  TcpListener m_listener;
  TcpStream m_client;
  WakePipe m_wake;
  WorkerThread m_thread;
  Clock::TimePoint m_started;

  mutable std::mutex m_lock;
  std::vector<QByteArray> m_requests;
  std::vector<std::pair<int, int>> m_codes;
  std::vector<int> m_unanswered;
  bool m_silent = false;
  bool m_garble = false;
  Clock::Duration m_delay{};
  int m_sendDelayMs = 0;  ///< the instrument's own reply delay

  double m_horizontal = 0;               ///< line of sight, radians from grid north
  double m_zenith = 1.5707963267948966;  ///< line of sight, radians from the zenith, 0 to pi
  bool m_faceTwo = false;
  double m_orientation = 0;  ///< horizontal circle reading in face I minus the line of sight, radians
  Motor m_motor = Motor::Positioning;
  double m_speedHorizontal = 0, m_speedVertical = 0;  ///< radians per second; horizontal positive turns left
  double m_movedUntil = 0;                            ///< program seconds up to which the motion is applied
  int m_locked = -1;                                  ///< the prism that lock follows
  bool m_lockOn = false;
  bool m_atr = false;
  int m_edmMode = 2;
  Measuring m_measuring = Measuring::None;
  bool m_trackingReflectorless = false;
  double m_measureReady = 0;         ///< program seconds when the measurement's first distance is there
  std::optional<double> m_distance;  ///< a single measurement's result
  int m_decimals = 15;               ///< digits after the point of every real value in a reply
  std::optional<std::pair<double, double>> m_powerRange;  ///< metres, when enabled
  std::pair<double, double> m_powerRangeSet{0, 400};
  std::optional<std::vector<double>> m_searchArea;  ///< centre Hz, centre V, range Hz, range V (radians)
  int m_laserPointer = 0, m_guideLight = 0, m_plummet = 0, m_plummetIntensity = 50;
  double m_prismConstant = 0;  ///< metres, added to every distance to a prism
  int m_prismType = 0;
  QByteArray m_prismName;
  std::vector<std::pair<QByteArray, double>> m_userPrisms;  ///< the user's prisms by name, constants in metres
};

}  // namespace simulator
