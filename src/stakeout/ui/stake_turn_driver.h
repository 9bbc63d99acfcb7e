#pragma once
/// The turn dialog's view of the total-station driver: the circle reading and setting of zero on point, the
/// motor, and the tracking that OK switches off before the instrument turns.
#include "stakeout/ui/stake_dialogs.h"

#include <cstdint>

class CT2DialogBar;
class T2;

/// Turns the instrument to a design point's horizontal angle and zenith (degrees), waiting for the motor. A
/// refused turn is told through the instrument bar, with the driver's reason; false when it did not turn.
bool TurnToDesignAngles(T2& driver, CT2DialogBar* bar, double horizontal, double zenith);

class CStakeTurnDriver : public IStakeTurnInstrument {
 public:
  /// The robot whose own radio command set carries the turn while it tracks.
  static constexpr std::uint32_t kRadioTurningModel = 0x20001;

  explicit CStakeTurnDriver(T2& driver) : m_driver(driver) {}

  /// The horizontal angle of an angles-only reading, degrees; nothing when the reading fails.
  std::optional<double> ReadHorizontalAngle() override;
  bool SetHorizontalCircle(double degrees) override;
  [[nodiscard]] bool IsMotorised() const override;
  [[nodiscard]] bool CanTrack() const override;
  /// Every connection lets the user decline the turn.
  [[nodiscard]] bool CanCancel() const override { return true; }
  /// Model 0x20001 on radio connection 3 (the radio's own command set) turns while it tracks.
  [[nodiscard]] bool TurnsWhileTracking() const override;
  /// Prism lock off, then tracking off.
  void StopTracking() override;

 private:
  T2& m_driver;
};
