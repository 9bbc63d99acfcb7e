#pragma once

/// The map's two reference grids: a horizontal grid ("xygrid") over an area of the drawing and a vertical
/// grid ("vertgrid") standing on the line from the occupied point to the backsight. The grid settings
/// dialog edits these values; the project file keeps seven of them (the "GridHorz..." keys).
/// Distances are in metres, the origin in world coordinates.

#include "map/view.h"

class C3DGridSettings {
 public:
  explicit C3DGridSettings(QLMView& view) : m_view(view) {}

  void BuildXYGrid(int on);
  void BuildVertGrid(int on);
  /// Five cells each way over the drawing, from its lowest corner.
  void SetDefaultGrid();
  /// Shows or hides the faces and edges of the grids as they are, without rebuilding them.
  void ApplyVisibility();

  Pnt origin;  ///< Undefined until set.
  double extentX = kUndefined, extentY = kUndefined;
  double spacingX = kUndefined, spacingY = kUndefined;
  double verticalHeight = 5.0;
  int xyFaces = 0, verticalFaces = 1, verticalEdges = 1;
  int xyOn = 0, verticalOn = 0;

  /// The values the project file keeps, in its key order: origin easting, northing and elevation, extents
  /// along x and y, spacings along x and y.
  [[nodiscard]] std::array<double, 7> SavedValues() const;
  void SetSavedValues(const std::array<double, 7>& values);
  /// Cells along a side: at least 1, and never more than a screen can show.
  [[nodiscard]] static int CellCount(double extent, double spacing);

 private:
  Key GridSegment(const char* name);
  QLMView& m_view;
};
