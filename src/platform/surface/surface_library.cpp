#include "platform/surface/surface_library.h"

#include "platform/base/undefined.h"
#include "platform/surface/surface_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

// ---- The bucket index of a model

namespace {
/// Buckets in a row or a column of the index, at most.
constexpr int kMaxCells = 4096;
}  // namespace

void SurfaceModel::BuildIndex() {
  m_start.clear();
  m_items.clear();
  m_cols = m_rows = 0;
  if (faces.empty()) return;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const auto& f : faces)
    for (int k : f) {
      x0 = std::min(x0, points[k].x), y0 = std::min(y0, points[k].y);
      x1 = std::max(x1, points[k].x), y1 = std::max(y1, points[k].y);
    }
  const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
  // About one face per bucket.
  m_cell = std::max(std::sqrt(w * h / static_cast<double>(faces.size())), 1e-9);
  m_cols = ClampCell(w / m_cell, kMaxCells) + 1;
  m_rows = ClampCell(h / m_cell, kMaxCells) + 1;
  m_cell = std::max(w / (m_cols - 0.5), h / (m_rows - 0.5));
  m_cols = ClampCell(w / m_cell, kMaxCells) + 1;
  m_rows = ClampCell(h / m_cell, kMaxCells) + 1;
  m_x0 = x0;
  m_y0 = y0;
  // The cells each face's box covers, found once.
  std::vector<std::array<int, 4>> ranges(faces.size());
  const double inv = 1.0 / m_cell;
  auto cellOf = [&](double v, double from, int count) { return ClampCell((v - from) * inv, count); };
  m_start.assign(static_cast<std::size_t>(m_cols) * m_rows + 1, 0);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const SurfacePoint& a = points[faces[i][0]];
    const SurfacePoint& b = points[faces[i][1]];
    const SurfacePoint& c = points[faces[i][2]];
    double lx = a.x, hx = a.x, ly = a.y, hy = a.y;
    if (b.x < lx) lx = b.x;
    if (b.x > hx) hx = b.x;
    if (c.x < lx) lx = c.x;
    if (c.x > hx) hx = c.x;
    if (b.y < ly) ly = b.y;
    if (b.y > hy) hy = b.y;
    if (c.y < ly) ly = c.y;
    if (c.y > hy) hy = c.y;
    auto& r = ranges[i];
    r = {cellOf(lx, m_x0, m_cols), cellOf(ly, m_y0, m_rows), cellOf(hx, m_x0, m_cols), cellOf(hy, m_y0, m_rows)};
    for (int y = r[1]; y <= r[3]; ++y)
      for (int x = r[0]; x <= r[2]; ++x) ++m_start[static_cast<std::size_t>(y) * m_cols + x + 1];
  }
  for (std::size_t i = 1; i < m_start.size(); ++i) m_start[i] += m_start[i - 1];
  m_items.resize(m_start.back());
  std::vector<int> fill(m_start.begin(), m_start.end() - 1);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const auto& r = ranges[i];
    for (int y = r[1]; y <= r[3]; ++y)
      for (int x = r[0]; x <= r[2]; ++x)
        m_items[fill[static_cast<std::size_t>(y) * m_cols + x]++] = static_cast<int>(i);
  }
  m_seen.assign(faces.size(), 0);
  m_stamp = 0;
}

void SurfaceModel::FacesNear(double x0, double y0, double x1, double y1, std::vector<int>& out) const {
  out.clear();
  if (m_cols == 0) return;
  const int c0 = ClampCell((x0 - m_x0) / m_cell, m_cols), c1 = ClampCell((x1 - m_x0) / m_cell, m_cols);
  const int r0 = ClampCell((y0 - m_y0) / m_cell, m_rows), r1 = ClampCell((y1 - m_y0) / m_cell, m_rows);
  if (++m_stamp == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_stamp = 1;
  }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * m_cols + c;
      for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
        const int f = m_items[k];
        if (m_seen[f] == m_stamp) continue;
        m_seen[f] = m_stamp;
        out.push_back(f);
      }
    }
}

int SurfaceModel::FaceAt(double x, double y) const {
  if (m_cols == 0) return -1;
  const double cx = (x - m_x0) / m_cell, cy = (y - m_y0) / m_cell;
  if (cx < -1e-9 || cy < -1e-9 || cx > m_cols + 1e-9 || cy > m_rows + 1e-9) return -1;
  const int c = ClampCell(cx, m_cols), r = ClampCell(cy, m_rows);
  const std::size_t cell = static_cast<std::size_t>(r) * m_cols + c;
  for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
    const auto& f = faces[m_items[k]];
    const SurfacePoint& a = points[f[0]];
    const SurfacePoint& b = points[f[1]];
    const SurfacePoint& p = points[f[2]];
    auto side = [&](const SurfacePoint& u, const SurfacePoint& v) {
      return (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x);
    };
    if (side(a, b) >= 0 && side(b, p) >= 0 && side(p, a) >= 0) return m_items[k];
  }
  return -1;
}

bool SurfaceModel::ZAt(double x, double y, double& z) const {
  const int f = FaceAt(x, y);
  if (f < 0) return false;
  const SurfacePoint& a = points[faces[f][0]];
  const SurfacePoint& b = points[faces[f][1]];
  const SurfacePoint& c = points[faces[f][2]];
  const double det = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (det == 0.0) return false;
  const double wb = ((x - a.x) * (c.y - a.y) - (y - a.y) * (c.x - a.x)) / det;
  const double wc = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / det;
  z = a.z + wb * (b.z - a.z) + wc * (c.z - a.z);
  return true;
}

// ---- Surfaces by name

SurfaceLibrary::SurfaceLibrary() = default;
SurfaceLibrary::~SurfaceLibrary() = default;

SurfaceLibrary& TheSurfaceLibrary() {
  static SurfaceLibrary library;
  return library;
}

SurfaceLibrary::Surface* SurfaceLibrary::Find(const std::string& name) const {
  for (const auto& s : m_surfaces)
    if (s->name == name) return s.get();
  return nullptr;
}

SurfaceLibrary::Surface& SurfaceLibrary::Make(const std::string& name) {
  if (Surface* s = Find(name)) return *s;
  m_surfaces.push_back(std::make_unique<Surface>());
  m_surfaces.back()->name = name;
  return *m_surfaces.back();
}

void SurfaceLibrary::twClearManager() {
  m_surfaces.clear();
  m_current = m_drawing = nullptr;
  m_breaklineOpen = false;
}

void SurfaceLibrary::twClearSurface(const std::string& name) {
  for (auto it = m_surfaces.begin(); it != m_surfaces.end(); ++it) {
    if ((*it)->name != name) continue;
    if (m_current == it->get()) m_current = nullptr, m_breaklineOpen = false;
    if (m_drawing == it->get()) m_drawing = nullptr;
    m_surfaces.erase(it);
    return;
  }
}

bool SurfaceLibrary::twHasSurface(const std::string& name) const { return Find(name) != nullptr; }

std::vector<std::string> SurfaceLibrary::twSurfaceNames() const {
  std::vector<std::string> names;
  for (const auto& s : m_surfaces) names.push_back(s->name);
  return names;
}

void SurfaceLibrary::Invalidate() {
  for (const auto& s : m_surfaces) {
    s->tri.reset();
    s->model.reset();
  }
}

// ---- Points and breaklines

void SurfaceLibrary::twAddListStart(const std::string& name) {
  Surface& s = Make(name);
  s.points.clear();
  s.keptFaces.clear();
  s.tri.reset();
  s.model.reset();
  m_current = &s;
  m_breaklineOpen = false;
}

void SurfaceLibrary::twAddListPnt(double easting, double northing, double elevation) {
  if (m_current == nullptr || !IsDefined(easting) || !IsDefined(northing) || !IsDefined(elevation)) return;
  m_current->points.push_back({easting, northing, elevation});
}

void SurfaceLibrary::twAddListEnd() {}

void SurfaceLibrary::twAddBrkListStart_multiple(const std::string& name, int capacity) {
  Surface& s = Make(name);
  m_current = &s;
  m_breaklineOpen = true;
  if (capacity > 0) s.breaklines.reserve(s.breaklines.size() + static_cast<std::size_t>(capacity));
}

void SurfaceLibrary::twAddBrkListPnt_multiple(int start, double easting, double northing, double elevation,
                                              int /*capacity*/) {
  if (m_current == nullptr || !m_breaklineOpen) return;
  if (!IsDefined(easting) || !IsDefined(northing) || !IsDefined(elevation)) {
    // A breakline never runs through an unknown point: the line breaks there.
    if (!m_current->breaklines.empty() && !m_current->breaklines.back().empty()) m_current->breaklines.emplace_back();
    return;
  }
  if (start != 0 || m_current->breaklines.empty()) m_current->breaklines.emplace_back();
  m_current->breaklines.back().push_back({easting, northing, elevation});
}

void SurfaceLibrary::twAddBrkListEnd_multiple() {
  if (m_current != nullptr) {
    auto& lines = m_current->breaklines;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& l) { return l.size() < 2; }), lines.end());
    m_current->tri.reset();
    m_current->model.reset();
  }
  m_breaklineOpen = false;
}

namespace {

/// The kept faces as a model of their own, for finding whether a position lies on one of them.
SurfaceModel KeptGround(const std::vector<std::array<SurfacePoint, 3>>& faces) {
  SurfaceModel ground;
  ground.points.reserve(faces.size() * 3);
  ground.faces.reserve(faces.size());
  for (const auto& f : faces) {
    const int first = static_cast<int>(ground.points.size());
    ground.points.insert(ground.points.end(), f.begin(), f.end());
    ground.faces.push_back({first, first + 1, first + 2});
  }
  ground.BuildIndex();
  return ground;
}

Triangulation& Tri(SurfaceLibrary::Surface& s, double minZ) {
  if (!s.tri) {
    s.tri = Triangulate(s.points, s.breaklines, minZ);
    if (!s.keptFaces.empty()) s.tri->KeepOnly(KeptGround(s.keptFaces));
  }
  return *s.tri;
}

}  // namespace

bool SurfaceLibrary::twCallTri() {
  if (m_current == nullptr) return false;
  Tri(*m_current, m_minZ);
  return true;
}

bool SurfaceLibrary::twKeepFaces(const std::string& name, const std::vector<std::array<SurfacePoint, 3>>& faces) {
  Surface* s = Find(name);
  if (s == nullptr) return false;
  s->keptFaces.clear();
  for (auto f : faces) {
    const double turn = (f[1].x - f[0].x) * (f[2].y - f[0].y) - (f[1].y - f[0].y) * (f[2].x - f[0].x);
    if (!std::isfinite(turn) || turn == 0.0) continue;  // a face without area holds no ground
    if (turn < 0) std::swap(f[1], f[2]);
    s->keptFaces.push_back(f);
  }
  s->tri.reset();
  s->model.reset();
  return true;
}

bool SurfaceLibrary::twAddPntToSurface(const std::string& name, double easting, double northing, double elevation) {
  Surface* s = Find(name);
  if (s == nullptr || !IsDefined(easting) || !IsDefined(northing) || !IsDefined(elevation)) return false;
  s->points.push_back({easting, northing, elevation});
  s->model.reset();
  // The faces made around a new point are ground; where only some faces are kept, they are sorted again.
  if (!s->keptFaces.empty())
    s->tri.reset();
  else if (s->tri && !(elevation < m_minZ))
    s->tri->Insert(s->points.back());
  return true;
}

bool SurfaceLibrary::twGetPointsCurrentSurface(int& count, std::vector<double>& xs, std::vector<double>& ys,
                                               std::vector<double>& zs, std::vector<int>& neighbours,
                                               std::vector<int>& runEnds) {
  count = 0;
  if (m_current == nullptr) return false;
  std::vector<SurfacePoint> points;
  Tri(*m_current, m_minZ).Vertices(points, neighbours, runEnds);
  count = static_cast<int>(points.size());
  xs.resize(points.size());
  ys.resize(points.size());
  zs.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    xs[i] = points[i].x;
    ys[i] = points[i].y;
    zs[i] = points[i].z;
  }
  return true;
}

// ---- The model

namespace {

/// Grid nodes above this count make the grid model fall back to the triangles.
constexpr double kMaxGridNodes = 4.0e6;

/// Resamples a triangulated model on a square grid of `size`. A cell that lies wholly on the surface gives two
/// faces through the heights at its corners; a cell that the outline crosses, or that has a corner off the
/// surface, keeps the triangles' own faces cut to the cell, so that the grid has ground wherever the
/// triangles have it and nowhere else.
class GridResampler {
 public:
  GridResampler(const SurfaceModel& tin, double size) : m_tin(tin), m_size(size) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const SurfacePoint& p : tin.points) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    m_x0 = std::floor(x0 / size) * size;
    m_y0 = std::floor(y0 / size) * size;
    m_nx = static_cast<int>(std::ceil((x1 - m_x0) / size)) + 1;
    m_ny = static_cast<int>(std::ceil((y1 - m_y0) / size)) + 1;
  }

  SurfaceModel Make() {
    m_grid.grid = true;
    // The same footprint as the triangles, so the same outline.
    m_grid.outerPerimeter = m_tin.outerPerimeter;
    MakeNodes();
    FindWholeCells();
    // The cut cells first: the corners they make on a whole cell's sides become corners of its faces too.
    for (int j = 0; j + 1 < m_ny; ++j)
      for (int i = 0; i + 1 < m_nx; ++i)
        if (!Whole(i, j)) AddCutFaces(i, j);
    for (int j = 0; j + 1 < m_ny; ++j)
      for (int i = 0; i + 1 < m_nx; ++i)
        if (Whole(i, j)) AddWholeFaces(i, j);
    return std::move(m_grid);
  }

 private:
  /// A corner of a polygon cut from a face, and what the side from it to the next corner lies on: an edge
  /// of the face (0-2) or a side of the cell (kLeft ... kTop).
  struct Corner {
    double x, y, z;
    int side;
  };
  enum CellSide { kLeft = -1, kRight = -2, kBottom = -3, kTop = -4 };

  [[nodiscard]] double X(int i) const { return m_x0 + i * m_size; }
  [[nodiscard]] double Y(int j) const { return m_y0 + j * m_size; }
  [[nodiscard]] int Node(int i, int j) const { return m_node[static_cast<std::size_t>(j) * m_nx + i]; }
  [[nodiscard]] bool Whole(int i, int j) const {
    return i >= 0 && j >= 0 && i + 1 < m_nx && j + 1 < m_ny && m_whole[static_cast<std::size_t>(j) * m_nx + i];
  }

  void MakeNodes() {
    m_node.assign(static_cast<std::size_t>(m_nx) * m_ny, -1);
    for (int j = 0; j < m_ny; ++j)
      for (int i = 0; i < m_nx; ++i) {
        double z = 0.0;
        if (!m_tin.ZAt(X(i), Y(j), z)) continue;
        m_node[static_cast<std::size_t>(j) * m_nx + i] = static_cast<int>(m_grid.points.size());
        m_grid.points.push_back({X(i), Y(j), z});
      }
  }

  /// A cell is whole when its corners and its centre lie on the surface and no edge of the outline passes
  /// through it: then nothing of it is off the surface.
  void FindWholeCells() {
    m_whole.assign(static_cast<std::size_t>(m_nx) * m_ny, 0);
    for (int j = 0; j + 1 < m_ny; ++j)
      for (int i = 0; i + 1 < m_nx; ++i)
        m_whole[static_cast<std::size_t>(j) * m_nx + i] = Node(i, j) >= 0 && Node(i + 1, j) >= 0 &&
                                                          Node(i + 1, j + 1) >= 0 && Node(i, j + 1) >= 0 &&
                                                          m_tin.FaceAt(X(i) + 0.5 * m_size, Y(j) + 0.5 * m_size) >= 0;
    std::map<std::pair<int, int>, int> uses;
    for (const auto& f : m_tin.faces)
      for (int e = 0; e < 3; ++e) ++uses[{std::min(f[e], f[(e + 1) % 3]), std::max(f[e], f[(e + 1) % 3])}];
    const auto cell = [&](double v, double from, int count) {
      return std::clamp(static_cast<int>(std::floor((v - from) / m_size)), 0, count - 2);
    };
    for (const auto& [edge, n] : uses) {
      if (n != 1) continue;
      const SurfacePoint& p = m_tin.points[edge.first];
      const SurfacePoint& q = m_tin.points[edge.second];
      for (int j = cell(std::min(p.y, q.y), m_y0, m_ny); j <= cell(std::max(p.y, q.y), m_y0, m_ny); ++j)
        for (int i = cell(std::min(p.x, q.x), m_x0, m_nx); i <= cell(std::max(p.x, q.x), m_x0, m_nx); ++i)
          if (Crosses(p, q, X(i), Y(j), X(i + 1), Y(j + 1))) m_whole[static_cast<std::size_t>(j) * m_nx + i] = 0;
    }
  }

  /// Whether the segment p-q passes through the open box (Liang and Barsky): a segment along a side of the
  /// box, or touching a corner, does not.
  static bool Crosses(const SurfacePoint& p, const SurfacePoint& q, double xa, double ya, double xb, double yb) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    double t0 = 0.0, t1 = 1.0;
    const double ps[4] = {-dx, dx, -dy, dy};
    const double qs[4] = {p.x - xa, xb - p.x, p.y - ya, yb - p.y};
    for (int k = 0; k < 4; ++k) {
      if (ps[k] == 0.0) {
        if (qs[k] < 0) return false;
        continue;
      }
      const double r = qs[k] / ps[k];
      if (ps[k] < 0)
        t0 = std::max(t0, r);
      else
        t1 = std::min(t1, r);
    }
    if (!(t0 < t1)) return false;
    const double t = 0.5 * (t0 + t1);
    const double x = p.x + t * dx, y = p.y + t * dy;
    return x > xa && x < xb && y > ya && y < yb;
  }

  /// The faces of the triangles inside the cell (i, j), each cut to the cell and split into a fan.
  void AddCutFaces(int i, int j) {
    const double xa = X(i), ya = Y(j), xb = X(i + 1), yb = Y(j + 1);
    m_tin.FacesNear(xa, ya, xb, yb, m_near);
    for (int f : m_near) {
      const SurfacePoint* t[3] = {&m_tin.points[m_tin.faces[f][0]], &m_tin.points[m_tin.faces[f][1]],
                                  &m_tin.points[m_tin.faces[f][2]]};
      std::vector<Corner> piece{
          {t[0]->x, t[0]->y, t[0]->z, 0}, {t[1]->x, t[1]->y, t[1]->z, 1}, {t[2]->x, t[2]->y, t[2]->z, 2}};
      piece = Cut(piece, t, kLeft, xa);
      piece = Cut(piece, t, kRight, xb);
      piece = Cut(piece, t, kBottom, ya);
      piece = Cut(piece, t, kTop, yb);
      std::vector<int> index;
      for (const Corner& c : piece) {
        const int k = VertexOf(i, j, c);
        if (index.empty() || (k != index.back() && k != index.front())) index.push_back(k);
      }
      for (std::size_t k = 1; k + 1 < index.size(); ++k) {
        const SurfacePoint& a = m_grid.points[index[0]];
        const SurfacePoint& b = m_grid.points[index[k]];
        const SurfacePoint& c = m_grid.points[index[k + 1]];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0)
          m_grid.faces.push_back({index[0], index[k], index[k + 1]});
      }
    }
  }

  /// Keeps the part of the polygon inside one side of the cell (Sutherland and Hodgman). A new corner on an
  /// edge of the face is found from that edge's ends in one order, so that the two cells beside a side
  /// find the same point.
  static std::vector<Corner> Cut(const std::vector<Corner>& polygon, const SurfacePoint* const t[3], CellSide side,
                                 double at) {
    const bool vertical = side == kLeft || side == kRight;
    const auto inside = [&](const Corner& c) {
      const double v = vertical ? c.x : c.y;
      return side == kLeft || side == kBottom ? v >= at : v <= at;
    };
    std::vector<Corner> out;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
      const Corner& p = polygon[k];
      const Corner& q = polygon[(k + 1) % polygon.size()];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out.push_back(p);
      if (pin == qin) continue;
      Corner c{0, 0, 0, pin ? static_cast<int>(side) : p.side};
      if (p.side >= 0) {
        const SurfacePoint* a = t[p.side];
        const SurfacePoint* b = t[(p.side + 1) % 3];
        if (std::pair{b->x, b->y} < std::pair{a->x, a->y}) std::swap(a, b);
        const double s = vertical ? (at - a->x) / (b->x - a->x) : (at - a->y) / (b->y - a->y);
        c.x = vertical ? at : a->x + s * (b->x - a->x);
        c.y = vertical ? a->y + s * (b->y - a->y) : at;
        c.z = a->z + s * (b->z - a->z);
      } else {
        // Where two sides of the cell meet: a corner of the cell, on the face's plane.
        c.x = vertical ? at : p.x;
        c.y = vertical ? p.y : at;
        const double det = (t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) - (t[1]->y - t[0]->y) * (t[2]->x - t[0]->x);
        const double wb = ((c.x - t[0]->x) * (t[2]->y - t[0]->y) - (c.y - t[0]->y) * (t[2]->x - t[0]->x)) / det;
        const double wc = ((t[1]->x - t[0]->x) * (c.y - t[0]->y) - (t[1]->y - t[0]->y) * (c.x - t[0]->x)) / det;
        c.z = t[0]->z + wb * (t[1]->z - t[0]->z) + wc * (t[2]->z - t[0]->z);
      }
      out.push_back(c);
    }
    return out;
  }

  /// The grid vertex at a corner of a piece of the cell (i, j): a node at a corner of the cell, else one
  /// vertex for each position. On a side shared with a whole cell, the height lies on that cell's side, so
  /// that the grid has no step there.
  /// The two faces of a whole cell; where cut cells beside it put corners on its sides, a fan through those
  /// corners too, so that neighbouring faces meet edge to edge.
  void AddWholeFaces(int i, int j) {
    const int a = Node(i, j), b = Node(i + 1, j), c = Node(i + 1, j + 1), d = Node(i, j + 1);
    const auto extra = m_sideCorners.find(static_cast<std::size_t>(j) * m_nx + i);
    if (extra == m_sideCorners.end()) {
      m_grid.faces.push_back({a, b, c});
      m_grid.faces.push_back({a, c, d});
      return;
    }
    // The cell's outline counter-clockwise from its south-west corner, by the distance along it.
    const auto along = [&](int k) {
      const SurfacePoint& p = m_grid.points[k];
      if (p.y == Y(j)) return p.x - X(i);
      if (p.x == X(i + 1)) return m_size + (p.y - Y(j));
      if (p.y == Y(j + 1)) return 2 * m_size + (X(i + 1) - p.x);
      return 3 * m_size + (Y(j + 1) - p.y);
    };
    std::vector<int> ring = extra->second;
    ring.insert(ring.end(), {a, b, c, d});
    std::sort(ring.begin(), ring.end(), [&](int u, int v) { return along(u) < along(v); });
    // A fan round the cell's centre, at the mean of its corners' heights (the bilinear height there).
    const int centre = static_cast<int>(m_grid.points.size());
    m_grid.points.push_back(
        {X(i) + 0.5 * m_size, Y(j) + 0.5 * m_size,
         0.25 * (m_grid.points[a].z + m_grid.points[b].z + m_grid.points[c].z + m_grid.points[d].z)});
    for (std::size_t k = 0; k < ring.size(); ++k)
      m_grid.faces.push_back({centre, ring[k], ring[(k + 1) % ring.size()]});
  }

  int VertexOf(int i, int j, const Corner& c) {
    const int ci = c.x == X(i) ? i : c.x == X(i + 1) ? i + 1 : -1;
    const int cj = c.y == Y(j) ? j : c.y == Y(j + 1) ? j + 1 : -1;
    if (ci >= 0 && cj >= 0 && Node(ci, cj) >= 0) return Node(ci, cj);
    const auto [it, made] = m_vertices.try_emplace({c.x, c.y}, static_cast<int>(m_grid.points.size()));
    if (!made) return it->second;
    double z = c.z;
    const auto along = [&](int n0, int n1, double from, double v) {
      const SurfacePoint& a = m_grid.points[n0];
      const SurfacePoint& b = m_grid.points[n1];
      z = a.z + (v - from) / m_size * (b.z - a.z);
    };
    const auto beside = [&](int wi, int wj) {
      m_sideCorners[static_cast<std::size_t>(wj) * m_nx + wi].push_back(it->second);
    };
    if (const int wi = ci == i ? i - 1 : i + 1; ci >= 0 && Whole(wi, j)) {
      along(Node(ci, j), Node(ci, j + 1), Y(j), c.y);
      beside(wi, j);
    } else if (const int wj = cj == j ? j - 1 : j + 1; cj >= 0 && Whole(i, wj)) {
      along(Node(i, cj), Node(i + 1, cj), X(i), c.x);
      beside(i, wj);
    }
    m_grid.points.push_back({c.x, c.y, z});
    return it->second;
  }

  const SurfaceModel& m_tin;
  double m_size;
  double m_x0 = 0, m_y0 = 0;
  int m_nx = 0, m_ny = 0;
  SurfaceModel m_grid;
  std::vector<int> m_node;
  std::vector<char> m_whole;
  std::map<std::pair<double, double>, int> m_vertices;
  /// For a whole cell (by its index), the corners of cut cells on its sides.
  std::unordered_map<std::size_t, std::vector<int>> m_sideCorners;
  std::vector<int> m_near;
};

}  // namespace

bool SurfaceLibrary::twTinNew(const std::string& name) {
  Surface* s = Find(name);
  m_drawing = s;
  if (s == nullptr) return false;
  if (!s->model) {
    auto model = std::make_unique<SurfaceModel>();
    Tri(*s, m_minZ).ToModel(m_maxSide, *model);
    model->BuildIndex();
    if (m_tinOrGrid == 1 && m_gridSize > 0 && !model->faces.empty()) {
      double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
      for (const SurfacePoint& p : model->points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      const double nodes = ((x1 - x0) / m_gridSize + 2) * ((y1 - y0) / m_gridSize + 2);
      if (nodes <= kMaxGridNodes) {
        auto grid = std::make_unique<SurfaceModel>(GridResampler(*model, m_gridSize).Make());
        grid->breaklines = model->breaklines;
        grid->BuildIndex();
        model = std::move(grid);
      }
    }
    s->model = std::move(model);
  }
  return !s->model->faces.empty();
}

bool SurfaceLibrary::twGetPoints(std::vector<SurfacePoint>& points, std::vector<int>& faceList) {
  points.clear();
  faceList.clear();
  if (m_drawing == nullptr || !m_drawing->model) return false;
  const SurfaceModel& m = *m_drawing->model;
  points = m.points;
  faceList.reserve(m.faces.size() * 4);
  for (const auto& f : m.faces) {
    faceList.push_back(3);
    faceList.insert(faceList.end(), f.begin(), f.end());
  }
  return true;
}

bool SurfaceLibrary::twGetFaceColorList(const std::string& name, std::vector<int>& colours) {
  colours.clear();
  if (!twTinNew(name)) return false;
  const SurfaceModel& m = *Find(name)->model;
  // Low to high: blue, cyan, green, yellow, orange, red, magenta, white.
  static constexpr int kBands[] = {5, 4, 3, 2, 30, 1, 6, 7};
  constexpr int kCount = static_cast<int>(std::size(kBands));
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& f : m.faces)
    for (int k : f) lo = std::min(lo, m.points[k].z), hi = std::max(hi, m.points[k].z);
  colours.reserve(m.faces.size());
  for (const auto& f : m.faces) {
    const double z = (m.points[f[0]].z + m.points[f[1]].z + m.points[f[2]].z) / 3.0;
    const int band = hi > lo ? std::clamp(static_cast<int>((z - lo) / (hi - lo) * kCount), 0, kCount - 1) : 0;
    colours.push_back(kBands[band]);
  }
  return true;
}

bool SurfaceLibrary::twContour(const std::string& name, double originX, double originY, double originZ,
                               IContourSink& sink) {
  if (!twTinNew(name)) return false;
  if (!(m_contourInterval > 0)) return true;
  const SurfaceModel& m = *Find(name)->model;
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& f : m.faces)
    for (int k : f) lo = std::min(lo, m.points[k].z), hi = std::max(hi, m.points[k].z);
  const double first = std::ceil(lo / m_contourInterval);
  const double last = std::floor(hi / m_contourInterval);
  if (last - first > 100000) return false;  // an interval far too small for this surface
  // Faces by their lowest and highest corner, so that each level visits only the faces it crosses.
  std::vector<int> order(m.faces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  auto faceLow = [&](int f) {
    return std::min({m.points[m.faces[f][0]].z, m.points[m.faces[f][1]].z, m.points[m.faces[f][2]].z});
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return faceLow(a) < faceLow(b); });
  using Edge = std::pair<int, int>;
  struct EdgeHash {
    std::size_t operator()(const Edge& e) const { return std::hash<long long>()((long long)e.first << 32 | e.second); }
  };
  // Edges of one face only: the surface's outline.
  std::unordered_map<Edge, int, EdgeHash> uses;
  for (const auto& f : m.faces)
    for (int e = 0; e < 3; ++e) ++uses[{std::min(f[e], f[(e + 1) % 3]), std::max(f[e], f[(e + 1) % 3])}];
  for (double k = first; k <= last; k += 1.0) {
    const double level = k * m_contourInterval;
    // The corner of a crossed edge that lies on the level, or -1.
    const auto onLevel = [&](const Edge& e) {
      return m.points[e.first].z == level ? e.first : m.points[e.second].z == level ? e.second : -1;
    };
    // A corner at the level counts as above it: a crossing lies inside an edge or at its upper corner.
    std::unordered_map<Edge, std::vector<Edge>, EdgeHash> links;
    for (int f : order) {
      if (faceLow(f) > level) break;
      Edge cut[2];
      int n = 0;
      for (int e = 0; e < 3 && n < 2; ++e) {
        const int u = m.faces[f][e], v = m.faces[f][(e + 1) % 3];
        if ((m.points[u].z >= level) != (m.points[v].z >= level)) cut[n++] = {std::min(u, v), std::max(u, v)};
      }
      if (n != 2) continue;
      // A piece along the outline, where the surface ends on the level, is no contour, as the lowest level
      // has none.
      const int u = onLevel(cut[0]), v = onLevel(cut[1]);
      if (u >= 0 && v >= 0 && u != v && uses[{std::min(u, v), std::max(u, v)}] == 1) continue;
      links[cut[0]].push_back(cut[1]);
      links[cut[1]].push_back(cut[0]);
    }
    auto point = [&](const Edge& e) {
      if (const int at = onLevel(e); at >= 0)
        return SurfacePoint{m.points[at].x - originX, m.points[at].y - originY, level - originZ};
      const SurfacePoint& a = m.points[e.first];
      const SurfacePoint& b = m.points[e.second];
      const double t = (level - a.z) / (b.z - a.z);
      return SurfacePoint{a.x + t * (b.x - a.x) - originX, a.y + t * (b.y - a.y) - originY, level - originZ};
    };
    // Walk open lines from their ends first, then the closed ones.
    for (int pass = 0; pass < 2; ++pass) {
      for (auto& [start, next] : links) {
        if (next.empty() || (pass == 0 && next.size() != 1)) continue;
        std::vector<SurfacePoint> line{point(start)};
        Edge at = start;
        while (!links[at].empty()) {
          const Edge to = links[at].back();
          links[at].pop_back();
          auto& back = links[to];
          back.erase(std::find(back.begin(), back.end(), at));
          // Crossings at a vertex on the level are one point, whichever edge they were found on.
          const SurfacePoint p = point(to);
          if (p.x != line.back().x || p.y != line.back().y) line.push_back(p);
          at = to;
        }
        const bool degenerate = std::all_of(line.begin(), line.end(), [&](const SurfacePoint& p) {
          return p.x == line.front().x && p.y == line.front().y;
        });
        if (line.size() >= 2 && !degenerate) sink.AddContour(level, line);
      }
    }
  }
  return true;
}

bool SurfaceLibrary::twGetStats(const std::string& name, SurfaceStats& stats) {
  stats = SurfaceStats{};
  if (Find(name) == nullptr) return false;
  twTinNew(name);
  const SurfaceModel& m = *Find(name)->model;
  stats.kind = m.grid ? "Grid model" : "Triangulated model";
  // Only the vertices of faces are the surface's: a point that no face uses holds no ground.
  std::vector<char> used(m.points.size(), 0);
  for (const auto& f : m.faces)
    for (int k : f) used[static_cast<std::size_t>(k)] = 1;
  stats.points = static_cast<unsigned>(std::count(used.begin(), used.end(), 1));
  if (stats.points == 0) return true;
  stats.minX = stats.minY = stats.minZ = INFINITY;
  stats.maxX = stats.maxY = stats.maxZ = -INFINITY;
  for (std::size_t i = 0; i < m.points.size(); ++i) {
    if (!used[i]) continue;
    const SurfacePoint& p = m.points[i];
    stats.minX = std::min(stats.minX, p.x), stats.maxX = std::max(stats.maxX, p.x);
    stats.minY = std::min(stats.minY, p.y), stats.maxY = std::max(stats.maxY, p.y);
    stats.minZ = std::min(stats.minZ, p.z), stats.maxZ = std::max(stats.maxZ, p.z);
  }
  stats.triangles = static_cast<unsigned>(m.faces.size());
  stats.breaklines = m.breaklines;
  stats.minSlope = m.faces.empty() ? 0.0 : 90.0;
  VolumeSums above, below;
  for (const auto& f : m.faces) {
    const SurfacePoint& a = m.points[f[0]];
    const SurfacePoint& b = m.points[f[1]];
    const SurfacePoint& c = m.points[f[2]];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double slope = std::atan2(std::hypot(nx, ny), std::abs(nz)) * 180.0 / M_PI;
    stats.minSlope = std::min(stats.minSlope, slope);
    stats.maxSlope = std::max(stats.maxSlope, slope);
    stats.planArea += 0.5 * std::abs(nz);
    stats.surfaceArea += 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
    AddTriangleVolume(a, b, c, a.z - stats.minZ, b.z - stats.minZ, c.z - stats.minZ, nullptr, above);
    AddTriangleVolume(a, b, c, stats.maxZ - a.z, stats.maxZ - b.z, stats.maxZ - c.z, nullptr, below);
  }
  stats.volumeAboveLowest = above.cut;
  stats.volumeBelowHighest = below.cut;
  std::map<std::pair<int, int>, int> edges;
  for (const auto& f : m.faces)
    for (int e = 0; e < 3; ++e) edges[{std::min(f[e], f[(e + 1) % 3]), std::max(f[e], f[(e + 1) % 3])}] = 1;
  stats.edges = static_cast<unsigned>(edges.size());
  return true;
}

bool SurfaceLibrary::twGetZ(const std::string& name, double easting, double northing, double& elevation) {
  Surface* s = Find(name);
  if (s == nullptr || !IsDefined(easting) || !IsDefined(northing)) return false;
  if (m_tinOrGrid == 1 && m_gridSize > 0) {
    twTinNew(name);
    if (s->model->grid) return s->model->ZAt(easting, northing, elevation);
  }
  return Tri(*s, m_minZ).ZAt(easting, northing, m_maxSide, elevation);
}

// ---- Settings

void SurfaceLibrary::twSetContourInterval(double interval) {
  m_contourInterval = std::isfinite(interval) ? interval : 0.0;
}

void SurfaceLibrary::twSetMinZ(double minZ) {
  const double value = std::isfinite(minZ) ? minZ : -INFINITY;
  if (value == m_minZ) return;
  m_minZ = value;
  Invalidate();
}

void SurfaceLibrary::twSetGridSize(double size) {
  const double value = std::isfinite(size) ? size : 0.0;
  if (value == m_gridSize) return;
  m_gridSize = value;
  for (const auto& s : m_surfaces) s->model.reset();
}

void SurfaceLibrary::twSetMaxside(double side) {
  const double value = std::isfinite(side) ? side : 0.0;
  if (value == m_maxSide) return;
  m_maxSide = value;
  for (const auto& s : m_surfaces) s->model.reset();
}

void SurfaceLibrary::twSetTinOrTgrid(int kind) {
  const int value = kind == 1 ? 1 : 0;
  if (value == m_tinOrGrid) return;
  m_tinOrGrid = value;
  for (const auto& s : m_surfaces) s->model.reset();
}
