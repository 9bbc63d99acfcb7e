#include "ui/dialog.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/screen_driver.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/header.h"
#include "ui/static_text.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

/// An application with a key map (F1 "SIP", F2 "Positive", F3 "Negative"), a help folder and counters.
class TestApp : public CZUZezeApp {
 public:
  QString GetHelpFolder() const override { return helpFolder; }
  bool IsActionKey(KeyAction action, const QKeyEvent& key) const override {
    switch (action) {
      case KeyAction::Sip:
        return key.key() == Qt::Key_F1;
      case KeyAction::Positive:
        return key.key() == Qt::Key_F2;
      case KeyAction::Negative:
        return key.key() == Qt::Key_F3;
    }
    return false;
  }
  void NotifyDialogOpened() override { ++openDialogs; }
  void NotifyDialogClosed() override { --openDialogs; }
  int GetBatteryStatus(QString* text) override {
    if (text) *text = QStringLiteral("Battery at 55 %");
    return power;
  }
  void EditWithKeypad(QWidget* control, bool digitsOnly, int) override {
    keypadTarget = control;
    keypadDigits = digitsOnly;
  }
  bool OpenHelpPage(const QString& path) override {
    openedHelp = path;
    return true;
  }
  QString helpFolder;
  QString openedHelp;
  int openDialogs = 0;
  int power = 1;
  QWidget* keypadTarget = nullptr;
  bool keypadDigits = false;
};

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    SetApp(&app);
  }
  void TearDown() override { SetApp(nullptr); }
  TestApp app;
};

QRect Geometry(const QWidget* widget) { return widget ? widget->geometry() : QRect(); }

/// A dialog with two fields, that counts how it ended.
class TwoFields : public CKWDialog {
 public:
  TwoFields() {
    auto* form = AddForm();
    first = form->AddText(QStringLiteral("First"));
    second = form->AddText(QStringLiteral("Second"));
  }
  void OnCancel() override {
    ++cancels;
    CKWDialog::OnCancel();
  }
  CEditEx* first;
  CEditEx* second;
  int cancels = 0;
};

}  // namespace

TEST_F(DialogTest, AFormPutsItsLabelsAboveTheFieldsOnANarrowWindowAndBesideOnAWideOne) {
  CHiDpi::Program().SetScale(2);
  CForm form;
  CEditEx* name = form.AddText(QStringLiteral("Name"));
  auto* height = new CEditEx;
  form.AddRow(QStringLiteral("Reflectorless height"), height, QStringLiteral("m"));
  const QWidget* unit = form.findChild<QLabel*>("unit");
  form.show();
  for (const int width : {480, 1024}) {
    SCOPED_TRACE(width);
    form.resize(width, 400);
    QCoreApplication::processEvents();
    const bool above = width == 480;
    EXPECT_EQ(form.LabelFor(name)->geometry().bottom() <= name->mapTo(&form, QPoint(0, 0)).y(), above);
    EXPECT_EQ(form.LabelFor(height)->geometry().bottom() <= height->mapTo(&form, QPoint(0, 0)).y(), above);
    EXPECT_GE(height->width(), CHiDpi::Program().ScaleX(theme::kFieldWidth)) << "the value is not cut off";
    EXPECT_LE(height->mapTo(&form, QPoint(height->width(), 0)).x(), unit->mapTo(&form, QPoint(0, 0)).x());
  }
  // A value written with its unit shows the unit once; the label keeps its room for a bare number.
  const auto* unitLabel = static_cast<const QLabel*>(unit);
  EXPECT_EQ(unitLabel->text(), "m");
  const int fieldWidth = height->width();
  height->SetText(QStringLiteral("1.500m"));
  QCoreApplication::processEvents();
  EXPECT_EQ(unitLabel->text(), "");
  EXPECT_EQ(height->width(), fieldWidth);
  height->setText(QStringLiteral("2"));
  EXPECT_EQ(unitLabel->text(), "m");
  // An angle written in degrees, minutes and seconds carries its degree sign within; its field ends where the
  // distance field ends, whichever unit shows.
  auto* direction = new CEditEx;
  form.AddRow(QStringLiteral("Backsight azimuth"), direction, QStringLiteral("°"));
  const QList<QLabel*> units = form.findChildren<QLabel*>("unit");
  const QLabel* degrees = units.last();
  for (const auto& [text, shown] : {std::pair{"12°30'00\"", ""}, {"12.5°", ""}, {"12.5", "°"}}) {
    direction->setText(QString::fromUtf8(text));
    QCoreApplication::processEvents();
    EXPECT_EQ(degrees->text(), QString::fromUtf8(shown)) << text;
    EXPECT_EQ(direction->mapTo(&form, QPoint(direction->width(), 0)).x(),
              height->mapTo(&form, QPoint(height->width(), 0)).x());
  }
  // A field without a unit ends there too, added before the units or after them.
  auto* code = new CEditEx;
  form.AddRow(QStringLiteral("Code"), code);
  QCoreApplication::processEvents();
  for (const CEditEx* plain : {name, code})
    EXPECT_EQ(plain->mapTo(&form, QPoint(plain->width(), 0)).x(), height->mapTo(&form, QPoint(height->width(), 0)).x());
  CHiDpi::Program().SetScale(1);
}

TEST_F(DialogTest, AReadOutNumberStaysBesideItsLabelOnANarrowFormAndHidesWithItsRow) {
  CHiDpi::Program().SetScale(2);
  CForm form;
  CEditEx* name = form.AddText(QStringLiteral("Name"));
  CStaticEx* northing = form.AddValue(Text{1, "Northing"});
  CStaticEx* tilt = form.AddValue(Text{2, "Tilt"}, QStringLiteral("m"));
  northing->setText(QStringLiteral("1010.000m"));
  form.show();
  const auto centre = [&form](const QWidget* widget) { return widget->mapTo(&form, widget->rect().center()); };
  // Narrow, wide, and narrow again: the label moves back and forth without getting lost.
  for (const int width : {480, 1024, 480}) {
    SCOPED_TRACE(width);
    form.resize(width, 400);
    QCoreApplication::processEvents();
    for (CStaticEx* value : {northing, tilt}) {
      const QLabel* label = form.LabelFor(value);
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->isVisible());
      const QRect valueBox(value->mapTo(&form, QPoint(0, 0)), value->size());
      EXPECT_TRUE(valueBox.top() <= centre(label).y() && centre(label).y() <= valueBox.bottom())
          << "on the label's line";
      EXPECT_LT(centre(label).x(), value->mapTo(&form, QPoint(0, 0)).x());
    }
    EXPECT_EQ(form.LabelFor(name)->geometry().bottom() <= name->mapTo(&form, QPoint(0, 0)).y(), width == 480);
    form.SetRowVisible(northing, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(northing->isVisible());
    EXPECT_FALSE(form.LabelFor(northing)->isVisible());
    form.SetRowVisible(northing, true);
  }
  // A row hidden on the narrow form stays hidden, label and all, when the form grows wide.
  form.SetRowVisible(northing, false);
  form.resize(1024, 400);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.LabelFor(northing)->isVisible());
  CHiDpi::Program().SetScale(1);
}

TEST_F(DialogTest, PlacesTheBottomButtonsByMode) {
  // Unscaled, 240 pixels wide: the unit is 40; at 800 it is capped at 120.
  const struct {
    ButtonMode mode;
    int width;
    QRect ok, extra, cancel;
  } cases[] = {
      {ButtonMode::OkCancel, 240, {1, 207, 119, 32}, {}, {121, 207, 118, 32}},
      {ButtonMode::OkCancel, 800, {1, 207, 359, 32}, {}, {361, 207, 438, 32}},
      {ButtonMode::ThreeEqual, 240, {1, 207, 79, 32}, {81, 207, 79, 32}, {161, 207, 78, 32}},
      {ButtonMode::ThreeWideSides, 240, {1, 207, 96, 32}, {98, 207, 48, 32}, {147, 207, 92, 32}},
      {ButtonMode::CancelOnly, 240, {}, {}, {1, 207, 238, 32}},
      {ButtonMode::OkOnly, 240, {1, 207, 238, 32}, {}, {}},
  };
  for (const auto& c : cases) {
    CKWDialog dialog;
    dialog.SetButtonMode(c.mode);
    dialog.resize(c.width, 240);
    dialog.ShowModeless(true);
    EXPECT_EQ(Geometry(dialog.OkButton()), c.ok) << static_cast<int>(c.mode) << " at " << c.width;
    EXPECT_EQ(Geometry(dialog.ExtraButton()), c.extra) << static_cast<int>(c.mode) << " at " << c.width;
    EXPECT_EQ(Geometry(dialog.CancelButton()), c.cancel) << static_cast<int>(c.mode) << " at " << c.width;
    QRect body(0, 0, c.width, 240);
    dialog.LayoutFrame(body);
    EXPECT_EQ(body, QRect(0, 20, c.width, 240 - 20 - 32));
    dialog.DestroyModeless();
  }
}

TEST_F(DialogTest, CancelTakesTheWholeRowWhileOkIsHiddenAndGivesItBackWhenOkShows) {
  CKWDialog dialog;
  dialog.SetButtonMode(ButtonMode::OkCancel);
  dialog.resize(240, 240);
  dialog.ShowModeless(true);
  // Hidden and shown both before and after the window is up; the mode set again in between, as a screen
  // that switches views does.
  for (int round = 0; round < 2; ++round) {
    dialog.OkButton()->setVisible(false);
    EXPECT_EQ(Geometry(dialog.CancelButton()), QRect(1, 207, 238, 32));
    dialog.SetButtonMode(ButtonMode::OkCancel);
    dialog.OkButton()->setVisible(true);
    EXPECT_EQ(Geometry(dialog.OkButton()), QRect(1, 207, 119, 32));
    EXPECT_EQ(Geometry(dialog.CancelButton()), QRect(121, 207, 118, 32));
    dialog.HideModeless();
  }
}

TEST_F(DialogTest, ThreeButtonModeSetAfterTheWindowExistsHasNoMiddleButton) {
  CKWDialog dialog;
  dialog.resize(240, 240);
  dialog.ShowModeless(true);
  dialog.SetButtonMode(ButtonMode::ThreeEqual);
  EXPECT_EQ(dialog.ExtraButton(), nullptr);
  EXPECT_EQ(Geometry(dialog.CancelButton()).x(), 81);  // x0 + 2u
}

TEST_F(DialogTest, BackModeHasOneButtonThatCancels) {
  ScreenDriver driver;
  CKWDialog dialog;
  dialog.SetButtonMode(ButtonMode::Back);
  driver.Expect("CKWDialog", [](Screen& screen) {
    EXPECT_EQ(screen.Buttons(), QStringList{"Back"});
    screen.Tap("Back");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  EXPECT_EQ(dialog.CancelButton()->IconId(), 2744);
}

TEST_F(DialogTest, EscapeNeverClosesButTheNegativeKeyDoes) {
  ScreenDriver driver;
  TwoFields dialog;
  driver.Expect("CKWDialog", [](Screen& screen) {
    screen.Press(Qt::Key_Escape);
    EXPECT_TRUE(screen.Dialog().isVisible());
    screen.Press(Qt::Key_F3);
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(DialogTest, PositiveKeyAccepts) {
  ScreenDriver driver;
  CKWDialog dialog;
  driver.Expect("CKWDialog", [](Screen& screen) { screen.Press(Qt::Key_F2); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
}

TEST_F(DialogTest, EnterMovesToTheNextFieldAndPressesAFocusedButton) {
  ScreenDriver driver;
  TwoFields dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.first->setFocus();
    screen.Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);
    dialog.OkButton()->setFocus();
    screen.Press(Qt::Key_Return);
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
}

TEST_F(DialogTest, AKeyThatNoControlTakesIsPreTranslatedOnce) {
  // A dialog whose pre-translation acts on F5 and leaves it to the controls.
  class CountingKeys : public TwoFields {
   public:
    bool PreTranslateKey(QKeyEvent& key) override {
      if (key.key() != Qt::Key_F5) return TwoFields::PreTranslateKey(key);
      ++f5;
      return false;
    }
    int f5 = 0;
  };
  ScreenDriver driver;
  CountingKeys dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.first->setFocus();
    screen.Press(Qt::Key_F5);
    EXPECT_EQ(dialog.f5, 1) << "the field ignores F5, which climbs to the dialog";
    screen.Press(Qt::Key_F5);
    EXPECT_EQ(dialog.f5, 2);
    screen.Press(Qt::Key_F3);
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
}

TEST_F(DialogTest, OffersTheHelpIconOnlyForAnInstalledPage) {
  QTemporaryDir folder;
  app.helpFolder = folder.path();
  std::ofstream(folder.filePath("Keypad.htm").toStdString()) << "<html></html>";

  CKWDialog without;
  without.SetHelpTopic(QStringLiteral("Missing.htm"));
  without.ShowModeless(true);
  EXPECT_TRUE(without.HelpTopic().isEmpty());
  EXPECT_FALSE(without.Header()->TapFlags() & static_cast<int>(HeaderTap::Help));

  CKWDialog with;
  with.SetHelpTopic(QStringLiteral("Keypad.htm"));
  with.resize(240, 240);
  with.ShowModeless(true);
  EXPECT_EQ(with.HelpTopic(), folder.filePath("Keypad.htm"));
  // Help is the rightmost icon; a tap on its right edge still counts.
  EXPECT_EQ(with.TapHeader(QPoint(239, 5)), static_cast<int>(HeaderTap::Help));
  EXPECT_EQ(app.openedHelp, folder.filePath("Keypad.htm"));
}

TEST_F(DialogTest, AProgramWithoutACalculatorOffersNone) {
  CKWDialog dialog;
  dialog.resize(240, 240);
  dialog.ShowModeless(true);
  EXPECT_FALSE(dialog.Header()->TapFlags() & static_cast<int>(HeaderTap::Calculator));
  EXPECT_TRUE(dialog.Header()->TapFlags() & static_cast<int>(HeaderTap::Keyboard));
  dialog.HideModeless();
}

TEST_F(DialogTest, APageNamedWhileTheScreenSetsItselfUpIsOfferedToo) {
  QTemporaryDir folder;
  app.helpFolder = folder.path();
  std::ofstream(folder.filePath("Keypad.htm").toStdString()) << "<html></html>";
  struct NamesItsPageLate : CKWDialog {
    void OnInitDialog() override {
      SetHelpTopic(QStringLiteral("Keypad.htm"));
      CKWDialog::OnInitDialog();
    }
  } dialog;
  dialog.ShowModeless(true);
  EXPECT_TRUE(dialog.Header()->TapFlags() & static_cast<int>(HeaderTap::Help));
  dialog.SetHelpTopic(QStringLiteral("Missing.htm"));
  EXPECT_FALSE(dialog.Header()->TapFlags() & static_cast<int>(HeaderTap::Help));
}

TEST_F(DialogTest, APageThatDisappearsAfterwardsIsReported) {
  QTemporaryDir folder;
  app.helpFolder = folder.path();
  const QString page = folder.filePath("Gone.htm");
  std::ofstream(page.toStdString()) << "x";
  CKWDialog dialog;
  dialog.SetHelpTopic(QStringLiteral("Gone.htm"));
  QFile::remove(page);
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "This screen's help page is not installed.");
    screen.Tap("OK");
  });
  dialog.ShowHelp();
  EXPECT_TRUE(app.openedHelp.isEmpty());
}

TEST_F(DialogTest, HeaderLaysItsIconsOutFromTheRight) {
  CKWHeader header;
  header.resize(320, 20);
  header.SetTapFlags(2 | 4 | 8 | 16 | 32);
  ASSERT_EQ(header.ZoneCount(), 5);
  // 16 by 16 icons, 17 apart from the right edge, 2 down: the battery is the leftmost at 235 to 251.
  const int order[] = {2, 4, 8, 16, 32};
  for (int i = 0; i < 5; ++i) {
    const CKWHeader::Zone& zone = header.ZoneAt(i);
    EXPECT_EQ(zone.flag, order[i]);
    EXPECT_EQ(zone.icon, QRect(320 - 17 * (i + 1), 2, 16, 16));
    // The tap zone takes the icon's step and the strip's height.
    EXPECT_EQ(zone.right, 320 - 17 * i - 1);
    EXPECT_EQ(zone.top, 0);
    EXPECT_EQ(zone.bottom, 19);
    if (i < 4) {
      EXPECT_EQ(zone.left, zone.icon.left());
    }
  }
  EXPECT_EQ(header.ZoneAt(4).left, 251 - 39) << "the leftmost zone is a finger wide";
  EXPECT_EQ(header.HitTest(251, 19), 32);  // right and bottom edges included
  EXPECT_EQ(header.HitTest(252, 0), 16);   // and the keyboard's left and top ones
  EXPECT_EQ(header.HitTest(212, 5), 32);
  EXPECT_EQ(header.HitTest(211, 5), 0);
  EXPECT_EQ(header.HitTest(240, 20), 0);
  header.SetTitle(QString(80, QLatin1Char('W')));
  EXPECT_TRUE(header.IsTitleClipped());
  EXPECT_LE(header.TitleRect().right(), header.ZoneAt(4).icon.left());

  header.SetTapFlags(4);
  EXPECT_EQ(header.HitTest(319, 5), 4);  // without help the calculator sits at the right edge
  EXPECT_EQ(header.ZoneAt(0).left, 280) << "alone, it is a finger wide too";

  // At twice the scale the icons are 32 pixels, 34 apart, and each tap zone is the whole 40-pixel strip high.
  CHiDpi::Program().SetScale(2);
  header.resize(960, 40);
  header.SetTapFlags(2 | 4 | 8 | 16 | 32);
  for (int i = 0; i < 5; ++i) {
    const CKWHeader::Zone& zone = header.ZoneAt(i);
    EXPECT_EQ(zone.icon, QRect(960 - 34 * (i + 1), 4, 32, 32));
    EXPECT_EQ(zone.right - zone.left + 1, i < 4 ? 34 : 40);
    EXPECT_EQ(zone.bottom - zone.top + 1, 40);
    if (i > 0) {
      EXPECT_EQ(zone.right + 1, header.ZoneAt(i - 1).left) << "neighbours touch";
    }
  }
}

TEST_F(DialogTest, TheDesktopIconNeverLosesTheProgramWhereNoIconCanBringItBack) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "the system has a notification area";
  struct Frame : CZUZezeMainFrame {
    QWidget window;
    int icons = 0;
    QWidget* Window() override { return &window; }
    void SetNotifyIcon(bool on) override { icons += on ? 1 : 0; }
  } frame;
  struct WithFrame : TestApp {
    CZUZezeMainFrame* frame = nullptr;
    CZUZezeMainFrame* GetMainFrame() override { return frame; }
  } withFrame;
  withFrame.frame = &frame;
  SetApp(&withFrame);
  frame.window.show();
  CKWDialog dialog;
  dialog.ShowModeless(true);
  const CKWHeader& header = *dialog.Header();
  int desktop = -1;
  for (int i = 0; i < header.ZoneCount(); ++i)
    if (header.ZoneAt(i).flag == static_cast<int>(HeaderTap::Desktop)) desktop = i;
  ASSERT_GE(desktop, 0);
  const CKWHeader::Zone& zone = header.ZoneAt(desktop);
  EXPECT_EQ(dialog.TapHeader({(zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2}),
            static_cast<int>(HeaderTap::Desktop));
  EXPECT_FALSE(frame.window.isMinimized()) << "no notification area: the program stays";
  EXPECT_EQ(frame.icons, 0);
  dialog.HideModeless();
  SetApp(&app);
}

TEST_F(DialogTest, BatteryIconFollowsThePowerFlag) {
  const struct { int flag, icon; } cases[] = {{1, 2796}, {2, 3214}, {8, 3216}, {4, 3215}, {255, 3215}};
  CKWHeader header;
  for (const auto& c : cases) {
    header.SetBatteryIcon(c.flag);
    EXPECT_EQ(header.BatteryIcon(), c.icon) << c.flag;
  }
}

TEST_F(DialogTest, BatteryTapShowsTheStatusWithoutABatteryIconOfItsOwn) {
  CKWDialog dialog;
  dialog.resize(240, 240);
  dialog.SetHelpTap(false);
  dialog.SetCalculatorTap(false);
  dialog.SetDesktopTap(false);
  dialog.SetKeypadTap(false);
  ScreenDriver driver;
  driver.Expect("CKWDialog", [](Screen&) {});
  driver.Expect("Battery Status", [](Screen& screen) {
    EXPECT_FALSE(screen.Dialog().HasBatteryTap());
    EXPECT_EQ(screen.Message(), "Battery at 55 %");
    screen.Tap("OK");
  });
  dialog.ShowModeless(true);
  EXPECT_TRUE(dialog.IsBatteryTimerRunning());
  const CKWHeader& header = *dialog.Header();
  ASSERT_GT(header.ZoneCount(), 0);
  const auto& battery = header.ZoneAt(header.ZoneCount() - 1);
  EXPECT_EQ(battery.flag, 32) << "the battery is the leftmost icon";
  EXPECT_EQ(dialog.TapHeader(QPoint(battery.left + 8, 10)), 32);
  dialog.HideModeless();
  EXPECT_FALSE(dialog.IsBatteryTimerRunning());
}

TEST_F(DialogTest, KeypadEditsTheFieldThatHadTheFocus) {
  ScreenDriver driver;
  TwoFields dialog;
  dialog.second->SetDigitsOnly(true);
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.second->setFocus();
    screen.Press(Qt::Key_F1);
    screen.Tap("Cancel");
  });
  dialog.DoModal();
  EXPECT_EQ(app.keypadTarget, dialog.second);
  EXPECT_TRUE(app.keypadDigits);
}

namespace {
class EndsWhileInitialising : public CKWDialog {
  void OnInitDialog() override { EndDialog(7); }
};
class DeletesItself : public CKWDialog {
 public:
  explicit DeletesItself(bool* deleted) : m_deleted(deleted) {}
  ~DeletesItself() override { *m_deleted = true; }
  void OnCancel() override { delete this; }
  bool* m_deleted;
};
class CountsCancel : public CKWDialog {
 public:
  void OnCancel() override { ++cancels; }
  int cancels = 0;
};
}  // namespace

TEST_F(DialogTest, ADialogMayEndItselfWhileItInitialises) {
  ScreenDriver driver;  // no screen may open
  EndsWhileInitialising dialog;
  EXPECT_EQ(dialog.DoModal(), 7);
  EXPECT_EQ(app.openDialogs, 0);
}

TEST_F(DialogTest, AModelessDialogThatEndsWhileItInitialisesStaysHiddenAndIdle) {
  EndsWhileInitialising dialog;
  EXPECT_TRUE(dialog.ShowModeless(true));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.IsBatteryTimerRunning());
  EXPECT_EQ(app.openDialogs, 0);
  dialog.ShowModeless(true);  // shown again by its owner, it runs as usual
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.IsBatteryTimerRunning());
  dialog.HideModeless();
  EXPECT_EQ(app.openDialogs, 0);
}

TEST_F(DialogTest, AModelessDialogMayDeleteItselfFromItsHandler) {
  bool deleted = false;
  auto* dialog = new DeletesItself(&deleted);
  dialog->ShowModeless(true);
  EXPECT_EQ(app.openDialogs, 1);
  QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app.openDialogs, 0);
}

TEST_F(DialogTest, TheCloseButtonDoesNotRunCancel) {
  ScreenDriver driver;
  CountsCancel dialog;
  driver.Expect("CKWDialog", [](Screen& screen) { screen.Dialog().close(); });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  EXPECT_EQ(dialog.cancels, 0);
}

TEST_F(DialogTest, OpenAndCloseNoticesStayInStep) {
  CKWDialog dialog;
  dialog.ShowModeless(true);
  dialog.ShowModeless(true);
  EXPECT_EQ(app.openDialogs, 1);
  dialog.HideModeless();
  dialog.DestroyModeless();
  EXPECT_EQ(app.openDialogs, 0);
  ScreenDriver driver;
  driver.Expect("CKWDialog", [](Screen& screen) { screen.Tap("OK"); });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  EXPECT_EQ(app.openDialogs, 0);
}

TEST_F(DialogTest, TheDriverFailsOnAnUnexpectedScreen) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScreenDriver driver;
        CKWDialog dialog;
        dialog.SetTitle(QStringLiteral("Stake Point"));
        EXPECT_EQ(dialog.DoModal(), IdFailed);
      },
      "unexpected screen CKWDialog \"Stake Point\"");
  EXPECT_NONFATAL_FAILURE(
      {
        ScreenDriver driver;
        driver.Expect("CPrompt", [](Screen&) {});
      },
      "the screen CPrompt never opened");
}

TEST_F(DialogTest, StaticTextKeepsItsBackgroundAndIgnoresTheSignOfItsSize) {
  CStaticEx label;
  const QColor background = label.BackColor();
  EXPECT_TRUE(label.SetFontSize(12));
  const int size = label.GetFontSize();
  EXPECT_TRUE(label.SetFontSize(-12));
  EXPECT_EQ(label.GetFontSize(), size);
  EXPECT_EQ(size, 12);
  EXPECT_TRUE(label.SetBold(true));
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(label.GetFontSize(), 12);
  EXPECT_EQ(label.GetTextExtent(), QSize(0, 0));
  EXPECT_GT(label.GetTextExtent(QStringLiteral("1234.567")).width(), 0);
  label.SetTextColor(Qt::red);
  EXPECT_EQ(label.BackColor(), background);
}

TEST_F(DialogTest, TheKeysPressOnlyAButtonThatIsThereAndEnabled) {
  // Dialogs that offer no OK: back-only, Cancel-only, OK hidden (a list opened only to look) or greyed.
  const struct {
    const char* name;
    ButtonMode mode;
    bool okHidden, okDisabled;
  } noOk[] = {{"back", ButtonMode::Back, false, false},
              {"cancel only", ButtonMode::CancelOnly, false, false},
              {"ok hidden", ButtonMode::OkCancel, true, false},
              {"ok greyed", ButtonMode::OkCancel, false, true},
              {"none", ButtonMode::None, false, false}};
  for (const auto& c : noOk) {
    ScreenDriver driver;
    TwoFields dialog;
    dialog.SetButtonMode(c.mode);
    driver.Expect("CKWDialog", [&](Screen& screen) {
      if (c.okHidden) dialog.OkButton()->hide();
      if (c.okDisabled) dialog.OkButton()->setEnabled(false);
      screen.Press(Qt::Key_F2);
      EXPECT_TRUE(dialog.isVisible()) << c.name;
      if (c.mode == ButtonMode::None) return dialog.done(IdCancel);
      screen.Press(Qt::Key_F3);
    });
    EXPECT_EQ(dialog.DoModal(), IdCancel) << c.name;
  }
  // A greyed Cancel is not pressed by its key either.
  ScreenDriver driver;
  TwoFields dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.CancelButton()->setEnabled(false);
    screen.Press(Qt::Key_F3);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.cancels, 0);
    screen.Press(Qt::Key_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
}

TEST_F(DialogTest, ACommandOfAButtonGreyedSinceItsTapDoesNothing) {
  ScreenDriver driver;
  TwoFields dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    // The tap is reported once the click has ended; the screen greys OK in between, as a lost fix does.
    dialog.OkButton()->click();
    dialog.OkButton()->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
}

TEST_F(DialogTest, TheKeysPressTheButtonsOfADialogThatLaysOutItsOwnRow) {
  class OwnRow : public CKWDialog {
   public:
    OwnRow() {
      SetButtonMode(ButtonMode::None);
      ok = new CBtn(Body());
      ok->Initialize(IdOk, 0, QStringLiteral("Done"));
      connect(ok, &CBtn::clicked, this, [this] { EndDialog(IdOk); });
      SetOwnButtons(ok, nullptr);
    }
    CBtn* ok;
  };
  ScreenDriver driver;
  OwnRow dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.ok->setEnabled(false);
    screen.Press(Qt::Key_F2);
    screen.Press(Qt::Key_F3);  // the dialog has no Cancel of its own to press
    EXPECT_TRUE(dialog.isVisible());
    dialog.ok->setEnabled(true);
    screen.Press(Qt::Key_F2);
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
}

TEST_F(DialogTest, StaticTextShowsANameWithAngleBracketsAsItStands) {
  // A point, file or surface name can hold what looks like markup; the message shows it letter by letter.
  for (const QString& shown : {QStringLiteral("<b>P1</b> stored"), QStringLiteral("<h1>Top</h1>"),
                               QStringLiteral("File <img src=x> not found")}) {
    CStaticEx label;
    label.setText(shown);
    EXPECT_GE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
  }
}
