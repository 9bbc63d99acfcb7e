#pragma once

// A control bar of the frame that comes with a frame mode of its own: showing it enters the mode, keeping the
// one it was shown from, and makes it the active bar; hiding it goes back to that mode, puts the bar away and
// brings the main menu back.

#include "app/frame_modes.h"

class CQuenterlodeApp;
class QLMView;

class FrameModeBar {
 public:
  FrameModeBar(CQuenterlodeApp& app, FrameBar bar, int mode) : m_app(app), m_bar(bar), m_mode(mode) {}

  /// Shows the bar in its mode; false when there is no frame or no such bar.
  bool Show();
  /// The frame is in the bar's mode.
  [[nodiscard]] bool Shown() const;
  void Hide();
  /// The frame's map; none while there is no frame.
  [[nodiscard]] QLMView* MapView() const;

 private:
  CQuenterlodeApp& m_app;
  FrameBar m_bar;
  int m_mode;
  int m_savedMode = kModeTopo;
};
