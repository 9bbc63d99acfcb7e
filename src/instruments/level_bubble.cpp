#include "instruments/level_bubble.h"

#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <cmath>

int T2::SetLevelMode(int kind) {
  switch (kind) {
    case 1:
      if (m_model.cmdTilt.length == 0) return 0;
      reading.tiltX = reading.tiltY = 0.0;
      reading.tiltLimit = 1.0;
      // The tilt readings that follow show whether the instrument took it.
      if (m_model.cmdLevelOn.length >= 1) (void)SendCommand(m_model.cmdLevelOn);
      isLevelDisplayOn = 1;
      return 1;
    case 2:
      isLevelDisplayOn = 0;
      if (m_model.cmdLevelOff.length >= 1) (void)SendCommand(m_model.cmdLevelOff);
      return 1;
    case 3:
      isLevelDisplayOn = 0;
      if (m_model.cmdCompensator.length != 0) {
        if (!SendCommand(m_model.cmdCompensator, m_model.compensatorTimeout) || anglesValid == 0) return 0;
      }
      return 1;
    default:
      return 1;
  }
}

namespace {

const char* const kInvalidLevel = "Invalid Level Data";

}  // namespace

CLevelBubbleLogic::CLevelBubbleLogic(T2& driver, double scale)
    : m_driver(driver), m_circleRadius(int(std::lround(45 * scale))), m_divisionWidth(int(std::lround(5 * scale))) {}

void CLevelBubbleLogic::SetGeometry(double circleRange, double vialFactor, int circleRadius, int divisionWidth,
                                    int textFormat) {
  m_circleRange = circleRange;
  m_vialFactor = vialFactor;
  m_circleRadius = circleRadius;
  m_divisionWidth = divisionWidth;
  m_textFormat = textFormat;
}

void CLevelBubbleLogic::ReadLevel() {
  m_driver.GetLevelReading(m_reading);
  m_hasReading = true;
}

int CLevelBubbleLogic::ComputeBubble(int& circleX, int& circleY, int& vialY, int& vialX) const {
  if (!m_reading.IsValid()) return 0;
  double y = m_reading.tiltY, x = m_reading.tiltX;
  if (m_inverted) {
    y = -y;
    x = -x;
  }
  const double r = std::min(std::sqrt(x * x + y * y), m_circleRange);
  const double t = std::atan2(x, -y);
  circleX = int(std::lround(m_circleRadius / m_circleRange * std::cos(t) * r));
  circleY = int(std::lround(m_circleRadius / m_circleRange * std::sin(t) * r));
  const double division = m_driver.CurrentProfile().GetLevelSecDiv();
  const double limit = division / 30 * m_vialFactor;
  vialY = int(std::lround(m_divisionWidth * std::clamp(-y, -limit, limit) / (division / 3600)));
  vialX = int(std::lround(m_divisionWidth * std::clamp(x, -limit, limit) / (division / 3600)));
  return 1;
}

int CLevelBubbleLogic::CheckTolerance(double minutes) {
  if (!m_reading.IsValid()) return 0;
  const double limit = minutes / 60;
  m_tiltYOut = m_reading.tiltY < -limit || m_reading.tiltY > limit;
  m_tiltXOut = m_reading.tiltX < -limit || m_reading.tiltX > limit;
  return !m_tiltYOut && !m_tiltXOut ? 1 : 0;
}

QString CLevelBubbleLogic::FormatTilt(double degrees) const {
  const bool halves = m_textFormat == 1;
  DegreesSplit split = CSurveyUtility::SplitDegrees(degrees, halves ? 1 : 3, true);
  if (halves) {
    split.seconds = std::floor((split.seconds + 0.25) * 2) * 0.5;
    // Half-second steps can reach 60: carry it on, as a written angle would.
    if (split.seconds >= 60) {
      split.seconds -= 60;
      split.minutes += 1;
    }
    if (split.minutes >= 60) {
      split.minutes -= 60;
      split.degrees += 1;
    }
  }
  std::string text = Sprintf("%.0f\xC2\xB0%02.0f'%0*.*f\"", split.degrees, split.minutes, halves ? 4 : 6,
                             halves ? 1 : 3, split.seconds);
  // A tilt that rounds to nothing reads 0, not -0.
  if (split.sign < 0 && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  return QString::fromStdString(text);
}

int CLevelBubbleLogic::GetTiltTexts(QString& tiltY, QString& tiltX) const {
  if (!m_reading.IsValid()) {
    tiltY = tiltX = QString::fromLatin1(kInvalidLevel);
  } else if (m_reading.status == kStatusOutOfLevel) {
    tiltY = tiltX = CLoadStr(text::LevelOutOfTolerance);
  } else {
    tiltY = FormatTilt(m_reading.tiltY);
    tiltX = FormatTilt(m_reading.tiltX);
  }
  return 1;
}

int CLevelBubbleLogic::Refresh(QString* message) {
  if (!m_driver.CanReadLevel()) return 1;
  ReadLevel();
  if (m_reading.IsValid() && m_reading.status != kStatusOutOfLevel) {
    int cx = 0, cy = 0, vy = 0, vx = 0;
    if (ComputeBubble(cx, cy, vy, vx) && CheckTolerance(m_driver.CurrentProfile().GetLevelTolerance()) == 1) return 1;
  }
  if (message) *message = HasReading() ? CLoadStr(text::LevelOutOfTolerance) : QString::fromLatin1(kInvalidLevel);
  return 0;
}
