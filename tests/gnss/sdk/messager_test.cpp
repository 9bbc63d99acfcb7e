#include "gnss/sdk/requests.h"
#include "platform/base/clock.h"
#include "platform/base/sync.h"
#include "support/sdk_peer.h"

#include "sdk_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ZAR60UZI;
using sdk_peer::List;

namespace {

std::string ResultFrame(int code, std::uint8_t sequence) {
  auto* root = new BDictionaryC;
  root->SetString("type", "rpc-result");
  BElementC* result = List(code)->Clone();
  result->parent = root;
  root->Set("result", result);
  return sdk_peer::Frame(root, MPI::kFrameResponse, sequence);
}

struct FastClock {
  FastClock() { Clock::SetSpeed(2000); }
  ~FastClock() { Clock::SetSpeed(1); }
};

/// Counts the pongs it receives.
struct Pongs : MPIApiCallbacks {
  explicit Pongs(MPIApi* api) : MPIApiCallbacks(api) {}
  void OnPong() override { ++count; }
  std::atomic<int> count{0};
};

}  // namespace

TEST(MpiMessager, AnAnsweredRequestGoesOutOnceAndLogsNothing) {
  Link link;
  testing::internal::CaptureStdout();
  EXPECT_EQ(link.api.Ping(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(link.peer.Functions(), std::vector<std::string>{"rusa_Ping"});
}

TEST(MpiMessager, ASilentReceiverEndsTheRequestAfterOneTransmissionAndOneTimeout) {
  const FastClock fast;
  Link link;
  link.peer.Answer("rusa_Ping", nullptr);
  testing::internal::CaptureStdout();
  const Clock::TimePoint start = Clock::Now();
  EXPECT_EQ(link.api.Ping(), kMpiTimeout);
  EXPECT_GE(Clock::Now() - start, std::chrono::milliseconds(kRequestTimeoutMs));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TIMEOUT when waiting for Ping message.MPI_TIMEOUT");
  EXPECT_EQ(link.peer.Requests().size(), 1U);
}

TEST(MpiMessager, WithoutATransmitterARequestFailsAtOnce) {
  testing::internal::CaptureStdout();
  MPIApi api(nullptr);
  EXPECT_EQ(api.NotifyEnable(1), kMpiTimeout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: Api created with empty pointer to mpi transmitter.\n"
            "TIMEOUT when waiting for NotifyEnable message.MPI_TIMEOUT");
}

TEST(MpiMessager, AnAnswerToAnotherRequestIsDroppedAndTheOwnOneDelivered) {
  Link link;
  link.peer.Script("rusa_Ping", [&](const BListC&) {
    link.peer.Send(ResultFrame(9, 7));
    return List(0);
  });
  MPI::SetSequenceCounter(8);
  testing::internal::CaptureStdout();
  EXPECT_EQ(link.api.Ping(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "<<< ERROR:::: MPI Request Sequence No 7\nDropped mpi message and cleared sequence id que.\n");
  EXPECT_EQ(MPI::QueuedSequences(), 0U);
}

TEST(MpiMessager, SequenceZeroAnswersAnyRequest) {
  Link link;
  link.peer.Script("rusa_Ping", [&](const BListC&) {
    link.peer.Send(ResultFrame(4, 0));
    return std::shared_ptr<BListC>();
  });
  MPI::SetSequenceCounter(5);
  testing::internal::CaptureStdout();
  EXPECT_EQ(link.api.Ping(), kRemoteNotSupported);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error unpacking Ping message.REMOTE_NOT_SUPPORTED");
}

TEST(MpiMessager, ANotificationWhileWaitingGoesToTheCallbacksNotToTheRequester) {
  Link link;
  Pongs pongs(&link.api);
  pongs.EnableCallback(27, true);
  link.api.SetCallbacks(&pongs);
  link.peer.Script("rusa_Ping", [&](const BListC&) {
    link.peer.Notify("pong", nullptr);
    return List(3);
  });
  testing::internal::CaptureStdout();
  EXPECT_EQ(link.api.Ping(), kRemoteHwFailure);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pongs.count, 1);
}

TEST(MpiMessager, AResponseCutInTwoIsHandedOverBeforeTheNotificationAfterIt) {
  // A receiver on the other side of a port: the bytes come on another thread, in chunks.
  struct Port : ITransmit {
    Event sent;
    std::string frame;
    void Transmit(const std::string& bytes) override {
      frame = bytes;
      sent.Set();
    }
  } port;
  MPIApi api(&port);
  Pongs pongs(nullptr);
  pongs.EnableCallback(27, true);
  api.SetCallbacks(&pongs);
  std::atomic<int> result{1};
  std::thread requester([&] { result = api.Ping(); });
  ASSERT_TRUE(port.sent.Wait(std::chrono::seconds(60)));
  const std::string answer = ResultFrame(0, std::uint8_t(port.frame[5]));
  const std::string first = answer.substr(0, 30);
  const std::string second = answer.substr(30) + sdk_peer::NotificationFrame("pong", nullptr);
  testing::internal::CaptureStdout();
  api.OnBytesReceived(reinterpret_cast<const std::uint8_t*>(first.data()), int(first.size()));
  api.OnBytesReceived(reinterpret_cast<const std::uint8_t*>(second.data()), int(second.size()));
  requester.join();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pongs.count, 1);
  EXPECT_EQ(api.Messager().BufferedBytes(), 0);
}

TEST(MpiMessager, RequestsOfTwoThreadsEachGetTheirOwnAnswerAndGoOutOnce) {
  Link link;
  link.peer.Script("rusa_SoftwareVersion", [](const BListC& arguments) {
    return List(0, "version " + std::to_string(AsAtom(arguments.At(0))->intValue));
  });
  std::atomic<int> wrong{0};
  const auto ask = [&](int component) {
    for (int k = 0; k < 50; ++k) {
      std::string version;
      if (link.api.SoftwareVersion(component, version) != 0 || version != "version " + std::to_string(component))
        ++wrong;
    }
  };
  std::thread one(ask, 1), two(ask, 2);
  one.join();
  two.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(link.peer.Requests().size(), 100U);
}
