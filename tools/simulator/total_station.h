#pragma once
/// A simulated motorised total station that speaks the public GeoCOM ASCII conventions: requests
/// "%R1Q,rpc,id:params" and replies "%R1P,0,id:rc,values", each line ended by CR LF. It stands on a site
/// (site.h), turns, locks onto prisms, follows moving ones, and measures reflectorless to walls. Any client
/// can drive it over a pseudo-terminal or a loopback socket. It can also be told to fall silent, answer
/// late, garble its next reply or vanish.
#include "platform/base/clock.h"
#include "platform/base/worker_thread.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/devices/tcp_stream.h"
#include "platform/devices/wake_pipe.h"
#include "simulator/site.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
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

  /// Every request line received so far, without its line end.
  [[nodiscard]] std::vector<QByteArray> Requests() const;
  /// Where the telescope points, in radians; a lock onto a prism is lost.
  void Aim(double horizontal, double zenith);

  /// The reply to one request line; empty for a line that gets no reply.
  QByteArray Answer(const QByteArray& request);

 private:
  QByteArray Respond(int rpc, int id, const QList<QByteArray>& params);
  void Serve(const WorkerThread::Control& control);
  void Send(const QByteArray& reply);
  [[nodiscard]] double Now() const;
  [[nodiscard]] int NearestPrism(double within) const;
  void FollowLockedPrism();

  Site m_site;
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
  double m_horizontal = 0;
  double m_zenith = 1.5707963267948966;
  double m_orientation = 0;  ///< circle reading minus the telescope's direction, radians
  int m_locked = -1;         ///< the prism that lock follows
  bool m_lockOn = false;
  bool m_atr = false;
  int m_edmMode = 2;
  bool m_measured = false;
};

}  // namespace simulator
