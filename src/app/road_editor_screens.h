#pragma once

/// The road editors in the program: the profile editor, the template tool and its zone editor see the
/// project's units, design document and map, and the frame's view control, through one host.

class CQuenterlodeApp;
class IRoadEditorHost;

/// The application's host of the road editors, made on first use; it lives as long as the application.
IRoadEditorHost& RoadEditorHost(CQuenterlodeApp& app);
