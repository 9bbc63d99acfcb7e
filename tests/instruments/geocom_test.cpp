#include "data/raw_file.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/progress.h"
#include "simulator/total_station.h"
#include "simulator_site.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <thread>

#include <cmath>

using namespace std::chrono_literals;

namespace {

T2& GeoComDriver(T2& driver) {
  driver.SelectModel(0x10001, 1);
  return driver;
}

TEST(GeoComReply, ValuesStatusAndTransactionMatching) {
  const struct {
    const char* awaited;
    const char* frame;
    int result, status, rc;
    double hz, zenith, slope;
  } cases[] = {
      {"%R1Q,2107,2107:1\r\n", "%R1P,0,2107:0,1.5707963,1.5707963", 1, 0, 0, 90, 90, kUndefined},
      {"%R1Q,2107,2107:1\r\n", "%R1P,0,2107:1284,1.5707963,1.5707963", 1, 4096, 1284, 90, 90, kUndefined},
      {"%R1Q,2108,2108:30000,1\r\n", "%R1P,0,2108:0,1.5707963,1.5707963,12.345", 1, 0, 0, 90, 90, 12.345},
      {"%R1Q,2108,2108:30000,1\r\n", "%R1P,0,2108:1292,1,1,1", 1, 64, 1292, 57.2957795, 57.2957795, 1},
      // A late reply of another request: its code is stored, but it completes nothing.
      {"%R1Q,2108,2108:30000,1\r\n", "%R1P,0,2107:8710,1,1", 0, 512, 8710, kUndefined, kUndefined, kUndefined},
      {"%R1Q,2107,2107:1\r\n", "%R1P,0,2107:0,abc,1", 0, 0, 0, kUndefined, kUndefined, kUndefined},
      {"%R1Q,2107,2107:1\r\n", "garbage", 0, -1, -1, kUndefined, kUndefined, kUndefined},
      {"c\r\n", "?", 1, -1, -1, kUndefined, kUndefined, kUndefined},
      {"%R1Q,9013,9013:\r\n", "%R1P,0,9013:0", 1, 0, 0, kUndefined, kUndefined, kUndefined},
      {"%R1Q,9013,9013:\r\n", "%R1P,0,9013:8710", 1, 512, 8710, kUndefined, kUndefined, kUndefined},
      {"%R1Q,9013,9013:\r\n", "%R1P,0,9013:2", 1, 512, 2, kUndefined, kUndefined, kUndefined},
  };
  for (const auto& c : cases) {
    T2 driver;
    GeoComDriver(driver);
    driver.reading.replyStatus = -1;
    driver.reading.replyErrorCode = -1;
    driver.SetAwaited(c.awaited);
    EXPECT_EQ(driver.ParseGeoComReply(c.frame), c.result) << c.frame;
    EXPECT_EQ(driver.reading.replyStatus, c.status) << c.frame;
    EXPECT_EQ(driver.reading.replyErrorCode, c.rc) << c.frame;
    EXPECT_NEAR(driver.reading.replyHorzAngle, c.hz, 1e-4) << c.frame;
    EXPECT_NEAR(driver.reading.replyZenith, c.zenith, 1e-4) << c.frame;
    EXPECT_NEAR(driver.reading.replySlopeDistance, c.slope, 1e-9) << c.frame;
  }
}

TEST(GeoComReply, TrackingTiltsAndLock) {
  T2 driver;
  GeoComDriver(driver);
  driver.SetAwaited("%R1Q,2117,2117:\r\n");
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,2117:1284,0.5,1.5,20.5"), 1);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  EXPECT_NEAR(driver.reading.latestSlopeDistance, 20.5, 1e-9);
  driver.SetAwaited("%R1Q,2003,2003:1\r\n");
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,2003:0,1,1,0,0,0.001,0.002,0"), 1);
  EXPECT_EQ(driver.reading.tiltX, kUndefined);
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,2003:0,1,1,0,0,0.001,0.002,0.0001"), 1);
  EXPECT_NEAR(driver.reading.tiltY, 0.0572958, 1e-6);
  EXPECT_NEAR(driver.reading.tiltX, 0.1145916, 1e-6);
  driver.SetAwaited("%R1Q,6021,6021:\r\n");
  driver.isGuideLightOn = 1;
  driver.isAtrOn = 1;
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,6021:0,1"), 1);
  EXPECT_EQ(driver.lockState, 1);
  EXPECT_EQ(driver.isGuideLightOn, 0);
  EXPECT_EQ(driver.isAtrOn, 0);
}

TEST(GeoComReply, OlderSeriesAndConfigurationRewriteTheModelCopy) {
  T2 driver;
  GeoComDriver(driver);
  driver.SetAwaited("%R1Q,5004,5004:\r\n");
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,5004:0,\"TPS Simulator\""), 1);
  EXPECT_EQ(driver.reading.instrumentName, "Model: TPS Simulator");
  EXPECT_EQ(driver.Model().cmdLockOff.text, "%R1Q,18007,18007:0\r\n");
  EXPECT_EQ(driver.ParseGeoComReply("%R1P,0,5004:0,\"TCRA1800\""), 1);
  EXPECT_EQ(driver.Model().cmdLockOff.Bytes(), "%R1Q,9020,9020:0\r\n");
  EXPECT_EQ(driver.GetEdmModeName(3), "IR Tracking");
  EXPECT_EQ(driver.IsStreamingEdmMode(3), 1);
  EXPECT_EQ(driver.GetEdmModeName(4), "");
  EXPECT_EQ(driver.Model().edmModes[0].command.text, "%R1Q,2020,2020:0\r\n");

  T2 configured;
  GeoComDriver(configured);
  configured.SetAwaited("%R1Q,5035,5035:\r\n");
  EXPECT_EQ(configured.ParseGeoComReply("%R1P,0,5035:0,0,0"), 1);
  EXPECT_EQ(configured.GetEdmModeName(5), "");
  EXPECT_EQ(configured.HasGuideLight(), 0);
  EXPECT_EQ(configured.HasLaserPointer(), 0);
  EXPECT_EQ(configured.Model().searchOptions, 32);
  EXPECT_EQ(configured.CurrentProfile().search.mode, 32);
}

TEST(GeoComReply, TheBatteryVoltageAsTheInstrumentAnswersIt) {
  // The instrument answers the voltage alone, as the simulated one does; the longer reply is read too.
  simulator::TotalStation station(PrismDueNorthSite());
  QByteArray answered = station.Answer("%R1Q,5009,5009:").reply;
  ASSERT_TRUE(answered.endsWith("\r\n"));
  answered.chop(2);
  EXPECT_EQ(T2::CountFields(answered, ','), 4) << answered.data();
  for (const QByteArray& frame : {answered, QByteArray("%R1P,0,5009:0,12.6,0,0")}) {
    T2 driver;
    GeoComDriver(driver);
    driver.SetAwaited("%R1Q,5009,5009:\r\n");
    EXPECT_EQ(driver.ParseGeoComReply(frame), 1) << frame.data();
    EXPECT_EQ(driver.reading.instrumentPower, QSprintf(text::InfoBatteryVolts, 12.6)) << frame.data();
  }
}

TEST(T2Text, FieldsNumbersAndCheckCharacters) {
  EXPECT_EQ(T2::CountFields("", ','), 0);
  EXPECT_EQ(T2::CountFields("a,b", ','), 2);
  QByteArray field = "x";
  EXPECT_EQ(T2::GetField("a,,c", ',', 1, field), 1);
  EXPECT_EQ(field, "");
  EXPECT_EQ(T2::GetField("a,b", ',', 2, field), 0);
  double value = 0;
  EXPECT_EQ(T2::GetNumberField("1,+12.50", ',', 1, value), 1);
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(T2::GetNumberField("1e5", ',', 0, value), 0);
  EXPECT_EQ(T2::GetNumberField("1 5", ',', 0, value), 0);
  int whole = 0;
  EXPECT_EQ(T2::GetIntField("-7.9", ',', 0, whole), 1);
  EXPECT_EQ(whole, -7);
  QByteArray part;
  EXPECT_EQ(T2::GetSubstring("abcdef", 1, 3, part), 1);
  EXPECT_EQ(part, "bcd");
  EXPECT_EQ(T2::GetSubstring("abc", 1, 3, part), 0);
  QByteArray xorText = "C51";
  T2::AppendXorBcc(xorText);
  EXPECT_EQ(xorText, "C51071\x03");
  QByteArray sumText = "\x02Y";
  T2::AppendSumBcc(sumText);
  EXPECT_EQ(sumText, "\x02Y91\x03");
  QByteArray replaced = "PUT/21...4+00000000 ";
  EXPECT_EQ(T2::ReplaceInText(replaced, "00000000", "12300000"), 8);
  EXPECT_EQ(replaced, "PUT/21...4+12300000 ");
}

TEST(T2Text, SplitAngleFoldsIntoOneCircleWithCarries) {
  struct Case {
    double angle;
    int withSeconds;
    double degrees, minutes, seconds;
  };
  const Case cases[] = {
      {12.5083333333, 1, 12, 30, 30}, {-0.5, 1, 359, 30, 0},   {725.25, 1, 5, 15, 0},
      {359.9999999, 1, 0, 0, 0},      {45.5125, 0, 45, 31, 0},
  };
  for (const Case& c : cases) {
    double d = -1, m = -1, sec = -1;
    T2::SplitAngle(c.angle, d, m, sec, c.withSeconds);
    EXPECT_EQ(d, c.degrees) << c.angle;
    EXPECT_NEAR(m, c.minutes, 1e-6) << c.angle;
    EXPECT_NEAR(sec, c.seconds, 1e-6) << c.angle;
  }
}

TEST(T2Errors, TextsByStatusReasonAndReturnCode) {
  T2 driver;
  GeoComDriver(driver);
  QString text;
  EXPECT_EQ(T2::GetStatusDetailText(0x10001, 8704, text), 1);
  EXPECT_EQ(text, CLoadStr(text::ReturnCode8704));
  EXPECT_EQ(text::ReturnCode8704.id, 14203);
  EXPECT_EQ(text::ReturnCode13060.id, 14227);
  EXPECT_EQ(T2::GetStatusDetailText(0x10001, 11, text), 0);
  EXPECT_EQ(T2::GetStatusDetailText(0x40001, 8704, text), 0);
  int style = 4;
  QString message = "unchanged";
  EXPECT_EQ(driver.GetErrorText(64, 0, 0, &message, &style), 0);
  EXPECT_EQ(message, "unchanged");
  EXPECT_EQ(driver.GetErrorText(64, 64, 11, &message, &style), 1);
  EXPECT_EQ(message, CLoadStr(text::ErrorNoDistance));
  EXPECT_EQ(driver.GetErrorText(64, 64, 1292, &message, &style), 1);
  EXPECT_EQ(message, CLoadStr(text::ReturnCode1292));
  EXPECT_EQ(driver.GetErrorText(4096, 64, 1284, &message, &style), 1);
  EXPECT_EQ(message, CLoadStr(text::ErrorOutOfLevel));
  EXPECT_EQ(driver.GetErrorText(2, 0x4000, 0, &message, &style), 1);
  EXPECT_EQ(style, 11);
}

/// The driver on a simulated instrument over a pseudo-terminal.
class GeoComOnSimulator : public ::testing::Test {
 protected:
  explicit GeoComOnSimulator(simulator::Site site = PrismDueNorthSite()) : station(std::move(site)) {}
  void SetUp() override {
    Clock::SetSpeed(10);
    ASSERT_TRUE(station.OpenTerminal());
    map.Set(1, station.TerminalPath());
    ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
    CGPSSerial* port = driver.GetInstrumentPort();
    port->SetPortMap(&map);
    port->SetTerminators(driver.Model().replyTerminators);
    port->EnableInactivityReport(0);
    const structT2Model& m = driver.Model();
    ASSERT_EQ(port->OpenComPort(1, int(m.baudRate), int(m.dataBits), int(m.stopBits), int(m.parity), 0, 0), 1);
    driver.StartReceiveThread();
    driver.isConnected = 1;
  }
  void TearDown() override {
    driver.StopReceiveThread();
    driver.GetInstrumentPort()->Close();
    station.Stop();
    Clock::SetSpeed(1);
  }
  simulator::TotalStation station;
  PortMap map;
  T2 driver;
};

TEST_F(GeoComOnSimulator, InitialisesInThreeExchangesAndMeasures) {
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdInit), 1);
  const std::vector<QByteArray> init = station.Requests();
  EXPECT_EQ(init, (std::vector<QByteArray>{"%R1Q,111,111:1", "%R1Q,0,0:", "%R1Q,2024,2024:0"}));
  station.Aim(0, 1.5707963267948966);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureStart), 1);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureAll), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-4);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-4);
  EXPECT_EQ(driver.reading.replyStatus, 0);
  const std::vector<QByteArray> all = station.Requests();
  EXPECT_EQ(all[3], "%R1Q,2008,2008:1,1");
  EXPECT_EQ(all[4], "%R1Q,2108,2108:30000,1");
}

TEST_F(GeoComOnSimulator, AOneOffTiltReadingOfASilentInstrumentIsUndefined) {
  driver.ReadTiltOnce(nullptr);
  EXPECT_TRUE(IsDefined(driver.reading.tiltX) && IsDefined(driver.reading.tiltY));
  station.SetSilent(true);
  driver.ReadTiltOnce(nullptr);
  EXPECT_FALSE(IsDefined(driver.reading.tiltX));
  EXPECT_FALSE(IsDefined(driver.reading.tiltY));
}

TEST_F(GeoComOnSimulator, OutOfLevelSilenceGarbageAndALostLink) {
  station.SetReturnCode(2108, 1284);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureAll), 1);
  EXPECT_EQ(driver.reading.replyStatus, 4096);
  QString message;
  int style = 4;
  driver.GetErrorText(driver.reading.replyStatus, 64, driver.reading.replyErrorCode, &message, &style);
  EXPECT_EQ(message, CLoadStr(text::ErrorOutOfLevel));

  station.SetSilent(true);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 0);
  station.SetSilent(false);
  station.GarbleNextReply();
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 0);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 1);

  // A pulled cable: the port's report reaches no parser and the driver no longer counts as connected.
  station.Vanish();
  for (int wait = 0; wait < 200 && driver.isConnected == 1; ++wait) Clock::SleepFor(50ms);
  EXPECT_EQ(driver.isConnected, 0);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 0);
}

TEST_F(GeoComOnSimulator, NoPrismInSightBringsNoDistanceAndIsNotTakenForAnInstrumentOutOfLevel) {
  station.Aim(M_PI, M_PI / 2);
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdMeasureAll), 1);
  EXPECT_NE(driver.reading.replyStatus, 4096);
  EXPECT_EQ(driver.reading.replyErrorCode, 1285);
  QString detail;
  ASSERT_EQ(driver.GetStatusDetailText(driver.GetModelCode(), driver.reading.replyErrorCode, detail), 1);
  EXPECT_EQ(detail, CLoadStr(text::ReturnCode1285));
}

TEST_F(GeoComOnSimulator, TheCommandAfterTheDistanceDoesNotHideItsResult) {
  Clock::SetSpeed(10);
  station.Aim(0, M_PI / 2);
  // A command after the distance whose own answer is an error: the distance was taken before it.
  structT2Command& after = driver.Model().cmdAfterMeasure;
  after.text = "%R1Q,2107,2107:1\r\n";
  after.length = int(after.text.size());
  station.SetReturnCode(2107, 1284);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.slopeDistance, 12.345, 1e-4);
  EXPECT_EQ(driver.reading.replyStatus, 4096);
  const std::vector<QByteArray> sent = station.Requests();
  const auto distance = std::find(sent.begin(), sent.end(), QByteArray("%R1Q,2108,2108:30000,1"));
  ASSERT_NE(distance, sent.end());
  EXPECT_NE(std::find(distance, sent.end(), QByteArray("%R1Q,2107,2107:1")), sent.end());
}

TEST_F(GeoComOnSimulator, AnExchangeWokenByTheReceiveThreadsStopIsUnanswered) {
  Clock::SetSpeed(10);
  // A reading of an earlier exchange that a woken exchange would hand out as new.
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 1);
  station.SetSilent(true);
  const std::size_t before = station.Requests().size();
  std::atomic<int> result{-1};
  std::thread exchange([&] {
    const QByteArray bytes = driver.Model().cmdAngles.text;
    result = driver.SendCommand(bytes, int(bytes.size()), '\n', 60);
  });
  for (int wait = 0; wait < 500 && station.Requests().size() == before; ++wait) Clock::SleepFor(10ms);
  driver.StopReceiveThread();
  exchange.join();
  EXPECT_EQ(result, 0);
  // Every later exchange fails at once, until the receive thread runs again.
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 0);
  station.SetSilent(false);
  driver.StartReceiveThread();
  EXPECT_EQ(driver.SendCommand(driver.Model().cmdAngles), 1);
}

/// A wall 8 m due north of the instrument, with the prism 12.345 m away behind it: a reflectorless
/// distance reads the wall, a prism distance the prism.
simulator::Site WallBeforeThePrism() {
  simulator::Site site = PrismDueNorthSite();
  site.planes.push_back({0, 1, 0, 2008});
  return site;
}

class EdmModeNotTakenForSuccess : public GeoComOnSimulator {
 protected:
  EdmModeNotTakenForSuccess() : GeoComOnSimulator(WallBeforeThePrism()) {}
  void SetUp() override {
    GeoComOnSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    driver.SetRawFile(&raw);
    station.Aim(0, M_PI / 2);
    for (int index = 0; T2::IsValidEdmIndex(index); ++index)
      if (driver.GetEdmModeName(index) == "RL Standard") reflectorless = index;
    ASSERT_GE(reflectorless, 0);
    driver.CurrentProfile().edmModeIndex = reflectorless;
  }
  /// A measurement fails with `status`, the instrument's code `detail` and a message containing `told`, and
  /// leaves no distance, no record of the mode and no distance request.
  void ExpectNotTaken(int status, int detail, const QString& told) {
    const std::size_t before = station.Requests().size();
    Shot shot;
    EXPECT_EQ(driver.Measure(shot, 1, nullptr), 0);
    EXPECT_FALSE(IsDefined(shot.slopeDistance));
    int code = -1;
    EXPECT_EQ(driver.GetLastError(&code), status);
    EXPECT_EQ(code, detail);
    QString message;
    ASSERT_EQ(driver.GetErrorText(status, 1, code, &message, nullptr), 1);
    EXPECT_TRUE(message.contains(told)) << message.toStdString();
    EXPECT_FALSE(RawText().contains("EDM Mode:"));
    const std::vector<QByteArray> sent = station.Requests();
    EXPECT_EQ(std::count(sent.begin() + std::ptrdiff_t(before), sent.end(), QByteArray("%R1Q,2108,2108:30000,1")), 0);
    driver.SetLastError(0, 0);
  }
  [[nodiscard]] QByteArray RawText() const {
    QFile file(folder.filePath("Site.raw"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir folder;
  CTDSRaw raw;
  int reflectorless = -1;
};

TEST_F(EdmModeNotTakenForSuccess, AReflectorlessModeTakenMeasuresTheWallAndIsRecorded) {
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.slopeDistance, 8.0, 1e-4);
  EXPECT_TRUE(RawText().contains("--EDM Mode: RL Standard"));
}

TEST_F(EdmModeNotTakenForSuccess, AModeNoteTheRawFileRefusesIsNotTakenForSuccess) {
  Shot shot;
  {
    const DiskFullAfter full(folder.filePath("Site.raw"), 0);
    ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  }
  EXPECT_FALSE(RawText().contains("EDM Mode:"));
  // With room again the next shot's mode is noted before it.
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_TRUE(RawText().contains("--EDM Mode: RL Standard"));
}

// The instrument's silence and its refusal (code 1) leave it measuring to the prism behind the wall.
TEST_F(EdmModeNotTakenForSuccess, AReflectorlessModeNotAnsweredMeasuresNothingAndSaysSo) {
  station.SetUnanswered(2020);
  ExpectNotTaken(kStatusEdmModeNotTaken, 0, "RL Standard");
}

TEST_F(EdmModeNotTakenForSuccess, AReflectorlessModeRefusedMeasuresNothingAndSaysSo) {
  station.SetReturnCode(2020, 1);
  ExpectNotTaken(kStatusEdmModeNotTaken, 1, "RL Standard");
  // Taken at the next try, the mode is sent again and the wall measured.
  station.SetReturnCode(2020, 0);
  Shot shot;
  ASSERT_EQ(driver.Measure(shot, 1, nullptr), 1) << "last error " << driver.GetLastError();
  EXPECT_NEAR(shot.slopeDistance, 8.0, 1e-4);
}

TEST_F(EdmModeNotTakenForSuccess, APrismConstantNotAnsweredOrRefusedMeasuresNothingAndSaysSo) {
  driver.CurrentProfile().edmModeIndex = 0;
  driver.CurrentProfile().PrismOffsetApply = 1;
  driver.Model().prismConstantOnlyWhenForced = 0;
  driver.Model().cmdPrismConstant.Set("%R1Q,2024,2024:-0.0344\r\n");
  station.SetReturnCode(2024, 1);
  ExpectNotTaken(kStatusPrismConstantNotTaken, 1, CLoadStr(text::PrismConstantNotTaken));
  station.SetUnanswered(2024);
  ExpectNotTaken(kStatusPrismConstantNotTaken, 0, CLoadStr(text::PrismConstantNotTaken));
}

TEST_F(GeoComOnSimulator, ATwoLineCommandWhoseSecondLineGetsNoReplyIsNotTakenForSuccess) {
  station.SetUnanswered(2020);
  const QByteArray text = "%R1Q,18007,18007:0\r\n%R1Q,2020,2020:5\r\n";
  EXPECT_EQ(driver.SendCommand(text, int(text.size()), '\n'), 0);
  NoProgress waiting;
  EXPECT_EQ(driver.SendCommand(text, int(text.size()), '\n', 0, &waiting), 0);
  const QByteArray answered = "%R1Q,18007,18007:0\r\n%R1Q,18005,18005:0\r\n";
  EXPECT_EQ(driver.SendCommand(answered, int(answered.size()), '\n'), 1);
}

}  // namespace
