// The calculation screens on a metric job: what each stores, the raw records and history blocks it writes,
// and the bad inputs that give a message and store nothing.

#include "cogo/point_moves.h"
#include "cogo/texts.h"
#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/cogo_dialogs.h"
#include "cogo/ui/texts.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/cgpoint_qv.h"
#include "platform/base/user_prompt.h"
#include "platform/widgets/button.h"
#include "support/metric_job.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "support/yes_prompt.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using QuietPrompt = YesPrompt;

class NextName : public IStorePointHost {
 public:
  QString NextPointName() const override { return QStringLiteral("50"); }
};

struct Cogo : testing::Test, ICogoHost {
  QTemporaryDir folder;
  QuietPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  CSurveyUtility units;
  NextName storeHost;
  QStringList history;
  int closed = 0;
  double scale = 1;
  std::optional<Pnt> crew;
  ScreenDriver driver;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, units, prompt));
    units.SetDistancePrecision(3, false);
    Put("1", 1000, 1000, 100);
    Put("2", 1000, 1100, 101);
    Put("3", 1100, 1000, 102);
    Put("4", 1100, 1100, kUndefined);
  }
  void Put(const char* name, double n, double e, double z) {
    Pnt point;
    point.name = QString::fromLatin1(name);
    point.northing = n;
    point.easting = e;
    point.elevation = z;
    ASSERT_EQ(store.StorePoint(&point, 0, 0, 1, 0, 0, 1, 0, 0, 0), 1);
  }
  Pnt Stored(const char* name) {
    Pnt point;
    EXPECT_EQ(store.GetPntByName(point, QString::fromLatin1(name)), 1) << name;
    return point;
  }
  QStringList RawLines() {
    QFile file(folder.filePath("Site.raw"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  /// The records of a kind, without their time and the CR of the line ends.
  QStringList Records(const char* kind) {
    QStringList found;
    for (QString line : RawLines())
      if (line.startsWith(QString::fromLatin1(kind) + u',')) found << line.trimmed();
    return found;
  }

  // ---- ICogoHost
  CSurveyUtility& Units() override { return units; }
  CSvPnts& Store() override { return store; }
  IStorePointHost& StoreHost() override { return storeHost; }
  CTDSRaw* Raw() override { return &raw; }
  double ScaleFactor() const override { return scale; }
  void AppendHistory(const QString& block) override { history << block; }
  void CloseBar(CKWToolbar&) override { ++closed; }
  std::optional<Pnt> CrewPosition() const override { return crew; }

  /// Taps a bar's button as the user does: the command goes out once the click is over.
  static void Tap(CCogoBar& bar, int id) {
    ASSERT_TRUE(bar.Button(id));
    ASSERT_TRUE(bar.Button(id)->isEnabled()) << id;
    bar.Button(id)->click();
    QApplication::processEvents();
  }
  static void Type(CCogoBar& bar, const Text& label, const QString& typed) {
    CEditEx* field = bar.Field(label);
    ASSERT_TRUE(field) << label.english;
    field->setText(typed);
    field->Commit();
  }
  /// The next message box says `message`; OK closes it.
  void ExpectMessage(const Text& message) {
    driver.Expect("CPrompt", [message](Screen& screen) {
      const QString fixed = CLoadStr(message).section(u'%', 0, 0);  // the words before a value
      EXPECT_TRUE(screen.Message().startsWith(fixed)) << screen.Message().toStdString();
      screen.Tap("OK");
    });
  }
};

}  // namespace

TEST_F(Cogo, InverseShowsAndRecordsAndRefusesOnePlaceTwice) {
  CInverseToolbar bar(*this);
  Pnt from = Stored("1");
  bar.Start(&from);
  Type(bar, text::CogoTo, "2");
  EXPECT_TRUE(bar.AnswerText().contains(u"100.000m")) << bar.AnswerText().toStdString();
  EXPECT_TRUE(bar.AnswerText().contains(u"90°")) << bar.AnswerText().toStdString();
  EXPECT_DOUBLE_EQ(bar.FirstResult(), 100);
  EXPECT_DOUBLE_EQ(bar.SecondResult(), 90);
  Tap(bar, CCogoBar::kStore);
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].startsWith(u"Inverse\r\nFrom: 1  ")) << history[0].toStdString();
  EXPECT_TRUE(history[0].contains(u"Elevation difference: 1.000m"));

  Type(bar, text::CogoTo, "1");
  EXPECT_EQ(bar.AnswerText(), CLoadStr(text::CogoSamePoints));
  EXPECT_FALSE(bar.HasResult()) << "nothing to hand to a field";
  ExpectMessage(text::CogoSamePoints);
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  EXPECT_EQ(history.size(), 1) << "nothing recorded";
  Tap(bar, CCogoBar::kClose);
  EXPECT_EQ(closed, 1);
}

TEST_F(Cogo, APointDeletedUnderAnOpenToolIsToldAndNothingIsKept) {
  CTravIntersect bar(*this);
  bar.Start();
  bar.SetMethod(CTravIntersect::kDirections);
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, "45");
  Type(bar, text::CogoPointB, "2");
  Type(bar, text::CogoDirectionB, "315");
  ASSERT_EQ(bar.Answers().size(), 1u);
  ASSERT_EQ(store.DeletePoint(store.FindPoint("2"), false), 1);
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), QSprintf(CLoadStr(text::CogoPointMissing), QStringLiteral("2")));
    screen.Tap("OK");
  });
  Tap(bar, CCogoBar::kStore);  // no store dialog follows
  driver.Finish();
  EXPECT_TRUE(Records("SP").isEmpty());
  EXPECT_TRUE(history.isEmpty());
  EXPECT_EQ(store.GetCount(), 3);
}

TEST_F(Cogo, TraverseStoresThePointWithAnObservationRecord) {
  CTravIntersect bar(*this);
  bar.Start();
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, "30");
  Type(bar, text::CogoDistanceA, "100");
  ASSERT_EQ(bar.Answers().size(), 1u);
  driver.Expect("Store Point", [](Screen& screen) {
    EXPECT_EQ(screen.Read("Name"), u"50");
    screen.Tap("Store");
  });
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1086.6025, 1e-4);
  EXPECT_NEAR(stored.easting, 1050, 1e-4);
  EXPECT_EQ(stored.elevation, 100) << "the start's elevation";
  const QStringList ob = Records("OB");
  ASSERT_EQ(ob.size(), 1);
  EXPECT_TRUE(ob[0].startsWith(u"OB,OP1,FP50,AZ30")) << ob[0].toStdString();
  EXPECT_TRUE(ob[0].contains(u"SD100.0000")) << ob[0].toStdString();
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].startsWith(u"Traverse")) << history[0].toStdString();
}

TEST_F(Cogo, ATraverseDirectionTypedBeforeTheUnitsChangeStillPointsTheSameWay) {
  // 30 degrees north is 33.333333 gon, and south azimuths add 200: the field shows 233.333333 gon, and the
  // point computed from it lies where 30 degrees put it, N 1000 + 100 cos 30, E 1000 + 100 sin 30.
  units.SetAnglePrecision(4, false);
  CTravIntersect bar(*this);
  bar.Start();
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, "30");
  Type(bar, text::CogoDistanceA, "100");
  units.SetAngleUnit(units::kGon, false);
  units.SetDirectionType(units::kSouthAzimuth, false);
  CEditEx* direction = bar.Field(text::CogoDirectionA);
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(direction->text(), "233.333333gon");
  bar.Recompute();
  ASSERT_EQ(bar.Answers().size(), 1u);
  EXPECT_NEAR(bar.Answers()[0].northing, 1086.6025, 1e-4);
  EXPECT_NEAR(bar.Answers()[0].easting, 1050, 1e-4);
}

/// The calculations under the friendly and the unfriendly project: directions and lengths typed in its form.
class CogoUnderProject : public Cogo, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Cogo::SetUp());
    form = FormOf(GetParam());
    UseProject(form, units);
  }
  ProjectForm form;
};

TEST_P(CogoUnderProject, TraverseStoresThePointWhereItsTypedDirectionPoints) {
  CTravIntersect bar(*this);
  bar.Start();
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, form.TypedDirection(30));
  Type(bar, text::CogoDistanceA, form.TypedLength(100));
  ASSERT_EQ(bar.Answers().size(), 1u);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1000 + form.Length(86.6025), 1e-3);
  EXPECT_NEAR(stored.easting, 1000 + form.Length(50), 1e-3);
}

TEST_P(CogoUnderProject, InverseShowsAndRecordsTheDirectionInTheProjectsForm) {
  CInverseToolbar bar(*this);
  Pnt from = Stored("1");
  bar.Start(&from);
  Type(bar, text::CogoTo, "2");  // due east
  const QString east = bar.SecondResultText();
  const QRegularExpression shown(form.Unfriendly() ? QStringLiteral("^300(\\.0+)?gon$")
                                                   : QStringLiteral("^90°00'00\"$"));
  EXPECT_TRUE(shown.match(east).hasMatch()) << east.toStdString();
  EXPECT_DOUBLE_EQ(bar.SecondResult(), 90) << "handed on as the north azimuth";
  EXPECT_TRUE(bar.AnswerText().contains(east)) << bar.AnswerText().toStdString();
  // The direction handed to a field reads back as the same direction.
  EXPECT_NEAR(units.ParseDirection(bar.SecondResultText(), false).value_or(-1), 90, 1e-9);
  Tap(bar, CCogoBar::kStore);
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].contains(east)) << history[0].toStdString();
}

TEST_P(CogoUnderProject, IntersectionOfTwoTypedDirectionsStoresTheirMeeting) {
  CTravIntersect bar(*this);
  bar.Start();
  bar.SetMethod(CTravIntersect::kDirections);
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, form.TypedDirection(45));
  Type(bar, text::CogoPointB, "2");
  Type(bar, text::CogoDirectionB, form.TypedDirection(315));
  ASSERT_EQ(bar.Answers().size(), 1u);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1050, 1e-6);
  EXPECT_NEAR(stored.easting, 1050, 1e-6);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(CogoUnderProject);

// Quadrant bearings: the inverse shows one, and a bearing typed as the crew writes it is the direction it names.
TEST_F(Cogo, UnderQuadrantBearingsTheInverseShowsABearingAndATypedBearingPoints) {
  units.SetDirectionType(units::kQuadrantBearing, false);
  CInverseToolbar inverse(*this);
  Pnt from = Stored("4");
  inverse.Start(&from);
  Type(inverse, text::CogoTo, "1");  // south-west
  EXPECT_TRUE(inverse.SecondResultText().startsWith(u'S')) << inverse.SecondResultText().toStdString();
  EXPECT_TRUE(inverse.SecondResultText().endsWith(u'W')) << inverse.SecondResultText().toStdString();
  EXPECT_NEAR(units.ParseDirection(inverse.SecondResultText(), false).value_or(-1), 225, 1e-9);

  CTravIntersect bar(*this);
  bar.Start();
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDirectionA, "S30W");
  Type(bar, text::CogoDistanceA, "100");
  ASSERT_EQ(bar.Answers().size(), 1u);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1000 - 86.6025, 1e-4);
  EXPECT_NEAR(stored.easting, 1000 - 50, 1e-4);
  const QStringList ob = Records("OB");
  ASSERT_EQ(ob.size(), 1);
  EXPECT_TRUE(ob[0].startsWith(u"OB,OP1,FP50,AZ210")) << "the record keeps the north azimuth: " << ob[0].toStdString();
}

TEST_F(Cogo, IntersectionsTheSecondAnswerAndTheRefusals) {
  CTravIntersect bar(*this);
  bar.Start();
  bar.SetMethod(CTravIntersect::kDistances);
  Type(bar, text::CogoPointA, "1");
  Type(bar, text::CogoDistanceA, "60");
  Type(bar, text::CogoPointB, "2");
  Type(bar, text::CogoDistanceB, "80");
  ASSERT_EQ(bar.Answers().size(), 2u);
  Tap(bar, CCogoBar::kOther);
  EXPECT_EQ(bar.Chosen(), 1);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  // 60-80-100: the second answer is left of the line from 1 to 2 (eastward), so north of it.
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1048, 1e-6);
  EXPECT_NEAR(stored.easting, 1036, 1e-6);
  EXPECT_EQ(Records("SP").size(), 1) << "an intersection is written as a stored point";

  // Circles that don't meet, and parallel directions: a message, no store dialog, nothing stored.
  Type(bar, text::CogoDistanceB, "30");
  EXPECT_EQ(bar.AnswerText(), CLoadStr(text::CogoNoMeeting));
  ExpectMessage(text::CogoNoMeeting);
  Tap(bar, CCogoBar::kStore);
  bar.SetMethod(CTravIntersect::kDirections);
  Type(bar, text::CogoDirectionA, "0");
  Type(bar, text::CogoDirectionB, "180");
  EXPECT_EQ(bar.AnswerText(), CLoadStr(text::CogoParallel));
  ExpectMessage(text::CogoParallel);
  Tap(bar, CCogoBar::kStore);
  driver.Finish();
  EXPECT_EQ(Records("SP").size(), 1);
  EXPECT_EQ(history.size(), 1);
}

TEST_F(Cogo, StationOffsetAndThePointsAtOffsetsOfTheSameLine) {
  units.StationFormat = units::kStationPlusThree;  // stations shown and typed as the project writes them
  COffsetX offsets(*this);
  offsets.Start();
  EXPECT_EQ(offsets.StartStationText(), u"0+000.000");
  Type(offsets, text::CogoStart, "1");
  Type(offsets, text::CogoEnd, "2");
  Type(offsets, text::CogoStartStation, "1+000");
  Type(offsets, text::CogoPoint, "3");
  EXPECT_TRUE(offsets.AnswerText().contains(u"Station 1+000.000   Offset 100.000m left"))
      << offsets.AnswerText().toStdString();
  Tap(offsets, CCogoBar::kStore);
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].contains(u"Station: 1+000.000")) << history[0].toStdString();

  CBaselineToolbar baseline(*this);
  baseline.Start(offsets.StartName(), offsets.EndName(), offsets.StartStationText());
  Type(baseline, text::CogoStation, "1+025");
  Type(baseline, text::CogoOffset, "-5");
  ASSERT_TRUE(baseline.Computed());
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  Tap(baseline, CCogoBar::kStore);
  driver.Finish();
  const Pnt stored = Stored("50");
  EXPECT_NEAR(stored.northing, 1005, 1e-6);
  EXPECT_NEAR(stored.easting, 1025, 1e-6);
  ASSERT_EQ(Records("SP").size(), 1);
  EXPECT_TRUE(Records("SP")[0].startsWith(u"SP,PN50,N 1005.0000,E 1025.0000")) << Records("SP")[0].toStdString();
}

TEST_F(Cogo, InverseToTheCrewWaitsForAPositionAndFollowsIt) {
  CInvertTool bar(*this);
  bar.Start(QStringLiteral("1"));
  EXPECT_EQ(bar.AnswerText(), CLoadStr(text::CogoNoCrew));
  Pnt there;
  there.northing = 1000;
  there.easting = 1030;
  crew = there;
  bar.PositionChanged();
  EXPECT_TRUE(bar.AnswerText().contains(u"30.000m")) << bar.AnswerText().toStdString();
  Tap(bar, CCogoBar::kStore);
  EXPECT_EQ(history.size(), 1);
}

TEST_F(Cogo, AreaOfPointsWithAnArcAndTooFewPoints) {
  CAreaCalcDlg dialog(*this);
  driver.Expect("Area", [](Screen&) {});
  dialog.ShowModeless(true);
  QApplication::processEvents();
  dialog.AddVertex("1", cogo::VertexKind::Corner);
  dialog.AddVertex("2", cogo::VertexKind::Corner);
  EXPECT_EQ(dialog.AnswerText(), CLoadStr(text::CogoTooFewPoints));
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::CogoTooFewPoints));
    screen.Tap("OK");
  });
  Screen(dialog).Tap("Record");
  QApplication::processEvents();
  driver.Finish();
  EXPECT_TRUE(history.isEmpty());
  // The square 1-2-4-3 with its north side bowed out through (1150, 1050): 10000 + half a circle of radius 50.
  Put("9", 1150, 1050, kUndefined);
  dialog.AddVertex("4", cogo::VertexKind::Corner);
  dialog.AddVertex("9", cogo::VertexKind::ArcThrough);
  dialog.AddVertex("3", cogo::VertexKind::Corner);
  EXPECT_TRUE(dialog.AnswerText().startsWith(u"Area 13926.991m²")) << dialog.AnswerText().toStdString();
  Screen(dialog).Tap("Record");
  QApplication::processEvents();
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].contains(u"Points: 1, 2, 4, arc through 9, 3")) << history[0].toStdString();
  ExpectMessage(text::CogoPointMissing);
  dialog.AddVertex("77", cogo::VertexKind::Corner);
  driver.Finish();
  EXPECT_EQ(dialog.VertexCount(), 5) << "a name the project lacks is told and not added";
  dialog.HideModeless();
}

TEST_F(Cogo, TriangleBothAnswersAndTheImpossibleOne) {
  CTriangleDlg dialog(*this);
  driver.Expect("Triangle", [](Screen&) {});
  dialog.ShowModeless(true);
  QApplication::processEvents();
  const auto type = [&dialog](const char* label, const char* typed) {
    for (CEditEx* field : dialog.findChildren<CEditEx*>())
      if (field->accessibleName() == QString::fromLatin1(label)) {
        field->setText(QString::fromLatin1(typed));
        field->Commit();
      }
  };
  type("Side a", "8");
  type("Side b", "10");
  type("Angle A", "40");
  ASSERT_EQ(dialog.Answers().size(), 2u);
  EXPECT_TRUE(dialog.AnswerText().contains(u"c 12.423m")) << dialog.AnswerText().toStdString();
  Screen(dialog).Tap("Other answer");
  QApplication::processEvents();
  EXPECT_TRUE(dialog.AnswerText().contains(u"c 2.898m")) << dialog.AnswerText().toStdString();
  Screen(dialog).Tap("Record");
  QApplication::processEvents();
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].contains(u"Solution 2")) << "both triangles go to the history";
  type("Side b", "20");
  EXPECT_EQ(dialog.AnswerText(), CLoadStr(text::CogoBadTriangle));
  ExpectMessage(text::CogoBadTriangle);
  Screen(dialog).Tap("Record");
  QApplication::processEvents();
  driver.Finish();
  EXPECT_EQ(history.size(), 1);
  dialog.HideModeless();
}

TEST_F(Cogo, RotateMovesOnlyTheChosenPointsAndAsksBeforeStartingAgain) {
  CPageRotTrans page(*this);
  driver.Expect("Rotate, Translate, Scale", [](Screen&) {});
  page.ShowModeless(true);
  QApplication::processEvents();
  ASSERT_TRUE(page.SetSourceGrid({"2", "3"}));
  const auto type = [&page](const char* label, const char* typed) {
    for (CEditEx* field : page.findChildren<CEditEx*>())
      if (field->accessibleName() == QString::fromLatin1(label)) {
        field->setText(QString::fromLatin1(typed));
        field->Commit();
      }
  };
  type("About point", "1");
  type("Rotation", "30");
  type("Scale", "1.0001");
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), QSprintf(CLoadStr(text::CogoMovedCount), 2));
    screen.Tap("OK");
  });
  EXPECT_EQ(page.Apply(false), 2);
  driver.Finish();
  const Pnt two = Stored("2"), three = Stored("3"), one = Stored("1"), four = Stored("4");
  // 2 lay 100 m east of 1: turned 30 degrees clockwise it lies at azimuth 120, 100.01 m away.
  EXPECT_NEAR(two.northing, 1000 - 50.005, 1e-6);
  EXPECT_NEAR(two.easting, 1000 + 100.01 * std::sqrt(3.0) / 2, 1e-6);
  EXPECT_NEAR(three.northing, 1000 + 100.01 * std::sqrt(3.0) / 2, 1e-6);
  EXPECT_NEAR(three.easting, 1050.005, 1e-6);
  EXPECT_EQ(two.elevation, 101);
  EXPECT_EQ(one.northing, 1000) << "the pivot was not chosen";
  EXPECT_EQ(four.northing, 1100);
  EXPECT_EQ(Records("AP").size(), 2);
  ASSERT_EQ(history.size(), 1);

  ASSERT_TRUE(page.SetSourceGrid({"4"})) << "the page started again after its move";
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::CogoRestartQuestion));
    screen.Tap("No");
  });
  EXPECT_FALSE(page.SetSourceGrid({"1"}));
  driver.Finish();
  EXPECT_EQ(page.ChosenNames(), QStringList{"4"}) << "kept";

  // A chosen point deleted meanwhile: nothing at all moves.
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  ASSERT_TRUE(page.SetSourceGrid({"4", "1"}));
  driver.Finish();
  ASSERT_EQ(store.DeletePoint(store.FindPoint("4"), false), 1);
  type("Rotation", "10");
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().endsWith(u": 4")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_EQ(page.Apply(false), -1);
  driver.Finish();
  EXPECT_EQ(Stored("1").northing, 1000);
  EXPECT_EQ(Records("AP").size(), 2);
  page.HideModeless();
}

TEST_F(Cogo, APointWhoseMoveTheTableRefusesKeepsItsPosition) {
  cogo::Transform transform;
  transform.shiftNorth = 1e30;  // no field of the table holds it
  const cogo::MoveResult result = cogo::MovePoints(store, &raw, {"2"}, transform);
  EXPECT_EQ(result.moved, 0);
  EXPECT_EQ(store.FindPoint("2")->getNorthing(), 1000) << "as the table still has it";
  EXPECT_TRUE(Records("AP").isEmpty());
}

TEST_F(Cogo, OneMovedPointIsAskedForAndToldOfInTheSingular) {
  CPageRotTrans page(*this);
  driver.Expect("Rotate, Translate, Scale", [](Screen&) {});
  page.ShowModeless(true);
  QApplication::processEvents();
  ASSERT_TRUE(page.SetSourceGrid({"2"}));
  for (CEditEx* field : page.findChildren<CEditEx*>()) {
    if (field->accessibleName() == u"About point") field->setText("1");
    if (field->accessibleName() == u"Rotation") field->setText("90");
    field->Commit();
  }
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::CogoApplyQuestionOne));
    screen.Tap("Yes");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::CogoMovedOne));
    screen.Tap("OK");
  });
  EXPECT_EQ(page.Apply(true), 1);
  driver.Finish();
  EXPECT_NEAR(Stored("2").northing, 900, 1e-6) << "100 m east of 1, turned a quarter clockwise";
}

TEST_F(Cogo, CalculatorHandsItsValueToTheField) {
  CCalculatorDlg calculator;
  calculator.SetInitialText("2*(3+4)");
  calculator.SetMode(1);
  driver.Expect("Calculator", [&calculator](Screen& screen) {
    EXPECT_EQ(calculator.DisplayText(), u"= 14");
    calculator.PressKey("+");
    calculator.PressKey("sqrt");
    calculator.PressKey("9");
    calculator.PressKey(")");
    EXPECT_EQ(calculator.EntryText(), u"14+sqrt(9)");
    screen.Tap("Use");
  });
  EXPECT_EQ(calculator.DoModal(), 1);
  driver.Finish();
  EXPECT_EQ(calculator.GetResult(), u"17");
  calculator.SetInitialText("1/0");
  driver.Expect("Calculator", [&calculator](Screen& screen) {
    EXPECT_EQ(calculator.DisplayText(), CLoadStr(text::CogoCalcDomain));
    screen.Tap("Cancel");
  });
  calculator.DoModal();
  driver.Finish();
  EXPECT_TRUE(calculator.GetResult().isEmpty());
}

TEST_F(Cogo, OneCalculatorOpenedOnItsOwnAndForAFieldShowsTheButtonsOfEachAndEnterWorksItOut) {
  CCalculatorDlg calculator;
  const auto shows = [](Screen& screen, const QString& caption) { return screen.Button(caption) != nullptr; };
  calculator.SetMode(0);
  driver.Expect("Calculator", [&](Screen& screen) {
    EXPECT_TRUE(shows(screen, "Close"));
    EXPECT_FALSE(shows(screen, "Cancel")) << "on its own, Close alone ends it";
    EXPECT_FALSE(shows(screen, "Use"));
    screen.Type("Expression", "2+3");
    screen.Field("Expression")->setFocus();
    screen.Press(Qt::Key_Return);
    EXPECT_EQ(calculator.DisplayText(), u"= 5") << "Enter works the entry out";
    EXPECT_EQ(QApplication::focusWidget(), screen.Field("Expression"));
    screen.Tap("Close");
  });
  calculator.DoModal();
  driver.Finish();

  // Opened next from a field: Use and Cancel, and Cancel ends it with an empty entry.
  calculator.SetInitialText({});
  calculator.SetMode(1);
  driver.Expect("Calculator", [&](Screen& screen) {
    EXPECT_TRUE(shows(screen, "Use"));
    EXPECT_FALSE(shows(screen, "Close"));
    screen.Tap("Cancel");
  });
  EXPECT_EQ(calculator.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_TRUE(calculator.GetResult().isEmpty());
}

TEST_P(CogoUnderProject, ABaselineValueThatDoesNotReadStoresNoPointAndSaysWhy) {
  const QString mistyped = form.TypedLength(1.2) + ".3";
  CBaselineToolbar baseline(*this);
  baseline.Start("1", "2", {});
  Type(baseline, text::CogoStation, form.TypedLength(25));
  Type(baseline, text::CogoOffset, mistyped);
  EXPECT_FALSE(baseline.Computed()) << "a point at offset 0";
  EXPECT_TRUE(baseline.AnswerText().endsWith(mistyped)) << baseline.AnswerText().toStdString();
  QString told;
  driver.Expect("CPrompt", [&](Screen& screen) {
    told = screen.Message();
    screen.Tap("OK");
  });
  Tap(baseline, CCogoBar::kStore);
  driver.Finish();
  EXPECT_TRUE(told.endsWith(mistyped)) << told.toStdString();
  EXPECT_TRUE(Records("SP").isEmpty()) << "point 50 was stored at offset 0";
  // An empty offset is on the line.
  Type(baseline, text::CogoOffset, "");
  ASSERT_TRUE(baseline.Computed());
  EXPECT_NEAR(baseline.Computed()->northing, 1000, 1e-9);
}

TEST_F(Cogo, TheTriangleAnglesAndTheRotationAreTheSameAnglesAfterTheAngleUnitChangesWhileTheyAreOpen) {
  CTriangleDlg triangle(*this);
  CPageRotTrans page(*this);
  driver.Expect("Triangle", [](Screen&) {});
  triangle.ShowModeless(true);
  QApplication::processEvents();
  driver.Expect("Rotate, Translate, Scale", [](Screen&) {});
  page.ShowModeless(true);
  QApplication::processEvents();
  const auto field = [](QWidget& screen, const char* label) -> CEditEx* {
    for (CEditEx* edit : screen.findChildren<CEditEx*>())
      if (edit->accessibleName() == QString::fromLatin1(label)) return edit;
    return nullptr;
  };
  const auto type = [](CEditEx* edit, const char* typed) {
    edit->setText(QString::fromLatin1(typed));
    edit->Commit();
  };
  CEditEx* angleA = field(triangle, "Angle A");
  CEditEx* rotation = field(page, "Rotation");
  ASSERT_TRUE(angleA && rotation);
  type(field(triangle, "Side a"), "8");
  type(field(triangle, "Side b"), "10");
  type(angleA, "40");
  type(rotation, "30");
  const QString answer = triangle.AnswerText();
  ASSERT_TRUE(answer.contains(u"c 12.423m")) << answer.toStdString();

  units.SetDirectionType(units::kSouthAzimuth, false);
  EXPECT_EQ(angleA->text(), "40") << "an angle has no direction type";
  for (int unit : {units::kGon, units::kDegrees, units::kGon}) {
    units.SetAngleUnit(unit, false);
    EXPECT_NEAR(units.ParseAngle(angleA->text(), 0, 0, false, nullptr, false, false, true).value_or(0), 40, 1e-6)
        << angleA->text().toStdString();
    EXPECT_NEAR(units.ParseAngle(rotation->text(), 0, 0, false, nullptr, false, false, true).value_or(0), 30, 1e-6)
        << rotation->text().toStdString();
    EXPECT_TRUE(triangle.AnswerText().contains(u"c 12.423m")) << triangle.AnswerText().toStdString();
  }
  driver.Finish();
  triangle.HideModeless();
  page.HideModeless();
}
