#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "units/feet.h"
#include "units/survey_utility.h"

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr char kAck = 0x06, kNak = 0x15, kDc1 = 0x11;

/// Leading line ends dropped, cut at the first LF and CR, blanks made commas.
QByteArray Prepared(QByteArray line) {
  while (!line.isEmpty() && (line[0] == '\r' || line[0] == '\n')) line.remove(0, 1);
  for (const char end : {'\n', '\r'})
    if (const qsizetype at = line.indexOf(end); at >= 0) line.truncate(at);
  line.replace(' ', ',');
  return line;
}

std::optional<double> Number(const QList<QByteArray>& fields, int index) {
  double value = 0;
  if (index >= fields.size() || !T2::GetNumberField(fields[index], ',', 0, value)) return std::nullopt;
  return value;
}

/// A setting the instrument sent beyond the range of a whole number is not one it can hold.
bool FitsInt(double value) { return value >= double(INT_MIN) && value <= double(INT_MAX); }

std::optional<int> Int(const QList<QByteArray>& fields, int index) {
  int value = 0;
  if (index >= fields.size() || !T2::GetIntField(fields[index], ',', 0, value)) return std::nullopt;
  return value;
}

std::optional<double> PackedDms(const QList<QByteArray>& fields, int index) {
  const auto value = Number(fields, index);
  return value ? std::optional<double>(ddms2d(*value)) : std::nullopt;
}

std::optional<double> ScaledPackedDms(const QList<QByteArray>& fields, int index) {
  const auto value = Number(fields, index);
  return value ? std::optional<double>(ddms2d(*value * 0.0001)) : std::nullopt;
}

/// Both angles of a reply, when both read, into `zenith` and `horizontal`; true then. Else both are
/// undefined and `status` says the instrument is out of level.
bool TakeAngles(std::optional<double> zenithRead, std::optional<double> horizontalRead, double& zenith,
                double& horizontal, std::atomic<int>& status) {
  if (zenithRead && horizontalRead) {
    zenith = *zenithRead;
    horizontal = *horizontalRead;
    return true;
  }
  zenith = horizontal = kUndefined;
  status = kStatusOutOfLevel;
  return false;
}

double Signed180(double degrees) { return CSurveyUtility::NormalizeAngleSigned(degrees, 6); }

/// The command that sends the prism settings back with the new constant, after `prefix`.
QByteArray PrismConstantCommand(const char* prefix, const std::array<int, 7>& k) {
  return QByteArray::fromStdString(
      Sprintf("%s/B %d,%d,%d,0,0,0,0,%d,%d,%d,%d,0\r\n", prefix, k[0], k[1], k[2], k[3], k[4], k[5], k[6]));
}

}  // namespace

double T2::ToMetres(double value, int unit) const {
  if (m_utility) return m_utility->ConvertDistance(value, unit, 1);
  return unit == 2 ? value * units::kMetresPerFootIntl : value;
}

int T2::CommaMeasurement(const QList<QByteArray>& fields, bool feetFlag, bool latest) {
  const auto slope = Number(fields, 5);
  if (slope) {
    reading.replySlopeDistance = feetFlag && fields[1].startsWith('1') ? *slope * units::kMetresPerFootIntl : *slope;
    reading.replyStatus = 0;
  } else {
    reading.replyStatus = kStatusNoDistance;
  }
  const auto zenith = PackedDms(fields, 6), horizontal = PackedDms(fields, 7);
  if (zenith) reading.replyZenith = *zenith;
  if (horizontal) reading.replyHorzAngle = *horizontal;
  if (!zenith || !horizontal) reading.replyStatus = kStatusOutOfLevel;
  if (latest) LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true);
  return 1;
}

int T2::CommaInformation(const QList<QByteArray>& fields) {
  // A serial number or version that does not read whole is no answer, never shown as 0.
  const auto serial = Int(fields, 2), firmware = Int(fields, 3), edm = Int(fields, 4);
  if (!serial || !firmware || !edm) return 0;
  reading.instrumentName = CLoadStr(text::InfoModel) + QString::fromLatin1(fields[1]);
  reading.instrumentSerial = QSprintf(text::InfoSerial, *serial);
  reading.instrumentVersion1 = QSprintf(text::InfoFirmwareVersion, *firmware);
  reading.instrumentVersion2 = QSprintf(text::InfoEdmVersion, *edm);
  return 1;
}

/// The prism settings of a "B" reply that are sent back with a new constant: fields 1 to 3 and 8 to 11; none
/// when one of them does not read whole.
std::optional<std::array<int, 7>> PrismSettings(const QList<QByteArray>& fields) {
  std::array<int, 7> k{};
  const int at[] = {1, 2, 3, 8, 9, 10, 11};
  for (std::size_t n = 0; n < k.size(); ++n) {
    const auto value = Int(fields, at[n]);
    if (!value) return std::nullopt;
    k[n] = *value;
  }
  return k;
}

int T2::ParseControlCharReply(const QByteArray& frame) {
  const QByteArray awaited = AwaitedCommand();
  if (!awaited.isEmpty() && awaited[0] != kDc1) return 0;
  const QList<QByteArray> fields = frame.simplified().split(' ');
  if (fields.size() < 3) return 0;
  const auto slope = Number(fields, 0);
  if (!slope) return 0;
  const auto zenith = ScaledPackedDms(fields, 1);
  if (!zenith) return 0;
  const auto horizontal = ScaledPackedDms(fields, 2);
  if (!horizontal) return 0;
  // These replies carry no unit: the distance is taken to be in the display unit.
  reading.replySlopeDistance = ToMetres(*slope * 0.001, 0);
  reading.replyZenith = *zenith;
  reading.replyHorzAngle = *horizontal;
  reading.replyStatus = 0;
  LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
  return 1;
}

void T2::GuideLightRefused() {
  // The screens and the status thread read the guide light's slots while this thread switches them off.
  std::lock_guard texts(m_commandLock);
  m_model.cmdGuideLightOff.length = m_model.cmdGuideLight3.length = 0;
}

int T2::ParseSlashCReply(const QByteArray& frame, int) {
  const QByteArray line = Prepared(frame);
  const QByteArray awaited = AwaitedCommand();
  if (line.startsWith(kAck)) return 1;
  if (line.startsWith(kNak)) {
    if (awaited == "*GLOFF\r\n") GuideLightRefused();
    return 0;
  }
  const QList<QByteArray> fields = line.split(',');
  if ((awaited.isEmpty() || awaited[0] == kDc1) && fields.size() > 2) {
    const auto zenith = ScaledPackedDms(fields, 1), horizontal = ScaledPackedDms(fields, 2);
    if (!zenith || !horizontal) return 0;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = *horizontal;
    reading.replyStatus = 0;
    return 1;
  }
  if (awaited == "Ea\r\n" && line.startsWith("Ea") && fields.size() >= 8) return CommaMeasurement(fields, true, true);
  if (awaited == "A\r\n" && line.startsWith('A') && fields.size() >= 5) return CommaInformation(fields);
  if (awaited == "B\r\n" && line.startsWith('B') && fields.size() >= 13) {
    // Settings that do not read are no answer: the instrument is never sent 0 for them.
    const auto settings = PrismSettings(fields);
    if (!settings) return 0;
    if (m_profile.PrismOffsetApply) SetCommand(m_model.cmdPrismConstant, PrismConstantCommand("", *settings));
    return 1;
  }
  if (awaited == "C\r\n" && line.startsWith("C,")) {
    m_model.edmModes[0].command.text = "/C 0\r\nXa\r\n";
    m_model.edmModes[1].command.text = "/C 0\r\nXc\r\n";
    for (int i = 0; i <= 5; ++i) m_model.edmModes[std::size_t(i)].command.length = 10;
    return 1;
  }
  return 0;
}

int T2::ParseStarRoboticReply(const QByteArray& frame, int) {
  const QByteArray line = Prepared(frame);
  const QByteArray awaited = AwaitedCommand();
  const bool lockOrSearch = awaited.startsWith("*SJ") || awaited.startsWith("*TBON");
  const bool quietAck = awaited.startsWith("B\r\n") || awaited.startsWith("*DHA") || lockOrSearch;
  if (line.startsWith(kAck) && !quietAck) return 1;
  if (line.startsWith(kNak)) {
    if (awaited == "*GLOFF\r\n") GuideLightRefused();
    return awaited == "*ST0\r\n" || awaited == "*ST1\r\n" ? 1 : 0;
  }
  for (const char* prefix : {"T1", "T2", "Ts"})
    if (awaited.startsWith(QByteArray(prefix) + ' ') && line.startsWith(prefix)) return 1;
  const QList<QByteArray> fields = line.split(',');
  // The reply's angles, or none and the instrument out of level when they do not read; true when they did.
  const auto replyAngles = [this](std::optional<double> zenith, std::optional<double> horizontal) {
    return TakeAngles(zenith, horizontal, reading.replyZenith, reading.replyHorzAngle, reading.replyStatus);
  };
  if (awaited.startsWith("Ea") && line.startsWith("Ea") && fields.size() >= 8) {
    const auto slope = Number(fields, 5);
    if (slope) {
      reading.replySlopeDistance = fields[1].startsWith('1') ? *slope * units::kMetresPerFootIntl : *slope;
      reading.replyStatus = 0;
    } else {
      reading.replyStatus = kStatusNoDistance;
    }
    replyAngles(PackedDms(fields, 6), PackedDms(fields, 7));
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true);
    return 1;
  }
  if (awaited.startsWith("Ee") && line.startsWith("Ee") && fields.size() >= 9) {
    if (replyAngles(PackedDms(fields, 5), PackedDms(fields, 6))) reading.replyStatus = 0;
    if (const auto x = PackedDms(fields, 7)) reading.tiltX = Signed180(-*x);
    if (const auto y = PackedDms(fields, 8)) reading.tiltY = Signed180(-*y);
    return 1;
  }
  if (awaited.startsWith("*DHA") && line == "OK") return 1;
  if (lockOrSearch) {
    if (line == "OK") {
      reading.replyStatus = 0;
      return 1;
    }
    if (line == "E575") {
      reading.replyStatus = kStatusNoTarget;
      return 1;
    }
  }
  const bool streamAwaited = awaited == "*ST1\r\n" || awaited == "*ST3\r\n" || awaited.isEmpty();
  if (line.startsWith("*ST")) {
    if (!streamAwaited || fields.size() < 6) return 0;
    // Only a state that reads as 5 is a lock.
    lockState = Int(fields, 1) == 5 ? 1 : 0;
    if (const auto battery = Int(fields, 2)) m_starBattery = QString::fromStdString(Sprintf("Battery: %d%%", *battery));
    std::unique_lock lock(trackMutex, std::defer_lock);
    if (lock.try_lock_for(500ms)) {
      if (TakeAngles(PackedDms(fields, 4), PackedDms(fields, 3), reading.latestZenith, reading.latestHorzAngle,
                     reading.replyStatus))
        reading.replyStatus = 0;
      const auto slope = Number(fields, 5);
      reading.latestSlopeDistance = slope ? ToMetres(*slope, m_starDistanceUnit) : kUndefined;
      reading.latestReadingNew = 1;
    }
    return awaited.isEmpty() ? 0 : 1;
  }
  if (awaited == "A\r\n" && line.startsWith('A') && fields.size() >= 5) {
    CommaInformation(fields);
    reading.instrumentPower = m_starBattery;
    return 1;
  }
  if (awaited == "B\r\n" && line.startsWith('B')) {
    // The unit of the streamed distances is taken whenever it reads, also from a reply too short for the
    // prism settings.
    if (const auto unit = Int(fields, 1)) m_starDistanceUnit = *unit == 1 ? 2 : 1;
    // Settings that do not read are no answer: the instrument is never sent 0 for them.
    const auto settings = PrismSettings(fields);
    if (!settings) return 0;
    if (m_profile.PrismOffsetApply) SetCommand(m_model.cmdPrismConstant, PrismConstantCommand("*ST0\r\n", *settings));
    return 1;
  }
  // A line nobody asked for is the instrument's measure key, but never an acknowledgement.
  if (!line.startsWith("*RCA") && !line.startsWith(kAck)) emit MeasureRequested();
  return 0;
}

int T2::ParseSlashDReply(const QByteArray& frame, int) {
  const QByteArray line = Prepared(frame);
  const QByteArray awaited = AwaitedCommand();
  if (line.startsWith(kAck)) return 1;
  if (line.startsWith(kNak)) return 0;
  const QList<QByteArray> fields = line.split(',');
  // A streamed reading is taken now and handed to the tracking side; `markNew` when it holds a distance.
  auto streamTail = [&](bool markNew) {
    reading.lastReadingTick = Clock::TickCount();
    reading.replyStatus = 0;
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, markNew,
                  reading.lastReadingTick);
    return 1;
  };
  if (line.startsWith("Ef") && fields.size() == 5 && Number(fields, 1) && Number(fields, 2) && Number(fields, 3)) {
    reading.replySlopeDistance = *Number(fields, 1) * 0.0001;
    reading.replyZenith = *Number(fields, 2) / 36000;
    reading.replyHorzAngle = *Number(fields, 3) / 36000;
    return streamTail(true);
  }
  if (line.startsWith("Ef") && fields.size() == 11) {
    const auto slope = Number(fields, 7), zenith = Number(fields, 5), horizontal = Number(fields, 6);
    if (!slope || !zenith || !horizontal) return 0;
    reading.replySlopeDistance = *slope;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = *horizontal;
    return streamTail(true);
  }
  if (awaited.isEmpty() && fields.size() >= 3) {
    const auto zenith = ScaledPackedDms(fields, 1), horizontal = ScaledPackedDms(fields, 2);
    if (!zenith || !horizontal) return 0;
    reading.replyZenith = *zenith;
    reading.replyHorzAngle = *horizontal;
    return streamTail(false);
  }
  if (awaited == "Ea\r\n" && line.startsWith("Ea") && fields.size() >= 8) {
    if (const auto slope = Number(fields, 5)) {
      reading.replySlopeDistance = *slope;
      reading.lastReadingTick = Clock::TickCount();
      reading.replyStatus = 0;
    } else {
      reading.replyStatus = kStatusNoDistance;
    }
    const auto zenith = PackedDms(fields, 6), horizontal = PackedDms(fields, 7);
    if (zenith) reading.replyZenith = *zenith;
    if (horizontal) reading.replyHorzAngle = *horizontal;
    if (!zenith || !horizontal || m_tiltOutOfRange == 1) reading.replyStatus = kStatusOutOfLevel;
    LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true,
                  reading.lastReadingTick);
    return 1;
  }
  if (awaited == "Ee\r\n" && line.startsWith("Ee") && fields.size() >= 9) {
    if (TakeAngles(PackedDms(fields, 5), PackedDms(fields, 6), reading.replyZenith, reading.replyHorzAngle,
                   reading.replyStatus))
      reading.replyStatus = 0;
    const auto x = PackedDms(fields, 7), y = PackedDms(fields, 8);
    if (x) reading.tiltX = Signed180(*x);
    if (y) reading.tiltY = Signed180(-*y);
    m_tiltOutOfRange = x && y && std::sqrt(reading.tiltX * reading.tiltX + reading.tiltY * reading.tiltY) > 0.05;
    return 1;
  }
  if (awaited == "A\r\n" && line.startsWith('A') && fields.size() >= 2) {
    reading.instrumentSerial = QString::fromStdString(Sprintf("Serial Number: %s", fields[1].toStdString()));
    return 1;
  }
  if (awaited == "Dq\r\n" && line.startsWith("Dq")) {
    // The screens and the status thread read what the instrument lacks while this thread switches it off.
    std::lock_guard texts(m_commandLock);
    if (Int(fields, 1) == 0)
      for (int i = 3; i <= 8; ++i) m_model.edmModes[std::size_t(i)].command.length = 0;
    if (Int(fields, 2) == 1) m_model.cmdLevelOn.length = m_model.cmdLevelOff.length = 0;
    if (Int(fields, 3) == 1)
      m_model.cmdGuideLightOff.length = m_model.cmdGuideLight1.length = m_model.cmdGuideLight2.length =
          m_model.cmdGuideLight3.length = 0;
    return 1;
  }
  if (awaited == "De\r\n" && line.startsWith("De")) {
    if (const auto v = Number(fields, 3)) instrumentSettings.temperature = *v;
    if (const auto v = Number(fields, 4)) instrumentSettings.pressure = *v;
    if (const auto v = Number(fields, 5)) instrumentSettings.ppm = *v;
    return 1;
  }
  if (awaited.startsWith("/Dm ") && line.startsWith("Dm")) {
    const auto k = Int(fields, 1), v = Int(fields, 4);
    if (!k || !v) return 1;
    int* settings[] = {&instrumentSettings.Dn0, &instrumentSettings.Dn1, nullptr, &instrumentSettings.Dn3,
                       &instrumentSettings.Dn4};
    if (*k >= 0 && *k <= 4 && settings[*k]) *settings[*k] = *v;
    return 1;
  }
  if (awaited.startsWith("/Dp ") && line.startsWith("Dp")) {
    const auto k = Int(fields, 1);
    const auto v = Number(fields, 2);
    if (!k || !v) return 1;
    switch (*k) {
      case 3:
        if (FitsInt(*v)) instrumentSettings.Do3 = int(*v);
        break;
      case 4:
        if (FitsInt(*v)) instrumentSettings.Do4 = int(*v);
        break;
      case 6:
        if (FitsInt(*v)) instrumentSettings.Do6 = int(*v);
        break;
      case 8:
        reading.instrumentPower = QSprintf(text::InfoBatteryCharge, *v);
        break;
      case 9:
        reading.instrumentVersion1 = QSprintf(text::InfoFirmwareNumber, *v * 0.1);
        break;
      default:
        break;
    }
    return 1;
  }
  return 0;
}
