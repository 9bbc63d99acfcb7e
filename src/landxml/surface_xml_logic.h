#pragma once

/// Keeping a design file's triangles when its surface is triangulated again from its points: pairs the
/// points given to the surface library with the vertices it returns, collects the library's triangle
/// edges, and collects every edge of the file's faces that the library's triangulation lacks. The caller
/// adds each such edge as a two-point breakline, so that the rebuilt surface has the file's faces.

#include "platform/surface/surface_library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class IProgress;

namespace lx {

class Definition;

/// A point of the definition, or a vertex of the library.
struct CPointDouble {
  virtual ~CPointDouble() = default;
  std::int64_t m_nId = 0;            ///< The point's id in the file; for a library vertex its position.
  int m_nLibIndex = -1;              ///< Position of the paired library vertex; -1 until paired.
  double m_x = 0, m_y = 0, m_z = 0;  ///< As passed to the library: easting, northing, elevation.
  /// By x, then y, then z, exactly.
  [[nodiscard]] static bool Less(const CPointDouble& a, const CPointDouble& b);
};

/// An edge between two points, the lower id first.
struct CLinePtr {
  virtual ~CLinePtr() = default;
  const CPointDouble* first = nullptr;
  const CPointDouble* second = nullptr;
};

/// Edges without duplicates, in the order added.
class CLinePtrCollection {
 public:
  virtual ~CLinePtrCollection() = default;
  [[nodiscard]] bool Contains(std::int64_t u, std::int64_t v) const;
  void Add(const CPointDouble* a, const CPointDouble* b);
  /// Adds (a, b), (b, c), (c, a) in this order, each unless a point is missing or the edge is held.
  void AddFaceEdges(const CPointDouble* a, const CPointDouble* b, const CPointDouble* c);
  [[nodiscard]] int GetCount() const { return static_cast<int>(m_edges.size()); }
  [[nodiscard]] const CLinePtr& At(int j) const { return m_edges[static_cast<std::size_t>(j)]; }

 private:
  static std::uint64_t Key(std::int64_t u, std::int64_t v);
  std::vector<CLinePtr> m_edges;
  std::unordered_set<std::uint64_t> m_keys;
};

class CSurfaceXmlLogic {
 public:
  CSurfaceXmlLogic() = default;
  virtual ~CSurfaceXmlLogic() = default;

  void AddPoint(std::int64_t id, double x, double y, double z);
  /// Pairs the given points with the library's vertices by sort rank. Points at one plan position are one
  /// library vertex (the library keeps the first of them), so they pair as one. False when the numbers
  /// still differ; nothing is paired then.
  bool MatchVertices(int count, const double* xs, const double* ys, const double* zs);
  /// The library's triangles from its neighbour runs (vertex j's run ends before ends[j]). 0 when cancelled.
  int AddTriangulationEdges(int count, const int* neighbours, const int* ends, IProgress* progress);
  /// Face edges of the definition's first face collection that the triangulation lacks; 0 when cancelled.
  int AddMissingFaceEdges(const Definition& definition, IProgress* progress);
  /// The corners of each face of the definition's first face collection whose three points are known (as
  /// passed to the library), for the library to keep exactly those faces.
  [[nodiscard]] std::vector<std::array<SurfacePoint, 3>> FaceCorners(const Definition& definition) const;
  [[nodiscard]] const CLinePtr& GetExtraEdge(int j) const { return m_pExtraEdges.At(j); }
  [[nodiscard]] int ExtraEdgeCount() const { return m_pExtraEdges.GetCount(); }

  /// The record of a library vertex, or null for a position that was not paired.
  [[nodiscard]] const CPointDouble* VertexByLibraryIndex(int k) const;
  /// The record of a point id (for points at one plan position, the one the library kept), or null.
  [[nodiscard]] const CPointDouble* PointById(std::int64_t id) const;

 private:
  std::vector<std::unique_ptr<CPointDouble>> m_points;
  std::unordered_map<std::int64_t, std::size_t> m_idToPos;
  std::unordered_map<int, std::size_t> m_libToPos;
  CLinePtrCollection m_pTinEdges;
  CLinePtrCollection m_pExtraEdges;
};

}  // namespace lx
