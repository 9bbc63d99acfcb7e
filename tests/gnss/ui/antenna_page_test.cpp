#include "gnss/ui/antenna_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

struct Page {
  CGPSConfig config;
  CSurveyUtility units;
  bool active = false;
  int sendResult = 1;
  int sends = 0;
  explicit Page(std::uint32_t model) {
    units.SetDistanceUnit(units::kMetre, false);
    config.m_Profile.GNSSModel = model;
  }
  /// Runs the page with `script`; `refusal` expects the receiver's refusal behind it.
  int Run(int mode, const std::function<void(CPageGPSCfgAnt&, Screen&)>& script, bool refusal = false) {
    ScreenDriver driver;
    driver.Expect("CPageGPSCfgAnt",
                  [&](Screen& screen) { script(static_cast<CPageGPSCfgAnt&>(screen.Dialog()), screen); });
    if (refusal)
      driver.Expect("CPrompt", [](Screen& screen) {
        EXPECT_EQ(screen.Message(), CLoadStr(text::AntennaRefused));
        screen.Tap("OK");
      });
    CPageGPSCfgAnt page(
        config, units, [this] { return active; },
        [this] {
          ++sends;
          return sendResult;
        });
    const int result = page.DoModalMode(mode);
    driver.Finish();
    return result;
  }
};

QStringList Entries(const CComboEx& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
}

}  // namespace

TEST(AntennaPage, TheMakesAntennasTheirMeasuringPointsAndTheTableOffsets) {
  Page page(0x00080002);
  page.Run(0, [](CPageGPSCfgAnt& dialog, Screen& screen) {
    EXPECT_EQ(Entries(*dialog.AntennaList()), QStringList({"User Defined", "Triumph-1"}));
    EXPECT_EQ(dialog.AntennaList()->currentText(), "User Defined");
    EXPECT_TRUE(dialog.PointText()->isVisibleTo(&dialog)) << "the user-defined antenna's point is free text";
    EXPECT_FALSE(dialog.L1()->isReadOnly());
    dialog.AntennaList()->setCurrentIndex(1);
    EXPECT_EQ(Entries(*dialog.PointList()), QStringList({"Slant height point", "Bottom of UHF/GSM Antenna"}));
    EXPECT_TRUE(dialog.PointList()->isVisibleTo(&dialog));
    int measuredTo = 0;  // the hidden point field takes its label with it
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      if (label->text() == CLoadStr(text::MeasuredToField) && label->isVisibleTo(&dialog)) ++measuredTo;
    EXPECT_EQ(measuredTo, 1);
    EXPECT_EQ(dialog.L1()->text(), "111.4");
    EXPECT_EQ(dialog.Vertical()->text(), "-55.0");
    EXPECT_EQ(dialog.Horizontal()->text(), "88.8");
    EXPECT_TRUE(dialog.L1()->isReadOnly()) << "a table antenna's offsets are its own";
    dialog.PointList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Vertical()->text(), "182.0");
    screen.Type(CLoadStr(text::AntennaHeightField), "1.8");
    screen.Tap("OK");
  });
  const structProfileG2& profile = page.config.m_Profile;
  EXPECT_EQ(profile.AntennaModel, "Triumph-1");
  EXPECT_EQ(profile.AntennaDesc, "Bottom of UHF/GSM Antenna");
  EXPECT_EQ(profile.AntennaARPVert, 182.0);
  EXPECT_EQ(profile.AntennaARPHorz, 0.0);
  EXPECT_EQ(profile.AntennaHeight, 1.8);
  EXPECT_EQ(page.sends, 0) << "nothing is sent without a receiver";
}

TEST(AntennaPage, AMakeWithoutAntennasOffersOnlyTheUserDefinedOneWhoseOffsetsAreTyped) {
  Page page(0x12340001);
  page.Run(0, [](CPageGPSCfgAnt& dialog, Screen& screen) {
    EXPECT_EQ(Entries(*dialog.AntennaList()), QStringList({"User Defined"}));
    screen.Type(CLoadStr(text::L1OffsetField), "113");
    screen.Type(CLoadStr(text::HorizontalOffsetField), "0.5cm");
    screen.Type(CLoadStr(text::MeasuredToField), "Bottom of mount");
    screen.Tap("OK");
  });
  const structProfileG2& profile = page.config.m_Profile;
  EXPECT_EQ(profile.AntennaAPCL1, 113.0);
  EXPECT_NEAR(profile.AntennaARPHorz, 5.0, 1e-9);
  EXPECT_EQ(profile.AntennaDesc, "Bottom of mount");
}

TEST(AntennaPage, FromTheTaskMenuTheUserDefinedOffsetsAreReadOnly) {
  Page page(0x00080002);
  page.Run(1, [](CPageGPSCfgAnt& dialog, Screen& screen) {
    for (CEditEx* edit : {dialog.L1(), dialog.Vertical(), dialog.Horizontal(), dialog.PointText()})
      EXPECT_TRUE(edit->isReadOnly());
    screen.Tap("OK");
  });
}

TEST(AntennaPage, ABuiltInAntennasOffsetsAreToBeDeterminedUntilItsReceiverIsConnected) {
  for (const bool active : {false, true}) {
    Page page(0x00100001);
    page.active = active;
    page.sendResult = 0;
    page.config.m_Profile.AntennaModel = "GS15";
    page.Run(
        0,
        [active](CPageGPSCfgAnt& dialog, Screen& screen) {
          EXPECT_EQ(dialog.AntennaList()->currentText(), "GS15");
          EXPECT_TRUE(dialog.PointText()->isVisibleTo(&dialog)) << "one measuring point: shown as text";
          EXPECT_TRUE(dialog.PointText()->isReadOnly());
          const QString shown = active ? "0.0" : CLoadStr(text::OffsetsToBeDetermined);
          for (CEditEx* edit : {dialog.L1(), dialog.Vertical(), dialog.Horizontal()}) EXPECT_EQ(edit->text(), shown);
          screen.Tap("OK");
        },
        active);
    EXPECT_EQ(page.sends, active ? 1 : 0);
  }
}

namespace {

/// The page under the friendly and the unfriendly project: the height typed in the project's unit.
struct AntennaPageUnderProject : testing::TestWithParam<ProjectKind> {
  void SetUp() override { UseProject(form, page.units); }
  const ProjectForm form = FormOf(GetParam());
  Page page{0x00080002};
};

INSTANTIATE_UNDER_BOTH_PROJECTS(AntennaPageUnderProject);

}  // namespace

TEST_P(AntennaPageUnderProject, AMistypedHeightOrOffsetKeepsThePageOpenAndTheValuesInForce) {
  page.config.m_Profile.AntennaHeight = 1.8;
  page.config.m_Profile.AntennaAPCL1 = 60;
  const QString mistyped = form.TypedLength(1.5) + ".5";
  page.Run(0, [&](CPageGPSCfgAnt& dialog, Screen& screen) {
    screen.Type(CLoadStr(text::AntennaHeightField), mistyped);
    screen.Tap("OK");
    EXPECT_TRUE(dialog.isVisible()) << "OK replaced 1.8 with height 0";
    EXPECT_EQ(screen.Read(CLoadStr(text::AntennaHeightField)), mistyped);
    screen.Type(CLoadStr(text::AntennaHeightField), form.TypedLength(1.7));
    dialog.L1()->setText("6.0.1");
    dialog.L1()->setFocus();
    screen.Tap("OK");
    EXPECT_TRUE(dialog.isVisible());
    dialog.L1()->setText("61.5");
    screen.Tap("OK");
  });
  EXPECT_NEAR(page.config.m_Profile.AntennaHeight, 1.7, 1e-6);
  EXPECT_DOUBLE_EQ(page.config.m_Profile.AntennaAPCL1, 61.5);
}
