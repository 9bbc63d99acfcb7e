#include "stakeout/stake_start.h"

#include "landxml/alignment.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "stakeout/texts.h"

namespace {

bool IsWallOrPipe(const StkManager& settings) {
  return settings.IsStakeMode(static_cast<int>(StakeMode::Wall)) ||
         settings.IsStakeMode(static_cast<int>(StakeMode::Pipe));
}

/// Whether any point carries a place in the stake list.
bool HasListedPoint(const IStakePoints& points) {
  bool listed = false;
  points.ForEach([&listed](const StakeCandidate& candidate) {
    listed = candidate.stakeOrder > 0;
    return !listed;
  });
  return listed;
}

std::optional<Pnt> CurrentPosition(IStakeStart& start) {
  if (start.TotalStationConnected()) return start.TotalStationPosition();
  if (start.ReceiverActive()) return start.ReceiverPosition();
  return std::nullopt;
}

/// The point to stake next, or, in the layout modes on walls and through pipes, none at all. False when
/// the user is left without a point. A point found only after the list ran out, or picked from the point
/// list, is shown in the map's point tool.
bool ChooseNext(StkManager& settings, IStakeStart& start, std::optional<Pnt>& chosen) {
  const std::optional<Pnt> position = CurrentPosition(start);
  const std::optional<Pnt> last = start.CurrentTarget();
  NextPointContext context = start.NextPoints();
  context.stakeMode = settings.GetStakeMode();
  const auto choose = [&](bool list) {
    return ChooseNextPoint(position ? &*position : nullptr, last ? &*last : nullptr, settings.FindNextNearest == 1,
                           list, context);
  };
  NextPointChoice choice = choose(settings.UseStakeList == 1);
  if (choice.found) {
    chosen = choice.point;
    return true;
  }
  if (settings.UseStakeList == 1) {
    // An empty list has nothing staked: it asks for points rather than saying the work is done.
    const Text& why = HasListedPoint(*context.points) ? text::StakeListDone : text::StakeListEmpty;
    if (!start.TellWithCheckBox(CLoadStr(text::NextPointTitle), CLoadStr(why), CLoadStr(text::TurnOffStakeList))) {
      start.OpenStakeList();
      return false;
    }
    // Kept in memory; the settings file hears of it with the next save.
    settings.UseStakeList = 0;
    choice = choose(false);
    if (choice.found) {
      chosen = choice.point;
      if (chosen) start.ShowPoint(chosen->name);
      return true;
    }
  }
  start.Prompt().Tell(PromptKind::Information, CLoadStr(text::NoPointToStake), CLoadStr(text::NextPointTitle));
  chosen = start.ChoosePointFromDatabase();
  if (!chosen) return false;
  start.ShowPoint(chosen->name);
  return true;
}

}  // namespace

bool EnsureStakeInstrument(IStakeStart& start) {
  const auto connected = [&start] { return start.TotalStationConnected() || start.ReceiverActive(); };
  if (connected()) return true;
  start.Prompt().Tell(PromptKind::Warning, CLoadStr(text::NoInstrument), CLoadStr(text::NoInstrumentTitle));
  start.ChooseInstrument();
  return connected();
}

bool StakeNextPoint(StkManager& settings, const Pnt* point, IStakeStart& start) {
  if (!EnsureStakeInstrument(start) || !start.EnsureSetup()) return false;
  std::optional<Pnt> target;
  if (point) {
    if (IsPointAlreadyStaked(*point, settings.UseStakeList == 1, true, start.NextPoints()) != 1) return false;
    target = *point;
  } else {
    if (!ChooseNext(settings, start, target)) return false;
  }
  if (!target) {
    // Automatic layout on a wall or through a pipe chooses its own targets.
    start.ShowStakeBar(nullptr);
    return true;
  }
  if (settings.ShowPointLayoutDlg == 1 && !IsWallOrPipe(settings)) {
    start.OpenPointDialog(*target);
    return true;
  }
  start.ShowStakeBar(&*target);
  return true;
}

bool StakeLine(int figureId, bool pick, IStakeStart& start) {
  if (!EnsureStakeInstrument(start) || !start.EnsureSetup()) return false;
  start.OpenLineDialog(figureId, pick);
  return true;
}

void ChooseStakeMode(StkManager& settings, IStakeStart& start) {
  if (!start.IsAutoLocationOn()) {
    settings.SetStakeMode(static_cast<int>(StakeMode::Point));
    return;
  }
  if (const std::optional<int> mode = start.StakeModeMenu()) settings.SetStakeMode(*mode);
}

double AlignmentLength(const lx::AlignmentQV& alignment) {
  if (alignment.hasValue_Length() && IsDefined(alignment.getLength())) return alignment.getLength();
  const lx::CoordGeomQV* geometry = alignment.FirstCoordGeom();
  return geometry ? geometry->getLength() : 0;
}

bool IsRoadReady(const lx::AlignmentQV& alignment) {
  if (AlignmentLength(alignment) <= 0) return false;
  if (alignment.roadUseXsect) return !alignment.roadXsectName.isEmpty();
  return alignment.roadProfile && !alignment.roadTemplateName.isEmpty();
}

bool CanStakeAlignment(const lx::AlignmentQV* alignment, IUserPrompt& prompt) {
  if (!alignment) return false;
  if (AlignmentLength(*alignment) > 0) return true;
  prompt.Tell(PromptKind::Warning, CLoadStr(text::AlignmentWithoutLength), CLoadStr(text::StakingAlignment));
  return false;
}
