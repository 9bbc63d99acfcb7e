#pragma once

/// The title line of the guidance bar, naming the target, and the information text about the target and
/// the angles that sight it.

#include "platform/survey/shot.h"
#include "stakeout/guidance.h"

#include <QString>

class CSurveyUtility;
class CAutoLocPipeData;
struct TscStat;

/// The side word of an offset: on the line below 0.001, else right or left.
[[nodiscard]] QString OffsetSideWord(double offset);

/// Base title of a point given by station and offset; `slopeObject` when the line is slope staked.
[[nodiscard]] QString StationOffsetTitle(bool slopeObject, double designStation, double designOffset,
                                         const CSurveyUtility& units);
/// Base title of a plain point: its name and description, "-" for either when empty.
[[nodiscard]] QString PointTitle(const Pnt& design);

/// The displayed title for the latest position. Slope staking moves the design station and offset to the
/// catch point's. `pipeDescription` is the layout line's description for a pipe.
[[nodiscard]] QString DisplayedTitle(StakeGuidance& guidance, const QString& titleText, const StkManager& settings,
                                     const CSurveyUtility& units, const QString& pipeDescription = {});

/// The information text: the station and offset still to go, the design point, and, for total stations,
/// the angles and distances that sight the design point. Lines end with "\r\r\n".
[[nodiscard]] QString BuildStakeInfoText(const StakeGuidance& guidance, const QString& titleText, const Shot& turnShot,
                                         int instrumentKind, CSurveyUtility& units);

/// Where the instrument turns to sight the design point.
struct TurnPlan {
  Shot turnShot;            ///< Circle reading, zenith and slope distance on the design point.
  bool levelSight = false;  ///< The design point has no elevation: the turn keeps the instrument's zenith.
};

/// The turn shot from the setup: occupied point, backsight circle reading and azimuth (a displayed
/// direction: a south azimuth in a project with south azimuths), instrument and target height (current
/// unit). Nothing without a plan position.
[[nodiscard]] std::optional<TurnPlan> ComputeTurnShot(const Pnt& occupied, double backsightCircle,
                                                      double backsightAzimuth, double instrumentHeight,
                                                      double targetHeight, const Pnt& design, const TscStat& state);

/// The zenith to turn to: the computed one in 3D turning with a design elevation, else the one the
/// instrument reads, else level.
[[nodiscard]] double TurnZenith(const TurnPlan& plan, int turn3D, std::optional<double> instrumentZenith);
/// The circle and zenith that the turn sends: the plan's face-left circle and the zenith of `TurnZenith`, both
/// in the face that `instrumentZenith`, the instrument's own reading, shows it in. A telescope in face right
/// is turned in face right; without a reading, in face left.
[[nodiscard]] Shot TurnAim(const TurnPlan& plan, int turn3D, std::optional<double> instrumentZenith);
