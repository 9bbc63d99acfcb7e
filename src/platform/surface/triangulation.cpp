#include "platform/surface/surface_internal.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include "platform/base/undefined.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
/// Each vertex keeps its elevation; NaN marks a vertex made where two breaklines cross.
struct VertexInfo {
  double z = std::numeric_limits<double>::quiet_NaN();
  std::size_t source = std::numeric_limits<std::size_t>::max();  ///< Position of the point in the input.
  mutable int index = -1;  ///< Position in the arrays handed out; set while they are made.
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
/// Each face keeps whether it is ground of the surface, and its position in the face model while that is made
/// (-1: left out).
struct FaceInfo {
  bool off = false;  ///< Outside the faces that the surface keeps (`KeepOnly`).
  int index = -1;
};
using Fb =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel, CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Point = Cdt::Point;

class CgalTriangulation final : public Triangulation {
 public:
  bool Insert(const SurfacePoint& p) override {
    const std::size_t before = m_cdt.number_of_vertices();
    Cdt::Vertex_handle v = m_cdt.insert(Point(p.x, p.y), Near(p.x, p.y));
    if (m_cdt.number_of_vertices() == before && !std::isnan(v->info().z)) return false;
    v->info().z = p.z;
    m_hint = v->face();
    Remember(v);
    return true;
  }

  /// Files every vertex in a grid of cells over the plan extent, about two vertices a cell, so that a
  /// search anywhere starts its walk beside the position instead of across the surface.
  void BuildIndex() {
    m_cells.clear();
    const std::size_t n = m_cdt.number_of_vertices();
    if (n == 0) return;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) {
      x0 = std::min(x0, v->point().x());
      y0 = std::min(y0, v->point().y());
      x1 = std::max(x1, v->point().x());
      y1 = std::max(y1, v->point().y());
    }
    m_side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n) / 2.0)));
    m_x0 = x0;
    m_y0 = y0;
    m_cellW = std::max((x1 - x0) / m_side, 1e-9);
    m_cellH = std::max((y1 - y0) / m_side, 1e-9);
    m_cells.assign(static_cast<std::size_t>(m_side) * static_cast<std::size_t>(m_side), Cdt::Vertex_handle());
    for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) Remember(v);
  }

  Cdt::Vertex_handle InsertVertex(const SurfacePoint& p) {
    Cdt::Vertex_handle v = m_cdt.insert(Point(p.x, p.y), m_hint);
    if (std::isnan(v->info().z)) v->info().z = p.z;
    m_hint = v->face();
    return v;
  }

  /// A face near a position to start a walk from: a filed vertex of its cell or of the nearest cell that has
  /// one, else the last face found.
  Cdt::Face_handle Near(double x, double y) const {
    if (m_cells.empty() || !std::isfinite(x) || !std::isfinite(y)) return m_hint;
    const int cx = ClampCell((x - m_x0) / m_cellW, m_side), cy = ClampCell((y - m_y0) / m_cellH, m_side);
    for (int ring = 0; ring < 4; ++ring)
      for (int dy = -ring; dy <= ring; ++dy)
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int ix = cx + dx, iy = cy + dy;
          if (ix < 0 || iy < 0 || ix >= m_side || iy >= m_side) continue;
          const Cdt::Vertex_handle v = m_cells[static_cast<std::size_t>(iy) * m_side + ix];
          if (v != Cdt::Vertex_handle()) return v->face();
        }
    return m_hint;
  }

  void Remember(Cdt::Vertex_handle v) {
    if (m_cells.empty()) return;
    const double fx = std::floor((v->point().x() - m_x0) / m_cellW), fy = std::floor((v->point().y() - m_y0) / m_cellH);
    if (!(fx >= 0 && fy >= 0 && fx < m_side && fy < m_side)) return;
    m_cells[static_cast<std::size_t>(fy) * m_side + static_cast<std::size_t>(fx)] = v;
  }

  /// Inserts the input point at `source`; among duplicates the first in the input keeps its elevation.
  void InsertFirst(const SurfacePoint& p, std::size_t source) {
    Cdt::Vertex_handle v = m_cdt.insert(Point(p.x, p.y), m_hint);
    if (std::isnan(v->info().z) || source < v->info().source) {
      v->info().z = p.z;
      v->info().source = source;
    }
    m_hint = v->face();
  }

  void Constrain(Cdt::Vertex_handle a, Cdt::Vertex_handle b) {
    if (a == b) return;
    m_cdt.insert_constraint(a, b);
    // Making the edge may remove faces, the remembered one among them; a vertex's face is always alive.
    m_hint = b->face();
  }

  /// Gives the vertices made at breakline crossings the height along the breaklines through them.
  void FillCrossings() {
    for (auto it = m_cdt.finite_vertices_begin(); it != m_cdt.finite_vertices_end(); ++it) {
      const Cdt::Vertex_handle v = it;
      if (!std::isnan(v->info().z)) continue;
      double sum = 0.0, weight = 0.0;
      bool found = false;
      // Two constrained neighbours on opposite sides give the height on the line between them.
      std::vector<Cdt::Vertex_handle> constrained;
      auto e = m_cdt.incident_edges(v), done = e;
      if (e != nullptr) {
        do {
          const Cdt::Face_handle f = e->first;
          const int i = e->second;
          const Cdt::Vertex_handle w = f->vertex(Cdt::ccw(i)) == v ? f->vertex(Cdt::cw(i)) : f->vertex(Cdt::ccw(i));
          if (!m_cdt.is_infinite(w) && !std::isnan(w->info().z)) {
            if (m_cdt.is_constrained(*e)) constrained.push_back(w);
            const double d = std::hypot(w->point().x() - v->point().x(), w->point().y() - v->point().y());
            const double k = d > 0 ? 1.0 / d : 1.0;
            sum += k * w->info().z;
            weight += k;
          }
        } while (++e != done);
      }
      for (std::size_t i = 0; i < constrained.size() && !found; ++i) {
        for (std::size_t j = i + 1; j < constrained.size() && !found; ++j) {
          const Point& p = constrained[i]->point();
          const Point& q = constrained[j]->point();
          if (CGAL::collinear(p, v->point(), q) && CGAL::collinear_are_ordered_along_line(p, v->point(), q)) {
            const double dp = std::hypot(v->point().x() - p.x(), v->point().y() - p.y());
            const double dq = std::hypot(q.x() - v->point().x(), q.y() - v->point().y());
            v->info().z = (dp + dq) > 0 ? constrained[i]->info().z +
                                              (constrained[j]->info().z - constrained[i]->info().z) * dp / (dp + dq)
                                        : constrained[i]->info().z;
            found = true;
          }
        }
      }
      if (!found) v->info().z = weight > 0 ? sum / weight : 0.0;
    }
  }

  bool ZAt(double x, double y, double maxSide, double& z) override {
    if (m_cdt.dimension() < 2) return false;
    const Point q(x, y);
    Cdt::Locate_type type;
    int li = 0;
    const Cdt::Face_handle f = m_cdt.locate(q, type, li, Near(x, y));
    if (type == Cdt::OUTSIDE_CONVEX_HULL || type == Cdt::OUTSIDE_AFFINE_HULL) return false;
    m_hint = f;
    if (type == Cdt::VERTEX) {
      z = f->vertex(li)->info().z;
      return AnyKeptFace(f->vertex(li), maxSide);
    }
    Cdt::Face_handle face = f;
    if (m_cdt.is_infinite(face)) face = face->neighbor(face->index(m_cdt.infinite_vertex()));
    if (m_cdt.is_infinite(face)) return false;
    if (Excluded(face, maxSide)) {
      // On an edge the face beyond may be kept.
      if (type != Cdt::EDGE) return false;
      face = f->neighbor(li);
      if (m_cdt.is_infinite(face) || Excluded(face, maxSide)) return false;
    }
    const Point& a = face->vertex(0)->point();
    const Point& b = face->vertex(1)->point();
    const Point& c = face->vertex(2)->point();
    const double det = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    if (det == 0.0) return false;
    const double wb = ((x - a.x()) * (c.y() - a.y()) - (y - a.y()) * (c.x() - a.x())) / det;
    const double wc = ((b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x())) / det;
    const double za = face->vertex(0)->info().z;
    z = za + wb * (face->vertex(1)->info().z - za) + wc * (face->vertex(2)->info().z - za);
    return true;
  }

  void KeepOnly(const SurfaceModel& ground) override {
    for (auto f = m_cdt.finite_faces_begin(); f != m_cdt.finite_faces_end(); ++f) {
      const Point& a = f->vertex(0)->point();
      const Point& b = f->vertex(1)->point();
      const Point& c = f->vertex(2)->point();
      // Once the kept faces' edges are edges here, each face lies wholly inside one of them or outside all.
      f->info().off = ground.FaceAt((a.x() + b.x() + c.x()) / 3.0, (a.y() + b.y() + c.y()) / 3.0) < 0;
    }
  }

  void Vertices(std::vector<SurfacePoint>& points, std::vector<int>& neighbours,
                std::vector<int>& runEnds) const override {
    points.clear();
    neighbours.clear();
    runEnds.clear();
    points.reserve(m_cdt.number_of_vertices());
    for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) {
      v->info().index = static_cast<int>(points.size());
      points.push_back({v->point().x(), v->point().y(), v->info().z});
    }
    for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) {
      // A vertex on the hull has the infinite vertex in its ring: the run starts after it, so that each two
      // consecutive neighbours make a face with the vertex.
      auto c = m_cdt.incident_vertices(v), done = c;
      if (c != nullptr && m_cdt.dimension() == 2) {
        do {
          if (m_cdt.is_infinite(c)) {
            done = ++c;
            break;
          }
        } while (++c != done);
        c = done;
        do {
          if (!m_cdt.is_infinite(c)) neighbours.push_back(c->info().index);
        } while (++c != done);
      }
      runEnds.push_back(static_cast<int>(neighbours.size()));
    }
  }

  void ToModel(double maxSide, SurfaceModel& model) const override {
    model = SurfaceModel{};
    model.points.reserve(m_cdt.number_of_vertices());
    for (auto v = m_cdt.finite_vertices_begin(); v != m_cdt.finite_vertices_end(); ++v) {
      v->info().index = static_cast<int>(model.points.size());
      model.points.push_back({v->point().x(), v->point().y(), v->info().z});
    }
    if (m_cdt.dimension() < 2) return;
    for (auto f = m_cdt.all_faces_begin(); f != m_cdt.all_faces_end(); ++f) f->info().index = -1;
    model.faces.reserve(m_cdt.number_of_faces());
    for (auto f = m_cdt.finite_faces_begin(); f != m_cdt.finite_faces_end(); ++f) {
      if (Excluded(f, maxSide)) continue;
      f->info().index = static_cast<int>(model.faces.size());
      model.faces.push_back({f->vertex(0)->info().index, f->vertex(1)->info().index, f->vertex(2)->info().index});
    }
    for (auto e = m_cdt.finite_edges_begin(); e != m_cdt.finite_edges_end(); ++e) {
      const bool left = e->first->info().index >= 0;
      const Cdt::Face_handle other = e->first->neighbor(e->second);
      const bool right = other->info().index >= 0;
      if (m_cdt.is_constrained(*e)) ++model.breaklines;
      if (left != right) {
        const Point& p = e->first->vertex(Cdt::ccw(e->second))->point();
        const Point& q = e->first->vertex(Cdt::cw(e->second))->point();
        model.outerPerimeter += std::hypot(q.x() - p.x(), q.y() - p.y());
      }
    }
  }

 private:
  static double Side(const Point& p, const Point& q) { return std::hypot(q.x() - p.x(), q.y() - p.y()); }
  bool TooLong(Cdt::Face_handle f, double maxSide) const {
    if (!(maxSide > 0)) return false;
    const Point& a = f->vertex(0)->point();
    const Point& b = f->vertex(1)->point();
    const Point& c = f->vertex(2)->point();
    return Side(a, b) > maxSide || Side(b, c) > maxSide || Side(c, a) > maxSide;
  }
  /// Left out of the surface: outside its kept faces, or with a plan side over `maxSide`.
  bool Excluded(Cdt::Face_handle f, double maxSide) const { return f->info().off || TooLong(f, maxSide); }
  bool AnyKeptFace(Cdt::Vertex_handle v, double maxSide) const {
    auto f = m_cdt.incident_faces(v), done = f;
    do {
      if (!m_cdt.is_infinite(f) && !Excluded(f, maxSide)) return true;
    } while (++f != done);
    return false;
  }

  Cdt m_cdt;
  Cdt::Face_handle m_hint;
  // The grid of `BuildIndex`: one vertex a cell (the last filed there), rows from the south.
  std::vector<Cdt::Vertex_handle> m_cells;
  int m_side = 0;
  double m_x0 = 0, m_y0 = 0, m_cellW = 1, m_cellH = 1;
};

bool Usable(const SurfacePoint& p, double minZ) {
  return IsDefined(p.x) && IsDefined(p.y) && IsDefined(p.z) && !(p.z < minZ);
}

}  // namespace

std::unique_ptr<Triangulation> Triangulate(const std::vector<SurfacePoint>& points,
                                           const std::vector<std::vector<SurfacePoint>>& breaklines, double minZ) {
  auto tri = std::make_unique<CgalTriangulation>();
  // Inserting in spatial order keeps each walk from the last vertex short.
  std::vector<Point> plan;
  std::vector<std::size_t> order;
  plan.reserve(points.size());
  order.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    plan.emplace_back(points[i].x, points[i].y);
    if (Usable(points[i], minZ)) order.push_back(i);
  }
  using Traits = CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::Pointer_property_map<Point>::type>;
  CGAL::spatial_sort(order.begin(), order.end(), Traits(CGAL::make_property_map(plan)));
  for (std::size_t i : order) tri->InsertFirst(points[i], i);
  for (const auto& line : breaklines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (!Usable(line[i - 1], minZ) || !Usable(line[i], minZ)) continue;
      tri->Constrain(tri->InsertVertex(line[i - 1]), tri->InsertVertex(line[i]));
    }
  }
  tri->FillCrossings();
  tri->BuildIndex();
  return tri;
}
