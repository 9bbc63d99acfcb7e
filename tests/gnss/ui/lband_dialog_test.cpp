// The L-band service dialog on a scripted receiver, for its three families: what the tree shows of the
// receiver's configuration and the profile, what a change applies at once, and what OK sends.
#include "gnss/ui/lband_dialog.h"

#include "gnss/drivers/gnss_manager.h"
#include "platform/base/clock.h"
#include "support/screen_driver.h"
#include "support/scripted_receiver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QStringList Entries(const COptionTreeItem* item) {
  QStringList entries;
  const CComboEx& list = *static_cast<const COptionTreeItemComboBox*>(item)->Combo();
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
}

struct LBand : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);  // the task's closing pause
    units.SetDistanceUnit(units::kMetre, false);
    ASSERT_EQ(ConnectScriptedReceiver(manager, answers), 1);
  }
  void TearDown() override { Clock::SetSpeed(1); }
  structProfileG2& Profile() { return manager.Config().m_Profile; }
  int Run(std::uint32_t model, const std::function<void(CGPSDlgLBand&, Screen&)>& script) {
    Profile().GNSSModel = model;
    driver.Expect("CGPSDlgLBand", [&](Screen& screen) { script(static_cast<CGPSDlgLBand&>(screen.Dialog()), screen); });
    CGPSDlgLBand dialog(manager, units, [this] { ++saves; });
    const int result = dialog.DoModal();
    driver.Finish();
    return result;
  }
  /// Chooses the list entry of `value` and commits it, as the user does.
  static void Choose(CGPSDlgLBand& dialog, const QString& label, std::intptr_t value) {
    auto* list = static_cast<COptionTreeItemComboBox*>(dialog.Item(label));
    ASSERT_NE(list, nullptr) << label.toStdString();
    ASSERT_TRUE(list->Combo()->HasData(value)) << value;
    list->SelectByData(value, true);
    dialog.OnOptionTreeNotify(kItemChanged, list);
  }
  /// Types into an edit and commits it; the dialog's own notice follows.
  static void Type(CGPSDlgLBand& dialog, const QString& label, const QString& typed) {
    auto* edit = dynamic_cast<COptionTreeItemEdit*>(dialog.Item(label));
    ASSERT_NE(edit, nullptr) << label.toStdString();
    edit->SetEditText(typed);
    dialog.OnOptionTreeNotify(kItemChanged, edit);
    QCoreApplication::processEvents();
  }
  static QString Shown(CGPSDlgLBand& dialog, const QString& label) {
    auto* edit = dynamic_cast<COptionTreeItemEdit*>(dialog.Item(label));
    return edit ? edit->GetEditText() : QStringLiteral("(none)");
  }
  ScreenDriver driver;
  CSurveyUtility units;
  ScriptedAnswers answers;
  ScriptedPort port;
  G2 manager;
  int saves = 0;
};

}  // namespace

TEST_F(LBand, TheBeamFamilyChoosesABeamAndTypesItsUserBandsAndDistances) {
  answers.lband.userId = "1234-56";
  answers.lband.accessText = "OK";
  answers.lband.AddBeam("AORE", 1539882500, 1200, "LBAS1|AORE");
  answers.lband.AddBeam("IOR", 1539852500, 1200, "LBAS1|IOR");
  answers.lband.AddBeam("", 0, 1200, "User1");
  answers.lband.AddBeam("", 1545000000, 1200, "User2");
  answers.lband.AddBeam("", 0, 1200, "User3");
  answers.lband.frequency = 1;
  answers.lband.pppAutoSeed = 1;
  answers.lbandSetResult = 0;
  EXPECT_EQ(Run(0x40000001,
                [&](CGPSDlgLBand& dialog, Screen& screen) {
                  EXPECT_EQ(dialog.GetTitle(), "L-Band Service");
                  EXPECT_EQ(dialog.HelpPageName(), "gps_lband_configuration.htm");
                  EXPECT_EQ(Entries(dialog.Item("Beam")),
                            (QStringList{"1539.8825 MHz (AORE)", "1539.8525 MHz (IOR)", "User1", "User2", "User3"}));
                  EXPECT_EQ(static_cast<COptionTreeItemComboBox*>(dialog.Item("Beam"))->GetSelectedData(), 1);
                  EXPECT_EQ(Shown(dialog, "Band - User1"), "");
                  EXPECT_EQ(Shown(dialog, "Band - User2"), "1545.0000 MHz");

                  Type(dialog, "Band - User1", "1545.5");
                  EXPECT_EQ(Shown(dialog, "Band - User1"), "1545.5000 MHz") << "after the dialog's own notice";
                  EXPECT_EQ(manager.Driver()->LBandConfig().beams.GetAt(2)->frequency, 1545500000);
                  Type(dialog, "Distance 1", "2.5");
                  EXPECT_EQ(manager.Driver()->LBandConfig().datumOffsetX, 2.5);
                  EXPECT_EQ(Shown(dialog, "Distance 1"), units.FormatDistance(2.5, {0, units::kMetre, 0, -1}));

                  Choose(dialog, "Beam", 3);
                  Choose(dialog, "Automatic seed", 3);
                  dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Access code"))->SetEditText("ab12");
                  screen.Tap("OK");
                  EXPECT_TRUE(dialog.isVisible()) << "the receiver refused";
                  answers.lbandSetResult = 1;
                  screen.Tap("OK");
                }),
            IdOk);
  ASSERT_EQ(answers.lbandSent.size(), 2U);
  const G2DataLBandConfig& sent = answers.lbandSent[1];
  EXPECT_EQ(sent.frequency, 3) << "the chosen beam's index";
  EXPECT_EQ(sent.pppAutoSeed, 3);
  EXPECT_EQ(sent.accessText, "AB12");
  EXPECT_EQ(sent.beams.GetAt(2)->frequency, 1545500000);
}

TEST_F(LBand, OmniStarKeepsTheRateCodeInsideTheBeamValue) {
  answers.lband.AddBeam("MSVEN", 1557845000, 1200, "MSVEN");
  answers.lband.AddBeam("AORE", 1539882500, 600, "AORE");
  answers.lband.frequency = 1539882500;
  answers.lband.baudRate = 600;
  answers.lband.frequency2 = 1550000000;
  answers.lband.baudRate2 = 600;
  Profile().OmniStarMode = 2;
  Profile().Omnistar[1] = 705;
  Run(0x800008, [&](CGPSDlgLBand& dialog, Screen& screen) {
    EXPECT_EQ(dialog.GetTitle(), "HP L-Band");
    auto* frequency = static_cast<COptionTreeItemComboBox*>(dialog.Item("Frequency (MHz)"));
    EXPECT_EQ(Entries(frequency),
              (QStringList{"1557.8450 (MSVEN)", "1539.8825 (AORE)", "Auto Select", "User Defined"}));
    EXPECT_EQ(frequency->Combo()->itemData(0).toLongLong(), 1557845002);
    EXPECT_EQ(frequency->GetSelectedData(), 1539882501);
    EXPECT_TRUE(dialog.Item("User Frequency (MHz)")->IsHidden());
    EXPECT_EQ(Shown(dialog, "Station 1"), "");
    EXPECT_EQ(Shown(dialog, "Station 2"), "705");

    Choose(dialog, "Frequency (MHz)", 1);
    EXPECT_FALSE(dialog.Item("User Frequency (MHz)")->IsHidden());
    EXPECT_FALSE(dialog.Item("Data Rate")->IsHidden());
    Choose(dialog, "Frequency (MHz)", 1557845002);
    EXPECT_TRUE(dialog.Item("Data Rate")->IsHidden());
    static_cast<COptionTreeItemCheckBox*>(dialog.Item("HP"))->SetCheck(true);
    dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Station 3"))->SetEditText("12");
    screen.Tap("OK");
  });
  ASSERT_EQ(answers.lbandSent.size(), 1U);
  EXPECT_EQ(answers.lbandSent[0].frequency, 1557845000);
  EXPECT_EQ(answers.lbandSent[0].baudRate, 1200);
  EXPECT_EQ(Profile().OmniStarMode, 6);
  EXPECT_EQ(Profile().Omnistar[2], 12);
  EXPECT_GE(saves, 1) << "the settings are saved after the apply";

  answers.lband = answers.lbandSent[0];  // the receiver keeps what it was sent
  Run(0x800008, [&](CGPSDlgLBand& dialog, Screen& screen) {
    EXPECT_EQ(static_cast<COptionTreeItemComboBox*>(dialog.Item("Frequency (MHz)"))->GetSelectedData(), 1557845002);
    Choose(dialog, "Frequency (MHz)", 1539882501);
    screen.Tap("OK");
  });
  EXPECT_EQ(answers.lbandSent[1].frequency, 1539882500);
  EXPECT_EQ(answers.lbandSent[1].baudRate, 600);

  Run(0x800008, [&](CGPSDlgLBand& dialog, Screen& screen) {
    Choose(dialog, "Frequency (MHz)", 0);
    EXPECT_TRUE(dialog.Item("User Frequency (MHz)")->IsHidden());
    screen.Tap("OK");
  });
  EXPECT_EQ(answers.lbandSent[2].frequency, 0) << "Auto Select";
}

TEST_F(LBand, CorvanelShowsItsSourceSatelliteAndDatumAndChecksTheUserSatellite) {
  G2DataLBand lband;
  lband.satellites = {{543, 1.5F}, {544, 0.0F}, {610, 0.2F}};
  static_cast<ScriptedReceiver*>(manager.Driver())->PublishLBand(lband);
  answers.lband.ipFallback = 1;
  Profile().LBandChannelSelection = 1;
  Profile().LBandUserDefSatID = 700;
  Profile().LBandUserDefSatFreq = 15500000;
  Profile().LBandDatumTransMode = 2;
  Profile().LBandDatumTrans[0] = 0.1;  // X, metres
  Profile().LBandDatumRefYear = 2010;
  Run(0x20000001, [&](CGPSDlgLBand& dialog, Screen& screen) {
    EXPECT_EQ(dialog.GetTitle(), "Corvanel Setup");
    EXPECT_EQ(dialog.HelpPageName(), "GPS_BrevinCorvanelSetup.htm");
    EXPECT_TRUE(dialog.Item("Auto connect to KZ-IP")->IsHidden()) << "over IP";
    EXPECT_EQ(Entries(dialog.Item("Service level")),
              (QStringList{"Automatic", "User defined", "Satellite 543", "Satellite 610"}));
    EXPECT_EQ(Shown(dialog, "X (mm)"), "100.0000");
    EXPECT_EQ(Shown(dialog, "Reference year"), "2010");
    EXPECT_FALSE(dialog.Item("X (mm)")->IsReadOnly());
    EXPECT_EQ(static_cast<COptionTreeItemComboBox*>(dialog.Item("Mountpoint"))->GetSelectedData(), 0);

    Choose(dialog, "Source", 0);
    EXPECT_FALSE(dialog.Item("Auto connect to KZ-IP")->IsHidden());
    dynamic_cast<COptionTreeItemEdit*>(dialog.Item("Y (mm)"))->SetEditText("-250");
    Choose(dialog, "Transformation", 3);
    EXPECT_NEAR(Profile().LBandDatumTrans[1], -0.25, 1e-12) << "the typed values are kept";
    EXPECT_EQ(Shown(dialog, "Y (mm)"), "-1901.3000");
    EXPECT_TRUE(dialog.Item("Y (mm)")->IsReadOnly());
    Choose(dialog, "Transformation", 0);
    EXPECT_TRUE(dialog.Item("Scale rate (ppb/y)")->IsHidden());

    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_TRUE(prompt.Message().startsWith("Enter a satellite ID from 320 to 680."))
          << prompt.Message().toStdString();
      prompt.Tap("Yes");
    });
    screen.Tap("OK");
    EXPECT_TRUE(dialog.isVisible()) << "back to the satellite id";
    EXPECT_TRUE(dialog.Item("User satellite ID")->IsSelected());
    dynamic_cast<COptionTreeItemEdit*>(dialog.Item("User satellite ID"))->SetEditText("400");
    dynamic_cast<COptionTreeItemEdit*>(dialog.Item("User satellite frequency (Hz)"))->SetEditText("14000000");
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_TRUE(prompt.Message().startsWith("Enter a value from 15000000 to 16000000."))
          << prompt.Message().toStdString();
      prompt.Tap("No");
    });
    screen.Tap("OK");
  });
  ASSERT_EQ(answers.lbandSent.size(), 1U) << "sent as typed after the second button";
  EXPECT_EQ(answers.lbandSent[0].ipFallback, 0);
  EXPECT_EQ(Profile().LBandUserDefSatID, 400);
  EXPECT_EQ(Profile().LBandDatumTransMode, 0);
}

TEST_F(LBand, AnUnservedModelOrAFailedReadClosesAtOnce) {
  Profile().GNSSModel = 0x100200;
  CGPSDlgLBand unserved(manager, units, {});
  EXPECT_EQ(unserved.DoModal(), IdCancel);
  Profile().GNSSModel = 0x800008;
  answers.lbandQueryResult = 0;
  CGPSDlgLBand unread(manager, units, {});
  EXPECT_EQ(unread.DoModal(), IdCancel);
  EXPECT_EQ(answers.lbandSets, 0);
}
