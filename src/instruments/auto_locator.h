#pragma once
/// The auto-locator's hold on the target library: while the driver's auto-location mode is on, both sides
/// measure to the library's first reflectorless target, and the user's choice comes back when the mode goes
/// off. The driver keeps one for the whole run of the program.
#include "setup/targets.h"

class CAutoLocTargets {
 public:
  /// With `on` 1 remembers (once) the current foresight and backsight indexes of `targets` and makes the
  /// first reflectorless target current for both, with height 0 and an EDM mode that suits it; a library
  /// without one keeps its indexes. With 0 puts the remembered indexes back. Nothing without a library.
  void SwitchTargets(int on, CTargetCollection* targets) {
    if (!targets) return;
    if (on == 1) {
      // A second call while holding keeps the user's choice, not the locator's target.
      if (!m_holding) {
        m_foresight = targets->GetForesightIndex();
        m_backsight = targets->GetBacksightIndex();
        m_holding = true;
      }
      targets->SelectByType(0, kTargetReflectorless, 0.0);
      targets->SelectByType(1, kTargetReflectorless, 0.0);
    } else if (m_holding) {
      targets->SetForesightIndex(m_foresight);
      targets->SetBacksightIndex(m_backsight);
      m_holding = false;
    }
  }

 private:
  bool m_holding = false;
  int m_foresight = 0;
  int m_backsight = 0;
};
