// The receiver's tools on a scripted receiver of a family whose driver is not in the program: the command
// console, the GLONASS bias, the raw-data logging dialog and the receiver's file list.
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/command_console.h"
#include "gnss/ui/file_list.h"
#include "gnss/ui/glonass_bias.h"
#include "gnss/ui/raw_logging_dialog.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "support/scripted_receiver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/texts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

template <typename Condition>
bool RunUntil(Condition done) {
  QDeadlineTimer guard(10000);
  while (!done() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

/// The bytes the driver wrote, once they have all come.
QByteArray Written(ScriptedPort& port, int count) {
  QByteArray bytes;
  RunUntil([&] {
    bytes += port.Take();
    return bytes.size() >= count;
  });
  return bytes;
}

/// A manager connected to the scripted receiver on COM3, and the clock sped up for the pauses.
struct Connected : ::testing::Test {
  void SetUp() override {
    Clock::SetSpeed(1000);
    ASSERT_EQ(ConnectScriptedReceiver(manager, answers), 1);
    port.Take();
  }
  void TearDown() override { Clock::SetSpeed(1); }
  ScriptedAnswers answers;
  ScriptedPort port;
  G2 manager;
};

}  // namespace

TEST_F(Connected, TheConsoleSendsCommandsWithCrLfShowsTheAnswersAndKeepsItsHistory) {
  QTemporaryDir folder;
  QFile script(folder.filePath("setup.txt"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("one\r\ntwo\nthree\n");
  script.close();
  const int stopsBefore = answers.outputStops;
  CGPSDlgTerminal console(manager, folder.path());
  ScreenDriver driver;
  driver.Expect("CGPSDlgTerminal", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgTerminal&>(screen.Dialog());
    EXPECT_EQ(answers.outputStops, stopsBefore + 1);
    CComboEx* command = dialog.CommandList();
    command->setFocus();
    command->setEditText("abc");
    QTest::keyClick(command->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Written(port, 5).toHex(' '), "61 62 63 0d 0a");
    command->setEditText("\r\n");
    dialog.SendCommand(command->currentText());
    dialog.SendCommand("ABC");
    EXPECT_EQ(Written(port, 5), "ABC\r\n") << "nothing for CR LF alone";
    EXPECT_EQ(dialog.History(), QStringList{"ABC"});

    port.Send("$PSTATUS,OK*00\r\n");
    ASSERT_TRUE(RunUntil([&] { return dialog.LogText() == "$PSTATUS,OK*00"; })) << dialog.LogText().toStdString();
    port.Send("DONE\r\n");
    ASSERT_TRUE(RunUntil([&] { return dialog.LogText() == "$PSTATUS,OK*00\r\nDONE"; }));
    EXPECT_TRUE(answers.Frames().isEmpty()) << "the parser gets no frames while the console is open";
    EXPECT_EQ(dialog.Log()->toPlainText(), "$PSTATUS,OK*00\nDONE");

    ASSERT_TRUE(dialog.ImportScript(folder.filePath("setup.txt")));
    EXPECT_EQ(Written(port, 16), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(dialog.History(), (QStringList{"three", "two", "one", "ABC"}));
    EXPECT_FALSE(dialog.ImportScript(folder.filePath("gone.txt")));
    EXPECT_TRUE(port.Take().isEmpty());
    screen.Tap(dialog.CancelButton()->text());
  });
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_TRUE(prompt.Message().contains("gone.txt")) << prompt.Message().toStdString();
    prompt.Tap(prompt.Buttons().last());
  });
  console.DoModal();
  driver.Finish();
  EXPECT_GE(answers.outputStarts, 1);
  port.Send("$GPGGA,AFTER*00\r\n");
  EXPECT_TRUE(RunUntil([&] { return !answers.Frames().isEmpty(); })) << "the driver parses again";

  driver.Expect("CGPSDlgTerminal", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgTerminal&>(screen.Dialog());
    EXPECT_EQ(dialog.History(), (QStringList{"three", "two", "one", "ABC"}));
    EXPECT_EQ(dialog.Log()->toPlainText(), "$PSTATUS,OK*00\nDONE");
    screen.Tap(dialog.ExtraButton()->text());
    EXPECT_TRUE(dialog.LogText().isEmpty());
    screen.Tap(dialog.CancelButton()->text());
  });
  console.DoModal();
  driver.Finish();
}

TEST_F(Connected, TheGlonassBiasShowsTheManualValueOnlyForManualAndSendsTheChoice) {
  answers.biasKind = CGPSDlgGlonassBias::kManual;
  answers.biasValue = 0.12345;
  ScreenDriver driver;
  driver.Expect("CGPSDlgGlonassBias", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgGlonassBias&>(screen.Dialog());
    EXPECT_EQ(dialog.KindList()->currentText(), "Manual");
    EXPECT_EQ(dialog.ValueField()->text(), "0.1235");
    EXPECT_TRUE(dialog.ValueField()->isVisibleTo(&dialog));
    // A text that is no number is told and stays for mending, and OK waits for it, with nothing sent; so does
    // an emptied value, which is no value and never 0.
    for (const char* typed : {"abc", "nan", "1e999", ""}) {
      QTest::keyClick(screen.Focus(CLoadStr(text::GlonassBiasValue)), Qt::Key_Backspace);
      screen.TypeHere(typed);
      dialog.OkButton()->click();
      QCoreApplication::processEvents();
      EXPECT_TRUE(dialog.isVisible()) << typed;
      EXPECT_EQ(dialog.ValueField()->text(), typed);
      EXPECT_EQ(dialog.focusWidget(), dialog.ValueField()) << typed;
      EXPECT_EQ(dialog.ManualValue(), 0.12345) << typed;
      EXPECT_TRUE(answers.biasWritten.empty()) << typed;
    }
    screen.Type(CLoadStr(text::GlonassBiasValue), "0.25");
    dialog.KindList()->setCurrentIndex(CGPSDlgGlonassBias::kOff);
    emit dialog.KindList()->SelectionChanged(CGPSDlgGlonassBias::kOff);
    EXPECT_FALSE(dialog.ValueField()->isVisibleTo(&dialog));
    screen.Tap(dialog.OkButton()->text());
  });
  for (const char* typed : {"abc", "nan", "1e999"})
    driver.Expect("CPrompt", [typed](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), QSprintf(text::TypedNotANumber, QString::fromLatin1(typed)));
      prompt.Tap(prompt.Buttons().last());
    });
  CGPSDlgGlonassBias bias(*manager.Driver());
  EXPECT_EQ(bias.DoModal(), IdOk);
  driver.Finish();
  ASSERT_EQ(answers.biasWritten.size(), 1U);
  EXPECT_EQ(answers.biasWritten[0], std::make_pair(0, 0.25)) << "off, with the manual value passed along";

  // A refused setting is told and the dialog closes all the same; an unread one closes it unsent.
  answers.biasWriteResult = 0;
  driver.Expect("CGPSDlgGlonassBias", [](Screen& screen) { screen.Tap(screen.Dialog().OkButton()->text()); })
      .Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::GlonassBiasNotSet));
        prompt.Tap(prompt.Buttons().last());
      });
  EXPECT_EQ(CGPSDlgGlonassBias(*manager.Driver()).DoModal(), IdOk);
  answers.biasReadResult = 0;
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::GlonassBiasNotRead));
    prompt.Tap(prompt.Buttons().last());
  });
  EXPECT_EQ(CGPSDlgGlonassBias(*manager.Driver()).DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(answers.biasWritten.size(), 2U);
}

namespace {

/// A receiver that logs into names of eight characters at ten intervals, lists and deletes its files,
/// formats its storage and keeps no logging state of its own.
void LoggingReceiver(G2& manager) {
  structG2Model& model = manager.Config().m_Model;
  model.maxLogNameLength = 8;
  model.logIntervals = "01111111111";
  model.logFileList = 1;
  model.logFormat = 1;
  model.logDeleteOne = 1;
  model.logDeleteAll = 1;
  manager.Config().m_Profile.RawLoggingRate = 0.3;
}

void TellOk(ScreenDriver& driver, const Text& message) {
  driver.Expect("CPrompt", [&message](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(message));
    prompt.Tap(prompt.Buttons().last());
  });
}

}  // namespace

TEST_F(Connected, LoggingChecksTheNameStartsStopsAndKeepsTheStateInTheProfile) {
  LoggingReceiver(manager);
  answers.files = {{"OLD_1.T02"}};
  int saves = 0;
  ScreenDriver driver;
  driver.Expect("CGPSDlgLogCtrl", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgLogCtrl&>(screen.Dialog());
    EXPECT_EQ(dialog.IntervalList()->count(), 10);
    EXPECT_EQ(dialog.IntervalList()->GetSelectedData(), 200) << "the nearest to 0.3 s";
    EXPECT_FALSE(dialog.AutoStartCheck()->isVisibleTo(&dialog));
    dialog.IntervalList()->setCurrentIndex(5);  // 5 s
    emit dialog.IntervalList()->SelectionChanged(5);
    EXPECT_EQ(manager.Config().m_Profile.RawLoggingRate, 5.0);
    const struct {
      const char* name;
      const Text& told;
      int selectedFrom;
    } refused[] = {
        {"day 1", text::LogNameCharacters, 3}, {"", text::LogNameEmpty, -1}, {"old_1", text::LogNameExists, -1}};
    for (const auto& [name, told, selectedFrom] : refused) {
      if (*name)
        screen.Type(CLoadStr(text::LogName), name);
      else
        dialog.NameField()->clear();
      TellOk(driver, told);
      screen.Tap(CLoadStr(text::LogStart));
      EXPECT_EQ(dialog.NameField()->selectionStart(), selectedFrom) << name;
      if (selectedFrom >= 0) {
        EXPECT_EQ(dialog.NameField()->selectedText(), " ");
      }
      EXPECT_FALSE(dialog.IsLogging());
    }
    EXPECT_EQ(answers.starts, 0);
    screen.Type(CLoadStr(text::LogName), "survey_01");
    EXPECT_EQ(dialog.NameField()->text(), "survey_0") << "the field holds the receiver's longest name";
    screen.Type(CLoadStr(text::LogName), "srv-01_a");
    screen.Tap(CLoadStr(text::LogStart));
    EXPECT_TRUE(dialog.IsLogging());
    EXPECT_EQ(dialog.StartStopButton()->text(), CLoadStr(text::LogStop));
    EXPECT_FALSE(dialog.NameField()->isEnabled());
    EXPECT_FALSE(dialog.IntervalList()->isEnabled());
    screen.Tap(screen.Dialog().CancelButton()->text());
  });
  CGPSDlgLogCtrl dialog(manager, [&] { ++saves; });
  dialog.DoModal();
  driver.Finish();
  EXPECT_EQ(answers.starts, 1);
  EXPECT_EQ(answers.startedName, "srv-01_a");
  EXPECT_EQ(answers.startedInterval, 5000);
  EXPECT_EQ(manager.Config().m_Profile.RawLoggingActive, 1);
  EXPECT_EQ(manager.Config().m_Profile.RawLoggingFilename, "srv-01_a");
  EXPECT_EQ(saves, 1);

  // Opened again, the profile says it logs; a stop that the receiver does not confirm is told, and the
  // state is cleared all the same.
  answers.stopResult = 0;
  driver.Expect("CGPSDlgLogCtrl", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgLogCtrl&>(screen.Dialog());
    EXPECT_TRUE(dialog.IsLogging());
    EXPECT_EQ(dialog.NameField()->text(), "srv-01_a");
    TellOk(driver, text::LogStopNotConfirmed);
    screen.Tap(CLoadStr(text::LogStop));
    EXPECT_FALSE(dialog.IsLogging());
    EXPECT_TRUE(dialog.NameField()->text().isEmpty());
    screen.Tap(screen.Dialog().CancelButton()->text());
  });
  CGPSDlgLogCtrl(manager, [&] { ++saves; }).DoModal();
  driver.Finish();
  EXPECT_EQ(answers.stops, 1);
  EXPECT_EQ(manager.Config().m_Profile.RawLoggingActive, 0);
  EXPECT_TRUE(manager.Config().m_Profile.RawLoggingFilename.isEmpty());
  EXPECT_EQ(saves, 2);
}

TEST_F(Connected, LoggingAsksBeforeAppendingAndBeforeALongIntervalWithTagging) {
  LoggingReceiver(manager);
  manager.Config().m_Model.logAppend = 1;
  manager.m_bOnPozTagging = 1;
  manager.Config().m_Profile.RawLoggingRate = 5;
  answers.files = {{"base.T02"}};
  ScreenDriver driver;
  driver.Expect("CGPSDlgLogCtrl", [&](Screen& screen) {
    screen.Type(CLoadStr(text::LogName), "BASE");
    // Going back to choose a shorter interval starts nothing.
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::LogPozTaggingInterval));
      prompt.Tap("Yes");
    });
    screen.Tap(CLoadStr(text::LogStart));
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); }).Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), CLoadStr(text::LogAppendQuestion));
      prompt.Tap("No");
    });
    screen.Tap(CLoadStr(text::LogStart));
    EXPECT_EQ(answers.starts, 0);
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("No"); }).Expect("CPrompt", [](Screen& prompt) {
      prompt.Tap("Yes");
    });
    screen.Tap(CLoadStr(text::LogStart));
    EXPECT_EQ(answers.starts, 1);
    screen.Tap(screen.Dialog().CancelButton()->text());
  });
  CGPSDlgLogCtrl(manager, {}).DoModal();
  driver.Finish();
}

TEST_F(Connected, AReceiverThatReportsItsStateIsAskedAndAMissingMediumLocksTheControls) {
  LoggingReceiver(manager);
  structG2Model& model = manager.Config().m_Model;
  model.logStateReported = 1;
  manager.Config().m_Profile.GNSSModel = 0x40002;
  const struct {
    int statusResult;
    const char* reported;
    const char* shown;
    bool locked;
  } cases[] = {
      {1, "flash1", "flash1", false},  // a log named so, by a status that was read
      {0, "no flash", "NO FLASH", true},
      {0, "sd-card", "NO SD-CARD", true},
      {1, "", "", false},
  };
  for (const auto& [statusResult, reported, shown, locked] : cases) {
    answers.statusResult = statusResult;
    answers.loggingName = reported;
    ScreenDriver driver;
    driver.Expect("CGPSDlgLogCtrl", [&](Screen& screen) {
      auto& dialog = static_cast<CGPSDlgLogCtrl&>(screen.Dialog());
      EXPECT_EQ(dialog.NameField()->text(), shown) << reported;
      EXPECT_EQ(dialog.StartStopButton()->isEnabled(), !locked) << reported;
      EXPECT_EQ(dialog.NameField()->isReadOnly(), locked) << reported;
      EXPECT_FALSE(dialog.FormatButton()->isEnabled());
      screen.Tap(screen.Dialog().CancelButton()->text());
    });
    CGPSDlgLogCtrl(manager, {}).DoModal();
    driver.Finish();
  }
  EXPECT_GE(answers.statusQueries, 4);
  EXPECT_EQ(manager.Config().m_Profile.RawLoggingActive, 0) << "the receiver keeps the state";
}

TEST_F(Connected, TheStorageTimerShowsTheReportedFreeSpace) {
  LoggingReceiver(manager);
  answers.totalKB = 512000;
  answers.freeKB = 20480;
  ScreenDriver driver;
  driver.Expect("CGPSDlgLogCtrl", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgLogCtrl&>(screen.Dialog());
    ASSERT_TRUE(RunUntil([&] { return dialog.FreeLabel(1)->text() == "20480 KB"; }));
    EXPECT_EQ(dialog.FreeLabel(0)->text(), "512000 KB");
    answers.storageResult = 0;
    dialog.OnTimer();
    EXPECT_EQ(dialog.FreeLabel(1)->text(), CLoadStr(text::LogFreeUnknown));
    screen.Tap(screen.Dialog().CancelButton()->text());
  });
  CGPSDlgLogCtrl(manager, {}).DoModal();
  driver.Finish();
}

TEST_F(Connected, TheFileListShowsEmptyCellsForWhatTheReceiverDoesNotGiveAndDeletes) {
  LoggingReceiver(manager);
  answers.files = {{"A.T02", QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7), Qt::UTC), 1200},
                   {"B.T02", GpsEpoch(), -1},
                   {"C.T02", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC), 30}};
  ScreenDriver driver;
  driver.Expect("CGPSDlgLogView", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgLogView&>(screen.Dialog());
    ASSERT_EQ(screen.RowCount(), 3);
    EXPECT_EQ(screen.Row(1)[1], "1200 KB");
    EXPECT_EQ(screen.Row(1)[3], "09:05:07");
    EXPECT_EQ(screen.Row(2), (QStringList{"B.T02", "", "", ""}));
    TellOk(driver, text::FileListOneRow);
    dialog.Grid()->SetSelectedRow(-1);
    screen.Tap(CLoadStr(text::FileListDelete));
    dialog.Grid()->SetSelectedRow(2);
    driver.Expect("CPrompt", [](Screen& prompt) {
      EXPECT_EQ(prompt.Message(), "Delete the file B.T02?");
      prompt.Tap("Yes");
    });
    screen.Tap(CLoadStr(text::FileListDelete));
    EXPECT_EQ(screen.RowCount(), 2);
    manager.Config().m_Profile.RawLoggingActive = 1;
    TellOk(driver, text::FileListLogging);
    screen.Tap("Delete All");
    manager.Config().m_Profile.RawLoggingActive = 0;
    driver.Expect("CPrompt", [](Screen& prompt) { prompt.Tap("Yes"); });
    screen.Tap("Delete All");
    EXPECT_EQ(screen.RowCount(), 0);
    screen.Tap(dialog.CancelButton()->text());
  });
  CGPSDlgLogView(manager).DoModal();
  driver.Finish();
  ASSERT_EQ(answers.deleted.size(), 2U);
  EXPECT_EQ(answers.deleted[0], std::make_pair(QByteArray("B.T02"), 1));
  EXPECT_EQ(answers.deleted[1], std::make_pair(QByteArray("*"), -1));

  answers.listResult = 0;
  TellOk(driver, text::FileListNotRead);
  EXPECT_EQ(CGPSDlgLogView(manager).DoModal(), IdOk);
  driver.Finish();
}
