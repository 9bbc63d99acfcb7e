#include "gnss/ui/measure_dialog.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/measure_host.h"
#include "gnss/ui/offset_dialog.h"
#include "gnss/ui/texts.h"
#include "support/key_map_app.h"
#include "support/screen_driver.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "support/project_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QTimeZone>

#include <set>

namespace {

/// The manager, the driver and the program as the measurement sees them; every call is logged.
struct Host : IGnssMeasureHost {
  CSurveyUtility units;
  structProfileG2 profile;
  GnssMeasureSettings settings;
  G2Data latest;
  bool hasData = true;
  bool logging = true;
  bool needsName = false;
  int epochs = 0;
  int completeAt = 5;
  bool notices = false;
  std::vector<bool> staticCalls;
  int suspended = 0;
  QStringList events;
  std::vector<int> sounds;
  std::function<int(Pnt&, int)> storeDialog = [](Pnt& point, int) {
    point.name = "7";
    return 1;
  };
  std::vector<int> storeFlags;
  struct Written {
    Pnt point;
    double trueHeight, measuredHeight;
    RawGnssOffset offset;
    bool stake;
  };
  std::vector<Written> written;
  std::set<QString> stored{"5"};
  QString next = "5";
  bool storeRefused = false;
  std::vector<Pnt> autoStored;
  std::vector<std::array<double, 3>> pairs;
  G2DataStatistics statistics;

  Host() {
    units.SetDistanceUnit(units::kMetre, false);
    profile.AntennaHeight = 2.0;
    profile.AntennaAPCL1 = 113.0;
    profile.tolerances[0].Observations = 5;
    latest.position.solutionType = 2048;
    latest.position.time = QDateTime(QDate(2026, 5, 4), QTime(13, 7, 9), Qt::UTC);
    latest.satellites.pdop = 1.5;
    latest.satellites.satellitesUsed = 9;
    statistics.grid.x = 1000.0;
    statistics.grid.y = 2000.0;
    statistics.grid.z = 100.0;
  }
  bool GetLatestData(G2Data& data) override {
    if (hasData) data = latest;
    return hasData;
  }
  structProfileG2 WorkingProfile() const override { return profile; }
  GnssMeasureSettings Settings() const override { return settings; }
  bool ReceiverNeedsPointName() const override { return needsName; }
  bool IsRawLoggingActive() override { return logging; }
  void WriteEvent(int code, const QString& name, const QString&) override { events << QSprintf("%d %s", code, name); }
  void SetStatic(bool on) override { staticCalls.push_back(on); }
  void SetPositionNotices(bool on) override { notices = on; }
  /// Epochs the receiver has published so far; -1: each notice comes with an epoch of its own.
  long published = -1;
  long taken = 0;
  bool TakeMeasureEpoch(G2Data& data) override {
    if (!hasData || (published >= 0 && taken == published)) return false;
    taken = published >= 0 ? published : taken + 1;
    data = latest;
    return true;
  }
  QString SolutionText(int code) const override { return QSprintf("S%d", code); }
  void ResetOccupation(const structToleranceG2&) override { epochs = 0; }
  int ProcessOccupationEpoch(const G2Data&, G2DataStatistics& out, int) override {
    ++epochs;
    out = statistics;
    out.acceptedEpochs = epochs;
    return epochs >= completeAt ? 1 : 4;
  }
  double ReduceAntennaHeight(int mode) const override {
    return mode == 0 ? profile.AntennaHeight : profile.AntennaHeight + profile.AntennaAPCL1 * 0.001;
  }
  void RunConfigurationSheet() override {}
  void RunRawLoggingDialog() override {}
  CSurveyUtility& Units() override { return units; }
  void TransformPoint(double& easting, double& northing, double&) override {
    easting += 0.5;
    northing += 0.5;
  }
  void SuspendMapRedraws(bool suspend) override { suspended += suspend ? 1 : -1; }
  void PlaySound(int sound) override { sounds.push_back(sound); }
  int RunStorePoint(Pnt& point, int flags, const G2DataStatistics*,
                    const std::function<bool(const Pnt&)>& writeRecords) override {
    storeFlags.push_back(flags);
    const int accepted = storeDialog(point, flags);
    return accepted == 1 && writeRecords && !writeRecords(point) ? 0 : accepted;
  }
  void SetGeodetic(const QString&, const G2DataPosGeod&) override {}
  bool WriteGnssStatistics(const Pnt& point, double trueHeight, double measuredHeight, int, const G2DataStatistics&,
                           const RawGnssOffset& offset, bool stake) override {
    written.push_back({point, trueHeight, measuredHeight, offset, stake});
    return true;
  }
  bool checkPicked = false, checkAccepted = true;
  int checkShots = 0, checkEnds = 0;
  bool GetCheckPoint(Pnt& point) override {
    point.name = "CP1";
    return checkPicked;
  }
  bool RunCheckShot(const Pnt&, const Pnt&) override {
    ++checkShots;
    return checkAccepted;
  }
  void EndCheckShot() override { ++checkEnds; }
  void ShowPairs(double northing, double easting, double elevation) override {
    pairs.push_back({northing, easting, elevation});
  }
  int judgement = kStakeRecordOnly;
  QStringList staking;
  int ShowStakeResults(Pnt& point) override {
    staking << "judge";
    if (judgement == kStakeStore) point.name = "101";
    return judgement;
  }
  bool FillStakeRecord(const Pnt& point) override {
    staking << "record " + point.name;
    return true;
  }
  void AfterStore(const Pnt&) override { staking << "finish"; }
  QString TopoDescription() const override { return "FENCE"; }
  bool TopoFeatureIsLine() const override { return false; }
  void NoteActiveFigure() override {}
  QString NextPointName() const override { return next; }
  void AdvanceNextPointName(const QString& name) override { next = QString::number(name.toInt() + 1); }
  GnssNameRules NameRules() const override { return {}; }
  bool PointExists(const QString& name) const override { return stored.contains(name); }
  bool StoreMeasuredPoint(const Pnt& point, int, const std::function<bool(const Pnt&)>& writeRecords) override {
    if (storeRefused || !writeRecords(point)) return false;
    stored.insert(point.name);
    autoStored.push_back(point);
    return true;
  }
  void AddToLinework(const Pnt&) override {}
};

CGPSMeasureDlg& Measure(Screen& screen) { return static_cast<CGPSMeasureDlg&>(screen.Dialog()); }

TEST(GnssMeasure, OkWaitsForTheCompleteOccupationThenStoresWithBothAntennaHeights) {
  Host host;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    CGPSMeasureDlg& dialog = Measure(screen);
    for (int epoch = 1; epoch <= 4; ++epoch) dialog.OnPositionNotice();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(host.sounds.empty());
    dialog.OnPositionNotice();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(host.sounds, std::vector<int>{2});
    EXPECT_EQ(dialog.Value(CGPSMeasureDlg::kSolution)->text(), "S2048");
    EXPECT_EQ(dialog.Value(CGPSMeasureDlg::kPdop)->text(), "1.50");
    EXPECT_EQ(dialog.Value(CGPSMeasureDlg::kSatellites)->text(), "9");
    EXPECT_EQ(dialog.Value(CGPSMeasureDlg::kSolution)->TextColor(), QColor(0, 128, 0));
    screen.Tap(CLoadStr(text::GnssStore));
  });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeMeasure), 1);
  driver.Finish();

  ASSERT_EQ(host.written.size(), 1u);
  EXPECT_NEAR(host.written[0].trueHeight, 2.113, 1e-9);
  EXPECT_NEAR(host.written[0].measuredHeight, 2.0, 1e-9);
  EXPECT_NEAR(host.written[0].point.easting, 1000.5, 1e-9);  // through the local transformation
  EXPECT_NEAR(host.written[0].point.northing, 2000.5, 1e-9);
  EXPECT_EQ(host.written[0].offset.slopeDistance, 0.0);
  EXPECT_FALSE(host.written[0].stake);
  EXPECT_EQ(host.events, (QStringList{"0 ", "1 7"}));
  EXPECT_EQ(host.staticCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.suspended, 0);
  EXPECT_FALSE(host.notices);
}

/// The measure dialog with its OK open to the test, as any route into it (a key, a timer) reaches it.
class OpenMeasure : public CGPSMeasureDlg {
 public:
  using CGPSMeasureDlg::CGPSMeasureDlg;
  using CGPSMeasureDlg::OnOK;
};

TEST(GnssMeasure, AnOccupationNotCompleteIsStoredByNoRoute) {
  KeyMapApp keys;
  Host host;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    CGPSMeasureDlg& dialog = Measure(screen);
    for (int epoch = 1; epoch <= 3; ++epoch) dialog.OnPositionNotice();
    ASSERT_FALSE(dialog.OkButton()->isEnabled());
    screen.Press(KeyMapApp::kOkKey);  // the key map's "OK in dialogs", with OK greyed
    EXPECT_TRUE(dialog.isVisible());
    static_cast<OpenMeasure&>(dialog).OnOK();  // nor by any other route
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(host.written.empty()) << "GS and EP records of an occupation not complete";
    dialog.OnPositionNotice();
    dialog.OnPositionNotice();
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    screen.Press(KeyMapApp::kOkKey);
  });
  OpenMeasure dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeMeasure), 1);
  driver.Finish();
  EXPECT_EQ(host.written.size(), 1u);
}

TEST(GnssMeasure, CorrectionTooOldShowsTheSolutionDowngradedInRed) {
  Host host;
  host.profile.tolerances[0].Solution = 2048;
  host.latest.correction.age = 30;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    Measure(screen).OnPositionNotice();
    EXPECT_EQ(Measure(screen).Value(CGPSMeasureDlg::kSolution)->text(), "S16");
    EXPECT_EQ(Measure(screen).Value(CGPSMeasureDlg::kSolution)->TextColor(), QColor(255, 0, 0));
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screen.Tap(screen.Buttons().last());
  });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeMeasure), 2);
  driver.Finish();
  // The begin event was written, so the abandoned occupation is closed in the raw log.
  EXPECT_EQ(host.events, (QStringList{"0 ", "2 "}));
}

TEST(GnssMeasure, OffsetPointInFeetConvertsTheMetreOffsetsAndWritesTheObservation) {
  Host host;
  host.units.SetDistanceUnit(units::kFootIntl, false);
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    for (int epoch = 0; epoch < 5; ++epoch) Measure(screen).OnPositionNotice();
    driver.Expect("CGPSOffsetDlg", [](Screen& offsets) {
      offsets.Type(CLoadStr(text::OffsetAzimuth), "90");
      offsets.Type(CLoadStr(text::OffsetHorizontal), "30");
      offsets.Type(CLoadStr(text::OffsetVertical), "40");
      auto& dialog = static_cast<CGPSOffsetDlg&>(offsets.Dialog());
      EXPECT_NEAR(dialog.Horizontal(), 30 * 0.3048, 1e-9);  // held in metres
      EXPECT_NEAR(dialog.Vertical(), 40 * 0.3048, 1e-9);
      offsets.Tap(CLoadStr(text::GnssStore));
    });
    screen.Tap(screen.Dialog().GetAltOkText());
  });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeOffset), 1);
  driver.Finish();

  ASSERT_EQ(host.written.size(), 1u);
  const double feet = 1 / 0.3048;
  const Host::Written& record = host.written[0];
  EXPECT_NEAR(record.point.easting - (1000 * feet + 0.5), 30.0, 1e-6);
  EXPECT_NEAR(record.point.northing - (2000 * feet + 0.5), 0.0, 1e-6);
  EXPECT_NEAR(record.point.elevation - 100 * feet, 40.0, 1e-6);
  EXPECT_NEAR(record.offset.zenith, 36.8699, 1e-4);
  EXPECT_NEAR(record.offset.slopeDistance, 50.0, 1e-9);
  EXPECT_NEAR(record.offset.azimuth, 90.0, 1e-9);
}

// The offset's azimuth is typed as the project shows directions: under the unfriendly project, 0 is due south.
TEST(GnssMeasure, UnfriendlyProjectTheOffsetAzimuthIsTypedAsShown) {
  Host host;
  const ProjectForm form = FormOf(ProjectKind::Unfriendly);
  UseProject(form, host.units);
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    for (int epoch = 0; epoch < 5; ++epoch) Measure(screen).OnPositionNotice();
    driver.Expect("CGPSOffsetDlg", [&](Screen& offsets) {
      offsets.Type(CLoadStr(text::OffsetAzimuth), "0");
      offsets.Type(CLoadStr(text::OffsetHorizontal), "10");
      EXPECT_EQ(offsets.Read(CLoadStr(text::OffsetAzimuth)),
                host.units.FormatAngle(0, 1, units::kGon, units::kGon, -1));
      offsets.Tap(CLoadStr(text::GnssStore));
    });
    screen.Tap(screen.Dialog().GetAltOkText());
  });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeOffset), 1);
  driver.Finish();
  ASSERT_EQ(host.written.size(), 1u);
  // The receiver stands at N 2000 m, E 1000 m, which the local transformation moves by 0.5 in the project's unit;
  // the offset is 10 US survey feet.
  EXPECT_NEAR(host.written[0].point.northing, form.Length(2000) + 0.5 - 10, 1e-6);
  EXPECT_NEAR(host.written[0].point.easting, form.Length(1000) + 0.5, 1e-6);
  EXPECT_NEAR(host.written[0].offset.azimuth, 180, 1e-9);
}

TEST(GnssMeasure, OffsetObservationReplaysToTheStoredPoint) {
  Pnt occupied;
  occupied.northing = 100;
  occupied.easting = 200;
  occupied.elevation = 10;
  const struct {
    double azimuth, horizontal, vertical;
    double shotAzimuth, zenith, slope, dNorth, dEast;
  } cases[] = {
      {90, 30, 40, 90, 36.8699, 50, 0, 30},
      {90, -30, 40, 270, 36.8699, 50, 0, -30},  // a negative H looks the other way
      {0, 0, 5, 0, 0, 5, 0, 0},
      {0, 0, -5, 0, 180, 5, 0, 0},
      {45, 0, 0, 45, 90, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const GnssOffsetResult result = ApplyGnssOffset(occupied, c.azimuth, c.horizontal, c.vertical);
    EXPECT_NEAR(result.shot.azimuth, c.shotAzimuth, 1e-9) << c.horizontal;
    EXPECT_NEAR(result.shot.zenith, c.zenith, 1e-4) << c.horizontal << " " << c.vertical;
    EXPECT_NEAR(result.shot.slopeDistance, c.slope, 1e-9);
    EXPECT_NEAR(result.point.northing - 100, c.dNorth, 1e-9);
    EXPECT_NEAR(result.point.easting - 200, c.dEast, 1e-9);
    EXPECT_NEAR(result.point.elevation - 10, c.vertical, 1e-9);
    // The observation taken from the occupied spot reaches the stored point.
    const double reach = c.slope * std::sin(result.shot.zenith * M_PI / 180);
    const Pnt replayed = dcalc_trav(occupied, result.shot.azimuth, reach);
    EXPECT_NEAR(replayed.easting, result.point.easting, 1e-9);
    EXPECT_NEAR(replayed.northing, result.point.northing, 1e-9);
  }
}

TEST(GnssMeasure, RefusingTheNameAtTheStartLeavesAsCancelWithoutAnAbortEvent) {
  Host host;
  host.needsName = true;
  host.storeDialog = [](Pnt&, int) { return 2; };
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) { Measure(screen).OnPositionNotice(); });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModeMeasure), 2);
  driver.Finish();
  EXPECT_EQ(host.storeFlags, std::vector<int>{0x4060});
  EXPECT_TRUE(host.events.isEmpty());
  EXPECT_FALSE(host.notices);
  EXPECT_EQ(host.staticCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.suspended, 0);
}

TEST(GnssMeasure, AutomaticStoreTakesAFreeNameAndSaysWhenTheStoreRefuses) {
  Host host;
  host.settings.autoStore = true;
  host.settings.autoStats = true;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    for (int epoch = 0; epoch < 5; ++epoch) Measure(screen).OnPositionNotice();
  });
  CGPSMeasureDlg first(host);
  EXPECT_EQ(first.DoModalMode(kGnssModeMeasure), 1);
  driver.Finish();
  ASSERT_EQ(host.autoStored.size(), 1u);
  EXPECT_EQ(host.autoStored[0].name, "6");  // 5 was taken meanwhile
  EXPECT_EQ(host.autoStored[0].description, "FENCE");
  EXPECT_EQ(host.next, "7");
  EXPECT_EQ(host.events.last(), "1 6");

  host.storeRefused = true;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_TRUE(prompt.Message().contains("was not stored")) << prompt.Message().toStdString();
      prompt.Tap("OK");
    });
    for (int epoch = 0; epoch < 5; ++epoch) Measure(screen).OnPositionNotice();
  });
  CGPSMeasureDlg second(host);
  EXPECT_EQ(second.DoModalMode(kGnssModeMeasure), 1);
  driver.Finish();
  EXPECT_EQ(host.written.size(), 1u);  // no records of the refused point
}

TEST(GnssMeasure, PairGetsTheUntransformedMeasuredSide) {
  Host host;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    for (int epoch = 0; epoch < 5; ++epoch) Measure(screen).OnPositionNotice();
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); });
    screen.Tap(screen.Dialog().GetAltOkText());
  });
  CGPSMeasureDlg dialog(host);
  EXPECT_EQ(dialog.DoModalMode(kGnssModePair), 1);
  driver.Finish();
  ASSERT_EQ(host.pairs.size(), 1u);
  EXPECT_EQ(host.pairs[0], (std::array<double, 3>{2000.0, 1000.0, 100.0}));
  EXPECT_TRUE(host.written.empty());
}

TEST(GnssMeasure, ManualStartAndElapsedTime) {
  Host host;
  host.profile.tolerances[0].PostProcess = 1;
  host.profile.tolerances[0].PPUsage = 2;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    CGPSMeasureDlg& dialog = Measure(screen);
    EXPECT_TRUE(dialog.StartButton()->isVisible());
    EXPECT_TRUE(dialog.PostProcessGroup()->isEnabled());
    dialog.StartButton()->click();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screen.Tap(screen.Buttons().last());
  });
  CGPSMeasureDlg dialog(host);
  dialog.DoModalMode(kGnssModeMeasure);
  driver.Finish();

  EXPECT_EQ(FormatElapsedTime(59000), "59 sec");
  EXPECT_EQ(FormatElapsedTime(60000), "1 min");
  EXPECT_EQ(TimeOfDayNumber(QDateTime(QDate(2026, 1, 2), QTime(13, 7, 9), Qt::UTC)), 130709);
  EXPECT_EQ(TimeOfDayNumber(QDateTime()), -10101);
}

TEST(GnssMeasure, TheManagersNoticesReachTheDialogQueued) {
  G2 manager;
  Host host;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    for (int epoch = 0; epoch < 5; ++epoch) emit manager.MeasureDialogNotice();
    EXPECT_EQ(host.epochs, 0);  // queued: handled on the screen's loop, not inside the emit
    QCoreApplication::processEvents();
    EXPECT_EQ(host.epochs, 5);
    screen.Tap(CLoadStr(text::GnssStore));
  });
  EXPECT_EQ(RunGnssMeasurement(manager, host, kGnssModeMeasure, nullptr), 1);
  driver.Finish();
  EXPECT_EQ(host.written.size(), 1u);
}

TEST(GnssMeasure, ASecondNoticeForTheSameEpochAddsNothingToTheOccupation) {
  G2 manager;
  Host host;
  host.published = 0;
  host.completeAt = 2;
  ScreenDriver driver;
  driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
    host.published = 1;
    emit manager.MeasureDialogNotice();
    emit manager.MeasureDialogNotice();  // posted again before the first one was handled
    QCoreApplication::processEvents();
    EXPECT_EQ(host.epochs, 1);
    host.published = 2;
    emit manager.MeasureDialogNotice();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.epochs, 2);
    screen.Tap(CLoadStr(text::GnssStore));
  });
  EXPECT_EQ(RunGnssMeasurement(manager, host, kGnssModeMeasure, nullptr), 1);
  driver.Finish();
}

}  // namespace

TEST(GnssMeasure, AStakedPointGoesToTheStakeoutBarAndItsRecordsAreStakeRecords) {
  const struct {
    int judgement;
    bool storeAccepted;
    QStringList staking;
    std::size_t written;
    QStringList events;
  } cases[] = {
      {kStakeStore, true, {"judge", "record 101", "finish"}, 1, {"0 ", "1 101"}},
      {kStakeStore, false, {"judge"}, 0, {"0 "}},
      {kStakeRecordOnly, true, {"judge", "record ", "finish"}, 1, {"0 ", "1 "}},
      {kStakeRefused, true, {"judge"}, 0, {"0 "}},
  };
  for (const auto& c : cases) {
    Host host;
    host.judgement = c.judgement;
    std::vector<int> flags;
    host.storeDialog = [&](Pnt& point, int given) {
      flags.push_back(given);
      EXPECT_EQ(point.name, "101") << "the bar named the point";
      return c.storeAccepted ? 1 : 0;
    };
    ScreenDriver driver;
    driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
      for (int epoch = 1; epoch <= 5; ++epoch) Measure(screen).OnPositionNotice();
      screen.Tap(CLoadStr(text::GnssStore));
    });
    CGPSMeasureDlg dialog(host);
    EXPECT_EQ(dialog.DoModalMode(kGnssModeStake), 1);
    driver.Finish();
    EXPECT_EQ(host.staking, c.staking) << c.judgement;
    ASSERT_EQ(host.written.size(), c.written) << c.judgement;
    if (c.written) {
      EXPECT_TRUE(host.written[0].stake) << "a GK record, not a GS record";
    }
    EXPECT_EQ(host.events, c.events) << c.judgement;
    if (!flags.empty()) {
      EXPECT_EQ(flags[0] & 0x11, 0x11) << "code kind 1 and the bar's name kept";
    }
  }
}

TEST(GnssMeasure, ACheckShotStoresOnlyWhenThePickedPointsCheckIsAccepted) {
  const struct {
    bool picked, accepted;
    int shots;
    std::size_t written;
    QStringList events;
  } cases[] = {
      {false, true, 0, 0, {"0 ", "1 "}},  // no check point: OK only closes the occupation
      {true, true, 1, 1, {"0 ", "1 7"}},
      {true, false, 1, 0, {"0 ", "1 "}},
  };
  for (const auto& c : cases) {
    Host host;
    host.checkPicked = c.picked;
    host.checkAccepted = c.accepted;
    ScreenDriver driver;
    driver.Expect("CGPSMeasureDlg", [&](Screen& screen) {
      for (int epoch = 1; epoch <= 5; ++epoch) Measure(screen).OnPositionNotice();
      screen.Dialog().OkButton()->click();
    });
    CGPSMeasureDlg dialog(host);
    EXPECT_EQ(dialog.DoModalMode(kGnssModeCheck), 1);
    driver.Finish();
    EXPECT_EQ(host.checkShots, c.shots) << c.picked << c.accepted;
    EXPECT_EQ(host.written.size(), c.written) << c.picked << c.accepted;
    EXPECT_EQ(host.events, c.events) << c.picked << c.accepted;
    EXPECT_EQ(host.checkEnds, 1) << "the check shot is ended in every case";
  }
}

namespace {

/// The offsets under the friendly and the unfriendly project: lengths typed in the project's unit.
class GnssOffset : public testing::TestWithParam<ProjectKind> {};

INSTANTIATE_UNDER_BOTH_PROJECTS(GnssOffset);

}  // namespace

TEST_P(GnssOffset, AMistypedOffsetStaysInItsFieldAndStoreWaitsForIt) {
  CSurveyUtility units;
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, units);
  const QString mistyped = form.TypedLength(2.5) + ".1";
  ScreenDriver driver;
  driver.Expect("CGPSOffsetDlg", [&](Screen& offsets) {
    auto& dialog = static_cast<CGPSOffsetDlg&>(offsets.Dialog());
    offsets.Type(CLoadStr(text::OffsetHorizontal), form.TypedLength(2.5));
    offsets.Type(CLoadStr(text::OffsetHorizontal), mistyped);
    offsets.Tap(CLoadStr(text::GnssStore));
    EXPECT_TRUE(dialog.isVisible()) << "Store closed";
    EXPECT_NEAR(dialog.Horizontal(), 2.5, 1e-6) << "2.5 was replaced with 0";
    EXPECT_EQ(offsets.Read(CLoadStr(text::OffsetHorizontal)), mistyped);
    offsets.Tap("Cancel");
  });
  CGPSOffsetDlg dialog(units);
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
}
