// The two screens that set a base receiver's position, on a host that converts with a flat grid: 1 m of
// northing per 1e-5 degree of latitude, 1 m of easting per 1e-5 degree of longitude.
#include "gnss/ui/reference_dialogs.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/widgets/button.h"
#include "support/flat_grid.h"
#include "support/key_map_app.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <deque>

namespace {

constexpr double kDegreesPerMetre = kFlatGridDegreesPerMetre;

struct Records {
  QString name;  ///< "-" when none was given
  double latitude = 0, longitude = 0, height = 0;
};

class FakeHost : public FlatGridHost<IReferenceHost> {
 public:
  FakeHost() {
    units.SetDistanceUnit(units::kMetre, false);
    profile.tolerances[0].SVs = 5;
  }
  bool GetLatestData(G2Data& data) override {
    if (!hasData) return false;
    data = latest;
    return true;
  }
  structProfileG2& Profile() override { return profile; }
  std::optional<double> DistanceBetween(double latitude1, double longitude1, double height1, double latitude2,
                                        double longitude2, double height2) override {
    const double dn = (latitude1 - latitude2) / kDegreesPerMetre, de = (longitude1 - longitude2) / kDegreesPerMetre;
    return std::sqrt(dn * dn + de * de + (height1 - height2) * (height1 - height2));
  }
  double ReduceAntennaHeight(int kind) override { return kind == 1 ? 1.6 : 1.5; }
  void StopRoverLink() override { ++linkStops; }
  void SetReferencePositionSet() override { ++referenceSet; }
  void SetPositionNotices(bool on) override { notices = on; }
  bool TakeNotice(G2Data& data) override { return GetLatestData(data); }
  void ResetOccupation(const structToleranceG2& mode) override { tolerance = mode; }
  int ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics) override {
    if (snapshot.satellites.satellitesUsed < tolerance.SVs) {
      statistics.toleranceStatus = "Too few satellites";
      return 4;
    }
    return 1;
  }
  void PromptLinkSettings() override { ++linkPages; }
  void RunAntennaPage() override { ++antennaPages; }
  void SaveSettings() override { ++saves; }
  CSurveyUtility& Units() override { return units; }
  bool IsLocalTransformationInForce() override { return transformation; }
  std::optional<ReferencePoint> FindPoint(const QString& name) override {
    for (const ReferencePoint& point : points)
      if (point.name == name) return point;
    return std::nullopt;
  }
  int RunStorePoint(Pnt& point, const QString&) override {
    if (storeAnswer.empty()) return 0;
    point.name = storeAnswer.front();
    storeAnswer.pop_front();
    stored.push_back(point);
    return 1;
  }
  void SetGeodetic(const QString& name, double latitude, double longitude, double height) override {
    geodetic.push_back({name, latitude, longitude, height});
  }
  void WriteReferenceRecords(const Pnt* point, double trueHeight, double, double latitude, double longitude,
                             double height) override {
    records.push_back({point ? point->name : QStringLiteral("-"), latitude, longitude, height});
    lastTrueHeight = trueHeight;
  }
  bool LocalizeOnKnownPoint(const Pnt& known, const Pnt& measured, double, double, double) override {
    pairs.emplace_back(known.name, measured.name);
    return localizes;
  }
  void PickPointOnMap(const QString&, std::function<void(std::optional<ReferencePoint>)> picked) override {
    pick = std::move(picked);
  }

  G2Data Epoch(double latitude, double longitude, double height, int satellites = 9) {
    G2Data data;
    data.position.geodetic.latitude = latitude;
    data.position.geodetic.longitude = longitude;
    data.position.geodetic.height = height;
    data.satellites.satellitesUsed = satellites;
    return data;
  }
  /// The profile's reference position, and the receiver reporting that position.
  void StandOnReference(double latitude, double longitude, double height) {
    profile.ReferenceLatitude = latitude;
    profile.ReferenceLongitude = longitude;
    profile.ReferenceHeight = height;
    hasData = true;
    latest = Epoch(latitude, longitude, height);
  }
  void Notice(CGPSDlgRefAuto& dialog, const G2Data& data) {
    latest = data;
    hasData = true;
    dialog.OnPositionNotice();
  }

  CSurveyUtility units;
  structProfileG2 profile;
  structToleranceG2 tolerance;
  G2Data latest;
  bool hasData = false, transformation = false, notices = false, localizes = true;
  int linkStops = 0, referenceSet = 0, linkPages = 0, antennaPages = 0, saves = 0;
  std::vector<ReferencePoint> points;
  std::deque<QString> storeAnswer;
  std::vector<Pnt> stored;
  std::vector<Records> geodetic, records;
  std::vector<std::pair<QString, QString>> pairs;
  std::function<void(std::optional<ReferencePoint>)> pick;
  double lastTrueHeight = 0;
};

/// Shows the modeless screen with `driver` watching, so that its opening is expected.
void Show(ScreenDriver& driver, CKWDialog& dialog, const char* name) {
  driver.Expect(name, [](Screen&) {});
  dialog.ShowModeless(true);
  QCoreApplication::processEvents();
}

void Answer(ScreenDriver& driver, const Text& message, const char* button) {
  driver.Expect("CPrompt", [&message, button](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(message));
    prompt.Tap(button);
  });
}

}  // namespace

TEST(RefAuto, AveragesAcceptedEpochsPlainlyAndSetsTheReferenceHere) {
  FakeHost host;
  CGPSDlgRefAuto dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefAuto");
  dialog.Start(0);
  EXPECT_EQ(host.linkStops, 1);
  EXPECT_TRUE(host.notices);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.LatitudeField()->text().isEmpty());
  host.Notice(dialog, host.Epoch(47.0, 8.0, 500.0));
  host.Notice(dialog, host.Epoch(47.5, 8.5, 510.0, 3));  // too few satellites: not averaged
  EXPECT_TRUE(dialog.StatusLabel()->text().contains("Too few satellites."))
      << dialog.StatusLabel()->text().toStdString();
  G2Data unsettled = host.Epoch(47.5, 8.5, 510.0);
  unsettled.valid = 0;
  host.Notice(dialog, unsettled);
  host.Notice(dialog, host.Epoch(47.2, 8.2, 503.0));
  EXPECT_EQ(dialog.Average().Count(), 2);
  EXPECT_NEAR(dialog.Average().Latitude(), 47.1, 1e-12);
  EXPECT_EQ(host.tolerance.Observations, 1) << "each epoch is tested on its own";
  EXPECT_TRUE(dialog.OkButton()->isEnabled());

  // A restart can't be accepted before the next epoch.
  dialog.RestartAveraging();
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  host.Notice(dialog, host.Epoch(47.1, 8.1, 501.0));

  // Declining to store: BP without a point, and the link page.
  Answer(driver, text::RefAutoStorePoint, "No");
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
  driver.Finish();
  ASSERT_EQ(host.records.size(), 1U);
  EXPECT_EQ(host.records[0].name, "-");
  EXPECT_NEAR(host.records[0].latitude, 47.1, 1e-12);
  EXPECT_NEAR(host.profile.ReferenceLatitude, 47.1, 1e-12);
  EXPECT_NEAR(host.profile.ReferenceHeight, 501.0, 1e-12);
  EXPECT_NEAR(host.lastTrueHeight, 1.6, 1e-12);
  EXPECT_EQ(host.referenceSet, 1);
  EXPECT_EQ(host.linkPages, 1);
  EXPECT_FALSE(host.notices);
  EXPECT_FALSE(dialog.isVisible());
}

namespace {

/// The screen started in `mode` with one accepted epoch at 47.1, 8.1, 501.
void Averaged(ScreenDriver& driver, FakeHost& host, CGPSDlgRefAuto& dialog, int mode) {
  Show(driver, dialog, "CGPSDlgRefAuto");
  dialog.Start(mode);
  host.Notice(dialog, host.Epoch(47.1, 8.1, 501.0));
}

void PressOk(CKWDialog& dialog) {
  dialog.OkButton()->click();
  QCoreApplication::processEvents();
}

}  // namespace

TEST(RefAuto, StoresTheMeanAsAPointWithItsGeodeticPosition) {
  FakeHost host;
  host.storeAnswer = {"BASE1"};
  CGPSDlgRefAuto dialog(host);
  ScreenDriver driver;
  Averaged(driver, host, dialog, 0);
  Answer(driver, text::RefAutoStorePoint, "Yes");
  PressOk(dialog);
  driver.Finish();
  ASSERT_EQ(host.stored.size(), 1U);
  EXPECT_NEAR(host.stored[0].northing, 47.1 / kDegreesPerMetre, 1e-6);
  EXPECT_NEAR(host.stored[0].elevation, 471.0, 1e-9);
  ASSERT_EQ(host.geodetic.size(), 1U);
  EXPECT_EQ(host.geodetic[0].name, "BASE1");
  ASSERT_EQ(host.records.size(), 1U);
  EXPECT_EQ(host.records[0].name, "BASE1");
  EXPECT_TRUE(host.pairs.empty());
}

TEST(RefAuto, AMeanThatCantBeConvertedIsToldAndStoresNothing) {
  FakeHost host;
  host.converts = false;
  host.storeAnswer = {"BASE1", "M1"};
  {
    CGPSDlgRefAuto dialog(host);
    ScreenDriver driver;
    Averaged(driver, host, dialog, 0);
    Answer(driver, text::RefNotConverted, "OK");
    PressOk(dialog);
    driver.Finish();
    EXPECT_TRUE(host.stored.empty());
    ASSERT_EQ(host.records.size(), 1U) << "the reference goes on as with the point declined";
    EXPECT_EQ(host.records[0].name, "-");
    EXPECT_EQ(host.linkPages, 1);
  }
  {
    host.points = {{"K7", 100, 200, 10}};
    CGPSDlgRefAuto dialog(host);
    ScreenDriver driver;
    Averaged(driver, host, dialog, 1);
    dialog.KnownPointField()->setText("K7");
    dialog.KnownPointField()->Commit();
    Answer(driver, text::RefNotConverted, "OK");
    PressOk(dialog);
    driver.Finish();
    EXPECT_TRUE(host.stored.empty());
    EXPECT_TRUE(host.pairs.empty());
    EXPECT_EQ(host.records.size(), 1U);
    EXPECT_TRUE(dialog.isVisible()) << "as after a cancelled store";
  }
}

TEST(RefAuto, OnAKnownPointPairsTheStoredMeanWithIt) {
  FakeHost host;
  host.points = {{"K7", 100, 200, 10}};
  CGPSDlgRefAuto dialog(host);
  ScreenDriver driver;
  Averaged(driver, host, dialog, 1);
  // No known point named, then one that the store lacks: the name is cleared.
  Answer(driver, text::RefAutoNoKnownPoint, "OK");
  PressOk(dialog);
  dialog.KnownPointField()->setText("K9");
  dialog.KnownPointField()->Commit();
  EXPECT_TRUE(dialog.KnownPointField()->text().isEmpty());
  Answer(driver, text::RefAutoNoKnownPoint, "OK");
  PressOk(dialog);
  EXPECT_TRUE(host.records.empty());
  EXPECT_TRUE(dialog.isVisible());

  dialog.KnownPointField()->setText("K7");
  dialog.KnownPointField()->Commit();
  // A cancelled store leaves the screen open with the notices off.
  Answer(driver, text::RefAutoStoreMeasured, "OK");
  PressOk(dialog);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(host.records.empty());
  EXPECT_FALSE(host.notices);
  host.storeAnswer = {"M1"};
  Answer(driver, text::RefAutoStoreMeasured, "OK");
  PressOk(dialog);
  driver.Finish();
  ASSERT_EQ(host.records.size(), 1U);
  EXPECT_EQ(host.records[0].name, "M1");
  EXPECT_EQ(host.pairs, (std::vector<std::pair<QString, QString>>{{"K7", "M1"}}));
  EXPECT_EQ(host.linkPages, 1);
}

TEST(RefAuto, ALocalizationNotTakenForSuccessLeavesTheReferenceUnset) {
  FakeHost host;
  host.points = {{"K7", 100, 200, 10}};
  host.localizes = false;  // the pair's records were refused, and the user told
  CGPSDlgRefAuto dialog(host);
  ScreenDriver driver;
  Averaged(driver, host, dialog, 1);
  dialog.KnownPointField()->setText("K7");
  dialog.KnownPointField()->Commit();
  host.storeAnswer = {"M1"};
  Answer(driver, text::RefAutoStoreMeasured, "OK");
  PressOk(dialog);
  driver.Finish();
  EXPECT_EQ(host.pairs.size(), 1U);
  EXPECT_EQ(host.referenceSet, 0);
  EXPECT_EQ(host.linkPages, 0);
  EXPECT_TRUE(dialog.isVisible());
  dialog.CancelButton()->click();
}

TEST(RefAuto, ALocalTransformationInForceIsAskedAboutFirst) {
  FakeHost host;
  host.transformation = true;
  CGPSDlgRefAuto dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefAuto");
  Answer(driver, text::RefAutoTransformationInForce, "No");
  dialog.Start(0);
  driver.Finish();
  EXPECT_EQ(host.linkStops, 0);
  EXPECT_FALSE(host.notices);
  EXPECT_FALSE(dialog.isVisible());
}

// ---- From a known point ---------------------------------------------------------------------------------

// The project turns to US survey feet while either screen is open: the height held in metres is shown again
// as the same height in feet at once, on the averaging screen without waiting for the next epoch; on the known
// position a grid value typed and not yet taken stays to be read as it is left.
TEST(RefScreens, TheHeightIsShownAgainInTheNewUnitWhenItChanges) {
  FakeHost host;
  host.units.SetDistanceUnit(units::kMetre, false);
  host.units.SetDistancePrecision(3, false);
  host.StandOnReference(47.0, 8.0, 500.0);
  ScreenDriver driver;
  CGPSDlgRefAuto averaging(host);
  Show(driver, averaging, "CGPSDlgRefAuto");
  averaging.Start(0);
  host.Notice(averaging, host.Epoch(47.1, 8.1, 501.0));
  CGPSDlgRefKnown known(host);
  Show(driver, known, "CGPSDlgRefKnown");
  known.Reset();
  known.GridChoice()->click();
  CEditEx* north = known.Field(CGPSDlgRefKnown::kNorthing);
  north->setText("12.5");
  north->setModified(true);
  CEditEx* averagedHeight = averaging.HeightField();
  ASSERT_EQ(averagedHeight->text().toStdString(), "501.000m");
  ASSERT_EQ(known.Field(CGPSDlgRefKnown::kHeight)->text().toStdString(), "500.000m");

  host.units.SetDistanceUnit(units::kFootUs, false);
  EXPECT_EQ(averagedHeight->text().toStdString(), "1643.698'");
  EXPECT_EQ(known.Field(CGPSDlgRefKnown::kHeight)->text().toStdString(), "1640.417'");
  EXPECT_EQ(north->text().toStdString(), "12.500000'") << "typed, not taken";
  driver.Finish();
}

TEST(RefKnown, RefusesAPositionMoreThan900MetresFromTheReceiversOwn) {
  FakeHost host;
  host.StandOnReference(47.0, 8.0, 500.0);
  CGPSDlgRefKnown dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefKnown");
  dialog.Reset();
  EXPECT_FALSE(dialog.IsGridEntry());
  EXPECT_FALSE(dialog.Field(CGPSDlgRefKnown::kNorthing)->isEnabled());
  // Grid entry: 901 m north of the receiver.
  dialog.GridChoice()->click();
  EXPECT_TRUE(dialog.Field(CGPSDlgRefKnown::kNorthing)->isEnabled());
  const auto typeNorthing = [&](double metres) {
    CEditEx* north = dialog.Field(CGPSDlgRefKnown::kNorthing);
    north->setText(QString::number(47.0 / kDegreesPerMetre + metres, 'f', 3));
    north->Commit();
  };
  typeNorthing(901.0);
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_TRUE(prompt.Message().contains("0.901 km")) << prompt.Message().toStdString();
    prompt.Tap("OK");
  });
  PressOk(dialog);
  EXPECT_EQ(host.profile.ReferenceLatitude, 47.0) << "the profile is unchanged";
  EXPECT_TRUE(host.records.empty());
  typeNorthing(899.0);
  Answer(driver, text::RefKnownStorePoint, "No");
  PressOk(dialog);
  driver.Finish();
  EXPECT_NEAR(host.profile.ReferenceLatitude, 47.0 + 899.0 * kDegreesPerMetre, 1e-9);
  ASSERT_EQ(host.records.size(), 1U);
  EXPECT_EQ(host.records[0].name, "") << "declined: BP and GS with an empty name";
  EXPECT_EQ(host.referenceSet, 1);
  EXPECT_EQ(host.linkPages, 1);
}

TEST(RefKnown, AFailedConversionShowsNoConversionAndDisablesOk) {
  FakeHost host;
  CGPSDlgRefKnown dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefKnown");
  host.converts = false;
  dialog.Update();
  EXPECT_EQ(dialog.Field(CGPSDlgRefKnown::kNorthing)->text(), CLoadStr(text::RefKnownNoConversion));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  host.converts = true;
  host.profile.ReferenceLatitude = 600.0;  // far beyond any grid: shown as zeros, still good
  dialog.Reset();
  EXPECT_EQ(dialog.Field(CGPSDlgRefKnown::kNorthing)->text(), host.units.FormatDistance(0, {0, units::kMetre, 0, -1}));
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST(RefKnown, APickedPointGivesItsPositionUntilAFieldIsEdited) {
  FakeHost host;
  CGPSDlgRefKnown dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefKnown");
  dialog.Reset();
  // A point without a geodetic position or a grid height has nothing to convert.
  dialog.OnPickPoint();
  EXPECT_FALSE(dialog.isVisible());
  Answer(driver, text::RefKnownPointNotConverted, "OK");
  driver.Expect("CGPSDlgRefKnown", [](Screen&) {});
  host.pick(ReferencePoint{"P1", 100, 200, kUndefined});
  QCoreApplication::processEvents();
  EXPECT_TRUE(host.geodetic.empty()) << "the stored point is left as it was";
  EXPECT_FALSE(dialog.PickedPoint());
  EXPECT_TRUE(dialog.isVisible());
  // One with a grid position only is given its computed geodetic position.
  dialog.OnPickPoint();
  driver.Expect("CGPSDlgRefKnown", [](Screen&) {});
  host.pick(ReferencePoint{"P2", 100, 200, 10});
  QCoreApplication::processEvents();
  ASSERT_EQ(host.geodetic.size(), 1U);
  EXPECT_EQ(host.geodetic[0].name, "P2");
  EXPECT_NEAR(host.geodetic[0].latitude, 100 * kDegreesPerMetre, 1e-12);
  ASSERT_TRUE(dialog.PickedPoint());
  // Then OK takes its name without asking.
  PressOk(dialog);
  ASSERT_EQ(host.records.size(), 1U);
  EXPECT_EQ(host.records[0].name, "P2");
  // After a pick, leaving a field forgets the point: OK asks again.
  Show(driver, dialog, "CGPSDlgRefKnown");
  dialog.OnPickPoint();
  driver.Expect("CGPSDlgRefKnown", [](Screen&) {});
  host.pick(ReferencePoint{"P3", 0, 0, 0, true, 47.2, 8.2, 520.0});
  QCoreApplication::processEvents();
  EXPECT_EQ(host.geodetic.size(), 1U) << "a point with a geodetic position keeps it";
  CEditEx* height = dialog.Field(CGPSDlgRefKnown::kHeight);
  height->setText("521");
  height->Commit();
  EXPECT_FALSE(dialog.PickedPoint());
  Answer(driver, text::RefKnownStorePoint, "No");
  PressOk(dialog);
  driver.Finish();
  EXPECT_EQ(host.records.back().name, "");
  EXPECT_NEAR(host.records.back().height, 521.0, 1e-9);
}

TEST(RefKnown, NeitherTheKeyNorAFailedComparisonSetsAReferenceThatWasNotChecked) {
  KeyMapApp keys;
  FakeHost host;
  host.StandOnReference(47.0, 8.0, 500.0);
  CGPSDlgRefKnown dialog(host);
  ScreenDriver driver;
  Show(driver, dialog, "CGPSDlgRefKnown");
  // A failed conversion greys OK; the key map's OK does nothing either.
  host.converts = false;
  dialog.Update();
  ASSERT_FALSE(dialog.OkButton()->isEnabled());
  Screen(dialog).Press(KeyMapApp::kOkKey);
  EXPECT_TRUE(host.records.empty()) << "BP and GS were written with the previous position";
  EXPECT_EQ(host.referenceSet, 0);
  EXPECT_EQ(host.linkPages, 0);
  // A position whose distance to the receiver's own can't be computed does not pass the 900 m test.
  host.converts = true;
  dialog.Update();
  host.latest.position.geodetic.latitude = std::nan("");
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::RefKnownNotCompared));
    prompt.Tap("OK");
  });
  PressOk(dialog);
  driver.Finish();
  EXPECT_TRUE(host.records.empty());
  EXPECT_EQ(host.profile.ReferenceLatitude, 47.0);
  // A mistyped latitude stays for mending, and OK waits for it.
  host.latest = host.Epoch(47.0, 8.0, 500.0);
  CEditEx* latitude = dialog.Field(CGPSDlgRefKnown::kLatitude);
  latitude->setText("47.0.0.0x");
  latitude->Commit();
  EXPECT_TRUE(latitude->IsRefused());
  PressOk(dialog);
  EXPECT_TRUE(host.records.empty());
  EXPECT_TRUE(dialog.isVisible());
}
