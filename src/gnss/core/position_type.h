#pragma once

/// The binary best-position log that several receiver families send: its solution status and position type
/// read as one of the program's solution types.

#include "gnss/core/gnss_data.h"

#include <cstdint>

/// Only a solution of status 0 or 13 counts; an unlisted position type is no solution.
[[nodiscard]] inline int SolutionOfBestPosition(std::int32_t status, std::int32_t type) {
  if (status != 0 && status != 13) return kSolutionNone;
  if (type == 1 || type == 16) return kSolutionAutonomous;
  if (type == 17) return kSolutionDgps;
  if (type == 18) return kSolutionSbas;
  if (type == 20) return kSolutionLBand2;
  if (type >= 32 && type <= 34) return kSolutionRtkFloat;
  if (type >= 48 && type <= 50) return kSolutionRtkFixed;
  if (type == 64 || type == 65) return kSolutionLBand3;
  if (type == 66) return kSolutionWideArea;
  return kSolutionNone;
}
