#pragma once

/// The surface screens in the program: the surface manager, volumes, settings, the choice of the surface to
/// stake and the boundary bar, the project's active surface kept up to date by the point store, and the
/// loaded surface files among the project file's layers.

#include <vector>

class CComboEx;
class CQuenterlodeApp;
namespace lx {
class SurfaceQV;
}
struct ProjectLayer;

/// The surface manager, as the view control bar's surfaces button opens it.
inline constexpr int kCmdSurfaceManager = 2039;

/// The loaded surface files in place of the surface entries of `layers`, one for each file.
void WriteSurfaceLayers(CQuenterlodeApp& app, std::vector<ProjectLayer>& layers);
/// Loads a surface file entry of the project file at project open.
void LoadSurfaceLayer(CQuenterlodeApp& app, const ProjectLayer& layer);
/// The choice of the surface to stake, modal; true when a surface was chosen, which is then the active
/// surface.
bool ChooseStakeSurface(CQuenterlodeApp& app);
/// A screen's list of the built surfaces, the active one chosen; the manager opened to refill it when it
/// closes; the surface to stake.
void FillSurfaceChoice(CQuenterlodeApp& app, CComboEx& list);
void ShowSurfaceManagerFor(CQuenterlodeApp& app, CComboEx& list);
void SetActiveStakeSurface(CQuenterlodeApp& app, lx::SurfaceQV* surface);
/// At project close: every loaded surface file goes and the manager's window with it.
void ClearProjectSurfaces(CQuenterlodeApp& app);
/// A project's document is ready: its user surface "Point Database" is the active surface. The point store
/// keeps that surface in step with the stored points once it is built, whichever surface is staked to.
void PrepareProjectSurfaces(CQuenterlodeApp& app);
