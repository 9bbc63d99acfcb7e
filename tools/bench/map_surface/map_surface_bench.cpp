// A full redraw of a surface of about 1,000,000 faces at 1024 x 640, drawn as the map shows a new surface
// (faces and edges) from the surface library's points and faces, beside the full redraw of the map of 100,000
// points and 500,000 lines: the surface may cost at most five times as much.

#include "map_job.h"
#include "surface_job.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace bench;

void measured(benchmark::State& state) {
  Application();
  MapScene map(0, 0);
  const std::unique_ptr<SurfaceLibrary> library = Surface(500000);
  if (!library->twTinNew("ground")) return state.SkipWithError("no surface");
  std::vector<SurfacePoint> points;
  std::vector<int> faces;
  library->twGetPoints(points, faces);
  // The origin comes off in double precision, as the map's surface drawing does it.
  std::vector<float> local;
  local.reserve(points.size() * 3);
  for (const SurfacePoint& p : points) {
    double xyz[3] = {p.x, p.y, p.z};
    map.model.ToLocal(xyz);
    local.insert(local.end(), {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])});
  }
  map.s.OpenByKey(map.model.GetModelKey());
  map.s.OpenSubsegment("ground");
  map.s.SetVisibility("faces=on,edges=on");
  map.model.InsertShell(static_cast<int>(points.size()), local.data(), static_cast<int>(faces.size()), faces.data(), 0);
  map.s.Close();
  map.s.Close();
  int count = 0;
  for (std::size_t i = 0; i < faces.size(); i += 1 + static_cast<std::size_t>(std::abs(faces[i]))) ++count;
  state.counters["faces"] = count;
  RedrawWhole(state, map);
}
void yardstick(benchmark::State& state) {
  Application();
  MapScene map(kPoints, kLines);
  RedrawWhole(state, map);
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
