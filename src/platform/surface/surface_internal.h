#pragma once

/// The surface library's own records, shared by its source files.

#include "platform/surface/surface_library.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

/// The cell, of `count` in a row, that a position counted in cells from the row's start falls in: the first
/// for a position before the row or one that is not a number, the last for one beyond it. It clamps in
/// doubles, since a surface's coordinates may lie far beyond an int's range.
[[nodiscard]] inline int ClampCell(double cells, int count) {
  if (!(cells >= 1)) return 0;
  if (cells >= count - 1) return count - 1;
  return static_cast<int>(cells);
}

/// A surface's faces as flat arrays, with a bucket index for finding the face under a position. Every
/// face is counter-clockwise seen from above.
struct SurfaceModel {
  std::vector<SurfacePoint> points;
  std::vector<std::array<int, 3>> faces;
  bool grid = false;
  unsigned breaklines = 0;
  double outerPerimeter = 0.0;  ///< Length of the edges that belong to one face only.

  /// Makes the bucket index; call once the faces are complete.
  void BuildIndex();
  /// The face whose closed triangle holds the position, or -1.
  [[nodiscard]] int FaceAt(double x, double y) const;
  [[nodiscard]] bool ZAt(double x, double y, double& z) const;
  /// Faces whose bounding box meets the given box, each once (in `out`, cleared first).
  void FacesNear(double x0, double y0, double x1, double y1, std::vector<int>& out) const;

 private:
  double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
  int m_cols = 0, m_rows = 0;
  std::vector<int> m_start, m_items;
  mutable std::vector<int> m_seen;
  mutable int m_stamp = 0;
};

/// The constrained Delaunay triangulation of one surface (kept in triangulation.cpp).
class Triangulation {
 public:
  virtual ~Triangulation() = default;
  /// Adds one point; false when it coincides with a vertex (the first elevation stays).
  virtual bool Insert(const SurfacePoint& p) = 0;
  /// Height of the face under the position; false outside, or on a face with a plan side over `maxSide`.
  virtual bool ZAt(double x, double y, double maxSide, double& z) = 0;
  virtual void Vertices(std::vector<SurfacePoint>& points, std::vector<int>& neighbours,
                        std::vector<int>& runEnds) const = 0;
  /// The faces, less those with a plan side over `maxSide` (when above 0) and those left out by `KeepOnly`.
  virtual void ToModel(double maxSide, SurfaceModel& model) const = 0;
  /// Leaves out every face that lies outside the faces of `ground` (indexed): the surface then has no
  /// ground where they have none. Meant for faces whose edges are all edges of the triangulation.
  virtual void KeepOnly(const SurfaceModel& ground) = 0;
};

/// Triangulates the points at or above `minZ` with the breaklines (runs of at least two points) as edges.
std::unique_ptr<Triangulation> Triangulate(const std::vector<SurfacePoint>& points,
                                           const std::vector<std::vector<SurfacePoint>>& breaklines, double minZ);

struct SurfaceLibrary::Surface {
  std::string name;
  std::vector<SurfacePoint> points;
  std::vector<std::vector<SurfacePoint>> breaklines;
  /// The faces that the surface keeps (`twKeepFaces`), each counter-clockwise; empty: all of the triangulation.
  std::vector<std::array<SurfacePoint, 3>> keptFaces;
  std::unique_ptr<Triangulation> tri;   ///< Null until needed again after a change.
  std::unique_ptr<SurfaceModel> model;  ///< Null until needed again after a change.
};

/// Volume of a linear height difference over triangles, split where it changes sign.
struct VolumeSums {
  double cut = 0.0, fill = 0.0, area = 0.0;
};
/// Adds the piece of the plan triangle (a, b, c) that lies inside `region` (a polygon, any orientation,
/// may be concave; empty: no clipping), where the height difference is linear with the values da, db, dc
/// at the corners.
void AddTriangleVolume(const SurfacePoint& a, const SurfacePoint& b, const SurfacePoint& c, double da, double db,
                       double dc, const std::vector<SurfacePoint>* region, VolumeSums& sums);
