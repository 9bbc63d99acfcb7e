// The recall pop-up of the entry fields and the program's sounds.

#include "app/application.h"
#include "app/sounds.h"
#include "app/texts.h"

#include "instruments/t2.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/keypad.h"
#include "ui/texts.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QWidget>

namespace {

/// The pop-up's items as "caption" or "-" for a separator, a greyed item in brackets.
QStringList Items(CQuenterlodeApp& app, int flags) {
  QMenu menu;
  app.FillRecallMenu(flags, menu);
  QStringList items;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      items << "-";
    } else {
      items << (action->isEnabled() ? action->text() : "[" + action->text() + "]");
    }
  }
  return items;
}

}  // namespace

TEST(RecallMenu, EachBitGivesItsItemInTheFixedOrderAndTheCloseItemEnds) {
  CQuenterlodeApp app;
  const QString close = CLoadStr(text::RecallClose);
  EXPECT_EQ(Items(app, 0), (QStringList{"-", close}));
  EXPECT_EQ(Items(app, edit_mode::Text), (QStringList{"Keypad", "-", close}));
  // A point name field: the keypad, the points, the map (no frame here), a new point.
  EXPECT_EQ(Items(app, edit_mode::PointName),
            (QStringList{"Keypad", "Choose from the points", "[Pick on the map]", "Store a new point", "-", close}));
  // The order is the table's, not the bits': 0x400 before 0x2, 0x800 before 0x4.
  EXPECT_EQ(
      Items(app, 0x1 | 0x2 | 0x4 | 0x400 | 0x800 | 0x40),
      (QStringList{"[Calculator]", "[Distance between points]", "[Direction between points]",
                   "[Distance between points]", "[Direction between points]", "[Station and offset]", "-", close}));
  EXPECT_EQ(Items(app, recall::LaserDistance), (QStringList{"[ (laser distance)]", "-", close})) << "no reading yet";
}

TEST(RecallMenu, TheLaserItemShowsTheLastReadingAndPutsItInTheField) {
  CQuenterlodeApp app;
  // The driver holds the reading in metres; the field gets it in the project's unit.
  app.GetT2()->distoReading.distance = 12.3456;
  const double inUnit = app.Units().ConvertDistance(12.3456, units::kMetre, units::kCurrentUnit);
  const QString shown = app.Units().FormatDistance(inUnit);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(Items(app, recall::LaserDistance).first(), shown + CLoadStr(text::RecallLaserSuffix));
  CEditEx field;
  field.Init(recall::LaserDistance);
  app.RecallChosen(recall::LaserDistance, field);
  EXPECT_EQ(field.text(), shown);
  EXPECT_DOUBLE_EQ(field.ReturnValue(), inUnit);
  app.RecallChosen(recall::Calculator, field);  // greyed: nothing happens
  EXPECT_EQ(field.text(), shown);
}

// The keypad is one screen: while it is open, a field that asks for it again (one of a screen over it, the
// calculator's say) is not offered it and gets nothing, and the keypad goes on with what was typed.
TEST(RecallMenu, TheOpenKeypadIsNotStartedAgainFromAnotherField) {
  CQuenterlodeApp app;
  QWidget window;
  auto* field = new CEditEx(&window);
  field->Init(edit_mode::Text);
  field->setText("12.5");
  auto* over = new CEditEx(&window);
  over->Init(edit_mode::Text);
  ScreenDriver driver;
  driver.Expect("Keypad", [&](Screen& screen) {
    auto& keypad = static_cast<CKeyPadDlg&>(screen.Dialog());
    keypad.ValueField()->setText("7");
    EXPECT_EQ(Items(app, edit_mode::Text), (QStringList{"[Keypad]", "-", CLoadStr(text::RecallClose)}));
    app.RecallChosen(recall::Keypad, *over);
    app.EditWithKeypad(over, false, 0);
    EXPECT_EQ(keypad.ValueField()->text(), "7");
    screen.Tap(CLoadStr(text::KeypadEnter));
  });
  EXPECT_EQ(Items(app, edit_mode::Text).first(), "Keypad");
  app.RecallChosen(recall::Keypad, *field);
  driver.Finish();
  EXPECT_EQ(field->text(), "7");
  EXPECT_FALSE(CKeyPadDlg::IsProgramKeypadOpen());
  EXPECT_EQ(Items(app, edit_mode::Text).first(), "Keypad") << "offered again once it is closed";
}

TEST(Sounds, EventsOneToTwelvePlayTheirSoundsAndOthersBeep) {
  const int expected[] = {0, 69, 72, 71, 74, 76, 65, 614, 615, 616, 617, 618, 619, 0};
  for (int event = 0; event <= 13; ++event) {
    EXPECT_EQ(SoundResourceId(event), expected[event]) << event;
    if (expected[event]) {
      CSoundPlayer player;  // the resources are there once a player exists
      EXPECT_TRUE(QFile::exists(SoundResourcePath(expected[event]))) << event;
    }
  }
  EXPECT_EQ(SoundResourceId(-1), 0);
}
