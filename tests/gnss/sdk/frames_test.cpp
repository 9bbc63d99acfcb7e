#include "gnss/sdk/frames.h"
#include "gnss/sdk/envelope.h"
#include "gnss/sdk/messager.h"
#include "support/sdk_peer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZAR60UZI;
using ZAR60UZI::MPI::MPIMessage;

namespace {

/// The Ping request with sequence 0, as the receiver's documentation of the frame shows it.
std::string PingFrame(std::uint8_t sequence = 0) {
  MPIMessage ping;
  ping.functionId = 234;
  ping.type = MPI::kRpcRequest;
  ping.SetRequest(new BListC);
  ping.sequence = sequence;
  ping.BuildFrame();
  return ping.GetFrameBytes();
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (const char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", unsigned(std::uint8_t(c)));
    text += digits;
  }
  return text;
}

/// A response frame with "result" [code] and `sequence`.
std::string ResultFrame(int code, std::uint8_t sequence) {
  auto* root = new BDictionaryC;
  root->SetString("type", "rpc-result");
  root->SetString("function", "rusa_Ping");
  BElementC* result = sdk_peer::List(code)->Clone();
  result->parent = root;
  root->Set("result", result);
  return sdk_peer::Frame(root, MPI::kFrameResponse, sequence);
}

/// A header with a correct CRC that announces a payload of no bytes.
std::string EmptyHeader() {
  std::string header("\x09\x17\x02\0\0\0\0\0\0", 9);
  const std::uint16_t crc = MPI::CrcX25::Of(reinterpret_cast<const std::uint8_t*>(header.data()), 9);
  return header + char(crc >> 8) + char(crc & 0xFF);
}

/// Feeds chunks to a parser as the messager does, and collects the result code of every frame completed.
struct Search {
  MPIMessage parser;
  IOBuffer input;
  std::vector<int> codes;
  std::vector<int> sequences;

  Search() { input.Allocate(kInputCapacity); }
  void Feed(const std::string& chunk) {
    if (!input.Append(reinterpret_cast<const std::uint8_t*>(chunk.data()), int(chunk.size()))) {
      input.Clear();
      parser.RestartSearch();
      return;
    }
    int end = 0;
    while (parser.ParseFrame(input.Data(), input.length, end)) {
      const BListC* result = parser.GetResult();
      codes.push_back(result && result->Count() ? AsAtom(result->At(0))->intValue : -100);
      sequences.push_back(parser.GetSequence());
      input.Consume(end + 1);
    }
  }
};

}  // namespace

TEST(MpiFrames, CrcIsX25HighByteFirst) {
  const std::string check = "123456789";
  EXPECT_EQ(MPI::CrcX25::Of(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x906E);
}

TEST(MpiFrames, PingRequestIsThe89ByteFrameOfTheDocumentation) {
  const std::string frame = PingFrame();
  ASSERT_EQ(frame.size(), 89U);
  const std::string payload =
      "E400000003"
      "F300000009" +
      Hex("arguments") +
      "EC00000000"
      "F300000008" +
      Hex("function") + "F300000009" + Hex("rusa_Ping") + "F300000004" + Hex("type") + "F30000000B" +
      Hex("rpc-request");
  EXPECT_EQ(Hex(frame),
            "0917020000000000"
            "4CFB75" +
                payload + "17C2");
}

TEST(MpiFrames, AFrameSplitAtAnyTwoPointsCompletesWithItsLastByteAndOnlyThen) {
  const std::string frame = ResultFrame(0, 3);
  for (std::size_t a = 1; a < frame.size(); ++a)
    for (std::size_t b = a; b < frame.size(); b += 7) {
      Search search;
      search.Feed(frame.substr(0, a));
      search.Feed(frame.substr(a, b - a));
      ASSERT_TRUE(search.codes.empty()) << a << " " << b;
      search.Feed(frame.substr(b));
      ASSERT_EQ(search.codes.size(), 1U) << a << " " << b;
      EXPECT_EQ(search.input.length, 0);
    }
}

TEST(MpiFrames, NoiseStrayMarkersAndBadCrcsLoseNoGoodFrame) {
  std::string flipped = ResultFrame(9, 4);
  flipped[20] = char(flipped[20] ^ 0x01);
  std::string badHeader = ResultFrame(9, 5);
  badHeader[9] = char(badHeader[9] ^ 0x80);
  const struct {
    const char* what;
    std::string before;
  } cases[] = {
      {"noise", "abc\x17\x02"},
      {"a stray first marker", "\x09"},
      {"two stray markers", "\x09\x09"},
      {"a marker pair with a bad kind", "\x09\x17\x09"},
      {"a payload with a flipped bit", flipped},
      {"a header with a bad CRC", badHeader},
      {"a header announcing no payload", EmptyHeader()},
  };
  for (const auto& c : cases) {
    Search search;
    search.Feed(c.before + ResultFrame(1, 6) + "tail");
    ASSERT_EQ(search.codes, std::vector<int>{1}) << c.what;
    EXPECT_EQ(search.sequences, std::vector<int>{6}) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(search.input.Data()), std::size_t(search.input.length)), "tail")
        << c.what;
  }
}

TEST(MpiFrames, TwoFramesInOneChunkBothCompleteAndRequestFramesCarrySequenceZero) {
  Search search;
  search.Feed(ResultFrame(1, 200) + PingFrame(77));
  EXPECT_EQ(search.codes, (std::vector<int>{1, -100}));
  EXPECT_EQ(search.sequences, (std::vector<int>{200, 0}));
}

TEST(MpiFrames, BytesOverflowingTheBufferAreDroppedAndTheNextFrameIsRead) {
  Search search;
  search.Feed(std::string(16150, 'x'));
  search.Feed(ResultFrame(2, 1));  // does not fit beside the noise: dropped with it
  EXPECT_TRUE(search.codes.empty());
  EXPECT_EQ(search.input.length, 0);
  search.Feed(ResultFrame(3, 1));
  EXPECT_EQ(search.codes, std::vector<int>{3});
}

TEST(MpiFrames, TheSequenceCounterWrapsAfter256Requests) {
  MPI::SetSequenceCounter(0);
  MPIMessage request;
  for (int k = 0; k < 256; ++k) request.AssignSequence();
  EXPECT_EQ(request.GetSequence(), 255);
  request.AssignSequence();
  EXPECT_EQ(request.GetSequence(), 0);
  MPI::ClearSequenceQueue();
}

TEST(MpiEnvelope, FunctionNamesByNumber) {
  const struct {
    int number;
    const char* name;
  } cases[] = {{234, "rusa_Ping"},
               {215, "rusa_NTRIPActiveSet"},
               {10, "rusa_AntennaHeightGet"},
               {1, "rusa_AVRMaxRealTimejobsGet"},
               {113, "rusa_ExternalRadioTypeForceSet"},
               {367, "rusa_TrafoRxClear"},
               {394, "rusa_VoltageChanged"},
               {75, ""},
               {0, ""},
               {395, ""},
               {162, ""},
               {170, ""},
               {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(MPI::RpcFunctionName(c.number), c.name) << c.number;
  EXPECT_EQ(MPI::RpcFunctionNameCount(), 376);
}

TEST(MpiEnvelope, TypesAreClassifiedExactlyAndAnUnknownTypeIsNone) {
  const struct {
    const char* text;
    int type;
  } cases[] = {{"rpc-request", 1},
               {"rpc-callback-add", 2},
               {"rpc-callback-remove", 3},
               {"rpc-callback", 4},
               {"rpc-result", 6},
               {"rpc-error", 7},
               {"rpc-callback-add-result", 8},
               {"rpc-callback-remove-result", 9},
               {"RPC-Result", 0},
               {"", 0}};
  for (const auto& c : cases) {
    MPIMessage message;
    message.type = MPI::kRpcResult;  // the message received before
    message.content = std::make_shared<BDictionaryC>();
    message.content->SetString("type", c.text);
    message.ClassifyType();
    EXPECT_EQ(message.type, c.type) << c.text;
  }
}
