#pragma once

class CAppCommands;
class CQuenterlodeApp;

/// The tape layout dialog (`kCmdTapeLayout`) and the point pattern bar (the third topo row's pattern button,
/// frame mode 17).
void InstallStakeToolCommands(CQuenterlodeApp& app, CAppCommands& commands);
