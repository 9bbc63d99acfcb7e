#include "platform/survey/survey_state.h"

#include <cmath>

void crds_setUnits(TscStat& state, int unit) {
  if (unit >= 0 && unit <= 2) state.units = static_cast<CoordinateUnit>(unit);
}

int crds_distUnits(const TscStat& state) { return static_cast<int>(state.units); }

void cogoAngcvt_setDisplayFormat(TscStat& state, int format) {
  if (format >= 0 && format <= 2) state.directionDisplayFormat = static_cast<DirectionDisplay>(format);
}

void dangcvt_setDirInputFormat(TscStat& state, int format) {
  if (format >= 1 && format <= 3) state.directionInputFormat = static_cast<DirectionInput>(format);
}

bool cogoCalc_setScaleFactor(TscStat& state, double factor) {
  if (!std::isfinite(factor) || factor <= 0 || factor == kUndefined) return false;
  state.scaleFactor = factor;
  return true;
}

double cogoCalc_getScaleFactor(const TscStat& state) { return state.applyScaleFactor ? state.scaleFactor : 1.0; }

void dcalc_applyScaleFactor(TscStat& state, bool apply) { state.applyScaleFactor = apply; }

void svstate_init(TscStat& state) { state = TscStat{}; }
