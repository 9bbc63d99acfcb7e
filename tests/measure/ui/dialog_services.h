#pragma once

#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "setup/setup_record.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QStringList>

#include <map>
#include <optional>

/// A prompt that answers no to every question.
class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

/// A shot to a target `hr` high, 1.5 unless told.
inline Shot MakeShot(double hz, double zenith, double sd, double hr = 1.5) { return Shot{hz, zenith, sd, hr}; }

/// `setup` made on `occupied` of `points`, the instrument 1.5 high and its circle reading north azimuths.
inline void OccupyFacingNorth(COrientate& setup, const IPointLookup& points, const CSurveyUtility& utility,
                              const QString& occupied) {
  setup.SetServices(&points, &utility);
  setup.SetOccupiedPoint(occupied);
  setup.backsightAzimuth = 0;
  setup.backsightShot = MakeShot(0, 90, kUndefined);
  setup.instrumentHeight = 1.5;
  setup.orientationSet = setup.backsightMeasured = setup.heightSet = 1;
}
