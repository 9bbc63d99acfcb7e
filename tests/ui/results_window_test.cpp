#include "ui/results_window.h"

#include "platform/widgets/button.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

TEST(ResultsWindow, AMissingHistoryIsCreatedEmpty) {
  QTemporaryDir folder;
  ScreenDriver driver;
  driver.Expect("COGO History", [](Screen& screen) {
    auto& dialog = static_cast<CDlgResults&>(screen.Dialog());
    EXPECT_TRUE(dialog.TextField()->toPlainText().isEmpty());
    screen.Dialog().CancelButton()->click();
  });
  CDlgResults::ShowCogoHistory(folder.path());
  driver.Finish();
  EXPECT_TRUE(QFile::exists(folder.filePath("CogoCalcs.txt")));
  EXPECT_EQ(QFile(folder.filePath("CogoCalcs.txt")).size(), 0);
}

TEST(ResultsWindow, ALongFileShowsItsEndAndOpensAtTheLastLine) {
  QTemporaryDir folder;
  const QString path = folder.filePath("long.txt");
  QByteArray bytes;
  for (int line = 0; bytes.size() <= CDlgResults::kMaxShown; ++line)
    bytes += QByteArray::number(line).rightJustified(9, '0') + " \xB0 point\n";  // 8-bit text
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  ScreenDriver driver;
  driver.Expect("View File", [&](Screen& screen) {
    auto& dialog = static_cast<CDlgResults&>(screen.Dialog());
    const QString shown = dialog.TextField()->toPlainText();
    const QString whole = QString::fromLatin1(bytes);
    EXPECT_TRUE(shown.startsWith("(Only the end of the file is shown.)\n"));
    EXPECT_TRUE(shown.endsWith(whole.right(CDlgResults::kMaxShown)));
    EXPECT_EQ(shown.size(), CDlgResults::kMaxShown + QString("(Only the end of the file is shown.)\n").size());
    EXPECT_TRUE(shown.contains(QChar(0xB0)));
    QScrollBar* bar = dialog.TextField()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->maximum(), 0);
    screen.Dialog().CancelButton()->click();
  });
  CDlgResults::ViewFile(path);
  driver.Finish();
}

TEST(ResultsWindow, TheProgramsOwnUtf8TextIsShownAsWritten) {
  QTemporaryDir folder;
  QFile file(folder.filePath("CogoCalcs.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QString("Azimuth 45%100'00\"\r\n").arg(QChar(0xB0)).toUtf8());
  file.close();
  ScreenDriver driver;
  driver.Expect("COGO History", [](Screen& screen) {
    auto& dialog = static_cast<CDlgResults&>(screen.Dialog());
    EXPECT_EQ(dialog.TextField()->toPlainText(), QString("Azimuth 45%100'00\"\n").arg(QChar(0xB0)));
    EXPECT_TRUE(dialog.TextField()->font().bold());
    EXPECT_TRUE(dialog.TextField()->font().fixedPitch());
    // As large as the body text at every scale, never the toolkit's small default.
    EXPECT_EQ(dialog.TextField()->font().pixelSize(), theme::FixedFont().pixelSize());
    screen.Dialog().CancelButton()->click();
  });
  CDlgResults::ShowCogoHistory(folder.path());
  driver.Finish();
}

TEST(ResultsWindow, AFileOverTheViewLimitIsRefused) {
  QTemporaryDir folder;
  const QString path = folder.filePath("big.txt");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(CDlgResults::kMaxViewBytes + 1, 'x'));
  }
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().startsWith("The file is too large to view here"));
    screen.Tap("OK");
  });
  EXPECT_EQ(CDlgResults::ViewFile(path), IdCancel);
  driver.Finish();
}
