#include "platform/surface/surface_internal.h"

#include <algorithm>
#include <cmath>

namespace {

struct P2 {
  double x, y, d;  // plan position and the height difference there
};

double Cross(const P2& o, const P2& a, const P2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Keeps the part of `poly` on the side of the directed line a-b where `side` * cross >= 0 (Sutherland and
/// Hodgman). The subject may be concave: the pieces it falls into are joined along the line by edges that
/// cancel out in every area integral.
std::vector<P2> ClipByLine(const std::vector<P2>& poly, const P2& a, const P2& b) {
  std::vector<P2> out;
  if (poly.empty()) return out;
  out.reserve(poly.size() + 3);
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P2& p = poly[i];
    const P2& q = poly[(i + 1) % n];
    const double sp = Cross(a, b, p);
    const double sq = Cross(a, b, q);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      const double t = sp / (sp - sq);
      out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.d + t * (q.d - p.d)});
    }
  }
  return out;
}

/// Keeps the part where d >= 0 (sign 1) or d <= 0 (sign -1).
std::vector<P2> ClipBySign(const std::vector<P2>& poly, double sign) {
  std::vector<P2> out;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P2& p = poly[i];
    const P2& q = poly[(i + 1) % n];
    const double sp = sign * p.d;
    const double sq = sign * q.d;
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      const double t = sp / (sp - sq);
      out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0.0});
    }
  }
  return out;
}

/// Signed area and signed integral of d over a polygon (exact for a linear d).
void Integrate(const std::vector<P2>& poly, double& area, double& integral) {
  area = 0.0;
  integral = 0.0;
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
    const double a = 0.5 * Cross(poly[0], poly[i], poly[i + 1]);
    area += a;
    integral += a * (poly[0].d + poly[i].d + poly[i + 1].d) / 3.0;
  }
}

}  // namespace

void AddTriangleVolume(const SurfacePoint& a, const SurfacePoint& b, const SurfacePoint& c, double da, double db,
                       double dc, const std::vector<SurfacePoint>* region, VolumeSums& sums) {
  P2 pa{a.x, a.y, da}, pb{b.x, b.y, db}, pc{c.x, c.y, dc};
  const double orient = Cross(pa, pb, pc);
  if (orient == 0.0) return;
  if (orient < 0) std::swap(pb, pc);
  std::vector<P2> piece;
  double sign = 1.0;
  if (region == nullptr || region->empty()) {
    piece = {pa, pb, pc};
  } else {
    // The region is the subject, clipped by the triangle; d follows the triangle's plane.
    const double det = Cross(pa, pb, pc);
    piece.reserve(region->size());
    double regionArea = 0.0;
    for (std::size_t i = 0; i < region->size(); ++i) {
      const SurfacePoint& p = (*region)[i];
      const SurfacePoint& q = (*region)[(i + 1) % region->size()];
      regionArea += p.x * q.y - q.x * p.y;
      P2 v{p.x, p.y, 0.0};
      const double wa = Cross(v, pb, pc) / det;
      const double wb = Cross(pa, v, pc) / det;
      v.d = wa * pa.d + wb * pb.d + (1.0 - wa - wb) * pc.d;
      piece.push_back(v);
    }
    if (regionArea < 0) sign = -1.0;
    piece = ClipByLine(piece, pa, pb);
    piece = ClipByLine(piece, pb, pc);
    piece = ClipByLine(piece, pc, pa);
    if (piece.size() < 3) return;
  }
  double area = 0.0, above = 0.0, below = 0.0, unused = 0.0;
  Integrate(piece, area, unused);
  Integrate(ClipBySign(piece, 1.0), unused, above);
  Integrate(ClipBySign(piece, -1.0), unused, below);
  sums.area += sign * area;
  sums.cut += sign * above;
  sums.fill -= sign * below;
}

namespace {

/// Height on the plane of the triangle (a, b, c) at a position.
double PlaneZ(const SurfacePoint& a, const SurfacePoint& b, const SurfacePoint& c, double x, double y) {
  const double det = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const double wb = ((x - a.x) * (c.y - a.y) - (y - a.y) * (c.x - a.x)) / det;
  const double wc = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / det;
  return a.z + wb * (b.z - a.z) + wc * (c.z - a.z);
}

}  // namespace

VolumeOutcome SurfaceLibrary::Volume(const std::string& name1, const std::string& name2, double elevation,
                                     const std::vector<SurfacePoint>* boundary, VolumeResult& result) {
  result = VolumeResult{};
  Surface* s1 = Find(name1);
  Surface* s2 = name2.empty() ? nullptr : Find(name2);
  if (s1 == nullptr || (!name2.empty() && s2 == nullptr)) return VolumeOutcome::Refused;
  if (!twTinNew(name1)) return VolumeOutcome::Refused;
  const SurfaceModel& m1 = *s1->model;
  if (s2 != nullptr && !twTinNew(name2)) return VolumeOutcome::Refused;
  if (!std::isfinite(elevation) && s2 == nullptr) return VolumeOutcome::Refused;

  std::vector<SurfacePoint> region;
  double x0 = -INFINITY, y0 = -INFINITY, x1 = INFINITY, y1 = INFINITY;
  if (boundary != nullptr) {
    for (const SurfacePoint& p : *boundary) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (!region.empty() && region.back().x == p.x && region.back().y == p.y) continue;
      region.push_back(p);
    }
    while (region.size() > 1 && region.front().x == region.back().x && region.front().y == region.back().y)
      region.pop_back();
    if (region.size() < 3) return VolumeOutcome::Refused;
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    for (const SurfacePoint& p : region) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    for (std::size_t i = 0; i < region.size(); ++i) {
      const SurfacePoint& p = region[i];
      const SurfacePoint& q = region[(i + 1) % region.size()];
      result.perimeter += std::hypot(q.x - p.x, q.y - p.y);
    }
  } else {
    result.perimeter = m1.outerPerimeter;
  }
  const std::vector<SurfacePoint>* clip = region.empty() ? nullptr : &region;

  std::vector<int> faces1;
  if (clip != nullptr) {
    m1.FacesNear(x0, y0, x1, y1, faces1);
  } else {
    faces1.resize(m1.faces.size());
    for (std::size_t i = 0; i < faces1.size(); ++i) faces1[i] = static_cast<int>(i);
  }
  VolumeSums sums;
  std::vector<int> faces2;
  for (int f : faces1) {
    const SurfacePoint& a = m1.points[m1.faces[f][0]];
    const SurfacePoint& b = m1.points[m1.faces[f][1]];
    const SurfacePoint& c = m1.points[m1.faces[f][2]];
    if (s2 == nullptr) {
      AddTriangleVolume(a, b, c, a.z - elevation, b.z - elevation, c.z - elevation, clip, sums);
      continue;
    }
    // Against a second surface: the difference is linear on each overlap of a face of each.
    const SurfaceModel& m2 = *s2->model;
    m2.FacesNear(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                 std::max({a.y, b.y, c.y}), faces2);
    for (int g : faces2) {
      const SurfacePoint& p = m2.points[m2.faces[g][0]];
      const SurfacePoint& q = m2.points[m2.faces[g][1]];
      const SurfacePoint& r = m2.points[m2.faces[g][2]];
      // Overlap of the two faces: the second clipped by the first (both counter-clockwise).
      std::vector<SurfacePoint> overlap{p, q, r};
      const SurfacePoint* corner[3] = {&a, &b, &c};
      for (int e = 0; e < 3 && overlap.size() >= 3; ++e) {
        const SurfacePoint& u = *corner[e];
        const SurfacePoint& v = *corner[(e + 1) % 3];
        std::vector<SurfacePoint> next;
        for (std::size_t i = 0; i < overlap.size(); ++i) {
          const SurfacePoint& s = overlap[i];
          const SurfacePoint& t = overlap[(i + 1) % overlap.size()];
          const double ss = (v.x - u.x) * (s.y - u.y) - (v.y - u.y) * (s.x - u.x);
          const double st = (v.x - u.x) * (t.y - u.y) - (v.y - u.y) * (t.x - u.x);
          if (ss >= 0) next.push_back(s);
          if ((ss >= 0) != (st >= 0)) {
            const double k = ss / (ss - st);
            next.push_back({s.x + k * (t.x - s.x), s.y + k * (t.y - s.y), 0.0});
          }
        }
        overlap.swap(next);
      }
      if (overlap.size() < 3) continue;
      std::vector<double> d(overlap.size());
      for (std::size_t i = 0; i < overlap.size(); ++i)
        d[i] = PlaneZ(a, b, c, overlap[i].x, overlap[i].y) - PlaneZ(p, q, r, overlap[i].x, overlap[i].y);
      for (std::size_t i = 1; i + 1 < overlap.size(); ++i)
        AddTriangleVolume(overlap[0], overlap[i], overlap[i + 1], d[0], d[i], d[i + 1], clip, sums);
    }
  }
  // Clipping leaves slivers of no size where a boundary or a second surface only touches the first.
  double w = 0.0, h = 0.0;
  if (clip != nullptr) {
    w = x1 - x0, h = y1 - y0;
  } else if (!m1.points.empty()) {
    const auto [lx, hx] = std::minmax_element(m1.points.begin(), m1.points.end(),
                                              [](const SurfacePoint& a, const SurfacePoint& b) { return a.x < b.x; });
    const auto [ly, hy] = std::minmax_element(m1.points.begin(), m1.points.end(),
                                              [](const SurfacePoint& a, const SurfacePoint& b) { return a.y < b.y; });
    w = hx->x - lx->x, h = hy->y - ly->y;
  }
  if (!(sums.area > 1e-12 * w * h)) {
    result = VolumeResult{};
    return VolumeOutcome::NoOverlap;
  }
  result.cut = sums.cut;
  result.fill = sums.fill;
  result.net = sums.cut - sums.fill;
  result.area = sums.area;
  return VolumeOutcome::Done;
}

namespace {
void Write(const VolumeResult& v, double* r1, double* r2, double* r3, double* r4, double* r5) {
  if (r1) *r1 = v.cut;
  if (r2) *r2 = v.fill;
  if (r3) *r3 = v.net;
  if (r4) *r4 = v.perimeter;
  if (r5) *r5 = v.area;
}
}  // namespace

bool SurfaceLibrary::twVolSurface(const std::string& name1, const std::string& name2, double elevation, double* r1,
                                  double* r2, double* r3, double* r4, double* r5) {
  VolumeResult v;
  m_volOutcome = Volume(name1, name2, elevation, nullptr, v);
  Write(v, r1, r2, r3, r4, r5);
  return m_volOutcome == VolumeOutcome::Done;
}

void SurfaceLibrary::twVolAreaStart(const std::string& name1, const std::string& name2, double elevation) {
  m_volName1 = name1;
  m_volName2 = name2;
  m_volElevation = elevation;
  m_volBoundary.clear();
}

void SurfaceLibrary::twVolAreaResetVertexList() { m_volBoundary.clear(); }

void SurfaceLibrary::twVolAreaAddVertex(double northing, double easting, double elevation) {
  m_volBoundary.push_back({easting, northing, elevation});
}

bool SurfaceLibrary::twVolAreaEnd(double* r1, double* r2, double* r3, double* r4, double* r5) {
  VolumeResult v;
  m_volOutcome = Volume(m_volName1, m_volName2, m_volElevation, &m_volBoundary, v);
  Write(v, r1, r2, r3, r4, r5);
  return m_volOutcome == VolumeOutcome::Done;
}
