#pragma once
/// The electronic level: turns the instrument's last tilt reading into the positions of a circular bubble
/// and two vials in pixels, into texts in degrees, minutes and seconds, and into whether the instrument is
/// level within the profile's tolerance.
#include "instruments/reading.h"

#include <QString>

class T2;

class CLevelBubbleLogic {
 public:
  /// `scale` is the screen's design scale (1 at 240 pixels on the short side).
  explicit CLevelBubbleLogic(T2& driver, double scale = 1.0);
  virtual ~CLevelBubbleLogic() = default;

  /// Circle range in degrees (the tilt at the circle's edge), vial factor, circle radius and division width
  /// in pixels, and the text format (1 half seconds with one decimal, other three decimals).
  void SetGeometry(double circleRange, double vialFactor, int circleRadius, int divisionWidth, int textFormat);
  void SetInverted(bool inverted) { m_inverted = inverted; }
  void ReadLevel();
  [[nodiscard]] bool HasReading() const { return m_hasReading && m_reading.IsValid(); }
  [[nodiscard]] bool IsReadingUsable() const { return HasReading() && m_reading.status != kStatusOutOfLevel; }
  /// Bubble position from the circle's centre and the two vials' offsets, in pixels; 0 without a reading.
  int ComputeBubble(int& circleX, int& circleY, int& vialY, int& vialX) const;
  /// 1 when both tilts are within `minutes`.
  int CheckTolerance(double minutes);
  [[nodiscard]] bool IsTiltYOutOfTolerance() const { return m_tiltYOut; }
  [[nodiscard]] bool IsTiltXOutOfTolerance() const { return m_tiltXOut; }
  [[nodiscard]] QString FormatTilt(double degrees) const;
  int GetTiltTexts(QString& tiltY, QString& tiltX) const;
  /// 1 when the instrument is level or can't read its level; else 0 and the reason in `message`.
  int Refresh(QString* message);
  [[nodiscard]] const structLevelReading& Reading() const { return m_reading; }

 private:
  T2& m_driver;
  structLevelReading m_reading;
  bool m_hasReading = false;
  bool m_inverted = false;
  double m_circleRange = 0.15;
  double m_vialFactor = 1.0 / 15;
  int m_circleRadius;
  int m_divisionWidth;
  int m_textFormat = 1;
  bool m_tiltYOut = false;
  bool m_tiltXOut = false;
};
