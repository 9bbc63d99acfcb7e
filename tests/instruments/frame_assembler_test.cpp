#include "instruments/frame_assembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Feeds the bytes and returns every completed frame, in order.
std::vector<QByteArray> Frames(int mode, const QByteArray& bytes, const QByteArray& terminators = "\r") {
  FrameAssembler assembler;
  assembler.SetMode(mode);
  assembler.SetTerminators(terminators);
  std::vector<QByteArray> frames;
  for (const char c : bytes)
    if (assembler.Add(static_cast<std::uint8_t>(c))) {
      do frames.push_back(assembler.Frame());
      while (assembler.NextFrame());
    }
  return frames;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes += char(v);
  return bytes;
}

/// A binary message AA 44 12 with header length `header` and message length `message` in bytes 8-9.
QByteArray Binary(int header, int message) {
  QByteArray block(header + message + 4, 'x');
  block[0] = char(0xAA);
  block[1] = 0x44;
  block[2] = 0x12;
  block[3] = char(header);
  block[8] = char(message & 0xFF);
  block[9] = char(message >> 8);
  return block;
}

TEST(FrameAssembler, LinesKeepOrDropBytesByMode) {
  EXPECT_EQ(Frames(2, "A\nB\r"), std::vector<QByteArray>{"AB"});
  // A lone terminator completes an empty frame, which the port does not deliver.
  EXPECT_EQ(Frames(2, "\r"), std::vector<QByteArray>{""});
  EXPECT_EQ(Frames(4, "OK\r\n", "\r\n"), (std::vector<QByteArray>{"OK\r", "\n"}));
  EXPECT_EQ(Frames(8, "ab"), (std::vector<QByteArray>{"a", "b"}));
  // Only the first four terminators count, and a printable one stays in the line.
  EXPECT_EQ(Frames(2, "a5b1c", "12345"), (std::vector<QByteArray>{"a5b1"}));
  EXPECT_TRUE(Frames(3, "abc\r").empty());
}

TEST(FrameAssembler, StxEtxBlocksAndAcknowledgements) {
  EXPECT_EQ(Frames(16, Bytes({0x06})), std::vector<QByteArray>{Bytes({0x06})});
  const QByteArray block = Bytes({0x02, 0x31, 0x32, 0x02, 0x41, 0x42, 0x5A, 0x03});
  EXPECT_EQ(Frames(16, block), std::vector<QByteArray>{block});
  // An ETX inside the data (before the length is reached) is data.
  const QByteArray withEtx = Bytes({0x02, 0x31, 0x32, 0x02, 0x03, 0x42, 0x5A, 0x03});
  EXPECT_EQ(Frames(16, withEtx), std::vector<QByteArray>{withEtx});
  // An ETX later than the length says discards the block; the next block still completes.
  EXPECT_EQ(Frames(16, Bytes({0x02, 0x31, 0x32, 0x01, 0x41, 0x42, 0x5A, 0x03}) + Bytes({0x15})),
            std::vector<QByteArray>{Bytes({0x15})});
}

TEST(FrameAssembler, PromptLinesAndDollarAtBlocks) {
  QByteArray block = Bytes({0x24, 0x40, 1, 0x0D, 2, 3, 12, 0, 9, 9, 9, 9});
  EXPECT_EQ(Frames(32, block), std::vector<QByteArray>{block});
  EXPECT_EQ(Frames(32, "OK>"), std::vector<QByteArray>{"OK>"});
  EXPECT_EQ(Frames(32, "OK\r"), std::vector<QByteArray>{"OK"});
  // A block begins only at the start of a line: a "$@" behind text is text. A length no frame can hold is
  // dropped.
  EXPECT_EQ(Frames(32, "ab$@c>"), std::vector<QByteArray>{"ab$@c>"});
  EXPECT_EQ(Frames(32, "ab\r" + block), (std::vector<QByteArray>{"ab", block}));
  EXPECT_EQ(Frames(32, Bytes({0x24, 0x40, 1, 0x0D, 2, 3, 0xA0, 0x0F}) + block).back(), block);
  EXPECT_EQ(Frames(32, Bytes({0x24, 0x40, 1, 0x0D, 2, 3, 4, 0}) + block).back(), block);
  // The rest of a dropped block holds no lines: a CR or ">" in it does not keep the next block from being read.
  EXPECT_EQ(Frames(32, Bytes({0x24, 0x40, 1, 0x0D, 2, 3, 4, 0, 0x3E, 7, 0x0D, 7}) + block).back(), block);
}

TEST(FrameAssembler, DiscardEndsABinaryBlockSoTextLinesCompleteAgain) {
  FrameAssembler assembler;
  assembler.SetMode(32);
  for (const char c : QByteArray("$@abc")) assembler.Add(static_cast<std::uint8_t>(c));
  assembler.Discard();
  bool complete = false;
  for (const char c : QByteArray("OK\r")) complete = assembler.Add(static_cast<std::uint8_t>(c));
  EXPECT_TRUE(complete);
  EXPECT_EQ(assembler.Frame(), "OK");
}

TEST(FrameAssembler, BinaryMessagesAmongText) {
  const QByteArray message = Binary(28, 4);
  EXPECT_EQ(Frames(128, "gar" + message), std::vector<QByteArray>{message});
  EXPECT_EQ(Frames(1024, "$GPGGA\r" + message), (std::vector<QByteArray>{"$GPGGA", message}));
  EXPECT_EQ(Frames(16384, Bytes({1, 2}) + message + "$X\r\n"), (std::vector<QByteArray>{message, "$X\r\n"}));
  // A CR LF line with a control byte in it does not complete; the next bytes append to it.
  EXPECT_TRUE(Frames(16384, Bytes({'A', 1, 0x0D, 0x0A}) + "B\r\n").empty());
  const QByteArray hash = Bytes({'#', 0x10, 0xEF, 2, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Frames(16384, hash), std::vector<QByteArray>{hash});
}

TEST(FrameAssembler, LengthCountedBlocks) {
  QByteArray bin = "$BIN" + Bytes({0, 0, 20, 0}) + QByteArray(24, 'z');
  EXPECT_EQ(Frames(4096, bin), std::vector<QByteArray>{bin});
  EXPECT_EQ(Frames(4096, "$GPGGA,1*7F\r"), std::vector<QByteArray>{"$GPGGA,1*7F"});
  const QByteArray caret = Bytes({0x5E, 0x01, 0xFE, 2, 7, 7, 7});
  EXPECT_EQ(Frames(64, Bytes({0x41}) + caret), std::vector<QByteArray>{caret});
  const QByteArray sync = Bytes({0x55, 0xAB, 3, 1, 2, 3});
  EXPECT_EQ(Frames(2048, sync), std::vector<QByteArray>{sync});
  const QByteArray dollar512 = "$$" + Bytes({0, 0, 1, 0, 0, 0, 0, 'q', 0x0A});
  EXPECT_EQ(Frames(512, "xx" + dollar512), (std::vector<QByteArray>{dollar512}));
  EXPECT_EQ(Frames(512, "line\r\n"), std::vector<QByteArray>{"line\r\n"});
  const QByteArray dollar8192 = "$$" + Bytes({0, 0, 0, 0, 0, 0x0A});
  EXPECT_EQ(Frames(8192, "junk" + dollar8192), std::vector<QByteArray>{dollar8192});
  const QByteArray bracket = "[AB]" + Bytes({4, 0}) + QByteArray(7, 'k');
  EXPECT_EQ(Frames(256, bracket), std::vector<QByteArray>{bracket});
  EXPECT_EQ(Frames(256, "[x]\r"), std::vector<QByteArray>{"[x]"});
}

/// A "$$" block of the receiver's protocol: identifier, control byte, length, data, the XOR of those, CR LF.
QByteArray DollarBlock(const QByteArray& id, const QByteArray& data, const QByteArray& end = "\r\n") {
  QByteArray block = id + char(0x18) + char(data.size()) + data;
  char sum = 0;
  for (const char c : block) sum ^= c;
  return "$$" + block + sum + end;
}

TEST(FrameAssembler, ADollarBlockIsWholeByItsLengthAndCheckByteWhateverItsDataHolds) {
  const QByteArray inner = DollarBlock("GP", "ab$$cd$$"), trailing = DollarBlock("RZ", "pos$"),
                   plain = DollarBlock("SI", "x");
  EXPECT_EQ(Frames(8192, inner + trailing + plain), (std::vector<QByteArray>{inner, trailing, plain}));
  // Engine output cut across blocks: each piece is a block of its own, "$" and "$$" wherever they fall.
  const QByteArray sentence = "$GPGGA,1$$2*7F\r\n$$GPRMC";
  std::vector<QByteArray> pieces;
  QByteArray stream;
  for (qsizetype at = 0; at < sentence.size(); at += 5) {
    pieces.push_back(DollarBlock("EO", sentence.mid(at, 5)));
    stream += pieces.back();
  }
  EXPECT_EQ(Frames(8192, "noise$" + stream), pieces);
  // Without CR LF a whole block ends at its check byte.
  const QByteArray bare1 = DollarBlock("GP", "$$", ""), bare2 = DollarBlock("GP", "12", "");
  EXPECT_EQ(Frames(8192, bare1 + bare2 + plain), (std::vector<QByteArray>{bare1, bare2, plain}));
}

TEST(FrameAssembler, ACutDollarBlockGivesWayToTheBlockThatBeganInsideIt) {
  const QByteArray whole = DollarBlock("RZ", "12345"), next = DollarBlock("SI", "abc");
  const QByteArray cut = DollarBlock("GP", QByteArray(40, 'd')).left(12);  // the rest was lost
  // It is found broken once the bytes of its length have come.
  EXPECT_EQ(Frames(8192, cut + whole + next + next + next), (std::vector<QByteArray>{whole, next, next, next}));
  // A damaged block with no block inside it is handed over at its LF, as before.
  QByteArray damaged = DollarBlock("GP", "abc");
  damaged[7] = 'X';
  EXPECT_EQ(Frames(8192, damaged + next), (std::vector<QByteArray>{damaged, next}));
}

TEST(FrameAssembler, AnOverlongLineIsDeliveredWholeAsAnOverrunInEveryLineMode) {
  // The buffer holds 2000 bytes; a longer line reaches the port still 2000 bytes long, which it hands over as
  // an overrun. No mode may hand it over cut short, as if the line had ended there.
  const QByteArray line = QByteArray(2500, 'a') + "\r";
  for (const int mode : {2, 4, 128, 256, 1024, 4096}) {
    const std::vector<QByteArray> frames = Frames(mode, line);
    ASSERT_EQ(frames.size(), 1u) << mode;
    EXPECT_EQ(frames[0].size(), qsizetype(FrameAssembler::kCapacity)) << mode;
  }
  // A line that fits, with its terminator, is whole.
  for (const int mode : {2, 256, 1024, 4096})
    EXPECT_EQ(Frames(mode, QByteArray(1999, 'b') + "\r"), std::vector<QByteArray>{QByteArray(1999, 'b')}) << mode;
}

}  // namespace
