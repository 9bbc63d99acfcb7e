#include "platform/survey/blowfish.h"
#include "platform/survey/codes_and_files.h"
#include "platform/survey/name_list.h"
#include "platform/survey/point_names.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(PointNames, IncrementKeepsZerosAndCarries) {
  CPntNames names;
  names.SetMaxNameLen(32);
  const struct {
    const char* name;
    const char* next;
  } cases[] = {{"101", "102"}, {"A9", "A10"}, {"P-007", "P-008"}, {"099", "100"},
               {"CP", "CP1"},  {"", "1"},     {"1.9", "1.10"},    {"99999999999999999999", "100000000000000000000"}};
  for (const auto& [name, next] : cases) {
    QString text = name;
    EXPECT_TRUE(names.IncrementName(text)) << name;
    EXPECT_EQ(text, QString(next)) << name;
  }
  names.SetMaxNameLen(3);
  QString full = "999";
  EXPECT_FALSE(names.IncrementName(full));
  EXPECT_EQ(full, "999");
}

TEST(NameLists, NamesAndRanges) {
  NameList list;
  EXPECT_EQ(parse_listStr(list, "5 10-20, A3-A1  CP-NORTH  B7"), 5);
  const struct {
    const char* name;
    bool in;
  } cases[] = {{"5", true},  {"10", true},  {"15", true},  {"20", true},  {"21", false},
               {"9", false}, {"A2", true},  {"A4", false}, {"a2", false}, {"CP-NORTH", true},
               {"B7", true}, {"B8", false}, {"", false}};
  for (const auto& [name, in] : cases) EXPECT_EQ(parse_nameIsInList(list, name), in) << name;
  EXPECT_TRUE(parse_idIsInList(list, 12));
  EXPECT_FALSE(parse_idIsInList(list, 30));
  parse_freeMem(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(parse_nameIsInList(list, "5"));
}

TEST(FeatureCodes, SplitAtTheSeparator) {
  const struct {
    const char* description;
    const char* code;
    const char* rest;
  } cases[] = {{"TREE:oak 30cm", "TREE", "oak 30cm"},
               {" FENCE : new ", "FENCE", "new"},
               {"no code", "", "no code"},
               {":rest", "", "rest"},
               {"A:B:C", "A", "B:C"}};
  for (const auto& [description, code, rest] : cases) {
    const CodeAndRest split = fcode_brkDesc(description, 0, 0);
    EXPECT_EQ(split.code, QString(code)) << description;
    EXPECT_EQ(split.rest, QString(rest)) << description;
  }
  EXPECT_EQ(fcode_brkDesc("WALL;brick", ';').code, "WALL");
}

TEST(FieldNumbers, LeadingNumberWithoutTheLocale) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5}, {"  -3.25 ", -3.25}, {"12.5m", 12.5}, {"", 0},   {"   ", 0},
               {"abc", 0},     {"1e3", 1000},       {"7e", 7},       {"1,5", 1}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(tatof(text), value) << text;
  EXPECT_TRUE(str_isIntStr("123"));
  EXPECT_TRUE(str_isIntStr("-7"));
  EXPECT_FALSE(str_isIntStr("12a"));
  EXPECT_FALSE(str_isIntStr(""));
  EXPECT_FALSE(str_isIntStr("-"));
  EXPECT_FALSE(str_isIntStr("1.0"));
}

TEST(Files, OpenByStoredModeText) {
  QTemporaryDir folder;
  const QString path = folder.filePath("CogoCalcs.txt");
  {
    FilePtr file = tfopen(path, "a+c");
    ASSERT_TRUE(file);
    std::fputs("line\r\n", file.get());
  }
  {
    FilePtr file = tfopen(path, "a+c");
    ASSERT_TRUE(file);
    EXPECT_TRUE(fldrpt_cogoResults(file.get(), QString::fromUtf8("Inverse 1-2\nAzimuth 45°\r\n")));
  }
  FilePtr file = tfopen(path, "r");
  ASSERT_TRUE(file);
  char text[64] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, file.get());
  EXPECT_EQ(QByteArray(text, static_cast<qsizetype>(length)),
            QByteArray("line\r\nInverse 1-2\r\nAzimuth 45\xc2\xb0\r\n\r\n"))
      << "appended after what was there, UTF-8, CR LF, an empty line after the block";
  EXPECT_FALSE(tfopen(folder.filePath("missing.txt"), "r"));
  EXPECT_FALSE(tfopen(path, "x"));
}

TEST(Blowfish, KnownVectorsAndChaining) {
  // Published test vectors of the cipher.
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {{"0000000000000000", "0000000000000000", "4ef997456198dd78"},
                 {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
                 {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"}};
  for (const auto& [key, plain, cipher] : vectors) {
    CBlowFish fish(QByteArray::fromHex(key));
    ASSERT_TRUE(fish.IsValid());
    QByteArray data = QByteArray::fromHex(plain);
    ASSERT_TRUE(fish.Encrypt(data, CBlowFish::ElectronicCodebook));
    EXPECT_EQ(data.toHex(), QByteArray(cipher));
    ASSERT_TRUE(fish.Decrypt(data, CBlowFish::ElectronicCodebook));
    EXPECT_EQ(data.toHex(), QByteArray(plain));
  }

  CBlowFish fish("raw-file key", {1, 2, 3, 4, 5, 6, 7, 8});
  const QString text = QString::fromUtf8("SP,PN1,N 10.0000,E 20.0000,EL0.0000,--Bäume");
  QByteArray data = CBlowFish::Convert2(text);
  const qsizetype length = data.size();
  EXPECT_EQ(CBlowFish::Pad(data) % 8, 0);
  QByteArray plain = data;
  ASSERT_TRUE(fish.Encrypt(data, CBlowFish::CipherBlockChaining));
  EXPECT_NE(data, plain);
  ASSERT_TRUE(fish.Decrypt(data, CBlowFish::CipherBlockChaining));
  EXPECT_EQ(CBlowFish::PadRemove(data), length);
  EXPECT_EQ(CBlowFish::Convert1(data), text);

  QByteArray twoSame(16, 'x');
  ASSERT_TRUE(fish.Encrypt(twoSame, CBlowFish::CipherBlockChaining));
  EXPECT_NE(twoSame.left(8), twoSame.mid(8)) << "chaining hides repeated blocks";

  QByteArray odd(7, 'x');
  EXPECT_FALSE(fish.Encrypt(odd));
  EXPECT_EQ(odd, QByteArray(7, 'x'));
  QByteArray badPad = QByteArray(7, 'x') + char(9);
  EXPECT_EQ(CBlowFish::PadRemove(badPad), -1);
  QByteArray full(8, 'y');
  EXPECT_EQ(CBlowFish::Pad(full), 16) << "a whole block of padding after a full block";
  EXPECT_FALSE(CBlowFish(QByteArray()).IsValid());
}
