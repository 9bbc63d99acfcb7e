// The older Hemisphere driver against the scripted receiver: set-up, outputs, the receiver's information,
// the elevation mask and the SBAS and L-band links with their firmware application switch.
#include "gnss/drivers/hemisphere_driver.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/link_device.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "instruments/port_map.h"
#include "support/hemisphere_receiver.h"
#include "support/receiver_host.h"

#include <gtest/gtest.h>

using namespace hemisphere_peer;

namespace {

const Lines kOutputs = {"$JOFF",         "$JASC,D1,1",    "$JASC,GPZDA,1", "$JASC,GPGSA,1",
                        "$JASC,GPGSV,1", "$JASC,GPVTG,1", "$JASC,GPGST,1", "$JASC,GPGGA,1"};

Lines Then(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class HemisphereReceiver : public ScriptedReceiverTest<G2Hemisphere, Receiver> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpReceiver(0x40001, 19200, 20));
    structProfileG2& p = config.m_Profile;
    p.AntennaHeight = 2.0;
    p.AntennaAPCL1 = 113.5;
    p.tolerances[0].SVMask = 10;
  }
  int StartLink(int mode, int kind = kLinkRover, structRadioSettings* settings = nullptr) {
    config.m_Profile.CorrectionMode = mode;
    driver->SetLinkKind(kind, settings);
    return driver->StartLink(kind, settings, 0, 0, 0, -1);
  }
};

}  // namespace

TEST_F(HemisphereReceiver, ConnectsStartsItsOutputsAndHandsThePositionOverWithGst) {
  ASSERT_TRUE(Connect()) << host.error.toStdString();
  EXPECT_TRUE(InOrder(receiver.Sent(), Then({"$JOFF", "$JMASK,10", "$JNP,7"}, kOutputs)));
  EXPECT_EQ(driver->GetElevationMask(), 10);
  EXPECT_TRUE(driver->OutputsOn());

  receiver.Push(Gga(4) + Gst());
  ASSERT_TRUE(host.positionArrived.Wait(std::chrono::hours(1)));
  const G2Data data = Published();
  EXPECT_NEAR(data.position.geodetic.latitude, 48.1173, 1e-12);
  EXPECT_NEAR(data.position.geodetic.height, 590.1865, 1e-9);
  EXPECT_EQ(data.position.solutionType, kSolutionRtkFixed);
  EXPECT_DOUBLE_EQ(data.position.geodetic.sigmaHeight, 0.031);

  receiver.ClearRequests();
  EXPECT_EQ(driver->Shutdown(0), 1);
  EXPECT_EQ(receiver.Sent(), Lines{"$JOFF"});
  EXPECT_FALSE(driver->OutputsOn());
}

TEST_F(HemisphereReceiver, ASetUpCommandTheReceiverDoesNotTakeIsNotTakenForSuccess) {
  const struct {
    const char* command;
    bool connects;  ///< an output refused is told, and the receiver stays connected
  } cases[] = {{"$JMASK", false}, {"$JNP", false}, {"$JASC", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    {
      std::lock_guard lock(receiver.stateLock);
      receiver.state.refused = {c.command};
    }
    host.notices.clear();
    EXPECT_EQ(Connect(), c.connects);
    EXPECT_TRUE(NotSetUpNotice(host.notices, c.command));
    driver.reset();
  }
}

TEST_F(HemisphereReceiver, TheElevationMaskIsSentUpTo60DegreesAndKeptOnlyWhenTaken) {
  Connected();
  EXPECT_FALSE(driver->SetElevationMask(61));
  EXPECT_FALSE(driver->SetElevationMask(static_cast<unsigned>(-1)));
  EXPECT_TRUE(receiver.Sent().empty());
  EXPECT_TRUE(driver->SetElevationMask(60));
  EXPECT_EQ(receiver.Sent(), Lines{"$JMASK,60"});
  EXPECT_EQ(driver->GetElevationMask(), 60);
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.silent = true;
  }
  EXPECT_FALSE(driver->SetElevationMask(15));
  EXPECT_EQ(driver->GetElevationMask(), 60);
}

TEST_F(HemisphereReceiver, InformationAndLinkStatusAreAskedWithTheOutputsStopped) {
  Connected();
  config.m_Profile.CorrectionMode = 32;
  EXPECT_EQ(driver->QueryReceiverInfo(), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), Then({"$JOFF", "$JI", "$JT"}, kOutputs)));
  receiver.ClearRequests();
  EXPECT_EQ(driver->QueryLBandStatus(0, 0), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), Then({"$JOFF", "$JI", "$JFREQ", "$JOMS"}, kOutputs)));
  const G2Data data = Published();
  EXPECT_EQ(data.hardware.identityTexts[0], "810123");
  EXPECT_EQ(data.hardware.identityTexts[5], "DGPS");
  EXPECT_DOUBLE_EQ(data.lband.frequency, 1551489000.0);
  EXPECT_EQ(data.lband.serviceStatus, "OmniSTAR");

  // Without the outputs running nothing is asked.
  driver->StopOutputs();
  receiver.ClearRequests();
  EXPECT_EQ(driver->QueryLinkStatus(), 1);
  EXPECT_TRUE(receiver.Sent().empty());
}

TEST_F(HemisphereReceiver, AnLBandLinkRebootsIntoTheLBandApplicationFirst) {
  Connected();
  ASSERT_EQ(StartLink(32), 1);
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(sent, Then({"$JOFF", "$JAPP", "$JAPP,1", "$JDIFF,LBAND"}, kOutputs)));
  EXPECT_GE(receiver.TimeOf("$JDIFF,LBAND") - receiver.TimeOf("$JAPP,1"), std::chrono::seconds(3));
  EXPECT_EQ(driver->LinkState(), kLinkStarted);

  // Now L-band runs: the SBAS link switches back.
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(16), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JAPP", "$JAPP,2", "$JDIFF,WAAS"}));
  EXPECT_EQ(driver->StopLink(), 1);
  EXPECT_EQ(driver->LinkState(), kLinkNone);
  EXPECT_EQ(receiver.Sent().back(), "$JDIFF,NONE");
}

TEST_F(HemisphereReceiver, AnSbasLinkWhileSbasRunsSendsNoSwitch) {
  Connected();
  ASSERT_EQ(StartLink(16), 1);
  const Lines sent = receiver.Sent();
  EXPECT_TRUE(InOrder(sent, {"$JAPP", "$JDIFF,WAAS"}));
  for (const QByteArray& line : sent) EXPECT_FALSE(line.startsWith("$JAPP,")) << line.toStdString();
  EXPECT_GE(receiver.TimeOf("$JDIFF,WAAS") - receiver.TimeOf("$JAPP"), std::chrono::seconds(3));
}

TEST_F(HemisphereReceiver, ALinkWithoutItsApplicationOrOfAnotherKindFailsWithTheOutputsRestarted) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.app2 = "AUTODIFF";
  }
  Connected();
  for (const int mode : {32, 2}) {
    receiver.ClearRequests();
    EXPECT_EQ(StartLink(mode), 0) << mode;
    EXPECT_EQ(receiver.Sent(), Then({"$JOFF", "$JAPP"}, kOutputs));
    EXPECT_EQ(driver->LinkState(), kLinkStarted);
  }
  // A refused switch fails too.
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.app2 = "WAAS";
    receiver.state.app1 = "LBAND";
    receiver.state.refused = {"$JAPP,1"};
  }
  config.m_Profile.CorrectionMode = 16;
  receiver.ClearRequests();
  EXPECT_EQ(StartLink(16), 0);
  EXPECT_FALSE(Contains(receiver.Sent(), "$JDIFF,WAAS"));
}

TEST_F(HemisphereReceiver, TheLBandFrequencyIsReadAndWritten) {
  {
    const std::lock_guard lock(receiver.stateLock);
    receiver.state.app1 = "LBAND";
    receiver.state.number1 = 1;
    receiver.state.app2 = "WAAS";
    receiver.state.number2 = 2;
  }
  Connected();
  structRadioSettings beam;
  ASSERT_EQ(StartLink(32, kLinkReadRadio, &beam), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JDIFF,LBAND", "$JFREQ"}));
  EXPECT_DOUBLE_EQ(beam.frequency, 1551489000.0);
  EXPECT_EQ(beam.linkRate, 1200);
  EXPECT_TRUE(host.messages.contains(CLoadStr(text::ReadingLBand)));

  receiver.ClearRequests();
  beam.frequency = 1539832600.0;
  beam.linkRate = 2400;
  ASSERT_EQ(StartLink(32, kLinkWriteRadio, &beam), 1);
  EXPECT_TRUE(InOrder(receiver.Sent(), {"$JDIFF,LBAND", "$JFREQ,1539833,2400"}));
  // Without a settings record only the correction source is set.
  receiver.ClearRequests();
  ASSERT_EQ(StartLink(32, kLinkWriteRadio), 1);
  EXPECT_FALSE(Contains(receiver.Sent(), "$JFREQ,1539833,2400"));
}
