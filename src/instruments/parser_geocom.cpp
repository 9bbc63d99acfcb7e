#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"

#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr double kRadiansToDegrees = 57.295779513082195;

struct Fields {
  const QByteArray& frame;
  [[nodiscard]] int Count() const { return T2::CountFields(frame, ','); }
  bool Number(int index, double& value) const { return T2::GetNumberField(frame, ',', index, value); }
  bool Int(int index, int& value) const { return T2::GetIntField(frame, ',', index, value); }
};

/// The id and return code of field 2 ("id:rc").
bool IdAndCode(const QByteArray& text, int& id, int& rc) {
  QByteArray field;
  if (!T2::GetField(text, ',', 2, field)) return false;
  return T2::GetIntField(field, ':', 0, id) && T2::GetIntField(field, ':', 1, rc);
}

int StatusOf(int id, int& rc) {
  switch (rc) {
    case 0:
      return kStatusNone;
    case 1283:
      return kStatusOutOfLevel;
    case 1284:
      if (id == 2117) {
        rc = 0;
        return kStatusNone;
      }
      return kStatusOutOfLevel;
    case 1292:
      return kStatusNoDistance;
    case 8710:
    case 8713:
      return kStatusNoTarget;
    default:
      return kStatusRefused;
  }
}

void SwitchOff(structT2Command& command) { command.length = 0; }

}  // namespace

void T2::LatestReading(double horizontal, double zenith, double slope, bool markNew,
                       std::optional<std::uint32_t> tick) {
  std::unique_lock lock(trackMutex, std::defer_lock);
  if (!lock.try_lock_for(500ms)) return;
  reading.latestHorzAngle = horizontal;
  reading.latestZenith = zenith;
  reading.latestSlopeDistance = slope;
  if (markNew) reading.latestReadingNew = 1;
  if (tick) reading.latestReadingTick = *tick;
}

int T2::ParseGeoComReply(const QByteArray& frame) {
  if (m_slot && m_slot->IsBusy()) return m_slot->ParseReply(frame);
  // The parsers read their own copy: the exchange may clear the awaited command meanwhile.
  const QByteArray awaited = AwaitedCommand();
  if (awaited.startsWith('c') && frame.startsWith('?')) return 1;
  int id = 0, rc = 0;
  if (!IdAndCode(frame, id, rc)) return 0;
  reading.replyStatus = StatusOf(id, rc);
  reading.replyErrorCode = rc;
  QByteArray awaitedField;
  int awaitedId = 0;
  if (!GetField(awaited, ',', 2, awaitedField) || !GetIntField(awaitedField, ':', 0, awaitedId) || awaitedId != id)
    return 0;

  const Fields f{frame};
  double a = 0, b = 0, c = 0;
  int n = 0, m = 0;
  switch (id) {
    case 110:
      if (f.Count() == 6 && f.Int(3, n) && f.Int(4, m)) reading.instrumentVersion1 = QSprintf(text::InfoFirmware, n, m);
      return 1;
    case 1004:
      if (rc == 778 && GetModelCode() != 0x10040) {
        SwitchOff(m_model.cmdLaserOff);
        SwitchOff(m_model.cmdLaserOn);
      }
      return 1;
    case 1059:
      if (rc == 778)
        for (structT2Command* command :
             {&m_model.cmdGuideLightOff, &m_model.cmdGuideLight1, &m_model.cmdGuideLight2, &m_model.cmdGuideLight3})
          SwitchOff(*command);
      return 1;
    case 2003: {
      double accuracy = 0;
      if (!f.Number(3, a) || !f.Number(4, b) || !f.Number(9, accuracy)) return 0;
      reading.replyHorzAngle = a * kRadiansToDegrees;
      reading.replyZenith = b * kRadiansToDegrees;
      if (std::fabs(accuracy) <= 1e-12) {
        reading.tiltX = reading.tiltY = kUndefined;
      } else {
        double cross = 0, length = 0;
        if (!f.Number(7, cross) || !f.Number(8, length)) return 0;
        reading.tiltY = cross * kRadiansToDegrees;
        reading.tiltX = length * kRadiansToDegrees;
      }
      LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
      return 1;
    }
    case 2107:
      if (!f.Number(3, a) || !f.Number(4, b)) return 0;
      reading.replyHorzAngle = a * kRadiansToDegrees;
      reading.replyZenith = b * kRadiansToDegrees;
      LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, false);
      return 1;
    case 2108: {
      std::unique_lock lock(distoMutex, std::defer_lock);
      if (lock.try_lock_for(500ms)) {
        if (!f.Number(3, a) || !f.Number(4, b) || !f.Number(5, c)) return 0;
        reading.replyHorzAngle = a * kRadiansToDegrees;
        reading.replyZenith = b * kRadiansToDegrees;
        reading.replySlopeDistance = c;
      }
      LatestReading(reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, true);
      return 1;
    }
    case 2113:
      return rc == 0 ? 1 : 0;
    case 2117:
      if (rc != 0) return 1;
      if (f.Number(3, a) && f.Number(4, b) && f.Number(5, c))
        LatestReading(a * kRadiansToDegrees, b * kRadiansToDegrees, c, false);
      return 1;
    case 5003:
      if (f.Count() == 4 && f.Int(3, n)) reading.instrumentSerial = QSprintf(text::InfoSerial, n);
      return 1;
    case 5004: {
      QByteArray name;
      GetField(frame, ',', 3, name);
      GeoComNameReply(name);
      return 1;
    }
    case 5009:
      // The instrument answers the voltage alone; a reply that adds the power sources is read as well.
      if ((f.Count() == 4 || f.Count() == 6) && f.Number(3, a))
        reading.instrumentPower = QSprintf(text::InfoBatteryVolts, a);
      return 1;
    case 5034:
      if (f.Count() == 6 && f.Int(3, n) && f.Int(4, m))
        reading.instrumentVersion2 = QSprintf(text::InfoEdmFirmware, n, m);
      return 1;
    case 5035:
      if (!f.Int(4, n)) return 0;
      GeoComConfiguration(n);
      return 1;
    case 5039:
      if (f.Count() == 6 && f.Int(3, n)) reading.instrumentPower = QSprintf(text::InfoBatteryCharged, n);
      return 1;
    case 5041:
      if (f.Count() == 4 && f.Int(3, n)) laserPlummetIntensity = n;
      return 1;
    case 6021:
      if (rc != 0) return 1;
      if (!f.Int(3, n)) return 0;
      if (n == 0) {
        lockState = 0;
      } else if (n == 1) {
        if (lockState != 1) isGuideLightOn = 0;
        lockState = 1;
        isAtrOn = 0;
      } else if (n == 2) {
        lockState = 2;
      }
      return 1;
    case 9013:
      if (rc != 0) reading.replyStatus = kStatusNoTarget;
      return 1;
    default:
      return 1;
  }
}

void T2::GeoComNameReply(const QByteArray& field) {
  QString name = QString::fromLatin1(field);
  name.remove(QLatin1Char('"'));
  name.replace(QLatin1Char('\\'), QLatin1Char('"'));
  reading.instrumentName = CLoadStr(text::InfoModel) + name;
  const bool older = name.contains("1100") || name.contains("1500") || name.contains("1700") || name.contains("1800");
  if (!older) return;
  m_model.cmdGuideLightOff.Set("%R1Q,1031,1031:0\r\n");
  m_model.cmdGuideLight1.Set("%R1Q,1031,1031:1\r\n%R1Q,1032,1032:0\r\n");
  m_model.cmdGuideLight2.Set("%R1Q,1031,1031:1\r\n%R1Q,1032,1032:1\r\n");
  m_model.cmdGuideLight3.Set("%R1Q,1031,1031:1\r\n%R1Q,1032,1032:2\r\n");
  m_model.cmdInfo.Set("%R1Q,5004,5004:\r\n%R1Q,5003,5003:\r\n%R1Q,110,110:\r\n%R1Q,5034,5034:\r\n%R1Q,5009,5009:\r\n");
  m_model.cmdLockOff.Set("%R1Q,9020,9020:0\r\n");
  m_model.cmdLockOn.Set("%R1Q,9020,9020:1\r\n%R1Q,9013,9013:\r\n");
  m_model.cmdAtrOff.Set("%R1Q,9018,9018:0\r\n");
  m_model.cmdAtrOn.Set("%R1Q,9018,9018:1\r\n");
  m_model.cmdAtrQuery.Set("%R1Q,9019,9019:\r\n");
  m_model.cmdPrismConstant.Set("%R1Q,2024,2024:0\r\n");
  auto& e = m_model.edmModes;
  e[0].command.text = "%R1Q,2020,2020:0\r\n";
  e[1].command.text = "%R1Q,2020,2020:1\r\n";
  e[2].command.text = "%R1Q,2020,2020:2\r\n";
  e[3].longName = QStringLiteral("IR Tracking");
  e[3].shortName = QStringLiteral("IR Trk");
  e[3].command = {QByteArray(), -1};
  for (int k = 4; k <= 6; ++k) e[std::size_t(k)].command.length = 0;
}

void T2::GeoComConfiguration(int bits) {
  if (!(bits & 0x800)) {
    m_model.searchOptions = 32;
    m_profile.search.mode = 32;
  }
  if (!(bits & 0x400) && GetModelCode() != 0x10040) {
    m_model.edmModes[5].command.length = 0;
    m_model.edmModes[6].command.length = 0;
  }
  if (!(bits & 0x10))
    for (structT2Command* command :
         {&m_model.cmdGuideLightOff, &m_model.cmdGuideLight1, &m_model.cmdGuideLight2, &m_model.cmdGuideLight3})
      command->length = 0;
  if (!(bits & 0x200)) {
    m_model.cmdLaserOff.length = 0;
    m_model.cmdLaserOn.length = 0;
  }
}
