#pragma once

/// Choosing the point to stake: the next point of the stake list or of the point table, the nearest one,
/// forwards or backwards with wrap-around, and the rules that refuse or question a point (the occupied
/// point, points that are not project points, points already staked). A point is staked when its role is 3
/// or 8; it can be staked, with the list, when its role is 2, and without the list when it is not staked.
/// Everything runs over the project's points in memory, in table order; ties go to the first in that order.

#include "platform/survey/pnt.h"

#include <QString>

#include <functional>
#include <optional>

class IUserPrompt;
class CSvPnts;

/// One project point as the choice sees it.
struct StakeCandidate {
  Pnt point;
  int role = 0;
  int stakeOrder = 0;  ///< Position in the stake list; 0 when not listed.
};

/// The project's points in table order.
class IStakePoints {
 public:
  virtual ~IStakePoints() = default;
  /// Calls `visit` for each point in table order until it returns false.
  virtual void ForEach(const std::function<bool(const StakeCandidate&)>& visit) const = 0;
  [[nodiscard]] virtual std::optional<StakeCandidate> Find(const QString& name) const = 0;
  /// The point with a plan position nearest to `reference` that `accept` takes; ties go to the first in
  /// table order. This one visits every point.
  [[nodiscard]] virtual std::optional<StakeCandidate> Nearest(
      const Pnt& reference, const std::function<bool(const StakeCandidate&)>& accept) const;
};

/// The point store's points.
class PointStoreStakePoints : public IStakePoints {
 public:
  explicit PointStoreStakePoints(const CSvPnts& store) : m_store(store) {}
  void ForEach(const std::function<bool(const StakeCandidate&)>& visit) const override;
  [[nodiscard]] std::optional<StakeCandidate> Find(const QString& name) const override;
  /// Through the group's index of plan positions, at about the same cost in a job of any size.
  [[nodiscard]] std::optional<StakeCandidate> Nearest(
      const Pnt& reference, const std::function<bool(const StakeCandidate&)>& accept) const override;

 private:
  const CSvPnts& m_store;
};

[[nodiscard]] bool IsStakedRole(int role);
[[nodiscard]] bool IsStakableRole(int role, bool list);

/// What the choice reads besides the points.
struct NextPointContext {
  const IStakePoints* points = nullptr;  ///< Required.
  QString occupiedName;                  ///< The setup's occupied point; empty for GNSS, which occupies no point.
  Pnt occupied;                          ///< Its position; undefined without a setup.
  bool totalStationConnected = false;
  int stakeMode = 1;
  IUserPrompt* prompt = nullptr;  ///< Where refusals and questions go; null answers no.
};

/// What a choice found.
struct NextPointChoice {
  bool found = false;
  std::optional<Pnt> point;  ///< None in the automatic layout modes on walls and pipes.
};

/// The next point from the position (or, without one, the occupied point) and the last staked point.
[[nodiscard]] NextPointChoice ChooseNextPoint(const Pnt* position, const Pnt* last, bool nearest, bool list,
                                              const NextPointContext& context);
/// The next point after `from`, wrapping to the first stakable point.
[[nodiscard]] std::optional<Pnt> FindNextStakePoint(const Pnt& from, bool list, const NextPointContext& context);
/// The same, walking backwards and wrapping to the last.
[[nodiscard]] std::optional<Pnt> FindPreviousStakePoint(const Pnt& from, bool list, const NextPointContext& context);
/// 1 when the point may be staked; refusals are told and a restake is asked with `prompt`.
int IsPointAlreadyStaked(const Pnt& point, bool list, bool prompt, const NextPointContext& context);
