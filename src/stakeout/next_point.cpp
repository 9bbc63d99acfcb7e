#include "stakeout/next_point.h"

#include "data/point_store.h"
#include "data/stake_list.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/computations.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"

#include <algorithm>
#include <vector>

namespace {

StakeCandidate Candidate(const lx::CgPointQV& stored) {
  StakeCandidate candidate;
  stored.FillPnt(&candidate.point);
  candidate.point.source = PntSource::MainGroup;
  candidate.role = stored.getRole();
  candidate.stakeOrder = stored.GetStakeOrder();
  return candidate;
}

bool IsOccupied(const QString& name, const NextPointContext& context) {
  // Point names keep their case: "a" and "A" are two points.
  return !context.occupiedName.isEmpty() && name == context.occupiedName;
}

std::optional<Pnt> Nearest(const Pnt& reference, const NextPointContext& context,
                           const std::function<bool(const StakeCandidate&)>& accept) {
  const std::optional<StakeCandidate> found = context.points->Nearest(reference, accept);
  if (!found) return std::nullopt;
  return found->point;
}

/// The point to accept walking from `from` in table order (or backwards), then wrapping from the other end.
std::optional<Pnt> Walk(const Pnt& from, bool list, bool backwards, const NextPointContext& context) {
  std::vector<StakeCandidate> all;
  context.points->ForEach([&](const StakeCandidate& c) {
    all.push_back(c);
    return true;
  });
  if (backwards) std::reverse(all.begin(), all.end());
  if (from.source == PntSource::None || from.source == PntSource::MainGroup) {
    bool passed = false;
    for (const StakeCandidate& c : all) {
      if (passed && IsPointAlreadyStaked(c.point, list, false, context)) return c.point;
      if (c.point.name == from.name) passed = true;
    }
  }
  for (const StakeCandidate& c : all)
    if (IsStakableRole(c.role, list) && !IsOccupied(c.point.name, context)) return c.point;
  return std::nullopt;
}

std::optional<Pnt> FindNeighbour(const Pnt& from, bool list, bool backwards, const NextPointContext& context) {
  if (list) {
    const std::optional<Pnt> listed = context.points->ListNeighbour(&from, backwards, context);
    if (listed && context.points->Find(listed->name)) return listed;
    return Walk(Pnt{}, list, backwards, context);
  }
  return Walk(from, list, backwards, context);
}

}  // namespace

void PointStoreStakePoints::ForEach(const std::function<bool(const StakeCandidate&)>& visit) const {
  const lx::CgPointsQV* group = m_store.Group();
  if (!group) return;
  for (const auto& entry : group->GetPointCollection())
    if (entry.value && !visit(Candidate(*entry.value))) return;
}

std::optional<Pnt> PointStoreStakePoints::ListNeighbour(const Pnt* from, bool backwards,
                                                        const NextPointContext& context) const {
  (void)context;
  Pnt found;
  const bool any = backwards ? m_list.PreviousPointToStake(from, &found) : m_list.NextPointToStake(from, &found);
  if (!any) return std::nullopt;
  return found;
}

std::optional<Pnt> PointStoreStakePoints::NearestListed(const Pnt& reference, const NextPointContext& context) const {
  (void)context;
  const lx::CgPointQV* found = m_list.FindNearestListed(reference.northing, reference.easting);
  if (!found) return std::nullopt;
  return *found->CreatePnt();
}

std::optional<Pnt> PointStoreStakePoints::DocumentPoint(const QString& name) const {
  const lx::CgPointQV* found = m_store.FindDocPoint(name);
  if (!found) return std::nullopt;
  return *found->CreatePnt();
}

std::optional<StakeCandidate> PointStoreStakePoints::Find(const QString& name) const {
  const lx::CgPointQV* stored = m_store.FindPoint(name);
  if (!stored) return std::nullopt;
  return Candidate(*stored);
}

std::optional<StakeCandidate> IStakePoints::Nearest(const Pnt& reference,
                                                    const std::function<bool(const StakeCandidate&)>& accept) const {
  std::optional<StakeCandidate> best;
  double bestDistance = 0;
  ForEach([&](const StakeCandidate& c) {
    if (!c.point.IsDefined() || !accept(c)) return true;
    const double d = dist(reference, c.point);
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
    return true;
  });
  return best;
}

std::optional<Pnt> IStakePoints::ListNeighbour(const Pnt* from, bool backwards, const NextPointContext& context) const {
  const std::optional<StakeCandidate> held = from ? Find(from->name) : std::nullopt;
  const int after = held ? held->stakeOrder : 0;
  std::optional<StakeCandidate> best, wrap;
  ForEach([&](const StakeCandidate& c) {
    if (c.stakeOrder <= 0 || c.role != static_cast<int>(PointRole::ToStake) || IsOccupied(c.point.name, context))
      return true;
    const bool beyond = backwards ? c.stakeOrder < after : c.stakeOrder > after;
    const auto better = [&](const std::optional<StakeCandidate>& kept) {
      return !kept || (backwards ? c.stakeOrder > kept->stakeOrder : c.stakeOrder < kept->stakeOrder);
    };
    if (beyond && better(best)) best = c;
    if (better(wrap)) wrap = c;
    return true;
  });
  if (best) return best->point;
  if (wrap) return wrap->point;
  return std::nullopt;
}

std::optional<Pnt> IStakePoints::NearestListed(const Pnt& reference, const NextPointContext& context) const {
  const std::optional<StakeCandidate> found = Nearest(reference, [&](const StakeCandidate& c) {
    return c.stakeOrder > 0 && !IsStakedRole(c.role) && !IsOccupied(c.point.name, context);
  });
  if (!found) return std::nullopt;
  return found->point;
}

std::optional<Pnt> IStakePoints::DocumentPoint(const QString& name) const {
  const std::optional<StakeCandidate> found = Find(name);
  if (!found) return std::nullopt;
  return found->point;
}

std::optional<StakeCandidate> PointStoreStakePoints::Nearest(
    const Pnt& reference, const std::function<bool(const StakeCandidate&)>& accept) const {
  const lx::CgPointsQV* group = m_store.Group();
  if (!group || !reference.IsDefined()) return std::nullopt;
  const lx::CgPointQV* found = group->FindNearestInPlan(
      reference.northing, reference.easting, [&](const lx::CgPointQV& stored) { return accept(Candidate(stored)); });
  if (!found) return std::nullopt;
  return Candidate(*found);
}

bool IsStakedRole(int role) {
  return role == static_cast<int>(PointRole::Staked) || role == static_cast<int>(PointRole::StakedStored);
}

bool IsStakableRole(int role, bool list) {
  return list ? role == static_cast<int>(PointRole::ToStake) : !IsStakedRole(role);
}

NextPointChoice ChooseNextPoint(const Pnt* position, const Pnt* last, bool nearest, bool list,
                                const NextPointContext& context) {
  NextPointChoice choice;
  if (context.stakeMode == static_cast<int>(StakeMode::Wall) ||
      context.stakeMode == static_cast<int>(StakeMode::Pipe)) {
    choice.found = true;
    return choice;
  }
  Pnt reference;
  if (position && position->IsDefined())
    reference = *position;
  else if (context.occupied.IsDefined())
    reference = context.occupied;
  else
    return choice;

  if (list) {
    if (nearest) {
      choice.point = context.points->NearestListed(reference, context);
    } else if (const std::optional<Pnt> listed = context.points->ListNeighbour(last, false, context)) {
      choice.point = context.points->DocumentPoint(listed->name);
    }
  } else {
    const auto nearestStored = [&] {
      return Nearest(reference, context, [&](const StakeCandidate& c) {
        if (!reference.name.isEmpty() && c.point.name == reference.name) return false;
        if (IsStakedRole(c.role)) return false;
        return !(context.totalStationConnected && IsOccupied(c.point.name, context));
      });
    };
    const auto documentPoint = [&](const std::optional<Pnt>& found) {
      return found ? context.points->DocumentPoint(found->name) : std::nullopt;
    };
    if (nearest)
      choice.point = nearestStored();
    else if (last && !last->name.isEmpty())
      choice.point = documentPoint(FindNextStakePoint(*last, false, context));
    else if (!reference.name.isEmpty())
      choice.point = documentPoint(FindNextStakePoint(reference, false, context));
    else
      choice.point = nearestStored();
  }
  choice.found = choice.point.has_value();
  return choice;
}

std::optional<Pnt> FindNextStakePoint(const Pnt& from, bool list, const NextPointContext& context) {
  return FindNeighbour(from, list, false, context);
}

std::optional<Pnt> FindPreviousStakePoint(const Pnt& from, bool list, const NextPointContext& context) {
  return FindNeighbour(from, list, true, context);
}

int IsPointAlreadyStaked(const Pnt& point, bool list, bool prompt, const NextPointContext& context) {
  if (IsOccupied(point.name, context)) {
    if (prompt && context.prompt)
      context.prompt->Tell(PromptKind::Warning, CLoadStr(text::OccupiedPointRefused), CLoadStr(text::StakePointTitle));
    return 0;
  }
  if (point.source == PntSource::DxfObject || point.source == PntSource::OtherGroup) {
    if (prompt && context.prompt)
      context.prompt->Tell(
          PromptKind::Warning,
          CLoadStr(point.source == PntSource::DxfObject ? text::DrawingPointRefused : text::OtherCollectionRefused),
          CLoadStr(text::NotAProjectPointTitle));
    return 0;
  }
  const std::optional<StakeCandidate> stored = context.points->Find(point.name);
  if (stored && IsStakedRole(stored->role)) {
    if (!prompt || !context.prompt) return 0;
    return context.prompt->Ask(QSprintf(text::AlreadyStaked, point.name), CLoadStr(text::StakePointTitle)) ? 1 : 0;
  }
  (void)list;
  return 1;
}
