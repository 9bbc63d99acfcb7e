#include "app/shot_grid_map.h"

#include "app/setup_drawing.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"

namespace {

constexpr int kSolidLine = 0;
constexpr int kDashedLine = 1;
/// Every group of construction lines.
constexpr int kAllGroups = 0;

}  // namespace

void CShotGridMap::SetStatusText(const QString& text) { m_view.SetStatusText(text, 0); }

void CShotGridMap::ClearFeedback() {
  m_view.Model().ClearConstructionLines(kShotGridLineGroup);
  m_view.Model().ClearBitmapMarkers(kShotGridMarkerLayer);
  m_view.Update();
}

void CShotGridMap::InsertMarker(const Pnt& point) {
  const int bitmap = m_view.Host().LegacyBitmaps() ? kPointMarkerBitmapLegacy : kPointMarkerBitmap;
  m_view.Model().InsertBitmapMarker(&point, bitmap, kShotGridMarkerLayer, 0, nullptr, 1);
  m_view.Update();
}

void CShotGridMap::DrawConstructionLine(const Pnt& from, const Pnt& to) {
  m_view.Model().DrawConstructionLine(&from, &to, kShotGridLineColour, kSolidLine, kShotGridLineGroup);
  m_view.Update();
}

void CPlaneMap::ClearConstructionLines() {
  m_view.Model().ClearConstructionLines(kAllGroups);
  m_view.Update();
}

void CPlaneMap::DrawDashedLine(const Pnt& a, const Pnt& b) {
  m_view.Model().DrawConstructionLine(&a, &b, kShotGridLineColour, kDashedLine, kAllGroups);
  m_view.Update();
}
