#include "app/app_commands.h"

// Each tool that hangs a command, a key action or a bar on the application declares its installer here and
// adds one call below.

void InstallInstrumentCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallStakeCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallCoordSysCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallLineworkCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallPointCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallDriverPorts(CQuenterlodeApp& app, CAppCommands& commands);
void InstallGnssScreenCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallMapCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallLandXmlCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallKeyActionCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallSurfaceCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallBackgroundCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallLineCmdCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallStakeToolCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallCogoCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallTemplateCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallDrawCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallLineToolCommands(CQuenterlodeApp& app, CAppCommands& commands);
void InstallRoadCommands(CQuenterlodeApp& app, CAppCommands& commands);

void InstallToolCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  InstallKeyActionCommands(app, commands);
  InstallInstrumentCommands(app, commands);
  InstallStakeCommands(app, commands);
  InstallCoordSysCommands(app, commands);
  InstallLineworkCommands(app, commands);
  InstallPointCommands(app, commands);
  InstallMapCommands(app, commands);
  InstallSurfaceCommands(app, commands);
  InstallBackgroundCommands(app, commands);
  InstallLineCmdCommands(app, commands);
  InstallStakeToolCommands(app, commands);
  InstallCogoCommands(app, commands);
  InstallTemplateCommands(app, commands);
  InstallDrawCommands(app, commands);
  InstallLineToolCommands(app, commands);
  InstallRoadCommands(app, commands);
  InstallLandXmlCommands(app, commands);
  InstallDriverPorts(app, commands);
  // After the instrument tools: the instrument bar keeps their face beside the receiver's.
  InstallGnssScreenCommands(app, commands);
}
