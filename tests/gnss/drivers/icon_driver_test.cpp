#include "gnss/drivers/icon_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"
#include "support/sdk_receiver.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace ZAR60UZI;
using sdk_peer::List;

namespace {

/// The atoms of a request's arguments as text, "1.8 2" and the like.
std::string Arguments(const sdk_peer::Request& request) {
  std::string text;
  if (!request.arguments) return text;
  for (int k = 0; k < request.arguments->Count(); ++k) {
    const BAtomC* atom = AsAtom(request.arguments->At(k));
    if (!text.empty()) text += ' ';
    if (atom->type == kAtomInt)
      text += std::to_string(atom->intValue);
    else if (atom->type == kAtomString)
      text += '"' + atom->stringValue + '"';
    else
      text += QString::number(atom->doubleValue, 'g', 10).toStdString();
  }
  return text;
}

/// The requests of one function, each with its arguments.
std::vector<std::string> Sent(const sdk_peer::Receiver& peer, const std::string& function) {
  std::vector<std::string> sent;
  for (const sdk_peer::Request& request : peer.Requests())
    if (request.function == function) sent.push_back(Arguments(request));
  return sent;
}

class IconReceiver : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);
    ASSERT_TRUE(peer.Open());
    map.Set(3, peer.Path());
    sdk_peer::ScriptReceiver(peer, state);
    structProfileG2& p = config.m_Profile;
    p.GNSSModel = 0x100200;
    p.GNSSMode = kRoleRover;
    p.port.Port = 3;
    p.port.Baud = 115200;
    p.AntennaModel = "rUZ60";
    p.AntennaDesc = "Bottom of antenna mount";
    p.AntennaHeight = 1.8;
    ASSERT_TRUE(config.LoadModelRow(0x100200));
  }
  void TearDown() override {
    driver.reset();
    Clock::SetSpeed(1);
  }
  bool Connect() {
    driver = std::make_unique<G2Icon>(&config, &host);
    driver->Port().SetPortMap(&map);
    return driver->RunConfigurationTask(kTaskOpenPort);
  }
  G2Data Published() {
    G2Data data;
    EXPECT_TRUE(driver->GetData(data));
    return data;
  }

  sdk_peer::ReceiverState state;
  sdk_peer::TerminalPeer peer;
  PortMap map;
  CGPSConfig config;
  DriverHost host;
  std::unique_ptr<G2Icon> driver;
};

}  // namespace

TEST_F(IconReceiver, ConnectsThroughTheSdkAndShowsItsPositions) {
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  const std::vector<sdk_peer::Request> requests = peer.Requests();
  ASSERT_GT(requests.size(), 60U);
  // The first bytes on the port are the Ping request.
  MPI::MPIMessage ping;
  ping.functionId = 234;
  ping.SetRequest(new BListC);
  ping.sequence = requests[0].sequence;
  ping.BuildFrame();
  EXPECT_EQ(requests[0].frame, ping.GetFrameBytes());
  EXPECT_EQ(requests[0].frame.size(), 89U);
  EXPECT_EQ(requests[1].function, "rusa_NotifyEnable");
  EXPECT_EQ(Arguments(requests[1]), "0");
  EXPECT_EQ(requests[2].function, "rusa_ProtocolVersionCheck");
  EXPECT_EQ(Arguments(requests[2]), "\"1.0.29\"");
  int removes = 0;
  std::vector<std::string> adds;
  for (const sdk_peer::Request& request : requests) {
    if (request.type == "rpc-callback-remove") ++removes;
    if (request.type == "rpc-callback-add") adds.push_back(request.function);
  }
  EXPECT_EQ(removes, 48);
  EXPECT_EQ(adds, (std::vector<std::string>{"obsPowerbutton", "obsCorrectionReceived", "obsDop", "obsSatellitesUsed",
                                            "obsVelocity", "obsRadioCommandcompletion", "obsExtendedPosition"}));
  EXPECT_EQ(Sent(peer, "rusa_PositionRateSet"), std::vector<std::string>{"1000"});
  EXPECT_EQ(Sent(peer, "rusa_ElevationMaskSet"),
            std::vector<std::string>{QString::number(10 * 0.017453292519943334, 'g', 10).toStdString()});
  EXPECT_EQ(Sent(peer, "rusa_GlonassEnabledSet"), std::vector<std::string>{"1"});
  EXPECT_EQ(Sent(peer, "rusa_AntennaTypeSet"), std::vector<std::string>{"\"rUZ60\""});
  EXPECT_EQ(Sent(peer, "rusa_AntennaHeightSet"), std::vector<std::string>{"1.8 0"});
  EXPECT_EQ(Sent(peer, "rusa_NotifyEnable"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(requests.back().function, "rusa_NotifyEnable");
  // The receiver's antenna offsets stand in the antenna row, its radio type in the model row.
  const structG2Antenna* antenna = config.FindAntenna();
  ASSERT_NE(antenna, nullptr);
  EXPECT_DOUBLE_EQ(antenna->offsetL1, 61.2);
  EXPECT_DOUBLE_EQ(antenna->offsetL2, 61.2);
  EXPECT_EQ(config.m_Model.radioModels, 8U);
  EXPECT_DOUBLE_EQ(Published().satellites.pdop, std::sqrt(0.8 * 0.8 + 1.2 * 1.2));
  EXPECT_EQ(Published().satellites.satellitesUsed, 14);

  sdk_peer::SendPosition(peer, 34.05, -117.2, 350.25, 3);
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  const G2Data data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionRtkFixed);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-12);
  EXPECT_NEAR(data.position.geodetic.longitude, -117.2, 1e-12);
  EXPECT_EQ(data.position.geodetic.height, 350.25);
  EXPECT_EQ(data.position.geodetic.sigmaHeight, 0.015);
  EXPECT_EQ(data.position.time, G2Base::GpsTimeToDate(2400, 345600));
  EXPECT_EQ(data.correction.age, -1.0);
}

TEST_F(IconReceiver, AReceiverOfAnotherProtocolVersionIsNotSetUp) {
  state.version = "1.0.30";
  EXPECT_FALSE(Connect());
  EXPECT_EQ(host.error, "Protocol versions do not match (Client=1.0.29, Server=1.0.30).");
  EXPECT_TRUE(Sent(peer, "rusa_PositionRateSet").empty());
}

TEST_F(IconReceiver, TheHeightGoesOutToTheMeasuringPointOfTheAntenna) {
  config.m_Profile.AntennaDesc = "Height hook";
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  EXPECT_EQ(Sent(peer, "rusa_AntennaHeightSet"), std::vector<std::string>{"1.8 2"});
  EXPECT_EQ(config.FindAntenna()->vertical, 360.0);
}

TEST_F(IconReceiver, AnExternalAntennaSwitchesTheProfileToAUserDefinedOne) {
  state.externalAntenna = true;
  config.m_Profile.AntennaARPVert = 100;  // mm to the reference point, and the phase centre 0 above it
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  EXPECT_EQ(config.m_Profile.AntennaModel, "User Defined");
  EXPECT_EQ(host.results.value(0), CLoadStr(text::OwnAntennaOnly));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::SwitchingAntennaModels)));
  EXPECT_EQ(Sent(peer, "rusa_AntennaTypeSet"), std::vector<std::string>{"\"ADVNULLANTENNA\""});
  EXPECT_EQ(Sent(peer, "rusa_AntennaHeightSet"), std::vector<std::string>{"1.9 0"});
}

TEST_F(IconReceiver, ReceiverInformationSatellitesAndTheReferenceStation) {
  ASSERT_TRUE(Connect());
  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  G2Data data = Published();
  EXPECT_EQ(data.hardware.identityTexts[0], "rur 60");
  EXPECT_EQ(data.hardware.identityTexts[2], "4.2.1");
  EXPECT_EQ(data.hardware.powerTexts[0], "99%") << "a full battery";
  EXPECT_EQ(data.hardware.powerTexts[1], CLoadStr(text::BatteryNotAvailable));
  EXPECT_EQ(Sent(peer, "rusa_HardwareVersion"), (std::vector<std::string>{"0", "1", "4", "3"}));

  EXPECT_EQ(driver->RequestSatellites(0), 0);
  data = Published();
  ASSERT_EQ(data.satellites.GetCount(), 2) << "the second signal of satellite 5 is no satellite of its own";
  EXPECT_EQ(data.satellites.GetAt(0)->snr[0], 44);
  EXPECT_EQ(data.satellites.GetAt(0)->used, 1);
  EXPECT_EQ(data.satellites.GetAt(1)->system, kSystemGlonass);

  EXPECT_EQ(driver->QueryLinkStatus(), 1);
  data = Published();
  EXPECT_EQ(data.correction.format, "RTCM3");
  EXPECT_EQ(data.correction.stationId, "17");
  EXPECT_NEAR(data.correction.basePosition.latitude, 34.0, 1e-9);
  EXPECT_EQ(driver->GetLinkInfoMask(), 101);
}

TEST_F(IconReceiver, TheCorrectionLinkStartsInEachOfItsFourWays) {
  LoopbackCaster caster([](const QByteArray&, int) {
    return LoopbackCaster::Answer{{LoopbackCaster::SourceTable({"STR;NEAR;Near;RTCM 3.2;;2;GPS;NET;USA;34.0;-117.0;1;0;"
                                                                "sNTRIP;none;B;N;9600;"})},
                                  false};
  });
  ASSERT_TRUE(Connect());
  structProfileG2& p = config.m_Profile;
  p.MobileMode = 8;
  p.InternetMode = kModeNtripClient;
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = std::uint16_t(caster.Port());
  p.NTRIPNetworkType = 1;
  p.CorrectionMsg = 2;
  const struct {
    int mode;
    const char* route;
    std::size_t formats;  ///< the correction format is set when the link starts, or with the mountpoint
  } links[] = {{2, "6 1", 1}, {4, "6 3", 1}, {8, "6 4", 0}, {1024, "6 6", 0}};
  for (const auto& link : links) {
    peer.ClearRequests();
    p.CorrectionMode = link.mode;
    driver->SetLinkKind(kLinkRover);
    EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink)) << link.mode << host.error.toStdString();
    EXPECT_EQ(Sent(peer, "rusa_InterfaceSet"), std::vector<std::string>{link.route}) << link.mode;
    EXPECT_EQ(Sent(peer, "rusa_RoverReferenceFormatSet").size(), link.formats) << link.mode;
    EXPECT_EQ(driver->LinkState(), kLinkStarted);
    EXPECT_EQ(driver->StopLink(), 1);
    EXPECT_EQ(driver->LinkState(), kLinkNone);
  }
  // The modem's settings matched the profile's: nothing was written.
  EXPECT_TRUE(Sent(peer, "rusa_ModemAPNSet").empty());
  EXPECT_EQ(Sent(peer, "rusa_GNSSNetworkServiceSet"), std::vector<std::string>{"5"});
  // A caster that can't be reached is no link, whatever the receiver says.
  p.NTRIPPort = 1;
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 0);
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
}

TEST_F(IconReceiver, TheReceiverModemFetchesTheSourceTableAndConnectsAMountpoint) {
  ASSERT_TRUE(Connect());
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.NTRIPIPAddress = "caster.example";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "user";
  p.NTRIPPassword = "pw";
  EXPECT_EQ(driver->GetSourceTable(0), 1);
  ASSERT_EQ(driver->SourceTable().GetCount(), 2);
  EXPECT_EQ(driver->SourceTable().GetAt(0)->mountpoint, "NEAR_RTCM3");
  EXPECT_EQ(driver->SourceTable().GetAt(1)->nmea, 1);
  peer.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("NEAR_RTCM3", 2, 1), 1);
  EXPECT_EQ(Sent(peer, "rusa_NTRIPClientConfigurationSet"),
            std::vector<std::string>{"\"caster.example\" 2101 \"user\" \"pw\" \"NEAR_RTCM3\""});
  EXPECT_EQ(Sent(peer, "rusa_NTRIPActiveSet"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Sent(peer, "rusa_RoverReferenceFormatSet"), std::vector<std::string>{"\"RTCM3\""});
}

TEST_F(IconReceiver, TheModemReportsAMissingSimOrAWrongPin) {
  ASSERT_TRUE(Connect());
  config.m_Profile.CorrectionMode = 8;
  config.m_Profile.MobileMode = 8;
  config.m_Profile.InternetAPN = "other";
  const struct {
    std::shared_ptr<BListC> status;
    const Text& error;
  } cases[] = {{List(0, 0, 1, 0, 1, 1, 0), text::GsmMissingSim}, {List(0, 0, 1, 1, 0, 1, 0), text::GsmPinRefused}};
  for (const auto& c : cases) {
    peer.Answer("rusa_ModemConnectionStatus", c.status);
    driver->SetLinkKind(kLinkRover);
    EXPECT_FALSE(driver->RunConfigurationTask(kTaskStartRoverLink));
    EXPECT_EQ(host.error, CLoadStr(c.error));
  }
  EXPECT_EQ(Sent(peer, "rusa_ModemAPNSet"), (std::vector<std::string>{"\"other\"", "\"other\""}));
  EXPECT_EQ(Sent(peer, "rusa_ModemReInit").size(), 2U);
}

TEST_F(IconReceiver, RadioSettingsAreReadAndWrittenWhetherTheCompletionComesBeforeOrAfterTheAnswer) {
  ASSERT_TRUE(Connect());
  config.m_Profile.CorrectionMode = 4;
  driver->SetLinkKind(kLinkReadRadio);
  ASSERT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink));
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingRadio)));
  for (const bool before : {false, true}) {
    state.completeBeforeAnswer = before;
    peer.ClearRequests();
    driver->SetLinkKind(kLinkWriteRadio);
    EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink)) << before << host.error.toStdString();
    EXPECT_EQ(Sent(peer, "rusa_RadioChannelSet"), std::vector<std::string>{"5"});
    EXPECT_EQ(Sent(peer, "rusa_RadioCompatibilitySet"), std::vector<std::string>{"2"});
    EXPECT_EQ(Sent(peer, "rusa_RadioBandwidthSet"), std::vector<std::string>{"12500"});
    EXPECT_EQ(Sent(peer, "rusa_RadioTxPowerSet"), std::vector<std::string>{"500"});
  }
  state.radioResult = 0;  // refused
  driver->SetLinkKind(kLinkWriteRadio);
  EXPECT_FALSE(driver->RunConfigurationTask(kTaskStartRoverLink));
  EXPECT_EQ(host.error, CLoadStr(text::RadioChannelRefused));
}

TEST_F(IconReceiver, AReferenceStartsItsBaseInElevenSteps) {
  host.kind = kRoleReference;
  ASSERT_TRUE(Connect());
  EXPECT_EQ(config.m_Model.formatMask, 6U);
  config.m_Profile.CorrectionMode = 4;
  config.m_Profile.CorrectionMsg = 2;
  peer.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, 34.0, -117.0, 400.5, 12), 1) << host.error.toStdString();
  std::vector<std::string> sent;
  for (const sdk_peer::Request& request : peer.Requests()) {
    const std::string& f = request.function;
    if (f.rfind("rusa_Base", 0) == 0 || f == "rusa_GNSSOperationModeSet" || f == "rusa_GNSSBaseCoordinateLLHSet" ||
        f == "rusa_InterfaceSet")
      sent.push_back(f.substr(5) + " " + Arguments(request));
  }
  const std::string latitude = QString::number(34.0 * 0.017453292519943334, 'g', 10).toStdString();
  const std::string longitude = QString::number(-117.0 * 0.017453292519943334, 'g', 10).toStdString();
  EXPECT_EQ(sent, (std::vector<std::string>{"InterfaceSet 4 3", "GNSSOperationModeSet 0",
                                            "GNSSBaseCoordinateLLHSet " + latitude + " " + longitude + " 400.5 \"12\"",
                                            "BaseReferenceFormatSet 4 \"RTCM3\"", "BaseObservationRateSet 4 1000",
                                            "BaseInformationRateSet 4 15000", "BaseStatusRateSet 4 30000",
                                            "BaseTimeSliceSet 4 0 1 1", "BaseStationIDSet 12", "GNSSOperationModeSet 1",
                                            "BaseGNSSReInit "}));
}

TEST_F(IconReceiver, PinsAndPasswordsNeverReachThePortTraceInTheClear) {
  QTemporaryDir folder;
  config.m_Profile.GSMPIN = "4711";
  config.m_Profile.GSMPUK = "87654321";
  config.m_Profile.InternetPassword = "s3cr3t-pw";
  state.password = "older-pw";  // the receiver's own, which only its answer tells
  driver = std::make_unique<G2Icon>(&config, &host);
  driver->Port().SetPortMap(&map);
  driver->SetProgramFolder(folder.path());
  driver->SetPortEnvironment([] {
    PortEnvironment environment;
    environment.traceLog = true;
    return environment;
  });
  ASSERT_TRUE(driver->RunConfigurationTask(kTaskOpenPort));
  config.m_Profile.CorrectionMode = 8;
  config.m_Profile.MobileMode = 8;
  config.m_Profile.InternetUsername = "user";
  driver->SetLinkKind(kLinkRover);
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink)) << host.error.toStdString();
  EXPECT_EQ(Sent(peer, "rusa_ModemPinSet"), std::vector<std::string>{"\"4711\""});
  driver.reset();
  QFile trace(folder.filePath("TraceGPS.txt"));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QByteArray text = trace.readAll();
  EXPECT_TRUE(text.contains("rusa_ModemPinSet"));
  EXPECT_FALSE(text.contains("4711"));
  EXPECT_FALSE(text.contains("87654321"));
  EXPECT_FALSE(text.contains("s3cr3t-pw"));
  EXPECT_FALSE(text.contains("older-pw"));
  EXPECT_TRUE(text.contains("rusa_ModemUsernamePasswordGet"));
}

TEST_F(IconReceiver, ADriverThatGoesEndsTheTaskThatStillWaitsForTheReceiver) {
  ASSERT_TRUE(Connect());
  peer.Answer("rusa_RadioPowerGet", nullptr);  // the receiver falls silent
  config.m_Profile.CorrectionMode = 4;
  host.closeAtOnce = true;
  driver->SetLinkKind(kLinkRover);
  EXPECT_TRUE(driver->RunConfigurationTask(kTaskStartRoverLink));
  while (Sent(peer, "rusa_RadioPowerGet").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  driver.reset();  // would use the SDK object after it went, or wait out thirty of the receiver's silences
  EXPECT_EQ(Sent(peer, "rusa_RadioPowerGet").size(), 1U);
}

namespace {

/// The receiver SDK's notification handler, made with what it prints caught, handing its notifications to a
/// driver's data.
struct IconNotifications : ::testing::Test {
  IconNotifications() {
    testing::internal::CaptureStdout();
    handler.emplace(nullptr);
    testing::internal::GetCapturedStdout();
    handler->m_pDriver = &driver;
    handler->m_pData = &data;
  }
  G2Icon driver;
  std::optional<IconCallbackHandler> handler;
  G2Data data;
};

}  // namespace

TEST_F(IconNotifications, VelocityCourseAndCorrectionAge) {
  handler->OnVelocity(0, 0, 0, 0.0, -2.0, 0);
  EXPECT_DOUBLE_EQ(data.position.speed, 2.0);
  EXPECT_NEAR(data.position.course, -90.0, 1e-9) << "courses are not brought into 0 to 360";
  handler->OnVelocity(0, 0, 0, 3.0, 4.0, 0);
  EXPECT_DOUBLE_EQ(data.position.speed, 5.0);
  EXPECT_NEAR(data.position.course, 90.0 - std::atan2(3.0, 4.0) * 180 / M_PI, 1e-12);
  handler->OnSatellitesUsed(8, 6, 1);
  EXPECT_EQ(data.satellites.satellitesUsed, 15);
  handler->OnCorrectionReceived(1);  // not a correction
  EXPECT_EQ(handler->m_dwLastCorrection, 0U);
  handler->OnCorrectionReceived(0);
  EXPECT_EQ(handler->m_dwPrevCorrection, handler->m_dwLastCorrection);
  ExtendedPositionRecord position;
  position.solutionKind = 2;
  handler->OnExtendedPosition(position);
  EXPECT_EQ(data.position.solutionType, kSolutionDgps);
  EXPECT_GE(data.correction.age, 0.0);
  position.solutionKind = 7;
  handler->OnExtendedPosition(position);
  EXPECT_EQ(data.position.solutionType, kSolutionNone);
}

TEST_F(IconNotifications, APositionNotANumberOrOutOfRangeIsNoSolutionAndTheLastOneStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double degree = M_PI / 180;
  const struct {
    double latitude, longitude, height;
  } cases[] = {{nan, 0.2, 300}, {200 * degree, -700 * degree, 300}, {0.8, 0.2, inf}, {0.8, nan, 300}};
  for (const auto& c : cases) {
    ExtendedPositionRecord good;
    good.solutionKind = 3;
    good.latitude = 0.8;
    good.longitude = 0.2;
    good.height = 300;
    handler->OnExtendedPosition(good);
    ASSERT_EQ(data.position.solutionType, kSolutionRtkFixed);
    ExtendedPositionRecord bad = good;
    bad.latitude = c.latitude;
    bad.longitude = c.longitude;
    bad.height = c.height;
    handler->OnExtendedPosition(bad);
    EXPECT_EQ(data.position.solutionType, kSolutionNone) << c.latitude << " " << c.longitude << " " << c.height;
    EXPECT_NEAR(data.position.geodetic.latitude, 0.8 / degree, 1e-9);
    EXPECT_EQ(data.position.geodetic.height, 300);
  }
}
