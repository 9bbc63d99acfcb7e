#pragma once

/// The map toolbar's way to the instrument: whether a robotic total station can turn to a picked point, the
/// current set-up that the turn is computed from, and the turn itself.

#include "map/ui/map_toolbar.h"

#include <optional>

class CSurveyController;
class CSurveyUtility;
class T2;

class CMapToolbarTurn {
 public:
  /// `driver` and `controller` may be null (no instrument, no controller yet); neither is owned.
  CMapToolbarTurn(T2* driver, CSurveyController* controller, CSurveyUtility& units)
      : m_driver(driver), m_controller(controller), m_units(units) {}

  /// Motorised, connected and with a complete set-up.
  [[nodiscard]] bool CanTurn() const;
  /// The occupied point, the orientation and both heights in the current distance unit; nothing without an
  /// occupied point.
  [[nodiscard]] std::optional<IMapToolbarFrame::Setup> CurrentSetup() const;
  /// Turns the instrument to a horizontal angle and zenith in degrees.
  void TurnToAngles(double horizontal, double zenith);

 private:
  T2* m_driver;
  CSurveyController* m_controller;
  CSurveyUtility& m_units;
};
