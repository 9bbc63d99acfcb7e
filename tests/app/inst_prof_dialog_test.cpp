// The instrument choice: which kinds connect without a driver, the profile buttons of each kind, new
// profile names checked against the kind's list, and the results the callers read.

#include "app/inst_prof_dialog.h"
#include "app/application.h"
#include "app/texts.h"

#include "gnss/core/gnss_config.h"
#include "instruments/t2.h"
#include "platform/base/ini_file.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/combo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

CBtn* Button(Screen& screen, int id) { return screen.Dialog().findChild<CBtn*>(QStringLiteral("button%1").arg(id)); }
CComboEx* Profiles(Screen& screen) { return screen.Dialog().findChild<CComboEx*>("profiles"); }

}  // namespace

TEST(InstrumentChoice, NoInstrumentConnectsAtOnceAndKindOneCannotConnect) {
  CQuenterlodeApp app;
  ScreenDriver driver;
  app.SetInstrumentKind(64);
  CInstProfDlg dialog(app);
  driver.Expect("CInstProfDlg", [](Screen& screen) {
    EXPECT_TRUE(screen.Dialog().findChild<QRadioButton*>("kind64")->isChecked());
    EXPECT_FALSE(Button(screen, 1190)->isEnabled());
    EXPECT_FALSE(Profiles(screen)->isEnabled());
    screen.Tap("Connect");
  });
  EXPECT_EQ(dialog.DoModal(), 1) << "connected, with no driver";
  driver.Finish();

  app.SetInstrumentKind(1);
  CInstProfDlg none(app);
  driver.Expect("CInstProfDlg", [](Screen& screen) {
    for (const int kind : CInstProfDlg::kKinds)
      EXPECT_FALSE(screen.Dialog().findChild<QRadioButton*>(QStringLiteral("kind%1").arg(kind))->isChecked());
    CBtn* connect = screen.Dialog().CancelButton();
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_EQ(connect->IconId(), icon::InstrumentConnect.id) << "the connect picture, not the cancel cross";
    EXPECT_FALSE(HasIcon(connect->DisabledIconId())) << "greyed while there is nothing to connect";
    CBtn* close = screen.Dialog().OkButton();
    EXPECT_EQ(close->IconId(), icon::Close.id);
    EXPECT_EQ(close->text(), "Close") << "the way out says what it does, as the menus' way out says";
    close->click();
  });
  EXPECT_EQ(none.DoModal(), 2) << "the left button keeps the choice without connecting";
  driver.Finish();
}

TEST(InstrumentChoice, OpenedAgainTheScreenShowsOneSetOfControlsWithTheKindOfNow) {
  // The main menu keeps one instrument screen and opens it as often as the user asks.
  CQuenterlodeApp app;
  app.SetInstrumentKind(64);
  CInstProfDlg dialog(app);
  ScreenDriver driver;
  for (const int kind : {64, 1}) {
    app.SetInstrumentKind(kind);
    driver.Expect("CInstProfDlg", [kind](Screen& screen) {
      const QList<QRadioButton*> buttons = screen.Dialog().findChildren<QRadioButton*>();
      EXPECT_EQ(buttons.size(), static_cast<qsizetype>(CInstProfDlg::kKinds.size()));
      EXPECT_EQ(screen.Dialog().findChildren<CComboEx*>("profiles").size(), 1);
      for (QRadioButton* button : buttons)
        EXPECT_EQ(button->isChecked(), button->objectName() == QStringLiteral("kind%1").arg(kind))
            << button->objectName().toStdString();
      screen.Dialog().OkButton()->click();
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    driver.Finish();
  }
}

TEST(InstrumentChoice, ATotalStationNeedsAProfileAndNewNamesMustDifferFromTheKindsOwn) {
  CQuenterlodeApp app;
  app.GetT2()->DeleteAllProfiles();
  app.SetInstrumentKind(2);
  CInstProfDlg dialog(app);
  ScreenDriver driver;
  driver.Expect("CInstProfDlg", [&driver](Screen& screen) {
    EXPECT_FALSE(screen.Dialog().CancelButton()->isEnabled()) << "no profile, nothing to connect";
    EXPECT_TRUE(Button(screen, 1190)->isEnabled());
    EXPECT_FALSE(Button(screen, 1188)->isEnabled());
    driver.Expect("CPrompt", [](Screen& prompt) {
      prompt.TypeHere("Robot");
      prompt.Press(Qt::Key_Return);
    });
    Button(screen, 1190)->click();
    ASSERT_EQ(Profiles(screen)->count(), 1);
    EXPECT_EQ(Profiles(screen)->currentText(), "Robot");
    EXPECT_TRUE(screen.Dialog().CancelButton()->isEnabled());

    driver
        .Expect("CPrompt",
                [](Screen& prompt) {
                  prompt.TypeHere("ROBOT");
                  prompt.Press(Qt::Key_Return);
                })
        .Expect("CPrompt", [](Screen& taken) { taken.Tap("OK"); })
        .Expect("CPrompt", [](Screen& again) { again.Tap("Cancel"); });
    Button(screen, 1190)->click();
    EXPECT_EQ(Profiles(screen)->count(), 1) << "a name differing only in case is taken";

    driver.Expect("CPrompt", [](Screen& last) { last.Tap("OK"); });
    Button(screen, 1188)->click();
    EXPECT_EQ(Profiles(screen)->count(), 1) << "the last profile stays";
    screen.Dialog().OkButton()->click();
  });
  EXPECT_EQ(dialog.DoModal(), 2);
  driver.Finish();
  ASSERT_EQ(app.GetT2()->Profiles().size(), 1U);
  EXPECT_EQ(app.GetT2()->Profiles()[0]->name, "Robot");
}

TEST(InstrumentChoice, TheGnssDemoMakesAndDeletesNoProfilesAndConnectsThroughTheManager) {
  CQuenterlodeApp app;
  app.GnssConfig().CreateSampleProfiles();
  app.SetInstrumentKind(32);
  CInstProfDlg dialog(app);
  ScreenDriver driver;
  driver.Expect("CInstProfDlg", [](Screen& screen) {
    EXPECT_FALSE(Button(screen, 1190)->isEnabled());
    EXPECT_FALSE(Button(screen, 1188)->isEnabled());
    EXPECT_EQ(Button(screen, 1184)->isEnabled(), Profiles(screen)->count() > 0);
    EXPECT_TRUE(screen.Dialog().CancelButton()->isEnabled()) << "receivers connect through the GNSS manager";
    screen.Dialog().OkButton()->click();
  });
  EXPECT_EQ(dialog.DoModal(), 2);
  driver.Finish();
}

TEST(InstrumentChoice, TheRawFileNotesTheInstrumentChosenWhenTheScreenConnectsOrKeepsIt) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  QString model;
  RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        T2& station = *app.GetT2();
        station.DeleteAllProfiles();
        station.CreateProfile("Robot", 0);
        ASSERT_EQ(station.SelectModel(0x10001, 1), 1);
        station.StoreCurrentProfile();
        model = T2::GetModelName(0x10001);
        ASSERT_FALSE(model.isEmpty());
        app.SetInstrumentKind(2);
        CInstProfDlg keep(app, app.GetFrame());
        EXPECT_EQ(keep.DoModal(), 2);
        app.SetInstrumentKind(64);
        CInstProfDlg none(app, app.GetFrame());
        EXPECT_EQ(none.DoModal(), 1);
        app.SetInstrumentKind(3);
        CInstProfDlg demo(app, app.GetFrame());
        EXPECT_EQ(demo.DoModal(), 1);
        EXPECT_TRUE(station.isConnected);
        station.Disconnect(0);
      },
      [](ScreenDriver& screens) {
        screens.Expect("CInstProfDlg", [](Screen& screen) { screen.Dialog().OkButton()->click(); })
            .Expect("CInstProfDlg", [](Screen& screen) { screen.Tap("Connect"); })
            .Expect("CInstProfDlg", [](Screen& screen) { screen.Tap("Connect"); });
      });
  QFile file(home.filePath("Jobs/Site/Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList notes;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
    if (line.contains(u"Instrument Selected")) notes << line;
  const QStringList expected{"--Instrument Selected: Type=Total Station,Profile=Robot,Model=" + model,
                             "--Instrument Selected: Type=Total Station,Profile=None,Model=Demo"};
  EXPECT_EQ(notes.join(u'|').toStdString(), expected.join(u'|').toStdString())
      << "the kept choice and the demo are noted, no instrument is not";
}

TEST(InstrumentChoice, AReceiverListWithNoRememberedProfileUsesTheOneItShows) {
  // A settings file without the rover's remembered profile: the list shows the first rover profile, and that
  // one, not the last profile read, is the one the receiver connects with.
  CQuenterlodeApp app;
  CGPSConfig& config = app.GnssConfig();
  config.DeleteAllProfiles();
  config.CreateSampleProfiles();
  IniFile ini;
  config.SaveProfiles(ini);
  ini.SetItemIntValue("INSTRUMENT", "GNSSProfileRov", 0);
  config.LoadProfiles(ini);
  ASSERT_EQ(config.m_Profile.GNSSProfile, "Reference Sample") << "the last profile read";
  app.SetInstrumentKind(4);
  CInstProfDlg dialog(app);
  ScreenDriver driver;
  driver.Expect("CInstProfDlg", [&](Screen& screen) {
    ASSERT_GT(Profiles(screen)->count(), 0);
    EXPECT_EQ(Profiles(screen)->currentText(), "Rover Sample");
    EXPECT_EQ(config.m_Profile.GNSSProfile, Profiles(screen)->currentText()) << "the profile used is the one shown";
    screen.Dialog().OkButton()->click();
  });
  EXPECT_EQ(dialog.DoModal(), 2);
  driver.Finish();
}
