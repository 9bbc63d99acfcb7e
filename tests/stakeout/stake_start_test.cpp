#include "stakeout/stake_start.h"

#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"

#include "stake_points_table.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

using Points = StakePointsTable;

/// Records what was shown and started, in order.
class Start : public IStakeStart, public IUserPrompt {
 public:
  bool totalStation = true, receiver = false, autoLocation = false, setup = true, tick = false;
  bool connectOnChoice = false;
  std::optional<Pnt> stationPosition, receiverPosition, target, picked;
  std::optional<int> menuChoice;
  Points points;
  QStringList log;

  bool TotalStationConnected() const override { return totalStation; }
  bool ReceiverActive() const override { return receiver; }
  bool IsAutoLocationOn() const override { return autoLocation; }
  void ChooseInstrument() override {
    log << "choose instrument";
    if (connectOnChoice) receiver = true;
  }
  bool EnsureSetup() override { return setup; }
  std::optional<Pnt> TotalStationPosition() override { return stationPosition; }
  std::optional<Pnt> ReceiverPosition() override { return receiverPosition; }
  std::optional<Pnt> CurrentTarget() const override { return target; }
  NextPointContext NextPoints() override {
    NextPointContext context;
    context.points = &points;
    context.occupiedName = totalStation ? "1" : "";
    context.occupied.name = "1";
    context.occupied.northing = 0;
    context.occupied.easting = 0;
    if (!totalStation) context.occupied = Pnt{};
    context.totalStationConnected = totalStation;
    context.prompt = this;
    return context;
  }
  IUserPrompt& Prompt() override { return *this; }
  void Tell(PromptKind, const QString& message, const QString&) override { log << "tell " + message; }
  bool Ask(const QString& question, const QString&) override {
    log << "ask " + question;
    return false;
  }
  bool TellWithCheckBox(const QString&, const QString& text, const QString&) override {
    log << "box " + text;
    return tick;
  }
  std::optional<Pnt> ChoosePointFromDatabase() override {
    log << "pick";
    return picked;
  }
  void ShowPoint(const QString& name) override { log << "show " + name; }
  void OpenStakeList() override { log << "stake list"; }
  void OpenPointDialog(const Pnt& point) override { log << "point dialog " + point.name; }
  void ShowStakeBar(const Pnt* point) override { log << "bar " + (point ? point->name : QString("-")); }
  void OpenLineDialog(int figureId, bool pick) override {
    log << QString("line %1 %2").arg(figureId).arg(pick ? "pick" : "");
  }
  std::optional<int> StakeModeMenu() override {
    log << "mode menu";
    return menuChoice;
  }
};

Pnt At(double northing, double easting, const QString& name = {}) {
  Pnt point;
  point.name = name;
  point.northing = northing;
  point.easting = easting;
  point.source = PntSource::MainGroup;
  return point;
}

struct Staking : testing::Test {
  CSurveyUtility units;
  StkManager settings{units};
  Start start;
};

}  // namespace

TEST_F(Staking, WithoutAnInstrumentTheChoiceIsOfferedAndNothingStartsUnlessOneConnects) {
  start.totalStation = false;
  EXPECT_FALSE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"tell " + CLoadStr(text::NoInstrument), "choose instrument"}));

  start.log.clear();
  start.connectOnChoice = true;
  start.receiverPosition = At(9, 0);
  start.points.Add("5", 10, 0, 2, 1);
  EXPECT_TRUE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log.last(), "point dialog 5") << "the receiver's position chose the nearest listed point";

  start.setup = false;
  start.log.clear();
  EXPECT_FALSE(StakeNextPoint(settings, nullptr, start)) << "a setup that was not completed starts nothing";
  EXPECT_TRUE(start.log.isEmpty());
}

TEST_F(Staking, AGivenPointIsStakedUnlessItIsRefusedOrTheRestakeDeclined) {
  start.points.Add("1", 0, 0, 1);
  start.points.Add("7", 5, 5, 3);
  start.points.Add("8", 6, 6, 2, 1);
  settings.ShowPointLayoutDlg = 0;
  const Pnt occupied = At(0, 0, "1"), staked = At(5, 5, "7"), listed = At(6, 6, "8");
  EXPECT_FALSE(StakeNextPoint(settings, &occupied, start));
  EXPECT_FALSE(StakeNextPoint(settings, &staked, start));
  EXPECT_TRUE(StakeNextPoint(settings, &listed, start));
  EXPECT_EQ(start.log, (QStringList{"tell " + CLoadStr(text::OccupiedPointRefused),
                                    "ask " + QSprintf(text::AlreadyStaked, QString("7")), "bar 8"}));
}

TEST_F(Staking, AnExhaustedListOpensTheListOrIsTurnedOffAsTheBoxSays) {
  start.stationPosition = At(0, 0);
  start.points.Add("1", 0, 0, 2, 1);  // the occupied point: never offered
  start.points.Add("4", 3, 0, 6);
  EXPECT_FALSE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"box " + CLoadStr(text::StakeListDone), "stake list"}));
  EXPECT_EQ(settings.UseStakeList, 1);

  start.log.clear();
  start.tick = true;
  EXPECT_TRUE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(settings.UseStakeList, 0);
  EXPECT_EQ(start.log, (QStringList{"box " + CLoadStr(text::StakeListDone), "show 4", "point dialog 4"}));
}

TEST_F(Staking, AnEmptyListAsksForPointsRatherThanCallingThemStaked) {
  start.stationPosition = At(0, 0);
  start.points.Add("4", 3, 0, 0);
  EXPECT_FALSE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"box " + CLoadStr(text::StakeListEmpty), "stake list"}));

  start.log.clear();
  start.tick = true;
  EXPECT_TRUE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"box " + CLoadStr(text::StakeListEmpty), "show 4", "point dialog 4"}));
}

TEST_F(Staking, WithNothingLeftThePointListIsOffered) {
  settings.UseStakeList = 0;
  settings.ShowPointLayoutDlg = 0;
  start.points.Add("1", 0, 0, 1);
  start.points.Add("2", 1, 1, 3);
  EXPECT_FALSE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"tell " + CLoadStr(text::NoPointToStake), "pick"}));

  start.log.clear();
  start.picked = At(1, 1, "2");
  EXPECT_TRUE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"tell " + CLoadStr(text::NoPointToStake), "pick", "show 2", "bar 2"}));
}

TEST_F(Staking, WallAndPipeLayoutGoStraightToTheBar) {
  settings.SetStakeMode(static_cast<int>(StakeMode::Pipe));
  EXPECT_TRUE(StakeNextPoint(settings, nullptr, start));
  EXPECT_EQ(start.log, (QStringList{"bar -"})) << "no point chosen and the point dialog skipped";
}

TEST_F(Staking, TheStakeModeIsChosenOnlyWhileAutoLocationIsOn) {
  ChooseStakeMode(settings, start);
  EXPECT_EQ(settings.GetStakeMode(), 1);
  EXPECT_TRUE(start.log.isEmpty());
  start.autoLocation = true;
  settings.SetStakeMode(4);
  ChooseStakeMode(settings, start);
  EXPECT_EQ(settings.GetStakeMode(), 4) << "cancel keeps the mode";
  start.menuChoice = 2;
  ChooseStakeMode(settings, start);
  EXPECT_EQ(settings.GetStakeMode(), 2);

  start.log.clear();
  EXPECT_TRUE(StakeLine(0, true, start));
  EXPECT_EQ(start.log, (QStringList{"line 0 pick"}));
}
