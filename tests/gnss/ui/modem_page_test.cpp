#include "gnss/ui/modem_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_link.h"
#include "gnss/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"

#include "platform/base/format.h"

#include "platform/devices/pseudo_terminal.h"
#include "platform/widgets/button.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A rover on the receiver's modem of kind 4, whose model offers every source type.
struct Profile {
  CGPSConfig config;
  Profile() {
    structProfileG2& p = config.m_Profile;
    p.GNSSMode = kRoleRover;
    p.GNSSModel = 0x00080001;
    p.CorrectionMode = 8;
    p.MobileModel = 4;
    p.MobileMode = 8;
    config.m_Model.mobileModes = 2 | 4 | 8 | 16 | 32 | 64 | 128;
    config.m_Model.internetModes = 4 | 8 | 16 | 128;
    config.m_Model.modemOptions = 0x46;
  }
  structProfileG2& P() { return config.m_Profile; }
};

using Script = std::function<void(CPageGPSCfgMod&, Screen&)>;

/// Opens the page, runs `script` on it and closes it with its one button; returns how it ended.
int RunPage(Profile& profile, const Script& script, std::vector<std::function<void(Screen&)>> prompts = {}) {
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgMod", [&](Screen& screen) {
    script(static_cast<CPageGPSCfgMod&>(screen.Dialog()), screen);
    if (screen.Dialog().isVisible()) screen.Tap("OK");
    if (screen.Dialog().isVisible()) screen.Tap("OK");  // after the user chose to correct a value
  });
  for (auto& prompt : prompts) driver.Expect("CPrompt", prompt);
  CPageGPSCfgMod page(profile.config);
  const int result = page.DoModal();
  driver.Finish();
  return result;
}

COptionTreeItemEdit* Edit(CPageGPSCfgMod& page, int item) {
  return static_cast<COptionTreeItemEdit*>(page.TreeItem(item));
}
COptionTreeItemComboBox* List(CPageGPSCfgMod& page, int item) {
  return static_cast<COptionTreeItemComboBox*>(page.TreeItem(item));
}
QList<qlonglong> Values(COptionTreeItemComboBox* list) {
  QList<qlonglong> values;
  for (int i = 0; i < list->Combo()->count(); ++i) values << list->Combo()->itemData(i).toLongLong();
  return values;
}
void Choose(CPageGPSCfgMod& page, int item, qlonglong value) {
  COptionTreeItemComboBox* list = List(page, item);
  list->Combo()->setCurrentIndex(list->Combo()->findData(value));
  page.OnOptionTreeNotify(kItemChanged, list);
}
bool Shown(CPageGPSCfgMod& page, int item) { return page.TreeItem(item) && !page.TreeItem(item)->IsHidden(); }

}  // namespace

TEST(ModemPage, ItemsFollowTheModemKindAndTheModelsOptions) {
  Profile profile;
  profile.P().InternetAPN = "web.example";
  profile.P().GSMPIN = "1234";
  RunPage(profile, [&](CPageGPSCfgMod& page, Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::ModemPageTitle));
    EXPECT_EQ(page.CancelButton()->DisabledIconId(), 0) << "the single button has no disabled icon";
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kModemModel), nullptr) << "no option 0x200";
    for (const int item : {CPageGPSCfgMod::kBand, CPageGPSCfgMod::kPin, CPageGPSCfgMod::kPuk, CPageGPSCfgMod::kApn,
                           CPageGPSCfgMod::kModemUser, CPageGPSCfgMod::kModemPassword})
      ASSERT_NE(page.TreeItem(item), nullptr) << item;
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kBand)->GetParentItem(), page.TreeItem(CPageGPSCfgMod::kModemGroup));
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kPin)->EditOptions(), kDigitsOnly | kPassword);
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kPuk)->EditOptions(), kDigitsOnly | kPassword);
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kModemPassword)->EditOptions(), kPassword);
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kApn)->GetEditText(), "web.example") << "the internet link's APN";
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kPin)->GetEditText(), "1234");
    EXPECT_EQ(Values(List(page, CPageGPSCfgMod::kSourceType)), (QList<qlonglong>{8, 4, 32, 2, 64}))
        << "a rover is offered the client sources";
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kDialRetry), nullptr);
    EXPECT_NE(page.TreeItem(CPageGPSCfgMod::kSendGga), nullptr) << "no network types for this make";
    EXPECT_EQ(Edit(page, CPageGPSCfgMod::kNtripPort)->GetEditText(), "") << "port 0 shows empty";
    Edit(page, CPageGPSCfgMod::kApn)->SetEditText("apn.two");
    Edit(page, CPageGPSCfgMod::kModemUser)->SetEditText("crew");
  });
  EXPECT_EQ(profile.P().InternetAPN, "apn.two");
  EXPECT_EQ(profile.P().InternetUsername, "crew");

  // An Altus modem of kind 2 with the model list: its models decide the login items.
  profile.P().GNSSModel = 0x100001;
  profile.P().MobileModel = 2;
  profile.P().MobileModelSubType = 13;
  profile.config.m_Model.modemOptions = 0x200;
  RunPage(profile, [&](CPageGPSCfgMod& page, Screen&) {
    EXPECT_EQ(Values(List(page, CPageGPSCfgMod::kModemModel)), (QList<qlonglong>{50, 51, 13, 12, 15, 52, 9, 14, 53}));
    EXPECT_EQ(List(page, CPageGPSCfgMod::kModemModel)->GetSelectedData(), 13);
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kApn), nullptr);
    EXPECT_NE(page.TreeItem(CPageGPSCfgMod::kModemUser), nullptr);
    EXPECT_NE(page.TreeItem(CPageGPSCfgMod::kNetworkType), nullptr);
    EXPECT_NE(page.TreeItem(CPageGPSCfgMod::kNtripNetworkType), nullptr);
  });

  // The internet link: its data port, without the receiver's COM port, and its own source types.
  profile.P().CorrectionMode = 1024;
  profile.P().InternetMode = 16;  // not offered to a rover: the first entry is stored
  profile.P().port.Port = 3;
  profile.config.m_Model.internetDataPath = 3;
  RunPage(profile, [&](CPageGPSCfgMod& page, Screen&) {
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kModemGroup), nullptr);
    EXPECT_EQ(Values(List(page, CPageGPSCfgMod::kDataPort)), (QList<qlonglong>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Values(List(page, CPageGPSCfgMod::kSourceType)), (QList<qlonglong>{8, 4}));
    EXPECT_EQ(profile.P().InternetMode, 8);
  });
}

TEST(ModemPage, TheSourceTypeShowsItsOwnItemsWithoutARebuild) {
  Profile profile;
  profile.P().OrdvikNetBaseID = "7";
  RunPage(profile, [&](CPageGPSCfgMod& page, Screen&) {
    const struct {
      int type;
      std::vector<int> shown;
    } cases[] = {
        {2, {CPageGPSCfgMod::kDialNumber}},
        {4, {CPageGPSCfgMod::kSendGga, CPageGPSCfgMod::kNetworkAddress, CPageGPSCfgMod::kNetworkPassword}},
        {8, {CPageGPSCfgMod::kNtripAddress, CPageGPSCfgMod::kNtripUser, CPageGPSCfgMod::kNtripPassword}},
        {32, {CPageGPSCfgMod::kPppAddress, CPageGPSCfgMod::kPppPort}},
        {64, {CPageGPSCfgMod::kOrdvikAddress, CPageGPSCfgMod::kOrdvikPort, CPageGPSCfgMod::kOrdvikBaseId}},
    };
    COptionTreeItem* dial = page.TreeItem(CPageGPSCfgMod::kDialNumber);
    const std::vector<int> firsts = {CPageGPSCfgMod::kDialNumber, CPageGPSCfgMod::kNetworkAddress,
                                     CPageGPSCfgMod::kNtripAddress, CPageGPSCfgMod::kPppAddress,
                                     CPageGPSCfgMod::kOrdvikAddress};
    for (const auto& c : cases) {
      Choose(page, CPageGPSCfgMod::kSourceType, c.type);
      EXPECT_EQ(profile.P().MobileMode, c.type);
      for (const int item : c.shown) EXPECT_TRUE(Shown(page, item)) << c.type << " " << item;
      int shownGroups = 0;
      for (const int first : firsts) shownGroups += Shown(page, first) ? 1 : 0;
      EXPECT_EQ(shownGroups, 1) << c.type;
      EXPECT_TRUE(Shown(page, CPageGPSCfgMod::kSourceType));
      EXPECT_TRUE(Shown(page, CPageGPSCfgMod::kPin));
    }
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kDialNumber), dial) << "no rebuild";
  });

  // A reference profile's raw network source (128) shows no address group; its NTRIP server link labels
  // the user item as the server's mountpoint.
  profile.P().GNSSMode = kRoleReference;
  profile.P().MobileMode = 128;
  RunPage(profile, [&](CPageGPSCfgMod& page, Screen&) {
    EXPECT_EQ(Values(List(page, CPageGPSCfgMod::kSourceType)), (QList<qlonglong>{16, 128, 32, 2, 64}));
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kDialNumber), nullptr);
    for (const int item : {CPageGPSCfgMod::kNetworkAddress, CPageGPSCfgMod::kNtripAddress, CPageGPSCfgMod::kPppAddress,
                           CPageGPSCfgMod::kOrdvikAddress})
      EXPECT_FALSE(Shown(page, item)) << item;
    EXPECT_EQ(page.TreeItem(CPageGPSCfgMod::kNtripUser)->GetLabelText(), CLoadStr(text::ServerMountpointItem));
  });
}

TEST(ModemPage, AnotherCasterForgetsTheMountpointAndAnOutOfRangePortIsRefused) {
  Profile profile;
  profile.P().NTRIPIPAddress = "127.0.0.1";
  profile.P().NTRIPPort = 2101;
  profile.P().NTRIPCasterMountpoint = "RTCM3";
  RunPage(profile, [](CPageGPSCfgMod&, Screen&) {});
  EXPECT_EQ(profile.P().NTRIPCasterMountpoint, "RTCM3") << "the same caster keeps it";

  RunPage(profile, [](CPageGPSCfgMod& page, Screen&) { Edit(page, CPageGPSCfgMod::kNtripPort)->SetEditText("2102"); });
  EXPECT_EQ(profile.P().NTRIPPort, 2102);
  EXPECT_EQ(profile.P().NTRIPCasterMountpoint, "");

  profile.P().NTRIPCasterMountpoint = "RTCM3";
  RunPage(profile,
          [](CPageGPSCfgMod& page, Screen&) { Edit(page, CPageGPSCfgMod::kNtripAddress)->SetEditText("127.0.0.2"); });
  EXPECT_EQ(profile.P().NTRIPIPAddress, "127.0.0.2");
  EXPECT_EQ(profile.P().NTRIPCasterMountpoint, "");

  // 70000 would be stored cut to 16 bits as 4464: it is refused, the page stays open, the port is kept.
  profile.P().NTRIPCasterMountpoint = "RTCM3";
  profile.P().MobileMode = 4;
  profile.P().NetworkPort = 5000;
  bool stayedOpen = false;
  const int result = RunPage(profile,
                             [&](CPageGPSCfgMod& page, Screen& screen) {
                               Edit(page, CPageGPSCfgMod::kNtripPort)->SetEditText("70000");
                               Edit(page, CPageGPSCfgMod::kNetworkPort)->SetEditText("-1");
                               screen.Tap("OK");
                               stayedOpen = screen.Dialog().isVisible();
                               EXPECT_EQ(page.Tree()->GetFocusedItem(), page.TreeItem(CPageGPSCfgMod::kNetworkPort))
                                   << "the first refused";
                               Edit(page, CPageGPSCfgMod::kNtripPort)->SetEditText("2102");
                               Edit(page, CPageGPSCfgMod::kNetworkPort)->SetEditText("65535");
                             },
                             {[](Screen& prompt) {
                               EXPECT_EQ(prompt.Message(), QSprintf(text::PortOutOfRange, QStringLiteral("-1")));
                               prompt.Tap("OK");
                             }});
  EXPECT_EQ(result, IdOk);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(profile.P().NTRIPPort, 2102);
  EXPECT_EQ(profile.P().NetworkPort, 65535);
  EXPECT_EQ(profile.P().NTRIPCasterMountpoint, "RTCM3") << "the port in the end is the stored one";
}

TEST(ModemPage, AddressesAreTestedAsIPv4ByTheSourceType) {
  const struct {
    const char* address;
    bool valid;
  } addresses[] = {{"172.16.254.1", true}, {"010.001.000.255", true}, {"1.2.3.256", false}, {"1.2.3", false},
                   {"1.2.3.4.5", false},   {"1..3.4", false},         {"1.2.3.a", false},   {"", false}};
  for (const auto& a : addresses) EXPECT_EQ(G2Internet::IsDottedIPv4(a.address) == 1, a.valid) << a.address;

  const auto answer = [](const char* caption, const Text& message) {
    return [caption, &message](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(message) + CLoadStr(text::CorrectInvalid));
      prompt.Tap(QString::fromLatin1(caption));
    };
  };
  Profile profile;
  profile.P().NTRIPIPAddress = "caster.example";
  // No keeps the invalid value and closes.
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}, {answer("No", text::NtripAddressInvalid)}), IdOk);
  EXPECT_EQ(profile.P().NTRIPIPAddress, "caster.example");
  // Yes keeps the page open on the address.
  bool stayedOpen = false;
  RunPage(profile,
          [&](CPageGPSCfgMod& page, Screen& screen) {
            screen.Tap("OK");
            stayedOpen = screen.Dialog().isVisible();
            EXPECT_EQ(page.Tree()->GetFocusedItem(), page.TreeItem(CPageGPSCfgMod::kNtripAddress));
            Edit(page, CPageGPSCfgMod::kNtripAddress)->SetEditText("127.0.0.1");
          },
          {answer("Yes", text::NtripAddressInvalid)});
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(profile.P().NTRIPIPAddress, "127.0.0.1");

  // Option 1 spares the network and NTRIP addresses, never the PPP source's.
  profile.config.m_Model.modemOptions |= 1;
  profile.P().NTRIPIPAddress = profile.P().NetworkIPAddress = profile.P().PPPIPAddress = "host.example";
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}), IdOk);
  profile.P().MobileMode = 4;
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}), IdOk);
  profile.P().MobileMode = 32;
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}, {answer("No", text::PppAddressInvalid)}), IdOk);

  // The Ordvik base id must begin with a digit.
  profile.P().MobileMode = 64;
  profile.P().OrdvikNetBaseID = "B12";
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}, {answer("No", text::BaseIdInvalid)}), IdOk);
  profile.P().OrdvikNetBaseID = "12B";
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}), IdOk);

  // The internet link is never tested.
  profile.P().CorrectionMode = 1024;
  profile.P().InternetMode = 8;
  profile.config.m_Model.modemOptions = 0;
  profile.P().NTRIPIPAddress = "caster.example";
  EXPECT_EQ(RunPage(profile, [](CPageGPSCfgMod&, Screen&) {}), IdOk);
}

TEST(ModemPage, APinOrPasswordTypedWhileConnectedIsMaskedInTheTrace) {
  PseudoTerminal peer;
  ASSERT_TRUE(peer.Open());
  PortMap map;
  map.Set(3, peer.SlavePath());
  QTemporaryDir dir;
  const QString trace = dir.filePath("TraceModem.txt");
  CGPSSerial port;
  port.SetPortMap(&map);
  PortEnvironment environment;
  environment.traceLog = true;
  port.SetEnvironment(environment);
  port.SetTracePath(trace);
  port.EnableInactivityReport(0);
  ASSERT_EQ(port.OpenComPort(3, 9600, 8, 1, 0, 0, 0), 1);

  Profile profile;
  profile.P().MobileMode = 8;
  RunPage(profile, [](CPageGPSCfgMod& page, Screen&) {
    Edit(page, CPageGPSCfgMod::kPin)->SetEditText("8462");
    Edit(page, CPageGPSCfgMod::kModemPassword)->SetEditText("gprs-Secret");
    Edit(page, CPageGPSCfgMod::kNtripUser)->SetEditText("crew");
    Edit(page, CPageGPSCfgMod::kNtripPassword)->SetEditText("caster-Secret");
  });
  ASSERT_EQ(profile.P().GSMPIN, "8462");
  port.Write("AT+CPIN=\"8462\"\r", 0);
  port.Write("AT*ENAD=1,\"GPRS 1\",\"web\",\"gprs-Secret\"\r", 0);
  port.Write("Authorization: Basic " + QByteArray("crew:caster-Secret").toBase64() + "\r\n", 0);
  port.Close();
  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  for (const QByteArray& secret : {QByteArray("8462"), QByteArray("gprs-Secret"), QByteArray("caster-Secret"),
                                   QByteArray("crew:caster-Secret").toBase64()})
    EXPECT_FALSE(written.contains(secret)) << secret.toStdString() << " in " << written.toStdString();
  EXPECT_TRUE(written.contains("AT+CPIN=\"****\"")) << written.toStdString();
}
