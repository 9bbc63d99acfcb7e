#pragma once

// How the days in the field begin through the screens: a new project in metres, and the simulated total
// station connected from the main menu.

#include "app/application.h"
#include "instruments/t2.h"
#include "support/screen_driver.h"
#include "ui/combo.h"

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
