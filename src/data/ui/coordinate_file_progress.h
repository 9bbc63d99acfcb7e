#pragma once

/// The progress window of the coordinate-file screens: the import and export run on the screen's thread,
/// because they ask the user about lines and reach the map, so the window is painted and its Cancel button
/// read each time the job reports. The window shuts out every other command while it is up.

#include "platform/base/progress.h"

#include <memory>

class CProgressWnd;
class QWidget;

class CoordinateFileProgress final : public IProgress {
 public:
  CoordinateFileProgress(const QString& title, QWidget* parent);
  ~CoordinateFileProgress() override;

  void SetText(const QString& text) override;
  void SetFraction(double done) override;
  [[nodiscard]] bool IsCancelled() const override;
  [[nodiscard]] CProgressWnd& Window() const { return *m_window; }

 private:
  std::unique_ptr<CProgressWnd> m_window;
};
