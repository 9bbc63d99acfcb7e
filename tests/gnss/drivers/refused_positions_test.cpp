// The position sentences of every driver that reads its position from GGA, fed as the receiver's port cuts
// them: a position that does not read whole and in range, or a sentence whose checksum fails, never becomes
// a published solution.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/driver_factory.h"
#include "instruments/frame_assembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

/// The sentence with its checksum and line end.
QByteArray Sentence(const QByteArray& body) {
  unsigned sum = 0;
  for (qsizetype k = 1; k < body.size(); ++k) sum ^= static_cast<unsigned char>(body[k]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return body + tail;
}

/// A GGA sentence of an RTK fixed epoch with the given position fields, and its GST.
QByteArray Epoch(const QByteArray& time, const QByteArray& position) {
  return Sentence("$GPGGA," + time + "," + position + ",M,1.2,0042") +
         Sentence("$GPGST," + time + ",0.5,0.02,0.01,45,0.012,0.010,0.025");
}
const QByteArray kGood = "4807.038,N,01131.000,E,4,12,0.9,545.4,M,46.9";

/// A driver of one model, fed bytes as its port frames them; every position it publishes with a solution,
/// and those of them that it announced as an epoch's.
struct Receiver {
  CGPSConfig config;
  std::unique_ptr<G2Base> driver;
  std::vector<G2DataPosGeod> solutions, epochs;
  std::uint64_t announced = 0;

  explicit Receiver(std::uint32_t model) {
    config.m_Profile.GNSSModel = model;
    driver = MakeReceiverDriver(model, &config, nullptr);
  }
  void Feed(const QByteArray& bytes) {
    const ReceiverFraming framing = driver->Framing();
    FrameAssembler assembler;
    assembler.SetMode(framing.mode);
    assembler.SetTerminators(framing.terminators);
    for (const char c : bytes) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      int verdict = 2;
      driver->ParseData(frame.constData(), int(frame.size()), &verdict);
      G2Data data;
      std::uint64_t positions = 0;
      if (!driver->GetData(data, &positions)) continue;
      const bool epoch = positions != announced;
      announced = positions;
      if (data.position.solutionType == kSolutionNone) continue;
      solutions.push_back(data.position.geodetic);
      if (epoch) epochs.push_back(data.position.geodetic);
    }
    driver->FlushEpoch();
  }
};

/// The receivers whose position comes from GGA: plain NMEA, the older Hemisphere, GeoMax.
const std::uint32_t kModels[] = {0x400000, 0x40001, 0x2000002};

/// Every solution the receiver published is the good epoch's.
void ExpectOnlyTheGoodPosition(const Receiver& receiver, const QByteArray& what) {
  ASSERT_FALSE(receiver.solutions.empty()) << what.constData();
  for (const G2DataPosGeod& p : receiver.solutions) {
    EXPECT_NEAR(p.latitude, 48.1173, 1e-9) << what.constData();
    EXPECT_NEAR(p.longitude, 11.516666666667, 1e-9) << what.constData();
    EXPECT_NEAR(p.height, 592.3, 1e-6) << what.constData();
  }
}

}  // namespace

TEST(RefusedPositions, AGgaPositionThatDoesNotReadWholeAndInRangeIsNoSolution) {
  const char* const bad[] = {
      "4807,N,01131.000,E,4,12,0.9,545.4,M,46.9",       // no decimal point: latitude 0
      "9530.000,N,01131.000,E,4,12,0.9,545.4,M,46.9",   // 95.5 degrees
      "4875.000,N,01131.000,E,4,12,0.9,545.4,M,46.9",   // 75 minutes
      "4807.038,N,19000.000,E,4,12,0.9,545.4,M,46.9",   // longitude 190
      "4807.5abc,N,01131.000,E,4,12,0.9,545.4,M,46.9",  // the digits before a letter
      "-4807.038,N,01131.000,E,4,12,0.9,545.4,M,46.9",  // a sign
      "ABCD.EF,N,01131.000,E,4,12,0.9,545.4,M,46.9",    // no number: 0
      "4807.038,X,01131.000,E,4,12,0.9,545.4,M,46.9",   // no hemisphere: north
      "4807.038,s,01131.000,w,4,12,0.9,545.4,M,46.9",   // small letters: north and east
      "4807.038,N,01131.000,E,4,12,0.9,abc,M,46.9",     // the separation alone as the height
      "4807.038,N,01131.000,E,4,12,0.9,1e999,M,46.9",  "4807.038,N,01131.000,E,4,12,0.9,nan,M,46.9",
      "4807.038,N,01131.000,E,4,12,0.9,545.4,M,inf",
  };
  const QByteArray digits309 = QByteArray(309, '9') + ".0,N,01131.000,E,4,12,0.9,545.4,M,46.9";
  for (const std::uint32_t model : kModels) {
    for (const char* position : bad) {
      Receiver receiver(model);
      ASSERT_TRUE(receiver.driver) << model;
      receiver.Feed(Epoch("123519.00", kGood) + Epoch("123520.00", position) + Epoch("123521.00", position));
      ExpectOnlyTheGoodPosition(receiver, QByteArray::number(model, 16) + " " + position);
    }
    Receiver receiver(model);
    receiver.Feed(Epoch("123519.00", kGood) + Epoch("123520.00", digits309));
    ExpectOnlyTheGoodPosition(receiver, "309 digits");
  }
}

TEST(RefusedPositions, ASentenceWhoseChecksumFailsIsNotTaken) {
  for (const std::uint32_t model : kModels) {
    Receiver receiver(model);
    QByteArray wrong = Sentence("$GPGGA,123520.00,1000.000,N,01000.000,E,4,12,0.9,100.0,M,0.0,M,1.2,0042");
    wrong.replace(wrong.size() - 4, 2, "00");
    receiver.Feed(Epoch("123519.00", kGood) + wrong + Sentence("$GPGST,123520.00,0.5,0.02,0.01,45,0.012,0.010,0.025"));
    ExpectOnlyTheGoodPosition(receiver, QByteArray::number(model, 16));
  }
}

TEST(RefusedPositions, AnHdopOrAnAgeThatDoesNotReadLeavesTheEpochWithoutASolution) {
  // Each was read as the digits before the letter or as 0, and passed every tolerance.
  const QByteArray other = "4807.500,N,01131.500,E,4,12,";
  const char* const bad[] = {"abc,545.4,M,46.9,M,1.2,0042",  "0.9x,545.4,M,46.9,M,1.2,0042",
                             "nan,545.4,M,46.9,M,1.2,0042",  "-1,545.4,M,46.9,M,1.2,0042",
                             "0.9,545.4,M,46.9,M,1.2s,0042", "0.9,545.4,M,46.9,M,inf,0042"};
  for (const std::uint32_t model : kModels) {
    for (const char* rest : bad) {
      Receiver receiver(model);
      receiver.Feed(Epoch("123519.00", kGood) + Sentence("$GPGGA,123520.00," + other + rest) +
                    Sentence("$GPGST,123520.00,0.5,0.02,0.01,45,0.012,0.010,0.025"));
      ExpectOnlyTheGoodPosition(receiver, QByteArray::number(model, 16) + " " + rest);
    }
  }
}

TEST(RefusedPositions, AnEpochWhosePrecisionsDoNotReadIsNotAnnouncedWithAnyOthers) {
  const QByteArray other = "4807.500,N,01131.500,E,4,12,0.9,545.4,M,46.9";
  for (const char* sigmas : {"abc,0.010,0.025", "0.012,0.010x,0.025", "0.012,0.010,nan"}) {
    // The receivers whose GST closes the epoch announce only the good one, with its own precisions.
    for (const std::uint32_t model : {0x400000u, 0x40001u}) {
      Receiver receiver(model);
      receiver.Feed(Epoch("123519.00", kGood) + Sentence("$GPGGA,123520.00," + other + ",M,1.2,0042") +
                    Sentence(QByteArray("$GPGST,123520.00,0.5,0.02,0.01,45,") + sigmas) + Epoch("123521.00", kGood));
      ASSERT_EQ(receiver.epochs.size(), 2u) << model << " " << sigmas;
      for (const G2DataPosGeod& p : receiver.epochs) {
        EXPECT_NEAR(p.latitude, 48.1173, 1e-9) << model << " " << sigmas;
        EXPECT_DOUBLE_EQ(p.sigmaLatitude, 0.012) << model << " " << sigmas;
      }
    }
    // GeoMax announces the epoch with its GGA; a GST that does not read takes the solution back.
    Receiver receiver(0x2000002);
    receiver.Feed(Epoch("123519.00", kGood) + Sentence("$GPGGA,123520.00," + other + ",M,1.2,0042") +
                  Sentence(QByteArray("$GPGST,123520.00,0.5,0.02,0.01,45,") + sigmas));
    G2Data data;
    ASSERT_TRUE(receiver.driver->GetData(data));
    EXPECT_EQ(data.position.solutionType, kSolutionNone) << sigmas;
  }
}
