#include "stakeout/ui/stake_turn_driver.h"

#include "instruments/radio.h"
#include "instruments/t2.h"
#include "platform/survey/computations.h"

std::optional<double> CStakeTurnDriver::ReadHorizontalAngle() {
  Shot shot{kUndefined, kUndefined, kUndefined, 0};
  if (m_driver.ReadAngles(shot, nullptr) != 1 || !IsDefined(shot.horizontalAngle)) return std::nullopt;
  return shot.horizontalAngle;
}

bool CStakeTurnDriver::SetHorizontalCircle(double degrees) { return m_driver.SetAngle(degrees) == 1; }

bool CStakeTurnDriver::IsMotorised() const { return m_driver.IsMotorised() != 0; }

bool CStakeTurnDriver::CanTrack() const { return m_driver.CanTrack() != 0; }

bool CStakeTurnDriver::TurnsWhileTracking() const {
  const std::uint32_t model = m_driver.GetModelCode();
  return model == kRadioTurningModel &&
         m_driver.GetRadio().GetConnection(model, &m_driver.ExpansionModule()) == kRadioCommandSet;
}

void CStakeTurnDriver::StopTracking() {
  m_driver.SetPrismLock(0, nullptr);
  m_driver.SetTracking(0, 0, nullptr);
}
