#include "coordsys/coordsys_fixture.h"
#include "coordsys/ui/calculator_dialog.h"
#include "coordsys/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/text_viewer.h"
#include "units/survey_utility.h"

#include <QPlainTextEdit>

namespace {

struct Host : ICoordCalcHost {
  CGPSPosition position;
  CSurveyUtility units;
  QString horz[2] = {"LL84", "UTM83-11"}, vert[2];
  int saves = 0;
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return {}; }
  QString GetDefaultHorzCoordSys() const override { return {}; }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override {}
  QString GetGeoCalcHorz(int side) const override { return horz[side - 1]; }
  QString GetGeoCalcVert(int side) const override { return vert[side - 1]; }
  void SetGeoCalcHorz(int side, const QString& name) override { horz[side - 1] = name; }
  void SetGeoCalcVert(int side, const QString& name) override { vert[side - 1] = name; }
  bool SaveSettings() override { return ++saves, true; }
};

class Calculator : public CoordSysFolder {
 protected:
  Host host;
};

}  // namespace

TEST_F(Calculator, AnEmptyModelAsksForTheSystemsAndACancelClosesTheCalculator) {
  CGeoCalcDlg calculator(host);
  ScreenDriver driver;
  driver.Expect("CGeoCalcSelectDlg", [](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_EQ(calculator.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(host.saves, 0);
}

TEST_F(Calculator, ConvertsBothWaysWithTheHeightLeftUnsetAndShowsScaleAndConvergence) {
  host.horz[0] = "NOT:THERE";  // shown as the fallback UTM83-11, then chosen as LL84 again
  CGeoCalcDlg calculator(host);
  ScreenDriver driver;
  driver.Expect("CGeoCalcSelectDlg", [](Screen& screen) {
    auto& select = static_cast<CGeoCalcSelectDlg&>(screen.Dialog());
    EXPECT_EQ(select.SystemCombo(1)->currentText(), "UTM83-11");
    EXPECT_EQ(select.ModelCombo(1)->currentText(), CLoadStr(text::NoGeoidModel)) << "the first choice is left out";
    const int geographic = select.GroupCombo(1)->findText("Geographic (latitude and longitude)");
    ASSERT_GE(geographic, 0) << "the calculator offers the geographic group";
    select.GroupCombo(1)->setCurrentIndex(geographic);
    emit select.GroupCombo(1)->SelectionChanged(geographic);
    const int ll84 = select.SystemCombo(1)->findText("LL84");
    ASSERT_GE(ll84, 0);
    select.SystemCombo(1)->setCurrentIndex(ll84);
    emit select.SystemCombo(1)->SelectionChanged(ll84);
    screen.Tap("OK");
  });
  driver.Expect("CGeoCalcDlg", [&](Screen& screen) {
    EXPECT_EQ(calculator.ValueLabel(1, 0), CLoadStr(text::LatitudeLabel));
    // Only a height: nothing to convert.
    screen.Type(calculator.ValueLabel(1, 2), "100m");  // the units start in US feet
    EXPECT_DOUBLE_EQ(calculator.Value(1, 2), 100);
    screen.Tap(CLoadStr(text::ConvertOneToTwo));
    EXPECT_EQ(calculator.Value(2, 0), kUndefined);
    calculator.ValueBox(1, 2)->setText({});
    calculator.ValueBox(1, 2)->Commit();
    EXPECT_EQ(calculator.Value(1, 2), kUndefined);

    screen.Type(CLoadStr(text::LatitudeLabel), "34");
    screen.Type(CLoadStr(text::LongitudeLabel), "117w");
    EXPECT_DOUBLE_EQ(calculator.Value(1, 1), -117);
    screen.Tap(CLoadStr(text::ConvertOneToTwo));
    // cs2cs EPSG:4326 EPSG:26911 <<< "34 -117": 500000.0000 3762155.9775 (a null datum shift)
    EXPECT_NEAR(calculator.Value(2, 1), 500000, 1e-3);
    EXPECT_NEAR(calculator.Value(2, 0), 3762155.977, 1e-2);
    EXPECT_EQ(calculator.Value(2, 2), kUndefined) << "no height in, none out";
    EXPECT_TRUE(calculator.ValueBox(2, 2)->text().isEmpty());

    driver.Expect("CTextDlg", [](Screen& viewer) {
      const auto* text = viewer.Dialog().findChild<QPlainTextEdit*>();
      const QString shown = text ? text->toPlainText() : viewer.Message();
      EXPECT_TRUE(shown.contains("Grid scale factor: 0.99960000")) << shown.toStdString();
      EXPECT_TRUE(shown.contains("Convergence: ")) << shown.toStdString();
      viewer.Tap("Close");
    });
    calculator.ShowSystemInfo(2);

    // Back again, from a grid point moved 1 km east.
    screen.Type(calculator.ValueLabel(2, 1), "501000m");
    screen.Tap(CLoadStr(text::ConvertTwoToOne));
    // cs2cs EPSG:26911 EPSG:4326 <<< "501000 3762155.977": 33.9999995 -116.9891714
    EXPECT_NEAR(calculator.Value(1, 0), 33.9999995, 1e-7);
    EXPECT_NEAR(calculator.Value(1, 1), -116.9891714, 1e-7);
    screen.Tap(calculator.GetAltRightCaption());
  });
  EXPECT_EQ(calculator.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(host.horz[0], "LL84");
  EXPECT_EQ(host.vert[0], CLoadStr(text::NoGeoidModel));
  EXPECT_EQ(host.saves, 1);
}
