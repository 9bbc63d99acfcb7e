#pragma once

/// The progress window of a project's opening: the point table's load and the reading of the raw file run on
/// the screen's thread, so each report lets the window paint before the job goes on. Taps and keys wait
/// until the window has gone, and it offers no Cancel, since neither job can stop half-way.

#include "platform/base/progress.h"

#include <memory>

class CProgressWnd;
class QString;
class QWidget;

class OpenProgress final : public IProgress {
 public:
  OpenProgress(const QString& title, QWidget* parent);
  ~OpenProgress() override;
  OpenProgress(const OpenProgress&) = delete;
  OpenProgress& operator=(const OpenProgress&) = delete;

  void SetText(const QString& text) override;
  void SetFraction(double done) override;
  [[nodiscard]] bool IsCancelled() const override { return false; }

  [[nodiscard]] const CProgressWnd& Window() const { return *m_window; }

 private:
  void Paint();

  std::unique_ptr<CProgressWnd> m_window;
};
