#include "simulator/total_station.h"

#include "platform/base/format.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace simulator {

namespace {

constexpr double kFullCircle = 2 * std::numbers::pi;
constexpr double kAimTolerance = 0.005;  ///< radians: a prism this close to the line of sight reflects
constexpr double kSearchWindow = 0.2;    ///< radians: lock-in and fine aiming find a prism this close

QByteArray Reply(int id, int rc, const std::string& values = {}) {
  std::string text = Sprintf("%%R1P,0,%d:%d", id, rc);
  if (!values.empty()) text += "," + values;
  return QByteArray::fromStdString(text + "\r\n");
}

double AngleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2 * std::numbers::pi);
  return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

}  // namespace

TotalStation::TotalStation(Site site) : m_site(std::move(site)), m_started(Clock::Now()) {}

bool TotalStation::OpenTerminal() {
  if (!m_terminal.Open()) return false;
  m_thread.Start([this](const WorkerThread::Control& control) { Serve(control); });
  return true;
}

bool TotalStation::ListenLoopback(int port) {
  if (!m_listener.Listen(port)) return false;
  m_thread.Start([this](const WorkerThread::Control& control) { Serve(control); });
  return true;
}

void TotalStation::Stop() {
  m_thread.RequestStop();
  m_wake.Wake();
  m_thread.Stop();
  m_terminal.Close();
  m_client.Close();
  m_listener.Close();
}

void TotalStation::SetSilent(bool silent) {
  std::lock_guard lock(m_lock);
  m_silent = silent;
}

void TotalStation::SetReplyDelay(Clock::Duration delay) {
  std::lock_guard lock(m_lock);
  m_delay = delay;
}

void TotalStation::GarbleNextReply() {
  std::lock_guard lock(m_lock);
  m_garble = true;
}

void TotalStation::Vanish() {
  m_thread.RequestStop();
  m_wake.Wake();
  m_thread.Stop();
  m_terminal.Close();
  m_client.Close();
}

void TotalStation::SetReturnCode(int rpc, int code) {
  std::lock_guard lock(m_lock);
  m_codes.emplace_back(rpc, code);
}

void TotalStation::SetUnanswered(int rpc) {
  std::lock_guard lock(m_lock);
  m_unanswered.push_back(rpc);
}

std::vector<QByteArray> TotalStation::Requests() const {
  std::lock_guard lock(m_lock);
  return m_requests;
}

void TotalStation::Aim(double horizontal, double zenith) {
  std::lock_guard lock(m_lock);
  m_horizontal = horizontal;
  m_zenith = zenith;
  m_locked = -1;  // turned by hand: off the prism
}

double TotalStation::Now() const { return std::chrono::duration<double>(Clock::Now() - m_started).count(); }

int TotalStation::NearestPrism(double within) const {
  int best = -1;
  double bestApart = within;
  for (std::size_t i = 0; i < m_site.prisms.size(); ++i) {
    const Polar p = PolarTo(m_site, m_site.prisms[i].At(Now()));
    const double apart = std::max(AngleApart(p.horizontal, m_horizontal), std::fabs(p.zenith - m_zenith));
    if (apart <= bestApart) {
      best = int(i);
      bestApart = apart;
    }
  }
  return best;
}

void TotalStation::FollowLockedPrism() {
  if (!m_lockOn || m_locked < 0) return;
  const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(m_locked)].At(Now()));
  m_horizontal = p.horizontal;
  m_zenith = p.zenith;
}

QByteArray TotalStation::Answer(const QByteArray& line) {
  std::lock_guard lock(m_lock);
  if (line == "c") return "?\r\n";
  if (!line.startsWith("%R1Q,")) return {};
  const qsizetype colon = line.indexOf(':');
  const QList<QByteArray> head = line.left(colon < 0 ? line.size() : colon).split(',');
  if (head.size() < 3) return {};
  bool ok = false;
  const int rpc = head[1].toInt(&ok);
  const int id = head[2].toInt();
  if (!ok || std::find(m_unanswered.begin(), m_unanswered.end(), rpc) != m_unanswered.end()) return {};
  const QList<QByteArray> params = colon < 0 ? QList<QByteArray>() : line.mid(colon + 1).split(',');
  const double horizontal = m_horizontal, zenith = m_zenith;
  const int locked = m_locked;
  QByteArray reply = Respond(rpc, id, params);
  // A forced return code keeps the values, as an instrument that measured but objects does; a refused
  // turn, search or lock-in leaves the telescope where it was.
  for (const auto& [code, rc] : m_codes)
    if (code == rpc) {
      if (rpc == 9027 || rpc == 9013 || rpc == 9029 || rpc == 9037 || rpc == 9051 || rpc == 9052) {
        m_horizontal = horizontal;
        m_zenith = zenith;
        m_locked = locked;
      }
      const qsizetype start = reply.indexOf(':') + 1;
      qsizetype end = start;
      while (end < reply.size() && reply[end] != ',' && reply[end] != '\r') ++end;
      reply.replace(start, end - start, QByteArray::number(rc));
    }
  return reply;
}

QByteArray TotalStation::Respond(int rpc, int id, const QList<QByteArray>& params) {
  auto param = [&](int i) { return i < params.size() ? params[i].toDouble() : 0.0; };
  FollowLockedPrism();
  // Replies carry the circle reading: the telescope's direction plus the orientation that 2113 set.
  const double hz = std::fmod(m_horizontal + m_orientation + 4 * kFullCircle, kFullCircle), v = m_zenith;
  switch (rpc) {
    case 2107:  // angles
      return Reply(id, 0, Sprintf("%.7f,%.7f", hz, v));
    case 2003:  // angles with the inclination
      return Reply(id, 0, Sprintf("%.7f,%.7f,0.0000050,0,0.0000020,-0.0000010,0.0000050,0,0", hz, v));
    case 2008:  // start a distance measurement, or stop it with 0
      m_measured = param(0) != 0;
      return Reply(id, 0);
    case 2108:
    case 2117: {
      const bool reflectorless = m_edmMode == 5 || m_edmMode == 8;
      const int prism = reflectorless ? -1 : (m_lockOn && m_locked >= 0 ? m_locked : NearestPrism(kAimTolerance));
      if (prism >= 0) {
        const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(prism)].At(Now()));
        return Reply(id, 0, Sprintf("%.7f,%.7f,%.4f", hz, v, p.slope));
      }
      if (reflectorless)
        if (const auto wall = DistanceToWall(m_site, hz, v))
          return Reply(id, 0, Sprintf("%.7f,%.7f,%.4f", hz, v, *wall));
      // Nothing in the line of sight: the angles, and the return code of a measurement that found no target.
      return Reply(id, 1285, Sprintf("%.7f,%.7f,0.0000", hz, v));
    }
    case 2020:  // distance mode
      m_edmMode = int(param(0));
      return Reply(id, 0);
    case 2113:  // set the horizontal circle reading
      m_orientation = param(0) - m_horizontal;
      return Reply(id, 0);
    case 9027:  // turn to horizontal, zenith (circle readings)
      m_horizontal = param(0) - m_orientation;
      m_zenith = param(1);
      m_locked = -1;
      return Reply(id, 0);
    case 9013:    // lock in
    case 9037: {  // fine aim
      const int prism = NearestPrism(kSearchWindow);
      if (prism < 0) return Reply(id, 8710);
      const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(prism)].At(Now()));
      m_horizontal = p.horizontal;
      m_zenith = p.zenith;
      if (rpc == 9013) m_locked = prism;
      return Reply(id, 0);
    }
    case 9029:    // search a window of the given ranges around the pointing
    case 9051:    // power search
    case 9052: {  // power search in the set window
      const double within = rpc == 9029 ? std::max(param(0), param(1)) : kFullCircle;
      const int prism = NearestPrism(within);
      if (prism < 0) return Reply(id, 8710);
      const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(prism)].At(Now()));
      m_horizontal = p.horizontal;
      m_zenith = p.zenith;
      return Reply(id, 0);
    }
    case 18007:  // lock mode
      m_lockOn = param(0) != 0;
      if (!m_lockOn) m_locked = -1;
      return Reply(id, 0);
    case 18005:
      m_atr = param(0) != 0;
      return Reply(id, 0);
    case 6021:  // lock status
      return Reply(id, 0, m_lockOn && m_locked >= 0 ? "1" : "0");
    case 5004:
      return Reply(id, 0, "\"TPS Simulator\"");
    case 5003:
      return Reply(id, 0, "100234");
    case 110:
      return Reply(id, 0, "3,10,0");
    case 5034:
      return Reply(id, 0, "2,4,0");
    case 5039:
      return Reply(id, 0, "87,0,0");
    case 5035:
      return Reply(id, 0, "0,4095");
    case 5041:
      return Reply(id, 0, "50");
    default:
      return Reply(id, 0);
  }
}

void TotalStation::Send(const QByteArray& reply) {
  Clock::Duration delay;
  {
    std::lock_guard lock(m_lock);
    if (m_silent) return;
    delay = m_delay;
  }
  if (delay > Clock::Duration::zero()) Clock::SleepFor(delay);
  QByteArray bytes = reply;
  {
    std::lock_guard lock(m_lock);
    if (m_garble) {
      for (qsizetype i = 0; i + 2 < bytes.size(); i += 3) bytes[i] = char('#' + (i % 7));
      m_garble = false;
    }
  }
  if (m_terminal.IsOpen())
    m_terminal.Write(bytes.constData(), std::size_t(bytes.size()));
  else if (m_client.IsOpen())
    m_client.Send(bytes.constData(), std::size_t(bytes.size()));
}

void TotalStation::Serve(const WorkerThread::Control& control) {
  QByteArray pending;
  char buffer[512];
  while (!control.StopRequested()) {
    if (!m_terminal.IsOpen() && !m_client.IsOpen()) {
      if (m_listener.Accept(m_client)) continue;
      if (WaitReadable(m_listener.Descriptor(), m_wake, 100) == WaitResult::Woken) m_wake.Drain();
      continue;
    }
    const int fd = m_terminal.IsOpen() ? m_terminal.Descriptor() : m_client.Descriptor();
    const WaitResult waited = WaitReadable(fd, m_wake, 100);
    if (waited == WaitResult::Woken) {
      m_wake.Drain();
      continue;
    }
    if (waited == WaitResult::TimedOut) continue;
    const long got =
        m_terminal.IsOpen() ? m_terminal.Read(buffer, sizeof buffer) : m_client.Receive(buffer, sizeof buffer);
    if (got < 0) {
      m_client.Close();
      continue;
    }
    if (got == 0) {
      // A terminal whose program side is closed reads as hung up; wait for the next open.
      control.SleepFor(std::chrono::milliseconds(20));
      continue;
    }
    pending.append(buffer, got);
    // Every request that came in one piece is received before the first of them is answered.
    std::vector<QByteArray> lines;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      if (line.endsWith('\r')) line.chop(1);
      lines.push_back(line);
    }
    {
      std::lock_guard lock(m_lock);
      m_requests.insert(m_requests.end(), lines.begin(), lines.end());
    }
    for (const QByteArray& line : lines) {
      const QByteArray reply = Answer(line);
      if (!reply.isEmpty()) Send(reply);
    }
  }
}

}  // namespace simulator
