#include "settings/start_tips.h"

#include <gtest/gtest.h>

namespace {

QByteArray Utf16(const QString& text) {
  QByteArray bytes;
  for (const QChar c : text)
    bytes.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
  return bytes;
}

}  // namespace

TEST(StartTips, SplitsAtRunsOfTildesAndDropsLeadingLineBreaks) {
  EXPECT_EQ(ParseStartTips(Utf16("First~Second~~Third")), (QStringList{"First", "Second", "Third"}));
  EXPECT_EQ(ParseStartTips(Utf16("One\r\n~\r\nTwo\r\nlines\r\n~\r\n")),
            (QStringList{"One\r\n", "Two\r\nlines\r\n", ""}));
  EXPECT_TRUE(ParseStartTips({}).isEmpty());
}

TEST(StartTips, PagesWrapAndOkRemembersTheNextTip) {
  int setting = 3;
  StartTipsCursor tips({"First", "Second", "Third"}, setting);
  ASSERT_TRUE(tips.ShouldShow());
  EXPECT_EQ(tips.Current(), "Third");
  tips.Next();
  EXPECT_EQ(tips.Current(), "First") << "wraps to the first tip";
  tips.Accept(false);
  EXPECT_EQ(setting, 2);
  tips.Accept(true);
  EXPECT_EQ(setting, -1);
  EXPECT_FALSE(tips.ShouldShow());
}
