// Turning the instrument and setting its horizontal angle reading. Every family speaks its own command
// language: the texts are built into the run-time slots `cmdSetAngle` and `cmdTurn` and sent through the
// command exchange.
#include "instruments/t2.h"

#include "instruments/angle_text.h"
#include "instruments/link_hold.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

using namespace instrument_text;

namespace {

/// One addition or subtraction of a full circle, as the instruments expect.
double IntoCircle(double degrees) {
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

/// The sum of the bytes after the first, modulo 64, plus 32, then EOT, CR, LF.
void AppendSohChecksum(QByteArray& text) {
  unsigned sum = 0;
  for (qsizetype k = 1; k < text.size(); ++k) sum += static_cast<unsigned char>(text[k]);
  text += char(sum % 64 + 32);
  text += "\x04\r\n";
}

}  // namespace

int T2::SendBuilt(structT2Command& slot, const QByteArray& text, int timeoutSeconds, IProgress* progress,
                  const QString& progressText, const std::vector<QByteArray>& carrying, Shot* answer) {
  // A reply changes the turn's slot on the receive thread: the text is stored and sent as one copy.
  SetCommand(slot, text);
  const structT2Command sent = CommandCopy(slot);
  int cancelled = 0;
  std::vector<char> answered;
  const QByteArray& bytes = sent.text;
  const int result = SendOn(0, bytes, sent.length, m_model.commandSeparator, timeoutSeconds, progress, progressText,
                            &cancelled, 1, nullptr, &answered, answer);
  if (carrying.empty()) return result;
  // A text of several commands counts when the commands that carry the angles were answered: a preparing
  // command's answer alone says nothing about the angle, and its silence does not undo the angle.
  if (cancelled) return 0;
  const std::vector<QByteArray> pieces = SplitCommand(bytes, sent.length, m_model.commandSeparator);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const bool carries = std::any_of(carrying.begin(), carrying.end(),
                                     [&](const QByteArray& prefix) { return pieces[k].startsWith(prefix); });
    if (carries && (k >= answered.size() || !answered[k])) return 0;
  }
  return 1;
}

int T2::SetAngle(double angle, IProgress* progress) {
  angle = IntoCircle(angle);
  const std::uint32_t code = m_model.code;
  const QString busy = CLoadStr(text::SetAngleText);
  Dms a;
  SplitAngle(angle, a.d, a.m, a.s, 1);
  QByteArray built;
  std::vector<QByteArray> carrying;
  switch (FamilyOf(code)) {
    case T2Family::GeoCom: {
      SendBuilt(m_model.cmdSetAngle, "%R1Q,2008,2008:3\r\n", 0, progress, busy);
      built = Format("%%R1Q,2113,2113:%f\r\n", angle * kRadiansPerDegree);
      break;
    }
    case T2Family::Gsi:
      if (code != 0x10002) return 0;
      built = Format("PUT/21...3+%08.0f \r\n", angle * 100000);
      break;
    case T2Family::EtxRobotic: {
      QByteArray command = Format("ZB1+%03.0f%02.0f%02.0fd", a.d, a.m, a.s);
      AppendEtxChecksum(command);
      if (m_profile.radio.GetConnection(code, m_slot) == 3) {
        built = "N078\x03" + command + "F123118\x03";
        carrying = {"ZB1"};
      } else {
        built = command;
      }
      break;
    }
    case T2Family::Etx: {
      if (code != 0x20002 && code != 0x20004 && code != 0x4000002 && code != 0x8000001) return 0;
      if (code == 0x8000001) Clock::SleepFor(1000ms);
      QByteArray command = Format("J+%03.0f%02.0f%02.0fd", a.d, a.m, a.s);
      AppendEtxChecksum(command);
      built = "J074\x03" + command;
      carrying = {"J+"};
      break;
    }
    case T2Family::EtxLine: {
      QByteArray command = Format("J+%03.0f%02.0f%02.0fd", a.d, a.m, a.s);
      AppendEtxChecksum(command);
      built = "J074\x03\r\n" + command + "\r\n";
      carrying = {"J+"};
      break;
    }
    case T2Family::SlashC:
    case T2Family::SlashD:
      built = Format("/Dc %.0f.%02.0f%02.0f\r\n", a.d, a.m, a.s);
      break;
    case T2Family::StarRobotic:
      built = Format("*ST0\r\n/Dc %.0f.%02.0f%02.0f\r\n", a.d, a.m, a.s) + (m_tracking ? "*ST3\r\n" : "*ST1\r\n");
      carrying = {"/Dc"};
      break;
    case T2Family::EotRobotic:
      return SetAngleByRegister(angle, progress);
    case T2Family::EotLine:
      built = Format("WG,21=%.0f.%02.0f%02.0f\r\n", a.d, a.m, a.s);
      break;
    case T2Family::Trigger:
      if (code == 0x200004) return 0;
      built = Format("WG,21=%.0f.%02.0f%02.0f\r\n", a.d, a.m, a.s);
      break;
    case T2Family::Letter:
      if (code != 0x100002) return 0;
      built = Format("01031\n%.0f.%02.0f%02.0f\n", a.d, a.m, a.s);
      break;
    case T2Family::Soh:
      if (code != 0x400001) return 0;
      built = Format(
          "\x01"
          "CT\x02!HAN%03.0f%02.0f%02.0f\x03",
          a.d, a.m, a.s);
      AppendSohChecksum(built);
      break;
    case T2Family::Elta:
      if (code != 0x800001) return 0;
      built = Format("!KHz   |%11.0f.%02.0f%02.0f DMS \r\n", a.d, a.m, a.s);
      break;
    default:
      return 0;
  }
  // A refusal completes the exchange as an answer does: the status of the reply tells them apart.
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 0;
  const int result = SendBuilt(m_model.cmdSetAngle, built, 0, progress, busy, carrying);
  return result == 1 && reading.replyStatus == 0 ? 1 : 0;
}

int T2::SetAngleByRegister(double angle, IProgress* progress) {
  Shot current;
  if (Measure(current, 2, nullptr) != 1 || !IsDefined(current.horizontalAngle)) return 0;
  const QString busy = CLoadStr(text::SetAngleText);
  {
    std::lock_guard lock(trackMutex);
    reading.replyHorzAngle = kUndefined;
  }
  Shot register102;
  if (SendBuilt(m_model.cmdSetAngle, "RG,102\x04", 0, progress, busy, {}, &register102) != 1 ||
      !IsDefined(register102.horizontalAngle))
    return 0;
  double value = (register102.horizontalAngle + angle - current.horizontalAngle) * kGonPerDegree;
  if (value < 0) value += 400;
  if (value >= 400) value -= 400;
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 0;
  const int result = SendBuilt(m_model.cmdSetAngle, Format("WG,102=%f\x04", value), 0, progress, busy);
  return result == 1 && reading.replyStatus == 0 ? 1 : 0;
}

int T2::TurnToAngles(double horizontal, double zenith, int precise, IProgress* progress, int* status) {
  horizontal = IntoCircle(horizontal);
  zenith = IntoCircle(zenith);
  const std::uint32_t code = m_model.code;
  Dms h;
  SplitAngle(horizontal, h.d, h.m, h.s, 1);
  Dms v;
  SplitAngle(zenith, v.d, v.m, v.s, 1);
  QByteArray built;
  std::vector<QByteArray> carrying;
  bool lockOff = true;
  switch (FamilyOf(code)) {
    case T2Family::GeoCom:
      built = Format("%%R1Q,9027,9027:%f,%f,%d,0,0\r\n", horizontal * kRadiansPerDegree, zenith * kRadiansPerDegree,
                     precise == 1 ? 1 : 0);
      break;
    case T2Family::Gsi:
      if (code == 0x10002) {
        built = Format("PASSWORD\r\nGSI/EXTEND\r\nSET/40/2\r\nPOSIT/A/%.0f.%02.0f%02.0f/%.0f.%02.0f%02.0f\r\n", h.d,
                       h.m, h.s, v.d, v.m, v.s);
      } else {
        built = Format("SET/40/1\r\nPOSIT/A/%.4f/%.4f\r\n", horizontal, zenith);
      }
      carrying = {"POSIT/A/"};
      break;
    case T2Family::EtxRobotic:
      return TurnRelative(horizontal, zenith, progress, status);
    case T2Family::Etx:
      if (code != 0x20002) return 0;
      built = Format("TFA+%03.0f%02.0f%02.0f+%03.0f%02.0f%02.0fd", v.d, v.m, v.s, h.d, h.m, h.s);
      AppendEtxChecksum(built);
      break;
    case T2Family::StarRobotic:
      built = Format("*ST0\r\n*/PA 0,0,1.3000,1.3000\r\n*DHA%03.0f%02.0f%02.0fVA%03.0f%02.0f%02.0f\r\n", h.d, h.m, h.s,
                     v.d, v.m, v.s);
      if (isAtrOn == 1) built += "*/PA 1,0,1.3000,1.3000\r\n";
      built += m_tracking ? "*ST3\r\n" : "*ST1\r\n";
      carrying = {"*DHA"};
      break;
    case T2Family::EotRobotic:
      built = Format(precise == 1 ? "PV,7=%f:5#%f:5\x04" : "PV,7=%f:60#%f:60\x04", horizontal * kGonPerDegree,
                     zenith * kGonPerDegree);
      break;
    case T2Family::EotLine:
    case T2Family::Trigger:
      if (code != 0x80002 && code != 0x200008) return 0;
      built = Format(code == 0x80002 ? "WG,27=%.0f.%02.0f%02.0f\r\nWG,26=%.0f.%02.0f%02.0f\r\nWS=PH5V5\r\n"
                                     : "WG,27=%.0f.%02.0f%02.0f\r\nWG,26=%.0f.%02.0f%02.0f\r\nWS=PH50V50\r\n",
                     h.d, h.m, h.s, v.d, v.m, v.s);
      carrying = {"WG,27", "WG,26", "WS=P"};
      lockOff = false;
      break;
    default:
      return 0;
  }
  if (lockOff) SetPrismLock(0, progress);
  return SendTurn(built, progress, status, carrying);
}

int T2::SendTurn(const QByteArray& text, IProgress* progress, int* status, const std::vector<QByteArray>& carrying) {
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 0;
  int result = SendBuilt(m_model.cmdTurn, text, TurnTimeout(), progress, CLoadStr(text::TurnText), carrying);
  if (reading.replyStatus != 0) {
    if (status) *status = reading.replyStatus;
    result = 0;
  }
  return result;
}

int T2::TurnRelative(double horizontal, double zenith, IProgress* progress, int* status) {
  Shot current;
  if (Measure(current, 2, progress, status) != 1 || !IsDefined(current.horizontalAngle) || !IsDefined(current.zenith))
    return 0;
  const auto within180 = [](double difference) {
    if (difference > 180) difference -= 360;
    if (difference < -180) difference += 360;
    return difference;
  };
  const double dh = within180(horizontal - current.horizontalAngle);
  const double dv = within180(zenith - current.zenith);
  // The vertical sign is that of the telescope's motion, the opposite of the zenith change.
  const char hSign = dh >= 0 ? '+' : '-';
  const char vSign = dv >= 0 ? '-' : '+';
  Dms h;
  SplitAngle(std::fabs(dh), h.d, h.m, h.s, 1);
  Dms v;
  SplitAngle(std::fabs(dv), v.d, v.m, v.s, 1);
  QByteArray turn = Format("T10%c%03.0f%02.0f%02.0f%c%03.0f%02.0f%02.0fd", vSign, v.d, v.m, v.s, hSign, h.d, h.m, h.s);
  AppendEtxChecksum(turn);
  if (m_profile.radio.GetConnection(m_model.code, m_slot) == 3) {
    SendBuilt(m_model.cmdTurn, "N078\x03", TurnTimeout(), nullptr, {});
    return SendTurn(turn, progress, status, {});
  }
  SetPrismLock(0, progress);
  {
    // The instrument may answer the turn only once it has turned, so silence goes on to the status request;
    // a refusal ends the turn, and the status request after it must not read as done.
    const auto link = HoldLink(m_sendMutex);
    reading.replyStatus = 0;
    SendBuilt(m_model.cmdTurn, turn, 0, nullptr, {});
    if (reading.replyStatus != 0) {
      if (status) *status = reading.replyStatus;
      return 0;
    }
  }
  // The answer to the status request says the turn is done; the exchange repeats it while it waits.
  return SendTurn("C50070\x03", progress, status, {});
}

int T2::TurnBy(double horizontal, double vertical, int precise, IProgress* progress, int* status) {
  Shot current;
  if (Measure(current, 2, progress, status) != 1 || !IsDefined(current.horizontalAngle) || !IsDefined(current.zenith))
    return 0;
  return TurnToAngles(current.horizontalAngle + horizontal, current.zenith + vertical, precise, progress, status);
}

int T2::Jog(int key, int speed) {
  speed = std::clamp(speed, 0, 5);
  const std::uint32_t code = m_model.code;
  const bool arrow = key >= 0x25 && key <= 0x28;
  const bool horizontalKey = key == 0x25 || key == 0x27;
  // The speed value of each step and the sign of each key: left and (mostly) down turn positive.
  const auto axes = [&](const double(&values)[6], bool upPositive, double& h, double& v) {
    h = v = 0;
    if (!arrow) return;
    const double value = values[speed];
    if (value == 0) return;
    if (horizontalKey)
      h = key == 0x25 ? value : -value;
    else
      v = (key == 0x26) == upPositive ? value : -value;
  };
  double h = 0, v = 0;
  const T2Family family = FamilyOf(code);
  if (family == T2Family::GeoCom && (code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002)) {
    static constexpr double kSpeeds[6] = {0, 0.06, 0.13, 0.26, 0.5, 0.79};
    axes(kSpeeds, false, h, v);
    if (h == 0 && v == 0) return SendBuilt(m_model.cmdTurn, "%R1Q,6002,6002:0\r\n%R1Q,6001,6001:2\r\n", 0, nullptr, {});
    SetPrismLock(0, nullptr);
    return SendBuilt(m_model.cmdTurn, Format("%%R1Q,6001,6001:1\r\n%%R1Q,6004,6004:%f,%f\r\n", h, v), 0, nullptr, {});
  }
  if (family == T2Family::EtxRobotic) {
    static constexpr double kSpeeds1[6] = {0, 20, 85, 105, 0, 0};
    static constexpr double kSpeeds8[6] = {0, 70, 85, 105, 0, 0};
    axes(code == 0x20008 ? kSpeeds8 : kSpeeds1, true, h, v);
    SetPrismLock(0, nullptr);
    QByteArray built = Format("T1C%+04.0f%+04.0f", v, h);
    AppendEtxChecksum(built);
    if (h == 0 && v == 0) built += "ZB52031\x03";
    return SendBuilt(m_model.cmdTurn, built, 0, nullptr, {});
  }
  if (family == T2Family::StarRobotic) {
    static constexpr double kSpeeds[6] = {0, 11, 13, 16, 0, 0};
    axes(kSpeeds, false, h, v);
    const bool moving = speed >= 1 && speed <= 3;
    int timeout = 0;
    if (moving) {
      timeout = m_model.timeoutSeconds + 1;
      isBusy = 1;
    } else if (speed == 0) {
      isBusy = 0;
    }
    if (lockState == 1) {
      SetPrismLock(0, nullptr);
      lockState = 0;
    }
    QByteArray built = Format("*ST0\r\n*JH%+03.0fV%+03.0f\r\n", h, v);
    if (speed == 0) built += m_tracking ? "*ST3\r\n" : "*ST1\r\n";
    const int result = SendBuilt(m_model.cmdTurn, built, timeout, nullptr, {});
    if (CGPSSerial* port = GetInstrumentPort()) port->EnableInactivityReport(moving ? 0 : 1);
    return result;
  }
  // Models without motor speed commands step by the pending increments, which the status thread turns by.
  static constexpr double kSteps[6] = {0, 10, 20, 40, 0, 0};
  axes(kSteps, false, h, v);
  pendingTurnHz = h;
  pendingTurnV = v;
  return 1;
}
