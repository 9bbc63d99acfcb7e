#pragma once

/// One key press, one action. A key that the window it was given to ignores climbs to the window's parents,
/// and an application-wide event filter sees it once at each level; a filter that acts on keys claims each
/// press where it first acts on it, and leaves it alone on the levels above.

#include <QEvent>
#include <QPointer>
#include <QWidget>

class KeyPressClaim {
 public:
  /// True when the filter may act on `press` at `widget`: false when it already acted on the same press at
  /// a window inside `widget`, on the press's way up.
  bool Claim(QWidget& widget, const QEvent& press) {
    if (&press == m_press && m_widget && m_widget != &widget && widget.isAncestorOf(m_widget)) return false;
    m_press = &press;
    m_widget = &widget;
    return true;
  }
  /// Called with every event the filter sees: a released key ends the press, so that the next press, which
  /// may be built at the same address, is a new one.
  void Seen(const QEvent& event) {
    if (event.type() == QEvent::KeyRelease) m_press = nullptr;
  }

 private:
  const QEvent* m_press = nullptr;
  QPointer<QWidget> m_widget;
};
