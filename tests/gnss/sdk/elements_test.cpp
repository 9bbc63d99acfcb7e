#include "gnss/sdk/elements.h"
#include "gnss/sdk/element_coding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (const char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", unsigned(std::uint8_t(c)));
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string Encoded(const BElementC& element) {
  CEBMLEncoder encoder;
  encoder.WriteElement(&element);
  return encoder.GetBytes();
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += char(v);
  return bytes;
}

}  // namespace

TEST(ElementCoding, EachElementKindHasItsIdentifierAndBigEndianValues) {
  BListC empty;
  BDictionaryC none;
  const std::unique_ptr<BAtomC> minusOne(BAtomC::Int(-1)), one(BAtomC::Double(1.0)), oneF(BAtomC::Float(1.0F));
  const BAtomC emptyText(nullptr, "");
  EXPECT_EQ(Hex(Encoded(*minusOne)), "E9 FF FF FF FF");
  EXPECT_EQ(Hex(Encoded(*one)), "E6 3F F0 00 00 00 00 00 00");
  EXPECT_EQ(Hex(Encoded(*oneF)), "F4 3F 80 00 00");
  EXPECT_EQ(Hex(Encoded(emptyText)), "F3 00 00 00 00");
  EXPECT_EQ(Hex(Encoded(empty)), "EC 00 00 00 00");
  EXPECT_EQ(Hex(Encoded(none)), "E4 00 00 00 00");
}

TEST(ElementCoding, EveryKindRoundTripsAndDictionaryKeysGoOutInBytewiseOrder) {
  BDictionaryC root;
  root.SetString("type", "rpc-request");
  root.SetString("function", "rusa_Ping");
  auto* list = new BListC;
  list->parent = &root;
  list->AddInt(-7);
  list->AddDouble(-0.25);
  list->Append(BAtomC::Float(2.5F));
  list->AddString(std::string("a\0b", 3));
  list->Append(new BListC);
  root.Set("arguments", list);
  root.SetString("Z", "upper case first");
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"Z", "arguments", "function", "type"}));

  const std::string bytes = Encoded(root);
  CEBMLDecoder decoder;
  const std::unique_ptr<BElementC> decoded(decoder.Decode(bytes, 0));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoder.Position(), bytes.size());
  EXPECT_EQ(Encoded(*decoded), bytes);
  const BListC* arguments = AsList(AsDictionary(decoded.get())->Get("arguments"));
  ASSERT_TRUE(arguments);
  ASSERT_EQ(arguments->Count(), 5);
  EXPECT_EQ(AsAtom(arguments->At(0))->intValue, -7);
  EXPECT_EQ(AsAtom(arguments->At(1))->doubleValue, -0.25);
  EXPECT_EQ(AsAtom(arguments->At(2))->floatValue, 2.5F);
  EXPECT_EQ(AsAtom(arguments->At(3))->stringValue, std::string("a\0b", 3));
  EXPECT_EQ(arguments->At(0)->parent, arguments);

  // A key set again keeps one entry, with the new value; an erased key is gone, an absent one changes nothing.
  root.SetString("function", "rusa_Pong");
  root.Erase("Z");
  root.Erase("absent");
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"arguments", "function", "type"}));
  EXPECT_EQ(AsAtom(root.Get("function"))->stringValue, "rusa_Pong");
  EXPECT_EQ(root.Get("Z"), nullptr);
}

TEST(ElementCoding, IdentifiersAreReadWithOrWithoutTheHighBit) {
  for (const int id : {0x69, 0xE9}) {
    const std::string bytes = Bytes({id, 0, 0, 0, 5});
    CEBMLDecoder decoder;
    const std::unique_ptr<BElementC> atom(decoder.Decode(bytes, 0));
    ASSERT_TRUE(AsAtom(atom.get())) << id;
    EXPECT_EQ(AsAtom(atom.get())->intValue, 5);
    EXPECT_EQ(AsAtom(atom.get())->type, kAtomInt);
  }
}

TEST(ElementCoding, InputThatEndsEarlyOrPromisesMoreThanItHoldsFailsAndRestoresThePosition) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut int", Bytes({0xE9, 0, 0})},
      {"cut double", Bytes({0xE6, 0x3F, 0xF0, 0, 0})},
      {"list of 2 holding 1", Bytes({0xEC, 0, 0, 0, 2, 0xE9, 0, 0, 0, 1})},
      {"string longer than the input", Bytes({0xF3, 0, 0, 0, 9, 'a', 'b'})},
      {"string length beyond 2^31", Bytes({0xF3, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
      {"list count of 4 billion", Bytes({0xEC, 0xFF, 0xFF, 0xFF, 0xFF, 0xE9, 0, 0, 0, 1})},
      {"dictionary count beyond the input", Bytes({0xE4, 0x10, 0, 0, 0, 0xF3, 0, 0, 0, 0, 0xE9, 0, 0, 0, 1})},
      {"dictionary key that is a list", Bytes({0xE4, 0, 0, 0, 1, 0xEC, 0, 0, 0, 0, 0xE9, 0, 0, 0, 1})},
      {"nothing", std::string()},
  };
  for (const auto& c : cases) {
    const std::string bytes = "xx" + c.bytes;
    CEBMLDecoder decoder;
    EXPECT_EQ(decoder.Decode(bytes, 2), nullptr) << c.what;
    EXPECT_EQ(decoder.Position(), 2U) << c.what;
  }
}

TEST(ElementCoding, AnUnknownIdentifierFailsTheWholeTree) {
  const std::string bytes = Bytes({0xEC, 0, 0, 0, 1, 0xFA, 0, 0, 0, 1});
  CEBMLDecoder decoder;
  testing::internal::CaptureStderr();
  EXPECT_EQ(decoder.Decode(bytes, 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown identifier: z at 6"), std::string::npos);
}

TEST(ElementTree, CloneIsDeepAndNumericFieldsStartAtZero) {
  auto source = std::make_unique<BDictionaryC>();
  auto* list = new BListC;
  list->parent = source.get();
  list->AddInt(1);
  list->AddString("two");
  source->Set("values", list);
  const std::unique_ptr<BElementC> copy(source->Clone());
  source.reset();
  const BListC* values = AsList(AsDictionary(copy.get())->Get("values"));
  ASSERT_TRUE(values);
  ASSERT_EQ(values->Count(), 2);
  const BAtomC* text = AsAtom(values->At(1));
  EXPECT_EQ(text->stringValue, "two");
  EXPECT_EQ(text->intValue, 0);
  EXPECT_EQ(text->doubleValue, 0);
  EXPECT_EQ(text->floatValue, 0);
  EXPECT_EQ(AsDictionary(copy.get())->Get("missing"), nullptr);
  EXPECT_EQ(AsDictionary(copy.get())->Size(), 1);
}

TEST(ElementTree, DumpShowsTheTreeWithTabs) {
  BDictionaryC root;
  auto* five = BAtomC::Int(5);
  five->parent = &root;
  root.Set("n", five);
  testing::internal::CaptureStdout();
  root.Dump(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dictionary:\n\t'n':\tINT: 5\n");
}
