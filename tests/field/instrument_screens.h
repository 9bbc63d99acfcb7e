#pragma once

// Connecting the simulated total station as the days in the field do it from the main menu.

#include "app/application.h"
#include "instruments/t2.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>

/// Taps through Project, Settings and Instrument to the instrument profile, connects the simulated total
/// station on port 1 under a new profile "Simulator" and closes the level screen.
inline void ConnectSimulatedInstrument(ScreenDriver& driver) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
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
