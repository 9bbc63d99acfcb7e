// One receiver position while staking a point with cut and fill to a surface, from its arrival at the map
// view to the painted map: the guidance, the surface's height there, the three rows, the sketch and the map's
// paint. Over a drawing of 500,000 lines and a surface of about 1,000,000 faces, beside the same staking in an
// empty job (no drawing, a surface of two faces): the drawing stays a still image under the sketch and the
// surface is indexed, so the big job may cost at most twice as much.

#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "map_window.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "surface_job.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>
#include <random>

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

/// The program around the bar, as far as one position needs it: the map view and the staking surface.
class Host : public IStakeBarHost {
 public:
  Host(QLMView& view, const ISurfaceElevation& surface) : m_view(view), m_surface(surface) {}

  [[nodiscard]] int InstrumentKind() const override { return 4; }
  [[nodiscard]] bool CanTrack() const override { return false; }
  [[nodiscard]] bool IsTracking() const override { return false; }
  [[nodiscard]] bool IsAutoLocationOn() const override { return false; }
  void StartTracking() override {}
  void SetResumeTracking(bool) override {}
  bool ReduceShot(const Shot&, Pnt&) override { return false; }
  [[nodiscard]] double AngleToleranceSeconds() const override { return 5; }
  void SetStakeMeasureMode(bool) override {}
  std::optional<TurnPlan> ComputeTurnPlan(const Pnt&) override { return std::nullopt; }
  TurnDialogEnd RunTurnDialog(const QString&, Shot&) override { return TurnDialogEnd::NoTurn; }
  std::optional<double> ReadZenith() override { return std::nullopt; }
  bool TurnInstrument(double, double) override { return false; }
  void ShowBar(bool) override {}
  void SetMapStatusText(const QString&) override {}
  void SetMapRedraws(bool) override {}
  void SetFullColour(bool) override {}
  void RotateMap(double azimuth, const QString& label) override {
    m_view.SetViewRotation(azimuth, label.isEmpty() ? nullptr : &label);
  }
  void ForceNextPosition() override { m_view.SetForcePosition(true); }
  void RedrawMap() override { m_view.Update(); }
  void FitToLine(const Pnt&, const Pnt&) override {}
  void UpdatePositionArrow() override { m_view.UpdatePositionArrow(1); }
  // As the program draws it: the sketch segment of the map's work area, over the still drawing.
  void DrawSketch(const StakeSketch& sketch) override {
    QLMModel& model = m_view.Model();
    const scene::Key segment = model.ResetSketchSegment(QStringLiteral("staking"));
    const QString marker = QStringLiteral("(*)");
    for (const SketchMarker& m : sketch.markers)
      model.DrawSketchMarker(segment, &m.at, m.colour, marker, m.size, m.outline, m.colour);
    for (const SketchLine& l : sketch.lines)
      model.DrawSketchLine(segment, &l.from, &l.to, l.colour, l.pattern, l.weight, l.arrow ? 1 : 0);
    if (const auto& c = sketch.circle)
      model.DrawSketchCircle(segment, &c->centre, c->radius, c->colour, c->faceColour, c->pattern, c->weight,
                             c->faceColour != 0 ? 1 : 0);
    m_view.Update();
  }
  [[nodiscard]] std::optional<MapCamera> Camera() const override {
    float width = 0, height = 0;
    double target[3] = {0, 0, 0};
    m_view.GetCameraFieldAndTarget(&width, &height, target);
    return MapCamera{target[0], target[1], width, height};
  }
  void ClearSketch() override { m_view.Model().RemoveSketchSegment(QStringLiteral("staking")); }
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> ReferenceLine() const override { return std::nullopt; }
  [[nodiscard]] int MapOrientation() const override { return 0; }
  [[nodiscard]] GuidanceContext Guidance() override {
    GuidanceContext context;
    context.surface = &m_surface;
    context.surfaceName = QStringLiteral("ground");
    return context;
  }
  [[nodiscard]] StakeStoreContext StoreContext() override { return {}; }
  [[nodiscard]] QString SurfaceName() const override { return QStringLiteral("ground"); }
  bool StorePoint(Pnt&, const std::function<bool(const Pnt&)>&) override { return false; }
  [[nodiscard]] bool CanOpenSettings() const override { return false; }
  [[nodiscard]] bool CanOpenStakeList() const override { return false; }
  void OpenSettings() override {}
  void OpenStakeList() override {}
  void StakeNextPoint(const Pnt&) override {}
  void ReopenStakeLine() override {}
  void ReopenAlignment(const StakeObject&) override {}
  std::optional<double> AskElevation() override { return std::nullopt; }
  bool ReopenMenu() override { return false; }

 private:
  QLMView& m_view;
  const ISurfaceElevation& m_surface;
};

void Stake(benchmark::State& state, int lines, int surfacePoints) {
  bench::Widgets();
  const std::unique_ptr<SurfaceLibrary> library = bench::Surface(surfacePoints);
  const LibrarySurface surface(*library);
  scene::Scene scene;
  QLMModel model{scene};
  CStakeBar* staking = nullptr;
  // The map hands each position on to the bar, as the program's map host does.
  struct MapHost : QLMBasicHost {
    CStakeBar** bar = nullptr;
    void SetCurrentPosition(double northing, double easting, double elevation, double, double) override {
      if (*bar) (*bar)->SetCurrentPosition(northing, easting, elevation);
    }
  } mapHost;
  mapHost.bar = &staking;
  mapHost.instrumentKind = 4;
  QLMView view(model, mapHost);
  Host host(view, surface);
  QLMMapWidget widget(view);
  widget.resize(bench::kWindow);
  view.SetWindowSize(bench::kWindow);
  view.Init();
  double origin[3] = {kEastOrigin, kNorthOrigin, 100};
  model.ToLocal(origin);
  scene.OpenByKey(model.GetModelKey());
  scene.OpenSubsegment("drawing");
  bench::InkJobLines(model, lines);
  scene.Close();
  scene.Close();
  bench::FitToJob(view);

  TscStat survey;
  CSurveyUtility units(&survey);
  units.SetDistanceUnit(units::kMetre, false);
  StkManager settings(units);
  settings.SetInstrumentKind(4);
  settings.RefModeGS = 0;
  settings.StakeToSurface = 1;
  CStakeBar bar(host, settings, units);
  staking = &bar;
  Pnt design;
  design.name = QStringLiteral("101");
  design.easting = kEastOrigin + 1000;
  design.northing = kNorthOrigin + 600;
  design.elevation = 100;
  bar.StakePoint(design, false, kUndefined, kUndefined, false);
  bar.OnTimer();
  (void)widget.Grab();  // The still drawing is made once, as the program does when staking starts.

  // The crew walks round the design point, 3 m out, 5 cm a step: each position differs from the last.
  double angle = 0;
  long positions = 0, guided = 0;
  const long queriesBefore = surface.queries;
  for (auto _ : state) {
    ++positions;
    angle += 0.05 / 3.0;
    view.SetCurrentPosition(design.northing + 3 * std::cos(angle), design.easting + 3 * std::sin(angle), 100.2, 0, 0);
    const QImage painted = widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
    if (IsDefined(bar.Guidance().m_cutFill)) ++guided;
  }
  // The drawing was drawn once, at the start, and every position was guided with a cut or fill from one
  // query of the surface.
  state.counters["still_renders"] = widget.StillRenders();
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
