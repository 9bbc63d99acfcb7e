// The point-on-wall, pipe-through-wall and results dialogs of the automatic layout, over an engine whose
// instrument is not connected: what they refuse, what they hand the engine, and what they remember.

#include "stakeout/ui/auto_layout_dialogs.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/points_by_name.h"
#include "support/quiet_locator_host.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

/// The store's questions: an existing name takes the next free one.
class StoreHost : public IPointStoreHost {
 public:
  PromptAnswer AskThreeWay(const QString& question, const QString&, const QString&, const QString&) override {
    asked << question;
    return PromptAnswer::Middle;
  }
  QStringList asked;
};

/// The engine's screens, recording how its runs ended.
class EngineHost : public QuietLocatorHost {
 public:
  void SetDesignPoint(const Pnt& d) override { design = d; }
  void RunEnded(int result) override { ended.push_back(result); }
  std::vector<int> ended;
  Pnt design;
};

/// The project as the dialogs see it: stored points and one figure 7 with an arc after its second vertex.
class DialogHost : public IAutoLocDialogHost {
 public:
  const IPointLookup& Points() const override { return points; }
  std::optional<PickedSegmentInfo> ResolveLine(const PickedLine& line) const override {
    const auto found = segments.find(line.vertexIndex);
    if (line.figureId != figureId || found == segments.end()) return std::nullopt;
    return found->second;
  }
  SegmentLookup Segments() const override {
    return [](int) { return std::nullopt; };
  }
  void PickLine(bool pipe) override { picks.push_back(pipe); }

  PointsByName points;
  int figureId = 7;
  std::map<int, PickedSegmentInfo> segments;
  std::vector<bool> picks;
};

PickedSegmentInfo Segment(int type, bool hasNext, int nextKind, Pnt first, Pnt next) {
  PickedSegmentInfo info;
  info.figureType = type;
  info.hasNext = hasNext;
  info.nextKind = nextKind;
  info.first = first;
  info.next = next;
  info.firstName = first.name;
  info.nextName = next.name;
  return info;
}

class AutoLayoutDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    units.SetDistanceUnit(units::kMetre, false);
    stake.SetStakeTolerance(0.0254, 1);
    host.points.Add("D", 1010, 1003, 101);
    host.points.Add("W1", 1010, 990, 100);
    host.points.Add("W2", 1010, 1010, 100);
    host.points.Add("Flat", 1010, 1020, kUndefined);
    host.points.Add("Same", 1010, 990, 102);
    host.segments[1] = Segment(0, true, 0, Record("W1", 1010, 990, 100), Record("W2", 1010, 1010, 100));
    host.segments[2] = Segment(0, true, 2, Record("W2", 1010, 1010, 100), Record("W3", 1000, 1020, 100));
    host.segments[3] = Segment(0, false, 0, Record("W3", 1000, 1020, 100), Pnt());
  }
  /// Shows `dialog` modeless, lets it open, and works it with `script`.
  static void Work(CKWDialog& dialog, const std::function<void(Screen&)>& script) {
    dialog.ShowModeless(true);
    QCoreApplication::processEvents();
    Screen screen(dialog);
    script(screen);
  }
  /// Runs `action`, which must tell `message` once; the user acknowledges it.
  static void ExpectTold(const QString& message, const std::function<void()>& action) {
    ScreenDriver driver;
    driver.Expect("CPrompt", [&](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), message);
      prompt.Tap(prompt.Buttons().value(0));
    });
    action();
    driver.Finish();
  }

  TscStat state;
  CSurveyUtility units{&state};
  StkManager stake{units};
  T2 driver;
  EngineHost engineHost;
  CAutoLocator engine{driver, stake, units, state, engineHost};
  DialogHost host;
};

TEST_F(AutoLayoutDialogs, TheWallDialogRefusesWhatCantGiveAWallAndHandsOverTheNamedOne) {
  CAutoLocWallDlg dialog(&engine, host);
  const Pnt design = host.points.FindPoint("D").value();
  dialog.SetData(engine.GetPipeData(), &design);
  Work(dialog, [&](Screen& screen) {
    // A fresh dialog measures the wall itself: no wall point fields, no line.
    EXPECT_EQ(dialog.GetMode(), 0);
    EXPECT_EQ(screen.Read(CLoadStr(text::WallDesignPoint)), "D");
    EXPECT_FALSE(dialog.FirstPointField()->isVisible());
    EXPECT_FALSE(dialog.PickLineButton()->isVisible());
    screen.Tap(CLoadStr(text::LineByPoints));
    EXPECT_TRUE(dialog.FirstPointField()->isVisible());
  });
  // Each refusal keeps the dialog open with its message.
  const struct {
    const char* design;
    const char* first;
    const char* second;
    QString message;
  } refused[] = {
      {"Nope", "W1", "W2", CLoadStr(text::WallDesignNotStored)},
      {"Flat", "W1", "W2", QSprintf(text::WallDesignNoElevation, QStringLiteral("Flat"))},
      {"D", "Nope", "W2", CLoadStr(text::WallFirstNotStored)},
      {"D", "W1", "Nope", CLoadStr(text::WallSecondNotStored)},
      {"D", "W1", "Same", CLoadStr(text::WallPointsCoincide)},
  };
  for (const auto& c : refused) {
    ExpectTold(c.message, [&] {
      Work(dialog, [&](Screen& screen) {
        screen.Type(CLoadStr(text::WallDesignPoint), c.design);
        screen.Type(CLoadStr(text::WallFirstPoint), c.first);
        screen.Type(CLoadStr(text::WallSecondPoint), c.second);
        screen.Tap(CLoadStr(text::AutoLayoutTitle));
      });
    });
    EXPECT_TRUE(dialog.isVisible()) << c.message.toStdString();
    EXPECT_TRUE(engineHost.ended.empty());
  }
  // Two stored points give the wall; the run starts (and fails on the silent instrument).
  Work(dialog, [&](Screen& screen) {
    screen.Type(CLoadStr(text::WallDesignPoint), "D");
    screen.Type(CLoadStr(text::WallSecondPoint), "W2");
    screen.Tap(CLoadStr(text::AutoLayoutTitle));
  });
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(engineHost.design.name, "D");
  ASSERT_EQ(engineHost.ended.size(), 1u);
  Pnt w1, w2;
  ASSERT_EQ(engine.GetPipeData()->GetWallPoints(w1, w2), 1);
  EXPECT_EQ(w1.easting, 990);
  EXPECT_EQ(w2.easting, 1010);

  // Cancel abandons the run.
  engineHost.ended.clear();
  Work(dialog, [&](Screen&) { dialog.CancelButton()->click(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(engineHost.ended, std::vector<int>{0});
}

TEST_F(AutoLayoutDialogs, APickedLineIsCheckedWhenPickedAndForgottenWhenItsFigureGoes) {
  CAutoLocWallDlg dialog(&engine, host);
  const Pnt design = host.points.FindPoint("D").value();
  dialog.SetData(engine.GetPipeData(), &design);
  Work(dialog, [&](Screen& screen) { screen.Tap(CLoadStr(text::LineByPick)); });
  // Picking hides the dialog and asks the program for a line.
  dialog.PickLineButton()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(host.picks, std::vector<bool>{false});

  const struct {
    int vertex;
    int type;
    QString message;
  } refused[] = {
      {2, 0, CLoadStr(text::WallLineArc)},
      {3, 0, CLoadStr(text::WallLineNoNext)},
      {1, 6, CLoadStr(text::WallLineFromDrawing)},
      {1, 7, CLoadStr(text::WallLineType7)},
  };
  for (const auto& c : refused) {
    host.segments[1].figureType = c.type;
    ExpectTold(c.message, [&] { dialog.SetLine(PickedLine{7, c.vertex}); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.Picked().has_value()) << c.message.toStdString();
    EXPECT_EQ(dialog.GetMode(), 2);
  }
  host.segments[1].figureType = 0;
  dialog.SetLine(PickedLine{7, 1});
  QCoreApplication::processEvents();
  ASSERT_TRUE(dialog.Picked().has_value());
  EXPECT_EQ(engine.GetPipeData()->GetStartName(), "W1");

  // The figure is deleted before OK: the line is forgotten and OK asks for one.
  host.figureId = 8;
  ExpectTold(CLoadStr(text::PickALine),
             [&] { Work(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::AutoLayoutTitle)); }); });
  EXPECT_FALSE(dialog.Picked().has_value());
  EXPECT_TRUE(engineHost.ended.empty());
  EXPECT_EQ(dialog.LineDescription()->text(), CLoadStr(text::NoLinePicked));
}

TEST_F(AutoLayoutDialogs, ThePipeDialogNeedsTwoHeightsApartAndKeepsItsAimChoice) {
  stake.SetStakeMode(static_cast<int>(StakeMode::Pipe));
  CAutoLocPipeDlg dialog(&engine, host);
  const Pnt staked = host.points.FindPoint("W1").value();
  dialog.SetData(engine.GetPipeData(), &staked);
  Work(dialog, [&](Screen& screen) {
    EXPECT_EQ(dialog.GetMode(), 2);
    EXPECT_EQ(screen.Read(CLoadStr(text::PipeFirstPoint)), "W1");
    EXPECT_EQ(screen.Read(CLoadStr(text::PipeSecondPoint)), "");
    screen.Tap(CLoadStr(text::AimAtMiddle));
  });
  const struct {
    const char* first;
    const char* second;
    QString message;
  } refused[] = {
      {"W1", "Nope", CLoadStr(text::PipeEndNotStored)},
      {"W1", "Flat", QSprintf(text::PipePointNoElevation, QStringLiteral("Flat"))},
      {"W1", "Same", CLoadStr(text::PipePointsCoincide)},
  };
  for (const auto& c : refused) {
    ExpectTold(c.message, [&] {
      Work(dialog, [&](Screen& screen) {
        screen.Type(CLoadStr(text::PipeFirstPoint), c.first);
        screen.Type(CLoadStr(text::PipeSecondPoint), c.second);
        screen.Tap(CLoadStr(text::AutoLayoutTitle));
      });
    });
  }
  EXPECT_TRUE(engineHost.ended.empty());
  Work(dialog, [&](Screen& screen) {
    screen.Type(CLoadStr(text::PipeSecondPoint), "D");
    screen.Tap(CLoadStr(text::AutoLayoutTitle));
  });
  EXPECT_EQ(engineHost.ended.size(), 1u);
  EXPECT_EQ(engine.GetPipeData()->GetEndName(), "D");
  EXPECT_EQ(engine.GetPipeData()->IsAimAtMidpoint(), 1);
  // The aim choice survives closing and reopening.
  Work(dialog, [&](Screen&) { dialog.CancelButton()->click(); });
  QCoreApplication::processEvents();
  dialog.SetData(engine.GetPipeData(), nullptr);
  EXPECT_EQ(dialog.GetAimChoice(), 1);
}

TEST_F(AutoLayoutDialogs, TheResultsDialogOffersTheNextNameAndTheLastDescriptionOfItsKind) {
  QTemporaryDir folder;
  Prompt prompt;
  CTDSRaw raw{&prompt};
  StoreHost storeHost;
  CSvPnts store{&prompt, &storeHost, &raw};
  ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, units, prompt));
  Pnt existing = Record("7", 1, 1, 1);
  ASSERT_EQ(store.StorePoint(&existing, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
  engine.GetPipeData()->SetNames("P1", "P2", -1);
  engine.SetPipeDescription("Drain");
  Pnt design = Record("D", 1010, 1003, 101);
  design.description = "Socket";
  for (const int kind : {int(CAutoLocResultsDlg::kPipe), int(CAutoLocResultsDlg::kWall)}) {
    CAutoLocResultsDlg dialog(store, design, "7", nullptr);
    dialog.SetResults(&engine, kind);
    ScreenDriver driver;
    driver.Expect(CLoadStr(kind == CAutoLocResultsDlg::kPipe ? text::PipeResultsTitle : text::WallResultsTitle),
                  [&](Screen& screen) {
                    EXPECT_EQ(screen.Read(CLoadStr(text::ResultsPointName)), "7");
                    EXPECT_EQ(screen.Read(CLoadStr(text::ResultsDescription)),
                              kind == CAutoLocResultsDlg::kPipe ? "Drain" : CLoadStr(text::WallResultDescription));
                    const QString first = dialog.FirstLine()->text();
                    EXPECT_TRUE(first.endsWith(kind == CAutoLocResultsDlg::kPipe ? "P1" : "D")) << first.toStdString();
                    screen.Tap(CLoadStr(text::ResultsStore));
                  });
    EXPECT_EQ(dialog.DoModal(), IdOk);
    driver.Finish();
    QString name, description;
    int overwrite = -1;
    dialog.GetResults(name, description, overwrite);
    EXPECT_EQ(name, "8");
    EXPECT_EQ(overwrite, 0);
    EXPECT_EQ(storeHost.asked.size(), kind == CAutoLocResultsDlg::kPipe ? 1 : 2);
  }
}

}  // namespace
