#pragma once

/// The road screens in the program: the alignment list, the road settings with the alignment editor and its
/// element panels, and the curve calculator.

class CAppCommands;
class CQuenterlodeApp;

void InstallRoadCommands(CQuenterlodeApp& app, CAppCommands& commands);
/// The project's document is being emptied: the road screens hide and forget what they showed.
void ClearRoadScreens(CQuenterlodeApp& app);
