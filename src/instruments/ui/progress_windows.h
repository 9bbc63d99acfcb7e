#pragma once

/// The driver's two shared progress windows on the screen: one with a Cancel button, one without. The driver
/// waits for the instrument on the screen's thread, so every step lets the screen paint and take a tap on
/// Cancel before the wait goes on.

#include "instruments/t2.h"

#include <QPointer>

class CProgressWnd;
class QWidget;

class CInstrumentProgressWindows : public IProgressWindows {
 public:
  explicit CInstrumentProgressWindows(QWidget* parent = nullptr) : m_parent(parent) {}
  ~CInstrumentProgressWindows() override;
  CInstrumentProgressWindows(const CInstrumentProgressWindows&) = delete;
  CInstrumentProgressWindows& operator=(const CInstrumentProgressWindows&) = delete;

  /// A fresh window of its kind: no cancel pending, the bar at 0 of `range` steps (0: no known end).
  IProgress* Show(bool withCancel, int range, const QString& title, const QString& text) override;
  void Step(IProgress* window) override;
  void HideAll() override;
  void Reshow(IProgress* window) override;
  void SetCancelCaption(IProgress* window, const QString& caption) override;

  /// The window of that kind while it exists, for the screens' tests.
  [[nodiscard]] CProgressWnd* Window(bool withCancel) const;

 private:
  struct Slot {
    QPointer<CProgressWnd> window;
    int range = 0;
    int steps = 0;
  };
  Slot* Find(IProgress* window);

  QWidget* m_parent;
  Slot m_withCancel, m_withoutCancel;
};
