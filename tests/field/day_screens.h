#pragma once

// How the days in the field go through the screens: a new project in metres, the simulated total station
// connected from the main menu, and the cut sheet written at the end.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/topo_toolbars.h"
#include "instruments/t2.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>

#include <functional>

/// Taps past the start tips to a new project of the name, its distances in metres.
inline void StartNewMetricProject(ScreenDriver& driver, const QString& name) {
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CDlgStart", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CDlgNewProj",
              [name](Screen& screen) {
                screen.Type("Project name", name);
                screen.Tap("OK");
              })
      .Expect("CPageSettingsMisc", [](Screen& screen) {
        auto* family = screen.Dialog().findChild<CComboEx*>("distanceFamily");
        ASSERT_NE(family, nullptr);
        family->SelectByData(1, true);
        emit family->SelectionChanged(family->currentIndex());
        screen.Tap("OK");
      });
}

/// The setup screens of a setup begun: occupies point 1 with the instrument 1.5 high, sights point 2 and accepts
/// the result.
inline void ExpectSetupOnPointOne(ScreenDriver& driver) {
  driver
      .Expect("COrientateSetupDlg",
              [](Screen& screen) {
                screen.Type("Occupied point", "1");
                screen.Type("Instrument height", "1.5");
                screen.Type("Backsight point", "2");
                screen.Tap("OK");
              })
      .Expect("COrientateResultDlg", [](Screen& screen) { screen.Tap("Accept"); });
}

/// Taps through Project, Settings and Instrument to the instrument profile, connects the simulated total
/// station on port 1 under a new profile "Simulator" and closes the level screen; `first` runs on the main
/// menu before.
inline void ConnectSimulatedInstrument(ScreenDriver& driver, const std::function<void()>& first = {}) {
  driver
      .Expect("CMenu1Dlg",
              [first](Screen& screen) {
                if (first) first();
                screen.Tap("Project");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Instrument"); })
      .Expect("CInstProfDlg",
              [](Screen& screen) {
                screen.Dialog().findChild<QRadioButton*>("kind2")->click();
                screen.Dialog().findChild<QAbstractButton*>("button1190")->click();
                T2* t2 = CQuenterlodeApp::Instance()->GetT2();
                ASSERT_EQ(t2->SelectModel(0x10001, 1), 1);
                t2->CurrentProfile().instrumentPort.Port = 1;
                screen.Tap("Connect");
              })
      .Expect("New Profile",
              [](Screen& prompt) {
                prompt.TypeHere("Simulator");
                prompt.Press(Qt::Key_Return);
              })
      .Expect("CT2LevelDlg", [](Screen& screen) { screen.Tap("OK"); });
}

/// The cut sheet of one kind of stake, written in the job folder as `name` and shown; its first row goes to
/// `row`.
inline void WriteCutSheet(ScreenDriver& driver, CQuenterlodeApp& app, const QString& kind, const QString& name,
                          QStringList& row) {
  driver.Expect("CMenu1Dlg", [](Screen& menu) { menu.Tap("Cut sheet"); })
      .Expect("Cut Sheet", [&driver, kind, name, &row](Screen& screen) {
        screen.Check(kind, true);
        driver
            .Expect("Save Cut Sheet",
                    [name](Screen& browse) {
                      static_cast<CFileBrowseQV&>(browse.Dialog()).NameField()->setText(name);
                      browse.Tap("Save");
                    })
            .Expect(name + ".csv", [&row](Screen& viewer) {
              if (viewer.RowCount() >= 1) row = viewer.Row(1);
              viewer.Tap(viewer.Buttons().last());
            });
        screen.Tap("Report");
        screen.Tap(screen.Buttons().last());
      });
  app.Commands().RunCommand(CTopoToolbar3::kCmdStaking);
}
