// One receiver position while staking a point with cut and fill to a surface, from its arrival at the map
// view to the painted map: the guidance, the surface's height there, the three rows, the sketch and the map's
// paint. Over a drawing of 500,000 lines and a surface of about 1,000,000 faces, beside the same staking in an
// empty job (no drawing, a surface of two faces): the drawing stays a still image under the sketch and the
// surface is indexed, so the big job may cost at most twice as much.

#include "stake_map.h"
#include "surface_job.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using bench::kEastOrigin;
using bench::kNorthOrigin;

struct LibrarySurface : ISurfaceElevation {
  SurfaceLibrary& library;
  explicit LibrarySurface(SurfaceLibrary& l) : library(l) {}
  std::optional<double> ElevationAt(const QString& name, double easting, double northing) const override {
    ++queries;
    double z = 0;
    if (!library.twGetZ(name.toStdString(), easting, northing, z)) return std::nullopt;
    return z;
  }
  mutable long queries = 0;
};

void Stake(benchmark::State& state, int lines, int surfacePoints) {
  bench::Widgets();
  const std::unique_ptr<SurfaceLibrary> library = bench::Surface(surfacePoints);
  const LibrarySurface surface(*library);
  bench::StakeMap map(&surface, QStringLiteral("ground"));
  QLMModel& model = map.model;
  scene::Scene& scene = map.scene;
  QLMView& view = map.view;
  double origin[3] = {kEastOrigin, kNorthOrigin, 100};
  model.ToLocal(origin);
  scene.OpenByKey(model.GetModelKey());
  scene.OpenSubsegment("drawing");
  bench::InkJobLines(model, lines);
  scene.Close();
  scene.Close();
  bench::FitToJob(view);

  map.settings.StakeToSurface = 1;
  CStakeBar bar(map.host, map.settings, map.units);
  map.Take(bar);
  Pnt design;
  design.name = QStringLiteral("101");
  design.easting = kEastOrigin + 1000;
  design.northing = kNorthOrigin + 600;
  design.elevation = 100;
  bar.StakePoint(design, false, kUndefined, kUndefined, false);
  bar.OnTimer();
  (void)map.widget.Grab();  // The still drawing is made once, as the program does when staking starts.

  // The crew walks round the design point, 3 m out, 5 cm a step: each position differs from the last.
  double angle = 0;
  long positions = 0, guided = 0;
  const long queriesBefore = surface.queries;
  for (auto _ : state) {
    ++positions;
    angle += 0.05 / 3.0;
    view.SetCurrentPosition(design.northing + 3 * std::cos(angle), design.easting + 3 * std::sin(angle), 100.2, 0, 0);
    const QImage painted = map.widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
    if (IsDefined(bar.Guidance().m_cutFill)) ++guided;
  }
  // The drawing was drawn once, at the start, and every position was guided with a cut or fill from one
  // query of the surface.
  state.counters["still_renders"] = map.widget.StillRenders();
  state.counters["guided_share"] = positions > 0 ? double(guided) / double(positions) : 0;
  state.counters["surface_queries"] = positions > 0 ? double(surface.queries - queriesBefore) / double(positions) : 0;
  if (guided != positions || bar.Rows().labels[2].isEmpty()) state.SkipWithError("the positions were not guided");
  bar.EndStaking(1);
}

void measured(benchmark::State& state) { Stake(state, bench::kLines, 500000); }
void yardstick(benchmark::State& state) { Stake(state, 0, 0); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
