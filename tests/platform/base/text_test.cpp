#include "platform/base/text.h"

#include <gtest/gtest.h>

namespace {
constexpr Text kSample{60999, "This screen's help page is not installed."};
}

TEST(Text, IsEnglishWithoutALanguageFile) {
  EXPECT_EQ(CLoadStr(kSample), "This screen's help page is not installed.");
  EXPECT_FALSE(LoadLanguageFile("/nonexistent/ResGerman.qm"));
  EXPECT_EQ(CLoadStr(kSample), "This screen's help page is not installed.");
}

TEST(Text, IsTextMatchesTheWholeWordingOnly) {
  constexpr Text kAccented{60998, "<ohne Beschreibung: Böschung>"};
  const struct {
    QString value;
    const Text& text;
    bool expected;
  } cases[] = {
      {"This screen's help page is not installed.", kSample, true},
      {"This screen's help page is not installed", kSample, false},
      {"this screen's help page is not installed.", kSample, false},
      {"", kSample, false},
      {"<ohne Beschreibung: Böschung>", kAccented, true},
      {"<ohne Beschreibung: Boschung>", kAccented, false},
  };
  for (const auto& entry : cases)
    EXPECT_EQ(IsText(entry.value, entry.text), entry.expected) << entry.value.toStdString();
}
