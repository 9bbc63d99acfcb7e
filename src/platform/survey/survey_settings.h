#pragma once

/// The setters of the survey settings in the survey-state record: what the units and scale settings page and
/// the raw-file reader call.

#include "platform/survey/survey_state.h"

/// 2 metres, 0 international feet, 1 US survey feet; any other number leaves the unit as it was.
void crds_setUnits(TscStat& state, int unit);
/// The coordinate unit's number, as `crds_setUnits` takes it.
[[nodiscard]] int crds_distUnits(const TscStat& state);
/// 1 north azimuth, 2 south azimuth, 0 quadrant bearing; any other number leaves the format as it was.
void cogoAngcvt_setDisplayFormat(TscStat& state, int format);
/// 2 north azimuth, 3 south azimuth, 1 quadrant bearing; any other number leaves the format as it was.
void dangcvt_setDirInputFormat(TscStat& state, int format);
/// A factor that is not a finite number above 0 is refused and the factor stays as it was; returns whether
/// it was taken.
bool cogoCalc_setScaleFactor(TscStat& state, double factor);
/// The factor that computations from shots apply: the set factor, or 1 while applying it is off.
[[nodiscard]] double cogoCalc_getScaleFactor(const TscStat& state);
void dcalc_applyScaleFactor(TscStat& state, bool apply);

/// Makes the survey-state record as at the start of a run: scale 1, identity localization, no traverse, an
/// empty stake record, empty job texts and every point and shot undefined.
void svstate_init(TscStat& state);
