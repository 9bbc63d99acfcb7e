#include "stakeout/ui/stake_turn_driver.h"

#include "instruments/radio.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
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

bool TurnToDesignAngles(T2& driver, CT2DialogBar* bar, double horizontal, double zenith) {
  // The driver leaves the reason alone on most failures; a reason of 0 would give no text at all.
  int reason = 1;
  if (driver.TurnToAngles(horizontal, zenith, 1, nullptr, &reason) == 1) return true;
  int detail = 0;
  const int status = driver.GetLastError(&detail);
  QString message;
  if (!driver.GetErrorText(status, reason != 0 ? reason : 1, detail, &message, nullptr)) message.clear();
  if (bar) bar->OnMeasurementResult(nullptr, false, message);
  return false;
}
