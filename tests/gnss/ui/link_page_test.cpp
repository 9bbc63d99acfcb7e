#include "gnss/ui/link_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_models.h"
#include "gnss/ui/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"

#include "platform/widgets/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The manager and its driver as the page sees them: a link that starts and stops when asked to.
struct Source : ILinkPageSource {
  CGPSConfig config;
  int linkState = 0;
  int starts = 0, stops = 0, saves = 0, connects = 0, roverCorrections = 0;
  int startResult = 1, connectResult = 1, menuChoice = -1;
  GnssMenu lastMenu;
  CGPSConfig& Config() override { return config; }
  bool driver = true;
  bool HasDriver() override { return driver; }
  int LinkState() override { return linkState; }
  void SetLinkState(int state) override { linkState = state; }
  bool HasReferencePosition() override { return true; }
  int StartLink(int) override {
    ++starts;
    if (startResult == 1) linkState = 2;
    return startResult;
  }
  void StopLink() override {
    ++stops;
    linkState = 0;
  }
  int ConnectMountpoint() override {
    ++connects;
    return connectResult;
  }
  bool RequireFix(int) override { return true; }
  void StoreSelectedMountpoint(const QByteArray&, int, int) override {}
  void SetRoverCorrections(int) override { ++roverCorrections; }
  int InstrumentKind() override { return config.m_Profile.GNSSMode; }
  std::vector<std::string> opened;
  bool deviceScreens = true;
  bool HasDeviceScreen(int) override { return deviceScreens; }
  void OpenLinkDeviceDialog(int linkKind) override { opened.push_back("device" + std::to_string(linkKind)); }
  void RunModemPage() override { opened.push_back("modem"); }
  bool RunMountpointDialog() override { return false; }
  int RunMenu(const GnssMenu& menu) override {
    lastMenu = menu;
    return menuChoice;
  }
  void SaveSettings() override { ++saves; }
};

/// A model row that offers every list of the page; the validation is not run on it, so each test sets the
/// profile it needs.
void SetModel(Source& source, std::uint32_t linkKinds) {
  structG2Model& m = source.config.m_Model;
  m = structG2Model{};
  m.code = 0x80010001;
  m.roles = kRoleRover | kRoleReference;
  m.correctionModes = linkKinds;
  m.radioModels = 2 | 0x100;
  m.mobileKinds = 2 | 8;
  m.mobileModes = 8;
  m.internetModes = 8;
  m.mode2Ports = 2u << 0 | 2u << 1;
  m.radioPorts = 2u << 1 | 2u << 2;
  m.modemPorts = 2u << 2;
  m.internetPorts = 2u << 0;
  m.fixedPorts = 2u << 2;
  m.radioPortModels = 2;
  m.correctionBauds = "10000001111";
  m.flowChoice = "110";
  m.parityFlag = m.dataBitsFlag = m.stopBitsFlag = 1;
  m.formatMask = 1 | 2 | 4 | 16;
  m.rtcmMask = 1 | 2 | 4;
  m.features2[1] = m.features2[2] = 1;
  for (int i = 0; i < 9; ++i) m.portNames[std::size_t(i)] = QString("Port %1").arg(i + 1);
  source.config.m_Profile.GNSSModel = 0x80010001;
  source.config.m_Profile.GNSSMode = kRoleRover;
}

QList<qlonglong> Values(const CComboEx& list) {
  QList<qlonglong> values;
  for (int i = 0; i < list.count(); ++i) values << list.itemData(i).toLongLong();
  return values;
}

int IndexOf(const CComboEx& list, qlonglong value) { return list.findData(QVariant::fromValue(value)); }

/// Runs the page with `check` on the open dialog.
template <typename F>
void RunPage(Source& source, F check) {
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgLnk", [&](Screen& screen) {
    check(static_cast<CPageGPSCfgLnk&>(screen.Dialog()), screen);
    if (screen.Dialog().isVisible()) screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgLnk page(source);
  page.DoModal();
  driver.Finish();
}

constexpr qlonglong kRadio = CPageGPSCfgLnk::kRadioItem, kMobile = CPageGPSCfgLnk::kMobileItem;

}  // namespace

TEST(LinkPage, LinkKindsFollowTheRoleAndTheModelMasks) {
  Source source;
  SetModel(source, 0x40E | 0x20);
  source.config.m_Profile.CorrectionMode = 2;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_EQ(Values(*page.LinkKindList()),
              (QList<qlonglong>{2, 1024, kMobile + 2, kMobile + 8, kRadio + 2, kRadio + 0x100, 32}));
    EXPECT_FALSE(page.ConfigureButton()->isEnabled()) << "a serial cable has nothing to configure";
  });

  source.config.m_Profile.GNSSModel = 0x800008;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) { EXPECT_EQ(IndexOf(*page.LinkKindList(), 32), -1); });

  // A reference profile offers the modem and internet kinds only with a server source type.
  source.config.m_Profile.GNSSMode = kRoleReference;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_EQ(Values(*page.LinkKindList()), (QList<qlonglong>{2, kRadio + 2, kRadio + 0x100}));
  });

  // A receiver with one link kind shows it selected; a profile still on "no link" takes it, so that the
  // page offers to configure and start it rather than showing one kind and acting on another.
  source.config.m_Profile.GNSSMode = kRoleRover;
  SetModel(source, 0x400);
  source.config.m_Profile.CorrectionMode = 1;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen& screen) {
    EXPECT_EQ(Values(*page.LinkKindList()), (QList<qlonglong>{1024}));
    EXPECT_EQ(source.config.m_Profile.CorrectionMode, 1024);
    EXPECT_TRUE(page.ConfigureButton()->isEnabled());
    EXPECT_NE(screen.Button(CLoadStr(text::StartLink)), nullptr);
  });

  // A model with no link kind at all leaves the list empty instead of refreshing without end.
  SetModel(source, 0);
  source.config.m_Profile.CorrectionMode = 2;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_EQ(page.LinkKindList()->count(), 0);
    EXPECT_EQ(source.config.m_Profile.CorrectionMode, 2);
  });
}

TEST(LinkPage, AnAltusRoverIsOfferedItsInternalRadio) {
  for (const std::uint32_t model : {0x10001u, 0x10002u, 0x40000004u}) {
    Source source;
    ASSERT_TRUE(source.config.LoadModelRow(model));
    source.config.m_Profile.GNSSModel = model;
    source.config.m_Profile.CorrectionMode = 4096;
    for (const int role : {kRoleRover, kRoleReference}) {
      source.config.m_Profile.GNSSMode = role;
      RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
        EXPECT_EQ(IndexOf(*page.LinkKindList(), 4096) >= 0, role == kRoleRover) << model << " " << role;
      });
    }
  }
}

TEST(LinkPage, PortsAndSerialSettingsFollowTheLinkKind) {
  Source source;
  SetModel(source, 0x40F);
  structProfileG2& p = source.config.m_Profile;
  p.CorrectionMode = 4;
  p.RadioModel = 0x100;  // not allowed on the fixed port 2
  p.correctionPort.Port = 7;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_EQ(Values(*page.PortList()), (QList<qlonglong>{1}));
    EXPECT_EQ(p.correctionPort.Port, 1) << "a port the link can't use moves to the first offered";
    EXPECT_EQ(Values(*page.BaudList()), (QList<qlonglong>{0, 9600, 19200, 38400, 48000}));
    EXPECT_TRUE(page.FlowList()->isEnabled());
    EXPECT_EQ(page.FlowList()->count(), 2);

    // A radio allowed on the fixed port: that port's serial settings are the receiver's own.
    page.LinkKindList()->setCurrentIndex(IndexOf(*page.LinkKindList(), kRadio + 2));
    EXPECT_EQ(p.RadioModel, 2);
    page.PortList()->setCurrentIndex(IndexOf(*page.PortList(), 2));
    EXPECT_EQ(p.correctionPort.Port, 2);
    for (CComboEx* list :
         {page.BaudList(), page.ParityList(), page.DataBitsList(), page.StopBitsList(), page.FlowList()})
      EXPECT_FALSE(list->isEnabled());
  });
  source.config.m_Model.fixedPortBaud = 1;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_TRUE(page.BaudList()->isEnabled());
    EXPECT_FALSE(page.ParityList()->isEnabled());
  });

  // No port to offer: the stored port stays as it is.
  source.config.m_Model.internetPorts = 0;
  p.CorrectionMode = 1024;
  p.InternetDataPort = 3;
  p.correctionPort.Port = 5;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_EQ(page.PortList()->count(), 0);
    EXPECT_EQ(p.correctionPort.Port, 5);
  });
}

TEST(LinkPage, FormatsRtcmKindAndReferenceIds) {
  Source source;
  SetModel(source, 0x40F);
  structProfileG2& p = source.config.m_Profile;
  p.GNSSMode = kRoleReference;
  p.CorrectionMode = 2;
  p.CorrectionMsg = 1;
  p.CorrectionMsgRTCM = 4;
  p.ReferenceID = 700;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_TRUE(page.IsRowShown(page.RtcmList()));
    EXPECT_EQ(page.RtcmList()->currentData().toLongLong(), 4);
    EXPECT_EQ(page.ReferenceIdList()->count(), 1024) << "a reference receiver has no any-station entry";
    EXPECT_EQ(page.ReferenceIdList()->currentData().toLongLong(), 700);

    page.FormatList()->setCurrentIndex(IndexOf(*page.FormatList(), 16));
    EXPECT_FALSE(page.IsRowShown(page.RtcmList()));
    EXPECT_EQ(Values(*page.ReferenceIdList()).front(), 1);
    EXPECT_EQ(Values(*page.ReferenceIdList()).back(), 31);
    EXPECT_EQ(p.ReferenceID, 1) << "an id outside the range takes the first";

    page.FormatList()->setCurrentIndex(IndexOf(*page.FormatList(), 1));
    EXPECT_EQ(p.CorrectionMsgRTCM, 1) << "choosing RTCM 2 resets the message kind to RTK";
    page.ReferenceIdList()->setCurrentIndex(IndexOf(*page.ReferenceIdList(), 12));
    page.Refresh();
    EXPECT_EQ(page.ReferenceIdList()->count(), 1024) << "a refresh keeps the shown entries";
    EXPECT_EQ(p.ReferenceID, 12);
  });

  p.GNSSMode = kRoleRover;
  p.CorrectionMsg = 2;
  p.ReferenceID = -1;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) {
    EXPECT_FALSE(page.IsRowShown(page.RtcmList()));
    const QList<qlonglong> ids = Values(*page.ReferenceIdList());
    ASSERT_EQ(ids.size(), 4097);
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(ids.back(), 4095);
    EXPECT_EQ(page.ReferenceIdList()->currentIndex(), 0);
  });
}

TEST(LinkPage, EveryChangeStopsARunningLinkAndOkStartsOrStops) {
  Source source;
  SetModel(source, 0x40F);
  structProfileG2& p = source.config.m_Profile;
  p.CorrectionMode = 2;
  p.CorrectionMsg = 1;
  source.linkState = 2;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen& screen) {
    EXPECT_EQ(page.OkAction(), 0);
    page.BaudList()->setCurrentIndex(IndexOf(*page.BaudList(), 19200));
    EXPECT_EQ(source.stops, 1);
    EXPECT_EQ(p.correctionPort.Baud, 19200);
    EXPECT_EQ(page.OkAction(), 1);

    source.startResult = 0;
    screen.Tap(CLoadStr(text::StartLink));
    EXPECT_TRUE(screen.Dialog().isVisible()) << "a failed start keeps the page open";
    source.startResult = 1;
    screen.Tap(CLoadStr(text::StartLink));
  });
  EXPECT_EQ(source.starts, 2);
  EXPECT_EQ(source.linkState, 2);
  EXPECT_GE(source.saves, 2);

  RunPage(source, [&](CPageGPSCfgLnk& page, Screen& screen) {
    screen.Tap(CLoadStr(text::StopLink));
    EXPECT_EQ(source.linkState, 0);
    EXPECT_TRUE(screen.Dialog().isVisible());
    EXPECT_EQ(page.OkAction(), 1);
  });
}

TEST(LinkPage, TheConfigureButtonStopsTheLinkAndOpensTheScreenOfItsLinkKind) {
  Source source;
  SetModel(source, 0x40E | 0x20);
  structProfileG2& p = source.config.m_Profile;
  p.RadioModel = 2;
  const struct {
    int linkKind;
    const char* opened;
  } cases[] = {{4, "device4"}, {32, "device32"}, {8, "modem"}, {1024, "modem"}};
  for (const auto& c : cases) {
    p.CorrectionMode = c.linkKind;
    p.MobileModel = 2;
    source.opened.clear();
    source.linkState = 2;
    RunPage(source, [&](CPageGPSCfgLnk& page, Screen& screen) {
      ASSERT_TRUE(page.ConfigureButton()->isEnabled()) << c.linkKind;
      screen.Tap(CLoadStr(text::ConfigureLinkDevice));
      EXPECT_EQ(source.linkState, 0) << "stopped first";
      EXPECT_EQ(source.opened, std::vector<std::string>{c.opened}) << c.linkKind;
    });
  }

  // A link kind whose device screen the program lacks can't be configured.
  source.deviceScreens = false;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen&) { EXPECT_FALSE(page.ConfigureButton()->isEnabled()); });
}

TEST(LinkPage, AnNtripClientLinkOffersTheStoredMountpoint) {
  Source source;
  SetModel(source, 0x40F);
  structProfileG2& p = source.config.m_Profile;
  p.CorrectionMode = 1024;
  p.InternetMode = 8;
  p.NTRIPCasterMountpoint = "VRS3";
  source.menuChoice = 1;
  source.connectResult = 0;
  RunPage(source, [&](CPageGPSCfgLnk& page, Screen& screen) {
    screen.Tap(CLoadStr(text::StartLink));
    ASSERT_EQ(source.lastMenu.items.size(), 2u);
    EXPECT_EQ(source.lastMenu.items[1].text, CLoadStr(text::MountpointReuse) + "VRS3'");
    EXPECT_TRUE(screen.Dialog().isVisible()) << "a failed connection keeps the page open";
    source.connectResult = 1;
    EXPECT_EQ(page.OkAction(), 0) << "the started link shows the stop caption";
    source.linkState = 0;
    page.Refresh();
    screen.Tap(CLoadStr(text::StartLink));
    EXPECT_FALSE(screen.Dialog().isVisible());
  });
  EXPECT_EQ(source.connects, 2);
}

TEST(LinkPage, StartingWithoutAReceiverIsToldAndKeepsThePageOpen) {
  Source source;
  SetModel(source, 0x40F);
  source.config.m_Profile.CorrectionMode = 2;
  source.driver = false;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgLnk", [&](Screen& screen) {
    screen.Tap(CLoadStr(text::StartLink));
    EXPECT_TRUE(screen.Dialog().isVisible());
    screen.Dialog().EndDialog(IdCancel);
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), CLoadStr(text::LinkNeedsReceiver));
    screen.Tap("OK");
  });
  CPageGPSCfgLnk page(source);
  page.DoModal();
  driver.Finish();
  EXPECT_EQ(source.starts, 0);
  EXPECT_EQ(source.saves, 1) << "OK writes the profile even without a receiver";
}
