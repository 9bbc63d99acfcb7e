#pragma once

/// Starting a stakeout: the next point (given, from the stake list or the point table, nearest or next in
/// order, from the position of the instrument or of the receiver), a line, and the stake mode. What is
/// started and what is shown belongs to the screens; this decides which, and in what order the user is told
/// or asked.

#include "platform/survey/pnt.h"
#include "stakeout/next_point.h"
#include "stakeout/stake_manager.h"

#include <QString>

#include <optional>

class IUserPrompt;
namespace lx {
class AlignmentQV;
}

/// The instruments and screens that starting a stakeout reaches; the application implements it.
class IStakeStart {
 public:
  virtual ~IStakeStart() = default;

  // The instruments.
  [[nodiscard]] virtual bool TotalStationConnected() const = 0;
  [[nodiscard]] virtual bool ReceiverActive() const = 0;
  [[nodiscard]] virtual bool IsAutoLocationOn() const = 0;
  /// Runs the instrument choice.
  virtual void ChooseInstrument() = 0;
  /// The setup is complete, or the user completed it in the setup flow; always true for GNSS.
  virtual bool EnsureSetup() = 0;
  /// The position of the guidance bar's last shot, else of the instrument bar's last reading; tracking data
  /// is wanted from the driver while it is read.
  virtual std::optional<Pnt> TotalStationPosition() = 0;
  /// The receiver's latest position when it has a fix: grid coordinates in the current distance unit,
  /// through the local transformation.
  virtual std::optional<Pnt> ReceiverPosition() = 0;
  /// The guidance bar's current target, which counts as the last staked point.
  [[nodiscard]] virtual std::optional<Pnt> CurrentTarget() const = 0;
  /// The choice of the next point reads these.
  virtual NextPointContext NextPoints() = 0;

  // The screens.
  virtual IUserPrompt& Prompt() = 0;
  /// A message with a check box; true when the user ticked it.
  virtual bool TellWithCheckBox(const QString& title, const QString& text, const QString& box) = 0;
  /// The user picks a point of the point list; nothing when none was picked.
  virtual std::optional<Pnt> ChoosePointFromDatabase() = 0;
  /// Shows the stored point of that name in the map's point tool; nothing when it is not stored.
  virtual void ShowPoint(const QString& name) = 0;
  virtual void OpenStakeList() = 0;
  virtual void OpenPointDialog(const Pnt& point) = 0;
  /// The guidance bar on the point, taken from the list of points to stake; no point in automatic layout
  /// on walls and through pipes, where the layout chooses its own targets.
  virtual void ShowStakeBar(const Pnt* point) = 0;
  /// The stake line dialog on the figure (0: none); with `pick` and no figure the user picks a line.
  virtual void OpenLineDialog(int figureId, bool pick) = 0;
  /// The stake-mode menu; the mode chosen, nothing when it was cancelled.
  virtual std::optional<int> StakeModeMenu() = 0;
};

/// A total station is connected or a receiver is active; else the user is told and offered the instrument
/// choice, and the test is made again.
[[nodiscard]] bool EnsureStakeInstrument(IStakeStart& start);

/// Starts staking the given point, or the next one when none is given. False when nothing was started.
bool StakeNextPoint(StkManager& settings, const Pnt* point, IStakeStart& start);

/// Opens the stake line dialog on the figure (0: none; with `pick` the user picks one on the map) when an
/// instrument and a setup are there.
bool StakeLine(int figureId, bool pick, IStakeStart& start);

/// While auto-location is on the user chooses the stake mode (cancel keeps it); otherwise it becomes 1.
void ChooseStakeMode(StkManager& settings, IStakeStart& start);

/// The alignment's length: its own, or its elements' when the file gave none.
[[nodiscard]] double AlignmentLength(const lx::AlignmentQV& alignment);
/// The road settings made the alignment a road that can be staked again as it stands: it has a length and,
/// in cross-section mode, the label of its cross-section surface, else a profile and a template name.
[[nodiscard]] bool IsRoadReady(const lx::AlignmentQV& alignment);
/// An alignment may be staked when it has a length; else the user is told so.
bool CanStakeAlignment(const lx::AlignmentQV* alignment, IUserPrompt& prompt);
