#pragma once

/// The settings of the surface library (contour interval, lowest elevation, grid or triangulated model,
/// grid size, longest triangle side) and the two application settings about surfaces, as the settings
/// screen shows and takes them.

#include <QString>

class CSurveyUtility;
class SurfaceLibrary;

struct SurfaceSettingValues {
  QString contourInterval;  ///< Distances as typed, in the current unit.
  QString lowestElevation;
  QString gridSize;
  QString longestSide;
  bool gridModel = false;    ///< The grid model, else the triangulated one.
  bool limitSide = false;    ///< Triangles with a longer side are left out.
  bool preserveTin = false;  ///< "SurfacePreserveTIN".
  bool faceColours = false;  ///< "SurfaceColours".
};

/// The values the screen opens with: the library's settings formatted as distances. The model is a grid
/// only when the library says 1; the side is limited unless it is exactly 0.
[[nodiscard]] SurfaceSettingValues ReadSurfaceSettings(const SurfaceLibrary& library, const CSurveyUtility& utility,
                                                       bool preserveTin, bool faceColours);

/// Sets the library from the values. A text that the distance reader refuses (it tells the user) leaves
/// that setting as it was; an unlimited side is 0.
void ApplySurfaceSettings(const SurfaceSettingValues& values, SurfaceLibrary& library, const CSurveyUtility& utility);

/// The settings every run starts with: interval 2, lowest elevation -100, no grid size, no side limit, the
/// triangulated model.
void SetSurfaceDefaults(SurfaceLibrary& library);
