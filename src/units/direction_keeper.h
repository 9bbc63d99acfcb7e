#pragma once

/// What an open screen shows or holds in the form that the project shows directions (a typed azimuth, a
/// bearing, a setup's backsight azimuth held as shown). The unit services make every change of the current
/// angle unit or direction type through `KeepDirectionsThrough`, inside each keeper that watches them, so
/// that the keeper reads what it shows before the change and shows it again the new way after: the same
/// directions, whichever screen or file changed the units.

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

/// Runs `change`, a change of the current angle unit or direction type of `units`, inside every keeper that
/// watches them.
void KeepDirectionsThrough(const CSurveyUtility& units, const std::function<void()>& change);
