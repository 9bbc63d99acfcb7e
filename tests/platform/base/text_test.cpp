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
