#include "app/map_turn.h"

#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "platform/survey/computations.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

bool CMapToolbarTurn::CanTurn() const {
  return m_driver && m_driver->IsMotorised() != 0 && m_driver->isConnected != 0 && m_driver->IsSetupComplete();
}

std::optional<IMapToolbarFrame::Setup> CMapToolbarTurn::CurrentSetup() const {
  if (!m_driver || !m_controller) return std::nullopt;
  COrientate& orientation = m_controller->currentSetup;
  const Pnt* occupied = orientation.GetOccupiedPnt();
  if (!occupied) return std::nullopt;
  IMapToolbarFrame::Setup setup;
  setup.occupied = *occupied;
  setup.circleOnBacksight = FaceLeft(orientation.backsightShot).horizontalAngle;
  setup.backsightAzimuth = orientation.backsightAzimuth;
  setup.targetHeight = m_units.ConvertDistance(m_driver->GetHeight(m_driver->GetCurrentHeightKind()), units::kMetre,
                                               units::kCurrentUnit);
  setup.instrumentHeight = m_units.ConvertDistance(m_driver->GetHeight(4), units::kMetre, units::kCurrentUnit);
  setup.state = m_controller->SurveyState();
  return setup;
}

void CMapToolbarTurn::TurnToAngles(double horizontal, double zenith) {
  if (m_driver) m_driver->TurnToAngles(horizontal, zenith, 1);
}
