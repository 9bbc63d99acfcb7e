#include "gnss/core/gnss_config.h"

#include "support/gnss_config_host.h"

#include <gtest/gtest.h>

namespace {

/// Records what the sheet runs; menus answer from a script, then close.
struct Screens : IGnssConfigScreens {
  std::vector<int> answers;
  std::vector<GnssMenu> menus;
  std::vector<std::string> runs;
  bool active = false;
  bool admin = true;
  bool connectOnReceiverPage = false;
  CGPSConfig* config = nullptr;

  int RunMenu(const GnssMenu& menu) override {
    menus.push_back(menu);
    if (answers.empty()) return -1;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void RunReceiverPage() override {
    runs.push_back("receiver");
    if (connectOnReceiverPage) active = true;
  }
  void RunTolerancePage(int mode) override { runs.push_back("tolerance" + std::to_string(mode)); }
  void RunReferencePage() override { runs.push_back("reference"); }
  void RunAntennaPage(int) override { runs.push_back("antenna"); }
  void RunAutoRecordPage() override { runs.push_back("autorecord"); }
  void RunLinkPage() override {
    runs.push_back("link");
    config->PromptLinkSettings(*this);  // a second opening while it runs does nothing
  }
  void RunModemPage() override { runs.push_back("modem"); }
  void RunUhfRadioDialog() override { runs.push_back("uhf"); }
  void RunRadioPage(int linkKind) override { runs.push_back("radio" + std::to_string(linkKind)); }
  bool IsReceiverActive() const override { return active; }
  bool IsAdminMode() override { return admin; }
  bool IsViewDebug() const override { return false; }
  void SaveSettings() override { runs.push_back("save"); }
  void ApplyTolerances() override { runs.push_back("apply"); }
};

std::vector<int> Ids(const GnssMenu& menu) {
  std::vector<int> ids;
  for (const GnssMenuItem& item : menu.items) ids.push_back(item.id);
  return ids;
}

}  // namespace

TEST(ProfileCheck, CoercesTheProfileToItsModel) {
  FakeGnssConfigHost host;
  host.kind = 4;
  CGPSConfig config(&host);
  config.LoadModelRow(0x400001);  // solutions 8, 32, 2048, 0x8000; link kind 1024 only; no radios
  structProfileG2& p = config.m_Profile;
  p.GNSSMode = kRoleRover;
  p.GNSSPort = 2;
  p.CorrectionFlow = 5;
  p.tolerances[0].Solution = 0x4000;
  p.tolerances[1].Solution = 2048;
  p.Tolerance = 1;
  p.tolerances[1].PostProcess = 1;
  p.CorrectionMode = 4;
  p.MobileMode = 16;
  p.AntennaModel = QStringLiteral("Triumph-1");
  p.AntennaDesc = QStringLiteral("Slant height point");
  p.AntennaHeight = 1.7;
  p.AntennaAPCL1 = 111.4;
  config.ValidateProfile();
  EXPECT_EQ(p.GNSSPort, 0);
  EXPECT_EQ(p.CorrectionFlow, 0);
  EXPECT_EQ(p.tolerances[0].Solution, 0x8000);
  EXPECT_EQ(p.tolerances[1].Solution, 2048);
  EXPECT_EQ(p.tolerances[1].PostProcess, 0);
  EXPECT_EQ(p.CorrectionMode, 1);
  EXPECT_EQ(p.MobileMode, 1);
  EXPECT_EQ(p.AntennaModel, "User Defined");
  EXPECT_EQ(p.AntennaDesc, "User Defined");
  EXPECT_EQ(p.AntennaHeight, 0.0);
  EXPECT_EQ(p.AntennaAPCL1, 0.0);

  p.GNSSMode = kRoleReference;
  p.CorrectionMode = 1024;
  config.ValidateProfile();
  for (const structToleranceG2& mode : p.tolerances) EXPECT_EQ(mode.Solution, 8);
  EXPECT_EQ(p.CorrectionMode, 1024);

  // A model whose row offers no station id check takes any station on a GNSS rover.
  config.LoadModelRow(0x00800001);
  p.ReferenceID = 12;
  config.ValidateProfile();
  EXPECT_EQ(p.ReferenceID, -1);
}

TEST(ProfileCheck, TheSheetOffersItsItemsByRoleAndSavesAfterEachPage) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  Screens screens;
  screens.config = &config;
  config.SelectProfile(1);  // rover
  screens.answers = {6, 2, 7, 0};
  screens.connectOnReceiverPage = true;
  config.RunConfigurationSheet(screens);
  ASSERT_EQ(screens.menus.size(), 4u);
  EXPECT_EQ(Ids(screens.menus[0]), (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
  EXPECT_EQ(screens.menus[0].items[2].text, "Edit Tolerances\n[RTK Float]");
  EXPECT_EQ(screens.menus[0].items[4].text, "Tolerance Mode\n[Autonomous]");
  EXPECT_EQ(screens.menus[0].helpPage, "gps_configuration_rover_.htm");
  // The receiver page that connects a receiver ends the sheet.
  EXPECT_EQ(screens.runs, (std::vector<std::string>{"antenna", "save", "save", "tolerance1", "save", "apply", "save",
                                                    "autorecord", "save", "save", "receiver", "save"}));

  config.SelectProfile(2);  // reference
  Screens reference;
  reference.config = &config;
  reference.admin = false;
  reference.answers = {5};
  config.RunConfigurationSheet(reference);
  EXPECT_EQ(Ids(reference.menus[0]), (std::vector<int>{0, 5, 6}));
  EXPECT_EQ(reference.menus[0].helpPage, "gps_configuration_reference_.htm");
  EXPECT_EQ(reference.runs, (std::vector<std::string>{"save"}));  // no reference page without the administrator

  config.SelectProfile(0);  // demo
  Screens demo;
  demo.config = &config;
  config.RunConfigurationSheet(demo);
  EXPECT_EQ(Ids(demo.menus[0]), (std::vector<int>{1, 2, 3, 4, 6, 7}));
}

TEST(ProfileCheck, ChoosingAToleranceModeStoresAndAppliesIt) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  config.SelectProfile(1);
  Screens screens;
  screens.config = &config;
  screens.answers = {2};
  config.ChooseToleranceMode(screens);
  ASSERT_EQ(screens.menus.size(), 1u);
  EXPECT_EQ(screens.menus[0].helpPage, "Tolerance_Modes.htm");
  EXPECT_EQ(screens.menus[0].items[0].icon, 594);
  EXPECT_EQ(screens.menus[0].items[1].icon, 561);
  EXPECT_EQ(config.m_Profile.Tolerance, 2);
  EXPECT_EQ(screens.runs, (std::vector<std::string>{"save", "apply"}));
  config.PromptLinkSettings(screens);
  EXPECT_EQ(screens.runs.back(), "link");
  EXPECT_EQ(std::count(screens.runs.begin(), screens.runs.end(), "link"), 1);
}

TEST(ProfileCheck, LinkDeviceDialogByLinkKindRadioModelAndReceiver) {
  const struct {
    int linkKind, role, radio, correctionPort;
    std::uint32_t model;
    const char* expected;
  } cases[] = {
      {4, kRoleRover, 0x800, 1, 0x400001, "uhf"},
      {4, kRoleRover, 0x2000, 1, 0x400001, "uhf"},
      {4, kRoleRover, 0x2000, 2, 0x400001, "radio4"},
      {4, kRoleRover, 8, 1, 0x400001, "uhf"},
      {4, kRoleRover, 1, 1, 0x100200, "uhf"},
      {4, kRoleRover, 1, 1, 0x400001, "radio4"},
      {4, kRoleReference, 8, 1, 0x400001, "uhf"},
      {32, kRoleRover, 0x800, 1, 0x100200, "radio32"},
      {256, kRoleReference, 8, 1, 0x400001, "radio256"},
      {2, kRoleRover, 8, 1, 0x100200, ""},
      {1024, kRoleRover, 8, 1, 0x100200, ""},
  };
  for (const auto& c : cases) {
    CGPSConfig config;
    config.m_Profile.GNSSMode = c.role;
    config.m_Profile.RadioModel = c.radio;
    config.m_Profile.correctionPort.Port = c.correctionPort;
    config.m_Profile.GNSSModel = c.model;
    Screens screens;
    config.OpenLinkDeviceDialog(screens, c.linkKind);
    EXPECT_EQ(screens.runs.empty() ? "" : screens.runs[0], std::string(c.expected))
        << c.linkKind << " " << c.radio << " " << std::hex << c.model;
    EXPECT_LE(screens.runs.size(), 1u);
  }
}

TEST(ProfileCheck, ToleranceNotesOnlyWhenTheyChange) {
  CGPSConfig config;
  config.LoadModelRow(0x400001);
  const QStringList first = config.TakeToleranceNotes(nullptr);
  ASSERT_EQ(first.size(), 2);
  EXPECT_EQ(first[0],
            "GNSS Profile Tolerance RT: Obs=5,Solution=Auto,Elev=10,PDOP=4.0,SVs=5,RefID=Any,StdDevH=5.000,"
            "StdDevV=5.000");
  EXPECT_EQ(first[1], "GNSS Profile Tolerance PP: Not Active");
  EXPECT_TRUE(config.TakeToleranceNotes(nullptr).isEmpty());

  structToleranceG2& mode = config.m_Profile.tolerances[0];
  mode.PostProcess = 1;
  mode.PPUsage = 1;
  mode.RealTime = 0;
  config.m_Profile.ReferenceID = 7;
  const QStringList changed = config.TakeToleranceNotes(nullptr);
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed[0], "GNSS Profile Tolerance RT: Not Active");
  EXPECT_EQ(changed[1],
            "GNSS Profile Tolerance PP: Usage=Auto Start,TimeLessThan5SV=30,TimeLessThan6SV=25,TimeLessThan7SV=20,"
            "TimeLessThan8SV=15,Time8OrMoreSV=10");
  mode.RealTime = 1;
  EXPECT_TRUE(config.TakeToleranceNotes(nullptr)[0].contains(",RefID=0007,"));
}

TEST(ProfileCheck, SolutionTexts) {
  structG2Model model;
  model.solutionNames1 = {QStringLiteral("HP"), QStringLiteral("XP"), QStringLiteral("VBS")};
  EXPECT_EQ(GnssSolutionText(0x8000, 1, model), "RTK Fixed");
  EXPECT_EQ(GnssSolutionText(8, 1, model), "Auto");
  EXPECT_EQ(GnssSolutionText(8, 0, model), "Autonomous");
  EXPECT_EQ(GnssSolutionText(4, 0, model), "Manual");
  EXPECT_EQ(GnssSolutionText(256, 1, model), "VBS");
  EXPECT_EQ(GnssSolutionText(1024, 1, model), "HP");
  EXPECT_EQ(GnssSolutionText(1, 1, model), "No Data");
}
