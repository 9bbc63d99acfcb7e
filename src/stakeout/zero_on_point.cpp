#include "stakeout/zero_on_point.h"

#include "data/raw_file.h"
#include "platform/survey/computations.h"
#include "setup/setup_record.h"

ZeroOnPointResult ZeroOnPoint(ICircleInstrument& instrument, COrientate& setup, CTDSRaw* raw, Shot& observation) {
  const std::optional<double> measured = instrument.ReadHorizontalAngle();
  if (!measured || !IsDefined(*measured) || !IsDefined(observation.horizontalAngle))
    return ZeroOnPointResult::ReadFailed;
  const double circle = normang(*measured - observation.horizontalAngle);
  // A refused circle leaves the instrument reading as before, so the setup and the turn angle stay.
  if (!instrument.SetHorizontalCircle(circle)) return ZeroOnPointResult::Refused;
  setup.backsightShot.horizontalAngle = normang(setup.backsightShot.horizontalAngle + circle - *measured);
  setup.backsightMeasured = 1;
  if (raw) {
    const Pnt* backsight = setup.HasBacksightPoint() ? &setup.backsightPnt : nullptr;
    // A refused record is told by the raw file; the setup stands in the program.
    (void)raw->WriteOccupyBacksight(setup.occupiedPnt, backsight, setup.backsightAzimuth,
                                    setup.backsightShot.horizontalAngle, setup.backsightShot.zenith,
                                    setup.backsightShot.slopeDistance, true);
  }
  observation.horizontalAngle = 0;
  return ZeroOnPointResult::Zeroed;
}
