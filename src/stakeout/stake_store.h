#pragma once

/// Storing a staked position: the stake record that the raw file's stake writer reads, the results summary,
/// the choice between storing the point and writing the records only, the name of the stored point, and what
/// follows a store (an offset stake after a slope stake, the design point marked staked, the next target).

#include "platform/survey/shot.h"
#include "platform/survey/survey_state.h"
#include "stakeout/guidance.h"

#include <QString>

#include <functional>

class CSurveyUtility;
class CTDSRaw;
class CSvPnts;

/// The bar's state that the store reads and changes besides the guidance.
struct StakeSession {
  bool fromList = false;                     ///< The design point came from the stake list.
  bool reopenAlignment = false;              ///< The target is the offset stake after a slope stake.
  std::optional<StakeObject> nextAlignment;  ///< The line of that slope stake.
  QString titleText;                         ///< Base title of the target.
  QString offsetTitle;                       ///< Title of the offset stake.
  Pnt offsetPnt;                             ///< The offset point to stake next.
  bool restarting = false;                   ///< Staking ends only to start again on the offset point.
};

/// What the results step decided.
enum class StakeResultChoice : int {
  StoreWithDialog = 0,  ///< Store the point through the store dialog, then the records.
  RecordsOnly = 1,      ///< Write the stake records only.
  Cancelled = 2,        ///< Write nothing.
};

/// How the results dialog ended.
enum class ResultsDialogEnd : int { Ok, Cancel, Other };

/// The summary the results dialog shows.
struct StakeResults {
  QString title;
  QString text;
  bool withinTolerance = false;
};

/// What follows a store.
enum class AfterStoreStep : int {
  StayOnTarget,  ///< The bar stays on the same target.
  EndAndChain,   ///< Staking of this target ends and chains to the next.
  StakeOffset,   ///< Staking restarts at once on `StakeSession::offsetPnt`.
};

/// The screens the store sequence needs; the bar implements it.
class IStakeStoreScreens {
 public:
  virtual ~IStakeStoreScreens() = default;
  /// The results dialog; `footerBox` is offered only within tolerance and tells whether it was ticked.
  virtual ResultsDialogEnd ShowResults(const StakeResults& results, bool& footerBox) = 0;
  /// The store dialog with the named position, which stores the point with the raw records that
  /// `writeRecords` writes, or not at all when they are refused; true when the user stored the point.
  virtual bool StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) = 0;
  /// Offer the offset stake after a slope stake.
  virtual bool AskOffsetStake() = 0;
};

/// The stake list: marks a listed design point staked.
class IStakeList {
 public:
  virtual ~IStakeList() = default;
  virtual void MarkStaked(const QString& name) = 0;
};

/// Fills the survey state's stake record and mode code for a staked position.
void FillStakeRecord(StakeGuidance& guidance, StakeSession& session, const Pnt& position, const StkManager& settings,
                     TscStat& state);

/// The results summary of the record just filled.
[[nodiscard]] StakeResults BuildStakeResults(const StakeGuidance& guidance, const TscStat& state,
                                             const StkManager& settings, const CSurveyUtility& units);

/// The results step: whether the dialog is shown, and what its end means; may turn the results dialog or
/// the store choice off as the footer box asks.
StakeResultChoice DecideStakeResults(const StakeResults& results, StkManager& settings, IStakeStoreScreens& screens);

/// The name of the point stored for a design point: the design name plus `AddToId`, both read as whole
/// numbers (a name that is not one counts 0), or else the next point name.
[[nodiscard]] QString StakedPointName(const Pnt& design, const QString& addToId, const QString& nextPointName);

/// The offset point of an offset stake: on the line at the design station, the offset-stake distance beyond
/// the staked offset, on the staked side, at the staked elevation.
[[nodiscard]] std::optional<Pnt> OffsetStakePoint(const StakeObject& object, const StakeRecord& record);

/// The point stored from an automatic layout on a wall or through a pipe: always the measured position, also
/// when it replaces a stored point of that name.
[[nodiscard]] Pnt AutoLayoutStorePoint(const Pnt& measured, const QString& name, const QString& description);

/// Where a store writes and what it reads.
struct StakeStoreContext {
  StkManager* settings = nullptr;
  const CSurveyUtility* units = nullptr;
  CTDSRaw* raw = nullptr;
  TscStat* state = nullptr;  ///< Its last shot is the observation of the staked position.
  Pnt occupied;
  double instrumentHeightMetres = 0;
  IStakeStoreScreens* screens = nullptr;
  IStakeList* stakeList = nullptr;  ///< Null when there is no list.
  QString nextPointName;            ///< The measurement's next point name.
  QString topoDescription;          ///< The description of the topo bar.
  CSvPnts* points = nullptr;        ///< The project's points; null without a project.
};

/// What follows the store of a staked position whose records are written: the offset stake after a slope
/// stake when the user takes it, the listed design point marked staked, and whether this target ends.
AfterStoreStep AfterStore(StakeGuidance& guidance, StakeSession& session, const StakeStoreContext& context);

/// The store sequence of one staked position; what follows it. Nothing happens for a position without
/// northing or easting, or while a store is running.
AfterStoreStep StoreStakedPoint(StakeGuidance& guidance, StakeSession& session, Pnt position,
                                const StakeStoreContext& context);
