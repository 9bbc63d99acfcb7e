// The stakeout tools beside the map: the tape layout dialog, on a small job of three points.

#include "gallery.h"

#include "platform/survey/survey_state.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/tape_dialog.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

namespace {

/// A base line A to B along the street and the corner C of a footing to tape from it.
struct GalleryTapePoints : IPointLookup {
  std::optional<Pnt> FindPoint(const QString& name) const override {
    const struct {
      const char* name;
      double north, east, elevation;
    } points[] = {{"A", 100, 100, 10}, {"B", 100, 110, 10.2}, {"C", 104, 103, 10.1}};
    for (const auto& point : points) {
      if (name != QLatin1String(point.name)) continue;
      Pnt found;
      found.name = name;
      found.northing = point.north;
      found.easting = point.east;
      found.elevation = point.elevation;
      return found;
    }
    return std::nullopt;
  }
};

/// The gallery has no map: the tools draw nothing.
class GalleryMapTools : public IMapToolHost {
 public:
  [[nodiscard]] QLMView* MapView() const override { return nullptr; }
  void DrawSketch(const QString&, const StakeSketch&, const std::optional<SketchImage>&, bool) override {}
  void RemoveSketch(const QString&) override {}
  void SetStatusText(const QString&) override {}
  void ShowMapViewBar(CKWDialog&) override {}
  void PostMainMenu() override {}
  void StartPointPick(const QString&, std::function<void(const Pnt&)>) override {}
  void EndPointPick() override {}
};

/// The gallery's metric units, finding the tools' points.
CSurveyUtility& ToolUnits() {
  static TscStat state;
  static CSurveyUtility units(&state);
  static GalleryTapePoints points;
  static const bool ready = [] {
    gallery::UseMetres(units);
    units.SetPointLookup(&points);
    return true;
  }();
  (void)ready;
  return units;
}

}  // namespace

GALLERY_SCREEN(CTapeDlg) {
  static GalleryMapTools host;
  auto* dialog = new CTapeDlg(ToolUnits(), host, &gallery::Frame());
  dialog->ShowAndRefresh();
  const char* names[] = {"A", "B", "C"};
  for (int which = 0; which < 3; ++which) {
    dialog->PointField(which)->setText(names[which]);
    dialog->PointField(which)->Commit();
  }
  return dialog;
}
