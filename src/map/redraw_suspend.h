#pragma once

/// Holds back map redraws for a scope: code that changes many map objects in a row makes one, and the map
/// redraws once, when the outermost guard ends. Guards nest; an inner one finds redraws already held back and
/// leaves them so.

class CRedrawSuspend {
 public:
  CRedrawSuspend();
  ~CRedrawSuspend();
  CRedrawSuspend(const CRedrawSuspend&) = delete;
  CRedrawSuspend& operator=(const CRedrawSuspend&) = delete;

  int m_wasEnabled = 0;  ///< Whether the map was enabled when the guard was made.
  int m_noUpdate = 0;    ///< Set to 1 to skip the redraw at the end.
};
