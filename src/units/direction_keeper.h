#pragma once

/// What an open screen shows or holds in the units of the project: a typed azimuth or bearing, a setup's
/// backsight azimuth held as shown, a result written as text (an inverse, a readout, a grid of values). The
/// unit services make every change of the current distance unit, angle unit, direction type or either
/// precision through `KeepDirectionsThrough`, inside each keeper that watches them, so that the keeper reads
/// what it shows before the change and shows it again the new way after: the same directions and values,
/// whichever screen or file changed the units. Distances and coordinates are held in the project's unit, so
/// a result worked from them is worked again, or shown again from what it holds.

#include <functional>

class CSurveyUtility;

class IDirectionKeeper {
 public:
  virtual ~IDirectionKeeper() = default;
  /// Runs `change` once, between reading what the screen shows and showing it again.
  virtual void KeepDirectionsThrough(const std::function<void()>& change) = 0;
};

/// `keeper` keeps what it shows through every change of the directions of `units` until it is unwatched;
/// watching changes no setting. On the thread of the screens.
void WatchDirections(const CSurveyUtility& units, IDirectionKeeper* keeper);
void UnwatchDirections(const CSurveyUtility& units, IDirectionKeeper* keeper);

/// Runs `change`, a change of the current units, direction type or precisions of `units`, inside every keeper
/// that watches them.
void KeepDirectionsThrough(const CSurveyUtility& units, const std::function<void()>& change);
