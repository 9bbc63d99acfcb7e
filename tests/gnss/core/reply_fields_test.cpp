#include "gnss/core/receiver_driver.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ReplyFields, CountsFieldsOutsideBracesAndQuotes) {
  const struct {
    const char* text;
    int fields;
  } cases[] = {{"", 0}, {"abc", 1}, {"a,b;c*d", 4}, {"x,{a,b},\"c,d\",y", 4}, {"{a,{b,c}},d", 2}};
  for (const auto& [text, fields] : cases) EXPECT_EQ(G2Base::CountFields(text), fields) << text;
}

TEST(ReplyFields, GetsFieldsAndFailsOnEmptyOrMissingOnes) {
  const struct {
    const char* text;
    int n;
    const char* expected;  // null: the call fails
  } cases[] = {{"$GPGGA,123519,4807.038,N*47", 1, "$GPGGA"},
               {"$GPGGA,123519,4807.038,N*47", 4, "N"},
               {"$GPGGA,123519,4807.038,N*47", 5, "47"},
               {"$GPGGA,123519,4807.038,N*47", 6, nullptr},
               {",abc", 1, nullptr},
               {"a,,b", 2, nullptr},
               {"a,b,", 3, nullptr},
               {"a,b", 3, nullptr},
               {"a", 0, nullptr},
               {"{1,2},x", 1, "1,2"},
               {"{},x", 1, ""},
               {"\"a,b\",x", 1, "\"a,b\""}};
  for (const auto& [text, n, expected] : cases) {
    QString out = "untouched";
    const int result = G2Base::GetField(text, n, out);
    EXPECT_EQ(result, expected ? 1 : 0) << text << " " << n;
    EXPECT_EQ(out, expected ? QString(expected) : QString("untouched")) << text << " " << n;
  }
}

TEST(ReplyFields, TypedReadersConvertLeadingNumbers) {
  std::int32_t value = -5;
  EXPECT_EQ(G2Base::GetFieldInt("x,12.7", 2, value), 1);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(G2Base::GetFieldInt("x,abc", 2, value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(G2Base::GetFieldInt("x,", 2, value), 0);
  double d = 0;
  EXPECT_EQ(G2Base::GetFieldDouble("x,-3.25", 2, d), 1);
  EXPECT_DOUBLE_EQ(d, -3.25);
}

TEST(ReplyFields, ANumberIsReadWholeAndFiniteOrNotAtAll) {
  // Each was read as the digits before the letter, as 0 or as a number that is none.
  const char* const refused[] = {"x,12.5m", "x,abc", "x,1.2.3", "x,nan", "x,inf", "x,1e999", "x,-", "x,4807.5abc"};
  for (const char* text : refused) {
    double value = 7;
    EXPECT_EQ(G2Base::GetFieldDouble(text, 2, value), 0) << text;
    EXPECT_EQ(value, 7) << text << ": untouched";
    const G2Base::FieldList fields(QString::fromLatin1(text));
    EXPECT_FALSE(fields.GetDouble(2, value)) << text;
    EXPECT_EQ(value, 7) << text;
    EXPECT_FALSE(fields.NumbersRead({1, 2})) << text;
  }
  double value = 0;
  const G2Base::FieldList fields(QStringLiteral("x, -3.25 ,1e-3,,+2"));
  EXPECT_TRUE(fields.GetDouble(2, value));
  EXPECT_DOUBLE_EQ(value, -3.25);
  EXPECT_TRUE(fields.GetDouble(3, value));
  EXPECT_DOUBLE_EQ(value, 0.001);
  EXPECT_FALSE(fields.GetDouble(4, value)) << "empty";
  EXPECT_TRUE(fields.NumbersRead({2, 3, 4, 5, 9})) << "an empty or a missing field reads as none";
  EXPECT_FALSE(fields.NumbersRead({1})) << "a field of text";
}

TEST(ReplyFields, TheNumberBeforeAUnitIsTheWholeWordBeforeIt) {
  EXPECT_EQ(G2Base::NumberBeforeUnit("438.12500 MHz", QLatin1String(" MHz")), 438.125);
  EXPECT_EQ(G2Base::NumberBeforeUnit("F=438.125 MHz", QLatin1String(" MHz")), 438.125);
  EXPECT_EQ(G2Base::NumberBeforeUnit("  500 mW\\", QLatin1String(" mW")), 500);
  for (const char* reply : {"438.1x500 MHz", "438.1.2 MHz", " MHz", "438.125 kHz", "-- MHz"})
    EXPECT_EQ(G2Base::NumberBeforeUnit(reply, QLatin1String(" MHz")), std::nullopt) << reply;
}

TEST(ReplyFields, CharFieldIsBoundedByTheBuffer) {
  char small[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(G2Base::GetFieldChars("a,toolong", 2, small, sizeof small), 0);
  EXPECT_EQ(std::memcmp(small, "keep", 4), 0);
  EXPECT_EQ(G2Base::GetFieldChars("a,abc", 2, small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
}

TEST(Checksums, NmeaChecksumIsAppendedAndVerified) {
  char sentence[32] = "$GPGGA";
  G2Base::AppendNmeaChecksum(sentence);
  const unsigned expected = 'G' ^ 'P' ^ 'G' ^ 'G' ^ 'A';
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "$GPGGA*%02X\r\n", expected);
  EXPECT_STREQ(sentence, wanted);

  char line[64] = "$GPGSA,A,3,01,02,,,,,,,,,,,2.1,1.2,1.7";
  G2Base::AppendNmeaChecksum(line);
  line[std::strlen(line) - 2] = 0;  // without CR LF
  EXPECT_EQ(G2Base::VerifyChecksum(line, int(std::strlen(line))), 1);
  std::string lower = line;
  lower[lower.size() - 2] = char(std::tolower(lower[lower.size() - 2]));
  lower[lower.size() - 1] = char(std::tolower(lower[lower.size() - 1]));
  EXPECT_EQ(G2Base::VerifyChecksum(lower.c_str(), int(lower.size())), 1);
  std::string changed = line;
  changed[10] = '4';
  EXPECT_EQ(G2Base::VerifyChecksum(changed.c_str(), int(changed.size())), 0);
}

TEST(Checksums, OtherFormsAndShortFrames) {
  EXPECT_EQ(G2Base::VerifyChecksum("$GPGGA*00", 9), 1);  // nine characters: not checked
  EXPECT_EQ(G2Base::VerifyChecksum("#SHORT*12345678", 15), 1);
  EXPECT_EQ(G2Base::VerifyChecksum("$GPGGA,1*ZZ", 11), 0);

  // A rotating checksum computed here by its rule.
  std::string rotating = "$PASH,POS,1@";
  unsigned h = 0;
  const auto rotate = [](unsigned v) { return ((v << 2) | (v >> 6)) & 0xFF; };
  for (unsigned char c : rotating) h = rotate(h) ^ c;
  h = rotate(h);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", h);
  EXPECT_EQ(G2Base::VerifyChecksum((rotating + hex).c_str(), int(rotating.size() + 2)), 1);
  EXPECT_EQ(G2Base::VerifyChecksum((rotating + (h == 0 ? "01" : "00")).c_str(), int(rotating.size() + 2)), 0);

  // CRC-32 with initial 0 and no final XOR: "123456789" gives 0x2DFD2D88 by that rule.
  const std::string body = "BESTPOSA,COM1,0,0,123456789012";
  char crcFrame[64];
  std::uint32_t crc = 0;
  for (unsigned char c : body) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  std::snprintf(crcFrame, sizeof crcFrame, "#%s*%08x", body.c_str(), crc);
  EXPECT_EQ(G2Base::VerifyChecksum(crcFrame, int(std::strlen(crcFrame))), 1);
  crcFrame[3] = 'X';
  EXPECT_EQ(G2Base::VerifyChecksum(crcFrame, int(std::strlen(crcFrame))), 0);

  // STX frame: a wrong sum byte rejects, even when the text part would pass.
  const char stx[] = {0x02, 'A', 'B', char('A' + 'B'), 0x03};
  EXPECT_EQ(G2Base::VerifyChecksum(stx, 5), 1);
  const char badStx[] = {0x02, 'A', 'B', 0x11, 0x03};
  EXPECT_EQ(G2Base::VerifyChecksum(badStx, 5), 0);
}

TEST(BinaryFields, ByteOrdersSumsAndCopies) {
  const std::uint8_t sum[] = {0x80, 0x90};
  EXPECT_EQ(G2Base::ByteSum(sum, 0, 2), 0x10);
  EXPECT_EQ(G2Base::ByteSum(sum, 1, 0), 0x90);
  const std::uint8_t word[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  EXPECT_EQ(G2Base::GetUInt16(word, 0, 1), 0x1234);
  EXPECT_EQ(G2Base::GetUInt16(word, 0, 0), 0x3412);
  EXPECT_EQ(G2Base::GetUInt32(word, 0, 1), 0x12345678u);
  EXPECT_EQ(G2Base::GetUInt32(word, 0, 0), 0x78563412u);
  EXPECT_EQ(G2Base::GetInt32(word, 4, 1), std::int32_t(0x9ABCDEF0u));
  EXPECT_EQ(G2Base::GetUInt64(word, 0, 1), 0x123456789ABCDEF0ull);
  EXPECT_EQ(G2Base::GetUInt64(word, 0, 0), 0xF0DEBC9A78563412ull);
  std::uint8_t out[8] = {};
  G2Base::PutUInt64(out, 0, 0x9ABCDEF0u, 0x12345678u, 1);
  EXPECT_EQ(std::memcmp(out, word, 8), 0);
  G2Base::PutUInt16(out, 0, 0x1234, 0);
  EXPECT_EQ(out[0], 0x34);
  EXPECT_EQ(out[1], 0x12);

  std::uint8_t little[8];
  const double value = 1234.5;
  std::memcpy(little, &value, 8);
  std::uint8_t big[8];
  for (int k = 0; k < 8; ++k) big[k] = little[7 - k];
  EXPECT_EQ(G2Base::GetDouble(little, 0, 0), value);
  EXPECT_EQ(G2Base::GetDouble(big, 0, 1), value);

  std::uint8_t reversed[5] = {9, 9, 9, 9, 9};
  G2Base::ReadBytes(reversed, 4, word, 0, 1, 1);
  EXPECT_EQ(reversed[0], 0x78);
  EXPECT_EQ(reversed[3], 0x12);
  EXPECT_EQ(reversed[4], 0);

  std::uint8_t field[4] = {7, 7, 7, 7};
  EXPECT_EQ(G2Base::CopyField(word, field, 4, 0, 4), 0);
  EXPECT_EQ(field[0], 7);
  EXPECT_EQ(G2Base::CopyField(word, field, 4, 1, 2), 1);
  EXPECT_EQ(field[0], 0x34);
  EXPECT_EQ(field[2], 0);

  const std::uint8_t text[] = {'a', 'b', 0, 'c'};
  QString read;
  G2Base::ReadString(read, text, 0, 4);
  EXPECT_EQ(read, "ab");
}

TEST(BinaryFields, ReadsPastTheFrameEndFailAndYieldNothing) {
  const std::uint8_t frame[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  std::uint16_t u16 = 7;
  std::uint32_t u32 = 7;
  std::int32_t i32 = 7;
  std::uint64_t u64 = 7;
  double d = 7;
  EXPECT_TRUE(G2Base::GetUInt16(frame, 8, 6, 1, u16));
  EXPECT_EQ(u16, 0xDEF0);
  EXPECT_FALSE(G2Base::GetUInt16(frame, 8, 7, 1, u16));
  EXPECT_FALSE(G2Base::GetUInt32(frame, 8, 5, 1, u32));
  EXPECT_FALSE(G2Base::GetInt32(frame, 8, -1, 1, i32));
  EXPECT_FALSE(G2Base::GetUInt64(frame, 7, 0, 1, u64));
  EXPECT_FALSE(G2Base::GetDouble(frame, 8, 1, 0, d));
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(i32, 7);
  EXPECT_EQ(u64, 7u);
  EXPECT_EQ(d, 7);
  EXPECT_TRUE(G2Base::GetUInt64(frame, 8, 0, 1, u64));
  std::uint8_t bytes[4] = {1, 1, 1, 1};
  EXPECT_FALSE(G2Base::ReadBytes(bytes, 4, frame, 8, 5, 0, 0));
  EXPECT_EQ(bytes[0], 1);
  QString text = "kept";
  EXPECT_FALSE(G2Base::ReadString(text, frame, 8, 4, 5));
  EXPECT_EQ(text, "kept");
}

// The parsers split an edited copy of a line (its blanks made commas, its brackets blanks) that is gone once
// the list is made.
TEST(ReplyFields, AFieldListOutlivesTheTextItWasMadeOf) {
  const QString line = "$>JLBEAM,Sent 1551.4890 Used 1551.4880 Baud 1200";
  const G2Base::FieldList beam(QString(line).replace(u' ', u','));
  const QString other = QString(line).replace(u'S', u'x');  // takes the freed text's place
  QString used;
  double megahertz = 0;
  EXPECT_TRUE(beam.GetText(4, used));
  EXPECT_EQ(used, "Used");
  EXPECT_TRUE(beam.GetDouble(3, megahertz));
  EXPECT_DOUBLE_EQ(megahertz, 1551.489);
  EXPECT_EQ(other.size(), line.size());
}

TEST(ReplyFields, FieldListReadsAsGetFieldDoes) {
  const char* texts[] = {"$GPGGA,123519,4807.038,N*47", ",abc", "a,,b",  "a,b,", "{1,2},x",     "{},x",
                         "x,{a,b},\"c,d\",y",           "}a,b", "a;b*c", "",     " 12.5m,-3,+7"};
  for (const char* text : texts) {
    const G2Base::FieldList fields(text);
    EXPECT_EQ(fields.Count(), G2Base::CountFields(text)) << text;
    for (int n = 0; n <= G2Base::CountFields(text) + 1; ++n) {
      QString expected, got;
      const int wanted = G2Base::GetField(text, n, expected);
      EXPECT_EQ(fields.GetText(n, got), wanted == 1) << text << " " << n;
      EXPECT_EQ(got, expected) << text << " " << n;
      double a = 0, b = 0;
      G2Base::GetFieldDouble(text, n, a);
      fields.GetDouble(n, b);
      EXPECT_EQ(a, b) << text << " " << n;
    }
  }
}
