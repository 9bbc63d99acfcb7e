#include "gnss/ui/reference_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/texts.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(ReferencePage, EditsToleranceModeOneAndNamesTheFirstLimitToCorrect) {
  CGPSConfig config;
  config.m_Profile.Tolerance = 2;  // the page still edits the first mode
  structToleranceG2& mode = config.m_Profile.tolerances[0];
  ScreenDriver driver;
  bool closed = false;
  driver.Expect("CPageGPSCfgRef", [&](Screen& screen) {
    auto& page = static_cast<CPageGPSCfgRef&>(screen.Dialog());
    EXPECT_EQ(page.MaskField()->text(), "10 °");
    screen.Type(CLoadStr(text::ReferenceElevationMask), "90 °");
    screen.Type(CLoadStr(text::ReferencePdop), "0.5");
    screen.Type(CLoadStr(text::ReferenceSatellites), "2");
    EXPECT_EQ(mode.SVMask, 90);
    EXPECT_EQ(mode.PDOP, 0.5);
    EXPECT_EQ(mode.SVs, 2);
    EXPECT_EQ(page.PdopField()->text(), "0.50");
    EXPECT_EQ(config.m_Profile.tolerances[2].SVMask, 10);
    const struct {
      CEditEx* field;
      const Text& label;
      const char* corrected;
    } steps[] = {{page.MaskField(), text::ReferenceElevationMask, "89"},
                 {page.PdopField(), text::ReferencePdop, "1"},
                 {page.SatellitesField(), text::ReferenceSatellites, "3"}};
    for (const auto& [field, label, corrected] : steps) {
      screen.Tap(page.OkButton()->text());
      EXPECT_EQ(page.focusWidget(), field);
      EXPECT_EQ(field->selectedText(), field->text());
      screen.Type(CLoadStr(label), corrected);
    }
    screen.Tap(page.OkButton()->text());
    closed = !page.isVisible();
  });
  for (const Text* told : {&text::ReferenceMaskRange, &text::ReferencePdopRange, &text::ReferenceSatellitesRange})
    driver.Expect("CPrompt", [told](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(*told));
      prompt.Tap(prompt.Buttons().last());
    });
  CPageGPSCfgRef page(config);
  EXPECT_EQ(page.DoModal(), IdOk);
  driver.Finish();
  EXPECT_TRUE(closed);
  EXPECT_EQ(mode.SVMask, 89);
  EXPECT_EQ(mode.PDOP, 1.0);
  EXPECT_EQ(mode.SVs, 3);
}

TEST(ReferencePage, AValueThatIsNoFiniteNumberIsToldAndKeepsTheOneBefore) {
  CGPSConfig config;
  structToleranceG2& mode = config.m_Profile.tolerances[0];
  mode.PDOP = 4;
  ScreenDriver driver;
  const char* const typedPdops[] = {"nan", "inf", "-infinity", "1e999", "2.5.1"};
  driver.Expect("CPageGPSCfgRef", [&](Screen& screen) {
    auto& page = static_cast<CPageGPSCfgRef&>(screen.Dialog());
    for (const char* typed : typedPdops) {
      screen.Type(CLoadStr(text::ReferencePdop), typed);
      EXPECT_EQ(mode.PDOP, 4) << typed;
      EXPECT_EQ(page.PdopField()->text(), "4.00") << typed;
      EXPECT_EQ(page.focusWidget(), page.PdopField()) << typed;
    }
    screen.Type(CLoadStr(text::ReferenceElevationMask), "1e1");
    EXPECT_EQ(mode.SVMask, 10) << "an exponent is read, not cut off";
    screen.Tap(page.OkButton()->text());
  });
  for (const char* typed : typedPdops)
    driver.Expect("CPrompt", [typed](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), QSprintf(text::TypedNotANumber, typed));
      prompt.Tap(prompt.Buttons().last());
    });
  CPageGPSCfgRef page(config);
  EXPECT_EQ(page.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(mode.PDOP, 4);
}
