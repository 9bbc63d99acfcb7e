#pragma once

// The map window of a GNSS rover staking out, as far as one position needs it: the map view hands each
// position on to the stake bar, and the bar draws its sketch in the map's work area over the still drawing.
// The benchmarks that measure one position while staking drive this window and grab its paint.

#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "map_window.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/sketch_drawing.h"
#include "stakeout/ui/stake_bar.h"
#include "support/quiet_stake_host.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace bench {

/// The program around the bar: the map view it rotates, redraws and sketches on, and the staking surface
/// its guidance reads, if any; nothing else is shown, asked or stored.
class StakeMapHost : public QuietStakeHost {
 public:
  /// `surface` is null and `surfaceName` empty where nothing is staked to a surface.
  StakeMapHost(QLMView& view, const ISurfaceElevation* surface, QString surfaceName)
      : m_view(view), m_surface(surface), m_surfaceName(std::move(surfaceName)) {}

  [[nodiscard]] int InstrumentKind() const override { return 4; }
  void RotateMap(double azimuth, const QString& label) override {
    m_view.SetViewRotation(azimuth, label.isEmpty() ? nullptr : &label);
  }
  void ForceNextPosition() override { m_view.SetForcePosition(true); }
  void RedrawMap() override { m_view.Update(); }
  void UpdatePositionArrow() override { m_view.UpdatePositionArrow(1); }
  // As the program draws it: the sketch segment of the map's work area, over the still drawing.
  void DrawSketch(const StakeSketch& sketch) override {
    DrawSketchSegment(m_view.Model(), QStringLiteral("staking"), sketch);
    m_view.Update();
  }
  [[nodiscard]] std::optional<MapCamera> Camera() const override {
    float width = 0, height = 0;
    double target[3] = {0, 0, 0};
    m_view.GetCameraFieldAndTarget(&width, &height, target);
    return MapCamera{target[0], target[1], width, height};
  }
  void ClearSketch() override { m_view.Model().RemoveSketchSegment(QStringLiteral("staking")); }
  [[nodiscard]] GuidanceContext Guidance() override {
    GuidanceContext context;
    context.surface = m_surface;
    context.surfaceName = m_surfaceName;
    return context;
  }
  [[nodiscard]] QString SurfaceName() const override { return m_surfaceName; }

 private:
  QLMView& m_view;
  const ISurfaceElevation* m_surface;
  QString m_surfaceName;
};

/// The map window at the benchmarks' size with its bar's host, and the bar's settings for a GNSS rover in
/// metres staking with no reference; the bench makes the bar from them and hands it to `Take`.
struct StakeMap {
  explicit StakeMap(const ISurfaceElevation* surface = nullptr, const QString& surfaceName = {})
      : host(view, surface, surfaceName) {
    mapHost.instrumentKind = 4;
    OpenWindow(widget, view);
    units.SetDistanceUnit(units::kMetre, false);
    settings.SetInstrumentKind(4);
    settings.RefModeGS = 0;
  }

  /// From now on the map hands each position to `bar`.
  void Take(CStakeBar& bar) { mapHost.bar = &bar; }

  // The map hands each position on to the bar, as the program's map host does.
  struct PositionToBar : QLMBasicHost {
    CStakeBar* bar = nullptr;
    void SetCurrentPosition(double northing, double easting, double elevation, double, double) override {
      if (bar) bar->SetCurrentPosition(northing, easting, elevation);
    }
  };

  QApplication& application = Widgets();  // Before the window.
  scene::Scene scene;
  QLMModel model{scene};
  PositionToBar mapHost;
  QLMView view{model, mapHost};
  QLMMapWidget widget{view};
  StakeMapHost host;
  TscStat survey;
  CSurveyUtility units{&survey};
  StkManager settings{units};
};

}  // namespace bench
