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
class StakingListQV;
struct NextPointContext;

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
  /// The listed point to stake after `from` in stake order (before it, `backwards`), wrapping round; from a
  /// point outside the list, the first (or last) of the list. Never the occupied point of a total-station
  /// setup. This one walks the points and takes the occupied point from `context`.
  [[nodiscard]] virtual std::optional<Pnt> ListNeighbour(const Pnt* from, bool backwards,
                                                         const NextPointContext& context) const;
  /// The listed point nearest in plan to `reference` that is neither staked nor the occupied point.
  [[nodiscard]] virtual std::optional<Pnt> NearestListed(const Pnt& reference, const NextPointContext& context) const;
  /// The point of that name as the document holds it.
  [[nodiscard]] virtual std::optional<Pnt> DocumentPoint(const QString& name) const;
};

/// The point store's points, and the project's stake list over them.
class PointStoreStakePoints : public IStakePoints {
 public:
  PointStoreStakePoints(const CSvPnts& store, const StakingListQV& list) : m_store(store), m_list(list) {}
  void ForEach(const std::function<bool(const StakeCandidate&)>& visit) const override;
  [[nodiscard]] std::optional<StakeCandidate> Find(const QString& name) const override;
  /// Through the group's index of plan positions, at about the same cost in a job of any size.
  [[nodiscard]] std::optional<StakeCandidate> Nearest(
      const Pnt& reference, const std::function<bool(const StakeCandidate&)>& accept) const override;
  /// The stake list's own searches; the list knows the setup through its host, not through `context`.
  [[nodiscard]] std::optional<Pnt> ListNeighbour(const Pnt* from, bool backwards,
                                                 const NextPointContext& context) const override;
  [[nodiscard]] std::optional<Pnt> NearestListed(const Pnt& reference, const NextPointContext& context) const override;
  /// From the main point group of the LandXML document that holds the store's group.
  [[nodiscard]] std::optional<Pnt> DocumentPoint(const QString& name) const override;

 private:
  const CSvPnts& m_store;
  const StakingListQV& m_list;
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
