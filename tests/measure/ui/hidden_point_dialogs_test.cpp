#include "measure/ui/angle_offset_dialog.h"
#include "measure/ui/line_mode_dialogs.h"
#include "measure/ui/planar_projection_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "setup/setup_record.h"
#include "support/metric_job.h"
#include "support/project_form.h"
#include "support/quiet_shot_store_host.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include "dialog_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = 180 / std::numbers::pi;

class Map : public IShotGridMap {
 public:
  void SetStatusText(const QString& text) override { status = text; }
  void ClearFeedback() override {}
  void InsertMarker(const Pnt&) override {}
  void DrawConstructionLine(const Pnt&, const Pnt&) override {}
  QString status;
};

/// The store dialog answered with OK: it keeps what it was given.
class StoreHost : public QuietShotStoreHost {
 public:
  StoreChoice RunStoreDialog(Pnt& point, int options, Shot& shot, const QString&,
                             const RecordWriter& writeRecord) override {
    if (writeRecord && !writeRecord(point, StoreChoice::SideShot)) return StoreChoice::Cancelled;
    points.push_back(point);
    shots.push_back(shot);
    flags.push_back(options);
    return StoreChoice::SideShot;
  }
  std::vector<Pnt> points;
  std::vector<Shot> shots;
  std::vector<int> flags;
};

class PlaneMap : public IPlaneMap {
 public:
  void ClearConstructionLines() override { lines = 0; }
  void DrawDashedLine(const Pnt&, const Pnt&) override { ++lines; }
  int lines = 0;
};

/// The instrument 1.5 over point S (N -10, E 20, Z 0), its circle on north, targets 1.5 high: a shot's
/// point then lies at the elevation of its vertical component.
struct HiddenPointDialogs : ::testing::Test, MetricJob<Prompt> {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    points.Add("S", -10, 20, 0);
    utility.SetPointLookup(&points);
    controller.SetServices(nullptr, &raw, &utility, nullptr);
    controller.SetSurveyState(&state);
    controller.SetStoreHost(&host, &prompt);
    OccupyFacingNorth(controller.currentSetup, points, utility, "S");
    driver.SetHeight(1.5, 4);
    services = {&controller,
                &driver,
                &utility,
                &raw,
                &map,
                [this](Pnt& point, const std::function<bool(const Pnt&)>& writeRecords) {
                  if (!writeRecords(point)) return false;
                  stored.push_back(point);
                  return true;
                },
                {}};
    services.setMeasureKind = [this](int kind) { measureKind = kind; };
  }
  /// The shot from S to a point at (n, e, z).
  static Shot ShotTo(double n, double e, double z) {
    const double dn = n + 10, de = e - 20;
    const double hd = std::hypot(dn, de);
    return MakeShot(normang(std::atan2(de, dn) * kDegree), std::atan2(hd, z) * kDegree, std::hypot(hd, z));
  }
  /// One modal run of `dialog` in which `script` works it.
  void Run(CKWDialog& dialog, const std::function<void(Screen&)>& script) {
    screens.Expect(dialog.GetTitle(), script);
    dialog.DoModal();
    screens.Finish();
  }

  PointsByName points;
  CSurveyController controller;
  StoreHost host;
  T2 driver;
  Map map;
  ShotGridServices services;
  std::vector<Pnt> stored;
  int measureKind = 0;
  ScreenDriver screens;
};

TEST_F(HiddenPointDialogs, TwoLineIntersectionStoresTheCrossingAtTheMeanGradeWithItsNotes) {
  CLineIntersectDlg dialog(services);
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {ShotTo(0, 0, 10), ShotTo(0, 10, 11), ShotTo(30, 30, 20), ShotTo(20, 30, 20)};
  for (const Shot& shot : shots) {
    Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LineIntersectOk)); });
    Shot measured = shot;
    measured.targetHeight = 1.5;
    measured.slopeDistance = std::hypot(hdist(shot), vdist(shot));
    dialog.PrepareShot(&measured, nullptr, 0, 0);
  }
  Run(dialog, [](Screen& screen) {
    screen.Tap(CLoadStr(text::LineIntersectStore));
    screen.Tap(CLoadStr(text::Close));
  });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NEAR(stored[0].northing, 0, 1e-6);
  EXPECT_NEAR(stored[0].easting, 30, 1e-6);
  EXPECT_NEAR(stored[0].elevation, 16.5, 1e-6);
  QStringList notes = RawLines().filter(QRegularExpression("^--|^SP,"));
  ASSERT_EQ(notes.size(), 6) << notes.join('\n').toStdString();
  EXPECT_EQ(notes[0], "--" + CLoadStr(text::LineIntersectNote));
  EXPECT_TRUE(notes[1].endsWith("--Pnt 1 of Line 1"));
  EXPECT_TRUE(notes[2].endsWith("--Pnt 2 of Line 1"));
  EXPECT_TRUE(notes[3].endsWith("--Pnt 1 of Line 2"));
  EXPECT_TRUE(notes[4].endsWith("--Pnt 2 of Line 2"));
  EXPECT_TRUE(notes[5].startsWith("SP,"));
}

TEST_F(HiddenPointDialogs, ParallelLinesAndALineWithoutLengthStoreNothing) {
  CLineIntersectDlg dialog(services);
  const struct {
    Shot shots[4];
    const Text* message;
  } cases[] = {
      {{ShotTo(0, 0, 1), ShotTo(0, 10, 1), ShotTo(5, 0, 1), ShotTo(5, 10, 1)}, &text::LineIntersectFailure},
      {{ShotTo(0, 0, 1), ShotTo(0, 0, 1), ShotTo(5, 0, 1), ShotTo(15, 10, 1)}, &text::LineWithoutLength},
  };
  for (const auto& c : cases) {
    dialog.PrepareShot(nullptr, nullptr, 0, 1);
    for (const Shot& shot : c.shots) {
      Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LineIntersectOk)); });
      dialog.PrepareShot(&shot, nullptr, 0, 0);
    }
    Run(dialog, [&](Screen& screen) {
      screens.Expect("CPrompt", [&](Screen& message) {
        EXPECT_EQ(message.Message(), CLoadStr(*c.message));
        message.Tap(message.Buttons().value(0));
      });
      screen.Tap(CLoadStr(text::LineIntersectStore));
      EXPECT_TRUE(dialog.Table().AllComplete()) << "the shots stay";
      screen.Tap(CLoadStr(text::Close));
    });
  }
  EXPECT_TRUE(stored.empty());
}

TEST_F(HiddenPointDialogs, LineAngleOffsetSightsTheCornerWithAnglesOnly) {
  CLineAngOffsetDlg dialog(services);
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  const Shot shots[] = {ShotTo(0, 0, 10), ShotTo(0, 10, 11), MakeShot(0, 90, kUndefined)};
  int kinds[3] = {};
  for (int i = 0; i < 3; ++i) {
    Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LineAngleOffsetOk)); });
    kinds[i] = measureKind;
    dialog.PrepareShot(&shots[i], nullptr, 0, 0);
  }
  EXPECT_EQ(kinds[0], 20);
  EXPECT_EQ(kinds[2], 16) << "the corner is sighted with angles only";
  Run(dialog, [](Screen& screen) {
    screen.Tap(CLoadStr(text::LineAngleOffsetStore));
    screen.Tap(CLoadStr(text::Close));
  });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NEAR(stored[0].northing, 0, 1e-6);
  EXPECT_NEAR(stored[0].easting, 20, 1e-6);
  EXPECT_NEAR(stored[0].elevation, 12, 1e-6);
  EXPECT_EQ(RawLines().filter("--Angle Offset").size(), 1);
}

TEST_F(HiddenPointDialogs, LineDistanceOffsetWritesItsSignedOffsets) {
  CLineDistOffsetDlg dialog(services);
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  for (const Shot& shot : {ShotTo(0, 0, 10), ShotTo(0, 10, 11)}) {
    Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LineDistanceOffsetOk)); });
    dialog.PrepareShot(&shot, nullptr, 0, 0);
  }
  Run(dialog, [&](Screen& screen) {
    screen.Type(CLoadStr(text::LineOffsetAlongLabel), "-15");
    EXPECT_EQ(dialog.OffsetEdit(0)->text(), utility.FormatDistance(15)) << "the size only";
    screen.Type(CLoadStr(text::LineOffsetVerticalLabel), "0.3");
    screen.Tap(CLoadStr(text::LineOffsetRight));
    screen.Tap(CLoadStr(text::LineOffsetUp));
    EXPECT_EQ(dialog.SignButton(0)->text(), CLoadStr(text::LineOffsetLeft));
    screen.Tap(CLoadStr(text::LineDistanceOffsetStore));
    EXPECT_DOUBLE_EQ(dialog.Table().offsets[0], 0) << "a stored point clears the offsets";
    screen.Tap(CLoadStr(text::Close));
  });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NEAR(stored[0].easting, -15, 1e-6);
  EXPECT_NEAR(stored[0].elevation, 8.2, 1e-6);
  const QStringList lines = RawLines();
  const int along = lines.indexOf("--" + QSprintf(CLoadStr(text::LineOffsetAlongNote), -15.0));
  ASSERT_GE(along, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[along + 1], "--" + QSprintf(CLoadStr(text::LineOffsetSquareNote), 0.0));
  EXPECT_EQ(lines[along + 2], "--" + QSprintf(CLoadStr(text::LineOffsetVerticalNote), -0.3));
  EXPECT_TRUE(lines[along + 3].startsWith("SP,"));
}

/// The same dialogs under the friendly and the unfriendly project; lengths are in the project's unit, and the
/// circle still reads grid north.
class HiddenPointsUnderProject : public HiddenPointDialogs, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HiddenPointDialogs::SetUp());
    form = FormOf(GetParam());
    UseProject(form, utility);
    controller.currentSetup.backsightAzimuth = form.Direction(0);
  }
  /// The shot in the project's face.
  [[nodiscard]] Shot InFace(const Shot& shot) const { return form.face == 2 ? OtherFace(shot) : shot; }
  ProjectForm form;
};

TEST_P(HiddenPointsUnderProject, LineDistanceOffsetWithPointTwoInTheProjectsFace) {
  CLineDistOffsetDlg dialog(services);
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  for (const Shot& shot : {ShotTo(0, 0, 10), InFace(ShotTo(0, 10, 11))}) {
    Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LineDistanceOffsetOk)); });
    dialog.PrepareShot(&shot, nullptr, 0, 0);
  }
  Run(dialog, [&](Screen& screen) {
    screen.Type(CLoadStr(text::LineOffsetAlongLabel), "15");
    screen.Tap(CLoadStr(text::LineDistanceOffsetStore));
    screen.Tap(CLoadStr(text::Close));
  });
  // 15 on along the line from P1 (E 0, Z 10) through P2 (E 10, Z 11).
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NEAR(stored[0].northing, 0, 1e-6);
  EXPECT_NEAR(stored[0].easting, 15, 1e-6);
  EXPECT_NEAR(stored[0].elevation, 11.5, 1e-6);
}

INSTANTIATE_UNDER_BOTH_PROJECTS(HiddenPointsUnderProject);

TEST_F(HiddenPointDialogs, PerpendicularPointKeepsAMeasuredThirdShotAndRefusesADeletedPoint) {
  CLinePerpPntDlg dialog(services);
  dialog.PrepareShot(nullptr, nullptr, 0, 1);
  for (const Shot& shot : {ShotTo(0, 0, 10), ShotTo(0, 10, 11), ShotTo(3, 14, 0)}) {
    Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::LinePerpendicularOk)); });
    dialog.PrepareShot(&shot, nullptr, 0, 0);
  }
  Run(dialog, [&](Screen& screen) {
    // Leaving the empty name box untouched keeps the measured third shot.
    dialog.NameEdit()->setFocus();
    dialog.NameEdit()->Commit();
    EXPECT_TRUE(dialog.Table().IsComplete(2));
    screen.Tap(CLoadStr(text::LinePerpendicularStore));
    screen.Tap(CLoadStr(text::Close));
  });
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NEAR(stored[0].northing, 0, 1e-6);
  EXPECT_NEAR(stored[0].easting, 14, 1e-6);
  EXPECT_NEAR(stored[0].elevation, 11.4, 1e-6);

  // A stored point named for the third slot, deleted before the store.
  points.Add("7", 3, 14, 50);
  for (const Shot& shot : {ShotTo(0, 0, 10), ShotTo(0, 10, 11)}) dialog.PrepareShot(&shot, nullptr, 0, 0);
  Run(dialog, [&](Screen& screen) {
    screen.Type(CLoadStr(text::LinePerpendicularName), "7");
    EXPECT_TRUE(dialog.ExtraButton()->isEnabled());
    points.points.erase("7");
    screens.Expect("CPrompt", [&](Screen& message) {
      EXPECT_EQ(message.Message(), QSprintf(CLoadStr(text::PointGone), QStringLiteral("7")));
      message.Tap(message.Buttons().value(0));
    });
    screen.Tap(CLoadStr(text::LinePerpendicularStore));
    screen.Tap(CLoadStr(text::Close));
  });
  EXPECT_EQ(stored.size(), 1u);
}

TEST_F(HiddenPointDialogs, AngleOffsetStoresTheRightAngleOffsetWithItsTwoOffsetRecords) {
  CAngleOffsetDlg dialog(controller, utility, &driver);
  dialog.setMeasureKind = [this](int kind) { measureKind = kind; };
  dialog.SetShot(nullptr, kAngleOffset, 1);
  Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePrism)); });
  EXPECT_EQ(measureKind, 20);
  const Shot prism = MakeShot(20, 90, 100.000);
  dialog.SetShot(&prism, kAngleOffset, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_FALSE(dialog.StoreButton()->isEnabled());
    EXPECT_EQ(dialog.Result()->text(), CLoadStr(text::AngleOffsetIncomplete));
    screen.Tap(CLoadStr(text::AngleOffsetMeasurePoint));
  });
  EXPECT_EQ(measureKind, 16);
  const Shot corner = MakeShot(10, 90, kUndefined, 0);
  dialog.SetShot(&corner, kAngleOffset, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_EQ(dialog.Grid()->GetItemText(3, 1), "--");
    EXPECT_EQ(dialog.Result()->text(),
              QSprintf(CLoadStr(text::AngleOffsetResult), utility.FormatDistance(100 * std::sin(10 / kDegree))));
    screen.Tap(CLoadStr(text::AngleOffsetStore));
    EXPECT_EQ(dialog.Result()->text(), CLoadStr(text::AngleOffsetIncomplete)) << "ready for the next point";
    screen.Tap(dialog.CancelButton()->text());
  });
  ASSERT_EQ(host.shots.size(), 1u);
  EXPECT_NEAR(host.shots[0].slopeDistance, 98.481, 0.0005);
  EXPECT_NEAR(host.shots[0].horizontalAngle, 10, 1e-9);
  const QStringList offsets = RawLines().filter(QRegularExpression("^OF,"));
  ASSERT_EQ(offsets.size(), 2) << RawLines().join('\n').toStdString();
  EXPECT_TRUE(offsets[0].startsWith("OF,AR") && offsets[0].endsWith("SD100.0000"));
  EXPECT_TRUE(offsets[1].startsWith("OF,OL") && offsets[1].endsWith("--Right Angle Offset"));
}

TEST_F(HiddenPointDialogs, AShotBeforeEitherMeasureButtonIsThePoints) {
  CAngleOffsetDlg dialog(controller, utility, &driver);
  dialog.SetShot(nullptr, kAngleOffset, 1);
  const Shot corner = MakeShot(10, 90, kUndefined, 0);
  dialog.SetShot(&corner, kAngleOffset, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_FALSE(dialog.Grid()->GetItemText(1, 1).isEmpty()) << "the point's column holds the shot";
    EXPECT_EQ(dialog.Grid()->GetItemText(3, 1), "--");
    EXPECT_TRUE(dialog.Grid()->GetItemText(1, 2).isEmpty());
    screen.Tap(dialog.CancelButton()->text());
  });
}

TEST_F(HiddenPointDialogs, RemoteHeightShowsTheHeightAboveThePrismsFoot) {
  CAngleOffsetDlg dialog(controller, utility, &driver);
  dialog.SetShot(nullptr, kRemoteHeight, 1);
  Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePrism)); });
  const Shot prism = MakeShot(30, 90, 50.000, 1.5);
  dialog.SetShot(&prism, kRemoteHeight, 0);
  Run(dialog, [](Screen& screen) { screen.Tap(CLoadStr(text::AngleOffsetMeasurePoint)); });
  const Shot wire = MakeShot(30, 45, kUndefined, 0);
  dialog.SetShot(&wire, kRemoteHeight, 0);
  Run(dialog, [&](Screen& screen) {
    EXPECT_EQ(dialog.Result()->text(), QSprintf(CLoadStr(text::RemoteHeightResult), utility.FormatDistance(51.5)));
    screen.Tap(CLoadStr(text::AngleOffsetStore));
    screen.Tap(dialog.CancelButton()->text());
  });
  ASSERT_EQ(host.shots.size(), 1u);
  EXPECT_NEAR(host.shots[0].slopeDistance, 70.711, 0.0005);
  EXPECT_DOUBLE_EQ(host.shots[0].targetHeight, 0);
  EXPECT_EQ(host.flags[0] & 0x100, 0x100) << "the height is not edited";
  EXPECT_EQ(RawLines().filter("--Vert Angle Offset").size(), 1);
}

TEST_F(HiddenPointDialogs, ThePlaneDialogShowsItsLineWhileAPointIsPicked) {
  points.Add("A", 10, -50, 0);
  points.Add("B", 10, 50, 0);
  Pnt a, b;
  crds_initPnt(a);
  crds_initPnt(b);
  PlaneMap plane;
  CPlanarProjDlg dialog(a, b, utility, &plane);
  screens.Expect(dialog.GetTitle(), [&](Screen& screen) {
    screen.Type(CLoadStr(text::PlanarPointA), "A");
    screen.Type(CLoadStr(text::PlanarPointB), "B");
    screen.Tap(CLoadStr(text::PlanarPickB));
  });
  EXPECT_EQ(dialog.DoModal(), CPlanarProjDlg::kPickB);
  screens.Finish();
  EXPECT_EQ(plane.lines, 1);
  EXPECT_EQ(a.name, "A");
  EXPECT_DOUBLE_EQ(b.northing, 10);
  // Cleared, the box leaves its point unset.
  CPlanarProjDlg again(a, b, utility, &plane);
  screens.Expect(again.GetTitle(), [&](Screen& screen) {
    EXPECT_EQ(again.NameA()->text(), "A") << "the last plane is offered";
    screen.Type(CLoadStr(text::PlanarPointA), " ");
    EXPECT_TRUE(again.NameA()->text().isEmpty());
    screen.Tap(again.OkButton()->text());
  });
  EXPECT_EQ(again.DoModal(), IdOk);
  screens.Finish();
  EXPECT_EQ(plane.lines, 0);
  EXPECT_FALSE(a.IsDefined());
}

}  // namespace
