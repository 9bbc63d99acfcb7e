#pragma once
/// The total-station driver's EDM-mode table as the targets read it, and the driver as the one that records
/// the mode a target brings.
#include "instruments/t2.h"
#include "setup/targets.h"

class CDriverEdmModes : public IEdmModes {
 public:
  explicit CDriverEdmModes(T2& driver) : m_driver(driver) {}
  [[nodiscard]] QString GetEdmModeName(int index) const override { return m_driver.GetEdmModeName(index); }
  [[nodiscard]] bool IsReflectorlessEdmMode(int index) const override {
    return m_driver.IsReflectorlessEdmMode(index) != 0;
  }
  void SetEdmMode(int index, int send) override { m_driver.SetEdmMode(index, send); }

 private:
  T2& m_driver;
};
