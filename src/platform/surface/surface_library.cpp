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
Triangulation& Tri(SurfaceLibrary::Surface& s, double minZ) {
  if (!s.tri) s.tri = Triangulate(s.points, s.breaklines, minZ);
  return *s.tri;
}
}  // namespace

bool SurfaceLibrary::twCallTri() {
  if (m_current == nullptr) return false;
  Tri(*m_current, m_minZ);
  return true;
}

bool SurfaceLibrary::twAddPntToSurface(const std::string& name, double easting, double northing, double elevation) {
  Surface* s = Find(name);
  if (s == nullptr || !IsDefined(easting) || !IsDefined(northing) || !IsDefined(elevation)) return false;
  s->points.push_back({easting, northing, elevation});
  s->model.reset();
  if (s->tri && !(elevation < m_minZ)) s->tri->Insert(s->points.back());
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

/// Resamples a triangulated model on a square grid: each cell whose four corners lie on the surface gives
/// two faces, a cell with three gives one.
SurfaceModel GridModel(const SurfaceModel& tin, double size) {
  SurfaceModel grid;
  grid.grid = true;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const SurfacePoint& p : tin.points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  x0 = std::floor(x0 / size) * size;
  y0 = std::floor(y0 / size) * size;
  const int nx = static_cast<int>(std::ceil((x1 - x0) / size)) + 1;
  const int ny = static_cast<int>(std::ceil((y1 - y0) / size)) + 1;
  std::vector<int> node(static_cast<std::size_t>(nx) * ny, -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const double x = x0 + i * size, y = y0 + j * size;
      double z = 0.0;
      if (tin.ZAt(x, y, z)) {
        node[static_cast<std::size_t>(j) * nx + i] = static_cast<int>(grid.points.size());
        grid.points.push_back({x, y, z});
      }
    }
  auto at = [&](int i, int j) { return node[static_cast<std::size_t>(j) * nx + i]; };
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (a >= 0 && b >= 0 && c >= 0)
        grid.faces.push_back({a, b, c});
      else if (b >= 0 && c >= 0 && d >= 0)
        grid.faces.push_back({b, c, d});
      if (a >= 0 && c >= 0 && d >= 0)
        grid.faces.push_back({a, c, d});
      else if (a >= 0 && b >= 0 && d >= 0 && c < 0)
        grid.faces.push_back({a, b, d});
    }
  // Outer edges: those of one face only.
  std::map<std::pair<int, int>, int> uses;
  for (const auto& f : grid.faces)
    for (int e = 0; e < 3; ++e) ++uses[{std::min(f[e], f[(e + 1) % 3]), std::max(f[e], f[(e + 1) % 3])}];
  for (const auto& [edge, n] : uses)
    if (n == 1)
      grid.outerPerimeter += std::hypot(grid.points[edge.second].x - grid.points[edge.first].x,
                                        grid.points[edge.second].y - grid.points[edge.first].y);
  return grid;
}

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
        auto grid = std::make_unique<SurfaceModel>(GridModel(*model, m_gridSize));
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
  for (const SurfacePoint& p : m.points) lo = std::min(lo, p.z), hi = std::max(hi, p.z);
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
  for (double k = first; k <= last; k += 1.0) {
    const double level = k * m_contourInterval;
    // A corner at the level counts as above it, so that every crossing lies inside an edge.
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
      links[cut[0]].push_back(cut[1]);
      links[cut[1]].push_back(cut[0]);
    }
    auto point = [&](const Edge& e) {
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
          line.push_back(point(to));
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
  if (m.points.empty()) return true;
  stats.minX = stats.minY = stats.minZ = INFINITY;
  stats.maxX = stats.maxY = stats.maxZ = -INFINITY;
  for (const SurfacePoint& p : m.points) {
    stats.minX = std::min(stats.minX, p.x), stats.maxX = std::max(stats.maxX, p.x);
    stats.minY = std::min(stats.minY, p.y), stats.maxY = std::max(stats.maxY, p.y);
    stats.minZ = std::min(stats.minZ, p.z), stats.maxZ = std::max(stats.maxZ, p.z);
  }
  stats.points = static_cast<unsigned>(m.points.size());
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
