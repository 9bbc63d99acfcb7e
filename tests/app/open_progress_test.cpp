// The opening's progress window paints each report at once, although its job holds the screen's thread.

#include "app/open_progress.h"

#include "platform/widgets/button.h"
#include "platform/widgets/progress_window.h"

#include <gtest/gtest.h>

#include <QString>

TEST(OpenProgress, EachReportShowsBeforeTheJobGoesOnAndThereIsNoCancel) {
  OpenProgress progress(QStringLiteral("Opening Project"), nullptr);
  const CProgressWnd& window = progress.Window();
  EXPECT_TRUE(window.isVisible());
  for (CBtn* button : window.findChildren<CBtn*>()) EXPECT_FALSE(button->isVisible()) << "nothing can be cancelled";
  progress.SetText(QStringLiteral("Loading 3 points..."));
  EXPECT_EQ(window.Text(), "Loading 3 points...");
  progress.SetFraction(0.35);
  EXPECT_EQ(window.Percent(), 35);
  EXPECT_FALSE(progress.IsCancelled());
}
