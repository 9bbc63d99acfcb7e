#include "coordsys/ui/local_transformation_dialogs.h"
#include "coordsys/coordsys_fixture.h"
#include "coordsys/ui/texts.h"
#include "support/grid_cell.h"
#include "support/points_by_name.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace {

/// The application as far as the screens see it; the raw file is a list of record texts.
struct Host : ILocalTransformHost {
  CGPSPosition position;
  CSurveyUtility units;
  PointsByName points;
  LocalizationParams state;
  CLTParamDlg local{[this] { return &state; }, &points, &position};
  QStringList raw;
  bool receiver = false;
  std::optional<std::array<double, 3>> latest;  ///< The receiver's latest latitude, longitude and height.
  int reprocessed = 0, menus = 0;

  Host() { units.SetDistanceUnit(units::kMetre, false); }
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return {}; }
  QString GetDefaultHorzCoordSys() const override { return {}; }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override {}
  CLTParamDlg& Transformation() override { return local; }
  bool IsReceiverActive() override { return receiver; }
  bool GetLatestPosition(double& latitude, double& longitude, double& height) override {
    if (!latest) return false;
    std::tie(latitude, longitude, height) = std::tuple((*latest)[0], (*latest)[1], (*latest)[2]);
    return true;
  }
  QString GetGeoidModelName() const override { return "socal.bin"; }
  void WriteRawNote(const QString& note) override { raw << "NOTE " + note; }
  void WriteLocalizationParams(const LocalizationParams& p) override {
    raw << QSprintf("HA %.4f %.4f %.4f %.4f %.6f %.10f", p.sourceNorthing, p.sourceEasting, p.targetNorthing,
                    p.targetEasting, p.rotation, p.scale);
  }
  void WriteVerticalAdjustment(const LocalizationParams& p, const QString& geoid) override {
    raw << QSprintf("VA %.4f %.5f %.5f %s", p.verticalShift, p.northSlope, p.eastSlope, geoid);
  }
  void WriteControlPair(const ControlPair& pair) override {
    raw << QSprintf("CT %s %.4f %.4f %.4f", pair.controlPoint.name, pair.measuredNorthing, pair.measuredEasting,
                    pair.measuredElevation);
  }
  void WriteLocalPoint(const ControlPair& pair) override { raw << "RP " + pair.controlPoint.name; }
  void ReprocessRawFile() override { ++reprocessed; }
  bool PointExists(const QString& name) override { return points.FindPoint(name).has_value(); }
  QString FindNearestPoint(double northing, double easting, double radius) override {
    for (const QString name : {"A", "B"})
      if (const auto point = points.FindPoint(name);
          point && std::hypot(point->northing - northing, point->easting - easting) <= radius)
        return name;
    return {};
  }
  void PickPointOnMap(const QString&, std::function<void(const Pnt*)> picked) override {
    Pnt point;
    point.northing = 2100, point.easting = 1000, point.elevation = 10;
    picked(&point);
  }
  void ReturnToMainMenu() override { ++menus; }
};

class LocalTransformationScreens : public CoordSysFolder {
 protected:
  void SetUp() override {
    CoordSysFolder::SetUp();
    host.points.Add("A", 7000, 5000, 12);
    host.points.Add("B", 7000, 5100, 12);
    params.SetPairsScreen(&pairs);
    pairs.SetParamScreen(&params);
  }
  Host host;
  CLTParamScreen params{host};
  CLTPairsDlg pairs{host};
};

}  // namespace

TEST_F(LocalTransformationScreens, TheSiteCalibrationIsFittedAndWrittenInOrder) {
  params.ShowModeless(true);
  params.Refresh();
  Screen paramScreen(params);
  EXPECT_FALSE(paramScreen.Button(CLoadStr(text::ScaleFromGnssButton))->isEnabled()) << "no receiver";
  paramScreen.Tap(CLoadStr(text::PointPairsButton));
  EXPECT_FALSE(params.isVisible());
  ASSERT_TRUE(pairs.isVisible());
  QCoreApplication::processEvents();  // the screens' open notices
  Screen screen(pairs);

  auto driver = std::make_unique<ScreenDriver>();
  driver->Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::SelectPairFirst));
    message.Tap("OK");
  });
  screen.Tap(CLoadStr(text::EditPairButton));

  screen.Tap(CLoadStr(text::NewPairButton));
  EXPECT_EQ(pairs.GetView(), CLTPairsDlg::kEditNew);
  driver->Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::EnterPairPoint));
    message.Tap("OK");
  });
  screen.Tap("OK");
  screen.Type(CLoadStr(text::PairPointLabel), "A");
  screen.Type(CLoadStr(text::SourceNorthLabel), "2000");
  screen.Type(CLoadStr(text::SourceEastLabel), "1000");
  screen.Type(CLoadStr(text::SourceElevationLabel), "10");
  screen.Tap("OK");
  EXPECT_EQ(pairs.GetView(), CLTPairsDlg::kList);

  screen.Tap(CLoadStr(text::NewPairButton));
  driver->Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::PairNameTaken));
    message.Tap("OK");
  });
  screen.Type(CLoadStr(text::PairPointLabel), "A");
  EXPECT_TRUE(screen.Read(CLoadStr(text::PairPointLabel)).isEmpty());
  screen.Type(CLoadStr(text::PairPointLabel), "NOPE");
  EXPECT_TRUE(screen.Read(CLoadStr(text::PairPointLabel)).isEmpty()) << "not a project point";
  driver->Expect("CLTPairsDlg", [](Screen&) {});  // shown again after the pick
  screen.Tap(CLoadStr(text::PickFromMapButton));
  QCoreApplication::processEvents();
  EXPECT_TRUE(pairs.isVisible());
  EXPECT_EQ(screen.Read(CLoadStr(text::SourceNorthLabel)), host.units.FormatDistance(2100));
  screen.Type(CLoadStr(text::PairPointLabel), "B");
  screen.Tap("OK");
  ASSERT_EQ(pairs.Grid()->GetRowCount(), 2);

  screen.Tap(CLoadStr(text::ComputeButton));
  EXPECT_EQ(pairs.Grid()->GetItemText(1, 3), "0.000");
  EXPECT_EQ(pairs.Grid()->GetItemText(2, 5), "0.000");
  driver->Finish();
  driver.reset();
  screen.Tap(pairs.GetAltRightCaption());
  EXPECT_FALSE(pairs.isVisible());
  EXPECT_TRUE(params.isVisible());
  EXPECT_EQ(host.raw, (QStringList{"NOTE " + CLoadStr(text::PairsNote), "CT A 2000.0000 1000.0000 10.0000", "RP A",
                                   "CT B 2100.0000 1000.0000 10.0000", "RP B"}));
  host.raw.clear();
  paramScreen.Tap(params.GetAltRightCaption());
  EXPECT_EQ(host.raw, (QStringList{"HA 2050.0000 1000.0000 7000.0000 5050.0000 90.000000 1.0000000000",
                                   "VA 2.0000 0.00000 0.00000 socal.bin"}));
  EXPECT_EQ(host.menus, 1);
  host.raw.clear();
  params.ShowModeless(true);
  paramScreen.Tap(params.GetAltRightCaption());
  EXPECT_TRUE(host.raw.isEmpty()) << "nothing changed since";
}

TEST_F(LocalTransformationScreens, EditedParametersAreCommittedByOkAndKeepUnchangedCells) {
  host.state.targetNorthing = 7000.12345;
  params.ShowModeless(true);
  params.Refresh();
  QCoreApplication::processEvents();
  CGridCtrl& grid = *params.Grid();
  EXPECT_EQ(grid.GetItemText(6, 1), "1.0000000000");
  emit grid.CellEdited(3, 1, grid.GetItemText(3, 1));  // left as shown
  EXPECT_DOUBLE_EQ(host.state.targetNorthing, 7000.12345);
  EXPECT_FALSE(params.IsChanged());
  emit grid.CellEdited(7, 1, "2.5");
  EXPECT_DOUBLE_EQ(host.state.verticalShift, 2.5);
  host.units.SetDistanceUnit(units::kFeetInchUs, false);
  emit grid.CellEdited(1, 1, "10'6\"");
  EXPECT_NEAR(host.state.sourceNorthing, 10.5, 1e-9) << "read as a distance with its inches";
  Screen(params).Tap("OK");
  EXPECT_FALSE(params.isVisible());
  ASSERT_EQ(host.raw.size(), 2);
  EXPECT_TRUE(host.raw[1].startsWith("VA 2.5000"));
  EXPECT_EQ(host.menus, 1) << "OK also gives the screen back to the main menu";
}

// The units change while the screen is open: the vertical shift and the rotation are shown again in the new
// distance and angle units, and OK writes the parameters as they were.
TEST_F(LocalTransformationScreens, TheParametersAreShownAgainInTheNewUnitsWhenTheyChange) {
  host.units.SetDistancePrecision(3, false);
  host.units.SetAngleUnit(units::kDegreesMinutesSeconds, false);
  host.state.verticalShift = 2.5;
  host.state.rotation = 90;
  params.ShowModeless(true);
  params.Refresh();
  QCoreApplication::processEvents();
  CGridCtrl& grid = *params.Grid();
  ASSERT_EQ(grid.GetItemText(7, 1).toStdString(), "2.500m");
  ASSERT_EQ(grid.GetItemText(5, 1).toStdString(), "90°00'00\"");
  host.units.SetDistanceUnit(units::kFootUs, false);
  host.units.SetAngleUnit(units::kGon, false);
  EXPECT_EQ(grid.GetItemText(7, 1).toStdString(), "2.500'");
  EXPECT_EQ(grid.GetItemText(5, 1).toStdString(), "100gon");
  EXPECT_DOUBLE_EQ(host.state.verticalShift, 2.5);
  EXPECT_DOUBLE_EQ(host.state.rotation, 90);

  // A new pair measured: its position follows the next change, and an elevation typed and not yet taken stays.
  pairs.ShowPairs(1, 2000, 1000, 10);
  Screen screen(pairs);
  ASSERT_EQ(screen.Read(CLoadStr(text::SourceNorthLabel)).toStdString(), "2000.000'");
  screen.Focus(CLoadStr(text::SourceElevationLabel));
  screen.TypeHere("12");
  host.units.SetDistanceUnit(units::kMetre, false);
  EXPECT_EQ(screen.Read(CLoadStr(text::SourceNorthLabel)).toStdString(), "2000.000m");
  EXPECT_EQ(screen.Read(CLoadStr(text::SourceElevationLabel)).toStdString(), "12.000000m");
}

// A scale typed into its open cell that does not read holds OK: the message once, the cell open on the text
// with the focus, the scale kept and nothing written; mended, OK takes it.
TEST_F(LocalTransformationScreens, AScaleThatDoesNotReadInItsOpenCellHoldsOkUntilItIsMended) {
  host.state.scale = 0.9996;
  params.ShowModeless(true);
  params.Refresh();
  params.activateWindow();
  QCoreApplication::processEvents();
  CGridCtrl& grid = *params.Grid();
  const auto type = [&](const QString& typed) {
    QLineEdit* typing = OpenCell(grid, 5, 1);
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, typed);
  };
  // Each tap on OK that the cell holds tells why once.
  ScreenDriver driver;
  for (int tap = 0; tap < 2; ++tap)
    driver.Expect("CPrompt", [](Screen& box) {
      EXPECT_EQ(box.Message(), CLoadStr(text::LocalScaleNotRead));
      box.Tap("OK");
    });
  type("abc");
  for (int tap = 0; tap < 2; ++tap) {
    Screen(params).Tap("OK");
    ASSERT_TRUE(params.isVisible()) << "OK closed on the scale held before";
    auto* open = OpenCellEditor(grid);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "abc");
    EXPECT_EQ(params.focusWidget(), open);
  }
  driver.Finish();
  EXPECT_DOUBLE_EQ(host.state.scale, 0.9996);
  EXPECT_TRUE(host.raw.isEmpty());
  auto* open = OpenCellEditor(grid);
  open->selectAll();
  QTest::keyClicks(open, "0.9997");
  Screen(params).Tap("OK");
  EXPECT_FALSE(params.isVisible());
  EXPECT_DOUBLE_EQ(host.state.scale, 0.9997);
  ASSERT_FALSE(host.raw.isEmpty());
  EXPECT_TRUE(host.raw[0].endsWith(" 0.9997000000")) << host.raw[0].toStdString();
}

class LocalParametersUnderBothProjects : public LocalTransformationScreens,
                                         public ::testing::WithParamInterface<ProjectKind> {};

TEST_P(LocalParametersUnderBothProjects, ATypedParameterThatIsNoFiniteNumberIsRefusedAndKeepsItsValue) {
  const ProjectForm form = FormOf(GetParam());
  UseProject(form, host.units);
  host.state.sourceNorthing = 1234.5;
  host.state.scale = 0.9996;
  params.ShowModeless(true);
  params.Refresh();
  QCoreApplication::processEvents();
  CGridCtrl& grid = *params.Grid();
  ScreenDriver driver;
  const auto refused = [&](const Text& message) {
    driver.Expect("CPrompt", [&message](Screen& box) {
      EXPECT_EQ(box.Message(), CLoadStr(message));
      box.Tap("OK");
    });
  };
  for (const char* typed : {"inf", "nan", "abc", "-2", "0", "1e999", "0.9.9"}) {
    refused(text::LocalScaleNotRead);
    emit grid.CellEdited(6, 1, typed);
    EXPECT_DOUBLE_EQ(host.state.scale, 0.9996) << typed;
    EXPECT_EQ(grid.GetItemText(6, 1), "0.9996000000") << typed;
  }
  emit grid.CellEdited(6, 1, "1e-5");
  EXPECT_DOUBLE_EQ(host.state.scale, 1e-5) << "an exponent is read";
  refused(text::LocalSlopeNotRead);
  emit grid.CellEdited(8, 1, "nan");
  EXPECT_DOUBLE_EQ(host.state.northSlope, 0);
  emit grid.CellEdited(1, 1, "12.3.4");  // the distance reader tells why, through the project's prompt
  EXPECT_DOUBLE_EQ(host.state.sourceNorthing, 1234.5) << "not replaced by 0";
  emit grid.CellEdited(5, 1, "nan");
  EXPECT_DOUBLE_EQ(host.state.rotation, 0);
  driver.Finish();
  Screen(params).Tap("OK");
  ASSERT_EQ(host.raw.size(), 2);
  EXPECT_EQ(host.raw[0], "HA 1234.5000 0.0000 0.0000 0.0000 0.000000 0.0000100000");
}

INSTANTIATE_UNDER_BOTH_PROJECTS(LocalParametersUnderBothProjects);

TEST_F(LocalTransformationScreens, AChangedPairListBeforeAFitIsNotedAndOnlyUsablePairsAreWritten) {
  // The site calibration in force: (N 2000, E 1000) lands on A.
  host.state.sourceNorthing = 2050, host.state.sourceEasting = 1000;
  host.state.targetNorthing = 7000, host.state.targetEasting = 5050;
  host.state.rotation = 90, host.state.verticalShift = 2;
  host.local.SetPairSource("A", 2000, 1000, 10);
  host.local.SetPairSource("C", 2100, 1000, 10);  // no project point C
  pairs.ShowModeless(true);
  pairs.ShowPairs(1, 2000.0004, 1000, 10);
  QCoreApplication::processEvents();
  Screen screen(pairs);
  EXPECT_EQ(pairs.GetView(), CLTPairsDlg::kEditNew);
  EXPECT_EQ(screen.Read(CLoadStr(text::SourceNorthLabel)), host.units.FormatDistance(2000.0004));
  EXPECT_EQ(screen.Read(CLoadStr(text::PairPointLabel)), "A") << "the nearest project point is suggested";
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::PairNameTaken));
    message.Tap("OK");
  });
  screen.Tap("OK");  // A is already a pair
  EXPECT_EQ(pairs.GetView(), CLTPairsDlg::kEditNew);
  EXPECT_TRUE(screen.Read(CLoadStr(text::PairPointLabel)).isEmpty());
  screen.Type(CLoadStr(text::SourceNorthLabel), "2100");
  EXPECT_EQ(screen.Read(CLoadStr(text::PairPointLabel)), "B") << "the suggestion follows the position";
  screen.Tap("Cancel");
  EXPECT_EQ(pairs.Grid()->GetItemText(2, 3), CLoadStr(text::PairNotUsable));
  // The use columns draw the used, not-used and not-usable images and are named by their texts.
  const auto useCell = [&](int row, int column) { return pairs.Grid()->model()->index(row - 1, column); };
  const auto shows = [&](const QModelIndex& cell, const Icon& image) {
    const QPixmap drawn = cell.data(Qt::DecorationRole).value<QPixmap>();
    return !drawn.isNull() && cell.data(Qt::DisplayRole).toString().isEmpty() &&
           drawn.toImage() == IconPixmap(image.id, drawn.width(), theme::kText).toImage();
  };
  EXPECT_TRUE(shows(useCell(1, 1), icon::PairUsed));
  EXPECT_TRUE(shows(useCell(2, 2), icon::PairNotUsable));
  EXPECT_EQ(useCell(1, 1).data(Qt::AccessibleTextRole).toString(), CLoadStr(text::PairUsed));
  EXPECT_EQ(useCell(2, 2).data(Qt::AccessibleTextRole).toString(), CLoadStr(text::PairNotUsable));
  pairs.Grid()->SetSelectedRow(1);
  screen.Tap(CLoadStr(text::EditPairButton));
  EXPECT_FALSE(screen.Field(CLoadStr(text::PairPointLabel))->isEnabled());
  screen.Type(CLoadStr(text::SourceNorthLabel), "1999.9996");
  screen.Tap("OK");
  EXPECT_EQ(pairs.Grid()->GetItemText(1, 4), "0.000") << "-0.0004 shows as 0";
  EXPECT_EQ(pairs.Grid()->GetItemText(1, 5), "0.000");
  driver.Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::PairsNotFitted));
    message.Tap("OK");
  });
  driver.Expect("CLTParamScreen", [](Screen&) {});
  screen.Tap(pairs.GetAltRightCaption());
  QCoreApplication::processEvents();
  driver.Finish();
  EXPECT_EQ(host.raw, (QStringList{"NOTE " + CLoadStr(text::PairsNote), "CT A 1999.9996 1000.0000 10.0000", "RP A"}));
}

TEST_F(LocalTransformationScreens, APairMeasuredAfterThePairsScreenWasClosedComesUpInSight) {
  // The first measured pair makes the screen; closing it only hides it.
  pairs.ShowPairs(1, 2000, 1000, 10);
  ASSERT_TRUE(pairs.isVisible());
  Screen screen(pairs);
  screen.Tap("Cancel");
  screen.Tap(pairs.GetAltRightCaption());
  ASSERT_FALSE(pairs.isVisible());
  // The next measured pair reaches the hidden screen.
  pairs.ShowPairs(1, 2100, 1000, 10);
  QCoreApplication::processEvents();
  EXPECT_TRUE(pairs.isVisible());
  EXPECT_EQ(pairs.GetView(), CLTPairsDlg::kEditNew);
  EXPECT_EQ(screen.Read(CLoadStr(text::SourceNorthLabel)), host.units.FormatDistance(2100));
}

TEST_F(LocalTransformationScreens, ScaleFromGnssTakesTheGridAndElevationFactorsOrSaysWhyNot) {
  // Grid factors from GeographicLib's TransverseMercatorProj and ConicProj on GRS80; the elevation factor over the
  // Gaussian mean radius of WGS84 at the latitude.
  const struct {
    const char* system;
    double latitude, longitude, scale, radius;
  } cases[] = {
      {"EPSG2180", 52, 21, 0.99953133709985, 6383287.3111},          // northing first
      {"EPSG2229", 34.05, -117.25, 0.99999643014505, 6370121.4730},  // US survey feet
  };
  host.receiver = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    QString error;
    ASSERT_TRUE(host.position.SetProjection(c.system, CLoadStr(text::NoGeoidModel), error));
    host.latest = {c.latitude, c.longitude, 250};
    host.raw.clear();
    params.ShowModeless(true);
    params.Refresh();
    Screen screen(params);
    screen.Tap(CLoadStr(text::ScaleFromGnssButton));
    const double elevationFactor = (c.radius + 250) / c.radius;
    EXPECT_NEAR(host.state.scale, elevationFactor / c.scale, 1e-9);
    screen.Tap("OK");
    ASSERT_EQ(host.raw.size(), 3);
    EXPECT_EQ(host.raw[0], "NOTE " + QSprintf(text::ScaleFromPosition, elevationFactor, 1 / c.scale));
  }

  // The antipode of a Lambert azimuthal's origin has no grid factor: the scale stays and the user is told.
  QString error;
  ASSERT_TRUE(host.position.SetProjection("EPSG3035", CLoadStr(text::NoGeoidModel), error));
  host.latest = {-52, -170, 100};
  host.state.scale = 1.25;
  host.raw.clear();
  params.ShowModeless(true);
  params.Refresh();
  QCoreApplication::processEvents();  // the screen's open notice
  Screen screen(params);
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& message) {
    EXPECT_EQ(message.Message(), CLoadStr(text::NoGridFactorHere));
    message.Tap("OK");
  });
  screen.Tap(CLoadStr(text::ScaleFromGnssButton));
  driver.Finish();
  EXPECT_EQ(host.state.scale, 1.25);
  EXPECT_FALSE(params.IsChanged());
  screen.Tap("OK");
  EXPECT_TRUE(host.raw.isEmpty()) << "no note and nothing changed";
}
