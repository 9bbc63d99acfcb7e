#pragma once

/// The line measurement modes' feedback on the program's map: the prompt in the map's status line, a pin on
/// each measured line point (marker layer 1) and a solid construction line along each measured line
/// (construction-line group 1).

#include "measure/ui/planar_projection_dialog.h"
#include "measure/ui/shot_grid_dialog.h"

class QLMView;

/// Marker layer and construction-line group of the line modes, and the line's colour index.
inline constexpr int kShotGridMarkerLayer = 1;
inline constexpr int kShotGridLineGroup = 1;
inline constexpr int kShotGridLineColour = 5;

class CShotGridMap : public IShotGridMap {
 public:
  explicit CShotGridMap(QLMView& view) : m_view(view) {}

  void SetStatusText(const QString& text) override;
  void ClearFeedback() override;
  void InsertMarker(const Pnt& point) override;
  void DrawConstructionLine(const Pnt& from, const Pnt& to) override;

 private:
  QLMView& m_view;
};

/// The planar projection's plane on the program's map: a dashed line between its two points.
class CPlaneMap : public IPlaneMap {
 public:
  explicit CPlaneMap(QLMView& view) : m_view(view) {}

  void ClearConstructionLines() override;
  void DrawDashedLine(const Pnt& a, const Pnt& b) override;

 private:
  QLMView& m_view;
};
