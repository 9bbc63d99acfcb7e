#include "ui/edit.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

/// A dialog whose first field shows a message box when it commits, as a coincidence check does.
class Coordinates : public CKWDialog {
 public:
  Coordinates() {
    auto* form = AddForm();
    northing = form->AddDistance({63999, "Northing"});
    easting = form->AddDistance({63998, "Easting"});
    connect(northing, &CEditEx::Committed, this, [this](const QString& text) {
      commits.append(text);
      if (warn) {
        CPrompt prompt(QStringLiteral("Check"), 4);
        prompt.ShowMessage(QStringLiteral("Point 12 has these coordinates."));
      }
    });
  }
  void OnOK() override {
    okSaw = commits;
    CKWDialog::OnOK();
  }
  CEditEx* northing;
  CEditEx* easting;
  QStringList commits, okSaw;
  bool warn = false;
};

/// An application with a key map and a recall pop-up of two items; it picks `chooseItem` from the pop-up.
class RecallApp : public CZUZezeApp {
 public:
  bool IsActionKey(KeyAction action, const QKeyEvent& key) const override {
    return action == KeyAction::Positive && key.key() == Qt::Key_F2;
  }
  void FillRecallMenu(int flags, QMenu& menu) override {
    filledWith = flags;
    menu.addAction(QStringLiteral("Stored point"))->setData(0x8);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close"))->setData(0);
    const int wanted = chooseItem;
    QTimer::singleShot(0, &menu, [&menu, wanted] {
      for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toInt() == wanted) menu.setActiveAction(action);
      QTest::keyClick(&menu, Qt::Key_Return);
    });
  }
  void RecallChosen(int item, CEditEx& field) override {
    chosen = item;
    chosenField = &field;
  }
  int filledWith = 0, chooseItem = 0, chosen = 0;
  CEditEx* chosenField = nullptr;
};

class EditTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    SetApp(&app);
  }
  void TearDown() override { SetApp(nullptr); }
  RecallApp app;
};

}  // namespace

TEST_F(EditTest, AFieldCommitsOnceWhenTheUserLeavesIt) {
  ScreenDriver driver;
  Coordinates dialog;
  dialog.warn = true;
  driver.Expect("CKWDialog", [](Screen& screen) { screen.Type("Northing", "5000.25"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
  dialog.ShowModeless(true);
  QCoreApplication::processEvents();
  driver.Finish();
  EXPECT_EQ(dialog.commits, QStringList{"5000.25"});  // the message box did not commit it again
  dialog.northing->setFocus();
  dialog.easting->setFocus();
  EXPECT_EQ(dialog.commits.size(), 1);  // nor does leaving it unchanged
}

TEST_F(EditTest, AcceptingCommitsTheFocusedFieldFirst) {
  ScreenDriver driver;
  Coordinates dialog;
  driver.Expect("CKWDialog", [&](Screen& screen) {
    dialog.northing->setFocus();
    screen.TypeHere("12.5");
    screen.Press(Qt::Key_F2);  // the key map's "Positive"
  });
  EXPECT_EQ(dialog.DoModal(), IdOk);
  EXPECT_EQ(dialog.okSaw, QStringList{"12.5"});
  EXPECT_EQ(dialog.commits, QStringList{"12.5"});
}

TEST_F(EditTest, TextSetByTheProgramDoesNotCommit) {
  CEditEx edit;
  QStringList commits;
  QObject::connect(&edit, &CEditEx::Committed, [&](const QString& text) { commits.append(text); });
  edit.SetText(QStringLiteral("PT1"));
  EXPECT_FALSE(edit.Commit());
  edit.setText(QStringLiteral("PT2"));
  EXPECT_TRUE(edit.Commit());
  EXPECT_FALSE(edit.Commit());
  edit.ModeReturn(QStringLiteral("12.345"), 12.345, 2);  // a recall tool answers as the user would
  EXPECT_EQ(commits, (QStringList{"PT2", "12.345"}));
  EXPECT_EQ(edit.ReturnKind(), 2);
  EXPECT_DOUBLE_EQ(edit.ReturnValue(), 12.345);
}

TEST_F(EditTest, TheRecallPopupOffersTheApplicationsItemsAndReportsTheChoice) {
  app.chooseItem = 0x8;
  CEditEx edit;
  edit.Init(edit_mode::PointName, nullptr);
  edit.ShowRecallMenu();
  EXPECT_EQ(app.filledWith, edit_mode::PointName);
  EXPECT_EQ(app.chosen, 0x8);
  EXPECT_EQ(app.chosenField, &edit);

  app.chosen = 0;
  app.chooseItem = 0;  // the last item, with id 0, only closes the pop-up
  edit.ShowRecallMenu();
  EXPECT_EQ(app.chosen, 0);
}

TEST_F(EditTest, AReadOnlyOrDisabledFieldShowsNoRecallButtonUntilItTakesInputAgain) {
  CEditEx edit;
  edit.Init(edit_mode::PointName, nullptr);
  const auto button = [&] { return edit.findChild<CBtn*>(); };
  ASSERT_NE(button(), nullptr);
  EXPECT_TRUE(button()->isVisibleTo(&edit));
  edit.setReadOnly(true);
  EXPECT_FALSE(button()->isVisibleTo(&edit));
  EXPECT_EQ(edit.textMargins().right(), 0);  // the text takes the whole field
  edit.setReadOnly(false);
  EXPECT_TRUE(button()->isVisibleTo(&edit));
  edit.setEnabled(false);
  EXPECT_FALSE(button()->isVisibleTo(&edit));
  edit.setEnabled(true);
  EXPECT_TRUE(button()->isVisibleTo(&edit));
}

TEST_F(EditTest, DigitsOnlyFieldsRefuseLetters) {
  CEditEx edit;
  edit.SetDigitsOnly(true);
  edit.show();
  QTest::keyClicks(&edit, QStringLiteral("12a3"));
  EXPECT_EQ(edit.text(), "123");
}

TEST_F(EditTest, ASuggestedPointFillsOnlyAnEmptyOrStillSuggestedField) {
  CEditEx edit;
  QStringList commits;
  QObject::connect(&edit, &CEditEx::Committed, [&](const QString& text) { commits.append(text); });
  edit.SetSeedPnt(QStringLiteral("CP1"));
  EXPECT_EQ(edit.text(), "CP1");
  EXPECT_EQ(edit.selectedText(), "CP1");  // typing replaces it
  EXPECT_FALSE(edit.Commit());            // taken as it stands, it is no change
  edit.SetSeedPnt(QStringLiteral("CP2"));
  EXPECT_EQ(edit.text(), "CP2");  // an untouched suggestion follows the next one
  edit.SetSeedPnt({});
  EXPECT_EQ(edit.text(), "");  // and goes when there is none
  edit.setText(QStringLiteral("12"));
  edit.SetSeedPnt(QStringLiteral("CP1"));
  EXPECT_EQ(edit.text(), "12");  // the user's own text stays
  EXPECT_EQ(edit.SeedPnt(), "CP1");
  edit.SetText(QStringLiteral("CP1"));
  edit.SetSeedPnt({});
  EXPECT_EQ(edit.text(), "CP1");  // a name the program set is no suggestion
  EXPECT_TRUE(commits.isEmpty());
}

namespace {

/// A dialog whose height field refuses a text that is not a number, as the screens' typed values do: the
/// message, then the field keeps the text and the focus. The height is read in the current distance unit.
class Height : public CKWDialog {
 public:
  explicit Height(const CSurveyUtility* units = nullptr) : m_units(units ? units : &m_metres) {
    m_metres.SetDistanceUnit(units::kMetre, false);
    auto* form = AddForm();
    height = form->AddDistance({63997, "Height"});
    other = form->AddText(QStringLiteral("Other"));
    connect(height, &CEditEx::Committed, this, [this](const QString& typed) {
      const std::optional<double> value = m_units->ParseDistance(typed, 0, 0, false, nullptr, false, false);
      if (!value) {
        CPrompt(QStringLiteral("Height"), 4).ShowMessage(QStringLiteral("Not read: ") + typed);
        return height->Refuse();
      }
      taken = *value;
    });
  }
  void OnOK() override {
    ++accepted;
    CKWDialog::OnOK();
  }
  CEditEx* height;
  CEditEx* other;
  double taken = 1.5;
  int accepted = 0;

 private:
  CSurveyUtility m_metres;
  const CSurveyUtility* m_units;
};

/// The refused height under the friendly and the unfriendly project: typed in the project's unit.
class EditUnderProject : public EditTest, public testing::WithParamInterface<ProjectKind> {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    UseProject(form, units);
  }
  /// The height field of `dialog` holds the mistyped text as typed, refused, and neither OK nor the field took it.
  void ExpectRefusedAsTyped(const Height& dialog) const {
    EXPECT_EQ(dialog.height->text(), mistyped);
    EXPECT_TRUE(dialog.height->IsRefused());
    EXPECT_EQ(dialog.accepted, 0);
    EXPECT_DOUBLE_EQ(dialog.taken, 1.5);
  }
  /// Types `text` into the screen's field `field` and leaves it for `next`: refused, the screen tells why.
  static void TypeAndLeave(Screen& screen, const QString& field, const QString& text, QWidget& next) {
    screen.Focus(field);
    screen.TypeHere(text);
    next.setFocus();
    QCoreApplication::processEvents();
  }
  /// Each message the user is shown, closed with OK, goes to `told`.
  void TellAndOk(Screen& screen) {
    told << screen.Message();
    screen.Tap("OK");
  }
  const ProjectForm form = FormOf(GetParam());
  CSurveyUtility units;
  /// A height of 1.65 in the project's unit with a second decimal point: refused.
  const QString mistyped = form.TypedLength(1.65) + ".";
  QStringList told;
};

INSTANTIATE_UNDER_BOTH_PROJECTS(EditUnderProject);

}  // namespace

TEST_P(EditUnderProject, ARefusedTextStopsOkByEveryRouteAndStaysInItsFieldUntilMended) {
  ScreenDriver driver;
  Height dialog(&units);
  const auto message = [this](Screen& screen) { TellAndOk(screen); };
  // The message box gone, the window system gives the screen back its activation before Enter's run ends.
  const auto messageThenBack = [&](Screen& screen) {
    TellAndOk(screen);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&dialog);
  };
  const auto stillThere = [&] {
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.height);
    ExpectRefusedAsTyped(dialog);
  };
  driver
      .Expect("CKWDialog",
              [&](Screen& screen) {
                dialog.height->setFocus();
                screen.TypeHere(mistyped);
                screen.Tap("OK");
                QCoreApplication::processEvents();
                stillThere();
                EXPECT_EQ(told.size(), 1) << "one message for the tap, not one for its press and one for OK";
                dialog.activateWindow();   // as the window system does once the message box has gone
                screen.Press(Qt::Key_F2);  // the key map's "Positive"
                QCoreApplication::processEvents();
                stillThere();
                EXPECT_EQ(told.size(), 2);
                screen.Focus("Height");        // the window active again and the field tapped
                screen.Press(Qt::Key_Return);  // Enter reads the field again and moves on only once it takes its text
                stillThere();
                EXPECT_EQ(told.size(), 3);
                screen.Focus("Height");
                dialog.other->setFocus();  // leaving the field reads it again, and it takes the focus back
                QCoreApplication::processEvents();
                stillThere();
                EXPECT_EQ(told.size(), 4);
                screen.Focus("Height");
                screen.TypeHere(form.TypedLength(1.65));  // mended
                screen.Tap("OK");
              })
      .Expect("CPrompt", message)
      .Expect("CPrompt", message)
      .Expect("CPrompt", messageThenBack)
      .Expect("CPrompt", message);
  EXPECT_EQ(dialog.DoModal(), IdOk);
  driver.Finish();
  EXPECT_EQ(told, QStringList(4, "Not read: " + mistyped));
  EXPECT_EQ(dialog.accepted, 1);
  EXPECT_NEAR(form.Metres(dialog.taken), 1.65, 1e-6);
  EXPECT_FALSE(dialog.height->IsRefused());
}

TEST_P(EditUnderProject, ATapOnOkTellsARefusalOnceWhetherItsMessageWaitsOrNot) {
  // The press took the focus from the field, which refused and told; then the gate of OK read it again
  // and told a second time. The finger is lifted at once or only after the message has gone. Each tap
  // again tells again: the second before the window has its activation back from the message box (the
  // press then takes no focus from the field), the third after.
  const struct {
    bool waits;      // the message is a message box the user closes (else only told)
    bool liftLater;  // the press and the release are apart, with the events run between them
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    ScreenDriver driver;
    Height dialog(&units);
    told.clear();
    if (!c.waits) {
      // The same field, its refusal told without a message box.
      dialog.height->disconnect(&dialog);
      QObject::connect(dialog.height, &CEditEx::Committed, &dialog, [&](const QString& typed) {
        if (typed != mistyped) return;
        told << "Not read: " + typed;
        dialog.height->Refuse();
      });
    }
    driver.Expect("CKWDialog", [&](Screen& screen) {
      screen.Focus("Height");
      screen.TypeHere(mistyped);
      QAbstractButton* ok = screen.Button("OK");
      for (int tap = 1; tap <= 3; ++tap) {
        if (tap == 3) {
          dialog.activateWindow();  // as the window system does once the message box has gone
          QCoreApplication::processEvents();
        }
        if (c.liftLater) {
          QTest::mousePress(ok, Qt::LeftButton);
          QCoreApplication::processEvents();
          QTest::mouseRelease(ok, Qt::LeftButton);
        } else {
          QTest::mouseClick(ok, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(told.size(), tap) << c.waits << c.liftLater << " tap " << tap;
        EXPECT_EQ(dialog.focusWidget(), dialog.height);
        EXPECT_EQ(dialog.height->text(), mistyped);
        EXPECT_EQ(dialog.accepted, 0);
      }
      dialog.activateWindow();
      screen.Focus("Height");
      screen.TypeHere(form.TypedLength(1.65));  // mended, the next tap takes it
      screen.Tap("OK");
    });
    if (c.waits)
      for (int tap = 1; tap <= 3; ++tap) driver.Expect("CPrompt", [this](Screen& screen) { TellAndOk(screen); });
    EXPECT_EQ(dialog.DoModal(), IdOk);
    driver.Finish();
    EXPECT_EQ(told, QStringList(3, "Not read: " + mistyped)) << c.waits << c.liftLater;
    EXPECT_EQ(dialog.accepted, 1);
  }
}

TEST_F(EditTest, ARefusedTextTypedBackToTheTakenOneIsNoLongerRefused) {
  Height dialog;
  dialog.height->SetText(QStringLiteral("1.5"));
  dialog.height->setText(QStringLiteral("x"));
  QTimer::singleShot(0, [] {
    if (auto* prompt = qobject_cast<CKWDialog*>(QApplication::activeModalWidget())) prompt->done(IdOk);
  });
  EXPECT_TRUE(dialog.height->Commit());
  EXPECT_TRUE(dialog.height->IsRefused());
  EXPECT_EQ(dialog.height->CommittedText(), "1.5");  // still the text that was taken
  dialog.height->setText(QStringLiteral("1.5"));
  EXPECT_FALSE(dialog.height->Commit());  // nothing new to read
  EXPECT_FALSE(dialog.height->IsRefused());
}

TEST_F(EditTest, AScreenTakenDownWhileItTellsAReplacedTextTakesTheMessageWithIt) {
  QPointer<Height> dialog = new Height;
  dialog->show();
  dialog->height->SetText(QStringLiteral("1.5"));
  dialog->height->setText(QStringLiteral("x"));
  QTimer::singleShot(0, [] {
    if (auto* prompt = qobject_cast<CKWDialog*>(QApplication::activeModalWidget())) prompt->done(IdOk);
  });
  ASSERT_TRUE(dialog->height->Commit());
  ASSERT_TRUE(dialog->height->IsRefused());
  dialog->height->SetText(QStringLiteral("2"));  // the program's text over the refused one: told next
  bool told = false;
  QTimer::singleShot(0, [&] {
    // The message shows; the screen goes under it, as one closed by its OK meanwhile does.
    told = qobject_cast<CPrompt*>(QApplication::activeModalWidget()) != nullptr;
    delete dialog.data();
  });
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
  EXPECT_TRUE(told);
  EXPECT_TRUE(dialog.isNull());
}

namespace {

/// The height dialog with buttons of its own, as the screens have them: a step that acts on the height held,
/// a box whose tick writes the fields again from what is held, a Close that leaves what is typed, and a bar
/// beside the form with a button of its own, gated as the program's bars are.
class HeightWithButtons : public Height {
 public:
  explicit HeightWithButtons(const CSurveyUtility* units) : Height(units) {
    auto* form = AddForm();
    step = new CBtn;
    step->Initialize(1, 0, QStringLiteral("Step"));
    form->AddRow(QString(), step);
    connect(step, &CBtn::Command, this, [this] { stepped.append(taken); });
    box = form->AddCheck({63996, "Redraw"});
    connect(box, &QCheckBox::toggled, this, [this] { height->SetText(QString::number(taken)); });
    close = new CBtn;
    close->Initialize(2, 0, QStringLiteral("Close"));
    form->AddRow(QString(), close);
    CTypingGate::LetThrough(close);
    connect(close, &CBtn::Command, this, [this] { ++closes; });
  }
  CBtn* step;
  QCheckBox* box;
  CBtn* close;
  QList<double> stepped;
  int closes = 0;
};

}  // namespace

TEST_P(EditUnderProject, AButtonOtherThanOkActsOnTheTypedValueAndARefusalStopsIt) {
  ScreenDriver driver;
  HeightWithButtons dialog(&units);
  const auto message = [this](Screen& screen) { TellAndOk(screen); };
  const auto held = [&] {
    EXPECT_EQ(dialog.focusWidget(), dialog.height);
    EXPECT_EQ(dialog.height->text(), mistyped);
    EXPECT_TRUE(dialog.stepped.isEmpty());
    EXPECT_DOUBLE_EQ(dialog.taken, 1.5);
    EXPECT_FALSE(dialog.box->isChecked());
  };
  driver
      .Expect("CKWDialog",
              [&](Screen& screen) {
                dialog.height->setFocus();
                screen.TypeHere(mistyped);
                screen.Tap("Step");  // the step waits for the height to be mended
                held();
                EXPECT_EQ(told.size(), 1) << "one message for the tap, not one for its press and one for its gate";
                dialog.activateWindow();
                screen.Check("Redraw", true);  // and so does a box that writes the fields again, with word why
                held();
                EXPECT_EQ(told.size(), 2);
                dialog.activateWindow();
                screen.Tap("Close");  // Close leaves the typed text as it stands
                EXPECT_EQ(dialog.closes, 1);
                dialog.activateWindow();
                screen.Focus("Height");
                screen.TypeHere(form.TypedLength(1.65));
                screen.Tap("Step");  // a good text typed and not left is taken before the step
                ASSERT_EQ(dialog.stepped.size(), 1);
                EXPECT_NEAR(form.Metres(dialog.stepped[0]), 1.65, 1e-6);
                screen.Tap("Cancel");
              })
      .Expect("CPrompt", message)
      .Expect("CPrompt", message);
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(told, QStringList(2, "Not read: " + mistyped));
  EXPECT_EQ(dialog.accepted, 0);
}

TEST_F(EditTest, ABarsButtonWaitsForItsFieldToTakeItsText) {
  QWidget bar;
  auto* field = new CEditEx(&bar);
  auto* button = new CBtn(&bar);
  new CTypingGate(bar);
  int refusals = 0, taps = 0;
  QObject::connect(field, &CEditEx::Committed, &bar, [&](const QString& typed) {
    if (typed == QStringLiteral("x")) {
      ++refusals;
      field->Refuse();
    }
  });
  QObject::connect(button, &QAbstractButton::clicked, &bar, [&] { ++taps; });
  bar.show();
  field->setFocus();
  for (const char* typed : {"x", "2"}) {
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(typed));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(taps, 1);  // the second tap only, once the text read
  EXPECT_EQ(field->CommittedText(), "2");
}

namespace {

/// A dialog that holds a north azimuth and shows it in its direction field, shown again when the units change;
/// a text that does not read as a direction is refused with a message.
class Azimuth : public CKWDialog {
 public:
  explicit Azimuth(const CSurveyUtility& units) : m_units(units), m_directions(units) {
    auto* form = AddForm();
    direction = form->AddText(QStringLiteral("Azimuth"));
    other = form->AddText(QStringLiteral("Other"));
    direction->SetText(m_units.FormatDirection(held));
    connect(direction, &CEditEx::Committed, this, [this](const QString& typed) {
      const std::optional<double> value = m_units.ParseDirection(typed, false, nullptr, false);
      if (!value) {
        CPrompt(QStringLiteral("Azimuth"), 4).ShowMessage(QStringLiteral("Not read: ") + typed);
        return direction->Refuse();
      }
      held = *value;
    });
    m_directions.Add(direction);
    m_directions.showAgain = [this] { direction->SetText(m_units.FormatDirection(held)); };
  }
  CEditEx* direction;
  CEditEx* other;
  double held = 1.0;

 private:
  const CSurveyUtility& m_units;
  CDirectionFields m_directions;
};

}  // namespace

TEST_P(EditUnderProject, AUnitChangeKeepsARefusedDirectionAsTypedWithoutTellingItDropped) {
  ScreenDriver driver;
  Azimuth dialog(units);
  const QString refused = QStringLiteral("12x");
  driver
      .Expect("CKWDialog",
              [&](Screen& screen) {
                TypeAndLeave(screen, "Azimuth", refused, *dialog.other);
                dialog.activateWindow();
                units.SetAngleUnit(form.angleUnit == units::kGon ? units::kDegreesMinutesSeconds : units::kGon, false);
                QCoreApplication::processEvents();  // no word that the text was dropped: it is still there
                EXPECT_EQ(dialog.direction->text(), refused);
                EXPECT_TRUE(dialog.direction->IsRefused());
                EXPECT_EQ(dialog.focusWidget(), dialog.direction);
                dialog.EndDialog(IdCancel);
              })
      .Expect("CPrompt", [this](Screen& screen) { TellAndOk(screen); });
  EXPECT_EQ(dialog.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_EQ(told, QStringList("Not read: " + refused));
}

TEST_P(EditUnderProject, EachKeyARefusalHoldsTellsOnceAndCancelLeavesWithoutAWord) {
  // With the window active, as it is once the message box has gone: Enter and the OK key each tell once, and
  // the field keeps the text and the focus. A tap on Cancel leaves the screen without reading it again, as it
  // leaves a mistyped text never read.
  for (const bool refusedFirst : {true, false}) {
    ScreenDriver driver;
    Height dialog(&units);
    told.clear();
    driver.Expect("CKWDialog", [&](Screen& screen) {
      screen.Focus("Height");
      screen.TypeHere(mistyped);
      if (refusedFirst) {
        for (const int key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_F2}) {
          const qsizetype before = told.size();
          screen.Focus("Height");
          screen.Press(key);
          QCoreApplication::processEvents();
          EXPECT_EQ(told.size(), before + 1) << key;
          EXPECT_EQ(dialog.focusWidget(), dialog.height);
          EXPECT_EQ(dialog.height->text(), mistyped);
          EXPECT_EQ(dialog.accepted, 0);
        }
      }
      screen.Focus("Height");
      screen.Tap("Cancel");
    });
    if (refusedFirst)
      for (int key = 0; key < 3; ++key) driver.Expect("CPrompt", [this](Screen& screen) { TellAndOk(screen); });
    EXPECT_EQ(dialog.DoModal(), IdCancel);
    driver.Finish();
    EXPECT_EQ(told, QStringList(refusedFirst ? 3 : 0, "Not read: " + mistyped));
    EXPECT_DOUBLE_EQ(dialog.taken, 1.5);
  }
}

TEST_P(EditUnderProject, AScreenHiddenForAWhileKeepsItsRefusedTextAndOneThatEndsOpensOnTheValueInForce) {
  // The map taking the screen's place (`HideModeless`, as a preview's double tap does) hides it for a while:
  // shown again, it holds the text as typed, still refused, and OK still tells why. Cancel ends it: opened
  // again, it holds the value in force.
  ScreenDriver driver;
  Height dialog(&units);
  const auto message = [this](Screen& screen) { TellAndOk(screen); };
  driver
      .Expect("CKWDialog",
              [&](Screen& screen) {
                TypeAndLeave(screen, "Height", mistyped, *dialog.other);
                ExpectRefusedAsTyped(dialog);
              })
      .Expect("CPrompt", message);
  dialog.ShowModeless();
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1);
  dialog.HideModeless();
  QCoreApplication::processEvents();
  ExpectRefusedAsTyped(dialog);

  driver
      .Expect("CKWDialog",
              [&](Screen& screen) {
                ExpectRefusedAsTyped(dialog);
                screen.Tap("OK");
                QCoreApplication::processEvents();
                ExpectRefusedAsTyped(dialog);
                EXPECT_TRUE(dialog.isVisible());
                dialog.activateWindow();
                screen.Tap("Cancel");
                QCoreApplication::processEvents();
              })
      .Expect("CPrompt", message);
  dialog.ShowModeless();
  QCoreApplication::processEvents();
  EXPECT_EQ(told, QStringList(2, "Not read: " + mistyped));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.height->IsRefused());
  EXPECT_NE(dialog.height->text(), mistyped);

  driver.Expect("CKWDialog", [&](Screen&) {
    EXPECT_FALSE(dialog.height->IsRefused());
    EXPECT_NE(dialog.height->text(), mistyped);
  });
  dialog.ShowModeless();
  QCoreApplication::processEvents();
  dialog.DestroyModeless();
  driver.Finish();
  EXPECT_DOUBLE_EQ(dialog.taken, 1.5);
}
