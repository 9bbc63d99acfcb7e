#pragma once

/// Zero on point: the instrument's horizontal circle is set so that the direction to the design point reads
/// 0, and the setup's backsight reading follows the circle so that every later shot reduces as before.

#include "platform/survey/shot.h"

#include <optional>

class COrientate;
class CTDSRaw;

/// The instrument as zero on point needs it.
class ICircleInstrument {
 public:
  virtual ~ICircleInstrument() = default;
  /// An angle reading (horizontal angle, degrees); nothing when it failed.
  virtual std::optional<double> ReadHorizontalAngle() = 0;
  /// Sets the horizontal circle to the reading; false when the instrument refused.
  virtual bool SetHorizontalCircle(double degrees) = 0;
};

enum class ZeroOnPointResult : int {
  ReadFailed,  ///< No angle reading: nothing changed.
  Refused,     ///< The instrument kept its circle: nothing changed.
  Zeroed,      ///< Circle, setup and observation changed; BK written.
};

/// `observation` sights the design point; its horizontal angle becomes 0 only when the instrument took the
/// new circle. `raw` may be null.
ZeroOnPointResult ZeroOnPoint(ICircleInstrument& instrument, COrientate& setup, CTDSRaw* raw, Shot& observation);
