#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/instrument_slot.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"

#include "data/ui/store_point_dialog.h"
#include "gnss/ui/gnss_bar.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "instruments/ui/instrument_dialogs.h"
#include "measure/survey_controller.h"
#include "platform/widgets/button.h"

// The key map's actions that run on the instrument control bar, the instrument, the measurement
// controller, the topo bar and the store dialog. The key map's own rules (frame mode, instrument kind, the
// bar, busy) were checked before any of these runs; the stakeout, linework, point and raw-file actions are
// registered by their tools, the inverse, traverse, offset and calculator actions by none (their bars are
// not part of this program), so their keys are not taken.

namespace {

bool GnssKind(int kind) { return kind == 4 || kind == 16 || kind == 32; }

/// The total-station face of the frame's instrument bar; null without the bar.
CT2DialogBar* StationBar(const CQuenterlodeApp& app) { return InstrumentSlotFace<CT2DialogBar>(app.GetFrame()); }

/// The receiver's face of the instrument bar; null without it.
CGnssBar* ReceiverBar(const CQuenterlodeApp& app) { return InstrumentSlotFace<CGnssBar>(app.GetFrame()); }

/// A connected total-station driver, or null.
T2* ConnectedStation(const CQuenterlodeApp& app) {
  T2* driver = app.GetT2();
  return driver && driver->isConnected == 1 ? driver : nullptr;
}

/// Presses one of the bar's own buttons, as a tap would; false when the bar has no such button.
bool PressBarButton(CT2DialogBar* bar, int command) {
  CBtn* button = bar ? bar->Button(command) : nullptr;
  if (!button) return false;
  if (button->isEnabled()) emit button->Command(command);
  return true;
}

/// The bar's prism-search button.
constexpr int kSearchButton = 3;

}  // namespace

void InstallKeyActionCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterAction(KeyMapAction::MeasPnt, [&app] {
    if (GnssKind(app.GetInstrumentKind())) {
      if (CGnssBar* gnss = ReceiverBar(app)) gnss->OnMeasure();
    } else if (CT2DialogBar* station = StationBar(app)) {
      station->OnMeasure();
    }
    return true;
  });
  // Sideshot (auto), sideshot and temporary observation set the bar's mode; the offsets, the multiple set
  // and the resection select it as a tap on the mode menu would.
  const struct {
    KeyMapAction action;
    int mode;
    bool select;
  } modes[] = {{KeyMapAction::SideshotAuto, 1, false}, {KeyMapAction::Sideshot, 2, false},
               {KeyMapAction::TempObs, 0, false},      {KeyMapAction::DistOffset, 7, true},
               {KeyMapAction::HorzAngOffset, 5, true}, {KeyMapAction::MultiSet, 3, true},
               {KeyMapAction::Resection, 4, true}};
  for (const auto& [action, mode, select] : modes) {
    commands.RegisterAction(action, [&app, mode, select] {
      CT2DialogBar* station = StationBar(app);
      if (!station) return false;
      if (select) {
        station->SelectMeasureMode(mode);
      } else {
        station->SetMeasureMode(mode);
      }
      return true;
    });
  }
  commands.RegisterAction(KeyMapAction::TargetHgt, [&app] {
    CT2DialogBar* station = StationBar(app);
    if (!station) return false;
    station->EditTargetHeight();
    return true;
  });
  commands.RegisterAction(KeyMapAction::OccupyPnt, [&app] {
    CSurveyController* controller = app.GetSurveyController();
    if (!controller) return false;
    controller->RunSetup(0);
    return true;
  });
  commands.RegisterAction(KeyMapAction::ChkBacksight, [&app] {
    CSurveyController* controller = app.GetSurveyController();
    if (!controller) return false;
    controller->TurnToBacksight();
    return true;
  });
  commands.RegisterAction(KeyMapAction::ChkPnt, [&app] {
    CSurveyController* controller = app.GetSurveyController();
    if (!controller) return false;
    controller->StartCheckPointPick();
    return true;
  });
  commands.RegisterAction(KeyMapAction::AutomapLib, [&app] {
    CTopoToolbar1* topo = app.TopoBar();
    if (!topo) return false;
    topo->OnCommand(CTopoToolbar1::kCmdDescription);
    return true;
  });
  commands.RegisterAction(KeyMapAction::StorePnt, [&app] {
    if (app.GetDocument().GetProjectName().isEmpty()) return false;
    CDlgEditPnts dialog(app.GetPointStore(), app.Units(), app.Hosts(), app.GetFrame());
    dialog.StoreKeyedPoints(&app.RawFile());
    return true;
  });
  commands.RegisterAction(KeyMapAction::MapLayers, [&app, &commands] {
    CMainFrame* frame = app.GetFrame();
    if (!frame || !commands.HasCommand(kCmdBackgroundManager)) return false;
    frame->OnCommand(kCmdBackgroundManager);
    return true;
  });
  // EDM modes 1-8: taken only when the instrument takes the mode.
  for (int n = 0; n < 8; ++n) {
    commands.RegisterAction(static_cast<KeyMapAction>(static_cast<int>(KeyMapAction::EdmMode1) + n), [&app, n] {
      T2* driver = ConnectedStation(app);
      return driver && driver->SetEdmMode(n, 1, nullptr) == 1;
    });
  }
  commands.RegisterAction(KeyMapAction::PrismSrch, [&app] { return PressBarButton(StationBar(app), kSearchButton); });
  // The robotic functions: the key is taken whenever the bar is there, and does nothing when the
  // instrument is not connected or lacks the function.
  commands.RegisterAction(KeyMapAction::PrismAtr, [&app] {
    if (T2* driver = ConnectedStation(app); driver && driver->HasAtr())
      driver->SetAtr(driver->isAtrOn ? 0 : 1, nullptr);
    if (CT2DialogBar* station = StationBar(app)) station->RefreshButtons();
    return true;
  });
  commands.RegisterAction(KeyMapAction::Laser, [&app] {
    if (T2* driver = ConnectedStation(app); driver && driver->HasLaserPointer())
      driver->SetLaserPointer(driver->isLaserOn ? 0 : 1);
    return true;
  });
  commands.RegisterAction(KeyMapAction::Egl, [&app] {
    if (T2* driver = ConnectedStation(app); driver && driver->HasGuideLight())
      driver->SetGuideLight(driver->isGuideLightOn ? 0 : 1);
    return true;
  });
  commands.RegisterAction(KeyMapAction::Joystick, [&app] {
    if (T2* driver = ConnectedStation(app); driver && driver->HasJoystick()) {
      CT2JoystickDlg joystick(*driver, app.GetFrame());
      joystick.DoModal();
    }
    return true;
  });
  commands.RegisterAction(KeyMapAction::PrismTrk, [&app] {
    T2* driver = ConnectedStation(app);
    CSurveyController* controller = app.GetSurveyController();
    if (driver && driver->CanTrack() && controller && controller->currentSetup.IsComplete(1) == 1) {
      driver->SetTracking(driver->IsTracking() ? 0 : 1, 1, nullptr);
      if (CT2DialogBar* station = StationBar(app)) station->RefreshButtons();
    }
    return true;
  });
  commands.RegisterAction(KeyMapAction::Level, [&app] {
    if (T2* driver = ConnectedStation(app); driver && driver->CanReadLevel()) {
      CT2LevelDlg level(*driver, app.GetFrame());
      level.DoModal();
    }
    return true;
  });
  commands.RegisterAction(KeyMapAction::Edm, [&app] {
    T2* driver = app.GetT2();
    if (!driver) return false;
    driver->ChooseEdmMode(1, 1);
    return true;
  });
  commands.RegisterAction(KeyMapAction::MeasMode, [&app] {
    if (GnssKind(app.GetInstrumentKind())) {
      if (CGnssBar* gnss = ReceiverBar(app)) gnss->ShowModeMenu();
    } else if (CT2DialogBar* station = StationBar(app)) {
      station->ShowMeasureModeMenu();
    }
    return true;
  });
}
