#include "app/app_commands.h"
#include "app/application.h"
#include "app/linework_host.h"

/// The figure list: from the topo toolbar's figure command and from its key-map action.
inline constexpr int kCmdFigureList = 2934;

void InstallLineworkCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterCommand(kCmdFigureList, [&app] { app.Linework().ShowFigureList(); });
  commands.RegisterAction(KeyMapAction::FigureList, [&app] {
    if (!app.Linework().Figures()) return false;
    app.Linework().ShowFigureList();
    return true;
  });
}
