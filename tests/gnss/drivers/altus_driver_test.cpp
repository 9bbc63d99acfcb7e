// The Altus driver against the scripted receiver: set-up, commands, correction formats, base output, the
// L-band service and the correction link, each as the receiver sees it on its port.
#include "gnss/drivers/altus_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "instruments/texts.h"
#include "support/altus_receiver.h"
#include "support/loopback_caster.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

using namespace altus_peer;
using Via = altus_peer::Request::Via;

namespace {

class AltusReceiver : public ScriptedReceiverTest<G2Altus, Receiver> {
 protected:
  void SetUp() override {
    SetUpReceiver(0x10002, 115200);
    structProfileG2& p = config.m_Profile;
    p.AntennaModel = "Altus APS-3";
    p.AntennaDesc = "Bottom of antenna mount";
    p.AntennaHeight = 1.8;
    p.AntennaAPCL1 = 113.5;
  }
};

}  // namespace

// --- Set-up and commands -----------------------------------------------------------------------------------

TEST_F(AltusReceiver, ConnectsInItsOrderWaitsForAReceiverJustSwitchedOnAndShowsItsPositions) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.upTime = 5;
  }
  config.m_Profile.tolerances[0].SVMask = 10;
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(sent, {"setSBFOutput, Stream5, none, none, off",
                             "setSBFOutput, Stream6, none, none, off",
                             "getReceiverCapabilities",
                             "exeSBFOnce, COM3, ReceiverStatus",
                             "setCOMSettings, COM1, baud2400, bits8, No, bit1, none",
                             "setNMEAOutput, Stream1+Stream2+Stream3+Stream4+Stream5+Stream6+Stream7+Stream9+Stream10, "
                             "none, none, off",
                             "setSBFOutput, Stream1+Stream2+Stream3+Stream4+Stream5+Stream6+Stream8+Stream9+Stream10, "
                             "none, none, off",
                             "setDatainOut, COM1, CMD, SBF",
                             "setDataInOut, COM3, CMD, SBF+NMEA",
                             "setGeodeticDatum, WGS84",
                             "setSatelliteUsage, GPS+GLONASS+GALILEO",
                             "setGeoidUndulation, manual, 0.0",
                             "setNMEATalkerID, GN",
                             "SetSmoothingInterval, all, 0, 0",
                             "lstInternalFile, LBAS1Access",
                             "setDiffCorrMaxAge, 120, 20, 360, 600",
                             "getPVTMode",
                             "getPVTMode",
                             "setSatelliteTracking, all",
                             "lstAntennaInfo, Main",
                             "setAntennaOffset, MAIN, 0.0000, 0.0000, 1.8000, \"APS_APS-3       NONE\", APS-3",
                             "setElevationMask, PVT,10",
                             "setElevationMask, Tracking,5",
                             "setSBFOutput, Stream5, COM3, PVTGeodetic+PosCovGeodetic+PosCart+EndOfPVT, sec1",
                             "setSBFOutput, Stream6, COM3, BaseStation+DiffCorrIn, Onchange",
                             "setSBFOutput, Stream6, COM3, +LBandTrackerStatus+LBAS1DecoderStatus, Onchange"}));
  EXPECT_FALSE(Contains(sent, "setDiffCorrUsage, LowLatency, 20, auto, 0, off"));
  EXPECT_FALSE(Contains(sent, "SSSSSSSSSS")) << "the outputs stopped at once";
  EXPECT_EQ(sent.front(), "setSBFOutput, Stream5, none, none, off");
  // The receiver was switched on 5 s before: the set-up waits until its devices are up.
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReceiverStartingUp)));
  const std::vector<altus_peer::Request> requests = receiver.Requests();
  Clock::TimePoint status{}, setUp{};
  for (const altus_peer::Request& r : requests) {
    if (r.text == "exeSBFOnce, COM3, ReceiverStatus") status = r.at;
    if (r.text.startsWith("setCOMSettings, COM1")) setUp = r.at;
  }
  EXPECT_GE(setUp - status, std::chrono::seconds(17));
  EXPECT_EQ(driver->GetElevationMask(), 10);

  receiver.Push(EpochBlocks(Epoch{}));
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  const G2Data data = Published();
  EXPECT_EQ(data.position.solutionType, kSolutionRtkFixed);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-12);
  EXPECT_EQ(data.satellites.satellitesUsed, 14);
}

TEST_F(AltusReceiver, AReceiverThatRefusesTheCorrectionAgeTakesTheCorrectionUsage) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"setDiffCorrMaxAge"};
  }
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(Contains(receiver.Sent(), "setDiffCorrUsage, LowLatency, 20, auto, 0, off"));
}

TEST_F(AltusReceiver, AnUnknownBaudRateIsSearchedAndTheRateThatAnsweredIsSaved) {
  Clock::SetSpeed(100);  // every rate but the last waits out its replies
  config.m_Profile.port.Baud = 0;
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.answerAtBaud = 9600;
  }
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  std::vector<int> tried;
  for (const int speed : receiver.Speeds())
    if (tried.empty() || tried.back() != speed) tried.push_back(speed);
  ASSERT_GE(tried.size(), 5U);
  EXPECT_EQ(std::vector<int>(tried.begin(), tried.begin() + 5), (std::vector<int>{115200, 57600, 38400, 19200, 9600}));
  EXPECT_EQ(config.m_Profile.port.Baud, 9600);
  EXPECT_GE(host.saves, 1);

  driver.reset();
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.silent = true;
  }
  config.m_Profile.port.Baud = 0;
  EXPECT_FALSE(Connect());
  EXPECT_EQ(host.error, CLoadStr(text::InstrumentSilent));
}

TEST_F(AltusReceiver, PvtModesAndElevationMasks) {
  Connected();
  const struct {
    const char *reported, *add, *remove;
    Lines sent;
  } cases[] = {
      {"StandAlone+DGPS",
       "RTKFloat+RTKFixed",
       "SBAS",
       {"getPVTMode", "setPVTMode, Rover, standalone+dgps+rtkfloat+rtkfixed", "getPVTMode"}},
      {"StandAlone+DGPS", "StandAlone+DGPS", "", {"getPVTMode", "getPVTMode"}},
      {"StandAlone+DGPS+SBAS", "", "SBAS", {"getPVTMode", "setPVTMode, Rover, standalone+dgps", "getPVTMode"}},
  };
  for (const auto& c : cases) {
    {
      const std::lock_guard lock(receiver.stateLock);
      receiver.state.pvtModes = c.reported;
    }
    receiver.ClearRequests();
    EXPECT_TRUE(driver->EditPvtModes(c.add, c.remove));
    EXPECT_EQ(receiver.Sent(), c.sent) << c.add;
  }
  for (const auto& [mask, tracking] : {std::pair{10, 5}, {3, 3}}) {
    receiver.ClearRequests();
    EXPECT_TRUE(driver->SetElevationMask(mask));
    EXPECT_EQ(receiver.Sent(), (Lines{"setElevationMask, PVT," + QByteArray::number(mask),
                                      "setElevationMask, Tracking," + QByteArray::number(tracking)}));
  }
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"setElevationMask"};
  }
  EXPECT_FALSE(driver->SetElevationMask(7));
  EXPECT_EQ(driver->GetElevationMask(), 3);
}

TEST_F(AltusReceiver, LoggingFilesEventsSeedAndRtkReset) {
  Connected();
  EXPECT_EQ(driver->StartLogging("site", 1000), 1);
  EXPECT_EQ(receiver.Sent(),
            (Lines{"getFileNaming", "setFileNaming, DSK1, FileName, site", "setMarkerParameters, \"site\"",
                   "setSBFOutput, Stream7, DSK1, Rinex+Support+PVTCartesian+PosCart+SatVisibility, sec1",
                   "setObserverComment, \"ANTENNA;APS_APS-3       NONE;0.114;0.094\""}));
  for (const auto& [interval, word] : {std::pair{500.0, "msec500"}, {60000.0, "sec60"}, {700.0, "msec500"}}) {
    receiver.ClearRequests();
    driver->StartLogging("site", interval);
    EXPECT_TRUE(receiver.SentStartingWith("setSBFOutput, Stream7").at(0).endsWith(word)) << interval;
  }
  QString current;
  EXPECT_EQ(driver->QueryLoggingStatus(current), 1);
  EXPECT_EQ(current, "site.sbf") << "the file being logged to";
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLogging(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"setSBFOutput, Stream1, none, none, off", "setSBFOutput, Stream7, none, none, off",
                                    "setFileNaming, DSK1, Incremental, \"site\""}));
  // A file name that would change the command is refused before anything is sent.
  receiver.ClearRequests();
  for (const QByteArray& name : {QByteArray("a\"b"), QByteArray("a\rsetFoo"), QByteArray("x\x01")}) {
    EXPECT_EQ(driver->StartLogging(name, 1000), 0);
    EXPECT_EQ(driver->DeleteFiles(name, 0), 0);
  }
  EXPECT_TRUE(receiver.Sent().empty());
  EXPECT_EQ(driver->DeleteFiles("*", -1), 1);
  EXPECT_EQ(driver->DeleteFiles("site01.sbf", 0), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"exeRemoveFile, DSK1, all", "exeRemoveFile, DSK1, site01.sbf"}));

  EXPECT_EQ(driver->QueryLoggingStatus(current), 1);
  EXPECT_TRUE(current.isEmpty()) << "no logging runs";
  EXPECT_EQ(Published().files.freeKB, 1024);

  receiver.ClearRequests();
  EXPECT_EQ(driver->MarkEvent(1, "P1 \"north\"", "fence\r\npost"), 1);
  EXPECT_EQ(driver->MarkEvent(5, "x", "y"), 1);
  const QByteArray height = QByteArray::fromStdString(Sprintf("%.3f", 1.8 + 0.1135));
  EXPECT_EQ(receiver.Sent(), (Lines{"setObserverComment, \"END_POINT;P1  north ;fence  post;" + height + '"'}));
  receiver.Push(PvtGeodetic(Epoch{}).Bytes() + EndOfPvt(Epoch{}).Bytes());
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  receiver.ClearRequests();
  driver->MarkEvent(0, "", "");
  const Lines begin = receiver.Sent();
  ASSERT_EQ(begin.size(), 2U);
  EXPECT_EQ(begin[0], "setObserverComment, \"BEGIN_POINT;;;" + height + '"');
  EXPECT_TRUE(begin[1].startsWith("setObserverComment, \"XYZ;-2418251.")) << begin[1].toStdString();

  receiver.ClearRequests();
  G2DataPosGeod seed;
  seed.latitude = 34.05;
  seed.longitude = -117.2;
  seed.height = 350.25;
  EXPECT_EQ(driver->SetSeedPosition(seed, 1), 1);
  EXPECT_EQ(driver->SetSeedPosition(seed, 2), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"exePPPSetSeedGeod, 34.050000000, -117.200000000, 350.2500",
                                    "exePPPSetSeedGeod, 0.000000000,0.000000000, 0.0000"}));

  receiver.ClearRequests();
  EXPECT_EQ(driver->ResetRtk(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"exeResetNavFilter, all", "getSatelliteTracking", "setSatelliteTracking, none",
                                    "setSatelliteTracking, GPS+GLONASS+SBAS"}));
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.tracking = "";
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->ResetRtk(), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"exeResetNavFilter, all", "getSatelliteTracking"}));
}

TEST_F(AltusReceiver, ReceiverInformationThroughThePowerDeviceAndTheSatellites) {
  Connected();
  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"exeSBFOnce, COM3, ReceiverSetup", "getDataInOut, COM1", "getDataInOut, COM3",
                                        "setDataInOut, COM1, DC1, DC2", "setDataInOut, COM3, DC2, DC1", "SSSSSSSSSS",
                                        "setDataInOut, COM3, CMD, SBF+NMEA", "setDataInOut, COM1, CMD, SBF"}));
  EXPECT_EQ(receiver.Sent(Via::Device), (Lines{"#BAFG", "#BBFG", "#BEFG"}));
  // What the replies gave is published with the next epoch.
  receiver.Push(EndOfPvt(Epoch{}));
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  G2Data data = Published();
  EXPECT_EQ(data.hardware.identityTexts[0], "APS-3");
  EXPECT_EQ(data.hardware.identityTexts[2], "3021234");
  EXPECT_EQ(data.hardware.powerTexts[0], "7.4 V (50%) In Use");
  EXPECT_EQ(data.hardware.powerTexts[1], "Not Present");
  EXPECT_EQ(data.hardware.powerTexts[2], "12.0 V In Use");

  EXPECT_EQ(driver->RequestSatellites(0), 1);
  data = Published();
  ASSERT_EQ(data.satellites.GetCount(), 5);
  EXPECT_EQ(data.satellites.GetAt(1)->id, 12);
  EXPECT_EQ(data.satellites.GetAt(1)->used, 1);
  EXPECT_EQ(data.satellites.GetAt(4)->used, 0);
}

TEST_F(AltusReceiver, ThePowerOutputIsSwitchedAtMostOnceIn20Seconds) {
  Connected();
  ASSERT_TRUE(driver->SwitchPowerOutput(true));
  ASSERT_TRUE(driver->SwitchPowerOutput(false));
  EXPECT_EQ(receiver.Sent(Via::Device), (Lines{"#PSPO,1", "#PSPO,0"}));
  std::vector<Clock::TimePoint> switches;
  for (const altus_peer::Request& r : receiver.Requests())
    if (r.via == Via::Device) switches.push_back(r.at);
  ASSERT_EQ(switches.size(), 2U);
  EXPECT_GE(switches[1] - switches[0], std::chrono::milliseconds(19900));
}

TEST_F(AltusReceiver, TheAntennaHeightGoesOutByWhatTheReceiverKnowsOfItsAntenna) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.ownAntenna = false;
  }
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(
      Contains(receiver.Sent(), "setAntennaOffset, MAIN, 0.0000, 0.0000, 1.9135, \"APS_APS-3       NONE\", APS-3"))
      << "the phase centre's height when the receiver names another antenna";
  driver.reset();
  receiver.ClearRequests();
  config.m_Profile.AntennaModel = "User Defined";
  config.m_Profile.AntennaDesc = "User Defined";
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(Contains(receiver.Sent(), "lstAntennaInfo, Main"));
}

// --- Correction formats, base output and the L-band service ---------------------------------------------------

TEST_F(AltusReceiver, TheRoversCorrectionInputByFormat) {
  Connected();
  EXPECT_EQ(driver->SetRoverCorrections(-1), 1);
  EXPECT_EQ(receiver.Sent(), (Lines{"setPVTMode, Rover", "getDataInOut, COM2", "getDataInOut, COM3"}));
  config.m_Profile.CorrectionMode = 2;
  config.m_Profile.correctionPort = {};
  config.m_Profile.correctionPort.Port = 1;
  config.m_Profile.correctionPort.Baud = 38400;
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);  // names COM2 the correction port
  const struct {
    int format;
    Lines tail;
  } cases[] = {{1, {"setRTCMv2Usage, all", "setDataInOut, COM2, RTCMv2, SBF+NMEA"}},
               {2, {"setRTCMv3Usage, all", "setDataInOut, COM2, RTCMv3, SBF+NMEA"}},
               {8, {"setCMRv2Usage, all", "setDataInOut, COM2, CMRv2, SBF+NMEA"}},
               {16, {"setDataInOut, COM2, none, SBF+NMEA"}}};
  for (const auto& c : cases) {
    receiver.ClearRequests();
    EXPECT_EQ(driver->SetRoverCorrections(c.format), 1);
    Lines tail = receiver.Sent();
    tail.erase(tail.begin(), tail.begin() + 3);
    EXPECT_EQ(tail, c.tail) << c.format;
  }
  // A port that sends corrections goes back to binary and NMEA output.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.ports[3] = {"CMD", "RTCMv3"};
  }
  receiver.ClearRequests();
  driver->SetRoverCorrections(-1);
  EXPECT_EQ(receiver.Sent().back(), "setDataInOut, COM3, , SBF+NMEA");
}

TEST_F(AltusReceiver, ABaseOnAMarkSendsItsPositionAndTheCorrectionsOfEachFormat) {
  config.m_Profile.AntennaModel = "User Defined";
  config.m_Profile.AntennaDesc = "User Defined";
  config.m_Profile.AntennaAPCL1 = 0;
  config.m_Profile.AntennaHeight = 1.5;
  config.m_Profile.GNSSMode = kRoleReference;
  host.kind = kRoleReference;
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 2;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 115200;
  const Lines rtcm2Intervals = {"setRTCMv2Interval, RTCM1, 1", "setRTCMv2Interval, RTCM3, 15",
                                "setRTCMv2Interval, RTCM16, 15", "setRTCMv2Interval, RTCM22, 15",
                                "setRTCMv2Interval, RTCM23|24, 30"};
  const auto with = [](Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  const struct {
    int format, rtcm;
    Lines output;
  } cases[] = {
      {1, 1,
       with(rtcm2Intervals,
            {"setRTCMv2IntervalObs, RTCM18|19, 1", "setRTCMv2Formatting, 42", "setDataInOut, COM2, none, RTCMv2",
             "setRTCMv2Output, COM2, RTCM3+RTCM18|19+RTCM22+RTCM23|24"})},
      {1, 2,
       with(rtcm2Intervals, {"setRTCMv2Formatting, 42", "setDataInOut, COM2, none, RTCMv2",
                             "setRTCMv2Output, COM2, RTCM1+RTCM3+RTCM22+RTCM23|24"})},
      {1, 4,
       with(rtcm2Intervals,
            {"setRTCMv2IntervalObs, RTCM18|19, 1", "setRTCMv2Formatting, 42", "setDataInOut, COM2, none, RTCMv2",
             "setRTCMv2Output, COM2, RTCM1+RTCM3+RTCM18|19+RTCM22+RTCM23|24"})},
      {1, 3, {}},
      {2,
       1,
       {"setRTCMv3Interval, RTCM1001|2, 1", "setRTCMv3Interval, RTCM1003|4, 1", "setRTCMv3Interval, RTCM1005|6, 15",
        "setRTCMv3Interval, RTCM1007|8, 15", "setRTCMv3Interval, RTCM1009|10, 1", "setRTCMv3Interval, RTCM1011|12, 1",
        "setRTCMv3Interval, RTCM1013, 60", "setRTCMv3Interval, RTCM1033, 15", "setRTCMv3Formatting, 42",
        "setDataInOut, COM2, none, RTCMv3",
        "setRTCMv3Output, COM2, RTCM1004+RTCM1006+RTCM1008+RTCM1012+RTCM1013+RTCM1033"}},
      {4,
       1,
       {"setCMRv2Interval, CMR0, 1", "setCMRv2Interval, CMR1, 15", "setCMRv2Interval, CMR3, 1",
        "setCMRv2Formatting, 42", "setDataInOut, COM2, none, CMRv2", "setCMRv2Output, COM2, CMR0+CMR1+CMR3"}},
      {8, 1, {}},
  };
  p.CorrectionMsg = 2;
  ASSERT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 42), 1);
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"setCOMSettings, COM2, baud115200, bits8, No, bit1, none",
       "setStaticPosGeodetic, Geodetic1, 34.05000000, -117.20000000, 101.500, WGS84", "setPVTMode, Static, , Geodetic1",
       "setRTCMv3Formatting, 42", "setSBFOutput, Stream5, COM3, PVTGeodetic+PosCovGeodetic+PosCart+EndOfPVT, sec1"}));
  EXPECT_EQ(driver->LinkState(), kLinkStarted);
  for (const auto& c : cases) {
    p.CorrectionMsg = c.format;
    p.CorrectionMsgRTCM = c.rtcm;
    receiver.ClearRequests();
    ASSERT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 42), 1) << c.format << c.rtcm;
    const Lines sent = receiver.Sent();
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(sent[0], "setStaticPosGeodetic, Geodetic1, 34.05000000, -117.20000000, 101.500, WGS84");
    EXPECT_EQ(sent[1], "setPVTMode, Static, , Geodetic1");
    EXPECT_EQ(Lines(sent.begin() + 2, sent.end()), c.output) << c.format << c.rtcm;
  }
  // A refused position is no base.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.refused = {"setStaticPosGeodetic"};
  }
  EXPECT_EQ(driver->StartBaseOutput(34.05, -117.2, 100.0, 42), 0);
  EXPECT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 42), 0);
  EXPECT_EQ(driver->LinkState(), kLinkNone);
  EXPECT_EQ(driver->GetLinkInfoMask(), 0) << "a reference receiver shows no link information";
}

TEST_F(AltusReceiver, TheReferencePositionIsReadBackOnlyFromAReceiverThatSendsCorrections) {
  Connected();
  double latitude = 1, longitude = 2, height = 3;
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, height), 0);
  EXPECT_TRUE(receiver.SentStartingWith("getStaticPosGeodetic").empty());
  EXPECT_EQ(latitude, 1);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.ports[3] = {"CMD", "RTCMv3"};
  }
  EXPECT_EQ(driver->QueryBasePosition(latitude, longitude, height), 1);
  EXPECT_EQ(latitude, 34.05);
  EXPECT_EQ(longitude, -117.2);
  EXPECT_EQ(height, 351.5);
  config.m_Profile.CorrectionMode = 8;
  EXPECT_EQ(driver->GetLinkInfoMask(), 119);
  config.m_Profile.CorrectionMode = 2;
  EXPECT_EQ(driver->GetLinkInfoMask(), 103);
}

TEST_F(AltusReceiver, TheLBandServiceIsReadAndWritten) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.lbandAccess = true;
  }
  Connected();
  EXPECT_NE(config.m_Model.correctionModes & 512, 0U) << "the subscription found at the set-up offers the service";
  EXPECT_EQ(driver->QueryLBandConfig(), 1);
  EXPECT_EQ(receiver.Sent().size(), 11U);
  const G2DataLBandConfig& lband = driver->LBandConfig();
  EXPECT_EQ(lband.userId, "A1234");
  EXPECT_EQ(lband.accessText, "ABC123");
  ASSERT_EQ(lband.beams.GetCount(), 3);
  EXPECT_EQ(lband.frequency, 1) << "User1 is selected";
  EXPECT_EQ(lband.pppAutoSeed, 3);
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConfigureLBand(), 1);
  EXPECT_TRUE(InOrder(
      receiver.Sent(),
      {"SetLBandBeams, User1, 1545500000, baud1200, User1, , Enabled",
       "SetLBandBeams, User2, 1546000000, baud1200, User2, , Enabled", "setLBandSelectMode, manual, LBAS1, User1",
       "setPPPDatumOffset, manual, 0.100, 0.200, 0.300", "setPPPAutoSeed, All", "setLBAS1RefStations, RTCMV, \"all\"",
       "getPVTMode", "getPVTMode", "exeLBAS1AccessCtrl, ABC123"}));
  EXPECT_TRUE(receiver.SentStartingWith("SetLBandBeams, User3").empty());
}

// --- The correction link -----------------------------------------------------------------------------------

TEST_F(AltusReceiver, SerialSbasAndInternalRadioLinks) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 16;
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(
      sent, {"setNMEAOutput, Stream8, none, none, off", "setGPIOFunctionality, GP1, Output, none, LevelHigh",
             "setGPIOFunctionality, GP2, Output, none, LevelHigh", "setGPIOFunctionality, GP3, Output, none, LevelHigh",
             "getPVTMode", "setPVTMode, Rover, standalone+dgps+sbas", "getPVTMode", "setPVTMode, Rover"}));
  EXPECT_TRUE(receiver.SentStartingWith("setCOMSettings").empty());
  EXPECT_EQ(driver->LinkState(), kLinkStarted);

  p.CorrectionMode = 2;
  p.correctionPort.Port = 0;
  p.correctionPort.Baud = 38400;
  for (const auto& [flow, word] : {std::pair{0, "none"}, {2, "RTS|CTS"}}) {
    p.CorrectionFlow = flow;
    receiver.ClearRequests();
    EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
    EXPECT_EQ(receiver.SentStartingWith("setCOMSettings"),
              (Lines{QByteArray("setCOMSettings, COM3, baud38400, bits8, No, bit1, ") + word}));
  }

  p.CorrectionMode = 4096;
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  EXPECT_EQ(p.correctionPort.Port, 2);
  EXPECT_EQ(p.correctionPort.Baud, 115200);
  EXPECT_EQ(p.CorrectionFlow, 2);
  EXPECT_EQ(host.results.value(0), CLoadStr(text::InternalUhfReady));
  sent = receiver.Sent();
  EXPECT_TRUE(Contains(sent, "setCOMSettings, COM2, baud115200, bits8, No, bit1, RTS|CTS"));
  EXPECT_EQ(sent.back(), "setDataInOut, COM3, DC2, DC1") << "the handheld stays with the radio";
  EXPECT_TRUE(receiver.SentStartingWith("setSBFOutput, Stream5, COM3").empty());
}

TEST_F(AltusReceiver, TheExternalRadioOnComTwoIsReadAndWrittenThroughTheReceiver) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 4;
  p.RadioModel = 8;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 38400;
  bool radioAnswers = true;
  {
    std::lock_guard lock(receiver.stateLock);
    receiver.state.radioCut = [](const QByteArray& pending) { return pending.indexOf('\n') + 1; };
    receiver.state.radio = [&radioAnswers](const QByteArray& request) -> QByteArray {
      if (!radioAnswers) return {};
      if (request == "SL%D?\r\n") return "M3-R4\r\n";
      if (request == "SL%V?\r\n") return "V3.45\r\n";
      if (request == "SL&F?\r\n") return "438.12500 MHz\r\n";
      if (request == "SL@P?\r\n") return "1000 mW\r\n";
      if (request == "SL&W?\r\n") return "25 kHz\r\n";
      if (request == "SL@S?\r\n") return "0\r\n";
      return "OK\r\n";
    };
  }
  const auto joinedAround = [this] {
    // The radio's requests come while COM3 is joined to COM2, and the join ends after them.
    const std::vector<Request> all = receiver.Requests();
    std::size_t join = all.size(), first = all.size(), last = 0, escape = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (all[k].text == "setDataInOut, COM3, DC2, DC1" && join == all.size()) join = k;
      if (all[k].via == Request::Via::Radio) first = std::min(first, k), last = k;
      if (all[k].text == "SSSSSSSSSS") escape = k;
    }
    return join < first && first <= last && last < escape;
  };

  ASSERT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_EQ(receiver.Sent(Request::Via::Radio),
            (Lines{"SL%D?\r\n", "SL%V?\r\n", "SL&F?\r\n", "SL@P?\r\n", "SL&W?\r\n", "SL@S?\r\n"}));
  EXPECT_TRUE(joinedAround());
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingRadio)));
  G2DataRadioConfig& radio = driver->RadioConfig();
  EXPECT_EQ(radio.frequency, 438125000.0);
  EXPECT_EQ(radio.GetSelectedPower(), 1000);
  EXPECT_EQ(radio.texts[1], QStringLiteral("M3-R4"));

  radio.frequency = 445500000.0;
  radio.SelectPower(500);
  receiver.ClearRequests();
  ASSERT_EQ(driver->StartLink(kLinkWriteRadio, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_EQ(receiver.Sent(Request::Via::Radio),
            (Lines{"SL&F=445.50000\r\n", "SL@P=500\r\n", "SL&W=2500\r\n", "SL@S=0\r\n", "SL**>\r\n"}));
  EXPECT_TRUE(joinedAround());
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::SendingRadio)));

  // A radio that does not answer fails the read, and the receiver's ports are given back all the same.
  radioAnswers = false;
  receiver.ClearRequests();
  Clock::SetSpeed(40);  // the radio's six time-outs
  EXPECT_EQ(driver->StartLink(kLinkReadRadio, nullptr, 0, 0, 0, -1), 0);
  EXPECT_TRUE(joinedAround());
  EXPECT_EQ(driver->LinkState(), kLinkNone);
}

TEST_F(AltusReceiver, ALinkThroughTheFirstModemFamilyToANetworkServer) {
  config.m_Profile.GNSSModel = 0x10001;
  ASSERT_TRUE(config.LoadModelRow(0x10001));
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.modem = "E2";
  }
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.correctionPort.Port = 2;
  p.MobileMode = 4;
  p.GSMPIN = "1234";
  p.InternetAPN = "internet";
  p.InternetUsername = "user";
  p.InternetPassword = "pass";
  p.NetworkIPAddress = "10.0.0.5";
  p.NetworkPort = 9000;
  p.NetworkUsername = "base1";
  p.NetworkPassword = "secret";
  p.NetworkNMEA = 1;
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1) << host.error.toStdString();
  EXPECT_EQ(p.correctionPort.Baud, 115200);
  EXPECT_EQ(p.CorrectionFlow, 0);
  EXPECT_EQ(receiver.Sent(Via::Modem),
            (Lines{"+++", "ate0", "at+cpin=\"1234\"", "at*e2est=2", "at*e2ips=2,8,2,1020,1,64", "at*e2ipa=0,1",
                   "at+cgdcont=1,\"ipv4\",\"internet\"", "at*enad=1,\"GPRS 1\",\"user\",\"pass\",1", "at+csq",
                   "at*e2ipa=1,1", "at*e2ipc", "at*e2ipo=1,\"10.0.0.5\",9000"}));
  const Lines login = receiver.Sent(Via::Caster);
  ASSERT_EQ(login.size(), 2U);
  EXPECT_TRUE(login[0].startsWith("$GPUID,base1,secret*"));
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(sent, {"setCOMSettings, COM2, baud115200, bits8, No, bit1, none",
                             "setGPIOFunctionality, GP1, Output, none, LevelLow", "setDataInOut, COM2, DC1, DC2",
                             "setDataInOut, COM3, DC2, DC1", "SSSSSSSSSS", "setDataInOut, COM3, CMD, SBF+NMEA",
                             "setDataInOut, COM2, none, none", "setNMEAOutput, Stream8, COM2, GGA, sec5",
                             "setDataInOut, COM2, CMRv2, SBF+NMEA"}));
  EXPECT_EQ(receiver.Sent(Via::Device), (Lines{"#PSPO,1"}));
  EXPECT_EQ(host.saves, 1);

  // The link closes the modem's connection when it stops.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_EQ(receiver.Sent(Via::Modem), (Lines{"+++", "ate0", "at*e2ipc"}));
  EXPECT_EQ(receiver.Sent(Via::Device), (Lines{"#PSPO,0"}));
  EXPECT_EQ(driver->LinkState(), kLinkNone);
}

TEST_F(AltusReceiver, ASecondFamilyModemServesCastersAndItsC24ModelFails) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.correctionPort.Port = 2;
  p.MobileMode = 16;
  p.InternetAPN = "internet";
  p.NTRIPIPAddress = "10.0.0.6";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "MP";
  p.NTRIPPassword = "password";
  p.CorrectionMsg = 2;
  ASSERT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 3), 1) << host.error.toStdString();
  EXPECT_EQ(p.CorrectionFlow, 2);
  EXPECT_TRUE(InOrder(receiver.Sent(Via::Modem),
                      {"+++", "", "ate0", "ati7", "at+mipclose=1", "at+mipcall=0", "at+csq",
                       "at+mipcall=1,\"internet\",\"\",\"\"", "at+mipclose=1", "at+mipodm=1,0,\"10.0.0.6\",2101,0"}));
  const Lines upload = receiver.Sent(Via::Caster);
  ASSERT_EQ(upload.size(), 1U);
  EXPECT_TRUE(upload[0].startsWith("SOURCE password /MP\r\n")) << upload[0].toStdString();
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::CreatingWirelessLink)));
  EXPECT_TRUE(
      Contains(receiver.Sent(), "setRTCMv3Output, COM2, RTCM1004+RTCM1006+RTCM1008+RTCM1012+RTCM1013+RTCM1033"));

  // The network base of a mobile link: its request is answered by the caster, read in source-table mode.
  p.MobileMode = 64;
  p.OrdvikNetIPAddress = "10.0.0.7";
  p.OrdvikNetPort = 2102;
  p.OrdvikNetBaseID = "BASE7";
  receiver.ClearRequests();
  ASSERT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 1);
  ASSERT_EQ(receiver.Sent(Via::Caster).size(), 1U);
  EXPECT_TRUE(receiver.Sent(Via::Caster)[0].startsWith("GET /BASE7 HTTP/1.0\r\n"));
  EXPECT_EQ(receiver.SentStartingWith("at+mipodm", Via::Modem), (Lines{"at+mipodm=1,0,\"10.0.0.7\",2102,0"}));

  driver->StopLink();
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.modem = "C24";
  }
  receiver.ClearRequests();
  EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 0);
  EXPECT_EQ(driver->LinkState(), kLinkNone);
  EXPECT_EQ(receiver.Sent(Via::Modem), (Lines{"+++", "", "ate0", "ati7"}));
  EXPECT_EQ(receiver.Sent(Via::Device), (Lines{"#PSPO,1", "#PSPO,0"})) << "the failed modem is switched off";
  // A stopped link that never started leaves the modem alone.
  receiver.ClearRequests();
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_TRUE(receiver.Sent(Via::Modem).empty());
}

TEST_F(AltusReceiver, ARoverGetsTheSourceTableAndAMountpointThroughTheModem) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  p.NTRIPIPAddress = "10.0.0.6";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "rover";
  p.NTRIPPassword = "pw";
  EXPECT_EQ(driver->GetSourceTable(0), 1);
  ASSERT_EQ(driver->SourceTable().GetCount(), 2);
  EXPECT_EQ(driver->SourceTable().GetAt(0)->mountpoint, "NEAR");
  EXPECT_EQ(receiver.Sent(Via::Caster).at(0).left(14), "GET / HTTP/1.0");
  receiver.ClearRequests();
  EXPECT_EQ(driver->ConnectMountpoint("NEAR", 2, 1), 1);
  ASSERT_EQ(receiver.Sent(Via::Caster).size(), 1U);
  EXPECT_TRUE(receiver.Sent(Via::Caster)[0].startsWith("GET /NEAR HTTP/1.0\r\n"));
  EXPECT_TRUE(InOrder(receiver.Sent(), {"SSSSSSSSSS", "setNMEAOutput, Stream8, COM2, GGA, sec5", "setPVTMode, Rover"}));
  // A caster that refuses the request fails it with its words shown.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.casterAccepts = false;
  }
  EXPECT_EQ(driver->ConnectMountpoint("NEAR", 2, 0), 0);
}

TEST_F(AltusReceiver, AValueThatWouldChangeACommandIsRefusedBeforeAnythingIsSent) {
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 8;
  p.MobileMode = 8;
  p.NTRIPIPAddress = "10.0.0.6";
  const struct {
    QByteArray structProfileG2::*field;
    QByteArray value;
  } cases[] = {{&structProfileG2::NTRIPPassword, "pw\r\nSOURCE x /y"},
               {&structProfileG2::NTRIPUsername, "a\"b"},
               {&structProfileG2::GSMPIN, "12\"34"},
               {&structProfileG2::InternetAPN, "apn\x01"}};
  for (const auto& c : cases) {
    structProfileG2 saved = p;
    p.*c.field = c.value;
    receiver.ClearRequests();
    host.error.clear();
    EXPECT_EQ(driver->StartLink(kLinkRover, nullptr, 0, 0, 0, -1), 0);
    EXPECT_EQ(driver->GetSourceTable(0), 0);
    EXPECT_TRUE(receiver.Requests().empty()) << c.value.toStdString();
    EXPECT_EQ(host.error, CLoadStr(text::ModemLinkValueRefused));
    p = saved;
  }
  for (const QByteArray& mountpoint : {QByteArray("MP\r\n"), QByteArray("M\"P")}) {
    receiver.ClearRequests();
    EXPECT_EQ(driver->ConnectMountpoint(mountpoint, 2, 0), 0);
    EXPECT_TRUE(receiver.Requests().empty());
  }
}

TEST_F(AltusReceiver, AnNtripServerThroughTheHandheldsInternetLink) {
  // The base's corrections come out of the receiver into the handheld's second port.
  Receiver corrections;
  ASSERT_TRUE(corrections.Open());
  PortMap::Shared().Set(5, corrections.Path());
  LoopbackCaster caster([](const QByteArray&, int) { return LoopbackCaster::Answer{{"ICY 200 OK\r\n"}, true}; });
  config.m_Profile.GNSSMode = kRoleReference;
  host.kind = kRoleReference;
  Connected();
  structProfileG2& p = config.m_Profile;
  p.CorrectionMode = 1024;
  p.InternetMode = kModeNtripServer;
  p.InternetDataPort = 5;
  p.correctionPort.Port = 1;
  p.correctionPort.Baud = 115200;
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = std::uint16_t(caster.Port());
  p.NTRIPUsername = "MP";
  p.NTRIPPassword = "password";
  p.CorrectionMsg = 2;
  ASSERT_EQ(driver->StartLink(kLinkReference, nullptr, 34.05, -117.2, 100.0, 3), 1) << host.error.toStdString();
  ASSERT_FALSE(caster.Requests().empty());
  EXPECT_TRUE(caster.Requests()[0].startsWith("SOURCE password /MP")) << caster.Requests()[0].toStdString();
  EXPECT_TRUE(
      Contains(receiver.Sent(), "setRTCMv3Output, COM2, RTCM1004+RTCM1006+RTCM1008+RTCM1012+RTCM1013+RTCM1033"));
  // Twenty seconds without corrections from the receiver are told.
  ASSERT_TRUE(host.noticed.Wait(std::chrono::minutes(5)));
  EXPECT_TRUE(host.notices.value(0).endsWith(CLoadStr(text::NtripServerSilent)));
  EXPECT_EQ(driver->StopLink(), 1);
  PortMap::Shared().Set(5, {});
}
