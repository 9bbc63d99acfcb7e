// The receiver controller's GSM modem against a scripted modem behind the controller's routing: the set-up of
// each mobile mode with its stored-settings check and signal wait, the source table, the mountpoint, closing,
// and settings that would change a command refused before anything is sent.
#include "gnss/core/texts.h"
#include "support/radio_peer.h"

#include <gtest/gtest.h>

using namespace radio_peer;

namespace {

using Requests = std::vector<QByteArray>;

constexpr char kRecord[] = "STR;NORD;Hamburg;RTCM 3.2;1004(1);2;GPS;EUREF;DEU;53.55;9.99;1;0;sNTRIP;none;B;N;2400;";

/// The GGA command carries its sentence between double quotes; "WENDL,CLOSE" may come without a line end.
qsizetype CutModemRequest(const QByteArray& pending) {
  if (pending.startsWith("WENDL,GGA,\"")) {
    const qsizetype close = pending.indexOf('"', 11);
    if (close < 0) return 0;
    return pending.mid(close + 1, 2) == "\r\n" ? close + 3 : close + 1;
  }
  if (pending == "WENDL,CLOSE") return pending.size();
  return CutRequest(pending);
}

QByteArray Routing(int route) {
  const auto byte = std::uint8_t(route);
  return G2Base::BuildDollarPacket('5', &byte, 1);
}

class Modem : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    structProfileG2& p = config.m_Profile;
    p.InternetAPN = "internet.apn";
    p.InternetUsername = "gprs";
    p.InternetPassword = "secret";
    p.NetworkIPAddress = "vrs.example";
    p.NetworkPort = 2102;
    p.NetworkUsername = "crew";
    p.NetworkPassword = "pw";
    p.NTRIPIPAddress = "caster.example";
    p.NTRIPPort = 2101;
    p.NTRIPUsername = "nuser";
    p.NTRIPPassword = "npass";
  }
  void TearDown() override { Clock::SetSpeed(1); }

  /// A modem whose stored settings are `storedHost` with `storedPort`, whose signal is unknown at first, and
  /// whose OPEN gets `openReply`.
  ScriptedPeer::Script ModemScript(const QByteArray& storedHost, int storedPort, const QByteArray& openReply) {
    return [=, this](const QByteArray& request) -> QByteArray {
      if (request.startsWith('$')) return "x" + request;  // the controller's routing echoes its packet
      if (request.startsWith("WENDL,CLOSE")) return "WENDL,CLOSE,OK\r";
      if (request == "WENDL,READALL\r\n")
        return "WENDL,ALL,3,4,5,6,7,8," + storedHost + "," + QByteArray::number(storedPort) + ",11,12,13,14," +
               config.m_Profile.InternetAPN + "\r";
      if (request == "WENDL,CSQ\r\n") return ++signalQueries < 3 ? "WENDL,CSQ,99,0\r" : "WENDL,CSQ,15,0\r";
      if (request == "WENDL,OPEN\r\n") return openReply;
      return request.left(request.indexOf(',', 6) > 0 ? request.indexOf(',', 6) : request.size() - 2) + ",OK\r";
    };
  }

  CGPSConfig config;
  int signalQueries = 0;
};

}  // namespace

TEST_F(Modem, ANetworkClientSetUpChecksTheStoredSettingsWaitsForSignalAndOpens) {
  for (const int nmea : {0, 1}) {
    SCOPED_TRACE(nmea);
    signalQueries = 0;
    config.m_Profile.MobileMode = 4;
    config.m_Profile.NetworkNMEA = nmea;
    ScriptedPeer modem(CutModemRequest, ModemScript("vrs.example", 2102, "WENDL,OPEN,OK\r"));
    ASSERT_TRUE(modem.Open());
    DriverOnPeer on(config, modem);
    ASSERT_TRUE(on.opened);
    G2Data& work = on.driver.Work();
    work.position.geodetic = {52.5, 13.4, 40.0};
    work.position.solutionType = 4;
    on.driver.PublishData(0);
    ASSERT_EQ(on.driver.ModemSetUp(), 1);
    Requests expected{Routing(2),
                      "WENDL,CLOSE\r\n",
                      "WENDL,COM,19200,115200\r\n",
                      "WENDL,MODEGPRS\r\n",
                      "WENDL,MODEVRS\r\n",
                      nmea ? "WENDL,USEGGA,ON,10\r\n" : "WENDL,USEGGA,OFF\r\n",
                      "WENDL,READALL\r\n",
                      "WENDL,APN,internet.apn,gprs,secret,\r\n",
                      "WENDL,IPSET,vrs.example,2102,,\r\n",
                      "WENDL,USER,crew:pw\r\n",
                      "WENDL,SAVECONFIG\r\n",
                      "WENDL,CSQ\r\n",
                      "WENDL,CSQ\r\n",
                      "WENDL,CSQ\r\n",
                      "WENDL,OPEN\r\n",
                      Routing(0)};
    Requests sent = modem.Requests();
    if (nmea) {
      // The position goes up with the GGA command, its sentence between quotes.
      ASSERT_GT(sent.size(), 6u);
      EXPECT_TRUE(sent[6].startsWith("WENDL,GGA,\"$GPGGA,")) << sent[6].constData();
      EXPECT_TRUE(sent[6].endsWith("\r\n\"")) << sent[6].constData();
      sent.erase(sent.begin() + 6);
    }
    EXPECT_EQ(sent, expected);
    // The stored settings matched: no restart.
    EXPECT_EQ(on.host.Messages(), (QStringList{CLoadStr(text::StartingModem), CLoadStr(text::WaitingForModemSignal)}));
    EXPECT_TRUE(on.PortAsBefore());
  }
}

TEST_F(Modem, AnNtripClientWithOtherStoredSettingsIsRestartedAndDoesNotOpen) {
  config.m_Profile.MobileMode = 8;
  ScriptedPeer modem(CutModemRequest, ModemScript("old.example", 2101, {}));
  ASSERT_TRUE(modem.Open());
  DriverOnPeer on(config, modem);
  ASSERT_TRUE(on.opened);
  ASSERT_EQ(on.driver.ModemSetUp(), 1);
  EXPECT_EQ(modem.Requests(),
            (Requests{Routing(2), "WENDL,CLOSE\r\n", "WENDL,COM,19200,115200\r\n", "WENDL,MODEGPRS\r\n",
                      "WENDL,MODENTRIP\r\n", "WENDL,USEGGA,OFF\r\n", "WENDL,READALL\r\n",
                      "WENDL,APN,internet.apn,gprs,secret,\r\n", "WENDL,IPSET,caster.example,2101,,\r\n",
                      "WENDL,USER,nuser:npass\r\n", "WENDL,SAVECONFIG\r\n", "WENDL,RESET,ON\r\n", "WENDL,CLOSE\r\n",
                      "WENDL,CSQ\r\n", "WENDL,CSQ\r\n", "WENDL,CSQ\r\n", Routing(0)}));
  EXPECT_TRUE(on.host.Messages().contains(CLoadStr(text::ActivatingModemChanges)));
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(Modem, TheSourceTableEndsOnlyWithItsEndLine) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole);
    const QByteArray table =
        QByteArray("WENDL,OPEN,OK\rSOURCETABLE 200 OK\r") + kRecord + "\r" + (whole ? "ENDSOURCETABLE\r" : "");
    ScriptedPeer modem(CutModemRequest, ModemScript("caster.example", 2101, table));
    ASSERT_TRUE(modem.Open());
    DriverOnPeer on(config, modem);
    ASSERT_TRUE(on.opened);
    EXPECT_EQ(on.driver.ModemGetSourceTable(), whole ? 1 : 0);
    ASSERT_EQ(on.driver.SourceTable().GetCount(), 1);
    EXPECT_EQ(on.driver.SourceTable().GetAt(0)->mountpoint, QStringLiteral("NORD"));
    Requests expected{Routing(2), "WENDL,CLOSE\r\n", "WENDL,IPSET,caster.example,2101,,\r\n", "WENDL,SAVECONFIG\r\n",
                      "WENDL,OPEN\r\n"};
    if (whole) expected.push_back("WENDL,CLOSE\r\n");
    expected.push_back(Routing(0));
    EXPECT_EQ(modem.Requests(), expected);
    EXPECT_TRUE(on.PortAsBefore());
  }
}

TEST_F(Modem, AMountpointIsConnectedAndAnEmptyNameOnlyClosesTheConnection) {
  ScriptedPeer modem(CutModemRequest, ModemScript("caster.example", 2101, "ICY 200 OK\r"));
  ASSERT_TRUE(modem.Open());
  DriverOnPeer on(config, modem);
  ASSERT_TRUE(on.opened);
  ASSERT_EQ(on.driver.ModemConnectMountpoint("NORD", 0), 1);
  EXPECT_EQ(modem.Requests(),
            (Requests{Routing(2), "WENDL,CLOSE\r\n", "WENDL,IPSET,caster.example,2101,NORD\r\n", "WENDL,USEGGA,OFF\r\n",
                      "WENDL,GGA,\"\"\r\n", "WENDL,SAVECONFIG\r\n", "WENDL,OPEN\r\n", Routing(0)}));
  modem.ClearRequests();
  ASSERT_EQ(on.driver.ModemConnectMountpoint({}, 0), 1);
  EXPECT_EQ(modem.Requests(), (Requests{Routing(2), "WENDL,CLOSE\r\n", Routing(0)}));
  modem.ClearRequests();
  EXPECT_EQ(on.driver.ModemClose(), 1);
  EXPECT_EQ(modem.Requests(), (Requests{Routing(2), "WENDL,CLOSE", Routing(0)}));
  EXPECT_TRUE(on.PortAsBefore());
}

TEST_F(Modem, ASettingWithAControlCharacterIsRefusedBeforeAnythingIsSent) {
  ScriptedPeer modem(CutModemRequest, ModemScript("caster.example", 2101, "ICY 200 OK\r"));
  ASSERT_TRUE(modem.Open());
  DriverOnPeer on(config, modem);
  ASSERT_TRUE(on.opened);
  config.m_Profile.MobileMode = 8;
  config.m_Profile.NTRIPPassword = "np\r\nWENDL,RESET,ON";
  EXPECT_EQ(on.driver.ModemSetUp(), 0);
  config.m_Profile.NTRIPPassword = "npass";
  config.m_Profile.InternetAPN = "apn\x01";
  EXPECT_EQ(on.driver.ModemSetUp(), 0);
  config.m_Profile.InternetAPN = "internet.apn";
  EXPECT_EQ(on.driver.ModemConnectMountpoint("NO\nRD", 1), 0);
  config.m_Profile.NTRIPIPAddress = "caster\t.example";
  EXPECT_EQ(on.driver.ModemGetSourceTable(), 0);
  EXPECT_TRUE(modem.Requests().empty());
  EXPECT_EQ(on.host.Errors().size(), 4);
  EXPECT_EQ(on.host.Errors().at(0), CLoadStr(text::ModemValueRefused));
}
