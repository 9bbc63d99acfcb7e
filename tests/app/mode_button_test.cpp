#include "app/application.h"
#include "app/main_frame.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "platform/base/text.h"
#include "platform/widgets/button.h"
#include "platform/widgets/toolbar.h"
#include "support/program_site.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTemporaryDir>

namespace {

/// The button of the bar that shows the mode's name: the second from the top, below Measure.
CBtn* ModeButton(const CT2DialogBar& bar) {
  const QList<CBtn*> buttons = bar.findChildren<CBtn*>(Qt::FindDirectChildrenOnly);
  return buttons.size() > 1 ? buttons[1] : nullptr;
}

/// Each mode of the mode menu on the mode button of the frame's instrument bar, the frame at `size`: its whole
/// name, as wide and as high as the button holds.
void ExpectEveryModeReadsWhole(CMainFrame& frame, const QSize size) {
  frame.resize(size);
  frame.ShowBars();
  QCoreApplication::processEvents();
  CKWToolbar* slot = frame.Bar(FrameBar::Instrument);
  ASSERT_NE(slot, nullptr);
  auto* bar = slot->findChild<CT2DialogBar*>();
  ASSERT_NE(bar, nullptr);
  CBtn* button = ModeButton(*bar);
  ASSERT_NE(button, nullptr);
  for (const CT2DialogBar::ModeRow& row : CT2DialogBar::ModeTable()) {
    if (row.mode == kMeasureStoreDialog || row.mode == kMeasureStake) continue;
    bar->SetMeasureMode(row.mode);
    QCoreApplication::processEvents();
    const QString name = CLoadStr(*row.name);
    SCOPED_TRACE(QStringLiteral("%1 x %2, %3").arg(size.width()).arg(size.height()).arg(name).toStdString());
    EXPECT_EQ(QString(button->text()).replace(u'\n', u' '), name) << "the whole name, not an icon";
    EXPECT_TRUE(button->CaptionFits()) << button->width();
    const int lines = static_cast<int>(button->text().count(u'\n')) + 1;
    EXPECT_LE(lines * QFontMetrics(button->font()).lineSpacing(), button->height())
        << button->text().toStdString() << " in " << button->height();
  }
}

}  // namespace

// The mode button shows every mode of the mode menu whole, in the window's sizes either way up.
TEST(ModeButton, EveryModesNameReadsWholeOnTheBarInEachWindowSize) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(home, [&](CQuenterlodeApp& app) {
    app.SetInstrumentKind(kKindManual);
    ASSERT_NE(app.GetFrame(), nullptr);
    for (const QSize size : {QSize(1024, 640), QSize(480, 640), QSize(640, 480)}) {
      ASSERT_NO_FATAL_FAILURE(ExpectEveryModeReadsWhole(*app.GetFrame(), size));
    }
  });
}
