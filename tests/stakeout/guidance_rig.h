#pragma once
// The staking guidance of a total station set up at N 1000, E 1000 with the stake settings of a new
// installation, distances in metres to the millimetre.
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_manager.h"
#include "support/points_by_name.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "design_points.h"

/// The guidance, its settings, the job's points and the rows' context; the instrument's point "1" stands at
/// `elevation`.
struct GuidanceRig {
  explicit GuidanceRig(double elevation) : manager(units) {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    manager.SetInstrumentKind(2);
    context.settings = &manager;
    context.occupied = NE(1000, 1000, elevation, "1");
    context.points = &points;
    rowContext.units = &units;
    rowContext.settings = &manager;
  }

  CSurveyUtility units;
  StkManager manager;
  PointsByName points;
  GuidanceContext context;
  RowContext rowContext;
  StakeGuidance guidance;
};
