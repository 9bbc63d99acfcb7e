#pragma once

/// Texts of the measurement controller.

#include "platform/base/text.h"

namespace text {
inline constexpr Text ReciprocalTraverseNote{15102,
                                             "Reciprocal traverse: the leg is reduced again with the mean "
                                             "height difference"};
inline constexpr Text ManualDistanceNote{25985, "Distance entered by hand"};
inline constexpr Text PointNumberOutOfRange{25986,
                                            "Point %s is outside the point numbers of this project (%d to %d). "
                                            "Enter a point number in that range or change the range in the "
                                            "settings."};
inline constexpr Text PointNumberTitle{25987, "Point number"};
inline constexpr Text OccupiedPointNotCheckPoint{15497,
                                                 "The instrument stands on this point. Pick another point to "
                                                 "check."};
inline constexpr Text CheckingPoint{25982, "Check shot to point %s: measure the point."};
inline constexpr Text BenchmarkStatus{25993, "Benchmark: measure the point of known elevation."};
inline constexpr Text PickBenchmark{25994, "Pick the benchmark point on the map."};
inline constexpr Text PickCheckPoint{25995, "Pick the point to check on the map."};
inline constexpr Text CheckShotTitle{26084, "Check shot"};
}  // namespace text
