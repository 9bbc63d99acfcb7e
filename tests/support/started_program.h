#pragma once

// The program up to its frame, on an empty program folder of its own; the start-up's screens never run. A test
// calls `app.InitInstance()` itself, and the program is closed and the folder forgotten when it ends.

#include "app/application.h"
#include "app/main_frame.h"

#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"

#include <QTemporaryDir>
#include <QtGlobal>

struct StartedProgram {
  QTemporaryDir home;
  bool set = qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ~StartedProgram() {
    app.CloseApplication();
    app.ExitInstance();
    qunsetenv("QUENTERLODE_HOME");
  }

  /// Starts the program with the manual instrument chosen; false where the start fails.
  bool StartWithManualInstrument() {
    if (!app.InitInstance()) return false;
    app.SetInstrumentKind(kKindManual);
    return app.GetT2() != nullptr;
  }
  /// The total station's face of the frame's instrument bar, or null.
  [[nodiscard]] CT2DialogBar* StationBar() {
    CKWToolbar* slot = app.GetFrame() ? app.GetFrame()->Bar(FrameBar::Instrument) : nullptr;
    return slot ? slot->findChild<CT2DialogBar*>() : nullptr;
  }
};
