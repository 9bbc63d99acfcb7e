#pragma once

/// The one window of the program. Dialogs cover it and bars dock round the map. Its close button asks the
/// application to close in order rather than closing the window itself.

#include "ui/application.h"

#include <QMainWindow>

class CMainFrame : public QMainWindow, public CZUZezeMainFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  /// Lets the next close go through; the application calls it once it has closed in order.
  void AllowClose() { m_closeAllowed = true; }

  QWidget* Window() override { return this; }

  /// 1 when the window is wider than tall.
  [[nodiscard]] bool IsLandscape() const { return width() >= height(); }

 signals:
  /// The user asked to close the program (the window's close button).
  void CloseRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_closeAllowed = false;
};
