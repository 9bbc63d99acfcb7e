#include "gnss/ui/tolerance_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"

#include <gtest/gtest.h>

namespace {

/// A receiver model that reaches autonomous, DGPS, float and fixed solutions, takes an elevation mask and
/// logs raw data for post-processing.
struct Page {
  CGPSConfig config;
  CSurveyUtility units;
  Page() {
    units.SetDistanceUnit(units::kMetre, false);
    config.m_Model.solutionMask = 8 | 32 | 2048 | 0x8000;
    config.m_Model.elevationMask = 1;
    config.m_Model.postProcessing = 1;
  }
  structToleranceG2& Mode(int index = 0) { return config.m_Profile.tolerances[std::size_t(index)]; }
};

QString Name(int code) { return QSprintf("S%d", code); }

CPageGPSCfgTol& Tolerance(Screen& screen) { return static_cast<CPageGPSCfgTol&>(screen.Dialog()); }
COptionTreeItemEdit* EditItem(CPageGPSCfgTol& page, int item) {
  return static_cast<COptionTreeItemEdit*>(page.TreeItem(item));
}

}  // namespace

TEST(TolerancePage, TheTreeOffersTheModelsSolutionsAndShowsTheValuesInTheirForms) {
  Page page;
  page.Mode(1).Solution = 64;  // not reachable by this model: the nearest listed code
  page.Mode(1).SVMask = 12;
  page.Mode(1).PPTime5SV = 25;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgTol", [&](Screen& screen) {
    CPageGPSCfgTol& dialog = Tolerance(screen);
    EXPECT_EQ(screen.Title(), "Tolerance Mode 2");
    CComboEx* solutions = static_cast<COptionTreeItemComboBox*>(dialog.TreeItem(CPageGPSCfgTol::kSolution))->Combo();
    QStringList listed;
    for (int i = 0; i < solutions->count(); ++i) listed << solutions->itemText(i);
    EXPECT_EQ(listed, QStringList({"S8", "S32", "S2048", "S32768"}));
    EXPECT_NE(solutions->currentIndex(), -1);
    EXPECT_EQ(EditItem(dialog, CPageGPSCfgTol::kElevationMask)->GetEditText(), "12°");
    EXPECT_EQ(EditItem(dialog, CPageGPSCfgTol::kPdop)->GetEditText(), "4.00");
    EXPECT_EQ(EditItem(dialog, CPageGPSCfgTol::kTime5)->GetEditText(), QSprintf(text::MinutesValue, 25));
    screen.Tap("OK");
  });
  CPageGPSCfgTol dialog(page.config, page.units, Name, false);
  EXPECT_EQ(dialog.DoModalMode(1), 1);
  driver.Finish();
  EXPECT_EQ(page.Mode(1).SVMask, 12) << "the shown form reads back";
  EXPECT_EQ(page.Mode(1).PPTime5SV, 25);

  // Without mask support and post-processing, neither the mask nor the post-processing branch is there.
  page.config.m_Model.elevationMask = 0;
  page.config.m_Model.postProcessing = 0;
  page.Mode(0).SVMask = 200;
  driver.Expect("CPageGPSCfgTol", [&](Screen& screen) {
    CPageGPSCfgTol& shown = Tolerance(screen);
    EXPECT_EQ(shown.TreeItem(CPageGPSCfgTol::kElevationMask), nullptr);
    EXPECT_EQ(shown.TreeItem(CPageGPSCfgTol::kPostProcess), nullptr);
    screen.Tap("OK");
  });
  CPageGPSCfgTol plain(page.config, page.units, Name, false);
  EXPECT_EQ(plain.DoModalMode(0), 1) << "no mask check without its item";
  driver.Finish();
  EXPECT_EQ(page.Mode(0).SVMask, 200);
}

TEST(TolerancePage, OnlyTheLastFailingCheckIsReportedAndThePageStaysOpen) {
  const struct {
    const char* what;
    std::function<void(CPageGPSCfgTol&, Page&)> change;
    const Text* message;
    int realTime = 1, postProcess = 0, usage = 0;
  } cases[] = {
      {"both off and PDOP 0.5",
       [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kPdop)->SetEditText("0.5"); }, &text::PdopRange, 0,
       0},
      {"manual start without real time", [](CPageGPSCfgTol&, Page&) {}, &text::TimerNeedsRealTime, 0, 1, 2},
      {"neither check", [](CPageGPSCfgTol&, Page&) {}, &text::NoCheckChosen, 0, 0},
      {"mask 90", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kElevationMask)->SetEditText("90"); },
       &text::ElevationMaskRange},
      {"no epochs", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kObservations)->SetEditText("0"); },
       &text::EpochsRange},
      {"two satellites", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kSatellites)->SetEditText("2"); },
       &text::SatellitesRange},
      {"vertical 0", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kStdDevVertical)->SetEditText("0"); },
       &text::StdDevVerticalRange},
      // A text that is no number is told before the limits, which it would otherwise pass as NaN.
      {"PDOP nan", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kPdop)->SetEditText("nan"); },
       &text::ToleranceNotANumber},
      {"PDOP inf", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kPdop)->SetEditText("inf"); },
       &text::ToleranceNotANumber},
      {"mask 12.5", [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kElevationMask)->SetEditText("12.5°"); },
       &text::ToleranceNotANumber},
      {"epochs of 309 digits",
       [](CPageGPSCfgTol& d, Page&) { EditItem(d, CPageGPSCfgTol::kObservations)->SetEditText(QString(309, u'9')); },
       &text::ToleranceNotANumber},
  };
  for (const auto& c : cases) {
    Page page;
    page.Mode().RealTime = c.realTime;
    page.Mode().PostProcess = c.postProcess;
    page.Mode().PPUsage = c.usage;
    ScreenDriver driver;
    driver
        .Expect("CPageGPSCfgTol",
                [&](Screen& screen) {
                  CPageGPSCfgTol& dialog = Tolerance(screen);
                  c.change(dialog, page);
                  screen.Tap("OK");
                  EXPECT_TRUE(dialog.isVisible()) << c.what;
                  dialog.EndDialog(IdCancel);
                })
        .Expect("CPrompt", [&](Screen& screen) {
          EXPECT_EQ(screen.Message(), CLoadStr(*c.message)) << c.what;
          screen.Tap("OK");
        });
    CPageGPSCfgTol dialog(page.config, page.units, Name, false);
    dialog.DoModalMode(0);
    driver.Finish();
  }
}

TEST(TolerancePage, TheShownUnitsReadBackAndAnExponentIsRead) {
  Page page;
  page.Mode().RealTime = 1;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgTol", [&](Screen& screen) {
    CPageGPSCfgTol& dialog = Tolerance(screen);
    EditItem(dialog, CPageGPSCfgTol::kElevationMask)->SetEditText("1e1");
    EditItem(dialog, CPageGPSCfgTol::kTime6)->SetEditText(QSprintf(text::MinutesValue, 40));
    EditItem(dialog, CPageGPSCfgTol::kPdop)->SetEditText("2.5e0");
    screen.Tap("OK");
  });
  CPageGPSCfgTol dialog(page.config, page.units, Name, false);
  EXPECT_EQ(dialog.DoModalMode(0), 1);
  driver.Finish();
  EXPECT_EQ(page.Mode().SVMask, 10);
  EXPECT_EQ(page.Mode().PPTime6SV, 40);
  EXPECT_EQ(page.Mode().PDOP, 2.5);
}

TEST(TolerancePage, DeviationsInFeetAndInchesAreStoredInMetresAndUntouchedOnesStayExact) {
  Page page;
  page.units.SetDistanceUnit(units::kFeetInchIntl, false);
  page.Mode().StdDevHorz = 0.03;
  page.Mode().StdDevVert = 0.05;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgTol", [&](Screen& screen) {
    CPageGPSCfgTol& dialog = Tolerance(screen);
    EditItem(dialog, CPageGPSCfgTol::kStdDevVertical)->SetEditText("0.5ft");
    screen.Tap("OK");
  });
  CPageGPSCfgTol dialog(page.config, page.units, Name, false);
  EXPECT_EQ(dialog.DoModalMode(0), 1);
  driver.Finish();
  EXPECT_EQ(page.Mode().StdDevHorz, 0.03) << "shown as a fraction of an inch, kept as it was";
  EXPECT_NEAR(page.Mode().StdDevVert, 0.1524, 1e-9);
}

TEST(TolerancePage, SwitchesAndTheNameAreWrittenAsTheyChange) {
  Page page;
  page.Mode().PostProcess = 1;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgTol", [&](Screen& screen) {
    CPageGPSCfgTol& dialog = Tolerance(screen);
    auto* realTime = static_cast<COptionTreeItemCheckBox*>(dialog.TreeItem(CPageGPSCfgTol::kRealTime));
    realTime->SetCheck(false);
    dialog.OnOptionTreeNotify(kItemChanged, realTime);
    EXPECT_TRUE(dialog.TreeItem(CPageGPSCfgTol::kPdop)->IsReadOnly());
    EXPECT_FALSE(dialog.TreeItem(CPageGPSCfgTol::kTime4)->IsReadOnly()) << "post-processing is on";
    screen.Type(CLoadStr(text::ToleranceDescription), "Stakeout 2 cm");
    dialog.EndDialog(IdCancel);
  });
  CPageGPSCfgTol dialog(page.config, page.units, Name, false);
  dialog.DoModalMode(0);
  driver.Finish();
  EXPECT_EQ(page.Mode().RealTime, 0) << "Cancel does not undo a switch";
  EXPECT_EQ(page.Mode().Desc, "Stakeout 2 cm");
}
