#pragma once

/// The three guidance rows of the observation bar while staking: a label, a value and a colour each, filled
/// from the guidance by the display mode, and whether Store may be pressed. A value is green when its
/// absolute value is within the stake tolerance (less or equal), red when not, and uncoloured when it is not
/// judged; the words of the rows say which way to go, by the reference mode and the map orientation.

#include "platform/survey/shot.h"
#include "stakeout/guidance.h"

#include <QString>

#include <array>

class CSurveyUtility;
class CAutoLocPipeData;

/// Colours of judged values, as RGB values.
enum class RowColour : int {
  None = 0,
  Green = 0x8000,  ///< Within the tolerance.
  Red = 255,       ///< Outside it.
};

/// How the rows show the guidance.
enum class DisplayMode : int {
  TurnAngle = 0,          ///< Angle to turn to and the current angle (total stations that don't track).
  AlongAcross = 1,        ///< The two components with their direction words, and cut/fill.
  DirectionDistance = 2,  ///< Direction and distance to the design point, and cut/fill.
  StationOffset = 3,      ///< Station and offset of the position, and cut/fill.
  StationOffsetToGo = 4,  ///< Station and offset still to go, and cut/fill.
  Elevation = 5,          ///< Design and current elevation, and cut/fill (surfaces and elevations).
};

struct GuidanceRows {
  std::array<QString, 3> labels;
  std::array<QString, 3> values;
  std::array<RowColour, 3> colours{RowColour::None, RowColour::None, RowColour::None};
  bool canStore = false;
};

/// What the rows read besides the guidance.
struct RowContext {
  const CSurveyUtility* units = nullptr;  ///< Required: every value's text.
  const StkManager* settings = nullptr;   ///< Required.
  int displayMode = 1;
  int orientation = 0;               ///< 0, or 180 when the map is shown south up: compass words swap.
  Shot turnShot;                     ///< The circle reading that sights the design point.
  Shot reading;                      ///< The instrument's current reading.
  double angleToleranceSeconds = 0;  ///< The instrument profile's horizontal-angle tolerance.
  /// Automatic layout on a wall or through a pipe: the layout line, and whether the engine finds the
  /// position within tolerance of the design.
  const CAutoLocPipeData* layoutLine = nullptr;
  bool layoutWithinTolerance = false;
  /// The automatic layout is used for staking: floor and ceiling points store only when in tolerance.
  bool autoLocatorStakes = false;
};

/// Fills the rows; 0 only when the offsets from the layout line cannot be computed.
int FillGuidanceRows(const StakeGuidance& guidance, const RowContext& context, GuidanceRows& rows);
