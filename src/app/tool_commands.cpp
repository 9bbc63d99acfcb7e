#include "app/app_commands.h"

// Each tool that hangs a command, a key action or a bar on the application declares its installer here and
// adds one call below.

void InstallToolCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  (void)app;
  (void)commands;
}
