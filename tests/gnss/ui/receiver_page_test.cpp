#include "gnss/ui/receiver_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_models.h"
#include "gnss/ui/texts.h"
#include "support/gnss_config_host.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/static_text.h"

#include "platform/widgets/button.h"

#include <gtest/gtest.h>

#include <map>

#include <QLabel>

namespace {

/// The manager as the page sees it: a connection that succeeds when asked to.
struct Source : IReceiverPageSource {
  FakeGnssConfigHost host;
  CGPSConfig config{&host};
  bool active = false;
  bool connects = true;
  int connects_ = 0, disconnects = 0, saves = 0;
  bool picks = true;
  CGPSConfig& Config() override { return config; }
  bool IsReceiverActive() override { return active; }
  int Connect() override {
    ++connects_;
    active = connects;
    return connects ? 1 : 0;
  }
  void Disconnect() override {
    ++disconnects;
    active = false;
  }
  bool PickBluetoothDevice(structPortSettings& port) override {
    if (!picks) return false;
    port.BluetoothName = "Rover 7";
    port.BluetoothAddress = "0x00A0F1020304";
    return true;
  }
  void SaveSettings() override { ++saves; }
};

QStringList Entries(const CComboEx& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
}

CPageGPSCfgSen& Page(Screen& screen) { return static_cast<CPageGPSCfgSen&>(screen.Dialog()); }

}  // namespace

TEST(ReceiverPage, MakesShowTheTradeNamesOfTheModelTableAndTheCodeWhereItNamesNone) {
  const auto& makes = CPageGPSCfgSen::Makes();
  ASSERT_EQ(makes.size(), 24u);
  const std::map<std::uint32_t, QString> named = {
      {0x80000, "Javad"},      {0x10000, "Altus"},     {0x4000000, "Pylvar"}, {0x100000, "Ridaz"},
      {0x40000, "Hemisphere"}, {0x200000, "Ashtech"},  {0x800000, "NovAtel"}, {0x400000, "NMEA"},
      {0x8000000, "Trimble"},  {0x40000000, "Ordvik"}, {0x30000, "Wendl"},    {0x80010000, "GeoMax"},
      {0x20000000, "Brevin"},  {0x80080000, "CHC"},
  };
  for (const CPageGPSCfgSen::Make& make : makes) {
    const auto name = named.find(make.code);
    EXPECT_EQ(make.name, name != named.end() ? name->second : "Make 0x" + QString::number(make.code, 16).toUpper())
        << std::hex << make.code;
  }
}

TEST(ReceiverPage, MakesAreOfferedByRoleAndAMakeChangeLandsOnItsFirstModel) {
  Source source;
  source.config.m_Profile.GNSSMode = kRoleReference;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    CPageGPSCfgSen& page = Page(screen);
    EXPECT_FALSE(Entries(*page.MakeList()).contains("NMEA")) << "the plain NMEA receivers are rovers only";
    screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgSen reference(source);
  reference.DoModal();
  driver.Finish();

  // Debug view lets a plain NMEA receiver serve as a reference: the make list follows the store's table.
  source.host.debugView = true;
  source.config.m_Profile.GNSSModel = kModelPlainNmea;
  source.config.ReloadReceiverModel();
  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    CPageGPSCfgSen& page = Page(screen);
    EXPECT_EQ(page.MakeList()->currentText(), "NMEA");
    EXPECT_EQ(page.ModelList()->currentData().toLongLong(), kModelPlainNmea);
    screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgSen debugView(source);
  debugView.DoModal();
  driver.Finish();
  source.host.debugView = false;

  source.config.m_Profile.GNSSMode = kRoleRover;
  source.config.m_Profile.GNSSModel = kModelPlainNmea;
  source.active = true;
  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    CPageGPSCfgSen& page = Page(screen);
    EXPECT_EQ(page.MakeList()->currentText(), "NMEA");
    EXPECT_EQ(page.Status()->text(), CLoadStr(text::ReceiverConnected));
    EXPECT_EQ(page.OkButton()->DisabledIconId(), 0) << "the disconnect caption has no disabled icon";
    const int other = page.MakeList()->findData(QVariant::fromValue<qlonglong>(0x80010000));
    ASSERT_GE(other, 0);
    page.MakeList()->setCurrentIndex(other);
    EXPECT_EQ(source.config.m_Profile.GNSSModel, 0x80010001u);
    EXPECT_FALSE(source.active) << "a change ends the connection";
    EXPECT_EQ(page.ModelList()->currentData().toLongLong(), 0x80010001);
    screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgSen rover(source);
  rover.DoModal();
  driver.Finish();
}

TEST(ReceiverPage, BluetoothHidesTheSerialSettingsAndTheBaudListFollowsTheModel) {
  Source source;
  source.config.m_Profile.GNSSModel = kModelPlainNmea;
  source.config.m_Profile.port.Port = 3;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    CPageGPSCfgSen& page = Page(screen);
    EXPECT_EQ(Entries(*page.BaudList()).size(), source.config.m_Model.preferredBaud != 0 ? 8 : 7);
    EXPECT_TRUE(page.BaudList()->isVisibleTo(&page));
    EXPECT_FALSE(page.DeviceButton()->isVisibleTo(&page));
    const int disconnects = source.disconnects;
    page.DataBitsList()->setCurrentIndex(0);
    EXPECT_EQ(source.config.m_Profile.port.DataBits, 7);
    EXPECT_EQ(source.disconnects, disconnects) << "the data bits keep the connection";
    page.HandheldPortList()->setCurrentIndex(0);
    EXPECT_EQ(source.config.m_Profile.port.Port, -1);
    EXPECT_FALSE(page.BaudList()->isVisibleTo(&page));
    EXPECT_TRUE(page.DeviceButton()->isVisibleTo(&page));
    EXPECT_EQ(page.DeviceText()->text(), CLoadStr(text::DeviceLabel) + CLoadStr(text::NoDevicePicked));
    page.OnPickDevice();
    EXPECT_EQ(page.DeviceText()->text(), CLoadStr(text::DeviceLabel) + "Rover 7");
    screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgSen page(source);
  page.DoModal();
  driver.Finish();
  EXPECT_EQ(source.config.m_Profile.port.BluetoothAddress, "0x00A0F1020304");
}

TEST(ReceiverPage, OkConnectsAndClosesOrDisconnectsAndStays) {
  Source source;
  source.config.m_Profile.GNSSModel = kModelPlainNmea;
  ScreenDriver driver;
  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    source.connects = false;
    screen.Tap(CLoadStr(text::ConnectReceiver));
    EXPECT_TRUE(screen.Dialog().isVisible()) << "a failed connection keeps the page open";
    source.connects = true;
    screen.Tap(CLoadStr(text::ConnectReceiver));
  });
  CPageGPSCfgSen page(source);
  page.DoModal();
  driver.Finish();
  EXPECT_TRUE(source.active);
  EXPECT_EQ(source.connects_, 2);
  EXPECT_GE(source.saves, 2);

  driver.Expect("CPageGPSCfgSen", [&](Screen& screen) {
    screen.Tap(CLoadStr(text::DisconnectReceiver));
    EXPECT_FALSE(source.active);
    EXPECT_EQ(Page(screen).Status()->text(), CLoadStr(text::ReceiverPageNotConnected));
    screen.Dialog().EndDialog(IdCancel);
  });
  CPageGPSCfgSen again(source);
  again.DoModal();
  driver.Finish();
}
