#include "units/direction_keeper.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Watch = std::pair<const CSurveyUtility*, IDirectionKeeper*>;

/// The keepers of every unit-services object, in the order they came.
std::vector<Watch>& Watches() {
  static std::vector<Watch> watches;
  return watches;
}

bool IsWatching(const Watch& watch) { return std::find(Watches().begin(), Watches().end(), watch) != Watches().end(); }

}  // namespace

void WatchDirections(const CSurveyUtility& units, IDirectionKeeper* keeper) {
  if (keeper && !IsWatching({&units, keeper})) Watches().emplace_back(&units, keeper);
}

void UnwatchDirections(const CSurveyUtility& units, IDirectionKeeper* keeper) {
  std::erase(Watches(), Watch{&units, keeper});
}

void KeepDirectionsThrough(const CSurveyUtility& units, const std::function<void()>& change) {
  // Each keeper holds the change made inside the keepers after it, so that every one reads before the
  // change and shows again after it. A keeper that comes meanwhile waits for the next change, and one that
  // goes is not called.
  std::vector<Watch> keepers;
  for (const Watch& watch : Watches())
    if (watch.first == &units) keepers.push_back(watch);
  std::function<void(std::size_t)> through = [&](std::size_t next) {
    if (next == keepers.size()) return change();
    if (!IsWatching(keepers[next])) return through(next + 1);
    keepers[next].second->KeepDirectionsThrough([&] { through(next + 1); });
  };
  through(0);
}
