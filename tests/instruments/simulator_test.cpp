// The simulated total station answers as an instrument does, so that a driver that mishandles a refusal, a
// missing value or a wait can't pass against it.
#include "platform/base/format.h"
#include "simulator/total_station.h"
#include "simulator_site.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kRight = M_PI / 2;

/// A reply taken apart: the transaction id, the return code, the values and the instrument's working time.
struct Reply {
  int id = -1, rc = -1;
  QList<QByteArray> values;
  double seconds = 0;
};

Reply Ask(simulator::TotalStation& station, const QByteArray& request) {
  const simulator::TotalStation::Answered answered = station.Answer(request);
  Reply reply;
  reply.seconds = std::chrono::duration<double>(answered.after).count();
  QByteArray text = answered.reply;
  if (!text.startsWith("%R1P,0,") || !text.endsWith("\r\n")) return reply;
  text.chop(2);
  QList<QByteArray> fields = text.mid(7).split(',');
  const QList<QByteArray> head = fields.takeFirst().split(':');
  reply.id = head[0].toInt();
  reply.rc = head[1].toInt();
  reply.values = fields;
  return reply;
}

/// A prism `across` radians right of north and `up` radians above the horizon, 12.345 m from the instrument.
simulator::Site SiteWithPrismAt(double across, double up) {
  simulator::Site site = PrismDueNorthSite();
  const double plan = 12.345 * std::cos(up);
  site.prisms[0].start = {1000 + plan * std::sin(across), 2000 + plan * std::cos(across), 100 + 12.345 * std::sin(up)};
  return site;
}

TEST(SimulatedInstrument, RefusesWhatItCantDoWithThatRequestsCode) {
  simulator::TotalStation station(PrismDueNorthSite());
  const struct {
    const char* request;
    int rc;
  } cases[] = {
      {"%R1Q,5008,5008:", 5},          // not implemented
      {"%R1Q,9013,9013:", 8714},       // lock-in with the lock switched off
      {"%R1Q,9052,9052:", 8720},       // power search with no search area
      {"%R1Q,6004,6004:0.1,0", 1794},  // a speed with the motor not in speed mode
      {"%R1Q,2020,2020:99", 2},        // no such distance mode
      {"%R1Q,107,107:16", 2},          // more digits than a reply carries
      {"%R1Q,9027,9027:1.5", 2},       // a turn without its zenith
      {"%R1Q,2008,2008:", 2},          // a measurement without its command
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(station, c.request).rc, c.rc) << c.request;
  // A parameter that does not read, lies out of its range, is missing or is one too many: the request is
  // refused and changes nothing.
  const char* refused[] = {
      "%R1Q,2107,3:xyz",
      "%R1Q,2107,3:3",
      "%R1Q,2107,3:",
      "%R1Q,2003,2003:1.5",
      "%R1Q,2108,2108:30000",
      "%R1Q,2108,2108:-1,1",
      "%R1Q,1004,1004:2",
      "%R1Q,2024,2024:1.5",
      "%R1Q,2113,2113:nan",
      "%R1Q,2113,2113:1e999",
      "%R1Q,9027,9027:1,1,3,0",
      "%R1Q,9027,9027:1,x,0,0,0",
      "%R1Q,9027,9027:1,1,0,0,0,0",
      "%R1Q,9029,9029:-0.1,0.1,0",
      "%R1Q,6004,6004:0.8,0",
      "%R1Q,111,111:",
      "%R1Q,5004,5004:1",
      "%R1Q,2008,2008:1,,1",
      "%R1Q,17032,17032:Rod1,0,1,\"x\"",
  };
  const Reply before = Ask(station, "%R1Q,2107,2107:1");
  for (const char* request : refused) EXPECT_EQ(Ask(station, request).rc, 2) << request;
  EXPECT_EQ(Ask(station, "%R1Q,2107,2107:1").values, before.values) << "the telescope stays";
  // A trailing dummy and the inclination mode of a measurement may be left off.
  for (const char* taken : {"%R1Q,9028:0,0", "%R1Q,2008,2008:3", "%R1Q,9027,9027:0,1.5707963,0,0"})
    EXPECT_EQ(Ask(station, taken).rc, 0) << taken;
  // The header may carry the request's checksum after the transaction id; the answer is the same.
  const Reply checked = Ask(station, "%R1Q,2107,7,12345:1");
  EXPECT_EQ(checked.id, 7);
  EXPECT_EQ(checked.rc, 0);
  EXPECT_EQ(checked.values, Ask(station, "%R1Q,2107,7:1").values);
  EXPECT_TRUE(station.Answer("%R1Q,2107,7,x:1").reply.isEmpty()) << "a checksum that does not read";
  EXPECT_TRUE(station.Answer("%R1Q,2107,7,1,2:1").reply.isEmpty());
  // A request without a transaction id is answered with 0 in its place.
  const Reply name = Ask(station, "%R1Q,5004:");
  EXPECT_EQ(name.id, 0);
  EXPECT_EQ(name.rc, 0);
  EXPECT_EQ(name.values, QList<QByteArray>{"\"TPS Simulator\""});
}

TEST(SimulatedInstrument, GivesADistanceOnlyForAMeasurementThatIsStartedAndTakesItsTime) {
  simulator::TotalStation station(PrismDueNorthSite());
  const auto read = [&] { return Ask(station, "%R1Q,2108,2108:30000,1"); };
  Reply reply = read();
  EXPECT_EQ(reply.rc, 1285);
  ASSERT_EQ(reply.values.size(), 3);
  EXPECT_EQ(reply.values[2].toDouble(), 0);
  ASSERT_EQ(Ask(station, "%R1Q,2008,2008:1,1").rc, 0);
  reply = read();
  EXPECT_EQ(reply.rc, 0);
  EXPECT_NEAR(reply.values[2].toDouble(), 12.345, 1e-9);
  EXPECT_GT(reply.seconds, 0.5) << "a distance takes the meter's time";
  for (const char* ending : {"%R1Q,2008,2008:3", "%R1Q,2008,2008:0,1"}) {
    ASSERT_EQ(Ask(station, "%R1Q,2008,2008:1,1").rc, 0);
    ASSERT_EQ(Ask(station, ending).rc, 0);
    EXPECT_EQ(read().rc, 1285) << ending;
  }
}

TEST(SimulatedInstrument, LocksThroughEitherLockSwitch) {
  for (const QByteArray lock : {"18007", "9020"}) {
    simulator::TotalStation station(PrismDueNorthSite());
    station.Aim(0.004, kRight);
    ASSERT_EQ(Ask(station, "%R1Q," + lock + "," + lock + ":1").rc, 0) << lock.data();
    ASSERT_EQ(Ask(station, "%R1Q,9013,9013:").rc, 0) << lock.data();
    EXPECT_EQ(Ask(station, "%R1Q,6021,6021:").values, QList<QByteArray>{"1"}) << lock.data();
    EXPECT_NEAR(Ask(station, "%R1Q,2107,2107:1").values[0].toDouble(), 0, 1e-6) << "on the prism";
    ASSERT_EQ(Ask(station, "%R1Q," + lock + "," + lock + ":0").rc, 0);
    EXPECT_EQ(Ask(station, "%R1Q,6021,6021:").values, QList<QByteArray>{"0"}) << lock.data();
  }
}

TEST(SimulatedInstrument, ChangesFaceAndMeasuresThePrismInFaceTwo) {
  simulator::TotalStation station(PrismDueNorthSite());
  station.Aim(0, kRight - 0.1);
  Reply angles = Ask(station, "%R1Q,2003,2003:1");
  ASSERT_EQ(angles.values.size(), 9);
  EXPECT_EQ(angles.values[8], "0");
  const Reply turned = Ask(station, "%R1Q,9028,9028:0,0,0");
  EXPECT_EQ(turned.rc, 0);
  EXPECT_GT(turned.seconds, M_PI / 1.0) << "the telescope turns half round";
  angles = Ask(station, "%R1Q,2003,2003:1");
  EXPECT_EQ(angles.values[8], "1");
  EXPECT_NEAR(angles.values[0].toDouble(), M_PI, 1e-6);
  EXPECT_NEAR(angles.values[1].toDouble(), 2 * M_PI - (kRight - 0.1), 1e-6);
  EXPECT_EQ(Ask(station, "%R1Q,2026,2026:").values, QList<QByteArray>{"1"});
  EXPECT_EQ(station.Face(), 2);

  // Turned in face II to the prism's circle readings, the instrument measures it.
  ASSERT_EQ(Ask(station, "%R1Q,9027,9027:3.141592653589793,4.71238898038469,1,0,0").rc, 0);
  ASSERT_EQ(Ask(station, "%R1Q,2008,2008:1,1").rc, 0);
  const Reply distance = Ask(station, "%R1Q,2108,2108:30000,1");
  EXPECT_EQ(distance.rc, 0);
  EXPECT_NEAR(distance.values[2].toDouble(), 12.345, 1e-9);
  EXPECT_EQ(station.Face(), 2);
}

TEST(SimulatedInstrument, SearchesAWindowAsWideAndAsHighAsGiven) {
  const struct {
    double width, height, across, up;
    bool found;
  } cases[] = {
      {0.2, 0.04, 0.08, 0, true},
      {0.2, 0.04, 0, 0.08, false},
      {0.04, 0.2, 0.08, 0, false},
      {0.04, 0.2, 0, 0.08, true},
  };
  for (const char* rpc : {"9029", "9037"})
    for (const auto& c : cases) {
      simulator::TotalStation station(SiteWithPrismAt(c.across, c.up));
      ASSERT_EQ(Ask(station, "%R1Q,18005,18005:1").rc, 0);  // the search looks with the target recognition
      const Reply reply =
          Ask(station, QByteArray::fromStdString(Sprintf("%%R1Q,%s,%s:%f,%f,0", rpc, rpc, c.width, c.height)));
      EXPECT_EQ(reply.rc, c.found ? 0 : 8710) << rpc << ' ' << c.width << 'x' << c.height;
      EXPECT_GT(reply.seconds, 0);
      const Reply angles = Ask(station, "%R1Q,2107,2107:1");
      EXPECT_NEAR(angles.values[0].toDouble(), c.found ? c.across : 0, 1e-6) << rpc;
    }
}

TEST(SimulatedInstrument, SearchesAndFineAdjustsOnlyWithTheTargetRecognitionOn) {
  for (const QByteArray rpc : {"9029", "9037"}) {
    simulator::TotalStation station(SiteWithPrismAt(0.05, 0));
    const QByteArray search = "%R1Q," + rpc + "," + rpc + ":0.2,0.2,0";
    Reply reply = Ask(station, search);
    EXPECT_EQ(reply.rc, 8714) << rpc.data();
    EXPECT_NEAR(Ask(station, "%R1Q,2107,2107:1").values[0].toDouble(), 0, 1e-9) << "the telescope stays";
    // Either the recognition itself or the lock, which looks with it, lets the search find the prism.
    for (const QByteArray on : {"%R1Q,18005,18005:1", "%R1Q,18007,18007:1"}) {
      station.Aim(0, kRight);
      ASSERT_EQ(Ask(station, "%R1Q,18005,18005:0").rc, 0);
      ASSERT_EQ(Ask(station, "%R1Q,18007,18007:0").rc, 0);
      ASSERT_EQ(Ask(station, on).rc, 0);
      EXPECT_EQ(Ask(station, search).rc, 0) << rpc.data() << ' ' << on.data();
      EXPECT_NEAR(Ask(station, "%R1Q,2107,2107:1").values[0].toDouble(), 0.05, 1e-6) << on.data();
    }
  }
}

TEST(SimulatedInstrument, MeasuresToAPrismWithTheConstantInForce) {
  simulator::Site site = PrismDueNorthSite();
  site.planes.push_back({0, 1, 0, 2020});  // a wall 20 m north, behind the prism
  simulator::TotalStation station(site);
  station.Aim(0, kRight);
  const auto distance = [&](const char* mode) {
    EXPECT_EQ(Ask(station, QByteArray("%R1Q,2020,2020:") + mode).rc, 0);
    EXPECT_EQ(Ask(station, "%R1Q,2008,2008:1,1").rc, 0);
    return Ask(station, "%R1Q,2108,2108:30000,1").values.value(2).toDouble();
  };
  // Each request leaves a constant in force, in metres; a refused one leaves the one before.
  const struct {
    const char* request;
    int rc;
    double constant;
  } cases[] = {
      {"%R1Q,2024,2024:0.0175", 0, 0.0175},
      {"%R1Q,2024,2024:-0.0344", 0, -0.0344},
      {"%R1Q,17008,17008:3", 0, 0.0231},   // 360 prism
      {"%R1Q,17008,17008:0", 0, 0},        // round prism
      {"%R1Q,17008,17008:12", 0, 0.0281},  // MPR122
      {"%R1Q,17008,17008:5", 2, 0.0281},   // a type the instrument does not know
      {"%R1Q,2024,2024:3", 2, 0.0281},     // beyond what the instrument takes
      {"%R1Q,17032,17032:\"Rod1\",-0.030000,1,\"Zandrovelle\"", 0, 0.0281},
      {"%R1Q,17030,17030:9,\"Rod1\"", 0, -0.030},  // the user prism by its name
      {"%R1Q,17008,17008:9", 0, -0.030},           // the user type keeps the user's constant
      {"%R1Q,17030,17030:9,\"Rod2\"", 2, -0.030},  // no user prism of that name
      {"%R1Q,17030,17030:7,\"Rod1\"", 0, 0.0300},  // a type of the instrument's own brings its constant
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(station, c.request).rc, c.rc) << c.request;
    EXPECT_NEAR(Ask(station, "%R1Q,2023,2023:").values.value(0).toDouble(), c.constant, 1e-9) << c.request;
    EXPECT_NEAR(distance("2"), 12.345 + c.constant, 1e-9) << c.request;
    EXPECT_NEAR(distance("5"), 20, 1e-9) << "the laser's distance to the wall has no prism constant";
  }
}

TEST(SimulatedInstrument, TurnsInTheMotorsTimeAndAimsAtATargetWhenAsked) {
  simulator::TotalStation station(SiteWithPrismAt(1.0, 0));
  station.Aim(0, kRight);
  // A plain positioning stops where it is sent, a quarter turn away at the motors' speed.
  Reply turn = Ask(station, "%R1Q,9027,9027:1.008,1.5707963,0,0,0");
  EXPECT_EQ(turn.rc, 0);
  EXPECT_GT(turn.seconds, 1.0);
  EXPECT_NEAR(Ask(station, "%R1Q,2107,2107:1").values[0].toDouble(), 1.008, 1e-6);
  // In target mode the target recognition takes the prism beside the position.
  station.Aim(0, kRight);
  turn = Ask(station, "%R1Q,9027,9027:1.008,1.5707963,0,1,0");
  EXPECT_EQ(turn.rc, 0);
  EXPECT_NEAR(Ask(station, "%R1Q,2107,2107:1").values[0].toDouble(), 1.0, 1e-6);
  EXPECT_EQ(Ask(station, "%R1Q,9027,9027:2.5,1.5707963,0,1,0").rc, 8710);
}

TEST(SimulatedInstrument, WritesRealValuesWithTheDigitsAskedFor) {
  simulator::TotalStation station(PrismDueNorthSite());
  station.Aim(1.2345678, kRight);
  EXPECT_EQ(Ask(station, "%R1Q,108,108:").values, QList<QByteArray>{"15"});
  EXPECT_EQ(Ask(station, "%R1Q,2107,2107:1").values[0], "1.234567800000000");
  ASSERT_EQ(Ask(station, "%R1Q,107,107:3").rc, 0);
  EXPECT_EQ(Ask(station, "%R1Q,108,108:").values, QList<QByteArray>{"3"});
  EXPECT_EQ(Ask(station, "%R1Q,2107,2107:1").values, (QList<QByteArray>{"1.235", "1.571"}));
}

}  // namespace

namespace {

TEST(SimulatedSite, ReadsCylindersAndNoiseAndShootsTheNearFaceOfAShaft) {
  QString error;
  const auto site =
      simulator::ReadSite("station 0 0 0\ncylinder 0 10 0 0 0 1 2\nnoise 0.002 9\nplane 0 1 0 20\n", error);
  ASSERT_TRUE(site.has_value()) << error.toStdString();
  ASSERT_EQ(site->cylinders.size(), 1u);
  EXPECT_DOUBLE_EQ(site->noise, 0.002);
  EXPECT_EQ(site->noiseSeed, 9u);
  // North and level the shaft's near face is 8 away; beside the shaft the wall behind it at 20.
  EXPECT_NEAR(simulator::DistanceToWall(*site, 0, kRight).value_or(0), 8, 1e-9);
  EXPECT_NEAR(simulator::DistanceToWall(*site, std::atan2(8.0, 20.0), kRight).value_or(0), std::hypot(8.0, 20.0), 1e-9);
  // From inside the shaft the laser meets its far face.
  simulator::Site inside = *site;
  inside.station = {0, 10, 0};
  EXPECT_NEAR(simulator::DistanceToWall(inside, 0, kRight).value_or(0), 2, 1e-9);
  for (const char* bad : {"cylinder 0 0 0 0 0 0 1", "cylinder 0 0 0 0 0 1 0", "noise -1"})
    EXPECT_FALSE(simulator::ReadSite(bad, error).has_value()) << bad;
}

}  // namespace
