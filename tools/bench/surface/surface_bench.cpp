// Triangulating 500,000 surveyed points into a surface and indexing its faces, beside a bare constrained
// Delaunay insertion of the same points: the surface's own work (elevations kept, the face model and its
// index) should cost no more than the triangulation itself.

#include "platform/surface/surface_library.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 500000;

const std::vector<SurfacePoint>& Points() {
  static const std::vector<SurfacePoint> points = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> along(0.0, 2000.0);
    std::vector<SurfacePoint> out;
    out.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double x = 500000.0 + along(random), y = 6000000.0 + along(random);
      out.push_back({x, y, 100.0 + 10.0 * std::sin(x / 150.0) * std::cos(y / 210.0)});
    }
    return out;
  }();
  return points;
}

void measured(benchmark::State& state) {
  const auto& points = Points();
  for (auto _ : state) {
    SurfaceLibrary library;
    library.twAddListStart("ground");
    for (const SurfacePoint& p : points) library.twAddListPnt(p.x, p.y, p.z);
    library.twAddListEnd();
    benchmark::DoNotOptimize(library.twTinNew("ground"));
  }
}

void yardstick(benchmark::State& state) {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;
  const auto& points = Points();
  for (auto _ : state) {
    std::vector<Cdt::Point> plan;
    plan.reserve(points.size());
    for (const SurfacePoint& p : points) plan.emplace_back(p.x, p.y);
    Cdt cdt;
    cdt.insert(plan.begin(), plan.end());
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
