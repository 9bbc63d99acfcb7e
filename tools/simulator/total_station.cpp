#include "simulator/total_station.h"

#include "platform/base/format.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace simulator {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFullCircle = 2 * kPi;
constexpr double kAimTolerance = 0.005;         ///< radians: a prism this close to the line of sight returns the beam
constexpr double kAtrField = 0.01;              ///< radians: half the field of view of the target recognition
constexpr double kMotorSpeed = 0.79;            ///< radians per second: the motors' fastest turn
constexpr double kPowerSearchSpeed = 0.5;       ///< radians per second while the power search sweeps
constexpr double kPowerSearchFan = 0.35;        ///< radians above and below the pointing that the power search sees
constexpr double kSettle = 0.3;                 ///< seconds that a precise positioning adds
constexpr double kFineAim = 1.0;                ///< seconds of fine aiming or locking in
constexpr double kTrackingInterval = 0.3;       ///< seconds from the start of tracking to its first distance
constexpr double kDistanceResolution = 0.0001;  ///< metres
constexpr double kAngleResolution = 1e-7;       ///< radians, a fiftieth of a second of arc

/// The requests this instrument answers, by their numbers.
enum Rpc : int {
  kNullProc = 0,
  kSetDoublePrecision = 107,
  kGetDoublePrecision = 108,
  kSetSendDelay = 109,
  kGetSoftwareRelease = 110,
  kSwitchOn = 111,
  kLaserPointer = 1004,
  kTrackLight = 1031,
  kTrackLightBrightness = 1032,
  kGuideLight = 1059,
  kGetAngleAndTilt = 2003,
  kDoMeasure = 2008,
  kSetEdmMode = 2020,
  kGetPrismConstant = 2023,
  kSetPrismConstant = 2024,
  kGetFace = 2026,
  kGetAngles = 2107,
  kGetSimpleMeasurement = 2108,
  kSetOrientation = 2113,
  kQuickDistance = 2117,
  kInstrumentNumber = 5003,
  kInstrumentName = 5004,
  kBatteryVoltage = 5009,
  kSoftwareVersion = 5034,
  kDeviceConfiguration = 5035,
  kCheckPower = 5039,
  kSetPlummetIntensity = 5040,
  kGetPlummetIntensity = 5041,
  kSwitchPlummet = 5043,
  kStartController = 6001,
  kStopController = 6002,
  kSetVelocity = 6004,
  kReadLockStatus = 6021,
  kLockIn = 9013,
  kSetAtrOlder = 9018,
  kGetAtrOlder = 9019,
  kSetLockOlder = 9020,
  kGetLockOlder = 9021,
  kPosition = 9027,
  kChangeFace = 9028,
  kSearchWindow = 9029,
  kFineAdjust = 9037,
  kSetSearchArea = 9043,
  kSetPowerSearchRange = 9047,
  kEnablePowerSearchRange = 9048,
  kPowerSearchNext = 9051,
  kPowerSearchArea = 9052,
  kSetPrismType = 17008,
  kGetPrismType = 17009,
  kSetPrismTypeAndName = 17030,
  kSetUserPrism = 17032,
  kSetAtr = 18005,
  kGetAtr = 18006,
  kSetLock = 18007,
  kGetLock = 18008,
};

/// The return codes it gives.
enum ReturnCode : int {
  kOk = 0,
  kInvalidParameter = 2,
  kNotImplemented = 5,
  kAnglesWithoutDistance = 1285,
  kMotorNotInSpeedMode = 1794,
  kNoTarget = 8710,
  kTargetRecognitionNotEnabled = 8714,
  kNoSearchArea = 8720,
};

/// The distance meter's modes by the numbers the mode request takes.
constexpr int kEdmModes = 12;
bool Continuous(int mode) { return mode >= 6 && mode <= 9; }
double MeasuringSeconds(int mode) {
  switch (mode) {
    case 3:  // fast
      return 0.8;
    case 4:  // long range
      return 2.5;
    case 5:  // reflectorless
      return 1.5;
    case 10:
    case 11:
    case 12:  // averaging
      return 3.0;
    default:
      return 1.0;
  }
}

double Wrap(double angle) {
  const double a = std::fmod(angle, kFullCircle);
  return a < 0 ? a + kFullCircle : a;
}

double AngleApart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), kFullCircle);
  return d > kPi ? kFullCircle - d : d;
}

/// Parameter `i` as a number; false when it is missing or not one.
bool Param(const QList<QByteArray>& params, int i, double& value) {
  if (i >= params.size()) return false;
  bool ok = false;
  value = params[i].trimmed().toDouble(&ok);
  return ok;
}

bool IntParam(const QList<QByteArray>& params, int i, int& value, int lowest, int highest) {
  double number = 0;
  if (!Param(params, i, number) || number != std::floor(number) || number < lowest || number > highest) return false;
  value = int(number);
  return true;
}

/// A quoted text parameter without its quotes.
bool TextParam(const QList<QByteArray>& params, int i, QByteArray& text) {
  if (i >= params.size()) return false;
  const QByteArray p = params[i].trimmed();
  if (p.size() < 2 || !p.startsWith('"') || !p.endsWith('"')) return false;
  text = p.mid(1, p.size() - 2);
  return true;
}

std::string Int(int value) { return std::to_string(value); }

/// What one parameter of a request must be to be read: a whole number, a real number or a quoted text, and
/// for numbers the range they lie in. A parameter that may be left off stands last.
struct ParamRule {
  enum class Kind { Whole, Real, Text } kind;
  double lowest = -std::numeric_limits<double>::max();
  double highest = std::numeric_limits<double>::max();
  bool optional = false;
};

constexpr ParamRule Whole(double lowest, double highest) { return {ParamRule::Kind::Whole, lowest, highest}; }
constexpr ParamRule Real(double lowest = -std::numeric_limits<double>::max(),
                         double highest = std::numeric_limits<double>::max()) {
  return {ParamRule::Kind::Real, lowest, highest};
}
constexpr ParamRule Text() { return {ParamRule::Kind::Text}; }
constexpr ParamRule Optional(ParamRule rule) {
  rule.optional = true;
  return rule;
}

constexpr double kMaxPrismConstant = 0.9999;  ///< metres: the instrument takes corrections within ±999.9 mm
constexpr int kUserPrism = 9;                 ///< the prism type that stands for a user's own prism

/// The prism types the instrument knows, by their numbers, with their constants in metres (the constant of
/// the round prism is 0).
struct PrismKind {
  int type;
  double constant;
};
constexpr PrismKind kPrismKinds[] = {{0, 0.0},    {1, 0.0175},  {2, 0.0344}, {3, 0.0231},
                                     {7, 0.0300}, {10, 0.0344}, {12, 0.0281}};

std::optional<double> PrismTypeConstant(int type) {
  for (const PrismKind& kind : kPrismKinds)
    if (kind.type == type) return kind.constant;
  return std::nullopt;
}

/// The parameters of every request the instrument answers; none for a request that takes none.
const std::map<int, std::vector<ParamRule>>& RequestRules() {
  const ParamRule flag = Whole(0, 1), inclination = Whole(0, 2), dummy = Optional(Whole(0, 1));
  static const std::map<int, std::vector<ParamRule>> rules{
      {kNullProc, {}},
      {kSetDoublePrecision, {Whole(0, 15)}},
      {kGetDoublePrecision, {}},
      {kSetSendDelay, {Whole(0, 100000)}},
      {kGetSoftwareRelease, {}},
      {kSwitchOn, {flag}},  // started locally or remotely
      {kLaserPointer, {flag}},
      {kTrackLight, {flag}},
      {kTrackLightBrightness, {Whole(0, 2)}},
      {kGuideLight, {Whole(0, 3)}},
      {kGetAngleAndTilt, {inclination}},
      {kDoMeasure, {Whole(0, 11), Optional(inclination)}},
      {kSetEdmMode, {Whole(0, kEdmModes)}},
      {kGetPrismConstant, {}},
      {kSetPrismConstant, {Real(-kMaxPrismConstant, kMaxPrismConstant)}},
      {kGetFace, {}},
      {kGetAngles, {inclination}},
      {kGetSimpleMeasurement, {Whole(0, std::numeric_limits<int>::max()), inclination}},  // wait, milliseconds
      {kSetOrientation, {Real()}},
      {kQuickDistance, {}},
      {kInstrumentNumber, {}},
      {kInstrumentName, {}},
      {kBatteryVoltage, {}},
      {kSoftwareVersion, {}},
      {kDeviceConfiguration, {}},
      {kCheckPower, {}},
      {kSetPlummetIntensity, {Whole(0, 100)}},
      {kGetPlummetIntensity, {}},
      {kSwitchPlummet, {flag}},
      {kStartController, {Whole(0, 7)}},
      {kStopController, {flag}},  // stopping normally or at once
      {kSetVelocity, {Real(-kMotorSpeed, kMotorSpeed), Real(-kMotorSpeed, kMotorSpeed)}},
      {kReadLockStatus, {}},
      {kLockIn, {}},
      {kSetAtrOlder, {flag}},
      {kGetAtrOlder, {}},
      {kSetLockOlder, {flag}},
      {kGetLockOlder, {}},
      {kPosition, {Real(), Real(), flag, flag, dummy}},  // horizontal, vertical, precise, aim at the target
      {kChangeFace, {flag, flag, dummy}},
      {kSearchWindow, {Real(0, kFullCircle), Real(0, kPi), dummy}},
      {kFineAdjust, {Real(0, kFullCircle), Real(0, kPi), dummy}},
      {kSetSearchArea, {Real(), Real(), Real(0, kFullCircle), Real(0, kPi), flag}},
      {kSetPowerSearchRange, {Real(0), Real(0)}},
      {kEnablePowerSearchRange, {flag}},
      {kPowerSearchNext, {Whole(-1, 1), flag}},  // direction, swing
      {kPowerSearchArea, {}},
      {kSetPrismType, {Whole(0, 12)}},
      {kGetPrismType, {}},
      {kSetPrismTypeAndName, {Whole(0, 12), Text()}},
      {kSetUserPrism, {Text(), Real(-kMaxPrismConstant, kMaxPrismConstant), Whole(0, 2), Text()}},
      {kSetAtr, {flag}},
      {kGetAtr, {}},
      {kSetLock, {flag}},
      {kGetLock, {}},
  };
  return rules;
}

/// True when every parameter reads as its rule says and lies in its range, none is missing that must be
/// there, and there are no more than the request takes.
bool ParamsRead(const std::vector<ParamRule>& rules, const QList<QByteArray>& params) {
  if (std::size_t(params.size()) > rules.size()) return false;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ParamRule& rule = rules[i];
    if (i >= std::size_t(params.size())) return rule.optional;
    const int at = int(i);
    QByteArray text;
    double number = 0;
    switch (rule.kind) {
      case ParamRule::Kind::Text:
        if (!TextParam(params, at, text)) return false;
        break;
      case ParamRule::Kind::Whole:
      case ParamRule::Kind::Real:
        if (!Param(params, at, number) || !std::isfinite(number) || number < rule.lowest || number > rule.highest)
          return false;
        if (rule.kind == ParamRule::Kind::Whole && number != std::floor(number)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

TotalStation::TotalStation(Site site) : m_site(std::move(site)), m_noise(m_site.noiseSeed), m_started(Clock::Now()) {}

void TotalStation::SetNoise(double sigma, unsigned seed) {
  std::lock_guard lock(m_lock);
  m_site.noise = sigma;
  m_noise.seed(seed);
}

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
  Advance(Now());
  m_horizontal = Wrap(horizontal);
  m_zenith = zenith;
  m_locked = -1;  // turned by hand: off the prism
}

void TotalStation::MoveTo(const Vector& station, double instrumentHeight, double circleTurn) {
  std::lock_guard lock(m_lock);
  Advance(Now());
  m_site.station = station;
  m_site.instrumentHeight = instrumentHeight;
  m_orientation = Wrap(m_orientation + circleTurn);
  m_locked = -1;
  m_lockOn = false;
}

int TotalStation::Face() const {
  std::lock_guard lock(m_lock);
  return m_faceTwo ? 2 : 1;
}

void TotalStation::SetFace(int face) {
  std::lock_guard lock(m_lock);
  Advance(Now());
  m_faceTwo = face == 2;
}

double TotalStation::Now() const { return std::chrono::duration<double>(Clock::Now() - m_started).count(); }

void TotalStation::Advance(double seconds) {
  if (m_motor == Motor::Speed && seconds > m_movedUntil) {
    const double dt = seconds - m_movedUntil;
    // Turning left lowers the horizontal circle; a positive vertical speed tips the telescope down.
    m_horizontal = Wrap(m_horizontal - m_speedHorizontal * dt);
    m_zenith = std::clamp(m_zenith + m_speedVertical * dt, 0.0, kPi);
  }
  m_movedUntil = std::max(m_movedUntil, seconds);
  if (m_lockOn && m_locked >= 0) SightPrism(m_locked, seconds);
}

int TotalStation::FindPrism(double halfWidth, double halfHeight, double seconds,
                            std::optional<std::pair<double, double>> band) const {
  int best = -1;
  double bestApart = 0;
  for (std::size_t i = 0; i < m_site.prisms.size(); ++i) {
    const Polar p = PolarTo(m_site, m_site.prisms[i].At(seconds));
    if (band && (p.slope < band->first || p.slope > band->second)) continue;
    const double across = AngleApart(p.horizontal, m_horizontal), up = std::fabs(p.zenith - m_zenith);
    if (across > halfWidth || up > halfHeight) continue;
    // Of two prisms in one direction the target recognition sees the nearer.
    const double apart = std::hypot(across, up) + p.slope * 1e-12;
    if (best < 0 || apart < bestApart) {
      best = int(i);
      bestApart = apart;
    }
  }
  return best;
}

void TotalStation::SightPrism(int prism, double seconds) {
  const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(prism)].At(seconds));
  m_horizontal = p.horizontal;
  m_zenith = p.zenith;
}

std::optional<double> TotalStation::DistanceAt(double seconds, bool reflectorless) const {
  // The laser returns from the nearest wall; the infrared beam from a prism in the line of sight. Both read
  // to a tenth of a millimetre.
  std::optional<double> distance;
  if (reflectorless) {
    distance = DistanceToWall(m_site, m_horizontal, m_zenith);
    if (distance && m_site.noise > 0) *distance += std::normal_distribution<double>(0, m_site.noise)(m_noise);
  } else {
    // Of the prisms in the beam the nearest hides those behind it.
    for (std::size_t i = 0; i < m_site.prisms.size(); ++i) {
      const Polar p = PolarTo(m_site, m_site.prisms[i].At(seconds));
      const bool inBeam = m_lockOn && m_locked >= 0 ? int(i) == m_locked
                                                    : AngleApart(p.horizontal, m_horizontal) <= kAimTolerance &&
                                                          std::fabs(p.zenith - m_zenith) <= kAimTolerance;
      if (inBeam && (!distance || p.slope < *distance)) distance = p.slope;
    }
    // The meter adds the constant of the prism in force to what it measures to a prism.
    if (distance) *distance += m_prismConstant;
  }
  if (distance) distance = std::round(*distance / kDistanceResolution) * kDistanceResolution;
  return distance;
}

void TotalStation::PointAt(double hz, double v) {
  const double vertical = Wrap(v);
  m_faceTwo = vertical > kPi;
  m_zenith = m_faceTwo ? kFullCircle - vertical : vertical;
  m_horizontal = Wrap(hz - m_orientation - (m_faceTwo ? kPi : 0));
}

double TotalStation::CircleHorizontal() const { return Wrap(m_horizontal + m_orientation + (m_faceTwo ? kPi : 0)); }

double TotalStation::CircleVertical() const { return m_faceTwo ? kFullCircle - m_zenith : m_zenith; }

std::string TotalStation::Number(double value) const { return Sprintf("%.*f", m_decimals, value); }

std::vector<std::string> TotalStation::Angles() const {
  const auto read = [this](double angle) { return Number(std::round(angle / kAngleResolution) * kAngleResolution); };
  return {read(CircleHorizontal()), read(CircleVertical())};
}

bool TotalStation::ReflectorlessMode() const { return m_edmMode == 5 || m_edmMode == 8; }

TotalStation::Answered TotalStation::Answer(const QByteArray& line) {
  std::lock_guard lock(m_lock);
  if (line == "c") return {"?\r\n", {}};
  if (!line.startsWith("%R1Q,")) return {};
  const qsizetype colon = line.indexOf(':');
  if (colon < 0) return {};
  // The transaction id is optional; a request without one is answered with 0. After the id the header may
  // carry a 16-bit checksum of the request, which this instrument reads but does not verify.
  const QList<QByteArray> head = line.left(colon).split(',');
  if (head.size() < 2 || head.size() > 4) return {};
  bool ok = false;
  const int rpc = head[1].toInt(&ok);
  int id = 0;
  if (ok && head.size() >= 3) id = head[2].toInt(&ok);
  if (ok && head.size() == 4) static_cast<void>(head[3].toUShort(&ok));
  if (!ok || std::find(m_unanswered.begin(), m_unanswered.end(), rpc) != m_unanswered.end()) return {};
  const QByteArray rest = line.mid(colon + 1);
  const QList<QByteArray> params = rest.isEmpty() ? QList<QByteArray>() : rest.split(',');

  const double now = Now();
  Advance(now);
  const double horizontal = m_horizontal, zenith = m_zenith;
  const bool faceTwo = m_faceTwo;
  const int locked = m_locked;
  const int edmMode = m_edmMode;
  const double prismConstant = m_prismConstant;
  const int prismType = m_prismType;
  Result result = Respond(rpc, params, now);
  // A forced return code keeps the values, as an instrument that measured but objects does; a refused
  // turn, search or lock-in leaves the telescope where it was, a refused EDM mode or prism constant the
  // setting as it was.
  for (const auto& [code, rc] : m_codes)
    if (code == rpc) {
      if (rpc == kPosition || rpc == kChangeFace || rpc == kLockIn || rpc == kSearchWindow || rpc == kFineAdjust ||
          rpc == kPowerSearchNext || rpc == kPowerSearchArea) {
        m_horizontal = horizontal;
        m_zenith = zenith;
        m_faceTwo = faceTwo;
        m_locked = locked;
      }
      result.rc = rc;
    }
  if (result.rc != kOk && rpc == kSetEdmMode) m_edmMode = edmMode;
  if (result.rc != kOk && (rpc == kSetPrismConstant || rpc == kSetPrismType || rpc == kSetPrismTypeAndName)) {
    m_prismConstant = prismConstant;
    m_prismType = prismType;
  }
  std::string text = Sprintf("%%R1P,0,%d:%d", id, result.rc);
  for (const std::string& value : result.values) text += "," + value;
  return {QByteArray::fromStdString(text + "\r\n"),
          std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(result.seconds))};
}

TotalStation::Result TotalStation::Respond(int rpc, const QList<QByteArray>& params, double now) {
  const auto rules = RequestRules().find(rpc);
  if (rules == RequestRules().end()) return {kNotImplemented};
  if (!ParamsRead(rules->second, params)) return {kInvalidParameter};
  int flag = 0;
  switch (rpc) {
    case kGetAngles:
      return {kOk, Angles()};
    case kGetAngleAndTilt: {
      // Angles, their accuracy and time, cross and length inclination, their accuracy and time, the face.
      std::vector<std::string> values = Angles();
      const std::string tick = std::to_string(Clock::TickCount());
      values.insert(values.end(), {Number(0.000005), tick, Number(0.000002), Number(-0.000001), Number(0.000005), tick,
                                   Int(m_faceTwo ? 1 : 0)});
      return {kOk, values};
    }
    case kGetFace:
      return {kOk, {Int(m_faceTwo ? 1 : 0)}};
    case kDoMeasure:
    case kGetSimpleMeasurement:
    case kQuickDistance:
      return Measurement(rpc, params, now);
    case kSetOrientation: {
      double hz = 0;
      if (!Param(params, 0, hz)) return {kInvalidParameter};
      m_orientation = hz - m_horizontal - (m_faceTwo ? kPi : 0);
      return {kOk};
    }
    case kPosition:
    case kChangeFace:
    case kStartController:
    case kStopController:
    case kSetVelocity:
      return Turn(rpc, params, now);
    case kLockIn:
    case kSearchWindow:
    case kFineAdjust:
    case kSetSearchArea:
    case kSetPowerSearchRange:
    case kEnablePowerSearchRange:
    case kPowerSearchNext:
    case kPowerSearchArea:
      return Search(rpc, params, now);
    case kSetLock:
    case kSetLockOlder:
      if (!IntParam(params, 0, flag, 0, 1)) return {kInvalidParameter};
      m_lockOn = flag == 1;
      if (!m_lockOn) m_locked = -1;
      return {kOk};
    case kGetLock:
    case kGetLockOlder:
      return {kOk, {Int(m_lockOn ? 1 : 0)}};
    case kSetAtr:
    case kSetAtrOlder:
      if (!IntParam(params, 0, flag, 0, 1)) return {kInvalidParameter};
      m_atr = flag == 1;
      return {kOk};
    case kGetAtr:
    case kGetAtrOlder:
      return {kOk, {Int(m_atr ? 1 : 0)}};
    case kReadLockStatus:
      return {kOk, {Int(m_lockOn && m_locked >= 0 ? 1 : 0)}};
    default:
      return Settings(rpc, params);
  }
}

TotalStation::Result TotalStation::Measurement(int rpc, const QList<QByteArray>& params, double now) {
  if (rpc == kDoMeasure) {
    int command = 0;
    if (!IntParam(params, 0, command, 0, 11)) return {kInvalidParameter};
    m_distance.reset();
    switch (command) {
      case 0:   // stop
      case 3:   // clear
      case 4:   // signal strength only
      case 11:  // frequency only
        m_measuring = Measuring::None;
        return {kOk};
      case 1:  // a distance in the distance mode set
      case 6:  // the same, started again
        if (Continuous(m_edmMode)) {
          m_measuring = Measuring::Tracking;
          m_trackingReflectorless = m_edmMode == 8;
          m_measureReady = now + kTrackingInterval;
        } else {
          // The distance is taken along the line of sight of the moment it is done.
          m_measuring = Measuring::Once;
          m_measureReady = now + MeasuringSeconds(m_edmMode);
          Advance(m_measureReady);
          m_distance = DistanceAt(m_measureReady, ReflectorlessMode());
        }
        return {kOk};
      case 8:   // tracking to a prism
      case 10:  // tracking reflectorless
        m_measuring = Measuring::Tracking;
        m_trackingReflectorless = command == 10;
        m_measureReady = now + kTrackingInterval;
        return {kOk};
      default:
        return {kInvalidParameter};
    }
  }
  if (rpc == kQuickDistance && m_measuring != Measuring::Tracking) {
    m_measuring = Measuring::Tracking;
    m_trackingReflectorless = ReflectorlessMode();
    m_measureReady = now + kTrackingInterval;
  }
  // Angles with a distance, when one was started and has been taken; the angles alone otherwise.
  const double at = std::max(now, m_measureReady);
  std::optional<double> distance;
  double wait = 0;
  if (m_measuring == Measuring::Once) {
    distance = m_distance;
    wait = at - now;
  } else if (m_measuring == Measuring::Tracking) {
    Advance(at);
    distance = DistanceAt(at, m_trackingReflectorless);
    wait = at - now;
  }
  std::vector<std::string> values = Angles();
  values.push_back(Number(distance.value_or(0)));
  return {distance ? kOk : kAnglesWithoutDistance, values, wait};
}

TotalStation::Result TotalStation::Turn(int rpc, const QList<QByteArray>& params, double now) {
  switch (rpc) {
    case kStartController: {
      int mode = 0;
      if (!IntParam(params, 0, mode, 0, 7)) return {kInvalidParameter};
      m_motor = mode == 1 ? Motor::Speed : Motor::Positioning;
      m_speedHorizontal = m_speedVertical = 0;
      return {kOk};
    }
    case kStopController:
      m_motor = Motor::Positioning;
      m_speedHorizontal = m_speedVertical = 0;
      return {kOk};
    case kSetVelocity: {
      double hz = 0, v = 0;
      if (!Param(params, 0, hz) || !Param(params, 1, v) || std::fabs(hz) > kMotorSpeed || std::fabs(v) > kMotorSpeed)
        return {kInvalidParameter};
      if (m_motor != Motor::Speed) return {kMotorNotInSpeedMode};
      m_speedHorizontal = hz;
      m_speedVertical = v;
      m_locked = -1;
      return {kOk};
    }
    default:
      break;
  }
  // A positioning or a face change: the motors turn both axes at once, the slower one sets the time.
  const double fromHz = CircleHorizontal() - m_orientation, fromV = CircleVertical();
  double positionMode = 0, targetMode = 0;
  if (rpc == kPosition) {
    double hz = 0, v = 0;
    if (!Param(params, 0, hz) || !Param(params, 1, v)) return {kInvalidParameter};
    Param(params, 2, positionMode);
    Param(params, 3, targetMode);
    PointAt(hz, v);
  } else {
    Param(params, 0, positionMode);
    Param(params, 1, targetMode);
    m_faceTwo = !m_faceTwo;
  }
  m_motor = Motor::Positioning;
  m_speedHorizontal = m_speedVertical = 0;
  const double apart =
      std::max(AngleApart(CircleHorizontal() - m_orientation, fromHz), std::fabs(CircleVertical() - fromV));
  Result result{kOk, {}, apart / kMotorSpeed + (positionMode == 1 ? kSettle : 0)};
  const double done = now + result.seconds;
  // A face change keeps the line of sight, and so a lock; a positioning leaves the prism.
  if (rpc == kPosition) m_locked = -1;
  if (targetMode == 1) {
    // Aiming at a target: the target recognition looks round the new pointing for a prism.
    result.seconds += kFineAim;
    const int prism = FindPrism(kAtrField, kAtrField, done);
    if (prism < 0) return {kNoTarget, {}, result.seconds};
    SightPrism(prism, done);
    if (m_lockOn && rpc == kChangeFace) m_locked = prism;
  }
  return result;
}

TotalStation::Result TotalStation::Search(int rpc, const QList<QByteArray>& params, double now) {
  switch (rpc) {
    case kSetSearchArea: {
      std::vector<double> area(4);
      double enabled = 0;
      for (int i = 0; i < 4; ++i)
        if (!Param(params, i, area[std::size_t(i)])) return {kInvalidParameter};
      if (!Param(params, 4, enabled) || area[2] <= 0 || area[3] <= 0) return {kInvalidParameter};
      if (enabled != 0)
        m_searchArea = area;
      else
        m_searchArea.reset();
      return {kOk};
    }
    case kSetPowerSearchRange: {
      double nearest = 0, farthest = 0;
      if (!Param(params, 0, nearest) || !Param(params, 1, farthest) || nearest < 0 || farthest <= nearest)
        return {kInvalidParameter};
      m_powerRangeSet = {nearest, farthest};
      if (m_powerRange) m_powerRange = m_powerRangeSet;
      return {kOk};
    }
    case kEnablePowerSearchRange: {
      int enabled = 0;
      if (!IntParam(params, 0, enabled, 0, 1)) return {kInvalidParameter};
      m_powerRange = enabled == 1 ? std::optional(m_powerRangeSet) : std::nullopt;
      return {kOk};
    }
    default:
      break;
  }
  // A window search and a fine adjust look with the target recognition, which must be on (the lock
  // switches it on too); without it the telescope stays where it is.
  if ((rpc == kSearchWindow || rpc == kFineAdjust) && !m_atr && !m_lockOn) return {kTargetRecognitionNotEnabled};
  m_motor = Motor::Positioning;
  m_speedHorizontal = m_speedVertical = 0;
  const int lockedBefore = m_locked;
  m_locked = -1;
  int prism = -1;
  double seconds = kFineAim;
  if (rpc == kLockIn) {
    if (!m_lockOn) return {kTargetRecognitionNotEnabled, {}, 0};
    prism = FindPrism(kAtrField, kAtrField, now + seconds);
    if (prism < 0 && lockedBefore >= 0) prism = lockedBefore;
  } else if (rpc == kSearchWindow || rpc == kFineAdjust) {
    // The window is as wide and as high as given, round the pointing; the camera sees its own field beyond.
    double width = 0, height = 0;
    if (!Param(params, 0, width) || !Param(params, 1, height) || width < 0 || height < 0) return {kInvalidParameter};
    const double halfWidth = width / 2 + kAtrField, halfHeight = height / 2 + kAtrField;
    // The search sweeps the window in rows one field of view high; a prism nearer the middle is met sooner.
    const double sweep = width * height / (2 * kAtrField) / kMotorSpeed;
    prism = FindPrism(halfWidth, halfHeight, now);
    if (prism >= 0) {
      const Polar p = PolarTo(m_site, m_site.prisms[std::size_t(prism)].At(now));
      const double reach =
          std::max(AngleApart(p.horizontal, m_horizontal) / halfWidth, std::fabs(p.zenith - m_zenith) / halfHeight);
      seconds += sweep * reach * reach;
    } else {
      seconds += sweep;
    }
  } else if (rpc == kPowerSearchNext) {
    int direction = 0;
    if (!IntParam(params, 0, direction, -1, 1) || direction == 0) return {kInvalidParameter};
    // The next prism turning that way within the distance band; the one in view is passed over.
    double travel = kFullCircle;
    for (std::size_t i = 0; i < m_site.prisms.size(); ++i) {
      const Polar p = PolarTo(m_site, m_site.prisms[i].At(now));
      if (m_powerRange && (p.slope < m_powerRange->first || p.slope > m_powerRange->second)) continue;
      if (std::fabs(p.zenith - m_zenith) > kPowerSearchFan) continue;
      const double way = direction > 0 ? Wrap(p.horizontal - m_horizontal) : Wrap(m_horizontal - p.horizontal);
      if (way > kAtrField && way < travel) {
        travel = way;
        prism = int(i);
      }
    }
    seconds += travel / kPowerSearchSpeed;
  } else {  // the power search inside the search area
    if (!m_searchArea) return {kNoSearchArea, {}, 0};
    const std::vector<double>& area = *m_searchArea;
    const double horizontal = m_horizontal, zenith = m_zenith;
    const bool faceTwo = m_faceTwo;
    PointAt(area[0], area[1]);
    prism = FindPrism(area[2] / 2, area[3] / 2, now, m_powerRange);
    seconds += area[2] / kPowerSearchSpeed;
    if (prism < 0) {
      m_horizontal = horizontal;
      m_zenith = zenith;
      m_faceTwo = faceTwo;
    }
  }
  if (prism < 0) return {kNoTarget, {}, seconds};
  SightPrism(prism, now + seconds);
  if (rpc == kLockIn) m_locked = prism;
  return {kOk, {}, seconds};
}

TotalStation::Result TotalStation::Settings(int rpc, const QList<QByteArray>& params) {
  int value = 0;
  double number = 0;
  QByteArray text;
  switch (rpc) {
    case kNullProc:
    case kSwitchOn:
      return {kOk};
    case kSetDoublePrecision:
      if (!IntParam(params, 0, value, 0, 15)) return {kInvalidParameter};
      m_decimals = value;
      return {kOk};
    case kGetDoublePrecision:
      return {kOk, {Int(m_decimals)}};
    case kSetSendDelay:
      if (!IntParam(params, 0, value, 0, 100000)) return {kInvalidParameter};
      m_sendDelayMs = value;
      return {kOk};
    case kGetSoftwareRelease:
      return {kOk, {"3", "10", "0"}};
    case kLaserPointer:
      if (!IntParam(params, 0, m_laserPointer, 0, 1)) return {kInvalidParameter};
      return {kOk};
    case kTrackLight:
      if (!IntParam(params, 0, value, 0, 1)) return {kInvalidParameter};
      m_guideLight = value == 0 ? 0 : std::max(m_guideLight, 1);
      return {kOk};
    case kTrackLightBrightness:
      if (!IntParam(params, 0, value, 0, 2)) return {kInvalidParameter};
      return {kOk};
    case kGuideLight:
      if (!IntParam(params, 0, m_guideLight, 0, 3)) return {kInvalidParameter};
      return {kOk};
    case kSetEdmMode:
      if (!IntParam(params, 0, value, 0, kEdmModes)) return {kInvalidParameter};
      m_edmMode = value;
      return {kOk};
    case kGetPrismConstant:
      return {kOk, {Number(m_prismConstant)}};
    case kSetPrismConstant:
      if (!Param(params, 0, m_prismConstant)) return {kInvalidParameter};
      return {kOk};
    case kInstrumentNumber:
      return {kOk, {"100234"}};
    case kInstrumentName:
      return {kOk, {"\"TPS Simulator\""}};
    case kBatteryVoltage:  // the voltage alone
      return {kOk, {Number(12.6)}};
    case kSoftwareVersion:
      return {kOk, {"2", "4", "0"}};
    case kDeviceConfiguration:  // precision class, then every option fitted
      return {kOk, {"0", "4095"}};
    case kCheckPower:  // capacity in percent, the power source in use and the one suggested
      return {kOk, {"87", "0", "0"}};
    case kSetPlummetIntensity:
      if (!IntParam(params, 0, m_plummetIntensity, 0, 100)) return {kInvalidParameter};
      return {kOk};
    case kGetPlummetIntensity:
      return {kOk, {Int(m_plummetIntensity)}};
    case kSwitchPlummet:
      if (!IntParam(params, 0, m_plummet, 0, 1)) return {kInvalidParameter};
      return {kOk};
    case kSetPrismType: {
      // A type of the instrument's own brings its constant; the user's type keeps the user's constant.
      if (!IntParam(params, 0, value, 0, 12)) return {kInvalidParameter};
      const std::optional<double> constant = PrismTypeConstant(value);
      if (!constant && value != kUserPrism) return {kInvalidParameter};
      m_prismType = value;
      if (constant) m_prismConstant = *constant;
      return {kOk};
    }
    case kGetPrismType:
      return {kOk, {Int(m_prismType)}};
    case kSetPrismTypeAndName: {
      // The user's type takes the constant of the user prism of that name, which must have been defined.
      if (!IntParam(params, 0, value, 0, 12) || !TextParam(params, 1, text)) return {kInvalidParameter};
      std::optional<double> constant = PrismTypeConstant(value);
      if (value == kUserPrism) {
        const auto user = std::find_if(m_userPrisms.begin(), m_userPrisms.end(),
                                       [&text](const auto& prism) { return prism.first == text; });
        if (user != m_userPrisms.end()) constant = user->second;
      }
      if (!constant) return {kInvalidParameter};
      m_prismType = value;
      m_prismName = text;
      m_prismConstant = *constant;
      return {kOk};
    }
    case kSetUserPrism: {  // name, constant in metres, reflector type, creator
      QByteArray creator;
      if (!TextParam(params, 0, text) || !Param(params, 1, number) || !IntParam(params, 2, value, 0, 2) ||
          !TextParam(params, 3, creator))
        return {kInvalidParameter};
      const auto user = std::find_if(m_userPrisms.begin(), m_userPrisms.end(),
                                     [&text](const auto& prism) { return prism.first == text; });
      if (user != m_userPrisms.end())
        user->second = number;
      else
        m_userPrisms.emplace_back(text, number);
      return {kOk};
    }
    default:
      return {kNotImplemented};
  }
}

void TotalStation::Send(const QByteArray& reply) {
  Clock::Duration delay;
  {
    std::lock_guard lock(m_lock);
    if (m_silent) return;
    delay = m_delay + std::chrono::milliseconds(m_sendDelayMs);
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
      const Answered answered = Answer(line);
      if (answered.reply.isEmpty()) continue;
      // The instrument answers when it is done: a turn, a search or a measurement takes its time.
      if (answered.after > Clock::Duration::zero() && !control.SleepFor(answered.after)) return;
      Send(answered.reply);
    }
  }
}

}  // namespace simulator
