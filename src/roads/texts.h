#pragma once

/// Texts of the surface screens and their work. Ids below 40000 are the program's own; ids from 67000 are
/// the block of this folder.

#include "platform/base/text.h"

namespace text {
inline constexpr Text SurfaceSettingsTitle{15077, "Surface Settings"};
inline constexpr Text SurfaceToolbarDone{15078, "Done"};
inline constexpr Text VolumeAreaTitle{15079, "Volume Area"};
inline constexpr Text VolumeAreaArc{15080, "Arcs can't bound a volume: the arc's vertex is left out."};
inline constexpr Text SurfaceVolumesCommand{15634, "Volumes"};
inline constexpr Text SurfaceLoadCommand{15635, "Load"};
inline constexpr Text SurfaceWriteCommand{15636, "Write"};
inline constexpr Text SurfaceRemoveCommand{15637, "Remove"};
inline constexpr Text WriteSurfaceTitle{22003, "Write Surface File"};
inline constexpr Text LoadSurfaceTitle{22004, "Load Surface File"};
inline constexpr Text LoadDashName{26560,
                                   "A surface file whose name holds \" -\" can't be loaded. Rename the file first."};
inline constexpr Text WriteDashFile{26561, "A surface file's name may not hold \" -\". Choose another name."};
inline constexpr Text WriteDashName{26562, "A surface name may not hold \" -\"."};
inline constexpr Text VolumeTitle{26645, "Volume"};
inline constexpr Text VolumeCompute{26646, "Compute"};
inline constexpr Text VolumeTooFewPoints{26647, "The volume area needs at least 3 points."};
inline constexpr Text VolumeSurface{26648, "Surface: %s\r\n"};
inline constexpr Text VolumeAgainstSurface{26649, "Compared with surface: %s\r\n"};
inline constexpr Text VolumeAgainstElevation{26650, "Compared with elevation: %s\r\n"};
inline constexpr Text VolumeCut{26651, "Cut: %s\r\n"};
inline constexpr Text VolumeFill{26652, "Fill: %s\r\n"};
inline constexpr Text VolumeNet{26653, "Net: %s\r\n"};
inline constexpr Text VolumePerimeter{26654, "Perimeter: %s\r\n"};
inline constexpr Text VolumeArea{26655, "Area: %s\r\n"};
inline constexpr Text SelectSurfaceTitle{28781, "Select Surface"};
inline constexpr Text SelectSurfaceOk{28782, "Stake"};
inline constexpr Text SelectSurfaceManage{28783, "Manage"};
inline constexpr Text SelectSurfaceNone{28784, "Choose a surface first. Surfaces are built in the surface manager."};
inline constexpr Text SurfaceManagerTitle{28785, "Surfaces"};
inline constexpr Text SurfacePartContours{28786, "Contours"};
inline constexpr Text SurfacePartFaces{28787, "Faces"};
inline constexpr Text SurfacePartEdges{28788, "Edges"};
inline constexpr Text SurfaceStatisticsTitle{28789, "Surface Statistics"};
inline constexpr Text SurfaceBuildFailed{28790, "The surface %s could not be built."};
inline constexpr Text SurfaceNotBuilt{28791, "The surface is not built. Switch it on first."};
inline constexpr Text SurfaceNotSelected{28792, "Select a surface first."};
inline constexpr Text SurfaceStoredName{28793, "The name to store the surface %s under:"};
inline constexpr Text VolumeFailed{32117, "The volume could not be computed for the surface "};
}  // namespace text

namespace text {
inline constexpr Text SurfaceWriteFailed{67000, "The surface file %s could not be written: %s"};
inline constexpr Text SurfaceLoadFailed{67001, "The surface file %s could not be loaded: %s"};
inline constexpr Text DefineVolumeArea{67002, "Define Volume Area"};
inline constexpr Text SurfaceToolbarPrompt{67003, "Tap a figure"};
inline constexpr Text SurfaceFileFilter{67004, "Tarnwhist Binary (*.twb)|*.twb||"};
}  // namespace text

namespace text {
inline constexpr Text ContourIntervalLabel{67005, "Contour interval"};
inline constexpr Text LowestElevationLabel{67006, "Lowest elevation"};
inline constexpr Text GridModelLabel{67007, "Grid model"};
inline constexpr Text GridSizeLabel{67008, "Grid size"};
inline constexpr Text LimitSideLabel{67009, "Limit the triangle side"};
inline constexpr Text LongestSideLabel{67010, "Longest side"};
inline constexpr Text PreserveTinLabel{67011, "Keep the design's triangles"};
inline constexpr Text FaceColoursLabel{67012, "Colour the faces by elevation"};
// Why a surface file was refused: the document holds a surface of the same name.
inline constexpr Text SurfaceNameTaken{
    67014, "it holds the surface %s, and a surface of that name is already loaded. Remove that one first."};
// There is no volume where the surfaces, or the volume area and the surface, share no ground.
inline constexpr Text VolumeNoOverlap{67015, "The surfaces %s and %s don't overlap: there is no volume to compute."};
inline constexpr Text VolumeAreaOffSurface{
    67016, "The volume area lies off the surface %s: there is no volume to compute. Define the area over it."};
inline constexpr Text VolumeAreaOffOverlap{
    67017, "The volume area holds no ground that the surfaces %s and %s share: there is no volume to compute."};
}  // namespace text
