#pragma once

/// Scaling from design pixels to screen pixels. Every size in the screens is given in design pixels for a
/// 240-pixel short side; the scale follows the window's short side (240 is 1) up to 2, and further room
/// goes to the map and the lists. Font sizes are given in tenths of a point at scale 1.

#include <QSize>

class CHiDpi {
 public:
  /// The scale for a window of `size` pixels: its short side / 240, kept between 1 and 2.
  void SetWindowSize(QSize size);
  /// Sets the scale directly (1 to 2); for tools that draw at a known size.
  void SetScale(double scale);
  [[nodiscard]] double Scale() const { return m_scale; }

  /// Design pixels to screen pixels, rounded to the nearest pixel.
  [[nodiscard]] int ScaleX(int design) const;
  [[nodiscard]] int ScaleY(int design) const;
  /// Font sizes in tenths of a point, scaled.
  [[nodiscard]] int ScaleX2(int tenths) const;
  [[nodiscard]] int ScaleY2(int tenths) const;

  /// The scaling object of the program; screens and bars size themselves with it.
  [[nodiscard]] static CHiDpi& Program();

 private:
  double m_scale = 1.0;
};
