#include "gnss/drivers/nmea_driver.h"
#include "instruments/frame_assembler.h"
#include "simulator/nmea_receiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// The positions the driver announces for a stream, through the frame assembler as the port delivers it.
std::vector<G2Data> Positions(const QByteArray& stream) {
  G2NMEA driver;
  std::vector<G2Data> positions;
  QObject::connect(&driver, &G2Base::PositionUpdated, [&] {
    G2Data data;
    driver.GetData(data);
    positions.push_back(data);
  });
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
  assembler.SetTerminators("\n");
  for (const char c : stream)
    if (assembler.Add(static_cast<std::uint8_t>(c))) {
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      int verdict = 2;
      driver.ParseData(frame.constData(), int(frame.size()), &verdict);
    }
  driver.FlushEpoch();
  return positions;
}

}  // namespace

TEST(SimulatedReceiver, FixedOnlyWhileCorrectionsArrive) {
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.0509, -117.2, 350, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  QByteArray stream;
  for (int k = 0; k < 5; ++k) stream += receiver.NextEpoch(1.0);  // no corrections yet
  receiver.Receive("RTCM");
  for (int k = 0; k < 5; ++k) stream += receiver.NextEpoch(1.0);
  for (int k = 0; k < 10; ++k) stream += receiver.NextEpoch(1.0);  // corrections stopped 10 s ago and more
  const auto positions = Positions(stream);
  ASSERT_EQ(positions.size(), 20u);
  EXPECT_EQ(positions[0].position.solutionType, kSolutionAutonomous);
  EXPECT_EQ(positions[5].position.solutionType, kSolutionRtkFixed);
  EXPECT_EQ(positions[19].position.solutionType, kSolutionAutonomous);
  // Walking north at 1 m/s.
  EXPECT_NEAR((positions[9].position.geodetic.latitude - positions[4].position.geodetic.latitude) * 110922, 5, 0.05);
  EXPECT_NEAR(positions[9].position.geodetic.height, 350, 1e-6);
}

TEST(SimulatedReceiver, StandingOnASpotItWalksOnCommandToTheNextWaypointAndStaysThere) {
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 1e6}, {34.06, -117.2, 350, 0}}, 1.0,
                                   QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC));
  QByteArray stream;
  for (int k = 0; k < 3; ++k) stream += receiver.NextEpoch(1.0);  // standing still
  receiver.WalkTo({{34.05, -117.2 + 10 / (111320 * std::cos(34.05 * M_PI / 180)), 352, 1e6}});
  for (int k = 0; k < 15; ++k) stream += receiver.NextEpoch(1.0);
  const auto positions = Positions(stream);
  ASSERT_EQ(positions.size(), 18u);
  EXPECT_EQ(positions[2].position.geodetic.longitude, -117.2);
  const auto eastOfStart = [&](std::size_t k) {
    return (positions[k].position.geodetic.longitude + 117.2) * 111320 * std::cos(34.05 * M_PI / 180);
  };
  EXPECT_NEAR(eastOfStart(7), 5, 1e-3) << "five seconds at 1 m/s";
  EXPECT_NEAR(positions[7].position.geodetic.height, 351, 1e-3);
  EXPECT_NEAR(eastOfStart(17), 10, 1e-3) << "and it stays on the new waypoint";
  EXPECT_NEAR(receiver.Here().height, 352, 1e-9);
}

TEST(SimulatedReceiver, DemonstrationStreamIsHalfAnHourOfFixedEpochsWithPrecisions) {
  const auto positions = Positions(simulator::DemonstrationStream());
  ASSERT_EQ(positions.size(), 1800u);
  int still = 0;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const G2Data& data = positions[k];
    ASSERT_EQ(data.position.solutionType, kSolutionRtkFixed) << k;
    ASSERT_GT(data.position.geodetic.sigmaLatitude, 0) << k;
    ASSERT_GE(data.satellites.satellitesUsed, 5);
    ASSERT_LE(data.satellites.pdop, 4.0);
    // Inside UTM zone 11 north.
    ASSERT_GT(data.position.geodetic.longitude, -120);
    ASSERT_LT(data.position.geodetic.longitude, -114);
    if (k > 0 && data.position.geodetic.latitude == positions[k - 1].position.geodetic.latitude &&
        data.position.geodetic.longitude == positions[k - 1].position.geodetic.longitude)
      ++still;
  }
  EXPECT_GT(still, 300);   // pauses
  EXPECT_LT(still, 1700);  // and walking
  EXPECT_EQ(positions.front().position.time.secsTo(positions.back().position.time), 1799);
}
