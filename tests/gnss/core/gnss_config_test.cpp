#include "gnss/core/gnss_config.h"

#include "gnss/core/receiver_driver.h"
#include "platform/base/ini_file.h"
#include "platform/base/undefined.h"

#include "platform/base/user_prompt.h"
#include "settings/app_settings.h"
#include "settings/key_map.h"
#include "settings/settings_file.h"
#include "support/gnss_config_host.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

using Host = FakeGnssConfigHost;

/// The profiles as the application's settings file keeps them, in their own sections.
class ProfileSections : public ISettingsSections {
 public:
  explicit ProfileSections(CGPSConfig& config) : m_config(config) {}
  void LoadSections(const IniFile& file) override { m_config.LoadProfiles(file); }
  void SaveSections(IniFile& file) const override { m_config.SaveProfiles(file); }

 private:
  CGPSConfig& m_config;
};

IniFile Parsed(const char* text) {
  IniFile ini;
  ini.Parse(QByteArray(text));
  return ini;
}

}  // namespace

TEST(GnssProfiles, FreshStartSavesTheSamplesAndRoundTrips) {
  Host host;
  CGPSConfig config(&host);
  IniFile first;
  config.SaveProfiles(first);
  EXPECT_EQ(first.GetItemIntValue("INSTRUMENT", "Type"), 64);
  const struct {
    const char* section;
    const char* name;
    int role;
  } expected[] = {{"GNSS01", "Demo", 32}, {"GNSS02", "Rover Sample", 4}, {"GNSS03", "Reference Sample", 16}};
  for (const auto& [section, name, role] : expected) {
    EXPECT_EQ(first.GetItemValue(section, "GNSSProfile"), name);
    EXPECT_EQ(first.GetItemIntValue(section, "GNSSMode"), role) << section;
    EXPECT_EQ(first.GetItemCodeValue(section, "GNSSModel"), 0x400001u) << section;
    EXPECT_EQ(first.GetItemValue(section, "Tolerance3Desc"), "RTK Fixed");
  }
  EXPECT_FALSE(first.HasGroup("GNSS04"));
  EXPECT_EQ(first.GetItemIntValue("INSTRUMENT", "GNSSProfileDem"), 1);
  EXPECT_EQ(first.GetItemIntValue("INSTRUMENT", "GNSSProfileRov"), 2);
  EXPECT_EQ(first.GetItemIntValue("INSTRUMENT", "GNSSProfileRef"), 3);
  const QStringList keys = first.Keys("GNSS02");
  EXPECT_EQ(keys.front(), "GNSSProfile");
  EXPECT_EQ(keys.back(), "LBandDatumTransScaleRate");
  EXPECT_FALSE(keys.contains("InternetAPN"));

  Host again;
  CGPSConfig reloaded(&again);
  reloaded.LoadProfiles(first);
  EXPECT_EQ(again.kind, 64);
  IniFile second;
  reloaded.SaveProfiles(second);
  EXPECT_EQ(second.Text(), first.Text());
}

TEST(GnssProfiles, HandheldsWithABuiltInReceiverGetAnInternalProfile) {
  for (const int handheld : {1, 11}) {
    Host host;
    host.handheld = handheld;
    CGPSConfig config(&host);
    IniFile ini;
    config.SaveProfiles(ini);
    EXPECT_EQ(ini.GetItemValue("GNSS02", "GNSSProfile"), "Internal GNSS") << handheld;
    EXPECT_EQ(ini.GetItemValue("GNSS03", "GNSSProfile"), "Rover Sample");
    // Each addition selects its profile, so the last rover sample is the selected rover.
    EXPECT_EQ(ini.GetItemIntValue("INSTRUMENT", "GNSSProfileRov"), 3);
    const structProfileG2* internal = config.ProfileAt(1);
    ASSERT_NE(internal, nullptr);
    if (handheld == 1) {
      EXPECT_EQ(internal->port.Port, 4);
      EXPECT_EQ(internal->port.Baud, 0);
      EXPECT_EQ(internal->tolerances[2].Solution, 32);
      EXPECT_EQ(internal->tolerances[1].StdDevHorz, 2.0);
      EXPECT_EQ(internal->tolerances[1].Desc, "DGPS");
    } else {
      EXPECT_EQ(internal->GNSSModel, 0x200002u);
      EXPECT_EQ(internal->port.Baud, 115200);
    }
  }
}

TEST(GnssProfiles, LoadingTakesMissingValuesAndStopsAtAGap) {
  const IniFile ini = Parsed(
      "[INSTRUMENT]\nType=4\nGNSSProfileRov=2\n"
      "[GNSS01]\nGNSSProfile=First\nGNSSMode=16\nLBandBeamFrequency=1545.5\nLBandDatumRefYear=2014\n"
      "InternetAPN=web\nInternetUsername=me\nInternetPassword=\nGSMAPN=apn.gsm\nGSMUsername=u\nGSMPassword=p\n"
      "Tolerance2PPTime4SV=0\nTolerance2PPTime5SV=7\nNTRIPPassword=secret\n"
      "[GNSS02]\nGNSSProfile=Second\nGNSSMode=4\n"
      "[GNSS04]\nGNSSProfile=Never\n");
  Host host;
  CGPSConfig config(&host);
  config.LoadProfiles(ini);
  EXPECT_EQ(host.kind, 4);
  ASSERT_EQ(config.ProfileCount(), 2);
  const structProfileG2& first = *config.ProfileAt(0);
  const structProfileG2& second = *config.ProfileAt(1);
  EXPECT_EQ(first.GNSSModel, 0x400001u);
  EXPECT_EQ(first.InternetAPN, "apn.gsm");
  EXPECT_EQ(first.InternetUsername, "u");
  EXPECT_EQ(first.InternetPassword, "p");
  EXPECT_EQ(first.tolerances[1].PPTime4SV, 30);
  EXPECT_EQ(first.tolerances[1].PPTime5SV, 7);
  EXPECT_EQ(first.tolerances[0].RealTime, 1);
  EXPECT_EQ(first.AntennaHeight, kUndefined);
  EXPECT_EQ(first.NTRIPCasterNMEA, -1);
  EXPECT_EQ(first.RadioAntennaExt, 0);
  // A missing L-band key takes its reset value, not the previous section's.
  EXPECT_EQ(second.LBandBeamFrequency, 0.0);
  EXPECT_EQ(second.LBandDatumRefYear, 2000);
  EXPECT_EQ(first.LBandDatumRefYear, 2014);
  EXPECT_EQ(config.SelectedIndex(kRoleRover), 1);
  EXPECT_EQ(config.SelectedIndex(kRoleDemo), -1);
  EXPECT_EQ(config.SelectedIndex(kRoleReference), -1);

  IniFile saved;
  config.SaveProfiles(saved);
  EXPECT_FALSE(saved.HasItem("GNSS01", "InternetAPN"));
  EXPECT_EQ(saved.GetItemValue("GNSS01", "GSMAPN"), "apn.gsm");
  EXPECT_EQ(saved.GetItemValue("GNSS01", "NTRIPPassword"), "secret");
  EXPECT_FALSE(saved.HasGroup("GNSS03"));
}

TEST(GnssProfiles, TextsBeyondAsciiComeBackAsTheyWereTyped) {
  Host host;
  CGPSConfig config(&host);
  config.CreateSampleProfiles();
  config.SelectProfile(1);
  // The pages store one byte a character: "päss", "Mü€" and a mountpoint "Zürich".
  config.m_Profile.NTRIPPassword = "p\xE4ss";
  config.m_Profile.NetworkUsername = "M\xFC?";
  config.m_Profile.NTRIPCasterMountpoint = "Z\xFCrich";
  config.StoreWorkingProfile();
  IniFile saved;
  config.SaveProfiles(saved);
  EXPECT_EQ(saved.GetItemValue("GNSS02", "NTRIPPassword"), QString::fromUtf8("päss"));
  EXPECT_EQ(saved.GetItemValue("GNSS02", "NTRIPCasterMountpoint"), QString::fromUtf8("Zürich"));

  Host again;
  CGPSConfig reloaded(&again);
  reloaded.LoadProfiles(saved);
  const structProfileG2& profile = *reloaded.ProfileAt(1);
  EXPECT_EQ(profile.NTRIPPassword, QByteArray("p\xE4ss"));
  EXPECT_EQ(profile.NetworkUsername, QByteArray("M\xFC?"));
  EXPECT_EQ(profile.NTRIPCasterMountpoint, QByteArray("Z\xFCrich"));

  // A file edited by hand: characters beyond one byte read as "?", and a long text is cut at its width in
  // characters, never inside one.
  const IniFile edited = Parsed(
      "[INSTRUMENT]\nType=4\n[GNSS01]\nGNSSProfile=Hand\nGNSSMode=4\nNTRIPUsername=\xE2\x82\xACuro\n"
      "NTRIPPassword=\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
      "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
      "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
      "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\n");
  CGPSConfig handEdited(&again);
  handEdited.LoadProfiles(edited);
  ASSERT_EQ(handEdited.ProfileCount(), 1);
  EXPECT_EQ(handEdited.ProfileAt(0)->NTRIPUsername, QByteArray("?uro"));
  EXPECT_EQ(handEdited.ProfileAt(0)->NTRIPPassword, QByteArray(31, '\xE4'));
}

TEST(GnssProfiles, AFileThatCannotBeReadLeavesTheProfiles) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  config.LoadProfiles(QStringLiteral("/nonexistent/kelvorn.ini"));
  EXPECT_EQ(config.ProfileCount(), 3);
}

TEST(GnssProfiles, StoringBackNeedsTheSameName) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  config.SelectProfile(1);
  config.m_Profile.AntennaHeight = 1.8;
  config.StoreWorkingProfile();
  EXPECT_EQ(config.ProfileAt(1)->AntennaHeight, 1.8);
  config.m_Profile.GNSSProfile = QStringLiteral("Renamed");
  config.m_Profile.AntennaHeight = 2.2;
  IniFile ini;
  config.SaveProfiles(ini);
  EXPECT_EQ(ini.GetItemValue("GNSS02", "GNSSProfile"), "Rover Sample");
  EXPECT_EQ(ini.GetItemDblValue("GNSS02", "AntennaHeight"), 1.8);
}

TEST(GnssProfiles, TheReceiverAndCorrectionPortsKeepEachSettingUnderItsOwnKey) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  config.SelectProfile(1);
  config.m_Profile.port.Port = 3;
  config.m_Profile.port.Baud = 19200;
  config.m_Profile.port.Parity = 2;
  config.m_Profile.port.DataBits = 7;
  config.m_Profile.port.StopBits = 1;
  config.m_Profile.correctionPort.Port = 5;
  config.m_Profile.correctionPort.Baud = 38400;
  config.m_Profile.correctionPort.Parity = 1;
  config.m_Profile.correctionPort.DataBits = 8;
  config.m_Profile.correctionPort.StopBits = 2;
  config.StoreWorkingProfile();
  IniFile ini;
  config.SaveProfiles(ini);
  const struct {
    const char* key;
    int value;
  } keys[] = {{"Port", 3},
              {"Baud", 19200},
              {"Parity", 2},
              {"DataBits", 7},
              {"StopBits", 1},
              {"CorrectionPort", 5},
              {"CorrectionBaud", 38400},
              {"CorrectionParity", 1},
              {"CorrectionDataBits", 8},
              {"CorrectionStopBits", 2}};
  for (const auto& [key, value] : keys) EXPECT_EQ(ini.GetItemIntValue("GNSS02", key), value) << key;
  const QStringList order = ini.Keys("GNSS02");
  EXPECT_EQ(order.indexOf("Port") + 4, order.indexOf("StopBits")) << "Port, Baud, Parity, DataBits, StopBits";
  EXPECT_EQ(order.indexOf("CorrectionPort") + 4, order.indexOf("CorrectionStopBits"));

  CGPSConfig reloaded;
  reloaded.LoadProfiles(ini);
  const structProfileG2& back = *reloaded.ProfileAt(1);
  EXPECT_EQ(back.port.Baud, 19200);
  EXPECT_EQ(back.port.Parity, 2);
  EXPECT_EQ(back.port.DataBits, 7);
  EXPECT_EQ(back.correctionPort.Port, 5);
  EXPECT_EQ(back.correctionPort.StopBits, 2);
  EXPECT_EQ(back.correctionPort.Parity, 1);
}

TEST(GnssProfiles, DeletingKeepsEachRoleOnItsProfile) {
  CGPSConfig config;
  config.ResetWorkingProfile();
  config.AddProfile(QStringLiteral("Demo"), kRoleDemo);            // 0
  config.AddProfile(QStringLiteral("Rover A"), kRoleRover);        // 1
  config.AddProfile(QStringLiteral("Rover B"), kRoleRover);        // 2
  config.AddProfile(QStringLiteral("Reference"), kRoleReference);  // 3
  config.SelectProfile(2);
  config.DeleteProfile(0);
  EXPECT_EQ(config.SelectedIndex(kRoleDemo), -1);
  EXPECT_EQ(config.SelectedIndex(kRoleRover), 1);
  EXPECT_EQ(config.ProfileAt(config.SelectedIndex(kRoleRover))->GNSSProfile, "Rover B");
  EXPECT_EQ(config.ProfileAt(config.SelectedIndex(kRoleReference))->GNSSProfile, "Reference");
  config.DeleteProfile(1);  // the selected rover: the first remaining rover takes over
  EXPECT_EQ(config.ProfileAt(config.SelectedIndex(kRoleRover))->GNSSProfile, "Rover A");
  EXPECT_EQ(config.ProfileAt(config.SelectedIndex(kRoleReference))->GNSSProfile, "Reference");
}

TEST(GnssProfiles, ChoiceListsFollowTheRoleAndTheModel) {
  CGPSConfig config;
  config.CreateSampleProfiles();
  const GnssChoiceList rovers = config.FillProfiles(kRoleRover);
  ASSERT_EQ(rovers.items.size(), 1u);
  EXPECT_EQ(rovers.items[0].name, "Rover Sample");
  EXPECT_EQ(rovers.selected, 0);
  EXPECT_EQ(config.m_Profile.GNSSProfile, "Rover Sample");

  const GnssChoiceList formats = config.FillCorrectionFormats();
  ASSERT_EQ(formats.items.size(), 3u);
  EXPECT_EQ(formats.items[2].name, "CMR/CMR+");
  EXPECT_EQ(formats.selected, 2);  // the reset format is 4
  config.FillProfiles(kRoleReference);
  const GnssChoiceList referenceFormats = config.FillCorrectionFormats();
  ASSERT_EQ(referenceFormats.items.size(), 4u);
  EXPECT_EQ(referenceFormats.items[3].name, "CMR+");

  const GnssChoiceList models = config.FillModels(kRoleRover, 0x400000);
  ASSERT_EQ(models.items.size(), 1u);
  EXPECT_EQ(models.items[0].name, "Basic");
  EXPECT_TRUE(config.FillModels(kRoleReference, 0x400000).items.empty());
  EXPECT_EQ(config.HasModels(kRoleReference, 0x80010000, 0), 1);
  EXPECT_EQ(config.HasModels(kRoleReference, 0x80010000, 1), 0);
  EXPECT_EQ(config.HasModels(kRoleReference, 0x400000, 0), 0);

  Host host;
  host.debugView = true;
  CGPSConfig debug(&host);
  debug.LoadModelRow(0x400001);
  EXPECT_EQ(debug.FillModels(kRoleReference, 0x400000).items.size(), 1u);
}

TEST(ReceiverModels, TableHoldsEveryModelOnceInListingOrder) {
  const auto& rows = ReceiverModels();
  // The 59 models and the two second-generation Hemisphere receivers.
  ASSERT_EQ(rows.size(), 61u);
  std::set<std::uint32_t> codes;
  for (const structG2Model& row : rows) {
    codes.insert(row.code);
    EXPECT_TRUE(row.roles == 20 || row.roles == 4) << std::hex << row.code;
  }
  EXPECT_EQ(codes.size(), 61u);
  EXPECT_EQ(rows.front().code, 0x00010002u);
  EXPECT_EQ(rows.back().code, 0x80100001u);

  CGPSConfig config;
  ASSERT_TRUE(config.LoadModelRow(0x00400001));
  EXPECT_EQ(config.m_Model.name, "Basic");
  EXPECT_EQ(config.m_Model.correctionModes, 1024u);
  EXPECT_EQ(config.m_Model.portNames[0], "Data Port");
  EXPECT_FALSE(config.LoadModelRow(0x00400099));
  EXPECT_EQ(config.m_Model.code, 0x00400001u);
  ASSERT_TRUE(config.LoadModelRow(0x00100200));
  EXPECT_EQ(config.m_Model.name, "dURU rur 60");
  EXPECT_EQ(CGPSConfig::GetMakeCode(0x80080001), 0x80080000u);
  EXPECT_EQ(CGPSConfig::GetPortBit(0), 2u);
  EXPECT_EQ(CGPSConfig::GetPortBit(9), 1024u);
  EXPECT_EQ(CGPSConfig::GetPortBit(10), 1u);
  EXPECT_EQ(CGPSConfig::IsFlagSet("0100", 1), 1);
  EXPECT_EQ(CGPSConfig::IsFlagSet("0100", 4), 0);
}

TEST(ReceiverModels, TheNewerHemisphereReceiversCanBeChosenAndOnlyTheRelayModelOffersItsRadioAndModem) {
  CGPSConfig config;
  for (const int role : {kRoleRover, kRoleReference}) {
    QStringList names;
    for (const auto& item : config.FillModels(role, 0x40000).items) names << item.name;
    EXPECT_TRUE(names.contains(QStringLiteral("Model 00040002"))) << role;
    EXPECT_TRUE(names.contains(QStringLiteral("Model 00040004"))) << role;
  }
  ASSERT_TRUE(config.LoadModelRow(0x00040002));
  EXPECT_EQ(config.m_Model.correctionModes, 1u | 2u | 16u | 32u | 1024u);
  EXPECT_EQ(config.m_Model.radioModels, 0u);
  EXPECT_EQ(config.m_Model.mobileKinds, 0u);
  ASSERT_TRUE(config.LoadModelRow(0x00040004));
  EXPECT_EQ(config.m_Model.correctionModes, 1u | 2u | 4u | 8u | 16u | 32u | 1024u);
  EXPECT_EQ(config.m_Model.radioModels, 0x400000u);
  EXPECT_EQ(config.m_Model.mobileKinds, 4u);
  EXPECT_EQ(config.m_Model.mobileModes, 4u | 8u);
}

TEST(Antennas, HeightsReduceToThePhaseCentreAndTheReferencePoint) {
  const struct {
    double height, radius, vertical, l1;
    int kind;
    double expected;
  } cases[] = {
      {2.0, 0, 0, 113.5, 1, 2.1135},
      {2.0, 0, 0, 113.5, 2, 2.0},
      {2.0, 0, 0, 113.5, 0, 2.0},
      {1.5, 89.0, -60.6, 113.5, 2, 1.436757},
      {1.5, 89.0, -60.6, 113.5, 1, 1.550257},
      {0.05, 89.0, -60.6, 113.5, 1, 0.0},  // the radius is longer than the slant height
      {-1.5, 89.0, -60.6, 113.5, 2, 1.436757},
      {2.0, 0, 0, 0, 3, 0.0},
      // Values never entered count as 0.
      {2.0, kUndefined, kUndefined, kUndefined, 1, 2.0},
      {kUndefined, 0, 0, 113.5, 1, 0.1135},
  };
  for (const auto& c : cases) {
    CGPSConfig config;
    config.m_Profile.AntennaHeight = c.height;
    config.m_Profile.AntennaARPHorz = c.radius;
    config.m_Profile.AntennaARPVert = c.vertical;
    config.m_Profile.AntennaAPCL1 = c.l1;
    EXPECT_NEAR(config.ReduceAntennaHeight(c.kind), c.expected, 1e-6) << c.height << " kind " << c.kind;
  }
}

TEST(Antennas, APositionReducedWhileTheScreensSwitchProfilesTakesOneProfilesAntennaWhole) {
  // The receive thread reduces each position by the working profile's antenna while the screens switch
  // profiles: every reduction is one profile's, never a height of one with the offsets of the other.
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 2.0;
  config.AddProfile(QStringLiteral("Pole"), kRoleRover);
  config.m_Profile.AntennaHeight = 1.5;
  config.m_Profile.AntennaARPVert = 100.0;
  config.m_Profile.AntennaAPCL1 = 50.0;
  config.AddProfile(QStringLiteral("Tripod"), kRoleRover);
  constexpr int kPositions = 2000;
  std::vector<double> mixed;
  std::thread receive([&] {
    for (int i = 0; i < kPositions; ++i) {
      const double reduced = config.ReduceAntennaHeight(1);
      if (std::abs(reduced - 2.0) > 1e-9 && std::abs(reduced - 1.65) > 1e-9) mixed.push_back(reduced);
    }
  });
  for (int i = 0; i < kPositions; ++i) config.SelectProfile(i % 2);
  receive.join();
  EXPECT_TRUE(mixed.empty()) << mixed.size() << " reductions mixed two profiles, the first " << mixed.front();
}

TEST(Antennas, TheTableAndItsUserDefinedRow) {
  CGPSConfig config;
  EXPECT_EQ(config.GetAntenna(-1), nullptr);
  EXPECT_EQ(config.GetAntenna(config.GetAntennaCount()), nullptr);
  config.m_Profile.AntennaAPCL1 = 90.0;
  config.m_Profile.AntennaARPVert = kUndefined;
  config.m_Profile.AntennaARPHorz = 12.0;
  const structG2Antenna* user = config.GetAntenna(0);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->kind, 1);
  EXPECT_EQ(user->offsetL2, 90.0);
  EXPECT_EQ(user->vertical, 0.0);
  EXPECT_EQ(user->radius, 12.0);
  EXPECT_TRUE(user->calibration.startsWith("USER_DEFINED "));

  config.m_Profile.AntennaModel = QStringLiteral("User Defined");
  config.m_Profile.AntennaDesc = QStringLiteral("Anything");
  EXPECT_EQ(config.FindAntenna(), config.GetAntenna(0));
  config.m_Profile.AntennaModel = QStringLiteral("Altus APS-3");
  config.m_Profile.AntennaDesc = QStringLiteral("Bottom of grey cap");
  const structG2Antenna* cap = config.FindAntenna();
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->radius, 89.0);
  EXPECT_EQ(cap->vertical, -60.6);
  config.m_Profile.AntennaDesc = QStringLiteral("Top of hook");
  EXPECT_EQ(config.FindAntenna(), nullptr);
}

TEST(GnssProfiles, TheSettingsFileKeepsThemReadableByItsOwnerOnly) {
  struct : IUserPrompt {
    void Tell(PromptKind, const QString&, const QString&) override {}
    bool Ask(const QString&, const QString&) override { return false; }
  } prompt;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("kelvorn.ini"));
  CGPSConfig config;
  config.CreateSampleProfiles();
  config.m_Profile.NTRIPPassword = "pass";
  config.StoreWorkingProfile();
  ProfileSections sections(config);
  SettingsFile file(path, prompt);
  file.AddSections(sections);
  AppSettings settings;
  KeyMap keys;
  ASSERT_TRUE(file.Save(settings, keys, QStringLiteral("1.0")));
  EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  CGPSConfig reloaded;
  reloaded.LoadProfiles(path);
  ASSERT_EQ(reloaded.ProfileCount(), 3);
  EXPECT_EQ(reloaded.ProfileAt(2)->NTRIPPassword, "pass");
}

TEST(GnssProfiles, TheFixedRequestsOfTheLinkSendTheSettingsOfTheProfilesFile) {
  // A file without the keys gives the defaults, which the receiver's modem expects as they stand.
  CGPSConfig config;
  config.LoadProfiles(Parsed("[INSTRUMENT]\nType=4\n"));
  QByteArray request;
  {
    G2Base driver(&config);
    ASSERT_TRUE(driver.Internet().BuildFixedGetRequest("MP", request));
    EXPECT_EQ(request,
              "GET /MP HTTP/1.0\r\nUser-Agent: NTRIP Zandrovelle\r\nAccept: */*\r\nConnection: close\r\n"
              "Authorization: Basic S3JheTpUaW5kbGVtbw==\r\n\r\n");
    ASSERT_TRUE(driver.Internet().BuildFixedSourceRequest("MP", request));
    EXPECT_EQ(request, "SOURCE 7plm4okn /MP\r\nSource-Agent: NTRIP Zandrovelle\r\n\r\n");
  }

  // Changed settings reach the requests of the driver built on the store, and are written back.
  config.LoadProfiles(Parsed("[INSTRUMENT]\nType=4\nNTRIPFixedCredentials=crew:t0p\nNTRIPFixedSourcePassword=base9\n"));
  IniFile saved;
  config.SaveProfiles(saved);
  CGPSConfig reloaded;
  reloaded.LoadProfiles(saved);
  EXPECT_EQ(reloaded.FixedCredentials(), "crew:t0p");
  EXPECT_EQ(reloaded.FixedSourcePassword(), "base9");
  G2Base driver(&reloaded);
  ASSERT_TRUE(driver.Internet().BuildFixedGetRequest("MP", request));
  EXPECT_TRUE(request.endsWith("Authorization: Basic " + QByteArray("crew:t0p").toBase64() + "\r\n\r\n"));
  ASSERT_TRUE(driver.Internet().BuildFixedSourceRequest("MP", request));
  EXPECT_TRUE(request.startsWith("SOURCE base9 /MP\r\n"));
  // A store handed in later, as the manager does, replaces what the link had.
  config.SetFixedSourcePassword("other1");
  driver.SetConfig(&config);
  ASSERT_TRUE(driver.Internet().BuildFixedSourceRequest("MP", request));
  EXPECT_TRUE(request.startsWith("SOURCE other1 /MP\r\n"));
}
