// The small switches of the instrument: laser pointer, guide light, the one-off tilt reading and the laser
// plummet; and the continuous distance mode with the auto-location switches.
#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "units/survey_utility.h"

using namespace std::chrono_literals;

int T2::SendSlot(const structT2Command& slot, IProgress* progress, const QString& progressText) {
  // A reply may change the slot on the receive thread meanwhile: one copy is sent.
  const structT2Command copy = CommandCopy(slot);
  const QByteArray bytes = copy.length > copy.text.size() ? copy.Bytes() : copy.text;
  return SendCommand(bytes, copy.length, m_model.commandSeparator, 0, progress, progressText);
}

void T2::SetLaserPointer(int on, IProgress* progress) {
  if (m_model.cmdLaserOn.length == 0 || m_model.cmdLaserOff.length == 0) return;
  if (on == 1) {
    SendSlot(m_model.cmdLaserOn, progress, CLoadStr(text::LaserOnText));
    isLaserOn = 1;
  } else {
    SendSlot(m_model.cmdLaserOff, progress, CLoadStr(text::LaserOffText));
    isLaserOn = 0;
  }
  // These instruments have one light for both.
  if (m_profile.modelCode == 0x40001 || m_profile.modelCode == 0x40020) isGuideLightOn = 0;
}

void T2::SetGuideLight(int on, IProgress* progress) {
  // A reply may switch the lights off on the receive thread meanwhile.
  const int offLength = CommandLength(m_model.cmdGuideLightOff);
  if (offLength == 0) return;
  if (on == 1) {
    const structT2Command* levels[] = {&m_model.cmdGuideLight1, &m_model.cmdGuideLight2, &m_model.cmdGuideLight3};
    const Text texts[] = {text::GuideLight1Text, text::GuideLight2Text, text::GuideLight3Text};
    const int level = m_profile.EGLLevel;
    if (level < 1 || level > 3) return;
    if (CommandLength(*levels[level - 1]) >= 1) SendSlot(*levels[level - 1], progress, CLoadStr(texts[level - 1]));
    isGuideLightOn = 1;
  } else if (offLength >= 1) {
    SendSlot(m_model.cmdGuideLightOff, progress, CLoadStr(text::GuideLightOffText));
    isGuideLightOn = 0;
  }
  if (m_profile.modelCode == 0x40001 || m_profile.modelCode == 0x40020) isLaserOn = 0;
}

void T2::ReadTiltOnce(IProgress* progress) {
  if (isLevelDisplayOn == 1) return;
  const ProgressTextScope shown(*this, progress, CLoadStr(text::ReadingTilt));
  SetLevelMode(1);
  Clock::SleepFor(100ms);
  // A silent instrument must not pass the level check with the tilts of an earlier reading.
  if (CanReadLevel() && m_model.cmdTilt.length >= 1 && SendCommand(m_model.cmdTilt) != 1) {
    std::lock_guard lock(trackMutex);
    reading.tiltX = reading.tiltY = kUndefined;
  }
  SetLevelMode(2);
  Clock::SleepFor(100ms);
}

int T2::GetLaserPlummetIntensity() {
  if (FamilyOf(m_model.code) != T2Family::GeoCom) return -1;
  laserPlummetIntensity = -1;
  const QByteArray command("%R1Q,5041,5041:\r\n");
  if (SendCommand(command, int(command.size()), m_model.commandSeparator) != 1) return -1;
  return laserPlummetIntensity;
}

int T2::SetLaserPlummetIntensity(int percent) {
  if (FamilyOf(m_model.code) != T2Family::GeoCom || percent < 0 || percent > 100) return 0;
  const QByteArray command = QByteArray::fromStdString(Sprintf("%%R1Q,5040,5040:%d\r\n", percent));
  if (SendCommand(command, int(command.size()), m_model.commandSeparator) == 1) laserPlummetIntensity = percent;
  return 0;
}

// --- Continuous distance mode and auto-location ----------------------------------------------------------

int T2::SetContinuousMode(int on) {
  const int was = continuousMode;
  if (on == was) return was;
  if (on == 1) {
    continuousMode = 1;
    continuousPause = 0;
  } else {
    continuousMode = 0;
    continuousFirst = 1;
    if (!CanAutoLocate(1) && m_model.cmdTrackStop.length > 0) SendSlot(m_model.cmdTrackStop, nullptr, {});
  }
  return was;
}

void T2::SuspendContinuousMode(int closing) {
  if (closing != 1) {
    if (continuousPause == 0 && continuousMode == 1) SetContinuousMode(0);
    ++continuousPause;
  } else if (continuousPause > 0) {
    --continuousPause;
  }
}

int T2::MeasureContinuous(Shot* out) {
  if (!CanAutoLocate(0)) return 0;
  int result = 1;
  const std::uint32_t code = m_profile.modelCode;
  Shot replied = ReplyValues();
  if (code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002) {
    const auto send = [this, &replied](const QByteArray& text) {
      return SendCommand(text, int(text.size()), m_model.commandSeparator, 0, nullptr, {}, nullptr, 1, nullptr,
                         &replied);
    };
    if (continuousFirst == 1) {
      result = send("%R1Q,2020,2020:8\r\n%R1Q,2008,2008:1,1\r\n");
      continuousFirst = 0;
      if (result == 1) result = send("%R1Q,2108,2108:30000,1\r\n");
    } else {
      result = send("%R1Q,2108,2108:30000,1\r\n");
    }
  } else if (code == 0x40001 || code == 0x40020) {
    Shot measured;
    result = Measure(measured, 1, nullptr);
    replied = ReplyValues();
  } else if (code == 0x20000001) {
    if (m_laserDistancePending == 1) return 0;
    m_laserDistancePending = 1;
    Shot measured;
    result = Measure(measured, 1, nullptr);
    replied = ReplyValues();
  }
  Shot shot;
  {
    std::unique_lock lock(distoMutex, std::defer_lock);
    if (lock.try_lock_for(500ms)) {
      if (result != 1 || reading.replyStatus != 0) {
        SetLastError(reading.replyStatus, reading.replyErrorCode);
        result = 0;
      } else {
        shot.horizontalAngle = replied.horizontalAngle;
        shot.zenith = replied.zenith;
        if (IsDefined(replied.slopeDistance)) {
          shot.slopeDistance = MetresToDisplay(replied.slopeDistance);
        } else {
          SetLastError(kStatusNoDistance, 0);
          result = 0;
        }
      }
    }
  }
  emit ContinuousReading(shot);
  if (out) {
    *out = shot;
    continuousFirst = 1;
  }
  return result;
}

int T2::DistoPulse_TakeShot(Shot& shot) {
  shot.horizontalAngle = shot.zenith = shot.slopeDistance = kUndefined;
  if (!CanAutoLocate(0)) return 0;
  int result = 1;
  const std::uint32_t code = m_profile.modelCode;
  Shot replied = ReplyValues();
  if (code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002) {
    // One reflectorless distance, then the angles and that distance; the next measurement sets its own
    // distance mode again.
    const QByteArray requests[] = {"%R1Q,2020,2020:5\r\n%R1Q,2008,2008:1,1\r\n", "%R1Q,2108,2108:30000,1\r\n"};
    for (const QByteArray& text : requests) {
      if (result == 1)
        result = SendCommand(text, int(text.size()), m_model.commandSeparator, 0, nullptr, {}, nullptr, 1, nullptr,
                             &replied);
    }
    std::lock_guard applying(m_applyEdmLock);
    m_edmIndexSent = -1;
  } else {
    Shot measured;
    result = Measure(measured, 1, nullptr);
    replied = ReplyValues();
  }
  {
    std::unique_lock lock(distoMutex, std::defer_lock);
    if (!lock.try_lock_for(500ms)) {
      result = 0;
    } else if (result != 1 || reading.replyStatus != 0) {
      SetLastError(reading.replyStatus, reading.replyErrorCode);
      result = 0;
    } else if (!IsDefined(replied.slopeDistance) || !IsDefined(replied.horizontalAngle) || !IsDefined(replied.zenith)) {
      SetLastError(kStatusNoDistance, 0);
      result = 0;
    } else {
      shot.horizontalAngle = replied.horizontalAngle;
      shot.zenith = replied.zenith;
      shot.slopeDistance = MetresToDisplay(replied.slopeDistance);
    }
  }
  emit ContinuousReading(shot);
  return result;
}

void T2::SetAutoLocating(int on) {
  m_autoLocating = on;
  if (on == 0 && !CanAutoLocate(1) && m_model.cmdTrackStop.length > 0) SendSlot(m_model.cmdTrackStop, nullptr, {});
}

void T2::SetAutoLocationMode(int on) {
  const bool was = m_autoLocation;
  m_autoLocation = on == 1;
  if (!CanAutoLocate(1)) {
    SetLaserPointer(on, nullptr);
    m_locator.SwitchTargets(on == 1 ? 1 : 0, m_targetCollection);
  }
  if (was != m_autoLocation) emit LayoutRequested();
}
